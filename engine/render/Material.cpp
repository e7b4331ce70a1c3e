/*
 * Hands out material ids and keeps the two colours the shaders read as fields, with other names
 * going to a map.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine::render {
namespace {
std::uint64_t NextMaterialId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

Material::Material(ShaderKind shader, Color baseColor)
    : id_(NextMaterialId()), shader_(shader), base_(baseColor) {}

std::shared_ptr<Material> Material::Lit(Color baseColor) {
  return std::make_shared<Material>(ShaderKind::Lit, baseColor);
}

std::shared_ptr<Material> Material::Unlit(Color baseColor) {
  return std::make_shared<Material>(ShaderKind::Unlit, baseColor);
}

// Built through the constructor instead of copied whole, since that would carry id_ over too; a
// new field has to be added here by hand.
std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(shader_, base_);
  copy->blend_ = blend_;
  copy->emission_ = emission_;
  copy->extra_ = extra_;
  return copy;
}

void Material::SetColor(std::string_view name, const Color& c) {
  // These two names never enter extra_, so color() and GetColor(kBaseColor) cannot disagree.
  if (name == kBaseColor)
    base_ = c;
  else if (name == kEmissionColor)
    emission_ = c;
  else
    extra_.insert_or_assign(std::string(name), c);
}

Color Material::GetColor(std::string_view name) const {
  if (name == kBaseColor) return base_;
  if (name == kEmissionColor) return emission_;
  auto it = extra_.find(name);
  return it == extra_.end() ? Color::White() : it->second;
}

bool Material::HasProperty(std::string_view name) const {
  return name == kBaseColor || name == kEmissionColor || extra_.count(name) != 0;
}

}  // namespace engine::render
