// The board half of the game controller: taps to ring movements, set-up, the pattern test, vibration.
#include "level/game_manager_board.h"

#include <algorithm>
#include <string>

#include "board/pattern_generator.h"
#include "board/pattern_match.h"
#include "board/ring_rotation.h"
#include "board/tutorial_steps.h"
#include "level/engine_random_source.h"
#include "level/npc_rotate.h"
#include "platform/engine/world.h"
#include "platform/log.h"
#include "platform/store/store.h"
#include "profile/keys.h"

namespace level {

using namespace board;

namespace {
// World distance at which the last piece counts as arrived. onFrame then snaps every piece to its
// target, so the remainder is not carried into later turns.
constexpr float kArrivedDistance = 0.00005f;
constexpr float kTurnVolume = 0.7f;
const engine::Color kDimmedCell{0.58f, 0.6f, 0.68f, 1.0f};
}  // namespace

GameManagerBoard::GameManagerBoard() = default;

// ---- Ring movement ----

void GameManagerBoard::rotate(int index0, int index1, int index2, int index3, int index4, int index5) {
  rotate(Ring{index0, index1, index2, index3, index4, index5});
}

// Refuses or accepts the whole turn before anything changes: a refused ring makes no sound, counts
// no move and leaves the cell list alone. An accepted one only records the pieces and their
// positions; onFrame does the moving.
void GameManagerBoard::rotate(const Ring& ring) {
  if (gameHasFinished || isTranslating) return;
  // A ring with a cell off the board, or a board whose cells are not all set, cannot move.
  if (npcs.size() != static_cast<std::size_t>(kCells)) return;
  for (int cell : ring)
    if (!isCell(cell) || npcs[cell] == nullptr) return;

  PlaySound();
  // The direction is read here once, so changing isRotatingToRight during a turn affects only the
  // next one. In this order the piece at index[k] heads for cell index[k + 1], and the last one
  // for index[0].
  index = movementOrder(ring, isRotatingToRight);
  // Positions are copied because each piece's target is its neighbour's starting place, and that
  // neighbour moves away during the same frames.
  for (int k = 0; k < kRingSize; ++k) {
    tmpNpcGO[k] = npcs[index[k]];
    npcTmp[k] = tmpNpcGO[k]->position;
  }
  isTranslating = true;
  // Counted when the turn starts and whatever its result, unlike cantMoves, which hasFinished
  // lowers only for a turn that does not solve the pattern.
  ++movesMade;
  if (currentLevel >= 0 && currentLevel < static_cast<int>(movesByPattern.size()))
    ++movesByPattern[static_cast<std::size_t>(currentLevel)];
}

void GameManagerBoard::onFrame(float dt) {
  if (!isTranslating || tmpNpcGO[0] == nullptr || tmpNpcGO[0]->removed()) return;
  for (engine::GameObject* piece : tmpNpcGO)
    if (piece == nullptr) return;
  nextActionTime += period;

  // Scaling by the frame time keeps the pace independent of the frame rate: at speed 3 a frame of
  // 0.02 s moves a piece by at most 0.06.
  const float step = speed * dt;
  for (int k = 0; k < kRingSize; ++k) {
    engine::GameObject& piece = *tmpNpcGO[k];
    piece.position = engine::moveTowards(piece.position, npcTmp[(k + 1) % kRingSize], step);
  }
  // Only the last piece, bound for the first one's old place, is tested; the snap below brings the
  // others onto their targets whatever distance they have left.
  if (engine::distance(tmpNpcGO[kRingSize - 1]->position, npcTmp[0]) >= kArrivedDistance) return;

  // Arrived: every piece exactly on its target, then the cell list follows the pieces.
  for (int k = 0; k < kRingSize; ++k) tmpNpcGO[k]->position = npcTmp[(k + 1) % kRingSize];
  // The pieces come from tmpNpcGO rather than npcs, so writing one cell cannot lose the piece that
  // stood there.
  for (int k = 0; k < kRingSize - 1; ++k) npcs[index[k + 1]] = tmpNpcGO[k];
  npcs[index[0]] = tmpNpcGO[kRingSize - 1];
  tmpNpcGO[0] = nullptr;
  isTranslating = false;

  // The tutorial hears of the move before the pattern is tested.
  if (tutorialOn) {
    namespace step = tutorial_step;
    if (tutorialStep == step::kChangeDirection || tutorialStep == step::kNeverSetSeven)
      start(TutorialStepEight());
    else if (tutorialStep == step::kFirstTurn)
      start(TutorialStepSix());
  }
  // Needs npcs already updated, since the test reads tags by cell through tagAt.
  hasFinished();
}

void GameManagerBoard::PlaySound() {
  if (audioSource == nullptr || otherClip.empty()) return;
  audioSource->playOneShot(otherClip[0], kTurnVolume);
}

const std::string& GameManagerBoard::tagAt(int cell) const {
  // Static, so that the returned reference stays valid when there is no piece to name.
  static const std::string none;
  if (!isCell(cell) || cell >= static_cast<int>(npcs.size()) || npcs[cell] == nullptr) return none;
  return npcs[cell]->tag;
}

// ---- Idle vibration ----

engine::Sequence GameManagerBoard::VibrateSomeNPCsCoroutine() {
  if (gameHasFinished || isTranslating) co_return;
  co_await engine::wait(engine().random().rangeFloat(3, 8));
  VibrateSomeNPCs();
  // Each cycle is a new sequence, so the lock and movement check at the top runs again before the
  // next wait.
  start(VibrateSomeNPCsCoroutine());
}

void GameManagerBoard::VibrateSomeNPCs() {
  engine::Random& random = engine().random();
  const int n = random.rangeInt(3, 11);
  std::vector<int> picked;
  // Duplicates are drawn again so that no piece is shaken twice in a round. The loop ends because
  // n never exceeds 11, fewer than the 19 cells.
  while (static_cast<int>(picked.size()) < n) {
    const int cell = random.rangeInt(0, kCells);
    if (std::find(picked.begin(), picked.end(), cell) == picked.end()) picked.push_back(cell);
  }
  for (int cell : picked) {
    if (cell >= static_cast<int>(npcs.size()) || npcs[cell] == nullptr) continue;
    if (auto* vibration = npcs[cell]->get<npcRotate>()) vibration->AnimateThis();
  }
}

// ---- Patterns ----

void GameManagerBoard::getInitialPosition() {
  for (int k = 0; k < kCells; ++k)
    if (npc[k]) npcA[k] = npc[k]->position;
}

void GameManagerBoard::generatePatterns() {
  GenerationInput input;
  input.planet = currentPlanetPattern;
  input.level = levelPlayed;
  // Read from the store at this moment, whereas planet and level above are the values
  // GameManager::onCreate kept.
  input.budgetPlanet = engine().store().get(profile::keys::kCurrentPlanetPattern);
  EngineRandomSource random(engine().random());
  patternList = board::generatePatterns(input, gems, relleno, random);
  if (patternList.empty()) engine().log().write("no patterns: the scene has no gems or no relleno kinds");
}

int GameManagerBoard::getIndexCurrent(int cellIndex) {
  EngineRandomSource random(engine().random());
  return board::getIndexCurrent(cellIndex, random);
}

bool GameManagerBoard::hasExistInCurrent(const std::vector<Chobi>& currentPattern, int cellIndex) const {
  return board::hasExistInCurrent(currentPattern, cellIndex);
}

bool GameManagerBoard::hasExist(const std::vector<int>& patternToReachIndex, int number) const {
  return board::hasExist(patternToReachIndex, number);
}

// Rebuilds from npc, whose order turns never change, so the shuffling of the previous pattern is
// undone. An unset piece is still pushed as null, keeping list position equal to cell number.
void GameManagerBoard::initiateArray() {
  npcs.clear();
  for (int k = 0; k < kCells; ++k) {
    if (npc[k]) npc[k]->position = npcA[k];
    npcs.push_back(npc[k]);
  }
  npcsR.assign(npcR.begin(), npcR.end());
}

engine::ImageId GameManagerBoard::imageOf(const Chobi& kind) const {
  if (kind.look < 0 || kind.look >= static_cast<int>(looks.size())) return {};
  return looks[static_cast<std::size_t>(kind.look)];
}

// The lists are rebuilt first because pictures and tags are then assigned by cell. Each call adds
// its budget to totMoves, so setting up a pattern again needs the old budget taken off beforehand,
// as GameManager::usePatterns does.
void GameManagerBoard::createLevel(const Level& pattern) {
  initiateArray();
  totMoves += pattern.maxMoves;
  currentPlanetPatternPattern = pattern;
  cantMoves = pattern.maxMoves;
  patternToReach = pattern.patternToReach;
  setMovesText();
  for (int i = 0; i < kCells; ++i) {
    if (npcsR[i] && i < static_cast<int>(patternToReach.size())) {
      npcsR[i]->setImage(imageOf(patternToReach[i]));
      npcsR[i]->tag = patternToReach[i].tag;
    }
    if (npcs[i] && i < static_cast<int>(pattern.currentPattern.size())) {
      npcs[i]->setImage(imageOf(pattern.currentPattern[i]));
      npcs[i]->tag = pattern.currentPattern[i].tag;
    }
  }
  markTargets();
}

void GameManagerBoard::markTargets() {
  const auto& targets = currentPlanetPatternPattern.patternToReachIndex;
  for (int i = 0; i < kCells; ++i) {
    const bool target = hasExist(targets, i);
    if (targetMark[i]) targetMark[i]->setActive(target);
    // Target cells get the default colour explicitly, which also clears the dimming left by an
    // earlier pattern.
    if (npcsR[i] && npcsR[i]->sprite) npcsR[i]->sprite->tint = target ? engine::Color{} : kDimmedCell;
  }
}

void GameManagerBoard::setMovesText() {
  if (cantMovesText) cantMovesText->setText(std::to_string(cantMoves));
}

// The test comes before the charge, so a solving turn costs nothing. With a budget of 5, four
// failed turns leave 1; solving on the fifth credits that 1 to leftMovesCount, while failing
// brings it to 0 and calls winMoves.
void GameManagerBoard::hasFinished() {
  const auto tag = [this](int cell) -> const std::string& { return tagAt(cell); };
  if (!patternSolved(tag, patternToReach, currentPlanetPatternPattern.patternToReachIndex)) {
    --cantMoves;
    setMovesText();
    if (cantMoves <= 0) {
      gameHasFinished = true;
      winMoves();
    }
    return;
  }
  // Locked before PointAnimation starts, so no tap can turn a ring of the solved board;
  // GameManager's version unlocks once the next pattern is set up.
  gameHasFinished = true;
  leftMovesCount += cantMoves;
  // Copied now because createLevel replaces the current pattern shortly afterwards.
  lastSolvedCells = currentPlanetPatternPattern.patternToReachIndex;
  ++patternsSolved;
  start(PointAnimation(currentLevel, cantMoves));
}

// Works on the cell lists, so it reaches the pieces only after createLevel has filled them.
void GameManagerBoard::patternOn() {
  constexpr engine::Layer kTutorialLayer = engine::Layer::Tutorial;
  for (engine::GameObject* o : npcs)
    if (o) o->setLayer(kTutorialLayer);
  for (engine::GameObject* o : npcsR)
    if (o) o->setLayer(kTutorialLayer);
  if (plataformGame) plataformGame->setLayer(kTutorialLayer);
  if (plataformPattern) plataformPattern->setLayer(kTutorialLayer);
}

// ---- Hooks until the level half fills them ----

void GameManagerBoard::winMoves() { engine().log().write("winMoves"); }

engine::Sequence GameManagerBoard::PointAnimation(int, int) {
  engine().log().write("PointAnimation");
  co_return;
}

engine::Sequence GameManagerBoard::TutorialStepSix() {
  engine().log().write("TutorialStepSix");
  co_return;
}

engine::Sequence GameManagerBoard::TutorialStepEight() {
  engine().log().write("TutorialStepEight");
  co_return;
}

}  // namespace level
