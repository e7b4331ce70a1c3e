#pragma once
// What a surface looks like: the shader that draws it, how it blends, and named colour
// properties ("_BaseColor", "_EmissionColor"). Renderers share materials; a renderer's own copy
// is made on first use of MeshRenderer::material().
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace engine::render {

enum class ShaderKind : std::uint8_t { Lit, Unlit };
enum class BlendMode : std::uint8_t { Opaque, Alpha, Additive };

class Material {
 public:
  static constexpr std::string_view kBaseColor = "_BaseColor";
  static constexpr std::string_view kEmissionColor = "_EmissionColor";

  explicit Material(ShaderKind shader = ShaderKind::Lit, Color baseColor = Color::White());
  static std::shared_ptr<Material> Lit(Color baseColor);
  static std::shared_ptr<Material> Unlit(Color baseColor);
  // A copy with its own identity (and so its own batch).
  std::shared_ptr<Material> Clone() const;

  ShaderKind shader() const { return shader_; }
  void SetShader(ShaderKind s) { shader_ = s; }
  BlendMode blend() const { return blend_; }
  void SetBlend(BlendMode b) { blend_ = b; }
  bool transparent() const { return blend_ != BlendMode::Opaque; }

  // Colour properties by name; reading a missing one gives white, as an unset property would.
  void SetColor(std::string_view name, const Color& c);
  Color GetColor(std::string_view name) const;
  bool HasProperty(std::string_view name) const;
  // Shorthands for the two properties the shaders read.
  Color color() const { return base_; }
  void SetColor(const Color& c) { SetColor(kBaseColor, c); }
  Color emission() const { return emission_; }
  void SetEmission(const Color& c) { SetColor(kEmissionColor, c); }

  std::uint64_t id() const { return id_; }

 private:
  std::uint64_t id_;
  ShaderKind shader_;
  BlendMode blend_ = BlendMode::Opaque;
  Color base_;
  Color emission_ = Color::Black();
  std::map<std::string, Color, std::less<>> extra_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine::render
