/*
 * Holds the fixed table of ride locations and turns an entry into what a scene needs. Look builds
 * the table on its first call and hands out const references into it, which the other functions
 * take as their argument. ApplyLook replaces the global render settings, while BuildSun and
 * BuildWeather create objects, so applying a look alone brings neither light nor weather. Colours
 * and sizes for single vehicles and props come from the last three functions, which have fallbacks
 * for empty palettes and unlisted names.
 */
#include "art/looks.h"

#include "art/particle_looks.h"
#include "platform/core/engine.h"
#include "platform/render/particle_look.h"
#include "platform/render/scene_visuals.h"

namespace art {
namespace {

std::vector<LocationLook> MakeLooks() {
  // Entries are filled by index, so kLocationCount must be at least the four set below. A field
  // not assigned for a location keeps the default from LocationLook, as the weather does for the
  // desert and the night highway.
  std::vector<LocationLook> looks(kLocationCount);

  // 1: a rainy city at dusk. Low violet-grey sky, close fog, wet dark road, lit windows.
  LocationLook& city = looks[0];
  city.name = "RainyCityDusk";
  city.settings.skyTop = {0.16f, 0.16f, 0.26f};
  city.settings.skyHorizon = {0.55f, 0.42f, 0.45f};
  city.settings.groundColor = {0.3f, 0.3f, 0.32f};
  city.settings.fogColor = {0.42f, 0.38f, 0.44f};
  city.settings.fogStart = 30;
  city.settings.fogEnd = 420;
  city.settings.ambientSky = {0.36f, 0.34f, 0.44f};
  city.settings.ambientGround = {0.16f, 0.15f, 0.17f};
  city.settings.sunSize = 0;
  city.settings.windowGlow = 0.85f;
  city.sunColor = {0.85f, 0.55f, 0.45f};
  city.sunIntensity = 0.45f;
  city.sunEuler = {12, -60, 0};
  city.weather = Weather::Rain;
  city.asphalt = {0.13f, 0.13f, 0.15f, 1};
  // TrafficColor picks from this list by position, so inserting a colour in the middle changes
  // which vehicles get which paint.
  city.trafficColors = {{0.75f, 0.1f, 0.1f, 1},  {0.9f, 0.9f, 0.92f, 1}, {0.1f, 0.12f, 0.14f, 1},
                        {0.95f, 0.75f, 0.1f, 1}, {0.2f, 0.3f, 0.55f, 1}, {0.5f, 0.5f, 0.52f, 1}};
  city.buildingColors = {{0.62f, 0.6f, 0.58f, 1},
                         {0.5f, 0.45f, 0.42f, 1},
                         {0.7f, 0.66f, 0.6f, 1},
                         {0.42f, 0.44f, 0.5f, 1}};
  city.foliage = {0.2f, 0.32f, 0.2f, 1};
  // Each name here needs an entry in PropSize, or the prop comes out as a 4 x 4 x 4 block. The
  // same name also decides its colour in PropColor: here tower, block and kiosk use the building
  // colours and tree the foliage.
  city.scenery = {"tower", "block", "lamp_post", "kiosk", "billboard", "tree"};

  // 2: a sunny desert. Deep blue sky, bleached sand, far haze, cacti and rock.
  LocationLook& desert = looks[1];
  desert.name = "SunnyDesert";
  desert.settings.skyTop = {0.18f, 0.4f, 0.8f};
  desert.settings.skyHorizon = {0.82f, 0.8f, 0.72f};
  desert.settings.groundColor = {0.86f, 0.7f, 0.48f};
  desert.settings.fogColor = {0.86f, 0.8f, 0.68f};
  desert.settings.fogStart = 150;
  desert.settings.fogEnd = 1100;
  desert.settings.ambientSky = {0.5f, 0.52f, 0.58f};
  desert.settings.ambientGround = {0.42f, 0.34f, 0.24f};
  desert.settings.sunSize = 0.035f;
  desert.sunColor = {1.0f, 0.94f, 0.82f};
  desert.sunIntensity = 0.95f;
  desert.sunEuler = {50, 25, 0};
  desert.asphalt = {0.32f, 0.3f, 0.29f, 1};
  desert.roadEdge = {0.78f, 0.74f, 0.66f, 1};
  desert.trafficColors = {{0.95f, 0.95f, 0.93f, 1}, {0.85f, 0.3f, 0.1f, 1},
                          {0.2f, 0.45f, 0.7f, 1},   {0.9f, 0.8f, 0.55f, 1},
                          {0.3f, 0.3f, 0.32f, 1},   {0.6f, 0.15f, 0.12f, 1}};
  // Shared by the shed and the silo; cactus and bush take the foliage colour, and rock its own.
  desert.buildingColors = {{0.85f, 0.72f, 0.55f, 1}, {0.78f, 0.6f, 0.45f, 1}};
  desert.foliage = {0.42f, 0.55f, 0.3f, 1};
  desert.rock = {0.72f, 0.48f, 0.32f, 1};
  desert.scenery = {"cactus", "rock", "shed", "billboard", "silo", "bush"};

  // 3: a snowy mountain pass. White ground, pale cold sky, firs, snow falling.
  LocationLook& snow = looks[2];
  snow.name = "SnowyPass";
  snow.settings.skyTop = {0.45f, 0.58f, 0.75f};
  snow.settings.skyHorizon = {0.84f, 0.88f, 0.93f};
  snow.settings.groundColor = {0.9f, 0.93f, 0.97f};
  snow.settings.fogColor = {0.82f, 0.86f, 0.92f};
  snow.settings.fogStart = 40;
  snow.settings.fogEnd = 520;
  snow.settings.ambientSky = {0.55f, 0.6f, 0.7f};
  snow.settings.ambientGround = {0.5f, 0.52f, 0.56f};
  snow.settings.sunSize = 0.02f;
  snow.sunColor = {0.9f, 0.92f, 1.0f};
  snow.sunIntensity = 0.55f;
  snow.sunEuler = {25, 140, 0};
  snow.weather = Weather::Snow;
  snow.asphalt = {0.3f, 0.31f, 0.34f, 1};
  snow.roadEdge = {0.75f, 0.76f, 0.78f, 1};
  snow.trafficColors = {{0.7f, 0.08f, 0.08f, 1},
                        {0.15f, 0.2f, 0.35f, 1},
                        {0.1f, 0.35f, 0.2f, 1},
                        {0.85f, 0.45f, 0.1f, 1},
                        {0.2f, 0.2f, 0.22f, 1}};
  // These also colour the fence, since PropColor treats every name it does not single out as a
  // building.
  snow.buildingColors = {{0.55f, 0.38f, 0.25f, 1}, {0.65f, 0.5f, 0.35f, 1}};
  snow.foliage = {0.14f, 0.3f, 0.2f, 1};
  snow.rock = {0.45f, 0.45f, 0.48f, 1};
  snow.scenery = {"snow_pine", "rock", "mountain", "shed", "house", "fence"};

  // 4: a night highway. Black-blue sky with stars, sodium lamps, beacons flashing.
  LocationLook& night = looks[3];
  night.name = "NightHighway";
  night.settings.skyTop = {0.01f, 0.015f, 0.05f};
  night.settings.skyHorizon = {0.06f, 0.07f, 0.13f};
  night.settings.groundColor = {0.12f, 0.12f, 0.14f};
  night.settings.fogColor = {0.04f, 0.05f, 0.09f};
  night.settings.fogStart = 40;
  night.settings.fogEnd = 480;
  night.settings.ambientSky = {0.16f, 0.17f, 0.26f};
  night.settings.ambientGround = {0.08f, 0.07f, 0.06f};
  night.settings.sunSize = 0.012f;  // the moon
  night.settings.stars = 1;
  night.settings.windowGlow = 1;
  night.sunColor = {0.35f, 0.4f, 0.6f};
  // The same directional light serves as moonlight, so night differs from day in colour and
  // strength and not in how the scene is lit.
  night.sunIntensity = 0.55f;
  night.sunEuler = {35, -20, 0};
  night.asphalt = {0.14f, 0.14f, 0.16f, 1};
  night.roadEdge = {0.45f, 0.45f, 0.48f, 1};
  night.trafficColors = {{0.9f, 0.9f, 0.92f, 1},
                         {0.8f, 0.1f, 0.1f, 1},
                         {0.1f, 0.3f, 0.8f, 1},
                         {0.95f, 0.8f, 0.1f, 1},
                         {0.3f, 0.3f, 0.32f, 1}};
  night.buildingColors = {{0.45f, 0.45f, 0.5f, 1}, {0.35f, 0.36f, 0.42f, 1}};
  night.foliage = {0.12f, 0.22f, 0.14f, 1};
  night.scenery = {"lamp_post", "warehouse", "billboard", "tower", "sign", "tree_tall"};
  night.flashingLights = true;
  return looks;
}

}  // namespace

// Locations count from 1 and wrap round both ways. The table lives until the program ends, so
// callers may keep the reference.
const LocationLook& Look(int location) {
  static const std::vector<LocationLook> looks = MakeLooks();
  const int n = static_cast<int>(looks.size());
  // The second addition and remainder are there because % keeps the sign of a negative number.
  // With four looks, location 0 gives -1, then 3, the last entry; location 5 gives 0, the first.
  return looks[static_cast<std::size_t>((((location - 1) % n) + n) % n)];
}

// Replaces the whole set of values, so nothing of the previous location lingers. A caller that
// needs the old settings back must copy them first, as DrawLocationPicture does.
void ApplyLook(const LocationLook& look) { lw::RenderSettings::current() = look.settings; }

// Makes a new object on each call and passes no parent, unlike BuildWeather, which puts its object
// under the one it is given.
lw::GameObject* BuildSun(const LocationLook& look) {
  lw::GameObject* go = lw::NewGameObject("Sun");
  go->transform()->SetEulerAngles(look.sunEuler);
  auto* light = go->AddComponent<lw::Light>();
  light->type = lw::LightType::Directional;
  light->color = glm::vec4(look.sunColor, 1);
  light->intensity = look.sunIntensity;
  return go;
}

lw::GameObject* BuildWeather(const LocationLook& look, lw::Transform* parent) {
  // Clear weather has no object at all, so callers must expect null.
  if (look.weather == Weather::Clear) return nullptr;
  // Whatever is neither clear nor rain becomes snow, so a new kind of weather needs its own branch
  // here and in PaintWeather, which splits the same way.
  const bool rain = look.weather == Weather::Rain;
  lw::GameObject* go = lw::NewGameObject(rain ? "Rain" : "Snow", parent);
  auto* system = go->AddComponent<lw::ParticleSystem>();
  auto* particles = go->AddComponent<lw::ParticleLook>();
  if (rain) {
    UseRain(*particles);
    // Rain is emitted more than four times as densely as snow, but each drop is fainter: alpha
    // 0.55 against 0.9.
    system->emissionRate = 2600;
    system->color = {0.75f, 0.8f, 0.9f, 0.55f};
  } else {
    UseSnow(*particles);
    system->emissionRate = 600;
    system->color = {1, 1, 1, 0.9f};
  }
  system->looping = true;
  return go;
}

glm::vec4 TrafficColor(const LocationLook& look, int n) {
  // Besides giving plain white, this keeps the remainder below from dividing by zero.
  if (look.trafficColors.empty()) return {1, 1, 1, 1};
  const int k = static_cast<int>(look.trafficColors.size());
  // Any n is valid: with six colours, 6 gives the first again and -1 the last.
  return look.trafficColors[static_cast<std::size_t>(((n % k) + k) % k)];
}

// The size in world units that a prop's unit-cube mesh is scaled to. Names are compared exactly,
// and anything not in the list, such as "car", gets the cube at the end.
glm::vec3 PropSize(const std::string& mesh) {
  static const std::vector<std::pair<std::string, glm::vec3>> sizes = {
      {"house", {12, 7, 14}},
      {"shed", {8, 4, 10}},
      {"kiosk", {5, 4, 6}},
      {"fence", {0.3f, 1.5f, 20}},
      {"lamp_post", {0.4f, 8, 0.4f}},
      {"tree", {4, 9, 4}},
      {"tree_tall", {5, 14, 5}},
      {"bush", {3, 2, 3}},
      {"tower", {16, 40, 16}},
      {"block", {20, 25, 24}},
      {"warehouse", {24, 10, 30}},
      {"silo", {8, 20, 8}},
      {"rock", {4, 3, 4}},
      {"billboard", {10, 6, 0.5f}},
      {"sign", {2, 4, 0.3f}},
      {"cactus", {3, 6, 3}},
      {"snow_pine", {5, 11, 5}},
      {"mountain", {120, 70, 120}}};
  for (const auto& [name, size] : sizes) {
    if (name == mesh) return size;
  }
  return {4, 4, 4};
}

// Chooses by kind of prop, and n varies the result only for plants and buildings, so neighbours of
// the same mesh need not look alike. The same look, name and n give the same colour each time.
glm::vec4 PropColor(const LocationLook& look, const std::string& mesh, int n) {
  if (mesh == "tree" || mesh == "tree_tall" || mesh == "bush" || mesh == "cactus" ||
      mesh == "snow_pine") {
    // Four brightness steps, 0.85, 0.95, 1.05 and 1.15, repeat as n grows; n = -1 gives the
    // brightest. Only the three colour parts are scaled, and alpha is set to 1 apart from them.
    return {glm::vec3(look.foliage) * (0.85f + 0.1f * static_cast<float>(((n % 4) + 4) % 4)), 1};
  }
  if (mesh == "rock" || mesh == "mountain") return look.rock;
  if (mesh == "lamp_post" || mesh == "sign") return {0.45f, 0.47f, 0.5f, 1};
  if (mesh == "billboard") return {0.3f, 0.3f, 0.32f, 1};
  // Reached by houses, towers, fences and any name not handled above. The grey also guards the
  // remainder below against an empty list.
  if (look.buildingColors.empty()) return {0.7f, 0.7f, 0.7f, 1};
  const int k = static_cast<int>(look.buildingColors.size());
  return look.buildingColors[static_cast<std::size_t>(((n % k) + k) % k)];
}

}  // namespace art
