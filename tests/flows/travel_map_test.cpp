// The travel map (the walk, the button after arrival, the planet markers) and the planet map's
// background.
#include <algorithm>
#include <string>
#include <vector>

#include "flows/flow_fixture.h"
#include "flows/records.h"
#include "menus/follow_the_path.h"
#include "profile/user.h"

namespace {

using flowtest::Flow;

// Both the object and its component are dereferenced unchecked, so a scene that holds them has to
// be loaded first.
menus::FollowThePath& avatarOf(Flow& f) { return *f.find("FollowThePath")->get<menus::FollowThePath>(); }

engine::Vec3 placeOf(Flow& f, const std::string& name) { return f.find(name)->worldPosition(); }

TEST(TravelMap, WalksFromPlanetZeroToPlanetOneThroughEveryWaypoint) {
  Flow f;
  // The stored number is the walk's destination: with 1 the avatar starts on planet 0, which is
  // why currentLevel is expected to be 0.
  f.store().setInt("currentPlanetPattern", 1);
  f.load("Progress");
  auto& path = avatarOf(f);
  EXPECT_EQ(path.currentLevel, 0);
  EXPECT_EQ(f.find("FollowThePath")->worldPosition(), placeOf(f, "PlanetChangeBG0"));
  EXPECT_FALSE(f.shown("goBackButton"));

  // The path runs from planet 0's stop through the dots between to planet 1's stop.
  ASSERT_EQ(path.waypoints[0], f.find("PlanetChangeBG0"));
  // The stop's index is searched for instead of written down, so the number of dots between two
  // planets can change without touching this test.
  const auto stop1 = std::find(path.waypoints.begin(), path.waypoints.end(), f.find("PlanetChangeBG1"));
  ASSERT_NE(stop1, path.waypoints.end());
  const int destination = static_cast<int>(stop1 - path.waypoints.begin());
  EXPECT_GT(destination, 1) << "dots lie between the stops";
  EXPECT_EQ(path.maxLevelReached, destination);
  EXPECT_TRUE(f.log().contains(std::to_string(destination)));

  // Every waypoint is reached, in order, and the walk stops on planet 1's stop.
  std::vector<engine::GameObject*> reached;
  // The predicate also records the route. An avatar resting on a waypoint over several checks adds
  // it once, because a waypoint equal to the last entry is skipped. The 1e-5 tolerance means the
  // walk has to land on each waypoint, not merely pass near it.
  const auto arrived = [&] {
    const auto at = f.find("FollowThePath")->worldPosition();
    for (auto* w : path.waypoints)
      if (engine::distance(at, w->worldPosition()) < 1e-5f && (reached.empty() || reached.back() != w))
        reached.push_back(w);
    return !reached.empty() && reached.back() == f.find("PlanetChangeBG1");
  };
  ASSERT_TRUE(f.runUntil(arrived, 20));
  // The end of a range is exclusive, so the + 1 brings planet 1's stop in: a stop at index 6 gives
  // seven entries, 0 to 6.
  const std::vector<engine::GameObject*> walked(path.waypoints.begin(), stop1 + 1);
  EXPECT_EQ(reached, walked);

  const double arrival = f.engine().time().time;
  // The two waits bracket the 0.2 s delay. At 60 frames a second a wait overshoots by at most
  // about 0.017 s, so this one ends by 0.197 s, still before the button is due.
  f.runUntil([&] { return f.engine().time().time >= arrival + 0.18; });
  EXPECT_FALSE(f.shown("goBackButton")) << "not before 0.2 s";
  f.runUntil([&] { return f.engine().time().time >= arrival + 0.22; });
  EXPECT_TRUE(f.shown("goBackButton"));
  f.run(3.0);
  EXPECT_LT(engine::distance(f.find("FollowThePath")->worldPosition(), placeOf(f, "PlanetChangeBG1")), 1e-5f)
      << "it stays put";
}

TEST(TravelMap, WalkSpeedIsTheScenesMoveSpeed) {
  Flow f;
  f.store().setInt("currentPlanetPattern", 1);
  f.load("Progress");
  auto& path = avatarOf(f);
  const auto start = f.find("FollowThePath")->worldPosition();
  f.run(0.5);
  const float moved = engine::distance(start, f.find("FollowThePath")->worldPosition());
  // The distance is measured in a straight line, so it equals speed times time only while the
  // avatar has not turned a corner.
  EXPECT_NEAR(moved, path.moveSpeed * 0.5f, 0.05f);
  // Without this bound a speed of zero would pass the check above, since no movement matches 0 *
  // 0.5.
  EXPECT_GT(path.moveSpeed, 0.5f);
}

// Planets beyond the first map: the walk from the last planet of one map to the first new stop.
TEST(TravelMap, LaterMapsHoldBothEndsOfTheWalk) {
  // Each number is a destination, and 10 is the case where the walk starts on the last planet of
  // the first map, 9. A fresh Flow per planet keeps stored values from carrying over.
  for (int planet : {2, 9, 10, 11, 19, 25}) {
    Flow f;
    f.store().setInt("currentPlanetPattern", planet);
    f.load("Progress");
    auto& path = avatarOf(f);
    const std::string from = "PlanetChangeBG" + std::to_string(planet - 1);
    const std::string to = "PlanetChangeBG" + std::to_string(planet);
    // These checks come before placeOf, which dereferences what it finds.
    ASSERT_NE(f.find(from), nullptr) << planet;
    ASSERT_NE(f.find(to), nullptr) << planet;
    EXPECT_EQ(f.find("FollowThePath")->worldPosition(), placeOf(f, from)) << planet;
    // maxLevelReached is an index into the waypoints, dots included, not a planet number.
    EXPECT_EQ(path.waypoints[static_cast<std::size_t>(path.maxLevelReached)], f.find(to)) << planet;
    ASSERT_TRUE(f.runUntil([&] { return f.shown("goBackButton"); }, 20)) << planet;
    EXPECT_LT(engine::distance(f.find("FollowThePath")->worldPosition(), placeOf(f, to)), 1e-5f) << planet;
  }
}

// Nothing is stored here, so the button must not depend on a planet having been chosen.
TEST(TravelMap, WithoutAPlanetBeforeTheButtonStillComes) {
  Flow f;
  f.load("Progress");
  EXPECT_TRUE(f.runUntil([&] { return f.shown("goBackButton"); }, 5));
}

TEST(PlanetMarkers, ReachedPlanetsAreLit) {
  Flow f;
  f.store().setInt("currentPlanetPattern", 3);
  f.load("Progress");
  f.frame();
  // The current planet counts as reached: with 3 stored, markers 0 to 3 are lit and 4 to 9 are
  // not.
  for (int p = 0; p <= 3; ++p)
    EXPECT_EQ(f.imageOf("PlanetChangeBG" + std::to_string(p)), "disc-on-" + std::to_string(p)) << p;
  for (int p = 4; p < 10; ++p)
    EXPECT_EQ(f.imageOf("PlanetChangeBG" + std::to_string(p)), "disc-off-" + std::to_string(p)) << p;
}

// The way travelled (the stretches up to the current planet) is drawn brighter than the way ahead.
TEST(PlanetMarkers, TheWayTravelledIsBrighterThanTheWayAhead) {
  Flow f;
  f.store().setInt("currentPlanetPattern", 3);
  f.load("Progress");
  f.frame();
  constexpr int kDotsBetween = 5;
  for (int stretch = 0; stretch < 9; ++stretch) {
    for (int d = 0; d < kDotsBetween; ++d) {
      // Dots are numbered straight through the map: stretch 2 owns dots 10 to 14 and stretch 3
      // owns 15 to 19. Stretch n leads from planet n to n + 1, so with planet 3 current, stretches
      // 0 to 2 are behind.
      const engine::GameObject* dot = f.find("pathDot" + std::to_string(stretch * kDotsBetween + d));
      ASSERT_NE(dot, nullptr);
      const float alpha = dot->sprite->tint.a;
      if (stretch < 3)
        EXPECT_FLOAT_EQ(alpha, 1.0f) << "stretch " << stretch;
      else
        EXPECT_LT(alpha, 0.5f) << "stretch " << stretch;
    }
  }
}

TEST(TravelMap, TheRocketsFlameGoesOutOnArrival) {
  Flow f;
  f.store().setInt("currentPlanetPattern", 1);
  f.load("Progress");
  f.frame();
  EXPECT_EQ(f.imageOf("FollowThePath"), "rocket-map");
  // The button appears only after arrival, so waiting for it guarantees the walk is over.
  ASSERT_TRUE(f.runUntil([&] { return f.shown("goBackButton"); }, 10));
  f.frame();
  EXPECT_EQ(f.imageOf("FollowThePath"), "rocket-map-landed");
}

TEST(PlanetBackground, FollowsTheCurrentPlanet) {
  // The backgrounds repeat every ten planets, so 12 shows number 2, while -1 stands for no planet
  // and shows space.
  const std::pair<int, std::string> cases[] = {
      {0, "planet-bg-0"}, {4, "planet-bg-4"}, {9, "planet-bg-9"}, {12, "planet-bg-2"}, {-1, "space"}};
  for (const auto& [planet, image] : cases) {
    Flow f;
    // The record's last argument is one more than the planet, 13 for planet 12; for -1 it is held
    // at 1 instead of dropping to 0.
    f.store().setText("user", profile::toJson(flowtest::recordWith(5, {0}, false, planet >= 0 ? planet + 1 : 1)));
    f.store().setInt("currentPlanetPattern", planet);
    f.load("SelectLevel");
    EXPECT_EQ(f.imageOf("changeBackground"), image) << planet;
  }
}

}  // namespace
