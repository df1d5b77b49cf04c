// The lives shown on the planet map: the count from the stored record, kept up to date while
// lives are being regained.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sequence.h"

namespace menus {

class LivesView : public engine::Component {
 public:
  engine::GameObject* txt = nullptr;        // the count label
  engine::GameObject* countdown = nullptr;  // the next-life countdown, hidden once lives are full

  void onCreate() override;

 private:
  // The stored count, or -1 without a readable record.
  int readLives() const;
  void show(int lives);
  engine::Sequence followRegain();
};

}  // namespace menus
