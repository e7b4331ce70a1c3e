#pragma once
// The full-screen advert the simulated network shows: our own drawn poster over everything, a
// countdown, and a close button once the advert may be closed; a rewarded advert shows a skip
// button (closing early forfeits the reward) and, at its end, the confirmation of the reward.
// Everything runs on real time: the game's time scale is 0 meanwhile.
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/device/SimSettings.h"

namespace AdsSystem::Sim {

// While a full-screen advert is open, no press is the game's (a key's as much as a tap's): it
// takes them at the start of every frame, before any component looks.
class AdInputGuard : public engine::Subsystem {
 public:
  explicit AdInputGuard(engine::Engine& engine) : engine_(engine) {}
  // The guard of `engine`, added when missing (before the first frame).
  static AdInputGuard& Of(engine::Engine& engine);
  void BeginFrame() override;
  int openAdverts = 0;

 private:
  engine::Engine& engine_;
};

class AdOverlay : public engine::Component {
 public:
  static constexpr int kSortOrder = 1000;  // above every canvas of the game and the banner

  struct Setup {
    Device::AdFormat format = Device::AdFormat::Interstitial;
    double duration = 5;            // real seconds before the close button (or the reward)
    double earlyCloseAfter = -1;    // >= 0: the viewer closes it this far in, before the end
    double viewerClosesAfter = -1;  // >= 0: the viewer closes it this long after it may be
    std::function<void()> onReward;
    std::function<void()> onClosed;
  };

  // Builds the overlay on a root object of its own (kept across scene changes).
  static AdOverlay& Open(engine::Engine& engine, Setup setup);

  bool rewarded() const;
  bool closable() const { return _closable; }
  bool rewardGiven() const { return _rewardGiven; }
  double elapsed() const { return _elapsed; }
  // What a player's tap does: the close button (once shown), or the skip of a rewarded advert.
  void PressClose();
  void PressSkip();
  engine::ui::Button* closeButton() const { return _close.Get(); }
  engine::ui::Button* skipButton() const { return _skip.Get(); }
  const std::string& countdownText() const;

  void Update() override;
  void OnDestroy() override;

 private:
  void Build();
  void Finish();
  void Close();
  void Refresh();

  Setup _setup;
  double _elapsed = 0;
  double _closableAt = -1;
  bool _closable = false, _rewardGiven = false, _closed = false, _counted = false;
  engine::Handle<engine::ui::Text> _countdown;
  engine::Handle<engine::ui::Button> _close, _skip;
  engine::Handle<engine::GameObject> _confirmation;
};

}  // namespace AdsSystem::Sim
