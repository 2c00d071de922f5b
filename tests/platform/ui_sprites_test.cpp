// The sprite registry and the code-made pictures: every listed name is there with pixels
// that match its size, the shapes are where they should be, and bad pictures are refused.
#include <gtest/gtest.h>

#include "art/sprites.h"
#include "platform/ui/sprite_registry.h"
#include "testkit/test_world.h"

namespace lw {
namespace {

// Pixels are four bytes each, row by row from the top, with alpha last. In a picture 64 wide, (32,
// 3) is byte (3 * 64 + 32) * 4 + 3 = 899.
int AlphaAt(const SpritePicture& p, int x, int yFromTop) {
  return p.rgba[(static_cast<std::size_t>(yFromTop) * p.width + x) * 4 + 3];
}

TEST(UiSprites, EveryNamedPictureIsRegisteredWithItsShape) {
  art::RegisterSprites();
  for (const std::string& name : art::SpriteNames()) {
    const SpritePicture* p = SpriteRegistry::Find(name);
    ASSERT_NE(p, nullptr) << name;
    EXPECT_EQ(p->rgba.size(), static_cast<std::size_t>(p->width) * p->height * 4) << name;
    int opaque = 0;
    // Starting at 3 and stepping by 4 visits only the alpha bytes. More than a twentieth of the
    // pixels must be mostly opaque, which catches a blank picture of the right size.
    for (std::size_t i = 3; i < p->rgba.size(); i += 4) opaque += p->rgba[i] > 128;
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
  // Points at pixel (40, 32), with a row width of 64 written into the index. Red must exceed blue
  // by more than 100.
  const std::uint8_t* mid = &coin.rgba[(32 * 64 + 40) * 4];
  EXPECT_GT(mid[0], mid[2] + 100) << "gold, not white";
}

TEST(UiSprites, APictureWhosePixelsDoNotMatchItsSizeIsRefused) {
  // Has to exist before the refused Register call so that it catches the error logged there.
  testkit::LogCapture log;
  SpritePicture bad;
  bad.width = 4;
  bad.height = 4;
  // A 4 by 4 picture needs 4 * 4 * 4 = 64 bytes, so 10 are refused. The refusal must leave the
  // generation unchanged, and the full 64 bytes then raise it.
  bad.rgba.assign(10, 255);
  const auto before = SpriteRegistry::generation();
  EXPECT_FALSE(SpriteRegistry::Register("bad", bad));
  EXPECT_FALSE(SpriteRegistry::Has("bad"));
  EXPECT_EQ(SpriteRegistry::generation(), before);
  EXPECT_TRUE(log.Contains("sprite 'bad' refused", LogLevel::Error));
  bad.rgba.assign(64, 255);
  EXPECT_TRUE(SpriteRegistry::Register("bad", bad));
  EXPECT_GT(SpriteRegistry::generation(), before);
}

}  // namespace
}  // namespace lw
