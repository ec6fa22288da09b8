#pragma once
// Test fixture for the spline library: a headless runtime with one spline object ("Track") in
// the scene, helpers that place nodes exactly, and recorders for the library's static events.
#include <gtest/gtest.h>

#include <vector>

#include "splines/Bendara.h"
#include "splines/BendaraAPI.h"
#include "splines/SplineCreationClass.h"
#include "tests/engine/HeadlessWorld.h"

class SplineWorld : public HeadlessWorld {
 protected:
  using Vector3 = engine::Vector3;
  using NodePtr = Tarnwick::NodePtr;
  using NodeType = Tarnwick::NodeType;
  using API = Tarnwick::BendaraAPI;
  using Sampler = Tarnwick::SplineCreationClass;

  void SetUp() override {
    HeadlessWorld::SetUp();
    spline = Create("Track")->AddComponent<Tarnwick::Bendara>();
    data = &spline->BendaraData;
    Sampler::Update_Spline.Add(this, [this](Tarnwick::Node* n) { updates.push_back(n); });
    API::Branch_Added.Add(this, [this](int k) { added.push_back(k); });
    API::Branch_Deleted.Add(this, [this](int k) { deleted.push_back(k); });
  }
  void TearDown() override {
    Sampler::Update_Spline.Remove(this);
    API::Branch_Added.Remove(this);
    API::Branch_Deleted.Remove(this);
    HeadlessWorld::TearDown();
  }
  void ClearEvents() {
    updates.clear();
    added.clear();
    deleted.clear();
  }

  // A node at world `p` with handle offsets `h1`, `h2` (local to the node), in no branch.
  NodePtr MakeNode(Vector3 p, Vector3 h1 = {}, Vector3 h2 = {}, NodeType type = NodeType::Smooth) {
    NodePtr n = API::Node_Create(*data, p, Tarnwick::SpaceType::World);
    n->Point1->SetLocalPosition(h1);
    n->Point2->SetLocalPosition(h2);
    n->SharedNodeData->_Type = type;
    return n;
  }
  // A branch holding exactly `nodes` (no smoothing, no sampling), keys kept consistent.
  int AddBranch(int key, const std::vector<NodePtr>& nodes, bool close = false) {
    Tarnwick::Branch b;
    b.Nodes = nodes;
    b.Close = close;
    for (const NodePtr& n : nodes) n->SharedNodeData->ConnectedBranches.push_back(key);
    data->DictBranches.Add(key, std::move(b));
    return key;
  }
  // A straight branch built through the API from world points.
  int BuildBranch(const std::vector<Vector3>& points) {
    int key = API::Branch_Create(*data);
    for (Vector3 p : points)
      API::Branch_Add_Node_End(*data, key, API::Node_Create(*data, p, Tarnwick::SpaceType::World));
    return key;
  }
  Tarnwick::Branch& BranchAt(int key) { return data->DictBranches.at(key); }
  std::vector<int>& Keys(const NodePtr& n) { return n->SharedNodeData->ConnectedBranches; }

  // The graph rules every operation keeps: a key is in a node's list exactly when that branch
  // holds the node, and a node held by two branches stands at an end of each.
  void ExpectGraphConsistent() {
    for (auto [key, branch] : data->DictBranches) {
      for (std::size_t i = 0; i < branch.Nodes.size(); ++i) {
        const NodePtr& n = branch.Nodes[i];
        const std::vector<int>& keys = n->SharedNodeData->ConnectedBranches;
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end())
            << "branch " << key << " node " << i;
        for (int k : keys) {
          const Tarnwick::Branch* other = data->DictBranches.Find(k);
          ASSERT_NE(other, nullptr)
              << "node " << i << " of branch " << key << " names missing branch " << k;
          EXPECT_TRUE(other->Holds(n))
              << "branch " << k << " does not hold node " << i << " of " << key;
        }
        if (n->IsShared()) {
          EXPECT_TRUE(i == 0 || i + 1 == branch.Nodes.size()) << "junction inside branch " << key;
        }
      }
    }
  }
  // The sampled lists agree: equal lengths, distances from 0 to Length without decreasing.
  static void ExpectSamplesConsistent(const Tarnwick::Branch& b) {
    const std::size_t n = b.Vertices.size();
    EXPECT_EQ(b.Tangents.size(), n);
    EXPECT_EQ(b.Normals.size(), n);
    EXPECT_EQ(b.VerticesRotation.size(), n);
    EXPECT_EQ(b.Speed.size(), n);
    EXPECT_EQ(b.VerticesDistance.size(), n);
    EXPECT_EQ(b.VerticesScale.size(), n);
    if (n == 0) return;
    EXPECT_EQ(b.VerticesDistance.front(), 0.0f);
    for (std::size_t i = 1; i < n; ++i) EXPECT_GE(b.VerticesDistance[i], b.VerticesDistance[i - 1]);
    EXPECT_EQ(b.VerticesDistance.back(), b.Length);
  }

  Tarnwick::Bendara* spline = nullptr;
  Tarnwick::BendaraData* data = nullptr;
  std::vector<Tarnwick::Node*> updates;
  std::vector<int> added, deleted;
};

inline void ExpectVec(engine::Vector3 actual, engine::Vector3 expected, float tol = 1e-4f,
                      const char* what = "") {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}
