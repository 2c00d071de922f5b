// The engine's kept tag lists: after every kind of change an object can go through, the
// kept list finds exactly what the walk over every object finds, in the same order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace {

constexpr const char* kTag = "Traffic Car";

// Builds a car whose root carries kTag, set before or after the wheel child is made depending on
// `tagLast`. The wheel's tag differs, so each instance adds one match.
lw::Prefab CarPrefab(bool tagLast) {
  return {"Car", [tagLast] {
            lw::GameObject* root = lw::NewGameObject("car");
            if (!tagLast) root->tag = kTag;
            lw::NewGameObject("wheel", root->transform())->tag = "Wheel";
            if (tagLast) root->tag = kTag;  // after its children were made
            return root;
          }};
}

// One change to the engine; `what` goes into the failure trace, so a mismatch names the step that
// caused it.
struct Step {
  const char* what;
  std::function<void(lw::Engine&)> run;
};

// The steps run in order on one engine and their effects add up. Later steps use objects that
// earlier ones stored, so moving "deactivated" ahead of the first step would dereference a null
// `first`.
TEST(KeptTagLists, FindWhatTheWalkFindsAfterEveryChange) {
  lw::Engine engine;
  // "One" builds nothing, so matches come only from the steps; "Two" builds a single tagged
  // object, which the final count relies on.
  engine.SetBuildOrder({{"One", [] { return std::vector<lw::SceneStep>{}; }},
                        {"Two", [] {
                           return std::vector<lw::SceneStep>{
                               [] { lw::NewGameObject("built")->tag = kTag; }};
                         }}});
  ASSERT_TRUE(engine.LoadSceneImmediate("One"));
  lw::GameObject* parent = lw::NewGameObject("convoy");
  lw::GameObject* first = nullptr;
  lw::GameObject* child = nullptr;
  lw::GameObject* spawned = nullptr;
  const std::vector<Step> steps = {
      {"made and tagged before the first look",
       [&](lw::Engine&) {
         first = lw::NewGameObject("first");
         first->tag = kTag;
       }},
      {"made and tagged after it, outside a build",
       [&](lw::Engine&) {
         // The parent itself is untagged: switching it off and on later tests a tagged object
         // whose own active flag isn't touched.
         child = lw::NewGameObject("child", parent->transform());
         child->tag = kTag;
       }},
      {"instantiated", [&](lw::Engine& e) { spawned = e.Instantiate(CarPrefab(false)); }},
      {"instantiated, tagged after its children",
       [&](lw::Engine& e) { e.Instantiate(CarPrefab(true)); }},
      {"two made in one frame",
       [&](lw::Engine&) {
         lw::NewGameObject("a")->tag = kTag;
         lw::NewGameObject("b")->tag = kTag;
       }},
      {"deactivated", [&](lw::Engine&) { first->SetActive(false); }},
      {"reactivated", [&](lw::Engine&) { first->SetActive(true); }},
      {"its parent deactivated", [&](lw::Engine&) { parent->SetActive(false); }},
      {"its parent reactivated", [&](lw::Engine&) { parent->SetActive(true); }},
      {"tag changed away", [&](lw::Engine&) { first->tag = "Player"; }},
      {"tag changed back", [&](lw::Engine&) { first->tag = kTag; }},
      {"removed (still there until the frame ends)", [&](lw::Engine&) { lw::Destroy(spawned); }},
      {"the frame ended", [&](lw::Engine& e) { e.Frame(1.0 / 60); }},
      {"made in bulk with no look between",
       [&](lw::Engine&) {
         // Tags every i divisible by 7, from 0 to 4998: 715 of the 5000 objects match.
         for (int i = 0; i < 5000; ++i) lw::NewGameObject("crowd")->tag = i % 7 ? "Untagged" : kTag;
       }},
      {"made in a build step and activated at its end",
       [&](lw::Engine& e) {
         e.BeginBuild();
         lw::NewGameObject("staged")->tag = kTag;
         e.EndBuild();
       }},
      {"another scene loaded", [&](lw::Engine& e) { ASSERT_TRUE(e.LoadSceneImmediate("Two")); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.run(engine);
    // The walk is the reference. Comparing whole vectors checks order as well as membership.
    const std::vector<lw::GameObject*> walked = engine.FindGameObjectsWithTag(kTag);
    EXPECT_EQ(engine.TaggedObjects(kTag), walked);
    EXPECT_EQ(engine.TaggedCount(kTag), walked.size());
  }
  // A fixed number, because comparing with the walk alone would also pass if both were wrong
  // alike.
  EXPECT_EQ(engine.TaggedCount(kTag), 1u);  // the new scene's own
}

// Goes three tags past kTagLists; answers must be the same on both sides of that limit.
TEST(KeptTagLists, ManyTagsFallBackToTheWalk) {
  lw::Engine engine;
  engine.SetBuildOrder({{"One", [] { return std::vector<lw::SceneStep>{}; }}});
  ASSERT_TRUE(engine.LoadSceneImmediate("One"));
  for (std::size_t i = 0; i < lw::Engine::kTagLists + 3; ++i) {
    const std::string tag = "tag" + std::to_string(i);
    // Tag number i goes on i + 1 objects, so "tag0" has one and "tag3" four. With no two counts
    // equal, mixing up two tags' lists would show.
    for (std::size_t k = 0; k <= i; ++k) lw::NewGameObject("o")->tag = tag;
    EXPECT_EQ(engine.TaggedCount(tag), i + 1) << tag;
    EXPECT_EQ(engine.TaggedObjects(tag), engine.FindGameObjectsWithTag(tag)) << tag;
  }
}

}  // namespace
