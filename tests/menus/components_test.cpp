// Menu components on small hand-built scenes: the walk's set-up from the stored planet, markers,
// backgrounds, the sign-in screen's starting state, and buttons without a click sound.
#include <functional>
#include <string>
#include <vector>

#include "flows/case_names.h"
#include "flows/flow_fixture.h"
#include "menus/change_background.h"
#include "menus/close_panel.h"
#include "menus/follow_the_path.h"
#include "menus/go_home.h"
#include "menus/planet_change_bg.h"
#include "menus/sign_up_manager.h"
#include "platform/engine/engine.h"
#include "scenes/ui_kit.h"

namespace {

using flowtest::Flow;

engine::ImageId dummyImage(engine::Engine& e, const std::string& name) {
  return e.images().get(name, [] { return engine::Pixmap(4, 4); });
}

// Loads a scene made by `build` under the name "Test".
void loadTest(Flow& f, std::function<void(engine::Engine&)> build) {
  f.fullEngine().registerScene("Test", std::move(build));
  f.load("Test");
}

// A straight path of `count` waypoints one unit apart; stops are the waypoints named by `stopAt`.
struct PathScene {
  std::vector<int> stopAt;
  int count = 6;
  menus::FollowThePath* path = nullptr;

  void build(engine::Engine& e) {
    auto& avatar = e.create("avatar");
    avatar.position = {-9, -9, 0};
    auto& button = e.create("button");
    path = &avatar.add<menus::FollowThePath>();
    path->moveSpeed = 4;
    path->goBackButton = &button;
    for (int i = 0; i < count; ++i) {
      auto& w = e.create("w" + std::to_string(i));
      w.position = {static_cast<float>(i), 0, 0};
      path->waypoints.push_back(&w);
    }
    for (int s : stopAt)
      path->positionInLevel.push_back(s >= 0 ? path->waypoints[static_cast<std::size_t>(s)] : nullptr);
  }
};

struct WalkCase {
  const char* what;
  int planet;
  std::vector<int> stopAt;
  int startIndex, endIndex;  // waypointIndex and maxLevelReached after creation
  float startX;              // the avatar's x after creation
  float endX;                // where it stands when the button shows
};

class WalkSetUp : public ::testing::TestWithParam<WalkCase> {};

TEST_P(WalkSetUp, StartsAtTheFinishedPlanetAndEndsAtTheNewOne) {
  const WalkCase& c = GetParam();
  Flow f;
  f.store().setInt("currentPlanetPattern", c.planet);
  PathScene scene{c.stopAt};
  loadTest(f, [&](engine::Engine& e) { scene.build(e); });
  EXPECT_EQ(scene.path->currentLevel, c.planet - 1);
  EXPECT_EQ(scene.path->waypointIndex, c.startIndex);
  EXPECT_EQ(scene.path->maxLevelReached, c.endIndex);
  EXPECT_FLOAT_EQ(f.find("avatar")->position.x, c.startX);
  EXPECT_FALSE(f.shown("button"));
  ASSERT_TRUE(f.runUntil([&] { return f.shown("button"); }, 10));
  // Closer than 0.00001 counts as arrived, so the last step may stop a hair short.
  EXPECT_NEAR(f.find("avatar")->position.x, c.endX, 1e-5);
  f.run(1);
  EXPECT_NEAR(f.find("avatar")->position.x, c.endX, 1e-5) << "no step past the stop";
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkSetUp,
                         ::testing::Values(WalkCase{"first walk", 1, {0, 2, 5}, 0, 2, 0.0f, 2.0f},
                                           WalkCase{"second walk starts at its stop", 2, {0, 2, 5}, 2, 5, 2.0f, 5.0f},
                                           // Without a stop for the new planet there is no walk, but the button comes.
                                           WalkCase{"no stop for the new planet", 3, {0, 2, 5}, 5, 0, 5.0f, 5.0f},
                                           WalkCase{"planet zero: nothing before it", 0, {0, 2, 5}, 0, 0, -9.0f, 0.0f},
                                           WalkCase{"unshown stops", 2, {-1, 3, 4}, 3, 4, 3.0f, 4.0f}),
                         flowtest::NameFromWhat());

TEST(PlanetChangeBG, LitUpToTheCurrentPlanet) {
  const struct {
    int current, marker;
    bool lit;
  } cases[] = {{0, 0, true}, {0, 1, false}, {3, 3, true}, {3, 4, false}, {3, 0, true}, {-1, 0, false}};
  for (const auto& c : cases) {
    Flow f;
    f.store().setInt("currentPlanetPattern", c.current);
    loadTest(f, [&](engine::Engine& e) {
      auto& o = e.create("marker");
      auto& m = o.add<menus::PlanetChangeBG>();
      m.bgOn = dummyImage(e, "on");
      m.bgOff = dummyImage(e, "off");
      m.planetIndex = c.marker;
    });
    f.frame();
    EXPECT_EQ(f.imageOf("marker"), c.lit ? "on" : "off") << c.current << " " << c.marker;
  }
}

TEST(ChangeBackground, PicksThePlanetsEntryAndKeepsItsImageOutsideTheList) {
  const std::pair<int, std::string> cases[] = {{0, "bg0"}, {2, "bg2"}, {3, "start"}, {-1, "start"}};
  for (const auto& [planet, want] : cases) {
    Flow f;
    f.store().setInt("currentPlanetPattern", planet);
    loadTest(f, [&](engine::Engine& e) {
      auto& o = e.create("bg");
      o.setImage(dummyImage(e, "start"));
      auto& c = o.add<menus::changeBackground>();
      for (int i = 0; i < 3; ++i) c.backgrounds.push_back(dummyImage(e, "bg" + std::to_string(i)));
    });
    EXPECT_EQ(f.imageOf("bg"), want) << planet;
  }
}

TEST(SignUpScreen, StartsSignedOutOnEveryVisit) {
  Flow f;
  f.load("SignUp");
  f.find("bodyPanel")->setActive(false);
  f.find("loggedPanel")->setActive(true);
  f.load("SignUp");
  EXPECT_TRUE(f.shown("bodyPanel"));
  EXPECT_FALSE(f.shown("loggedPanel")) << "hidden from the first frame on";
  f.frame();
  EXPECT_TRUE(f.shown("bodyPanel"));
  EXPECT_FALSE(f.shown("loggedPanel"));
  EXPECT_NE(f.find("SignUpManager")->get<menus::SignUpManager>(), nullptr);
}

// Whatever state the panels were built or left in, the manager's first frame shows the sign-in
// panel and hides the greeting.
TEST(SignUpScreen, TheManagersFirstFrameSignsOut) {
  Flow f;
  loadTest(f, [](engine::Engine& e) {
    auto& body = e.create("bodyPanel");
    body.setActive(false);
    auto& logged = e.create("loggedPanel");
    auto& manager = e.create("manager").add<menus::SignUpManager>();
    manager.bodyPanel = &body;
    manager.loggedPanel = &logged;
  });
  ASSERT_FALSE(f.shown("bodyPanel"));
  ASSERT_TRUE(f.shown("loggedPanel"));
  f.frame();
  EXPECT_TRUE(f.shown("bodyPanel"));
  EXPECT_FALSE(f.shown("loggedPanel"));
}

TEST(Buttons, WorkTheSameWithoutAClickSound) {
  Flow f;
  loadTest(f, [](engine::Engine& e) {
    auto& panel = scenes::ui::panel(e, "panel", nullptr, {0, 2, 0}, 3, 2, "UI", -10, false);
    auto& close = scenes::ui::button(e, "close", nullptr, "Close", {0, -1, 0}, 2, 1);
    close.add<menus::ClosePanel>().panel = &panel;
    auto& home = scenes::ui::button(e, "home", nullptr, "Home", {0, -3, 0}, 2, 1);
    home.add<menus::GoHome>();
  });
  ASSERT_TRUE(f.tap("close"));
  EXPECT_FALSE(f.shown("panel"));
  ASSERT_TRUE(f.tap("home"));
  EXPECT_EQ(f.scene(), "SelectLevel");
  EXPECT_TRUE(f.audio().played().empty());
}

}  // namespace
