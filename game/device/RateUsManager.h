#pragma once
// Once in the installation's life, after a won level, asks for a store rating.
// (The review flow itself arrives with its own work; this keeps the count and the timing.)
#include <limits>

#include "game/core/Singleton.h"

namespace Common::BaseLogic {

class RateUsManager : public Utilities::Singleton<RateUsManager> {
 public:
  static constexpr const char* kPrefsKey = "rate_us";

  // Prompts started on this installation (the "rate_us" preference, 0 when absent).
  static int RateUsShowCount();

  void Init(bool isFirst);
  bool IsDisplayInSession() const { return _isDisplayInSession; }
  double LastShowingTime() const { return _lastShowingTime; }
  double CurrentTimeBetweenRateUs() const { return _currentTimeBetweenRateUs; }
  bool initialised() const { return _initialised; }

  float _timeFirstShow = 10;
  float _timeBetweenRateUs = 240;

 private:
  double _currentTimeBetweenRateUs = 0;
  double _lastShowingTime = -std::numeric_limits<double>::infinity();
  bool _isDisplayInSession = false;
  bool _initialised = false;
};

}  // namespace Common::BaseLogic
