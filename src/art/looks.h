// The four locations' looks, told apart at a glance: a rainy city at dusk, a sunny desert,
// a snowy mountain pass and a night highway under flashing lights. A look sets the sky,
// fog, ambient light and ground (RenderSettings), makes the sun and the weather, and
// offers the location's colours for traffic and scenery. The ride scenes apply the look of
// their location when they are built. Depends on platform/core, platform/render.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/render_settings.h"

namespace lw {
class GameObject;
class Transform;
}  // namespace lw

namespace art {

enum class Weather { Clear, Rain, Snow };

struct LocationLook {
  std::string name;
  lw::RenderSettings::Values settings;
  glm::vec3 sunColor{1, 0.95f, 0.85f};
  float sunIntensity = 1;
  glm::vec3 sunEuler{40, 30, 0};  // the sun light's orientation (degrees)
  Weather weather = Weather::Clear;
  glm::vec4 asphalt{0.2f, 0.2f, 0.22f, 1};
  glm::vec4 roadEdge{0.62f, 0.62f, 0.6f, 1};
  std::vector<glm::vec4> trafficColors;  // body paints, picked by vehicle
  std::vector<glm::vec4> buildingColors;
  glm::vec4 foliage{0.25f, 0.5f, 0.2f, 1};
  glm::vec4 rock{0.5f, 0.46f, 0.42f, 1};
  std::vector<std::string> scenery;  // prop meshes that suit the place, most common first
  bool flashingLights = false;       // warning beacons along the road (the night highway)
};

inline constexpr int kLocationCount = 4;

// Location 1..4 (as the ride scenes "Level1".."Level4"); others wrap round.
const LocationLook& Look(int location);

// Sets RenderSettings from the look.
void ApplyLook(const LocationLook& look);
// A directional light object "Sun" lit and turned as the look says.
lw::GameObject* BuildSun(const LocationLook& look);
// The look's weather ("Rain" or "Snow": a ParticleSystem with its ParticleLook), or null
// for clear weather. It stays where it is made; something must carry it along the road.
lw::GameObject* BuildWeather(const LocationLook& look, lw::Transform* parent = nullptr);
// The traffic paint for vehicle number `n` of the look.
glm::vec4 TrafficColor(const LocationLook& look, int n);
// The size a prop mesh is shown at beside the road (metres), e.g. a house 12 x 7 x 14.
glm::vec3 PropSize(const std::string& mesh);
// The look's colour for prop `mesh`: foliage for plants, rock for rocks and mountains,
// grey for posts and signs, else building colour number `n`.
glm::vec4 PropColor(const LocationLook& look, const std::string& mesh, int n);

}  // namespace art
