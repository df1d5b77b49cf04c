// The outbox of game-services posts: worked out at a win, kept as JSON in the store, sent through
// GooglePlayGame and taken out when the services answer that they have it.
#include "services/games_outbox.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/gameservices/games_platform.h"
#include "profile/keys.h"
#include "profile/record_store.h"
#include "services/google_play_game.h"
#include "services/gpgs_ids.h"

namespace services {

namespace {

using nlohmann::json;

// The first planet's levels that the achievements count.
constexpr std::int32_t kFirstLevels = 3;

bool won(const profile::User& user, std::int32_t planet, std::int32_t level) {
  const profile::LevelDTO* entry = profile::levelAt(user, planet, level);
  return entry != nullptr && entry->cantStar >= 1;
}

struct Box {
  std::uint64_t next = 1;
  std::vector<GamesPost> posts;
};

std::optional<Box> parse(const std::string& text) {
  Box box;
  if (text.empty()) return box;
  try {
    const json j = json::parse(text);
    box.next = j.at("next").get<std::uint64_t>();
    for (const json& p : j.at("posts")) {
      GamesPost post;
      post.serial = p.at("serial").get<std::uint64_t>();
      if (p.contains("leaderboard")) {
        post.kind = GamesPost::Kind::Score;
        post.id = p.at("leaderboard").get<std::string>();
        post.score = p.at("score").get<std::int64_t>();
      } else {
        post.kind = GamesPost::Kind::Achievement;
        post.id = p.at("achievement").get<std::string>();
        post.percent = p.at("percent").get<double>();
      }
      box.posts.push_back(std::move(post));
    }
  } catch (const json::exception&) {
    return std::nullopt;
  }
  return box;
}

std::string text(const Box& box) {
  json posts = json::array();
  for (const GamesPost& p : box.posts) {
    if (p.kind == GamesPost::Kind::Score)
      posts.push_back({{"serial", p.serial}, {"leaderboard", p.id}, {"score", p.score}});
    else
      posts.push_back({{"serial", p.serial}, {"achievement", p.id}, {"percent", p.percent}});
  }
  return json{{"next", box.next}, {"posts", posts}}.dump();
}

// Posts on their way belong to the platform that took them: a platform made anew (a new run of
// the services, a test) has none of them in flight. A weak handle, so a new platform at the
// address of one that has gone is still new.
struct Flight {
  std::weak_ptr<const gameservices::GamesPlatform> platform;
  std::set<std::uint64_t> serials;
};
Flight& flight() {
  static Flight f;
  return f;
}
std::set<std::uint64_t>& inFlightOn(const std::shared_ptr<const gameservices::GamesPlatform>& p) {
  Flight& f = flight();
  if (f.platform.lock() != p) {
    f.platform = p;
    f.serials.clear();
  }
  return f.serials;
}

// Read and written inside the store's write lock: a post another copy of the game adds meanwhile
// is never written over.
void taken(platform::KeyValueStore& store, std::uint64_t serial) {
  // A failed write leaves the post waiting; the services keep the best score and the highest
  // progress, so sending it again changes nothing there.
  store.update([serial](const platform::KeyValueStore& now, platform::WriteBatch& batch) {
    auto box = parse(now.get(profile::keys::kGamesOutbox));
    if (!box ||
        std::none_of(box->posts.begin(), box->posts.end(), [serial](const GamesPost& p) { return p.serial == serial; }))
      return;
    std::erase_if(box->posts, [serial](const GamesPost& p) { return p.serial == serial; });
    batch.set(profile::keys::kGamesOutbox, box->posts.empty() ? std::string() : text(*box));
  });
}

}  // namespace

std::vector<GamesPost> postsForWin(const profile::User& before, const profile::User& after, std::int32_t planet,
                                   std::int32_t level) {
  std::vector<GamesPost> posts;
  GamesPost score;
  score.kind = GamesPost::Kind::Score;
  score.id = GPGSIds::leaderboard_leaderboard;
  score.score = after.points;
  posts.push_back(score);

  const bool firstWin = !won(before, planet, level) && won(after, planet, level);
  if (planet != 0 || level < 0 || level >= kFirstLevels || !firstWin) return posts;
  if (level == 0) {
    GamesPost first;
    first.kind = GamesPost::Kind::Achievement;
    first.id = GPGSIds::achievement_level_1_reached;
    first.percent = 100.0;
    posts.push_back(first);
  }
  int levelsWon = 0;
  for (std::int32_t l = 0; l < kFirstLevels; ++l) levelsWon += won(after, 0, l) ? 1 : 0;
  GamesPost third;
  third.kind = GamesPost::Kind::Achievement;
  third.id = GPGSIds::achievement_level_3_reached;
  third.percent = levelsWon >= kFirstLevels ? 100.0 : 100.0 * levelsWon / kFirstLevels;
  posts.push_back(third);
  return posts;
}

namespace outbox {

std::vector<GamesPost> waiting(const platform::KeyValueStore& store) {
  auto box = parse(store.get(profile::keys::kGamesOutbox));
  return box ? box->posts : std::vector<GamesPost>{};
}

bool add(platform::KeyValueStore& store, const std::vector<GamesPost>& posts, platform::Log& log) {
  const auto& onWay = inFlightOn(gameservices::platformInstance());
  bool readable = true;
  // Inside the store's write lock, from what is stored now: two copies of the game that win at
  // once each add to what the other kept.
  const auto outcome = store.update([&](const platform::KeyValueStore& now, platform::WriteBatch& batch) {
    auto box = parse(now.get(profile::keys::kGamesOutbox));
    readable = box.has_value();
    if (!box) return;  // someone else's text under the key is left as it is
    for (GamesPost post : posts) {
      if (post.kind == GamesPost::Kind::Score)
        std::erase_if(box->posts, [&](const GamesPost& p) {
          return p.kind == GamesPost::Kind::Score && p.id == post.id && p.score <= post.score &&
                 !onWay.contains(p.serial);
        });
      post.serial = box->next++;
      box->posts.push_back(std::move(post));
    }
    batch.set(profile::keys::kGamesOutbox, text(*box));
  });
  if (outcome == platform::UpdateOutcome::Failed) {
    log.write("game services: the posts of this level could not be kept");
    return false;
  }
  if (!readable) {
    log.write("game services: the waiting posts cannot be read; nothing more is kept");
    return false;
  }
  return true;
}

void send(platform::KeyValueStore& store) {
  const auto p = gameservices::platformInstance();
  if (p == nullptr || !p->IsAuthenticated()) return;
  auto& onWay = inFlightOn(p);
  const std::weak_ptr<const gameservices::GamesPlatform> sender = p;
  for (const GamesPost& post : waiting(store)) {
    if (onWay.contains(post.serial)) continue;
    onWay.insert(post.serial);
    const std::uint64_t serial = post.serial;
    auto done = [&store, sender, serial](bool success) {
      inFlightOn(sender.lock()).erase(serial);
      if (success) taken(store, serial);
    };
    if (post.kind == GamesPost::Kind::Score)
      GooglePlayGame::AddScoreToLeaderboard(post.id, post.score, done);
    else
      GooglePlayGame::ReportAchivmentProgress(post.id, post.percent, done);
  }
}

std::vector<std::uint64_t> onTheirWay() {
  const auto& s = inFlightOn(gameservices::platformInstance());
  return {s.begin(), s.end()};
}

}  // namespace outbox

}  // namespace services
