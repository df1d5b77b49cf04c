// PlanetsSummary: the pager's page of planets reached, read from the record when the menu starts.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/images.h"

namespace menus {

// Planet k's disc shows `reached[k]` once the record holds planet k, else `unreached[k]`; the
// text sums up planets, stars and points. Read on the first frame, after every creation of the
// scene, so a first record made by the play button is already there.
class PlanetsSummary : public engine::Cloneable<PlanetsSummary> {
 public:
  std::vector<engine::GameObject*> discs;
  std::vector<engine::ImageId> reached;
  std::vector<engine::ImageId> unreached;
  std::vector<std::string> names;  // the name of each planet theme
  engine::GameObject* text = nullptr;

  void onStart() override;
};

}  // namespace menus
