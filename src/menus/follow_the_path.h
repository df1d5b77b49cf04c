// The travel map's avatar: walks the path from the stop of the planet just finished to the new one.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sequence.h"

namespace menus {

class FollowThePath : public engine::Component {
 public:
  // The stop of each planet, by planet number; every stop is also one of the waypoints. Planets
  // the map does not show may be left null.
  std::vector<engine::GameObject*> positionInLevel;
  std::vector<engine::GameObject*> waypoints;  // the path in walking order
  float moveSpeed = 0.0001f;                   // world units a second; the scene sets the real one
  std::int32_t waypointIndex = 0;              // the waypoint being walked to
  std::int32_t currentLevel = 0;               // the planet the walk starts from
  std::int32_t maxLevelReached = 0;            // waypoint index of the new planet's stop
  engine::GameObject* goBackButton = nullptr;  // offered on arrival

  void onCreate() override;
  void onFrame(float dt) override;

  // One step of the walk towards the current waypoint.
  void Move();
  // Arrival: the button 0.2 s later.
  engine::Sequence InstantiatePlay();

 private:
  engine::GameObject* stopOf(std::int32_t planet) const;
  int findWaypoint(const engine::GameObject* stop, int from) const;
};

}  // namespace menus
