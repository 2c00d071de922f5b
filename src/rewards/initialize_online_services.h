// InitializeOnlineServices: starts the platform's online services with the environment
// "production" when it is created, and logs how the start went.
// Depends on platform/services/online_services.h.
#pragma once

#include "platform/core/component.h"

class InitializeOnlineServices : public lw::Behaviour {
 public:
  static constexpr const char* k_Environment = "production";

 protected:
  void Awake() override;
};
