#pragma once
// An RGBA picture in memory, rows top first, with PNG reading and writing.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine::render {

class Image {
 public:
  Image() = default;
  Image(int width, int height, Color fill = Color::Clear());

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  Color At(int x, int y) const;
  void Set(int x, int y, const Color& c);
  // Reverses the row order (GL reads bottom row first).
  void FlipVertically();

  std::vector<std::uint8_t> EncodePng() const;
  // Writes atomically; returns an empty string on success, else what failed.
  std::string WritePng(const std::string& path) const;
  // An empty image (and `error` set) when the file cannot be read as a picture.
  static Image ReadPng(const std::string& path, std::string* error = nullptr);

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// How far two pictures of the same size are apart.
struct ImageDifference {
  bool sameSize = false;
  int maxChannelDelta = 0;       // the largest difference of one channel, 0..255
  double differingFraction = 0;  // pixels with a channel off by more than the tolerance
  double meanAbsoluteDelta = 0;  // mean over all channels
};
ImageDifference Compare(const Image& a, const Image& b, int tolerance);

}  // namespace engine::render
