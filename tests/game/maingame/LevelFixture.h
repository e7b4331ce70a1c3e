#pragma once
// The game as a player starts it, in a fresh data folder, with a bot or scripted presses, run on
// the virtual clock until the bot has played its levels.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "game/GameSetup.h"
#include "game/core/ManagersContainer.h"
#include "game/economy/LevelManager.h"
#include "game/maingame/AutoPlayer.h"
#include "game/maingame/MainGameController.h"
#include "support/TestEngine.h"

namespace game_test {

class LevelRun {
 public:
  explicit LevelRun(const std::string& name, std::uint64_t seed = 1) : engine_(name, seed) {
    Game::RegisterContent(engine_.get());
  }
  engine::Engine& engine() { return engine_.get(); }

  // Starts the game; the bot plays `levels` levels (by its policy unless taps are scripted).
  Game::MainGame::AutoPlayer& Start(int levels, bool policy = true) {
    auto& bot = engine_->CreateObject("AutoPlayer").AddComponent<Game::MainGame::AutoPlayer>();
    bot.levelsToPlay = levels;
    bot.usePolicy = policy;
    bot.out = nullptr;
    bot_ = &bot;
    engine_->scenes().LoadScene(0);
    return bot;
  }
  // Starts the game with no bot: the test is the player.
  void StartAlone() { engine_->scenes().LoadScene(0); }
  // Runs until the bot is done (or `limit` simulated seconds pass); returns its lines.
  std::vector<std::string> RunUntilDone(double limit = 400) {
    double t = 0;
    while (t < limit && bot_ && bot_->levelsPlayed() < bot_->levelsToPlay) {
      if (script_) script_->Feed(engine_->input(), engine_->time().time());
      engine_->Frame(1.0 / 60);
      t += 1.0 / 60;
    }
    return bot_ ? bot_->lines() : std::vector<std::string>{};
  }
  // Frames until the level scene has its controller ready.
  Game::MainGame::MainGameController* RunUntilLevel(double limit = 20) {
    double t = 0;
    while (t < limit) {
      engine_->Frame(1.0 / 60);
      t += 1.0 / 60;
      auto* c = engine_->FindObjectOfType<Game::MainGame::MainGameController>();
      if (c && c->started() && c->levelReady()) return c;
    }
    return nullptr;
  }
  // Frames until `done` holds (or `limit` simulated seconds pass); false on the limit.
  template <typename F>
  bool RunUntil(F&& done, double limit = 30) {
    for (double t = 0; t < limit; t += 1.0 / 60) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (script_) script_->Feed(engine_->input(), engine_->time().time());
      engine_->Frame(1.0 / 60);
    }
  }
  void Taps(std::vector<double> at) {
    script_ = std::make_unique<engine::input::InputScript>(engine::input::InputScript::Taps(at));
  }

 private:
  testing_support::TestEngine engine_;
  Game::MainGame::AutoPlayer* bot_ = nullptr;
  std::unique_ptr<engine::input::InputScript> script_;
};

}  // namespace game_test
