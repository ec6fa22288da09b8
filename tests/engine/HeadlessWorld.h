#pragma once
// Test fixture: the engine runtime without a window. Build a scene in code (or load one), then
// Step() frames. Every test starts from a clean runtime: no scenes, hooks, time or input.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

// In the global namespace so tests that use `namespace engine` can name it plainly.

class HeadlessWorld : public ::testing::Test {
 protected:
  using GameObject = engine::GameObject;
  void SetUp() override {
    engine::Runtime::Instance().Reset();
    scene = engine::SceneManager::CreateScene("Test");
  }
  void TearDown() override { engine::Runtime::Instance().Reset(); }

  // One frame of `dt` seconds.
  void Step(float dt = 1.0f / 60.0f) { engine::Runtime::Instance().Step(dt); }
  // Frames of `dt` until `seconds` have passed.
  void StepFor(float seconds, float dt = 1.0f / 60.0f) {
    for (float t = 0; t < seconds - 1e-6f; t += dt) Step(dt);
  }
  // Frames until `done()` or `maxFrames`; returns whether it got done.
  template <class F> bool StepUntil(F done, int maxFrames = 100000, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step(dt);
    }
    return done();
  }
  GameObject* Create(const std::string& name = "Object") {
    return engine::GameObject::Create(name, scene);
  }

  engine::Scene* scene = nullptr;
};
