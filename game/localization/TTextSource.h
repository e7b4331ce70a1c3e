#pragma once
// The text table: loads a packaged XML resource of texts (one element per key, one attribute per
// language), picks the language from the system language and answers lookups by key.
//
//   <Localization>
//     <level_value_text EN="Level {0}" RU="Уровень {0}"/>
//   </Localization>
//
// The first entry's attributes name the columns: language codes ("EN", "RU") and, rarely, extra
// key parts. Resources live in assets/localization/<resource>.xml.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace TTools {

class TTextSource : public engine::Component {
 public:
  static constexpr const char* DEFAULT_LANGUAGE_CODE = "EN";

  // A table key: the entry's name, then the values of its extra attributes.
  class Key {
   public:
    Key() = default;
    Key(std::string name) : _allKeys{std::move(name)} {}  // NOLINT(google-explicit-constructor)
    Key(const char* name) : _allKeys{name} {}             // NOLINT(google-explicit-constructor)
    Key(std::vector<std::string> parts)                   // NOLINT(google-explicit-constructor)
        : _allKeys(std::move(parts)) {}
    operator const std::vector<std::string>&() const {  // NOLINT(google-explicit-constructor)
      return _allKeys;
    }
    const std::vector<std::string>& parts() const { return _allKeys; }
    // "" for no parts, else "[first]" then ", part" for each further part.
    std::string ToString() const;

    struct EqualityComparer {
      bool operator()(const Key& a, const Key& b) const { return a._allKeys == b._allKeys; }
      // 19, then hash x 31 + the part's hash for each part, in 32 bits.
      std::size_t operator()(const Key& k) const;
    };

   private:
    std::vector<std::string> _allKeys;
  };

  TTextSource();

  // Name of the packaged text resource (a plain file name without extension).
  std::string resource;
  // Take the language from the system language at every load.
  bool runtimeLanguageDefinition = true;
  std::string language;
  std::vector<std::string> languageCodes;
  std::vector<std::string> extraKeys;
  bool inited = false;

  int KeysTotal() const { return static_cast<int>(entries_.size()); }

  // Loads the table unless it is loaded already (or forced).
  void Init(bool forced = false);
  // The text of `key` (followed by `moreKeys` when given), or "" with an error log.
  std::string GetLocalText(const std::string& key, const std::vector<std::string>& moreKeys = {});
  // The text of the entry at `index` in file order, or "" when out of range.
  std::string GetLocalText(int index);
  // Reloads in `other` and then raises LanguageChanged, so labels on screen follow.
  void ChangeLanguage(const std::string& other);
  engine::Event<> LanguageChanged;

  // The file a resource name stands for, or "" when the name could leave assets/localization.
  static std::string ResourcePath(const std::string& assetsDir, const std::string& resource);

 protected:
  // The engine's system language ("en", "ru") to the table's language code.
  std::map<std::string, std::string> _SystemLanguagesToCodes;

 private:
  bool IsLanguageCode(std::string_view name) const;
  void Load(const std::string& text);

  std::vector<std::pair<Key, std::string>> entries_;
  std::unordered_map<Key, std::size_t, Key::EqualityComparer, Key::EqualityComparer> dictionary_;
};

}  // namespace TTools
