// FollowThePath: sets up the walk from the stored planet, moves each frame, offers the way back.
#include "menus/follow_the_path.h"

#include <string>

#include "platform/engine/world.h"
#include "platform/log.h"
#include "platform/store/store.h"
#include "profile/keys.h"

namespace menus {

namespace {
constexpr float kArrived = 0.00001f;
constexpr double kButtonDelay = 0.2;
}  // namespace

engine::GameObject* FollowThePath::stopOf(std::int32_t planet) const {
  if (planet < 0 || static_cast<std::size_t>(planet) >= positionInLevel.size()) return nullptr;
  return positionInLevel[static_cast<std::size_t>(planet)];
}

int FollowThePath::findWaypoint(const engine::GameObject* stop, int from) const {
  if (stop == nullptr) return -1;
  for (int i = from; i < static_cast<int>(waypoints.size()); ++i)
    if (waypoints[static_cast<std::size_t>(i)] == stop) return i;
  return -1;
}

void FollowThePath::onCreate() {
  if (goBackButton != nullptr) goBackButton->setActive(false);
  const std::int32_t planet = engine().store().get(profile::keys::kCurrentPlanetPattern);
  // Planet 0 has no planet before it: the walk then starts from wherever the avatar stands.
  currentLevel = planet > INT32_MIN ? planet - 1 : planet;
  if (engine::GameObject* from = stopOf(currentLevel)) object().setWorldPosition(from->worldPosition());
  if (currentLevel >= 1) {
    const int at = findWaypoint(stopOf(currentLevel), 0);
    if (at >= 0) waypointIndex = at;
  }
  const int to = currentLevel < INT32_MAX ? findWaypoint(stopOf(currentLevel + 1), waypointIndex) : -1;
  if (to >= 0) {
    maxLevelReached = to;
    engine().log().write(std::to_string(maxLevelReached));
  } else if (waypointIndex > maxLevelReached) {
    // No stop ahead to walk to: offer the way back anyway rather than leave the player stranded.
    start(InstantiatePlay());
  }
}

void FollowThePath::onFrame(float) { Move(); }

void FollowThePath::Move() {
  if (waypointIndex > maxLevelReached || waypointIndex > static_cast<int>(waypoints.size()) - 1) return;
  if (waypointIndex < 0) return;
  engine::GameObject* target = waypoints[static_cast<std::size_t>(waypointIndex)];
  if (target == nullptr) {
    ++waypointIndex;
    return;
  }
  const engine::Vec3 goal = target->worldPosition();
  const engine::Vec3 now = engine::moveTowards(object().worldPosition(), goal, moveSpeed * engine().time().deltaTime);
  object().setWorldPosition(now);
  if (engine::distance(now, goal) < kArrived) {
    if (waypointIndex == maxLevelReached) start(InstantiatePlay());
    ++waypointIndex;
  }
}

engine::Sequence FollowThePath::InstantiatePlay() {
  co_await engine::wait(kButtonDelay);
  if (goBackButton != nullptr) goBackButton->setActive(true);
}

}  // namespace menus
