// The road ring, its pickups, the roadside creators and their templates.
#include "scenes/road_prefabs.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "art/looks.h"
#include "framework/light_flasher.h"
#include "framework/tags.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_registry.h"
#include "platform/render/scene_visuals.h"
#include "road/coins_movment.h"
#include "road/next_trigger.h"
#include "road/object_creator_on_scene.h"
#include "road/road_manager.h"
#include "road/spawn_point.h"

namespace {

const glm::vec4 kAsphalt{0.18f, 0.18f, 0.2f, 1};
const glm::vec4 kMarkWhite{0.92f, 0.92f, 0.88f, 1};
const glm::vec4 kEdgeGrey{0.6f, 0.6f, 0.62f, 1};
const glm::vec4 kBeaconAmber{1, 0.6f, 0.1f, 1};
const glm::vec4 kCoinGold{1.0f, 0.8f, 0.15f, 1};
const glm::vec4 kMagnetRed{0.85f, 0.1f, 0.1f, 1};

lw::GameObject* Node(const std::string& name, lw::Transform* parent, const glm::vec3& local) {
  lw::GameObject* go = lw::NewGameObject(name, parent);
  go->transform()->SetLocalPosition(local);
  return go;
}

// A visible box: a scaled child, so the parent's own scale (and its children) stay 1.
lw::GameObject* Visual(lw::GameObject* on, const std::string& mesh, const glm::vec3& size,
                       const glm::vec3& centre, const glm::vec4& color) {
  lw::GameObject* v = Node(on->name + "_Mesh", on->transform(), centre);
  v->transform()->SetLocalScale(size);
  auto* r = v->AddComponent<lw::MeshRenderer>();
  r->mesh = mesh;
  r->color = color;
  return v;
}

const art::LocationLook* LookOf(const RoadTuning& t) {
  return t.look > 0 ? &art::Look(t.look) : nullptr;
}

// Static shapes (no body): the road does not move except when the ring lays it ahead.
void Box(lw::GameObject* on, const glm::vec3& size, const glm::vec3& centre, bool trigger) {
  auto* box = on->AddComponent<lw::BoxCollider>();
  box->size = size;
  box->center = centre;
  box->isTrigger = trigger;
}
// A solid the length of a segment: one box, or boxes of colliderTileLength end to end.
// Ray casts against boxes are exact at any length, and each box is a static collider the
// physics checks every step, so whole boxes are the default.
void BoxRun(lw::GameObject* on, const RoadTuning& t, const glm::vec2& across, const glm::vec2& at) {
  const int tiles = t.colliderTileLength > 0
                        ? std::max(1, static_cast<int>(std::ceil(
                                          t.segmentLength / std::max(1.0f, t.colliderTileLength))))
                        : 1;
  const float tile = t.segmentLength / static_cast<float>(tiles);
  for (int i = 0; i < tiles; ++i) {
    Box(on, {across.x, across.y, tile}, {at.x, at.y, (static_cast<float>(i) + 0.5f) * tile}, false);
  }
}

void Sphere(lw::GameObject* on, float radius, bool trigger) {
  auto* sphere = on->AddComponent<lw::SphereCollider>();
  sphere->radius = radius;
  sphere->isTrigger = trigger;
}

// A box mesh from min to max, outward faces, in the asphalt's tint.
lw::MeshData Slab(const glm::vec3& lo, const glm::vec3& hi) {
  lw::MeshData mesh;
  const auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    for (const glm::vec3& p : {a, b, c, a, c, d}) {
      lw::Vertex v;
      v.position = p;
      v.normal = n;
      v.color = {255, 255, 255, 255};
      mesh.vertices.push_back(v);
    }
  };
  const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  quad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {0, 1, 0});   // top
  quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, {0, -1, 0});  // bottom
  quad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {0, 0, 1});   // far end
  quad({x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {0, 0, -1});  // near end
  quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {1, 0, 0});   // right
  quad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {-1, 0, 0});  // left
  return mesh;
}

lw::GameObject* MakeCoin(const RoadTuning& t, lw::Transform* parent, const glm::vec3& local) {
  lw::GameObject* coin = Node("Coin", parent, local);
  coin->tag = Tags::kCoin;
  coin->layer = Layers::kIgnoreRaycast;
  Sphere(coin, t.coinRadius, true);
  coin->AddComponent<CoinsMovment>();
  lw::GameObject* v =
      Visual(coin, "coin", glm::vec3(t.coinRadius * 2, t.coinRadius * 2, t.coinRadius * 0.3f),
             glm::vec3(0), kCoinGold);
  // Only the drawn coin turns (the trigger sphere is the same any way round, and nothing
  // reads the visual's turn): the renderer spins it, the frame turns no transform.
  v->GetComponent<lw::MeshRenderer>()->spin = {0, t.coinSpin, 0};
  return coin;
}

lw::GameObject* MakeMagnet(const RoadTuning& t, lw::Transform* parent, const glm::vec3& local) {
  lw::GameObject* magnet = Node("MagnetPickup", parent, local);
  magnet->tag = Tags::kMagnet;
  magnet->layer = Layers::kIgnoreRaycast;
  Sphere(magnet, t.magnetRadius, true);
  magnet->AddComponent<CoinsMovment>();  // brought back with its segment
  Visual(magnet, "magnet", glm::vec3(t.magnetRadius * 1.6f), glm::vec3(0), kMagnetRed);
  return magnet;
}

// One segment: asphalt on the root (its mesh gives the ring its length), lane marks, the
// two edges and the coin rows and magnet pickups. Returns the pickups.
std::vector<CoinsMovment*> BuildSegment(const RoadTuning& t, lw::GameObject* root) {
  const float half = RoadHalfWidth(t);
  const float L = t.segmentLength;
  const art::LocationLook* look = LookOf(t);
  auto* asphalt = root->AddComponent<lw::MeshRenderer>();
  asphalt->mesh = RoadSegmentMesh(t);
  asphalt->color = look ? look->asphalt : kAsphalt;
  BoxRun(root, t, {2 * (half + t.edgeThickness), t.asphaltThickness}, {0, -t.asphaltThickness / 2});

  const std::vector<float> lanes = LaneCentres(t);
  for (std::size_t i = 0; i + 1 < lanes.size(); ++i) {
    lw::GameObject* mark = Node("LaneMark_" + std::to_string(i), root->transform(),
                                {(lanes[i] + lanes[i + 1]) / 2, 0, 0});
    Visual(mark, "lane_mark", {t.laneMarkWidth, 0.02f, L}, {0, 0.01f, L / 2}, kMarkWhite);
  }
  std::vector<lw::Light*> beaconLights[2];  // left, right
  for (int side : {-1, 1}) {
    lw::GameObject* edge = Node(side < 0 ? "EdgeLeft" : "EdgeRight", root->transform(),
                                {side * (half + t.edgeThickness / 2), 0, 0});
    edge->tag = Tags::kBoundary;
    BoxRun(edge, t, {t.edgeThickness, t.edgeHeight}, {0, t.edgeHeight / 2});
    Visual(edge, "road_edge", {t.edgeThickness, t.edgeHeight, L}, {0, t.edgeHeight / 2, L / 2},
           look ? look->roadEdge : kEdgeGrey);
    // Warning lights on the barrier where the look has them (no colliders: looks only).
    for (float z = 20; look && look->flashingLights && t.beaconSpacing > 0 && z < L;
         z += t.beaconSpacing) {
      lw::GameObject* beacon =
          Visual(edge, "beacon", {0.5f, 1.4f, 0.5f}, {0, t.edgeHeight + 0.7f, z}, kBeaconAmber);
      lw::GameObject* glow =
          Node("BeaconLight", edge->transform(), beacon->transform()->localPosition());
      auto* light = glow->AddComponent<lw::Light>();
      light->type = lw::LightType::Point;
      light->color = kBeaconAmber;
      light->range = t.beaconLightRange;
      light->intensity = 0;  // dark until its flasher's first turn
      beaconLights[side < 0 ? 0 : 1].push_back(light);
    }
  }
  // The two beacons across the road from each other take turns.
  for (std::size_t i = 0; i < beaconLights[0].size() && i < beaconLights[1].size(); ++i) {
    auto* flasher = beaconLights[0][i]->gameObject()->AddComponent<LightFlasher>();
    flasher->t1 = t.beaconFlashSeconds;
    flasher->t2 = t.beaconFlashSeconds;
    flasher->l1 = beaconLights[0][i];
    flasher->l2 = beaconLights[1][i];
  }

  std::vector<CoinsMovment*> pickups;
  const float rowLength = static_cast<float>(std::max(0, t.coinsPerRow - 1)) * t.coinSpacing;
  // Rows begin past the trigger and end a little before the segment does.
  const float firstRow = t.triggerOffset + t.triggerDepth;
  std::vector<float> rowStarts;
  for (float z = firstRow; z + rowLength <= L - 5 && t.coinRowGap > 0; z += t.coinRowGap) {
    rowStarts.push_back(z);
  }
  for (float z : rowStarts) {
    const float x = lanes[static_cast<std::size_t>(lw::Random::Range(0, t.laneCount))];
    for (int c = 0; c < t.coinsPerRow; ++c) {
      lw::GameObject* coin = MakeCoin(t, root->transform(),
                                      {x, t.coinHeight, z + static_cast<float>(c) * t.coinSpacing});
      pickups.push_back(coin->GetComponent<CoinsMovment>());
    }
  }
  // Magnets in the gaps after rows (where a gap fits inside the segment), in a lane of
  // their own choosing.
  std::vector<float> gaps;
  for (float z : rowStarts) {
    const float mid = z + rowLength + (t.coinRowGap - rowLength) / 2;
    if (mid <= L - 5) gaps.push_back(mid);
  }
  for (int m = 0; m < t.magnetsPerSegment && !gaps.empty(); ++m) {
    const float z =
        gaps[static_cast<std::size_t>(lw::Random::Range(0, static_cast<int>(gaps.size())))];
    const float x = lanes[static_cast<std::size_t>(lw::Random::Range(0, t.laneCount))];
    pickups.push_back(
        MakeMagnet(t, root->transform(), {x, t.coinHeight, z})->GetComponent<CoinsMovment>());
  }
  return pickups;
}

struct Shape {
  std::string mesh;
  glm::vec3 size;
  glm::vec4 color;
};

// A roadside template: the shape standing on the ground, `gapAfter` of space before the
// "End" child, and a static collider when `solid`.
lw::Prefab Roadside(const std::string& name, const Shape& s, float gapAfter, bool solid) {
  return lw::Prefab{name, [name, s, gapAfter, solid] {
                      lw::GameObject* root = lw::NewGameObject(name);
                      const glm::vec3 centre{0, s.size.y / 2, s.size.z / 2};
                      Visual(root, s.mesh, s.size, centre, s.color);
                      if (solid) Box(root, s.size, centre, false);
                      Node("End", root->transform(), {0, 0, s.size.z + gapAfter});
                      return root;
                    }};
}

ObjectCreatorOnScene* MakeCreator(const std::string& name, const glm::vec3& cursorAt,
                                  const RoadTuning& t) {
  lw::GameObject* cursor = lw::NewGameObject(name + "Cursor");
  cursor->transform()->SetPosition(cursorAt);
  auto* c = lw::NewGameObject(name, cursor->transform())->AddComponent<ObjectCreatorOnScene>();
  c->ObjectName = name;
  c->SwitchObjectTime = t.switchObjectTime;
  return c;
}

}  // namespace

float RoadHalfWidth(const RoadTuning& t) {
  return static_cast<float>(t.laneCount) * t.laneWidth / 2 + t.shoulderWidth;
}

std::vector<float> LaneCentres(const RoadTuning& t) {
  std::vector<float> out;
  for (int i = 0; i < t.laneCount; ++i) {
    out.push_back((static_cast<float>(i) - static_cast<float>(t.laneCount - 1) / 2) * t.laneWidth);
  }
  return out;
}

std::string RoadSegmentMesh(const RoadTuning& t) {
  const auto whole = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 100))); };
  return "road_segment_" + whole(2 * (RoadHalfWidth(t) + t.edgeThickness)) + "x" +
         whole(t.segmentLength);
}

RoadRing BuildRoadRing(const RoadTuning& t) {
  lw::Engine& engine = lw::Engine::current();
  engine.BeginBuild();
  const float outer = RoadHalfWidth(t) + t.edgeThickness;
  // The ring measures a segment by its mesh; where the art has not made one (headless
  // tests), a plain slab of the same size stands in.
  if (!lw::MeshLibrary::Has(RoadSegmentMesh(t))) {
    lw::MeshLibrary::Register(RoadSegmentMesh(t),
                              Slab({-outer, -t.asphaltThickness, 0}, {outer, 0, t.segmentLength}));
  }

  RoadRing ring;
  ring.manager = lw::NewGameObject("RoadManager")->AddComponent<RoadManager>();
  const int n = std::max(1, t.segmentCount);
  for (int k = 0; k < n; ++k) {
    lw::GameObject* seg = lw::NewGameObject("RoadSegment_" + std::to_string(k));
    seg->transform()->SetPosition({0, 0, t.startZ + static_cast<float>(k) * t.segmentLength});
    ring.pickups.push_back(BuildSegment(t, seg));
    ring.segments.push_back(seg);
  }
  // The ring's order starts with the segment that follows segment 0: the first lap only
  // re-lays segments where they already are, after that each pass lays the one behind.
  std::vector<lw::Ref<lw::GameObject>> order;
  for (int k = 1; k <= n; ++k) order.emplace_back(ring.segments[static_cast<std::size_t>(k % n)]);
  for (int k = 0; k < n; ++k) {
    lw::GameObject* seg = ring.segments[static_cast<std::size_t>(k)];
    lw::GameObject* go = Node("NextTrigger", seg->transform(), {0, 0, t.triggerOffset});
    go->layer = Layers::kIgnoreRaycast;
    Box(go, {2 * outer, 12, t.triggerDepth}, {0, 6, 0}, true);
    auto* trigger = go->AddComponent<NextTrigger>();
    trigger->roadGOs = order;
    trigger->root = seg;
    for (CoinsMovment* c : ring.pickups[static_cast<std::size_t>((k + 1) % n)]) {
      trigger->coinMove.emplace_back(c);
    }
    ring.triggers.push_back(trigger);
  }
  engine.EndBuild();
  return ring;
}

lw::Prefab CoinPrefab(const RoadTuning& t) {
  return {"Coin", [t] { return MakeCoin(t, nullptr, glm::vec3(0)); }};
}

lw::Prefab MagnetPickupPrefab(const RoadTuning& t) {
  return {"MagnetPickup", [t] { return MakeMagnet(t, nullptr, glm::vec3(0)); }};
}

std::vector<lw::Prefab> SceneryPrefabs(const RoadTuning& t, bool hard) {
  // Easy: low houses and trees; hard: tall blocks that close the view in.
  const std::vector<Shape> easy{{"house", {12, 7, 14}, {0.8f, 0.7f, 0.55f, 1}},
                                {"tree", {4, 9, 4}, {0.2f, 0.5f, 0.2f, 1}},
                                {"lamp_post", {0.4f, 8, 0.4f}, {0.5f, 0.5f, 0.5f, 1}},
                                {"shed", {8, 4, 10}, {0.6f, 0.4f, 0.3f, 1}},
                                {"tree_tall", {5, 14, 5}, {0.15f, 0.4f, 0.18f, 1}},
                                {"bush", {3, 2, 3}, {0.3f, 0.55f, 0.25f, 1}},
                                {"kiosk", {5, 4, 6}, {0.9f, 0.85f, 0.3f, 1}},
                                {"fence", {0.3f, 1.5f, 20}, {0.55f, 0.45f, 0.35f, 1}}};
  const std::vector<Shape> tall{{"tower", {16, 40, 16}, {0.5f, 0.55f, 0.6f, 1}},
                                {"block", {20, 25, 24}, {0.65f, 0.6f, 0.55f, 1}},
                                {"warehouse", {24, 10, 30}, {0.45f, 0.45f, 0.5f, 1}},
                                {"silo", {8, 20, 8}, {0.7f, 0.7f, 0.7f, 1}}};
  std::vector<Shape> looked;
  if (const art::LocationLook* look = LookOf(t); look && !look->scenery.empty()) {
    // The look's props, most common first; the hard set is its buildings and tall trees
    // made bigger, so the view still closes in. Mountains stand too far out for a chain.
    int n = 0;
    for (const std::string& mesh : look->scenery) {
      if (mesh == "mountain") continue;
      glm::vec3 size = art::PropSize(mesh);
      if (hard) size *= glm::vec3(1.6f, 2.2f, 1.6f);
      looked.push_back({mesh, size, art::PropColor(*look, mesh, n++)});
    }
  }
  const std::vector<Shape>& shapes = !looked.empty() ? looked : hard ? tall : easy;
  std::vector<lw::Prefab> out;
  const int kinds = hard ? static_cast<int>(std::min<std::size_t>(shapes.size(), 4))
                         : std::max(1, t.sceneryKinds);
  for (int i = 0; i < kinds; ++i) {
    const Shape& s = shapes[static_cast<std::size_t>(i) % shapes.size()];
    out.push_back(Roadside((hard ? "SceneryHard_" : "Scenery_") + std::to_string(i), s, 4, false));
  }
  return out;
}

std::vector<lw::Prefab> ObstaclePrefabs(const RoadTuning& t, bool hard) {
  const std::vector<Shape> easy{{"barrier", {6, 1.2f, 1}, {0.9f, 0.9f, 0.9f, 1}},
                                {"rock", {4, 3, 4}, {0.45f, 0.42f, 0.4f, 1}},
                                {"billboard", {10, 6, 0.5f}, {0.95f, 0.6f, 0.2f, 1}},
                                {"cone_row", {0.6f, 0.8f, 12}, {1.0f, 0.45f, 0.1f, 1}},
                                {"crate", {2, 2, 2}, {0.6f, 0.45f, 0.25f, 1}},
                                {"sign", {2, 4, 0.3f}, {0.2f, 0.4f, 0.9f, 1}}};
  const std::vector<Shape> big{{"container", {6, 6, 12}, {0.2f, 0.45f, 0.7f, 1}},
                               {"wreck", {5, 2, 9}, {0.4f, 0.2f, 0.2f, 1}},
                               {"digger", {6, 5, 8}, {0.95f, 0.75f, 0.1f, 1}}};
  const std::vector<Shape>& shapes = hard ? big : easy;
  std::vector<lw::Prefab> out;
  const int kinds = hard ? static_cast<int>(big.size()) : std::max(1, t.obstacleKinds);
  for (int i = 0; i < kinds; ++i) {
    const Shape& s = shapes[static_cast<std::size_t>(i) % shapes.size()];
    out.push_back(Roadside((hard ? "ObstacleHard_" : "Obstacle_") + std::to_string(i), s, 0, true));
  }
  return out;
}

RoadsideCreators BuildRoadsideCreators(const RoadTuning& t) {
  lw::Engine& engine = lw::Engine::current();
  engine.BeginBuild();
  const float sceneryX = RoadHalfWidth(t) + t.edgeThickness + t.sceneryGap;
  RoadsideCreators out;

  // Left: pieces end to end with random gaps, drawn from a pool.
  ObjectCreatorOnScene* left = MakeCreator("SceneryLeft", {-sceneryX, 0, t.startZ}, t);
  left->EasyObjects = SceneryPrefabs(t, false);
  left->HardObjects = SceneryPrefabs(t, true);
  left->SelectedGenType = Generationtype::poolBased;
  left->currentSelection = ReferencePoint::EndObjectPosition;
  // Only the gaps vary: a random x would add up along the chain and walk it off sideways.
  left->RandomizeLastValueForZ_positive = 15;
  left->DistanceToCreate = 5;  // shorter than a piece, so the chain keeps up at speed
  left->DistanceToStopCreating = t.sceneryAhead;
  left->CreateObjectsOnStartCount = 6;
  out.leftScenery = left;

  // Right: the same templates at a fixed spacing; the pool (kinds - 1 copies) must reach
  // from behind the rider to the chain's lead, so the lead is kept within the pool's span.
  const float spacing = 40;
  ObjectCreatorOnScene* right = MakeCreator("SceneryRight", {sceneryX, 0, t.startZ}, t);
  right->EasyObjects = SceneryPrefabs(t, false);
  right->HardObjects = SceneryPrefabs(t, true);
  right->SelectedGenType = Generationtype::poolBased;
  right->currentSelection = ReferencePoint::lastObjectPostion;
  right->OffsetPosition_Z = spacing;
  right->DistanceToCreate = 5;
  right->DistanceToStopCreating = std::min(
      t.sceneryAhead, 0.75f * spacing * static_cast<float>(std::max(1, t.sceneryKinds - 1)));
  right->CreateObjectsOnStartCount = 6;
  out.rightScenery = right;

  // Obstacles: a pooled one on the left, fresh copies 90 to either side of it.
  ObjectCreatorOnScene* obstacles = MakeCreator("Obstacles", {0, 0, 0}, t);
  obstacles->EasyObjects = ObstaclePrefabs(t, false);
  obstacles->HardObjects = ObstaclePrefabs(t, true);
  obstacles->SelectedGenType = Generationtype::poolBased;
  obstacles->currentSelection = ReferencePoint::FromPlayer;
  obstacles->OffsetPosition_X = -t.obstacleSide;
  obstacles->OffsetPosition_Z = t.obstacleAhead;
  obstacles->RandomizeLastValueForX_negative = -3;
  obstacles->RandomizeLastValueForX_positive = 3;
  obstacles->RandomizeLastValueForZ_positive = 40;
  obstacles->DistanceToCreate = t.obstacleEvery;
  // Fresh copies must outlive the ride up to them: obstacleAhead / obstacleEvery
  // placements of two copies each, and some.
  obstacles->DestroyCountLimit =
      2 * (static_cast<int>(std::ceil(t.obstacleAhead / std::max(1.0f, t.obstacleEvery))) + 2);
  obstacles->CreateObjectsOnStartCount = 1;
  out.obstacles = obstacles;

  engine.EndBuild();
  return out;
}

SpawnPoint* BuildSpawnPoint(std::vector<lw::Prefab> cars, const glm::vec3& position) {
  lw::Engine& engine = lw::Engine::current();
  engine.BeginBuild();
  lw::GameObject* go = lw::NewGameObject("SpawnPoint");
  go->transform()->SetPosition(position);
  auto* spawn = go->AddComponent<SpawnPoint>();
  spawn->cars = std::move(cars);
  engine.EndBuild();
  return spawn;
}

void RegisterRoadPrefabs(const RoadTuning& t) {
  lw::Prefabs::Register(CoinPrefab(t));
  lw::Prefabs::Register(MagnetPickupPrefab(t));
  for (bool hard : {false, true}) {
    for (auto& p : SceneryPrefabs(t, hard)) lw::Prefabs::Register(std::move(p));
    for (auto& p : ObstaclePrefabs(t, hard)) lw::Prefabs::Register(std::move(p));
  }
}
