// LivesView: reads the record's lives, and again once a second while the map is open, since a life
// can come back (or be spent by another copy of the game) meanwhile.
#include "menus/lives_view.h"

#include <string>

#include "platform/engine/world.h"
#include "profile/lives.h"
#include "profile/record_store.h"

namespace menus {

namespace {
constexpr int kFullLives = 5;
}

int LivesView::readLives() const {
  const profile::LoadedUser loaded = profile::loadUser(engine().store());
  // Shown within 0..5 whatever a damaged record holds; -1 stands for a record that cannot be read.
  return loaded.ok() ? profile::lives::clampLives(loaded.user.lifes) : -1;
}

void LivesView::show(int lives) {
  if (txt == nullptr) return;
  const std::string text = lives < 0 ? "-" : std::to_string(lives);
  if (txt->text() != text) txt->setText(text);
  // A countdown that has brought the last life back would otherwise keep its final reading.
  if (countdown && lives >= kFullLives) countdown->setActive(false);
}

void LivesView::onCreate() {
  show(readLives());
  start(followRegain());
}

engine::Sequence LivesView::followRegain() {
  // For as long as the map is open: lives regained here, or spent and regained by another copy of
  // the game on the same store, are shown as they are stored.
  for (;;) {
    co_await engine::wait(1.0);
    show(readLives());
  }
}

}  // namespace menus
