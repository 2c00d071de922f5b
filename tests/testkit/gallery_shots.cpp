/*
 * Parses the gallery's shot list and turns a shot into either a shell command or a run inside this
 * process, both with the same seed and time limit. The two routes interpret the option words
 * separately, so a new option has to be added to GalleryShotCommand and PlayGalleryShot alike. The
 * text helpers work on drawn items, typically from a frame callback: TextBox gives the room a text
 * has, and TextOverflow measures the text against it.
 */
#include "testkit/gallery_shots.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <utility>

#include "framework/product_config.h"
#include "platform/ui/text_metrics.h"
#include "testkit/test_world.h"

namespace lw::testkit {

namespace {

constexpr std::uint64_t kGallerySeed = 7;
constexpr double kGallerySeconds = 240;

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

void PrintTo(const GalleryShot& shot, std::ostream* os) { *os << shot.name; }

std::string GalleryFolder() { return std::string(LEANWAY_SOURCE_DIR) + "/scripts/gallery/"; }

std::vector<GalleryShot> ReadGalleryShots() {
  std::vector<GalleryShot> shots;
  std::ifstream file(GalleryFolder() + "shots.txt");
  for (std::string line; std::getline(file, line);) {
    if (Trim(line).empty() || Trim(line)[0] == '#') continue;
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '|');) fields.push_back(Trim(field));
    // A short line is padded to four fields so the indexing below stays in range; the order in the
    // file is name, scene, options, script.
    fields.resize(std::max<std::size_t>(fields.size(), 4));
    GalleryShot shot{fields[0], fields[1], fields[3], {}};
    std::istringstream words(fields[2]);
    for (std::string word; words >> word;) {
      // A lone "-" stands for no options, which keeps the column visible in the list.
      if (word != "-") shot.options.push_back(word);
    }
    shots.push_back(std::move(shot));
  }
  return shots;
}

std::string GalleryTestName(const std::string& shotName) {
  std::string name = shotName;
  for (char& c : name) {
    // The cast matters because isalnum is undefined for negative char values. "menu-2 vr" becomes
    // "menu_2_vr", so names that differ only in punctuation end up the same.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

GalleryCommand GalleryShotCommand(const GalleryShot& shot, const std::string& dataDir) {
  GalleryCommand command;
  command.args = "--headless --scene " + shot.scene + " --script '" + GalleryFolder() +
                 shot.script + "' --seed " + std::to_string(kGallerySeed) + " --seconds " +
                 std::to_string(static_cast<int>(kGallerySeconds)) + " --data-dir '" + dataDir +
                 "'";
  for (const std::string& option : shot.options) {
    if (option == "vr" || option == "autopilot") {
      // These option words double as the program's flag names.
      command.args += " --" + option;
    } else if (option.rfind("config=", 0) == 0) {
      // The 7 is the length of "config=", so "config=a.txt" names a.txt in the gallery folder.
      command.env = "LEANWAY_CONFIG='" + GalleryFolder() + option.substr(7) + "'";
    } else {
      // The command is still assembled after an unknown option, so callers have to look at error
      // before running it.
      command.error = shot.name + ": unknown option " + option;
    }
  }
  return command;
}

app::RunResult PlayGalleryShot(const GalleryShot& shot, std::function<void(Engine&)> afterFrame,
                               std::function<void(Engine&)> atEnd) {
  // Declared before the run so that the folder outlives it and is removed on every return.
  TempFolder data;
  app::RunOptions options;
  options.scene = shot.scene;
  options.dataDir = data.path().string();
  options.seed = kGallerySeed;
  options.seconds = kGallerySeconds;
  std::ifstream script(GalleryFolder() + shot.script);
  std::stringstream text;
  text << script.rdbuf();
  options.scriptText = text.str();
  app::RunResult refused;
  refused.exitCode = app::kExitUsage;
  for (const std::string& option : shot.options) {
    if (option == "vr") {
      options.vr = true;
    } else if (option == "autopilot") {
      options.autopilot = true;
    } else if (option.rfind("config=", 0) == 0) {
      // Loading changes settings held outside this function, so each return from here on resets
      // them first; otherwise one shot's product would carry over into the next.
      if (!ProductConfig::LoadFile(GalleryFolder() + option.substr(7))) {
        ProductConfig::Reset();
        refused.error = shot.name + ": cannot read " + option.substr(7);
        return refused;
      }
      options.product = ProductConfig::Get();
    } else {
      ProductConfig::Reset();
      refused.error = shot.name + ": unknown option " + option;
      return refused;
    }
  }
  options.afterFrame = std::move(afterFrame);
  options.atEnd = std::move(atEnd);
  app::RunResult result = app::RunHeadless(options);
  ProductConfig::Reset();
  return result;
}

std::optional<glm::vec2> TextBox(const UiDrawItem& item) {
  if (item.kind != UiDrawItem::Kind::Text || item.text.empty()) return std::nullopt;
  // Corner 0 to 3 is the width and corner 0 to 1 the height. Taking lengths instead of coordinate
  // differences keeps the size right for rotated text.
  const glm::vec2 box{glm::length(item.corners[3] - item.corners[0]),
                      glm::length(item.corners[1] - item.corners[0])};
  if (box.x < 1 || box.y < 1) return std::nullopt;
  return box;
}

std::optional<std::string> TextOverflow(const UiDrawItem& item, glm::vec2 box, float slack) {
  const TextStyle style{static_cast<int>(item.fontSize), item.bold, item.wrap, item.lineSpacing,
                        item.display};
  const glm::vec2 size = TextMetrics::Measure(item.text, style, box.x);
  // Slack applies to each axis alone: with a box of 100 x 20 and a slack of 2, a text of 101.5 x
  // 20 fits and one of 103 x 20 does not.
  if (size.x <= box.x + slack && size.y <= box.y + slack) return std::nullopt;
  std::ostringstream why;
  why << "'" << item.text << "' at " << item.fontSize << " px is " << size.x << " x " << size.y
      << " in a box of " << box.x << " x " << box.y;
  return why.str();
}

}  // namespace lw::testkit
