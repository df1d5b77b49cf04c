// The online script commands. Answers come in real time: waiting runs one frame per answer that
// arrives (and none otherwise), at most kLimit seconds.
#include "app/script_video.h"

#include <chrono>
#include <functional>
#include <thread>

#include "platform/ads/http_ads.h"
#include "platform/ads/video_player.h"
#include "platform/gameservices/http_games_platform.h"

namespace app {

namespace {

constexpr double kLimit = 15;

std::string trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.remove_suffix(1);
  return std::string(s);
}

// Frames as answers arrive until `done`; false after kLimit seconds.
bool untilAnswered(engine::Engine& engine, ScriptHost& host, const std::function<bool()>& done) {
  // The in-process stand-in starts after the first frame: nothing is answered before it.
  if (engine.time().frameCount == 0) host.step();
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLimit);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (engine.answers()->waitFor(0.02)) host.step();
  }
  return true;
}

}  // namespace

std::string scriptVideo(engine::Engine& engine, ScriptHost& host, std::string_view args) {
  const std::string what = trim(args);
  if (what == "ready") {
    if (!untilAnswered(engine, host, [] { return ads::loadsUnderWay() == 0; }))
      return "a video is still loading after " + std::to_string(static_cast<int>(kLimit)) + " s";
    return "";
  }
  ads::VideoPlayer* player = ads::VideoPlayer::current(engine);
  if (what == "watch") {
    if (player == nullptr) return "no video is playing";
    // The video's own time, frame by frame, to its reward; then the frame that grants it.
    for (int i = 0; i < 60 * 60 && !player->rewarded(); ++i) host.step();
    if (!player->rewarded()) return "the video never reached its reward";
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kLimit);
    while (!player->rewardRaised() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!player->rewardRaised()) return "the reward was never raised";
    host.step();
    return "";
  }
  if (what == "close") {
    if (player == nullptr) return "no video is playing";
    if (!player->canClose()) return "the video's close button is not shown yet";
    player->close();
    host.step();
    return "";
  }
  return "video takes ready, watch or close";
}

std::string scriptGames(engine::Engine& engine, ScriptHost& host, std::string_view args) {
  if (trim(args) != "ready") return "games takes ready";
  // Weakly: the run's platform may go while the script waits.
  const std::weak_ptr<gameservices::HttpGamesPlatform> platform =
      std::dynamic_pointer_cast<gameservices::HttpGamesPlatform>(gameservices::platformInstance());
  if (platform.expired()) return "";
  if (!untilAnswered(engine, host, [platform] {
        const auto p = platform.lock();
        return p == nullptr || p->inFlight() == 0;
      }))
    return "the game services are still answering after " + std::to_string(static_cast<int>(kLimit)) + " s";
  return "";
}

}  // namespace app
