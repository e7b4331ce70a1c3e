#pragma once
// A sound: encoded bytes (WAV or OGG) with a known length. The mixer's copy is made the first
// time the clip plays on an open mixer (one per playback rate), so clips can be loaded before
// the sound device opens, and on a machine without one.
#include <map>
#include <memory>
#include <span>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  // nullptr (and a logged warning) when the file is missing or not a sound we can read.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // A packaged sound: <assets>/sounds/<name>.wav, else .ogg. nullptr (and a warning) for a
  // missing sound or a name that is not a plain file name.
  static std::shared_ptr<AudioClip> FromAssets(const std::string& assetsDir,
                                               const std::string& name);
  static std::shared_ptr<AudioClip> FromMemory(std::string name, std::string bytes);
  // Mono samples in -1..1 at `sampleRate`, kept as 16-bit WAV.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, std::span<const float> samples,
                                                int sampleRate);
  // A sine tone with short ramps at both ends (no clicks).
  static std::shared_ptr<AudioClip> Tone(std::string name, float hz, float seconds,
                                         float amplitude = 0.5f, int sampleRate = 22050);

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  // Seconds at normal pitch; 0 when it cannot be told without a mixer.
  float length() const { return length_; }
  // The mixer's copy for a pitch (playback rate factor); nullptr without an open mixer.
  Mix_Chunk* ChunkFor(float pitch);

 private:
  AudioClip(std::string name, std::string bytes, float length);

  struct ChunkFree {
    void operator()(Mix_Chunk* c) const;
  };
  std::string name_;
  std::string bytes_;
  float length_;
  std::map<int, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;  // by pitch in hundredths
};

// Length in seconds of a WAV or OGG held in memory; 0 when unknown.
float SoundLength(const std::string& bytes);

}  // namespace engine
