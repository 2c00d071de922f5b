// What the ride scenes put on screen, checked headless: every mesh they name exists, the
// bike is the art's bike with its rider, poses and instruments, traffic wears the
// location's paints, the camera rig follows the bike with one camera (two in VR), the
// floating texts show as screen labels, and the weather follows the rig in Level1 and Level3 only.
#include <gtest/gtest.h>

#include <set>

#include "art/looks.h"
#include "controls/camera_follow.h"
#include "controls/mode_manager.h"
#include "controls/new_lens_correction.h"
#include "controls/snow_follow.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_registry.h"
#include "platform/render/particle_look.h"
#include "platform/render/pose.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/ui_elements.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/rag_doll_data_copier.h"
#include "ride_scene_fixture.h"
#include "scenes/ride_camera.h"
#include "scenes/ride_labels.h"

namespace {

using ridetest::RideScene;

template <class T>
std::vector<T*> All() {
  return lw::FindObjectsOfType<T>();
}

// The root's own name counts too, so a part passes whether it is the animated object itself or
// lies below it.
bool HasPart(const lw::Transform* root, const std::string& part) {
  return root->gameObject()->name == part || root->FindDeep(part) != nullptr;
}

TEST(RideView, EveryLocationShowsItsLookAndOnlyMeshesThatExist) {
  // glm::vec3 has no less-than operator, so the set is given one that compares x, then y, then z.
  // Equal colours collapse into one entry, which lets the set's size count the distinct skies at
  // the end.
  std::set<glm::vec3, bool (*)(const glm::vec3&, const glm::vec3&)> skies(
      [](const glm::vec3& a, const glm::vec3& b) {
        return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
      });
  for (int location = 1; location <= 4; ++location) {
    const std::string scene = "Level" + std::to_string(location);
    SCOPED_TRACE(scene);
    // Built inside the loop body, so each ride is destroyed before the next location loads and the
    // searches below see one scene at a time.
    RideScene ride(scene, false);
    ASSERT_TRUE(ride.loaded());
    // Eight seconds at 60 frames a second. The paint check below needs at least one traffic car on
    // the road by then.
    ride.world().Step(480);
    const art::LocationLook& look = art::Look(location);
    EXPECT_EQ(lw::RenderSettings::current().skyTop, look.settings.skyTop);
    skies.insert(lw::RenderSettings::current().skyTop);
    std::set<std::string> missing;
    int meshes = 0, beacons = 0;
    for (lw::MeshRenderer* r : All<lw::MeshRenderer>()) {
      ++meshes;
      // The comparison adds 0 or 1, and only whether the total is above zero matters below.
      beacons += r->mesh == "beacon";
      if (!lw::MeshLibrary::Has(r->mesh)) missing.insert(r->mesh);
    }
    EXPECT_GT(meshes, 200);
    // The message is evaluated only when the check fails, so begin() is dereferenced only on a set
    // that has an entry.
    EXPECT_TRUE(missing.empty()) << *missing.begin();
    // Both directions are checked: a location without flashing lights fails on a single beacon,
    // and one with them fails on none.
    EXPECT_EQ(beacons > 0, look.flashingLights) << "warning lights on the night highway";

    // Traffic wears the look's paints.
    int painted = 0;
    for (lw::GameObject* car : lw::GameObject::FindGameObjectsWithTag("Traffic Car")) {
      // One renderer per car is checked, the one this search returns, and its colour must equal
      // one of the look's paints exactly.
      auto* r = car->GetComponentInChildren<lw::MeshRenderer>();
      ASSERT_NE(r, nullptr) << car->name;
      const auto& paints = look.trafficColors;
      EXPECT_NE(std::find(paints.begin(), paints.end(), r->color), paints.end()) << car->name;
      ++painted;
    }
    EXPECT_GT(painted, 0);
    EXPECT_EQ(ride.world().log().errors(), 0);
  }
  // Two locations with the same skyTop would leave three entries or fewer.
  EXPECT_EQ(skies.size(), 4u) << "four looks told apart";
}

TEST(RideView, TheBikeIsTheArtsBikeWithItsPosesInstrumentsAndRig) {
  RideScene ride("Level2", false);
  ASSERT_TRUE(ride.loaded());
  ride.world().Step(120);
  BikeController* bike = ride.bike();
  ASSERT_NE(bike, nullptr);
  lw::Transform* root = bike->transform();
  EXPECT_NE(root->FindDeep("BikeVisual"), nullptr);
  // The poses find their parts under the animation and animators that drive them.
  ASSERT_TRUE(bike->handANim);
  EXPECT_TRUE(HasPart(bike->handANim->transform(), "RightHand"));
  EXPECT_TRUE(bike->handANim->IsPlaying("Throttle"));  // cross-faded to every frame
  auto* crash = root->gameObject()->GetComponent<CollisionController>();
  ASSERT_TRUE(crash->deadAnimation);
  EXPECT_TRUE(HasPart(crash->deadAnimation->transform(), "Rider"));
  auto* wheelieAnimator = root->gameObject()->GetComponent<lw::Animator>();
  ASSERT_NE(wheelieAnimator, nullptr);
  EXPECT_TRUE(HasPart(wheelieAnimator->transform(), "WheeliePivot"));
  for (const char* pose : {"Wheelie", "Dead"}) EXPECT_NE(lw::PoseLibrary::Bool(pose), nullptr);
  EXPECT_NE(lw::PoseLibrary::Clip("Throttle"), nullptr);

  // The coin burst looks like one.
  ASSERT_TRUE(bike->coinsPickup_Particle_Go);
  EXPECT_NE(bike->coinsPickup_Particle_Go->GetComponent<lw::ParticleLook>(), nullptr);

  // One camera, the rig's, behind the bike; its view eases in to 60 degrees, and the speed
  // cue widens it on top.
  std::vector<lw::Camera*> cameras = All<lw::Camera>();
  // Fatal rather than merely expected, because cameras[0] is indexed from here on.
  ASSERT_EQ(cameras.size(), 1u);
  EXPECT_EQ(lw::Camera::main(), cameras[0]);
  EXPECT_EQ(bike->mainCamera.get(), cameras[0]);
  EXPECT_NEAR(cameras[0]->transform()->position().z - root->position().z, CameraRigTuning{}.zOffset,
              0.5);
  EXPECT_GT(cameras[0]->transform()->position().y, 2);
  EXPECT_FALSE(cameras[0]->GetComponent<NewLensCorrection>()->enabled());
  // A loose upper bound two seconds into the ride, while the view may still be easing. The exact
  // figures are checked after the longer wait below.
  EXPECT_LT(cameras[0]->fieldOfView, 72);
  // Ten more seconds let the eased angle settle within 0.1 of 60. The speed's widening is not
  // fixed by the test, so the field of view is compared with the sum of both parts: eased at 60
  // and widened by 5, it would have to be 65.
  ride.world().Step(600);
  auto* binding = cameras[0]->GetComponentInParent<RideCameraBinding>();
  ASSERT_NE(binding, nullptr);
  EXPECT_NEAR(binding->eased(), 60, 0.1);
  EXPECT_NEAR(cameras[0]->fieldOfView, binding->eased() + binding->widen(), 1e-4);

  // The speed shows over the bike as a label on the screen, and the wheels turn with the ride.
  ASSERT_TRUE(bike->speedText);
  EXPECT_GT(bike->currentSpeed, 50);
  auto* shown = bike->speedText->GetComponent<FloatingLabel>();
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->labels().size(), 1u);
  EXPECT_EQ(shown->labels()[0]->text, bike->speedText->text);
  EXPECT_TRUE(shown->labels()[0]->gameObject()->activeInHierarchy());
  // A copy taken before the step. One frame is enough to change it, as the speed was just checked
  // to be above 50.
  const glm::quat before = root->FindDeep("RearWheel")->localRotation();
  ride.world().Step();
  EXPECT_NE(root->FindDeep("RearWheel")->localRotation(), before);
}

TEST(RideView, VrModeGivesTwoHalfScreenEyesHalfAnEyeDistanceApart) {
  RideScene ride("Level1", true);
  ASSERT_TRUE(ride.loaded());
  ride.world().Step(10);
  std::vector<lw::Camera*> cameras = All<lw::Camera>();
  ASSERT_EQ(cameras.size(), 2u);
  ModeManager* mode = ModeManager::Instance();
  ASSERT_NE(mode, nullptr);
  lw::Camera* left = mode->camera1.get();
  lw::Camera* right = mode->camera2.get();
  EXPECT_EQ(left->rect.width, 0.5f);
  EXPECT_EQ(right->rect.x, 0.5f);
  EXPECT_TRUE(left->GetComponent<NewLensCorrection>()->enabled());
  EXPECT_TRUE(right->GetComponent<NewLensCorrection>()->enabled());
  // The length of the difference between world positions, so the check holds whichever way the rig
  // faces.
  const glm::vec3 apart = right->transform()->position() - left->transform()->position();
  EXPECT_NEAR(glm::length(apart), 0.064f, 1e-3);
  EXPECT_EQ(left->fieldOfView, right->fieldOfView);
}

TEST(RideView, CloseFloatingLabelsShowTheirScoreLegiblyAndNeverThroughTheCamera) {
  RideScene ride("Level2", false);
  ASSERT_TRUE(ride.loaded());
  ride.world().StepSeconds(6);  // up to speed: it reaches the label within the label's life
  auto* crash = ride.bike()->GetComponent<CollisionController>();
  // Called directly, so the test does not depend on the bike making a close pass. The score of 100
  // is shown as "100 +", the text by which the loop below tells this label from the scene's other
  // texts.
  crash->SpawnScorePrefab(100);
  ride.world().Step();
  std::vector<lw::TextMesh*> labels;
  for (lw::TextMesh* t : All<lw::TextMesh>()) {
    if (t->text == "100 +") labels.push_back(t);
  }
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_GT(labels[0]->transform()->position().z, ride.bike()->transform()->position().z + 40)
      << "ahead of the rider, so the rider rides through it";
  // Held as a Ref, so the loop below can ask in every frame whether the label still exists before
  // reading its depth.
  const lw::Ref<FloatingLabel> label = labels[0]->GetComponent<FloatingLabel>();
  ASSERT_TRUE(label);
  EXPECT_EQ(labels[0]->transform()->childCount(), 0) << "no glyph meshes";
  ASSERT_EQ(label->labels().size(), 1u);
  lw::Text* text = label->labels()[0];
  EXPECT_EQ(text->text, "100 +");
  EXPECT_EQ(text->fontStyle, lw::FontStyle::Display);
  EXPECT_GE(text->fontSize, 24) << "legible on a 720-line screen";
  // Ridden through: it never comes between the camera's near plane and the camera.
  const lw::Camera* camera = lw::Camera::main();
  // Starts beyond any depth in the scene, so the first frame's reading replaces it.
  float nearest = 1e9f;
  bool seenNear = false;
  // With the step already taken after the spawn this makes 116 frames, about 1.93 seconds, which
  // ends just inside the label's life of 2 seconds.
  for (int frame = 0; frame < 115; ++frame) {
    ride.world().Step();
    ASSERT_TRUE(label) << "a label lives 2 seconds";
    nearest = std::min(nearest, label->shownDepth());
    EXPECT_GE(label->shownDepth(), camera->nearClipPlane);
    // Both must hold in the same frame: the depth has come down to minAhead, within 0.01, and the
    // text is active. Depth alone would also pass for a label hidden as the bike reached it.
    seenNear = seenNear || (label->shownDepth() < label->minAhead + 0.01f &&
                            text->gameObject()->activeInHierarchy());
  }
  EXPECT_LT(nearest, label->minAhead + 0.01f) << "the bike reached it";
  EXPECT_TRUE(seenNear) << "and it stays in sight ahead, rising";
}

TEST(RideView, ACrashSwapsTheRiderForARagDollInItsPoseUntilTheRespawn) {
  RideScene ride("Level2", false);
  ASSERT_TRUE(ride.loaded());
  ride.world().Step(120);
  BikeController* bike = ride.bike();
  auto* crash = bike->GetComponent<CollisionController>();
  auto* visual = bike->GetComponent<RiderCrashVisual>();
  ASSERT_NE(visual, nullptr);
  lw::GameObject* rider = visual->rider.get();
  ASSERT_NE(rider, nullptr);
  // Read before the crash, while the rider is still shown, to compare with the doll's head one
  // frame later.
  const glm::vec3 headAt = rider->transform()->FindDeep("Head")->position();
  // The crash is started by hand, so its moment does not depend on traffic. The step after it
  // gives the swap a frame to happen.
  crash->Dead();
  ride.world().Step();
  lw::GameObject* doll = visual->doll();
  ASSERT_NE(doll, nullptr);
  EXPECT_FALSE(rider->activeInHierarchy());
  EXPECT_TRUE(doll->GetComponent<lw::Animator>()->GetBool("Dead")) << "falls in the Dead pose";
  EXPECT_NE(doll->GetComponent<RagDollDataCopier>(), nullptr);
  EXPECT_LT(glm::distance(doll->transform()->FindDeep("Head")->position(), headAt), 1.5f)
      << "it starts where the rider was";
  int drawn = 0;
  // Adds one for each non-null renderer, so the total is the number of meshes the doll is made of.
  for (lw::MeshRenderer* r : doll->GetComponentsInChildren<lw::MeshRenderer>()) drawn += !!r;
  EXPECT_GT(drawn, 5);
  const float startZ = doll->transform()->position().z;
  ride.world().StepSeconds(2);
  EXPECT_GT(doll->transform()->position().z, startZ + 1) << "thrown down the road";
  EXPECT_NEAR(doll->transform()->position().y, 0.05f, 1e-3) << "and lying on it";
  // About 3.5 seconds after the crash in all, by which time the respawn must have come. The doll
  // may be gone now, so the old pointer is not used again and visual is asked afresh.
  ride.world().StepSeconds(1.5);
  EXPECT_EQ(visual->doll(), nullptr) << "gone at the respawn";
  EXPECT_TRUE(rider->activeInHierarchy());
}

TEST(RideView, TheWeatherFollowsTheRigInLevel1AndLevel3Only) {
  struct Case {
    const char* scene;
    const char* effect;  // null: no weather in that location
  };
  for (const Case& c : {Case{"Level1", "Rain"}, Case{"Level2", nullptr}, Case{"Level3", "Snow"},
                        Case{"Level4", nullptr}}) {
    SCOPED_TRACE(c.scene);
    // The last argument asks for a weather run, which sets the run counter to 1 before the load.
    // Level2 and Level4 get it too, so their lack of weather is down to the location and not to
    // the run.
    RideScene ride(c.scene, false, true);
    ASSERT_TRUE(ride.loaded());
    ride.world().StepSeconds(3);
    std::vector<SnowFollow*> weather = All<SnowFollow>();
    if (!c.effect) {
      EXPECT_TRUE(weather.empty());
      // The list is empty here, so the checks on weather[0] below must be skipped.
      continue;
    }
    ASSERT_EQ(weather.size(), 1u);
    EXPECT_EQ(weather[0]->gameObject()->name, c.effect);
    ASSERT_TRUE(weather[0]->targetGo);
    // The effect's lead over the bike along the road, taken now and again two seconds later. The
    // two may differ by at most 6, so a lead of 10 may grow to 16 but not to 17.
    const float ahead =
        weather[0]->transform()->position().z - ride.bike()->transform()->position().z;
    ride.world().StepSeconds(2);
    const float later =
        weather[0]->transform()->position().z - ride.bike()->transform()->position().z;
    // Shows that the bike has really covered ground; with a standing bike, an effect that follows
    // nothing would keep its lead as well.
    EXPECT_GT(ride.bike()->distanceTravelled, 200);
    EXPECT_NEAR(later, ahead, 6) << "rides along with the rig";
    EXPECT_GT(later, 0) << "ahead of the rider";
  }
}

}  // namespace
