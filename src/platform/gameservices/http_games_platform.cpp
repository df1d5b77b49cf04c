// The game-services platform over HTTP. Answers come back on the main loop, where they touch nothing
// once the platform has gone.
#include "platform/gameservices/http_games_platform.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/engine/answers.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/images.h"
#include "platform/engine/sequence.h"
#include "platform/engine/world.h"
#include "platform/gameservices/games_answers.h"
#include "platform/online/web.h"

namespace gameservices {

namespace {
// Signs the player in over HTTP, reports progress and scores, and fills the platform's screens
// from the replies. The state lives in Core, which the public methods reach through core_;
// requests go out through Core::send, and replies come back as lambdas that get Core as an
// argument. Pending work holds Core weakly, so a reply that arrives after the platform has gone is
// dropped. Sign-in comes first: until it succeeds, reports answer false and the two screens show a
// request to sign in instead of loading.
constexpr std::size_t kBannerName = 24;  // characters of the player's name in "Signed in as NAME"
}  // namespace

// Held by shared_ptr so that replies and posted callbacks can keep a weak_ptr to it and find out
// whether the platform still exists.
struct HttpGamesPlatform::Core {
  Core(engine::World& e, platform::Log& l, std::weak_ptr<platform::HttpTransport> h, platform::MainLoopPost p,
       HttpGamesSettings s)
      : log(l), http(std::move(h)), post(std::move(p)), settings(std::move(s)), screens(e) {}

  // A plain reference, as is the engine inside screens: both must outlive Core.
  platform::Log& log;
  std::weak_ptr<platform::HttpTransport> http;
  platform::MainLoopPost post;
  HttpGamesSettings settings;
  GamesScreens screens;
  bool debug = false;
  bool initialised = false;
  ClientConfiguration config;
  // Turns true on the first readable sign-in answer and stays so; from then on send adds the token
  // to its calls.
  bool signedIn = false;
  bool signingIn = false;
  bool greeted = false;
  // A failed sign-in says so once a run, as phone platforms do; the sign-in that every menu load
  // repeats fails quietly after that, unless the player is waiting for it.
  bool unavailableShown = false;
  // Set when the player asks during a sign-in, so that a failure is shown even if an earlier one
  // already was; cleared when that sign-in ends.
  bool playerWaiting = false;
  SignedInPlayer player;
  std::vector<Done> waiting;  // sign-in callbacks
  int inFlight = 0;

  void note(const std::string& line) {
    if (debug) log.write("game services: " + line);
  }

  // Sends a call; `then` runs on the main loop with the reply unless the platform has gone.
  void send(const std::shared_ptr<Core>& self, platform::HttpCall call,
            std::function<void(Core&, const net::HttpResult&)> then) {
    if (signedIn) call.headers.emplace_back("Authorization", "Bearer " + player.token);
    // Counted before sending and taken off just before the reply is handled, so a handler that
    // reads the count no longer finds its own call in it.
    ++inFlight;
    std::weak_ptr<Core> weak = self;
    auto answered = [weak, then = std::move(then)](const net::HttpResult& reply) {
      // The lock also keeps Core alive while the handler runs, even if a callback in it destroys
      // the platform.
      if (auto core = weak.lock()) {
        --core->inFlight;
        then(*core, reply);
      }
    };
    // With the transport gone, the failure is posted rather than called here, so the handler still
    // runs after send has returned and the caller needs no second path.
    if (auto transport = http.lock())
      transport->send(std::move(call), std::move(answered));
    else
      post([answered = std::move(answered)] { answered(net::HttpResult{0, {}, "the game services have gone"}); });
  }

  // A callback that comes later, on the main loop, as the platform's always do.
  void later(const std::shared_ptr<Core>& self, Done done, bool success) {
    // An empty callback is allowed and posts nothing.
    if (!done) return;
    std::weak_ptr<Core> weak = self;
    post([weak, done = std::move(done), success] {
      // Once the platform has gone the callback is dropped, not called with false.
      if (weak.lock()) done(success);
    });
  }

  // A transport error wins over the status: an empty error with status 503 gives "HTTP 503", while
  // a vanished transport gives its own text instead of "HTTP 0".
  static std::string why(const net::HttpResult& r) {
    return !r.error.empty() ? r.error : "HTTP " + std::to_string(r.status);
  }
};

HttpGamesPlatform::HttpGamesPlatform(engine::World& engine, platform::Log& log,
                                     std::weak_ptr<platform::HttpTransport> http, platform::MainLoopPost post,
                                     HttpGamesSettings settings)
    : core_(std::make_shared<Core>(engine, log, http, std::move(post), std::move(settings))) {
  // Each screen leads to the other; the screens belong to the platform and go with it.
  core_->screens.showAchievements = [this] { ShowAchievementsUI(); };
  core_->screens.showLeaderboard = [this] { ShowLeaderboardUI(); };
}

// Lets go of Core; replies still on their way then fail to lock it and do nothing.
HttpGamesPlatform::~HttpGamesPlatform() = default;

void HttpGamesPlatform::DebugLogEnabled(bool on) { core_->debug = on; }

void HttpGamesPlatform::InitializeInstance(const ClientConfiguration& config) {
  if (core_->initialised) {
    core_->log.write("game services: already initialised; this configuration is ignored");
    return;
  }
  core_->initialised = true;
  core_->config = config;
  core_->note(config.requestServerAuthCode ? "initialised, with a server authorisation code" : "initialised");
}

bool HttpGamesPlatform::IsAuthenticated() const { return core_->signedIn; }

// Requests are shared: callers that arrive while a sign-in is running join the waiting list, and
// one reply answers them all. A player already signed in gets true without a new request, though
// still through the main loop.
void HttpGamesPlatform::Authenticate(Done done) {
  Core& c = *core_;
  if (c.signedIn) return c.later(core_, std::move(done), true);
  if (done) c.waiting.push_back(std::move(done));
  if (c.signingIn) return;
  c.signingIn = true;
  c.note("signing in");
  platform::HttpCall call{"POST", "/games/signin", "{}", {}};
  c.send(core_, std::move(call), [](Core& core, const net::HttpResult& reply) {
    // Cleared before the callbacks run, so one of them may call Authenticate again and start a new
    // attempt after a failure.
    core.signingIn = false;
    bool success = false;
    if (reply.ok()) {
      auto player = parseSignIn(reply.body);
      if (player) {
        core.player = std::move(player).value();
        // Set after the player is stored and before the callbacks run, so a callback can report a
        // score at once with the token in place.
        core.signedIn = success = true;
        core.note("signed in as " + core.player.name);
        // A name too long for the bar is cut rather than run off the screen.
        if (!core.greeted) core.screens.banner("Signed in as " + cutToCharacters(core.player.name, kBannerName));
        core.greeted = true;
      } else {
        core.log.write("game services: sign-in answer unreadable: " + player.error());
      }
    } else {
      core.log.write("game services: sign-in failed: " + Core::why(reply));
    }
    // An unreadable answer counts as a failure too. For example, the first failure shows the
    // banner, a second is only logged, and a third shows it again if the player asked meanwhile.
    if (!success && (!core.unavailableShown || core.playerWaiting)) {
      core.screens.banner(kUnavailable);
      core.unavailableShown = true;
    }
    core.playerWaiting = false;
    // The list is moved out before it is walked: a callback that calls Authenticate may add to
    // core.waiting, which would otherwise upset this loop.
    auto waiting = std::move(core.waiting);
    core.waiting.clear();
    for (auto& d : waiting) d(success);
  });
}

void HttpGamesPlatform::ReportProgress(const std::string& achievementId, double progress, Done done) {
  Core& c = *core_;
  // The id becomes part of the request path, so one that is not plain is refused before anything
  // is sent. The refusal comes later, like a real reply, so callers see one order of events.
  if (!c.signedIn || !online::isPlainId(achievementId)) return c.later(core_, std::move(done), false);
  platform::HttpCall call{
      "POST", "/games/achievements/" + achievementId + "/progress", nlohmann::json{{"percent", progress}}.dump(), {}};
  c.send(core_, std::move(call), [done = std::move(done)](Core& core, const net::HttpResult& reply) {
    core.note("progress " + std::string(reply.ok() ? "reported" : "not reported: " + Core::why(reply)));
    if (done) done(reply.ok());
  });
}

void HttpGamesPlatform::IncrementAchievement(const std::string& achievementId, std::int32_t steps, Done done) {
  Core& c = *core_;
  // The same gate as in ReportProgress; steps is sent as a whole number to add, not as a
  // percentage.
  if (!c.signedIn || !online::isPlainId(achievementId)) return c.later(core_, std::move(done), false);
  platform::HttpCall call{
      "POST", "/games/achievements/" + achievementId + "/increment", nlohmann::json{{"steps", steps}}.dump(), {}};
  c.send(core_, std::move(call), [done = std::move(done)](Core& core, const net::HttpResult& reply) {
    core.note("increment " + std::string(reply.ok() ? "reported" : "not reported: " + Core::why(reply)));
    if (done) done(reply.ok());
  });
}

void HttpGamesPlatform::ReportScore(std::int64_t score, const std::string& leaderboardId, Done done) {
  Core& c = *core_;
  // A score offered before sign-in is not queued: the caller gets false and must report it again.
  if (!c.signedIn || !online::isPlainId(leaderboardId)) return c.later(core_, std::move(done), false);
  platform::HttpCall call{
      "POST", "/games/leaderboards/" + leaderboardId + "/scores", nlohmann::json{{"score", score}}.dump(), {}};
  c.send(core_, std::move(call), [done = std::move(done)](Core& core, const net::HttpResult& reply) {
    core.note("score " + std::string(reply.ok() ? "posted" : "not posted: " + Core::why(reply)));
    if (done) done(reply.ok());
  });
}

void HttpGamesPlatform::ShowAchievementsUI() {
  Core& c = *core_;
  // Opened before the sign-in check because showMessage does nothing without an open screen.
  c.screens.openAchievements("Loading\u2026");
  if (!c.signedIn) return c.screens.showMessage("Sign in to the game services to see your achievements.");
  c.send(core_, {"GET", "/games/achievements", "", {}}, [](Core& core, const net::HttpResult& reply) {
    // A failed request is wrapped as the same Result type as a failed parse, so both take the one
    // error path below.
    auto rows = reply.ok() ? parseAchievements(reply.body)
                           : platform::Result<std::vector<AchievementRow>>(platform::Error{Core::why(reply)});
    if (!rows) {
      core.log.write("game services: achievements not read: " + rows.error());
      return core.screens.showMessage("The achievements could not be loaded. Try again later.");
    }
    // Ignored if the player has closed this screen or moved to the leaderboard in the meantime, as
    // fillAchievements checks which screen is open.
    core.screens.fillAchievements(*rows);
  });
}

void HttpGamesPlatform::ShowLeaderboardUI() {
  Core& c = *core_;
  c.screens.openLeaderboard("Loading\u2026");
  if (!c.signedIn) return c.screens.showMessage("Sign in to the game services to see the leaderboard.");
  // The board comes from the settings, so this screen shows that one whichever id ReportScore was
  // given.
  c.send(core_, {"GET", "/games/leaderboards/" + c.settings.leaderboardId + "/scores", "", {}},
         [](Core& core, const net::HttpResult& reply) {
           auto board = reply.ok() ? parseLeaderboard(reply.body)
                                   : platform::Result<Leaderboard>(platform::Error{Core::why(reply)});
           if (!board) {
             core.log.write("game services: leaderboard not read: " + board.error());
             return core.screens.showMessage("The leaderboard could not be loaded. Try again later.");
           }
           core.screens.fillLeaderboard(board->name, board->rows);
         });
}

platform::Log& HttpGamesPlatform::log() { return core_->log; }

// The result tells the caller whether the key was used up: false leaves it free to act on the back
// key itself.
bool HttpGamesPlatform::CloseScreen() {
  if (!core_->screens.isOpen()) return false;
  core_->screens.close();
  return true;
}
void HttpGamesPlatform::ShowSignInNotice() {
  Core& c = *core_;
  if (c.signedIn) return;
  if (c.signingIn) {
    // The answer on its way says how it ended.
    c.playerWaiting = true;
    // This replaces a banner still showing, and the outcome's banner will replace it in turn.
    c.screens.banner(kSigningIn);
    return;
  }
  // No sign-in is running, and none is started here; a new attempt needs a call to Authenticate.
  c.screens.banner(kUnavailable);
}

// Read when a banner is created, so one already on the screen stays where it is.
void HttpGamesPlatform::PlaceBannerAtBottom(bool bottom) { core_->screens.bannerAtBottom = bottom; }

GamesScreens& HttpGamesPlatform::screens() { return core_->screens; }
// Empty until signed in; afterwards the full name, not the 24-character cut used in the banner.
std::string HttpGamesPlatform::playerName() const { return core_->signedIn ? core_->player.name : std::string(); }
int HttpGamesPlatform::inFlight() const { return core_->inFlight; }

}  // namespace gameservices
