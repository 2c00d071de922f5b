// Shared pieces of the menu tests: a world (its engine starts the menu statics over), a
// recorder of hub events, and shortcuts to build objects with fields set before they wake.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/kite_button.h"
#include "framework/kite_events.h"
#include "menus/game_play_mode_selection.h"
#include "menus/main_menu.h"
#include "menus/menu_back_button.h"
#include "menus/menus.h"
#include "menus/total_currency.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/services/analytics.h"
#include "platform/services/os.h"
#include "platform/ui/ui_elements.h"
#include "testkit/test_world.h"

namespace menutest {

// Every raise of the watched events, as "Event:text" ("Event" for a none payload).
class EventRecorder {
 public:
  explicit EventRecorder(std::vector<KiteEvent*> events) : events_(std::move(events)) {
    for (KiteEvent* e : events_) {
      KiteEvents::Subscribe(*e, this, "recorder",
                            [this, e](const KiteSender& s, const KiteEventArgs*) {
                              seen.push_back(s.IsNone() ? std::string(e->name())
                                                        : std::string(e->name()) + ":" + s.Text());
                            });
    }
  }
  ~EventRecorder() {
    for (KiteEvent* e : events_) KiteEvents::Unsubscribe(*e, this, "recorder");
  }
  int Count(const std::string& entry) const {
    int n = 0;
    for (const auto& s : seen) n += s == entry ? 1 : 0;
    return n;
  }
  std::vector<std::string> seen;

 private:
  std::vector<KiteEvent*> events_;
};

class MenuWorld : public ::testing::Test {
 protected:
  // Objects made inside `build` wake up when it returns, with the fields it set.
  void Build(const std::function<void()>& build) {
    world.engine().BeginBuild();
    build();
    world.engine().EndBuild();
  }
  // A press as a configurable button broadcasts it (menu controllers see the name).
  static void Press(const std::string& name) { KiteButton::buttonDown.Raise(name); }

  lw::testkit::TestWorld world;
};

// A menu's panels as plain objects ("main", "garage", "mode", "location", "store",
// "settings", "quit", "privacy", "vr" with its GamePlayModeSelection, "gamepad",
// "backBtn", "offer", plus `extra` names) and its four scroll bars, wired into a new
// MainMenu and MenuBackButton. Call inside a build.
struct MenuPanels {
  MainMenu* menu = nullptr;
  MenuBackButton* back = nullptr;
  std::map<std::string, lw::GameObject*> panels;
  std::map<std::string, lw::Scrollbar*> scrolls;
};

inline MenuPanels MakeMenuPanels(const std::vector<std::string>& extra = {}) {
  MenuPanels m;
  lw::GameObject* manager = lw::NewGameObject("MenuManager");
  m.menu = manager->AddComponent<MainMenu>();
  m.back = manager->AddComponent<MenuBackButton>();
  std::vector<std::string> names = {"main", "garage",  "mode", "location", "store",   "settings",
                                    "quit", "privacy", "vr",   "gamepad",  "backBtn", "offer"};
  names.insert(names.end(), extra.begin(), extra.end());
  for (const std::string& name : names) m.panels[name] = lw::NewGameObject(name);
  MainMenu* menu = m.menu;
  menu->MainMenu_Panel = m.panels["main"];
  menu->CarSelectionPanel = m.panels["garage"];
  menu->GameModeSelectionPanel = m.panels["mode"];
  menu->LocationSelectionPanel = m.panels["location"];
  menu->CoinStorePanel = m.panels["store"];
  menu->SettingPanel = m.panels["settings"];
  menu->QuitPanel_Normal = m.panels["quit"];
  menu->PrivacyPanel = m.panels["privacy"];
  menu->backBtnSetting = m.panels["backBtn"];
  menu->Reward_Offer = m.panels["offer"];
  auto* choice = m.panels["vr"]->AddComponent<GamePlayModeSelection>();
  choice->gameModeGo = m.panels["vr"];
  choice->GamePadDialogue = m.panels["gamepad"];
  for (const char* name : {"store", "garage", "mode", "location"}) {
    m.scrolls[name] =
        lw::NewGameObject(std::string(name) + "Scroll")->AddComponent<lw::Scrollbar>();
  }
  m.back->StoreScroll = m.scrolls["store"];
  m.back->CarSelectionScroll = m.scrolls["garage"];
  m.back->GameModeScroll = m.scrolls["mode"];
  m.back->LevelTypeScroll = m.scrolls["location"];
  return m;
}

}  // namespace menutest
