// Entrances, exits and the loading overlay's motion: they run while something comes or goes and stop, so a
// still screen stays still.
#include <gtest/gtest.h>

#include "flows/level_flow.h"
#include "platform/engine/engine.h"
#include "scenes/ui_kit.h"

namespace {

using leveltest::LevelFlow;

// The first take uses up whatever changed before the call, so the result speaks for the single
// frame run between the two takes. Without it a change left over from earlier would count as
// motion.
bool frameChanges(LevelFlow& f) {
  engine::DrawList list;
  f.fullEngine().takeDrawList(list);
  f.frame();
  return f.fullEngine().takeDrawList(list);
}

TEST(Motion, APanelFadesAndRisesInThenRests) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  f.startLevel();
  // The resting height is read before the panel opens, because the entrance moves the body and a
  // later reading could catch it on its way.
  engine::GameObject* body = f.find("pausePanelPanel");
  const float rest = body->position.y;
  ASSERT_TRUE(f.tap("backToHome"));
  engine::GameObject* root = f.find("pausePanel");
  EXPECT_LT(root->pose.opacity, 0.6f) << "it comes in, not cut";
  EXPECT_LT(body->position.y, rest);
  // The 0.02 s on top of the ease keeps frame rounding from stopping the run one step short of the
  // rest position.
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
  // The extra second gives the map's own entrance time to settle, so the single frame checked next
  // has nothing left to move.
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
  // Thirty frames with a floor of 25 leave room for up to five frames in which nothing visible
  // changes.
  for (int i = 0; i < 30; ++i) changed += frameChanges(f) ? 1 : 0;
  EXPECT_GE(changed, 25) << "the guide hops and the dots light in turn";
}

TEST(Motion, TheIntroRocketLandsWithItsEngineOff) {
  LevelFlow f;
  f.load("Intro");
  f.frame();
  EXPECT_EQ(f.imageOf("introScript"), "rocket-intro");
  // The landing takes 3.0 s and the scene stays for 2.8 s more, so 3.1 s falls after the landing
  // and well before the map opens at 5.8 s.
  f.run(3.1);
  EXPECT_EQ(f.imageOf("introScript"), "rocket-intro-landed");
}

}  // namespace

// The draw items an object shows, by its serial.
std::vector<engine::DrawItem> itemsOf(LevelFlow& f, const engine::GameObject& o) {
  std::vector<engine::DrawItem> out;
  // The source holds the serial above its lowest bit, so the shift maps sources 14 and 15 both to
  // serial 7.
  for (const engine::DrawItem& d : f.fullEngine().drawList())
    if (d.source >> 1 == o.serial()) out.push_back(d);
  return out;
}

TEST(Motion, AHiddenPanelIsGoneForPlayAtOnceWhileItsPictureFadesOut) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  f.startLevel();
  ASSERT_TRUE(f.tap("backToHome"));
  f.run(scenes::ui::EaseIn::kEaseSeconds + 0.02);
  engine::GameObject* keep = f.find("Keep");
  engine::GameObject* title = f.find("pausePanelTitle");
  // The button's place is taken while it is shown, to probe the same spot once it is hidden.
  const engine::Vec2 at = f.engine().screenCenter(*keep);
  const float shownAlpha = itemsOf(f, *title).at(0).color.a;
  ASSERT_TRUE(f.tap("Keep"));
  EXPECT_FALSE(f.shown("pausePanel")) << "hidden for play at once";
  EXPECT_FALSE(f.shown("Keep"));
  EXPECT_NE(f.fullEngine().hitTest(at), keep) << "its buttons take no taps while it fades";
  auto fading = itemsOf(f, *title);
  ASSERT_EQ(fading.size(), 1u) << "the picture stays a moment";
  EXPECT_GT(fading[0].color.a, 0.0f);
  EXPECT_LE(fading[0].color.a, shownAlpha);
  f.run(scenes::ui::kFadeOutSeconds / 2);
  fading = itemsOf(f, *title);
  ASSERT_EQ(fading.size(), 1u);
  EXPECT_LT(fading[0].color.a, shownAlpha) << "and fades";
  f.run(scenes::ui::kFadeOutSeconds / 2 + 0.02);
  EXPECT_TRUE(itemsOf(f, *title).empty()) << "then it is gone";
  EXPECT_TRUE(itemsOf(f, *keep).empty());
}

TEST(Motion, AScreenIsStillOnceAHiddenPanelHasFaded) {
  LevelFlow f;
  // With no lives, tapping the unlocked level 1 opens the panel instead of starting the level.
  f.prepare(flowtest::recordWith(0, {3, 0}));
  f.load("SelectLevel");
  f.run(1);
  ASSERT_TRUE(f.tap("ManageLevelView1"));
  ASSERT_TRUE(f.shown("moreLifes"));
  f.run(1);
  ASSERT_TRUE(f.tap("closeMoreLifes"));
  EXPECT_FALSE(f.shown("moreLifes"));
  EXPECT_TRUE(frameChanges(f)) << "it fades";
  f.run(scenes::ui::kFadeOutSeconds + 0.02);
  EXPECT_FALSE(frameChanges(f)) << "then the map is still";
}

TEST(Motion, APanelShownAgainDropsItsFadingPicture) {
  LevelFlow f;
  f.prepare(flowtest::recordWith(5, {0}));
  f.startLevel();
  ASSERT_TRUE(f.tap("backToHome"));
  f.run(scenes::ui::EaseIn::kEaseSeconds + 0.02);
  ASSERT_TRUE(f.tap("Keep"));
  ASSERT_TRUE(f.tap("backToHome"));
  // A leftover fading picture would carry the same serial as the title coming in, and the count
  // would be two.
  EXPECT_EQ(itemsOf(f, *f.find("pausePanelTitle")).size(), 1u) << "one title, the one coming in";
}
