// Every scene load the buttons make: the scene that opens, and whether the click sounded first.
#include <functional>
#include <string>

#include "flows/case_names.h"
#include "flows/flow_fixture.h"
#include "flows/records.h"
#include "menus/next_game.h"
#include "platform/engine/engine.h"
#include "profile/keys.h"
#include "profile/user.h"
#include "scenes/ui_kit.h"

namespace {

using flowtest::Flow;

void storeRecord(Flow& f, const profile::User& u) { f.store().setText("user", profile::toJson(u)); }

// A stand-in for the end-of-level panel, which holds NextGame inside a level.
void buildNextGameHost(engine::Engine& e) {
  // The scene holds just this button, wired to the click source so that its row can count the
  // sound.
  auto& b = scenes::ui::button(e, "NextGame", nullptr, "Next", {0, 0, 0}, 2.5f, 1.0f);
  b.add<menus::NextGame>().audio = &scenes::ui::clickSource(e);
}

// One row is one tap: `start` and `opens` are scene names, `button` is an object's name, and
// `clicks` says whether exactly one click sound is expected or none.
struct Row {
  const char* what;
  std::function<void(Flow&)> arrange;  // keys to store before the start scene loads
  const char* start;
  const char* button;
  const char* opens;
  bool clicks;
};

class NavigationTable : public ::testing::TestWithParam<Row> {};

TEST_P(NavigationTable, TapLoadsTheSceneAfterItsClick) {
  const Row& row = GetParam();
  Flow f;
  f.fullEngine().registerScene("NextGameHost", buildNextGameHost);
  storeRecord(f, flowtest::recordWith(5, {0}, true));
  // The row's own set-up runs after the default record is stored, so it can replace that record,
  // as the level button's row does with an unfinished planet. It must come before the load, which
  // builds the scene from the stored keys.
  row.arrange(f);
  f.load(row.start);
  // The travel map shows this button some time after it loads, and a tap before then would find
  // nothing to hit.
  if (std::string(row.button) == "goBackButton") {
    ASSERT_TRUE(f.runUntil([&] { return f.shown("goBackButton"); }));
  }
  // The scene's name alone would not prove that its objects were built anew, so all of them must
  // carry a serial above this one.
  const auto before = f.newestSerial();
  const int clicks = f.timesPlayed("click");

  ASSERT_TRUE(f.tap(row.button));

  EXPECT_EQ(f.scene(), row.opens);
  EXPECT_TRUE(f.allNewerThan(before)) << "no scene was loaded";
  // The difference leaves out clicks made before the tap, and a sound played twice fails as well.
  EXPECT_EQ(f.timesPlayed("click") - clicks, row.clicks ? 1 : 0);
}

// Rows without set-up need a real function here, since calling an empty std::function throws.
void nothing(Flow&) {}

// Of the values tried for "HasIntro", 1 alone skips the intro: a missing key, 0 and 2 each open
// it.
INSTANTIATE_TEST_SUITE_P(
    Rows, NavigationTable,
    ::testing::Values(
        Row{"play, intro seen", [](Flow& f) { f.store().setInt("HasIntro", 1); }, "Menu", "playScript", "SelectLevel",
            true},
        Row{"play, intro never seen", nothing, "Menu", "playScript", "Intro", true},
        Row{"play, HasIntro 0", [](Flow& f) { f.store().setInt("HasIntro", 0); }, "Menu", "playScript", "Intro", true},
        Row{"play, HasIntro 2", [](Flow& f) { f.store().setInt("HasIntro", 2); }, "Menu", "playScript", "Intro", true},
        Row{"sign-in", nothing, "Menu", "NavigateSignup", "SignUp", false},
        Row{"travel map to the menu", [](Flow& f) { f.store().setInt("currentPlanetPattern", 1); }, "Progress",
            "scoreButton", "Menu", false},
        Row{"back from sign-in", nothing, "SignUp", "backLogin", "Menu", false},
        Row{"map home, scene set to Menu", nothing, "SelectLevel", "GoHome", "Menu", true},
        Row{"travel map continue, default scene", [](Flow& f) { f.store().setInt("currentPlanetPattern", 1); },
            "Progress", "goBackButton", "SelectLevel", true},
        Row{"next game", nothing, "NextGameHost", "NextGame", "SelectLevel", true},
        Row{"level button", [](Flow& f) { storeRecord(f, flowtest::recordWith(5, {0})); }, "SelectLevel",
            "ManageLevelView0", "Game", true},
        Row{"next planet, planet finished", nothing, "SelectLevel", "NextPlanet", "Progress", true}),
    flowtest::NameFromWhat());

// The intro's own step: after the animation and the 2.8 s of its sound, "HasIntro" and the map.
TEST(IntroEnd, StoresHasIntroThenOpensTheMap) {
  Flow f;
  f.launch();
  ASSERT_TRUE(f.tap("playScript"));
  ASSERT_EQ(f.scene(), "Intro");
  const double begun = f.engine().time().time;
  ASSERT_TRUE(f.runUntil([&] { return f.scene() != "Intro"; }));
  EXPECT_EQ(f.scene(), "SelectLevel");
  EXPECT_EQ(f.store().getInt("HasIntro", 0), 1);
  // The two parts add up to 5.8 s, and the tolerance accepts 5.75 to 5.85 s because the change is
  // noticed at a frame's end.
  EXPECT_NEAR(f.engine().time().time - begun, 3.0 + 2.8, 0.05);
}

}  // namespace
