// The layout holds at every screen size the game meets: each gallery shot
// (scripts/gallery/shots.txt, the ways a player reaches every menu screen, popup and ride
// panel) is played at 1280 x 720, 1920 x 1080 and 2400 x 1080, and every few frames on
// the way every box the UI draws must lie inside the screen (inside the drawn part of a
// scroll list), no two buttons a finger can reach may overlap unless one holds the other,
// and every text must fit its box at its drawn size. At 2400 x 1080 with a margin kept
// clear of a display cutout at both sides ("SafeAreaMargin", stored and applied from the
// first frame on, as the settings screen does), every box but a backdrop reaching into
// both margins must lie inside the safe area instead, on every screen and in the ride.
// Tall screens (720 x 1280) show the
// turn-your-phone screen over whatever is up: it covers the screen, its text fits and no
// button under it can be reached; turning back lets the screen under it take input again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "framework/pref_keys.h"
#include "menus/settings_menu.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/ui_system.h"
#include "platform/window/screen.h"
#include "scenes/turn_phone_screen.h"
#include "testkit/gallery_shots.h"

namespace {

using lw::testkit::GalleryShot;

constexpr float kSlack = 0.75f;  // rounding to pixels

struct Size {
  int width, height;
};

struct Case {
  Size size;
  GalleryShot shot;
  float margin = 0;  // "SafeAreaMargin": a share of the width kept clear at each side
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.shot.name << " at " << c.size.width << "x" << c.size.height;
  if (c.margin > 0) *os << " with a margin of " << c.margin;
}

std::vector<Case> CasesAt(Size size, float margin = 0) {
  std::vector<Case> cases;
  for (GalleryShot& shot : lw::testkit::ReadGalleryShots()) {
    cases.push_back({size, std::move(shot), margin});
  }
  return cases;
}

std::string Describe(const lw::UiRect& r) {
  std::ostringstream out;
  out << "(" << r.min.x << "," << r.min.y << ")-(" << r.max.x << "," << r.max.y << ")";
  return out.str();
}

lw::UiRect BoundsOf(const std::array<glm::vec2, 4>& corners) {
  lw::UiRect r{corners[0], corners[0]};
  for (const glm::vec2& c : corners) {
    r.min = glm::min(r.min, c);
    r.max = glm::max(r.max, c);
  }
  return r;
}

// Where everything the UI draws is now, to tell a screen at rest from one sliding.
std::vector<float> Places() {
  std::vector<float> out;
  for (const lw::UiDrawItem& item :
       lw::CollectUiDrawList(lw::Screen::width(), lw::Screen::height())) {
    for (const glm::vec2& c : item.corners) out.insert(out.end(), {c.x, c.y});
    out.push_back(item.color.w);
  }
  return out;
}

// What is wrong with the UI laid out now at the screen's size, by what it is, with why.
// `atRest`: nothing moved since the last frame, so boxes must be in place too (a screen
// sliding in is part outside on the way, and a parked one wholly outside is not drawn).
// With safe margins a box must keep inside the safe area, unless it reaches into both
// margins or spans the screen's height: a backdrop or a shade, made to reach the edges.
void CollectFaults(std::map<std::string, std::string>& out, int& measured, bool atRest = true) {
  const int w = lw::Screen::width(), h = lw::Screen::height();
  const lw::UiRect screen{{0, 0}, {static_cast<float>(w), static_cast<float>(h)}};
  const glm::vec4 inset = lw::Screen::safeInsets();
  const lw::UiRect safe{{inset.x, inset.y}, {w - inset.z, h - inset.w}};
  const bool margins = inset != glm::vec4(0.0f);
  const std::vector<lw::UiDrawItem> items = lw::CollectUiDrawList(w, h);
  // What lies under an opaque picture over the whole screen is not seen.
  std::size_t first = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const lw::UiDrawItem& item = items[i];
    const lw::UiRect box = BoundsOf(item.corners);
    if (item.kind == lw::UiDrawItem::Kind::Quad && !item.clipped && item.color.w > 0.99f &&
        box.min.x <= kSlack && box.min.y <= kSlack && box.max.x >= w - kSlack &&
        box.max.y >= h - kSlack) {
      first = i;
    }
  }
  for (std::size_t i = first; i < items.size(); ++i) {
    const lw::UiDrawItem& item = items[i];
    if (item.kind == lw::UiDrawItem::Kind::Highlight || item.color.w < 0.01f) continue;
    lw::UiRect box = BoundsOf(item.corners);
    if (item.clipped) box = box.Intersect({{item.clip.x, item.clip.y}, {item.clip.z, item.clip.w}});
    if (box.width() < 1 || box.height() < 1) continue;
    ++measured;
    const std::string what =
        item.kind == lw::UiDrawItem::Kind::Text ? "'" + item.text + "'" : "picture " + item.sprite;
    const lw::UiRect seen = box.Intersect(screen);
    const bool backdrop =
        margins && ((box.min.x < safe.min.x - kSlack && box.max.x > safe.max.x + kSlack) ||
                    (box.min.y <= kSlack && box.max.y >= h - kSlack));
    const lw::UiRect area = margins && !backdrop ? safe : screen;
    if (atRest && seen.width() > 0 && seen.height() > 0 &&
        (box.min.x < area.min.x - kSlack || box.min.y < area.min.y - kSlack ||
         box.max.x > area.max.x + kSlack || box.max.y > area.max.y + kSlack)) {
      out.emplace("outside " + what,
                  what + " at " + Describe(box) +
                      (margins && !backdrop ? " leaves the safe area " + Describe(safe)
                                            : " leaves the screen"));
    }
    const std::optional<glm::vec2> textBox = lw::testkit::TextBox(item);
    if (!textBox) continue;
    if (auto why = lw::testkit::TextOverflow(item, *textBox, kSlack)) {
      out.emplace("too long " + what, *why);
    }
  }
  // The buttons a finger can reach (a ray cast at the centre hits them or a child):
  // anything deliberately covered, by a modal panel or a mask, is out of reach.
  lw::UiSystem* ui = lw::UiSystem::current();
  if (!ui || !atRest) return;
  std::vector<lw::Selectable*> reachable;
  for (lw::Selectable* s : lw::Selectable::allActive()) {
    if (!s->IsInteractable()) continue;
    lw::RectTransform* rt = s->gameObject()->GetComponent<lw::RectTransform>();
    if (!rt) continue;
    lw::GameObject* hit = ui->Raycast(rt->screenRect().center());
    if (hit && (hit == s->gameObject() || hit->transform()->IsChildOf(s->transform()))) {
      reachable.push_back(s);
    }
  }
  for (std::size_t i = 0; i < reachable.size(); ++i) {
    for (std::size_t j = i + 1; j < reachable.size(); ++j) {
      lw::Transform* a = reachable[i]->transform();
      lw::Transform* b = reachable[j]->transform();
      if (a->IsChildOf(b) || b->IsChildOf(a)) continue;
      const lw::UiRect ra = a->gameObject()->GetComponent<lw::RectTransform>()->screenRect();
      const lw::UiRect rb = b->gameObject()->GetComponent<lw::RectTransform>()->screenRect();
      const lw::UiRect both = ra.Intersect(rb);
      if (both.width() > 1 && both.height() > 1) {
        const std::string names = a->gameObject()->name + " and " + b->gameObject()->name;
        out.emplace("overlap " + names, names + " overlap at " + Describe(both));
      }
    }
  }
}

// Plays the shot at its size, checking on the way; `atEnd` runs last, in the run.
void Walk(const Case& c, bool checkOnTheWay,
          const std::function<void(std::map<std::string, std::string>&)>& atEnd) {
  const GalleryShot& shot = c.shot;
  std::map<std::string, std::string> faults;
  int frame = 0;
  std::vector<float> before;
  const auto onTheWay = [&](lw::Engine&) {
    if (frame == 0 && c.margin > 0) {
      lw::PlayerPrefs::SetFloat(PrefKeys::SafeAreaMargin, c.margin);
      ApplySafeAreaMargin();
    }
    if (!checkOnTheWay) return;
    ++frame;
    if (frame % 15 == 14) before = Places();
    if (frame % 15 == 0) {
      int measured = 0;
      CollectFaults(faults, measured, Places() == before);
    }
  };
  lw::Screen::SetSize(c.size.width, c.size.height);
  const lw::app::RunResult result =
      lw::testkit::PlayGalleryShot(shot, onTheWay, [&](lw::Engine&) { atEnd(faults); });
  const glm::vec4 insets = lw::Screen::safeInsets();
  lw::Screen::SetSize(1280, 720);
  lw::Screen::SetSafeMargins(glm::vec4(0.0f));
  ASSERT_EQ(result.exitCode, lw::app::kExitOk) << result.error;
  const float side = c.margin * static_cast<float>(c.size.width);
  EXPECT_EQ(insets, glm::vec4(side, 0, side, 0)) << "the margin held to the end";
  for (const auto& [key, why] : faults) {
    ADD_FAILURE() << shot.name << " at " << c.size.width << "x" << c.size.height << ": " << why;
  }
}

class LayoutAtSize : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutAtSize, BoxesInsideTheScreenApartAndTextsFit) {
  if (!lw::TextMetrics::available()) GTEST_SKIP() << "no DejaVu fonts to measure with";
  Walk(GetParam(), true, [](std::map<std::string, std::string>& faults) {
    int measured = 0;
    CollectFaults(faults, measured);
    EXPECT_GT(measured, 0) << "the walk saw the screen's boxes";
  });
}

// Tall: the shot is played in landscape; at its end the screen turns tall.
class TallScreen : public ::testing::TestWithParam<Case> {};

TEST_P(TallScreen, ShowsTheTurnYourPhoneScreenOverEverything) {
  if (!lw::TextMetrics::available()) GTEST_SKIP() << "no DejaVu fonts to measure with";
  const Case& c = GetParam();
  Walk({{1280, 720}, c.shot}, false, [&](std::map<std::string, std::string>& faults) {
    lw::Screen::SetSize(c.size.width, c.size.height);
    TurnPhoneScreen::Refresh();
    lw::UiSystem::current()->Layout();
    lw::GameObject* cover = lw::GameObject::Find(TurnPhoneScreen::kCoverName);
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->activeInHierarchy());
    const lw::UiRect box = cover->GetComponent<lw::RectTransform>()->screenRect();
    EXPECT_LE(box.min.x, 0.5f);
    EXPECT_LE(box.min.y, 0.5f);
    EXPECT_GE(box.max.x, c.size.width - 0.5f);
    EXPECT_GE(box.max.y, c.size.height - 0.5f);
    int measured = 0;
    CollectFaults(faults, measured);  // the cover hides the rest: its own boxes and texts
    EXPECT_GE(measured, 3) << "the cover's picture, title and message";
    const lw::UiRect screen{{0, 0}, {float(c.size.width), float(c.size.height)}};
    for (lw::Selectable* s : lw::Selectable::allActive()) {
      if (!s->IsInteractable()) continue;
      const glm::vec2 centre =
          s->gameObject()->GetComponent<lw::RectTransform>()->screenRect().center();
      if (!screen.Contains(centre)) continue;  // no finger reaches it
      lw::GameObject* hit = lw::UiSystem::current()->Raycast(centre);
      EXPECT_TRUE(hit && (hit == cover || hit->transform()->IsChildOf(cover->transform())))
          << s->gameObject()->name << " can be pressed through the cover";
    }
    lw::Screen::SetSize(1280, 720);
    TurnPhoneScreen::Refresh();
    lw::UiSystem::current()->Layout();
    EXPECT_FALSE(cover->activeInHierarchy()) << "turned back, the cover goes";
  });
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return lw::testkit::GalleryTestName(info.param.shot.name);
}

INSTANTIATE_TEST_SUITE_P(At1280x720, LayoutAtSize, ::testing::ValuesIn(CasesAt({1280, 720})),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(At1920x1080, LayoutAtSize, ::testing::ValuesIn(CasesAt({1920, 1080})),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(At2400x1080, LayoutAtSize, ::testing::ValuesIn(CasesAt({2400, 1080})),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(At2400x1080WithACutout, LayoutAtSize,
                         ::testing::ValuesIn(CasesAt({2400, 1080}, 0.05f)), CaseName);
INSTANTIATE_TEST_SUITE_P(At720x1280, TallScreen, ::testing::ValuesIn(CasesAt({720, 1280})),
                         CaseName);

}  // namespace
