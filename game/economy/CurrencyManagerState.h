/*
 * Carries the coin balance between the running game and the save: CurrencyManager works on
 * CurrencyCount directly, and Fields() ties that member to its JSON key, whose text must match
 * existing saves.
 */
#pragma once
#include <cstdint>
#include <tuple>

#include "game/core/JsonFields.h"
#include "game/core/SaveServices/IState.h"

namespace Tallowmere::Managers::CurrencySystem {

struct CurrencyManagerState : SaveServices::IState {
  CurrencyManagerState() = default;
  explicit CurrencyManagerState(std::int32_t currencyCount) : CurrencyCount(currencyCount) {}
  std::int32_t CurrencyCount = 0;  // the coin balance
  static constexpr auto Fields() {
    return std::tuple{
        Utilities::Json::Field("CurrencyCount", &CurrencyManagerState::CurrencyCount)};
  }
};

}  // namespace Tallowmere::Managers::CurrencySystem
