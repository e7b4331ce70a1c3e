/*
 * Gives each look a fixed number and, in a separate table, a name. The number is what a save
 * holds; the EnumNames specialization pairs it with a spelling for the JSON helpers, and SkinName
 * walks the same table to make log text. The enum and the table are kept in step by hand: a member
 * without a row still compiles, but SkinName then shows it as a bare number.
 */
#pragma once
// The horse (or rider) looks. Saved as numbers, so the values bind exactly.
#include <cstdint>
#include <string>

#include "game/core/JsonFields.h"

namespace Managers::ShopManager {

// Give a new look an unused number and leave the others alone: renumbering or reusing one would
// turn a saved look into another. The values have gaps (23 is followed by 200), so they cannot
// serve as array indexes or be walked by counting.
enum class Skin : std::int32_t {
  Default = 0,
  BlackWhite = 1,
  Bone = 2,
  Deer = 3,
  Donkey = 4,
  Zebra = 5,
  Knight = 6,
  Pony = 7,
  Troya = 8,
  Pig = 9,
  Kangaroo = 10,
  Sheep = 11,
  PinkPony = 12,
  Unicorn = 13,
  Pixel = 14,
  Lion = 15,
  Pegasus = 16,
  Centaur = 17,
  Giraffe = 18,
  Dragon = 19,
  Trex = 20,
  Chinese = 21,
  RockingHorse = 22,
  Chess = 23,
  Farmer1_Humanoid = 200,
  Farmer2_Humanoid = 201,
  Sage_Humanoid = 202,
  Female_Humanoid = 203,
  Pirate_Humanoid = 204,
  Business_Humanoid = 205,
  Jinx_Humanoid = 206,
  Naruto_Humanoid = 207,
  Jedi_Humanoid = 208,
  LadyCat_Humanoid = 209,
  // Listed between 209 and 210 but the largest value of all, so neither the last member nor the
  // listing order tells the highest number.
  CyborgMan_Humanoid = 2095,
  WonderWoman_Humanoid = 210,
  Punk_Humanoid = 211,
  Knight_Humanoid = 212,
  Scientist_Humanoid = 213,
  Cat_Humanoid = 214,
  Skater_Humanoid = 215,
  Enchantress_Humanoid = 216,
  SuperWoman_Humanoid = 217,
  Vampire_Humanoid = 218,
  CyborgWoman_Humanoid = 219,
  Necromancer_Humanoid = 220,
  Zombie_Humanoid = 221,
  Alien_Humanoid = 222,
};

}  // namespace Managers::ShopManager

template <>
struct Utilities::Json::EnumNames<Managers::ShopManager::Skin> {
  using S = Managers::ShopManager::Skin;
  static constexpr bool kAvailable = true;
  // One row for each member above. The strings repeat the member names letter for letter; a
  // renamed member needs its row looked at too.
  static constexpr EnumName<S> kNames[] = {
      {"Default", S::Default},
      {"BlackWhite", S::BlackWhite},
      {"Bone", S::Bone},
      {"Deer", S::Deer},
      {"Donkey", S::Donkey},
      {"Zebra", S::Zebra},
      {"Knight", S::Knight},
      {"Pony", S::Pony},
      {"Troya", S::Troya},
      {"Pig", S::Pig},
      {"Kangaroo", S::Kangaroo},
      {"Sheep", S::Sheep},
      {"PinkPony", S::PinkPony},
      {"Unicorn", S::Unicorn},
      {"Pixel", S::Pixel},
      {"Lion", S::Lion},
      {"Pegasus", S::Pegasus},
      {"Centaur", S::Centaur},
      {"Giraffe", S::Giraffe},
      {"Dragon", S::Dragon},
      {"Trex", S::Trex},
      {"Chinese", S::Chinese},
      {"RockingHorse", S::RockingHorse},
      {"Chess", S::Chess},
      {"Farmer1_Humanoid", S::Farmer1_Humanoid},
      {"Farmer2_Humanoid", S::Farmer2_Humanoid},
      {"Sage_Humanoid", S::Sage_Humanoid},
      {"Female_Humanoid", S::Female_Humanoid},
      {"Pirate_Humanoid", S::Pirate_Humanoid},
      {"Business_Humanoid", S::Business_Humanoid},
      {"Jinx_Humanoid", S::Jinx_Humanoid},
      {"Naruto_Humanoid", S::Naruto_Humanoid},
      {"Jedi_Humanoid", S::Jedi_Humanoid},
      {"LadyCat_Humanoid", S::LadyCat_Humanoid},
      {"CyborgMan_Humanoid", S::CyborgMan_Humanoid},
      {"WonderWoman_Humanoid", S::WonderWoman_Humanoid},
      {"Punk_Humanoid", S::Punk_Humanoid},
      {"Knight_Humanoid", S::Knight_Humanoid},
      {"Scientist_Humanoid", S::Scientist_Humanoid},
      {"Cat_Humanoid", S::Cat_Humanoid},
      {"Skater_Humanoid", S::Skater_Humanoid},
      {"Enchantress_Humanoid", S::Enchantress_Humanoid},
      {"SuperWoman_Humanoid", S::SuperWoman_Humanoid},
      {"Vampire_Humanoid", S::Vampire_Humanoid},
      {"CyborgWoman_Humanoid", S::CyborgWoman_Humanoid},
      {"Necromancer_Humanoid", S::Necromancer_Humanoid},
      {"Zombie_Humanoid", S::Zombie_Humanoid},
      {"Alien_Humanoid", S::Alien_Humanoid},
  };
};

namespace Managers::ShopManager {

// "Zebra (5)" for logs; a value with no member shows its number alone.
inline std::string SkinName(Skin skin) {
  const auto value = std::to_string(static_cast<std::int32_t>(skin));
  // A linear search is enough for a table this short, and the first row with the value wins.
  for (const auto& n : Utilities::Json::EnumNames<Skin>::kNames)
    if (n.value == skin) return std::string(n.name) + " (" + value + ")";
  // Reached by a number cast to Skin that has no row: 24 gives "24".
  return value;
}

}  // namespace Managers::ShopManager
