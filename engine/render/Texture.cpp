/*
 * Gives each new texture a process-wide id from an atomic counter starting at 1, whichever
 * constructor is used.
 */
#include "engine/render/Texture.h"

#include <atomic>

namespace engine::render {
namespace {
std::uint64_t NextTextureId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

Texture2D::Texture2D(int width, int height) : Texture2D(Image(width, height)) {}

Texture2D::Texture2D(Image image) : image_(std::move(image)), id_(NextTextureId()) {}

}  // namespace engine::render
