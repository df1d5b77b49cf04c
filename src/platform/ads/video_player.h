// The house ad played over the game: a full-screen animation drawn in code with a countdown to
// the reward. Its close button shows after a moment; closing before the countdown ends earns
// nothing. The reward is raised on the advertising layer's own thread.
#pragma once

#include <memory>

#include "platform/ads/ad_core.h"
#include "platform/engine/component.h"
#include "platform/engine/fwd.h"

namespace ads {

class VideoPlayer : public engine::Component {
 public:
  explicit VideoPlayer(std::shared_ptr<AdCore> core) : core_(std::move(core)) {}

  // Builds the player's objects over the current scene (they go with it) and starts playing.
  static VideoPlayer& play(engine::World& engine, std::shared_ptr<AdCore> core);
  // The video playing now, or nullptr.
  static VideoPlayer* current(engine::World& engine);

  void onFrame(float dt) override;
  // The close button: ends the video (earning nothing unless the reward came first).
  void close();
  bool canClose() const { return played_ >= core_->ad.closeAfter; }
  bool rewarded() const { return rewarded_; }
  // The reward event has reached the game (raised on the layer's thread, its handler returned).
  bool rewardRaised() const { return core_->raised; }
  double secondsLeft() const;

  static constexpr int kOrder = 2000;  // above every other overlay

 private:
  void build();
  std::shared_ptr<AdCore> core_;
  double played_ = 0;
  bool rewarded_ = false;
  bool closed_ = false;
  engine::GameObject* countdown_ = nullptr;
  engine::GameObject* fill_ = nullptr;
  engine::GameObject* disc_ = nullptr;
  engine::GameObject* moon_ = nullptr;
  engine::GameObject* closeButton_ = nullptr;
  engine::GameObject* rewardText_ = nullptr;
  engine::GameObject* hint_ = nullptr;
};

}  // namespace ads
