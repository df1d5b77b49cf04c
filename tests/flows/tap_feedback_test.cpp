// Taps that change nothing still answer: an outer cell and a tap dropped during a ring turn flash
// their piece dim, a locked level shakes; each ends where it began, and the screen is still again.
#include <gtest/gtest.h>

#include <string>

#include "flows/level_flow.h"
#include "platform/engine/engine.h"

namespace {

using leveltest::LevelFlow;

float tintOf(engine::GameObject* o) { return o && o->sprite ? o->sprite->tint.r : -1; }

// The largest darkening of an object's tint over `seconds`, then whether it came back.
struct Flash {
  float deepest = 1;
  float after = 0;
};
Flash watchTint(LevelFlow& f, engine::GameObject* o, double seconds) {
  Flash out;
  const double end = f.engine().time().time + seconds;
  while (f.engine().time().time < end) {
    f.frame();
    out.deepest = std::min(out.deepest, tintOf(o));
  }
  out.after = tintOf(o);
  return out;
}

bool stillScreen(LevelFlow& f) {
  engine::DrawList list;
  f.fullEngine().takeDrawList(list);
  f.frame();
  return !f.fullEngine().takeDrawList(list);
}

TEST(TapFeedback, AnOuterCellFlashesItsPieceAndChangesNothing) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  auto& gm = f.startLevel();
  f.run(3.5);  // past the arrow's nudge, so the screen is still
  const std::string board = (*f.fullEngine().printer("board"))();
  ASSERT_TRUE(f.tap("cell0")) << "the outer cell takes the tap";
  const Flash flash = watchTint(f, gm.npcs[0], 0.5);
  EXPECT_LT(flash.deepest, 0.7f) << "the piece dims";
  EXPECT_FLOAT_EQ(flash.after, 1.0f) << "and comes back";
  EXPECT_EQ((*f.fullEngine().printer("board"))(), board);
  EXPECT_FALSE(gm.isTranslating);
}

TEST(TapFeedback, ATapDroppedDuringATurnFlashesAndStaysDropped) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  auto& gm = f.startLevel();
  const int moves = gm.cantMoves;
  ASSERT_TRUE(f.tap("rotate9"));
  ASSERT_TRUE(gm.isTranslating);
  EXPECT_FLOAT_EQ(tintOf(gm.npcs[13]), 1.0f);
  engine::GameObject* tapped = gm.npcs[13];  // ring 13 is not the one turning
  ASSERT_TRUE(f.tap("rotate13"));
  const Flash flash = watchTint(f, tapped, 0.5);
  EXPECT_LT(flash.deepest, 0.7f) << "the drop shows";
  EXPECT_FLOAT_EQ(flash.after, 1.0f);
  f.run(1);
  EXPECT_EQ(gm.cantMoves, moves - 1) << "the second tap was dropped, not queued";
}

TEST(TapFeedback, ATakenTurnDoesNotFlash) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  auto& gm = f.startLevel();
  engine::GameObject* piece = gm.npcs[9];
  ASSERT_TRUE(f.tap("rotate9"));
  EXPECT_FLOAT_EQ(watchTint(f, piece, 0.4).deepest, 1.0f);
}

TEST(TapFeedback, ALockedLevelShakesAndOpensNothing) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {3, 0}));
  f.load("SelectLevel");
  f.run(1);
  engine::GameObject* button = f.find("ManageLevelView5");
  ASSERT_TRUE(f.tap("ManageLevelView5"));
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    f.frame();
    widest = std::max(widest, std::abs(button->pose.offset.x));
  }
  EXPECT_GT(widest, 0.02f) << "the button shakes";
  EXPECT_FLOAT_EQ(button->pose.offset.x, 0.0f) << "and rests where it was";
  EXPECT_EQ(f.scene(), "SelectLevel");
  EXPECT_TRUE(stillScreen(f)) << "a still screen again once the shake is over";
}

}  // namespace
