// The pattern test compares only target cells, and only by tag.
#include "board/pattern_match.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using board::Chobi;

// Cells 3 and 9 want the same kind and cell 17 another. Exchanging the pieces on 9 and 17
// therefore breaks the pattern, while exchanging those on 3 and 9 would change nothing.
std::vector<Chobi> targetLayout() {
  std::vector<Chobi> layout(19, Chobi("relleno", {}));
  layout[3] = Chobi("gem0", {1});
  layout[9] = Chobi("gem0", {1});
  layout[17] = Chobi("gem2", {3});
  return layout;
}

TEST(PatternMatch, OnlyTargetCellsCountAndOnlyByTag) {
  struct Case {
    const char* what;
    std::array<const char*, 3> at3_9_17;
    const char* elsewhere;
    bool solved;
  };
  const Case cases[] = {
      {"every target holds its kind", {"gem0", "gem0", "gem2"}, "relleno", true},
      {"target kinds also on other cells", {"gem0", "gem0", "gem2"}, "gem2", true},
      {"one target holds a filler", {"gem0", "relleno", "gem2"}, "relleno", false},
      {"two targets swapped", {"gem0", "gem2", "gem0"}, "relleno", false},
      {"no target holds its kind", {"relleno", "relleno", "relleno"}, "gem0", false},
  };
  const auto layout = targetLayout();
  // Deliberately not in ascending order: the result must not depend on how the target cells are
  // listed.
  const std::vector<int> targets{9, 3, 17};
  for (const Case& c : cases) {
    std::array<std::string, 19> board;
    // Fills all the cells first; the three target cells are overwritten afterwards, so this has to
    // come before them.
    board.fill(c.elsewhere);
    board[3] = c.at3_9_17[0];
    board[9] = c.at3_9_17[1];
    board[17] = c.at3_9_17[2];
    const auto tagAt = [&](int cell) -> const std::string& { return board[cell]; };
    EXPECT_EQ(board::patternSolved(tagAt, layout, targets), c.solved) << c.what;
  }
}

TEST(PatternMatch, ATargetCellOffTheBoardNeverMatches) {
  // Every cell reports "gem0", so target cell 3 matches and only the bad index can make the answer
  // false.
  const auto tagAt = [](int) { return std::string("gem0"); };
  // 19 is just past the layout's last cell and -1 just before its first; neither may be used to
  // read it.
  EXPECT_FALSE(board::patternSolved(tagAt, targetLayout(), {3, 19}));
  EXPECT_FALSE(board::patternSolved(tagAt, targetLayout(), {-1}));
}

}  // namespace
