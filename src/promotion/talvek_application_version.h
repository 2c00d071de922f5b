// TalvekApplicationVersion: a label that reads "V " and the application's version
// whenever it becomes active. Depends on platform (UI, OS).
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class TalvekApplicationVersion : public lw::Behaviour {
 public:
  lw::Ref<lw::Text> versionNumber;

  void UpdateVersion();

 protected:
  void OnEnable() override;
};
