// The next-planet button: the fading black message while the planet is unfinished, moving on once
// it is finished.
#include <string>
#include <vector>

#include "flows/flow_fixture.h"
#include "flows/records.h"
#include "platform/clock.h"
#include "profile/user.h"

namespace {

using flowtest::Flow;
using flowtest::keySnapshot;
using flowtest::recordWith;

// Frames of exactly 1/64 s, so the fades' counters land on their ends without rounding.
constexpr float kDt = 1.0f / 64;

// Stores the record, selects its last planet and opens the map. The time of the last life is
// filled in only when absent, so a test can set its own beforehand. The record needs at least one
// planet, or the stored index would be -1.
void openMap(Flow& f, const profile::User& u) {
  // A life spent 20 minutes ago: the countdown on the map regains nothing yet.
  if (!f.store().has("lastLifeUsed"))
    f.store().setText("lastLifeUsed", platform::formatLocalTime(f.clock().now().plusSeconds(-20 * 60)));
  f.store().setText("user", profile::toJson(u));
  f.store().setInt("currentPlanetPattern", static_cast<int>(u.planetDTO.size()) - 1);
  f.load("SelectLevel");
  f.frame();
}

TEST(NextPlanetMessage, FadesInHoldsAndFadesOutInBlack) {
  Flow f(7, kDt);
  openMap(f, recordWith(5, {3, 3, 2}));
  auto* txt = f.find("txt");
  // Saved before the tap, because the message overwrites both the label's colour and its alpha;
  // the last checks expect this value back.
  const engine::Color own = txt->label->color;
  ASSERT_FALSE(f.shown("txt"));
  const std::string before = keySnapshot(f.store());

  // Frame 0 is the tap's own frame; every later entry is one more frame.
  std::vector<float> opacity;
  std::vector<bool> shown;
  ASSERT_TRUE(f.tap("NextPlanet"));
  EXPECT_EQ(txt->text(), "Ops, You haven't completed all levels");
  // The tap has already run its own frame, so entry 0 is recorded without another one and each
  // index equals the frames since the tap.
  for (int frame = 0; frame <= 200; ++frame) {
    if (frame > 0) f.frame();
    shown.push_back(f.shown("txt"));
    opacity.push_back(txt->label->color.a);
    if (shown.back()) {
      EXPECT_EQ(txt->label->color.r, 0.0f);
      EXPECT_EQ(txt->label->color.g, 0.0f);
      EXPECT_EQ(txt->label->color.b, 0.0f);
    }
  }
  // 0.5 s in (32 frames), 2 s held (128 frames), 0.5 s out (32 frames), then off.
  const std::pair<int, float> points[] = {{0, 1.0f / 32}, {15, 0.5f},        {31, 1.0f},  {32, 1.0f}, {100, 1.0f},
                                          {159, 1.0f},    {160, 31.0f / 32}, {175, 0.5f}, {191, 0.0f}};
  // Each frame moves a fade by 1/32, and the tap's frame already counts as a step: frame 15 has
  // made 16 steps, giving 0.5. Fading out starts at frame 160 with 31/32 and reaches 0 at frame
  // 191, where the label is still on; it goes off at 192, which is 3 s.
  for (auto [frame, want] : points) {
    EXPECT_TRUE(shown[frame]) << "frame " << frame;
    EXPECT_FLOAT_EQ(opacity[frame], want) << "frame " << frame;
  }
  EXPECT_FALSE(shown[192]) << "off three seconds after the tap";
  EXPECT_EQ(txt->label->color, own) << "its own colour back";
  EXPECT_EQ(keySnapshot(f.store()), before);
  EXPECT_EQ(f.scene(), "SelectLevel");
}

// The second tap lands on frame 64 of the first message. After 127 more frames the count is 191
// and the label is still on; one more switches it off at 192, although the second message would
// run to frame 256. The last 70 frames pass that point, to show that the second message does not
// bring the label back.
TEST(NextPlanetMessage, TheFirstOfTwoMessagesToEndSwitchesTheLabelOff) {
  Flow f(7, kDt);
  openMap(f, recordWith(5, {1}));
  ASSERT_TRUE(f.tap("NextPlanet"));
  f.frames(63);
  ASSERT_TRUE(f.tap("NextPlanet"));
  f.frames(127);
  EXPECT_TRUE(f.shown("txt"));
  f.frames(1);
  EXPECT_FALSE(f.shown("txt"));
  f.frames(70);
  EXPECT_FALSE(f.shown("txt"));
}

// The parameter is the number of planets in the record. Planets count from 0, so it is also the
// index of the planet to be added.
class NextPlanetMovesOn : public ::testing::TestWithParam<int> {};

TEST_P(NextPlanetMovesOn, StoresTheNextPlanetAndOpensTheTravelMap) {
  const int planets = GetParam();
  Flow f;
  const profile::User before = recordWith(4, {3, 2, 1, 3, 3, 2, 1, 1, 3, 2}, true, planets);
  openMap(f, before);
  // A value the map has no reason to write, so the last check can tell whether the tap touched
  // this key.
  f.store().setInt("currentLevel", 9);

  ASSERT_TRUE(f.tap("NextPlanet"));

  EXPECT_EQ(f.scene(), "Progress");
  EXPECT_EQ(f.store().getInt("currentPlanetPattern", -1), planets);
  profile::User expected = before;
  profile::Planets added;
  added.planetNumber = planets;
  added.levelDTOs.push_back({0, 0, 0});
  expected.planetDTO.push_back(added);
  // Comparing the whole text also catches a change to lives, points or earlier planets, not just a
  // missing new planet.
  EXPECT_EQ(f.store().getText("user", ""), profile::toJson(expected));
  EXPECT_EQ(f.store().getInt("currentLevel", -1), 9) << "only the planet moves on";
}

INSTANTIATE_TEST_SUITE_P(FromPlanet, NextPlanetMovesOn, ::testing::Values(1, 2, 10, 11));

TEST(NextPlanetMovesOn, NewPlanetOpensWithItsFirstLevel) {
  Flow f;
  openMap(f, recordWith(5, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, true));
  ASSERT_TRUE(f.tap("NextPlanet"));
  f.load("SelectLevel");
  f.frame();
  // The title counts from 1 while the stored index counts from 0, so index 1 reads "Planet 2".
  EXPECT_EQ(f.find("planetTitle")->text(), "Planet 2");
  EXPECT_EQ(f.imageOf("ManageLevelView0"), "level-open");
  EXPECT_FALSE(f.shown("startLeft0"));
  EXPECT_EQ(f.imageOf("ManageLevelView1"), "level-locked");
}

}  // namespace
