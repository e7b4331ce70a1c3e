/*
 * Checks how sounds are started, muted, faded and looked up, by driving the sound manager on a
 * simulated engine and reading back its sources, the log and the listener volume. Looped sounds
 * each get one lasting source, which a stop mutes and a later play makes audible again, while
 * one-shots are only counted and mixed. Time moves only through Frames, at 60 frames a second, so
 * fades and playback positions can be checked exactly. The last tests need no engine and look at
 * the clip table alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/core/GameSettings/GameSettingsManager.h"
#include "game/sound/SoundManager.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

class SoundManagerTest : public ::testing::Test {
 protected:
  SoundManagerTest() : audio(engine::AudioSystem::Of(*e)) { audio.SetListenerVolume(1); }
  SoundManager& Manager() { return SoundManager::Instance(); }
  TestEngine e;
  // Must stay declared after the engine: members are initialised in declaration order, and this
  // reference is taken from it.
  engine::AudioSystem& audio;
};

TEST_F(SoundManagerTest, OneSourcePerTypeAndASecondPlayOnlyRestoresTheVolume) {
  SoundManager& m = Manager();
  m.PlaySound(SoundType::Timer, true);
  engine::AudioSource* first = m.SourceOf(SoundType::Timer);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "Timer");
  EXPECT_EQ(first->gameObject().parent(), &m.gameObject());
  EXPECT_FLOAT_EQ(first->minDistance(), 10);
  EXPECT_FLOAT_EQ(first->maxDistance(), 15);
  // 20 frames are about 0.33 s, enough for the position to pass 0.2 s.
  e.Frames(20);
  const float at = first->time();
  EXPECT_GT(at, 0.2f);
  m.StopSound(SoundType::Timer);
  EXPECT_FLOAT_EQ(first->volume(), 0);
  EXPECT_TRUE(first->isPlaying()) << "a muted loop keeps running";
  // Passes false for looping on purpose: the source already exists, so the argument is ignored and
  // the loop flag checked below stays true.
  m.PlaySound(SoundType::Timer, false);
  EXPECT_EQ(m.SourceOf(SoundType::Timer), first);
  EXPECT_EQ(m.gameObject().transform().childCount(), 1);
  EXPECT_FLOAT_EQ(first->volume(), m.defaultVolume);
  EXPECT_GE(first->time(), at) << "continues where it was, not from the start";
  EXPECT_TRUE(first->loop);
}

TEST_F(SoundManagerTest, PositionalOnlyWithATransform) {
  SoundManager& m = Manager();
  auto& spot = e->CreateObject("spot");
  spot.transform().SetPosition({3, 4, 5});
  m.PlaySound(SoundType::WagonRide, true, &spot.transform());
  auto* s = m.SourceOf(SoundType::WagonRide);
  EXPECT_EQ(s->transform().position(), glm::vec3(3, 4, 5));
  EXPECT_FLOAT_EQ(s->spatialBlend(), 1);
  // Without a transform the same source goes back to the origin and to flat, non-spatial sound, so
  // nothing is left over from the earlier position.
  m.PlaySound(SoundType::WagonRide, true);
  EXPECT_EQ(s->transform().position(), glm::vec3(0));
  EXPECT_FLOAT_EQ(s->spatialBlend(), 0);
}

TEST_F(SoundManagerTest, BackMusicStartsOnceAndStopsMuted) {
  engine::LogCapture log;
  SoundManager& m = Manager();
  m.StartBackMusic("farm");
  m.StartBackMusic("city");
  EXPECT_TRUE(m.IsBackMusicEnable());
  // This is the warning a stop gives for a sound that has no source yet, and only one of the two
  // starts may cause it.
  EXPECT_EQ(log.Count("[Audio Manager]_Can't stop missing sound: BackMusic"), 1u);
  auto* music = m.SourceOf(SoundType::BackMusic);
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->loop);
  EXPECT_EQ(m.gameObject().transform().childCount(), 1);
  m.StopBackMusic();
  EXPECT_FALSE(m.IsBackMusicEnable());
  EXPECT_FLOAT_EQ(music->volume(), 0);
}

TEST_F(SoundManagerTest, StoppingAnUnplayedSoundWarnsButAFadeOfOneIsSilent) {
  engine::LogCapture log;
  SoundManager& m = Manager();
  m.SmoothStopSound(SoundType::Fireworks, 1);
  // Has to be checked before StopSound below, which does log.
  EXPECT_TRUE(log.records().empty());
  m.StopSound(SoundType::Fireworks);
  EXPECT_TRUE(log.Contains("[Audio Manager]_Can't stop missing sound: Fireworks",
                           engine::LogLevel::Warning));
}

TEST_F(SoundManagerTest, AFadeNeverTakesTheVolumeBelowZeroAndStopsTheSource) {
  SoundManager& m = Manager();
  m.PlaySound(SoundType::Timer, true);
  auto* s = m.SourceOf(SoundType::Timer);
  m.SmoothStopSound(SoundType::Timer, 1);
  float lowest = 1;
  int frames = 0;
  // The cap of 200 frames, about 3.3 s, makes a fade that never ends fail the test instead of
  // hanging it.
  while (s->isPlaying() && frames < 200) {
    e.Frames(1);
    lowest = std::min(lowest, s->volume());
    ++frames;
  }
  EXPECT_FALSE(s->isPlaying());
  EXPECT_GE(lowest, 0.0f);
  // Eleven ticks are 1.1 s or 66 frames; the tolerance accepts roughly 57 to 75.
  EXPECT_NEAR(frames / 60.0, 1.1, 0.15) << "about eleven ticks of 0.1 s";
}

TEST_F(SoundManagerTest, APlayDuringAFadeWinsOverIt) {
  SoundManager& m = Manager();
  m.PlaySound(SoundType::Timer, true);
  m.SmoothStopSound(SoundType::Timer, 1);
  e.Frames(20);
  m.PlaySound(SoundType::Timer, true);
  // The first 20 frames leave the fade of about 1.1 s unfinished; these two further seconds run
  // past its end, so a fade still alive would have muted and stopped the source by now.
  e.Frames(120);
  auto* s = m.SourceOf(SoundType::Timer);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->volume(), m.defaultVolume);
}

TEST_F(SoundManagerTest, TheSoundSwitchSilencesEverythingThroughTheMasterVolume) {
  using Tallowmere::Managers::GameSettingsSystem::GameSettingsManager;
  auto& settings = e->CreateObject("settings").AddComponent<GameSettingsManager>();
  SoundManager& m = Manager();
  EXPECT_FLOAT_EQ(audio.listenerVolume(), 1);
  settings.SoundsActive(false);
  EXPECT_FLOAT_EQ(audio.listenerVolume(), 0);
  m.PlaySound(SoundType::Timer, true);
  EXPECT_TRUE(m.SourceOf(SoundType::Timer)->isPlaying()) << "still played, just not heard";
  settings.SoundsActive(true);
  // Switching sounds back on is measured against the manager's defaultVolume, not against the 1
  // that the fixture set.
  EXPECT_FLOAT_EQ(audio.listenerVolume(), m.defaultVolume);
}

TEST_F(SoundManagerTest, OneShotsMixOnTheManagersSourceAndMissingClipsAreSilent) {
  auto table = std::make_shared<SoundResources>();
  table->assets.push_back({"Jump", SoundType::Jump, engine::AudioClip::Tone("a", 440, 0.2f)});
  auto& o = e->CreateObject("SoundManager");
  auto& m = o.AddComponent<SoundManager>();
  m.resources = table;
  // Makes this manager the shared instance, with a table that holds a clip for Jump alone.
  SoundManager::SetInstance(&m);
  e.Frames(1);
  m.PlayOneShot(SoundType::Jump);
  m.PlayOneShot(SoundType::Jump);
  m.PlayOneShot(SoundType::Explosion);  // no clip
  EXPECT_EQ(audio.NowPlaying().size(), 2u);
  // Requests are counted even when there is no clip to play, so the count tells what was asked
  // for, not what was heard.
  EXPECT_EQ(m.OneShotRequests(SoundType::Explosion), 1);
}

TEST_F(SoundManagerTest, ALoopedSoundComponentPlaysWhileEnabledWhereItStands) {
  auto& o = e->CreateObject("fountain");
  o.transform().SetPosition({5, 0, 2});
  // Kept inactive while the component is added and given its sound, because enabling it is what
  // starts the loop.
  o.SetActive(false);
  o.AddComponent<PlaySoundLooped>().sound = SoundType::Fountain;
  o.SetActive(true);
  auto* s = Manager().SourceOf(SoundType::Fountain);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->loop);
  EXPECT_EQ(s->transform().position(), glm::vec3(5, 0, 2));
  o.SetActive(false);
  EXPECT_FLOAT_EQ(s->volume(), 0);
  // No sound is set here, so this also pins UI_Click as the component's default.
  e->CreateObject("button").AddComponent<PlaySoundOneShot>().PlaySound();
  EXPECT_EQ(Manager().OneShotRequests(SoundType::UI_Click), 1);
}

TEST(SoundResourcesTest, TheFirstOfTwoEntriesWins) {
  SoundResources r;
  auto a = engine::AudioClip::Tone("a", 440, 0.1f), b = engine::AudioClip::Tone("b", 880, 0.1f);
  r.assets = {{"Key", SoundType::Key, a}, {"Key", SoundType::Key, b}};
  // Compares pointers, so it proves which entry was returned, not just that a clip was found.
  EXPECT_EQ(r.GetClip(SoundType::Key), a);
  EXPECT_EQ(r.GetClip(SoundType::Money), nullptr);
}

TEST(SoundResourcesTest, EverySoundTypeHasItsOwnPackagedClip) {
  const std::string assets = engine::Platform::FindAssetsDir();
  const SoundResources r = SoundResources::Packaged(assets);
  std::set<std::string> files;
  for (SoundType t : AllSoundTypes()) {
    SCOPED_TRACE(std::string(SoundTypeName(t)));
    auto clip = r.GetClip(t);
    ASSERT_TRUE(clip);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), t == SoundType::BackMusic ? 30.0f : 2.0f) << "kept short";
    files.insert(std::string(SoundFileName(t)));
  }
  // Adding or removing a sound type means changing this number too.
  EXPECT_EQ(AllSoundTypes().size(), 53u);
  // The set drops repeated file names, so two types sharing one file would make it smaller than
  // the list of types.
  EXPECT_EQ(files.size(), AllSoundTypes().size()) << "no two types share a sound";
}

}  // namespace
