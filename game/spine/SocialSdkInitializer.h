#pragma once
// Initialises the social-network SDK once, at its start, unless it already is.
// Depends on: engine/core Behaviour, engine/services SocialSdk.
#include "engine/core/Behaviour.h"

class SocialSdkInitializer : public engine::Behaviour {
 public:
  void Start() override;

  template <class Archive> void Reflect(Archive&) {}
};
