// A small physics world for the physics_* tests: an engine with the physics system,
// builders for objects, box colliders and bodies, and frames of kDt.
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace lw::physicstest {

constexpr float kDt = 0.02f;

class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() { engine.AddSystem(&world); }

  GameObject* Object(const std::string& name, const glm::vec3& pos, Transform* parent = nullptr) {
    auto* go = NewGameObject(name, parent);
    go->transform()->SetPosition(pos);
    return go;
  }
  BoxCollider* Box(GameObject* go, const glm::vec3& size, bool trigger = false) {
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }
  // No gravity unless asked: the tests place bodies where they want them.
  Rigidbody* Body(GameObject* go, bool kinematic = false, bool gravity = false) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->isKinematic = kinematic;
    rb->useGravity = gravity;
    return rb;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }

  Engine engine;
  PhysicsWorld world;
};

}  // namespace lw::physicstest
