// The ride's ambient touches: on the night highway the barrier beacons across the road
// from each other flash in turn; the daytime locations have none.
#include <gtest/gtest.h>

#include <vector>

#include "framework/light_flasher.h"
#include "platform/core/game_object.h"
#include "platform/render/scene_visuals.h"
#include "ride_scene_fixture.h"

namespace {

using ridetest::RideScene;

TEST(RideAmbient, NightBeaconsAcrossTheRoadFlashInTurn) {
  RideScene ride("Level4", false);
  ASSERT_TRUE(ride.loaded());
  ride.world().Step(2);
  const std::vector<LightFlasher*> flashers = lw::FindObjectsOfType<LightFlasher>();
  ASSERT_FALSE(flashers.empty());
  for (LightFlasher* f : flashers) {
    ASSERT_TRUE(f->l1 && f->l2);
    // A facing pair: the same spot along the road, opposite edges.
    EXPECT_FLOAT_EQ(f->l1->transform()->position().z, f->l2->transform()->position().z);
    EXPECT_LT(f->l1->transform()->position().x * f->l2->transform()->position().x, 0);
  }
  LightFlasher* pair = nullptr;
  for (LightFlasher* f : flashers) {
    if (f->gameObject()->activeInHierarchy()) pair = f;
  }
  ASSERT_NE(pair, nullptr);
  // Sample mid-turn, well away from the switch moments.
  const float turn = pair->t1;
  ASSERT_GT(turn, 0);
  ride.world().StepSeconds(turn * 1.5);
  const float first = pair->l1->intensity;
  EXPECT_EQ(first + pair->l2->intensity, 1.0f) << "exactly one of the pair is lit";
  ride.world().StepSeconds(turn);
  EXPECT_EQ(pair->l1->intensity, 1.0f - first) << "the other one's turn";
  EXPECT_EQ(pair->l1->intensity + pair->l2->intensity, 1.0f);
}

TEST(RideAmbient, DaytimeLocationsHaveNoBeacons) {
  for (const char* scene : {"Level1", "Level2", "Level3"}) {
    SCOPED_TRACE(scene);
    RideScene ride(scene, false);
    ASSERT_TRUE(ride.loaded());
    ride.world().Step(2);
    EXPECT_TRUE(lw::FindObjectsOfType<LightFlasher>().empty());
  }
}

}  // namespace
