// Shaders and materials for image effects. A shader is known by name (the renderer holds
// its program); a material is a shader plus values for its named float and colour
// parameters, the floats starting at the shader's defaults. Built-in shaders:
//
//   "Copy"            the image unchanged
//   "LensCorrection"  radial pre-distortion for a head-mounted viewer's lens: the output at
//                     uv samples the image at c + (uv - c) * f, f = 1 + r^2 (_k + _kcube r),
//                     c = (_centerX, _centerY), r = |uv - c| measured in the image's own
//                     proportions (its shorter side is 1), so the lens area is a circle;
//                     black where r * f passes 0.5 (the lens circle, see
//                     LensVisibleRadius) or the sample falls outside the image. The
//                     colour _Tint is laid over the picture by its alpha (none unless set).
//                     _k 0.55, _kcube 0.55, _centerX/_centerY 0.5
//   "Vignette"        darkens towards the corners: _strength 0.5, _radius 0.75, towards
//                     the colour _Color (black unless set)
//
// Depends on GLM.
#pragma once

#include <glm/glm.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class Shader {
 public:
  Shader() = default;
  // The built-in shader of that name; an invalid one (with an error line) when unknown.
  static Shader Find(std::string_view name);
  static std::vector<std::string> builtInNames();

  const std::string& name() const { return name_; }
  bool isSupported() const { return !name_.empty(); }
  // The float parameters the shader reads, with their default values.
  const std::map<std::string, float>& defaults() const;

 private:
  std::string name_;
};

class Material {
 public:
  explicit Material(Shader shader);

  const Shader& shader() const { return shader_; }
  // Values of parameters the shader does not read are kept but have no effect.
  void SetFloat(const std::string& name, float value);
  // The set value, else the shader's default, else 0.
  float GetFloat(const std::string& name) const;
  bool HasProperty(const std::string& name) const;  // the shader reads it as a float
  const std::map<std::string, float>& floats() const { return floats_; }

  void SetColor(const std::string& name, const glm::vec4& color);
  glm::vec4 GetColor(const std::string& name) const;  // the set colour, else black
  const std::map<std::string, glm::vec4>& colors() const { return colors_; }

 private:
  Shader shader_;
  std::map<std::string, float> floats_;
  std::map<std::string, glm::vec4> colors_;
};

}  // namespace lw
