// The sprite registry and the code-made pictures: every listed name is there with pixels
// that match its size, the shapes are where they should be, bad pictures are refused,
// large pictures are painted when first asked for, and a picture the UI shows under an
// unknown name is one logged error.
#include <gtest/gtest.h>

#include <algorithm>

#include "art/sprites.h"
#include "platform/ui/sprite_registry.h"
#include "testkit/test_world.h"
#include "ui_fixture.h"

namespace lw {
namespace {

// Reads the alpha byte of one pixel: row times width plus column, four bytes per pixel, alpha
// last. In a picture 64 wide, x 32 and y 3 give (3 * 64 + 32) * 4 + 3 = byte 899. Nothing checks
// the range, so the point must lie inside the picture.
int AlphaAt(const SpritePicture& p, int x, int yFromTop) {
  return p.rgba[(static_cast<std::size_t>(yFromTop) * p.width + x) * 4 + 3];
}

TEST(UiSprites, EveryNamedPictureIsRegisteredWithItsShape) {
  art::RegisterSprites();
  for (const std::string& name : art::SpriteNames()) {
    const SpritePicture* p = SpriteRegistry::Find(name);
    // Stops the test here, because p is dereferenced on the lines that follow.
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->rgba.size(), static_cast<std::size_t>(p->width) * p->height * 4) << name;
    int opaque = 0;
    // Starting at 3 and stepping by 4 visits only the alpha bytes; each comparison adds 0 or 1.
    for (std::size_t i = 3; i < p->rgba.size(); i += 4) opaque += p->rgba[i] > 128;
    // More than a twentieth of the pixels must be mostly opaque. For 64 x 64 that is 4096 / 20 =
    // 204 after integer division, so at least 205 pixels.
    EXPECT_GT(opaque, p->width * p->height / 20) << name << " shows something";
  }
  const SpritePicture& panel = *SpriteRegistry::Find("panel");
  EXPECT_TRUE(panel.hasBorder()) << "panels stretch by nine slices";
  EXPECT_EQ(AlphaAt(panel, 0, 0), 0) << "rounded corner";
  EXPECT_EQ(AlphaAt(panel, 32, 32), 255);
  const SpritePicture& ring = *SpriteRegistry::Find("ring");
  EXPECT_EQ(AlphaAt(ring, 32, 32), 0) << "a ring is open in the middle";
  EXPECT_EQ(AlphaAt(ring, 32, 3), 255);
  const SpritePicture& coin = *SpriteRegistry::Find("coin");
  // Row 32, column 40, a little right of the middle, with a width of 64 written in: byte (32 * 64
  // + 40) * 4 = 8352. Red is compared with blue, which would be about equal in white.
  const std::uint8_t* mid = &coin.rgba[(32 * 64 + 40) * 4];
  EXPECT_GT(mid[0], mid[2] + 100) << "gold, not white";
  const SpritePicture& bar = *SpriteRegistry::Find("ui_bar");
  // Two borders and two pixels between them make up the whole width, so only that narrow middle is
  // left to stretch.
  EXPECT_EQ(bar.border[0] * 2 + 2, bar.width) << "the ends stay round at any length";
  // The pictures with their own colours are opaque inside their rounded frame.
  for (const char* name : {"bike_sport", "Location_0", "Location_3"}) {
    const SpritePicture& card = *SpriteRegistry::Find(name);
    EXPECT_EQ(AlphaAt(card, 0, 0), 0) << name;
    EXPECT_EQ(AlphaAt(card, card.width / 2, card.height / 2), 255) << name;
  }
}

TEST(UiSprites, APaintedPictureIsPaintedOnceWhenFirstAskedFor) {
  int paints = 0;
  SpriteRegistry::RegisterPainted("painted_test", [&paints] {
    ++paints;
    SpritePicture p;
    p.width = p.height = 2;
    // 2 x 2 pixels of 4 bytes are 16, so the painted picture matches its size.
    p.rgba.assign(16, 255);
    return p;
  });
  EXPECT_TRUE(SpriteRegistry::Has("painted_test"));
  const auto names = SpriteRegistry::names();
  EXPECT_NE(std::find(names.begin(), names.end(), "painted_test"), names.end());
  // Must stay ahead of the first Find, which is what triggers the painting.
  EXPECT_EQ(paints, 0) << "listing and Has do not paint";
  ASSERT_NE(SpriteRegistry::Find("painted_test"), nullptr);
  ASSERT_NE(SpriteRegistry::Lookup("painted_test"), nullptr);
  EXPECT_EQ(SpriteRegistry::Find("painted_test")->width, 2);
  // Three requests through Find and Lookup share one painting.
  EXPECT_EQ(paints, 1);
}

TEST(UiSprites, APictureWhosePixelsDoNotMatchItsSizeIsRefused) {
  testkit::LogCapture log;
  SpritePicture bad;
  bad.width = 4;
  bad.height = 4;
  bad.rgba.assign(10, 255);
  // Taken before the refused call, so the same value serves twice: a refusal must leave the
  // generation alone and a successful Register must raise it.
  const auto before = SpriteRegistry::generation();
  EXPECT_FALSE(SpriteRegistry::Register("bad", bad));
  EXPECT_FALSE(SpriteRegistry::Has("bad"));
  EXPECT_EQ(SpriteRegistry::generation(), before);
  EXPECT_TRUE(log.Contains("sprite 'bad' refused", LogLevel::Error));
  // 4 x 4 pixels need 64 bytes, and 10 were too few. The same name is accepted now, so a refusal
  // does not block it.
  bad.rgba.assign(64, 255);
  EXPECT_TRUE(SpriteRegistry::Register("bad", bad));
  EXPECT_GT(SpriteRegistry::generation(), before);
}

class UnknownSprites : public uitest::UiFixture {
 protected:
  // Counts error lines that hold the name in its quotes, so a longer name that merely starts the
  // same is not counted.
  int Reports(const std::string& name) const {
    int n = 0;
    for (const auto& [level, line] : log.lines())
      n += level == LogLevel::Error &&
           line.find("unknown sprite '" + name + "'") != std::string::npos;
    return n;
  }
  testkit::LogCapture log;
};

TEST_F(UnknownSprites, AShownPictureOfAnUnknownNameIsOneErrorAndAnEmptyNameNone) {
  art::RegisterSprites();
  Canvas* canvas = MakeCanvas();
  GameObject* known = Node("Known", canvas, {100, 100}, {50, 50});
  known->AddComponent<Image>()->sprite = Sprite{"panel"};
  GameObject* plain = Node("Plain", canvas, {200, 100}, {50, 50});
  plain->AddComponent<Image>();  // no sprite: a plain rectangle on purpose
  GameObject* hidden = Node("Hidden", canvas, {300, 100}, {50, 50});
  Image* later = hidden->AddComponent<Image>();
  later->sprite = Sprite{"no_such_picture_b"};
  // Switched off before the first frame, so its unknown name is set but never shown during the
  // first five frames.
  hidden->SetActive(false);
  GameObject* missing = Node("Missing", canvas, {400, 100}, {50, 50});
  Image* image = missing->AddComponent<Image>();
  image->sprite = Sprite{"no_such_picture_a"};
  world.Step(5);
  EXPECT_EQ(Reports("no_such_picture_a"), 1) << "once, not once a frame";
  EXPECT_EQ(Reports("no_such_picture_b"), 0) << "not shown yet";
  // The total also covers the known picture and the image with no sprite: neither may add an
  // error.
  EXPECT_EQ(log.errors(), 1);

  hidden->SetActive(true);
  // Three frames with a known picture and then back to the unknown one: the report has to be
  // remembered by name, not just until the sprite changes.
  image->sprite = Sprite{"panel"};
  world.Step(3);
  image->sprite = Sprite{"no_such_picture_a"};  // reported already
  world.Step(3);
  EXPECT_EQ(Reports("no_such_picture_b"), 1);
  EXPECT_EQ(Reports("no_such_picture_a"), 1);
  EXPECT_EQ(log.errors(), 2);
  const auto unknown = SpriteRegistry::unknownNames();
  EXPECT_NE(std::find(unknown.begin(), unknown.end(), "no_such_picture_b"), unknown.end());
  EXPECT_EQ(std::find(unknown.begin(), unknown.end(), "panel"), unknown.end());
}

}  // namespace
}  // namespace lw
