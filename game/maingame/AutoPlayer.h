#pragma once
// A bot that plays levels on its own: it taps the jump button with a simple policy (or at
// scripted times) and goes through the windows and the loading scene between levels like a
// player: it buys the upgrade the tutorial offers (or puts it off), watches the prize skin's
// progress and takes a prize skin by the advert (or passes it up when none comes), takes the
// victory reward by the advert, takes one extra life a try by the advert and declines the next,
// retries a lost level, and in the bonus game opens chests with its keys (with one advert for
// more keys a visit when it takes adverts) and leaves. One line per level; it lives through scene
// changes and quits after the asked number of levels.
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"
#include "game/menus/BonusGameWindow.h"

namespace Game::MainGame {

class MainGameController;

class AutoPlayer : public engine::Component {
 public:
  static constexpr double kTimeoutSeconds = 120;

  int levelsToPlay = 1;
  bool usePolicy = true;      // false: scripted taps drive the horse
  std::FILE* out = stdout;    // where the lines go
  double tapSpacing = 1.6;    // seconds between the bot's rhythm taps, at the least
  float rescueHeight = 1.6f;  // a horse falling on its back below this gets a tap
  // A retry of a lost level changes the rhythm by up to this much (from the engine's seeded
  // random), as a player would; without it every attempt would replay the same fall.
  double retryJitter = 0.3;
  double heldTapDelay = 0.8;  // a horse an obstacle holds this long gets a tap to free it
  // Scripted runs replay a player's taps to the end: the bot lets the extra-life offer run out.
  bool takeExtraLife = true;
  double lookAtWindow = 0.6;  // real seconds a control is on screen before the bot presses it

  // The controls the bot pressed, in order (object names).
  const std::vector<std::string>& presses() const { return _presses; }

  int levelsPlayed() const { return _played; }
  const std::vector<std::string>& lines() const { return _lines; }
  // "victory" or "defeat", one per level played.
  const std::vector<std::string>& results() const { return _results; }

  void Awake() override { engine().DontDestroyOnLoad(gameObject()); }
  void Update() override;

  // One line, exactly: "level 3: victory after 14.2 s, 7 jumps, 300 coins".
  static std::string Line(std::int64_t shownLevel, const std::string& result, double seconds,
                          int jumps, int coins);

 private:
  void BeginLevel(MainGameController& controller);
  void EndLevel(const char* result);
  void Decide(MainGameController& controller);
  // Presses the first control of its list that is on screen and not yet pressed on this screen.
  void UseWindows();
  // The prize skin's window, while it is up; false when it is not.
  bool UsePrizeWindow(const std::map<std::string, engine::ui::Button*>& shown, double now);
  void UseBonusGame(UI::BonusGame::BonusGameWindow& window,
                    const std::map<std::string, engine::ui::Button*>& shown, double now);
  void NewScreen();

  engine::Handle<MainGameController> _controller;
  double _levelStart = 0;
  double _lastTap = -1e9;
  double _spacing = 1.6;   // this attempt's rhythm
  int _retries = 0;        // lost attempts at the current level
  double _heldSince = -1;  // when an obstacle caught the horse; negative while free
  int _jumps = 0;
  std::int64_t _shownLevel = 1;
  int _played = 0;
  bool _ended = false;
  std::vector<std::string> _lines;
  std::vector<std::string> _results;
  engine::ScopedSubscription _victorySub, _overSub;
  engine::Handle<UI::BonusGame::BonusGameWindow> _bonusWindow;
  bool _bonusAdvertTaken = false;  // this visit's advert for more keys
  double _lastBonusPress = -1e9;
  std::set<std::string> _pressedHere;
  std::map<std::string, double> _seenSince;  // real time each shown control was first seen
  std::vector<std::string> _presses;
};

}  // namespace Game::MainGame
