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
bool ReadFile(const std::string& path, std::string& out);

}  // namespace engine
