// The menu pager: page changes by drag length, the glide to rest, the spring back; AutoScroll.
#include "menus/menu_swiper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine_fixture.h"
#include "menus/auto_scroll.h"
#include "platform/engine/widgets.h"

namespace menus {
namespace {

constexpr float kPage = engine::kWorldWidth;
constexpr float kFrame = 1.0f / 60;

class MenuSwiperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    e.registerScene("Menu", [this](engine::Engine& en) {
      panel = &en.create("MenuSwiper");
      panel->position = {0, 1, 0};
      panel->hitArea = engine::Vec2{100, 2};  // takes drags wherever the panel has moved
      panel->draggable = true;
      swiper = &panel->add<MenuSwiper>();
    });
    e.loadSceneNow("Menu");
  }
  // A drag along the panel's row from press x to release x (screen pixels), over two frames.
  void drag(float fromX, float toX) {
    const float y = engine::worldToScreen(panel->worldPosition()).y;
    e.pointerDown({fromX, y});
    e.pointerMove({toX, y});
    e.frame(kFrame);
    e.pointerUp({toX, y});
    e.frame(kFrame);
  }
  // Frames until the glide has ended (or a minute has passed); returns how many.
  int glide() {
    int frames = 0;
    while (swiper->isSwipping && frames < 3600) {
      e.frame(kFrame);
      ++frames;
    }
    return frames;
  }

  enginetest::Bare bare;
  engine::Engine& e = *bare.engine;
  engine::GameObject* panel = nullptr;
  MenuSwiper* swiper = nullptr;
};

TEST_F(MenuSwiperTest, DragLengthDecidesThePageFromAFifthOfTheScreen) {
  struct Case {
    float from, to;
    float restX;  // the resting place after the drag
    bool glides;
  };
  // A fifth of 720 px is 144 px.
  for (const Case& c : {
           Case{400, 256, -kPage, true},  // exactly a fifth to the left: next page
           Case{400, 257, 0, false},      // one pixel short
           Case{256, 399, 0, false},      // short, to the right
           Case{256, 400, kPage, true},   // exactly a fifth to the right: previous page
           Case{700, 20, -kPage, true},   // far beyond the threshold: still one page
           Case{20, 710, kPage, true},
       }) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    e.loadSceneNow("Menu");
    drag(c.from, c.to);
    EXPECT_FLOAT_EQ(swiper->panelLocation.x, c.restX);
    EXPECT_FLOAT_EQ(swiper->panelLocation.y, 1);
    EXPECT_EQ(swiper->isSwipping, c.glides);
  }
}

TEST_F(MenuSwiperTest, PanelFollowsTheFingerAtAThousandthOfItsPixels) {
  const float y = engine::worldToScreen(panel->worldPosition()).y;
  e.pointerDown({400, y});
  e.pointerMove({300, y});
  e.frame(kFrame);
  EXPECT_FLOAT_EQ(panel->position.x, -0.1f);
  e.pointerMove({460, y});
  e.frame(kFrame);
  EXPECT_FLOAT_EQ(panel->position.x, 0.06f) << "measured from the resting place, not the last event";
}

TEST_F(MenuSwiperTest, GlideEndsOnTheRestingPlaceWithTwoLogLinesAFrame) {
  bare.log.clear();
  drag(500, 300);
  ASSERT_TRUE(swiper->isSwipping);
  const std::size_t linesAtRelease = bare.log.lines().size();
  const int frames = glide();
  ASSERT_FALSE(swiper->isSwipping);
  EXPECT_EQ(panel->position.x, swiper->panelLocation.x) << "the page rests centred, not a few pixels short";

  const auto& lines = bare.log.lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "END");
  // The release frame glides once already; then two lines for every frame of the glide.
  EXPECT_EQ(lines.size(), linesAtRelease + 2u * static_cast<std::size_t>(frames));
  EXPECT_EQ(lines[lines.size() - 1], "-5.625");
  // The last glide step came within 0.05 of the page; the panel was then set on it.
  EXPECT_NEAR(std::stof(lines[lines.size() - 2]), panel->position.x, 0.05f);

  // The next drag measures from the resting place.
  drag(500, 300);
  glide();
  EXPECT_FLOAT_EQ(swiper->panelLocation.x, -2 * kPage);
}

TEST_F(MenuSwiperTest, PagesHaveNoEndByDefaultAndStayWithinACountWhenGiven) {
  for (int k = 0; k < 3; ++k) drag(20, 600);  // three drags to the right
  EXPECT_FLOAT_EQ(swiper->panelLocation.x, 3 * kPage);

  e.loadSceneNow("Menu");
  swiper->pageCount = 3;
  drag(20, 600);  // before the first page: glides back to it instead
  EXPECT_FLOAT_EQ(swiper->panelLocation.x, 0);
  glide();
  EXPECT_LT(std::abs(panel->position.x), 0.05f);
  for (int k = 0; k < 4; ++k) {
    drag(600, 20);
    glide();
  }
  EXPECT_FLOAT_EQ(swiper->panelLocation.x, -2 * kPage) << "stays on the last of three pages";
  EXPECT_EQ(swiper->page(), 2);
}

TEST_F(MenuSwiperTest, ShortDragFarFromRestComesBackOnlyHalfAUnit) {
  panel->position.x = 2.0f;  // e.g. left there by a glide that was interrupted
  const float y = engine::worldToScreen(panel->worldPosition()).y;
  e.pointerDown({400, y});
  e.pointerMove({450, y});
  e.frame(kFrame);
  const float beforeRelease = panel->position.x;
  EXPECT_FLOAT_EQ(beforeRelease, 1.5f) << "a drag event moves it at most 0.5";
  e.pointerUp({450, y});
  e.frame(kFrame);
  EXPECT_FLOAT_EQ(panel->position.x, beforeRelease - 0.5f);
  EXPECT_FLOAT_EQ(swiper->panelLocation.x, 0);
  EXPECT_FALSE(swiper->isSwipping);
  EXPECT_EQ(bare.log.lines().back(), "END");
}

TEST(AutoScroll, PutsItsScrollViewAtTheStartWhenCreated) {
  enginetest::Bare bare;
  engine::ScrollView* view = nullptr;
  engine::GameObject* content = nullptr;
  bare.engine->registerScene("Menu", [&](engine::Engine& en) {
    content = &en.create("content");
    engine::GameObject& holder = en.create("view");
    view = &holder.add<engine::ScrollView>();
    view->content = content;
    view->range = {10, 4};
    view->origin = {1, 2, 0};
    view->setNormalizedPosition({0.7f, 0.3f});
    holder.add<AutoScroll>().scrollRect = view;
  });
  bare.engine->loadSceneNow("Menu");
  EXPECT_EQ(view->normalizedPosition(), (engine::Vec2{0, 0}));
  EXPECT_EQ(content->position, (engine::Vec3{1, 2, 0}));
}

}  // namespace
}  // namespace menus
