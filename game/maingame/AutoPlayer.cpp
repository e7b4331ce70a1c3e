#include "game/maingame/AutoPlayer.h"

#include <fmt/format.h>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Widgets.h"
#include "game/ads/AdsService.h"
#include "game/core/EventsContainer.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/BonusGameManager.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/horse/HorseModel.h"
#include "game/horse/HorseMoveController.h"
#include "game/horse/HorseStuckablePart.h"
#include "game/maingame/LevelWindowsLayout.h"
#include "game/maingame/MainGameController.h"
#include "game/maingame/MainGameInputController.h"
#include "game/maingame/MainGamePlayerControl.h"
#include "game/maingame/MainGameWindowsController.h"
#include "game/menus/BonusGameScene.h"
#include "game/menus/BonusGameWindow.h"
#include "game/menus/UniqueSkinWindow.h"
#include "game/startup/Constants.h"
#include "game/startup/LoadingManager.h"

namespace Game::MainGame {

using Managers::ManagersContainer;

std::string AutoPlayer::Line(std::int64_t shownLevel, const std::string& result, double seconds,
                             int jumps, int coins) {
  return fmt::format("level {}: {} after {:.1f} s, {} jumps, {} coins", shownLevel, result, seconds,
                     jumps, coins);
}

void AutoPlayer::Update() {
  if (_played >= levelsToPlay) return;
  if (auto* bonus = engine().FindObjectOfType<UI::BonusGame::BonusGameWindow>();
      bonus && bonus != _bonusWindow.Get()) {
    _bonusWindow = bonus;
    _bonusAdvertTaken = false;
    NewScreen();
  }
  auto* controller = _controller.Get();
  if (!controller && !_ended) {
    controller = engine().FindObjectOfType<MainGameController>();
    if (controller && controller->levelReady()) BeginLevel(*controller);
  } else if (_ended) {
    // The next level is a new controller; the one just ended stays until its scene goes.
    auto* next = engine().FindObjectOfType<MainGameController>();
    if (next && next != _controller.Get() && next->levelReady()) {
      BeginLevel(*next);
      controller = next;
    }
  }
  UseWindows();
  if (_ended || !controller) return;
  if (engine().time().time() - _levelStart >= kTimeoutSeconds) {
    EndLevel("timeout");
    if (_played < levelsToPlay)
      Tallowmere::UI::Loading::LoadingManager::Instance().Load(Constants::SceneKeys::MainSceneName);
    return;
  }
  if (usePolicy) Decide(*controller);
}

void AutoPlayer::NewScreen() {
  _pressedHere.clear();
  _seenSince.clear();
}

void AutoPlayer::UseWindows() {
  namespace N = Game::MainGame;
  static const std::vector<std::string> kOrder = {
      N::ControlNames::Upgrade, N::ControlNames::Later,    N::ControlNames::Claim,
      N::ControlNames::Miss,    N::ControlNames::Continue, N::ControlNames::NoThanks,
      N::ControlNames::Retry};
  const double now = engine().time().unscaledTime();
  std::map<std::string, engine::ui::Button*> shown;
  for (auto* button : engine().FindObjectsOfType<engine::ui::Button>())
    if (button->IsInteractable()) shown.emplace(button->gameObject().name(), button);
  std::erase_if(_seenSince, [&](const auto& kv) { return !shown.contains(kv.first); });
  for (const auto& [name, button] : shown) _seenSince.emplace(name, now);
  if (auto* bonus = _bonusWindow.Get(); bonus && bonus->gameObject().activeInHierarchy()) {
    UseBonusGame(*bonus, shown, now);
    return;
  }
  if (UsePrizeWindow(shown, now)) return;
  for (const std::string& name : kOrder) {
    auto it = shown.find(name);
    if (it == shown.end() || _pressedHere.contains(name)) continue;
    if (name == N::ControlNames::Continue && !(takeExtraLife && usePolicy)) continue;
    if (now - _seenSince[name] < lookAtWindow) return;  // a player reads before pressing
    _pressedHere.insert(name);
    _presses.push_back(name);
    it->second->OnClick.Raise();
    return;
  }
}

// The prize skin's window as a player meets it: below 100 % the bar is watched until the window
// closes by itself; at 100 % the skin is taken by the advert, or passed up when no advert is to
// be had or the one asked for did not complete. While an advert is on its way the window refuses
// its buttons, so nothing is pressed (a press it refused would be lost to the bot).
bool AutoPlayer::UsePrizeWindow(const std::map<std::string, engine::ui::Button*>& shown,
                                double now) {
  namespace N = Game::MainGame;
  UI::UniqueSkin::UniqueSkinWindow* window = nullptr;
  for (auto* w : engine().FindObjectsOfType<UI::UniqueSkin::UniqueSkinWindow>())
    if (w->IsActiveWindow()) window = w;
  if (!window) return false;
  if (window->advertPending()) return true;
  auto press = [&](const std::string& name) {
    auto it = shown.find(name);
    if (it == shown.end() || _pressedHere.contains(name) || now - _seenSince[name] < lookAtWindow)
      return false;
    _pressedHere.insert(name);
    _presses.push_back(name);
    it->second->OnClick.Raise();
    return true;
  };
  // The advert first, once; the pass only after it (or when there is none).
  if (AdsSystem::AdsService::Live() && shown.contains(N::ControlNames::SkinTake) &&
      !_pressedHere.contains(N::ControlNames::SkinTake)) {
    press(N::ControlNames::SkinTake);
    return true;
  }
  press(N::ControlNames::SkinMiss);
  return true;
}

// The bonus game as a player plays it: a closed chest a key, a look at each prize first; out of
// keys, the advert for more once a visit (declined in scripted runs), then the way on.
void AutoPlayer::UseBonusGame(UI::BonusGame::BonusGameWindow& window,
                              const std::map<std::string, engine::ui::Button*>& shown, double now) {
  namespace M = Game::Menus;
  if (window.leaving() || window.advertPending() || now - _lastBonusPress < lookAtWindow) return;
  auto press = [&](const std::string& name) {
    auto it = shown.find(name);
    if (it == shown.end() || now - _seenSince[name] < lookAtWindow) return false;
    _presses.push_back(name);
    _lastBonusPress = now;
    it->second->OnClick.Raise();
    return true;
  };
  auto* keys = ManagersContainer::Instance().bonusGameManager.Get();
  if (keys && keys->GetKeysCount() > 0) {
    for (auto& handle : window.bonusGameItems)
      if (auto* chest = handle.Get(); chest && !chest->IsOpened())
        if (press(chest->gameObject().name())) return;
  }
  if (!_bonusAdvertTaken && takeExtraLife && usePolicy &&
      press(M::BonusGameControlNames::MoreKeys)) {
    _bonusAdvertTaken = true;
    return;
  }
  if (press(M::BonusGameControlNames::NoMoreKeys)) return;
  press(M::BonusGameControlNames::Continue);
}

void AutoPlayer::BeginLevel(MainGameController& controller) {
  NewScreen();
  _controller = &controller;
  _levelStart = engine().time().time();
  _lastTap = -1e9;
  _heldSince = -1;
  _jumps = 0;
  _ended = false;
  auto* levels = ManagersContainer::Instance().levelManager.Get();
  const std::int64_t shown =
      levels ? Managers::LevelsSystem::LevelManager::ShownNumber(levels->State.CurrentLevel) : 1;
  _retries = _played > 0 && shown == _shownLevel ? _retries + 1 : 0;
  _shownLevel = shown;
  _spacing = tapSpacing;
  if (_retries > 0) _spacing += engine().random().Range(0.0f, static_cast<float>(retryJitter));
  if (auto* control = controller.playerControl.Get())
    control->JumpEvent.Subscribe(*this, [this] { ++_jumps; });
  auto& hub = Managers::EventsContainer::Instance();
  // The level's own objects go with the scene; these guards end with this bot.
  _victorySub =
      engine::ScopedSubscription(hub.GameVictoryEvent, *this, [this] { EndLevel("victory"); });
  // A death with an extra life taken is no loss: the level is lost when its defeat window shows.
  if (auto* windows = controller.mainGameWindowsController.Get())
    _overSub = engine::ScopedSubscription(windows->DefeatShownEvent, *this,
                                          [this] { EndLevel("defeat"); });
}

void AutoPlayer::EndLevel(const char* result) {
  if (_ended || !_controller) return;
  _ended = true;
  auto* currency = ManagersContainer::Instance().currencyManager.Get();
  const int coins = currency ? currency->GetLastCollectedCount() : 0;
  const std::string line =
      Line(_shownLevel, result, engine().time().time() - _levelStart, _jumps, coins);
  _lines.push_back(line);
  _results.emplace_back(result);
  if (out) {
    std::fprintf(out, "%s\n", line.c_str());
    std::fflush(out);
  }
  ++_played;
  // The hub outlives the level: drop this level's subscriptions before the next one.
  _victorySub.Reset();
  _overSub.Reset();
  if (_played >= levelsToPlay) engine().Quit();
}

// A player's rhythm: tap again soon after each landing, once the horse is back on the ground
// and the last flip has had time to finish.
void AutoPlayer::Decide(MainGameController& controller) {
  auto* control = controller.playerControl.Get();
  auto* input = control ? control->mainGameInputController.Get() : nullptr;
  if (!control || !input || !controller.horseModel()) return;
  const double now = engine().time().time();
  if (now - _levelStart < 1.0) return;  // a player looks before the first tap
  // Held by an obstacle (a windmill never lets go): tap free after a moment's ride, jumps or not.
  bool held = false;
  if (auto* rig = controller.horseModel()->_horseRigidModelController.Get())
    for (const auto& part : rig->horseStuckableParts) held = held || (part && part->IsStuck());
  if (!held) {
    _heldSince = -1;
  } else if (_heldSince < 0) {
    _heldSince = now;
  } else if (now - _heldSince >= heldTapDelay) {
    _heldSince = -1;
    _lastTap = now;
    input->OnJump();
    return;
  }
  if (control->remainingJumps() <= 0 || control->jumpDelayTimer() > 0) return;
  const bool landed = control->isGrounded() && now - _lastTap >= _spacing;
  // Coming down on its back: one more flip before it lands.
  bool rescue = false;
  auto* horse = controller.horseModel();
  auto* move = horse->GetMoveController();
  if (auto* body = move ? move->GetMovePartRigidbody() : nullptr; body && horse->BodyCenter()) {
    const engine::Transform& centre = *horse->BodyCenter();
    const float upright = (centre.rotation() * glm::vec3(0, 1, 0)).y;
    rescue = !control->isGrounded() && body->velocity().y < -1.0f &&
             centre.position().y < rescueHeight && upright < -0.3f;
  }
  if (!landed && !rescue) return;
  _lastTap = now;
  input->OnJump();
}

}  // namespace Game::MainGame
