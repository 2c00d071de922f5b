// LoadingLocation: the phone loading screen's view of where the ride goes. Each time the
// screen shows it puts up the chosen location's picture ("Location_" + "CurrentLocation")
// and name; a stored index with no location shows location 0, so no unknown picture is
// ever asked for. Depends on platform/core, platform/ui, framework (PrefKeys).
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/ui_elements.h"

class LoadingLocation : public lw::Behaviour {
 public:
  lw::Ref<lw::Image> picture;
  lw::Ref<lw::Text> nameLabel;
  std::vector<std::string> locationNames;  // in card order; their count bounds the index

 protected:
  void OnEnable() override;
};
