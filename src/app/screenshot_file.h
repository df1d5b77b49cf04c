// Where a script's screenshot may go: only a .png, never the store's files, written whole or not at all.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace app {

// Writes a picture to `path` through `write` (which writes a PNG to the path it is given): the
// picture goes to a new temporary file beside `path`, then replaces `path` by a rename, so a
// failed write leaves whatever was there, and a symbolic link at `path` is replaced, never
// followed. Refused: a name not ending in ".png", a directory, and any of `protectedFiles` (the
// store's files), also when reached through links. False with the reason in `error`.
bool writeScreenshot(const std::string& path, const std::vector<std::string>& protectedFiles,
                     const std::function<bool(const std::string& file, std::string& error)>& write, std::string& error);

}  // namespace app
