// Every text of every screen fits its box: each gallery shot (scripts/gallery/shots.txt,
// the ways a player reaches every menu screen, popup and ride panel) is played in this
// process, and every few frames on the way every text the UI draws at 1280 x 720 is
// measured at the size it is drawn at (after its shrink-to-fit) against its box. A
// label too long for its box even at its smallest size, or one that may not shrink,
// fails with its text and box. The longest values the menus show are put in while they
// are measured: a wallet of 2,147,483,647 coins and the longest shortage notice.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <glm/glm.hpp>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "menus/shortage_notice.h"
#include "platform/core/game_object.h"
#include "platform/core/engine.h"
#include "platform/services/config.h"
#include "platform/ui/text_metrics.h"
#include "platform/ui/ui_draw.h"
#include "testkit/test_world.h"

namespace {

using lw::testkit::TempFolder;

const std::string kGallery = std::string(LEANWAY_SOURCE_DIR) + "/scripts/gallery/";

struct Shot {
  std::string name, scene, script;
  std::vector<std::string> options;
};

void PrintTo(const Shot& shot, std::ostream* os) { *os << shot.name; }

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<Shot> ReadShots() {
  std::vector<Shot> shots;
  std::ifstream file(kGallery + "shots.txt");
  for (std::string line; std::getline(file, line);) {
    if (Trim(line).empty() || Trim(line)[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '|');) fields.push_back(Trim(field));
    if (fields.size() < 4) continue;
    Shot shot{fields[0], fields[1], fields[3], {}};
    std::istringstream words(fields[2]);
    for (std::string word; words >> word;) {
      if (word != "-") shot.options.push_back(word);
    }
    shots.push_back(std::move(shot));
  }
  return shots;
}

// A label shown now, with the longest text it can show put in; put back when done.
class LongestText {
 public:
  LongestText(const std::string& object, std::string longest) {
    lw::GameObject* go = lw::GameObject::Find(object);
    text_ = go && !go->GetComponent<lw::Text>()->text.empty() ? go->GetComponent<lw::Text>()
                                                               : nullptr;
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
    if (item.kind != lw::UiDrawItem::Kind::Text || item.text.empty()) continue;
    const glm::vec2 box{glm::length(item.corners[3] - item.corners[0]),
                        glm::length(item.corners[1] - item.corners[0])};
    if (box.x < 1 || box.y < 1) continue;  // a text with no box of its own
    ++measured;
    const lw::TextStyle style{static_cast<int>(item.fontSize), item.bold, item.wrap,
                              item.lineSpacing, item.display};
    const glm::vec2 size = lw::TextMetrics::Measure(item.text, style, box.x);
    if (size.x > box.x + kSlack || size.y > box.y + kSlack) {
      std::ostringstream why;
      why << "'" << item.text << "' at " << item.fontSize << " px is " << size.x << " x "
          << size.y << " in a box of " << box.x << " x " << box.y;
      out.emplace(item.text, why.str());
    }
  }
}

class EveryScreenText : public ::testing::TestWithParam<Shot> {};

TEST_P(EveryScreenText, FitsItsBox) {
  if (!lw::TextMetrics::Available()) GTEST_SKIP() << "no DejaVu fonts to measure with";
  const Shot& shot = GetParam();
  TempFolder data;
  lw::app::RunOptions options;
  options.scene = shot.scene;
  options.dataDir = data.Path().string();
  options.seed = 7;
  options.seconds = 240;
  std::ifstream script(kGallery + shot.script);
  std::stringstream text;
  text << script.rdbuf();
  options.scriptText = text.str();
  for (const std::string& option : shot.options) {
    if (option == "vr") options.vr = true;
    if (option == "autopilot") options.autopilot = true;
    if (option.rfind("config=", 0) == 0) {
      ASSERT_TRUE(lw::ProductConfig::LoadFile(kGallery + option.substr(7))) << option;
      options.product = lw::ProductConfig::Get();
    }
  }
  std::map<std::string, std::string> overflows;
  int frame = 0, measured = 0;
  options.afterFrame = [&](lw::Engine&) {
    if (++frame % 15 == 0) CollectOverflows(overflows, measured);
  };
  options.atEnd = [&](lw::Engine&) { CollectOverflows(overflows, measured); };
  const lw::app::RunResult result = lw::app::RunHeadless(options);
  lw::ProductConfig::Reset();
  ASSERT_EQ(result.exitCode, lw::app::kExitOk) << result.error;
  EXPECT_GT(measured, 0) << "the walk saw the screens' texts";
  for (const auto& [label, why] : overflows) ADD_FAILURE() << shot.name << ": " << why;
}

std::string ShotName(const ::testing::TestParamInfo<Shot>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Shots, EveryScreenText, ::testing::ValuesIn(ReadShots()), ShotName);

}  // namespace
