// Save files the game did not write as it writes them: pipes, devices and huge files in the
// save's place, links, numbers in other forms, doubled keys, leftovers of killed runs. Whatever
// falls back to a default, the old file is kept first.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/economy/CurrencyManager.h"
#include "game/economy/LevelManager.h"
#include "game/economy/UpgradeManager.h"
#include "support/LogGuard.h"
#include "tests/game/core/GameStart.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using game_test::FilesStartingWith;
using game_test::GameStart;
using game_test::ReadText;
using game_test::WriteText;

namespace {

constexpr const char* kCurrency = R"("Tallowmere.Managers.CurrencySystem.CurrencyManager": {
    "$type": "Tallowmere.Managers.CurrencySystem.CurrencyManagerState, Maneworks",
    "CurrencyCount": )";

std::string SaveWithBalance(const std::string& count) {
  return std::string(R"({"States": {)") + kCurrency + count + "}}}";
}

}  // namespace

// None of these is read: each is moved aside at once (a pipe would have blocked the start, the
// device would have been read until memory ran out) and a fresh save takes its place.
TEST(DamagedSave, WhatIsNoRegularFileOrTooLargeIsMovedAsideUnread) {
  struct Case {
    const char* what;
    void (*place)(const std::string& path);
    const char* why;
  };
  const Case cases[] = {
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "is not a regular file"},
      {"a link to an endless device",
       [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "is not a regular file"},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, "is not a regular file"},
      // Sparse: no disk space, yet a reader that took it whole would allocate 17 MB.
      {"a file over the size limit",
       [](const std::string& p) {
         WriteText(p, "{}");
         fs::resize_file(p, engine::kMaxDataFileBytes + 1);
       },
       "more than the 16777216 a file of its kind may"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    GameStart game("save-not-regular-" + std::to_string(i));
    cases[i].place(game.savePath());
    LogCapture log;
    game.Start();
    auto aside = FilesStartingWith(game.dir(), "SavesJson.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.Contains(cases[i].why, LogLevel::Warning));
    EXPECT_TRUE(
        log.Contains("moved to " + aside[0] + "; starting a fresh save", LogLevel::Warning));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(game.savePath())));
    EXPECT_NE(ReadText(game.savePath()).find("\"CurrencyCount\": 300"), std::string::npos);
  }
}

// Integral numbers written with a fraction are those integers; a real fraction is damage: the
// balance falls back to the record's default, so the old file is kept aside first.
TEST(DamagedSave, WholeNumbersWithAFractionReadAsIntegersAndAnythingElseKeepsTheFileAside) {
  struct Case {
    const char* count;
    int balance;
    bool keptAside;
  };
  const Case cases[] = {{"5000.0", 5000, false}, {"1e3", 1000, false},
                        {"-0.0", 0, false},      {"2147483647.0", 2147483647, false},
                        {"5000.5", 0, true},     {"2147483648.0", 0, true},
                        {"1e300", 0, true}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].count);
    GameStart game("save-fraction-" + std::to_string(i));
    const std::string original = SaveWithBalance(cases[i].count);
    game.PlaceSave(original);
    LogCapture log;
    game.Start();
    EXPECT_EQ(game.managers().GetCurrencyManager()->CurrencyCount(), cases[i].balance);
    auto aside = FilesStartingWith(game.dir(), "SavesJson.json.damaged-");
    ASSERT_EQ(aside.size(), cases[i].keptAside ? 1u : 0u);
    EXPECT_EQ(log.Contains("CurrencyCount: expected"), cases[i].keptAside);
    if (!cases[i].keptAside) continue;
    EXPECT_EQ(ReadText(aside[0]), original) << "the player's coins are in the copy";
    EXPECT_TRUE(log.Contains("the old file was kept as " + aside[0], LogLevel::Warning));
  }
}

// The parser keeps the last of two equal keys; the save is damaged all the same: reported with
// its place, and the file kept aside.
TEST(DamagedSave, DoubledKeysAreReportedAndTheFileKeptAside) {
  GameStart game("save-doubled-keys");
  const std::string original = std::string(R"({"States": {)") + kCurrency + R"(10,
    "CurrencyCount": 20}}})";
  game.PlaceSave(original);
  LogCapture log;
  game.Start();
  EXPECT_EQ(game.managers().GetCurrencyManager()->CurrencyCount(), 20) << "the last one is used";
  EXPECT_TRUE(log.Contains(
      "SavesJson.json: States.Tallowmere.Managers.CurrencySystem.CurrencyManager: duplicate key "
      "\"CurrencyCount\", the last one is used",
      LogLevel::Warning));
  auto aside = FilesStartingWith(game.dir(), "SavesJson.json.damaged-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadText(aside[0]), original);
}

// The save kept elsewhere through a link: every write replaces the file the link names, and the
// link stays.
TEST(DamagedSave, ASaveThatIsALinkIsWrittenWhereItPoints) {
  GameStart game("save-link");
  const std::string elsewhere = game.dir() + "/elsewhere";
  fs::create_directory(elsewhere);
  const std::string target = elsewhere + "/my-save.json";
  WriteText(target, SaveWithBalance("4321"));
  fs::create_symlink(target, game.savePath());
  game.Start();
  auto* coins = game.managers().GetCurrencyManager();
  EXPECT_EQ(coins->CurrencyCount(), 4321);
  coins->AddCurrency(10);
  game.Frames(1);
  EXPECT_TRUE(fs::is_symlink(game.savePath()));
  EXPECT_EQ(fs::read_symlink(game.savePath()), target);
  EXPECT_NE(ReadText(target).find("\"CurrencyCount\": 4331"), std::string::npos);
  EXPECT_EQ(FilesStartingWith(elsewhere, "my-save.json.").size(), 0u) << "no temporary file left";
  EXPECT_EQ(FilesStartingWith(game.dir(), "SavesJson.json.").size(), 0u);
}

// A run killed while it wrote leaves its temporary file; the next start removes it, but never
// one a running game is still writing.
TEST(DamagedSave, TemporaryFilesOfRunsThatEndedAreRemoved) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);  // its number now names no process
  GameStart game("save-stale-temp");
  const std::string dead = game.savePath() + engine::kAtomicTempInfix + std::to_string(child);
  const std::string running = game.savePath() + engine::kAtomicTempInfix + "1";  // init
  WriteText(dead, "{\"States\": {}}");
  WriteText(running, "{\"States\": {}}");
  game.Start();
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(running));
}
