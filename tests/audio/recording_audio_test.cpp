// The silent recorder: it keeps the voices still playing, counts every play, and records the last ones.
#include <gtest/gtest.h>

#include "platform/engine/audio.h"

namespace {

// Drives the recorder by hand: time moves only through update, so voices end at exact, repeatable
// moments. Each test builds its own Recorder, which loads a short click and a long music clip, and
// then checks live voices and the play record separately.
engine::Pcm tone(double seconds) {
  engine::Pcm p;
  p.samples.assign(static_cast<std::size_t>(seconds * engine::Pcm::kSampleRate), 1000);
  return p;
}

struct Recorder {
  engine::RecordingAudio audio;
  engine::ClipId click{0}, music{1};
  Recorder() {
    audio.load(click, tone(0.1));
    audio.load(music, tone(2));
  }
};

TEST(RecordingAudio, KeepsOnlyTheVoicesStillPlaying) {
  Recorder r;
  const int song = r.audio.play(r.music, 0.5f, true);
  const int blip = r.audio.play(r.click, 1, false);
  EXPECT_TRUE(r.audio.isPlaying(blip));
  r.audio.update(0.05);
  EXPECT_TRUE(r.audio.isPlaying(blip)) << "half of the click is left";
  // Now 0.11 seconds have passed, more than the click's 0.1.
  r.audio.update(0.06);
  EXPECT_FALSE(r.audio.isPlaying(blip));
  EXPECT_TRUE(r.audio.isPlaying(song)) << "a loop plays until it is stopped";
  EXPECT_EQ(r.audio.voices(), 1u);

  // Handles are never reused while their voice could still be asked about.
  const int next = r.audio.play(r.click, 1, false);
  EXPECT_NE(next, blip);
  EXPECT_FALSE(r.audio.isPlaying(blip));
  r.audio.stop(song);
  EXPECT_FALSE(r.audio.isPlaying(song));
  EXPECT_TRUE(r.audio.isPlaying(next));
  r.audio.update(1);
  EXPECT_EQ(r.audio.voices(), 0u);
  EXPECT_FALSE(r.audio.isPlaying(-1));
  EXPECT_LT(r.audio.play(engine::ClipId{}, 1, false), 0) << "no clip, no voice";
}

TEST(RecordingAudio, CountsEveryPlayAndRecordsTheLastOnes) {
  Recorder r;
  // More than three times what the record holds, so old entries must drop out while the counts go
  // on.
  const std::size_t plays = 3 * engine::RecordingAudio::kRecorded + 5;
  for (std::size_t i = 0; i < plays; ++i) {
    // The volume doubles as a serial number, which shows below which plays were kept.
    r.audio.play(i % 3 == 0 ? r.music : r.click, static_cast<float>(i), false);
    r.audio.update(0.5);
  }
  // Music plays at 0, 3, 6 and so on, a third rounded up: 5 plays would give (5 + 2) / 3 = 2.
  EXPECT_EQ(r.audio.timesPlayed(r.music), static_cast<std::int64_t>((plays + 2) / 3));
  EXPECT_EQ(r.audio.timesPlayed(r.click), static_cast<std::int64_t>(plays - (plays + 2) / 3));
  EXPECT_EQ(r.audio.timesPlayed(engine::ClipId{7}), 0);

  const auto& record = r.audio.played();
  ASSERT_EQ(record.size(), engine::RecordingAudio::kRecorded);
  EXPECT_FLOAT_EQ(record.front().volume, static_cast<float>(plays - engine::RecordingAudio::kRecorded));
  EXPECT_FLOAT_EQ(record.back().volume, static_cast<float>(plays - 1));
  EXPECT_EQ(record.back().clip, (plays - 1) % 3 == 0 ? r.music.id : r.click.id);
  // Play i starts before its own update, so at time 0.5 * i.
  EXPECT_DOUBLE_EQ(record.back().at, 0.5 * static_cast<double>(plays - 1));
  EXPECT_LE(r.audio.voices(), 2u) << "a two-second clip every second and a half: two at once at most";
}

}  // namespace
