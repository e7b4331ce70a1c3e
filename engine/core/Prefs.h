#pragma once
// Integer and string preferences kept in prefs.json in the data folder. Every change is written
// at once and atomically; a damaged file is kept aside and the defaults are used, with a warning.
#include <map>
#include <string>

namespace engine {

class Prefs {
 public:
  explicit Prefs(std::string path);

  int GetInt(const std::string& key, int fallback = 0) const;
  void SetInt(const std::string& key, int value);
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  bool Save();

  const std::string& path() const { return path_; }

 private:
  void Load();

  std::string path_;
  std::map<std::string, int> ints_;
  std::map<std::string, std::string> strings_;
};

}  // namespace engine
