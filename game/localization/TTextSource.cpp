/*
 * Loads an XML table into a list of key and text pairs for one language at a time, with a hash map
 * from each key to its position in that list. Lookups call Init first, which loads on first use
 * and afterwards returns at once. A key has several parts when the table's rows carry attributes
 * that are not language codes. ChangeLanguage reloads before it raises its event, so listeners
 * that look their texts up again read the reloaded table.
 */
#include "game/localization/TTextSource.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include <fmt/format.h>
#include <pugixml.hpp>

#include "engine/core/AssetNames.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace TTools {

std::string TTextSource::Key::ToString() const {
  if (_allKeys.empty()) return "";
  std::string out = "[" + _allKeys.front() + "]";
  for (size_t i = 1; i < _allKeys.size(); ++i) out += ", " + _allKeys[i];
  return out;
}

// Part order counts, since the running hash is multiplied by 31 before each part is added: one
// part with hash h gives 19 * 31 + h = 589 + h. Unsigned arithmetic wraps on overflow.
std::size_t TTextSource::Key::EqualityComparer::operator()(const Key& k) const {
  std::uint32_t hash = 19;
  for (const auto& part : k._allKeys)
    hash = hash * 31u + static_cast<std::uint32_t>(std::hash<std::string>{}(part));
  return hash;
}

TTextSource::TTextSource() : _SystemLanguagesToCodes{{"en", "EN"}, {"ru", "RU"}} {}

bool TTextSource::IsLanguageCode(std::string_view name) const {
  return std::any_of(_SystemLanguagesToCodes.begin(), _SystemLanguagesToCodes.end(),
                     [&](const auto& pair) { return pair.second == name; });
}

// An empty result means the name was refused; Init tests for it before reading. Directory "a" and
// resource "Localization" give "a/localization/Localization.xml".
std::string TTextSource::ResourcePath(const std::string& assetsDir, const std::string& resource) {
  if (!engine::IsPlainAssetName(resource)) return "";
  return assetsDir + "/localization/" + resource + ".xml";
}

void TTextSource::Init(bool forced) {
  if (inited && !forced) return;
  if (runtimeLanguageDefinition) {
    std::string system = engine().platform().systemLanguage();
    // Lowered to match the map's keys: "RU" becomes "ru" and selects "RU", while "de" is not in
    // the map and selects the default.
    for (char& c : system) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto it = _SystemLanguagesToCodes.find(system);
    language = it != _SystemLanguagesToCodes.end() ? it->second : DEFAULT_LANGUAGE_CODE;
  }
  // Cleared before the path is checked, so a failed reload drops the old texts as well.
  entries_.clear();
  dictionary_.clear();
  languageCodes.clear();
  extraKeys.clear();
  // A table that cannot be read stays empty (every lookup then reports its key missing) rather
  // than being read again on every lookup.
  inited = true;

  const std::string path = ResourcePath(engine().platform().assetsPath(), resource);
  if (path.empty()) {
    engine::Log::Error(fmt::format("[Localization] Invalid text resource name: \"{}\"", resource));
    return;
  }
  std::string text;
  if (!engine::ReadFile(path, text)) {
    engine::Log::Error(fmt::format("[Localization] Text resource not found: {}", path));
    return;
  }
  Load(text);
}

void TTextSource::Load(const std::string& text) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    engine::Log::Error(fmt::format("[Localization] Cannot read text resource {}: {} at byte {}",
                                   resource, parsed.description(), parsed.offset));
    return;
  }
  const pugi::xml_node root = doc.document_element();
  const pugi::xml_node first =
      root.find_child([](pugi::xml_node n) { return n.type() == pugi::node_element; });
  // The first element defines the columns for the whole table. Attributes EN, RU and group there
  // give two languages and one extra key part; an attribute that appears only in later rows is
  // ignored.
  for (pugi::xml_attribute a = first.first_attribute(); a; a = a.next_attribute()) {
    if (IsLanguageCode(a.name()))
      languageCodes.emplace_back(a.name());
    else
      extraKeys.emplace_back(a.name());
  }
  if (language.empty() ||
      std::find(languageCodes.begin(), languageCodes.end(), language) == languageCodes.end())
    language = DEFAULT_LANGUAGE_CODE;

  // Counting first lets both containers reserve once. Duplicates make the count an upper limit.
  size_t selected = 0;
  for (pugi::xml_node n : root.children())
    if (n.type() == pugi::node_element && n.attribute(language.c_str())) ++selected;
  entries_.reserve(selected);
  dictionary_.reserve(selected);

  for (pugi::xml_node n : root.children()) {
    if (n.type() != pugi::node_element) continue;
    const pugi::xml_attribute own = n.attribute(language.c_str());
    // A row without the language's attribute is left out entirely, whereas one with an empty value
    // stays and takes the default language's text below.
    if (!own) continue;
    std::vector<std::string> parts{n.name()};
    // A row that lacks an extra attribute still gets an empty part, so keys in one table all have
    // the same length.
    for (const auto& extra : extraKeys) parts.emplace_back(n.attribute(extra.c_str()).value());
    std::string value = own.value();
    if (value.empty()) value = n.attribute(DEFAULT_LANGUAGE_CODE).value();
    Key key(std::move(parts));
    // The first row with a given key wins.
    if (dictionary_.contains(key)) {
      engine::Log::Info("В словаре локализации есть дубликаты! Они будут пропущены.");
      continue;
    }
    // The size before the append is the new entry's index: 0 for the first row kept. The map
    // therefore has to be filled before the list grows.
    dictionary_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
  }
}

// Parts must come in the order Load used: the element name, then the extra attributes as the first
// row lists them. A missing key is logged and gives an empty string.
std::string TTextSource::GetLocalText(const std::string& key,
                                      const std::vector<std::string>& moreKeys) {
  Init(false);
  Key k = [&] {
    if (moreKeys.empty()) return Key(key);
    std::vector<std::string> parts{key};
    parts.insert(parts.end(), moreKeys.begin(), moreKeys.end());
    return Key(std::move(parts));
  }();
  if (auto it = dictionary_.find(k); it != dictionary_.end()) return entries_[it->second].second;
  engine::Log::Error("Не найден ключ локализации: " + k.ToString());
  return "";
}

// Indexes follow file order among the rows kept for the current language, so the same index can
// mean another key after a reload. One out of range gives an empty string without a log entry.
std::string TTextSource::GetLocalText(int index) {
  Init(false);
  if (index < 0 || index >= KeysTotal()) return "";
  return entries_[static_cast<size_t>(index)].second;
}

void TTextSource::ChangeLanguage(const std::string& other) {
  if (std::find(languageCodes.begin(), languageCodes.end(), other) == languageCodes.end())
    engine::Log::Info("Язык сменён на неизвестый, будет использован язык по умолчанию.");
  language = other;
  // Without this reset, Init(false) would return early and keep the loaded table.
  inited = false;
  Init(false);
  LanguageChanged.Raise();
}

}  // namespace TTools
