// Sends what a won level earns to the game services: once the level's progress is stored, the
// player's total points go to the leaderboard and the achievements their first levels bring, through
// the outbox, so what the services cannot take now is sent when they are back.
#pragma once

#include <cstdint>

#include "level/game_manager.h"
#include "platform/engine/component.h"
#include "profile/user.h"

namespace services {

class LevelScores : public engine::Component {
 public:
  level::GameManager* gameManager = nullptr;

  // The record, planet and level as the scene opened: what the win is measured against.
  void onStart() override;
  void onFrame(float dt) override;

  bool posted() const { return posted_; }

 private:
  profile::User before_;
  std::int32_t planet_ = 0;
  std::int32_t level_ = 0;
  bool posted_ = false;
};

}  // namespace services
