#pragma once
// The sound table: which clip each sound type plays. Several entries may share a type; the
// first one wins.
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "game/sound/SoundType.h"

struct SFX {
  std::string inspectorName;
  SoundType name = SoundType::BackMusic;
  std::shared_ptr<engine::AudioClip> clip;
};

class SoundResources {
 public:
  std::vector<SFX> assets;
  // The clip of the first entry for `name`; null when there is none.
  std::shared_ptr<engine::AudioClip> GetClip(SoundType name) const;
  // The packaged table: every sound type with its synthesised clip in <assets>/sounds.
  static SoundResources Packaged(const std::string& assetsDir);
};

// The enumeration member's name ("Timer"); "" for a value that is not a member.
std::string_view SoundTypeName(SoundType type);
// The packaged sound file (without extension) of a type.
std::string_view SoundFileName(SoundType type);
// Every member, in value order.
const std::vector<SoundType>& AllSoundTypes();
