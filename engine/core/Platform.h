#pragma once
// The folders, language and device switches the game asks the platform for.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What became of an address the game asked the platform to open.
enum class OpenAddressResult {
  Opened,    // the launcher was started with it
  Recorded,  // no launcher (headless runs, tests): kept in openedAddresses() only
  Refused,   // not an absolute https:// address
  Failed,    // the launcher could not be started
};
const char* OpenAddressResultName(OpenAddressResult result);

struct OpenedAddress {
  std::string address;
  OpenAddressResult result;
};

class Platform {
 public:
  // dataDirOverride wins, then $HORSEGAME_DATA_DIR, then SDL's per-user folder.
  explicit Platform(const std::string& dataDirOverride = {});
  // Reaps the launchers that have ended; never waits for one still running.
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  const std::string& persistentDataPath() const { return dataDir_; }
  const std::string& temporaryCachePath() const { return cacheDir_; }
  // The game's shipped data (assets/): $HORSEGAME_ASSETS, next to the program, or the source tree.
  const std::string& assetsPath() const { return assetsDir_; }
  // Two-letter code of the system language ("en", "ru"); $HORSEGAME_LANGUAGE overrides.
  std::string systemLanguage() const;

  // -1 keeps the screen awake; any other value lets it sleep again.
  void SetSleepTimeout(int timeout);
  int sleepTimeout() const { return sleepTimeout_; }

  static std::string FindAssetsDir();

  // Opens a web page in the system's browser: only an absolute https:// address (a host, no
  // user part, printable ASCII without spaces), anything else refused with an error. The
  // launcher gets the address as its one argument (no shell between) and is not waited for.
  // Every request is recorded with its result, so runs without a browser can be judged.
  OpenAddressResult OpenAddress(const std::string& address);
  // The program that opens addresses (the desktop's "xdg-open"), looked up on PATH unless it
  // names a path; empty (the default): addresses are recorded, never opened.
  void SetAddressLauncher(std::string program) { addressLauncher_ = std::move(program); }
  const std::string& addressLauncher() const { return addressLauncher_; }
  const std::vector<OpenedAddress>& openedAddresses() const { return openedAddresses_; }
  static bool IsOpenableAddress(std::string_view address);

 private:
  void ReapLaunchers();
  std::string dataDir_, cacheDir_, assetsDir_;
  int sleepTimeout_ = -2;  // the system's setting
  std::string addressLauncher_;
  std::vector<OpenedAddress> openedAddresses_;
  std::vector<int> launchers_;  // process ids not yet reaped
};

// Writes `contents` to `path` so that either the old or the new file survives a crash: a
// temporary file in the same folder, flushed to disk, then renamed over the old one. A link is
// followed: the file it names is replaced, beside which the temporary file goes. Each process
// writes its own temporary file, so two runs sharing a folder never mix their writes; the last
// complete file wins. Returns an empty string on success, else what failed.
std::string WriteFileAtomically(const std::string& path, std::string_view contents,
                                bool flush = true);
// "<file>.tmp-<process id>": the temporary file this process's WriteFileAtomically(path) uses.
inline constexpr const char* kAtomicTempInfix = ".tmp-";
std::string AtomicWriteTempPath(const std::string& path);
// Removes temporary files of `path` left by writes whose processes are gone (killed mid-write).
void RemoveStaleTempFiles(const std::string& path);
// Moves a damaged file aside as "<path>.damaged-<timestamp>"; returns the new path ("" on error).
// A link is moved, not the file it names.
std::string MoveAside(const std::string& path);
// Keeps `contents` (what was read from `path`) as "<path>.damaged-<timestamp>" and leaves `path`
// in place, so a crash before the repaired file is written still finds the old one; returns the
// copy's path ("" on error).
std::string CopyAside(const std::string& path, std::string_view contents);

// How a bounded read ended. A save, a preference or a level file is outside input: a FIFO must not
// block the start, a link to an endless device must not be read until memory runs out.
enum class ReadStatus { Ok, Missing, NotRegular, TooLarge, Failed };
struct ReadResult {
  ReadStatus status = ReadStatus::Failed;
  std::string error;  // what went wrong, for the log ("" when Ok)
  bool ok() const { return status == ReadStatus::Ok; }
};
// Reads the regular file at `path` (links followed) if it holds at most `maxBytes`; never blocks
// on a FIFO or device, which count as NotRegular.
ReadResult ReadFileBounded(const std::string& path, std::string& out, size_t maxBytes);
inline constexpr size_t kMaxDataFileBytes = 16u << 20;    // saves, preferences, configs, levels
inline constexpr size_t kMaxAssetFileBytes = 256u << 20;  // fonts, sounds, pictures
// ReadFileBounded with kMaxAssetFileBytes; false for anything but a readable regular file.
bool ReadFile(const std::string& path, std::string& out);

}  // namespace engine
