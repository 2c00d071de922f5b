// The headless side of rendering: the null renderer runs cameras' image effects in depth
// order and writes captures of the right size; materials, quality levels, particles and
// poses behave the same without a GL context.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>

#include "art/particle_looks.h"
#include "platform/core/data_dir.h"
#include "platform/core/engine.h"
#include "platform/render/frustum.h"
#include "platform/render/image_effect.h"
#include "platform/render/null_renderer.h"
#include "platform/render/particle_look.h"
#include "platform/render/particles.h"
#include "platform/render/pose.h"
#include "platform/render/quality.h"
#include "platform/render/render_settings.h"
#include "platform/render/scene_visuals.h"
#include "platform/window/screen.h"
#include "testkit/process.h"
#include "testkit/test_world.h"

namespace lw {
namespace {

using testkit::TempFolder;
using testkit::TestWorld;

std::vector<std::string>* gCalls = nullptr;

// Records what it was handed, then passes the image on through its material.
class Recorder : public MaterialEffect {
 public:
  std::string label;
  void OnRenderImage(const RenderTexture& source, const RenderTexture& destination) override {
    gCalls->push_back(label + " " + std::to_string(source.id) + "->" +
                      std::to_string(destination.id) + " " + std::to_string(source.width) + "x" +
                      std::to_string(source.height));
    MaterialEffect::OnRenderImage(source, destination);
  }
};

struct NullRendering : ::testing::Test {
  NullRendering() {
    gCalls = &calls;
    Renderer::Install(&renderer);
  }
  ~NullRendering() override {
    Renderer::Install(nullptr);
    gCalls = nullptr;
  }
  void Start(std::function<void()> build) {
    world = std::make_unique<TestWorld>(
        std::vector<SceneDef>{{"Test", [build] { return std::vector<SceneStep>{build}; }}});
    world->engine().AddSystem(&renderer);
    ASSERT_TRUE(world->Load("Test"));
  }
  std::vector<std::string> calls;
  NullRenderer renderer;
  std::unique_ptr<TestWorld> world;
};

Camera* EffectCamera(const std::string& name, float depth, Rect rect,
                     std::vector<std::string> effects) {
  GameObject* go = NewGameObject(name);
  auto* camera = go->AddComponent<Camera>();
  camera->depth = depth;
  camera->rect = rect;
  for (const std::string& e : effects) go->AddComponent<Recorder>()->label = e;
  return camera;
}

TEST_F(NullRendering, EffectsRunPerCameraInDepthOrderEachFeedingTheNext) {
  Screen::SetSize(1280, 720);
  Start([] {
    EffectCamera("Right", 1, {0.5f, 0, 0.5f, 1}, {"right-lens"});
    EffectCamera("Left", 0, {0, 0, 0.5f, 1}, {"left-lens", "left-vignette", "left-last"});
    EffectCamera("Plain", -1, {}, {});
  });
  world->Step(1);
  // Image 1 is the camera's own, 2 its viewport of the screen, 3 and 4 in between.
  EXPECT_EQ(calls, (std::vector<std::string>{"left-lens 1->3 640x720", "left-vignette 3->4 640x720",
                                             "left-last 4->2 640x720", "right-lens 1->2 640x720"}));
  EXPECT_EQ(renderer.stats().cameras, 3);
  EXPECT_EQ(renderer.stats().effectPasses, 4);
  EXPECT_EQ(renderer.stats().frames, 1);

  // A disabled effect is passed over; a disabled camera draws nothing.
  calls.clear();
  GameObject::Find("Left")->GetComponents<Recorder>()[1]->SetEnabled(false);
  GameObject::Find("Right")->GetComponent<Camera>()->SetEnabled(false);
  world->Step(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"left-lens 1->3 640x720", "left-last 3->2 640x720"}));
  EXPECT_EQ(renderer.stats().cameras, 2);
}

TEST_F(NullRendering, CapturesAreScreenSizedTimesTheMultiplierInTheDataFolder) {
  TempFolder data;
  DataDir::Set(data.path());
  Screen::SetSize(200, 100);
  Start([] { NewGameObject("Camera")->AddComponent<Camera>(); });
  ScreenCapture::CaptureScreenshot("a.png");
  ScreenCapture::CaptureScreenshot("b.png", 5);
  ScreenCapture::CaptureScreenshot((data / "c.png").string(), 0);  // below 1 is 1
  world->Step(1);
  const std::vector<std::tuple<std::string, int, int>> want = {
      {"a.png", 200, 100}, {"b.png", 1000, 500}, {"c.png", 200, 100}};
  for (const auto& [name, w, h] : want) {
    const PixelImage image = ReadPng(data / name);
    EXPECT_EQ(image.width, w) << name;
    EXPECT_EQ(image.height, h) << name;
  }
  EXPECT_EQ(renderer.stats().captures, 3);
  // A file that cannot be written is an error line, not a crash.
  std::filesystem::create_directories(data / "taken.png");
  EXPECT_FALSE(renderer.SaveScreenshot(data / "taken.png"));
  EXPECT_GE(world->log().errors(), 1);
  Screen::SetSize(1280, 720);
}

// A capture is written to a fresh temporary file of its own next to the target and renamed
// over it: a link planted at the old temporary name or at the target itself is replaced,
// never followed.
TEST(Screenshots, APlantedLinkIsReplacedNotWrittenThrough) {
  namespace fs = std::filesystem;
  TempFolder data;
  PixelImage image;
  image.width = 4;
  image.height = 2;
  image.rgba.assign(4 * 2 * 4, 200);
  const fs::path victim = data / "victim.txt";
  std::ofstream(victim) << "precious";
  for (const char* planted : {"shot.png.part", "shot.png"}) {
    SCOPED_TRACE(planted);
    const fs::path target = data / "shot.png";
    fs::remove(target);
    fs::remove(data / "shot.png.part");
    fs::create_symlink(victim, data / planted);
    ASSERT_TRUE(WritePng(target, image));
    EXPECT_EQ(testkit::ReadText(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadPng(target).width, 4);
    // Nothing is left behind but what was there and the picture.
    const auto files = std::distance(fs::directory_iterator(data.path()), fs::directory_iterator());
    EXPECT_EQ(files, std::string(planted) == "shot.png" ? 2 : 3);
  }
}

TEST(Materials, StartAtTheShadersDefaultsAndKeepTheirOwnValues) {
  const auto lens = MakeLensCorrectionMaterial(0.3f, 0.1f);
  EXPECT_EQ(lens->shader().name(), "LensCorrection");
  EXPECT_FLOAT_EQ(lens->GetFloat("_k"), 0.3f);
  EXPECT_FLOAT_EQ(lens->GetFloat("_kcube"), 0.1f);
  EXPECT_FLOAT_EQ(lens->GetFloat("_centerX"), 0.5f);
  EXPECT_TRUE(lens->HasProperty("_k"));
  EXPECT_FALSE(lens->HasProperty("_nothing"));
  EXPECT_FLOAT_EQ(Material(Shader::Find("LensCorrection")).GetFloat("_k"), 0.55f);
  Material vignette(Shader::Find("Vignette"));
  EXPECT_EQ(vignette.GetColor("_Color"), glm::vec4(0, 0, 0, 1));
  vignette.SetColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ(vignette.GetColor("_Color"), glm::vec4(1, 0, 0, 1));

  testkit::LogCapture log;
  EXPECT_FALSE(Shader::Find("Nope").isSupported());
  EXPECT_TRUE(log.Contains("no shader named 'Nope'", LogLevel::Error));
}

TEST(Quality, LevelsRunFromCheapToFineAndOutOfRangeIsClamped) {
  for (int i = 1; i < QualitySettings::kLevelCount; ++i) {
    const QualityLevel& a = QualitySettings::Level(i - 1);
    const QualityLevel& b = QualitySettings::Level(i);
    EXPECT_LE(a.renderScale, b.renderScale);
    EXPECT_LT(a.drawDistance, b.drawDistance);
    EXPECT_LE(a.particleDensity, b.particleDensity);
    EXPECT_LE(a.msaaSamples, b.msaaSamples);
  }
  EXPECT_EQ(QualitySettings::Name(0), "Low");
  EXPECT_EQ(QualitySettings::Name(3), "Medium");
  EXPECT_EQ(QualitySettings::Name(5), "High");
  testkit::LogCapture log;
  QualitySettings::SetQualityLevel(9);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  EXPECT_EQ(log.warnings(), 1);
}

// The rain as the game sets it up, seen from its middle: per distance band, how many
// streaks are drawn and how much alpha they add up to.
struct RainBands {
  int near = 0;         // heads within 19 units
  int mid = 0;          // heads 22..34 units away
  double midAlpha = 0;  // their alpha, summed
  int total = 0;
  bool allInFront = true;
};

RainBands CountRain(const ParticleField& field, const Frustum* frustum = nullptr) {
  std::vector<ParticleVertex> quads;
  field.BuildQuads({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1000, quads, frustum);
  RainBands bands;
  for (std::size_t i = 0; i + 5 < quads.size(); i += 6) {
    const glm::vec3 head = (quads[i + 2].position + quads[i + 5].position) * 0.5f;
    const float d = glm::length(head);
    bands.near += d < 19;
    if (d > 22 && d < 34) {
      ++bands.mid;
      bands.midAlpha += quads[i].color.w;
    }
    bands.allInFront = bands.allInFront && head.z > -2;
    ++bands.total;
  }
  return bands;
}

TEST(Particles, FarRainIsThinnedKeepingItsBrightnessAndNearRainAllShows) {
  TestWorld world;
  GameObject* go = NewGameObject("Rain");
  auto* system = go->AddComponent<ParticleSystem>();
  system->emissionRate = 2600;
  system->looping = true;
  system->color = {0.75f, 0.8f, 0.9f, 0.55f};
  auto* look = go->AddComponent<ParticleLook>();
  ::art::UseRain(*look);
  ParticleField field;
  field.Update({system}, 1.0f / 60, 1);  // a looping field starts full
  const RainBands thinned = CountRain(field);
  look->thinFrom = 0;
  field.Update({system}, 0, 1);
  const RainBands all = CountRain(field);

  EXPECT_GT(all.near, 50);
  EXPECT_EQ(thinned.near, all.near) << "within the thinning distance every streak shows";
  // 22..34 units out about 20 / distance of them stay (0.73 on average), each brighter
  // by as much: the band keeps most of its brightness (those by the cut fade).
  ASSERT_GT(all.mid, 200);
  EXPECT_NEAR(static_cast<double>(thinned.mid) / all.mid, 0.73, 0.1);
  EXPECT_NEAR(thinned.midAlpha / all.midAlpha, 0.9, 0.1);
  EXPECT_LT(thinned.total, all.total * 3 / 4);
  // The same streaks on the next frame: which ones stay does not flicker.
  field.Update({system}, 0, 1);
  EXPECT_EQ(CountRain(field).total, all.total);
  look->thinFrom = 20;
  field.Update({system}, 0, 1);
  EXPECT_EQ(CountRain(field).total, thinned.total);

  // A camera looking along +z gets only the streaks in front of it.
  const Frustum ahead(glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 1000.0f) *
                      glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)));
  const RainBands seen = CountRain(field, &ahead);
  EXPECT_TRUE(seen.allInFront);
  EXPECT_GT(seen.total, 0);
  EXPECT_LT(seen.total, thinned.total / 2);
}

TEST(Particles, BurstsAndRatesFollowTheDensityAndStopWithTheirSystem) {
  TestWorld world;
  GameObject* go = NewGameObject("Burst");
  auto* system = go->AddComponent<ParticleSystem>();
  system->Stop();  // bursts only
  ::art::UseCoinBurst(*go->AddComponent<ParticleLook>());
  ParticleField field;
  system->Emit(40);
  field.Update({system}, 1.0f / 60, 0.5f);
  EXPECT_EQ(field.particleCount(), 20u) << "half the burst at half density";
  EXPECT_EQ(system->pendingBursts(), 0);
  std::vector<ParticleVertex> quads;
  field.BuildQuads({0, 0, -10}, {1, 0, 0}, {0, 1, 0}, 100, quads);
  EXPECT_EQ(quads.size(), 20u * 6);
  quads.clear();
  field.BuildQuads({0, 0, -500}, {1, 0, 0}, {0, 1, 0}, 100, quads);
  EXPECT_TRUE(quads.empty()) << "beyond the draw distance";
  for (int i = 0; i < 120; ++i) field.Update({system}, 1.0f / 60, 0.5f);
  EXPECT_EQ(field.particleCount(), 0u) << "sparks die";
  // A steady rate: about rate x time x density.
  system->emissionRate = 300;
  system->looping = true;
  system->Play();
  for (int i = 0; i < 30; ++i) field.Update({system}, 1.0f / 60, 1);
  EXPECT_NEAR(static_cast<double>(field.particleCount()), 150, 20);
  field.Update({}, 1.0f / 60, 1);
  EXPECT_EQ(field.particleCount(), 0u) << "a system gone takes its particles";
}

TEST(Poses, ClipsAndBooleansTurnNamedPartsWithoutTouchingTheTransforms) {
  TestWorld world;
  PoseLibrary::RegisterClip("TestTwist", {{{"Hand", {1, 0, 0}, -90}}, PoseCurve::Hold});
  PoseLibrary::RegisterBool("TestUp", {{{"Arm", {0, 0, 1}, 90}}, 0.5f});
  GameObject* root = NewGameObject("Root");
  GameObject* arm = NewGameObject("Arm", root->transform());
  GameObject* hand = NewGameObject("Hand", arm->transform());
  hand->transform()->SetLocalPosition({1, 0, 0});
  GameObject* finger = NewGameObject("Finger", hand->transform());
  finger->transform()->SetLocalPosition({0, 1, 0});
  auto* animation = root->AddComponent<Animation>();
  animation->AddClip("TestTwist", 1, WrapMode::Loop);
  auto* animator = root->AddComponent<Animator>();
  world.Step(1);

  PoseEvaluator poses;
  auto at = [&](GameObject* go) { return glm::vec3(poses.WorldMatrix(go->transform())[3]); };
  poses.Update({animation}, {animator}, 1.0f / 60);
  EXPECT_TRUE(poses.offsets().empty());
  EXPECT_NEAR(glm::distance(at(finger), glm::vec3(1, 1, 0)), 0, 1e-5);

  animation->Play("TestTwist");
  animator->SetBool("TestUp", true);
  poses.Update({animation}, {animator}, 0.25f);  // half-way through the boolean's blend
  poses.Update({animation}, {animator}, 0.25f);
  // The arm turned up by 90 degrees about z, the hand about x: the finger moves.
  EXPECT_NEAR(glm::distance(at(hand), glm::vec3(0, 1, 0)), 0, 1e-4);
  EXPECT_GT(glm::distance(at(finger), glm::vec3(1, 1, 0)), 0.5f);
  EXPECT_EQ(hand->transform()->localRotation(), glm::quat(1, 0, 0, 0)) << "the game's transforms";
  PoseLibrary::Clear();
}

}  // namespace
}  // namespace lw
