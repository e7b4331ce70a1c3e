#pragma once
// The game's services started on a small horse catalogue of their own, with helpers to read what
// the save file holds once a frame has ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/core/SaveServices/StateProvider.h"
#include "game/economy/Skin.h"
#include "tests/game/core/GameStart.h"

namespace economy_test {

using Managers::ShopManager::Skin;

// Skins the catalogue shows; Pig is in it but withdrawn; Trex and Sheep are not in it at all.
inline const std::vector<std::string> kShownSkins = {
    "Default",       "Zebra",   "Pony",   "Unicorn", "Pixel",
    "Pegasus",       "Centaur", "Dragon", "Chinese", "CyborgMan_Humanoid",
    "Alien_Humanoid"};
inline std::string TestHorseCatalogue() {
  return game_test::HorseCatalogue(kShownSkins, {"Pig"});
}

// Answers the draws it is given, in turn, after checking the range asked for.
class Draws : public engine::IRandomSource {
 public:
  Draws(int minInclusive, int maxExclusive) : min_(minInclusive), max_(maxExclusive) {}
  std::vector<int> values;
  int Range(int minInclusive, int maxExclusive) override {
    EXPECT_EQ(minInclusive, min_);
    EXPECT_EQ(maxExclusive, max_);
    EXPECT_LT(next_, values.size()) << "more draws than given";
    return next_ < values.size() ? values[next_++] : min_;
  }

 private:
  int min_, max_;
  size_t next_ = 0;
};

struct EconomyGame : ::testing::Test {
  game_test::GameStart game{::testing::UnitTest::GetInstance()->current_test_info()->name()};

  void SetUp() override {
    game.PutCatalogue("HorseResources", TestHorseCatalogue());
    PrepareCatalogue();
    game.Start();
    // Information lines are muted by the settings manager once the game runs; some tests read
    // them.
    engine::Log::SetInfoEnabled(true);
  }
  // More catalogue files of a test's own, before the start.
  virtual void PrepareCatalogue() {}

  std::string SavedText() {
    game.Frames(1);  // the frame's end writes the changes made in it
    return game_test::ReadText(game.savePath());
  }
  // Whether the file holds `text` once the frame ends.
  bool SavedAtFrameEnd(const std::string& text) {
    return SavedText().find(text) != std::string::npos;
  }
  // Whether a change is waiting for the frame's end to be written.
  static bool Unsaved() {
    return Tallowmere::SaveServices::StateProvider::Instance().HasUnsavedChanges();
  }
};

}  // namespace economy_test
