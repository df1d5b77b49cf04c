// The ambient decorations: the blink rhythm from the clip length, and the ring's one turn.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "decor/blinking_script.h"
#include "decor/movement.h"
#include "engine/engine_fixture.h"
#include "platform/engine/animator.h"

namespace decor {
namespace {

TEST(BlinkingScript, BlinksAClipLengthPlusTenSecondsApartFromItsStart) {
  enginetest::Bare bare;
  engine::Engine& e = *bare.engine;
  engine::GameObject* lids = nullptr;
  engine::Animator* animator = nullptr;
  BlinkingScript* blink = nullptr;
  // The builder runs inside loadSceneNow and fills the local pointers by reference, so they are
  // null until the scene is loaded.
  e.registerScene("Menu", [&](engine::Engine& en) {
    engine::GameObject& guide = en.create("guide");
    lids = &en.create("guideEyes", &guide);
    animator = &guide.add<engine::Animator>();
    animator->addState({"Idle", "", 1, true, {}, ""});
    animator->addState({"Blink", "Blink", 1.5f, false, {}, "Idle"});
    animator->setDefault("Idle");
    animator->addTrigger("Blink", "Blink");
    blink = &guide.add<BlinkingScript>();
    blink->m = lids;
  });
  e.loadSceneNow("Menu");
  // Checked before any frame has run: the eyes must never be seen open-scaled at the start.
  EXPECT_EQ(lids->scale, (engine::Vec3{0, 0, 0})) << "hidden by scaling when created";

  const float dt = 0.02f;
  e.frame(dt);  // the object's first frame: it starts here
  // The first frame only starts the script, so the blink times are measured from its end.
  const double startedAt = e.time().time;
  EXPECT_EQ(blink->myAnimator, animator);
  // The Blink clip's 1.5 s plus ten seconds.
  EXPECT_FLOAT_EQ(blink->waitTime, 11.5f);

  // The animator takes a trigger on the frame after it was fired.
  std::vector<double> fired;
  std::string was = animator->currentState();
  // Blinks are due at 11.5, 23 and 34.5 s. The fourth, at 46 s, falls outside the 40 s.
  while (e.time().time < startedAt + 40) {
    e.frame(dt);
    // Only the entry into Blink is recorded, as the state lasts for many frames. One dt is taken
    // off for the frame the animator needs. The wait of 11.5 s is 575 whole frames, which allows
    // the narrow tolerance below.
    if (animator->currentState() == "Blink" && was != "Blink") fired.push_back(e.time().time - dt - startedAt);
    was = animator->currentState();
  }
  ASSERT_EQ(fired.size(), 3u);
  for (std::size_t k = 0; k < fired.size(); ++k) EXPECT_NEAR(fired[k], 11.5 * static_cast<double>(k + 1), 1e-4);
}

TEST(BlinkingScript, WithoutAnAnimatorItOnlyHidesItsObject) {
  enginetest::Bare bare;
  engine::GameObject* lids = nullptr;
  bare.engine->registerScene("Menu", [&](engine::Engine& en) {
    engine::GameObject& guide = en.create("guide");
    lids = &en.create("guideEyes", &guide);
    // m is set only after add has returned, so the script cannot hide the object while it is being
    // added.
    guide.add<BlinkingScript>().m = lids;
  });
  bare.engine->loadSceneNow("Menu");
  bare.run(30);
  EXPECT_EQ(lids->scale, (engine::Vec3{0, 0, 0}));
  // The blink loop must not be left waiting when there is no animator to trigger.
  EXPECT_EQ(bare.engine->runningSequences(), 0);
}

// A test calls build once before anything else: it loads the scene, fills turn and keeps the
// starting places in start, against which all later positions are judged.
class MovementTest : public ::testing::Test {
 protected:
  // Six objects in ring order at `radius` around the origin (0: all on one spot).
  void build(float radius) {
    e.registerScene("Menu", [this, radius](engine::Engine& en) {
      engine::GameObject& ring = en.create("turningRing");
      ring.position = {1, -1, 0};  // positions are the pieces' own, relative to the ring
      turn = &ring.add<movement>();
      for (std::size_t k = 0; k < 6; ++k) {
        // The pieces stand 60 degrees apart, which makes the distance between neighbours equal to
        // the radius: 3 units for build(3.0f).
        const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 3;
        engine::GameObject& piece = en.create("turningRing" + std::to_string(k), &ring);
        piece.position = {radius * std::cos(a), radius * std::sin(a), 0};
        turn->pos[k] = &piece;
        start[k] = piece.position;
      }
    });
    e.loadSceneNow("Menu");
  }
  // This is the straight distance from the start, so it equals the way covered only while the
  // piece keeps to one line.
  float travelled(std::size_t k) const { return engine::distance(start[k], turn->pos[k]->position); }

  // Must stay above e, which is bound to its engine: members are initialised in the order they are
  // declared.
  enginetest::Bare bare;
  engine::Engine& e = *bare.engine;
  movement* turn = nullptr;
  std::array<engine::Vec3, 6> start{};
};

TEST_F(MovementTest, DefaultsTravelAboutAFifthOfAUnitPerSecondInStepsOfOneFrame) {
  build(3.0f);  // neighbours 3 units apart: far enough not to arrive
  // The starting places are held in posTmp because they are the destinations; the pieces' live
  // positions change during the turn.
  EXPECT_EQ(turn->posTmp, start);
  int steps = 0;
  for (int f = 0; f < 250; ++f) {  // 5 s of steady 0.02 s frames
    const engine::Vec3 before = turn->pos[0]->position;
    e.frame(0.02f);
    const float moved = engine::distance(before, turn->pos[0]->position);
    if (moved > 0) {
      ++steps;
      EXPECT_NEAR(moved, 0.02f, 1e-5f) << "frame " << f;
    }
  }
  // One step in 0.1 s gives 50 steps in 5 s. Each covers 0.02, so a piece travels 1 unit in all,
  // and the tolerance allows for one step more or less.
  EXPECT_NEAR(steps, 50, 1) << "about every fifth frame";
  for (std::size_t k = 0; k < 6; ++k) {
    EXPECT_NEAR(travelled(k), 1.0f, 0.025f) << k;
    // Straight towards the next piece's starting place.
    const engine::Vec3 target = start[(k + 1) % 6];
    // The way covered and the way left add up to the full distance only on the straight line: for
    // piece 0 about 1 + 2 = 3.
    EXPECT_NEAR(engine::distance(turn->pos[k]->position, target) + travelled(k), engine::distance(start[k], target),
                1e-4f);
  }
}

TEST_F(MovementTest, TurnsOnceByOnePlaceAndThenStays) {
  build(0.5f);
  // Half a unit at a fifth of a unit per second takes about 2.5 s, so all pieces have long
  // arrived. The comparison is exact, so the last step must land on the target and not beside it.
  bare.run(10, 0.02f);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(turn->pos[k]->position, start[(k + 1) % 6]) << k;
  bare.run(10, 0.02f);
  // A second turn would have carried the pieces on to start[(k + 2) % 6].
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(turn->pos[k]->position, start[(k + 1) % 6]) << k;
}

TEST_F(MovementTest, SlowFramesStepEveryFrameUntilCaughtUp) {
  build(3.0f);
  for (int f = 0; f < 4; ++f) e.frame(0.25f);
  EXPECT_NEAR(travelled(0), 1.0f, 1e-4f) << "four steps of 0.25";
  // Each step moves the next action time on by 0.1, not to the current time. After 1 s it is only
  // at 0.4, so every slow frame finds a step due.
  EXPECT_NEAR(turn->nextActionTime, 0.4f, 1e-6f) << "counted on from the previous value";
}

TEST_F(MovementTest, SixEqualPositionsStay) {
  // Start and target coincide, so the direction has no length. A division by that length would
  // give NaN, which equals nothing and would fail the comparison.
  build(0.0f);
  bare.run(5, 0.02f);
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(turn->pos[k]->position, (engine::Vec3{0, 0, 0})) << k;
}

}  // namespace
}  // namespace decor
