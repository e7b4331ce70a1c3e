#pragma once
// The record types the save file can hold, by their full type names: how to make, read and
// write each. Only records listed here survive a load (an unknown "$type" loses its entry).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/TypeName.h"
#include "game/core/JsonFields.h"
#include "game/core/SaveServices/IState.h"

namespace Tallowmere::SaveServices {

class StateTypeRegistry {
 public:
  struct Entry {
    std::string typeName;  // "Managers.LevelsSystem.LevelManagerState"
    std::type_index type;
    std::function<std::shared_ptr<IState>()> create;
    std::function<void(const Utilities::Json::ordered_json&, IState&,
                       Utilities::Json::ReadContext&)>
        read;
    std::function<void(const IState&, Utilities::Json::ordered_json&)> write;
  };

  template <Utilities::Json::Record T>
  void Add() {
    static_assert(std::is_base_of_v<IState, T>, "saved records implement IState");
    if (FindByType(typeid(T))) return;
    entries_.push_back(Entry{
        engine::FullTypeName<T>(),
        typeid(T),
        [] { return std::make_shared<T>(); },
        [](const Utilities::Json::ordered_json& j, IState& s, Utilities::Json::ReadContext& ctx) {
          Utilities::Json::ReadFields(j, static_cast<T&>(s), ctx);
        },
        [](const IState& s, Utilities::Json::ordered_json& out) {
          Utilities::Json::WriteFields(static_cast<const T&>(s), out);
        },
    });
  }

  const Entry* FindByName(std::string_view typeName) const {
    for (const auto& e : entries_)
      if (e.typeName == typeName) return &e;
    return nullptr;
  }
  const Entry* FindByType(std::type_index type) const {
    for (const auto& e : entries_)
      if (e.type == type) return &e;
    return nullptr;
  }
  const std::vector<Entry>& entries() const { return entries_; }

  // Every record type of the game.
  static const StateTypeRegistry& Known();

 private:
  std::vector<Entry> entries_;
};

}  // namespace Tallowmere::SaveServices
