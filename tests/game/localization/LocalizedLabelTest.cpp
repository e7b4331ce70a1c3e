/*
 * Runs localized labels through engine frames and checks the text that reaches the UI components.
 * The fixture holds one text source fixed to English, and the label tests point a new label at it,
 * finish setting it up and then run a frame, which is when the text is first resolved. After that
 * frame a language change on the source reaches the labels at once. The list-driven tool is tested
 * against a shared manager instead, and the last test walks the whole text table without any
 * label.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/Factory.h"
#include "game/localization/TLocalizeMe.h"
#include "support/TestEngine.h"
#include "support/LogGuard.h"

using engine::ui::RichText;
using engine::ui::Text;
using testing_support::TestEngine;
using TTools::TLocalizeMe;
using TTools::TTextSource;

namespace {

class LocalizedLabelTest : public ::testing::Test {
 protected:
  LocalizedLabelTest() {
    auto& o = e->CreateObject("texts");
    source = &o.AddComponent<TTextSource>();
    source->resource = "Localization";
    // With runtime definition off the source keeps the language set below, so the expected strings
    // do not depend on the system's language.
    source->runtimeLanguageDefinition = false;
    source->language = "EN";
  }
  // The label has not been through a frame when it is returned, so a test can still set
  // substitutes or, through `out`, add components that the first resolve must see.
  TLocalizeMe& Label(const std::string& code, engine::GameObject** out = nullptr) {
    auto& o = e->CreateObject("label");
    o.AddComponent<Text>();
    auto& l = o.AddComponent<TLocalizeMe>();
    l.textSource = source;
    l.code = code;
    if (out) *out = &o;
    return l;
  }
  TestEngine e;
  TTextSource* source = nullptr;
};

TEST_F(LocalizedLabelTest, TemplatesReplaceEveryPlaceholderAndBlankCodesChangeNothing) {
  TLocalizeMe& l = Label("[s] / [s] / [keep]");
  // Both "[s]" marks become "Sound", while "[keep]", which no substitute names, stays as written.
  l.substitutes = {{"[s]", "settings_sound_text"}, {"  ", "settings_music_text"}};
  e.Frames(1);
  EXPECT_EQ(l.GetComponent<Text>()->text(), "Sound / Sound / [keep]");
  TLocalizeMe& plain = Label("settings_music_text");
  e.Frames(1);
  EXPECT_EQ(plain.GetComponent<Text>()->text(), "Music");
}

TEST_F(LocalizedLabelTest, SpecialResultsComeFromTheirFunction) {
  TLocalizeMe::Substitute::RegisterSpecial("player", [] { return std::string("Rosie"); });
  TLocalizeMe& l = Label("Hi, {p}!");
  l.substitutes = {{"{p}", "player"}};
  e.Frames(1);
  EXPECT_EQ(l.GetComponent<Text>()->text(), "Hi, Rosie!");
  // The registry is static and outlives this test's engine. Registering a null function erases the
  // entry, so "player" does not leak into later tests.
  TLocalizeMe::Substitute::RegisterSpecial("player", nullptr);
  EXPECT_FALSE(TLocalizeMe::Substitute::SpecialResults().count("player"));
}

TEST_F(LocalizedLabelTest, OnlyTheRichLabelIsSetWhenBothExist) {
  engine::GameObject* o = nullptr;
  TLocalizeMe& l = Label("settings_sound_text", &o);
  auto& rich = o->AddComponent<RichText>();
  e.Frames(1);
  EXPECT_TRUE(l.isTextPro());
  EXPECT_EQ(rich.text(), "Sound");
  EXPECT_EQ(o->GetComponent<Text>()->text(), "");
}

TEST_F(LocalizedLabelTest, LabelsFollowALanguageChange) {
  TLocalizeMe& l = Label("settings_sound_text");
  e.Frames(1);
  // No frame runs between the change and the check, so the source has to update its labels inside
  // the call.
  source->ChangeLanguage("RU");
  EXPECT_EQ(l.GetComponent<Text>()->text(), "Звук");
  source->ChangeLanguage("EN");
  EXPECT_EQ(l.GetComponent<Text>()->text(), "Sound");
}

TEST_F(LocalizedLabelTest, AMissingKeyLeavesTheLabelEmptyWithTheError) {
  testing_support::ExpectLogError("[no_such_key]");
  engine::LogCapture log;
  TLocalizeMe& l = Label("no_such_key");
  // Old text shows that a failed lookup overwrites the label instead of leaving it alone.
  l.GetComponent<Text>()->SetText("stale");
  e.Frames(1);
  EXPECT_EQ(l.GetComponent<Text>()->text(), "");
  EXPECT_TRUE(log.Contains("Не найден ключ локализации: [no_such_key]", engine::LogLevel::Error));
}

TEST_F(LocalizedLabelTest, GuiToolLocalizesItsListsAndFollowsTheSharedLanguage) {
  auto& mo = e->CreateObject("shared");
  auto& shared = mo.AddComponent<TTools::TLocalizationManager>();
  shared.resource = "Localization";
  shared.runtimeLanguageDefinition = false;
  shared.language = "EN";
  auto& a = e->CreateObject("a").AddComponent<Text>();
  auto& b = e->CreateObject("b").AddComponent<RichText>();
  // The tool is never handed a source. It has to find the manager created above and follow its
  // language.
  auto& tool = e->CreateObject("tool").AddComponent<TTools::GUILocalizationTool>();
  tool.localizedTexts.emplace_back("settings_music_text", &a);
  tool.localizedTextMPs.emplace_back("coins_text", &b);
  e.Frames(1);
  EXPECT_EQ(a.text(), "Music");
  EXPECT_EQ(b.text(), "Coins");
  shared.ChangeLanguage("RU");
  EXPECT_EQ(a.text(), "Музыка");
  EXPECT_EQ(b.text(), "Монеты");
}

// Every text of the table, in both languages: present, and unescaped for the player.
TEST_F(LocalizedLabelTest, EveryKeyHasEnglishAndRussianWithoutMarkupEntities) {
  // Zero means not counted yet: the EN pass fills it and the RU pass is compared with it. An entry
  // with no RU attribute is not loaded for Russian, so it would lower the second count.
  int english = 0;
  for (const char* lang : {"EN", "RU"}) {
    source->ChangeLanguage(lang);
    ASSERT_GT(source->KeysTotal(), 40);
    if (english == 0) english = source->KeysTotal();
    EXPECT_EQ(source->KeysTotal(), english) << "a key without Russian";
    for (int i = 0; i < source->KeysTotal(); ++i) {
      const std::string t = source->GetLocalText(i);
      SCOPED_TRACE(t);
      EXPECT_FALSE(t.empty());
      for (const char* entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
        EXPECT_EQ(t.find(entity), std::string::npos) << entity;
    }
  }
  source->ChangeLanguage("EN");
  EXPECT_EQ(source->GetLocalText("ui_demo_title"), "Horse & Friends");
  source->ChangeLanguage("RU");
  EXPECT_NE(source->GetLocalText("ui_demo_tip").find("<color=#E8731A>"), std::string::npos);
}

}  // namespace
