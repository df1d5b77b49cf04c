// A bare engine with a small playing board, target board and arrows wired to the board controller.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "board/cells.h"
#include "engine/engine_fixture.h"
#include "level/game_manager_board.h"
#include "level/npc_rotate.h"
#include "level/rotate_direction.h"
#include "level/rotate_ring.h"
#include "platform/engine/animator.h"

namespace boardtest {

// The controller with its protected operations opened up and its hooks recorded.
struct TestBoard : level::GameManagerBoard {
  using GameManagerBoard::createLevel;
  using GameManagerBoard::getInitialPosition;
  using GameManagerBoard::initiateArray;
  using GameManagerBoard::patternOn;
  using GameManagerBoard::VibrateSomeNPCs;
  using GameManagerBoard::VibrateSomeNPCsCoroutine;

  std::vector<std::string> events;
  void winMoves() override { events.push_back("winMoves"); }
  engine::Sequence PointAnimation(int, int) override {
    events.push_back("PointAnimation");
    co_return;
  }
  engine::Sequence TutorialStepSix() override {
    events.push_back("six at " + std::to_string(cantMoves));
    co_return;
  }
  engine::Sequence TutorialStepEight() override {
    events.push_back("eight at " + std::to_string(cantMoves));
    co_return;
  }
};

// The looks of the fixture's kinds: a filler's and a gem's (the fixture's board wears pictures 50 and 60).
inline constexpr int kFillerLook = 0;
inline constexpr int kGemLook = 1;

// Cell tags "c0" ... "c18" on both boards, two fillers, and a level whose target cells hold a
// "gem" kind; the start layout is given as a tag per cell.
inline board::Level makeLevel(const std::vector<int>& targets, const std::array<std::string, 19>& start, int maxMoves) {
  board::Level level;
  level.maxMoves = maxMoves;
  level.patternToReachIndex = targets;
  for (int c = 0; c < 19; ++c) {
    level.patternToReach.emplace_back("relleno", kFillerLook);
    level.currentPattern.emplace_back(start[c], start[c] == "relleno" ? kFillerLook : kGemLook);
  }
  for (int t : targets) level.patternToReach[t] = board::Chobi("gem", kGemLook);
  return level;
}

// Every cell named after itself: "c0" ... "c18". A level with target cell 0 on this layout is never
// solved (no piece is a "gem"), so every move is one move spent.
inline std::array<std::string, 19> namedCells() {
  std::array<std::string, 19> tags;
  for (int c = 0; c < 19; ++c) tags[c] = "c" + std::to_string(c);
  return tags;
}

struct BoardTest : ::testing::Test {
  enginetest::Bare bare;
  engine::Engine& e = *bare.engine;
  TestBoard* gm = nullptr;
  level::rotateDirection* left = nullptr;
  level::rotateDirection* right = nullptr;
  engine::ClipId turn, click;
  engine::ImageId on{70}, off{71};

  BoardTest() {
    turn = e.clip("turn", [] { return engine::Pcm{}; });
    click = e.clip("click", [] { return engine::Pcm{}; });
    e.registerScene("Board", [this](engine::Engine& en) { build(en); });
    e.loadSceneNow("Board");
    gm->getInitialPosition();
    gm->createLevel(makeLevel({0}, namedCells(), 10));
    e.frame(1.0f / 60);
  }

  void build(engine::Engine& en) {
    engine::GameObject& controller = en.create("GameManager");
    gm = &controller.add<TestBoard>();
    gm->audioSource = &controller.add<engine::SoundSource>();
    gm->otherClip = {turn};
    gm->looks = {engine::ImageId{50}, engine::ImageId{60}};
    for (int k = 0; k < 19; ++k) {
      const auto step = board::halfStepOf(k);
      engine::GameObject& piece = en.create("npc" + std::to_string(k));
      piece.position = {0.5f * step.x, -0.866f * step.row, 0};
      piece.sprite.emplace();
      auto& anim = piece.add<engine::Animator>();
      anim.addState({"Still", "", 1, true, nullptr, ""});
      anim.addState({"Vibrating", "Vibrating", 0.5f, false, [](engine::Pose& p, float t) { p.rotation = 8 * t; }, ""});
      anim.addTrigger("Vibrate", "Vibrating");
      piece.add<level::npcRotate>().anim = &anim;
      gm->npc[k] = &piece;
      engine::GameObject& target = en.create("npcR" + std::to_string(k));
      target.sprite.emplace();
      gm->npcR[k] = &target;
      gm->targetMark[k] = &en.create("mark" + std::to_string(k));
    }
    gm->cantMovesText = &en.create("cantMovesText");
    gm->plataformGame = &en.create("plataformGame");
    gm->plataformGame->sprite.emplace();
    gm->plataformPattern = &en.create("plataformPattern");
    gm->plataformPattern->sprite.emplace();
    left = &arrow(en, "tutorialArrowL", false);
    right = &arrow(en, "tutorialArrowR", true);
  }

  level::rotateDirection& arrow(engine::Engine& en, const std::string& name, bool clockwise) {
    engine::GameObject& o = en.create(name);
    o.position = {clockwise ? 2.0f : -2.0f, -4.0f, 0};
    o.sprite.emplace();
    o.sprite->image = clockwise ? off : on;
    o.hitArea = engine::Vec2{0.5f, 0.5f};
    auto& d = o.add<level::rotateDirection>();
    d.gameManager = gm;
    d.right = clockwise;
    d.bgOn = on;
    d.bgOff = off;
    d.audio = &o.add<engine::SoundSource>(click);
    auto& anim = o.add<engine::Animator>();
    anim.addState({"Still", "", 1, true, nullptr, ""});
    anim.addState({"Moving", "", 1, true, nullptr, ""});
    anim.addFlag("isTurningRight", clockwise ? "Moving" : "Still", clockwise ? "Still" : "Moving");
    d.anim = &anim;
    return d;
  }

  // The tags of the playing board, cell by cell.
  std::array<std::string, 19> tags() const {
    std::array<std::string, 19> out;
    for (int c = 0; c < 19; ++c) out[c] = gm->tagAt(c);
    return out;
  }
  // Turns the ring around an inner cell (board_fixture.cpp, which alone needs the ring table).
  void turnRing(int centre);
  // Frames of 1/60 s until the movement has ended (at most two seconds).
  void finishMovement() {
    for (int i = 0; i < 120 && gm->isTranslating; ++i) e.frame(1.0f / 60);
  }
  int turnSounds() const { return bare.audio.timesPlayed(turn); }
  void tapArrow(level::rotateDirection& d) { bare.tap(d.object()); }
};

}  // namespace boardtest
