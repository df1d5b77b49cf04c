// InPlaceMarks: the target cells already matched, shown once a turn has landed.
#include "level/in_place_marks.h"

#include "platform/engine/game_object.h"

namespace level {

std::uint32_t InPlaceMarks::inPlace(const GameManagerBoard& gm) {
  std::uint32_t bits = 0;
  for (int cell : gm.currentPlanetPatternPattern.patternToReachIndex) {
    if (cell < 0 || cell >= board::kCells || cell >= static_cast<int>(gm.patternToReach.size())) continue;
    if (gm.tagAt(cell) == gm.patternToReach[static_cast<std::size_t>(cell)].tag) bits |= 1u << cell;
  }
  return bits;
}

void InPlaceMarks::onFrame(float) {
  if (!gameManager) return;
  // Pieces on their way between cells are in no place yet.
  const std::uint32_t now = gameManager->isTranslating ? 0 : inPlace(*gameManager);
  if (now == shown_) return;
  shown_ = now;
  for (int k = 0; k < board::kCells; ++k)
    if (mark[k]) mark[k]->setActive((now >> k) & 1u);
}

}  // namespace level
