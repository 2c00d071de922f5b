// The bike prefabs and the tyre grip that keeps their lane changes crisp.
#include "scenes/bike_prefabs.h"

#include <algorithm>
#include <utility>

#include "art/bike_visual.h"
#include "art/particle_looks.h"
#include "art/sounds.h"
#include "controls/needle.h"
#include "controls/rpmneedle.h"
#include "controls/steering_wheel_lean.h"
#include "controls/vehicle_audio.h"
#include "controls/wheel_rotator.h"
#include "framework/go_blinker.h"
#include "framework/tags.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_look.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/ui_elements.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/score_animation.h"
#include "ride/wheelie.h"
#include "road/magnet.h"
#include "scenes/ride_labels.h"
#include "scenes/ride_sound.h"
#include "scenes/scene_sounds.h"

namespace {

lw::GameObject* Node(const std::string& name, lw::Transform* parent, const glm::vec3& local) {
  lw::GameObject* go = lw::NewGameObject(name, parent);
  go->transform()->SetLocalPosition(local);
  return go;
}

// The floating close-pass label: a registered "ScoreLabel" when the scene has one, else a
// plain rising text.
lw::Prefab ScoreLabelPrefab(float size) {
  // Looked up while a bike is being built, so a label registered later does not replace the one
  // that bike already holds.
  if (lw::Prefabs::Has("ScoreLabel")) return lw::Prefabs::Get("ScoreLabel");
  // The size is captured by value because the builder runs long after this call has returned.
  return {"ScoreLabel", [size] {
            lw::GameObject* go = lw::NewGameObject("ScoreLabel");
            auto* text = go->AddComponent<lw::TextMesh>();
            text->color = {1.0f, 0.85f, 0.2f, 1};
            text->characterSize = size;
            go->AddComponent<FloatingLabel>()->fontSize = 46;
            go->AddComponent<ScoreAnimation>()->value = 3;
            return go;
          }};
}

// Top of the visual measured from the root, which rides above the road: a visual 1.3 high with the
// root at 0.43 reaches 0.87.
float BikeHeight(const BikeTuning& t) { return art::BikeSize(t.style).y - t.distanceFromRoad; }

// A dial with its needle; the needle turns about the dial's centre, both tilted alike.
template <class N>
void Dial(const std::string& name, lw::Transform* dash, float x, float maxVel) {
  constexpr float kTilt = 21;
  lw::GameObject* face = Node(name + "Dial", dash, {x, 0, 0});
  face->transform()->SetLocalEulerAngles({kTilt, 0, 0});
  // The flattening scale goes on a child, so the tilted node itself keeps its normal scale.
  lw::GameObject* faceMesh = Node(name + "Dial_Mesh", face->transform(), glm::vec3(0));
  faceMesh->transform()->SetLocalScale({0.1f, 0.1f, 0.012f});
  faceMesh->AddComponent<lw::MeshRenderer>()->mesh = "gauge_dial";
  lw::GameObject* needle = Node(name + "Needle", dash, {x, 0, 0});
  // The type passed in must offer xAxisDegree, maxVel, rotationAxis and SetNeedle, as Needle and
  // rpmneedle do.
  auto* n = needle->AddComponent<N>();
  n->xAxisDegree = kTilt;
  n->maxVel = maxVel;
  n->rotationAxis = {0, 0, -1};  // clockwise as the rider sees it
  n->SetNeedle(0);
  // The mesh hangs 0.02 above the pivot, so turning the parent node swings it round the dial's
  // centre like a clock hand. The small z offset lifts it off the face toward the rider.
  lw::GameObject* mesh = Node(name + "Needle_Mesh", needle->transform(), {0, 0.02f, -0.01f});
  mesh->transform()->SetLocalScale({0.008f, 0.04f, 0.004f});
  mesh->AddComponent<lw::MeshRenderer>()->mesh = "gauge_needle";
}

// Speed and rev dials above the headlight, facing the rider.
void BuildDash(lw::Transform* visual) {
  lw::Transform* bars = visual->FindDeep("Handlebar");
  lw::Transform* chassis = visual->FindDeep("Chassis");
  // A visual without either part simply gets no dash; the rest of the bike is still built.
  if (!bars || !chassis) return;
  // Hung on the chassis, not the handlebar, so the dials do not turn with the steering. The
  // handlebar's local position is reused as a chassis position, which fits only while both are
  // measured in the same frame.
  lw::GameObject* dash = Node("Dash", chassis, bars->localPosition() + glm::vec3(0, 0.1f, -0.04f));
  Dial<Needle>("Speed", dash->transform(), -0.055f, 200);
  Dial<rpmneedle>("Rev", dash->transform(), 0.055f, 200);
}

// Runs once for each bike created and returns the root of a complete tree. Body, colliders and
// child nodes come first because the controllers added later are handed pointers to them; a new
// part has to be created above the controller that uses it. Those pointers stay within the tree,
// so two bikes built from one tuning share no parts.
lw::GameObject* BuildBike(const BikeTuning& t) {
  lw::GameObject* root = lw::NewGameObject(t.name);
  root->tag = Tags::kPlayer;
  lw::Transform* rt = root->transform();
  const glm::vec3 box = t.bodySize;
  // Lifts the box 0.08 clear of the road so its underside does not scrape. With height 1.3 and
  // distanceFromRoad 0.43 the centre is at 0.30 and the underside at -0.35, while the road lies at
  // -0.43.
  const glm::vec3 boxCentre{0, box.y * 0.5f - t.distanceFromRoad + 0.08f, 0};

  auto* body = root->AddComponent<lw::Rigidbody>();
  body->mass = t.mass;
  body->drag = t.drag;
  body->angularDrag = 5;
  body->useGravity = false;  // BikeController holds the height over the road
  // With the root's rotation frozen, a collision cannot tip the bike over; the visible lean is
  // applied to the Body child instead.
  body->constraints =
      lw::RigidbodyConstraints::FreezePositionY | lw::RigidbodyConstraints::FreezeRotation;
  body->collisionDetectionMode = lw::CollisionDetectionMode::Continuous;

  auto* solid = root->AddComponent<lw::BoxCollider>();
  solid->size = box;
  solid->center = boxCentre;
  auto* pickup = root->AddComponent<lw::BoxCollider>();
  pickup->isTrigger = true;
  // Adds 0.3 at each side and end and 0.2 above and below: 0.8 x 1.3 x 2.1 becomes 1.4 x 1.7 x
  // 2.7. Pickups are therefore met slightly before the solid box reaches them.
  pickup->size = box + glm::vec3(0.6f, 0.4f, 0.6f);
  pickup->center = boxCentre;

  lw::Transform* com = Node("COM", rt, {0, 0.1f, 0})->transform();
  lw::Transform* parentCar = Node("ParentCar", rt, glm::vec3(0))->transform();

  lw::GameObject* carBody = Node("Body", rt, glm::vec3(0));
  // The visual stands on the road: the root rides distanceFromRoad above it.
  lw::GameObject* visual = art::BuildBikeVisual(t.style, carBody->transform());
  visual->transform()->SetLocalPosition({0, -t.distanceFromRoad, 0});
  lw::Transform* vt = visual->transform();
  // Each style's visual needs a node named Rider: the crash animator and the throttle animation
  // both live on it.
  lw::GameObject* rider = vt->FindDeep("Rider")->gameObject();
  auto* deadAnimator = rider->AddComponent<lw::Animator>();
  auto* hand = rider->AddComponent<lw::Animation>();
  hand->AddClip("Throttle", 0.4f, lw::WrapMode::Once);
  BuildDash(vt);

  lw::GameObject* speedLabel =
      Node("SpeedText", carBody->transform(), {0, BikeHeight(t) + 0.35f, -0.3f});
  auto* speedText = speedLabel->AddComponent<lw::TextMesh>();
  speedText->characterSize = t.speedTextSize;
  speedText->color = {0.95f, 0.95f, 1.0f, 1};
  speedLabel->AddComponent<FloatingLabel>()->fontSize = 24;

  lw::GameObject* coinTarget = Node("CoinTarget", rt, {0, 0.6f, 0.4f});

  // Its own kinematic body keeps the magnet's trigger events apart from the bike's, so
  // coins it touches are pulled in rather than collected at its edge. Not tagged
  // "Magnet": that tag belongs to the pickups on the road, which the bike collects.
  lw::GameObject* magnetGo = Node("Magnet", rt, glm::vec3(0));
  magnetGo->layer = Layers::kIgnoreRaycast;
  auto* magnetBody = magnetGo->AddComponent<lw::Rigidbody>();
  magnetBody->isKinematic = true;
  magnetBody->useGravity = false;
  auto* magnetVolume = magnetGo->AddComponent<lw::SphereCollider>();
  magnetVolume->isTrigger = true;
  magnetVolume->radius = t.magnetRadius;
  magnetGo->AddComponent<Magnet>()->targetGo = coinTarget;
  // Switched off only after it is fully assembled; BikeController receives it below as magnetGo.
  magnetGo->SetActive(false);

  lw::GameObject* burstGo = Node("CoinBurst", rt, {0, 0.8f, 0.5f});
  art::UseCoinBurst(*burstGo->AddComponent<lw::ParticleLook>());
  auto* burst = burstGo->AddComponent<lw::ParticleSystem>();
  // Stays quiet until played, and then stops by itself: 60 particles per second for 0.4 s makes
  // about 24 a burst.
  burst->looping = false;
  burst->playOnAwake = false;
  burst->duration = 0.4f;
  burst->emissionRate = 60;
  burst->color = {1.0f, 0.8f, 0.15f, 1};

  lw::Transform* scorePosition = Node("ScorePosition", rt, t.scorePosition)->transform();

  auto* bike = root->AddComponent<BikeController>();
  bike->distanceFromRoad = t.distanceFromRoad;
  bike->COM = com;
  bike->moveSpeed = t.moveSpeed;
  bike->carBody = carBody->transform();
  bike->leanValue = t.leanValue;
  bike->leanSpeed = t.leanSpeed;
  bike->speedText = speedText;
  bike->handANim = hand;
  bike->animDelay = t.animDelay;
  bike->animSpeed = t.animSpeed;
  bike->parentCar = parentCar;
  bike->coinsPickup_Particle_Go = burst;
  bike->magnetGo = magnetGo;

  // Separate from the Rider's animator, which holds the "Dead" state, so wheelie and crash do not
  // share one set of parameters.
  root->AddComponent<lw::Animator>();  // the wheelie's "Wheelie" boolean
  auto* wheelie = root->AddComponent<Wheelie>();
  wheelie->carBody = carBody->transform();
  wheelie->leanValue = t.wheelieLean;
  wheelie->targetSpeed = t.wheelieSpeed;

  auto* crash = root->AddComponent<CollisionController>();
  crash->collisionSound = SceneSound("collision", "Crash");
  crash->deadVelocity = t.deadVelocity;
  crash->deadAnimation = deadAnimator;
  crash->respawnTime = t.respawnTime;
  crash->scorePosition = scorePosition;
  crash->scorePrefab = ScoreLabelPrefab(t.scoreTextSize);

  auto* blinker = root->AddComponent<GoBLinker>();
  blinker->modulationMul = t.blinkRate;
  blinker->DisableScriptTime = t.blinkSeconds;
  blinker->SetEnabled(false);  // switched on by a respawn

  root->AddComponent<BikeTyreGrip>()->grip = t.grip;

  // Engine note and horn.
  auto* engineSound = root->AddComponent<VehicleAudio>();
  engineSound->EngineSound = art::Sound("Engine");
  engineSound->horn = art::Sound("Horn");
  root->AddComponent<EnginePan>();

  // Instruments.
  auto* wheels = root->AddComponent<WheelRotator>();
  wheels->wheels = {vt->FindDeep("FrontWheel"), vt->FindDeep("RearWheel")};
  wheels->direction = {1, 0, 0};
  auto* bars = root->AddComponent<SteeringWheelLean>();
  bars->target = vt->FindDeep("Handlebar");
  // Taken as 0.14 of the visual's x size, so the spin matches the style's wheels: an x size of 2.2
  // gives about 0.31.
  root->AddComponent<BikeVisualBinding>()->wheelRadius = art::BikeSize(t.style).x * 0.14f;

  auto* crashVisual = root->AddComponent<RiderCrashVisual>();
  crashVisual->deadAnimator = deadAnimator;
  crashVisual->rider = rider;
  crashVisual->style = t.style;
  crashVisual->bikeVisual = vt;

  // Built after the crash visual because the crash camera keeps a pointer to it.
  lw::GameObject* rig = BuildCameraRig(rt, t.camera);
  auto* crashView = rig->AddComponent<CrashCamera>();
  crashView->crash = crashVisual;
  crashView->view = rig->transform()->FindDeep("CrashView");
  crashView->pivot = rig->transform()->FindDeep("CameraPivot");
  // The right eye is optional: without that node the crash camera's rightEye is left unset.
  if (lw::Transform* right = rig->transform()->FindDeep("RightEye")) {
    crashView->rightEye = right->gameObject()->GetComponent<lw::Camera>();
  }
  return root;
}

}  // namespace

void BikeVisualBinding::Update() {
  auto* bike = GetComponent<BikeController>();
  if (!bike) return;
  if (auto* wheels = GetComponent<WheelRotator>()) {
    // Distance rolled this frame divided by the radius gives radians, then degrees. At 60 frames
    // per second and radius 0.31, a speed of 30 would give about 92 degrees, so the cap of 40
    // applies from roughly 13 upward. The lower limit on the radius prevents a division by zero.
    const float perFrame =
        glm::degrees(bike->currentSpeed * lw::Time::deltaTime() / std::max(0.05f, wheelRadius));
    wheels->speed = std::min(perFrame, maxSpinPerFrame);
  }
  if (auto* bars = GetComponent<SteeringWheelLean>(); bars && bars->target) {
    // Adds to the current angle instead of setting it: full steering at 60 frames per second adds
    // 15 degrees a second, and the bar settles where the pull back takes off as much.
    bars->target->Rotate(glm::vec3(0, bike->steerInput * barTurnPerFrame, 0), lw::Space::Self);
  }
}

void BikeTyreGrip::FixedUpdate() {
  auto* body = GetComponent<lw::Rigidbody>();
  // A kinematic body is not moved by forces, so there is no slip to damp.
  if (!body || body->isKinematic) return;
  const glm::vec3 side = transform()->right();
  // Only the part of the velocity along the bike's right axis is taken, which leaves the forward
  // speed untouched.
  const float slip = glm::dot(body->velocity(), side);
  // With grip 6.8 and a 0.02 s step k is 0.136, so a slip of 10 falls to 8.64 in one step. Above 1
  // the correction would push the bike back the other way.
  const float k = std::clamp(grip * lw::Time::fixedDeltaTime(), 0.0f, 1.0f);
  // VelocityChange ignores mass, so one grip value damps heavy and light bikes at the same rate.
  body->AddForce(-side * slip * k, lw::ForceMode::VelocityChange);
}

float BikeMoveSpeedFor(float topSpeed, float mass, float drag) {
  // Held throttle: push (moveSpeed + 10 * moveSpeed) * 10 per second of frames, applied as
  // a force over the fixed steps, against v *= 1 - drag * dt each step.
  const float dt = lw::Time::fixedDeltaTime();
  // The push totals 110 * moveSpeed, and 110 times a 0.02 s step is the 2.2 here, so the formula
  // presumes that step length. Speed settles where one step's gain equals its drag loss. For 285,
  // 6000 and 0.4 the result is about 313,400. Change the throttle push in BikeController and this
  // constant must follow.
  return topSpeed * mass * drag / (2.2f * (1 - drag * dt));
}

std::vector<BikeTuning> DefaultBikeTunings() {
  // Faster bikes are lighter: a little more grip keeps their lane change the same.
  struct Row {
    float topSpeed, mass, grip;
    glm::vec4 colour;
  };
  // The row order is the bike number: it sets the name, the style and the place in the returned
  // list, so reordering rows makes a stored CurrentCar select a different bike. Each row adds 15
  // to the top speed and takes 200 off the mass.
  const Row rows[] = {
      {285, 6000, 6.8f, {0.80f, 0.10f, 0.10f, 1}}, {300, 5800, 7.0f, {0.10f, 0.35f, 0.85f, 1}},
      {315, 5600, 7.3f, {0.95f, 0.60f, 0.05f, 1}}, {330, 5400, 7.6f, {0.10f, 0.65f, 0.25f, 1}},
      {345, 5200, 7.9f, {0.90f, 0.90f, 0.92f, 1}}, {360, 5000, 8.2f, {0.12f, 0.12f, 0.14f, 1}},
  };
  std::vector<BikeTuning> out;
  int i = 0;
  for (const Row& r : rows) {
    BikeTuning t;
    t.name = "Bike_" + std::to_string(i++);
    t.topSpeed = r.topSpeed;
    t.mass = r.mass;
    // Derived, not typed in, so a change to speed, mass or drag keeps the stated top speed. The
    // last row comes to about 329,900.
    t.moveSpeed = BikeMoveSpeedFor(r.topSpeed, r.mass, t.drag);
    t.grip = r.grip;
    t.colour = r.colour;
    // The name above has already advanced i, hence the minus one: Bike_0 gets style 0.
    t.style = i - 1;
    out.push_back(std::move(t));
  }
  return out;
}

lw::Prefab BikePrefab(const BikeTuning& tuning) {
  // The tuning is copied into the builder, so the prefab outlives the caller's list and later
  // edits to that list do not reach it.
  return {tuning.name, [tuning] { return BuildBike(tuning); }};
}

std::vector<lw::Prefab> BikePrefabs(const std::vector<BikeTuning>& tunings) {
  std::vector<lw::Prefab> out;
  // Keeps the order of the tunings, which SpawnPoint relies on when it picks a template by number.
  for (const BikeTuning& t : tunings) out.push_back(BikePrefab(t));
  return out;
}

void RegisterBikePrefabs(const std::vector<BikeTuning>& tunings) {
  // Uses the same builder as BikePrefabs, so for equal tunings a bike fetched by name is built
  // just like the one in the list.
  for (const BikeTuning& t : tunings) lw::Prefabs::Register(BikePrefab(t));
}
