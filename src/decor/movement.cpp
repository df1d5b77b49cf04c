// movement: one turn of the ring by one place, stepped at a fixed average rate.
#include "decor/movement.h"

#include "platform/engine/world.h"

namespace decor {

void movement::onCreate() {
  for (std::size_t k = 0; k < pos.size(); ++k)
    if (pos[k]) posTmp[k] = pos[k]->position;
}

void movement::onFrame(float dt) {
  if (!(engine().time().time > nextActionTime)) return;
  // Counted from the previous value, so slow frames step every frame until it has caught up.
  nextActionTime = nextActionTime + period;
  const float d = speed * dt;
  for (std::size_t k = 0; k < pos.size(); ++k) {
    const std::size_t next = (k + 1) % pos.size();
    if (!pos[k] || !pos[next]) continue;  // a gap in the ring: no place to go to
    pos[k]->position = engine::moveTowards(pos[k]->position, posTmp[next], d);
  }
}

}  // namespace decor
