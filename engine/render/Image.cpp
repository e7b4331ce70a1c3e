/*
 * Holds pictures as tightly packed 8-bit RGBA rows and fills, edits, flips, compares, loads and
 * saves them. PNG work is done by the stb libraries in memory, with file access kept separate in
 * ReadFile and WriteFileAtomically. Four bytes per pixel is the layout that every loop and stride
 * here relies on.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/core/Platform.h"

namespace engine::render {

Image::Image(int width, int height, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
  // Widened to size_t before multiplying, so that large pictures do not overflow int.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  const std::uint8_t c[4] = {
      static_cast<std::uint8_t>(ToByte(fill.r)), static_cast<std::uint8_t>(ToByte(fill.g)),
      static_cast<std::uint8_t>(ToByte(fill.b)), static_cast<std::uint8_t>(ToByte(fill.a))};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], c, 4);
}

// Reading outside the picture gives Color::Clear() and writing outside does nothing, so callers
// need not clip. At width 4, pixel (2, 1) starts at byte (1 * 4 + 2) * 4 = 24.
Color Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::Set(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = static_cast<std::uint8_t>(ToByte(c.r));
  p[1] = static_cast<std::uint8_t>(ToByte(c.g));
  p[2] = static_cast<std::uint8_t>(ToByte(c.b));
  p[3] = static_cast<std::uint8_t>(ToByte(c.a));
}

void Image::FlipVertically() {
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Swaps rows from both ends towards the middle. With 5 rows, 0 trades with 4 and 1 with 3, while
  // row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = &pixels_[y * row];
    std::uint8_t* b = &pixels_[(height_ - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

std::vector<std::uint8_t> Image::EncodePng() const {
  std::vector<std::uint8_t> out;
  if (empty()) return out;
  // stb takes a plain function pointer, so the lambda captures nothing and reaches `out` through
  // the context argument.
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        const auto* d = static_cast<const std::uint8_t*>(data);
        v->insert(v->end(), d, d + size);
      },
      &out, width_, height_, 4, pixels_.data(), width_ * 4);
  return out;
}

std::string Image::WritePng(const std::string& path) const {
  if (empty()) return "the picture is empty";
  const auto png = EncodePng();
  // Encoding is finished before the file is touched, so a failure here leaves an existing file as
  // it was.
  if (png.empty()) return "PNG encoding failed";
  return WriteFileAtomically(
      path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), false);
}

Image Image::ReadPng(const std::string& path, std::string* error) {
  std::string bytes;
  if (!ReadFile(path, bytes)) {
    if (error) *error = "cannot read " + path;
    return {};
  }
  int w = 0, h = 0, n = 0;
  // The final 4 asks stb for RGBA whatever the file holds, which makes the copy below the right
  // size; n receives the file's own channel count.
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = path + " is not a picture: " + stbi_failure_reason();
    return {};
  }
  Image img(w, h);
  std::memcpy(img.pixels_.data(), data, img.pixels_.size());
  // stb allocated the buffer, so it is released with stb's function, after the pixels have been
  // copied.
  stbi_image_free(data);
  return img;
}

ImageDifference Compare(const Image& a, const Image& b, int tolerance) {
  ImageDifference d;
  d.sameSize = a.width() == b.width() && a.height() == b.height() && !a.empty();
  // Pictures of different size, or empty ones, are not compared, which also keeps the divisions
  // below from having a zero divisor.
  if (!d.sameSize) return d;
  const auto& pa = a.pixels();
  const auto& pb = b.pixels();
  size_t differing = 0;
  double sum = 0;
  for (size_t i = 0; i < pa.size(); i += 4) {
    bool off = false;
    for (size_t c = 0; c < 4; ++c) {
      const int delta = std::abs(static_cast<int>(pa[i + c]) - static_cast<int>(pb[i + c]));
      d.maxChannelDelta = std::max(d.maxChannelDelta, delta);
      sum += delta;
      off = off || delta > tolerance;
    }
    // A pixel counts once however many of its channels are off, alpha included. In a 4-pixel
    // picture, a single channel off by 3 at tolerance 2 gives a differing fraction of 0.25 and a
    // mean delta of 3 / 16.
    differing += off ? 1 : 0;
  }
  d.differingFraction = static_cast<double>(differing) / static_cast<double>(pa.size() / 4);
  d.meanAbsoluteDelta = sum / static_cast<double>(pa.size());
  return d;
}

}  // namespace engine::render
