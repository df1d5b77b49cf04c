// The level flows' turn of a ring, apart from the header so that only this file sees the rings.
#include "flows/level_flow.h"

#include "board/rings.h"

namespace leveltest {

void LevelFlow::turn(int centre) {
  gm_->rotate(*board::ringOf(centre));
  EXPECT_TRUE(runUntil([&] { return !gm_->isTranslating; }, 3));
}

}  // namespace leveltest
