/*
 * Starts the social SDK from Start, skipping one already running.
 */
#include "game/spine/SocialSdkInitializer.h"

#include "engine/services/SocialSdk.h"

void SocialSdkInitializer::Start() {
  if (!engine::SocialSdk::IsInitialized()) engine::SocialSdk::Init();
}
