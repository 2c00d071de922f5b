/*
 * Supplies the sprite for a location card from the cheapest source that still matches: an image in
 * memory, a PNG on disk, or a fresh render of a temporary world. A version string made from hashes
 * of the look and the meshes ties the three together, since an image is reused only while that
 * string is unchanged. ShowInGame settles the folder and hands over to Show, which registers the
 * sprite and stores a new render. Images are cached as drawn, and their corners are rounded at
 * registration. Rendering borrows the global render settings, so they are saved first and put back
 * afterwards.
 */
#include "art/location_pictures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "art/art.h"
#include "art/bike_visual.h"
#include "art/looks.h"
#include "art/showcase.h"
#include "platform/core/data_dir.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/mesh_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_visuals.h"
#include "platform/ui/sprite_registry.h"

namespace art {
namespace {

// Raised whenever the pictures change without a look or a mesh changing (the camera, the
// scenery's layout), so old cache files are drawn again.
constexpr int kPictureScheme = 2;

// FNV-1a over the values that decide a picture.
struct Hasher {
  // Running value that each call folds more bytes into. The order of calls is part of the result,
  // so reordering them gives every cached picture a new key.
  std::uint64_t h = 1469598103934665603ull;
  void Bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  void F(float v) { Bytes(&v, sizeof v); }
  void V(glm::vec3 v) { F(v.x), F(v.y), F(v.z); }
  void V(glm::vec4 v) { F(v.x), F(v.y), F(v.z), F(v.w); }
  // The terminating zero is hashed too, so the neighbours "ab", "c" and "a", "bc" feed in
  // different bytes.
  void S(const std::string& s) { Bytes(s.data(), s.size() + 1); }
};

// Reduces the parts of a look that reach the picture to one number. A new field that changes what
// is drawn has to be added here, or cached pictures made with its old value keep matching. The
// look's name is left out, so renaming a location redraws nothing.
std::uint64_t LookHash(const LocationLook& look) {
  Hasher h;
  const lw::RenderSettings::Values& s = look.settings;
  h.F(s.skybox), h.V(s.skyTop), h.V(s.skyHorizon), h.V(s.groundColor), h.F(s.sunSize);
  h.F(s.stars), h.F(s.fog), h.V(s.fogColor), h.F(s.fogStart), h.F(s.fogEnd);
  h.V(s.ambientSky), h.V(s.ambientGround), h.F(s.windowGlow);
  h.V(look.sunColor), h.F(look.sunIntensity), h.V(look.sunEuler);
  h.F(static_cast<float>(look.weather)), h.V(look.asphalt), h.V(look.roadEdge);
  for (const glm::vec4& c : look.trafficColors) h.V(c);
  for (const glm::vec4& c : look.buildingColors) h.V(c);
  h.V(look.foliage), h.V(look.rock), h.F(look.flashingLights);
  for (const std::string& mesh : look.scenery) h.S(mesh);
  return h.h;
}

// The meshes a picture shows (the props, the first bike and its rider), so a changed
// mesh draws the pictures again. Their contents are hashed again only when one of them
// was registered anew.
std::uint64_t MeshHash() {
  // Registration has to come before the names are read, or a first call would hash an incomplete
  // library. Repeated calls cost nothing, as RegisterArt does its work once.
  RegisterArt();
  std::vector<std::string> names = PropMeshNames();
  const std::string bike = BikeStyleName(0) + "_";
  for (const std::string& name : lw::MeshLibrary::names()) {
    if (name.rfind("rider_", 0) == 0 || name.rfind(bike, 0) == 0) names.push_back(name);
  }
  Hasher serials;
  for (const std::string& name : names) {
    // First a cheap pass over names and serial numbers only; the vertex data is read further down,
    // and only if this pass gives a new value.
    serials.S(name);
    const std::uint64_t serial = lw::MeshLibrary::Serial(name);
    serials.Bytes(&serial, sizeof serial);
  }
  static std::uint64_t seenSerials = 0, hash = 0;
  // The test for zero makes the first call compute the hash, whatever the serials come to.
  if (serials.h == seenSerials && hash != 0) return hash;
  Hasher h;
  for (const std::string& name : names) {
    h.S(name);
    // A name without a mesh adds just its name, so the mesh appearing later still changes the
    // result.
    if (const lw::MeshData* mesh = lw::MeshLibrary::Find(name)) {
      h.Bytes(mesh->vertices.data(), mesh->vertices.size() * sizeof(lw::Vertex));
    }
  }
  seenSerials = serials.h;
  hash = h.h;
  return hash;
}

// Rounded corners, as the painted pictures have, so a picture reads as a card.
lw::SpritePicture CardPicture(const lw::PixelImage& image) {
  // Works on a copy, so the cached image keeps its own alpha and can be rounded again at the next
  // registration.
  lw::SpritePicture picture;
  picture.width = image.width;
  picture.height = image.height;
  picture.rgba = image.rgba;
  // The radius follows the height: 270 pixels give 20.25.
  const float r = static_cast<float>(image.height) * 0.075f;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // Distance outside the rounded box, at the pixel's centre.
      const float px = std::abs(static_cast<float>(x) + 0.5f - image.width / 2.0f);
      const float py = std::abs(static_cast<float>(y) + 0.5f - image.height / 2.0f);
      // Zero except in the bands within r of an edge, so only a corner has both parts above zero.
      // At 480 x 270, pixel (0, 0) has qx = qy = 19.75, which puts it about 7.7 outside the curve
      // and makes it fully clear.
      const float qx = std::max(px - (image.width / 2.0f - r), 0.0f);
      const float qy = std::max(py - (image.height / 2.0f - r), 0.0f);
      const float outside = std::sqrt(qx * qx + qy * qy) - r;
      // Pixels wholly inside keep their alpha. The middle of a straight edge comes to exactly -0.5
      // and is skipped here, so only the corners are softened.
      if (outside <= -0.5f) continue;
      const float alpha = std::clamp(0.5f - outside, 0.0f, 1.0f);
      picture.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(alpha * 255));
    }
  }
  return picture;
}

// A small deterministic random source, so a picture's weather is the same every draw.
struct Dice {
  std::uint32_t state;
  float Next() {  // 0 .. 1
    state = state * 1664525u + 1013904223u;
    // The top 24 bits of the state over 2^24: a float holds each such value exactly, so the result
    // can reach 0 but never 1.
    return static_cast<float>(state >> 8) / 16777216.0f;
  }
  float In(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Mixes a colour into one pixel and leaves the pixel's alpha alone. Positions outside the image
// are ignored, which lets streaks and flakes run over the edges without checks of their own.
void Blend(lw::PixelImage& image, int x, int y, glm::vec3 colour, float alpha) {
  if (x < 0 || y < 0 || x >= image.width || y >= image.height || alpha <= 0) return;
  std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  for (int c = 0; c < 3; ++c) {
    const float v = p[c] / 255.0f * (1 - alpha) + colour[c] * alpha;
    p[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  }
}

void Haze(lw::PixelImage& image, glm::vec3 colour, float alpha) {
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) Blend(image, x, y, colour, alpha);
  }
}

}  // namespace

void PaintWeather(lw::PixelImage& image, Weather weather) {
  if (weather == Weather::Clear || image.empty()) return;
  const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
  // Sizes are made for a 480 x 270 card; on a smaller one a flake stays a pixel or more.
  const float scale = std::max(h / 270.0f, 0.45f);
  // The seed depends only on the kind of weather. Each drop or flake takes its numbers in a fixed
  // order, so adding or moving a call to the dice shifts everything drawn after it.
  Dice dice{0x5eed1234u + static_cast<std::uint32_t>(weather)};
  if (weather == Weather::Rain) {
    Haze(image, {0.55f, 0.6f, 0.7f}, 0.08f);
    // The count follows the area, keeping the density equal at any size: 480 x 270 gives 288
    // streaks.
    const int streaks = static_cast<int>(w * h / 450);
    for (int i = 0; i < streaks; ++i) {
      // Nearer drops are longer and brighter; all slant with the wind of the ride.
      const float near = dice.Next();
      const float length = (8 + 18 * near) * scale;
      // Starting up to a full length above the top edge lets some streaks enter the picture half
      // way, and the margin on the left makes up for their drift to the right.
      const float x0 = dice.In(-0.1f * w, w), y0 = dice.In(-length, h);
      const float alpha = 0.2f + 0.35f * near;
      const int steps = static_cast<int>(length);
      for (int s = 0; s <= steps; ++s) {
        // A very small length can truncate to zero steps, hence the divisor of at least 1.
        const float t = static_cast<float>(s) / std::max(1, steps);
        const float fade = std::sin(t * 3.14159f);  // thin at both ends
        Blend(image, static_cast<int>(x0 + 0.22f * length * t), static_cast<int>(y0 + length * t),
              {0.82f, 0.86f, 0.95f}, alpha * fade);
      }
    }
  } else {
    Haze(image, {0.88f, 0.91f, 0.96f}, 0.1f);
    const int flakes = static_cast<int>(w * h / 420);
    for (int i = 0; i < flakes; ++i) {
      const float near = dice.Next();
      // Squaring favours small flakes: at scale 1, near = 0.5 gives a radius of 1.55, while the
      // largest approach 3.2.
      const float radius = (1.0f + 2.2f * near * near) * scale;
      const float cx = dice.In(0, w), cy = dice.In(0, h);
      const float alpha = 0.55f + 0.4f * near;
      // One pixel more than the radius, so the soft rim computed below is not cut off.
      const int r = static_cast<int>(std::ceil(radius + 1));
      for (int y = -r; y <= r; ++y) {
        for (int x = -r; x <= r; ++x) {
          const float d = std::sqrt(static_cast<float>(x * x + y * y));
          // Full cover up to half a pixel inside the radius, none from half a pixel outside it.
          // With a radius of 1.55, a pixel at distance 1 is covered fully and one at distance 2 by
          // 0.05.
          const float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
          Blend(image, static_cast<int>(cx) + x, static_cast<int>(cy) + y, {1, 1, 1},
                alpha * cover);
        }
      }
    }
  }
}

lw::PixelImage DrawLocationPicture(int index, int width, int height) {
  lw::Renderer* renderer = lw::Renderer::current();
  if (!renderer || !renderer->drawsPictures() || !lw::Engine::HasCurrent()) return {};
  // A copy, not a reference: building the world overwrites the current settings, and this is what
  // brings the running scene's own back.
  const lw::RenderSettings::Values kept = lw::RenderSettings::current();

  lw::GameObject* studio = lw::NewGameObject("LocationPictureStudio");
  ShowcaseOptions options;
  // Cards count from 0 and locations from 1, so card 0 shows location 1.
  options.location = index + 1;
  options.vehicles = 12;
  options.weather = false;  // a still would show no more than a few streaks: painted over
  options.sceneryLength = 500;
  BuildShowcaseWorld(options, studio->transform());  // applies the look
  // Low behind the bike and a little to its left, the road running into the distance.
  lw::GameObject* eye = lw::NewGameObject("PictureCamera", studio->transform());
  eye->transform()->SetPosition({0.6f, 2.4f, -6.4f});
  eye->transform()->LookAt({2.8f, 1.0f, 30});
  auto* camera = eye->AddComponent<lw::Camera>();
  camera->fieldOfView = 46;
  camera->nearClipPlane = 0.3f;
  camera->farClipPlane = 1200;

  // The draw has to happen while the location's settings are still in force, so before they are
  // restored below. The camera is a child of the studio, which puts it in the gathered tree and
  // removes it along with the rest.
  lw::PixelImage image =
      renderer->DrawPicture(lw::SceneSnapshot::GatherTree(studio), width, height);
  // An empty image from a failed draw passes through unchanged and is returned as the sign of
  // failure.
  PaintWeather(image, Look(index + 1).weather);
  lw::RenderSettings::current() = kept;
  // Out of every frame at once; removed at the end of this one.
  studio->SetActive(false);
  lw::Destroy(studio);
  return image;
}

std::string LocationPictureVersion(int index, int width, int height) {
  Hasher h;
  h.Bytes(&kPictureScheme, sizeof kPictureScheme);
  // The two hashes are folded into a third together with the scheme number, so a change in any of
  // them gives a new key.
  const std::uint64_t look = LookHash(Look(index + 1)), meshes = MeshHash();
  h.Bytes(&look, sizeof look);
  h.Bytes(&meshes, sizeof meshes);
  char key[64];
  // Sixteen hex digits and the size, ending for instance in "-480x270". The size stands in plain
  // text and is not part of the hash. The key becomes part of a file name, so it must stay free of
  // characters a path cannot hold.
  std::snprintf(key, sizeof key, "%016llx-%dx%d", static_cast<unsigned long long>(h.h), width,
                height);
  return key;
}

// Fills in whichever functions the caller left empty, so Show can call all three without checking
// them. Tests can replace any one of them alone.
LocationPictures::LocationPictures(LocationPicturesDef def) : def_(std::move(def)) {
  if (!def_.canDraw) {
    def_.canDraw = [] {
      const lw::Renderer* r = lw::Renderer::current();
      return r && r->drawsPictures();
    };
  }
  if (!def_.draw) def_.draw = DrawLocationPicture;
  if (!def_.version) def_.version = LocationPictureVersion;
}

std::string LocationPictures::SpriteName(int index) { return "Location_" + std::to_string(index); }

std::filesystem::path LocationPictures::FileFor(int index, const std::string& version) const {
  return def_.folder / (SpriteName(index) + "." + version + ".png");
}

LocationPictures::Source LocationPictures::Show(int index) {
  // Asked before the version is worked out, so a run that cannot draw neither registers meshes nor
  // hashes them.
  if (!def_.canDraw()) return Source::Painted;
  const std::string version = def_.version(index, def_.width, def_.height);
  // An entry with another version is not used; it stays until a newer image replaces it.
  if (auto found = made_.find(index); found != made_.end() && found->second.version == version) {
    return Register(index, found->second.image) ? Source::Memory : Source::Painted;
  }
  const std::string name = SpriteName(index);
  std::error_code ec;
  if (!def_.folder.empty() && std::filesystem::exists(FileFor(index, version), ec)) {
    lw::PixelImage image = lw::ReadPng(FileFor(index, version));
    // The size is checked although the file name carries it, as the contents may differ. A file
    // that fails falls through to a new drawing, which is then written over it.
    if (image.width == def_.width && image.height == def_.height && Register(index, image)) {
      made_[index] = {version, std::move(image)};
      return Source::Disk;
    }
    lw::Log::Warning("location pictures: " + FileFor(index, version).string() +
                     " cannot be used; drawing " + name + " again");
  }
  // Counted before the attempt, so failed draws are included.
  ++draws_;
  const auto start = std::chrono::steady_clock::now();
  lw::PixelImage image = def_.draw(index, def_.width, def_.height);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  // On failure nothing is remembered or stored, so the next Show of this card tries again.
  if (image.empty() || image.width != def_.width || image.height != def_.height ||
      !Register(index, image)) {
    lw::Log::Warning("location pictures: " + name +
                     " could not be drawn; the card keeps its painted picture");
    return Source::Painted;
  }
  lw::Log::Info("location pictures: drew " + name + " in " + std::to_string(ms.count()) + " ms");
  // Stored before the image is moved into the map, which empties it. A failed write only logs, and
  // the result still counts as drawn.
  Store(index, version, image);
  made_[index] = {version, std::move(image)};
  return Source::Drawn;
}

bool LocationPictures::Register(int index, const lw::PixelImage& image) const {
  const std::string name = SpriteName(index);
  lw::SpritePicture picture = CardPicture(image);
  // Shown again: the registry still holds it, so the renderer keeps its upload.
  if (const lw::SpritePicture* now = lw::SpriteRegistry::Find(name);
      now && now->width == picture.width && now->height == picture.height &&
      now->rgba == picture.rgba) {
    return true;
  }
  return lw::SpriteRegistry::Register(name, std::move(picture));
}

void LocationPictures::Store(int index, const std::string& version,
                             const lw::PixelImage& image) const {
  if (def_.folder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(def_.folder, ec);
  const std::filesystem::path file = FileFor(index, version);
  // Written beside and renamed over, so a kill mid-write leaves no torn picture.
  std::filesystem::path part = file;
  part += ".part";
  // Writing is not attempted if the folder could not be made; both failures end in the same
  // warning.
  if (ec || !lw::WritePng(part, image)) {
    lw::Log::Warning("location pictures: " + file.string() +
                     " could not be written; it is drawn again next start");
    std::filesystem::remove(part, ec);
    return;
  }
  std::filesystem::rename(part, file, ec);
  if (ec) {
    lw::Log::Warning("location pictures: " + file.string() + ": " + ec.message());
    std::filesystem::remove(part, ec);
    return;
  }
  // Older versions of this picture are of no more use.
  const std::string prefix = SpriteName(index) + ".";
  for (const auto& entry : std::filesystem::directory_iterator(def_.folder, ec)) {
    const std::string other = entry.path().filename().string();
    // The prefix ends in a dot, so cleaning up after "Location_1" leaves "Location_10" alone.
    // Pictures of the same location at another size go too, so the folder keeps one per location.
    if (other.rfind(prefix, 0) == 0 && entry.path() != file) {
      std::filesystem::remove(entry.path(), ec);
    }
  }
}

LocationPictures::Source LocationPictures::ShowInGame(int index) {
  const lw::Renderer* renderer = lw::Renderer::current();
  // Checked ahead of the data folder, so a run without pictures creates no cache object.
  if (!renderer || !renderer->drawsPictures()) return Source::Painted;
  // Kept for the run; a run that moves to another data folder (tests) starts afresh.
  static std::unique_ptr<LocationPictures> pictures;
  const std::filesystem::path folder = lw::DataDir::current() / "pictures";
  // A changed folder drops the old object together with its images in memory, so nothing from the
  // former folder is shown again.
  if (!pictures || pictures->def_.folder != folder) {
    LocationPicturesDef def;
    def.folder = folder;
    pictures = std::make_unique<LocationPictures>(std::move(def));
  }
  return pictures->Show(index);
}

}  // namespace art
