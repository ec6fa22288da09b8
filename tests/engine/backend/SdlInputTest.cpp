// SDL events to engine Input: one pointer for mouse and touch, multi-touch switch.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/backend/SdlInput.h"

using namespace engine;

namespace {

// x and y are fractions of the window from its top-left corner, as SDL reports touches, unlike the
// mouse's window coordinates.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event MouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

class SdlInputTest : public ::testing::Test {
 protected:
  // Input is global state, so it is cleared before and after each test. The window is 400x300
  // units over 800x600 pixels, which makes mouse coordinates double on the way in.
  void SetUp() override {
    Input::Reset();
    in.SetSizes(400, 300, 800, 600);  // a 2x high-DPI window
  }
  void TearDown() override { Input::Reset(); }
  SdlInput in;
};

TEST_F(SdlInputTest, MouseAndFirstFingerDriveThePointerInDrawablePixelsFromTheBottomLeft) {
  in.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // x is 100 * 2 = 200. y is doubled and flipped to count from the bottom: 600 - 50 * 2 = 500.
  EXPECT_TRUE(Input::mousePosition() == Vector2(200, 500));
  in.Handle(MouseButton(SDL_MOUSEBUTTONUP, 100, 50));
  // Starts a new frame, so the press and release above no longer count as this frame's edges when
  // the touch is checked.
  Input::BeginFrame();
  // Synthetic mouse copies of touches are dropped; the finger itself is the pointer.
  SDL_Event copy = MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10);
  copy.button.which = SDL_TOUCH_MOUSEID;
  in.Handle(copy);
  EXPECT_FALSE(Input::GetMouseButton(0));
  in.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // 0.25 * 800 = 200 across and 600 - 0.25 * 600 = 450 up: touches scale by the drawable size
  // directly.
  EXPECT_TRUE(Input::mousePosition() == Vector2(200, 450));
  in.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  EXPECT_TRUE(Input::mousePosition() == Vector2(400, 300));
  in.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

// Runs the same two-finger sequence with the switch off and on. The pointer behaves alike in both;
// the difference is in how many touches are listed.
TEST_F(SdlInputTest, WithMultiTouchOffOnlyTheFirstFingerCounts) {
  for (bool multi : {false, true}) {
    SCOPED_TRACE(multi ? "multi-touch on" : "multi-touch off");
    Input::Reset();
    Input::SetMultiTouchEnabled(multi);
    in.Handle(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    in.Handle(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
    in.Handle(Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f));
    // Finger 1 at 0.1, 0.1 gives 80 and 600 - 60 = 540. Finger 2 went down and moved later without
    // changing that.
    EXPECT_TRUE(Input::mousePosition() == Vector2(80, 540))
        << "only the primary finger moves the pointer";
    // The primary lifts; the other finger doesn't become the pointer.
    in.Handle(Finger(SDL_FINGERUP, 1, 0.1f, 0.1f));
    in.Handle(Finger(SDL_FINGERUP, 2, 0.8f, 0.8f));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Both fingers went down and up within one batch of events, yet they are still listed once, as
    // Ended, so a short tap is not lost. The next EndEvents drops them.
    in.EndEvents();
    EXPECT_EQ(Input::touchCount(), multi ? 2 : 1);
    for (const Touch& t : Input::touches()) EXPECT_EQ(t.phase, TouchPhase::Ended);
    in.EndEvents();
    EXPECT_EQ(Input::touchCount(), 0);
  }
}

TEST_F(SdlInputTest, KeysMapWithoutRepeatsAndQuitIsReported) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F1;
  in.Handle(e);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1));
  Input::BeginFrame();
  // The same event again, now marked as the system's auto-repeat: the key stays held but gives no
  // second key-down edge.
  e.key.repeat = 1;
  in.Handle(e);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::F1));
  EXPECT_TRUE(Input::GetKey(KeyCode::F1));
  EXPECT_EQ(SdlInput::MapKey(SDLK_ESCAPE), KeyCode::Escape);
  EXPECT_EQ(SdlInput::MapKey(SDLK_q), KeyCode::Q);
  EXPECT_EQ(SdlInput::MapKey(SDLK_7), KeyCode::Alpha7);
  // A key without a mapping gives None.
  EXPECT_EQ(SdlInput::MapKey(SDLK_CAPSLOCK), KeyCode::None);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Handle's return value is how a quit request reaches the caller.
  EXPECT_TRUE(in.Handle(quit));
}

}  // namespace
