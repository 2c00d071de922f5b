// MaterialRandomChanger and MeterialcolorChange: variety for repeated props. The first
// gives its object's renderer one of its materials at random (the renderer draws a
// material's "_Color" as the mesh tint); the second tints shared materials ("_TintColor")
// with a random colour from its list, never the last one unless it is the only one.
// Depends on platform/core, render, random.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

class MaterialRandomChanger : public lw::Behaviour {
 public:
  std::vector<std::shared_ptr<lw::Material>> materials;

  // The material given at start (null before, or without materials).
  const std::shared_ptr<lw::Material>& chosen() const { return chosen_; }

 protected:
  void Start() override;

 private:
  std::shared_ptr<lw::Material> chosen_;
};

class MeterialcolorChange : public lw::Behaviour {
 public:
  std::vector<std::shared_ptr<lw::Material>> materials;
  std::vector<glm::vec4> Colors;

 protected:
  void Start() override;
};
