// The window's title for each screen: "hexspin — Planet 2, level 4".
#pragma once

#include <string>

#include "platform/store/store.h"

namespace scenes {

// The title of a scene as the store describes it now (the planet and level being played).
std::string screenTitle(const std::string& scene, const platform::KeyValueStore& store);

}  // namespace scenes
