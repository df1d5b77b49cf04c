// The ready-made decorations as scenes place them: the pager's pages and dots, the planets page,
// the guide's blink and the countdown's wiring.
#include "scenes/decor_kit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/stored_engine_fixture.h"
#include "menus/menu_swiper.h"
#include "profile/keys.h"
#include "profile/record_store.h"

namespace {

// SetUp registers the menu but does not load it, so each test decides whether the stored record is
// written before or after the scene is built.
class DecorKitTest : public enginetest::StoredEngineTest {
 protected:
  void SetUp() override {
    // A fatal failure inside makeEngine leaves only that function. The wrapper ends SetUp as well,
    // before engine is used.
    ASSERT_NO_FATAL_FAILURE(makeEngine(3));
    engine->registerScene("Menu", [](engine::Engine& e) {
      scenes::decor::addBlinkingGuide(e, nullptr, {0, 2.3f, 0});
      scenes::decor::addMenuPager(e, {0, -0.5f, 0}, 3.3f);
    });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The clock is separate from the engine's frame time, so both are moved on by the same
      // sixtieth of a second.
      clock.advance(1.0 / 60);
      engine->frame(1.0f / 60);
    }
  }
  engine::GameObject& find(const std::string& name) {
    engine::GameObject* o = engine->find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  void dragPager(float dx) {
    // The height is worked out from the position given to addMenuPager in SetUp; if the pager
    // moves there, it has to move here too.
    const engine::Vec2 at{360, engine::worldToScreen({0, -0.5f, 0}).y};
    engine->pointerDown(at);
    engine->pointerMove({at.x + dx / 2, at.y});
    engine->pointerMove({at.x + dx, at.y});
    // One frame runs with the finger still down, so the pager sees the drag before the release.
    // The 60 frames afterwards are the second in which the glide must end.
    frames(1);
    engine->pointerUp({at.x + dx, at.y});
    frames(60);
  }
  float dotOpacity(int k) { return find("pagerDot" + std::to_string(k)).sprite->tint.a; }
};

TEST_F(DecorKitTest, PagerPagesByDragsWithinItsThreePagesAndLightsTheDot) {
  engine->loadSceneNow("Menu");
  frames(1);
  auto* swiper = find("MenuSwiper").get<menus::MenuSwiper>();
  ASSERT_NE(swiper, nullptr);
  EXPECT_EQ(dotOpacity(0), 1.0f);
  EXPECT_LT(dotOpacity(1), 1.0f);

  dragPager(-300);  // finger to the left: the next page
  EXPECT_EQ(swiper->page(), 1);
  EXPECT_FALSE(swiper->isSwipping) << "the menu's glide arrives within a second";
  EXPECT_EQ(dotOpacity(1), 1.0f);
  EXPECT_LT(dotOpacity(0), 1.0f);

  dragPager(-300);
  // The drag before this one reached page 2, the last, so this one has nowhere to go.
  dragPager(-300);  // past the last page: springs back
  EXPECT_EQ(swiper->page(), 2);
  EXPECT_NEAR(find("pagerPage2").worldPosition().x, 0, 0.05f) << "the credits rest on the screen";

  dragPager(600);
  dragPager(600);
  // Two drags lead from page 2 back to 0, and the third tries to pass the first page.
  dragPager(600);
  EXPECT_EQ(swiper->page(), 0);
  EXPECT_NEAR(find("pagerPage0").worldPosition().x, 0, 0.05f);
}

TEST_F(DecorKitTest, PlanetsPageLightsThePlanetsOfTheRecordMadeBeforeTheFirstFrame) {
  // The record is stored after the scene is built, as the play button's creation does.
  engine->loadSceneNow("Menu");
  profile::User user = profile::firstRecord("0b7e6a52-3f1c-4a8e-9d2b-5c6f7a8b9c0d");
  user.points = 120;
  // The first record already counts as one planet, so these two make three. The last number of
  // each level is its stars: 3 + 2 + 2 = 7.
  user.planetDTO.push_back({1, {{0, 0, 3}, {0, 1, 2}}, false});
  user.planetDTO.push_back({2, {{0, 0, 2}}, false});
  ASSERT_TRUE(profile::storeUser(*store, user));
  // No frame has run yet, so this is the image of an unlit planet, and the later images are
  // compared with it.
  const engine::ImageId dimBefore = find("pagerPlanet3").sprite->image;
  frames(1);

  for (int k = 0; k < 3; ++k) EXPECT_NE(find("pagerPlanet" + std::to_string(k)).sprite->image, dimBefore) << k;
  EXPECT_EQ(find("pagerPlanet3").sprite->image, dimBefore);
  EXPECT_EQ(find("pagerPlanetsText").text(), "Now on Glacier\nPlanets 3   Stars 7   Points 120");
}

TEST_F(DecorKitTest, PlanetsPageWithoutARecordWaitsForTheFirstPlanet) {
  // Text that cannot be read as a record is treated like no record at all. The page only reads, so
  // the stored text must still be there unchanged afterwards.
  store->set(profile::keys::kUser, "{broken");
  engine->loadSceneNow("Menu");
  frames(1);
  EXPECT_EQ(find("pagerPlanetsText").text(), "Your first planet is waiting");
  EXPECT_EQ(store->get(profile::keys::kUser), "{broken");
}

TEST_F(DecorKitTest, GuideShowsItsClosedEyesOnlyDuringABlink) {
  engine->loadSceneNow("Menu");
  engine::GameObject& eyes = find("guideEyes");
  int shownFrames = 0, blinks = 0;
  bool wasShown = false;
  // These 1500 frames have room for two blinks, while a third would come only after 30 s.
  for (int f = 0; f < 60 * 25; ++f) {  // 25 s: two blinks about ten seconds apart
    frames(1);
    const bool shown = eyes.scale.x > 0;
    if (shown) ++shownFrames;
    // A blink is counted when the eyes appear, and shownFrames adds up its length. The limits
    // below mean 5 to 20 frames a blink on average, at most a third of a second.
    if (shown && !wasShown) ++blinks;
    wasShown = shown;
  }
  EXPECT_EQ(blinks, 2);
  EXPECT_GT(shownFrames, 2 * 5);
  EXPECT_LT(shownFrames, 2 * 20) << "a blink is a moment, not a pause";
  EXPECT_EQ(eyes.scale.x, 0);
}

TEST_F(DecorKitTest, CountdownLabelIsWiredToItsEarnLife) {
  engine->registerScene("SelectLevel", [](engine::Engine& e) {
    engine::GameObject& lives = e.create("livesPanel");
    scenes::decor::addLivesCountdown(e, &lives, {-0.2f, 4.3f, 0});
  });
  profile::User user = profile::firstRecord("0b7e6a52-3f1c-4a8e-9d2b-5c6f7a8b9c0d");
  user.lifes = 4;
  ASSERT_TRUE(profile::storeUser(*store, user));
  // The record and the time of the last life used are stored before the scene is loaded, because
  // the label is read without a frame in between and must have its text by then.
  store->set(profile::keys::kLastLifeUsed, "2024-03-10T11:40:00+01:00");
  engine->loadSceneNow("SelectLevel");
  EXPECT_EQ(find("timeRemaind").text(), "Next life in 40:00");
  // The addresses are compared, so the label has to hang under this very object and not under
  // another of the same name.
  EXPECT_EQ(find("timeRemaind").parent(), &find("EarnLife"));
}

}  // namespace
