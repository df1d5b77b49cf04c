// The board fixture's ring turn: the one part of it that reads the ring table.
#include "board_fixture.h"

#include "board/rings.h"

namespace boardtest {

void BoardTest::turnRing(int centre) { gm->rotate(*board::ringOf(centre)); }

}  // namespace boardtest
