// Traffic vehicles on the real physics: driving at their push, easing off behind what the
// sensor ray finds, clearing each other on contact, sideways drift, side sensors, the
// wheel-driven vehicle, the crash freeze and the traffic set per game mode.
#include "road/traffic_car.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/pref_keys.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/store/store.h"
#include "road/ai_move_trigger.h"
#include "road/traffic_car_two.h"
#include "road/traffic_car_wheel.h"
#include "road/traffic_manager.h"
#include "testkit/test_world.h"
#include "traffic_car_fixture.h"

namespace {

constexpr float kRayStep = 1.0f / 6.0f;  // clamp(frame time * 10) at 60 frames per second

using roadtest::TrafficCarTest;

TEST_F(TrafficCarTest, ClearRoadDrivesAlongItsHeadingAtStartSpeed) {
  TrafficCarTwo* ahead = MakeCar({0, 0, 0}, 0, 40);
  TrafficCarTwo* back = MakeCar({10, 0, 0}, 180, 40);
  world.StepSeconds(5);
  EXPECT_EQ(ahead->startSpeed, 40);
  EXPECT_EQ(ahead->moveSpeed, 40);
  EXPECT_EQ(ahead->rayColor, glm::vec4(0, 1, 0, 1));
  EXPECT_TRUE(ahead->canLeft && ahead->canRight);
  // 2000 * moveSpeed * (1 - 0.02) / mass with drag 1: about 78 units per second.
  const glm::vec3 v = Body(ahead)->velocity();
  EXPECT_NEAR(v.z, 78.4f, 3.0f);
  EXPECT_NEAR(v.x, 0, 1e-3f);
  EXPECT_NEAR(Body(back)->velocity().z, -78.4f, 3.0f);
  EXPECT_GT(ahead->transform()->position().z, 250);
  EXPECT_NEAR(Body(ahead)->drag, 1, 1e-4f);
}

TEST_F(TrafficCarTest, SensorEasesTowardTheGapAndBackWhenClear) {
  // Parked (not pushed): the sensor still runs. The block's origin is 12 from the spot,
  // its face 11: the gap is measured to the origin.
  TrafficCarTwo* car = MakeCar({0, 0, 0}, 0, 40, /*active=*/false);
  lw::GameObject* block = MakeBlock({0, 0, 2.3f + 12}, {4, 4, 2});
  float previous = car->moveSpeed;
  int rays = 0;
  for (int frame = 0; frame < 120; ++frame) {
    world.Step();
    if (car->moveSpeed != previous) {
      EXPECT_NEAR(car->moveSpeed, previous + (12 - previous) * kRayStep, 1e-3f);
      previous = car->moveSpeed;
      ++rays;
    }
  }
  EXPECT_GE(rays, 15);
  EXPECT_NEAR(car->moveSpeed, 12, 28 * std::pow(1 - kRayStep, rays) + 1e-3f);
  EXPECT_EQ(car->rayColor, glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(car->hitInfo.collider);
  EXPECT_NEAR(Body(car)->drag, 3, 2 * std::pow(1 - kRayStep, rays) + 1e-3f);
  EXPECT_EQ(car->transform()->position(), glm::vec3(0, 0, 0));

  // Way clear: the drive factor comes back in one step, the drag only eases.
  lw::Destroy(block);
  ASSERT_TRUE(world.StepUntil([&] { return car->moveSpeed == car->startSpeed; }, 30));
  EXPECT_EQ(car->rayColor, glm::vec4(0, 1, 0, 1));
  const float drag = Body(car)->drag;
  EXPECT_LT(drag, 3);
  EXPECT_GT(drag, 2);
  world.StepSeconds(5);
  EXPECT_NEAR(Body(car)->drag, 1, 1e-3f);
}

TEST_F(TrafficCarTest, ObjectBeyondTheRayDoesNotSlowIt) {
  TrafficCarTwo* car = MakeCar({0, 0, 0}, 0, 40, false);
  MakeBlock({0, 0, 2.3f + 32}, {4, 4, 2});  // its face at 31, the ray is 30 long
  world.StepSeconds(2);
  EXPECT_EQ(car->moveSpeed, 40);
  EXPECT_FALSE(car->hitInfo.collider);
}

TEST_F(TrafficCarTest, BrakesWhenItsRayFindsAnObstacle) {
  // Two runs toward z = 200, one with a block there: the same speed until the block is in
  // the ray's reach, well down by the time it gets there.
  TrafficCarTwo* free = MakeCar({10, 0, 0}, 0, 40);
  TrafficCarTwo* car = MakeCar({0, 0, 0}, 0, 40);
  MakeBlock({0, 0, 200}, {4, 4, 2}, "Boundary");
  ASSERT_TRUE(world.StepUntil([&] { return car->transform()->position().z > 160; }, 600));
  EXPECT_NEAR(Body(car)->velocity().z, Body(free)->velocity().z, 0.5f);
  EXPECT_EQ(car->moveSpeed, 40);
  ASSERT_TRUE(world.StepUntil([&] { return car->transform()->position().z > 192; }, 600));
  EXPECT_LT(Body(car)->velocity().z, 0.85f * Body(free)->velocity().z);
  EXPECT_LT(car->moveSpeed, 32);
  EXPECT_GT(Body(car)->drag, 1.8f);
  EXPECT_EQ(free->moveSpeed, 40);
  EXPECT_EQ(Body(free)->drag, 1);
}

TEST_F(TrafficCarTest, FollowsASlowerVehicleWithoutRammingIt) {
  TrafficCarTwo* slow = MakeCar({0, 0, 60}, 0, 10);
  TrafficCarTwo* fast = MakeCar({0, 0, 0}, 0, 40);
  lw::Ref<lw::GameObject> a = slow->gameObject();
  lw::Ref<lw::GameObject> b = fast->gameObject();
  world.StepSeconds(20);
  ASSERT_TRUE(a && b);
  const float gap = slow->transform()->position().z - fast->transform()->position().z;
  EXPECT_GT(gap, 4);
  EXPECT_LT(gap, 40);
  EXPECT_NEAR(Body(fast)->velocity().z, Body(slow)->velocity().z, 15);
}

TEST_F(TrafficCarTest, TwoVehiclesThatTouchBothVanish) {
  TrafficCarTwo* a = MakeCar({0, 0, 0}, 0, 0, false);
  TrafficCarTwo* b = MakeCar({0, 0, 10}, 180, 0, false);
  lw::Ref<lw::GameObject> ga = a->gameObject();
  lw::Ref<lw::GameObject> gb = b->gameObject();
  Body(a)->SetVelocity({0, 0, 10});
  Body(b)->SetVelocity({0, 0, -10});
  ASSERT_TRUE(world.StepUntil([&] { return !ga && !gb; }, 120));
}

// Each of the two removes the other from its own contact callback: both must go at the
// end of the same frame, whichever of them hears the contact first.
TEST_F(TrafficCarTest, TwoVehiclesThatTouchVanishInTheSameFrame) {
  struct Meeting {
    const char* name;
    float headingB;
    glm::vec3 velocityA, velocityB;
  };
  const Meeting meetings[] = {
      {"head on", 180, {0, 0, 10}, {0, 0, -10}},
      {"from behind", 0, {0, 0, 25}, {0, 0, 5}},
      {"b runs into a standing a", 180, {0, 0, 0}, {0, 0, -20}},
  };
  float x = 0;
  for (const Meeting& m : meetings) {
    SCOPED_TRACE(m.name);
    TrafficCarTwo* a = MakeCar({x, 0, 0}, 0, 0, false);
    TrafficCarTwo* b = MakeCar({x, 0, 10}, m.headingB, 0, false);
    x += 20;
    lw::Ref<lw::GameObject> ga = a->gameObject();
    lw::Ref<lw::GameObject> gb = b->gameObject();
    Body(a)->SetVelocity(m.velocityA);
    Body(b)->SetVelocity(m.velocityB);
    ASSERT_TRUE(world.StepUntil([&] { return !ga || !gb; }, 120));
    EXPECT_FALSE(ga);
    EXPECT_FALSE(gb);
  }
}

// Only the other vehicle is removed: one tagged "Traffic Car" that does not drive itself
// (and so removes nobody) leaves the vehicle that hit it on the road.
TEST_F(TrafficCarTest, HittingAPlainTrafficBodyRemovesOnlyThatBody) {
  TrafficCarTwo* car = MakeCar({0, 0, 0}, 0, 0, false);
  lw::Ref<lw::GameObject> self = car->gameObject();
  lw::GameObject* wreck = MakeBlock({0, 0, 8}, {2, 1.5f, 4}, "Traffic Car");
  auto* wreckBody = wreck->AddComponent<lw::Rigidbody>();
  wreckBody->useGravity = false;
  lw::Ref<lw::GameObject> other = wreck;
  Body(car)->SetVelocity({0, 0, 10});
  ASSERT_TRUE(world.StepUntil([&] { return !other; }, 120));
  world.Step(2);
  EXPECT_TRUE(self);
}

TEST_F(TrafficCarTest, HittingTheRiderOrABarrierRemovesNothing) {
  TrafficCarTwo* car = MakeCar({0, 0, 0}, 0, 0, false);
  lw::Ref<lw::GameObject> self = car->gameObject();
  lw::Ref<lw::GameObject> rider = MakeBlock({0, 0, 6}, {1, 1.5f, 2}, "Player", true);
  lw::Ref<lw::GameObject> barrier = MakeBlock({-5, 0, 0}, {1, 2, 20}, "Boundary");
  Body(car)->SetVelocity({0, 0, 10});
  world.StepSeconds(1);
  Body(car)->SetVelocity({-10, 0, 0});
  world.StepSeconds(1);
  EXPECT_TRUE(self);
  EXPECT_TRUE(rider);
  EXPECT_TRUE(barrier);
  EXPECT_LT(car->transform()->position().x, -3.0f);  // it did reach the barrier
}

struct DriftCase {
  bool right;
  float x;           // start
  float amount;      // sideMoveAmount
  float temp;        // sideMoveTemp
  float expectedDx;  // after 0.5 s
};

TEST_F(TrafficCarTest, SidewaysDriftStopsAtItsLine) {
  const DriftCase cases[] = {
      {true, 0, 10, 0, 5},      // 10 per second toward x = 10
      {true, 12, 10, 0, 0},     // already beyond the line
      {true, 10.5f, 10, 1, 5},  // the line is amount + temp = 11: moves, crosses once
      {false, 12, 10, 0, -5},   // left toward x = 10
      {false, 9, 10, 0, 0},
  };
  for (const DriftCase& c : cases) {
    TrafficCarTwo* car = MakeCar({c.x, 0, 0}, 0, 0, true);
    car->moveRight = c.right;
    car->moveLeft = !c.right;
    car->sideMoveAmount = c.amount;
    car->sideMoveTemp = c.temp;
    const float line = c.right ? c.amount + c.temp : c.amount - c.temp;
    world.StepSeconds(0.5);
    const float dx = car->transform()->position().x - c.x;
    if (c.expectedDx == 0) {
      EXPECT_NEAR(dx, 0, 1e-4f) << "start " << c.x;
    } else if (std::abs(c.expectedDx) > std::abs(line - c.x)) {
      // Stops within one frame's move past its line.
      EXPECT_NEAR(car->transform()->position().x, line, c.amount / 60 + 1e-3f) << "start " << c.x;
    } else {
      EXPECT_NEAR(dx, c.expectedDx, 0.2f) << "start " << c.x;
    }
    lw::Destroy(car->gameObject());
    world.Step();
  }
}

TEST_F(TrafficCarTest, SideSensorsTrackTrafficBesideIt) {
  TrafficCar* car = MakeCar<TrafficCar>({0, 0, 0}, 0, 0, false);
  world.engine().BeginBuild();
  lw::GameObject* right = lw::NewGameObject("SensorRight", car->transform());
  right->transform()->SetLocalPosition({3, 0, 0});
  right->layer = lw::LayerMask::kIgnoreRaycastLayer;
  auto* volume = right->AddComponent<lw::BoxCollider>();
  volume->size = {3, 2, 6};
  volume->isTrigger = true;
  auto* sensor = right->AddComponent<AIMoveTrigger>();
  sensor->isRight = true;
  world.engine().EndBuild();
  EXPECT_EQ(sensor->tCar.get(), car);

  lw::GameObject* other = MakeBlock({3, 0, 30}, {2, 1.5f, 4}, "Traffic Car", true);
  lw::GameObject* stranger = MakeBlock({3, 0, -30}, {2, 1.5f, 4}, "Player", true);
  lw::GameObject* second = MakeBlock({3, 0, 40}, {2, 1.5f, 4}, "Traffic Car", true);
  world.Step(3);
  EXPECT_TRUE(car->canRight);

  stranger->transform()->SetPosition({3, 0, 0});
  world.Step(3);
  EXPECT_TRUE(car->canRight);  // only traffic counts

  other->transform()->SetPosition({3, 0, 1});
  world.Step(3);
  EXPECT_FALSE(car->canRight);
  EXPECT_TRUE(car->canLeft);

  // With two in the volume the first to leave already frees the lane.
  second->transform()->SetPosition({3, 0, -1});
  world.Step(3);
  other->transform()->SetPosition({3, 0, 30});
  world.Step(3);
  EXPECT_TRUE(car->canRight);
}

TEST_F(TrafficCarTest, FrozenTrafficHoldsAndMovesOnWhenReleased) {
  TrafficCarTwo* car = MakeCar({0, 0, 0}, 0, 40);
  world.StepSeconds(3);
  const float cruising = Body(car)->velocity().z;
  ASSERT_GT(cruising, 70);

  // What crash handling does with every "Traffic Car" body.
  for (lw::GameObject* go : lw::GameObject::FindGameObjectsWithTag("Traffic Car")) {
    go->GetComponent<lw::Rigidbody>()->isKinematic = true;
  }
  world.Step(2);
  const glm::vec3 held = car->transform()->position();
  world.StepSeconds(3);
  EXPECT_EQ(car->transform()->position(), held);

  Body(car)->isKinematic = false;
  world.Step(2);
  // It starts again from rest, not with a burst of the push it kept up while frozen.
  EXPECT_LT(Body(car)->velocity().z, 10);
  world.StepSeconds(3);
  EXPECT_NEAR(Body(car)->velocity().z, cruising, 3);
  EXPECT_GT(car->transform()->position().z, held.z + 100);
}

TEST_F(TrafficCarTest, WheelDrivenVehicleTakesTorqueFromTheVerticalAxis) {
  world.engine().BeginBuild();
  lw::GameObject* go = lw::NewGameObject("Pickup");
  go->tag = "Traffic Car";
  auto* body = go->AddComponent<lw::Rigidbody>();
  body->mass = 1000;
  body->drag = 1;
  body->useGravity = false;
  go->AddComponent<lw::BoxCollider>()->size = {2, 1.5f, 4};
  lw::GameObject* com = lw::NewGameObject("COM", go->transform());
  com->transform()->SetLocalPosition({0, -0.3f, 0.5f});
  auto* drive = go->AddComponent<TrafficCar_Wheel>();
  drive->moveSpeed = 5000;
  drive->COM = com->transform();
  for (int i = 0; i < 4; ++i) {
    lw::GameObject* w = lw::NewGameObject("Wheel" + std::to_string(i), go->transform());
    w->transform()->SetLocalPosition({i % 2 ? 1.0f : -1.0f, -0.5f, i < 2 ? 1.5f : -1.5f});
    auto* wheel = w->AddComponent<lw::WheelCollider>();
    wheel->steerAngle = 20;
    drive->wheel_Colliders.push_back(wheel);
  }
  world.engine().EndBuild();
  EXPECT_EQ(body->centerOfMass(), glm::vec3(0, -0.3f, 0.5f));

  world.Step(30);  // no Vertical input
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(drive->wheel_Colliders[i]->steerAngle, 0);
    EXPECT_EQ(drive->wheel_Colliders[i]->motorTorque, 0);
  }
  EXPECT_GT(go->transform()->position().z, 0.1f);  // the push alone moves it

  struct AxisCase {
    float axis;
    float torque;
  };
  for (const AxisCase& c : {AxisCase{1, 5000}, AxisCase{-0.5f, -2500}, AxisCase{0, 0}}) {
    world.input().SetAxis("Vertical", c.axis);
    world.Step();
    EXPECT_EQ(drive->wheel_Colliders[2]->motorTorque, c.torque);
    EXPECT_EQ(drive->wheel_Colliders[3]->motorTorque, c.torque);
    EXPECT_EQ(drive->wheel_Colliders[0]->motorTorque, 0);
  }
  // An axis value beyond one is held to the limit.
  world.input().SetAxis("Vertical", 3);
  world.Step();
  EXPECT_EQ(drive->wheel_Colliders[3]->motorTorque, 5000);
}

struct ModeCase {
  int stored;
  bool present;
  bool oneWay;
  bool twoWay;
  bool logged;
};

TEST_F(TrafficCarTest, GameModeChoosesTheTrafficSet) {
  const ModeCase cases[] = {
      {0, false, true, false, false}, {0, true, true, false, false}, {1, true, false, true, false},
      {2, true, true, false, false},  {3, true, true, false, false}, {4, true, true, false, true},
      {-1, true, true, false, true},
  };
  for (const ModeCase& c : cases) {
    lw::PlayerPrefs::DeleteAll();
    if (c.present) lw::PlayerPrefs::SetInt(PrefKeys::GameMode, c.stored);
    world.log().Clear();
    world.engine().BeginBuild();
    lw::GameObject* go = lw::NewGameObject("TrafficManager");
    auto* manager = go->AddComponent<TrafficManager>();
    lw::GameObject* oneWay = lw::NewGameObject("OneWay", go->transform());
    lw::GameObject* twoWay = lw::NewGameObject("TwoWay", go->transform());
    oneWay->SetActive(false);
    twoWay->SetActive(false);
    manager->OneWayTrafficPool = oneWay;
    manager->TwoWayTrafficPool = twoWay;
    world.engine().EndBuild();
    EXPECT_EQ(oneWay->activeSelf(), c.oneWay) << "GameMode " << c.stored;
    EXPECT_EQ(twoWay->activeSelf(), c.twoWay) << "GameMode " << c.stored;
    EXPECT_EQ(world.log().Contains("GameMode"), c.logged) << "GameMode " << c.stored;
    lw::Destroy(go);
    world.Step();
  }
}

}  // namespace
