// Building operations: branch keys, node creation, growing branches with handle smoothing,
// splitting, flipping and reversing, attribute setters, inserting at a distance.
#include "splines/BendaraAPI.h"

#include <cmath>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/splines/SplineWorld.h"

namespace {

using Tarnwick::SpaceType;

// Adds a count of the scene's objects to SplineWorld. Comparing the count before and after a call
// shows whether the call created objects, which the returned node alone cannot tell.
class Building : public SplineWorld {
 protected:
  std::size_t ObjectCount() { return scene->allObjects().size(); }
};

// A new key is the largest key plus one, not the first gap: with 0 and 4 in the map the next key
// is 5, although 1 to 3 are free. The added list holds 0 and 5 but not 4, because putting a branch
// straight into DictBranches raises no event. Creating a branch also selects it.
TEST_F(Building, BranchKeysStartAtZeroAndGrowPastTheLargest) {
  EXPECT_EQ(API::Branch_Create(*data), 0);
  data->DictBranches.Add(4, Tarnwick::Branch{});
  EXPECT_EQ(API::Branch_Create(*data), 5);
  EXPECT_EQ(added, (std::vector<int>{0, 5}));
  EXPECT_EQ(data->Selections._BranchKey, 5);

  // With INT32_MAX as the largest key, adding one would overflow a signed int. The map is cleared
  // first so that 0 is free to be handed out instead.
  data->DictBranches.Clear();
  data->DictBranches.Add(INT32_MAX, Tarnwick::Branch{});
  EXPECT_EQ(API::Branch_Create(*data), 0) << "no overflow past the largest key";
}

TEST_F(Building, NodeCreateReusesANodeWithinOneHundredThousandth) {
  int key = BuildBranch({{0, 0, 0}, {10, 0, 0}});
  const std::size_t before = ObjectCount();
  NodePtr again = API::Node_Create(*data, {10, 0, 0.000005f}, SpaceType::World);
  EXPECT_EQ(again, BranchAt(key).Nodes[1]);
  EXPECT_EQ(ObjectCount(), before);
  NodePtr fresh = API::Node_Create(*data, {10, 0, 0.0001f}, SpaceType::World);
  EXPECT_NE(fresh, BranchAt(key).Nodes[1]);
  EXPECT_EQ(ObjectCount(), before + 3) << "p, p1, p2";
  EXPECT_EQ(fresh->Point->gameObject()->name, "p");
  EXPECT_EQ(fresh->Point->parent(), spline->transform());
  EXPECT_EQ(fresh->Point1->parent(), fresh->Point.get());
  EXPECT_EQ(fresh->Point2->gameObject()->name, "p2");
  EXPECT_TRUE(Keys(fresh).empty());
}

// Smoothing needs a neighbour on both sides, so with two nodes the handles stay at zero. The third
// node makes n1 interior, and its handles become plus and minus 0.15 of the vector between its
// neighbours: (20, 0, 10) gives (3, 0, 1.5) for Point2 and the opposite for Point1.
TEST_F(Building, GrowingABranchSmoothsTheNeighboursOfItsEnd) {
  int key = API::Branch_Create(*data);
  NodePtr n0 = API::Node_Create(*data, {0, 0, 0}, SpaceType::World);
  NodePtr n1 = API::Node_Create(*data, {10, 0, 0}, SpaceType::World);
  NodePtr n2 = API::Node_Create(*data, {20, 0, 10}, SpaceType::World);
  API::Branch_Add_Node_End(*data, key, n0);
  API::Branch_Add_Node_End(*data, key, n1);
  ExpectVec(n0->Point2->localPosition(), {0, 0, 0});
  ExpectVec(n1->Point1->localPosition(), {0, 0, 0});
  ASSERT_FALSE(updates.empty());
  EXPECT_EQ(updates.back(), n1.get());

  API::Branch_Add_Node_End(*data, key, n2);
  ExpectVec(n1->Point1->localPosition(), {-3, 0, -1.5f});
  ExpectVec(n1->Point2->localPosition(), {3, 0, 1.5f});
  // The second segment shares its first sample with the end of the one before, so two segments at
  // the default Smoothness of 20 give 20 + 19 = 39 samples.
  EXPECT_EQ(BranchAt(key).Vertices.size(), 39u);
  EXPECT_EQ(data->Selections._NodeIndex, 2);
  ExpectSamplesConsistent(BranchAt(key));

  API::Branch_Add_Node_End(*data, key, n0);
  EXPECT_EQ(BranchAt(key).Nodes.size(), 3u) << "a node the branch holds is not added again";
  // Prepending turns n0 from an end into an interior node between x = -10 and x = 10, so its
  // Point2 moves to 0.15 * 20 = 3 along x.
  NodePtr first = API::Node_Create(*data, {-10, 0, 0}, SpaceType::World);
  API::Branch_Add_Node_Beginning(*data, key, first);
  EXPECT_EQ(BranchAt(key).Nodes.front(), first);
  ExpectVec(n0->Point2->localPosition(), {3, 0, 0}, 1e-4f,
            "the new first node's neighbour is smoothed");
  ExpectGraphConsistent();
}

// The track is split at the middle node before the spur takes that node in, which keeps a shared
// node at the ends of its branches. The key list shows the order of the steps: track, the new
// part, then spur. Three nodes become two branches of two because both halves keep the middle
// node.
TEST_F(Building, AddingAnInteriorNodeSplitsItsBranchIntoAJunctionOfThree) {
  int track = BuildBranch({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
  NodePtr middle = BranchAt(track).Nodes[1];
  int spur = BuildBranch({{10, 0, 10}});
  // Drops the keys recorded while the branches were built, so that added[0] is the key made by the
  // split.
  added.clear();
  API::Branch_Add_Node_End(*data, spur, middle);
  ASSERT_EQ(added.size(), 1u);
  const int part = added[0];
  EXPECT_EQ(Keys(middle), (std::vector<int>{track, part, spur}));
  EXPECT_TRUE(middle->IsShared());
  EXPECT_EQ(BranchAt(track).Nodes.size(), 2u);
  EXPECT_EQ(BranchAt(part).Nodes.size(), 2u);
  ExpectGraphConsistent();

  // A branch cannot grow past the junction at its end.
  API::Branch_Add_Node_End(*data, spur, API::Node_Create(*data, {10, 0, -10}, SpaceType::World));
  EXPECT_EQ(BranchAt(spur).Nodes.size(), 2u);
}

// An interior node of a closed branch is not split off, so the whole addition is refused: the
// other branch keeps its single node and the key list of the middle node gains nothing. Changing
// one without the other would make the two disagree.
TEST_F(Building, ANodeInsideAClosedBranchIsNotAddedElsewhere) {
  int loop = BuildBranch({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  API::Branch_Close(*data, loop, true);
  NodePtr middle = BranchAt(loop).Nodes[1];
  int other = BuildBranch({{30, 0, 0}});
  API::Branch_Add_Node_End(*data, other, middle);
  EXPECT_EQ(BranchAt(other).Nodes.size(), 1u);
  EXPECT_EQ(Keys(middle), (std::vector<int>{loop}));
  ExpectGraphConsistent();
}

TEST_F(Building, BranchBreakSplitsOnlyAtUnsharedInteriorNodesOfOpenBranches) {
  int key = BuildBranch({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
  // A copy, not a reference, because the split shortens the branch's own Nodes vector while the
  // checks below still need the five original nodes.
  const std::vector<NodePtr> nodes = BranchAt(key).Nodes;
  ClearEvents();
  API::Branch_Break(*data, nodes[0]);
  API::Branch_Break(*data, nodes[4]);
  EXPECT_TRUE(added.empty()) << "end nodes";
  // Setting the flag directly, without Branch_Close, leaves the rest of the branch as it was, so
  // clearing it again restores the open branch for the real split.
  BranchAt(key).Close = true;
  API::Branch_Break(*data, nodes[2]);
  EXPECT_TRUE(added.empty()) << "closed branch";
  BranchAt(key).Close = false;

  // Splitting five nodes at index 2 gives 0-1-2 under the old key and 2-3-4 under the new one,
  // with the break node listed in both. One update is raised, for the break node, and the new part
  // already has its samples when the call returns.
  API::Branch_Break(*data, nodes[2]);
  ASSERT_EQ(added.size(), 1u);
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0], nodes[2].get());
  const int part = added[0];
  EXPECT_EQ(BranchAt(key).Nodes, (std::vector<NodePtr>{nodes[0], nodes[1], nodes[2]}));
  EXPECT_EQ(BranchAt(part).Nodes, (std::vector<NodePtr>{nodes[2], nodes[3], nodes[4]}));
  EXPECT_EQ(Keys(nodes[2]), (std::vector<int>{key, part}));
  EXPECT_FALSE(BranchAt(part).Vertices.empty());

  added.clear();
  // The node is now an end of both parts. Splitting there again would leave a part holding just
  // that one node.
  API::Branch_Break(*data, nodes[2]);
  EXPECT_TRUE(added.empty()) << "shared node";
  ExpectGraphConsistent();
}

TEST_F(Building, ReverseTwiceRestoresOrderFlagsAndTheCurve) {
  // Has to be set before the branch is built, so that the first samples already use it: four nodes
  // give 6 + 5 + 5 = 16 samples.
  data->SplineSettings.Smoothness = 6;
  int key = BuildBranch({{0, 0, 0}, {10, 0, 0}, {20, 0, 10}, {30, 5, 10}});
  // A normal angle on one interior node makes the normals vary along the branch, so a reversal
  // that handled the angle wrongly would show up in the comparison of normals.
  API::Node_Set_Normal(*data, BranchAt(key).Nodes[1], 40, true);
  const std::vector<NodePtr> order = BranchAt(key).Nodes;
  const std::vector<Vector3> vertices = BranchAt(key).Vertices;
  const std::vector<Vector3> normals = BranchAt(key).Normals;
  updates.clear();

  API::Branch_Reverse(*data, key);
  const Tarnwick::Branch& reversed = BranchAt(key);
  ASSERT_EQ(reversed.Vertices.size(), vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    ExpectVec(reversed.Vertices[i], vertices[vertices.size() - 1 - i], 1e-3f,
              "same curve, other way");
    ExpectVec(reversed.Normals[i], normals[normals.size() - 1 - i], 1e-3f, "same normals");
  }
  for (const NodePtr& n : reversed.Nodes) EXPECT_TRUE(n->HandlesFlipped);
  EXPECT_TRUE(updates.empty()) << "reversing raises no update";

  API::Branch_Reverse(*data, key);
  ASSERT_EQ(BranchAt(key).Nodes.size(), order.size());
  // The records are compared by node identity, because after two reversals the branch need not
  // hold the same record objects as the saved order. Equal Point1 pointers then show that the two
  // handles were swapped and swapped back.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const NodePtr& n = BranchAt(key).Nodes[i];
    EXPECT_TRUE(*n == *order[i]);
    EXPECT_FALSE(n->HandlesFlipped);
    EXPECT_EQ(n->Point1.get(), order[i]->Point1.get());
    EXPECT_EQ(n->NormalAngle, order[i]->NormalAngle);
  }
  for (std::size_t i = 0; i < vertices.size(); ++i)
    ExpectVec(BranchAt(key).Vertices[i], vertices[i], 1e-3f);

  const std::vector<NodePtr> before = BranchAt(key).Nodes;
  // Indices -1 and 4 lie just outside the valid 0 to 3, and 77 is not a key in the map. Comparing
  // the vectors of pointers also catches a record that was replaced by an equal one.
  API::Node_FlipHandles(*data, key, -1);
  API::Node_FlipHandles(*data, key, 4);
  API::Node_FlipHandles(*data, 77, 0);
  EXPECT_EQ(BranchAt(key).Nodes, before) << "bad index or key";
}

// Speed is held to 0..100 and the normal angle to -180..180, and the fraction is dropped toward
// zero: -12.7 becomes -12, where rounding down would give -13. NaN needs its own handling, since
// it compares false with both limits and would pass through a plain clamp; it is stored as 0.
TEST_F(Building, SpeedAndRollAreClampedAndTruncated) {
  struct Case {
    bool speed;
    float in, stored;
  };
  const Case cases[] = {{true, 250, 100},     {true, -3, 0},       {true, 42.9f, 42},
                        {true, NAN, 0},       {false, -200, -180}, {false, 12.7f, 12},
                        {false, -12.7f, -12}, {false, 500, 180}};
  NodePtr n = MakeNode({0, 0, 0});
  for (const Case& c : cases) {
    if (c.speed) {
      API::Node_Set_Speed(*data, n, c.in, false);
      EXPECT_EQ(API::Node_Get_Speed(n), c.stored) << c.in;
    } else {
      API::Node_Set_Normal(*data, n, c.in, false);
      EXPECT_EQ(API::Node_Get_Normal(n), c.stored) << c.in;
    }
  }
}

TEST_F(Building, AttributesOfAGoneNodeReadAsZeroAndIgnoreWrites) {
  NodePtr n = MakeNode({0, 0, 0});
  n->SharedNodeData->Speed = 30;
  Keys(n) = {0, 1};
  // Destroying the scene object is what makes the node gone. The record itself lives on through n
  // and still holds speed 30 and two keys, yet the getters answer 0 and not shared.
  engine::Object::DestroyImmediate(n->Point->gameObject());
  EXPECT_EQ(API::Node_Get_Speed(n), 0);
  EXPECT_EQ(API::Node_Get_Normal(n), 0);
  EXPECT_FALSE(API::Node_Is_Shared(n));
  API::Node_Set_Speed(*data, n, 80, true);
  API::Node_Set_Type(*data, n, NodeType::Free, true);
  // Read straight from the record, because the getter would return 0 whether or not the write had
  // been ignored.
  EXPECT_EQ(n->SharedNodeData->Speed, 30);
  EXPECT_EQ(n->SharedNodeData->_Type, NodeType::Smooth);
  EXPECT_TRUE(updates.empty());
}

TEST_F(Building, CreateNodeAtDistanceInsertsInTheSegmentThere) {
  int key = BuildBranch({{0, 0, 0}, {10, 0, 0}});
  const float half = BranchAt(key).Length / 2;
  NodePtr n = API::CreateNode_At_Distance(*data, key, half);
  ASSERT_EQ(BranchAt(key).Nodes.size(), 3u);
  EXPECT_EQ(BranchAt(key).Nodes[1], n);
  ExpectVec(n->Point->position(), {5, 0, 0}, 1e-3f);
  EXPECT_EQ(Keys(n), (std::vector<int>{key}));

  int three = BuildBranch({{0, 0, 50}, {10, 0, 50}, {20, 0, 50}});
  // Three quarters of a length of about 20 is x = 15, between the nodes at 10 and 20, so the new
  // node takes index 2 and pushes the old last node to 3.
  NodePtr late = API::CreateNode_At_Distance(*data, three, BranchAt(three).Length * 0.75f);
  EXPECT_EQ(BranchAt(three).Nodes[2], late) << "second segment";
  ExpectGraphConsistent();
}

// The expected index is the number of the segment counted from 1: 104.2 lies between nodes 10 and
// 11, so the new node becomes index 11. Distances such as 9.03 and 39.5 lie close to a node, where
// a slip of a few samples already lands in the neighbouring segment.
TEST_F(Building, CreateNodeAtDistanceFindsTheSegmentOnLongBranches) {
  // Straight branches along x with nodes 10 apart, so a distance is also an x. Each segment after
  // the first adds Smoothness - 1 samples (two for a Free end), so counting Smoothness per segment
  // back from the end lands in the wrong one from four nodes on and folds the curve back.
  struct Case {
    int nodes;
    int freeNode;  // -1: none
    bool close;
    float distance;
    int index;  // where the new node goes
  } cases[] = {
      {5, -1, false, 9.03f, 1},
      {5, -1, false, 0.5f, 1},
      {5, -1, false, 25.0f, 3},
      {5, -1, false, 39.5f, 4},
      {21, -1, false, 9.03f, 1},
      {21, -1, false, 104.2f, 11},
      {21, -1, false, 199.9f, 20},
      {21, -1, false, 12.0f, 2},
      {21, -1, false, 19.5f, 2},
      {5, 2, false, 24.0f, 3},
      {5, 2, false, 31.0f, 4},
      {4, -1, true, 35.0f, 4},  // the closing segment, from the last node back to the first
  };
  int row = 0;
  for (const Case& c : cases) {
    // Node_Create hands back an existing node at the same position, so rows laid over one another
    // could end up sharing nodes.
    const float z = 100.0f * ++row;  // each branch apart from the others
    SCOPED_TRACE(::testing::Message()
                 << "row " << row << ": " << c.nodes << " nodes at " << c.distance);
    std::vector<Vector3> points;
    for (int n = 0; n < c.nodes; ++n) points.push_back({10.0f * n, 0, z});
    // A square of side 10. Its three open sides cover 30, so distance 35 is halfway along the
    // closing side, and the new node goes after the last one, at index 4.
    if (c.close) points = {{0, 0, z}, {10, 0, z}, {10, 0, z + 10}, {0, 0, z + 10}};
    int key = BuildBranch(points);
    Tarnwick::Branch& b = BranchAt(key);
    if (c.freeNode >= 0) API::Node_Set_Type(*data, b.Nodes[c.freeNode], NodeType::Free, true);
    if (c.close) {
      API::Branch_Close(*data, key, true);
      // Samples the branch again so that the closing side is part of the curve before a distance
      // beyond the open 30 is looked up.
      Sampler::UpdateBranch(*data, key);
    }
    NodePtr n = API::CreateNode_At_Distance(*data, key, c.distance);
    ASSERT_TRUE(n);
    ASSERT_EQ(b.Nodes.size(), static_cast<std::size_t>(c.nodes + 1));
    EXPECT_EQ(b.Nodes[static_cast<std::size_t>(c.index)], n);
    // Around the square x rises and falls again, so position and order along x can be checked on
    // the straight rows alone.
    if (!c.close) {
      EXPECT_NEAR(n->Point->position().x, c.distance, 1e-2f);
      for (std::size_t i = 1; i < b.Nodes.size(); ++i)
        EXPECT_LT(b.Nodes[i - 1]->Point->position().x, b.Nodes[i]->Point->position().x)
            << "the nodes still run forward at " << i;
    }
  }
  ExpectGraphConsistent();
}

// Valid indices run from 0 to the node count, where the count itself means append. With two nodes,
// 3 and -1 are refused and leave the node without a key, while 2 puts it at the back.
TEST_F(Building, InsertAtIndexKeepsToTheNodeCountAndJunctionEnds) {
  int key = BuildBranch({{0, 0, 0}, {10, 0, 0}});
  NodePtr n = API::Node_Create(*data, {5, 5, 0}, SpaceType::World);
  API::Branch_Add_Node_At_Index(*data, key, n, 3);
  API::Branch_Add_Node_At_Index(*data, key, n, -1);
  EXPECT_EQ(BranchAt(key).Nodes.size(), 2u);
  EXPECT_TRUE(Keys(n).empty());
  API::Branch_Add_Node_At_Index(*data, key, n, 2);
  EXPECT_EQ(BranchAt(key).Nodes.back(), n);
  NodePtr interiorOfOther = BranchAt(key).Nodes[1];
  int other = BuildBranch({{0, 0, 30}, {10, 0, 30}});
  API::Branch_Add_Node_At_Index(*data, other, interiorOfOther, 1);
  EXPECT_EQ(BranchAt(other).Nodes.size(), 2u) << "a node of another branch only joins at an end";
  ExpectGraphConsistent();
}

// The spline is moved away from the origin first, so that a holder left at the world origin would
// be noticed. The name decides the components: PlaneMesh gets a filter and a renderer,
// DeformedMesh gets no filter.
TEST_F(Building, MeshHoldersHangUnderTheSplineObject) {
  spline->transform()->SetPosition({4, 0, 0});
  engine::GameObject* plane = API::AddMeshHolder(*data, "PlaneMesh");
  engine::GameObject* deformed = API::AddMeshHolder(*data, "DeformedMesh");
  EXPECT_EQ(plane->transform()->parent(), spline->transform());
  ExpectVec(plane->transform()->position(), {4, 0, 0});
  EXPECT_NE(plane->GetComponent<engine::MeshFilter>(), nullptr);
  EXPECT_NE(plane->GetComponent<engine::MeshRenderer>(), nullptr);
  EXPECT_EQ(deformed->GetComponent<engine::MeshFilter>(), nullptr);
  EXPECT_EQ(deformed->name, "DeformedMesh");
}

// Asking for the selected branch of an empty spline creates one, so this getter can change the
// data and raise an event. Unknown keys and a null spline give null or 0 instead of failing. The
// rotation is in degrees and counterclockwise, and a new smoothness resamples at once: one segment
// then has 4 samples.
TEST_F(Building, SelectionHelpers) {
  EXPECT_NE(API::Branch_Selected(*data), nullptr) << "an empty spline gets branch 0";
  EXPECT_EQ(added, (std::vector<int>{0}));
  EXPECT_EQ(API::Node_Selected(*data), nullptr);
  int key = BuildBranch({{0, 0, 0}, {1, 0, 0}});
  EXPECT_EQ(API::Node_Selected(*data), BranchAt(key).Nodes[1]);
  EXPECT_EQ(API::Branch_Get_Nodes(*data, 99), nullptr);
  EXPECT_EQ(API::Branch_Get_Length(*data, 99), 0);
  EXPECT_EQ(API::Bendara_Get_Branches_List(nullptr), nullptr);
  engine::Vector2 r = API::Vector2_Rotate_Around_Pivot({1, 0}, 90);
  EXPECT_NEAR(r.x, 0, 1e-6f);
  EXPECT_NEAR(r.y, 1, 1e-6f);
  API::Bendara_Set_Smoothness(*data, 4);
  EXPECT_EQ(BranchAt(key).Vertices.size(), 4u);
}

}  // namespace
