#pragma once
// The social-network SDK layer, local only: no network, just the initialised state and a line
// in the log.

namespace engine {

class SocialSdk {
 public:
  static bool IsInitialized();
  // Initialises without callbacks; a second call does nothing.
  static void Init();
  // Forgets the initialisation (tests, a restart in the same process).
  static void Shutdown();
};

}  // namespace engine
