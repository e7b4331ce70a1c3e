// The document format without the disk: value forms, dates, and reading back what was written.
#include <gtest/gtest.h>

#include "game/core/DateTime.h"
#include "game/core/SaveServices/SaveDocument.h"
#include "game/economy/SkinsState.h"
#include "game/quests/DailyQuestState.h"

using Tallowmere::SaveServices::ParseSaveDocument;
using Tallowmere::SaveServices::SaveData;
using Tallowmere::SaveServices::StateTypeRegistry;
using Tallowmere::SaveServices::WriteSaveDocument;
using Utilities::DateTime;

TEST(DateTime, RoundTripsOffsetsAndFractionDigits) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Trailing zeros of the fraction are dropped, so .1200000 becomes .12 and an all-zero fraction
  // disappears with its dot. Z is written as +00:00. The last two rows take the first and last
  // years and the smallest fraction step, seven digits.
  const Case cases[] = {
      {"2025-01-31T18:05:09.1234567+03:00", "2025-01-31T18:05:09.1234567+03:00"},
      {"2025-01-31T18:05:09.1200000+03:00", "2025-01-31T18:05:09.12+03:00"},
      {"2025-01-31T18:05:09.0000000-05:30", "2025-01-31T18:05:09-05:30"},
      {"2025-01-31T18:05:09.5+14:00", "2025-01-31T18:05:09.5+14:00"},
      {"2024-02-29T00:00:00Z", "2024-02-29T00:00:00+00:00"},
      {"0001-01-01T00:00:00.0000001+00:00", "0001-01-01T00:00:00.0000001+00:00"},
      {"9999-12-31T23:59:59.9999999-12:00", "9999-12-31T23:59:59.9999999-12:00"},
  };
  for (const auto& c : cases) {
    auto parsed = DateTime::Parse(c.in);
    ASSERT_TRUE(parsed) << c.in;
    EXPECT_EQ(parsed->ToIsoString(), c.out);
    // Writing must settle after one pass, or a save that is read and written again would keep
    // changing.
    EXPECT_EQ(DateTime::Parse(parsed->ToIsoString())->ToIsoString(), c.out);
  }
}

TEST(DateTime, SameInstantInTwoZonesIsEqual) {
  auto a = DateTime::Parse("2025-01-31T18:05:09+03:00");
  auto b = DateTime::Parse("2025-01-31T15:05:09Z");
  ASSERT_TRUE(a && b);
  // 18:05:09 at +03:00 is 15:05:09 in UTC, so equality goes by the instant and ignores the offset.
  EXPECT_EQ(*a, *b);
  EXPECT_LT(*b, b->AddSeconds(0.5));
  // Adding time keeps the offset: an hour later reads 19:05:09 and still +03:00, not a UTC time.
  EXPECT_EQ(a->AddSeconds(3600).ToIsoString(), "2025-01-31T19:05:09+03:00");
}

TEST(DateTime, RejectsMalformedText) {
  // Each text breaks one rule: month 13, 30 February, 29 February in a common year, hour 24, eight
  // fraction digits, a dot without digits, an offset beyond 14 hours, offset minute 60, a space in
  // place of T, text after the end, and year 0.
  for (const char* bad :
       {"", "2025-13-01T00:00:00Z", "2025-02-30T00:00:00Z", "2023-02-29T00:00:00Z",
        "2025-01-01T24:00:00Z", "2025-01-01T00:00:00.12345678Z", "2025-01-01T00:00:00.Z",
        "2025-01-01T00:00:00+15:00", "2025-01-01T00:00:00+03:60", "2025-01-01 00:00:00Z",
        "2025-01-01T00:00:00Zjunk", "0000-01-01T00:00:00Z"})
    EXPECT_FALSE(DateTime::Parse(bad)) << bad;
}

TEST(DateTime, NowCarriesThisMachinesOffset) {
  DateTime now = DateTime::Now();
  auto back = DateTime::Parse(now.ToIsoString());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->offsetMinutes(), now.offsetMinutes());
  // The ticks must match exactly, so the written fraction has to carry the full precision of the
  // clock value.
  EXPECT_EQ(back->utcTicks(), now.utcTicks());
}

TEST(SaveDocument, NestedRecordsDatesAndEnumerationsHaveTheirForms) {
  using namespace Managers::DailyQuestSystem;
  auto quests = std::make_shared<DailyQuestState>();
  quests->CompletedQuestCounter = 2;
  quests->NextRefreshQuestDate = *DateTime::Parse("2025-01-31T18:05:09.1234567+03:00");
  QuestProgress progress;
  // The four values are the quest type, the lowest and highest goal, and the reward, as the
  // written text below shows.
  progress.QuestInfo = {QuestType::TouchWater, 3, 6, 150};
  progress.QuestProgressState = QuestProgressState::ReadyToReceive;
  progress.ProgressValue = 4;
  progress.GoalValue = 4;
  quests->ActiveQuests.push_back(progress);
  SaveData data;
  data.States.Set("Managers.DailyQuestSystem.DailyQuestsManager", quests);
  const std::string text = WriteSaveDocument(data, StateTypeRegistry::Known());
  // The whole text is compared, so field order, indentation and number forms are all part of the
  // format. Enumerations are stored as numbers, TouchWater as 4 and ReadyToReceive as 1, so
  // renumbering them would change what existing saves mean.
  EXPECT_EQ(text, R"({
  "States": {
    "Managers.DailyQuestSystem.DailyQuestsManager": {
      "$type": "Managers.DailyQuestSystem.DailyQuestState, Maneworks",
      "CompletedQuestCounter": 2,
      "NextRefreshQuestDate": "2025-01-31T18:05:09.1234567+03:00",
      "ActiveQuests": [
        {
          "QuestInfo": {
            "questType": 4,
            "goalValueMin": 3,
            "goalValueMax": 6,
            "rewardValue": 150
          },
          "QuestProgressState": 1,
          "ProgressValue": 4,
          "GoalValue": 4
        }
      ]
    }
  }
})");
  auto parsed = ParseSaveDocument(text, StateTypeRegistry::Known());
  ASSERT_TRUE(parsed.data);
  EXPECT_TRUE(parsed.problems.empty());
  // Reading and writing again gives the same text, so no field is lost or altered on the way.
  EXPECT_EQ(WriteSaveDocument(*parsed.data, StateTypeRegistry::Known()), text);
}

TEST(SaveDocument, LaterDuplicateKeyWinsStaysInPlaceAndIsReported) {
  auto parsed = ParseSaveDocument(R"({"States": {
      "a": {"$type": "UpgradeSystem.UpgradeState, Maneworks", "JumpPowerLevel": 1},
      "b": {"$type": "UpgradeSystem.UpgradeState, Maneworks", "JumpPowerLevel": 2},
      "a": {"$type": "UpgradeSystem.UpgradeState, Maneworks", "JumpPowerLevel": 3}}})",
                                  StateTypeRegistry::Known());
  ASSERT_TRUE(parsed.data);
  // Three entries give two records. The second "a" replaces the value 1 with 3 but takes the first
  // one's place, ahead of "b".
  ASSERT_EQ(parsed.data->States.size(), 2u);
  EXPECT_EQ(parsed.data->States.begin()->first, "a");
  auto text = WriteSaveDocument(*parsed.data, StateTypeRegistry::Known());
  EXPECT_NE(text.find("\"JumpPowerLevel\": 3"), std::string::npos);
  EXPECT_EQ(text.find("\"JumpPowerLevel\": 1"), std::string::npos);
  EXPECT_EQ(parsed.problems,
            std::vector<std::string>{
                "SavesJson.json: States: duplicate key \"a\", the last one is used"});
}

// Where a doubled key is reported: the path of the object that holds it, list places included.
TEST(SaveDocument, DuplicateKeysAreLocated) {
  struct Case {
    const char* text;
    const char* problem;
  };
  // In the second case the list holds an empty record, a number, a nested list and then the quest,
  // so the quest is place 3 counted from 0. Items of the wrong form still count as places. The
  // third case shows that the type field is checked like other keys.
  const Case cases[] = {
      {R"({"States": {}, "States": {}})",
       "SavesJson.json: duplicate key \"States\", the last one is used"},
      {R"({"States": {"q": {"$type": "Managers.DailyQuestSystem.DailyQuestState, Maneworks",
          "ActiveQuests": [{}, 7, [1, {"x": 1}], {"QuestInfo": {"goalValueMin": 1,
          "goalValueMin": 2}}]}}})",
       "SavesJson.json: States.q.ActiveQuests[3].QuestInfo: duplicate key \"goalValueMin\", the "
       "last one is used"},
      {R"({"States": {"k": {"$type": "UpgradeSystem.UpgradeState, Maneworks",
          "JumpPowerLevel": 1, "$type": "UpgradeSystem.UpgradeState, Maneworks"}}})",
       "SavesJson.json: States.k: duplicate key \"$type\", the last one is used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto parsed = ParseSaveDocument(c.text, StateTypeRegistry::Known());
    ASSERT_TRUE(parsed.data);
    ASSERT_FALSE(parsed.problems.empty());
    // Only the first problem is compared, so a duplicate must be reported ahead of whatever else
    // the same text gives rise to.
    EXPECT_EQ(parsed.problems.front(), c.problem);
  }
  auto plain =
      ParseSaveDocument(R"({"States": {"a": {"$type": "UpgradeSystem.UpgradeState, Maneworks",
      "JumpPowerLevel": 1}, "b": {"$type": "UpgradeSystem.UpgradeState, Maneworks",
      "JumpPowerLevel": 1}}})",
                        StateTypeRegistry::Known());
  EXPECT_TRUE(plain.problems.empty()) << "equal keys in different objects are no duplicates";
}

TEST(SaveDocument, OutOfRangeIntegersAreLocatedProblems) {
  // 4294967296 is 2 to the power 32, which would become 0 if it were simply cut to 32 bits. The
  // final 0 alone would not tell that from a refused value; the reported problem does.
  auto parsed = ParseSaveDocument(R"({"States": {"k":
      {"$type": "UpgradeSystem.UpgradeState, Maneworks", "JumpPowerLevel": 4294967296}}})",
                                  StateTypeRegistry::Known());
  ASSERT_TRUE(parsed.data);
  ASSERT_EQ(parsed.problems.size(), 1u);
  EXPECT_EQ(parsed.problems[0],
            "SavesJson.json: States.k.JumpPowerLevel: expected a 32-bit integer, got 4294967296");
  EXPECT_NE(
      WriteSaveDocument(*parsed.data, StateTypeRegistry::Known()).find("\"JumpPowerLevel\": 0"),
      std::string::npos);
}

TEST(SaveDocument, LegacyRenameTouchesOnlyTheTwoSkinNames) {
  // The rename works on the raw text, so it catches the old name both as a record's key and inside
  // its type. The third name shares the prefix and must stay as it is.
  std::string text = R"({"Managers.ShopManager.SkinsManager": "Managers.ShopManager.SkinsState",
                         "Managers.ShopManager.Other": 1})";
  EXPECT_TRUE(Tallowmere::SaveServices::ApplyLegacyRenames(text));
  EXPECT_EQ(text, R"({"Managers.SkinSystem.SkinsManager": "Managers.SkinSystem.SkinsState",
                         "Managers.ShopManager.Other": 1})");
  std::string plain = R"({"States": {}})";
  // The result tells the caller whether the text changed.
  EXPECT_FALSE(Tallowmere::SaveServices::ApplyLegacyRenames(plain));
}
