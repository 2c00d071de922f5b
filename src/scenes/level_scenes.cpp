/*
 * Turns a level's tuning into a scene definition whose steps build the ride scene piece by piece.
 * LevelScene first spreads the shared settings (camera, location, weather name) into the nested
 * tunings, then freezes the result behind a shared pointer that the steps read. The first step
 * registers the prefabs and applies the look; the later ones build the road, traffic, HUD and
 * spawn point.
 */
#include "scenes/level_scenes.h"

#include <memory>

#include "art/art.h"
#include "art/looks.h"
#include "art/sounds.h"
#include "controls/snow_follow.h"
#include "framework/rain_sound_play.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/render/scene_visuals.h"
#include "road/spawn_point.h"
#include "scenes/ride_help.h"

lw::Prefab WeatherPrefab(const LevelTuning& tuning) {
  const art::LocationLook& look = art::Look(tuning.location);
  if (look.weather == art::Weather::Clear) return {};
  const bool rain = look.weather == art::Weather::Rain;
  const float height = tuning.weatherHeight;
  const float rate = tuning.weatherRate;
  const float volume = tuning.rainVolume;
  const int location = tuning.location;
  // Captures plain copies, not the tuning reference, because this builder can run long after the
  // call that made it.
  return {rain ? "Rain" : "Snow", [location, rain, height, rate, volume] {
            lw::GameObject* go = art::BuildWeather(art::Look(location));
            go->transform()->SetPosition({0, height, 0});
            if (rate > 0) go->GetComponent<lw::ParticleSystem>()->emissionRate = rate;
            go->AddComponent<SnowFollow>();
            if (rain) {
              auto* sound = go->AddComponent<lw::AudioSource>();
              sound->clip = art::Sound("Rain");
              sound->loop = true;
              sound->playOnAwake = false;
              sound->spatialBlend = 0;
              sound->volume = volume;
              go->AddComponent<RainSoundPlay>();
            }
            return go;
          }};
}

// This order fixes the build indices: BuildOrder puts three scenes first, so Level1 is 3 and
// Level4 is 6.
std::vector<LevelTuning> AllLevelTunings() {
  return {Level1Tuning(), Level2Tuning(), Level3Tuning(), Level4Tuning()};
}

lw::SceneDef LevelScene(LevelTuning tuning) {
  for (BikeTuning& bike : tuning.bikes) bike.camera = tuning.camera;
  tuning.road.look = tuning.location;
  tuning.traffic.look = tuning.location;
  // Only the name is used here, and it must equal the one registered in the first step. In clear
  // weather both HUD names stay as they were.
  if (const lw::Prefab weather = WeatherPrefab(tuning)) {
    (weather.name == "Rain" ? tuning.hud.rainPrefab : tuning.hud.snowPrefab) = weather.name;
  }
  auto t = std::make_shared<LevelTuning>(std::move(tuning));
  lw::SceneDef def;
  def.name = t->name;
  def.steps = [t] {
    // State handed from one step to the next of the same load.
    auto bikes = std::make_shared<std::vector<lw::Prefab>>();
    // Each call makes a fresh bike list, so repeated loads share only the tuning.
    return std::vector<lw::SceneStep>{
        [t, bikes] {
          art::RegisterArt();
          RegisterBikePrefabs(t->bikes);
          RegisterRoadPrefabs(t->road);
          RegisterTrafficPrefabs(t->traffic);
          if (lw::Prefab weather = WeatherPrefab(*t)) lw::Prefabs::Register(std::move(weather));
          *bikes = BikePrefabs(t->bikes);
          const art::LocationLook& look = art::Look(t->location);
          art::ApplyLook(look);
          art::BuildSun(look);
        },
        [t] { BuildRoadRing(t->road); },
        [t] { BuildRoadsideCreators(t->road); },
        [t] { BuildTrafficManager(t->traffic); },
        [t] { BuildFirstRideHelp(BuildRideHud(t->hud)); },
        [bikes] {
          // Reads the list when the step runs; it is empty until the first step has filled it.
          BuildSpawnPoint(*bikes, {0, 0, 0});
        },
    };
  };
  return def;
}
