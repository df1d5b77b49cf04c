// Files that hold the player's names, emails, scores and the services' key: 0600 in 0700 folders.
#pragma once

#include <string>

namespace standin {

// A folder the player alone may enter (0700), made with its parents if need be; false if it cannot
// be made or made private.
bool makePrivateDir(const std::string& dir);
// Writes a whole file the player alone may read (0600), replacing one there; false on any failure.
bool writePrivateFile(const std::string& file, const std::string& bytes);
// Makes an empty file the player alone may read when there is none (SQLite then gives its journal
// the same mode); false if it cannot.
bool touchPrivateFile(const std::string& file);

// The key kept in `file`: its text when the file is there, a regular file the player alone can read,
// holding one line of plain characters. Otherwise no key, with why (an empty reason: no file yet).
struct KeptKey {
  std::string key;
  std::string problem;
  explicit operator bool() const { return !key.empty(); }
  const std::string& operator*() const { return key; }
  const std::string& error() const { return problem; }
};
KeptKey readPrivateKey(const std::string& file);

}  // namespace standin
