// Opening a web page: only an absolute https:// address gets through; without a launcher (runs
// with no browser) the address is recorded; with one, the launcher gets the address as its one
// argument, no shell between, and the game does not wait for it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/Platform.h"
#include "support/LogGuard.h"
#include "support/TestEngine.h"

namespace {

using engine::OpenAddressResult;
using engine::Platform;

// One row of the table: the address and whether it may be opened.
struct AddressCase {
  const char* address;
  bool opens;
};

class Addresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Addresses, OnlyAnAbsoluteHttpsAddressOfAHostIsOpenable) {
  // The check is static and needs no engine, so the table runs without creating one. The address
  // is printed on failure to identify the row.
  EXPECT_EQ(Platform::IsOpenableAddress(GetParam().address), GetParam().opens)
      << GetParam().address;
}

// Accepted rows show that the scheme ignores case, that a port is allowed (8443) and that shell
// characters in a query are no obstacle. Refused rows cover other schemes, a missing host, a user
// part, an empty or six-digit port, spaces, quotes, control characters, and hosts with a leading
// hyphen, an underscore or non-ASCII letters.
INSTANTIATE_TEST_SUITE_P(
    Table, Addresses,
    ::testing::Values(
        AddressCase{"https://example.com/privacy", true}, AddressCase{"https://example.com", true},
        AddressCase{"HTTPS://Example.com/a?b=c#d", true},
        AddressCase{"https://example.com:8443/p", true},
        AddressCase{"https://a.b/x?q=$(touch%20it);echo", true},
        AddressCase{"http://example.com/privacy", false}, AddressCase{"file:///etc/passwd", false},
        AddressCase{"javascript:alert(1)", false}, AddressCase{"https://", false},
        AddressCase{"https:///path", false}, AddressCase{"example.com/privacy", false},
        AddressCase{"--help", false}, AddressCase{" https://example.com", false},
        AddressCase{"https://example.com/a b", false},
        AddressCase{"https://example.com/\"quoted\"", false},
        AddressCase{"https://user@example.com/", false},
        AddressCase{"https://example.com:/", false},
        AddressCase{"https://example.com:123456/", false},
        AddressCase{"https://-example.com/", false}, AddressCase{"https://ex_ample.com/", false},
        AddressCase{"https://example.com/\n", false}, AddressCase{"https://пример.рф/", false}));

TEST(OpenAddress, WithoutALauncherTheAddressIsRecordedAndNothingStarts) {
  testing_support::TestEngine e("open-address-record");
  Platform& platform = e->platform();
  // Stops the test here if a launcher is set, because the next call would then start a real
  // program.
  ASSERT_TRUE(platform.addressLauncher().empty()) << "tests never start a browser";
  EXPECT_EQ(platform.OpenAddress("https://example.com/privacy"), OpenAddressResult::Recorded);
  ASSERT_EQ(platform.openedAddresses().size(), 1u);
  EXPECT_EQ(platform.openedAddresses()[0].address, "https://example.com/privacy");
  EXPECT_EQ(platform.openedAddresses()[0].result, OpenAddressResult::Recorded);
}

TEST(OpenAddress, AnAddressThatIsNotHttpsIsRefusedWithAnErrorEvenWithALauncher) {
  testing_support::TestEngine e("open-address-refused");
  Platform& platform = e->platform();
  // A launcher that would leave a mark if it ever ran.
  const std::string mark = e.dir() + "/ran";
  // touch creates the file named by its argument. The refused address is that same path, so a
  // launch would leave the file behind.
  platform.SetAddressLauncher("/bin/touch");
  testing_support::ExpectLogError("Refused to open \"" + mark + "\"");
  EXPECT_EQ(platform.OpenAddress(mark), OpenAddressResult::Refused);
  // A launched program would run alongside the test, so it gets time to leave its mark before the
  // absence is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(mark));
  // Refused addresses are recorded too, with their result.
  ASSERT_EQ(platform.openedAddresses().size(), 1u);
  EXPECT_EQ(platform.openedAddresses()[0].result, OpenAddressResult::Refused);
}

TEST(OpenAddress, TheLauncherGetsTheAddressAsItsOneArgumentWithNoShellBetween) {
  testing_support::TestEngine e("open-address-launch");
  const std::string dir = e.dir();
  const std::string script = dir + "/launcher.sh", out = dir + "/argv.txt";
  {
    std::ofstream s(script);
    // The script writes its argument count and first argument to a .tmp file and then renames it.
    // The output name therefore appears only once both lines are complete, which the polling below
    // relies on.
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << out << ".tmp\"\nmv \"" << out
      << ".tmp\" \"" << out << "\"\n";
  }
  ::chmod(script.c_str(), 0755);
  Platform& platform = e->platform();
  platform.SetAddressLauncher(script);
  // Through a shell, the $( ) would have run and made a file.
  const std::string address = "https://example.com/p?q=$(touch%20" + dir + "/shell);x=1";
  // If the address were refused, no file would appear either, and the check for a shell would
  // prove nothing. The %20 stands where a plain space would make the address fail.
  ASSERT_TRUE(Platform::IsOpenableAddress(address));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(platform.OpenAddress(address), OpenAddressResult::Opened);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1))
      << "the game does not wait for the browser";
  // OpenAddress returns before the script is done, so this polls for up to 100 × 20 ms = 2 s.
  for (int i = 0; i < 100 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(out);
  std::string count, argument;
  std::getline(in, count);
  std::getline(in, argument);
  // A count of 1 together with the unchanged text shows that the address was neither split nor
  // expanded on the way.
  EXPECT_EQ(count, "1");
  EXPECT_EQ(argument, address);
  EXPECT_FALSE(std::filesystem::exists(dir + "/shell"));
  EXPECT_EQ(platform.openedAddresses().back().result, OpenAddressResult::Opened);
}

TEST(OpenAddress, ALauncherThatCannotStartIsAFailureWithAnError) {
  testing_support::TestEngine e("open-address-missing");
  Platform& platform = e->platform();
  // No program has this name, so the start itself fails, and the call reports that at once as
  // Failed, distinct from Refused.
  platform.SetAddressLauncher("horsegame-no-such-launcher");
  testing_support::ExpectLogError("Cannot start horsegame-no-such-launcher");
  EXPECT_EQ(platform.OpenAddress("https://example.com/"), OpenAddressResult::Failed);
  EXPECT_EQ(platform.openedAddresses().back().result, OpenAddressResult::Failed);
}

}  // namespace
