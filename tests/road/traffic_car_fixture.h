// Shared by the traffic vehicle tests: a world with the real physics, vehicles of the
// traffic kinds built like the prefabs' bodies (2 x 1.5 x 4, sensor point just ahead) and
// plain blocks to drive at.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "road/traffic_car_base.h"
#include "road/traffic_car_two.h"
#include "testkit/test_world.h"

namespace roadtest {

class TrafficCarTest : public ::testing::Test {
 protected:
  TrafficCarTest() { world.engine().AddSystem(&physics); }

  // A 2 x 1.5 x 4 vehicle at `position` heading `heading` degrees about y, its sensor
  // point just ahead of its front.
  template <class Car = TrafficCarTwo>
  Car* MakeCar(glm::vec3 position, float heading, float moveSpeed, bool active = true) {
    world.engine().BeginBuild();
    lw::GameObject* go = lw::NewGameObject("Car");
    go->tag = "Traffic Car";
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles({0, heading, 0});
    auto* body = go->AddComponent<lw::Rigidbody>();
    body->mass = 1000;
    body->drag = 1;
    body->useGravity = false;
    body->constraints =
        lw::RigidbodyConstraints::FreezeRotation | lw::RigidbodyConstraints::FreezePositionY;
    go->AddComponent<lw::BoxCollider>()->size = {2, 1.5f, 4};
    lw::GameObject* spot = lw::NewGameObject("RaycastSpot", go->transform());
    spot->transform()->SetLocalPosition({0, 0, 2.3f});
    auto* car = go->AddComponent<Car>();
    car->moveSpeed = moveSpeed;
    car->isActive = active;
    car->raycastSpot = spot->transform();
    car->raycastUpdate = 0.1f;
    world.engine().EndBuild();
    return car;
  }

  // A box with no body (static), or with a kinematic one.
  lw::GameObject* MakeBlock(glm::vec3 position, glm::vec3 size, std::string tag = "Untagged",
                            bool kinematicBody = false) {
    world.engine().BeginBuild();
    lw::GameObject* go = lw::NewGameObject("Block");
    go->tag = std::move(tag);
    go->transform()->SetPosition(position);
    if (kinematicBody) go->AddComponent<lw::Rigidbody>()->isKinematic = true;
    go->AddComponent<lw::BoxCollider>()->size = size;
    world.engine().EndBuild();
    return go;
  }

  static lw::Rigidbody* Body(TrafficCarBase* car) { return car->car.get(); }

  lw::PhysicsWorld physics;  // made first, so it outlives the engine's colliders
  lw::testkit::TestWorld world;
};

}  // namespace roadtest
