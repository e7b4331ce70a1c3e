#pragma once
// A picture with an identity: the pixels in memory (RGBA8, rows top first) and a version the
// GPU copy follows. Sprites draw from one; several sprites may share it. Its GPU copy is made by
// whoever draws it and dropped once the last owner lets it go.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Image.h"

namespace engine::render {

class Texture2D {
 public:
  Texture2D(int width, int height);
  explicit Texture2D(Image image);
  Texture2D(const Texture2D&) = delete;
  Texture2D& operator=(const Texture2D&) = delete;

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  std::uint64_t id() const { return id_; }
  std::uint64_t version() const { return version_; }
  const Image& image() const { return image_; }
  // Changed pixels reach the GPU copy after Apply.
  Image& image() { return image_; }
  void Apply() { ++version_; }

  std::vector<std::uint8_t> EncodeToPng() const { return image_.EncodePng(); }

 private:
  Image image_;
  std::uint64_t id_;
  std::uint64_t version_ = 1;
};

using Texture2DPtr = std::shared_ptr<Texture2D>;

}  // namespace engine::render
