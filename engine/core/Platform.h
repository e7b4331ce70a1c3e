#pragma once
// The folders, language and device switches the game asks the platform for.
#include <string>

namespace engine {

class Platform {
 public:
  // dataDirOverride wins, then $HORSEGAME_DATA_DIR, then SDL's per-user folder.
  explicit Platform(const std::string& dataDirOverride = {});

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

 private:
  std::string dataDir_, cacheDir_, assetsDir_;
  int sleepTimeout_ = -2;  // the system's setting
};

// Writes `contents` to `path` so that either the old or the new file survives a crash: a
// temporary file in the same folder, flushed to disk, then renamed over the old one.
// Returns an empty string on success, else what failed.
std::string WriteFileAtomically(const std::string& path, std::string_view contents,
                                bool flush = true);
// Moves a damaged file aside as "<path>.damaged-<timestamp>"; returns the new path ("" on error).
std::string MoveAside(const std::string& path);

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
