#pragma once
// Fixture for the UI gallery scene (assets/scenes/UiGallery.json) as the game opens it: the
// game's engine types registered, the scene loaded through the scene files, a screen of a given
// size. Pointer input goes in at the runtime's input phase, one step per frame, exactly where
// the window's events arrive: as the mouse (EventSystem::InjectPointer) or as a finger (synthetic
// SDL finger events through SdlInput).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>

#include "GalleryController.h"
#include "GameTypes.h"
#include "engine/backend/SdlInput.h"
#include "engine/core/Engine.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/HeadlessWorld.h"

namespace gallery_test {

using engine::Rect;
using engine::Vector2;

class GalleryWorld : public HeadlessWorld {
 protected:
  static constexpr const char* kScene = "scenes/UiGallery.json";

  // Loads the gallery on a screen of `size` pixels; empty on success.
  std::string Open(Vector2 size) {
    if (std::string err = OpenScene(kScene, size); !err.empty()) return err;
    controller = engine::FindObjectOfType<GalleryController>();
    return controller ? std::string() : std::string("the gallery has no GalleryController");
  }
  // Loads any scene the same way and runs its first frame; empty on success.
  std::string OpenScene(const char* path, Vector2 size) {
    screen = size;
    engine::Input::SetScreenSize(size);
    RegisterGameTypes();
    engine::FileError err;
    if (!engine::SceneManager::LoadSceneNow(path, &err)) return err.ToString();
    touch.SetSizes(static_cast<int>(size.x), static_cast<int>(size.y), static_cast<int>(size.x),
                   static_cast<int>(size.y));
    engine::Runtime::Instance().AddHook(engine::Runtime::Phase::PollInput, this,
                                        [this] { Feed(); });
    Step();
    return {};
  }
  void TearDown() override {
    engine::Tween::KillAll();
    HeadlessWorld::TearDown();
    engine::Input::Reset();
  }

  // The first object of the open scenes called `name`.
  engine::GameObject* Find(const std::string& name) const {
    for (const auto& s : engine::SceneManager::openScenes())
      for (engine::GameObject* go : s->allObjects())
        if (go->name == name) return go;
    return nullptr;
  }
  template <class T> T* Find(const std::string& name) const {
    engine::GameObject* go = Find(name);
    return go ? go->GetComponent<T>() : nullptr;
  }
  // Screen rectangle (pixels, origin bottom-left) of a UI object on the overlay canvas.
  static Rect ScreenRect(engine::GameObject* go) {
    return engine::RectTransformUtility::ScreenRect(go);
  }
  Vector2 CentreOf(const std::string& name) const { return ScreenRect(Find(name)).center(); }

  // A press and release at `at` (pixels), the press held one frame, then the frames run out.
  void Click(Vector2 at, bool finger = false) {
    Queue({at, false, finger});
    Queue({at, true, finger});
    Queue({at, true, finger});
    Queue({at, false, finger});
    RunQueued();
  }
  // A press at `from`, moved to `to` over `frames` frames, released there.
  void Drag(Vector2 from, Vector2 to, int frames, bool finger = false) {
    Queue({from, true, finger});
    for (int i = 1; i <= frames; ++i)
      Queue({Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)), true,
             finger});
    Queue({to, false, finger});
    RunQueued();
  }

  Vector2 screen;
  GalleryController* controller = nullptr;

 private:
  struct Input {
    Vector2 position;
    bool down;
    bool finger;
  };
  void Queue(Input in) { queue_.push_back(in); }
  void RunQueued() {
    while (!queue_.empty()) Step();
    Step();  // let what the last event started settle
  }
  void Feed() {
    Input in{{}, false, true};  // nothing queued: no finger down
    if (!queue_.empty()) {
      in = queue_.front();
      queue_.pop_front();
    }
    if (!in.finger) {
      engine::EventSystem::InjectPointer(-1, in.position, in.down);
      return;
    }
    if (in.down || fingerDown_) {
      // SDL finger coordinates are 0..1 with y down.
      SDL_Event e{};
      e.type = !in.down ? SDL_FINGERUP : fingerDown_ ? SDL_FINGERMOTION : SDL_FINGERDOWN;
      e.tfinger.fingerId = 1;
      e.tfinger.x = in.position.x / screen.x;
      e.tfinger.y = 1.0f - in.position.y / screen.y;
      touch.Handle(e);
      fingerDown_ = in.down;
    }
    touch.EndEvents();  // once per frame, as the window does after its events
  }
  std::deque<Input> queue_;
  bool fingerDown_ = false;
  engine::SdlInput touch;
};

}  // namespace gallery_test
