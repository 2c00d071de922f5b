// MaterialRandomChanger and MeterialcolorChange.
#include "framework/material_changers.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/render/scene_visuals.h"

void MaterialRandomChanger::Start() {
  if (materials.empty()) return;
  chosen_ =
      materials[static_cast<std::size_t>(lw::Random::Range(0, static_cast<int>(materials.size())))];
  if (!chosen_) return;
  if (auto* renderer = GetComponent<lw::MeshRenderer>())
    renderer->color = chosen_->GetColor("_Color");
}

void MeterialcolorChange::Start() {
  if (Colors.empty()) return;
  // Range's upper end is exclusive: the last colour is never picked unless it is alone.
  const int last = std::max(0, static_cast<int>(Colors.size()) - 1);
  for (const std::shared_ptr<lw::Material>& material : materials) {
    if (!material) continue;
    const int i = lw::Random::Range(0, last);
    material->SetColor("_TintColor", Colors[static_cast<std::size_t>(i)]);
  }
}
