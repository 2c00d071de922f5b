/*
 * Builds a repeatable stretch of road with scenery, traffic and a rider, either as a still world
 * or as a scene in motion. One world builder applies the location's look and passes a single dice
 * through road, scenery and traffic in that order, so a draw added in one stage changes the stages
 * after it. Traffic comes back as a list of movers, which the still version drops. The scene
 * version adds the rider to that list and hands it to one behaviour that moves everything along
 * +z, while camera and weather hang under the rider.
 */
#include "art/showcase.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "art/art.h"
#include "art/bike_visual.h"
#include "art/looks.h"
#include "framework/tags.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/image_effect.h"
#include "platform/render/scene_visuals.h"

namespace art {
namespace {

// The road as the ride scenes lay it out by default: four 4-unit lanes, 1.5 shoulders,
// 0.8 edges, 1200-unit segments from z = -20.
constexpr float kLane = 4;
// Half the width between the edges, two lanes and a shoulder: 2 * 4 + 1.5 = 9.5.
constexpr float kHalf = 2 * kLane + 1.5f;
constexpr float kEdge = 0.8f;
constexpr float kSegment = 1200;
constexpr float kStartZ = -20;

struct Mover {
  lw::Ref<lw::Transform> transform;
  float speed = 0;
};

// Rides everything it holds along +z at its own speed, on the game clock.
class ShowcaseRide : public lw::Behaviour {
 public:
  std::vector<Mover> movers;

 protected:
  void Update() override {
    const float dt = lw::Time::deltaTime();
    for (Mover& m : movers) {
      // World space keeps the motion along the road whatever way the object faces. An empty
      // reference is skipped and the rest still move.
      if (m.transform) m.transform->Translate({0, 0, m.speed * dt}, lw::Space::World);
    }
  }
};

// Deterministic choices without touching the game's random source.
struct Dice {
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // The low bits of such a generator repeat soonest, so the top 24 are used. A float holds 24
    // bits exactly, so the largest result is 16777215 / 16777216, still below 1.
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  // Picks 0 to n - 1, so n must be at least 1. With n = 4 a draw of 0.6 gives 2.4 and then 2; the
  // clamp caps the result at the last index.
  int Below(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }
};

// Returns an unscaled root at `at`, with the mesh on a child scaled to `size` and raised by half
// its height: a bus 3.2 high has its visual at y = 1.6. With the scale kept off the root, callers
// can hang more children on it with offsets in world units, as the lamp light does.
lw::GameObject* Prop(const std::string& name, const std::string& mesh, glm::vec3 size, glm::vec3 at,
                     glm::vec4 color, lw::Transform* parent = nullptr) {
  lw::GameObject* root = lw::NewGameObject(name, parent);
  root->transform()->SetLocalPosition(at);
  lw::GameObject* visual = lw::NewGameObject(name + "_Mesh", root->transform());
  visual->transform()->SetLocalPosition({0, size.y / 2, 0});
  visual->transform()->SetLocalScale(size);
  auto* r = visual->AddComponent<lw::MeshRenderer>();
  r->mesh = mesh;
  r->color = color;
  return root;
}

// Lays four segments end to end from z = -20 to 4780. Marks, edges, beacons and coins are children
// of their segment, so their z runs from 0 to 1200 within it. At the default 28 units per second
// the rider reaches the end after about 170 seconds.
void BuildRoad(const LocationLook& look, Dice& dice, lw::Transform* root) {
  const float outer = kHalf + kEdge;
  // The mesh name carries the size in hundredths of a unit: 2 * (9.5 + 0.8) = 20.6 wide and 1200
  // long gives "road_segment_2060x120000". The width is rounded because a float product just under
  // 2060 would be cut to 2059 by a plain cast.
  const std::string segmentMesh = "road_segment_" +
                                  std::to_string(static_cast<int>(std::lround(2 * outer * 100))) +
                                  "x" + std::to_string(static_cast<int>(kSegment * 100));
  for (int k = 0; k < 4; ++k) {
    lw::GameObject* seg = lw::NewGameObject("RoadSegment_" + std::to_string(k), root);
    seg->transform()->SetPosition({0, 0, kStartZ + static_cast<float>(k) * kSegment});
    auto* asphalt = seg->AddComponent<lw::MeshRenderer>();
    asphalt->mesh = segmentMesh;
    asphalt->color = look.asphalt;
    for (int i = 0; i < 3; ++i) {
      lw::GameObject* mark = lw::NewGameObject("LaneMark", seg->transform());
      // Three marks part the four lanes, at x = -4, 0 and 4. Each is one box stretched over the
      // whole segment, hence centred at half its length.
      mark->transform()->SetLocalPosition(
          {(static_cast<float>(i) - 1) * kLane, 0.01f, kSegment / 2});
      mark->transform()->SetLocalScale({0.15f, 0.02f, kSegment});
      mark->AddComponent<lw::MeshRenderer>()->mesh = "lane_mark";
    }
    for (float side : {-1.0f, 1.0f}) {
      lw::GameObject* edge = lw::NewGameObject("Edge", seg->transform());
      // Centred at 9.5 + 0.4 = 9.9, an edge fills 9.5 to 10.3 and ends flush with the slab.
      edge->transform()->SetLocalPosition({side * (kHalf + kEdge / 2), 0.6f, kSegment / 2});
      edge->transform()->SetLocalScale({kEdge, 1.2f, kSegment});
      auto* r = edge->AddComponent<lw::MeshRenderer>();
      r->mesh = "road_edge";
      r->color = look.roadEdge;
    }
    // Warning lights on the barriers, where the look has them.
    for (float z = 20; look.flashingLights && z < kSegment; z += 45) {
      for (float side : {-1.0f, 1.0f}) {
        lw::GameObject* beacon = lw::NewGameObject("Beacon", seg->transform());
        beacon->transform()->SetLocalPosition({side * (kHalf + kEdge / 2), 1.2f + 0.35f, z});
        beacon->transform()->SetLocalScale({0.25f, 0.7f, 0.25f});
        beacon->AddComponent<lw::MeshRenderer>()->mesh = "beacon";
      }
    }
    // Coin rows in random lanes.
    for (float z = 60; z < kSegment - 40; z += 150) {
      const float x = (static_cast<float>(dice.Below(4)) - 1.5f) * kLane;
      for (int c = 0; c < 8; ++c) {
        lw::GameObject* coin = lw::NewGameObject("Coin", seg->transform());
        // Eight coins 6 apart span 42 units, so the last row, starting at 1110, ends at 1152,
        // inside the segment.
        coin->transform()->SetLocalPosition({x, 1, z + static_cast<float>(c) * 6});
        coin->transform()->SetLocalScale({1, 1, 0.15f});
        coin->transform()->SetLocalEulerAngles({0, static_cast<float>(c) * 25.0f, 0});
        auto* r = coin->AddComponent<lw::MeshRenderer>();
        r->mesh = "coin";
        r->color = {1.0f, 0.8f, 0.15f, 1};
      }
    }
  }
}

// Walks each side of the road on its own, placing props one after another until `length`. Two
// picks out of three come from the first two entries of look.scenery, which must therefore exist;
// the third draws from the whole list.
void BuildScenery(const LocationLook& look, Dice& dice, float length, lw::Transform* root) {
  const float edge = kHalf + kEdge + 8;
  for (float side : {-1.0f, 1.0f}) {
    float z = kStartZ;
    int n = 0;
    while (z < length) {
      const std::string& mesh = look.scenery[static_cast<std::size_t>(
          n % 3 == 2 ? dice.Below(static_cast<int>(look.scenery.size())) : dice.Below(2))];
      const glm::vec3 size = PropSize(mesh);
      // Half the prop's width is added so that its near side, before any turn, stays at least 18.3
      // from the road's middle. Mountains stand another 140 back.
      const float x = side * (edge + size.x / 2 + dice.Next() * 6 + (mesh == "mountain" ? 140 : 0));
      lw::GameObject* prop = Prop("Scenery", mesh, size, {x, 0, z + size.z / 2},
                                  PropColor(look, mesh, dice.Below(16)), root);
      prop->transform()->SetEulerAngles(
          {0, mesh == "rock" || mesh == "tree" ? dice.Next() * 360 : 0, 0});
      if (mesh == "lamp_post" && z < 400) {
        lw::GameObject* lamp = lw::NewGameObject("LampLight", prop->transform());
        // -side points back towards the road. This holds because lamp posts are not among the
        // props given a random turn above.
        lamp->transform()->SetLocalPosition({-side * 1.5f, 7.2f, 0});
        auto* light = lamp->AddComponent<lw::Light>();
        light->type = lw::LightType::Point;
        light->color = {1.0f, 0.75f, 0.4f, 1};
        light->intensity = look.settings.windowGlow > 0.5f ? 1.4f : 0.3f;
        light->range = 22;
      }
      // The gap after a prop is 6 to 20 units on top of its own depth.
      z += size.z + 6 + dice.Next() * 14;
      ++n;
    }
  }
}

// Places the vehicles and returns them with their speeds, without moving them. They stand 24 apart
// with up to 10 of random shift, so neighbouring centres start at least 14 apart, more than the
// 10.5 that a truck and a bus need nose to tail.
std::vector<Mover> BuildTraffic(const LocationLook& look, int count, Dice& dice,
                                lw::Transform* root) {
  struct Kind {
    const char* mesh;
    glm::vec3 size;
    float speed;
  };
  const Kind kinds[] = {
      {"car_sedan", {1.9f, 1.45f, 4.5f}, 20}, {"car_hatchback", {1.8f, 1.5f, 4.0f}, 18},
      {"van", {2.1f, 2.3f, 5.3f}, 16},        {"truck", {2.5f, 3.4f, 9.0f}, 13},
      {"bus", {2.6f, 3.2f, 12.0f}, 12},       {"pickup", {2.0f, 1.8f, 5.2f}, 17}};
  std::vector<Mover> movers;
  for (int i = 0; i < count; ++i) {
    // The 6 must match the number of entries in `kinds`.
    const Kind& k = kinds[i % 6];
    int lane = (i * 3 + dice.Below(2)) % 4;
    const float z = 18 + static_cast<float>(i) * 24 + dice.Next() * 10;
    if (z < 80 && lane == 2) lane = 3;  // the bike's lane is clear ahead of it at the start
    const glm::vec3 at((static_cast<float>(lane) - 1.5f) * kLane, 0.05f, z);
    lw::GameObject* v = Prop("Traffic_" + std::to_string(i), k.mesh, k.size, at,
                             TrafficColor(look, i * 5 + 1), root);
    movers.push_back({v->transform(), k.speed});
  }
  return movers;
}

// Hangs the rig above and behind `follow` as its child, so it rides along without code of its own.
lw::GameObject* BuildRig(const ShowcaseOptions& o, lw::Transform* follow) {
  lw::GameObject* rig = lw::NewGameObject("CameraRig", follow);
  rig->transform()->SetLocalPosition({0, 2.4f, -6.5f});
  rig->transform()->SetLocalEulerAngles({9, 0, 0});
  auto addCamera = [&](const std::string& name, float x, lw::Rect rect) {
    lw::GameObject* go = lw::NewGameObject(name, rig->transform());
    go->tag = Tags::kMainCamera;
    go->transform()->SetLocalPosition({x, 0, 0});
    auto* cam = go->AddComponent<lw::Camera>();
    cam->fieldOfView = 62;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 1500;
    cam->rect = rect;
    return go;
  };
  if (!o.vr) {
    addCamera("Camera", 0, {});
  } else {
    std::shared_ptr<lw::Material> lens = lw::MakeLensCorrectionMaterial();
    const float halfEye = 0.032f;  // half a typical interpupillary distance
    lw::GameObject* left = addCamera("LeftEye", -halfEye, {0, 0, 0.5f, 1});
    lw::GameObject* right = addCamera("RightEye", halfEye, {0.5f, 0, 0.5f, 1});
    left->GetComponent<lw::Camera>()->fieldOfView = 80;
    right->GetComponent<lw::Camera>()->fieldOfView = 80;
    right->GetComponent<lw::Camera>()->depth = 1;
    left->AddComponent<lw::MaterialEffect>()->material = lens;
    right->AddComponent<lw::MaterialEffect>()->material = lens;
  }
  return rig;
}

// The world without camera, weather or motion; the movers it made go to `movers`.
lw::GameObject* BuildWorld(const ShowcaseOptions& options, lw::Transform* root,
                           std::vector<Mover>& movers) {
  RegisterArt();
  const LocationLook& look = Look(options.location);
  ApplyLook(look);
  // The seed depends on the location alone. Traffic draws last, so a different sceneryLength also
  // changes where the vehicles stand.
  Dice dice{static_cast<std::uint32_t>(options.location * 7919 + 17)};
  BuildSun(look)->transform()->SetParent(root);
  BuildRoad(look, dice, root);
  BuildScenery(look, dice, options.sceneryLength, root);
  movers = BuildTraffic(look, options.vehicles, dice, root);

  lw::GameObject* rider = lw::NewGameObject("Player", root);
  rider->tag = Tags::kPlayer;
  // x = 2 is the centre of lane 2, the one BuildTraffic keeps free near the start.
  rider->transform()->SetPosition({2, 0, 0});
  lw::GameObject* bike = BuildBikeVisual(options.bike, rider->transform());
  auto* throttle = bike->AddComponent<lw::Animation>();
  throttle->AddClip("Throttle", 1.2f, lw::WrapMode::Loop);
  throttle->Play("Throttle");
  bike->AddComponent<lw::Animator>();
  return rider;
}

}  // namespace

lw::GameObject* BuildShowcaseWorld(const ShowcaseOptions& options, lw::Transform* root) {
  std::vector<Mover> movers;
  return BuildWorld(options, root, movers);
}

lw::SceneDef ShowcaseScene(const ShowcaseOptions& options, std::string name) {
  // Both lambdas copy the options, because the scene can be built after this call has returned and
  // the step can outlive the lambda that made it.
  return {std::move(name), [options] {
            return std::vector<lw::SceneStep>{[options] {
              std::vector<Mover> movers;
              lw::Transform* rider = BuildWorld(options, nullptr, movers)->transform();
              BuildRig(options, rider);
              if (options.weather) {
                if (lw::GameObject* w = BuildWeather(Look(options.location), rider)) {
                  w->transform()->SetLocalPosition({0, 12, 30});
                }
              }
              // Moving the rider also carries its children, the camera rig and the weather.
              // Listing those here too would move them twice.
              movers.push_back({rider, options.speed});
              lw::NewGameObject("ShowcaseRide")->AddComponent<ShowcaseRide>()->movers =
                  std::move(movers);
            }};
          }};
}

}  // namespace art
