#pragma once
// The save file: the persistent data folder + "/SavesJson.json", UTF-8 without byte-order mark,
// replaced whole on every write (StateProvider writes at most once a frame). Failures are logged
// and never thrown: a file that cannot be read (not a regular file, too large, not a document)
// is moved aside and one read in part is copied aside (the log says where), so the player's
// progress is never silently lost; a failed write leaves the previous file as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/core/SaveServices/SaveData.h"
#include "game/core/SaveServices/StateTypeRegistry.h"

namespace Tallowmere::SaveServices {

class LocalSaveProvider {
 public:
  static constexpr const char* kFileName = "SavesJson.json";

  // The running engine's data folder + "/SavesJson.json".
  static std::string PathJson();

  // Null when there is no file or nothing could be read from it. `keptAside` gets the place of
  // the copy kept when the file was read only in part.
  static std::unique_ptr<SaveData> LoadSave(const StateTypeRegistry& types,
                                            std::string* keptAside = nullptr);
  static std::unique_ptr<SaveData> LoadSave(const std::string& path, const StateTypeRegistry& types,
                                            std::string* keptAside = nullptr);
  // True when the file now holds `saveData`.
  static bool SaveObjectToJson(const SaveData& saveData, const StateTypeRegistry& types);
  static bool SaveObjectToJson(const std::string& path, const SaveData& saveData,
                               const StateTypeRegistry& types, bool flush = true);
  static void RemoveSaves();

  // Keeps `contents`, read from `path`, beside it as "<path>.damaged-<time>" (or moves the file
  // there when no copy fits) and logs `why` with the place at `level`; returns the place (""
  // when neither worked). Called before any record falls back to its defaults.
  static std::string KeepDamagedCopy(const std::string& path, std::string_view contents,
                                     const std::string& why,
                                     engine::LogLevel level = engine::LogLevel::Warning);
  // The same for the save file as it is on disk now; "" when there is none to keep.
  static std::string KeepDamagedCopy(const std::string& why,
                                     engine::LogLevel level = engine::LogLevel::Warning);

  // Save files this process has flushed to disk and renamed into place (document writes and the
  // legacy rename's write-back): what each save costs. Tests and benchmarks take differences.
  static std::uint64_t DurableWrites();
};

}  // namespace Tallowmere::SaveServices
