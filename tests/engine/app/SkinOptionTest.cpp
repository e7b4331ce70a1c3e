// --skin: a name the program defines; the engine only checks it is one of them.
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Options.h"
#include "support/ParseArgs.h"

namespace {

// The refusal message lists the names in this order, so reordering or renaming an entry also
// changes the text expected in the tests below.
const std::vector<std::string> kSkins = {"Default", "Zebra", "Naruto_Humanoid"};

// Parses one command line against a list of skin names. A caller that leaves out the last argument
// gets kSkins; passing {} means the program declared no names, which is a different mode of
// checking. On refusal the result is empty and the reason is in error.
std::optional<engine::AppOptions> ParseSkinArgs(std::vector<const char*> args, std::string& error,
                                                const std::vector<std::string>& skins = kSkins) {
  return testing_support::ParseArgs(std::move(args), error, skins);
}

TEST(SkinOptionTest, TakesOneOfTheProgramsNames) {
  std::string error;
  auto o = ParseSkinArgs({"--skin", "Naruto_Humanoid", "--headless"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->skin, "Naruto_Humanoid");
  EXPECT_TRUE(o->headless);
  auto joined = ParseSkinArgs({"--skin=Zebra"}, error);
  ASSERT_TRUE(joined) << error;
  EXPECT_EQ(joined->skin, "Zebra");
  // Leaving the flag out is not an error. It yields an empty skin, so a program can tell "not
  // chosen" from a real name.
  auto none = ParseSkinArgs({"--headless"}, error);
  ASSERT_TRUE(none) << error;
  EXPECT_EQ(none->skin, "");
}

TEST(SkinOptionTest, RefusesANameTheProgramLacksAndSaysWhichItTakes) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  const std::string need = "--skin needs a skin name (Default, Zebra, Naruto_Humanoid)";
  const std::vector<Case> cases = {
      {{"--skin", "Unicorn"}, need + ", got 'Unicorn'"},
      {{"--skin", "zebra"}, need + ", got 'zebra'"},  // the names are exact
      {{"--skin", ""}, need + ", got ''"},
      {{"--skin"}, need},
      {{"--skin", "--headless"}, need + ", got '--headless'"},  // a flag is not a name
      {{"--skin", "Zebra", "--skin", "Default"}, "--skin is given more than once"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseSkinArgs(c.args, error)) << c.error;
    // The whole message is compared, so the wording, the list of names and the quoted value are
    // all part of the contract.
    EXPECT_EQ(error, c.error);
  }
}

TEST(SkinOptionTest, WithoutNamesAnyPlainNameIsKeptForTheProgramToJudge) {
  std::string error;
  auto o = ParseSkinArgs({"--skin", "Anything"}, error, {});
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->skin, "Anything");
  // Even with no list to check against, a flag in the value's place is refused, and the message
  // then drops the bracketed list of names.
  EXPECT_FALSE(ParseSkinArgs({"--skin", "--headless"}, error, {}));
  EXPECT_EQ(error, "--skin needs a skin name, got '--headless'");
}

TEST(SkinOptionTest, HelpNamesTheFlag) {
  const std::string help = engine::UsageText("horsegame");
  EXPECT_NE(help.find("--skin NAME"), std::string::npos) << help;
}

}  // namespace
