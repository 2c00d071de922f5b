/*
 * Runs two small scenes end to end: a rider that saves what happens to it, then a finish that
 * waits for the back key. Start sets the timers, Update moves the rider each frame, and Tick
 * copies its state to the store. One timer loads the scene named in nextScene, by default the one
 * where the second behaviour lives.
 */
#include "scenes/demo_scene.h"

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/analytics.h"
#include "platform/store/store.h"

void DemoRider::Start() {
  lw::Analytics::LogEvent("DemoStart");
  // The one random choice, so a seed shows in the stored values.
  lw::PlayerPrefs::SetInt(kDemoRoll, lw::Random::Range(0, 1000000));
  transform()->SetPosition({lw::Random::Range(-2.0f, 2.0f), 0, 0});
  InvokeRepeating("Tick", 1, 1, [this] { Tick(); });
  Invoke("ShowBanner", 1, [this] {
    if (banner) banner->SetActive(true);
  });
  Invoke("NextScene", sceneDelay, [this] { lw::SceneManager::LoadScene(nextScene); });
}

void DemoRider::Update() {
  // Axis and tilt add up, so axis 1 with tilt 0.5 steers at 1.5 * 4 = 6 units per second.
  const float steer = lw::Input::GetAxis("Horizontal") + lw::Input::acceleration().x;
  transform()->Translate(glm::vec3(steer * steerSpeed, 0, speed) * lw::Time::deltaTime(),
                         lw::Space::World);
  if (lw::Input::GetKeyDown(lw::KeyCode::Space)) {
    lw::PlayerPrefs::SetInt(kDemoJumps, lw::PlayerPrefs::GetInt(kDemoJumps) + 1);
    lw::Analytics::LogEvent("DemoJump");
  }
  if (lw::Input::GetMouseButtonDown(0)) lw::Analytics::LogEvent("DemoTap");
}

void DemoRider::Tick() {
  lw::PlayerPrefs::SetInt(kDemoTicks, lw::PlayerPrefs::GetInt(kDemoTicks) + 1);
  lw::PlayerPrefs::SetFloat(kDemoDistance, transform()->position().z);
  lw::PlayerPrefs::SetFloat(kDemoOffset, transform()->position().x);
}

void DemoFinish::Start() { lw::Analytics::LogEvent("Demo2Start"); }

void DemoFinish::Update() {
  if (lw::Input::backKeyDown()) {
    lw::Analytics::LogEvent("DemoQuit");
    lw::Application::Quit();
  }
}

std::vector<lw::SceneStep> DemoSceneSteps() {
  return {[] {
    lw::NewGameObject("Ground");
    lw::GameObject* banner = lw::NewGameObject("Banner");
    banner->SetActive(false);
    auto* rider = lw::NewGameObject("Rider")->AddComponent<DemoRider>();
    // Read only by the callback one second after Start, so setting it after AddComponent is early
    // enough.
    rider->banner = banner;
  }};
}

std::vector<lw::SceneStep> Demo2SceneSteps() {
  return {[] { lw::NewGameObject("Finish")->AddComponent<DemoFinish>(); }};
}
