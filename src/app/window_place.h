// The window's size and place between runs: one line in a small file of the state directory.
#pragma once

#include <optional>
#include <string>

#include "platform/render/window.h"

namespace app {

// $XDG_STATE_HOME/hexspin/window, else ~/.local/state/hexspin/window ("" without a home).
std::string windowPlaceFile();

// "x y width height fullscreen", as written by formatPlace; anything else (a missing, empty or
// damaged file, sizes out of reason) is no place, and the window opens where it would first.
std::optional<platform::WindowPlace> parsePlace(const std::string& text);
std::string formatPlace(const platform::WindowPlace& place);

std::optional<platform::WindowPlace> loadPlace(const std::string& file);
// Writes beside the file and renames over it; false (and nothing changed) when it cannot.
bool savePlace(const std::string& file, const platform::WindowPlace& place);

}  // namespace app
