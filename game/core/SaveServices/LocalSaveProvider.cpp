#include "game/core/SaveServices/LocalSaveProvider.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/core/SaveServices/SaveDocument.h"

namespace Tallowmere::SaveServices {
namespace {

constexpr const char* kTag = "[SaveSystem] ";

std::uint64_t& DurableWriteCount() {
  static std::uint64_t count = 0;  // main thread only, like every save
  return count;
}

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Keeps what could not be read where the player (or support) can find it again.
void MoveAsideAndLog(const std::string& path, const std::string& why) {
  const std::string aside = engine::MoveAside(path);
  if (aside.empty())
    engine::Log::Error(
        fmt::format("{}{} {}; it could not be moved aside, it will be replaced", kTag, path, why));
  else
    engine::Log::Warning(fmt::format("{}{} {}; the file was moved to {}", kTag, path, why, aside));
}

}  // namespace

std::string LocalSaveProvider::PathJson() {
  return engine::Engine::Get().platform().persistentDataPath() + "/" + kFileName;
}

std::unique_ptr<SaveData> LocalSaveProvider::LoadSave(const StateTypeRegistry& types) {
  return LoadSave(PathJson(), types);
}

std::unique_ptr<SaveData> LocalSaveProvider::LoadSave(const std::string& path,
                                                      const StateTypeRegistry& types) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return nullptr;
  std::string text;
  if (!engine::ReadFile(path, text)) {
    MoveAsideAndLog(path, "cannot be read");
    return nullptr;
  }
  if (IsBlank(text)) {
    engine::Log::Warning(fmt::format("{}{} is empty; starting a fresh save", kTag, path));
    return nullptr;
  }
  if (ApplyLegacyRenames(text)) {
    if (std::string error = engine::WriteFileAtomically(path, text); !error.empty())
      engine::Log::Error(fmt::format("{}Renamed records not written back: {}", kTag, error));
    else
      ++DurableWriteCount();
  }
  ParsedSave parsed = ParseSaveDocument(text, types, kFileName);
  for (const auto& problem : parsed.problems) engine::Log::Warning(kTag + problem);
  if (!parsed.data) {
    MoveAsideAndLog(path, "is damaged (" + parsed.failure + ")");
    return nullptr;
  }
  // Records were lost: keep the old file so nothing is thrown away unseen.
  if (parsed.droppedEntries > 0)
    MoveAsideAndLog(path, fmt::format("had {} unreadable record(s)", parsed.droppedEntries));
  return std::move(parsed.data);
}

bool LocalSaveProvider::SaveObjectToJson(const SaveData& saveData, const StateTypeRegistry& types) {
  return SaveObjectToJson(PathJson(), saveData, types);
}

bool LocalSaveProvider::SaveObjectToJson(const std::string& path, const SaveData& saveData,
                                         const StateTypeRegistry& types, bool flush) {
  std::vector<std::string> problems;
  const std::string text = WriteSaveDocument(saveData, types, &problems);
  for (const auto& problem : problems) engine::Log::Error(kTag + problem);
  if (std::string error = engine::WriteFileAtomically(path, text, flush); !error.empty()) {
    engine::Log::Error(fmt::format(
        "{}The game could not be saved ({}); progress is kept in memory and saved again with "
        "the next change",
        kTag, error));
    return false;
  }
  if (flush) ++DurableWriteCount();
  return true;
}

std::uint64_t LocalSaveProvider::DurableWrites() {
  return DurableWriteCount();
}

void LocalSaveProvider::RemoveSaves() {
  std::error_code ec;
  std::filesystem::remove(PathJson(), ec);
  if (ec) engine::Log::Error(fmt::format("{}Cannot delete the save: {}", kTag, ec.message()));
}

}  // namespace Tallowmere::SaveServices
