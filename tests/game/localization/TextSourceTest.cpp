/*
 * Loads small XML tables, written to a folder made for the test, through the text source and
 * checks lookups, language choice, duplicates, multi-part keys and refused file names. The fixture
 * sets the assets folder and system language in the environment before it starts an engine, and a
 * source then loads its table on Init or on the first lookup. The manager tests cover how the
 * shared instance is found, made and replaced across scenes. The last tests run on the packaged
 * table and compare its two languages entry by entry.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/localization/TLocalizationManager.h"
#include "game/localization/TTextSource.h"
#include "support/EnvGuard.h"
#include "support/LogGuard.h"
#include "support/TestEngine.h"

using engine::LogCapture;
using engine::LogLevel;
using testing_support::TestEngine;
using TTools::TLocalizationManager;
using TTools::TTextSource;

namespace {

// These must match the logged messages byte for byte, odd spelling included. The first is a
// prefix: the log goes on with the key in brackets.
const char* kMissing = "Не найден ключ локализации: ";
const char* kDuplicate = "В словаре локализации есть дубликаты! Они будут пропущены.";
const char* kUnknownLanguage = "Язык сменён на неизвестый, будет использован язык по умолчанию.";

using testing_support::EnvGuard;

// An assets folder of our own with the given text resources, and an engine that reads it.
class TextFixture {
 public:
  TextFixture(const std::string& name, const std::string& language,
              const std::vector<std::pair<std::string, std::string>>& files)
      : dir_(testing_support::FreshDir(name + "-assets")),
        assets_("HORSEGAME_ASSETS", Prepare(dir_, files)),
        language_("HORSEGAME_LANGUAGE", language),
        engine_(name) {}

  // The source comes back unloaded, so fields can still be changed before Init or the first
  // lookup. With `runtime` true the language comes from the system setting, otherwise from the
  // source's own field.
  TTextSource& Source(const std::string& resource, bool runtime = true) {
    auto& s = engine_->CreateObject("texts").AddComponent<TTextSource>();
    s.resource = resource;
    s.runtimeLanguageDefinition = runtime;
    return s;
  }
  TestEngine& engine() { return engine_; }

 private:
  // Runs while assets_ is being initialised, hence static: the files are on disk before the
  // variable names their folder. It returns the folder so that the call can stand as the
  // variable's value.
  static std::string Prepare(const std::string& dir,
                             const std::vector<std::pair<std::string, std::string>>& files) {
    std::filesystem::create_directories(dir + "/localization");
    engine::WriteFileAtomically(dir + "/manifest.json", "{}", false);
    for (const auto& [file, text] : files)
      engine::WriteFileAtomically(dir + "/localization/" + file, text, false);
    return dir;
  }

  // Members are built in this order: folder, environment, engine. The engine must come last so
  // that it starts with both variables set, and it is then also destroyed first, before the guards
  // let go of them.
  std::string dir_;
  EnvGuard assets_, language_;
  TestEngine engine_;
};

// The first entry decides the columns, so "hello" has to carry both EN and RU. The later entries
// each bend one thing: an empty RU value, no RU attribute, and escaped characters.
const std::string kTable = R"(<?xml version="1.0" encoding="utf-8"?>
<Texts>
  <hello EN="Hello" RU="Привет"/>
  <!-- a comment between entries is not an entry -->
  <blank_ru EN="Only English" RU=""/>
  <no_ru EN="No Russian at all"/>
  <sign EN="Tom &amp; Jerry &lt;3" RU="Том и Джерри"/>
</Texts>)";

// `system` goes into the language variable as it stands, and `missing` says whether the lookup
// must log an error. An empty expected text goes with a missing key here; the empty RU value falls
// back to English without an error.
struct LanguageCase {
  std::string system;
  std::string key;
  std::string expected;
  bool missing;
};

class LanguageTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTest, SystemLanguagePicksTheColumn) {
  const LanguageCase c = GetParam();
  // The inner brackets make a std::string first. Without them two character pointers would be
  // added, which does not compile.
  if (c.missing) testing_support::ExpectLogError(kMissing + ("[" + c.key + "]"));
  TextFixture f("lang-" + c.system, c.system, {{"Table.xml", kTable}});
  auto& s = f.Source("Table");
  LogCapture log;
  EXPECT_EQ(s.GetLocalText(c.key), c.expected);
  EXPECT_EQ(log.Contains(kMissing + ("[" + c.key + "]"), LogLevel::Error), c.missing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageTest,
    ::testing::Values(LanguageCase{"ru", "hello", "Привет", false},
                      LanguageCase{"ru", "blank_ru", "Only English", false},  // empty RU: EN
                      LanguageCase{"ru", "no_ru", "", true},         // no RU attribute: not loaded
                      LanguageCase{"RU", "hello", "Привет", false},  // however it is spelt
                      LanguageCase{"de", "hello", "Hello", false},
                      LanguageCase{"de", "no_ru", "No Russian at all", false},
                      LanguageCase{"en", "nothing_here", "", true},
                      // Entities come back as the characters they stand for.
                      LanguageCase{"en", "sign", "Tom & Jerry <3", false}));

// Entry "a" has EN alone, so Russian is not a column of this table even though "b" has it. The
// source then drops from the system's "ru" to EN, and its language field shows that.
TEST(TextSourceTest, RussianIsNoColumnWhenTheFirstEntryLacksIt) {
  TextFixture f("first-en-only", "ru", {{"T.xml", R"(<T><a EN="A"/><b EN="B" RU="Б"/></T>)"}});
  auto& s = f.Source("T");
  EXPECT_EQ(s.GetLocalText("b"), "B");
  EXPECT_EQ(s.language, "EN");
  EXPECT_EQ(s.languageCodes, std::vector<std::string>{"EN"});
}

TEST(TextSourceTest, FirstDuplicateWinsWithOneLogPerExtraCopy) {
  TextFixture f(
      "dupes", "en",
      {{"T.xml", R"(<T><a EN="first"/><b EN="bee"/><a EN="second"/><a EN="third"/></T>)"}});
  auto& s = f.Source("T");
  LogCapture log;
  s.Init();
  // Of the three "a" entries the second and third are skipped with one message each, which leaves
  // "a" and "b" as the two keys.
  EXPECT_EQ(log.Count(kDuplicate), 2u);
  EXPECT_EQ(s.GetLocalText("a"), "first");
  EXPECT_EQ(s.KeysTotal(), 2);
}

TEST(TextSourceTest, IndexLookupFollowsFileOrderWithinBounds) {
  TextFixture f("index", "en", {{"T.xml", R"(<T><z EN="zed"/><a EN="ay"/><z EN="again"/></T>)"}});
  auto& s = f.Source("T");
  EXPECT_EQ(s.KeysTotal(), 0);  // nothing loaded yet
  // A lookup by index loads the table too. The repeated "z" takes no index, so the valid ones are
  // 0 and 1.
  EXPECT_EQ(s.GetLocalText(0), "zed");
  EXPECT_EQ(s.GetLocalText(1), "ay");
  EXPECT_EQ(s.KeysTotal(), 2);
  EXPECT_EQ(s.GetLocalText(2), "");  // index == KeysTotal
  EXPECT_EQ(s.GetLocalText(-1), "");
}

TEST(TextSourceTest, ChangeLanguageLastsOnlyWithoutRuntimeDefinition) {
  TextFixture f("change", "en", {{"Table.xml", kTable}});
  auto& fixed = f.Source("Table", false);
  fixed.Init();
  LogCapture log;
  fixed.ChangeLanguage("RU");
  EXPECT_EQ(fixed.GetLocalText("hello"), "Привет");
  EXPECT_FALSE(log.Contains(kUnknownLanguage));
  // An unknown language is no error: it is logged as information, the field is set back to EN and
  // the English texts are loaded.
  fixed.ChangeLanguage("DE");
  EXPECT_TRUE(log.Contains(kUnknownLanguage, LogLevel::Info));
  EXPECT_EQ(fixed.language, "EN");
  EXPECT_EQ(fixed.GetLocalText("hello"), "Hello");

  auto& follows = f.Source("Table", true);
  follows.Init();
  follows.ChangeLanguage("RU");  // reloads with the system language again
  EXPECT_EQ(follows.GetLocalText("hello"), "Hello");
}

TEST(TextSourceTest, ExtraAttributesBecomeKeyParts) {
  testing_support::ExpectLogError("Не найден ключ локализации: [ok]");
  TextFixture f(
      "extra", "ru",
      {{"T.xml",
        R"(<T><ok EN="OK" ctx="menu" RU="Хорошо"/><ok EN="Fine" ctx="popup" RU="Ладно"/></T>)"}});
  // "ctx" is not a language, so its value becomes a second part of the key. The two entries are
  // therefore [ok], menu and [ok], popup, and not duplicates of each other.
  auto& s = f.Source("T");
  EXPECT_EQ(s.GetLocalText("ok", {"popup"}), "Ладно");
  EXPECT_EQ(s.extraKeys, std::vector<std::string>{"ctx"});
  EXPECT_EQ(s.languageCodes, (std::vector<std::string>{"EN", "RU"}));
  LogCapture log;
  // The name alone does not match an entry with a context; the parts have to agree in number as
  // well as in value.
  EXPECT_EQ(s.GetLocalText("ok"), "");
  EXPECT_EQ(s.GetLocalText("ok", {"footer"}), "");
  EXPECT_TRUE(log.Contains(std::string(kMissing) + "[ok]"));
  EXPECT_TRUE(log.Contains(std::string(kMissing) + "[ok], footer"));
}

TEST(TextSourceTest, KeysCompareAndHashPartByPart) {
  using Key = TTextSource::Key;
  // The comparer has two call forms: with two keys it tests equality, with one it returns the
  // hash. Equal keys must give equal hashes or a hashed table would lose entries.
  const Key::EqualityComparer cmp;
  EXPECT_TRUE(cmp(Key("a"), Key(std::vector<std::string>{"a"})));
  EXPECT_EQ(cmp(Key("a")), cmp(Key(std::vector<std::string>{"a"})));
  EXPECT_FALSE(
      cmp(Key(std::vector<std::string>{"a", "b"}), Key(std::vector<std::string>{"b", "a"})));
  EXPECT_FALSE(cmp(Key("A"), Key("a")));  // case counts
  // An empty trailing part still counts as a part, so it must not be trimmed away.
  EXPECT_FALSE(cmp(Key(std::vector<std::string>{"a", ""}), Key("a")));
  EXPECT_EQ(cmp(Key(std::vector<std::string>{})), 19u);
  EXPECT_EQ(Key(std::vector<std::string>{}).ToString(), "");
  EXPECT_EQ(Key(std::vector<std::string>{"a", "b", "c"}).ToString(), "[a], b, c");
}

class ResourceNameTest : public ::testing::TestWithParam<std::string> {};

// Refusal is checked at two levels: the path function returns an empty string, and a source given
// such a name logs the error and keeps an empty table. The log check matters because a file that
// merely does not exist would give the same empty text.
TEST_P(ResourceNameTest, NamesThatCouldLeaveTheTextsFolderAreRefused) {
  testing_support::ExpectLogError("[Localization] Invalid text resource name");
  testing_support::ExpectLogError("Не найден ключ локализации: [hello]");
  EXPECT_EQ(TTextSource::ResourcePath("/assets", GetParam()), "");
  TextFixture f("bad-name", "en", {{"Table.xml", kTable}});
  auto& s = f.Source(GetParam());
  LogCapture log;
  EXPECT_EQ(s.GetLocalText("hello"), "");
  EXPECT_TRUE(log.Contains("[Localization] Invalid text resource name", LogLevel::Error));
  EXPECT_EQ(s.KeysTotal(), 0);
}

// The last name is built with its length, 6, to keep the zero byte inside it. From the bare
// literal the string would end at "Tab", which is a plain name.
INSTANTIATE_TEST_SUITE_P(Names, ResourceNameTest,
                         ::testing::Values("", "..", "../Table", "texts/../Table", "/etc/passwd",
                                           "a/b", "a\\b", ".hidden", "Table\n", "Ta ble",
                                           std::string("Tab\0le", 6)));

TEST(TextSourceTest, PlainNamesStayInTheTextsFolder) {
  // Dots and hyphens inside a name are allowed, and ".xml" is added even when the name already has
  // a dot.
  EXPECT_EQ(TTextSource::ResourcePath("/assets", "Localization"),
            "/assets/localization/Localization.xml");
  EXPECT_EQ(TTextSource::ResourcePath("/assets", "ui-v2.extra"),
            "/assets/localization/ui-v2.extra.xml");
}

TEST(TextSourceTest, UnreadableResourceLeavesAnEmptyTableAndOneError) {
  testing_support::ExpectLogError("[Localization] Cannot read text resource Broken");
  testing_support::ExpectLogError("[Localization] Text resource not found");
  testing_support::ExpectLogError("Не найден ключ локализации: [a]");
  // The "a" element is never closed, so the XML does not parse.
  TextFixture f("broken", "en", {{"Broken.xml", "<T><a EN=\"x\"></T>"}});
  LogCapture log;
  auto& broken = f.Source("Broken");
  EXPECT_EQ(broken.GetLocalText("a"), "");
  // The second lookup must not read the file again: a failed load counts as done, which is why the
  // read error is logged once and not twice.
  EXPECT_EQ(broken.GetLocalText("a"), "");
  EXPECT_EQ(log.Count("[Localization] Cannot read text resource Broken"), 1u);
  auto& absent = f.Source("Absent");
  EXPECT_EQ(absent.GetLocalText("a"), "");
  EXPECT_TRUE(log.Contains("[Localization] Text resource not found", LogLevel::Error));
}

// ---- the shared manager ----------------------------------------------------------------------

TEST(LocalizationManagerTest, MadeOnFirstUseLoadedAtOnceAndMadeAgainAfterASceneChange) {
  EnvGuard language("HORSEGAME_LANGUAGE", "ru");
  TestEngine e{"loc-manager"};
  e->scenes().Register("One", [](engine::Engine& en) { en.CreateObject("one"); });
  e->scenes().Register("Two", [](engine::Engine& en) { en.CreateObject("two"); });
  e->scenes().LoadScene("One");
  e.Frames(1);

  // No manager is in the scene, so this call makes one and loads its table on the spot; no frame
  // runs before the checks below.
  auto& first = TLocalizationManager::Instance();
  EXPECT_EQ(first.gameObject().name(), "Auto_TLocalizationManager");
  EXPECT_EQ(first.resource, "Localization");
  EXPECT_TRUE(first.inited);
  EXPECT_GT(first.KeysTotal(), 0);
  EXPECT_EQ(&TLocalizationManager::Instance(), &first);
  EXPECT_EQ(first.GetLocalText("level_value_text"), "Уровень {0}");

  // The first manager goes away with its scene. The handle can report that, while the reference
  // `first` must not be used after the next load.
  engine::Handle<TLocalizationManager> old(&first);
  e->scenes().LoadScene("Two");
  e.Frames(1);
  EXPECT_FALSE(old);
  auto& second = TLocalizationManager::Instance();
  EXPECT_TRUE(second.inited);
  EXPECT_EQ(second.GetLocalText("not_enough_money_text"), "Недостаточно монет!");
}

TEST(LocalizationManagerTest, ConfiguredManagerInTheSceneIsUsed) {
  TextFixture f("loc-configured", "en", {{"Table.xml", kTable}});
  auto& own = f.engine()->CreateObject("Texts").AddComponent<TLocalizationManager>();
  // Set before the first lookup, because that is what loads the table. Finding "hello" then proves
  // that this table was read and not the default one.
  own.resource = "Table";
  auto& found = TLocalizationManager::Instance();
  EXPECT_EQ(&found, &own);
  EXPECT_EQ(found.GetLocalText("hello"), "Hello");
  EXPECT_EQ(f.engine()->Find("Auto_TLocalizationManager"), nullptr);
}

TEST(LocalizationManagerTest, AnInactiveManagerInTheSceneIsStillTheOne) {
  TextFixture f("loc-inactive", "en", {{"Table.xml", kTable}});
  auto& holder = f.engine()->CreateObject("Texts");
  auto& own = holder.AddComponent<TLocalizationManager>();
  own.resource = "Table";
  // A search that passes over inactive objects would miss this manager and make a second one
  // beside it.
  holder.SetActive(false);
  EXPECT_EQ(&TLocalizationManager::Instance(), &own);
  EXPECT_EQ(f.engine()->Find("Auto_TLocalizationManager", true), nullptr);
}

// ---- the packaged table ----------------------------------------------------------------------

std::set<std::string> Placeholders(const std::string& text) {
  // Matches numbered marks such as {0} and a lone X between spaces; "Level {0}" gives the set
  // holding "{0}". Being a set, it ignores order and repeats, so a translation may move its
  // placeholders.
  static const std::regex re(R"(\{\d+\}| X )");
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it)
    out.insert(it->str());
  return out;
}

TEST(PackagedTextsTest, EveryEntryHasBothLanguagesWithTheSamePlaceholders) {
  // The table is read here straight through pugixml, so the key list does not depend on the loader
  // it is used to check.
  pugi::xml_document doc;
  const std::string path = engine::Platform::FindAssetsDir() + "/localization/Localization.xml";
  ASSERT_TRUE(doc.load_file(path.c_str())) << path;
  std::vector<std::string> keys;
  for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element) keys.emplace_back(n.name());
  ASSERT_GT(keys.size(), 20u);

  std::vector<std::string> english, russian;
  for (const char* lang : {"en", "ru"}) {
    // The language is taken from the system setting, so both passes need their own guard, set
    // before their own engine starts.
    EnvGuard language("HORSEGAME_LANGUAGE", lang);
    TestEngine e{std::string("packaged-") + lang};
    auto& s = e->CreateObject("t").AddComponent<TTextSource>();
    s.resource = "Localization";
    LogCapture log;
    s.Init();
    EXPECT_FALSE(log.Contains(kDuplicate));
    // Equal counts mean that no entry was dropped, either as a duplicate or for lacking this
    // language's attribute.
    EXPECT_EQ(s.KeysTotal(), static_cast<int>(keys.size()));
    auto& out = std::string(lang) == "en" ? english : russian;
    for (const auto& k : keys) out.push_back(s.GetLocalText(k));
    EXPECT_TRUE(log.records().empty());
  }
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(keys[i]);
    // Checking English for emptiness is enough: an empty Russian text falls back to the English
    // one and fails the comparison below.
    EXPECT_FALSE(english[i].empty());
    EXPECT_NE(english[i], russian[i]);  // an own Russian text, not the English fallback
    EXPECT_EQ(Placeholders(english[i]), Placeholders(russian[i]));
  }
}

TEST(PackagedTextsTest, KeysTheGameLooksUpArePresent) {
  EnvGuard language("HORSEGAME_LANGUAGE", "en");
  TestEngine e{"packaged-keys"};
  LogCapture log;
  auto& texts = TLocalizationManager::Instance();
  for (const char* key : {"level_value_text", "upgrade_jump_power_text", "not_enough_money_text",
                          "push_1", "video_failed", "video_skipped"})
    EXPECT_FALSE(texts.GetLocalText(key).empty()) << key;
  EXPECT_EQ(texts.GetLocalText("level_value_text"), "Level {0}");
  // The prefix carries no key, so this catches a failed lookup of whichever key it was.
  EXPECT_FALSE(log.Contains(kMissing));
}

}  // namespace
