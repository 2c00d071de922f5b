// Physics cost of a ride-sized scene: a road of 12 segments with edge walls, 300 coin
// triggers, 30 traffic boxes (each with a close-pass trigger and a sensor ray every 0.1 s),
// 4 wheeled cars and a continuous bike at 100 units/s with a pickup trigger, stepped at
// 60 frames per second. Prints microseconds per frame and the share of a 60 fps frame;
// the engine's own per-frame work is included (it is small next to the physics).
#include "platform/physics/physics.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/runtime.h"
#include "bench_cpus.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// Pushes its car forward every frame and casts a ray ahead at intervals. `car` has no null check,
// so main must set it before the first Update.
class Sensor : public lw::Behaviour {
 public:
  lw::Rigidbody* car = nullptr;
  float next = 0;
  int hits = 0;

 protected:
  void Update() override {
    car->AddForce(transform()->forward() * 30000.0f);
    // Counts down by the same 1/60 that main passes to Frame, not by a measured time; change one
    // and the other must follow. From 0.1 it runs out after about six frames.
    next -= 1.0f / 60;
    if (next > 0) return;
    next = 0.1f;
    lw::RaycastHit hit;
    // The ray starts 2.5 ahead of the car's centre. Its box is 4.5 long and ends at 2.25, so the
    // ray begins 0.25 past the nose and does not meet the car itself.
    if (lw::Physics::Raycast(transform()->position() + transform()->forward() * 2.5f,
                             transform()->forward(), hit, 30)) {
      ++hits;
    }
  }
};

class Pickups : public lw::Behaviour {
 public:
  int coins = 0;

 protected:
  void OnTriggerEnter(lw::Collider* other) override {
    // The bike also passes through the traffic's close-pass triggers, so the tag decides what
    // counts as a coin.
    if (other->CompareTag("coin")) {
      ++coins;
      // A picked coin is switched off, so it cannot be entered and counted again.
      other->gameObject()->SetActive(false);
    }
  }
};

}  // namespace

int main() {
  constexpr int kFrames = 600;
  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  // The program's runtime with nothing but physics.
  lw::app::RuntimeDef def;
  def.ui = false;
  def.audio = false;
  def.nullRenderer = false;
  lw::app::Runtime runtime(std::move(def));
  lw::Engine& engine = runtime.engine();
  // The def above switches off UI, audio and the null renderer but leaves physics alone, which is
  // why the pointer can be dereferenced here.
  lw::PhysicsWorld& world = *runtime.physics();

  engine.BeginBuild();
  for (int s = 0; s < 12; ++s) {
    auto* road = lw::NewGameObject("road");
    // With a height of 1, a centre at -0.5 puts the road surface at y = 0. Segments are 100 long
    // and 100 apart, so the twelve join into one road from z = -50 to 1150.
    road->transform()->SetPosition({0, -0.5f, 100.0f * s});
    road->AddComponent<lw::BoxCollider>()->size = {20, 1, 100};
    for (float x : {-10.25f, 10.25f}) {
      auto* edge = lw::NewGameObject("edge", road->transform());
      edge->tag = "Boundary";
      // Relative to the road's centre: 1.5 - 0.5 puts the wall's centre at y = 1, so it stands
      // from 0 to 2. Its inner face is at x = 10, flush with the road's edge.
      edge->transform()->SetLocalPosition({x, 1.5f, 0});
      edge->AddComponent<lw::BoxCollider>()->size = {0.5f, 2, 100};
    }
  }
  for (int i = 0; i < 300; ++i) {
    auto* coin = lw::NewGameObject("coin");
    coin->tag = "coin";
    // Keeps the coins out of the sensor rays, as the close-pass zones below are.
    coin->layer = lw::LayerMask::kIgnoreRaycastLayer;
    // Three columns at x = -6, 0 and 6. Only the middle one lies in the bike's path, with a coin
    // every 12 units from z = 14.
    coin->transform()->SetPosition({-6.0f + 6.0f * (i % 3), 0.8f, 10.0f + 4.0f * i});
    auto* box = coin->AddComponent<lw::BoxCollider>();
    box->size = {0.6f, 0.6f, 0.2f};
    box->isTrigger = true;
  }
  std::vector<Sensor*> sensors;
  for (int i = 0; i < 30; ++i) {
    auto* car = lw::NewGameObject("traffic");
    car->tag = "Traffic Car";
    // Four lanes at x = -7.5, -2.5, 2.5 and 7.5, which leave x = 0 free for the bike. Cars in the
    // same lane start 140 apart.
    car->transform()->SetPosition({-7.5f + 5.0f * (i % 4), 0.76f, 40.0f + 35.0f * i});
    car->AddComponent<lw::BoxCollider>()->size = {2, 1.5f, 4.5f};
    auto* rb = car->AddComponent<lw::Rigidbody>();
    rb->mass = 1500;
    rb->drag = 1;
    // Without turning, the car's forward direction stays along the road, and so do its push and
    // its ray.
    rb->constraints = lw::RigidbodyConstraints::FreezeRotation;
    auto* zone = lw::NewGameObject("closePass", car->transform());
    zone->layer = lw::LayerMask::kIgnoreRaycastLayer;
    auto* zoneBox = zone->AddComponent<lw::BoxCollider>();
    // Reaches 3 to each side, so the zones of the lanes at -2.5 and 2.5 extend 0.5 past x = 0 and
    // the bike rides through them without touching the cars.
    zoneBox->size = {6, 2, 5};
    zoneBox->isTrigger = true;
    auto* sensor = car->AddComponent<Sensor>();
    sensor->car = rb;
    // Spreads the first rays over six frames: the offsets run from 0 to 0.083 s, so about five of
    // the 30 cars cast in a frame instead of all at once.
    sensor->next = 0.1f * (i % 6) / 6;
    sensors.push_back(sensor);
  }
  for (int i = 0; i < 4; ++i) {
    auto* car = lw::NewGameObject("wheeled");
    car->transform()->SetPosition({-5.0f + 10.0f * (i % 2), 1, 300.0f + 60.0f * i});
    car->AddComponent<lw::BoxCollider>()->size = {2, 0.6f, 4};
    car->AddComponent<lw::Rigidbody>()->mass = 1200;
    for (glm::vec3 at : {glm::vec3(-0.9f, -0.2f, 1.4f), glm::vec3(0.9f, -0.2f, 1.4f),
                         glm::vec3(-0.9f, -0.2f, -1.4f), glm::vec3(0.9f, -0.2f, -1.4f)}) {
      auto* w = lw::NewGameObject("wheel", car->transform());
      w->transform()->SetLocalPosition(at);
      auto* wheel = w->AddComponent<lw::WheelCollider>();
      wheel->radius = 0.4f;
      // Only the two rear wheels, at negative z, drive the car.
      wheel->motorTorque = at.z < 0 ? 400.0f : 0.0f;
    }
  }
  auto* bike = lw::NewGameObject("bike");
  bike->tag = "Player";
  bike->transform()->SetPosition({0, 0.6f, 0});
  bike->AddComponent<lw::CapsuleCollider>()->direction = 2;
  auto* bikeBody = bike->AddComponent<lw::Rigidbody>();
  bikeBody->mass = 200;
  bikeBody->collisionDetectionMode = lw::CollisionDetectionMode::Continuous;
  bikeBody->constraints = lw::RigidbodyConstraints::FreezeRotation;
  auto* pickup = lw::NewGameObject("pickup", bike->transform());
  auto* pickupBox = pickup->AddComponent<lw::BoxCollider>();
  // At 100 units/s the bike moves 1.67 units in a frame. The box is 2.5 deep, so it cannot step
  // over a coin between two frames.
  pickupBox->size = {2.5f, 2, 2.5f};
  pickupBox->isTrigger = true;
  auto* pickups = bike->AddComponent<Pickups>();
  engine.EndBuild();

  for (int i = 0; i < 10; ++i) engine.Frame(1.0 / 60);  // build and settle
  std::vector<double> us;
  us.reserve(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    // Set anew each frame so that contacts and drag cannot slow the bike or push it sideways; the
    // vertical speed is kept for gravity to act on. 600 frames cover about 1000 units, which stays
    // on the road.
    bikeBody->SetVelocity({0, bikeBody->velocity().y, 100});
    const auto t0 = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60);
    const auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(us.begin(), us.end());
  const double median = us[us.size() / 2];
  const double p95 = us[us.size() * 95 / 100];
  const double budgetUs = 1e6 / 60.0;
  int rayHits = 0;
  // Added up after the timed loop. The hits, the coins and the bike's z show whether the scene
  // really ran as intended, which the times alone would not.
  for (Sensor* s : sensors) rayHits += s->hits;
  std::printf("objects in Bullet %d (bodies %d), sub-steps %d, frames %d\n", world.objectCount(),
              world.bodyCount(), world.subSteps(), kFrames);
  std::printf("bike at z %.1f, coins picked %d, sensor hits %d\n", bikeBody->position().z,
              pickups->coins, rayHits);
  std::printf("median %.1f us, p95 %.1f us per frame\n", median, p95);
  std::printf(
      "{\"bench\":\"physics\",\"objects\":%d,\"bodies\":%d,\"sub_steps\":%d,\"frame_us\":%.1f,"
      "\"p95_us\":%.1f,\"budget_share\":%.4f,\"coins\":%d,\"cpus\":%d}\n",
      world.objectCount(), world.bodyCount(), world.subSteps(), median, p95, median / budgetUs,
      pickups->coins, BenchCpus());
  return 0;
}
