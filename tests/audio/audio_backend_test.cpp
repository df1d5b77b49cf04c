// The sound device stand-in that waits for the device, and the mixer's voice handles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>

#include "platform/audio/deferred_audio.h"
#include "platform/audio/mixer_audio.h"

namespace {

// The samples are one constant value, since the tests here look at lengths and never at the sound
// itself. The length decides how far update() must advance before a voice ends.
engine::Pcm tone(double seconds) {
  engine::Pcm p;
  p.samples.assign(static_cast<std::size_t>(seconds * engine::Pcm::kSampleRate), 1000);
  return p;
}

TEST(DeferredAudio, SoundsStartedBeforeTheDeviceStartOnAttach) {
  engine::SoundBank bank;
  const auto click = bank.get("click", [] { return tone(0.05); });
  const auto music = bank.get("music", [] { return tone(2); });
  platform::DeferredAudio audio;
  audio.load(click, bank.pcm(click));
  audio.load(music, bank.pcm(music));

  // Both sounds are asked for before there is a device, yet each gets a handle that can be
  // queried, stopped and changed at once.
  const int song = audio.play(music, 0.4f, true);
  const int blip = audio.play(click, 1, false);
  ASSERT_GE(song, 0);
  EXPECT_TRUE(audio.isPlaying(song));
  audio.stop(blip);
  EXPECT_FALSE(audio.isPlaying(blip));
  // The song has not started, so this replaces the volume it will start with: the device must see
  // 0.3 and not 0.4.
  audio.setVolume(song, 0.3f);

  auto recorder = std::make_unique<engine::RecordingAudio>();
  // The reference is taken before the pointer is moved away. Moving hands over ownership and
  // leaves the recorder where it is, so it stays usable while audio keeps it.
  engine::RecordingAudio& real = *recorder;
  audio.attach(std::move(recorder), bank);
  ASSERT_EQ(real.played().size(), 1u) << "the stopped click never plays";
  EXPECT_EQ(real.played()[0].clip, music.id);
  EXPECT_FLOAT_EQ(real.played()[0].volume, 0.3f);
  EXPECT_TRUE(real.played()[0].loop);
  EXPECT_TRUE(audio.isPlaying(song)) << "the early handle follows the real voice";
  audio.stop(song);
  EXPECT_FALSE(audio.isPlaying(song));

  const int later = audio.play(click, 1, false);
  EXPECT_TRUE(audio.isPlaying(later));
  // One second is well past the click's 0.05, so the voice has ended.
  audio.update(1.0);
  EXPECT_FALSE(audio.isPlaying(later)) << "after attach everything goes straight to the device";
  // Counts this later play alone, since the click stopped before attach never reached the device.
  EXPECT_EQ(real.timesPlayed(click), 1);
}

TEST(MixerAudio, VoiceHandlesStayUniqueWhenAChannelIsReused) {
  // SDL reads this variable when it opens audio, so it has to be set first. The dummy driver needs
  // no sound hardware, and the last argument replaces a value already set.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto opened = platform::MixerAudio::open();
  ASSERT_TRUE(opened) << opened.error();
  // The first star unwraps the result, the second the pointer inside it; this is valid only after
  // the assertion above.
  auto& mixer = **opened;
  engine::SoundBank bank;
  // Five seconds, so the clip cannot run out by itself while the test is still asking about it.
  const auto clip = bank.get("long", [] { return tone(5); });
  mixer.load(clip, bank.pcm(clip));

  const int first = mixer.play(clip, 1, false);
  ASSERT_GE(first, 0);
  EXPECT_TRUE(mixer.isPlaying(first));
  mixer.stop(first);
  EXPECT_FALSE(mixer.isPlaying(first));

  const int second = mixer.play(clip, 1, true);
  ASSERT_GE(second, 0);
  EXPECT_NE(second, first);
  // Were a handle just the channel number, first could equal second and this stop would silence
  // the new sound.
  mixer.stop(first);
  EXPECT_TRUE(mixer.isPlaying(second)) << "an old handle does not stop the sound now on its channel";
  // A default clip id and an id that was never loaded both give -1 and no voice.
  EXPECT_EQ(mixer.play(engine::ClipId{}, 1, false), -1);
  EXPECT_EQ(mixer.play(engine::ClipId{99}, 1, false), -1);
}

}  // namespace

TEST(SoundBank, NamingAClipDoesNotWaitForItsSynthesis) {
  std::promise<void> go;
  // A shared future can be copied, so the lambda keeps its own, and set_value() releases whoever
  // waits on it.
  std::shared_future<void> released = go.get_future().share();
  engine::SoundBank bank;
  // The synthesis waits for the test: were it run by get(), get() would never return.
  const auto music = bank.get("music", [released] {
    released.wait();
    return tone(0.5);
  });
  EXPECT_EQ(bank.find("music"), music);
  // The gate must open before pcm() is called, as pcm() waits for the synthesis and this thread is
  // the one that opens it.
  go.set_value();
  EXPECT_NEAR(bank.pcm(music).seconds(), 0.5, 1e-3) << "asked for, the samples are waited for";
  EXPECT_TRUE(bank.ready(music));
}

// Neither the device opening nor a clip still being synthesised holds up a frame: sounds wait
// for both and start in the update after both are there. Were anything waited for, the frames
// below would never return (the device and the clip wait for the test).
TEST(DeferredAudio, FramesNeverWaitForTheDeviceOrAClip) {
  // Two separate gates let the test finish the device first and the music later, and look at the
  // state in between.
  std::promise<void> openGo, synthGo;
  std::shared_future<void> opened = openGo.get_future().share(), synthesised = synthGo.get_future().share();
  engine::SoundBank bank;
  const auto click = bank.get("click", [] { return tone(0.05); });
  const auto music = bank.get("music", [synthesised] {
    synthesised.wait();
    return tone(2);
  });
  // Waits until the click's samples exist. Without this the click might still be in the making
  // when the device attaches, and the count of 1 below would depend on timing.
  bank.pcm(click);
  platform::DeferredAudio audio;
  platform::Log log;
  engine::WorkerPool pool(2);
  // Written by the pool's thread inside the opening function, and read here only after waitIdle()
  // has seen that job finish.
  engine::RecordingAudio* real = nullptr;
  audio.openInBackground(
      [opened, &real]() -> platform::DeferredAudio::Opened {
        opened.wait();
        auto recorder = std::make_shared<engine::RecordingAudio>();
        real = recorder.get();
        return std::shared_ptr<engine::AudioBackend>(recorder);
      },
      bank, log, pool);
  EXPECT_TRUE(audio.loadsLater()) << "clips are only noted: nothing asks for their samples";
  audio.load(click, {});
  audio.load(music, {});
  const int blip = audio.play(click, 1, false);
  const int song = audio.play(music, 0.4f, true);
  for (int i = 0; i < 3; ++i) audio.update(0.016);
  EXPECT_FALSE(audio.attached()) << "the device is still opening";
  EXPECT_TRUE(audio.isPlaying(blip) && audio.isPlaying(song)) << "a waiting sound counts as playing";

  openGo.set_value();
  // The job being done is not enough: attached() is checked after the next update(), which is
  // where the opened device is taken over.
  pool.waitIdle();
  audio.update(0.016);
  ASSERT_TRUE(audio.attached());
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(real->timesPlayed(click), 1) << "its clip was ready: it starts with the device";
  EXPECT_EQ(real->timesPlayed(music), 0) << "its clip is still being made";
  EXPECT_TRUE(audio.isPlaying(song));
  // The device is there now but the clip is not, so this sound has to wait as well, beside the
  // first one.
  const int again = audio.play(music, 1, false);
  audio.update(0.016);
  EXPECT_EQ(real->timesPlayed(music), 0);

  synthGo.set_value();
  EXPECT_EQ(bank.pcm(music).samples.size(), tone(2).samples.size());  // from this thread: waited for
  audio.update(0.016);
  EXPECT_EQ(real->timesPlayed(music), 2) << "both waiting sounds start once the clip is in";
  EXPECT_TRUE(audio.isPlaying(song));
  audio.stop(again);
  EXPECT_FALSE(audio.isPlaying(again));
  const int now = audio.play(click, 1, false);
  // Handles from 1 << 30 upwards are taken to be those of waiting sounds, so a smaller one shows
  // that the device's own handle came back.
  EXPECT_LT(now, 1 << 30) << "a clip in the device plays straight through";
}

TEST(DeferredAudio, ADeviceThatDoesNotOpenIsSaidOnceAndPlayIsSilent) {
  engine::SoundBank bank;
  const auto click = bank.get("click", [] { return tone(0.05); });
  platform::DeferredAudio audio;
  platform::Log log;
  log.capture(true);
  log.toStderr(false);
  engine::WorkerPool pool(1);
  // Opened carries either a device or an error. The error's text reappears in brackets in the log
  // line checked below.
  audio.openInBackground([]() -> platform::DeferredAudio::Opened { return platform::Error{"no driver"}; }, bank, log,
                         pool);
  audio.load(click, {});
  const int blip = audio.play(click, 1, false);
  pool.waitIdle();
  (void)bank.pcm(click);  // the clip is in (made on the game's pool, however busy the machine)
  // The first update takes in the failed opening. The second is there to show that the message is
  // not logged again on later frames.
  audio.update(0.016);
  audio.update(0.016);
  // A failed opening still counts as attached, so callers need no separate path for a machine
  // without sound.
  ASSERT_TRUE(audio.attached());
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"audio: no sound device (no driver); playing silently"}));
  EXPECT_TRUE(audio.isPlaying(blip));
  audio.update(1.0);
  EXPECT_FALSE(audio.isPlaying(blip)) << "the silent recorder lets it end";
}
