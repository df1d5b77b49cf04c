// The seeded generator's ranges, and the animator's triggers, flags and switch.
#include <gtest/gtest.h>

#include <set>

#include "engine_fixture.h"
#include "platform/engine/animator.h"
#include "platform/engine/random.h"

namespace {

// Checks the seeded generator's range ends and repeatability, then drives an Animator through
// scenes of its own. Integer ranges leave out the high end, while float ranges may reach it. The
// animator tests add states and a trigger or flag while the scene is built, then set these and
// step a frame before reading the state's tag and the object's pose.
TEST(RandomTest, IntegerRangeIncludesLowAndExcludesHigh) {
  engine::Random r(42);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(r.rangeInt(3, 11));
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6, 7, 8, 9, 10}));
  // An empty range gives its low end.
  EXPECT_EQ(r.rangeInt(5, 5), 5);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
  engine::Random r(1);
  // Both start outside the range on the wrong side, so the first draw replaces both.
  float lo = 10, hi = -10;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.rangeFloat(-0.4f, 0.4f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, -0.4f);
  EXPECT_LE(hi, 0.4f);
  // The outer 0.01 is 1/80 of the 0.8 range, so about 250 of the 20000 draws should land near each
  // end.
  EXPECT_LT(lo, -0.39f);
  EXPECT_GT(hi, 0.39f);
}

TEST(RandomTest, SameSeedSameDraws) {
  engine::Random a(9), b(9);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.rangeInt(0, 19), b.rangeInt(0, 19));
}

TEST(AnimatorTest, TriggerPlaysAStateAndReturnsToRest) {
  enginetest::Bare bare;
  engine::Animator* anim = nullptr;
  bare.engine->registerScene("A", [&](engine::Engine& en) {
    anim = &en.create("piece").add<engine::Animator>();
    anim->addState({"Idle", "Idle", 1, true, nullptr, ""});
    anim->addState({"Vibrating", "Vibrating", 0.5f, false, [](engine::Pose& p, float t) { p.rotation = 10 * t; }, ""});
    anim->addTrigger("Vibrate", "Vibrating");
  });
  bare.engine->loadSceneNow("A");
  EXPECT_EQ(anim->currentTag(), "Idle");
  anim->setTrigger("Vibrate");
  bare.engine->frame(0.1f);
  EXPECT_EQ(anim->currentTag(), "Vibrating");
  EXPECT_FLOAT_EQ(anim->currentLength(), 0.5f);
  EXPECT_GT(anim->object().pose.rotation, 0);
  // With the 0.1 s frame before it, this passes the state's 0.5 s length. The animator falls back
  // to "Idle" and the rotation is cleared from the pose.
  bare.run(0.6);
  EXPECT_EQ(anim->currentTag(), "Idle");
  EXPECT_EQ(anim->object().pose, engine::Pose{});
}

TEST(AnimatorTest, FlagChoosesStateAndSwitchOffStopsIt) {
  enginetest::Bare bare;
  engine::Animator* anim = nullptr;
  bare.engine->registerScene("A", [&](engine::Engine& en) {
    anim = &en.create("arrow").add<engine::Animator>();
    // The name and tag differ here: the flag picks states by name, while currentTag gives the
    // second string.
    anim->addState({"Left", "L", 1, true, [](engine::Pose& p, float) { p.scale = 1.1f; }, ""});
    anim->addState({"Right", "R", 1, true, nullptr, ""});
    anim->addFlag("isTurningRight", "Right", "Left");
  });
  bare.engine->loadSceneNow("A");
  anim->setBool("isTurningRight", true);
  bare.engine->frame(0.1f);
  EXPECT_EQ(anim->currentTag(), "R");
  anim->setBool("isTurningRight", false);
  bare.engine->frame(0.1f);
  EXPECT_EQ(anim->currentTag(), "L");
  EXPECT_FLOAT_EQ(anim->object().pose.scale, 1.1f);
  anim->setEnabled(false);
  // Switching off clears the pose at once, without a frame, but the current state keeps its tag.
  EXPECT_EQ(anim->object().pose, engine::Pose{});
  anim->setBool("isTurningRight", true);
  bare.engine->frame(0.1f);
  EXPECT_EQ(anim->currentTag(), "L") << "switched off, nothing changes";
}

}  // namespace
