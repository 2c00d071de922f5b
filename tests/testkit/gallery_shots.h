// The gallery's shots (scripts/gallery/shots.txt): the paths a player takes to every menu
// screen, popup and ride panel, each a scene, some options and a script. The gallery
// shoots them windowed; tests play them headless, as the program or in this process, from
// a fresh data folder at the gallery's seed, and check what each screen on the way draws.
// Depends on app/headless, platform/services (product settings), platform/ui.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "platform/ui/ui_draw.h"

namespace lw::testkit {

struct GalleryShot {
  std::string name, scene, script;   // script: a file of the gallery folder
  std::vector<std::string> options;  // "vr", "autopilot", "config=FILE" (of the gallery folder)
};

void PrintTo(const GalleryShot& shot, std::ostream* os);

// scripts/gallery/ of the source tree, with the slash.
std::string GalleryFolder();

// Every shot of the list, in its order. A line with fields missing is kept, with those
// fields empty, so that the list's own test names it.
std::vector<GalleryShot> ReadGalleryShots();

// A shot's name as a test name: letters and digits, the rest '_'.
std::string GalleryTestName(const std::string& shotName);

// The program's arguments and environment (shell words) that play the shot headless from
// the data folder `dataDir`; `error` names an option the gallery does not know.
struct GalleryCommand {
  std::string args, env, error;
};
GalleryCommand GalleryShotCommand(const GalleryShot& shot, const std::string& dataDir);

// Plays the shot in this process on the headless runner, from a fresh data folder, with
// its product settings (put back after); `afterFrame` and `atEnd` as in app::RunOptions.
// A shot whose options cannot be used fails with kExitUsage and says why.
app::RunResult PlayGalleryShot(const GalleryShot& shot,
                               std::function<void(Engine&)> afterFrame = {},
                               std::function<void(Engine&)> atEnd = {});

// The box (width, height) a text drawn now is laid out in; nothing for a picture, an empty
// text or a text with no box of its own.
std::optional<glm::vec2> TextBox(const UiDrawItem& item);

// Why that text does not fit `box` at the size it is drawn at ("'TEXT' at N px is W x H in
// a box of W x H"); nothing when it fits. `slack` allows for the box's rounding to pixels.
// Needs the fonts (TextMetrics::available()).
std::optional<std::string> TextOverflow(const UiDrawItem& item, glm::vec2 box, float slack);

}  // namespace lw::testkit
