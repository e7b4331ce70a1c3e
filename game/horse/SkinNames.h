#pragma once
// What a player sees of a skin: the text key of its display name. The key is made from the
// skin's code name, so every member of `Skin` has one ("skin_name_Zebra"); the texts live in
// assets/localization/Localization.xml.
#include <optional>
#include <string>
#include <string_view>

#include "game/economy/Skin.h"

namespace Horse {

inline constexpr std::string_view kSkinNameKeyPrefix = "skin_name_";

// The skin's code name ("Zebra", "Naruto_Humanoid"), or "" for a value with no member.
inline std::string_view SkinCodeName(Managers::ShopManager::Skin skin) {
  for (const auto& n : Utilities::Json::EnumNames<Managers::ShopManager::Skin>::kNames)
    if (n.value == skin) return n.name;
  return {};
}

// The member of that code name, exactly as spelled.
inline std::optional<Managers::ShopManager::Skin> SkinFromCodeName(std::string_view name) {
  for (const auto& n : Utilities::Json::EnumNames<Managers::ShopManager::Skin>::kNames)
    if (n.name == name) return n.value;
  return std::nullopt;
}

// "skin_name_Zebra"; "" for a value with no member.
inline std::string SkinNameKey(Managers::ShopManager::Skin skin) {
  const std::string_view name = SkinCodeName(skin);
  return name.empty() ? std::string() : std::string(kSkinNameKeyPrefix) + std::string(name);
}

}  // namespace Horse
