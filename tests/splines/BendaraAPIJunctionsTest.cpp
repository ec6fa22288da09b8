// Junction and removal operations: weld and unweld, join branches, remove nodes and branches,
// repair connection lists. Every case ends with the graph rules checked.
#include "splines/BendaraAPI.h"

#include "tests/splines/SplineWorld.h"

namespace {

// Gives each test an empty graph with a fixed smoothness. Tests build branches from nodes, run one
// operation, then compare node order, the branch keys each node lists, the recorded events and the
// selection.
class Junctions : public SplineWorld {
 protected:
  void SetUp() override {
    SplineWorld::SetUp();
    // Sample counts depend on this value: with 5, the two-node branch left in the removal test has
    // five vertices.
    data->SplineSettings.Smoothness = 5;
  }
  // Reads the nodes' scene positions, not the sampled vertices, so that the order of nodes after a
  // join or reversal can be compared directly.
  std::vector<Vector3> Positions(int key) {
    std::vector<Vector3> out;
    for (const NodePtr& n : BranchAt(key).Nodes) out.push_back(n->Point->position());
    return out;
  }
  void ExpectSameVertices(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    // The loop indexes both lists, so unequal sizes must stop it. ASSERT leaves this helper only;
    // the calling test carries on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) ExpectVec(a[i], b[i], 1e-4f);
  }
};

TEST_F(Junctions, FuseWeldsTheEndOfTheSelectedBranchOntoAnotherBranch) {
  NodePtr a = MakeNode({0, 0, 0}), b = MakeNode({10, 0, 0}, {-2, 0, 0}, {2, 0, 0});
  NodePtr c = MakeNode({12, 0, 1}, {-2, 0, 0}, {2, 0, 0}), d = MakeNode({20, 0, 5});
  AddBranch(0, {a, b});
  AddBranch(1, {c, d});
  // Fusing works on the selected branch, so the selection has to be set before the call.
  data->Selections._BranchKey = 0;
  // Kept from before the weld, since b is no longer part of the branch afterwards.
  engine::Ref<engine::GameObject> originObject = b->Point->gameObject();

  API::Node_Fuse(*data, b, c);
  EXPECT_EQ(BranchAt(0).Nodes.back(), c);
  // Node c already listed its own branch 1; the welded branch 0 is appended behind it.
  EXPECT_EQ(Keys(c), (std::vector<int>{1, 0}));
  EXPECT_TRUE(c->IsShared());
  // The branch has been resampled as part of the weld: it ends at c's place, not at b's (10, 0,
  // 0).
  ExpectVec(BranchAt(0).Vertices.back(), {12, 0, 1});
  Step();
  EXPECT_FALSE(originObject) << "the origin's scene object is destroyed";
  ExpectGraphConsistent();
}

TEST_F(Junctions, FuseRefusesWhatWouldLeaveTheGraphHalfWelded) {
  NodePtr a = MakeNode({0, 0, 0}), b = MakeNode({10, 0, 0}), c = MakeNode({20, 0, 0});
  NodePtr p = MakeNode({0, 0, 9}), q = MakeNode({10, 0, 9}), r = MakeNode({20, 0, 9});
  AddBranch(0, {a, b, c});
  AddBranch(1, {p, q, r}, /*close=*/true);
  AddBranch(2, {MakeNode({0, 0, -9}), MakeNode({9, 0, -9})});
  data->Selections._BranchKey = 2;
  struct Case {
    const char* why;
    NodePtr origin, target;
  };
  const Case cases[] = {{"same node", a, a},
                        {"nodes of one branch", a, c},
                        {"origin in a closed branch", p, a},
                        {"target inside a closed branch", a, q},
                        {"target in the selected branch", a, BranchAt(2).Nodes[0]}};
  // All rows share one graph, so a refusal must leave it untouched or the next row would start
  // from a changed state. The step before the last check matters because destroyed objects
  // disappear on a step, not at the call.
  for (const Case& c : cases) {
    ClearEvents();
    API::Node_Fuse(*data, c.origin, c.target);
    EXPECT_TRUE(added.empty()) << c.why;
    EXPECT_EQ(Keys(a), (std::vector<int>{0})) << c.why;
    EXPECT_EQ(BranchAt(0).Nodes.size(), 3u) << c.why;
    Step();
    EXPECT_FALSE(c.origin->IsGone()) << c.why;
  }
  ExpectGraphConsistent();
}

TEST_F(Junctions, DiffuseGivesEachBranchItsOwnNodeAndKeepsTheShapes) {
  // The slanted handles bend both branches at j, so a new node that lost them would change the
  // sampled vertices.
  NodePtr j = MakeNode({10, 0, 0}, {-2, 0, 1}, {2, 0, -1});
  AddBranch(0, {MakeNode({0, 0, 0}), j});
  AddBranch(1, {j, MakeNode({20, 0, 5})});
  Sampler::UpdateAllBranches(*data);
  // Copies, because the resampling below overwrites the branches' own lists.
  const auto v0 = BranchAt(0).Vertices, v1 = BranchAt(1).Vertices;
  // Drops the events raised by the setup, so that the empty lists below speak for Node_Diffuse
  // alone.
  ClearEvents();

  API::Node_Diffuse(*data, j);
  EXPECT_TRUE(updates.empty() && added.empty() && deleted.empty()) << "no event";
  NodePtr end0 = BranchAt(0).Nodes.back(), start1 = BranchAt(1).Nodes.front();
  EXPECT_FALSE(Tarnwick::SameNode(end0, start1));
  EXPECT_EQ(Keys(end0), (std::vector<int>{0}));
  EXPECT_EQ(Keys(start1), (std::vector<int>{1}));
  // Diffusing raises no event, so the branches are sampled again explicitly before their shapes
  // are compared.
  Sampler::UpdateAllBranches(*data);
  ExpectSameVertices(BranchAt(0).Vertices, v0);
  ExpectSameVertices(BranchAt(1).Vertices, v1);
  Step();
  EXPECT_TRUE(j->IsGone());
  ExpectGraphConsistent();
}

TEST_F(Junctions, CompoundJoinsTheTwoBranchesMeetingAtANode) {
  // k1 is the branch that survives and k2 the one absorbed into it; joined is the node order
  // expected in k1.
  struct Case {
    const char* why;
    int k1, k2;
    bool junctionFirstInK1;
    std::vector<Vector3> joined;
  };
  const Case cases[] = {
      {"last of 3, first of 5",
       3,
       5,
       false,
       {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {15, 0, 0}, {20, 0, 0}}},
      {"first of both: 2 is reversed",
       1,
       2,
       true,
       {{20, 0, 0}, {15, 0, 0}, {10, 0, 0}, {5, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    data->DictBranches.Clear();
    ClearEvents();
    NodePtr j = MakeNode({10, 0, 0});
    std::vector<NodePtr> one = {MakeNode({0, 0, 0}), MakeNode({5, 0, 0}), j};
    std::vector<NodePtr> two = {j, MakeNode({15, 0, 0}), MakeNode({20, 0, 0})};
    // Reversing puts j first in both branches. Branch 2 must then be turned round and placed in
    // front: 20, 15, 10 followed by 5, 0.
    if (c.junctionFirstInK1) std::reverse(one.begin(), one.end());
    AddBranch(c.k1, one);
    AddBranch(c.k2, two);
    API::Node_Compound(*data, j);
    ASSERT_FALSE(data->DictBranches.ContainsKey(c.k2)) << c.why;
    EXPECT_EQ(deleted, (std::vector<int>{c.k2})) << c.why;
    std::vector<Vector3> got = Positions(c.k1);
    ASSERT_EQ(got.size(), c.joined.size()) << c.why;
    for (std::size_t i = 0; i < got.size(); ++i) ExpectVec(got[i], c.joined[i], 1e-5f, c.why);
    EXPECT_EQ(data->Selections._BranchKey, c.k1) << c.why;
    // The joined branch has five nodes with two before j in either case, so the selection lands on
    // j at index 2.
    EXPECT_EQ(data->Selections._NodeIndex, 2) << c.why;
    EXPECT_EQ(Keys(j), (std::vector<int>{c.k1})) << c.why;
    ExpectGraphConsistent();
  }
}

TEST_F(Junctions, CompoundLeavesLoopsAndOtherNodesAlone) {
  NodePtr j = MakeNode({10, 0, 0}), far = MakeNode({0, 0, 0});
  // Both branches run between far and j. Joining them at j would give a branch with far at both
  // ends, so the call must do nothing.
  AddBranch(0, {far, j});
  AddBranch(1, {j, MakeNode({5, 0, 5}), far});
  API::Node_Compound(*data, j);
  EXPECT_EQ(data->DictBranches.Count(), 2) << "two branches between the same two nodes";
  API::Node_Compound(*data, BranchAt(1).Nodes[1]);
  EXPECT_EQ(data->DictBranches.Count(), 2) << "a node of one branch";
  EXPECT_TRUE(deleted.empty());
}

TEST_F(Junctions, MergeJoinsAtTheCommonNodeOrPutsTheSecondBranchInFront) {
  NodePtr j = MakeNode({10, 0, 0});
  AddBranch(0, {MakeNode({0, 0, 0}), j});
  AddBranch(1, {j, MakeNode({20, 0, 0})});
  // The surviving key is returned. The common node is kept once, so 2 + 2 nodes become 3.
  EXPECT_EQ(API::Branch_Merge(*data, 0, 1), 0);
  EXPECT_EQ(Positions(0), (std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
  EXPECT_EQ(deleted, (std::vector<int>{1}));
  ExpectGraphConsistent();

  AddBranch(4, {MakeNode({0, 0, 30}), MakeNode({10, 0, 30})});
  // Branch 4 shares no node with branch 0, so it goes in front and is reversed: (0, 0, 30), its
  // first node, ends up next to the old start of branch 0.
  API::Branch_Merge(*data, 0, 4);
  EXPECT_EQ(Positions(0),
            (std::vector<Vector3>{{10, 0, 30}, {0, 0, 30}, {0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
  ExpectGraphConsistent();
}

TEST_F(Junctions, MergeRefusesToBuryAJunctionWithAThirdBranch) {
  NodePtr j = MakeNode({10, 0, 0});
  AddBranch(0, {j, MakeNode({0, 0, 0})});
  AddBranch(1, {MakeNode({0, 0, 20}), MakeNode({5, 0, 20})});
  AddBranch(2, {j, MakeNode({20, 0, 0})});
  // The result would run (0, 0, 0), j, (0, 0, 20), (5, 0, 20), with branch 2 still starting at the
  // now inner node j.
  API::Branch_Merge(*data, 1, 0);  // branch 0, reversed in front of 1, would hold j inside
  EXPECT_EQ(data->DictBranches.Count(), 3);
  EXPECT_TRUE(deleted.empty());
  ExpectGraphConsistent();
}

TEST_F(Junctions, BranchDiffuseDetachesSharedEnds) {
  NodePtr j = MakeNode({10, 0, 0});
  AddBranch(0, {MakeNode({0, 0, 0}), j});
  AddBranch(1, {j, MakeNode({20, 0, 0})});
  API::Branch_Diffuse(*data, 1);
  EXPECT_FALSE(Tarnwick::SameNode(BranchAt(1).Nodes.front(), j));
  // Node j stays with branch 0 and drops key 1, while branch 1 gets a node of its own.
  EXPECT_EQ(Keys(j), (std::vector<int>{0}));
  EXPECT_FALSE(BranchAt(1).Vertices.empty());
  ExpectGraphConsistent();
}

TEST_F(Junctions, RemovingNodesShortensOrDeletesBranches) {
  NodePtr a = MakeNode({0, 0, 0}), m = MakeNode({5, 0, 0}), z = MakeNode({10, 0, 0});
  AddBranch(0, {a, m, z});
  // Selects the third node. Index 2 no longer exists once m is removed, so the selection must
  // move, here to 0.
  data->Selections = {0, 2};
  API::Node_Remove(*data, m);
  EXPECT_EQ(BranchAt(0).Nodes, (std::vector<NodePtr>{a, z}));
  EXPECT_EQ(data->Selections._NodeIndex, 0);
  EXPECT_EQ(BranchAt(0).Vertices.size(), 5u);
  EXPECT_TRUE(deleted.empty());

  // A single node would remain, too few for a branch, so the whole branch is deleted and both
  // selection fields become -1.
  API::Node_Remove(*data, z);
  EXPECT_EQ(deleted, (std::vector<int>{0}));
  EXPECT_TRUE(data->DictBranches.empty());
  EXPECT_EQ(data->Selections._BranchKey, -1);
  EXPECT_EQ(data->Selections._NodeIndex, -1);
  EXPECT_TRUE(Keys(a).empty()) << "the deleted branch is forgotten by its nodes";
  Step();
  EXPECT_TRUE(m->IsGone());
  EXPECT_TRUE(z->IsGone());
  EXPECT_FALSE(a->IsGone()) << "deleting a branch keeps its nodes' objects";
}

TEST_F(Junctions, CleanEmptyDeletesShortBranchesAndSelectsTheLastLeft) {
  // Branches with no node and with one node are both too short. Only branch 2 is left, and its
  // first node becomes the selection.
  AddBranch(0, {});
  AddBranch(1, {MakeNode({0, 0, 0})});
  AddBranch(2, {MakeNode({0, 0, 5}), MakeNode({1, 0, 5}), MakeNode({2, 0, 5}), MakeNode({3, 0, 5}),
                MakeNode({4, 0, 5})});
  API::Branches_Clean_Empty(*data);
  EXPECT_EQ(data->DictBranches.Keys(), (std::vector<int>{2}));
  EXPECT_EQ(deleted, (std::vector<int>{0, 1}));
  EXPECT_EQ(data->Selections._BranchKey, 2);
  EXPECT_EQ(data->Selections._NodeIndex, 0);
  // Deleting a key that isn't there raises no event, so the count stays at two.
  API::Branch_Delete(*data, 9);
  EXPECT_EQ(deleted.size(), 2u) << "unknown key";
}

TEST_F(Junctions, BranchDeletedHandlersStillSeeTheBranchTheyHeld) {
  // A listener that kept the branch lets go of it in its handler; under ASan a branch freed
  // before the event makes that a heap-use-after-free.
  AddBranch(0, {MakeNode({0, 0, 0}), MakeNode({5, 0, 0})});
  const Tarnwick::Branch* held = &BranchAt(0);
  std::size_t nodesSeen = 0;
  int key = 0;
  // The address of key identifies this listener. It has to be removed before the test returns,
  // because the lambda refers to local variables and the event outlives them.
  API::Branch_Deleted.Add(&key, [&](int k) {
    EXPECT_FALSE(data->DictBranches.ContainsKey(k)) << "out of the map already";
    nodesSeen = held->Nodes.size();
    held = nullptr;
  });
  API::Branch_Delete(*data, 0);
  API::Branch_Deleted.Remove(&key);
  EXPECT_EQ(nodesSeen, 2u);
}

TEST_F(Junctions, FixConnectedBranchesRebuildsJunctionLists) {
  NodePtr j = MakeNode({10, 0, 0});
  AddBranch(0, {MakeNode({0, 0, 0}), j});
  AddBranch(3, {j, MakeNode({20, 0, 0})});
  AddBranch(4, {MakeNode({0, 0, 9})});
  // Spoils the list on purpose: 7 names no branch, 3 appears twice and 0 is absent. The repair
  // must derive {0, 3} from the branches themselves.
  Keys(j) = {7, 3, 3};
  updates.clear();
  API::Fix_ConnectedBranches(*data);
  EXPECT_EQ(Keys(j), (std::vector<int>{0, 3}));
  EXPECT_FALSE(data->DictBranches.ContainsKey(4));
  ASSERT_EQ(updates.size(), 1u);
  // One update with a null branch is raised for the whole repair, not one per branch.
  EXPECT_EQ(updates[0], nullptr);
  ASSERT_EQ(API::Bendara_Get_All_Shared_Nodes(*data).size(), 1u);
  EXPECT_EQ(API::Bendara_Get_All_Shared_Nodes(*data)[0], j);
  // Branch 4 had a single node and was removed with it, which leaves the two outer nodes and j,
  // counted once although two branches hold it.
  EXPECT_EQ(API::Bendara_Get_All_Nodes(*data).size(), 3u);
  ExpectGraphConsistent();
}

TEST_F(Junctions, DuplicateCopiesPlaceHandlesAndSharedValuesOnly) {
  NodePtr n = MakeNode({3, 4, 5}, {-1, 0, 0}, {2, 0, 0}, NodeType::Broken);
  n->SharedNodeData->Speed = 40;
  n->SharedNodeData->Scale = 2;
  // Angle and branch list get values that must not be copied: the duplicate starts with angle 0
  // and belongs to no branch.
  n->NormalAngle = 30;
  Keys(n) = {0};
  NodePtr d = API::Node_Duplicate(*data, n);
  ExpectVec(d->Point->position(), {3, 4, 5});
  ExpectVec(d->Point2->localPosition(), {2, 0, 0});
  EXPECT_EQ(d->SharedNodeData->_Type, NodeType::Broken);
  EXPECT_EQ(d->SharedNodeData->Speed, 40);
  EXPECT_EQ(d->SharedNodeData->Scale, 2);
  EXPECT_EQ(d->NormalAngle, 0);
  EXPECT_TRUE(Keys(d).empty());
}

}  // namespace
