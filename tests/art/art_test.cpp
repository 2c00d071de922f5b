// The art made by code: every mesh is whole and sized as its users expect, the road family
// reads its sizes from the name, the six bikes differ and carry the parts the poses move,
// the four looks are told apart, and the showcase names only meshes that exist.
#include "art/art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "art/bike_visual.h"
#include "art/looks.h"
#include "art/mesh_builder.h"
#include "art/showcase.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_registry.h"
#include "platform/render/particle_look.h"
#include "platform/render/pose.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/sprite_registry.h"
#include "testkit/test_world.h"

namespace {

using lw::MeshData;
using lw::MeshLibrary;

// Every triangle's winding agrees with its normal, and normals are unit length.
void ExpectWhole(const MeshData& m, const std::string& name) {
  // A fatal assertion leaves only this helper, so the calling test goes on to its next statement
  // after a failure here.
  ASSERT_FALSE(m.vertices.empty()) << name;
  // Meshes are plain triangle lists, three vertices to a triangle with no index buffer. The loop
  // below reads i + 1 and i + 2, so a count that is not a multiple of three would run past the
  // end.
  ASSERT_EQ(m.vertices.size() % 3, 0u) << name;
  int wrong = 0;
  for (std::size_t i = 0; i < m.vertices.size(); i += 3) {
    const auto& a = m.vertices[i];
    // The cross product of two edges points out of the side from which the corners run
    // counter-clockwise, so its direction tells the winding.
    const glm::vec3 n = glm::cross(m.vertices[i + 1].position - a.position,
                                   m.vertices[i + 2].position - a.position);
    // A triangle with no area has no direction to compare, and normalizing its zero vector would
    // divide by zero.
    if (glm::length(n) < 1e-9f) continue;
    // The limit is a cosine: 0.5 allows a smoothed normal to lean up to 60 degrees from the flat
    // face. The first corner's normal speaks for the whole triangle.
    wrong += glm::dot(glm::normalize(n), a.normal) < 0.5f;
    EXPECT_NEAR(glm::length(a.normal), 1, 1e-3) << name;
  }
  EXPECT_EQ(wrong, 0) << name << ": faces wound against their normals would be culled";
}

TEST(ArtMeshes, PropsAreWholeAndFillTheUnitCube) {
  art::RegisterArt();
  const std::vector<std::string> names = art::PropMeshNames();
  // These names are a required minimum. The list may hold more, and the loop after this one
  // measures all that it holds.
  for (const char* want :
       {"lane_mark", "road_edge", "coin",      "magnet",    "car",        "car_hatchback",
        "pickup",    "van",       "truck",     "bus",       "bike_sport", "bike_scooter",
        "house",     "tree",      "tree_tall", "lamp_post", "tower",      "rock",
        "barrier",   "billboard", "cone_row",  "crate",     "sign",       "container",
        "wreck",     "digger",    "cactus",    "snow_pine"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
  }
  for (const std::string& name : names) {
    const MeshData* m = MeshLibrary::Find(name);
    ASSERT_NE(m, nullptr) << name;
    ExpectWhole(*m, name);
    // Both ends are checked on each axis, so a mesh must be centred on the origin and exactly one
    // unit long in x, y and z, whatever the real proportions of the thing it shows.
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(m->min[axis], -0.5f, 1e-4) << name << " axis " << axis;
      EXPECT_NEAR(m->max[axis], 0.5f, 1e-4) << name << " axis " << axis;
    }
  }
  for (const char* texture : {"asphalt", "facade", "crate_wood", "corrugated"}) {
    EXPECT_NE(lw::TextureLibrary::Find(texture), nullptr) << texture;
  }
}

// Far off, traffic and coins are drawn through coarse stand-ins: much lighter, inside the
// full mesh's bounds, wound like it, and painted only with its own paints.
TEST(ArtMeshes, StandInsAreLightInsideTheirMeshAndKeepItsPaints) {
  art::RegisterArt();
  for (const char* name :
       {"car", "car_sedan", "car_hatchback", "pickup", "van", "truck", "bus", "coin"}) {
    SCOPED_TRACE(name);
    const MeshData* mesh = MeshLibrary::Find(name);
    const MeshData* far = MeshLibrary::Find(name + std::string(lw::kFarMeshSuffix));
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(far, nullptr);
    ExpectWhole(*far, std::string(name) + " far");
    EXPECT_LE(far->triangleCount() * 4, mesh->triangleCount());
    std::set<std::tuple<int, int, int, int, float>> paints;
    for (const lw::Vertex& v : mesh->vertices)
      paints.emplace(v.color.x, v.color.y, v.color.z, v.color.w, v.surface);
    for (const lw::Vertex& v : far->vertices) {
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_GE(v.position[axis], mesh->min[axis] - 1e-4f);
        EXPECT_LE(v.position[axis], mesh->max[axis] + 1e-4f);
      }
      // The braces widen the channels to int, which gives the tuple the same type as the set's
      // entries.
      EXPECT_TRUE(paints.count(std::make_tuple(int{v.color.x}, int{v.color.y}, int{v.color.z},
                                               int{v.color.w}, v.surface)));
    }
  }
  const auto props = art::PropMeshNames();
  EXPECT_EQ(std::count_if(props.begin(), props.end(),
                          [](const std::string& n) { return n.ends_with(lw::kFarMeshSuffix); }),
            0)
      << "stand-ins are not props of their own";
}

TEST(ArtMeshes, AClusteredStandInDropsWhatFitsInOneCellAndKeepsTheShape) {
  art::MeshBuilder b;
  b.Box({0, 0, 0}, {2, 2, 2}, art::Fixed(1, 0, 0));
  // The speck sits entirely in the cell of the box's corner at positive x, y and z. Its vertices
  // all merge into one point there, so its triangles lose their area.
  b.Box({0.9f, 0.9f, 0.9f}, {0.05f, 0.05f, 0.05f}, art::Fixed(0, 1, 0));  // a speck
  const MeshData mesh = b.Build();
  const MeshData far = art::ClusteredStandIn(mesh, {2, 2, 2});
  ExpectWhole(far, "box");
  // Twelve is six faces of two triangles each: with two cells per axis, the box's eight corners
  // each keep a cell of their own.
  EXPECT_EQ(far.triangleCount(), 12u) << "the speck is gone, the box's faces stay";
  // The box is painted pure red and the speck pure green, so any green left over would come from
  // the speck.
  for (const lw::Vertex& v : far.vertices) EXPECT_EQ(v.color.y, 0) << "no speck paint";
  // The corners moved to their cells' means, inside the box.
  EXPECT_GT(far.max.x, 0.8f);
  // The speck's vertices count in the mean of the corner they share, pulling it from 1 towards
  // 0.9. That is why the test takes a range and not exactly 1.
  EXPECT_LE(far.max.x, 1.0f + 1e-5f);
  // One cell: everything collapses.
  EXPECT_EQ(art::ClusteredStandIn(mesh, {1, 1, 1}).triangleCount(), 0u);
}

// Sprites are painted on a second thread while the meshes build: both must be there when
// RegisterArt returns, the first time and again after the render libraries were cleared.
TEST(ArtRegistration, MeshesTexturesAndSpritesAreAllThereOnReturn) {
  for (int round = 0; round < 2; ++round) {
    // Only meshes and textures are cleared. The sprite registry stays filled, so in the second
    // round the sprite checks show that registering again does not lose them.
    if (round == 1) {
      MeshLibrary::Clear();
      lw::TextureLibrary::Clear();
    }
    art::RegisterArt();
    for (const std::string& name : art::PropMeshNames()) {
      EXPECT_TRUE(MeshLibrary::Has(name)) << name << " (round " << round << ")";
    }
    EXPECT_TRUE(MeshLibrary::Has("road_segment_1420x120000")) << round;
    EXPECT_NE(lw::TextureLibrary::Find("asphalt"), nullptr) << round;
    for (const char* sprite : {"panel", "button", "coin", "Button"}) {
      EXPECT_TRUE(lw::SpriteRegistry::Has(sprite)) << sprite << " (round " << round << ")";
    }
  }
}

TEST(ArtMeshes, RoadSegmentsTakeTheirSizeFromTheName) {
  art::RegisterArt();
  // The numbers in the name are hundredths of a unit, width first: 2060 is 20.6 wide, so 10.3 to
  // each side of the middle, and 120000 is 1200 long.
  const MeshData* road = MeshLibrary::Find("road_segment_2060x120000");
  ASSERT_NE(road, nullptr);
  ExpectWhole(*road, "road");
  EXPECT_FLOAT_EQ(road->min.z, 0);
  EXPECT_FLOAT_EQ(road->max.z, 1200);
  EXPECT_LE(road->max.y, 0.02f) << "nothing stands above the road surface";
  // The asphalt spans the width the name gives; the ground goes on beyond it.
  float asphaltHalf = 0;
  // Height picks out the asphalt: it lies at exactly y = 0 and faces up. The ground reaches past x
  // = 100, so it must not have upward vertices at that same height, or it would be measured as
  // road.
  for (const lw::Vertex& v : road->vertices) {
    if (v.position.y == 0 && v.normal.y > 0.9f)
      asphaltHalf = std::max(asphaltHalf, std::abs(v.position.x));
  }
  EXPECT_FLOAT_EQ(asphaltHalf, 10.3f);
  EXPECT_GT(road->max.x, 100);
  // In turn: no numbers, a width without a length, a zero width, and letters for digits. A name
  // that cannot be read must give null, not an empty mesh.
  for (const char* bad :
       {"road_segment_", "road_segment_12x", "road_segment_0x500", "road_segment_axb"}) {
    EXPECT_EQ(MeshLibrary::Find(bad), nullptr) << bad;
  }
}

TEST(ArtBikes, SixDifferentBikesWithRidersAndThePartsThePosesMove) {
  lw::testkit::TestWorld world;
  std::set<std::pair<int, int>> shapes;
  std::set<std::string> names;
  for (int i = 0; i < art::kBikeStyleCount; ++i) {
    const std::string name = art::BikeStyleName(i);
    names.insert(name);
    const glm::vec2 size = art::BikeSize(i);
    EXPECT_GT(size.x, 1.5f) << name;
    EXPECT_LT(size.x, 2.6f) << name;
    EXPECT_GT(size.y, 1.3f) << name;
    lw::GameObject* bike = art::BuildBikeVisual(i);
    // The parts are found by name, and the pose test below looks up several of the same names, so
    // renaming one means changing its users too.
    for (const char* part :
         {"WheeliePivot", "Chassis", "Frame", "FrontWheel", "RearWheel", "Handlebar", "Rider",
          "Torso", "Head", "LeftArm", "RightHand", "LeftShin", "RightBoot"}) {
      EXPECT_NE(bike->transform()->FindDeep(part), nullptr) << name << " " << part;
    }
    // The triangle total is the second half of a bike's fingerprint. Two bikes of equal
    // proportions still count as different if they are built from different amounts of geometry.
    int triangles = 0;
    for (lw::MeshRenderer* r : bike->GetComponentsInChildren<lw::MeshRenderer>()) {
      const MeshData* m = MeshLibrary::Find(r->mesh);
      ASSERT_NE(m, nullptr) << r->mesh;
      triangles += static_cast<int>(m->triangleCount());
    }
    // Shapes differ: by proportions and by how much they are made of.
    shapes.insert({static_cast<int>(size.x * 20 + size.y * 1000), triangles});
    // The rider's hands reach the handlebar's grips, not the ground or the sky.
    const glm::vec3 hand = bike->transform()->FindDeep("RightHand")->position();
    const glm::vec3 bar = bike->transform()->FindDeep("Handlebar")->position();
    EXPECT_LT(glm::distance(hand, bar), 0.7f) << name;
    lw::Destroy(bike);
  }
  // The loop follows kBikeStyleCount, but six is written out here, so adding a style means
  // changing these two numbers as well.
  EXPECT_EQ(names.size(), 6u);
  EXPECT_EQ(shapes.size(), 6u);
}

TEST(ArtPoses, WheelieLiftsTheFrontThrottleTurnsTheHandDeadTipsTheRiderOff) {
  lw::testkit::TestWorld world;
  art::RegisterArt();
  lw::GameObject* bike = art::BuildBikeVisual(0);
  auto* animator = bike->AddComponent<lw::Animator>();
  auto* animation = bike->AddComponent<lw::Animation>();
  animation->AddClip("Throttle", 1, lw::WrapMode::Loop);
  world.Step(1);
  lw::PoseEvaluator poses;
  // Column 3 of the matrix is the translation. Positions are asked of the evaluator, so they
  // include the pose it has worked out.
  auto at = [&](const char* part) {
    return glm::vec3(poses.WorldMatrix(bike->transform()->FindDeep(part))[3]);
  };
  // The upper 3x3 part drops the translation and keeps the axes, because a twist of the hand shows
  // in its direction rather than its place.
  auto turn = [&](const char* part) {
    return glm::mat3(poses.WorldMatrix(bike->transform()->FindDeep(part)));
  };
  // The resting values are taken after an update with no flag set and no clip started, so the
  // later poses are compared with output from the same evaluator.
  poses.Update({animation}, {animator}, 1);
  const glm::vec3 wheel = at("FrontWheel"), rear = at("RearWheel"), head = at("Head");
  const glm::mat3 hand = turn("RightHand");

  animator->SetBool("Wheelie", true);
  poses.Update({animation}, {animator}, 1);
  EXPECT_GT(at("FrontWheel").y, wheel.y + 0.4f);
  EXPECT_LT(glm::distance(at("RearWheel"), rear), 0.2f) << "it pivots on the rear tyre";
  // The wheelie has to end before the throttle is checked: a tilted bike would turn the hand too,
  // and the check could pass without any twist.
  animator->SetBool("Wheelie", false);

  animation->Play("Throttle");
  (*animation)["Throttle"]->time = 0.5f;  // the twist's peak
  poses.Update({animation}, {animator}, 1);
  // This compares the hand's y axis before and after. For unit axes the gap is 2 sin(angle / 2),
  // so 0.3 asks for a turn of about 17 degrees.
  EXPECT_GT(glm::length(turn("RightHand")[1] - hand[1]), 0.3f);

  // The throttle clip loops, so it is stopped to keep it out of the pose checked next.
  animation->Stop();
  animator->SetBool("Dead", true);
  poses.Update({animation}, {animator}, 1);
  EXPECT_LT(at("Head").y, head.y - 0.5f) << "the rider falls";
  EXPECT_GT(std::abs(at("Head").x - head.x), 0.5f) << "off to the side";
}

TEST(ArtLooks, FourLocationsToldApartWithWeatherInTheFirstAndThird) {
  lw::testkit::TestWorld world;
  art::RegisterArt();
  std::set<std::string> names;
  // Locations are numbered from 1 here, and the inner loop compares each one with those before it,
  // so every pair is met once.
  for (int i = 1; i <= art::kLocationCount; ++i) {
    const art::LocationLook& look = art::Look(i);
    names.insert(look.name);
    for (int j = 1; j < i; ++j) {
      // The two colour distances are added, so two places may share a horizon colour if their
      // grounds differ enough: 0 + 0.3 passes, 0.1 + 0.1 does not.
      EXPECT_GT(glm::distance(look.settings.skyHorizon, art::Look(j).settings.skyHorizon) +
                    glm::distance(look.settings.groundColor, art::Look(j).settings.groundColor),
                0.25f)
          << i << " and " << j << " look alike";
    }
    EXPECT_FALSE(look.trafficColors.empty());
    EXPECT_FALSE(look.scenery.empty());
    for (const std::string& mesh : look.scenery) EXPECT_TRUE(MeshLibrary::Has(mesh)) << mesh;
    lw::GameObject* weather = art::BuildWeather(look);
    EXPECT_EQ(weather != nullptr, i == 1 || i == 3) << i;
    // The expectation above does not stop the test, so this guard also prevents a null access when
    // the weather is missing.
    if (weather) {
      EXPECT_EQ(weather->name, i == 1 ? "Rain" : "Snow");
      EXPECT_NE(weather->GetComponent<lw::ParticleSystem>(), nullptr);
      EXPECT_EQ(weather->GetComponent<lw::ParticleLook>()->style,
                i == 1 ? lw::ParticleStyle::Streak : lw::ParticleStyle::Flake);
    }
  }
  EXPECT_EQ(names.size(), 4u);
  EXPECT_GT(art::Look(4).settings.stars, 0) << "the night";
  art::ApplyLook(art::Look(2));
  EXPECT_EQ(lw::RenderSettings::current().groundColor, art::Look(2).settings.groundColor);
}

TEST(ArtShowcase, BuildsARideFrameOfKnownMeshesThatMovesOn) {
  for (bool vr : {false, true}) {
    art::ShowcaseOptions options;
    options.vr = vr;
    // Each round gets its own world, so the object counts below cover one showcase and not both.
    lw::testkit::TestWorld world({art::ShowcaseScene(options)});
    ASSERT_TRUE(world.Load("Showcase"));
    const auto renderers = lw::FindObjectsOfType<lw::MeshRenderer>();
    EXPECT_GT(renderers.size(), 200u);
    for (const lw::MeshRenderer* r : renderers) EXPECT_TRUE(MeshLibrary::Has(r->mesh)) << r->mesh;
    int traffic = 0;
    for (const lw::MeshRenderer* r : renderers) {
      // Whole names are compared, so a mesh name with the far suffix would not be counted as
      // another vehicle.
      traffic += r->mesh == "car_sedan" || r->mesh == "car_hatchback" || r->mesh == "van" ||
                 r->mesh == "truck" || r->mesh == "bus" || r->mesh == "pickup";
    }
    EXPECT_EQ(traffic, 20);
    EXPECT_EQ(lw::FindObjectsOfType<lw::Camera>().size(), vr ? 2u : 1u);
    // The start is read before stepping, so the check measures the distance covered in 30 frames
    // and does not depend on where the scene puts the player.
    const float z = lw::GameObject::FindWithTag("Player")->transform()->position().z;
    world.Step(30);
    EXPECT_GT(lw::GameObject::FindWithTag("Player")->transform()->position().z, z + 10);
    // Checked last, so that errors logged while stepping count as well as those from loading.
    EXPECT_EQ(world.log().errors(), 0);
  }
}

}  // namespace
