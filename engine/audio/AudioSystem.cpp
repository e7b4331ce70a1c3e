/*
 * Tracks voices by id and mirrors them onto SDL_mixer channels when a mixer is open. Play adds a
 * voice and tries to give it a channel; FrameUpdate then advances its clock and fade, ends it when
 * its time is up and refreshes its volume. Setters change the stored voice and call Apply, which
 * turns the combined gain into a channel volume. A voice with channel -1 goes through the same
 * steps unheard, and Release must run before a voice is erased so that its channel becomes free
 * again.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;

}  // namespace

AudioSystem::AudioSystem(AudioSystemConfig config) : config_(config) {
  auto open = [this](const char* driver, std::string& error) {
    // The hint forces the driver for this attempt only and is reset below, so later SDL audio
    // starts are not bound to it.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!ok) error = SDL_GetError();
    if (ok) {
      Mix_Init(MIX_INIT_OGG);
      ok = Mix_OpenAudio(config_.frequency, AUDIO_S16SYS, config_.channels, config_.chunkSize) == 0;
      if (!ok) {
        error = Mix_GetError();
        // Undoes the partial start, so that the attempt with the dummy driver begins from a closed
        // audio subsystem.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return ok;
  };
  std::string error = "sound device not wanted";
  if (config_.trackOnly) {
    output_ = AudioOutput::None;
  } else if (!config_.silent && open(nullptr, error)) {
    output_ = AudioOutput::Device;
  } else {
    std::string silentError;
    if (open("dummy", silentError)) {
      output_ = AudioOutput::Silent;
      if (!config_.silent)
        Log::Info(fmt::format("[Audio] No sound device ({}): sounds play silently", error));
    } else {
      output_ = AudioOutput::None;
      Log::Warning(fmt::format("[Audio] No sound output ({}; {}): sounds are only tracked", error,
                               silentError));
    }
  }
  if (output_ != AudioOutput::None) {
    sdlAudio_ = true;
    Mix_AllocateChannels(kFirstChannels);
    channelBusy_.assign(kFirstChannels, false);
  }
}

AudioSystem::~AudioSystem() {
  // Voices halt their channels and drop their clips while the mixer is still open.
  StopAll();
  if (sdlAudio_) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

AudioSystem& AudioSystem::Of(Engine& engine) {
  if (auto* s = engine.GetSubsystem<AudioSystem>()) return *s;
  return engine.AddSubsystem<AudioSystem>();
}

// Returns the lowest free channel, doubling the pool when all are busy (16, 32, up to 256). At the
// limit it returns -1 and warns once per system.
int AudioSystem::TakeChannel() {
  for (size_t i = 0; i < channelBusy_.size(); ++i)
    if (!channelBusy_[i]) {
      channelBusy_[i] = true;
      return static_cast<int>(i);
    }
  const int have = static_cast<int>(channelBusy_.size());
  if (have >= kMaxChannels) {
    if (!warnedChannels_) Log::Warning("[Audio] Too many sounds at once: new ones are not mixed");
    warnedChannels_ = true;
    return -1;
  }
  const int want = std::min(kMaxChannels, have * 2);
  Mix_AllocateChannels(want);
  channelBusy_.resize(want, false);
  // The first added channel has the old count as its index: growing from 16 to 32 hands out
  // channel 16.
  channelBusy_[have] = true;
  return have;
}

VoiceId AudioSystem::Play(const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) {
  if (!clip) return 0;
  Voice v;
  // Ids count up from 1 and are not reused, so 0 can mean no voice and the id of an ended voice
  // finds nothing.
  v.id = nextId_++;
  v.clip = clip;
  v.settings = settings;
  // The lower bound also keeps Length from dividing by zero.
  v.settings.pitch = std::clamp(settings.pitch, 0.1f, 4.0f);
  if (output_ != AudioOutput::None) {
    if (Mix_Chunk* chunk = clip->ChunkFor(v.settings.pitch)) {
      v.channel = TakeChannel();
      if (v.channel >= 0) {
        // The volume is set before playback starts; otherwise the sound could begin at the level
        // left by the channel's previous voice.
        Apply(v);
        if (Mix_PlayChannel(v.channel, chunk, settings.loop ? -1 : 0) < 0) {
          Log::Warning(fmt::format("[Audio] Cannot play {}: {}", clip->name(), Mix_GetError()));
          channelBusy_[v.channel] = false;
          v.channel = -1;
        }
      }
    }
  }
  // Kept even without a channel, so the voice still has an id, a clock and an end.
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

AudioSystem::Voice* AudioSystem::Find(VoiceId id) {
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}
const AudioSystem::Voice* AudioSystem::Find(VoiceId id) const {
  for (const auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void AudioSystem::Release(Voice& v) {
  if (v.channel >= 0) {
    Mix_HaltChannel(v.channel);
    channelBusy_[v.channel] = false;
    v.channel = -1;
  }
}

void AudioSystem::Stop(VoiceId id) {
  for (size_t i = 0; i < voices_.size(); ++i)
    if (voices_[i].id == id) {
      Release(voices_[i]);
      voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void AudioSystem::StopAll() {
  for (auto& v : voices_) Release(v);
  voices_.clear();
}

bool AudioSystem::IsPlaying(VoiceId id) const {
  const Voice* v = Find(id);
  return v && !v->paused;
}

void AudioSystem::Pause(VoiceId id, bool paused) {
  Voice* v = Find(id);
  if (!v || v->paused == paused) return;
  v->paused = paused;
  if (v->channel >= 0) {
    if (paused)
      Mix_Pause(v->channel);
    else
      Mix_Resume(v->channel);
  }
}

double AudioSystem::Length(const Voice& v) const {
  // Real seconds for one pass: a 3 second clip at pitch 1.5 lasts 2.
  return static_cast<double>(v.clip->length()) / v.settings.pitch;
}

float AudioSystem::Time(VoiceId id) const {
  const Voice* v = Find(id);
  if (!v) return 0;
  const double len = Length(*v);
  double t = v->elapsed;
  // Wraps or caps in real seconds, then converts to clip seconds: with a 3 second clip looping at
  // pitch 1.5, 5 elapsed seconds wrap to 1, which is 1.5 into the clip.
  if (len > 0) t = v->settings.loop ? std::fmod(t, len) : std::min(t, len);
  return static_cast<float>(t * v->settings.pitch);
}

void AudioSystem::SetVolume(VoiceId id, float volume) {
  if (Voice* v = Find(id)) {
    v->settings.volume = volume;
    Apply(*v);
  }
}

void AudioSystem::SetPosition(VoiceId id, const glm::vec3& position) {
  if (Voice* v = Find(id)) {
    v->settings.position = position;
    Apply(*v);
  }
}

void AudioSystem::SetSpatial(VoiceId id, float blend, float minDistance, float maxDistance) {
  if (Voice* v = Find(id)) {
    v->settings.spatialBlend = blend;
    v->settings.minDistance = minDistance;
    v->settings.maxDistance = maxDistance;
    Apply(*v);
  }
}

void AudioSystem::Fade(VoiceId id, float to, float seconds, bool stopAtEnd) {
  Voice* v = Find(id);
  if (!v) return;
  v->fading = true;
  // Starting from the current gain lets a new fade take over from a running one without a jump.
  v->fadeFrom = v->fade;
  v->fadeTo = std::clamp(to, 0.0f, 1.0f);
  v->fadeTime = 0;
  v->fadeDuration = std::max(0.0f, seconds);
  v->stopAfterFade = stopAtEnd;
}

void AudioSystem::SetFadeGain(VoiceId id, float gain) {
  if (Voice* v = Find(id)) {
    v->fading = false;
    v->fade = std::clamp(gain, 0.0f, 1.0f);
    Apply(*v);
  }
}

void AudioSystem::SetListenerVolume(float volume) {
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  for (const auto& v : voices_) Apply(v);
}

void AudioSystem::SetListener(Transform* listener) {
  listener_ = listener;
  listenerLife_ = listener ? listener->gameObject().LifeToken() : std::weak_ptr<const void>();
}

glm::vec3 AudioSystem::listenerPosition() const {
  // The life token is checked before the raw pointer is used, since the listener's object may have
  // been destroyed.
  if (listener_ && !listenerLife_.expired()) return listener_->position();
  return glm::vec3(0);
}

float AudioSystem::Gain(const Voice& v) const {
  const VoiceSettings& s = v.settings;
  float distanceGain = 1;
  const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  if (blend > 0) {
    const float minD = std::max(s.minDistance, 1e-3f);
    // Keeps the clamp range below in order, and with the floor on minD the divisor cannot be zero.
    const float maxD = std::max(s.maxDistance, minD);
    const float d = std::clamp(glm::distance(s.position, listenerPosition()), minD, maxD);
    // With blend 0.5, minD 1 and d 4 this is 0.5 + 0.5 * 0.25 = 0.625.
    distanceGain = 1 - blend + blend * (minD / d);
  }
  return std::clamp(s.volume, 0.0f, 1.0f) * v.fade * distanceGain * listenerVolume_;
}

void AudioSystem::Apply(const Voice& v) const {
  if (v.channel >= 0)
    Mix_Volume(v.channel, static_cast<int>(std::lround(Gain(v) * MIX_MAX_VOLUME)));
}

void AudioSystem::FrameUpdate(float /*dt*/, float unscaledDt) {
  for (size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    bool ended = false;
    // Pausing freezes both the clock and the fade.
    if (!v.paused) {
      v.elapsed += unscaledDt;
      if (v.fading) {
        v.fadeTime += unscaledDt;
        // A duration of 0 completes on this update. Otherwise the gain moves linearly: from 1 to 0
        // over 2 seconds, it is 0.75 after 0.5.
        const float t = v.fadeDuration > 0 ? std::min(1.0f, v.fadeTime / v.fadeDuration) : 1.0f;
        v.fade = v.fadeFrom + (v.fadeTo - v.fadeFrom) * t;
        if (t >= 1) {
          v.fading = false;
          ended = v.stopAfterFade;
        }
      }
      if (!v.settings.loop) {
        const double len = Length(v);
        // A length the clip could not tell: the mixer says when it is done.
        ended = ended || (len > 0 ? v.elapsed >= len : v.channel < 0 || !Mix_Playing(v.channel));
      }
    }
    if (ended) {
      Release(v);
      voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
      // Erasing moved the next voice into slot i, so the index stays.
      continue;
    }
    Apply(v);  // the listener or the voice may have moved
    ++i;
  }
}

std::vector<AudioSystem::Playing> AudioSystem::NowPlaying() const {
  std::vector<Playing> out;
  for (const auto& v : voices_)
    if (!v.paused) out.push_back({v.id, v.clip->name(), v.settings.loop, Gain(v), Time(v.id)});
  return out;
}

}  // namespace engine
