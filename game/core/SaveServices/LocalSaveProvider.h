#pragma once
// The save file: the persistent data folder + "/SavesJson.json", UTF-8 without byte-order mark,
// replaced whole on every write (StateProvider writes at most once a frame). Failures are logged
// and never thrown: a file that cannot be read is moved aside (the log says where) so the
// player's progress is never silently lost, and a failed write leaves the previous file as it was.
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/SaveServices/SaveData.h"
#include "game/core/SaveServices/StateTypeRegistry.h"

namespace Tallowmere::SaveServices {

class LocalSaveProvider {
 public:
  static constexpr const char* kFileName = "SavesJson.json";

  // The running engine's data folder + "/SavesJson.json".
  static std::string PathJson();

  // Null when there is no file or nothing could be read from it.
  static std::unique_ptr<SaveData> LoadSave(const StateTypeRegistry& types);
  static std::unique_ptr<SaveData> LoadSave(const std::string& path,
                                            const StateTypeRegistry& types);
  // True when the file now holds `saveData`.
  static bool SaveObjectToJson(const SaveData& saveData, const StateTypeRegistry& types);
  static bool SaveObjectToJson(const std::string& path, const SaveData& saveData,
                               const StateTypeRegistry& types, bool flush = true);
  static void RemoveSaves();

  // Save files this process has flushed to disk and renamed into place (document writes and the
  // legacy rename's write-back): what each save costs. Tests and benchmarks take differences.
  static std::uint64_t DurableWrites();
};

}  // namespace Tallowmere::SaveServices
