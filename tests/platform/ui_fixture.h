// A small UI world for the ui_* tests: an engine with scripted input and the UI system,
// an 800 x 600 screen, builders for canvases and rects, and a recorder of UI events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "testkit/test_world.h"

namespace lw::uitest {

// Writes every UI event it gets as "kind name" into a shared log.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public ISubmitHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const PointerEventData&) override { Add("down"); }
  void OnPointerUp(const PointerEventData&) override { Add("up"); }
  void OnPointerClick(const PointerEventData&) override { Add("click"); }
  void OnBeginDrag(const PointerEventData&) override { Add("begin"); }
  void OnDrag(const PointerEventData&) override { Add("drag"); }
  void OnEndDrag(const PointerEventData&) override { Add("end"); }
  void OnSubmit(const BaseEventData&) override { Add("submit"); }

 private:
  void Add(const std::string& kind) {
    if (log) log->push_back(kind + " " + gameObject()->name);
  }
};

// Only presses: a drag over it goes on to its parents.
class PressRecorder : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const PointerEventData&) override { Add("down"); }
  void OnPointerUp(const PointerEventData&) override { Add("up"); }
  void OnPointerClick(const PointerEventData&) override { Add("click"); }

 private:
  void Add(const std::string& kind) {
    if (log) log->push_back(kind + " " + gameObject()->name);
  }
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    Screen::SetSize(800, 600);
    world.engine().AddSystem(&ui);
  }
  ~UiFixture() override { Screen::SetSize(1280, 720); }

  Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    GameObject* go = NewGameObject(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->referenceResolution = {800, 600};
    canvas->sortingOrder = sortingOrder;
    return canvas;
  }

  // An object with a rect at `center` (canvas units from the parent's bottom left) of
  // `size`.
  GameObject* Node(const std::string& name, Component* parent, glm::vec2 center, glm::vec2 size) {
    return Node(name, parent->gameObject(), center, size);
  }
  GameObject* Node(const std::string& name, GameObject* parent, glm::vec2 center, glm::vec2 size) {
    GameObject* go = NewGameObject(name, parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->Place({0, 0}, center, size);
    rt->pivot = {0.5f, 0.5f};
    return go;
  }

  // A button with an image and a recorder (of drags too, unless pressesOnly).
  Button* MakeButton(const std::string& name, Component* parent, glm::vec2 center,
                     glm::vec2 size = {100, 50}, bool pressesOnly = false) {
    return MakeButton(name, parent->gameObject(), center, size, pressesOnly);
  }
  Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 center,
                     glm::vec2 size = {100, 50}, bool pressesOnly = false) {
    GameObject* go = Node(name, parent, center, size);
    go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    if (pressesOnly) {
      go->AddComponent<PressRecorder>()->log = &events;
    } else {
      go->AddComponent<Recorder>()->log = &events;
    }
    return button;
  }

  void MouseDown(glm::vec2 p) {
    world.input().SetMousePosition(p.x, p.y);
    world.input().SetMouseButton(0, true);
    world.Step();
  }
  void MouseMove(glm::vec2 p) {
    world.input().SetMousePosition(p.x, p.y);
    world.Step();
  }
  void MouseUp(glm::vec2 p) {
    world.input().SetMousePosition(p.x, p.y);
    world.input().SetMouseButton(0, false);
    world.Step();
  }
  void Click(glm::vec2 p) {
    MouseDown(p);
    MouseUp(p);
  }
  // A press and release, each a frame; a key that types a character also sends that
  // text, as a real keyboard does.
  void Key(KeyCode key) {
    world.input().SetKey(key, true);
    world.input().TypeText(TypedBy(key));
    world.Step();
    world.input().SetKey(key, false);
    world.Step();
  }

  // What an unshifted US keyboard types for a key ("" for keys that type nothing).
  static std::string TypedBy(KeyCode key) {
    const int k = static_cast<int>(key);
    auto in = [k](KeyCode first, int count) {
      return k >= static_cast<int>(first) && k < static_cast<int>(first) + count;
    };
    if (in(KeyCode::A, 26))
      return std::string(1, static_cast<char>('a' + k - static_cast<int>(KeyCode::A)));
    if (in(KeyCode::Alpha0, 10))
      return std::string(1, static_cast<char>('0' + k - static_cast<int>(KeyCode::Alpha0)));
    if (in(KeyCode::Keypad0, 10))
      return std::string(1, static_cast<char>('0' + k - static_cast<int>(KeyCode::Keypad0)));
    if (key == KeyCode::Space) return " ";
    return "";
  }

  static UiRect ScreenRectOf(GameObject* go) {
    return go->GetComponent<RectTransform>()->screenRect();
  }

  UiSystem ui;  // made before the engine and gone after it
  testkit::TestWorld world;
  std::vector<std::string> events;
};

}  // namespace lw::uitest
