// The location cards' pictures: drawn once and then reused from memory, read back from
// the data folder by a later start instead of drawn, drawn again when their version key
// changes (the old file removed), and a draw that fails, a cache file that is torn or a
// folder that cannot be written never cost the card its picture. Where nothing draws
// pictures the painted ones stay, and the folder is not touched.
#include "art/location_pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "art/sprites.h"
#include "platform/render/mesh_registry.h"
#include "platform/ui/sprite_registry.h"
#include "testkit/test_world.h"

namespace {

namespace fs = std::filesystem;
using art::LocationPictures;
using Source = LocationPictures::Source;

constexpr int kW = 96, kH = 54;

// A picture of one flat colour per location, so each can be told apart.
lw::PixelImage Flat(int index, int width, int height) {
  lw::PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4, 255);
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    image.rgba[i] = static_cast<std::uint8_t>(40 + 50 * index);
    image.rgba[i + 1] = 90;
  }
  return image;
}

class LocationPicturesCache : public ::testing::Test {
 protected:
  void SetUp() override { art::RegisterSprites(); }

  // A cache of `folder` whose drawings are counted and may be made to fail.
  LocationPictures Make(const fs::path& folder, std::string version = "v1") {
    art::LocationPicturesDef def;
    def.width = kW;
    def.height = kH;
    def.folder = folder;
    def.canDraw = [this] { return canDraw; };
    def.draw = [this](int index, int w, int h) {
      ++drawn;
      return failing ? lw::PixelImage{} : Flat(index, w, h);
    };
    def.version = [version](int, int, int) { return version; };
    return LocationPictures(def);
  }

  static std::uint8_t RedAtCentre(int index) {
    const lw::SpritePicture* p = lw::SpriteRegistry::Find(LocationPictures::SpriteName(index));
    if (!p || p->width != kW) return 0;
    return p->rgba[(static_cast<std::size_t>(kH / 2) * kW + kW / 2) * 4];
  }

  bool canDraw = true;
  bool failing = false;
  int drawn = 0;
  lw::testkit::TempFolder data;
  lw::testkit::LogCapture log;
};

TEST_F(LocationPicturesCache, DrawnOnceThenFromMemoryThenFromDiskInALaterStart) {
  {
    LocationPictures pictures = Make(data.path());
    EXPECT_EQ(pictures.Show(1), Source::Drawn);
    EXPECT_EQ(pictures.Show(1), Source::Memory);
    EXPECT_EQ(pictures.Show(2), Source::Drawn);
    EXPECT_EQ(drawn, 2);
    EXPECT_TRUE(fs::exists(pictures.FileFor(1, "v1")));
    EXPECT_TRUE(fs::exists(pictures.FileFor(2, "v1")));
  }
  EXPECT_EQ(RedAtCentre(1), 90);
  EXPECT_EQ(RedAtCentre(2), 140);

  // A later start: the same version is read from the folder, nothing is drawn.
  art::RegisterSprites();
  LocationPictures again = Make(data.path());
  EXPECT_EQ(again.Show(1), Source::Disk);
  EXPECT_EQ(again.Show(1), Source::Memory);
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(RedAtCentre(1), 90);
  EXPECT_EQ(log.warnings() + log.errors(), 0);
}

TEST_F(LocationPicturesCache, TheCardPictureHasRoundedCornersLikeThePaintedOnes) {
  LocationPictures pictures = Make({});
  ASSERT_EQ(pictures.Show(0), Source::Drawn);
  const lw::SpritePicture* p = lw::SpriteRegistry::Find("Location_0");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->width, kW);
  auto alpha = [p](int x, int y) {
    return p->rgba[(static_cast<std::size_t>(y) * kW + x) * 4 + 3];
  };
  EXPECT_EQ(alpha(0, 0), 0);
  EXPECT_EQ(alpha(kW - 1, kH - 1), 0);
  EXPECT_EQ(alpha(kW / 2, 0), 255);
  EXPECT_EQ(alpha(kW / 2, kH / 2), 255);
}

TEST_F(LocationPicturesCache, ANewVersionIsDrawnAgainAndTheOldFileRemoved) {
  const fs::path old = Make(data.path(), "v1").FileFor(3, "v1");
  {
    LocationPictures pictures = Make(data.path(), "v1");
    ASSERT_EQ(pictures.Show(3), Source::Drawn);
  }
  ASSERT_TRUE(fs::exists(old));
  LocationPictures changed = Make(data.path(), "v2");
  EXPECT_EQ(changed.Show(3), Source::Drawn);
  EXPECT_EQ(drawn, 2);
  EXPECT_TRUE(fs::exists(changed.FileFor(3, "v2")));
  EXPECT_FALSE(fs::exists(old));
  // Another location's files are not this one's to remove.
  LocationPictures other = Make(data.path(), "v2");
  ASSERT_EQ(other.Show(0), Source::Drawn);
  EXPECT_TRUE(fs::exists(changed.FileFor(3, "v2")));
}

TEST_F(LocationPicturesCache, AFailedDrawKeepsThePaintedPictureWithAWarning) {
  const lw::SpritePicture painted = *lw::SpriteRegistry::Find("Location_2");
  failing = true;
  LocationPictures pictures = Make(data.path());
  EXPECT_EQ(pictures.Show(2), Source::Painted);
  EXPECT_TRUE(log.Contains("Location_2 could not be drawn", lw::LogLevel::Warning));
  const lw::SpritePicture* now = lw::SpriteRegistry::Find("Location_2");
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->width, painted.width);
  EXPECT_EQ(now->rgba, painted.rgba);
  EXPECT_FALSE(fs::exists(pictures.FileFor(2, "v1")));
  // It is tried again the next time, and then shows.
  failing = false;
  EXPECT_EQ(pictures.Show(2), Source::Drawn);
  EXPECT_EQ(RedAtCentre(2), 140);
}

TEST_F(LocationPicturesCache, WithoutARendererThatDrawsThePaintedPicturesStayAndNoFileIsMade) {
  canDraw = false;
  const fs::path folder = data / "pictures";
  LocationPictures pictures = Make(folder);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pictures.Show(i), Source::Painted);
  EXPECT_EQ(drawn, 0);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(log.warnings() + log.errors(), 0);
}

TEST_F(LocationPicturesCache, ATornOrWrongSizedCacheFileIsDrawnAgain) {
  LocationPictures writer = Make(data.path());
  const fs::path torn = writer.FileFor(0, "v1");
  std::ofstream(torn, std::ios::binary) << "\x89PNG\r\n\x1a\n half a picture";
  {
    LocationPictures pictures = Make(data.path());
    EXPECT_EQ(pictures.Show(0), Source::Drawn);
    EXPECT_TRUE(log.Contains("cannot be used", lw::LogLevel::Warning));
  }
  // Written over with a whole one, which a later start reads.
  LocationPictures again = Make(data.path());
  EXPECT_EQ(again.Show(0), Source::Disk);

  // A picture of another size (the file of a different build) is not shown stretched.
  art::LocationPicturesDef def;
  def.width = kW * 2;
  def.height = kH * 2;
  def.folder = data.path();
  def.canDraw = [] { return true; };
  def.draw = Flat;
  def.version = [](int, int, int) { return std::string("v1"); };
  LocationPictures bigger(def);
  EXPECT_EQ(bigger.Show(0), Source::Drawn);
  EXPECT_EQ(lw::SpriteRegistry::Find("Location_0")->width, kW * 2);
}

TEST_F(LocationPicturesCache, AFolderThatCannotBeWrittenStillShowsThePicture) {
  // A file where the folder should be.
  const fs::path blocked = data / "pictures";
  std::ofstream(blocked) << "not a folder";
  LocationPictures pictures = Make(blocked);
  EXPECT_EQ(pictures.Show(1), Source::Drawn);
  EXPECT_EQ(RedAtCentre(1), 90);
  EXPECT_TRUE(log.Contains("could not be written", lw::LogLevel::Warning));
  EXPECT_EQ(pictures.Show(1), Source::Memory);
  EXPECT_EQ(drawn, 1);
}

TEST(LocationPictureVersion, ChangesWithTheLocationTheSizeAndAMeshItShows) {
  const std::string a = art::LocationPictureVersion(0, 480, 270);
  EXPECT_EQ(a, art::LocationPictureVersion(0, 480, 270));
  EXPECT_NE(a, art::LocationPictureVersion(1, 480, 270));
  EXPECT_NE(a, art::LocationPictureVersion(0, 960, 540));
  // Usable in a file name.
  EXPECT_EQ(a.find_first_of("/\\: "), std::string::npos);

  // A house made differently: every location's picture is out of date.
  const lw::MeshData house = *lw::MeshLibrary::Find("house");
  lw::MeshData changed = house;
  changed.vertices.front().color.x ^= 0x40;
  lw::MeshLibrary::Register("house", changed);
  EXPECT_NE(art::LocationPictureVersion(0, 480, 270), a);
  lw::MeshLibrary::Register("house", house);
  EXPECT_EQ(art::LocationPictureVersion(0, 480, 270), a) << "the same mesh again, the same key";
}

}  // namespace

namespace {

// Share of pixels of `image` at least `level` bright in every channel.
float ShareAtLeast(const lw::PixelImage& image, int level) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
    if (image.rgba[i] >= level && image.rgba[i + 1] >= level && image.rgba[i + 2] >= level) ++n;
  }
  return static_cast<float>(n) / static_cast<float>(image.rgba.size() / 4);
}

lw::PixelImage Grey(int width, int height, std::uint8_t level) {
  lw::PixelImage image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<std::size_t>(width) * height * 4, level);
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

TEST(LocationPictureWeather, RainAndSnowFallOverTheStillAndClearLeavesItAlone) {
  const struct Case {
    art::Weather weather;
    int level;  // what counts as a drop or a flake on the dark still
    float least, most;
  } cases[] = {
      {art::Weather::Clear, 1, 0, 0},          // nothing at all is added
      {art::Weather::Rain, 75, 0.01f, 0.3f},   // pale streaks, the still still seen
      {art::Weather::Snow, 200, 0.01f, 0.3f},  // white flakes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.weather));
    lw::PixelImage image = Grey(480, 270, 30);
    const lw::PixelImage still = image;
    art::PaintWeather(image, c.weather);
    ASSERT_EQ(image.width, still.width);
    ASSERT_EQ(image.rgba.size(), still.rgba.size());
    if (c.weather == art::Weather::Clear) {
      EXPECT_EQ(image.rgba, still.rgba);
      continue;
    }
    const float share = ShareAtLeast(image, c.level);
    EXPECT_GE(share, c.least) << "the weather is seen";
    EXPECT_LE(share, c.most) << "the place is still seen through it";
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) ASSERT_EQ(image.rgba[i], 255);
    lw::PixelImage again = still;
    art::PaintWeather(again, c.weather);
    EXPECT_EQ(again.rgba, image.rgba) << "the same still gets the same weather";
  }
  // Rain and snow look apart, and a small card gets its weather too.
  lw::PixelImage rain = Grey(480, 270, 30), snow = rain, small = Grey(96, 54, 30);
  art::PaintWeather(rain, art::Weather::Rain);
  art::PaintWeather(snow, art::Weather::Snow);
  art::PaintWeather(small, art::Weather::Snow);
  EXPECT_NE(rain.rgba, snow.rgba);
  EXPECT_GT(ShareAtLeast(small, 100), 0.005f);
}

}  // namespace
