// The rewarded-video network over HTTP and its ad handles.
#include "platform/ads/http_ads.h"

#include <atomic>
#include <chrono>
#include <map>

#include "platform/ads/ad_core.h"
#include "platform/ads/video_player.h"
#include "platform/engine/answers.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/images.h"
#include "platform/engine/sequence.h"
#include "platform/engine/world.h"
#include "platform/online/web.h"

namespace ads {

// Fetches rewarded ads over HTTP and hands them to the video player. The Core is shared by the
// network object and its ad handles, so a handle still works after the network object is
// destroyed. A handle goes from Idle through Loading to Loaded and then Showing, or a load ends in
// NoFill or Failed. An answer holds the handle's AdCore only weakly, so an answer for a dropped
// handle changes nothing but the count of loads under way.
struct HttpAdsNetwork::Core {
  Core(engine::World& e, platform::Log& l, std::weak_ptr<platform::HttpTransport> h, platform::MainLoopPost p,
       HttpAdsSettings s)
      : engine(e),
        log(l),
        http(std::move(h)),
        post(std::move(p)),
        settings(std::move(s)),
        rewards(std::make_shared<RewardThread>()) {}
  // Plain references: the world and the log must outlive the network and the ads made from it.
  engine::World& engine;
  platform::Log& log;
  std::weak_ptr<platform::HttpTransport> http;
  platform::MainLoopPost post;
  HttpAdsSettings settings;
  std::shared_ptr<RewardThread> rewards;
  bool initialised = false;
  std::map<std::string, std::string> units;  // placement -> the network's unit id
};

namespace {

// Lowered first thing in the answer, before any early return, so a load whose handle has gone is
// still counted off.
std::atomic<int> underWay{0};

class HttpRewardedAd final : public RewardedAd {
 public:
  HttpRewardedAd(std::shared_ptr<HttpAdsNetwork::Core> network, const std::string& unit)
      : network_(std::move(network)), core_(std::make_shared<AdCore>(unit, network_->rewards)) {}
  // The player is handed the shared AdCore and may keep it longer than this handle, so the
  // handler, whose sender is this object, has to be cut off here.
  ~HttpRewardedAd() override { core_->detach(); }

  void OnUserEarnedReward(RewardHandler handler) override { core_->subscribe(std::move(handler), this); }

  void LoadAd(const AdRequest&) override {
    // A handle that ended in Failed or NoFill stays there; another try needs a new handle.
    if (core_->state != AdState::Idle) return;  // one video per handle
    HttpAdsNetwork::Core& n = *network_;
    if (!online::isPlainId(core_->unit)) {  // it goes into the path
      n.log.write("ads: the unit id \"" + core_->unit + "\" cannot be asked for");
      core_->state = AdState::Failed;
      return;
    }
    core_->state = AdState::Loading;
    std::weak_ptr<AdCore> weak = core_;
    platform::HttpCall call{"GET", "/ads/rewarded/" + core_->unit, "", {}};
    // The answer takes the log alone, so a pending load does not keep the network's Core alive.
    platform::Log* log = &n.log;
    ++underWay;
    // A transport without timeouts of its own may answer later than the load may take.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(n.settings.loadTimeoutSeconds));
    auto answered = [weak, log, deadline](net::HttpResult reply) {
      --underWay;
      // A status of 0 already stands for a failure and keeps its own error text. With a limit of
      // 10 s, a 200 that arrives after 11 s is turned into a failed load.
      if (std::chrono::steady_clock::now() > deadline && reply.status != 0) reply = {0, {}, "timed out"};
      auto core = weak.lock();
      if (!core) return;  // the ad went while it loaded
      // 204 is a success with no body, so it is picked out before the body is parsed.
      if (reply.status == 204) {
        log->write("ads: no video for " + core->unit);
        core->state = AdState::NoFill;
        return;
      }
      if (!reply.ok()) {
        log->write("ads: the video for " + core->unit +
                   " failed to load: " + (!reply.error.empty() ? reply.error : "HTTP " + std::to_string(reply.status)));
        core->state = AdState::Failed;
        return;
      }
      auto ad = parseHouseAd(reply.body);
      if (!ad) {
        log->write("ads: the video for " + core->unit + " is unreadable: " + ad.error());
        core->state = AdState::Failed;
        return;
      }
      // The ad is stored before the state changes, so code that sees Loaded finds it filled in.
      core->ad = std::move(ad).value();
      core->state = AdState::Loaded;
    };
    // With the transport gone, the failure is posted through the same answer, which also lowers
    // the count of loads.
    if (auto transport = n.http.lock())
      transport->send(std::move(call), std::move(answered));
    else
      n.post([answered = std::move(answered)] { answered(net::HttpResult{0, {}, "the ads have gone"}); });
  }

  bool IsLoaded() const override { return core_->state == AdState::Loaded; }

  void Show() override {
    if (core_->state != AdState::Loaded) return;
    // Leaving Loaded before playing makes a second Show return at the check above.
    core_->state = AdState::Showing;
    VideoPlayer::play(network_->engine, core_);
  }

  AdState state() const override { return core_->state; }

 private:
  std::shared_ptr<HttpAdsNetwork::Core> network_;
  std::shared_ptr<AdCore> core_;
};

}  // namespace

int loadsUnderWay() { return underWay.load(); }

HttpAdsNetwork::HttpAdsNetwork(engine::World& engine, platform::Log& log, std::weak_ptr<platform::HttpTransport> http,
                               platform::MainLoopPost post, HttpAdsSettings settings)
    : core_(std::make_shared<Core>(engine, log, http, std::move(post), std::move(settings))) {}

HttpAdsNetwork::~HttpAdsNetwork() = default;

void HttpAdsNetwork::Initialize(std::function<void(const InitializationStatus&)> done) {
  core_->initialised = true;
  if (!done) return;
  std::weak_ptr<Core> weak = core_;
  // The callback is dropped if neither the network nor an ad holds the Core by the time the post
  // runs.
  core_->post([weak, done = std::move(done)] {
    if (weak.lock()) done(InitializationStatus{true});
  });
}

std::unique_ptr<RewardedAd> HttpAdsNetwork::CreateRewardedAd(const std::string& adUnitId) {
  const auto it = core_->units.find(adUnitId);
  // A placement with no entry in units is taken as the unit id itself.
  return std::make_unique<HttpRewardedAd>(core_, it == core_->units.end() ? adUnitId : it->second);
}

void HttpAdsNetwork::renameUnit(const std::string& placement, const std::string& unitId) {
  core_->units[placement] = unitId;
}

}  // namespace ads
