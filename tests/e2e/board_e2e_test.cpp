// The game binary, headless: ring 9 turned anticlockwise and then clockwise on a seeded "Game"
// scene moves exactly its six pieces one cell each way, as print board and the pieces show.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "board/ring_rotation.h"
#include "board/rings.h"
#include "hexspin_process.h"
#include "platform/temp_dir.h"
#include "profile/user.h"

namespace {

using Tags = std::array<std::string, board::kCells>;
using Cells = std::array<int, board::kCells>;

// The stored state of a player on planet 3 with level 4 reached, the tutorial done.
std::string setupScript() {
  profile::User user = profile::firstRecord("e2e-board");
  user.planetDTO.resize(4);
  for (int p = 0; p < 4; ++p) {
    user.planetDTO[p].planetNumber = p;
    user.planetDTO[p].levelDTOs.resize(p < 3 ? 10 : 5);
    for (int l = 0; l < static_cast<int>(user.planetDTO[p].levelDTOs.size()); ++l)
      user.planetDTO[p].levelDTOs[l].levelNumber = l;
  }
  return "set int hasTutorial 1\nset int currentPlanetPattern 3\nset int currentLevel 4\nset text user " +
         profile::toJson(user) + "\n";
}

// What one "print board" and the 19 "print npcK" lines after it show.
struct Snapshot {
  Tags tags;
  std::array<std::pair<float, float>, board::kCells> where;  // position of npcK
  int moves = -1;
};

std::vector<Snapshot> snapshots(const std::vector<std::string>& lines) {
  std::vector<Snapshot> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("pattern ", 0) == 0) {
      out.emplace_back();
      const auto at = lines[i].rfind(" moves ");
      if (at != std::string::npos) out.back().moves = std::stoi(lines[i].substr(at + 7));
    } else if (lines[i].rfind("board ", 0) == 0 && !out.empty()) {
      std::istringstream words(lines[i].substr(6));
      for (auto& tag : out.back().tags) words >> tag;
    } else if (lines[i].rfind("npc", 0) == 0 && !out.empty()) {
      const int k = std::stoi(lines[i].substr(3));
      const auto pos = lines[i].find(" pos=");
      if (k < 0 || k >= board::kCells || pos == std::string::npos) continue;
      float x = 0, y = 0;
      std::sscanf(lines[i].c_str() + pos + 5, "%f,%f", &x, &y);
      out.back().where[k] = {x, y};
    }
  }
  return out;
}

// Which piece stands in each cell, by matching positions with the cells' home positions.
Cells pieceInCell(const Snapshot& home, const Snapshot& now) {
  Cells cells;
  cells.fill(-1);
  for (int k = 0; k < board::kCells; ++k)
    for (int c = 0; c < board::kCells; ++c)
      if (std::abs(now.where[k].first - home.where[c].first) < 0.01f &&
          std::abs(now.where[k].second - home.where[c].second) < 0.01f)
        cells[c] = k;
  return cells;
}

TEST(BoardEndToEnd, RingNineTurnsOneCellEachWayAndBack) {
  testing_support::TempDir dir;
  const std::string store = dir.file("store.db");
  testing_support::writeBytes(dir.file("setup.script"), setupScript());
  const auto setup = e2e::runScript(store, dir.file("setup.script"));
  ASSERT_EQ(setup.exitCode, 0) << setup.all();

  const auto turned =
      e2e::runScript(store, e2e::scriptFile("board_rotation.script"), {"--seed", "7", "--scene", "Game"});
  ASSERT_EQ(turned.exitCode, 0) << turned.all();
  const auto shots = snapshots(turned.lines);
  ASSERT_EQ(shots.size(), 3u) << turned.all();

  Cells identity;
  std::iota(identity.begin(), identity.end(), 0);
  ASSERT_EQ(pieceInCell(shots[0], shots[0]), identity) << "each npcK starts in cell K";
  const board::Ring& ring = *board::ringOf(9);
  const Cells afterLeft = board::afterTurn(identity, ring, false);
  const Cells afterRight = board::afterTurn(afterLeft, ring, true);
  ASSERT_EQ(afterRight, identity);

  EXPECT_EQ(pieceInCell(shots[0], shots[1]), afterLeft) << turned.all();
  EXPECT_EQ(pieceInCell(shots[0], shots[2]), afterRight) << turned.all();
  for (int c = 0; c < board::kCells; ++c) {
    EXPECT_EQ(shots[1].tags[c], shots[0].tags[afterLeft[c]]) << "cell " << c << "\n" << turned.all();
    EXPECT_EQ(shots[2].tags[c], shots[0].tags[c]) << "cell " << c;
  }
  // Neither turn solved the pattern: each spent one move.
  EXPECT_EQ(shots[1].moves, shots[0].moves - 1);
  EXPECT_EQ(shots[2].moves, shots[0].moves - 2);
}

}  // namespace
