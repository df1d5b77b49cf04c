// Reading and writing the levels finished in par.
#include "profile/par_marks.h"

#include <charconv>

#include "profile/keys.h"

namespace profile {

namespace {

bool number(std::string_view s, std::int32_t& out) {
  if (s.empty()) return false;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The whole piece must be digits that fit 32 bits: "4x" stops early, "-1" parses but is
  // negative, and an overflow sets the error.
  return error == std::errc{} && end == s.data() + s.size() && out >= 0;
}

}  // namespace

ParMarks ParMarks::parse(std::string_view text) {
  ParMarks marks;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view piece = text.substr(0, comma);
    // After the last piece the view becomes empty, which ends the loop.
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    if (piece.empty()) continue;
    const std::size_t dot = piece.find('.');
    std::int32_t planet = 0, level = 0;
    // The split is at the first dot, so "1.2.3" leaves "2.3" as the level, which fails, and the
    // piece goes to unread whole.
    if (dot != std::string_view::npos && number(piece.substr(0, dot), planet) && number(piece.substr(dot + 1), level)) {
      marks.levels.insert({planet, level});
    } else {
      if (!marks.unread.empty()) marks.unread += ',';
      marks.unread += piece;
    }
  }
  return marks;
}

std::string ParMarks::text() const {
  std::string out;
  // The set orders pairs as numbers, planet first, so 2.7 is written before 10.1.
  for (const auto& [planet, level] : levels) {
    if (!out.empty()) out += ',';
    out += std::to_string(planet) + "." + std::to_string(level);
  }
  // Unread pieces move behind the levels: "x,2.7,0.1" is written back as "0.1,2.7,x".
  if (!unread.empty()) out += (out.empty() ? "" : ",") + unread;
  return out;
}

ParMarks readParMarks(const platform::KeyValueStore& store) { return ParMarks::parse(store.get(keys::kLevelsInPar)); }

bool markLevelInPar(platform::KeyValueStore& store, std::int32_t planet, std::int32_t level) {
  // Added to the marks as they are stored now, so that a mark another copy of the game stored
  // meanwhile is kept.
  return store.update([&](const platform::KeyValueStore& now, platform::WriteBatch& batch) {
    ParMarks marks = readParMarks(now);
    // Leaving the batch empty writes nothing; the update then reports Unchanged, which the caller
    // sees as true.
    if (marks.has(planet, level)) return;
    marks.levels.insert({planet, level});
    batch.set(keys::kLevelsInPar, marks.text());
  }) != platform::UpdateOutcome::Failed;
}

}  // namespace profile
