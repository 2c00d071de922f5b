/*
 * Looks shaders up by name in one fixed table and keeps the parameter values set on each material.
 * A material copies its shader's default floats when it is built, so later changes touch that
 * material alone. Unknown names yield an empty shader and fallback values, not a failure.
 */
#include "platform/render/material.h"

#include "platform/core/log.h"

namespace lw {
namespace {

// The std::less<> comparator lets Shader::Find search with a string_view without building a
// string.
const std::map<std::string, std::map<std::string, float>, std::less<>>& Table() {
  static const std::map<std::string, std::map<std::string, float>, std::less<>> table{
      {"Copy", {}},
      {"LensCorrection",
       {{"_k", 0.55f}, {"_kcube", 0.55f}, {"_centerX", 0.5f}, {"_centerY", 0.5f}}},
      {"Vignette", {{"_strength", 0.5f}, {"_radius", 0.75f}}},
  };
  return table;
}

const std::map<std::string, float> kNone;

}  // namespace

Shader Shader::Find(std::string_view name) {
  Shader s;
  auto it = Table().find(name);
  if (it == Table().end()) {
    Log::Error("render: there is no shader named '" + std::string(name) + "'");
    return s;
  }
  s.name_ = it->first;
  return s;
}

std::vector<std::string> Shader::builtInNames() {
  std::vector<std::string> out;
  for (const auto& [name, params] : Table()) out.push_back(name);
  return out;
}

const std::map<std::string, float>& Shader::defaults() const {
  auto it = Table().find(name_);
  return it == Table().end() ? kNone : it->second;
}

// The floats must come from shader_, since the argument has already been moved from; this relies
// on shader_ being declared before floats_.
Material::Material(Shader shader) : shader_(std::move(shader)), floats_(shader_.defaults()) {}

void Material::SetFloat(const std::string& name, float value) { floats_[name] = value; }

float Material::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetColor(const std::string& name, const glm::vec4& color) { colors_[name] = color; }

// Unset reads as opaque black; look in colors() to tell that from a black that was set.
glm::vec4 Material::GetColor(const std::string& name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? glm::vec4(0, 0, 0, 1) : it->second;
}

bool Material::HasProperty(const std::string& name) const {
  return shader_.defaults().count(name) > 0;
}

}  // namespace lw
