/*
 * Loads and replaces the save file, leaving the conversion between text and records to
 * SaveDocument. A load reads the text under a size limit, applies the legacy renames, parses the
 * result and logs its problems before deciding what to keep aside. A save turns the records into
 * text and writes it in one atomic step. The overloads without a path supply PathJson() and pass
 * the work on, and the calls share one count of durable writes.
 */
#include "game/core/SaveServices/LocalSaveProvider.h"

#include <filesystem>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "game/core/SaveServices/SaveDocument.h"

namespace Tallowmere::SaveServices {
namespace {

constexpr const char* kTag = "[SaveSystem] ";

// Returned by reference, so that the places that add to it and DurableWrites() use one counter.
std::uint64_t& DurableWriteCount() {
  static std::uint64_t count = 0;  // main thread only, like every save
  return count;
}

// True for an empty string as well, where the search finds nothing either.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// So many located problems that listing each would bury the log: a count stands for the rest.
constexpr size_t kProblemsLogged = 20;

// Keeps what could not be read where the player (or support) can find it again.
void MoveAsideAndLog(const std::string& path, const std::string& why) {
  const std::string aside = engine::MoveAside(path);
  if (aside.empty())
    engine::Log::Error(
        fmt::format("{}{}; it could not be moved aside, it will be replaced", kTag, why));
  else
    engine::Log::Warning(
        fmt::format("{}{}; the file was moved to {}; starting a fresh save", kTag, why, aside));
}

}  // namespace

std::string LocalSaveProvider::PathJson() {
  return engine::Engine::Get().platform().persistentDataPath() + "/" + kFileName;
}

std::unique_ptr<SaveData> LocalSaveProvider::LoadSave(const StateTypeRegistry& types,
                                                      std::string* keptAside) {
  return LoadSave(PathJson(), types, keptAside);
}

std::unique_ptr<SaveData> LocalSaveProvider::LoadSave(const std::string& path,
                                                      const StateTypeRegistry& types,
                                                      std::string* keptAside) {
  engine::RemoveStaleTempFiles(path);
  std::string text;
  // A pipe, a device or a file of many megabytes is no save the game wrote: refused unread.
  const engine::ReadResult read = engine::ReadFileBounded(path, text, engine::kMaxDataFileBytes);
  // No file is the normal state of a first start, so this path logs nothing.
  if (read.status == engine::ReadStatus::Missing) return nullptr;
  if (!read.ok()) {
    MoveAsideAndLog(path, read.error);
    return nullptr;
  }
  // A blank file has nothing worth keeping, so it is left in place rather than moved aside.
  if (IsBlank(text)) {
    engine::Log::Warning(fmt::format("{}{} is empty; starting a fresh save", kTag, path));
    return nullptr;
  }
  // Copied before the renames edit `text` in place, so that a copy kept aside further down holds
  // what was read and not the converted text.
  const std::string original = text;
  if (ApplyLegacyRenames(text)) {
    // A failed write-back does not end the load: parsing goes on with the renamed text in memory.
    if (std::string error = engine::WriteFileAtomically(path, text); !error.empty())
      engine::Log::Error(fmt::format("{}Renamed records not written back: {}", kTag, error));
    else
      ++DurableWriteCount();
  }
  ParsedSave parsed = ParseSaveDocument(text, types, kFileName);
  // With 25 problems, 20 are listed and one more line reports the other 5.
  for (size_t i = 0; i < parsed.problems.size() && i < kProblemsLogged; ++i)
    engine::Log::Warning(kTag + parsed.problems[i]);
  if (parsed.problems.size() > kProblemsLogged)
    engine::Log::Warning(fmt::format("{}{} more problems in {}", kTag,
                                     parsed.problems.size() - kProblemsLogged, kFileName));
  if (!parsed.data) {
    MoveAsideAndLog(path, fmt::format("{} is damaged ({})", path, parsed.failure));
    return nullptr;
  }
  // Something fell back to its default: keep the old file first, so nothing is thrown away
  // unseen when the repaired document replaces it.
  if (parsed.droppedEntries > 0 || !parsed.problems.empty()) {
    std::string aside =
        KeepDamagedCopy(path, original,
                        fmt::format("{} is damaged in part ({} record(s) lost, {} problem(s))",
                                    path, parsed.droppedEntries, parsed.problems.size()));
    // Set on this path only; after any other outcome the caller's string keeps what it held. It
    // becomes empty when the file could be neither copied nor moved.
    if (keptAside) *keptAside = std::move(aside);
  }
  return std::move(parsed.data);
}

std::string LocalSaveProvider::KeepDamagedCopy(const std::string& path, std::string_view contents,
                                               const std::string& why, engine::LogLevel level) {
  std::string aside = engine::CopyAside(path, contents);
  // After this fallback nothing stands at `path` until the next save writes it.
  if (aside.empty()) aside = engine::MoveAside(path);  // no room for a copy: a rename needs none
  if (aside.empty())
    engine::Log::Error(fmt::format("{}{}; the old file could not be kept aside", kTag, why));
  else
    engine::Log::Write(level, fmt::format("{}{}; the old file was kept as {}", kTag, why, aside));
  return aside;
}

std::string LocalSaveProvider::KeepDamagedCopy(const std::string& why, engine::LogLevel level) {
  const std::string path = PathJson();
  std::string text;
  // Without a readable file there is nothing to copy, but `why` still reaches the log.
  if (!engine::ReadFileBounded(path, text, engine::kMaxDataFileBytes).ok()) {
    engine::Log::Write(level, kTag + why);
    return {};
  }
  return KeepDamagedCopy(path, text, why, level);
}

bool LocalSaveProvider::SaveObjectToJson(const SaveData& saveData, const StateTypeRegistry& types) {
  // Leaves `flush` at its default of true, so a save that succeeds here counts as durable.
  return SaveObjectToJson(PathJson(), saveData, types);
}

bool LocalSaveProvider::SaveObjectToJson(const std::string& path, const SaveData& saveData,
                                         const StateTypeRegistry& types, bool flush) {
  std::vector<std::string> problems;
  const std::string text = WriteSaveDocument(saveData, types, &problems);
  // A record that cannot be written is logged and does not stop the save: the other records still
  // go to the file.
  for (const auto& problem : problems) engine::Log::Error(kTag + problem);
  if (std::string error = engine::WriteFileAtomically(path, text, flush); !error.empty()) {
    engine::Log::Error(fmt::format(
        "{}The game could not be saved ({}); progress is kept in memory and saved again with "
        "the next change",
        kTag, error));
    return false;
  }
  // A write without a flush replaces the file too, but it is not counted as durable.
  if (flush) ++DurableWriteCount();
  return true;
}

std::uint64_t LocalSaveProvider::DurableWrites() {
  return DurableWriteCount();
}

void LocalSaveProvider::RemoveSaves() {
  std::error_code ec;
  // With an error_code this does not throw, and a file that does not exist is no error, so
  // removing twice logs nothing.
  std::filesystem::remove(PathJson(), ec);
  if (ec) engine::Log::Error(fmt::format("{}Cannot delete the save: {}", kTag, ec.message()));
}

}  // namespace Tallowmere::SaveServices
