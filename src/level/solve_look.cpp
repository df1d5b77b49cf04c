// The glow over matched cells and the fade-in of the next pattern, driven by the board's counts.
#include "level/solve_look.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace level {

// Starting from the current counts keeps the first frame from taking them for a new solve or
// pattern.
void SolveLook::onStart() {
  if (!gameManager) return;
  seenSolved_ = gameManager->patternsSolved;
  seenPattern_ = gameManager->currentLevel;
}

// Scales every piece's own opacity by k (the target board's dimmed cells keep their dimming).
void SolveLook::setPieceAlpha(float k) {
  // An empty list marks a fade's first call, which records the opacities; later calls scale those,
  // so the factors never compound.
  const bool first = baseAlpha_.empty();
  std::size_t i = 0;
  for (auto* group : {&gameManager->npc, &gameManager->npcR})
    for (engine::GameObject* piece : *group) {
      if (!piece || !piece->sprite) continue;
      if (first) baseAlpha_.push_back(piece->sprite->tint.a);
      if (i < baseAlpha_.size()) piece->sprite->tint.a = baseAlpha_[i] * k;
      // Counts only pieces that have a sprite, matching the order in which the opacities were
      // recorded.
      ++i;
    }
}

void SolveLook::onFrame(float dt) {
  if (!gameManager) return;
  if (gameManager->patternsSolved != seenSolved_) {
    seenSolved_ = gameManager->patternsSolved;
    for (int cell : glowing_)
      if (glow[cell]) glow[cell]->setActive(false);
    glowing_.clear();
    // Cells out of range or without a ring are dropped here, so the glow loop below can use each
    // pointer unchecked.
    for (int cell : gameManager->lastSolvedCells)
      if (cell >= 0 && cell < board::kCells && glow[cell]) glowing_.push_back(cell);
    glowLeft_ = kGlowSeconds;
  }
  if (gameManager->currentLevel != seenPattern_) {
    seenPattern_ = gameManager->currentLevel;
    // Past the last pattern there is nothing to fade in.
    if (gameManager->currentLevel < static_cast<int>(gameManager->patternList.size())) {
      fadeLeft_ = kFadeInSeconds;
      baseAlpha_.clear();
    }
  }
  if (glowLeft_ > 0) {
    glowLeft_ = std::max(0.0f, glowLeft_ - dt);
    // Runs from 0 to 1: with 0.3 s left t is 0.5, giving scale 1.05 and opacity 0.75.
    const float t = 1 - glowLeft_ / kGlowSeconds;
    for (int cell : glowing_) {
      engine::GameObject* g = glow[cell];
      g->setActive(glowLeft_ > 0);
      g->pose.scale = 0.8f + 0.5f * t;
      g->pose.opacity = 1 - t * t;
    }
    if (glowLeft_ <= 0) glowing_.clear();
  }
  if (fadeLeft_ > 0) {
    fadeLeft_ = std::max(0.0f, fadeLeft_ - dt);
    const float t = 1 - fadeLeft_ / kFadeInSeconds;
    const float eased = 1 - (1 - t) * (1 - t) * (1 - t);  // cubic ease-out
    setPieceAlpha(kFaintest + (1 - kFaintest) * eased);
    // The factor has reached 1 by now, so the pieces are back at their recorded opacity.
    if (fadeLeft_ <= 0) baseAlpha_.clear();
  }
}

}  // namespace level
