// The script lines "board ..." and "pattern ..." that show both boards as text.
#pragma once

#include <string>

namespace level {

class GameManagerBoard;

// "board" and the tags of the 19 pieces of the playing board in cell order.
std::string boardLine(const GameManagerBoard& gm);
// "pattern", the 19 tags of the target layout, "targets" and the target cells in list order,
// "moves" and the moves left.
std::string patternLine(const GameManagerBoard& gm);

}  // namespace level
