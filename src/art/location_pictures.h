// Pictures of the ride locations for the location cards, drawn by the game's own renderer:
// each location's road, traffic, roadside scenery, sky, fog and sun (laid out as the
// showcase does, art/showcase.h) with the bike on the road, from a fixed camera behind it,
// into a small image that replaces the painted picture "Location_<i>" (art/sprites.h).
//
// A LocationPictures keeps what it made in memory and, given a folder, on disk as PNGs
// whose names carry a version key (the picture size, the location's look, the meshes and a
// number raised when the layout changes), so a later start reads them instead of drawing, and a
// changed look draws them again. Where nothing can draw pictures (the null renderer of headless
// runs) the painted pictures stay, quietly; a draw that fails keeps the painted one with a
// warning line, and a cache file that cannot be read or written costs a draw, never the
// picture. Main thread only. Depends on platform/render, platform/ui, art.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "art/looks.h"
#include "platform/render/screenshot.h"

namespace art {

// Draws location card `index` (0-based: "Level1" is 0) through the current renderer's
// DrawPicture, at width x height: builds the location's world apart from the running
// scene, draws it under the location's RenderSettings (restored afterwards), lays its
// weather over it (PaintWeather) and removes the world again. Empty when there is no
// renderer, it draws no pictures, or drawing failed.
lw::PixelImage DrawLocationPicture(int index, int width, int height);

// Lays a location's weather over a still of it, as a player sees it falling: slanted
// streaks and a cool wet haze for rain, flakes of every size (the near ones larger) and a
// pale haze for snow; clear weather changes nothing. The same image gets the same weather.
void PaintWeather(lw::PixelImage& image, Weather weather);

// The key a cached picture of location `index` at that size is stored under; it changes
// when the look of that location, a mesh it shows or the size does.
std::string LocationPictureVersion(int index, int width, int height);

struct LocationPicturesDef {
  int width = 480, height = 270;
  std::filesystem::path folder;  // where the PNGs are kept; empty: in memory only
  // Whether pictures can be drawn at all; default: the current renderer draws pictures.
  std::function<bool()> canDraw;
  // Draws one (empty: failed); default: DrawLocationPicture.
  std::function<lw::PixelImage(int index, int width, int height)> draw;
  // The version key; default: LocationPictureVersion.
  std::function<std::string(int index, int width, int height)> version;
};

class LocationPictures {
 public:
  enum class Source { Painted, Memory, Disk, Drawn };

  explicit LocationPictures(LocationPicturesDef def = {});

  // Puts location `index`'s picture up as the sprite "Location_<index>": the one made
  // before in this process, else the cached file of this version, else a new drawing
  // (then written to the folder, older versions of it removed). Says where it came from;
  // Painted when none could be had (the painted picture stays).
  Source Show(int index);

  int draws() const { return draws_; }  // pictures drawn so far
  static std::string SpriteName(int index);
  // The cache file of location `index` for a version key.
  std::filesystem::path FileFor(int index, const std::string& version) const;

  // Show through the game's own pictures: drawn by the current renderer, kept in the data
  // folder's "pictures". A run whose renderer draws no pictures never touches the folder.
  static Source ShowInGame(int index);

 private:
  bool Register(int index, const lw::PixelImage& image) const;
  void Store(int index, const std::string& version, const lw::PixelImage& image) const;

  struct Made {
    std::string version;
    lw::PixelImage image;
  };
  LocationPicturesDef def_;
  std::map<int, Made> made_;
  int draws_ = 0;
};

}  // namespace art
