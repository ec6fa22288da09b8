// The spline data model: defaults, the branch map's iteration order, node identity, and the
// persistence hooks (flattening before saving, rebuild and relinking after loading).
#include "splines/BendaraData.h"

#include "tests/splines/SplineWorld.h"

namespace {

using Tarnwick::Branch;
using Tarnwick::BranchDictionary;
using Tarnwick::Node;
using Tarnwick::NodeType;
using Tarnwick::Switch;

// Other tests lean on these values without setting them, above all Smoothness 20: it is behind the
// 20 samples expected for a two-node branch and the 39 for three nodes. A changed default
// therefore shows up in sample counts and in the settings line of saved files too.
TEST(BendaraDataDefaults, NewRecordHasTheDocumentedSettings) {
  Tarnwick::BendaraData d;
  EXPECT_TRUE(d.DictBranches.empty());
  EXPECT_EQ(d.SplineSettings.Smoothness, 20);
  EXPECT_EQ(d.SplineSettings.ReferenceAxis, Tarnwick::RefAxis::Y);
  EXPECT_EQ(d.SplineSettings.Helpers, Switch::Off);
  EXPECT_EQ(d.SplineSettings.NodeMarkers, Switch::On);
  EXPECT_EQ(d.SplineSettings.InterpolateRotation, Switch::On);
  EXPECT_EQ(d.Projection.RaysLength, 30);
  EXPECT_EQ(d.Projection.HandlesProjection, Switch::Off);
  EXPECT_EQ(d.Projection.ShowRays, Switch::Off);
  EXPECT_EQ(d.Projection.ContinuosUpdate, Switch::Off);
  EXPECT_EQ(d.Projection.Projection_Normals, Switch::Off);
  EXPECT_EQ(d.UpKey, engine::KeyCode::UpArrow);
  EXPECT_EQ(d.DownKey, engine::KeyCode::DownArrow);
  EXPECT_EQ(d.LeftKey, engine::KeyCode::LeftArrow);
  EXPECT_EQ(d.RightKey, engine::KeyCode::RightArrow);
  EXPECT_EQ(d.KeyboardDirection, Tarnwick::KeyboardDirection::None);
  // A branch without nodes answers null for both ends, so callers have to test the result before
  // using it.
  Branch empty;
  EXPECT_EQ(empty.FirstNode(), nullptr);
  EXPECT_EQ(empty.LastNode(), nullptr);
}

// Iteration follows places, not keys. A removal leaves a hole, and the next new key fills the hole
// made last. In the longest case, removing 1 and then 3 leaves two holes: 7 takes the place of 3,
// 8 takes the place of 1, and 5 finds no hole and goes to the end, giving 0, 8, 2, 7, 5.
TEST(BranchDictionaryOrder, KeyAddedAfterRemovalTakesTheMostRecentlyRemovedPlace) {
  struct Step {
    char op;  // '+' add, '-' remove
    int key;
  };
  struct Case {
    const char* why;
    std::vector<Step> steps;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"insertion order", {{'+', 3}, {'+', 1}, {'+', 2}}, {3, 1, 2}},
      {"one hole refilled", {{'+', 0}, {'+', 1}, {'+', 2}, {'-', 1}, {'+', 9}}, {0, 9, 2}},
      {"holes refilled last removed first",
       {{'+', 0}, {'+', 1}, {'+', 2}, {'+', 3}, {'-', 1}, {'-', 3}, {'+', 7}, {'+', 8}, {'+', 5}},
       {0, 8, 2, 7, 5}},
      {"removed key added again", {{'+', 0}, {'+', 1}, {'-', 0}, {'+', 0}}, {0, 1}},
  };
  for (const Case& c : cases) {
    BranchDictionary d;
    for (Step s : c.steps) {
      if (s.op == '+')
        EXPECT_NE(d.Add(s.key, Branch{}), nullptr) << c.why;
      else
        EXPECT_TRUE(d.Remove(s.key)) << c.why;
    }
    EXPECT_EQ(d.Keys(), c.order) << c.why;
    // Holes must not be counted: Count has to match the number of keys that iteration yields.
    EXPECT_EQ(d.Count(), static_cast<int>(c.order.size())) << c.why;
  }
  BranchDictionary d;
  d.Add(4, Branch{});
  // Add does not overwrite. A null result tells the caller that the key was taken and that the new
  // branch was not stored.
  EXPECT_EQ(d.Add(4, Branch{}), nullptr) << "a key is added once";
  EXPECT_FALSE(d.Remove(5));
}

class NodeIdentity : public SplineWorld {};

// Identity comes from the scene object and not from the record's address, so two records of one
// object are equal and hash alike. A copy made by FromTransforms has no SharedNodeData, and the
// caller has to set it before reading keys or attributes through the copy.
TEST_F(NodeIdentity, RecordsOfOneSceneObjectAreTheSameNode) {
  NodePtr n = MakeNode({1, 0, 0});
  NodePtr copy = Node::FromTransforms(*n);
  EXPECT_TRUE(*copy == *n);
  EXPECT_EQ(copy->Hash(), n->Hash());
  EXPECT_EQ(copy->SharedNodeData, nullptr) << "left for the caller to fill";
  EXPECT_FALSE(*MakeNode({2, 0, 0}) == *n);

  Keys(n) = {3};
  EXPECT_FALSE(n->IsShared());
  // Sharing is judged from the length of the key list: one key is not shared, two are. No branch 0
  // or 1 has to exist for that.
  Keys(n) = {0, 1};
  EXPECT_TRUE(n->IsShared());
  EXPECT_TRUE(n->IsNodeShared());

  AddBranch(5, {MakeNode({5, 0, 0}), MakeNode({6, 0, 0})});
  EXPECT_EQ(n->LocalIndex(*data, 5), -1);
  EXPECT_EQ(BranchAt(5).Nodes[1]->LocalIndex(*data, 5), 1);
  EXPECT_EQ(n->LocalIndex(*data, 99), -1) << "no such branch";

  EXPECT_FALSE(Tarnwick::SameNode(n, nullptr));
  engine::Object::DestroyImmediate(n->Point->gameObject());
  EXPECT_TRUE(n->IsGone());
  EXPECT_TRUE(Tarnwick::SameNode(n, nullptr)) << "a destroyed node equals nothing";
}

// What a scene file does with the record: stores every persisted field by value, so each place
// that held a node record or a SharedNodeData reads back its own copy.
class Persistence : public SplineWorld {
 protected:
  // The scene transforms stay the same objects, so the copy still equals the original, while
  // SharedNodeData is copied by content into the record that a new Node brings along. Copying the
  // pointer instead would keep junctions linked and leave the relinking untested.
  static Tarnwick::NodePtr CopyByValue(const Tarnwick::NodePtr& n) {
    auto c = std::make_shared<Node>();
    c->Point = n->Point;
    c->Point1 = n->Point1;
    c->Point2 = n->Point2;
    c->Normal = n->Normal;
    c->Tangent = n->Tangent;
    c->NormalAngle = n->NormalAngle;
    c->HandlesFlipped = n->HandlesFlipped;
    *c->SharedNodeData = *n->SharedNodeData;
    return c;
  }
  // Order matters here: the map is flattened into the key and value lists first, the lists are
  // copied, and the target rebuilds its map from them last. Copying a Branch copies its node
  // pointers, so each pointer is then replaced by a separate record.
  void SaveAndLoad(Tarnwick::BendaraData& from, Tarnwick::BendaraData& to) {
    from.OnBeforeSerialize();
    to.PersistedKeys() = from.PersistedKeys();
    to.PersistedValues().clear();
    for (const Branch& b : from.PersistedValues()) {
      Branch copy = b;
      for (NodePtr& n : copy.Nodes) n = CopyByValue(n);
      to.PersistedValues().push_back(std::move(copy));
    }
    to.OnAfterDeserialize();
  }
};

TEST_F(Persistence, RoundTripKeepsKeysOrderBranchesAndRelinksJunctions) {
  // Branch 0 ends where branch 2 starts; branch 5 is on its own. Key 1 was removed, so 5 fills
  // its place: the order is 0, 5, 2.
  NodePtr a = MakeNode({0, 0, 0}), j = MakeNode({5, 0, 0}), c = MakeNode({9, 0, 0});
  AddBranch(0, {a, j});
  AddBranch(1, {MakeNode({0, 9, 0}), MakeNode({1, 9, 0})});
  AddBranch(2, {j, c});
  data->DictBranches.Remove(1);
  AddBranch(5, {MakeNode({0, 7, 0}), MakeNode({1, 7, 0}), MakeNode({2, 7, 0})});
  // Set before sampling, so that the sample count and length compared after loading include the
  // closing segment.
  BranchAt(5).Close = true;
  Sampler::UpdateAllBranches(*data);
  ASSERT_EQ(data->DictBranches.Keys(), (std::vector<int>{0, 5, 2}));

  Tarnwick::BendaraData loaded;
  SaveAndLoad(*data, loaded);
  ASSERT_EQ(loaded.DictBranches.Keys(), (std::vector<int>{0, 5, 2}));
  for (int key : {0, 5, 2}) {
    const Branch& before = BranchAt(key);
    const Branch& after = loaded.DictBranches.at(key);
    ASSERT_EQ(after.Nodes.size(), before.Nodes.size());
    EXPECT_EQ(after.Vertices.size(), before.Vertices.size());
    EXPECT_EQ(after.Length, before.Length);
    EXPECT_EQ(after.Close, before.Close);
    for (std::size_t i = 0; i < after.Nodes.size(); ++i)
      EXPECT_TRUE(*after.Nodes[i] == *before.Nodes[i]);
  }

  // The junction comes back as two records sharing one SharedNodeData record.
  const NodePtr& end0 = loaded.DictBranches.at(0).Nodes.back();
  const NodePtr& start2 = loaded.DictBranches.at(2).Nodes.front();
  // Two different pointers confirm that the load really separated the records, so the shared data
  // checked next comes from relinking.
  EXPECT_NE(end0, start2);
  ASSERT_EQ(end0->SharedNodeData, start2->SharedNodeData);
  start2->SharedNodeData->_Type = NodeType::Free;
  EXPECT_EQ(end0->SharedNodeData->_Type, NodeType::Free)
      << "a change through branch 2 is seen by branch 0";
  // Relinking must join records of the same scene object and nothing else; neighbours within a
  // branch keep separate data.
  EXPECT_NE(loaded.DictBranches.at(5).Nodes[1]->SharedNodeData,
            loaded.DictBranches.at(5).Nodes[0]->SharedNodeData);
}

// Keys and values are paired by position, and the longer list is cut to the shorter. The first
// pass has four keys for two branches, the second two keys for four branches, and both load as 4
// and 8.
TEST_F(Persistence, MirrorEntriesWithoutAPartnerAreIgnored) {
  for (int extraKeys : {2, -2}) {
    Tarnwick::BendaraData d;
    d.PersistedKeys() = {4, 8};
    d.PersistedValues() = {Branch{}, Branch{}};
    if (extraKeys > 0) d.PersistedKeys().insert(d.PersistedKeys().end(), {10, 11});
    if (extraKeys < 0) d.PersistedValues().resize(4);
    d.OnAfterDeserialize();
    EXPECT_EQ(d.DictBranches.Keys(), (std::vector<int>{4, 8}));
  }
}

}  // namespace
