/*
 * Reads the stored prompt count and starts the waiting time: 10 by default when isFirst is set,
 * otherwise 240.
 */
#include "game/device/RateUsManager.h"

namespace Common::BaseLogic {

int RateUsManager::RateUsShowCount() {
  return engine::Engine::Get().prefs().GetInt(kPrefsKey, 0);
}

void RateUsManager::Init(bool isFirst) {
  _currentTimeBetweenRateUs = isFirst ? _timeFirstShow : _timeBetweenRateUs;
  _lastShowingTime = engine().time().time();
  _isDisplayInSession = false;
  _initialised = true;
}

}  // namespace Common::BaseLogic
