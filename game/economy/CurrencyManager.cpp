#include "game/economy/CurrencyManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/EventsContainer.h"
#include "game/core/SaturatingMath.h"
#include "game/sound/SoundManager.h"
#include "game/startup/LoadingManager.h"

namespace Tallowmere::Managers::CurrencySystem {

void CurrencyManager::CreateNewState() {
  State = CurrencyManagerState(
      ::Managers::DataSystem::DataManager::Instance().GetCommonData().baseCurrencyCount);
}

void CurrencyManager::Start() {
  // Lives as long as the application: never unsubscribes.
  UI::Loading::LoadingManager::Instance().LoadFinishEvent.Subscribe(
      *this, [this] { OnLoadFinishAddCurrency(); });
  ::Managers::EventsContainer::Instance().StartGameEvent.Subscribe(*this,
                                                                   [this] { OnGameStart(); });
}

namespace {

// An amount below 0 would move the balance the other way: a credit that takes coins, a debit
// that gives them. It is a caller's fault, refused whole.
bool RefuseNegative(std::int32_t count, const char* operation) {
  if (count >= 0) return false;
  engine::Log::Error(
      fmt::format("[CurrencyManager] {} refused a negative amount ({}); the balance is unchanged",
                  operation, count));
  return true;
}

}  // namespace

void CurrencyManager::AddCurrencyInGame(std::int32_t count) {
  if (RefuseNegative(count, "AddCurrencyInGame")) return;
  _lastCollectedCount = Utilities::SaturatingAdd(_lastCollectedCount, count);
  Save(false);
  AddCurrency(count);
}

void CurrencyManager::AddCurrency(std::int32_t count) {
  if (RefuseNegative(count, "AddCurrency")) return;
  State.CurrencyCount = Utilities::SaturatingAdd(State.CurrencyCount, count);
  Save(false);
  AddCurrencyEvent.Raise(count);
  CurrencyChangedEvent.Raise();
  SoundManager::Instance().PlayOneShot(SoundType::Money);
  engine::Log::Info(fmt::format("<color=lime>Currency increased : {0} </color>", count));
}

void CurrencyManager::DecreaseCurrency(std::int32_t count) {
  if (RefuseNegative(count, "DecreaseCurrency")) return;
  State.CurrencyCount = Utilities::SaturatingSub(State.CurrencyCount, count);
  Save(false);
  DecreaseCurrencyEvent.Raise(State.CurrencyCount);
  CurrencyChangedEvent.Raise();
  engine::Log::Info(fmt::format("<color=lime>Currency decreased : {0} </color>", count));
}

void CurrencyManager::OnLoadFinishAddCurrency() {
  if (CurrencyCountAfterLoad == 0) return;
  const std::int32_t pending = CurrencyCountAfterLoad;
  // Cleared first, so a handler of the credit's events cannot see it twice.
  CurrencyCountAfterLoad = 0;
  AddCurrency(pending);
}

void CurrencyManager::OnGameStart() {
  _lastCollectedCount = 0;
  CurrencyCountAfterLoad = 0;
}

}  // namespace Tallowmere::Managers::CurrencySystem
