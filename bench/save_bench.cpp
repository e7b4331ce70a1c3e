// One save of the whole document, as the game does after every coin: build the text, write a
// temporary file, flush it to disk and rename it over the old one. The same without the flush,
// and the text alone, measured in the same run for comparison.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/core/GameSettings/GameSettingsState.h"
#include "game/core/SaveServices/LocalSaveProvider.h"
#include "game/core/SaveServices/SaveDocument.h"
#include "game/economy/BonusGameState.h"
#include "game/economy/CurrencyManagerState.h"
#include "game/economy/LevelManagerState.h"
#include "game/economy/ScreenshotState.h"
#include "game/economy/SkinsState.h"
#include "game/economy/UpgradeState.h"
#include "game/quests/DailyQuestState.h"

namespace {

using namespace Tallowmere::SaveServices;
using Managers::ShopManager::Skin;

// Every record the save can hold, filled as a player some weeks in would have them.
SaveData FullDocument() {
  SaveData data;
  data.States.Set("Tallowmere.Managers.GameSettingsSystem.GameSettingsManager",
                  std::make_shared<Tallowmere::Managers::GameSettingsSystem::GameSettingsState>());
  auto level = std::make_shared<Managers::LevelsSystem::LevelManagerState>();
  level->CurrentLevel = 57;
  data.States.Set("Managers.LevelsSystem.LevelManager", level);
  auto skins = std::make_shared<Managers::SkinSystem::SkinsState>();
  // Casts the numbers 1 to 23 to skins, then adds one named skin, so the list holds 24 entries.
  // The equipped skin is that last one, so it is also among the unlocked.
  for (int s = 1; s <= 23; ++s) skins->UnlockedSkins.push_back(static_cast<Skin>(s));
  skins->UnlockedSkins.push_back(Skin::CyborgMan_Humanoid);
  skins->LastEquippedSkin = Skin::CyborgMan_Humanoid;
  data.States.Set("Managers.SkinSystem.SkinsManager", skins);
  data.States.Set(
      "Tallowmere.Managers.CurrencySystem.CurrencyManager",
      std::make_shared<Tallowmere::Managers::CurrencySystem::CurrencyManagerState>(123456));
  auto bonus = std::make_shared<Managers::BonusGame::BonusGameState>(2, 3);
  bonus->ChestOpenCounterToUnlockSkin = 11;
  data.States.Set("Managers.BonusGame.BonusGameManager", bonus);
  data.States.Set("Managers.ScreenshotsSystem.ScreenshotManager",
                  std::make_shared<Managers::ScreenshotsSystem::ScreenshotState>());
  using namespace Managers::DailyQuestSystem;
  auto quests = std::make_shared<DailyQuestState>();
  // 86400 seconds is one day, so the refresh date lies ahead of now. It comes from the clock, so
  // the text differs between runs, but each benchmark builds its document once, before its loop.
  quests->NextRefreshQuestDate = Utilities::DateTime::Now().AddSeconds(86400);
  // Quest types 0, 1 and 2 get progress 0, 1 and 2 against a goal of 5, so none of the three has
  // reached its goal.
  for (int q = 0; q < 3; ++q) {
    QuestProgress p;
    p.QuestInfo = {static_cast<QuestType>(q), 3, 8, 150};
    p.ProgressValue = q;
    p.GoalValue = 5;
    quests->ActiveQuests.push_back(p);
  }
  data.States.Set("Managers.DailyQuestSystem.DailyQuestsManager", quests);
  auto upgrades = std::make_shared<UpgradeSystem::UpgradeState>();
  upgrades->JumpPowerLevel = 6;
  data.States.Set("UpgradeSystem.UpgradeManager", upgrades);
  auto unique = std::make_shared<Managers::SkinSystem::UniqueSkinState>();
  // Both ends are included: 200 to 222 gives 23 prize skins.
  for (int s = 200; s <= 222; ++s) unique->prizeSkins.push_back(static_cast<Skin>(s));
  data.States.Set("Managers.SkinSystem.UniqueSkinManager", unique);
  return data;
}

// The folder may already exist, which create_directories accepts. Both save benchmarks use this
// one path, so each save after the first meets an existing file.
std::string BenchFile() {
  auto dir = std::filesystem::temp_directory_path() / "horsegame-save-bench";
  std::filesystem::create_directories(dir);
  return (dir / "SavesJson.json").string();
}

// The document and path are made before the loop, so only the save is timed. A failed save marks
// the run as an error instead of letting its time stand.
void BM_SaveWithFlush(benchmark::State& state) {
  const SaveData data = FullDocument();
  const std::string path = BenchFile();
  for (auto _ : state)
    if (!LocalSaveProvider::SaveObjectToJson(path, data, StateTypeRegistry::Known(), true))
      state.SkipWithError("save failed");
  // Written once more after the loop, so measuring the text's length adds nothing to the timed
  // part.
  state.counters["bytes"] =
      static_cast<double>(WriteSaveDocument(data, StateTypeRegistry::Known()).size());
}

// Differs from the loop above only in the last argument, so the gap between the two times is the
// price of the flush.
void BM_SaveWithoutFlush(benchmark::State& state) {
  const SaveData data = FullDocument();
  const std::string path = BenchFile();
  for (auto _ : state)
    if (!LocalSaveProvider::SaveObjectToJson(path, data, StateTypeRegistry::Known(), false))
      state.SkipWithError("save failed");
}

// DoNotOptimize keeps the compiler from dropping a text that nobody reads.
void BM_DocumentTextOnly(benchmark::State& state) {
  const SaveData data = FullDocument();
  for (auto _ : state)
    benchmark::DoNotOptimize(WriteSaveDocument(data, StateTypeRegistry::Known()));
}

// The text is written once outside the loop, so this times parsing from memory, with no file read.
void BM_ReadDocument(benchmark::State& state) {
  const std::string text = WriteSaveDocument(FullDocument(), StateTypeRegistry::Known());
  for (auto _ : state)
    benchmark::DoNotOptimize(ParseSaveDocument(text, StateTypeRegistry::Known()));
}

}  // namespace

// Seven repetitions, of which only aggregates such as mean, median and deviation are reported,
// since a single disk-bound figure can vary a lot.
BENCHMARK(BM_SaveWithFlush)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveWithoutFlush)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DocumentTextOnly)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ReadDocument)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
