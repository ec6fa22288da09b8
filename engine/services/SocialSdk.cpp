/*
 * Keeps a single process-wide flag: Init sets it and logs once, and Shutdown clears it so that a
 * later Init logs again.
 */
#include "engine/services/SocialSdk.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
bool g_initialized = false;
}

bool SocialSdk::IsInitialized() { return g_initialized; }

void SocialSdk::Init() {
  if (g_initialized) return;
  g_initialized = true;
  Log::Info("social", "SDK initialised (local, no network)");
}

void SocialSdk::Shutdown() { g_initialized = false; }

}  // namespace engine
