#pragma once
// Test fixture for followers and trains: the spline fixture plus straight branches of exact
// length (Free nodes: one straight segment per pair of nodes), objects to move, a seeded
// generator, and a recorder of warnings.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "splines/Follower.h"
#include "splines/SimpleFollowerAnim.h"
#include "splines/SplineRandom.h"
#include "tests/splines/SplineWorld.h"

class FollowerWorld : public SplineWorld {
 protected:
  using Follower = Tarnwick::Follower;
  using Anim = Tarnwick::SimpleFollowerAnim;
  using Switch = Tarnwick::Switch;

  void SetUp() override {
    SplineWorld::SetUp();
    Tarnwick::SplineRandom::Seed(12);
    Tarnwick::BendaraData::KeyboardInputValue = 0;
    previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, const std::string& m) {
      if (level == engine::LogLevel::Warning) warnings.push_back(m);
    });
  }
  void TearDown() override {
    engine::Log::SetSink(previousSink_);
    SplineWorld::TearDown();
  }

  // A branch through world points joined by straight segments, sampled.
  int StraightBranch(const std::vector<Vector3>& points, bool close = false) {
    int key = API::Branch_Create(*data);
    for (Vector3 p : points) {
      NodePtr n = API::Node_Create(*data, p, Tarnwick::SpaceType::World);
      n->SharedNodeData->_Type = NodeType::Free;
      API::Branch_Add_Node_End(*data, key, n);
    }
    if (close) API::Branch_Close(*data, key, true);
    Sampler::UpdateAllBranches(*data);
    return key;
  }
  // Adds existing nodes (e.g. a fork's shared node) and new Free points to a new branch.
  int BranchFrom(const NodePtr& start, const std::vector<Vector3>& points) {
    int key = API::Branch_Create(*data);
    API::Branch_Add_Node_End(*data, key, start);
    for (Vector3 p : points) {
      NodePtr n = API::Node_Create(*data, p, Tarnwick::SpaceType::World);
      n->SharedNodeData->_Type = NodeType::Free;
      API::Branch_Add_Node_End(*data, key, n);
    }
    Sampler::UpdateAllBranches(*data);
    return key;
  }
  // A follower record moving a new object, on `key`.
  Follower MakeFollower(int key, float speed = 2.5f) {
    Follower f;
    f._BranchKey = key;
    f.Speed = speed;
    f.FollowerGO = Create("Mover");
    return f;
  }
  // Steps the rules directly: `seconds` of frames of `dt`, rounded to whole frames.
  void Run(Follower& f, float seconds, float dt) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) Anim::Follow(*data, f, dt);
  }

  std::vector<std::string> warnings;

 private:
  engine::Log::Sink previousSink_;
};

// Frame lengths every movement rule is checked at.
inline constexpr float kFrameLengths[] = {1.0f / 120, 1.0f / 60, 1.0f / 30, 1.0f / 13, 1.0f / 10};
