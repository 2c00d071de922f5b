// A menu scene for the garage-side screens' tests: a "Menu" scene whose objects a test
// builds through `build` (run inside the scene's build, as the real menu does), four
// empty ride scenes "Level1" … "Level4" built in a few steps, an in-memory store and scripted input
// (the shared TestWorld), and recorders of the sounds and panel tweens the screens request. The
// class-wide menu state is reset around every test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/kite_events.h"
#include "menus/car_selection.h"
#include "menus/game_play_mode_selection.h"
#include "menus/level_selection.h"
#include "menus/main_menu.h"
#include "menus/menu_back_button.h"
#include "menus/menus.h"
#include "menus/total_currency.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_elements.h"
#include "testkit/test_world.h"

class GarageTest : public ::testing::Test {
 protected:
  static constexpr int kRideSceneSteps = 4;

  GarageTest() : world(Scenes()) {}

  void SetUp() override { Listen(); }

  void TearDown() override {
    KiteEvents::Unsubscribe(KiteEvents::PlaySingleShotSound, this, "sounds");
    KiteEvents::Unsubscribe(KiteEvents::PlayMenuTween, this, "tweens");
  }

  // A fresh start of the program (a new engine starts the class-wide menu state over).
  void NewProgram() {
    world.Restart();
    sounds.clear();
    tweens.clear();
    Listen();
  }

  void Listen() {
    KiteEvents::Subscribe(
        KiteEvents::PlaySingleShotSound, this, "sounds",
        [this](const KiteSender& s, const KiteEventArgs*) { sounds.push_back(s.Text()); });
    KiteEvents::Subscribe(
        KiteEvents::PlayMenuTween, this, "tweens",
        [this](const KiteSender& s, const KiteEventArgs*) { tweens.push_back(s.Text()); });
  }

  std::vector<lw::SceneDef> Scenes() {
    std::vector<lw::SceneDef> order;
    order.push_back({"Menu", [this] {
                       return std::vector<lw::SceneStep>{[this] {
                         if (build) build();
                       }};
                     }});
    for (int i = 1; i <= 4; ++i) {
      // A few steps, so an asynchronous load of a ride takes some frames.
      order.push_back({"Level" + std::to_string(i),
                       [] { return std::vector<lw::SceneStep>(kRideSceneSteps, [] {}); }});
    }
    return order;
  }

  // Builds the menu scene now, then runs one frame so every behaviour has started.
  void LoadMenu() {
    ASSERT_TRUE(world.Load("Menu"));
    world.Step(1);
  }

  // A wallet with its label, started with `balance` coins (no first-time coins).
  TotalCurrency* Wallet(int balance) {
    lw::PlayerPrefs::SetInt("TotalCurrency", balance);
    lw::PlayerPrefs::SetInt("ONETIMECASH", 1);
    lw::GameObject* go = lw::NewGameObject("Wallet");
    walletLabel = go->AddComponent<lw::Text>();
    auto* wallet = go->AddComponent<TotalCurrency>();
    wallet->TotalCurrencytext = walletLabel;
    return wallet;
  }

  static lw::GameObject* Inactive(const std::string& name, lw::Transform* parent = nullptr) {
    lw::GameObject* go = lw::NewGameObject(name, parent);
    go->SetActive(false);
    return go;
  }

  int Menu() const { return static_cast<int>(Menus::currentMenu); }
  int Previous() const { return static_cast<int>(Menus::previousMenu); }
  std::string Scene() { return lw::SceneManager::GetActiveScene().name(); }
  int Stored(const std::string& key, int absent = -1) {
    return lw::PlayerPrefs::GetInt(key, absent);
  }

  std::function<void()> build;
  lw::testkit::TestWorld world;
  std::vector<std::string> sounds;
  std::vector<std::string> tweens;
  lw::Text* walletLabel = nullptr;
};
