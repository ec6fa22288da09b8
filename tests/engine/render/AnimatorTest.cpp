// Animation controller: triggers, clips on a bone hierarchy, return to idle.
#include "engine/core/Engine.h"
#include "engine/render/Animator.h"
#include "tests/engine/HeadlessWorld.h"

using namespace engine;

namespace {

// Curve paths start at the object that carries the Animator, and the empty path is that object
// itself. Body/Missing matches nothing in the test hierarchy, so playing Cast also shows that a
// curve without a target does no harm. The Death state plays a clip named Fall, which keeps state
// and clip names apart.
const char* kWizard = R"({
  "defaultState": "Idle",
  "triggers": { "Cast": "Cast", "Death": "Death" },
  "states": [ { "name": "Idle", "clip": "Idle", "loop": true },
              { "name": "Cast", "clip": "Cast", "next": "Idle" },
              { "name": "Death", "clip": "Fall" } ],
  "clips": [
    { "name": "Idle", "length": 2, "curves": [
      { "path": "Body/Arm", "keys": [ { "t": 0, "rotation": [0, 0, 0] }, { "t": 2, "rotation": [0, 0, 10] } ] } ] },
    { "name": "Cast", "length": 0.5, "curves": [
      { "path": "Body/Arm", "keys": [ { "t": 0, "rotation": [0, 0, 0], "position": [0, 1, 0] },
                                      { "t": 0.5, "rotation": [-90, 0, 0] } ] },
      { "path": "Body/Missing", "keys": [ { "t": 0, "scale": [2, 2, 2] } ] } ] },
    { "name": "Fall", "length": 1, "curves": [
      { "path": "", "keys": [ { "t": 0, "position": [0, 0, 0] }, { "t": 1, "position": [0, -1, 0] } ] } ] } ] })";

class AnimatorTest : public HeadlessWorld {
 protected:
  void SetUp() override {
    HeadlessWorld::SetUp();
    GameObject* wizard = Create("Wizard");
    GameObject* body = Create("Body");
    arm = Create("Arm")->transform();
    // Wizard holds Body and Body holds Arm, so that the path "Body/Arm" leads to arm.
    body->transform()->SetParent(wizard->transform());
    arm->SetParent(body->transform());
    FileError error;
    auto ctl = AnimatorController::FromJson(kWizard, &error);
    // Stops the set-up here, so that a null controller never reaches the animator.
    ASSERT_TRUE(ctl) << error.ToString();
    animator = wizard->AddComponent<Animator>();
    animator->SetController(ctl);
  }
  Animator* animator = nullptr;
  Transform* arm = nullptr;
};

TEST_F(AnimatorTest, TriggerPlaysItsClipThenReturnsToIdle) {
  Step(0.1f);
  EXPECT_EQ(animator->GetCurrentClipName(), "Idle");
  animator->SetTrigger("Cast");
  EXPECT_EQ(animator->GetCurrentClipName(), "Idle") << "taken at the animator's next update";
  // One update takes the trigger and also advances the new clip by the full 0.25 s, half of its
  // 0.5 s length.
  Step(0.25f);
  EXPECT_EQ(animator->GetCurrentClipName(), "Cast");
  // Halfway through: rotation halfway between the keys, position held from the only key.
  EXPECT_NEAR(arm->localEulerAngles().x, 360.0f - 45.0f, 1e-2f);
  EXPECT_TRUE(arm->localPosition() == Vector3(0, 1, 0));
  // 0.25 + 0.3 = 0.55 s is past the end of Cast, so its "next" entry leads back to Idle.
  Step(0.3f);
  EXPECT_EQ(animator->GetCurrentClipName(), "Idle");
  EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, StateWithoutNextHoldsItsLastPoseAndUnknownTriggersAreIgnored) {
  Transform* root = animator->transform();
  // Set before the valid trigger to show that an unknown name does not block the one after it.
  animator->SetTrigger("Dance");  // not in this controller
  animator->SetTrigger("Death");
  // Runs for twice the length of the 1 s clip, so the pose checked below is one that is held after
  // the end.
  StepFor(2.0f, 0.1f);
  EXPECT_EQ(animator->GetCurrentClipName(), "Fall");
  EXPECT_TRUE(root->localPosition() == Vector3(0, -1, 0));
}

TEST(AnimatorController, BadFilesFailWithTheirPlace) {
  // The expected place follows the path through the JSON: clips[0].curves[0].keys[0].position is
  // the first key of the first curve, which has two numbers instead of three. Syntax and number
  // errors have no such path and give line and column.
  struct Case {
    const char* json;
    const char* error;
  } cases[] = {
      {"[1, 2", "w.json: line 1, column 6: syntax error while parsing array"},
      {"{\"clips\": [{\"name\": \"A\", \"length\": 1e999}]}",
       "w.json: line 1, column 40: number overflow parsing '1e999'"},
      {R"({"clips": [{"name": "A", "length": 0}]})",
       "w.json: field \"clips[0].length\": must be positive"},
      {R"({"clips": [{"name": "A", "length": "long"}]})",
       "w.json: field \"clips[0].length\": has the wrong type"},
      {R"({"clips": [{"name": "A", "curves": [{"keys": [{"t": 0, "position": [1, 2]}]}]}]})",
       "w.json: field \"clips[0].curves[0].keys[0].position\": expected [x, y, z]"},
      {R"({"states": [{"name": "Idle", "clip": "Nope"}]})",
       "w.json: field \"states[0]\": no clip named \"Nope\""},
      {R"({"clips": [{"name": "A"}], "states": [{"name": "A"}], "triggers": {"Go": "B"}})",
       "w.json: field \"triggers.Go\": no such state"},
  };
  for (const auto& c : cases) {
    FileError error;
    EXPECT_EQ(AnimatorController::FromJson(c.json, &error, "w.json"), nullptr) << c.json;
    // rfind with position 0 can match at the very start and nowhere else, so the message must
    // begin with the expected text but may go on with more detail.
    EXPECT_EQ(error.ToString().rfind(c.error, 0), 0u) << error.ToString();
  }
  FileError error;
  EXPECT_EQ(AnimatorController::Load("/nonexistent/wizard.json", &error), nullptr);
  EXPECT_EQ(error.ToString(), "/nonexistent/wizard.json: cannot open file");
}

}  // namespace
