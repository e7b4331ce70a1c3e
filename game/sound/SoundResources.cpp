/*
 * One constant table ties each sound type to its printable name and its file name, and the lookups
 * here read from it. Packaged turns the table into a SoundResources by loading the clips, after
 * which GetClip searches only the object's own assets list and no longer the table.
 */
#include "game/sound/SoundResources.h"

#include <utility>

namespace {
// A row's name and file may differ: OtherHorse plays "whinny" and Fountain plays "water". The
// views point at string literals, so they stay valid for the whole run and can be returned without
// copying.
struct Entry {
  SoundType type;
  std::string_view name;
  std::string_view file;
};
// Types that share a sound share its file (three car engines, the two hay landings...).
constexpr Entry kEntries[] = {
    {SoundType::BackMusic, "BackMusic", "music"},
    {SoundType::Fireworks, "Fireworks", "fireworks"},
    {SoundType::Ground, "Ground", "ground"},
    {SoundType::Jump, "Jump", "jump"},
    {SoundType::Cactus, "Cactus", "cactus"},
    {SoundType::Dirt, "Dirt", "dirt"},
    {SoundType::Explosion, "Explosion", "explosion"},
    {SoundType::Glass, "Glass", "glass"},
    {SoundType::HayInside, "HayInside", "hay"},
    {SoundType::HayOutside, "HayOutside", "hay_out"},
    {SoundType::Hit_Man, "Hit_Man", "hit_man"},
    {SoundType::Key, "Key", "key"},
    {SoundType::Money, "Money", "money"},
    {SoundType::OtherHorse, "OtherHorse", "whinny"},
    {SoundType::WagonRide, "WagonRide", "wagon"},
    {SoundType::MillScream, "MillScream", "mill_scream"},
    {SoundType::Finish, "Finish", "fanfare"},
    {SoundType::Camera, "Camera", "shutter"},
    {SoundType::Timer, "Timer", "timer_tick"},
    {SoundType::ExtraLive, "ExtraLive", "extra_life"},
    {SoundType::Defeat, "Defeat", "defeat"},
    {SoundType::Chest_Money, "Chest_Money", "chest_money"},
    {SoundType::Chest_Skin, "Chest_Skin", "chest_skin"},
    {SoundType::Shop_Buy, "Shop_Buy", "shop_buy"},
    {SoundType::New_Skin, "New_Skin", "new_skin"},
    {SoundType::UI_Click, "UI_Click", "ui_click"},
    {SoundType::RouletteLoop, "RouletteLoop", "roulette"},
    {SoundType::AmbientCity, "AmbientCity", "city"},
    {SoundType::BikeCyclistMove, "BikeCyclistMove", "bike"},
    {SoundType::BikeFall, "BikeFall", "bike_fall"},
    {SoundType::CarEngine1, "CarEngine1", "engine1"},
    {SoundType::CarEngine2, "CarEngine2", "engine2"},
    {SoundType::CarEngine3, "CarEngine3", "engine3"},
    {SoundType::CarHonk, "CarHonk", "honk"},
    {SoundType::ChildVoice, "ChildVoice", "child"},
    {SoundType::DogBarking, "DogBarking", "bark"},
    {SoundType::FallingCanalization, "FallingCanalization", "manhole"},
    {SoundType::TurtlesArcade, "TurtlesArcade", "arcade"},
    {SoundType::FerrisWheel, "FerrisWheel", "ferris"},
    {SoundType::Fountain, "Fountain", "water"},
    {SoundType::Hydrant, "Hydrant", "hydrant"},
    {SoundType::LeavesIn, "LeavesIn", "leaves_in"},
    {SoundType::LeavesOut, "LeavesOut", "leaves_out"},
    {SoundType::PigeonsIdle, "PigeonsIdle", "coo"},
    {SoundType::PigeonsFlyAway, "PigeonsFlyAway", "flutter"},
    {SoundType::River, "River", "river"},
    {SoundType::ShoppingCartMove, "ShoppingCartMove", "cart_roll"},
    {SoundType::ShoppingCartOut, "ShoppingCartOut", "cart_crash"},
    {SoundType::ShoppingIn, "ShoppingIn", "shop_bell"},
    {SoundType::SkippingRope, "SkippingRope", "rope"},
    {SoundType::Taxi, "Taxi", "taxi"},
    {SoundType::TrafficLight, "TrafficLight", "traffic_light"},
    {SoundType::Electricity, "Electricity", "electric"},
};

// A linear search in which the first matching row wins. Null means the type has no row, and both
// callers turn that into an empty view.
const Entry* Find(SoundType t) {
  for (const Entry& e : kEntries)
    if (e.type == t) return &e;
  return nullptr;
}
}  // namespace

std::string_view SoundTypeName(SoundType type) {
  const Entry* e = Find(type);
  return e ? e->name : std::string_view{};
}

std::string_view SoundFileName(SoundType type) {
  const Entry* e = Find(type);
  return e ? e->file : std::string_view{};
}

const std::vector<SoundType>& AllSoundTypes() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. The order is that of the table rows, so a new row belongs at the place its value has in
  // the enumeration.
  static const std::vector<SoundType> all = [] {
    std::vector<SoundType> v;
    for (const Entry& e : kEntries) v.push_back(e.type);
    return v;
  }();
  return all;
}

// The search ends at the first entry of the type even if its clip is null; a later entry with a
// clip is not tried. Callers therefore have to accept null.
std::shared_ptr<engine::AudioClip> SoundResources::GetClip(SoundType name) const {
  for (const SFX& s : assets)
    if (s.name == name) return s.clip;
  return nullptr;
}

SoundResources SoundResources::Packaged(const std::string& assetsDir) {
  SoundResources r;
  // Clips loaded so far, by file name, for this call only. Rows naming the same file end up
  // sharing one clip object, while a second call to Packaged loads everything anew.
  std::vector<std::pair<std::string_view, std::shared_ptr<engine::AudioClip>>> loaded;
  for (const Entry& e : kEntries) {
    std::shared_ptr<engine::AudioClip> clip;
    for (const auto& [file, c] : loaded)
      if (file == e.file) clip = c;
    // Null here means either that the file is new or that an earlier load of it gave null; in the
    // second case the load is tried again.
    if (!clip) {
      clip = engine::AudioClip::FromAssets(assetsDir, std::string(e.file));
      loaded.emplace_back(e.file, clip);
    }
    // The entry is added even when its clip is null, so the type stays in the list and GetClip
    // returns null for it.
    r.assets.push_back({std::string(e.name), e.type, clip});
  }
  return r;
}
