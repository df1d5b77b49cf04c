// The tutorial over the first level: its timeline from the overlay's close, the board lock, the
// highlight layers and texts of every step, the player's two turns, the finish and its key.
#include <sstream>
#include <string>
#include <vector>

#include "flows/tutorial_fixture.h"
#include "level/tutorial_layout.h"
#include "scenes/game_tutorial.h"

namespace {

using level::TutorialSpot;
using tutorialtest::kAll;
using tutorialtest::kInner;
using tutorialtest::kOuter;
using tutorialtest::kTurnRing;
using tutorialtest::TutorialFlow;

constexpr const char* P = "Pattern";
constexpr const char* H = "tutorial1";
constexpr double kFrame = 1.0 / 60;

// What the tutorial shows at a moment, but for where the panel and character stand.
struct View {
  int step = 0;
  bool locked = false;
  std::string text;
  std::string inner, outer, target, platG, platP, arrowR, arrowL;
  bool leftMoves = false;  // the left arrow's animation is switched on
  bool toPattern = false, toBar = false;
  bool mirrored = false;
  friend bool operator==(const View&, const View&) = default;
};
// All that the tutorial shows at a moment, as one comparable value.
struct Seen {
  View view;
  std::string place;  // where the panel and the character stand
  friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& seen) {
  const View& s = seen.view;
  return os << "step " << s.step << (s.locked ? " locked" : " open") << " text \"" << s.text << "\" inner " << s.inner
            << " outer " << s.outer << " target " << s.target << " platG " << s.platG << " platP " << s.platP << " R "
            << s.arrowR << " L " << s.arrowL << (s.leftMoves ? " L-moves" : " L-still")
            << (s.toPattern ? " ptr-pattern" : "") << (s.toBar ? " ptr-bar" : "") << (s.mirrored ? " mirrored" : "")
            << " " << seen.place;
}

const level::TutorialLayout& places() {
  static const level::TutorialLayout l = scenes::game::tutorialPlaces();
  return l;
}

std::string placeText(engine::Vec3 panel, engine::Vec2 alien) {
  std::ostringstream os;
  os << "panel " << panel.x << "," << panel.y << "," << panel.z << " alien " << alien.x << "," << alien.y;
  return os.str();
}
std::string placeOf(TutorialSpot spot) { return placeText(places().at(spot).panel, places().at(spot).alien); }

// An expected view: the row as written, standing on the places of `spot`.
Seen at(const View& v, TutorialSpot spot) { return {v, placeOf(spot)}; }

Seen seen(const TutorialFlow& f, const level::GameManager& gm) {
  View s;
  s.step = gm.tutorialStep;
  s.locked = gm.gameHasFinished;
  s.text = gm.tutorialText->text();
  s.inner = f.layerOf(gm.npcs, kInner);
  s.outer = f.layerOf(gm.npcs, kOuter);
  s.target = f.layerOf(gm.npcsR, kAll);
  s.platG = f.layerName(gm.plataformGame);
  s.platP = f.layerName(gm.plataformPattern);
  s.arrowR = f.layerName(gm.tutorialArrowR);
  s.arrowL = f.layerName(gm.tutorialArrowL);
  s.leftMoves = f.arrowAnimated(gm.tutorialArrowL);
  s.toPattern = gm.tutorialArrowPattern->activeInHierarchy();
  s.toBar = gm.tutorialArrowPB->activeInHierarchy();
  s.mirrored = gm.tutorialAlien->sprite->flipX;
  return {s, placeText(gm.tutorialPanel->position, {gm.tutorialAlien->position.x, gm.tutorialAlien->position.y})};
}

// The steps that follow one another on the clock, at their seconds from the overlay's close.
// Columns: step, lock, text; layers of the inner and outer pieces, the target board, the two
// platforms, the right and left arrows; the left arrow's animation on, the pattern and bar
// pointers shown, the character mirrored.
struct Timed {
  double at;
  Seen shows;
};
const std::vector<Timed> kReading = {
    {0.01, at({1, true, "Welcome to the \ntutorial", P, P, P, P, P, P, P, false, false, false, false},
              TutorialSpot::Welcome)},
    {4.01,
     at({1, true, "Your objective is \nto match the pattern\u2026", H, H, H, H, H, P, P, false, true, false, false},
        TutorialSpot::Pattern)},
    {11.01, at({1, true, "You only can tap on \nthose positions", H, P, P, H, P, P, P, false, false, false, false},
               TutorialSpot::InnerCells)},
    {18.01, at({2, true, "These positions are \nblocked to tap", P, H, P, H, P, P, P, false, false, false, false},
               TutorialSpot::OuterCells)},
    {25.01,
     at({3, true, "Use arrows to change \nthe rotation direction", P, P, P, P, P, H, H, false, false, false, false},
        TutorialSpot::Arrows)},
    {32.01, at({4, true, "If the arrow is moving \n it is ON", P, P, P, P, P, P, H, true, false, false, false},
               TutorialSpot::ArrowOn)},
    {39.01, at({5, false, "Left Direction is on \n check it out! ", H, H, P, H, P, P, H, true, false, false, false},
               TutorialSpot::ArrowOn)},
};

const Seen kStepSix =
    at({6, true, "Good! Change Direction\n and check it out again! ", H, H, P, H, P, H, P, false, false, false, true},
       TutorialSpot::ChangeDirection);
const Seen kStepEight =
    at({8, true, "Completing a pattern \nthe bar will be filled", P, P, P, P, P, P, P, false, false, true, true},
       TutorialSpot::ProgressBar);
const Seen kStepNine =
    at({9, true, "Each level consists of\n 5 patterns.", P, P, P, P, P, P, P, false, false, false, true},
       TutorialSpot::ProgressBar);
const Seen kStepTen =
    at({10, true, "Congratulations!\nYou have finished \nthe tutorial", P, P, P, P, P, P, P, false, false, false, true},
       TutorialSpot::Congratulations);

TEST(TutorialTimeline, EachReadingStepComesAtItsSecondAndWaitsForTheFirstTurn) {
  TutorialFlow f;
  auto& gm = f.begin();
  EXPECT_TRUE(f.shown("tutorial"));
  EXPECT_TRUE(gm.gameHasFinished) << "locked from the start-up on";
  Seen before = seen(f, gm);
  EXPECT_EQ(before.view.step, 1) << "isTutorial runs as the overlay closes";
  for (const Timed& t : kReading) {
    f.before(t.at);
    EXPECT_EQ(seen(f, gm), before) << "nothing changes before " << t.at << " s";
    f.at(t.at + kFrame);
    EXPECT_EQ(seen(f, gm), t.shows) << "at " << t.at << " s";
    before = t.shows;
  }
  f.at(120);
  EXPECT_EQ(seen(f, gm), before) << "step five waits for the player's turn";
  EXPECT_TRUE(f.shown("tutorial"));
}

TEST(TutorialTimeline, RingTapsAreRefusedUntilStepFive) {
  TutorialFlow f;
  auto& gm = f.begin();
  for (double t : {0.5, 5.0, 12.0, 20.0, 26.0, 33.0, 38.9}) {
    f.at(t);
    ASSERT_TRUE(f.tap("rotate" + std::to_string(kTurnRing)));
    EXPECT_FALSE(gm.isTranslating) << "a ring turned at " << t << " s";
  }
  EXPECT_EQ(gm.cantMoves, tutorialtest::kBudget);
}

// The player's part: the first turn (after an optional arrow tap at step five), an arrow tap at
// step six, and the second turn.
struct Turns {
  const char* name;
  const char* arrowAtFive;  // "" for none
  const char* arrowAtSix;
  bool directionAfterSix;
};

class TutorialTurns : public ::testing::TestWithParam<Turns> {};

TEST_P(TutorialTurns, TurnArrowTurnLeadThroughStepsSixAndEightToTheFinish) {
  const Turns& c = GetParam();
  TutorialFlow f;
  auto& gm = f.begin();
  f.at(39.01 + kFrame + 0.001);
  ASSERT_EQ(gm.tutorialStep, 5);
  if (*c.arrowAtFive) {
    ASSERT_TRUE(f.tap(c.arrowAtFive));
    EXPECT_FALSE(gm.isRotatingToRight) << "the text says the left direction is on, and it stays on";
  }
  ASSERT_TRUE(f.turnByTap(kTurnRing));
  EXPECT_TRUE(gm.gameHasFinished) << "no second turn slips in before step six";
  f.run(0.1 + kFrame);
  EXPECT_EQ(seen(f, gm), kStepSix);

  EXPECT_FALSE(f.tap("rotate" + std::to_string(kTurnRing)) && gm.isTranslating) << "rings wait for an arrow";
  ASSERT_TRUE(f.tap(c.arrowAtSix));
  EXPECT_FALSE(gm.gameHasFinished) << "the arrow opens the board";
  EXPECT_EQ(gm.isRotatingToRight, c.directionAfterSix);
  EXPECT_EQ(gm.tutorialStep, 6);

  ASSERT_TRUE(f.turnByTap(kTurnRing));
  EXPECT_FALSE(gm.isRotatingToRight) << "step eight sets the direction back to left at once";
  EXPECT_TRUE(gm.gameHasFinished);
  EXPECT_EQ(f.layerName(gm.tutorialArrowR), P);
  EXPECT_EQ(gm.tutorialStep, 6) << "step eight's changes wait a tenth of a second";
  f.run(0.1 + kFrame);
  EXPECT_EQ(seen(f, gm), kStepEight);
  f.run(7);
  EXPECT_EQ(seen(f, gm), kStepNine);
  f.run(7);
  EXPECT_EQ(seen(f, gm), kStepTen);
  EXPECT_FALSE(f.store().has("hasTutorial")) << "nothing stored before the finish";
  f.run(7);
  EXPECT_FALSE(f.shown("tutorial"));
  EXPECT_FALSE(gm.gameHasFinished) << "normal play begins";
  EXPECT_TRUE(f.arrowAnimated(gm.tutorialArrowL));
  EXPECT_FALSE(gm.isRotatingToRight);
  EXPECT_EQ(f.imageOf("tutorialArrowL"), "arrow-on-ccw") << "the direction in play looks selected";
  EXPECT_EQ(f.imageOf("tutorialArrowR"), "arrow-off-cw");
  EXPECT_EQ(f.store().getInt("hasTutorial", -1), 1);
  EXPECT_EQ(gm.cantMoves, tutorialtest::kBudget - 2) << "the two turns are ordinary moves";
  ASSERT_TRUE(f.turnByTap(kTurnRing)) << "the board plays normally";
  EXPECT_EQ(gm.tutorialStep, 10) << "no step follows the finish";
}

INSTANTIATE_TEST_SUITE_P(Arrows, TutorialTurns,
                         ::testing::Values(Turns{"RightAtSix", "", "tutorialArrowR", true},
                                           Turns{"LeftAtSix", "", "tutorialArrowL", false},
                                           Turns{"RightAtFiveLeftAtSix", "tutorialArrowR", "tutorialArrowL", false},
                                           Turns{"RightAtFiveRightAtSix", "tutorialArrowR", "tutorialArrowR", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever arrow the player taps, and whenever, the tutorial never says a direction is on that is
// not: while the text names the left direction, and while the left arrow is shown moving (which,
// step four says, is how an arrow shows it is on), the rings turn left.
TEST(TutorialTruth, TheTextAndTheDirectionAgreeAtEveryStepWhateverArrowIsTapped) {
  for (const char* arrow : {"tutorialArrowL", "tutorialArrowR"}) {
    SCOPED_TRACE(arrow);
    TutorialFlow f;
    auto& gm = f.begin();
    int turns = 0, checked = 0;
    double openFor = 0;
    const std::string leftIsOn = "Left Direction is on \n check it out! ";
    while (f.shown("tutorial") && f.sinceClose() < 80) {
      // The player taps the arrow over and over, and turns a ring once the board has been open
      // a moment.
      f.tap(arrow);
      f.frame();
      openFor = gm.gameHasFinished ? 0 : openFor + 0.25;
      if (openFor >= 1 && !gm.isTranslating && turns < 2 && f.tap("rotate" + std::to_string(kTurnRing)))
        turns += gm.isTranslating ? 1 : 0;
      f.run(0.25);
      if (gm.isTranslating) continue;
      const std::string text = gm.tutorialText->text();
      if (text == leftIsOn) {
        EXPECT_FALSE(gm.isRotatingToRight) << "at " << f.sinceClose() << " s";
        EXPECT_EQ(f.imageOf("tutorialArrowL"), "arrow-on-ccw");
        ++checked;
      }
      if (f.arrowAnimated(gm.tutorialArrowL)) {
        EXPECT_FALSE(gm.isRotatingToRight) << "the moving arrow is the one on, at " << f.sinceClose() << " s";
      }
    }
    EXPECT_GT(checked, 0) << "the step that names the direction was seen";
    EXPECT_EQ(turns, 2);
    EXPECT_FALSE(f.shown("tutorial")) << "the tutorial reached its end";
    f.tap("tutorialArrowR");
    EXPECT_TRUE(gm.isRotatingToRight) << "after it, the arrows work as in play";
  }
}

// Between the end of the second turn and step eight the step is still six, where a direction arrow
// opens the board; step eight locks it again, so no turn is taken while the tutorial reads on.
TEST(TutorialLock, AnArrowTappedJustAfterTheSecondTurnLeavesTheReadingLocked) {
  TutorialFlow f;
  auto& gm = f.begin();
  f.at(39.01 + kFrame + 0.001);
  ASSERT_TRUE(f.turnByTap(kTurnRing));
  f.run(0.1 + kFrame);
  ASSERT_TRUE(f.tap("tutorialArrowR"));
  ASSERT_TRUE(f.turnByTap(kTurnRing));
  ASSERT_EQ(gm.tutorialStep, 6);
  ASSERT_TRUE(f.tap("tutorialArrowR"));
  ASSERT_EQ(gm.tutorialStep, 6) << "tapped within the tenth of a second before step eight";
  f.run(0.1 + kFrame);
  ASSERT_EQ(gm.tutorialStep, 8);
  for (int step : {8, 9, 10}) {
    ASSERT_TRUE(f.runUntil([&] { return gm.tutorialStep == step; }, 8));
    EXPECT_TRUE(gm.gameHasFinished) << "step " << step;
    EXPECT_FALSE(f.tap("rotate" + std::to_string(kTurnRing)) && gm.isTranslating) << "step " << step;
  }
  EXPECT_EQ(gm.cantMoves, tutorialtest::kBudget - 2);
  ASSERT_TRUE(f.runUntil([&] { return !f.shown("tutorial"); }, 8));
  EXPECT_FALSE(gm.gameHasFinished) << "the finish opens the board";
}

// Runs the whole tutorial with its two turns; returns the seconds from the overlay's close to
// the finish.
double finish(TutorialFlow& f, level::GameManager& gm) {
  f.at(39.01 + kFrame + 0.001);
  EXPECT_TRUE(f.turnByTap(kTurnRing));
  f.run(0.1 + kFrame);
  EXPECT_TRUE(f.tap("tutorialArrowR"));
  EXPECT_TRUE(f.turnByTap(kTurnRing));
  const double secondTurn = f.sinceClose();
  EXPECT_TRUE(f.runUntil([&] { return !f.shown("tutorial"); }, 30));
  EXPECT_EQ(gm.tutorialStep, 10);
  return f.sinceClose() - secondTurn;
}

TEST(TutorialFinish, StoresTheKeyAndStartsTheMusicWhenItIsOn) {
  for (int soundOn : {1, 0}) {
    SCOPED_TRACE("SoundOn " + std::to_string(soundOn));
    TutorialFlow f;
    auto& gm = f.begin(soundOn);
    EXPECT_EQ(f.timesPlayed("music"), 0) << "start-up leaves the music to the tutorial";
    const double tail = finish(f, gm);
    EXPECT_NEAR(tail, 0.1 + 3 * 7, 2 * kFrame) << "from the second turn to normal play";
    EXPECT_EQ(f.store().getInt("hasTutorial", -1), 1);
    EXPECT_EQ(f.timesPlayed("music"), soundOn == 1 ? 1 : 0);
    EXPECT_EQ(gm.audioSourceBackground->isPlaying(), soundOn == 1);
  }
}

TEST(TutorialDone, NoTutorialNoStepAndNoTurnStartsOne) {
  TutorialFlow f;
  auto& gm = f.begin(1, true);
  EXPECT_FALSE(gm.tutorialOn);
  EXPECT_FALSE(f.shown("tutorial"));
  EXPECT_FALSE(gm.gameHasFinished);
  for (int turn = 0; turn < 3; ++turn) {
    ASSERT_TRUE(f.turnByTap(kTurnRing));
    f.run(0.5);
    EXPECT_EQ(gm.tutorialStep, 0);
    EXPECT_FALSE(gm.gameHasFinished);
  }
  f.run(60);
  EXPECT_EQ(gm.tutorialStep, 0);
  EXPECT_FALSE(f.shown("tutorial"));
  EXPECT_EQ(f.timesPlayed("music"), 1) << "start-up played it";
}

// Leaving the scene at any moment before the finish stores nothing; the next level runs the
// tutorial again from its start.
TEST(TutorialLeave, LeavingBeforeTheFinishStoresNothing) {
  for (double leaveAt : {2.0, 39.5, 60.0}) {
    SCOPED_TRACE("leaving at " + std::to_string(leaveAt) + " s");
    TutorialFlow f;
    auto& gm = f.begin();
    if (leaveAt < 40) {
      f.at(leaveAt);
    } else {  // at step ten, a moment before the finish
      f.at(39.01 + kFrame + 0.001);
      ASSERT_TRUE(f.turnByTap(kTurnRing));
      f.run(0.2);
      ASSERT_TRUE(f.tap("tutorialArrowL"));
      ASSERT_TRUE(f.turnByTap(kTurnRing));
      ASSERT_TRUE(f.runUntil([&] { return gm.tutorialStep == 10; }, 30));
      f.run(6.9);
    }
    const std::string keys = flowtest::keySnapshot(f.store());
    f.engine().loadScene("SelectLevel");
    f.frames(2);
    f.run(30);
    EXPECT_EQ(flowtest::keySnapshot(f.store()), keys);
    EXPECT_FALSE(f.store().has("hasTutorial")) << "nothing stored before the finish";

    auto& again = f.startLevel();
    EXPECT_TRUE(again.tutorialOn);
    EXPECT_EQ(again.tutorialStep, 1);
    EXPECT_TRUE(f.shown("tutorial"));
  }
}

}  // namespace
