// Scene data components: fill clamping, audio playback state on game time, clips.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/ui_elements.h"

namespace {

// Steps an engine by 1/60 s frames to check components whose state is limited to a range or
// changes with game time. Images and sliders are checked right after a setter call, while audio
// sources and animations are started, stepped past a known length and asked whether they still
// play.
class SceneDataTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
  }
  lw::Engine engine;
};

TEST_F(SceneDataTest, FillAmountAndSliderValuesStayInRange) {
  auto* img = lw::NewGameObject("ring")->AddComponent<lw::Image>();
  // NaN needs its own case because it fails every comparison, so a plain min/max clamp can let it
  // through.
  const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-0.02f, 0}, {1.3f, 1}, {NAN, 0}};
  for (auto [in, out] : cases) {
    img->SetFillAmount(in);
    EXPECT_FLOAT_EQ(img->fillAmount(), out) << in;
  }
  auto* slider = lw::NewGameObject("s")->AddComponent<lw::Slider>();
  slider->minValue = 5;
  slider->maxValue = 20;
  int notified = 0;
  slider->onValueChanged.push_back([&](float) { notified++; });
  slider->SetValue(30);
  // The first call is clamped from 30 to 20 and notifies; the second clamps to the value already
  // held, so listeners hear nothing.
  slider->SetValue(30);
  EXPECT_FLOAT_EQ(slider->value(), 20);
  EXPECT_EQ(notified, 1);
}

TEST_F(SceneDataTest, SourcesPlayForTheirClipLengthOnGameTime) {
  auto* go = lw::NewGameObject("src");
  auto* src = go->AddComponent<lw::AudioSource>();
  src->playOnAwake = false;
  src->clip = lw::MakeClip("Horn", 0.5f);
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  lw::Time::SetTimeScale(0.00000000001f);
  Frames(120);
  EXPECT_TRUE(src->isPlaying());  // paused game time holds it
  lw::Time::SetTimeScale(1);
  // 32 frames are 0.53 s, just past the 0.5 s clip.
  Frames(32);
  EXPECT_FALSE(src->isPlaying());

  src->loop = true;
  src->Play();
  // Two seconds are four clip lengths, so only looping can keep it playing.
  Frames(120);
  EXPECT_TRUE(src->isPlaying());
  go->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  src->PlayOneShot(lw::MakeClip("Coin", 0.1f));  // inactive: nothing
  EXPECT_EQ(src->oneShotCount(), 0u);
}

TEST_F(SceneDataTest, AnimationClipsPlayCrossFadeAndEnd) {
  auto* anim = lw::NewGameObject("rider")->AddComponent<lw::Animation>();
  anim->AddClip("Idle", 1, lw::WrapMode::Loop);
  anim->AddClip("Throttle", 0.5f, lw::WrapMode::Once);
  EXPECT_FALSE(anim->Play("Missing"));
  EXPECT_TRUE(anim->Play("Idle"));
  EXPECT_TRUE(anim->CrossFade("Throttle", 0.2f));
  Frames(15);  // 0.25 s: the fade is over
  EXPECT_FALSE(anim->IsPlaying("Idle"));
  EXPECT_TRUE(anim->IsPlaying("Throttle"));
  // 35 frames in all make 0.58 s, so the 0.5 s Once clip has ended by itself.
  Frames(20);
  EXPECT_FALSE(anim->IsPlaying("Throttle"));
}

}  // namespace
