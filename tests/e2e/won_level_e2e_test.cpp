// The game binary, headless and seeded: a whole level won through the script interface, played
// by a small solver that reads "print pattern" and "print board", then the end panel and the
// stored record checked against what the solver's moves must give.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <queue>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "board/ring_rotation.h"
#include "board/rings.h"
#include "level/stars.h"
#include "platform/temp_dir.h"
#include "profile/user.h"

namespace {

using Layout = std::array<std::string, board::kCells>;

// The game running with --script -: one command in, its printed lines and "ok" or "fail" out.
class Game {
 public:
  explicit Game(const std::string& arguments) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      close(in[1]);
      close(out[0]);
      const std::string command = std::string(HEXSPIN_BINARY) + " --headless " + arguments + " --script - 2>/dev/null";
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Game() { finish(); }

  bool running() const { return to_ && from_; }

  struct Answer {
    std::vector<std::string> lines;
    std::string status;  // "ok" or "fail: ..."
    bool ok() const { return status == "ok"; }
  };
  Answer send(const std::string& command) {
    Answer a;
    std::fprintf(to_, "%s\n", command.c_str());
    std::fflush(to_);
    std::array<char, 8192> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), from_)) {
      std::string line = buffer.data();
      if (!line.empty() && line.back() == '\n') line.pop_back();
      if (line == "ok" || line.rfind("fail:", 0) == 0) {
        a.status = line;
        return a;
      }
      a.lines.push_back(line);
    }
    a.status = "fail: the game ended";
    return a;
  }
  int finish() {
    if (to_) std::fclose(to_);
    to_ = nullptr;
    if (from_) std::fclose(from_);
    from_ = nullptr;
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};

// "pattern T0 … T18 targets A B … moves N"
struct Pattern {
  Layout target;
  std::vector<int> cells;
  int moves = -1;
};

std::optional<Pattern> parsePattern(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  Pattern p;
  if (!(in >> word) || word != "pattern") return std::nullopt;
  for (auto& t : p.target)
    if (!(in >> t)) return std::nullopt;
  if (!(in >> word) || word != "targets") return std::nullopt;
  while (in >> word && word != "moves") p.cells.push_back(std::stoi(word));
  if (!(in >> p.moves)) return std::nullopt;
  return p;
}

std::optional<Layout> parseBoard(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  Layout b;
  if (!(in >> word) || word != "board") return std::nullopt;
  for (auto& t : b)
    if (!(in >> t)) return std::nullopt;
  return b;
}

struct Turn {
  int centre;
  bool clockwise;
};

bool solved(const Layout& b, const Pattern& p) {
  for (int c : p.cells)
    if (b[c] != p.target[c]) return false;
  return true;
}

// The fewest ring turns that bring the target kinds onto the target cells (breadth first).
std::optional<std::vector<Turn>> solve(const Layout& start, const Pattern& p) {
  auto key = [](const Layout& b) {
    std::string k;
    for (const auto& t : b) k += t + ",";
    return k;
  };
  struct Seen {
    std::string parent;
    Turn turn;
  };
  std::unordered_map<std::string, Seen> seen;
  std::queue<Layout> todo;
  seen[key(start)] = {"", {0, false}};
  todo.push(start);
  while (!todo.empty()) {
    const Layout b = todo.front();
    todo.pop();
    if (solved(b, p)) {
      std::vector<Turn> path;
      for (std::string k = key(b); !seen[k].parent.empty(); k = seen[k].parent) path.insert(path.begin(), seen[k].turn);
      return path;
    }
    if (seen.size() > 2'000'000) return std::nullopt;
    for (const auto& ring : board::kRings)
      for (bool cw : {false, true}) {
        const Layout next = board::afterTurn(b, ring.ring, cw);
        const std::string k = key(next);
        if (seen.count(k)) continue;
        seen[k] = {key(b), {ring.centre, cw}};
        todo.push(next);
      }
  }
  return std::nullopt;
}

std::vector<std::string> scriptLines(const std::string& file) {
  std::ifstream in(std::string(HEXSPIN_SOURCE_DIR) + "/tests/e2e/" + file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool isCommand(const std::string& line) {
  const auto at = line.find_first_not_of(" \t");
  return at != std::string::npos && line[at] != '#';
}

// `print OBJECT` answers "NAME shown|hidden key=value …".
bool printedShown(const Game::Answer& a) { return !a.lines.empty() && a.lines[0].find(" shown") != std::string::npos; }
std::string printedText(const Game::Answer& a) {
  if (a.lines.empty()) return "";
  const auto at = a.lines[0].find("text=\"");
  if (at == std::string::npos) return "";
  const auto end = a.lines[0].find('"', at + 6);
  return a.lines[0].substr(at + 6, end - at - 6);
}

TEST(WonLevelEndToEnd, AWholeLevelWonIsShownAndStored) {
  testing_support::TempDir dir;
  const std::string store = "--store '" + dir.file("store.db") + "'";
  {
    Game setup(store);
    ASSERT_TRUE(setup.running());
    for (const auto& line : scriptLines("won_level_store.script"))
      if (isCommand(line)) {
        ASSERT_TRUE(setup.send(line).ok()) << line;
      }
    ASSERT_EQ(setup.finish(), 0);
  }

  Game game(store + " --seed 5 --scene Game");
  ASSERT_TRUE(game.running());
  int leftMovesCount = 0, totMoves = 0, points = 0;
  std::map<std::string, Game::Answer> printed;
  for (const auto& line : scriptLines("won_level.script")) {
    if (line == "# play") {
      bool clockwise = false;  // the scene starts turning anticlockwise
      for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("pattern " + std::to_string(k));
        const auto pat = game.send("print pattern");
        const auto brd = game.send("print board");
        ASSERT_TRUE(pat.ok() && brd.ok() && !pat.lines.empty() && !brd.lines.empty());
        const auto pattern = parsePattern(pat.lines[0]);
        const auto board = parseBoard(brd.lines[0]);
        ASSERT_TRUE(pattern && board) << pat.lines[0] << "\n" << brd.lines[0];
        const auto turns = solve(*board, *pattern);
        ASSERT_TRUE(turns && !turns->empty()) << "no solution for " << pat.lines[0];
        ASSERT_LE(static_cast<int>(turns->size()), pattern->moves) << "the budget is too small for the solver";
        for (const Turn& t : *turns) {
          if (t.clockwise != clockwise) {
            ASSERT_TRUE(game.send(t.clockwise ? "tap tutorialArrowR" : "tap tutorialArrowL").ok());
            clockwise = t.clockwise;
          }
          ASSERT_TRUE(game.send("tap rotate" + std::to_string(t.centre)).ok());
          ASSERT_TRUE(game.send("wait 0.45").ok());
        }
        // The solving move is not spent; the point counts every move left so far on arrival.
        totMoves += pattern->moves;
        leftMovesCount += pattern->moves - (static_cast<int>(turns->size()) - 1);
        points += 1 + leftMovesCount;
        ASSERT_TRUE(game.send("wait 1").ok());  // the point lands before the next pattern is played
      }
      continue;
    }
    if (!isCommand(line)) continue;
    const auto answer = game.send(line);
    ASSERT_TRUE(answer.ok()) << line << ": " << answer.status;
    printed[line] = answer;
  }
  ASSERT_EQ(game.finish(), 0);

  const int stars = level::starsFor(leftMovesCount, totMoves);
  EXPECT_EQ(printedShown(printed["print startMiddle"]), stars >= 2);
  EXPECT_EQ(printedShown(printed["print startRight"]), stars >= 3);
  EXPECT_EQ(printedText(printed["print pointText"]), std::to_string(points));
  EXPECT_EQ(printedText(printed["print finalPointText"]), std::to_string(120 + points));

  const auto& userLines = printed["print text user"].lines;
  ASSERT_FALSE(userLines.empty());
  const std::string prefix = "user=\"";
  ASSERT_EQ(userLines[0].rfind(prefix, 0), 0u) << userLines[0];
  std::string text = userLines[0].substr(prefix.size());
  text.pop_back();
  std::string unescaped;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    unescaped += text[i];
  }
  const auto user = profile::parseUser(unescaped);
  ASSERT_TRUE(user) << user.error() << "\n" << unescaped;
  EXPECT_EQ(user->lifes, 5);
  EXPECT_EQ(user->points, 120 + points);
  ASSERT_EQ(user->planetDTO.size(), 1u);
  ASSERT_EQ(user->planetDTO[0].levelDTOs.size(), 2u);
  EXPECT_EQ(user->planetDTO[0].levelDTOs[0], (profile::LevelDTO{leftMovesCount, 0, stars}));
  EXPECT_EQ(user->planetDTO[0].levelDTOs[1], (profile::LevelDTO{0, 1, 0}));
  EXPECT_FALSE(user->planetDTO[0].hasFinished);
}

}  // namespace
