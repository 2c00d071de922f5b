#include "scenes/level_scenes.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_visuals.h"
#include "road/spawn_point.h"

namespace {

// Weather effects are prefabs so the run manager can create them on its weather starts.
lw::Prefab WeatherPrefab(const std::string& name, Weather kind, float rate) {
  return {name, [name, kind, rate] {
            lw::GameObject* go = lw::NewGameObject(name);
            auto* particles = go->AddComponent<lw::ParticleSystem>();
            particles->emissionRate = rate;
            particles->looping = true;
            particles->color = kind == Weather::Snow ? glm::vec4(1, 1, 1, 0.9f)
                                                     : glm::vec4(0.7f, 0.75f, 0.85f, 0.6f);
            return go;
          }};
}

void ApplyLook(const LevelLook& look) {
  lw::RenderSettings::Values& v = lw::RenderSettings::current();
  v.skyTop = look.skyTop;
  v.skyHorizon = look.skyHorizon;
  v.fogColor = look.fogColor;
  v.fogStart = look.fogStart;
  v.fogEnd = look.fogEnd;
  v.stars = look.stars;
  v.windowGlow = look.windowGlow;
}

void BuildSunAndCamera(const LevelLook& look) {
  lw::GameObject* sun = lw::NewGameObject("Sun");
  auto* light = sun->AddComponent<lw::Light>();
  light->type = lw::LightType::Directional;
  light->color = glm::vec4(look.sunColor, 1);
  light->intensity = look.sunIntensity;
  sun->transform()->SetEulerAngles(look.sunEuler);

  lw::GameObject* cam = lw::NewGameObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<lw::Camera>();
  cam->transform()->SetPosition({0, 3, -7});
  cam->transform()->SetEulerAngles({12, 0, 0});
}

}  // namespace

std::vector<LevelTuning> AllLevelTunings() {
  return {Level1Tuning(), Level2Tuning(), Level3Tuning(), Level4Tuning()};
}

lw::SceneDef LevelScene(LevelTuning tuning) {
  auto t = std::make_shared<LevelTuning>(std::move(tuning));
  lw::SceneDef def;
  def.name = t->name;
  def.steps = [t] {
    // State handed from one step to the next of the same load.
    auto bikes = std::make_shared<std::vector<lw::Prefab>>();
    return std::vector<lw::SceneStep>{
        [t, bikes] {
          RegisterBikePrefabs(t->bikes);
          RegisterRoadPrefabs(t->road);
          RegisterTrafficPrefabs(t->traffic);
          if (t->weather == Weather::Rain) {
            lw::Prefabs::Register(WeatherPrefab(t->hud.rainPrefab, t->weather, t->weatherRate));
          } else if (t->weather == Weather::Snow) {
            lw::Prefabs::Register(WeatherPrefab(t->hud.snowPrefab, t->weather, t->weatherRate));
          }
          *bikes = BikePrefabs(t->bikes);
          ApplyLook(t->look);
          BuildSunAndCamera(t->look);
        },
        [t] { BuildRoadRing(t->road); },
        [t] { BuildRoadsideCreators(t->road); },
        [t] { BuildTrafficManager(t->traffic); },
        [t] { BuildRideHud(t->hud); },
        [bikes] { BuildSpawnPoint(*bikes, {0, 0, 0}); },
    };
  };
  return def;
}
