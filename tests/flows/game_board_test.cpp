// The game scene's boards, headless: the tap areas of the inner cells lie above the pieces, the
// outer cells take no taps, a tap turns a ring, the target cells are marked, and everything a
// finger touches or an eye reads is large enough on a phone.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/ring_rotation.h"
#include "board/rings.h"
#include "flows/flow_fixture.h"
#include "level/board_print.h"
#include "level/game_manager_board.h"
#include "platform/engine/engine.h"
#include "profile/record_store.h"
#include "profile/user.h"

namespace {

// Loads one real level per test, waits until it takes taps, and then checks the scene from
// outside. SetUp seeds the store, loads the scene and finds the board; the tests then measure
// named objects through the World, or send touches and read printers through the full engine. `gm`
// is borrowed from the loaded scene, so it is valid only while that scene stays loaded. tags()
// gives the layout by value, which lets a test keep the state before a touch and compare it with
// the state after.
struct GameBoardFlow : ::testing::Test {
  flowtest::Flow flow{5};
  level::GameManagerBoard* gm = nullptr;

  void SetUp() override {
    // The record and the flag go into the store before the load, so that the scene finds them when
    // it starts.
    profile::storeUser(flow.store(), profile::firstRecord("board-flow"));
    flow.store().setInt("hasTutorial", 1);
    flow.load("Game");
    for (auto* o : flow.engine().objects())
      if (auto* g = o->get<level::GameManagerBoard>()) gm = g;
    ASSERT_NE(gm, nullptr);
    // Past any start-up overlay: the first pattern is laid out and the board takes taps.
    ASSERT_TRUE(flow.runUntil([&] { return !gm->patternList.empty() && !gm->gameHasFinished; }, 10));
    // Five more seconds of game time, about 300 frames at the default frame time, so that the
    // tests measure a board at rest.
    flow.run(5);
  }

  engine::GameObject& object(const std::string& name) {
    engine::GameObject* o = flow.find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  std::array<std::string, board::kCells> tags() const {
    std::array<std::string, board::kCells> out;
    for (int c = 0; c < board::kCells; ++c) out[c] = gm->tagAt(c);
    return out;
  }
};

TEST_F(GameBoardFlow, EachInnerCellsTapAreaLiesAboveItsPiece) {
  for (int cell : board::kInnerCells) {
    // The piece and the tap area of a cell share its number, so hitting the centre of "npc9" has
    // to give "rotate9". If the piece lay on top, it would take the finger's tap and the ring
    // would not turn.
    const engine::Vec2 at = flow.engine().screenCenter(object("npc" + std::to_string(cell)));
    engine::GameObject* hit = flow.fullEngine().hitTest(at);
    ASSERT_NE(hit, nullptr) << "cell " << cell;
    EXPECT_EQ(hit->name, "rotate" + std::to_string(cell));
  }
}

TEST_F(GameBoardFlow, TappingAnOuterCellChangesNothing) {
  const auto before = tags();
  const int moves = gm->cantMoves;
  for (int cell = 0; cell < board::kCells; ++cell) {
    if (board::isInner(cell)) continue;
    engine::GameObject& piece = object("npc" + std::to_string(cell));
    const engine::Vec2 at = flow.engine().screenCenter(piece);
    engine::GameObject* hit = flow.fullEngine().hitTest(at);
    // rfind with position 0 is a prefix test: it gives 0 only for a name that begins with
    // "rotate". The message reads hit->name only on failure, and a failure implies that something
    // was hit.
    EXPECT_TRUE(hit == nullptr || hit->name.rfind("rotate", 0) != 0) << "cell " << cell << " hits " << hit->name;
    // Raw pointer events stand in for Flow::tap here, because tap() fails unless the named object
    // is the topmost tappable one, which an outer piece must not be.
    flow.fullEngine().pointerDown(at);
    flow.fullEngine().pointerUp(at);
    flow.frames(2);
    EXPECT_FALSE(gm->isTranslating) << "cell " << cell;
  }
  // A turn that started late would have changed the layout by the end of this second, before the
  // tags are compared.
  flow.run(1);
  EXPECT_EQ(tags(), before);
  EXPECT_EQ(gm->cantMoves, moves);
}

TEST_F(GameBoardFlow, ATapOnATapAreaTurnsItsRingAndTheBoardLineShowsIt) {
  const auto before = tags();
  ASSERT_TRUE(flow.tap("rotate14"));
  flow.run(1);
  // The expected layout is computed from the tags before the tap, so the test depends on no fixed
  // pattern. No arrow has been tapped yet, so false is the direction a fresh level turns in.
  const auto after = board::afterTurn(before, *board::ringOf(14), false);
  EXPECT_EQ(tags(), after);
  const auto* printer = flow.fullEngine().printer("board");
  ASSERT_NE(printer, nullptr);
  std::string expected = "board";
  for (const auto& t : after) expected += " " + t;
  EXPECT_EQ((*printer)(), expected);
  EXPECT_EQ(flow.timesPlayed("ringTurn"), 1);
}

TEST_F(GameBoardFlow, TheTargetCellsAreMarkedAndThePatternLineListsThem) {
  const auto& targets = gm->currentPlanetPatternPattern.patternToReachIndex;
  ASSERT_FALSE(targets.empty());
  for (int c = 0; c < board::kCells; ++c) {
    // Checked for every cell, so a mark on a cell that is no target fails just as a missing one
    // does.
    const bool target = std::find(targets.begin(), targets.end(), c) != targets.end();
    EXPECT_EQ(flow.shown("mark" + std::to_string(c)), target) << "cell " << c;
  }
  const auto* printer = flow.fullEngine().printer("pattern");
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ((*printer)(), level::patternLine(*gm));
  EXPECT_NE((*printer)().find(" moves " + std::to_string(gm->cantMoves)), std::string::npos);
}

TEST_F(GameBoardFlow, EightTargetKindsOfTheirOwnAndFillersThatAreAllRelleno) {
  ASSERT_EQ(gm->gems.size(), 8u);
  std::set<std::string> tags;
  std::set<int> images;
  for (const auto& g : gm->gems) {
    EXPECT_FALSE(g.isFiller());
    tags.insert(g.tag);
    images.insert(gm->imageOf(g).id);
  }
  // A set drops duplicates, so a size of 8 from eight gems proves that no two share a tag, and
  // likewise for the images.
  EXPECT_EQ(tags.size(), 8u);
  EXPECT_EQ(images.size(), 8u);
  ASSERT_GE(gm->relleno.size(), 2u);
  std::set<int> fillerImages;
  for (const auto& f : gm->relleno) {
    EXPECT_EQ(f.tag, "relleno");
    fillerImages.insert(gm->imageOf(f).id);
  }
  EXPECT_EQ(fillerImages.size(), gm->relleno.size());
}

TEST_F(GameBoardFlow, TouchTargetsAndTextsAreLargeEnoughForAPhone) {
  std::vector<std::string> tappable{"tutorialArrowL", "tutorialArrowR"};
  for (int cell : board::kInnerCells) tappable.push_back("rotate" + std::to_string(cell));
  for (const auto& name : tappable) {
    engine::GameObject& o = object(name);
    ASSERT_TRUE(o.hitArea) << name;
    const engine::Vec3 s = o.worldScale();
    // hitArea holds half sizes, hence the factor 2: a half width of 0.375 at scale 1 just reaches
    // the required 0.75 world units.
    EXPECT_GE(2 * o.hitArea->x * s.x, 0.75f) << name;
    EXPECT_GE(2 * o.hitArea->y * s.y, 0.75f) << name;
  }
  for (const char* name : {"cantMovesText", "movesCaption"}) EXPECT_GE(object(name).label->size, 0.22f) << name;
  // Every piece of both boards lies within the screen's safe margin.
  for (const char* prefix : {"npc", "npcR"}) {
    for (int k = 0; k < board::kCells; ++k) {
      const engine::Vec3 p = object(prefix + std::to_string(k)).worldPosition();
      // The 0.4 allows for the piece's own extent around its centre and the 0.3 is the margin, so
      // a centre may lie at most 0.7 short of the screen's edge.
      EXPECT_LE(std::abs(p.x) + 0.4f, engine::kWorldWidth / 2 - 0.3f) << prefix << k;
      EXPECT_LE(std::abs(p.y) + 0.4f, engine::kWorldHeight / 2 - 0.3f) << prefix << k;
    }
  }
}

}  // namespace
