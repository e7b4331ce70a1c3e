#pragma once
// The one way the game plays sounds. One-shots mix on the manager's own audio source; every
// persistent (usually looping) sound type has its own source, a child of the manager made on
// first use and kept: stopping it mutes it, playing it again unmutes it where it is. The master
// volume follows the sound switch of the game settings.
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "engine/audio/AudioSource.h"
#include "game/core/Singleton.h"
#include "game/sound/SoundResources.h"
#include "game/sound/SoundType.h"

class SoundManager : public Utilities::Singleton<SoundManager> {
 public:
  // Null: the packaged table, loaded when the manager wakes.
  std::shared_ptr<SoundResources> resources;
  float defaultVolume = 1;
  // The background music plays from the first scene the loading manager brings on (levels,
  // menus); the start-up and loading screens before it are quiet.
  bool backMusicInLoadedScenes = true;

  void PlayOneShot(SoundType sound);
  void PlaySound(SoundType sound, bool loop, engine::Transform* position = nullptr);
  void StopSound(SoundType sound);
  void SmoothStopSound(SoundType sound, float duration);
  void StartBackMusic(const std::string& locationName = "");
  void StopBackMusic();
  void CheckSoundsEnable();
  bool IsBackMusicEnable() const { return _isBackMusicEnable; }

  // The persistent source of a type, null before its first play.
  engine::AudioSource* SourceOf(SoundType sound) const;
  engine::AudioSource* oneShotSource() const { return _oneShotAudioSource.Get(); }
  // One-shot requests so far (heard or not: a type without a clip is silent).
  int OneShotRequests(SoundType type) const {
    auto it = _oneShotRequests.find(type);
    return it == _oneShotRequests.end() ? 0 : it->second;
  }

  void Awake() override;

 private:
  engine::Routine SmoothDecreaseVolumeRoutine(engine::Handle<engine::AudioSource> source,
                                              float needVolume, float duration, float timeStep);
  SoundType _backMusicType = SoundType::BackMusic;
  std::vector<std::pair<SoundType, engine::Handle<engine::AudioSource>>> _typeSourceDictionary;
  engine::Handle<engine::AudioSource> _oneShotAudioSource;
  bool _isBackMusicEnable = false;
  std::map<SoundType, int> _oneShotRequests;
  std::map<SoundType, engine::RoutineId> _fades;
  engine::ScopedSubscription _settingsSubscription, _loadSubscription;
};

// A looping positional sound while the object is enabled.
class PlaySoundLooped : public engine::Component {
 public:
  SoundType sound = SoundType::BackMusic;
  void OnEnable() override;
  void OnDisable() override;
};

// A one-shot on demand, for interface and animation events.
class PlaySoundOneShot : public engine::Component {
 public:
  SoundType sound = SoundType::UI_Click;
  void PlaySound();
};
