// Every text of every screen fits its box: each gallery shot (scripts/gallery/shots.txt,
// the ways a player reaches every menu screen, popup and ride panel) is played in this
// process, and every few frames on the way every text the UI draws at 1280 x 720 is
// measured at the size it is drawn at (after its shrink-to-fit) against its box. A
// label too long for its box even at its smallest size, or one that may not shrink,
// fails with its text and box. The longest values the menus show are put in while they
// are measured: a wallet of 2,147,483,647 coins and the longest shortage notice.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <map>
#include <optional>
#include <string>

#include "app/headless.h"
#include "menus/shortage_notice.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_draw.h"
#include "testkit/gallery_shots.h"

namespace {

using lw::testkit::GalleryShot;

// A label shown now, with the longest text it can show put in; put back when done.
class LongestText {
 public:
  LongestText(const std::string& object, std::string longest) {
    lw::GameObject* go = lw::GameObject::Find(object);
    text_ =
        go && !go->GetComponent<lw::Text>()->text.empty() ? go->GetComponent<lw::Text>() : nullptr;
    if (text_) std::swap(text_->text, longest);
    saved_ = std::move(longest);
  }
  ~LongestText() {
    if (text_) text_->text = saved_;
  }

 private:
  lw::Text* text_ = nullptr;
  std::string saved_;
};

// The texts drawn now that do not fit their boxes, by text, with the box; counts them.
void CollectOverflows(std::map<std::string, std::string>& out, int& measured) {
  constexpr float kSlack = 0.75f;  // the box's rounding to pixels
  LongestText wallet("CoinLabel", "2147483647");
  LongestText notice("ShortageNotice", ShortageNotice::Message(2147483647, "location"));
  for (const lw::UiDrawItem& item : lw::CollectUiDrawList(1280, 720)) {
    const std::optional<glm::vec2> box = lw::testkit::TextBox(item);
    if (!box) continue;
    ++measured;
    if (auto why = lw::testkit::TextOverflow(item, *box, kSlack)) out.emplace(item.text, *why);
  }
}

class EveryScreenText : public ::testing::TestWithParam<GalleryShot> {};

TEST_P(EveryScreenText, FitsItsBox) {
  if (!lw::TextMetrics::available()) GTEST_SKIP() << "no DejaVu fonts to measure with";
  const GalleryShot& shot = GetParam();
  std::map<std::string, std::string> overflows;
  int frame = 0, measured = 0;
  const lw::app::RunResult result = lw::testkit::PlayGalleryShot(
      shot,
      [&](lw::Engine&) {
        if (++frame % 15 == 0) CollectOverflows(overflows, measured);
      },
      [&](lw::Engine&) { CollectOverflows(overflows, measured); });
  ASSERT_EQ(result.exitCode, lw::app::kExitOk) << result.error;
  EXPECT_GT(measured, 0) << "the walk saw the screens' texts";
  for (const auto& [label, why] : overflows) ADD_FAILURE() << shot.name << ": " << why;
}

INSTANTIATE_TEST_SUITE_P(Shots, EveryScreenText,
                         ::testing::ValuesIn(lw::testkit::ReadGalleryShots()),
                         [](const auto& info) {
                           return lw::testkit::GalleryTestName(info.param.name);
                         });

}  // namespace
