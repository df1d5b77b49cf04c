// Random version-4 GUIDs in their 36-character lower-case hyphenated text form.
#pragma once

#include <string>

namespace platform {

std::string newGuid();

}  // namespace platform
