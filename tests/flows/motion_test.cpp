// Entrances and the loading overlay's motion: they run while something comes in and stop, so a
// still screen stays still.
#include <gtest/gtest.h>

#include "flows/level_flow.h"
#include "scenes/ui_kit.h"

namespace {

using leveltest::LevelFlow;

bool frameChanges(LevelFlow& f) {
  engine::DrawList list;
  f.engine().takeDrawList(list);
  f.frame();
  return f.engine().takeDrawList(list);
}

TEST(Motion, APanelFadesAndRisesInThenRests) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  f.startLevel();
  engine::GameObject* body = f.find("pausePanelPanel");
  const float rest = body->position.y;
  ASSERT_TRUE(f.tap("backToHome"));
  engine::GameObject* root = f.find("pausePanel");
  EXPECT_LT(root->pose.opacity, 0.6f) << "it comes in, not cut";
  EXPECT_LT(body->position.y, rest);
  f.run(scenes::ui::EaseIn::kEaseSeconds + 0.02);
  EXPECT_FLOAT_EQ(root->pose.opacity, 1.0f);
  EXPECT_FLOAT_EQ(body->position.y, rest);
  ASSERT_TRUE(f.tap("Keep"));
  ASSERT_TRUE(f.tap("backToHome"));
  EXPECT_LT(root->pose.opacity, 0.6f) << "every time it shows";
}

TEST(Motion, ANewSceneFadesInFromDark) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  f.load("Menu");
  EXPECT_FALSE(f.shown("sceneFade")) << "the first screen of a run is there at once";
  f.frame();
  f.load("SelectLevel");
  ASSERT_TRUE(f.shown("sceneFade"));
  f.frame();
  EXPECT_GT(f.find("sceneFade")->pose.opacity, 0.3f);
  f.run(scenes::ui::EaseIn::kEaseSeconds + 0.02);
  EXPECT_FALSE(f.shown("sceneFade"));
  f.run(1);
  EXPECT_FALSE(frameChanges(f)) << "the map is still once it has come in";
}

TEST(Motion, TheLoadingOverlayMovesWhileItShows) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  f.open();
  f.run(0.5);
  ASSERT_TRUE(f.shown("loadingScreen"));
  int changed = 0;
  for (int i = 0; i < 30; ++i) changed += frameChanges(f) ? 1 : 0;
  EXPECT_GE(changed, 25) << "the guide hops and the dots light in turn";
}

TEST(Motion, TheIntroRocketLandsWithItsEngineOff) {
  LevelFlow f;
  f.load("Intro");
  f.frame();
  EXPECT_EQ(f.imageOf("introScript"), "rocket-intro");
  f.run(3.1);
  EXPECT_EQ(f.imageOf("introScript"), "rocket-intro-landed");
}

}  // namespace
