// The game's mixer: voices summed at their volumes and clamped, ends, loops, reloads and handles.
#include "platform/audio/voice_mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Samples = std::vector<std::int16_t>;

// Mixes `frames` frames and returns the left channel, checking the right one matches.
Samples mixed(platform::VoiceMixer& mixer, int frames) {
  // The buffer starts at 123 rather than 0, so a frame that mix() left unwritten would show up
  // instead of passing for silence. It holds two samples a frame, left then right.
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 123);
  mixer.mix(out.data(), frames);
  Samples left;
  for (int f = 0; f < frames; ++f) {
    EXPECT_EQ(out[2 * f], out[2 * f + 1]) << "frame " << f;
    left.push_back(out[2 * f]);
  }
  return left;
}

TEST(VoiceMixer, SumsVoicesAtTheirVolumesAndClamps) {
  struct Case {
    std::string name;
    std::int16_t a, b;
    float volumeA, volumeB;
    std::int16_t expected;
  };
  // A volume of 2 counts as 1 and -1 as 0, so the last case gives 1000 + 0. Two voices of 30000
  // sum to 60000, past the 16-bit limit, and must stop at 32767 instead of wrapping round to a
  // negative sample.
  const std::vector<Case> cases = {
      {"one voice at full volume", 1000, 0, 1, 0, 1000}, {"half volume", 1000, 0, 0.5f, 0, 500},
      {"two voices add", 1000, -300, 1, 1, 700},         {"loud voices clamp high", 30000, 30000, 1, 1, 32767},
      {"and low", -30000, -30000, 1, 1, -32768},         {"volume outside 0..1 is clamped", 1000, 1000, 2, -1, 1000},
  };
  for (const Case& c : cases) {
    // A new mixer for each case, since voices left over from the case before would add to the sum.
    platform::VoiceMixer mixer;
    mixer.load(0, Samples(8, c.a));
    mixer.load(1, Samples(8, c.b));
    ASSERT_GE(mixer.play(0, c.volumeA, false), 0) << c.name;
    ASSERT_GE(mixer.play(1, c.volumeB, false), 0) << c.name;
    EXPECT_EQ(mixed(mixer, 4), Samples(4, c.expected)) << c.name;
  }
}

TEST(VoiceMixer, OneShotsEndAndLoopsStartOver) {
  platform::VoiceMixer mixer;
  mixer.load(0, {1, 2, 3});
  const int once = mixer.play(0, 1, false);
  EXPECT_EQ(mixed(mixer, 5), (Samples{1, 2, 3, 0, 0})) << "silence after the end";
  EXPECT_FALSE(mixer.isPlaying(once));

  const int looped = mixer.play(0, 1, true);
  EXPECT_EQ(mixed(mixer, 4), (Samples{1, 2, 3, 1}));
  // The call before took four frames of a three-sample clip and so ended after sample 1; this one
  // has to resume at 2.
  EXPECT_EQ(mixed(mixer, 3), (Samples{2, 3, 1})) << "a loop carries on across calls";
  EXPECT_TRUE(mixer.isPlaying(looped));
  // Volume 0 silences the voice but does not end it, so it still needs the stop below.
  mixer.setVolume(looped, 0);
  EXPECT_EQ(mixed(mixer, 2), (Samples{0, 0}));
  mixer.stop(looped);
  EXPECT_FALSE(mixer.isPlaying(looped));
}

TEST(VoiceMixer, HandlesStayUniqueAndReloadingAClipStopsIt) {
  platform::VoiceMixer mixer;
  mixer.load(0, Samples(100, 10));
  mixer.load(1, Samples(100, 20));
  EXPECT_EQ(mixer.play(2, 1, false), -1) << "unknown clip";
  // An empty clip can be loaded, but playing it is refused just like a clip that was never loaded.
  mixer.load(3, {});
  EXPECT_EQ(mixer.play(3, 1, false), -1) << "silent clip";

  const int first = mixer.play(0, 1, true);
  mixer.stop(first);
  const int second = mixer.play(0, 1, true);
  EXPECT_NE(first, second) << "the freed voice gets a new handle";
  // `first` was stopped already and its voice may now serve `second`. Handles must therefore
  // differ between plays, or this late stop would cut off the wrong sound.
  mixer.stop(first);
  EXPECT_TRUE(mixer.isPlaying(second)) << "a stale handle stops nothing";

  const int other = mixer.play(1, 1, true);
  mixer.load(0, Samples(100, 5));
  EXPECT_FALSE(mixer.isPlaying(second)) << "its clip was replaced";
  EXPECT_TRUE(mixer.isPlaying(other));

  // Counting starts at 1 because `other` still holds a voice. The new ones loop, so none of them
  // can end and free a place before the last check.
  for (int i = 1; i < platform::VoiceMixer::kVoices; ++i) EXPECT_GE(mixer.play(1, 0, true), 0);
  EXPECT_EQ(mixer.play(1, 1, true), -1) << "every voice busy";
}

}  // namespace
