// A screenshot file written to a temporary name and renamed into place, never over the store.
#include "app/screenshot_file.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

namespace {

// The path with every link and "." or ".." resolved, as far as it exists.
fs::path resolved(const fs::path& p) {
  std::error_code ec;
  fs::path out = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? fs::absolute(p, ec).lexically_normal() : out;
}

}  // namespace

bool writeScreenshot(const std::string& path, const std::vector<std::string>& protectedFiles,
                     const std::function<bool(const std::string& file, std::string& error)>& write,
                     std::string& error) {
  const fs::path target(path);
  if (target.extension() != ".png" || target.filename() == ".png") {
    error = path + " does not end in .png; only PNG files are written";
    return false;
  }
  std::error_code ec;
  if (fs::is_directory(target, ec)) {
    error = path + " is a directory";
    return false;
  }
  // Through a link too: a name that ends at the store must not replace it.
  const fs::path where = resolved(target);
  for (const std::string& file : protectedFiles) {
    if (resolved(file) == where) {
      error = path + " is a file of the game's store; it is not overwritten";
      return false;
    }
  }

  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = "cannot make a file in " + dir.string() + ": " + std::strerror(errno);
    return false;
  }
  // mkstemp makes the file private; a screenshot gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  close(fd);
  if (!write(temp, error)) {
    std::remove(temp.c_str());
    return false;
  }
  // rename replaces the name itself: a link there is replaced, its target is not touched.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace app
