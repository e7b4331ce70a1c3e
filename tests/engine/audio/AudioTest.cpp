/*
 * Checks sound from loading a clip to the samples that come out. Clip tests cover lengths, lookup
 * by name and unreadable files; the AudioTest fixture then steps an engine by fixed frames and
 * reads voices, gains and clip times back from the audio system, once per output mode. Positional
 * volume and the fallback from a failing device have tests of their own. The last group plays a
 * tone through SDL's disk driver in real time and measures the raw file it wrote, so those tests
 * depend on the clock while the stepped ones do not.
 */
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "support/EnvGuard.h"
#include "support/TestEngine.h"

using engine::AudioClip;
using engine::AudioOutput;
using engine::AudioSource;
using engine::AudioSystem;
using engine::AudioSystemConfig;
using testing_support::TestEngine;

namespace {

// An eighth of a second is exact in binary floating point, so adding up frames brings no rounding
// drift and a 0.25 s sound ends on exactly the second frame.
constexpr double kAudioFrame = 0.125;

using testing_support::EnvGuard;

std::string Sound(const std::string& file) {
  return engine::Platform::FindAssetsDir() + "/sounds/" + file;
}

TEST(AudioClipTest, LengthsOfSynthesisedAndPackagedSounds) {
  EXPECT_NEAR(AudioClip::Tone("a", 440, 0.25f)->length(), 0.25f, 1e-4);
  auto click = AudioClip::Load(Sound("ui_click.wav"));
  ASSERT_TRUE(click);
  EXPECT_EQ(click->name(), "ui_click");
  EXPECT_NEAR(click->length(), 0.04f, 1e-3);
  auto tick = AudioClip::Load(Sound("timer_tick.ogg"));  // read from the Ogg pages, no mixer
  ASSERT_TRUE(tick);
  EXPECT_NEAR(tick->length(), 0.5f, 1e-3);
}

TEST(AudioClipTest, PackagedSoundsAreFoundByPlainNameOnly) {
  const std::string assets = engine::Platform::FindAssetsDir();
  auto jump = AudioClip::FromAssets(assets, "jump");
  ASSERT_TRUE(jump);
  EXPECT_NEAR(jump->length(), 0.3f, 1e-3);
  EXPECT_TRUE(AudioClip::FromAssets(assets, "timer_tick"));  // the .ogg one
  engine::LogCapture log;
  // Paths, parent steps, the empty name and a backslash are all refused as names before any
  // lookup. Each of the six logs one line, which the count below relies on, so adding a name here
  // means raising that count.
  for (const char* bad : {"../sounds/jump", "/tmp/x", "sounds/jump", "..", "", "jump\\x"})
    EXPECT_FALSE(AudioClip::FromAssets(assets, bad)) << bad;
  EXPECT_EQ(log.Count("[Audio] Invalid sound name"), 6u);
  // A well-formed name with no file behind it takes another path: it gets its own warning and does
  // not count as invalid.
  EXPECT_FALSE(AudioClip::FromAssets(assets, "no_such_sound"));
  EXPECT_TRUE(log.Contains("[Audio] No sound named no_such_sound", engine::LogLevel::Warning));
}

TEST(AudioClipTest, UnreadableFilesGiveNoClipAndAWarning) {
  const std::string dir = testing_support::FreshDir("audio-bad");
  const std::string junk = dir + "/junk.wav";
  ASSERT_EQ(engine::WriteFileAtomically(junk, "not a sound at all", false), "");
  const std::string badHeader = dir + "/bad.wav";
  ASSERT_EQ(engine::WriteFileAtomically(badHeader, "RIFF\x10\0\0\0WAVEjunkjunkjunk", false), "");
  engine::LogCapture log;
  EXPECT_FALSE(AudioClip::Load(junk));
  EXPECT_FALSE(AudioClip::Load(badHeader));
  EXPECT_FALSE(AudioClip::Load(dir + "/missing.ogg"));
  // One log line per file: three failed loads, three lines.
  EXPECT_EQ(log.Count("[Audio]"), 3u);
}

// The same behaviour with a mixer (the test driver) and with none wanted at all.
class AudioTest : public ::testing::TestWithParam<AudioSystemConfig> {
 protected:
  // The constructor uses e to create the subsystem that sys refers to. Members are built in
  // declaration order, so e must stay declared before sys.
  AudioTest() : sys(e->AddSubsystem<AudioSystem>(GetParam())) {}
  AudioSource& Source(const std::string& name = "src") {
    return e->CreateObject(name).AddComponent<AudioSource>();
  }
  // Steps the engine by whole frames, rounding to the nearest: 1.25 s is 10 frames. Use multiples
  // of kAudioFrame, since 0.3 s would round to 2 frames and play only 0.25 s.
  void Seconds(double s) { e.Frames(static_cast<int>(std::lround(s / kAudioFrame)), kAudioFrame); }

  TestEngine e{"audio"};
  AudioSystem& sys;
};

TEST_P(AudioTest, OneShotsOverlapAndEndOnTime) {
  EXPECT_EQ(sys.output() == AudioOutput::None, GetParam().trackOnly);
  auto& src = Source();
  src.PlayOneShot(AudioClip::Tone("long", 440, 0.5f));
  src.PlayOneShot(AudioClip::Tone("short", 660, 0.25f), 0.5f);
  EXPECT_EQ(sys.NowPlaying().size(), 2u);
  // Two frames bring the short tone exactly to its end, so it must be gone already while the long
  // one has 0.25 s left.
  Seconds(0.25);
  ASSERT_EQ(sys.NowPlaying().size(), 1u);
  EXPECT_EQ(sys.NowPlaying()[0].clip, "long");
  EXPECT_TRUE(src.isPlaying());
  Seconds(0.25);
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(sys.voiceCount(), 0u);
}

TEST_P(AudioTest, LoopKeepsPlayingMutedAndWrapsItsTime) {
  auto& src = Source();
  src.clip = AudioClip::Load(Sound("timer_tick.ogg"));
  src.loop = true;
  src.Play();
  Seconds(1.25);
  EXPECT_TRUE(src.isPlaying());
  // The clip lasts 0.5 s, so after 1.25 s it has run through twice and stands 0.25 s into the
  // third pass.
  EXPECT_NEAR(src.time(), 0.25f, 1e-3);
  src.SetVolume(0);  // muted, not stopped: it goes on where it is
  Seconds(0.125);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_NEAR(src.time(), 0.375f, 1e-3);
  ASSERT_EQ(sys.NowPlaying().size(), 1u);
  EXPECT_EQ(sys.NowPlaying()[0].gain, 0);
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  EXPECT_EQ(sys.voiceCount(), 0u);
}

TEST_P(AudioTest, PlayRestartsTheClip) {
  auto& src = Source();
  src.clip = AudioClip::Tone("t", 440, 1);
  src.Play();
  Seconds(0.75);
  // The second Play comes at 0.75 s of a 1 s clip. Without a restart the voice would end 0.25 s
  // later, and the checks after another 0.5 s would find nothing playing. The single voice shows
  // that Play replaces the old one, where PlayOneShot adds another.
  src.Play();
  Seconds(0.5);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_NEAR(src.time(), 0.5f, 1e-3);
  EXPECT_EQ(sys.voiceCount(), 1u);
}

TEST_P(AudioTest, FadeOutLowersTheGainThenStops) {
  auto& src = Source();
  // The tone is much shorter than the fade, so it has to loop; otherwise it would end by itself
  // after 0.1 s and the test would not show that the fade stopped it.
  src.clip = AudioClip::Tone("t", 440, 0.1f);
  src.loop = true;
  src.Play();
  src.FadeOut(1);
  Seconds(0.5);
  ASSERT_EQ(sys.NowPlaying().size(), 1u);
  // Halfway through a one-second fade from full volume, the gain is 0.5, so the fade is linear.
  EXPECT_NEAR(sys.NowPlaying()[0].gain, 0.5f, 1e-5);
  Seconds(0.5);
  EXPECT_FALSE(src.isPlaying());
}

TEST_P(AudioTest, FadeInRisesFromSilenceAndRunsOnRealTime) {
  auto& src = Source();
  src.clip = AudioClip::Tone("t", 440, 0.1f);
  src.loop = true;
  src.SetVolume(0.8f);
  e->time().SetTimeScale(0);  // a paused game still fades
  // FadeIn starts the clip itself, as no Play comes before it. The volume set earlier is the level
  // it rises to.
  src.FadeIn(0.5f);
  EXPECT_EQ(sys.NowPlaying()[0].gain, 0);
  Seconds(0.25);
  // Half of the 0.5 s fade has passed, so the gain is half of 0.8. After 0.75 s in all the fade is
  // over and the gain stays at 0.8 without overshooting.
  EXPECT_NEAR(sys.NowPlaying()[0].gain, 0.4f, 1e-5);
  Seconds(0.5);
  EXPECT_NEAR(sys.NowPlaying()[0].gain, 0.8f, 1e-5);
  EXPECT_TRUE(src.isPlaying());
}

TEST_P(AudioTest, ListenerVolumeSilencesEverythingWhileItKeepsPlaying) {
  auto& src = Source();
  src.clip = AudioClip::Tone("t", 440, 2);
  src.SetVolume(0.5f);
  src.Play();
  sys.SetListenerVolume(0);
  Seconds(0.5);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_EQ(sys.NowPlaying()[0].gain, 0);
  sys.SetListenerVolume(1);
  // No frame runs between setting the listener volume and reading the gain, so the change shows at
  // once. The gain is the source volume times the listener volume: 0.5 * 1.
  EXPECT_FLOAT_EQ(sys.NowPlaying()[0].gain, 0.5f);
}

struct DistanceCase {
  float distance;
  float expectedGain;
};

class AudioDistanceTest : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(AudioDistanceTest, PositionalVolumeFallsWithDistance) {
  TestEngine e{"audio-distance"};
  auto& sys = e->AddSubsystem<AudioSystem>(AudioSystemConfig{.silent = true});
  auto& listener = e->CreateObject("listener");
  // The listener stands away from the origin, so a gain worked out from the source's absolute
  // position would fail the cases.
  listener.transform().SetPosition({0, 0, 100});
  sys.SetListener(&listener.transform());
  auto& src = e->CreateObject("src").AddComponent<AudioSource>();
  // The source is moved along z only, which makes the distance to the listener exactly the case's
  // number.
  src.transform().SetPosition({0, 0, 100 + GetParam().distance});
  src.SetSpatialBlend(1);
  // The expected gain is the minimum distance divided by the actual one, with the distance first
  // held between 10 and 15. At 12.5 that is 10 / 12.5 = 0.8; at 0 it stays 1, and at 40 it is 10 /
  // 15, the same as at 15. Far sources therefore never fade to silence.
  src.SetMinDistance(10);
  src.SetMaxDistance(15);
  src.PlayOneShot(AudioClip::Tone("t", 440, 1));
  e.Frames(1, kAudioFrame);
  EXPECT_NEAR(sys.NowPlaying().at(0).gain, GetParam().expectedGain, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Distances, AudioDistanceTest,
                         ::testing::Values(DistanceCase{0, 1}, DistanceCase{10, 1},
                                           DistanceCase{12.5f, 0.8f}, DistanceCase{15, 10.0f / 15},
                                           DistanceCase{40, 10.0f / 15}));  // held past the max

TEST_P(AudioTest, DisablingOrDestroyingTheSourceStopsItsSounds) {
  auto& a = Source("a");
  auto& b = Source("b");
  for (auto* s : {&a, &b}) {
    s->clip = AudioClip::Tone("t", 440, 0.1f);
    s->loop = true;
    s->Play();
    s->PlayOneShot(AudioClip::Tone("o", 440, 5));
  }
  // Two sources with a looping clip and a one-shot each make four voices. The one-shots last 5 s,
  // so none can run out during the test.
  EXPECT_EQ(sys.voiceCount(), 4u);
  // Deactivating takes effect at once, with no frame between this and the count.
  a.gameObject().SetActive(false);
  EXPECT_EQ(sys.voiceCount(), 2u);
  // Destroy only asks for removal, which happens at the end of a frame, so one frame has to run
  // before the voices are gone.
  e->Destroy(&b.gameObject());
  Seconds(0.125);
  EXPECT_EQ(sys.voiceCount(), 0u);
}

TEST_P(AudioTest, PitchChangesHowLongTheVoiceLasts) {
  auto& src = Source();
  src.clip = AudioClip::Tone("t", 440, 1);
  src.SetPitch(2);
  src.Play();
  // At pitch 2 the clip advances twice as fast as real time: 0.375 s played is 0.75 s of clip, and
  // the one-second clip ends after 0.5 s.
  Seconds(0.375);
  EXPECT_TRUE(src.isPlaying());
  EXPECT_NEAR(src.time(), 0.75f, 1e-3);  // clip seconds
  Seconds(0.125);
  EXPECT_FALSE(src.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioTest,
                         ::testing::Values(AudioSystemConfig{}, AudioSystemConfig{.silent = true},
                                           AudioSystemConfig{.trackOnly = true}),
                         [](const auto& info) {
                           // GoogleTest needs a distinct name for each parameter, made of letters,
                           // digits and underscores. The plain default config falls through to the
                           // last name.
                           return info.param.trackOnly ? "NoMixer"
                                  : info.param.silent  ? "SilentMixer"
                                                       : "Device";
                         });

TEST(AudioOutputTest, FailingDeviceFallsBackToSilentPlay) {
  // SDL reads this variable when audio starts, so the guard must come before the subsystem is
  // added.
  EnvGuard driver("SDL_AUDIODRIVER", "no-such-driver");
  TestEngine e{"audio-fallback"};
  engine::LogCapture log;
  auto& sys = e->AddSubsystem<AudioSystem>();
  EXPECT_EQ(sys.output(), AudioOutput::Silent);
  EXPECT_TRUE(log.Contains("[Audio] No sound device"));
  auto& src = e->CreateObject("s").AddComponent<AudioSource>();
  src.PlayOneShot(AudioClip::Tone("t", 440, 0.25f));
  e.Frames(1, kAudioFrame);
  EXPECT_TRUE(src.isPlaying());
  e.Frames(1, kAudioFrame);
  EXPECT_FALSE(src.isPlaying());
}

// ---- what the mixer really writes ------------------------------------------------------------

struct Mixed {
  size_t soundingFrames = 0;  // frames of the left channel above the noise floor
  double hz = 0;              // from rising zero crossings while sounding
  int peak = 0;
  size_t frames = 0;  // written in all
};

// Measures a raw recording of interleaved signed 16-bit stereo. An unreadable file gives an
// all-zero Mixed, which the tests see as no frames and no sound.
Mixed Inspect(const std::string& path, int rate) {
  std::string raw;
  Mixed m;
  if (!engine::ReadFile(path, raw)) return m;
  const auto* s = reinterpret_cast<const std::int16_t*>(raw.data());
  // A frame is 4 bytes, two channels of 2 bytes each. Sample f * 2 is then the left one, and a
  // trailing partial frame is dropped by the division.
  const size_t frames = raw.size() / 4;
  m.frames = frames;
  // Starting first at frames, one past the last index, marks that nothing has sounded yet.
  size_t first = frames, last = 0, crossings = 0;
  for (size_t f = 0; f < frames; ++f) {
    const int v = s[f * 2];
    m.peak = std::max(m.peak, std::abs(v));
    // The threshold keeps near-silent samples at the edges from stretching the measured length.
    // The quiet samples around zero inside the tone do not matter, because only the first and last
    // loud frames count.
    if (std::abs(v) > 200) {
      first = std::min(first, f);
      last = f;
    }
    // One rising crossing per wave period. A 440 Hz tone of 0.2 s gives about 88 crossings over
    // 8820 frames, and 88 * 44100 / 8820 is 440.
    if (f > 0 && s[(f - 1) * 2] < 0 && v >= 0) ++crossings;
  }
  // With nothing above the threshold, length and pitch stay 0 and the division by the length is
  // never reached.
  if (first < frames) {
    m.soundingFrames = last - first + 1;
    m.hz = static_cast<double>(crossings) * rate / static_cast<double>(m.soundingFrames);
  }
  return m;
}

// Plays a 0.2 s tone through SDL's disk driver and measures the result. The engine and the guards
// live in an inner block, so the engine is torn down and the variables restored before the file is
// inspected.
Mixed PlayToDisk(const std::string& name, float pitch, float listenerVolume) {
  const std::string out = testing_support::FreshDir(name) + "/mix.raw";
  {
    EnvGuard driver("SDL_AUDIODRIVER", "disk");
    EnvGuard file("SDL_DISKAUDIOFILE", out);
    TestEngine e{name + "-engine"};
    auto& sys = e->AddSubsystem<AudioSystem>();
    EXPECT_EQ(sys.output(), AudioOutput::Device);
    sys.SetListenerVolume(listenerVolume);
    auto& src = e->CreateObject("s").AddComponent<AudioSource>();
    src.clip = AudioClip::Tone("a440", 440, 0.2f, 0.5f, 44100);
    src.SetPitch(pitch);
    src.Play();
    // The disk driver writes in real time: wait for half a second of output (longer on a busy
    // machine), well past the tone's end.
    const std::uintmax_t want = 44100u * 4u / 2u;
    // Waits at most about 5 s for 88200 bytes, half a second at 4 bytes a frame. Running out of
    // time is not reported here; the callers' checks on the recording then decide.
    for (int waited = 0; waited < 5000; waited += 20) {
      std::error_code ec;
      // On error file_size returns the largest possible value, which would pass the size
      // comparison, so ec has to be checked too. The file may not exist yet on the first rounds.
      if (std::filesystem::file_size(out, ec) >= want && !ec) break;
      SDL_Delay(20);
    }
  }
  return Inspect(out, 44100);
}

TEST(AudioMixTest, ToneReachesTheOutputAtItsPitch) {
  const Mixed m = PlayToDisk("audio-disk", 1, 1);
  // Half of full scale is about 16383, so 10000 leaves room for the mixer while still ruling out a
  // faint signal.
  EXPECT_GT(m.peak, 10000);  // amplitude 0.5 of full scale
  EXPECT_NEAR(m.soundingFrames / 44100.0, 0.2, 0.02);
  EXPECT_NEAR(m.hz, 440, 15);
}

TEST(AudioMixTest, PitchTwoPlaysAnOctaveUpInHalfTheTime) {
  const Mixed m = PlayToDisk("audio-disk-pitch", 2, 1);
  EXPECT_NEAR(m.soundingFrames / 44100.0, 0.1, 0.02);
  EXPECT_NEAR(m.hz, 880, 30);
}

TEST(AudioMixTest, ListenerVolumeZeroWritesSilence) {
  const Mixed m = PlayToDisk("audio-disk-mute", 1, 0);
  // A missing or empty recording would also have a peak of 0. Requiring more than 13230 frames,
  // 0.3 s, shows that silence was really written.
  EXPECT_GT(m.frames, 44100u * 3 / 10);  // the mixer ran for the whole wait
  EXPECT_EQ(m.peak, 0);
}

}  // namespace
