/*
 * Holds the GLSL text of the renderer and joins it into sources a driver can compile. The shader
 * bodies carry no #version line, so each has to pass through Compose, which puts the prologue and
 * the chosen defines in front. The two stages of a pair meet through their in/out names and #if
 * blocks, so both must be composed with the same defines. Image effects take one step more:
 * EffectFragment first joins a shared preamble to the effect's body, and the result then goes
 * through Compose like the rest. Everything here is constant text; no GL call is made and no state
 * is kept.
 */
#include "platform/render/gl_shaders.h"

namespace lw::gl {

// The order of the parts is fixed by GLSL: #version must come before everything else, and a define
// counts only for the text after it. Several defines have to be separated by newlines inside the
// one string, since they are copied in as they are.
std::string Compose(Dialect dialect, std::string_view body, std::string_view defines) {
  // GLSL ES gives fragment shaders no default precision for float, so without the precision lines
  // a fragment body would not compile there. Desktop GLSL needs none.
  std::string out = dialect == Dialect::Gl33
                        ? "#version 330 core\n"
                        : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  out += defines;
  // The leading newline ends the last define even when the caller left it open. The #line then
  // restarts the count, so the line numbers in a driver's error messages are those of the body,
  // whatever prologue and defines stand before it.
  out += "\n#line 1\n";
  out += body;
  return out;
}

// aSurface packs two things: 8 is added where the texture applies, and the rest picks the kind of
// face. So 10 is 8 + 2: textured, and multiplied by uGroundColor. A rest of 1 is emissive, and 6
// is a beacon, whose cycle takes 0.8 game seconds and is bright for the last 45% of it, dim at
// 0.12 otherwise. uSunDir is used as it comes, so it must have unit length. The glint is the
// mirrored sun's cosine to the 24th power, and the sheen's share runs from 0.18 seen head on to
// 0.6 at a grazing angle.
const char* const kMeshVertex = R"(
// Variants: TEXTURED (the mesh has a texture), GLASS, FACADE (windows where the facade
// texture says so), DASHED (lane marks): one kind of face each, so that the plain faces
// that fill most of the screen pay for nothing else; POINT_LIGHTS for what lamps reach. Faces are flat: the sun and sky
// light and the sheen of glass are worked out per vertex, only what changes across a
// face is left to the fragments.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in float aSurface;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform vec4 uTint;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uGroundColor;
uniform vec3 uCameraPos;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform float uTime;  // game seconds

out vec3 vWorld;
out vec3 vColor;
out vec3 vLight;
out vec3 vNormal;
out vec2 vUv;
out vec2 vFlags;  // x: 1 for faces that take light (0: emissive); y: 1 where the texture applies
#if defined(GLASS) || defined(FACADE)
out vec4 vSheen;  // the sky and sun mirrored in glass, and how much of it shows
#endif

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vec3 n = normalize(uNormalMatrix * aNormal);
  vNormal = n;
  float surface = aSurface;
  float textured = surface > 7.5 ? 1.0 : 0.0;
  if (surface > 7.5) surface -= 8.0;
  bool emissive = (surface > 0.5 && surface < 1.5) || surface > 5.5;
  // Alpha says how much of the renderer's tint a vertex takes (paint vs. tyres).
  vec3 color = mix(aColor.rgb, aColor.rgb * uTint.rgb, aColor.a);
  if (surface > 1.5 && surface < 2.5) color *= uGroundColor;
  vColor = color;
  vLight = emissive ? vec3(1.0)
                    : mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5) +
                          uSunColor * max(dot(n, uSunDir), 0.0);
  if (surface > 5.5) {
    // A beacon: its object's place sets its phase, so neighbours flash in turn.
    float phase = dot(uModel[3].xyz, vec3(0.131, 0.0, 0.0713));
    vLight = vec3(0.12 + 0.88 * step(0.55, fract(uTime * 1.25 + phase)));
  }
  vFlags = vec2(emissive ? 0.0 : 1.0, textured);
#if defined(GLASS) || defined(FACADE)
  vec3 v = normalize(world.xyz - uCameraPos);
  vec3 r = reflect(v, n);
  vec3 sky = mix(uSkyHorizon, uSkyTop, clamp(r.y, 0.0, 1.0));
  float glint = max(dot(r, uSunDir), 0.0);
  glint *= glint;
  glint *= glint;
  glint *= glint;
  float grazing = 1.0 - max(dot(-v, n), 0.0);
  vSheen = vec4(sky + uSunColor * glint * glint * glint, (0.3 + 0.7 * grazing * grazing * grazing) * 0.6);
#endif
#ifndef POINT_LIGHTS
  // Lit here already: one colour to interpolate instead of two, for most of the pixels.
  vColor *= vLight;
#endif
  vUv = aUv;
  gl_Position = uViewProj * world;
}
)";

// POINT_LIGHTS decides where the light is multiplied in: without it vColor arrives lit, with it
// this stage multiplies by vLight plus the lamps, so a define given to one stage only would light
// a face twice or not at all. FACADE reads tex, which exists only under TEXTURED, so the two go
// together. A lamp fades with the square of what is left of its range: at half the range a quarter
// remains. DASHED repeats every 12 units of world z and keeps the first half: z = 3 stays, z = 9
// is discarded. The 1e-3 in the fog keeps an equal start and end from dividing by zero.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vColor;
in vec3 vLight;
in vec3 vNormal;
in vec2 vUv;
in vec2 vFlags;
#if defined(GLASS) || defined(FACADE)
in vec4 vSheen;
#endif

uniform vec3 uCameraPos;
uniform vec3 uFog;  // start, end, on
uniform vec3 uFogColor;
uniform int uPointCount;
uniform vec4 uPointPos[4];  // xyz, range
uniform vec3 uPointColor[4];
uniform sampler2D uTexture;
uniform float uWindowGlow;

out vec4 fragColor;

#ifdef FACADE
float Hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}
#endif

void main() {
#ifdef DASHED
  if (fract(vWorld.z / 12.0) > 0.5) discard;
#endif
  vec3 albedo = vColor;  // times the light already, but where lamps reach
#ifdef TEXTURED
  vec4 tex = texture(uTexture, vUv);
  albedo *= mix(vec3(1.0), tex.rgb, vFlags.y);
#endif
#ifdef POINT_LIGHTS
  // Lamps: a variant of its own, since the loop costs every pixel even when it is empty.
  vec3 light = vLight;
  vec3 n = normalize(vNormal);
  for (int i = 0; i < 4; ++i) {
    if (i >= uPointCount) break;
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    float a = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    light += vFlags.x * uPointColor[i] * (a * a * max(dot(n, d / max(dist, 1e-4)), 0.0));
  }
#endif
#ifdef POINT_LIGHTS
  vec3 color = albedo * light;
#else
  vec3 color = albedo;
#endif
#ifdef GLASS
  color = mix(color, vSheen.rgb, vSheen.a);
#endif
#ifdef FACADE
  // Windows where the texture's alpha is low: glass by day, some of them lit after dark,
  // which ones depending on the window and the building.
  float window = (1.0 - tex.a) * vFlags.y;
  vec2 cell = floor(vUv * 4.0) + floor(vWorld.xz / 9.0) * 7.0;
  float on = step(0.45, Hash(cell)) * uWindowGlow;
  vec3 pane = mix(mix(color, vSheen.rgb, vSheen.a), vec3(1.0, 0.82, 0.5) * (0.7 + 0.3 * Hash(cell + 3.0)), on);
  color = mix(color, pane, window);
#endif
  float dist = length(vWorld - uCameraPos);
  float f = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  fragColor = vec4(mix(color, uFogColor, f), 1.0);
}
)";

// Draw it as three vertices with no attributes; the corners come from the bits of gl_VertexID.
// Vertex 1 gives (1 << 1) & 2 = 2 and 1 & 2 = 0, so uv (2, 0) and position (3, -1), well past the
// right edge. Depth is 1, the far plane, so a depth test of GL_LESS would reject it against a
// buffer cleared to 1.
const char* const kFullscreenVertex = R"(
out vec2 vUv;
out vec2 vNdc;
void main() {
  // One triangle that covers the screen: (0,0) (2,0) (0,2) in uv.
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  vNdc = p * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Takes 144 vertices a view (3 * 48), and kSides must stay equal to kLensSides in the header, from
// which callers can work out that count. Vertex 145 is view 1, corner 1, side 0, so it lies at
// angle 0 of the second circle. Dividing by cos(pi / 48) pushes the corners out by about 0.2%,
// which makes the middle of each edge touch the circle. It has no outputs, as the effect fragments
// find their place from gl_FragCoord.
const char* const kLensVertex = R"(
// Only the lens circles: a fan of triangles around each view's circle (given in target
// pixels), the second view's from vertex 3 * kSides on; the rest of the target is cleared.
uniform vec4 uViewport;   // the pass's viewport in target pixels (x, y, w, h)
uniform vec3 uCircle[2];  // per view: centre (x, y) and radius, target pixels
const int kSides = 48;
void main() {
  int view = gl_VertexID / (3 * kSides);
  int corner = gl_VertexID % 3;
  int side = (gl_VertexID / 3) % kSides;
  vec3 c = view == 0 ? uCircle[0] : uCircle[1];
  vec2 p = c.xy;
  if (corner != 0) {
    float a = 6.2831853 * float(side + corner - 1) / float(kSides);
    // Round the polygon's outside: its edges must not cut into the circle.
    p += c.z / cos(3.14159265 / float(kSides)) * vec2(cos(a), sin(a));
  }
  gl_Position = vec4((p - uViewport.xy) / uViewport.zw * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The constants here must agree with kLensMeshVertices in the header: 64 * 31 * 3 = 5952 vertices
// a view. The innermost ring is a fan of 64 triangles, the other 15 rings have two triangles a
// cell. Vertex 196 is triangle 65, corner 1: q = 0, second = 1, so a = 2, which is ring 2, sector
// 1. Dividing by unit turns lens distances into fractions of the view: in a view of 1600 x 800 a
// distance of 0.5 is 0.25 of the width but 0.5 of the height. The bend itself is the formula of
// kLensFragment, so a change to one belongs in the other.
const char* const kLensMeshVertex = R"(
// The lens correction worked out at the corners of a fine polar mesh over each view's lens
// circle (kRings rings of kSectors cells; the second view's from vertex kPerView on): each
// vertex samples the view's image at c + (p - c) * f, f = 1 + r^2 (_k + _kcube r), r the
// distance from the lens centre c in the view's own proportions (its shorter side is 1),
// and the pixels between only interpolate. The rings are close enough that the curve
// between two is straight to a fraction of a pixel.
uniform sampler2D _MainTex;
uniform vec4 uTarget[2];  // per view: its pixels in the target (x, y, w, h)
uniform vec4 uSource[2];  // per view: its part of _MainTex (uv offset, uv size)
uniform vec4 uViewport;   // the pass's viewport in target pixels
uniform float uRadius;    // the lens circle's radius (the view's shorter side is 1)
uniform float _k;
uniform float _kcube;
uniform float _centerX;
uniform float _centerY;
out vec2 vSource;
out float vInside;
const int kSectors = 64;
const int kRings = 16;
const int kPerView = kSectors * (2 * kRings - 1) * 3;
void main() {
  int view = gl_VertexID / kPerView;
  int id = gl_VertexID - view * kPerView;
  int tri = id / 3;
  int corner = id - tri * 3;
  int ring;
  int sector;
  if (tri < kSectors) {  // the fan around the centre
    ring = corner == 0 ? 0 : 1;
    sector = tri + (corner == 2 ? 1 : 0);
  } else {  // two triangles a cell: (i, s) (i+1, s) (i+1, s+1), (i, s) (i+1, s+1) (i, s+1)
    int q = (tri - kSectors) / 2;
    int second = (tri - kSectors) - q * 2;
    int inner = 1 + q / kSectors;
    int s = q - (q / kSectors) * kSectors;
    int a = corner == 0 ? 0 : (second == 0 ? corner : corner + 1);
    ring = inner + ((a == 1 || a == 2) ? 1 : 0);
    sector = s + ((a == 2 || a == 3) ? 1 : 0);
  }
  vec4 t = uTarget[view];
  vec4 src = uSource[view];
  vec2 unit = t.zw / min(t.z, t.w);
  vec2 c = vec2(_centerX, _centerY);
  float r = uRadius * float(ring) / float(kRings);
  float a = 6.2831853 * float(sector) / float(kSectors);
  vec2 d = r * vec2(cos(a), sin(a));
  float f = 1.0 + r * r * (_k + _kcube * r);
  vec2 uv = c + d * f / unit;
  // Black where the sample leaves the image (an off-centre lens); a hair of slack keeps
  // the rim, which samples the very edge, lit.
  vec2 inside = step(vec2(-0.001), uv) * step(uv, vec2(1.001));
  vInside = inside.x * inside.y;
  vec2 halfTexel = 0.5 / (vec2(textureSize(_MainTex, 0)) * src.zw);
  vSource = src.xy + clamp(uv, halfTexel, 1.0 - halfTexel) * src.zw;
  vec2 p = t.xy + (c + d / unit) * t.zw;
  gl_Position = vec4((p - uViewport.xy) / uViewport.zw * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The tint is mixed in before vInside is applied, so what lies outside the picture stays black
// under any tint. vInside is 0 or 1 at the corners and interpolated between them, so the border
// fades over one cell of the mesh instead of cutting sharply.
const char* const kLensMeshFragment = R"(
uniform sampler2D _MainTex;
uniform vec4 _Tint;
in vec2 vSource;
in float vInside;
out vec4 fragColor;
void main() {
  vec3 picture = mix(texture(_MainTex, vSource).rgb, _Tint.rgb, _Tint.a);
  fragColor = vec4(picture * vInside, 1.0);
}
)";

const char* const kSkyVertex = R"(
// The sky dome: its colours are worked out per vertex (the gradient is smooth), so the
// pixels behind everything cost next to nothing. Drawn at the far plane.
layout(location = 0) in vec3 aDirection;

uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uRadius;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uGroundColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uFog;
uniform vec3 uFogColor;

out vec3 vColor;

void main() {
  vec3 dir = normalize(aDirection);
  float y = dir.y;
  vec3 color;
  if (y >= 0.0) {
    // The gradient, hazed near the horizon by the fog, brighter towards the sun.
    color = mix(uSkyHorizon, uSkyTop, sqrt(y));
    color = mix(color, mix(uFogColor, color, clamp(y * 8.0, 0.0, 1.0)), uFog.z);
    float s = max(dot(dir, uSunDir), 0.0);
    float s8 = s * s;
    s8 *= s8;
    s8 *= s8;
    color += uSunColor * (0.3 * s8 * s8);
  } else {
    // The ground plane beyond the scenery, lit like the ground faces, fogged by distance.
    float dist = max(uCameraPos.y, 0.5) / max(-y, 1e-4);
    vec3 ground = uGroundColor * (uAmbientSky + uSunColor * max(uSunDir.y, 0.0));
    float f = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    color = mix(mix(uSkyHorizon, ground, clamp(-y * 50.0, 0.0, 1.0)), mix(ground, uFogColor, f), uFog.z);
  }
  vColor = color;
  vec4 p = uViewProj * vec4(uCameraPos + dir * uRadius, 1.0);
  gl_Position = p.xyww;
}
)";

const char* const kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// uRight and uUp arrive already scaled to half the size to be drawn, so vCorner runs from -1 to 1
// whatever that size is, and the fragment stage can work in shares of it. As in the sky dome, z is
// set to w to land on the far plane.
const char* const kSunVertex = R"(
// A square towards the sun (or moon) with its disc and glow; six vertices, no buffer.
uniform mat4 uViewProj;
uniform vec3 uCentre;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
void main() {
  int i = gl_VertexID;
  int k = i < 3 ? i : i - 2;  // 0 1 2, 1 2 3
  if (i == 3) k = 0;
  if (i == 4) k = 2;
  if (i == 5) k = 3;
  vec2 c = vec2(float(k & 1), float(k >> 1)) * 2.0 - 1.0;
  vCorner = c;
  vec4 p = uViewProj * vec4(uCentre + uRight * c.x + uUp * c.y, 1.0);
  gl_Position = p.xyww;
}
)";

// The disc ends at about a third of the way out (0.28 to 0.33), which is why Sky::Draw makes the
// half size three times the sun's own. The glow is half the cube of the remaining distance: at r =
// 0.5 it adds 0.0625 of alpha, and it reaches zero at r = 1, so no edge shows there. The result
// goes into alpha and needs blending.
const char* const kSunFragment = R"(
in vec2 vCorner;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float disc = 1.0 - smoothstep(0.28, 0.33, r);
  float glow = (1.0 - min(r, 1.0));
  glow = glow * glow * glow * 0.5;
  vec3 color = mix(uSunColor, vec3(1.0, 0.97, 0.88) * max(uSunColor, vec3(0.6)), disc);
  fragColor = vec4(color, clamp(disc + glow, 0.0, 1.0));
}
)";

// Stars fade out towards the horizon: a direction with y = 0.06 keeps 0.3 of its brightness, and
// from y = 0.2 up it keeps it all. Desktop GL ignores gl_PointSize unless GL_PROGRAM_POINT_SIZE is
// enabled, which Sky::Draw does.
const char* const kStarVertex = R"(
layout(location = 0) in vec4 aStar;  // direction, brightness
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform float uRadius;
uniform float uStars;
out float vBrightness;
void main() {
  vec3 dir = normalize(aStar.xyz);
  vBrightness = aStar.w * uStars * clamp(dir.y * 5.0, 0.0, 1.0);
  vec4 p = uViewProj * vec4(uCameraPos + dir * uRadius, 1.0);
  gl_Position = p.xyww;
  gl_PointSize = 2.0;
}
)";

// White throughout; the brightness is only in alpha, so without blending every star would be
// equally bright.
const char* const kStarFragment = R"(
in float vBrightness;
out vec4 fragColor;
void main() { fragColor = vec4(vec3(1.0), vBrightness); }
)";

// The fog share is worked out per vertex, which is enough for small quads. The style is flat
// because it is a code to compare against, not an amount to blend between corners.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
layout(location = 3) in float aStyle;

uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uFog;

out vec4 vColor;
out vec2 vCorner;
flat out float vStyle;
out float vFog;

void main() {
  vColor = aColor;
  vCorner = aCorner;
  vStyle = aStyle;
  float dist = length(aPosition - uCameraPos);
  vFog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Style 1 is a streak that fades towards both sides and is gone at the tail (vCorner.y = 0); other
// styles are round spots with alpha 1 - r * r, so 0.75 at half the radius. Fog changes only the
// colour, leaving the shape's alpha alone.
const char* const kParticleFragment = R"(
in vec4 vColor;
in vec2 vCorner;
flat in float vStyle;
in float vFog;

uniform vec3 uFogColor;

out vec4 fragColor;

void main() {
  vec2 q = vCorner * 2.0 - 1.0;
  float a;
  if (vStyle > 0.5 && vStyle < 1.5) {
    a = (1.0 - abs(q.x)) * smoothstep(0.0, 0.5, vCorner.y);  // a streak, brighter at its head
  } else {
    a = clamp(1.0 - dot(q, q), 0.0, 1.0);
  }
  vec3 c = mix(vColor.rgb, uFogColor, vFog);
  fragColor = vec4(c, vColor.a * a);
}
)";

namespace {

// Every image effect reads its source through these: one pass may draw up to two views
// side by side (the eyes), the second from uSplit on (target pixels; past the right edge
// when there is one view). Per view: its pixels in the target (x, y, w, h) and its part
// of _MainTex (uv offset, uv size), so the source may be one image holding both eyes.
const char* const kEffectCommon = R"(
uniform sampler2D _MainTex;
uniform vec4 uTarget[2];
uniform vec4 uSource[2];
uniform float uSplit;
float EffectView() { return step(uSplit, gl_FragCoord.x); }
vec4 ViewTarget() { return mix(uTarget[0], uTarget[1], EffectView()); }
// Where this pixel lies in its view, 0..1.
vec2 ViewUv() {
  vec4 t = ViewTarget();
  return (gl_FragCoord.xy - t.xy) / t.zw;
}
vec2 ViewPixels() { return ViewTarget().zw; }
// The view's source at uv (0..1 of the view), never blending in texels past its edges.
vec4 SourceAt(vec2 uv) {
  vec4 s = mix(uSource[0], uSource[1], EffectView());
  vec2 halfTexel = 0.5 / vec2(textureSize(_MainTex, 0));
  return texture(_MainTex, clamp(s.xy + uv * s.zw, s.xy + halfTexel, s.xy + s.zw - halfTexel));
}
)";

// Compiles only behind kEffectCommon, which declares SourceAt and ViewUv; the same holds for the
// two effects below.
const char* const kCopyFragment = R"(
out vec4 fragColor;
void main() { fragColor = SourceAt(ViewUv()); }
)";

// The test against 0.5 takes the larger of r and r * f, so a pixel is black when either it or its
// sample lies outside the circle. With _k = 0.2 and _kcube = 0, r = 0.48 gives f = 1.046 and a
// sample at 0.502: black, although the pixel itself is inside.
const char* const kLensFragment = R"(
uniform float _k;
uniform float _kcube;
uniform float _centerX;
uniform float _centerY;
uniform vec4 _Tint;
out vec4 fragColor;
void main() {
  // Barrel pre-distortion: sample further out the further from the lens centre, so the
  // viewer's pincushion lens straightens the picture again. Radii are measured in the
  // view's own proportions (its shorter side is 1), so a round lens sees a round picture.
  vec2 size = ViewPixels();
  vec2 unit = size / min(size.x, size.y);
  vec2 c = vec2(_centerX, _centerY);
  vec2 d = (ViewUv() - c) * unit;
  float r = length(d);
  float f = 1.0 + r * r * (_k + _kcube * r);
  vec2 uv = c + d * f / unit;
  // Black outside the lens circle (where the sample would leave the circle that spans
  // the shorter side) and outside the image, without a branch (every pixel would pay
  // for both sides).
  vec2 inside = step(vec2(0.0), uv) * step(uv, vec2(1.0));
  float lens = step(max(r, r * f), 0.5);
  vec3 picture = mix(SourceAt(uv).rgb, _Tint.rgb, _Tint.a);
  fragColor = vec4(picture * (inside.x * inside.y * lens), 1.0);
}
)";

// The factor 1.41421 makes d equal 1 in the corners and about 0.71 at the middle of each side.
// With _radius = 0.5 the darkening starts at d = 0.25 and is complete from 0.75 on, scaled by
// _strength. The source's alpha passes through.
const char* const kVignetteFragment = R"(
uniform float _strength;
uniform float _radius;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
  vec2 uv = ViewUv();
  vec4 c = SourceAt(uv);
  float d = length(uv - 0.5) * 1.41421;
  float k = _strength * smoothstep(_radius * 0.5, _radius + 0.25, d);
  fragColor = vec4(mix(c.rgb, _Color.rgb, k), c.a);
}
)";

}  // namespace

// Names are matched exactly, including case. The result has no #version line yet, and callers have
// to test for an empty string before they compile it.
std::string EffectFragment(std::string_view shaderName) {
  const char* body = nullptr;
  if (shaderName == "Copy") body = kCopyFragment;
  if (shaderName == "LensCorrection") body = kLensFragment;
  if (shaderName == "Vignette") body = kVignetteFragment;
  // The preamble goes first because GLSL functions must be declared before they are used.
  return body ? std::string(kEffectCommon) + body : std::string();
}

}  // namespace lw::gl
