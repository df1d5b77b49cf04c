// Stand-ins for the two SDKs that the tests drive by hand: loads and sign-ins finish when a test
// says, and a reward is raised from a thread of its own, as a network does. Each is the run's
// while it lasts (a test uses one at a time); once it has gone the lookups read none.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/rewarded_ads.h"
#include "platform/gameservices/games_platform.h"
#include "platform/log.h"
#include "platform/online/clients.h"

namespace servicestest {

// Lets a test play the ad network and the games platform from inside the process. FakeAds and
// FakeGames install themselves on construction and uninstall on destruction, so keep one of each
// alive at a time. Ads enter the network's live list when created and leave it when destroyed, so
// the network must outlive them. Loads and sign-ins stay pending until finishLoad or
// finishSignIns, whereas score and achievement posts are answered before the call returns.
class FakeAds;

class FakeAd final : public ads::RewardedAd {
 public:
  // In the initialiser the outer `unit` is the member and the inner one the parameter.
  FakeAd(FakeAds& network, std::string unit) : unit(std::move(unit)), network_(network) {}
  ~FakeAd() override;

  void OnUserEarnedReward(ads::RewardHandler handler) override {
    // earn() reads the handler on another thread, under this same lock.
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
  }
  void LoadAd(const ads::AdRequest&) override { state_ = ads::AdState::Loading; }
  bool IsLoaded() const override { return state_ == ads::AdState::Loaded; }
  void Show() override {
    // Showing an ad that is not loaded changes nothing and is not counted in shows.
    if (state_ != ads::AdState::Loaded) return;
    state_ = ads::AdState::Showing;
    ++shows;
  }
  ads::AdState state() const override { return state_; }

  // The network's side.
  void finishLoad(bool filled) { state_ = filled ? ads::AdState::Loaded : ads::AdState::NoFill; }
  // The player watched far enough: the handler runs on another thread, which is joined.
  void earn() {
    // Set before the thread starts, so the handler already finds the ad Rewarded.
    state_ = ads::AdState::Rewarded;
    // The handler runs with mutex_ held, so it must neither set a new handler on this ad nor
    // destroy it.
    std::thread network([this] {
      std::lock_guard lock(mutex_);
      if (handler_) handler_(this, ads::Reward{"moves", 5});
    });
    // Once earn() returns the handler has finished, and its effects can be checked at once. The
    // handler must not wait for the calling thread.
    network.join();
  }

  const std::string unit;
  int shows = 0;

 private:
  FakeAds& network_;
  std::mutex mutex_;
  ads::RewardHandler handler_;
  ads::AdState state_ = ads::AdState::Idle;
};

class FakeAds final : public ads::AdsNetwork {
 public:
  // The run's network while it lasts (the fake is the owner of the run's clients).
  FakeAds() : clients_(alone(this)) { online::install(clients_); }

  void Initialize(std::function<void(const ads::InitializationStatus&)> done) override {
    ++initializations;
    // Answers within the call, so code after Initialize already sees the network ready.
    done(ads::InitializationStatus{true});
  }
  std::unique_ptr<ads::RewardedAd> CreateRewardedAd(const std::string& unit) override {
    auto ad = std::make_unique<FakeAd>(*this, unit);
    live.push_back(ad.get());
    return ad;
  }
  // The live ad of a unit (the latest made), or nullptr.
  FakeAd* ad(const std::string& unit) const {
    // Searched from the back, because new ads are appended and a unit may have several alive.
    for (auto it = live.rbegin(); it != live.rend(); ++it)
      if ((*it)->unit == unit) return *it;
    return nullptr;
  }

  int initializations = 0;
  // Borrowed pointers in order of creation; whoever called CreateRewardedAd owns the ads.
  std::vector<FakeAd*> live;

 private:
  static std::shared_ptr<const online::Clients> alone(ads::AdsNetwork* self) {
    online::Clients c;
    c.ads = std::shared_ptr<ads::AdsNetwork>(self, [](ads::AdsNetwork*) {});
    return std::make_shared<const online::Clients>(std::move(c));
  }
  std::shared_ptr<const online::Clients> clients_;
};

// Defined down here because it needs the complete FakeAds.
inline FakeAd::~FakeAd() {
  std::lock_guard lock(mutex_);
  auto& l = network_.live;
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

class FakeGames final : public gameservices::GamesPlatform {
 public:
  // The run's platform while it lasts (the fake is the owner of the run's clients).
  explicit FakeGames(platform::Log& log) : log_(log), clients_(alone(this)) { online::install(clients_); }

  void DebugLogEnabled(bool on) override { debugLog = on; }
  void InitializeInstance(const gameservices::ClientConfiguration& config) override {
    ++initializations;
    if (initializations == 1)
      configuration = config;
    else
      log_.write("game services: already initialised; this configuration is ignored");
  }
  GamesPlatform& Activate() override {
    ++activations;
    return *this;
  }
  void Authenticate(gameservices::Done done) override { pendingSignIns.push_back(std::move(done)); }
  bool IsAuthenticated() const override { return signedIn; }
  void ReportProgress(const std::string& id, double progress, gameservices::Done done) override {
    calls.push_back("progress " + id + " " + std::to_string(progress));
    answer(std::move(done));
  }
  void IncrementAchievement(const std::string& id, std::int32_t steps, gameservices::Done done) override {
    calls.push_back("increment " + id + " " + std::to_string(steps));
    done(postsSucceed);
  }
  void ReportScore(std::int64_t score, const std::string& board, gameservices::Done done) override {
    calls.push_back("score " + board + " " + std::to_string(score));
    answer(std::move(done));
  }
  // The posts' answers held back by holdPosts come now.
  void answerPosts(bool success) {
    auto held = std::move(heldPosts);
    heldPosts.clear();
    for (auto& done : held) done(success);
  }
  void ShowAchievementsUI() override { calls.push_back("achievements screen"); }
  void ShowLeaderboardUI() override { calls.push_back("leaderboards screen"); }
  platform::Log& log() override { return log_; }

  // The sign-ins asked for so far end now.
  void finishSignIns(bool success) {
    // Set before the callbacks run so that they see the new state. A later failure does not sign
    // the player out.
    signedIn = signedIn || success;
    // Taken out first, so a callback that asks for another sign-in queues it for the next
    // finishSignIns and leaves this loop undisturbed.
    auto pending = std::move(pendingSignIns);
    pendingSignIns.clear();
    for (auto& done : pending) done(success);
  }
  // Matches whole entries only, arguments included.
  int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  int initializations = 0;
  int activations = 0;
  bool debugLog = false;
  bool signedIn = false;
  bool postsSucceed = true;
  bool holdPosts = false;  // score and progress posts wait for answerPosts
  std::vector<gameservices::Done> heldPosts;
  gameservices::ClientConfiguration configuration;
  std::vector<gameservices::Done> pendingSignIns;
  std::vector<std::string> calls;

 private:
  void answer(gameservices::Done done) {
    if (holdPosts)
      heldPosts.push_back(std::move(done));
    else
      done(postsSucceed);
  }
  static std::shared_ptr<const online::Clients> alone(gameservices::GamesPlatform* self) {
    online::Clients c;
    c.games = std::shared_ptr<gameservices::GamesPlatform>(self, [](gameservices::GamesPlatform*) {});
    return std::make_shared<const online::Clients>(std::move(c));
  }
  platform::Log& log_;
  std::shared_ptr<const online::Clients> clients_;
};

}  // namespace servicestest
