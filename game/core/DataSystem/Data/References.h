#pragma once
// References from a configuration record to things outside it, written as names in the data
// files: another configuration asset, an object template, a sprite.
#include <memory>
#include <string>

#include "game/core/JsonFields.h"

namespace Managers::DataSystem::Data {

// Another asset, by its asset name; never empty: until resolved it holds the defaults.
template <class T>
struct AssetRef {
  std::string name = T::kAssetName;
  std::shared_ptr<const T> asset = std::make_shared<T>();

  const T& get() const { return *asset; }
  const T* operator->() const { return asset.get(); }
};

// An object template registered with the engine, by name; empty for none.
struct TemplateRef {
  std::string name;
  bool empty() const { return name.empty(); }
  friend bool operator==(const TemplateRef&, const TemplateRef&) = default;
};

struct SpriteRef {
  std::string name;
  friend bool operator==(const SpriteRef&, const SpriteRef&) = default;
};

}  // namespace Managers::DataSystem::Data

namespace Utilities::Json {

template <class T>
struct Codec<Managers::DataSystem::Data::AssetRef<T>> {
  static bool Read(const ordered_json& j, Managers::DataSystem::Data::AssetRef<T>& out,
                   ReadContext& ctx) {
    if (!j.is_string()) return ctx.Expected("an asset name", j), false;
    out.name = j.get<std::string>();
    return true;
  }
  static ordered_json Write(const Managers::DataSystem::Data::AssetRef<T>& v) { return v.name; }
};

template <class Ref>
struct NameCodec {
  static bool Read(const ordered_json& j, Ref& out, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Expected("a name", j), false;
    out.name = j.get<std::string>();
    return true;
  }
  static ordered_json Write(const Ref& v) { return v.name; }
};
template <>
struct Codec<Managers::DataSystem::Data::TemplateRef>
    : NameCodec<Managers::DataSystem::Data::TemplateRef> {};
template <>
struct Codec<Managers::DataSystem::Data::SpriteRef>
    : NameCodec<Managers::DataSystem::Data::SpriteRef> {};

}  // namespace Utilities::Json
