// The solver and the level player of solver.h.
#include "solver.h"

#include <queue>
#include <sstream>
#include <unordered_map>
#include <utility>

#include "board/ring_rotation.h"
#include "board/rings.h"

namespace e2e {

// Plays a level by reading the game's own printout, searching for a shortest series of turns and
// tapping it in. For each pattern playLevel prints the pattern and the board through a Send, has
// both lines parsed, passes them to solve and sends the resulting taps. The parsers return nothing
// when a line lacks an expected part, and playLevel turns that and other failures into an error
// text for the caller to check. Pattern and board are read afresh each round, so the previous
// point must have landed first.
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

// Needs the word "board" and then one kind for each cell; too few give nothing, and words after
// the last cell are ignored.
std::optional<Layout> parseBoard(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  Layout b;
  if (!(in >> word) || word != "board") return std::nullopt;
  for (auto& t : b)
    if (!(in >> t)) return std::nullopt;
  return b;
}

namespace {

// Every target cell holds its target kind.
bool solved(const Layout& b, const Pattern& p) {
  for (int c : p.cells)
    if (b[c] != p.target[c]) return false;
  return true;
}

}  // namespace

// Breadth-first search, so the first solved layout taken from the queue is reached in the fewest
// turns. A start that is already solved gives an empty path; nothing is returned when the layouts
// run out or more than two million have been seen.
std::optional<std::vector<Turn>> solve(const Layout& start, const Pattern& p) {
  auto key = [](const Layout& b) {
    std::string k;
    // The comma keeps neighbouring kinds apart: "a","bc" gives "a,bc," and "ab","c" gives "ab,c,".
    for (const auto& t : b) k += t + ",";
    return k;
  };
  struct Seen {
    std::string parent;
    Turn turn;
  };
  std::unordered_map<std::string, Seen> seen;
  std::queue<Layout> todo;
  // An empty parent marks the start, where the walk back ends.
  seen[key(start)] = {"", {0, false}};
  todo.push(start);
  while (!todo.empty()) {
    const Layout b = todo.front();
    todo.pop();
    if (solved(b, p)) {
      std::vector<Turn> path;
      // Follows the parents from the solved layout to the start, inserting each turn in front so
      // the path reads in playing order.
      for (std::string k = key(b); !seen[k].parent.empty(); k = seen[k].parent) path.insert(path.begin(), seen[k].turn);
      return path;
    }
    if (seen.size() > 2'000'000) return std::nullopt;
    for (const auto& ring : board::kRings)
      for (bool cw : {false, true}) {
        const Layout next = board::afterTurn(b, ring.ring, cw);
        const std::string k = key(next);
        // The first way to a layout is a shortest one, so a later way must not replace its parent.
        if (seen.count(k)) continue;
        seen[k] = {key(b), {ring.centre, cw}};
        todo.push(next);
      }
  }
  return std::nullopt;
}

// The returned function holds a reference, so the session must outlive it. The last line of an
// answer is its status, the lines before it are the output.
Send sender(Session& game) {
  return [&game](const std::string& line) {
    std::vector<std::string> answer = game.send(line);
    Reply r;
    if (answer.empty()) {
      r.status = "fail: the game did not answer";
      return r;
    }
    r.status = answer.back();
    answer.pop_back();
    r.lines = std::move(answer);
    return r;
  };
}

LevelPlayed playLevel(const Send& send, std::optional<bool> clockwise, int patterns) {
  LevelPlayed played;
  auto fail = [&](const std::string& why) {
    played.error = why;
    return played;
  };
  for (int k = 0; k < patterns; ++k) {
    const std::string which = "pattern " + std::to_string(k) + ": ";
    const Reply pat = send("print pattern");
    const Reply brd = send("print board");
    if (!pat.ok() || !brd.ok() || pat.lines.empty() || brd.lines.empty())
      return fail(which + "no pattern or board printed (" + pat.status + ", " + brd.status + ")");
    const auto pattern = parsePattern(pat.lines[0]);
    const auto board = parseBoard(brd.lines[0]);
    if (!pattern || !board) return fail(which + "unreadable: " + pat.lines[0] + " / " + brd.lines[0]);
    const auto turns = solve(*board, *pattern);
    // An empty solution fails as well: there would be no turn to tap.
    if (!turns || turns->empty()) return fail(which + "no solution for " + pat.lines[0]);
    if (static_cast<int>(turns->size()) > pattern->moves)
      return fail(which + "the budget is too small for the solver: " + pat.lines[0]);
    for (const Turn& t : *turns) {
      // With no known direction this comparison is true, so the first turn taps an arrow whichever
      // way it goes.
      if (clockwise != t.clockwise) {
        const Reply arrow = send(t.clockwise ? "tap tutorialArrowR" : "tap tutorialArrowL");
        if (!arrow.ok()) return fail(which + arrow.status);
        clockwise = t.clockwise;
      }
      for (const std::string& line : {"tap rotate" + std::to_string(t.centre), std::string("wait 0.45")}) {
        const Reply r = send(line);
        if (!r.ok()) return fail(which + line + ": " + r.status);
      }
    }
    // The solving move is not spent; the point counts every move left so far on arrival.
    played.totMoves += pattern->moves;
    played.leftMovesCount += pattern->moves - (static_cast<int>(turns->size()) - 1);
    // A first pattern with 5 moves solved in 3 turns leaves 5 - 2 = 3 and scores 4. A second with
    // 4 moves solved in 1 turn brings the moves left to 7 and adds 8, making 12.
    played.points += 1 + played.leftMovesCount;
    const Reply land = send("wait 1");  // the point lands before the next pattern is played
    if (!land.ok()) return fail(which + "wait 1: " + land.status);
  }
  return played;
}

}  // namespace e2e
