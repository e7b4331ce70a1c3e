#pragma once
// The player's coin balance. Every change is saved at once, then announced. Amounts saturate at
// the ends of the 32-bit range (a saved balance may be anything), never wrapping; a negative
// amount is refused with an error (nothing changes, is saved or announced).
#include <cstdint>

#include "engine/core/Event.h"
#include "game/core/SaveServices/StateManager.h"
#include "game/economy/CurrencyManagerState.h"

namespace Tallowmere::Managers::CurrencySystem {

class CurrencyManager : public SaveServices::StateManager<CurrencyManagerState> {
 public:
  engine::Event<int> AddCurrencyEvent;       // the amount added
  engine::Event<int> DecreaseCurrencyEvent;  // the balance after the debit
  engine::Event<> CurrencyChangedEvent;

  std::int32_t CurrencyCount() const { return State.CurrencyCount; }
  std::int32_t GetLastCollectedCount() const { return _lastCollectedCount; }
  // Coins credited once the next scene has loaded (the victory window's extra reward).
  std::int32_t CurrencyCountAfterLoad = 0;

  // A coin picked up in a level: counted for the victory window and credited at once.
  void AddCurrencyInGame(std::int32_t count);
  void AddCurrency(std::int32_t count);
  // Callers check the balance first; the manager does not.
  void DecreaseCurrency(std::int32_t count);

  // A new save starts with the catalogue's starting balance.
  void CreateNewState() override;
  void Start() override;

  std::int32_t _lastCollectedCount = 0;

 private:
  void OnLoadFinishAddCurrency();
  void OnGameStart();
};

}  // namespace Tallowmere::Managers::CurrencySystem
