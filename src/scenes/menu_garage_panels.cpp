// Scene set-up of the garage, mode, location, VR choice, gamepad and control panels.
// Sizes are canvas units of a 1280 x 720 reference; lists scroll sideways.
#include "scenes/menu_garage_panels.h"

#include <algorithm>
#include <functional>

#include "art/bike_visual.h"
#include "art/location_pictures.h"
#include "art/menu_stage.h"
#include "art/ui_style.h"
#include "framework/blinking_text.h"
#include "framework/kite_button.h"
#include "framework/object_rotate.h"
#include "framework/pref_keys.h"
#include "framework/pref_values.h"
#include "menus/car_selection.h"
#include "menus/control_selection.h"
#include "menus/default_selection.h"
#include "menus/game_mode_selection.h"
#include "menus/game_play_mode_selection.h"
#include "menus/garage_bike_preview.h"
#include "menus/level_selection.h"
#include "menus/loading_location.h"
#include "platform/core/engine.h"
#include "platform/render/scene_visuals.h"
#include "platform/store/store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_elements.h"
#include "ride/game_mode.h"
#include "scenes/bike_prefabs.h"
#include "scenes/scene_sounds.h"

namespace {

namespace ui = lw::ui_build;
using glm::vec2;
using glm::vec3;
using glm::vec4;

// Hides its panel as soon as the panel's behaviours have been created, so their creation
// steps run with the scene while the menu opens on the main screen. Added last.
class PanelStartsHidden : public lw::Behaviour {
 protected:
  // Awake runs once in a component's life, so the SetActive(true) that later opens the panel is
  // not undone here.
  void Awake() override { gameObject()->SetActive(false); }
};

namespace style = art::style;
using style::Role;
using style::Tone;

// The options' tints (the VR choice tints its stored option).
const vec4 kButtonColour = style::kPrimary;
const vec4 kBackColour = style::kSecondary;
const vec4 kCardColour = style::kQuiet;
const vec4 kClear = style::kClear;
const vec4 kWhite = style::kWhite;
// Bike i stands at x = 1000 + 40 * i, so bike 2 is at 1080. The gap also sets how far each preview
// camera sees.
constexpr float kPreviewStageX = 1000;  // far from the menu's own scenery
constexpr float kPreviewStageGap = 40;

// Card and panel texts: stretched over the given anchors; bold ones are headings.
lw::Text* TextNode(const std::string& name, lw::Transform* parent, vec2 anchorMin, vec2 anchorMax,
                   const std::string& text, int size,
                   lw::TextAnchor alignment = lw::TextAnchor::MiddleCenter, bool bold = false,
                   vec4 colour = style::kInk) {
  return style::Spanned(name, parent, text, bold ? Role::Heading : Role::Body, anchorMin, anchorMax,
                        size, alignment, colour);
}

// The style's tone for the colours these panels name.
Tone ToneOf(vec4 colour) {
  if (colour == kClear) return Tone::Clear;
  if (colour == kButtonColour) return Tone::Primary;
  if (colour == kBackColour) return Tone::Secondary;
  return Tone::Quiet;
}

// A button with a caption; `onClick` runs the bound operation. Buttons the back
// navigation or another controller hears by name carry a configurable button as well.
// A colour of none of the tones (a location's sky) tints a quiet button.
lw::Button* MakeButton(lw::GameObject* go, const std::string& caption, vec4 colour,
                       std::function<void()> onClick, bool broadcast = false) {
  const Tone tone = ToneOf(colour);
  lw::Button* button = style::MakeButton(go, caption, tone);
  if (tone == Tone::Quiet) go->GetComponent<lw::Image>()->color = colour;
  if (onClick) button->onClick.AddListener(std::move(onClick));
  if (broadcast) go->AddComponent<KiteButton>();
  return button;
}

lw::Button* CornerButton(const std::string& name, lw::Transform* parent, vec2 anchor, vec2 position,
                         const std::string& caption, vec4 colour, std::function<void()> onClick,
                         bool broadcast = false) {
  // The position is an offset from the anchor: anchor {1, 0} with {-30, 30} moves the button 30
  // units left and 30 up from the bottom right corner.
  return MakeButton(ui::Placed(name, parent, anchor, position, {220, 70}), caption, colour,
                    std::move(onClick), broadcast);
}

// A full-screen panel with a title; returns the panel.
lw::GameObject* Panel(const std::string& name, lw::Transform* parent, const std::string& title,
                      bool opaque = true) {
  lw::GameObject* panel = ui::Stretched(name, parent, {0, 0}, {1, 1});
  lw::RectTransform::Of(panel)->childrenInsideSafeArea = true;  // the backdrop reaches the edges
  if (opaque) style::AddScreen(panel);
  // Left-aligned: the wallet bar sits at the top right.
  style::Spanned(name + "Title", panel->transform(), title, Role::Title, {0.03f, 0.86f},
                 {0.6f, 0.98f}, 52, lw::TextAnchor::MiddleLeft);
  return panel;
}

// A locked card's veil over the given part of the card: a padlock over "LOCKED".
lw::GameObject* LockVeil(lw::Transform* card, vec2 anchorMin, vec2 anchorMax) {
  return style::Lock(card, anchorMin, anchorMax);
}

// A sideways scrolling list: viewport, content of `count` cards and a scroll bar under it.
struct List {
  lw::RectTransform* viewport = nullptr;
  lw::Transform* content = nullptr;
  lw::Scrollbar* scrollbar = nullptr;
};

List MakeList(const std::string& name, lw::Transform* panel, int count, float cardWidth, float gap,
              vec2 anchorMin, vec2 anchorMax) {
  List list;
  lw::GameObject* view = ui::Stretched(name, panel, anchorMin, anchorMax);
  ui::AddImage(view, "", kClear, true);  // takes the drags between cards
  view->AddComponent<lw::RectMask2D>();
  list.viewport = view->GetComponent<lw::RectTransform>();

  lw::GameObject* content = lw::NewGameObject(name + "Content", view->transform());
  auto* contentRect = content->AddComponent<lw::RectTransform>();
  contentRect->SetAnchors({0, 0}, {0, 1});
  contentRect->pivot = {0, 0.5f};
  contentRect->anchoredPosition = {0, 0};
  contentRect->sizeDelta = {count * cardWidth + (count + 1) * gap, 0};
  list.content = content->transform();

  list.scrollbar =
      style::Scrollbar(name + "Scrollbar", panel, {anchorMin.x, anchorMin.y - 0.05f},
                       {anchorMax.x, anchorMin.y - 0.02f}, lw::ScrollbarDirection::LeftToRight);
  lw::Scrollbar* scrollbar = list.scrollbar;

  auto* scroll = view->AddComponent<lw::ScrollRect>();
  scroll->content = contentRect;
  scroll->viewport = list.viewport;
  scroll->vertical = false;
  scroll->horizontalScrollbar = scrollbar;
  return list;
}

// Places card `index` in the content strip, using the same left anchors and pivot as the strip
// itself so that x counts from its left edge.
lw::GameObject* Card(const std::string& name, const List& list, int index, float width, float gap) {
  lw::GameObject* card = lw::NewGameObject(name, list.content);
  auto* rt = card->AddComponent<lw::RectTransform>();
  rt->SetAnchors({0, 0}, {0, 1});
  rt->pivot = {0, 0.5f};
  // With width 330 and gap 24, card 2 starts at 24 + 2 * 354 = 732 and ends at 1062, which leaves
  // the closing gap of 24 in a strip of 1086.
  rt->anchoredPosition = {gap + index * (width + gap), 0};
  // The height is relative to the strip: 20 units less, and with the pivot at mid-height that
  // leaves 10 above and 10 below.
  rt->sizeDelta = {width, -20};
  return card;
}

// The stage of one bike's preview: a turntable with the bike and a camera aimed at it.
lw::GameObject* PreviewStage(int bike, float turnSpeed, lw::Transform* root) {
  lw::GameObject* stage = lw::NewGameObject("BikeStage_" + std::to_string(bike), root);
  stage->transform()->SetPosition({kPreviewStageX + bike * kPreviewStageGap, 0, 0});
  lw::GameObject* turntable = lw::NewGameObject("Turntable", stage->transform());
  turntable->transform()->SetLocalEulerAngles({0, 30.0f * bike, 0});  // not all in step
  turntable->AddComponent<ObjectRotate>()->speedVector = {0, turnSpeed, 0};
  art::BuildBikeVisual(bike, turntable->transform());

  const vec2 size = art::BikeSize(bike);
  const float distance = std::max(size.x, size.y) * 1.15f + 0.4f;
  lw::GameObject* eye = lw::NewGameObject("PreviewCamera", stage->transform());
  eye->transform()->SetLocalPosition({distance * 0.55f, size.y * 0.75f, -distance});
  eye->transform()->LookAt(stage->transform()->position() + vec3(0, size.y * 0.45f, 0));
  auto* camera = eye->AddComponent<lw::Camera>();
  camera->fieldOfView = 38;
  camera->nearClipPlane = 0.1f;
  camera->farClipPlane = kPreviewStageGap * 0.5f;  // sees its own bike only
  camera->depth = 10 + bike;
  camera->backgroundColor = kCardColour;
  auto* light = eye->AddComponent<lw::Light>();
  light->type = lw::LightType::Point;
  light->range = distance * 4;
  light->intensity = 1.2f;
  // The menu stage's floor and rim light, so the garage matches the main menu's bike.
  art::BuildStageFloor(stage->transform(), std::max(size.x, size.y) * 0.7f);
  art::BuildStageLights(stage->transform(), eye->transform()->localPosition(),
                        std::max(size.x, size.y));
  return stage;
}

std::string Coins(int amount) { return std::to_string(amount) + " COINS"; }

// The button keys and the gamepad start from while the panel shows.
void DefaultButton(lw::GameObject* panel, std::function<std::string()> name) {
  panel->AddComponent<DefaultSelection>()->buttonName = std::move(name);
}

// A card of the list named prefix + the stored index (the current bike or location).
std::function<std::string()> StoredCard(const char* prefix, const char* key) {
  return [prefix, key] { return prefix + std::to_string(lw::PlayerPrefs::GetInt(key, 0)); };
}

void BuildGarage(GaragePanels& out, lw::Transform* parent, lw::GameObject* coinStore,
                 const GaragePanelsDef& def) {
  const std::vector<BikeTuning> bikes = DefaultBikeTunings();
  const int count = std::min<int>(static_cast<int>(bikes.size()), art::kBikeStyleCount);
  constexpr float kWidth = 330, kGap = 24;

  // The previews show through the panel, so it has no opaque background of its own.
  lw::GameObject* panel = Panel("GaragePanel", parent, "CHOOSE YOUR BIKE", false);
  out.garagePanel = panel;
  DefaultButton(panel, StoredCard("Bike_", PrefKeys::CurrentCar));
  auto* garage = panel->AddComponent<CarSelection>();
  garage->CoinStorePanel = coinStore;

  List list =
      MakeList("BikeList", panel->transform(), count, kWidth, kGap, {0.02f, 0.2f}, {0.98f, 0.84f});
  out.carSelectionScroll = list.scrollbar;
  lw::GameObject* stages = lw::NewGameObject("GaragePreviews");

  for (int i = 0; i < count; ++i) {
    const int price = i < static_cast<int>(def.bikePrices.size()) ? def.bikePrices[i] : 0;
    lw::GameObject* card = Card("Bike_" + std::to_string(i), list, i, kWidth, kGap);
    // The card is the button: a clear face over the picture window.
    MakeButton(card, "", kClear, ui::Bound(garage, [i](CarSelection& g) { g.SelectCar(i); }));
    lw::Transform* c = card->transform();
    // The card's face above and below the window (the UI draws over the preview's camera,
    // so nothing opaque may lie over the window itself), and a rim round the window.
    style::AddCard(ui::Stretched("FaceTop", c, {0, 0.86f}, {1, 1}));
    style::AddCard(ui::Stretched("FaceBottom", c, {0, 0}, {1, 0.28f}));
    TextNode("BikeName", c, {0, 0.86f}, {1, 1}, "BIKE " + std::to_string(i + 1), 26,
             lw::TextAnchor::MiddleCenter, true);
    // In line with the faces' visible edges (their shadow lies in their margins).
    lw::GameObject* window = ui::Stretched("Picture", c, {0, 0.28f}, {1, 0.86f}, {6, 3, 6, 3});
    ui::AddImage(ui::Stretched("Rim", window->transform(), {0, 0}, {1, 1}, vec4(-3)),
                 style::kRimSprite, style::kCardRim, false);
    TextNode("Specs", c, {0, 0.16f}, {1, 0.28f},
             "TOP " + std::to_string(static_cast<int>(bikes[i].topSpeed)) + " KMH", 20);

    lw::GameObject* lock = LockVeil(window->transform(), {0, 0}, {1, 1});
    lw::GameObject* buy = style::PriceTag("Price", c, {0.08f, 0.02f}, {0.92f, 0.15f}, Coins(price));

    players bike;
    bike.Name = bikes[i].name;
    bike.Price = price;
    bike.LockImage = lock;
    bike.BuyButton = buy;
    garage->AllPlayers.push_back(bike);

    lw::GameObject* stage = PreviewStage(i, def.previewTurnSpeed, stages->transform());
    auto* preview = window->AddComponent<GarageBikePreview>();
    preview->stage = stage;
    preview->previewCamera =
        stage->transform()->Find("PreviewCamera")->gameObject()->GetComponent<lw::Camera>();
    preview->clip = list.viewport;
    stage->SetActive(false);  // shown with its card
  }

  CornerButton("Btn_Back_CarGarage", panel->transform(), {0, 0}, {30, 30}, "BACK", kBackColour,
               nullptr, true);
  out.carSelection = garage;
}

void BuildModes(GaragePanels& out, lw::Transform* parent, const GaragePanelsDef& def) {
  // Four cards fit the list on a 16:9 screen, none cut at its edge.
  constexpr float kWidth = 250, kGap = 24;
  const int count = static_cast<int>(def.modeNames.size());
  lw::GameObject* panel = Panel("ModePanel", parent, "GAME MODE");
  out.modePanel = panel;
  DefaultButton(panel, [] { return std::string("ModeNext"); });
  auto* modes = panel->AddComponent<GameModeSelection>();
  List list =
      MakeList("ModeList", panel->transform(), count, kWidth, kGap, {0.05f, 0.3f}, {0.95f, 0.82f});
  out.gameModeScroll = list.scrollbar;
  for (int i = 0; i < count; ++i) {
    lw::GameObject* card = Card("Mode_" + std::to_string(i), list, i, kWidth, kGap);
    lw::GameObject* highlight = style::SelectionRing(card, 8)->gameObject();
    highlight->SetActive(true);  // the mode selection shows the chosen one's
    lw::GameObject* face = ui::Stretched("Face", card->transform(), {0, 0}, {1, 1});
    style::AddCard(face);
    TextNode("ModeName", face->transform(), {0, 0}, {1, 1}, def.modeNames[i], 30,
             lw::TextAnchor::MiddleCenter, true);
    MakeButton(card, "", kClear, ui::Bound(modes, [i](GameModeSelection& m) { m.SelectMode(i); }));
    GameModes mode;
    mode.GameModeName = def.modeNames[i];
    mode.SelecterImage = highlight;
    modes->AllGameModes.push_back(mode);
  }
  // The game-mode options: the realistic-control switch (its difficulty choice has no
  // button here; the ride is loaded through the location screen).
  lw::GameObject* realistic =
      ui::Stretched("RealisticControl", panel->transform(), {0.36f, 0.12f}, {0.64f, 0.2f});
  ui::AddImage(realistic, style::kButtonSprite, kCardColour);
  auto* toggle = realistic->AddComponent<lw::Toggle>();
  toggle->colors = style::Tints(Tone::Quiet);
  // An empty mark, ticked while on.
  style::Picture("Mark", realistic->transform(), "Control_Off", {0, 0.5f}, {12, 0}, {36, 36});
  lw::GameObject* check = ui::Placed("Check", realistic->transform(), {0, 0.5f}, {12, 0}, {36, 36});
  toggle->graphic = ui::AddImage(check, "Control_On", kWhite, false);
  TextNode("RealisticLabel", realistic->transform(), {0.2f, 0}, {1, 1}, "REALISTIC CONTROL", 22,
           lw::TextAnchor::MiddleLeft, true);
  auto* options = panel->AddComponent<GameMode>();
  options->realisticControl = toggle;
  for (int i = 1; i <= 4; ++i) options->levelNames.push_back("Level" + std::to_string(i));
  auto store = ui::Bound(options, [](GameMode& g) { g.SetRealisticControl(); });
  toggle->onValueChanged.AddListener([store](bool) { store(); });
  out.gameModeOptions = options;

  CornerButton("ModeNext", panel->transform(), {1, 0}, {-30, 30}, "NEXT", kButtonColour,
               ui::Bound(modes, [](GameModeSelection& m) { m.LoadLevelSelectionPanel(); }));
  CornerButton("Btn_Back_ModeSelection", panel->transform(), {0, 0}, {30, 30}, "BACK", kBackColour,
               nullptr, true);
  out.gameModeSelection = modes;
}

void BuildLocations(GaragePanels& out, lw::Transform* parent, lw::GameObject* coinStore,
                    const GaragePanelsDef& def) {
  // Each card wears its location's sky.
  const vec4 looks[] = {{0.30f, 0.38f, 0.48f, 1},
                        {0.80f, 0.58f, 0.30f, 1},
                        {0.78f, 0.86f, 0.94f, 1},
                        {0.10f, 0.10f, 0.26f, 1}};
  // Four cards fit the list on a 16:9 screen, none cut at its edge.
  constexpr float kWidth = 270, kGap = 24;
  const int count = static_cast<int>(def.locationNames.size());
  lw::GameObject* panel = Panel("LocationPanel", parent, "CHOOSE A LOCATION");
  out.locationPanel = panel;
  DefaultButton(panel, StoredCard("Location_", PrefKeys::CurrentLocation));
  auto* places = panel->AddComponent<LevelSelection>();
  places->CoinStorePanel = coinStore;
  List list = MakeList("LocationList", panel->transform(), count, kWidth, kGap, {0.03f, 0.22f},
                       {0.97f, 0.84f});
  out.levelTypeScroll = list.scrollbar;
  for (int i = 0; i < count; ++i) {
    const int price = i < static_cast<int>(def.locationPrices.size()) ? def.locationPrices[i] : 0;
    lw::GameObject* card = Card("Location_" + std::to_string(i), list, i, kWidth, kGap);
    MakeButton(card, "", looks[i % 4],
               ui::Bound(places, [i](LevelSelection& l) { l.SelectLocation(i); }));
    lw::Transform* c = card->transform();
    const vec4 ink = style::InkOn(looks[i % 4]);  // dark on the snowy card
    TextNode("LocationName", c, {0, 0.85f}, {1, 1}, def.locationNames[i], 28,
             lw::TextAnchor::MiddleCenter, true, ink);
    // The place itself: drawn by the renderer where one draws pictures, else painted.
    art::LocationPictures::ShowInGame(i);
    lw::GameObject* picture = ui::Stretched("Picture", c, {0.03f, 0.5f}, {0.97f, 0.85f});
    ui::AddImage(picture, art::LocationPictures::SpriteName(i), kWhite, false)->preserveAspect =
        true;
    if (i < static_cast<int>(def.locationBlurbs.size())) {
      TextNode("LocationBlurb", c, {0.05f, 0.2f}, {0.95f, 0.48f}, def.locationBlurbs[i], 22,
               lw::TextAnchor::MiddleCenter, false, ink);
    }
    lw::GameObject* lock = LockVeil(c, {0.03f, 0.5f}, {0.97f, 0.85f});
    lw::GameObject* priceLabel =
        style::PriceTag("Price", c, {0.08f, 0.03f}, {0.92f, 0.18f}, Coins(price));
    Location place;
    place.LocationName = def.locationNames[i];
    place.Price = price;
    place.LockImage = lock;
    place.PriceValue = priceLabel;
    places->LocationTypes.push_back(place);
  }
  CornerButton("Btn_Back_LocationSelection", panel->transform(), {0, 0}, {30, 30}, "BACK",
               kBackColour, nullptr, true);
  out.levelSelection = places;
}

// An option with a tick mark: returns the tick; the option's image is `*face`.
lw::GameObject* Option(const std::string& name, lw::Transform* parent, vec2 anchorMin,
                       vec2 anchorMax, const std::string& caption, std::function<void()> onClick,
                       lw::Image** face) {
  lw::GameObject* go = ui::Stretched(name, parent, anchorMin, anchorMax);
  lw::Button* button = MakeButton(go, caption, kWhite, std::move(onClick));
  if (face) *face = static_cast<lw::Image*>(button->targetGraphic.get());
  lw::GameObject* tick = style::Tick("Tick", go->transform(), {1, 1}, {-14, -14}, 44)->gameObject();
  tick->SetActive(false);
  return tick;
}

// A highlighted choice of the control panel: returns its highlight.
lw::GameObject* Choice(const std::string& name, lw::Transform* parent, vec2 anchorMin,
                       vec2 anchorMax, const std::string& caption, std::function<void()> onClick) {
  lw::GameObject* go = ui::Stretched(name, parent, anchorMin, anchorMax);
  MakeButton(go, caption, kCardColour, std::move(onClick));
  return style::SelectionRing(go)->gameObject();
}

void BuildControls(GaragePanels& out, lw::GameObject* vrPanel) {
  lw::GameObject* panel = ui::Stretched("ControlPanel", vrPanel->transform(), {0, 0}, {1, 1});
  style::AddScreen(panel);
  out.controlPanel = panel;
  // Added before the choices so their buttons can reach it; its Start runs when opened.
  auto* controls = panel->AddComponent<controlSelection>();
  lw::Transform* p = panel->transform();
  TextNode("ThrottleTitle", p, {0.05f, 0.78f}, {0.95f, 0.92f}, "THROTTLE", 30,
           lw::TextAnchor::MiddleLeft, true);
  controls->AutoSelector =
      Choice("Throttle_0", p, {0.05f, 0.62f}, {0.45f, 0.78f}, "AUTOMATIC",
             ui::Bound(controls, [](controlSelection& c) { c.SelectThrottleMode(0); }));
  controls->manualSelector =
      Choice("Throttle_1", p, {0.55f, 0.62f}, {0.95f, 0.78f}, "MANUAL",
             ui::Bound(controls, [](controlSelection& c) { c.SelectThrottleMode(1); }));
  TextNode("SteerTitle", p, {0.05f, 0.46f}, {0.95f, 0.6f}, "STEERING", 30,
           lw::TextAnchor::MiddleLeft, true);
  controls->tiltselector =
      Choice("Steer_0", p, {0.05f, 0.3f}, {0.33f, 0.46f}, "TILT",
             ui::Bound(controls, [](controlSelection& c) { c.SelectSteerMode(0); }));
  controls->buttonSelector =
      Choice("Steer_1", p, {0.36f, 0.3f}, {0.64f, 0.46f}, "BUTTONS",
             ui::Bound(controls, [](controlSelection& c) { c.SelectSteerMode(1); }));
  controls->steerselector =
      Choice("Steer_2", p, {0.67f, 0.3f}, {0.95f, 0.46f}, "WHEEL",
             ui::Bound(controls, [](controlSelection& c) { c.SelectSteerMode(2); }));
  TextNode("SpeedTitle", p, {0.05f, 0.16f}, {0.3f, 0.28f}, "STEER SPEED", 24,
           lw::TextAnchor::MiddleLeft);
  lw::Slider* slider = style::Slider("SteerSpeedSlider", p, {0.32f, 0.19f}, {0.9f, 0.25f},
                                     PrefKeys::kSteerSpeedMin, PrefKeys::kSteerSpeedMax);
  auto speed = ui::Bound(controls, [](controlSelection& c) { c.SetSteerSpeed(); });
  slider->onValueChanged.AddListener([speed](float) { speed(); });
  controls->steerSpeed = slider;
  CornerButton("ControlsClose", p, {1, 0}, {-20, 16}, "DONE", kButtonColour,
               ui::Bound(panel, [](lw::GameObject& g) { g.SetActive(false); }));
  out.controls = controls;
  panel->SetActive(false);  // opened from the VR choice panel
}

void BuildVrChoice(GaragePanels& out, lw::Transform* parent) {
  lw::GameObject* panel = Panel("VrChoicePanel", parent, "HOW DO YOU RIDE?");
  out.vrPanel = panel;
  DefaultButton(panel, [] { return std::string("VRPanelNext"); });
  // Hidden before its behaviour is created: the panel's activation step tints the stored
  // option, and a step at scene build would leave the other option tinted too.
  panel->AddComponent<PanelStartsHidden>();
  auto* choice = panel->AddComponent<GamePlayModeSelection>();
  choice->gameModeGo = panel;
  choice->lvlSelection = out.levelSelection;
  choice->colorSelected = kButtonColour;
  choice->colorUnSelected = kCardColour;
  lw::Transform* p = panel->transform();
  lw::Image* face = nullptr;
  choice->vrTickBtn =
      Option("ChooseVR", p, {0.12f, 0.4f}, {0.46f, 0.75f}, "VR VIEWER",
             ui::Bound(choice, [](GamePlayModeSelection& c) { c.vrGameModeBtnClick(); }), &face);
  choice->vrBtn = face;
  choice->nonVrTickBtn =
      Option("ChoosePhone", p, {0.54f, 0.4f}, {0.88f, 0.75f}, "PHONE SCREEN",
             ui::Bound(choice, [](GamePlayModeSelection& c) { c.nonVrGameModeBtnClick(); }), &face);
  choice->nonVrBtn = face;
  // Tints until the first choice: the stored mode's button is tinted when the panel opens.
  choice->vrBtn->color = kCardColour;
  choice->nonVrBtn->color = kCardColour;

  CornerButton("VRPanelNext", p, {1, 0}, {-30, 30}, "NEXT", kButtonColour,
               ui::Bound(choice, [](GamePlayModeSelection& c) { c.nextBtnClick(); }));
  CornerButton("Btn_Back_GameMode", p, {0, 0}, {30, 30}, "BACK", kBackColour, nullptr, true);

  lw::Button* open =
      CornerButton("ControlsOpen", p, {0.5f, 0}, {0, 30}, "CONTROLS", kBackColour, nullptr);
  // Built last so it lies over the options.
  BuildControls(out, panel);
  lw::GameObject* controls = out.controlPanel;
  open->onClick.AddListener(ui::Bound(controls, [](lw::GameObject& g) { g.SetActive(true); }));
  out.gamePlayModeSelection = choice;
}

void BuildGamePad(GaragePanels& out, lw::Transform* parent) {
  GamePlayModeSelection* choice = out.gamePlayModeSelection;
  lw::GameObject* panel = Panel("GamePadPanel", parent, "HEAD TILT OR GAMEPAD?");
  out.gamePadDialogue = panel;
  DefaultButton(panel, [] { return std::string("GamePadNext"); });
  choice->GamePadDialogue = panel;
  lw::Transform* p = panel->transform();
  lw::Image* face = nullptr;
  choice->headTickBtn =
      Option("ChooseHeadTilt", p, {0.12f, 0.42f}, {0.46f, 0.75f}, "HEAD TILT",
             ui::Bound(choice, [](GamePlayModeSelection& c) { c.PlayWithOutGamePad(); }), &face);
  choice->headTiltBtn = face;
  choice->gamepadTickBtn =
      Option("ChooseGamePad", p, {0.54f, 0.42f}, {0.88f, 0.75f}, "GAMEPAD",
             ui::Bound(choice, [](GamePlayModeSelection& c) { c.PlayWithGamePad(); }), &face);
  choice->gamePadVrBtn = face;
  choice->gamePadStatusText = TextNode("GamePadStatus", p, {0.1f, 0.3f}, {0.9f, 0.4f}, "", 28);
  lw::GameObject* notice = ui::Stretched("NoGamePadNotice", p, {0.2f, 0.17f}, {0.8f, 0.29f});
  style::AddBox(notice);
  TextNode("NoticeText", notice->transform(), {0, 0}, {1, 1},
           "Connect a gamepad, or ride with head tilt", 24);
  notice->SetActive(false);
  choice->noGamePadConnect = notice;
  CornerButton("GamePadNext", p, {1, 0}, {-30, 30}, "RIDE", kButtonColour,
               ui::Bound(choice, [](GamePlayModeSelection& c) { c.nextBtnClick2(); }));
}

void BuildLoadingScreens(GaragePanels& out, lw::Transform* parent, const GaragePanelsDef& def) {
  LevelSelection* places = out.levelSelection;
  // In the viewer each eye sees its own half.
  lw::GameObject* vr = ui::Stretched("VRLoadingScreen", parent, {0, 0}, {1, 1});
  ui::AddImage(vr, "", {0, 0, 0, 1});
  lw::Text* leftEye = TextNode("LeftEye", vr->transform(), {0, 0}, {0.5f, 1}, "LOADING…", 34);
  lw::Text* rightEye = TextNode("RightEye", vr->transform(), {0.5f, 0}, {1, 1}, "LOADING…", 34);
  // One blinker for both eyes: the two halves must blink in step.
  vr->AddComponent<blinkingText>()->targettext = {leftEye, rightEye};
  vr->AddComponent<RideSoundsPreparer>();  // the wait pays for the ride's sounds
  vr->SetActive(false);
  out.vrLoading = vr;
  places->VRLoading = vr;

  lw::GameObject* phone = ui::Stretched("LoadingScreen", parent, {0, 0}, {1, 1});
  style::AddScreen(phone);
  // Where the ride goes: its picture and name, set each time the screen shows.
  auto* where = phone->AddComponent<LoadingLocation>();
  where->locationNames = def.locationNames;
  lw::GameObject* picture =
      ui::Stretched("LoadingPicture", phone->transform(), {0.28f, 0.46f}, {0.72f, 0.88f});
  where->picture = ui::AddImage(picture, art::LocationPictures::SpriteName(0), kWhite, false);
  where->picture->preserveAspect = true;
  where->nameLabel =
      style::Spanned("LoadingLocationName", phone->transform(), "", Role::Heading, {0, 0.38f},
                     {1, 0.46f}, 34, lw::TextAnchor::MiddleCenter, style::kGold);
  lw::Text* title = TextNode("LoadingTitle", phone->transform(), {0, 0.28f}, {1, 0.37f}, "LOADING",
                             44, lw::TextAnchor::MiddleCenter, true);
  phone->AddComponent<blinkingText>()->targettext = {title};
  phone->AddComponent<RideSoundsPreparer>();
  lw::Slider* bar =
      style::Slider("LoadingBar", phone->transform(), {0.2f, 0.22f}, {0.8f, 0.25f}, 0, 100);
  bar->interactable = false;
  places->NonVRLoadingBar = bar;
  places->NonVRLoadingPercentage =
      TextNode("LoadingPercentage", phone->transform(), {0, 0.12f}, {1, 0.2f}, "0%", 28);
  phone->SetActive(false);
  out.nonVrLoading = phone;
  places->NonVRLoading = phone;
}

}  // namespace

GaragePanels BuildGaragePanels(lw::Transform* parent, lw::GameObject* coinStorePanel,
                               const GaragePanelsDef& def) {
  GaragePanels out;
  BuildGarage(out, parent, coinStorePanel, def);
  BuildModes(out, parent, def);
  BuildLocations(out, parent, coinStorePanel, def);
  BuildVrChoice(out, parent);
  BuildGamePad(out, parent);
  BuildLoadingScreens(out, parent, def);

  out.carSelection->GameModeSelectionPanel = out.modePanel;
  out.gameModeSelection->LocationSelectionPanel = out.locationPanel;
  out.levelSelection->modeGO = out.vrPanel;
  out.gameModeOptions->loading = out.nonVrLoading;
  for (lw::GameObject* panel :
       {out.garagePanel, out.modePanel, out.locationPanel, out.gamePadDialogue}) {
    panel->AddComponent<PanelStartsHidden>();
  }
  return out;
}
