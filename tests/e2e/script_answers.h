// Reading what the game prints in answer to script lines: the lines that start a certain way, a
// `print text KEY` answer with its quotes and escapes undone, and the attributes of a `print OBJECT`.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// All lines, each ended by a newline: what a failed check shows of a run.
inline std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

// The lines that start with `prefix`, in order.
inline std::vector<std::string> starting(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// The line that starts with `prefix` (the `skip`+1-th such line), without the prefix.
inline std::optional<std::string> printed(const std::vector<std::string>& lines, const std::string& prefix,
                                          int skip = 0) {
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) != 0) continue;
    if (skip-- > 0) continue;
    return line.substr(prefix.size());
  }
  return std::nullopt;
}

// A value as the game quotes it: "TEXT" with \" \\ and \n escaped. `text` begins at the opening
// quote; gives the text, and in `end` where the closing quote is. Nothing when it is not closed.
inline std::optional<std::string> unquote(std::string_view text, std::size_t* end = nullptr) {
  if (text.empty() || text[0] != '"') return std::nullopt;
  std::string value;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '"') {
      if (end != nullptr) *end = i;
      return value;
    }
    if (text[i] == '\\' && i + 1 < text.size()) {
      const char escaped = text[++i];
      value += escaped == 'n' ? '\n' : escaped;
    } else {
      value += text[i];
    }
  }
  return std::nullopt;
}

// What a `print text KEY` answer holds: KEY="VALUE" gives VALUE; nothing for "KEY none" or any
// other line.
inline std::optional<std::string> storedText(const std::string& line, const std::string& key) {
  const std::string prefix = key + "=";
  if (line.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string_view rest = std::string_view(line).substr(prefix.size());
  std::size_t end = 0;
  auto value = unquote(rest, &end);
  if (!value || end + 1 != rest.size()) return std::nullopt;
  return value;
}

// The `skip`+1-th `print text KEY` answer among `lines`.
inline std::optional<std::string> storedText(const std::vector<std::string>& lines, const std::string& key,
                                             int skip = 0) {
  for (const std::string& line : lines) {
    auto value = storedText(line, key);
    if (!value || skip-- > 0) continue;
    return value;
  }
  return std::nullopt;
}

// Every `print text KEY` answer among `lines`, in order.
inline std::vector<std::string> storedTexts(const std::vector<std::string>& lines, const std::string& key) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    if (auto value = storedText(line, key)) out.push_back(*value);
  return out;
}

// One attribute of a `print OBJECT` answer, "NAME shown|hidden tag=… layer=… pos=X,Y text="…"":
// the value after KEY=, a quoted one unquoted. A KEY= inside a quoted text does not count.
inline std::optional<std::string> attribute(const std::string& line, const std::string& key) {
  const std::string wanted = " " + key + "=";
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (quoted) {
      if (line[i] == '\\')
        ++i;
      else if (line[i] == '"')
        quoted = false;
      continue;
    }
    if (line[i] == '"') {
      quoted = true;
      continue;
    }
    if (line.compare(i, wanted.size(), wanted) != 0) continue;
    const std::size_t at = i + wanted.size();
    if (at < line.size() && line[at] == '"') return unquote(std::string_view(line).substr(at));
    const std::size_t space = line.find(' ', at);
    return line.substr(at, space == std::string::npos ? std::string::npos : space - at);
  }
  return std::nullopt;
}

}  // namespace e2e
