// GLSL sources of the OpenGL renderer, written once in the common subset of GLSL 3.30
// core and GLSL ES 3.00: the prologue chosen at compile time ("#version 330 core" or
// "#version 300 es" with precision qualifiers) is the only difference. Private to the
// render module. Depends on nothing.
#pragma once

#include <string>
#include <string_view>

namespace lw::gl {

enum class Dialect { Gl33, Gles30 };

// The prologue for the dialect, then `defines` (each "#define X"), then the body.
std::string Compose(Dialect dialect, std::string_view body, std::string_view defines = {});

// Lit meshes; variants by #define: TEXTURED, GLASS, FACADE, DASHED, POINT_LIGHTS.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// A full-screen triangle (image effects).
extern const char* const kFullscreenVertex;
// The lens correction's: fans over the lens circles only (kLensSides a circle), for the
// fragment shader EffectFragment("LensCorrection"), which works out every pixel.
extern const char* const kLensVertex;
inline constexpr int kLensSides = 48;
// The lens correction on a fine mesh over each lens circle: worked out at its corners, the
// pixels between interpolated (kLensMeshVertices a view).
extern const char* const kLensMeshVertex;
extern const char* const kLensMeshFragment;
inline constexpr int kLensMeshVertices = 64 * (2 * 16 - 1) * 3;
// The sky behind everything at the far plane: the dome, the sun's disc, the stars.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSunVertex;
extern const char* const kSunFragment;
extern const char* const kStarVertex;
extern const char* const kStarFragment;
// Camera-facing particle quads.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Image effect fragment shaders by material shader name ("Copy", "LensCorrection", ...);
// empty for an unknown name. They read _MainTex through the views of uTarget, uSource and
// uSplit (one view, or two side by side drawn in one pass).
std::string EffectFragment(std::string_view shaderName);

}  // namespace lw::gl
