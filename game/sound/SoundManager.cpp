/*
 * Plays one-shots on a single source and persistent sounds on one source per type, looked up
 * through SourceOf. PlaySound makes or revives a source, StopSound only mutes it, and
 * SmoothStopSound runs a coroutine that lowers the volume and then really stops it. Running fades
 * are kept by type in _fades so that a new play or a new fade can cancel them. The sound setting
 * acts on the listener volume, apart from the sources' own volumes.
 */
#include "game/sound/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/core/GameSettings/GameSettingsManager.h"
#include "game/startup/LoadingManager.h"

using Tallowmere::Managers::GameSettingsSystem::GameSettingsManager;

void SoundManager::Awake() {
  // A table assigned before waking is kept; the packaged one is loaded only when there is none.
  if (!resources)
    resources = std::make_shared<SoundResources>(
        SoundResources::Packaged(engine().platform().assetsPath()));
  auto* own = GetComponent<engine::AudioSource>();
  if (!own) own = &gameObject().AddComponent<engine::AudioSource>();
  _oneShotAudioSource = own;
  CheckSoundsEnable();
  if (auto* settings = GameSettingsManager::Instance())
    _settingsSubscription = engine::ScopedSubscription(settings->OnSoundSettingsEvent, *this,
                                                       [this] { CheckSoundsEnable(); });
  // Scene loads may change the settings object; look again a little after each one.
  _loadSubscription = engine::ScopedSubscription(
      Tallowmere::UI::Loading::LoadingManager::Instance().LoadFinishEvent, *this, [this] {
        Invoke("CheckSoundsEnable", 0.5, [this] { CheckSoundsEnable(); });
        // Every scene the loading manager brings is a level or a menu: they share the music.
        if (backMusicInLoadedScenes) StartBackMusic();
      });
}

void SoundManager::CheckSoundsEnable() {
  auto* audio = engine().GetSubsystem<engine::AudioSystem>();
  if (!audio) return;
  auto* settings = GameSettingsManager::Instance();
  // With no settings object the sounds count as on.
  const bool on = !settings || settings->Sounds();
  audio->SetListenerVolume(on ? std::max(0.0f, defaultVolume) : 0.0f);
}

void SoundManager::PlayOneShot(SoundType sound) {
  // Counted before the clip lookup, so requests for a type without a clip are included.
  ++_oneShotRequests[sound];
  auto clip = resources ? resources->GetClip(sound) : nullptr;
  if (!clip) return;
  if (auto* src = _oneShotAudioSource.Get()) src->PlayOneShot(clip);
}

engine::AudioSource* SoundManager::SourceOf(SoundType sound) const {
  for (const auto& [type, source] : _typeSourceDictionary)
    if (type == sound) return source.Get();
  return nullptr;
}

void SoundManager::PlaySound(SoundType sound, bool loop, engine::Transform* position) {
  // A new play wins over a fade still running on the source: the fade would silence it.
  if (auto it = _fades.find(sound); it != _fades.end()) {
    StopCoroutine(it->second);
    _fades.erase(it);
  }
  engine::AudioSource* source = SourceOf(sound);
  if (source) {
    // After StopSound the source is still running at volume 0, so restoring the volume is enough;
    // after a finished fade it has stopped and needs Play. The clip and the loop flag stay as the
    // first play set them.
    source->SetVolume(defaultVolume);
    if (!source->isPlaying()) source->Play();
  } else {
    // Entries whose source is gone must go first: SourceOf returns at the first entry of a type,
    // so a dead one would hide the new source.
    std::erase_if(_typeSourceDictionary, [](const auto& e) { return !e.second; });
    auto& object = engine().CreateObject(std::string(SoundTypeName(sound)), &transform());
    object.transform().SetLocalPosition({0, 0, 0});
    source = &object.AddComponent<engine::AudioSource>();
    source->clip = resources ? resources->GetClip(sound) : nullptr;
    source->loop = loop;
    source->SetVolume(defaultVolume);
    source->Play();
    _typeSourceDictionary.emplace_back(sound, source);
    source->SetMinDistance(10);
    source->SetMaxDistance(15);
  }
  // The position is copied once per call, so the source does not follow the transform afterwards.
  // Without a position the sound is not spatial.
  source->transform().SetPosition(position ? position->position() : glm::vec3(0));
  source->SetSpatialBlend(position ? 1.0f : 0.0f);
}

void SoundManager::StopSound(SoundType sound) {
  if (engine::AudioSource* source = SourceOf(sound)) {
    source->SetVolume(0);
    return;
  }
  engine::Log::Warning("[Audio Manager]_Can't stop missing sound: " +
                       std::string(SoundTypeName(sound)));
}

void SoundManager::SmoothStopSound(SoundType sound, float duration) {
  engine::AudioSource* source = SourceOf(sound);
  if (!source) return;
  // Two fades on one source would each lower its volume, so the older one is cancelled before its
  // id is overwritten.
  if (auto it = _fades.find(sound); it != _fades.end()) StopCoroutine(it->second);
  _fades[sound] = StartCoroutine(SmoothDecreaseVolumeRoutine(source, 0, duration, 0.1f));
}

// Lowers the volume by timeStep / duration per step: 0.1 over 0.4 is 0.25, so a volume of 1 goes
// 0.75, 0.5, 0.25, 0. The step is a share of full volume, so a quieter source falls silent sooner.
// A duration of 0 or less makes the step 1. The handle is tested again after each wait because the
// source may be destroyed meanwhile.
engine::Routine SoundManager::SmoothDecreaseVolumeRoutine(
    engine::Handle<engine::AudioSource> source, float needVolume, float duration, float timeStep) {
  // Yielding first lets SmoothStopSound store the routine's id before the clean-up at the end can
  // look for it.
  co_await engine::NextFrame();
  if (!source) co_return;
  float v = source->volume();
  const float step = duration > 0 ? timeStep / duration : 1.0f;
  while (source) {
    if (v < needVolume || v <= 0) {
      source->Stop();
      break;
    }
    // A volume is never negative, whatever the step leaves.
    v = std::max(0.0f, v - step);
    if (v <= needVolume && needVolume <= 0) v = 0;
    source->SetVolume(v);
    if (v <= 0 && needVolume <= 0) {
      co_await engine::WaitForSeconds(timeStep);
      if (source) source->Stop();
      break;
    }
    co_await engine::WaitForSeconds(timeStep);
  }
  // The routine is not told its sound type, so it finds its entry by the source. The loop must end
  // right after the erase, which invalidates the iterator.
  for (auto it = _fades.begin(); it != _fades.end(); ++it)
    if (SourceOf(it->first) == source.Get()) {
      _fades.erase(it);
      break;
    }
}

void SoundManager::StartBackMusic(const std::string& /*locationName*/) {
  // Scene loads call this repeatedly; music already on is left untouched. StopBackMusic clears the
  // flag, so a later start gets through.
  if (_backMusicType == SoundType::BackMusic && _isBackMusicEnable) return;
  _isBackMusicEnable = false;
  StopSound(_backMusicType);
  _backMusicType = SoundType::BackMusic;
  _isBackMusicEnable = true;
  PlaySound(SoundType::BackMusic, true, nullptr);
}

void SoundManager::StopBackMusic() {
  _isBackMusicEnable = false;
  StopSound(_backMusicType);
}

// Objects with the same sound share that type's single source: the last one enabled places it, and
// disabling one of them mutes it for all.
void PlaySoundLooped::OnEnable() {
  SoundManager::Instance().PlaySound(sound, true, &transform());
}

void PlaySoundLooped::OnDisable() {
  // At shutdown the manager may be gone already.
  if (SoundManager::IsAwake()) SoundManager::Instance().StopSound(sound);
}

void PlaySoundOneShot::PlaySound() {
  SoundManager::Instance().PlayOneShot(sound);
}
