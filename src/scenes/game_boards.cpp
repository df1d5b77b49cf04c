// The game scene's boards, drawn with the art catalogue and wired to the board controller.
#include "scenes/game_boards.h"

#include <string>

#include "art/art.h"
#include "art/catalogue.h"
#include "board/cells.h"
#include "level/board_print.h"
#include "level/in_place_marks.h"
#include "level/npc_rotate.h"
#include "level/rotate_direction.h"
#include "level/rotate_ring.h"
#include "level/solve_look.h"
#include "platform/engine/animator.h"
#include "platform/engine/sound_source.h"
#include "platform/engine/tap_feedback.h"
#include "platform/store/store.h"
#include "profile/keys.h"
#include "scenes/ui_kit.h"

namespace scenes::game {

namespace {

using engine::GameObject;
using engine::Vec3;
using namespace layout;

constexpr engine::Layer kBoardLayer = engine::Layer::Pattern;
constexpr int kPlatformOrder = 0;
constexpr int kCellOrder = 1;
constexpr int kMarkOrder = 2;
constexpr int kPieceOrder = 3;
constexpr int kInPlaceOrder = 4;  // over the pieces
constexpr int kStillOrder = 5;    // the solved board, over the next pattern coming in
constexpr int kGlowOrder = 6;     // the gold of a solve, over the solved board
constexpr int kArrowOrder = 5;
// The tap areas have no image; their layer only puts them above the pieces and the tutorial's
// shade (the tutorial lifts the pieces to "tutorial1" when it asks for a turn), below any panel.
constexpr engine::Layer kTapLayer = engine::Layer::Tutorial;
constexpr int kTapOrder = 50;
constexpr float kPi = 3.14159265f;

Vec3 cellPosition(int cell) {
  const board::HalfStep h = board::halfStepOf(cell);
  return {h.x * kCellSpacing / 2, -h.row * kRowSpacing, 0};
}

// A short shake: a decaying wobble of the piece with a slight swell.
void addVibration(GameObject& piece) {
  auto& anim = piece.add<engine::Animator>();
  anim.addState({"Still", "", 1, true, nullptr, ""});
  anim.addState({"Vibrating", "Vibrating", 0.45f, false,
                 [](engine::Pose& p, float t) {
                   p.rotation = 10.0f * std::sin(t * kPi * 6) * (1 - t);
                   p.scale = 1 + 0.06f * std::sin(t * kPi);
                 },
                 ""});
  anim.addTrigger("Vibrate", "Vibrating");
  piece.add<level::npcRotate>().anim = &anim;
}

// While its direction is on, an arrow nudges along its turn every three seconds and rests between.
engine::Animator& addArrowMotion(GameObject& arrow, bool clockwise) {
  auto& anim = arrow.add<engine::Animator>();
  constexpr float kLoop = 3.0f, kNudge = 0.6f;
  const float sign = clockwise ? -1.0f : 1.0f;
  anim.addState({"Still", "", 1, true, nullptr, ""});
  anim.addState({"Moving", "", kLoop, true,
                 [sign](engine::Pose& p, float t) {
                   const float s = t * kLoop;
                   if (s < kNudge) p.rotation = sign * 16.0f * std::sin(s / kNudge * kPi);
                 },
                 ""});
  anim.addFlag("isTurningRight", clockwise ? "Moving" : "Still", clockwise ? "Still" : "Moving");
  return anim;
}

void buildKinds(engine::World& e, level::GameManagerBoard& gm) {
  gm.gems.clear();
  gm.relleno.clear();
  gm.looks.clear();
  for (int k = 0; k < art::kGemKinds; ++k) {
    gm.gems.emplace_back(kGemTags[k], static_cast<int>(gm.looks.size()));
    gm.looks.push_back(ui::image(e, art::images::gem(k)));
  }
  for (int v = 0; v < art::kFillerVariants; ++v) {
    gm.relleno.emplace_back(board::kFillerTag, static_cast<int>(gm.looks.size()));
    gm.looks.push_back(ui::image(e, art::images::filler(v)));
  }
}

// Cell sockets under the pieces of a board; inner cells carry the ring mark.
void buildCells(engine::World& e, GameObject& group, const std::string& prefix) {
  const auto inner = ui::image(e, art::images::cell(true));
  const auto outer = ui::image(e, art::images::cell(false));
  for (int k = 0; k < board::kCells; ++k)
    ui::sprite(e, prefix + std::to_string(k), &group, board::isInner(k) ? inner : outer, cellPosition(k), kBoardLayer,
               kCellOrder);
}

void buildPlayingBoard(engine::World& e, level::GameManagerBoard& gm, int planet) {
  GameObject& group = e.create("NPCsObject");
  group.position = {0, kPlayBoardY, 0};
  gm.NPCsObject = &group;
  gm.plataformGame = &ui::sprite(e, "plataformGame", &group, ui::image(e, art::images::platform(planet)), {0, 0, 0},
                                 kBoardLayer, kPlatformOrder);
  buildCells(e, group, "cell");
  for (int k = 0; k < board::kCells; ++k) {
    GameObject& piece = ui::sprite(e, "npc" + std::to_string(k), &group, gm.imageOf(gm.relleno[0]), cellPosition(k),
                                   kBoardLayer, kPieceOrder);
    piece.tag = board::kFillerTag;
    addVibration(piece);
    piece.add<engine::TapFeedback>();
    gm.npc[k] = &piece;
  }
  // Outer cells answer a tap with a dim flash of their piece; the sockets lie below the inner
  // cells' tap areas, which win where the two meet.
  for (int k = 0; k < board::kCells; ++k) {
    if (board::isInner(k)) continue;
    GameObject* socket = e.find("cell" + std::to_string(k));
    if (!socket) continue;
    socket->hitArea = engine::Vec2{kCellSpacing / 2, 0.38f};
    socket->add<level::OuterCell>(k).gameManager = &gm;
  }
  // A quiet mark over each cell whose piece is already the kind its target cell wants.
  auto& marks = gm.object().add<level::InPlaceMarks>();
  marks.gameManager = &gm;
  const auto placed = ui::image(e, art::images::inPlaceMark());
  for (int k = 0; k < board::kCells; ++k) {
    GameObject& m =
        ui::sprite(e, "inPlace" + std::to_string(k), &group, placed, cellPosition(k), kBoardLayer, kInPlaceOrder);
    m.setActive(false);
    marks.mark[k] = &m;
  }
  // A ring of light over each cell, shown over the matched cells when a pattern is solved, on a
  // still picture of the solved board that lies over the next pattern while it comes in.
  auto& look = gm.object().add<level::SolveLook>();
  look.gameManager = &gm;
  for (int k = 0; k < board::kCells; ++k) {
    GameObject& copy = ui::sprite(e, "solveStill" + std::to_string(k), &group, gm.imageOf(gm.relleno[0]),
                                  cellPosition(k), kBoardLayer, kStillOrder);
    copy.setActive(false);
    look.still[k] = &copy;
  }
  const auto ring = ui::image(e, art::images::targetGlow());
  for (int k = 0; k < board::kCells; ++k) {
    GameObject& g =
        ui::sprite(e, "solveGlow" + std::to_string(k), &group, ring, cellPosition(k), kBoardLayer, kGlowOrder);
    g.sprite->tint = engine::rgb(0xFFD866);  // the light outline of a target cell, in gold
    g.setActive(false);
    look.glow[k] = &g;
  }
  // The tap handlers belong to the inner cells, not to the pieces that pass over them.
  for (int cell : board::kInnerCells) {
    GameObject& area = ui::sprite(e, "rotate" + std::to_string(cell), &group, engine::ImageId{}, cellPosition(cell),
                                  kTapLayer, kTapOrder);
    area.hitArea = engine::Vec2{kCellSpacing / 2, 0.38f};
    area.add<level::RotateRing>(cell).gameManager = &gm;
  }
}

void buildTargetBoard(engine::World& e, level::GameManagerBoard& gm, int planet) {
  GameObject& group = e.create("PatternObject");
  group.position = {0, kTargetBoardY, 0};
  group.scale = {kTargetScale, kTargetScale, 1};
  gm.PatternObject = &group;
  gm.plataformPattern = &ui::sprite(e, "plataformPattern", &group, ui::image(e, art::images::platform(planet)),
                                    {0, 0, 0}, kBoardLayer, kPlatformOrder);
  buildCells(e, group, "cellR");
  const auto glow = ui::image(e, art::images::targetGlow());
  for (int k = 0; k < board::kCells; ++k) {
    GameObject& mark =
        ui::sprite(e, "mark" + std::to_string(k), &group, glow, cellPosition(k), kBoardLayer, kMarkOrder);
    mark.setActive(false);
    gm.targetMark[k] = &mark;
    GameObject& cell = ui::sprite(e, "npcR" + std::to_string(k), &group, gm.imageOf(gm.relleno[0]), cellPosition(k),
                                  kBoardLayer, kPieceOrder);
    cell.tag = board::kFillerTag;
    gm.npcR[k] = &cell;
  }
}

GameObject& buildArrow(engine::World& e, level::GameManagerBoard& gm, const std::string& name, bool clockwise) {
  const auto on = ui::image(e, art::images::directionArrow(clockwise, true));
  const auto off = ui::image(e, art::images::directionArrow(clockwise, false));
  const bool selected = clockwise == gm.isRotatingToRight;
  GameObject& arrow = ui::sprite(e, name, nullptr, selected ? on : off, {clockwise ? kArrowX : -kArrowX, kArrowY, 0},
                                 kBoardLayer, kArrowOrder);
  arrow.hitArea = engine::Vec2{art::images::kArrowSize / 2, art::images::kArrowSize / 2};
  auto& direction = arrow.add<level::rotateDirection>();
  direction.gameManager = &gm;
  direction.right = clockwise;
  direction.anim = &addArrowMotion(arrow, clockwise);
  direction.audio = &ui::clickSource(e);
  direction.bgOn = on;
  direction.bgOff = off;
  return arrow;
}

void buildMovesPanel(engine::World& e, level::GameManagerBoard& gm) {
  GameObject& panel = ui::panel(e, "movesPanel", nullptr, {kMovesPanelX, kTargetBoardY, 0}, kMovesPanelWidth,
                                kMovesPanelHeight, "UI", -5, false);
  gm.movesPanel = &panel;
  GameObject& caption = ui::label(e, "movesCaption", &panel, "MOVES", {0, 0.27f, 0}, 0.22f);
  caption.label->bold = true;
  caption.label->color = engine::rgb(0xAEB9E0);
  GameObject& count = ui::label(e, "cantMovesText", &panel, "0", {0, -0.14f, 0}, 0.5f);
  count.label->bold = true;
  gm.cantMovesText = &count;
}

}  // namespace

void buildBoards(engine::World& e, level::GameManagerBoard& gm) {
  const int planet = e.store().get(profile::keys::kCurrentPlanetPattern);
  if (!gm.background)
    gm.background = &ui::backdrop(e, "background", ui::image(e, art::images::planetBackground(planet)));

  buildKinds(e, gm);
  gm.audioSource = &gm.object().add<engine::SoundSource>();
  gm.otherClip = {ui::clip(e, "ringTurn", art::ringTurnSound)};

  buildTargetBoard(e, gm, planet);
  buildPlayingBoard(e, gm, planet);
  gm.tutorialArrowL = &buildArrow(e, gm, "tutorialArrowL", false);
  gm.tutorialArrowR = &buildArrow(e, gm, "tutorialArrowR", true);
  buildMovesPanel(e, gm);

  e.addPrinter("board", [&gm] { return level::boardLine(gm); });
  e.addPrinter("pattern", [&gm] { return level::patternLine(gm); });
}

}  // namespace scenes::game
