// The ride's stereo on real output: the engine of a bike left of the road's middle is
// louder on the left, in the middle even, right of it louder on the right (recorded in
// stereo by OpenAL Soft's wave driver, one child process per place: testkit/wave_capture.h);
// in a ride the pan follows the bike across the road, and a close pass pans the whoosh to
// the passed vehicle's side.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "art/sounds.h"
#include "controls/vehicle_audio.h"
#include "framework/pref_keys.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/scene_visuals.h"
#include "ride/bike_controller.h"
#include "ride/game_play_manager.h"
#include "ride_scene_fixture.h"
#include "scenes/ride_sound.h"
#include "testkit/audio_probe.h"
#include "testkit/test_world.h"
#include "testkit/wave_capture.h"

namespace {

constexpr const char* kChildX = "LEANWAY_ENGINE_PAN_X";

// In the child: an idling bike at x with its engine, heard from a camera behind it.
void IdleAndRecord(float x) {
  lw::testkit::TestWorld world;
  world.store().SetFloat(PrefKeys::FXVolume, 1.0f);
  auto audio = lw::AudioSystem::Create();
  ASSERT_FALSE(audio->silent()) << "the wave driver did not open";
  world.engine().AddSystem(audio.get());
  auto& engine = world.engine();
  engine.BeginBuild();
  lw::GameObject* bikeGo = engine.CreateGameObject("Bike");
  bikeGo->transform()->SetPosition({x, 0.4f, 0});
  bikeGo->AddComponent<BikeController>()->SetEnabled(false);
  bikeGo->AddComponent<VehicleAudio>()->EngineSound = art::Sound("Engine");
  bikeGo->AddComponent<EnginePan>();
  lw::GameObject* eye = engine.CreateGameObject("Eye", bikeGo->transform());
  eye->tag = "MainCamera";
  eye->transform()->SetLocalPosition({0, 2.3f, -6});
  eye->AddComponent<lw::Camera>();
  engine.EndBuild();
  world.Step(10);
  lw::testkit::PlayInRealTime(world, 0.6);
  world.engine().RemoveSystem(audio.get());  // closing the device finishes the file
}

double Rms(const lw::testkit::Wav& wav, int channel) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t i = static_cast<std::size_t>(channel); i < wav.samples.size();
       i += static_cast<std::size_t>(wav.channels)) {
    sum += static_cast<double>(wav.samples[i]) * wav.samples[i];
    ++n;
  }
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

TEST(RideSoundPan, TheEngineIsLouderOnTheSideOfTheRoadTheBikeIsOn) {
  if (const char* x = std::getenv(kChildX)) {
    IdleAndRecord(std::strtof(x, nullptr));
    return;
  }
  struct Case {
    const char* name;
    float x;
    double minLeftOverRight, maxLeftOverRight;
  };
  const Case cases[] = {
      {"left", -8, 1.6, 6}, {"middle", 0, 0.9, 1.1}, {"right", 8, 1 / 6.0, 1 / 1.6}};
  lw::testkit::TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto wav = lw::testkit::RecordInChild(
        folder, c.name, {std::string(kChildX) + "=" + std::to_string(c.x)}, 2);
    ASSERT_TRUE(wav.has_value());
    ASSERT_EQ(wav->channels, 2) << "a stereo output";
    const double left = Rms(*wav, 0), right = Rms(*wav, 1);
    ASSERT_GT(left + right, 0.01) << "the engine is heard";
    EXPECT_GE(left / right, c.minLeftOverRight);
    EXPECT_LE(left / right, c.maxLeftOverRight);
  }
}

TEST(RideSoundPan, ThePanIsTheBikesPlaceAcrossTheRoadWithinItsDepth) {
  EnginePan pan;
  struct Case {
    float x, pan;
  };
  for (const Case c : {Case{-30, -0.8f}, Case{-10, -0.8f}, Case{-5, -0.4f}, Case{0, 0},
                       Case{5, 0.4f}, Case{30, 0.8f}, Case{NAN, 0}}) {
    EXPECT_NEAR(pan.PanAt(c.x), c.pan, 1e-5) << c.x;
  }
  pan.halfWidth = 0;  // a road of no width pans nothing rather than dividing by zero
  EXPECT_EQ(pan.PanAt(3), 0);
}

TEST(RideSoundPan, InARideTheEngineFollowsTheBikeAcrossTheRoadAndPassesPanToTheirSide) {
  ridetest::RideScene ride("Level2", false);
  ASSERT_TRUE(ride.loaded());
  ride.world().Step(2);
  BikeController* bike = ride.bike();
  ASSERT_NE(bike, nullptr);
  auto* audio = bike->GetComponent<VehicleAudio>();
  ASSERT_NE(audio, nullptr);
  ride.autopilot().style = lw::app::Autopilot::Style::HoldsLine;
  for (float line : {-7.0f, 7.0f}) {
    SCOPED_TRACE(line);
    ride.autopilot().holdLine = line;
    bool reached = false;
    for (int frame = 0; frame < 360 && !reached; ++frame) {
      ride.world().Step();
      reached = std::abs(bike->transform()->position().x - line) < 1.5f;
    }
    ASSERT_TRUE(reached) << "the bike rode over to " << line;
    ASSERT_TRUE(audio->engineSource);
    EXPECT_GT(audio->engineSource->panStereo * line, 0.3f * std::abs(line) / 7)
        << "heard on the bike's side";
  }

  // A close pass on a vehicle to the bike's right pans the whoosh right, and back.
  GamePlayManager* run = GamePlayManager::Instance();
  ASSERT_TRUE(run && run->audioSourceWind);
  std::vector<ClosePassPan*> zones;
  for (int frame = 0; frame < 900 && zones.empty(); ++frame) {
    ride.world().Step();
    zones = lw::FindObjectsOfType<ClosePassPan>();
  }
  ASSERT_FALSE(zones.empty()) << "traffic with close-pass zones";
  lw::Transform* car = zones[0]->transform()->parent();
  ASSERT_NE(car, nullptr);
  for (const char* zone : {"ClosePassLeft", "ClosePassRight"}) {
    SCOPED_TRACE(zone);
    lw::Transform* flank = car->Find(zone);
    ASSERT_NE(flank, nullptr);
    auto* pan = flank->gameObject()->GetComponent<ClosePassPan>();
    ASSERT_NE(pan, nullptr);
    // The bike where the zone is: left of the vehicle for its left flank.
    const glm::vec3 at = flank->position();
    bike->transform()->SetPosition({at.x, bike->transform()->position().y, at.z});
    pan->Pass(bike->gameObject());
    const float expected = std::string(zone) == "ClosePassLeft" ? pan->depth : -pan->depth;
    EXPECT_FLOAT_EQ(run->audioSourceWind->panStereo, expected);
  }
}

}  // namespace
