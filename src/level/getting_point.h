// The flying point sent to the progress bar when a pattern is solved.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sound_source.h"

namespace level {

class GameManager;

class GettingPoint : public engine::Cloneable<GettingPoint> {
 public:
  GameManager* gameManager = nullptr;          // the controller that spawned this point
  engine::SoundSource* audioSource = nullptr;  // the sound source on the point's own object
  // Which pattern of the level (0..4) this point was sent for.
  int pattern = 0;

  // Seconds after its creation at which the point's sound plays.
  static constexpr float kSoundDelay = 0.2f;
  // What one arriving point adds to the bar: five fill it.
  static constexpr float kBarShare = 0.2f;

  void setGameManager(GameManager* manager) { gameManager = manager; }

  // Takes the sound source on its own object and plays it a moment later.
  void onCreate() override;
  // The point has reached something: the bar grows, the points are added, the level ends when
  // this was the last of its five points, and the point goes. Another flying point it brushes
  // past on the way does not count as an arrival.
  void onContact(engine::GameObject& other) override;

 private:
  bool arrived_ = false;
};

}  // namespace level
