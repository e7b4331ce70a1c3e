/*
 * Two saved records: the skins the player owns and wears, and where the prize track stands. Each
 * names its members for JSON in Fields(), so a new member needs an entry there as well as its
 * declaration.
 */
#pragma once
#include <tuple>
#include <vector>

#include "game/core/JsonFields.h"
#include "game/core/SaveServices/IState.h"
#include "game/economy/Skin.h"

namespace Managers::SkinSystem {

using ShopManager::Skin;

struct SkinsState : Tallowmere::SaveServices::IState {
  // The start skin is both owned and equipped, so a fresh record does not wear a skin missing from
  // its own list.
  explicit SkinsState(Skin startSkin = Skin::Default)
      : UnlockedSkins{startSkin}, LastEquippedSkin(startSkin) {}
  std::vector<Skin> UnlockedSkins;  // in unlock order, duplicates possible
  Skin LastEquippedSkin;
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{Field("UnlockedSkins", &SkinsState::UnlockedSkins),
                      Field("LastEquippedSkin", &SkinsState::LastEquippedSkin)};
  }
};

struct UniqueSkinState : Tallowmere::SaveServices::IState {
  UniqueSkinState() = default;
  explicit UniqueSkinState(std::vector<Skin> prizes) : prizeSkins(std::move(prizes)) {}
  std::vector<Skin> prizeSkins;  // still to be won; the first is the next prize
  // Goes up by one for each victory and is compared with levelAmountToAddProgress.
  std::int32_t levelCounterToAddProgress = 0;
  // AddProgress caps it at 100, the value at which the prize is ready.
  std::int32_t currentProgressInPercent = 0;
  static constexpr auto Fields() {
    using Utilities::Json::Field;
    return std::tuple{
        Field("prizeSkins", &UniqueSkinState::prizeSkins),
        Field("levelCounterToAddProgress", &UniqueSkinState::levelCounterToAddProgress),
        Field("currentProgressInPercent", &UniqueSkinState::currentProgressInPercent)};
  }
};

}  // namespace Managers::SkinSystem
