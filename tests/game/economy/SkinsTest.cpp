// The skins owned and equipped, their check against the horse catalogue, and the unique-skin
// track toward the next prize skin.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/DataSystem/DataManager.h"
#include "game/core/EventsContainer.h"
#include "game/economy/SkinsManager.h"
#include "game/economy/UniqueSkinManager.h"
#include "game/sound/SoundManager.h"
#include "support/LogGuard.h"
#include "tests/game/core/GameStart.h"
#include "tests/game/economy/EconomyFixture.h"

using economy_test::EconomyGame;
using engine::LogCapture;
using engine::LogLevel;
using game_test::FilesStartingWith;
using game_test::GameStart;
using game_test::ReadText;
using Managers::ShopManager::Skin;
using Managers::SkinSystem::SkinsManager;
using Managers::SkinSystem::UniqueSkinManager;

namespace {

std::string SkinsRecord(const std::string& unlocked, int equipped) {
  return R"({"States": {"Managers.SkinSystem.SkinsManager": {
      "$type": "Managers.SkinSystem.SkinsState, Maneworks", "UnlockedSkins": )" +
         unlocked + R"(, "LastEquippedSkin": )" + std::to_string(equipped) + "}}}";
}

std::string UniqueRecord(const std::string& prizes, int counter, int progress) {
  return R"({"States": {"Managers.SkinSystem.UniqueSkinManager": {
      "$type": "Managers.SkinSystem.UniqueSkinState, Maneworks", "prizeSkins": )" +
         prizes + R"(, "levelCounterToAddProgress": )" + std::to_string(counter) +
         R"(, "currentProgressInPercent": )" + std::to_string(progress) + "}}}";
}

struct Skins : EconomyGame {
  SkinsManager& skins() { return *game.managers().GetSkinsManager(); }
  UniqueSkinManager& unique() { return *game.managers().GetUniqueSkinManager(); }
  // The track's catalogue record: `percent` per step, a step every `levels` won levels.
  void UniqueData(int levels, int percent) {
    auto data = std::make_shared<UniqueSkinManager::UniqueSkinData>();
    data->levelAmountToAddProgress = levels;
    data->addProgressToUnlockInPercent = percent;
    unique().SetData(data);
  }
};

}  // namespace

// A saved skins record is checked against the horse catalogue (Trex is not in it, Pig is
// withdrawn, 999 is no skin at all). An equipped skin that cannot be shown gives a fresh record;
// an owned one is dropped and the rest kept. Either way the old file is kept aside first.
TEST(SkinsValidation, SavedSkinsAreCheckedAgainstTheCatalogue) {
  struct Case {
    const char* what;
    std::string unlocked;
    int equipped;
    std::vector<Skin> keeps;
    Skin wears;
    const char* logged;  // "" when the record is sound
  };
  const Case cases[] = {
      {"equipped skin missing",
       "[0, 5, 20]",
       20,
       {Skin::Default},
       Skin::Default,
       "Invalid state [SkinsManager] ! Creating new state... (the equipped skin Trex (20) is not"},
      {"equipped skin withdrawn",
       "[0, 5, 9]",
       9,
       {Skin::Default},
       Skin::Default,
       "Creating new state... (the equipped skin Pig (9)"},
      {"an owned skin missing",
       "[0, 20, 5, 11]",
       5,
       {Skin::Default, Skin::Zebra},
       Skin::Zebra,
       "The owned skins Trex (20), Sheep (11) are not in the horse catalogue or are withdrawn; "
       "they are dropped and the others kept"},
      {"an owned skin withdrawn or no skin",
       "[9, 0, 999, 2095]",
       0,
       {Skin::Default, Skin::CyborgMan_Humanoid},
       Skin::Default,
       "The owned skins Pig (9), 999 "},
      {"all sound",
       "[0, 5, 2095]",
       2095,
       {Skin::Default, Skin::Zebra, Skin::CyborgMan_Humanoid},
       Skin::CyborgMan_Humanoid,
       ""},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameStart game("skins-validation-" + std::to_string(i++));
    game.PutCatalogue("HorseResources", economy_test::TestHorseCatalogue());
    // Prizes this small catalogue shows, so the only record judged is the skins one.
    game.PutCatalogue("UniqueSkinData", R"({"prizeSkinData": ["Alien_Humanoid", 2095]})");
    const std::string original = SkinsRecord(c.unlocked, c.equipped);
    game.PlaceSave(original);
    LogCapture log;
    game.Start();
    auto* skins = game.managers().GetSkinsManager();
    EXPECT_EQ(skins->GetUnlockedSkins(), c.keeps);
    EXPECT_EQ(skins->GetEquippedSkin(), c.wears);
    auto aside = FilesStartingWith(game.dir(), "SavesJson.json.damaged-");
    if (std::string(c.logged).empty()) {
      EXPECT_TRUE(aside.empty());
      EXPECT_FALSE(log.Contains("Invalid state"));
      continue;
    }
    EXPECT_TRUE(log.Contains(c.logged, LogLevel::Warning));
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), original);
    EXPECT_TRUE(log.Contains("the old file was kept as " + aside[0], LogLevel::Warning));
    // The checked record is what the file now holds.
    std::string saved = "\"UnlockedSkins\": [";
    for (size_t k = 0; k < c.keeps.size(); ++k)
      saved +=
          std::string(k ? "," : "") + "\n        " + std::to_string(static_cast<int>(c.keeps[k]));
    saved += "\n      ],\n      \"LastEquippedSkin\": " + std::to_string(static_cast<int>(c.wears));
    EXPECT_NE(ReadText(game.savePath()).find(saved), std::string::npos)
        << saved << "\n"
        << ReadText(game.savePath());
  }
}

// The prize list of the unique-skin track loses only the prizes the catalogue cannot show.
TEST(SkinsValidation, UniquePrizesTheCatalogueCannotShowAreDropped) {
  GameStart game("unique-validation");
  game.PutCatalogue("HorseResources", economy_test::TestHorseCatalogue());
  const std::string original = UniqueRecord("[222, 20, 9, 2095]", 2, 40);
  game.PlaceSave(original);
  LogCapture log;
  game.Start();
  auto* unique = game.managers().GetUniqueSkinManager();
  EXPECT_EQ(unique->State.prizeSkins,
            (std::vector<Skin>{Skin::Alien_Humanoid, Skin::CyborgMan_Humanoid}));
  EXPECT_EQ(unique->State.levelCounterToAddProgress, 2);
  EXPECT_EQ(unique->CurrentProgressValue(), 40);
  EXPECT_TRUE(
      log.Contains("Invalid state [UniqueSkinManager] ! The prize skins Trex (20), Pig (9) "
                   "are not in the horse catalogue",
                   LogLevel::Warning));
  auto aside = FilesStartingWith(game.dir(), "SavesJson.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), original);
  game.Frames(1);
  EXPECT_NE(
      ReadText(game.savePath()).find("\"prizeSkins\": [\n        222,\n        2095\n      ]"),
      std::string::npos);
}

// A fresh track copies the catalogue's prize order; a prize the horse catalogue cannot show is
// left out with a warning that names the data (there is no old file to keep).
TEST(SkinsValidation, FreshPrizeListCopiesTheCatalogueLessWhatItCannotShow) {
  GameStart game("unique-fresh");
  game.PutCatalogue("HorseResources", economy_test::TestHorseCatalogue());
  game.PutCatalogue("UniqueSkinData", R"({"levelAmountToAddProgress": 2,
      "addProgressToUnlockInPercent": 25, "prizeSkinData": ["Alien_Humanoid", "Trex", 2095]})");
  LogCapture log;
  game.Start();
  auto* unique = game.managers().GetUniqueSkinManager();
  EXPECT_EQ(unique->State.prizeSkins,
            (std::vector<Skin>{Skin::Alien_Humanoid, Skin::CyborgMan_Humanoid}));
  EXPECT_EQ(unique->State.levelCounterToAddProgress, 0);
  EXPECT_EQ(unique->GetData().addProgressToUnlockInPercent, 25);
  EXPECT_TRUE(
      log.Contains("The prize skins Trex (20) are not in the horse catalogue or are "
                   "withdrawn; they are dropped and the others kept (from "
                   "UniqueSkinData.prizeSkinData)",
                   LogLevel::Warning));
  EXPECT_TRUE(FilesStartingWith(game.dir(), "SavesJson.json.damaged-").empty());
  game.Frames(1);
  EXPECT_NE(
      ReadText(game.savePath()).find("\"prizeSkins\": [\n        222,\n        2095\n      ]"),
      std::string::npos);
}

TEST_F(Skins, UnlockingALockedSkinOwnsSoundsAndEquipsItOnce) {
  int equipped = 0;
  Skin seen = Skin::Default;
  skins().EquipEvent.Subscribe([&] {
    ++equipped;
    seen = skins().GetEquippedSkin();
  });
  EXPECT_TRUE(skins().UnlockSkin(Skin::CyborgMan_Humanoid));
  EXPECT_EQ(skins().GetUnlockedSkins(),
            (std::vector<Skin>{Skin::Default, Skin::CyborgMan_Humanoid}));
  EXPECT_EQ(seen, Skin::CyborgMan_Humanoid);
  EXPECT_EQ(equipped, 1);
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::New_Skin), 1);
  EXPECT_TRUE(SavedAtFrameEnd("\"LastEquippedSkin\": 2095"));
}

// A skin owned already is left alone: no second entry, no sound, no equip, nothing saved.
TEST_F(Skins, UnlockingAnOwnedSkinChangesNothing) {
  ASSERT_TRUE(skins().UnlockSkin(Skin::Zebra));
  skins().EquipSkin(Skin::Default);
  const std::string saved = SavedText();
  int equipped = 0;
  skins().EquipEvent.Subscribe([&] { ++equipped; });
  EXPECT_FALSE(skins().UnlockSkin(Skin::Zebra));
  EXPECT_FALSE(skins().UnlockSkin(Skin::Default));
  EXPECT_EQ(skins().GetUnlockedSkins(), (std::vector<Skin>{Skin::Default, Skin::Zebra}));
  EXPECT_EQ(skins().GetEquippedSkin(), Skin::Default);
  EXPECT_EQ(equipped, 0);
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::New_Skin), 1) << "the first only";
  EXPECT_FALSE(Unsaved());
  EXPECT_EQ(SavedText(), saved);
}

// Equipped, a skin with no horse to show would cost the player every skin at the next start.
TEST_F(Skins, SkinsTheCatalogueCannotShowAreNotUnlocked) {
  testing_support::ExpectLogError("is not in the horse catalogue or is withdrawn; not unlocked");
  int equipped = 0;
  skins().EquipEvent.Subscribe([&] { ++equipped; });
  LogCapture log;
  EXPECT_FALSE(skins().UnlockSkin(Skin::Trex));
  EXPECT_FALSE(skins().UnlockSkin(Skin::Pig));
  EXPECT_EQ(skins().GetUnlockedSkins(), (std::vector<Skin>{Skin::Default}));
  EXPECT_EQ(equipped, 0);
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::New_Skin), 0);
  EXPECT_TRUE(log.Contains("The skin Pig (9) is not in the horse catalogue", LogLevel::Error));
}

TEST_F(Skins, ProgressStopsAtOneHundredAndRemembersWhereItWas) {
  UniqueData(1, 30);
  unique().State.prizeSkins = {Skin::Pony};
  unique().State.currentProgressInPercent = 60;
  unique().AddProgress();
  EXPECT_TRUE(Unsaved());
  EXPECT_EQ(unique().CurrentProgressValue(), 90);
  EXPECT_EQ(unique().PreviousProgressValue(), 60);
  EXPECT_FALSE(unique().IsReadyToUnlockSkin());
  unique().AddProgress();
  EXPECT_EQ(unique().CurrentProgressValue(), 100) << "90 + 30, capped";
  EXPECT_EQ(unique().PreviousProgressValue(), 90);
  EXPECT_TRUE(unique().IsReadyToUnlockSkin());
  EXPECT_TRUE(SavedAtFrameEnd("\"currentProgressInPercent\": 100"));
}

TEST_F(Skins, PassingUpAPrizeSendsItToTheEndOfTheList) {
  struct Case {
    std::vector<Skin> before, after;
  };
  const Case cases[] = {
      {{Skin::Pony, Skin::Unicorn, Skin::Pixel}, {Skin::Unicorn, Skin::Pixel, Skin::Pony}},
      {{Skin::Pony}, {Skin::Pony}},
  };
  for (const Case& c : cases) {
    unique().State.prizeSkins = c.before;
    unique().SkipNextSkin();
    EXPECT_EQ(unique().State.prizeSkins, c.after);
    EXPECT_TRUE(Unsaved()) << "saved when passed up";
    EXPECT_TRUE(SavedAtFrameEnd("\"prizeSkins\": [\n        " +
                                std::to_string(static_cast<int>(c.after.front()))));
  }
  unique().State.prizeSkins.clear();
  unique().SkipNextSkin();
  EXPECT_TRUE(unique().State.prizeSkins.empty());
}

// Every won level counts, and the count is saved with the victory; the progress step comes when
// enough levels were won and a prize is left.
TEST_F(Skins, WonLevelsCountTowardTheNextStep) {
  UniqueData(2, 50);
  unique().State.prizeSkins = {Skin::Pony};
  auto& events = Managers::EventsContainer::Instance();
  events.GameWin();
  EXPECT_EQ(unique().State.levelCounterToAddProgress, 1);
  EXPECT_FALSE(unique().IsReadyToAddProgress());
  EXPECT_TRUE(SavedAtFrameEnd("\"levelCounterToAddProgress\": 1"));
  unique().AddLevelCounter();  // as a victory does, but with no other record saving alongside
  EXPECT_TRUE(Unsaved());
  EXPECT_TRUE(unique().IsReadyToAddProgress());
  unique().AddProgress();
  unique().ResetCounter();
  EXPECT_EQ(unique().State.levelCounterToAddProgress, 0);
  EXPECT_TRUE(
      SavedAtFrameEnd("\"levelCounterToAddProgress\": 0,\n      "
                      "\"currentProgressInPercent\": 50"));
  unique().State.prizeSkins.clear();
  unique().State.levelCounterToAddProgress = 5;
  EXPECT_FALSE(unique().IsReadyToAddProgress()) << "no prize left: the track stops";
}

TEST_F(Skins, NoPrizeLeftGivesNothing) {
  unique().State.prizeSkins.clear();
  Skin next = Skin::Zebra;
  EXPECT_FALSE(unique().TryGetNextSkin(next));
  EXPECT_EQ(next, Skin::Default);
  EXPECT_FALSE(unique().TryUnlockNextSkin(next));
  EXPECT_EQ(skins().GetUnlockedSkins(), (std::vector<Skin>{Skin::Default}));
}

// Taking the prize owns and equips it, and the track restarts toward the next one; a prize the
// player bought meanwhile is worn, without a second entry or the new-skin sound.
TEST_F(Skins, TakingThePrizeOwnsAndEquipsItAndRestartsTheTrack) {
  unique().State.prizeSkins = {Skin::Pegasus, Skin::Zebra, Skin::Dragon};
  unique().State.currentProgressInPercent = 100;
  unique().State.levelCounterToAddProgress = 3;
  int equipped = 0;
  skins().EquipEvent.Subscribe([&] { ++equipped; });
  Skin prize = Skin::Default;
  ASSERT_TRUE(unique().TryUnlockNextSkin(prize));
  EXPECT_EQ(prize, Skin::Pegasus);
  EXPECT_TRUE(skins().IsSkinUnlocked(Skin::Pegasus));
  EXPECT_EQ(skins().GetEquippedSkin(), Skin::Pegasus);
  EXPECT_EQ(unique().State.prizeSkins, (std::vector<Skin>{Skin::Zebra, Skin::Dragon}));
  EXPECT_EQ(unique().CurrentProgressValue(), 0);
  EXPECT_EQ(unique().State.levelCounterToAddProgress, 0);
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::New_Skin), 1);
  EXPECT_TRUE(SavedAtFrameEnd("\"LastEquippedSkin\": 16"));

  skins().UnlockSkin(Skin::Zebra);
  skins().EquipSkin(Skin::Default);
  equipped = 0;
  ASSERT_TRUE(unique().TryUnlockNextSkin(prize));
  EXPECT_EQ(prize, Skin::Zebra);
  EXPECT_EQ(skins().GetEquippedSkin(), Skin::Zebra);
  EXPECT_EQ(equipped, 1);
  EXPECT_EQ(skins().GetUnlockedSkins(),
            (std::vector<Skin>{Skin::Default, Skin::Pegasus, Skin::Zebra}));
  EXPECT_EQ(SoundManager::Instance().OneShotRequests(SoundType::New_Skin), 2) << "the purchase's";
  EXPECT_EQ(unique().State.prizeSkins, (std::vector<Skin>{Skin::Dragon}));
}
