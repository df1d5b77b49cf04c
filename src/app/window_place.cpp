// Reading and writing the remembered window place; a bad file is no place, never a failure.
#include "app/window_place.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace app {

namespace {
// Turns a window's place into one line of text and back, and keeps that line in a small state
// file. windowPlaceFile picks the path, loadPlace passes the file's text to parsePlace, and
// savePlace writes what formatPlace returns. An empty path means there is nowhere to keep it:
// loading gives no place and saving gives false.
constexpr int kLargest = 32768;  // no real desktop is wider or taller than this
}

std::string windowPlaceFile() {
  // A relative XDG_STATE_HOME is passed over, and HOME decides instead.
  const char* xdg = std::getenv("XDG_STATE_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/hexspin/window";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/state/hexspin/window";
  return "";
}

std::optional<platform::WindowPlace> parsePlace(const std::string& text) {
  std::istringstream in(text);
  platform::WindowPlace p;
  // Read as a number so that 2 is refused instead of counting as true.
  int fullscreen = -1;
  if (!(in >> p.x >> p.y >> p.width >> p.height >> fullscreen)) return std::nullopt;
  std::string extra;
  if (in >> extra) return std::nullopt;
  if (fullscreen != 0 && fullscreen != 1) return std::nullopt;
  if (p.width < 1 || p.height < 1 || p.width > kLargest || p.height > kLargest) return std::nullopt;
  if (p.x < -kLargest || p.x > kLargest || p.y < -kLargest || p.y > kLargest) return std::nullopt;
  p.fullscreen = fullscreen == 1;
  return p;
}

std::string formatPlace(const platform::WindowPlace& p) {
  std::ostringstream out;
  out << p.x << ' ' << p.y << ' ' << p.width << ' ' << p.height << ' ' << (p.fullscreen ? 1 : 0) << '\n';
  return out.str();
}

std::optional<platform::WindowPlace> loadPlace(const std::string& file) {
  if (file.empty()) return std::nullopt;
  std::ifstream in(file);
  if (!in) return std::nullopt;
  // Reads at most 4096 bytes; gcount then trims the buffer, so a shorter file is no error.
  std::string text(4096, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return parsePlace(text);
}

bool savePlace(const std::string& file, const platform::WindowPlace& place) {
  if (file.empty()) return false;
  std::error_code ec;
  const std::filesystem::path path(file);
  std::filesystem::create_directories(path.parent_path(), ec);
  // Beside the target, so the rename stays within one directory.
  const std::string temp = file + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    if (!(out << formatPlace(place))) return false;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) std::filesystem::remove(temp, ec);
  return !ec;
}

}  // namespace app
