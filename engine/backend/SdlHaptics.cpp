/*
 * Open looks for a haptic device first and a game controller second, and keeps the one handle that
 * can rumble. It then registers a lambda with Haptics that plays on whichever handle is set. That
 * lambda holds a raw pointer to the object, so the destructor unregisters it before closing the
 * handle.
 */
#include "engine/backend/SdlHaptics.h"

#include <SDL.h>

#include "engine/audio/Audio.h"

namespace engine {

std::unique_ptr<SdlHaptics> SdlHaptics::Open(std::string* error) {
  auto fail = [&](std::string what) {
    if (error) *error = std::move(what);
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER) != 0)
    return fail(std::string("no haptics: ") + SDL_GetError());
  // Created only after the init succeeded, because the destructor quits the same subsystems.
  std::unique_ptr<SdlHaptics> h(new SdlHaptics());
  // SDL_HapticRumblePlay needs a successful SDL_HapticRumbleInit first, so a device failing that
  // step is closed and the next one tried.
  for (int i = 0; i < SDL_NumHaptics() && !h->haptic_; ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (haptic && SDL_HapticRumbleSupported(haptic) == SDL_TRUE &&
        SDL_HapticRumbleInit(haptic) == 0)
      h->haptic_ = haptic;
    else if (haptic)
      SDL_HapticClose(haptic);
  }
  for (int i = 0; i < SDL_NumJoysticks() && !h->haptic_ && !h->controller_; ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (pad && SDL_GameControllerHasRumble(pad) == SDL_TRUE)
      h->controller_ = pad;
    else if (pad)
      SDL_GameControllerClose(pad);
  }
  // Left initialised without a device, as the audio is (quitting would take the window's events
  // with it).
  if (!h->haptic_ && !h->controller_) return fail("no device that rumbles");
  SdlHaptics* self = h.get();
  // strength is expected in 0 to 1; a controller takes 16-bit motor speeds, so 0.5 becomes 32767
  // for both motors.
  Haptics::SetOutput([self](float strength, int ms) {
    if (self->haptic_)
      SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(self->haptic_), strength,
                           static_cast<Uint32>(ms));
    else
      SDL_GameControllerRumble(static_cast<SDL_GameController*>(self->controller_),
                               static_cast<Uint16>(strength * 0xFFFF),
                               static_cast<Uint16>(strength * 0xFFFF), static_cast<Uint32>(ms));
  });
  return h;
}

SdlHaptics::~SdlHaptics() {
  Haptics::SetOutput(nullptr);
  if (haptic_) SDL_HapticClose(static_cast<SDL_Haptic*>(haptic_));
  if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
  SDL_QuitSubSystem(SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER);
}

}  // namespace engine
