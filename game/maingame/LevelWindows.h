#pragma once
// The windows of a level: the HUD (coins with flying coins, keys), the in-level window (level
// number, progress, home), and the windows that close a level: the victory window with its reward
// roulette and fireworks, the extra-life offer, the defeat window, and the upgrade tutorial. Every
// button that ends a window acts once, however fast it is pressed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "game/core/ProgressBar.h"
#include "game/core/TextAmountAnimated.h"
#include "game/core/WindowController.h"

namespace Game::MainGame {
class MainGameController;
class MainGameInputController;
}  // namespace Game::MainGame

namespace UI::HUD {

enum class BarItemType { Disabled = 0, Enabled = 1, Active = 2 };

class BarItem : public engine::Component {
 public:
  engine::Handle<engine::GameObject> enabledImage, disabledImage, activeImage;
  void SetView(BarItemType type);
  void DisableAll();
};

class ItemBarController : public engine::Component {
 public:
  std::vector<engine::Handle<BarItem>> barItems;
  void SetBarItemEnableCounts(int count);
  void SetAllBarItemsDisable();
  int enabledCount() const;
};

// One coin of the pool: out from its base, a hop, then to the counter, then hidden. The coins
// and their target share one parent (the coin counter), so the flight is in its local units.
class CoinPickUpController : public engine::Component {
 public:
  glm::vec2 maxPositionX{-160, 160};
  glm::vec2 maxPositionY{-160, 60};
  void Awake() override;
  void ShowCoin(glm::vec3 target);
  bool flying() const { return _sequence.IsActive(); }

 private:
  glm::vec3 _base{0};
  engine::Sequence _sequence;
};

class CoinsPickUpController : public engine::Component {
 public:
  std::vector<engine::Handle<CoinPickUpController>> coins;
  engine::Handle<engine::GameObject> targetPosition;
  void ShowCollectCoin(int coinCollected);
  void Show() { ShowCollectCoin(5); }
  int flyingCount() const;
};

class HUDWindow : public UI::Common::WindowController {
 public:
  engine::Handle<ItemBarController> itemBarController;
  engine::Handle<CoinsPickUpController> coinsPickUpController;
  engine::Handle<TextAmountAnimated> currencyText;

  void Awake() override;
  void OnEnable() override;

 private:
  void OnCurrencyAdded(int count);
  void OnCurrencyDecreased(int balance);
  void UpdateKeysCount(int count);
  bool _shownOnce = false;
  engine::ScopedSubscription _addSub, _decreaseSub, _keysSub;
};

}  // namespace UI::HUD

namespace UI::GameWindow {

class MainGameWindow : public UI::Common::WindowController {
 public:
  engine::Handle<UI::Common::ProgressBar> levelProgressBar;
  engine::Handle<engine::ui::Button> homeButton;
  engine::Handle<engine::ui::Text> levelText;
  std::string levelTextKey = "level_value_text";

  void Awake() override;
  void UpdateLevelText();
  void SetLevelProgress(float progress);
  void OnHomeButtonClick();

 private:
  bool _leaving = false;
};

}  // namespace UI::GameWindow

namespace UI::VictoryWindow {

class VictoryWindow;
class AdditionalRewardController;

// One stretch of the roulette's scale, in the needle's local x.
struct RouletteSegment {
  float fromX = 0, toX = 0;
  int multiplier = 1;
};

class RouletteController : public engine::Component {
 public:
  engine::Handle<engine::GameObject> picker;  // the needle
  float speed = 700;                          // units per second
  float minPositionX = -400, maxPositionX = 400;
  std::vector<RouletteSegment> segments;

  void Awake() override;
  void Inject(AdditionalRewardController& controller) { _additionalRewardController = &controller; }
  void TurnRoulette();
  void StopRoulette() { _isRouletteStopped = true; }
  void ResumeRoulette() { _isRouletteStopped = false; }
  bool running() const { return !_isRouletteStopped; }
  void MultiplierChange(int multiplier);
  void Update() override;

 private:
  glm::vec3 _pickerStartPosition{0};
  int _side = -1;
  bool _isRouletteStopped = true;
  int _lastMultiplier = 0;
  engine::Handle<AdditionalRewardController> _additionalRewardController;
};

class AdditionalRewardController : public engine::Component {
 public:
  engine::Handle<VictoryWindow> victoryWindowController;
  engine::Handle<RouletteController> rouletteController;
  engine::Handle<engine::ui::Button> claimButton, missButton;
  engine::Handle<engine::ui::Text> rewardCountText;
  float delayMissButton = 2;

  void Awake() override;
  void TurnRoulette(int collectedCount);
  void OnMultiplierChange(int multiplier);
  void HideMissButton();
  void OnClaimButtonClick();
  void OnMissButtonClick();
  int rewardCount() const { return _rewardCount; }
  bool claimPending() const { return _claimPending; }

 private:
  int _collectedCount = 0;
  int _rewardCount = 0;
  bool _claimPending = false;
  bool _done = false;
};

// Bursts of sparks over the window for a while.
class FireworksController : public engine::Component {
 public:
  int sparksPerBurst = 14;
  float burstEvery = 0.7f;
  void ShowFireworks(float duration);
  void StopFireworks();
  int bursts() const { return _bursts; }

 private:
  engine::Routine Run(float duration);
  void Burst();
  engine::RoutineId _routine = 0;
  int _bursts = 0;
};

class VictoryWindow : public UI::Common::WindowController {
 public:
  engine::Handle<engine::ui::Text> coinCountText;
  engine::Handle<AdditionalRewardController> additionalReward;
  engine::Handle<engine::GameObject> captureImageGroup;
  engine::Handle<engine::ui::Image> capturedPhoto;
  engine::Handle<FireworksController> fireworksController;
  float fireWorkDuration = 10;
  std::vector<engine::Handle<engine::GameObject>> adsElements;

  void Start() override;
  void ShowWindow() override;
  void OnCollectReward(int collectedCount);
  void OnMissReward();

 private:
  void SetCapturePhoto();
  void LoadNextScene();
  bool _leaving = false;
};

}  // namespace UI::VictoryWindow

namespace UI::ExtraLifeWindow {

class ExtraLifeWindow : public UI::Common::WindowController {
 public:
  static constexpr const char* kStartTimer = "StartTimer";
  static constexpr const char* kStopSound = "StopSound";

  engine::Handle<Game::MainGame::MainGameController> mainGameController;
  float startTimerDelay = 0.5f;
  engine::Handle<UI::Common::ProgressBar> progressBar;
  engine::Handle<engine::ui::Button> continueButton, noThanksButton;
  float continueTimerSec = 5;
  float noThanksTextTimerSec = 2;
  std::function<void()> CloseWindowDelegate;

  void Awake() override;
  void ShowWindow() override;
  void Update() override;
  void OnNoThanksButton() { CloseWindow(); }
  void OnContinueButton();

  bool timerRunning() const { return _isTimerStart; }
  double passedTime() const { return _passedTime; }

 private:
  void StartTimer();
  void ContinueGame();
  void CloseWindow();
  void EndOffer();
  double _passedTime = 0;
  bool _isTimerStart = false;
  bool _offerOpen = false;  // from the show to the first of close, continue
  bool _advertPending = false;
};

}  // namespace UI::ExtraLifeWindow

namespace UI::Defeat {

class DefeatWindow : public UI::Common::WindowController {
 public:
  engine::Handle<engine::ui::Button> retryButton;
  void Awake() override;
  void ShowWindow() override;
  void OnRetry();

 private:
  bool _leaving = false;
};

}  // namespace UI::Defeat

namespace UI {

// Holds the second level until the jump upgrade is bought. The player who cannot buy it (too few
// coins for a coin step, no advert to be had for an advert step, or an advert that failed) is
// offered "Later" and plays on; the tutorial then comes back on a later try of the level.
class UpgradeTutorialWindow : public UI::Common::WindowController {
 public:
  engine::Handle<Game::MainGame::MainGameInputController> mainGameInputController;
  engine::Handle<engine::ui::Button> upgradeButton, laterButton;
  engine::Handle<engine::ui::Text> priceText;

  void Awake() override;
  // False (nothing held, nothing to show) when every step is bought already.
  bool Init();
  void OnUpgradeButton();
  void OnLaterButton();
  // Whether the step on offer can be had now: its coins are there, or an advert can be asked.
  bool CanBuy() const;

 private:
  void OnUpgrade();
  void Release();
  void Refresh();
  bool _advertPending = false;
  engine::ScopedSubscription _upgradeSub;
};

}  // namespace UI
