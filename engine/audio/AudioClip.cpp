/*
 * Turns encoded WAV or OGG bytes into clips that play through SDL_mixer at varying pitch. Files
 * reach a clip by way of FromMemory, which checks the leading bytes, while Tone computes samples
 * that FromSamples wraps as a WAV in memory. A clip keeps its encoded bytes and decodes nothing
 * for playback until ChunkFor is called, which needs the mixer open. ChunkFor then stores one
 * chunk per rounded pitch in the clip, the altered pitches being resampled from the normal one.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <vector>

#include <fmt/format.h>

#include "engine/core/AssetNames.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace engine {
namespace {

// Little-endian: the loop starts at the highest byte, so 44 AC 00 00 gives 44100. The unsigned
// cast keeps bytes from 0x80 up from sign-extending over the others. Callers check beforehand that
// four bytes are there.
std::uint32_t U32(const std::string& b, size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}
std::uint64_t U64(const std::string& b, size_t at) {
  return static_cast<std::uint64_t>(U32(b, at)) |
         (static_cast<std::uint64_t>(U32(b, at + 4)) << 32);
}

float WavLength(const std::string& bytes) {
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &buf, &len)) return 0;
  SDL_FreeWAV(buf);
  // Bytes per frame across all channels: 88200 bytes of 16-bit mono make 44100 frames, one second
  // at 44100 Hz.
  const int frameBytes = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  if (frameBytes <= 0 || wav.freq <= 0) return 0;
  return static_cast<float>(len / frameBytes) / static_cast<float>(wav.freq);
}

// Ogg Vorbis: the last page's granule position counts samples; the rate is in the first header.
float OggLength(const std::string& b) {
  const size_t ident = b.find("\x01vorbis");
  // The rate sits 12 bytes in, after the 7-byte signature, a 4-byte version and the channel count,
  // so 16 bytes must be present.
  if (ident == std::string::npos || ident + 16 > b.size()) return 0;
  const std::uint32_t rate = U32(b, ident + 12);
  const size_t last = b.rfind("OggS");
  if (rate == 0 || last == std::string::npos || last + 14 > b.size()) return 0;
  const std::uint64_t samples = U64(b, last + 6);
  // All ones is Ogg's mark for a page on which no packet ends, so it holds no sample count.
  if (samples == ~std::uint64_t{0}) return 0;
  return static_cast<float>(static_cast<double>(samples) / rate);
}

void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<std::uint16_t>(v & 0xffff));
  Put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool MixerOpen(int& rate, Uint16& format, int& channels) {
  return Mix_QuerySpec(&rate, &format, &channels) != 0;
}

// A copy of a 16-bit chunk played `pitch` times faster (linear interpolation).
Mix_Chunk* Resampled(const Mix_Chunk& base, int channels, float pitch) {
  const auto* in = reinterpret_cast<const Sint16*>(base.abuf);
  const size_t frames = base.alen / (2 * static_cast<size_t>(channels));
  // Pitch 2 turns 1000 frames into 500. At least one frame is made, so the buffer is never of zero
  // size.
  const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(frames / pitch));
  const size_t bytes = outFrames * 2 * static_cast<size_t>(channels);
  // Both blocks come from SDL's allocator because Mix_FreeChunk later releases them with its
  // counterpart.
  auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
  auto* out = static_cast<Sint16*>(SDL_malloc(bytes));
  if (!chunk || !out) {
    SDL_free(chunk);
    SDL_free(out);
    return nullptr;
  }
  for (size_t f = 0; f < outFrames; ++f) {
    const double src = static_cast<double>(f) * pitch;
    // At pitch 1.5, output frame 3 reads position 4.5: halfway between input frames 4 and 5. The
    // clamps make the last frame its own neighbour, and an empty input reads as silence.
    const size_t i = std::min(static_cast<size_t>(src), frames ? frames - 1 : 0);
    const size_t j = std::min(i + 1, frames ? frames - 1 : 0);
    const double w = src - static_cast<double>(i);
    for (int c = 0; c < channels; ++c) {
      const double a = frames ? in[i * channels + c] : 0, b = frames ? in[j * channels + c] : 0;
      out[f * channels + c] = static_cast<Sint16>(std::lround(a + (b - a) * w));
    }
  }
  chunk->allocated = 1;  // the mixer frees abuf with the chunk
  chunk->abuf = reinterpret_cast<Uint8*>(out);
  chunk->alen = static_cast<Uint32>(bytes);
  chunk->volume = MIX_MAX_VOLUME;
  return chunk;
}

}  // namespace

float SoundLength(const std::string& bytes) {
  if (bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0) return WavLength(bytes);
  if (bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0) return OggLength(bytes);
  return 0;
}

void AudioClip::ChunkFree::operator()(Mix_Chunk* c) const {
  Mix_FreeChunk(c);
}

AudioClip::AudioClip(std::string name, std::string bytes, float length)
    : name_(std::move(name)), bytes_(std::move(bytes)), length_(length) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  std::string bytes;
  if (!ReadFile(path, bytes)) {
    Log::Warning(fmt::format("[Audio] Cannot read sound file {}", path));
    return nullptr;
  }
  auto clip = FromMemory(std::filesystem::path(path).stem().string(), std::move(bytes));
  if (!clip) Log::Warning(fmt::format("[Audio] Not a WAV or OGG sound: {}", path));
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromAssets(const std::string& assetsDir,
                                                 const std::string& name) {
  if (!IsPlainAssetName(name)) {
    Log::Warning(fmt::format("[Audio] Invalid sound name: \"{}\"", name));
    return nullptr;
  }
  // WAV wins when both files exist. The first one found decides the result: if it fails to load,
  // the other is not tried.
  for (const char* ext : {".wav", ".ogg"}) {
    const std::string path = assetsDir + "/sounds/" + name + ext;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return Load(path);
  }
  Log::Warning(fmt::format("[Audio] No sound named {} in {}/sounds", name, assetsDir));
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::string name, std::string bytes) {
  const bool wav = bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0;
  const bool ogg = bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0;
  if (!wav && !ogg) return nullptr;
  const float length = SoundLength(bytes);
  // An OGG of unknown length is still accepted, since ChunkFor can work the length out after
  // decoding.
  if (wav && length <= 0) return nullptr;  // a WAV header we cannot read
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(bytes), length));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::span<const float> samples,
                                                  int sampleRate) {
  if (sampleRate <= 0) return nullptr;
  std::string wav;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  wav.reserve(44 + dataBytes);
  wav += "RIFF";
  // The RIFF size leaves out its own 8 leading bytes, hence 36 of the 44 header bytes: 100 samples
  // give 200 data bytes and a size of 236.
  Put32(wav, 36 + dataBytes);
  wav += "WAVEfmt ";
  Put32(wav, 16);
  Put16(wav, 1);  // PCM
  Put16(wav, 1);  // mono
  Put32(wav, static_cast<std::uint32_t>(sampleRate));
  Put32(wav, static_cast<std::uint32_t>(sampleRate) * 2);
  Put16(wav, 2);
  Put16(wav, 16);
  wav += "data";
  Put32(wav, dataBytes);
  // Clamping comes before scaling so that a loud sample such as 1.5 becomes 32767 instead of
  // wrapping to a negative value.
  for (float s : samples)
    Put16(wav, static_cast<std::uint16_t>(
                   static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767))));
  const float length = static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(wav), length));
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float hz, float seconds,
                                           float amplitude, int sampleRate) {
  const auto n = static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate));
  // Fading both ends avoids clicks. At 44100 Hz the ramp is 220 samples; the limit of n / 2 keeps
  // the two fades of a very short tone from overlapping.
  const size_t ramp = std::min<size_t>(n / 2, static_cast<size_t>(sampleRate / 200));  // 5 ms
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i) {
    float gain = amplitude;
    if (ramp > 0 && i < ramp) gain *= static_cast<float>(i) / static_cast<float>(ramp);
    if (ramp > 0 && n - 1 - i < ramp)
      gain *= static_cast<float>(n - 1 - i) / static_cast<float>(ramp);
    s[i] = gain * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) /
                           static_cast<float>(sampleRate));
  }
  return FromSamples(std::move(name), s, sampleRate);
}

// The clip owns the chunk it returns, so callers must not free it. Null means the mixer is closed
// or the bytes do not decode.
Mix_Chunk* AudioClip::ChunkFor(float pitch) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (!MixerOpen(rate, format, channels)) return nullptr;
  pitch = std::clamp(pitch, 0.1f, 4.0f);
  // Hundredths: a game that varies the pitch of every shot keeps at most a few hundred copies.
  const int key = static_cast<int>(std::lround(pitch * 100));
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
  Mix_Chunk* made = nullptr;
  if (key == 100) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
    made = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!made) Log::Warning(fmt::format("[Audio] Cannot decode {}: {}", name_, Mix_GetError()));
    // Loading has converted the sound to the mixer's format, so the length follows from the output
    // rate and channels, not the file's.
    if (made && length_ <= 0 && format == AUDIO_S16SYS && channels > 0)
      length_ = static_cast<float>(made->alen / (2 * channels)) / static_cast<float>(rate);
  } else {
    // This recurses once only, as 1.0 gives key 100 and takes the branch above.
    Mix_Chunk* base = ChunkFor(1.0f);
    if (!base) return nullptr;
    // Only 16-bit output is resampled; other formats play at normal pitch.
    made = format == AUDIO_S16SYS ? Resampled(*base, channels, static_cast<float>(key) / 100)
                                  : nullptr;
    // The base is returned without being stored under this key: a second owner would free it
    // twice.
    if (!made) return base;
  }
  if (!made) return nullptr;
  return chunks_.emplace(key, std::unique_ptr<Mix_Chunk, ChunkFree>(made)).first->second.get();
}

}  // namespace engine
