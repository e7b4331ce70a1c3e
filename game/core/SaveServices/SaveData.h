#pragma once
// The save document in memory: one record per manager, keyed by the manager's full type name,
// in the order the managers registered. The records are the managers' own objects.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/SaveServices/IState.h"

namespace Tallowmere::SaveServices {

class StateDictionary {
 public:
  using Entry = std::pair<std::string, std::shared_ptr<IState>>;

  std::shared_ptr<IState> Find(std::string_view key) const {
    for (const auto& [k, v] : entries_)
      if (k == key) return v;
    return nullptr;
  }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // Replaces the record in place when the key exists, else appends it.
  void Set(std::string key, std::shared_ptr<IState> state) {
    for (auto& [k, v] : entries_)
      if (k == key) {
        v = std::move(state);
        return;
      }
    entries_.emplace_back(std::move(key), std::move(state));
  }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

class SaveData {
 public:
  StateDictionary States;
};

}  // namespace Tallowmere::SaveServices
