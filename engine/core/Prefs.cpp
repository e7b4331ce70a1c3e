/*
 * Keeps two maps in memory, one of ints and one of strings, and mirrors them to a single JSON
 * file. The constructor loads once; after that reads are answered from the maps alone, and a
 * change rewrites the whole file through Save. Loading is all or nothing: both maps are filled
 * from a good file, or both stay empty and the bad file is moved out of the way.
 */
#include "engine/core/Prefs.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonDepth.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace engine {
namespace {

// A stored integer: a whole number that fits an int. Anything else (a fraction, a number out of
// range, true) is damage, like a value of the wrong type; converting it would be undefined or
// silently wrap.
int StoredInt(const nlohmann::json& v) {
  constexpr std::int64_t kMin = std::numeric_limits<int>::min();
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  // Tested first because is_number_integer also holds for unsigned values. Read as a signed 64-bit
  // number, 18446744073709551615 would turn into -1 and pass the range check below.
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax))
      return static_cast<int>(v.get<std::uint64_t>());
  } else if (v.is_number_integer()) {
    const std::int64_t n = v.get<std::int64_t>();
    if (n >= kMin && n <= kMax) return static_cast<int>(n);
  } else if (v.is_number_float()) {
    const double d = v.get<double>();
    // A whole number written as a float is accepted: 3.0 gives 3, while 2.5 and 3e9 fall through
    // to the throw. Both int limits are exact as doubles, so the cast never sees a value out of
    // range.
    if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(kMin) &&
        d <= static_cast<double>(kMax))
      return static_cast<int>(d);
  }
  throw std::runtime_error("not an int");
}

}  // namespace

Prefs::Prefs(std::string path) : path_(std::move(path)) {
  Load();
}

void Prefs::Load() {
  RemoveStaleTempFiles(path_);
  std::string text;
  // A pipe, a device or a file of many megabytes is no preferences file: refused unread.
  const ReadResult read = ReadFileBounded(path_, text, kMaxDataFileBytes);
  if (read.status == ReadStatus::Missing) return;
  std::string why = read.error;
  if (read.ok()) {
    try {
      // Before the parser, which recurses once per level of nesting.
      if (auto at = JsonTooDeepAt(text))
        throw std::runtime_error(fmt::format("nested too deeply at byte {}", *at));
      auto doc = nlohmann::json::parse(text);
      if (!doc.is_object()) throw std::runtime_error("not an object");
      // Filled apart from the members, so a bad entry halfway through throws before either member
      // has changed.
      std::map<std::string, int> ints;
      std::map<std::string, std::string> strings;
      if (auto it = doc.find("ints"); it != doc.end())
        for (auto& [k, v] : it->items()) ints[k] = StoredInt(v);
      if (auto it = doc.find("strings"); it != doc.end())
        for (auto& [k, v] : it->items()) strings[k] = v.get<std::string>();
      ints_ = std::move(ints);
      strings_ = std::move(strings);
      return;
    } catch (const std::exception& e) {
      why = e.what();
    }
  }
  // Moved before anything can call Save, which would otherwise replace the damaged file with the
  // nearly empty maps.
  std::string aside = MoveAside(path_);
  Log::Warning(fmt::format("Preferences file {} is damaged ({}); using defaults. Kept it as {}",
                           path_, why, aside.empty() ? std::string("(could not move it)") : aside));
}

bool Prefs::Save() {
  nlohmann::json doc = {{"ints", ints_}, {"strings", strings_}};
  std::string err = WriteFileAtomically(path_, doc.dump(2) + "\n");
  if (!err.empty()) {
    Log::Error("Preferences not saved: " + err);
    return false;
  }
  return true;
}

int Prefs::GetInt(const std::string& key, int fallback) const {
  auto it = ints_.find(key);
  return it == ints_.end() ? fallback : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
  // The new value stays in memory even if Save fails; the next successful save writes it along
  // with the rest.
  ints_[key] = value;
  Save();
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
  auto it = strings_.find(key);
  return it == strings_.end() ? fallback : it->second;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  strings_[key] = value;
  Save();
}

bool Prefs::HasKey(const std::string& key) const {
  return ints_.count(key) != 0 || strings_.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
  // Added rather than joined with ||, which would skip the second erase when the first one hit. A
  // key in neither map causes no write.
  if (ints_.erase(key) + strings_.erase(key) > 0) Save();
}

void Prefs::DeleteAll() {
  ints_.clear();
  strings_.clear();
  Save();
}

}  // namespace engine
