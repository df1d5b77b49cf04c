// What one rewarded ad shares between its handle, its answers, its player and the reward thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ads/house_ad.h"
#include "platform/ads/reward_thread.h"
#include "platform/ads/rewarded_ads.h"

namespace ads {

struct AdCore {
  AdCore(std::string unitId, std::weak_ptr<RewardThread> thread)
      : unit(std::move(unitId)), rewards(std::move(thread)) {}

  const std::string unit;
  std::atomic<AdState> state{AdState::Idle};
  HouseAd ad;  // main thread; set when loaded
  // Owned by the network, so that it is only ever joined on the main loop, never by a job of its own.
  const std::weak_ptr<RewardThread> rewards;

  void subscribe(RewardHandler h, const void* from) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(h);
    sender_ = from;
  }
  // The handle went: no call after this returns (one under way finishes first).
  void detach() {
    std::lock_guard lock(mutex_);
    handler_ = nullptr;
  }
  // On the reward thread.
  void raise(const Reward& reward) {
    std::lock_guard lock(mutex_);
    if (handler_) handler_(sender_, reward);
    raised = true;
  }
  // The reward event has been raised (and its handler has returned).
  std::atomic<bool> raised{false};

 private:
  std::mutex mutex_;
  RewardHandler handler_;
  const void* sender_ = nullptr;
};

}  // namespace ads
