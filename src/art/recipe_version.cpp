// The version of the art's recipes, generated at build time (cmake/recipe_version.cmake).
#include "recipe_version.h"

#include "art/catalogue.h"

namespace art {

const char* recipeVersion() { return HEXSPIN_RECIPE_VERSION; }

}  // namespace art
