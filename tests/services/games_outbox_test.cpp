// What a won level sends to the game services, and the outbox that keeps it until they take it.
#include "services/games_outbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flows/flow_fixture.h"
#include "platform/store/sqlite_store.h"
#include "platform/temp_dir.h"
#include "profile/keys.h"
#include "services/fake_sdks.h"
#include "services/google_play_game.h"
#include "services/gpgs_ids.h"

namespace {

using services::GamesPost;
using services::GPGSIds;
using servicestest::FakeGames;
namespace outbox = services::outbox;

// Planet `planet` with `stars` on each level reached (0: reached, not won), `points` in all.
profile::User record(int planet, std::vector<int> stars, int points) {
  profile::User u;
  u.points = points;
  for (int p = 0; p <= planet; ++p) {
    profile::Planets pl;
    pl.planetNumber = p;
    // Planets before the last one are filled in as ten levels with three stars each and marked
    // finished. So record(1, {0}, 5000) gives a finished planet 0 and a planet 1 whose only level
    // has been reached but not won.
    const std::vector<int> levels = p == planet ? stars : std::vector<int>(10, 3);
    for (std::size_t l = 0; l < levels.size(); ++l) {
      profile::LevelDTO d;
      d.levelNumber = static_cast<int>(l);
      d.cantStar = levels[l];
      pl.levelDTOs.push_back(d);
    }
    pl.hasFinished = p < planet;
    u.planetDTO.push_back(pl);
  }
  return u;
}

// Turns posts into short texts that compare easily. A score drops its id, and a percentage loses
// its fraction by the cast, so two thirds of the way reads 66 and not 67.
std::vector<std::string> described(const std::vector<GamesPost>& posts) {
  std::vector<std::string> out;
  for (const GamesPost& p : posts)
    out.push_back(p.kind == GamesPost::Kind::Score ? "score " + std::to_string(p.score)
                                                   : p.id + " " + std::to_string(static_cast<int>(p.percent)));
  return out;
}

TEST(WonLevelPosts, TheTotalEveryTimeAndTheAchievementsAtTheFirstWinsOfTheirLevels) {
  const std::string one = GPGSIds::achievement_level_1_reached, three = GPGSIds::achievement_level_3_reached;
  // Each case is a player's record before and after one win. Planets and levels count from 0, so
  // level 2 is the third. A level with 0 stars in the first record is a first win; going from 2 to
  // 3 stars brings the score alone. The last case wins level 0 of planet 1, which brings no
  // achievement although level 0 of planet 0 does.
  struct Case {
    const char* what;
    profile::User before, after;
    int planet, level;
    std::vector<std::string> posts;
  } cases[] = {
      {"first level, first win",
       record(0, {0}, 120),
       record(0, {2, 0}, 300),
       0,
       0,
       {"score 300", one + " 100", three + " 33"}},
      {"first level again", record(0, {2, 0}, 300), record(0, {3, 0}, 420), 0, 0, {"score 420"}},
      {"second level, first win",
       record(0, {2, 0}, 300),
       record(0, {2, 1, 0}, 500),
       0,
       1,
       {"score 500", three + " 66"}},
      {"third level, first win",
       record(0, {2, 1, 0}, 500),
       record(0, {2, 1, 1, 0}, 900),
       0,
       2,
       {"score 900", three + " 100"}},
      {"fourth level", record(0, {2, 1, 1, 0}, 900), record(0, {2, 1, 1, 3, 0}, 1500), 0, 3, {"score 1500"}},
      {"first level of the second planet", record(1, {0}, 5000), record(1, {1, 0}, 5600), 1, 0, {"score 5600"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(described(services::postsForWin(c.before, c.after, c.planet, c.level)), c.posts);
  }
}

// The kind is left at its default, which described() reads as a score.
GamesPost score(std::int64_t points) {
  GamesPost p;
  p.id = GPGSIds::leaderboard_leaderboard;
  p.score = points;
  return p;
}

GamesPost unlock(const char* id) {
  GamesPost p;
  p.kind = GamesPost::Kind::Achievement;
  p.id = id;
  p.percent = 100;
  return p;
}

// Nothing is launched here, so the outbox tests call add and send themselves; the one that needs
// the menu launches it. The flow must stay declared before the fake, which takes its log.
struct Box {
  Box() : games(flow.log()) {}
  flowtest::Flow flow;
  FakeGames games;
  platform::KeyValueStore& store() { return flow.store(); }
  std::vector<std::string> waiting() { return described(outbox::waiting(store())); }
};

TEST(GamesOutbox, PostsWaitWhileNotSignedInAndGoOnceWhenTheServicesAreBack) {
  Box b;
  ASSERT_TRUE(outbox::add(b.store(), {score(300), unlock(GPGSIds::achievement_level_1_reached)}, b.flow.log()));
  outbox::send(b.store());
  EXPECT_TRUE(b.games.calls.empty()) << "not signed in: nothing is sent";
  EXPECT_EQ(b.waiting().size(), 2u);

  // Setting the flag directly runs no sign-in callback, so the sends below are the only ones. With
  // holdPosts on, the fake records each call but keeps its answer until answerPosts.
  b.games.signedIn = true;
  b.games.holdPosts = true;
  outbox::send(b.store());
  outbox::send(b.store());  // a second look while they are on their way sends nothing again
  const std::vector<std::string> sent = {"score hxs-lb-points-0001 300", "progress hxs-ach-level-0001 100.000000"};
  EXPECT_EQ(b.games.calls, sent);
  EXPECT_EQ(b.waiting().size(), 2u) << "kept until the services answer";

  b.games.answerPosts(false);
  EXPECT_EQ(b.waiting().size(), 2u) << "a failed post stays";
  // A failed post must also leave the list of those on their way, or the next send would pass over
  // it for good.
  EXPECT_TRUE(outbox::onTheirWay().empty());
  outbox::send(b.store());
  b.games.answerPosts(true);
  EXPECT_TRUE(b.waiting().empty());
  EXPECT_EQ(b.store().get(profile::keys::kGamesOutbox), "");
  outbox::send(b.store());
  // Two calls came from the first send and two from the repeat after the failure; the second look
  // and the send on the emptied outbox added none.
  EXPECT_EQ(b.games.calls.size(), 4u) << "nothing taken is sent again";
}

TEST(GamesOutbox, AHigherScoreReplacesTheWaitingOnesButNotOneOnItsWay) {
  Box b;
  ASSERT_TRUE(outbox::add(b.store(), {score(300)}, b.flow.log()));
  // Only the best total matters, so 500 takes the place of the 300 that has not been sent.
  ASSERT_TRUE(outbox::add(b.store(), {score(500)}, b.flow.log()));
  EXPECT_EQ(b.waiting(), std::vector<std::string>{"score 500"});

  b.games.signedIn = true;
  b.games.holdPosts = true;
  outbox::send(b.store());
  // The 500 is now with the services and its answer is still to come, so it keeps its own entry
  // and 800 is put beside it. The answer then removes just the 500; had 800 overwritten that
  // entry, the answer could have removed a score that was never sent.
  ASSERT_TRUE(outbox::add(b.store(), {score(800)}, b.flow.log()));
  EXPECT_EQ(b.waiting(), (std::vector<std::string>{"score 500", "score 800"}));
  b.games.answerPosts(true);
  EXPECT_EQ(b.waiting(), std::vector<std::string>{"score 800"});
}

TEST(GamesOutbox, TextThatIsNoOutboxIsLeftAsItIs) {
  Box b;
  // The text is put in the store directly, going round add, to stand for content the outbox cannot
  // read. Both add and send must leave it alone, even once the player is signed in.
  ASSERT_TRUE(b.store().set(profile::keys::kGamesOutbox, "not json"));
  EXPECT_FALSE(outbox::add(b.store(), {score(300)}, b.flow.log()));
  EXPECT_TRUE(b.flow.log().contains("game services: the waiting posts cannot be read; nothing more is kept"));
  EXPECT_EQ(b.store().get(profile::keys::kGamesOutbox), "not json");
  b.games.signedIn = true;
  outbox::send(b.store());
  EXPECT_TRUE(b.games.calls.empty());
}

TEST(GamesOutbox, TheMenusSignInSendsWhatWaits) {
  Box b;
  ASSERT_TRUE(outbox::add(b.store(), {score(300)}, b.flow.log()));
  b.flow.launch();
  b.flow.frame();
  EXPECT_TRUE(b.games.calls.empty());
  // The fake does not hold posts here, so the whole chain runs inside this call: the sign-in
  // callback sends the waiting score, the fake answers at once, and the post leaves the outbox. No
  // further frame is needed before the checks.
  b.games.finishSignIns(true);
  EXPECT_EQ(b.games.count("score hxs-lb-points-0001 300"), 1);
  EXPECT_TRUE(b.waiting().empty());
}

// A store through which reading the outbox lets something else happen once, just after the read
// (another copy of the game winning a level), whether it is read inside the store's write lock or
// outside it.
struct Meanwhile {
  std::function<void()> once;
  void happen() {
    // The function is taken out before it runs, so a read it makes itself cannot start it again,
    // and an empty `once` afterwards shows that it ran.
    if (auto what = std::exchange(once, nullptr)) what();
  }
};
class Watched final : public platform::KeyValueStore {
 public:
  Watched(const platform::KeyValueStore& reads, platform::KeyValueStore* writes, Meanwhile& meanwhile)
      : reads_(reads), writes_(writes), meanwhile_(meanwhile) {}
  std::int32_t getInt(std::string_view key, std::int32_t fallback) const override {
    return reads_.getInt(key, fallback);
  }
  std::string getText(std::string_view key, std::string_view fallback) const override {
    // The text is fetched before the other event happens, so the caller goes on with what was
    // stored before it, as a copy of the game would that had just read the outbox.
    std::string text = reads_.getText(key, fallback);
    if (key == profile::keys::kGamesOutbox.name) meanwhile_.happen();  // just after this copy read it
    return text;
  }
  platform::StoredKind kindOf(std::string_view key) const override { return reads_.kindOf(key); }
  platform::UpdateOutcome update(const Change& change) override {
    return writes_->update([&](const platform::KeyValueStore& now, platform::WriteBatch& batch) {
      // The change is given a watched view of the store as it is inside the update, so a read made
      // there sets off the event too. The view has no store to write to: it is for reading only,
      // and calling update on it would go through a null pointer.
      const Watched view(now, nullptr, meanwhile_);
      change(view, batch);
    });
  }

 private:
  const platform::KeyValueStore& reads_;
  platform::KeyValueStore* writes_;
  Meanwhile& meanwhile_;
};

// Two copies of the game share one store and win at the same moment: whatever each is told, a post
// it was told is kept is in the outbox (the second copy's add waits for the first one's write lock,
// in vain, and says so: nothing is written over).
TEST(GamesOutbox, TwoCopiesWinningAtOnceLoseNoPostEitherWasToldIsKept) {
  // Declared first so that it is destroyed last, after both stores that have their file in it.
  testing_support::TempDir dir;
  platform::Log log;
  log.capture(true);
  log.toStderr(false);
  auto first = platform::SqliteStore::open(dir.file("store.db"), log);
  auto second = platform::SqliteStore::open(dir.file("store.db"), log);
  ASSERT_TRUE(first.ok() && second.ok());
  Meanwhile meanwhile;
  bool secondKept = false;
  // This runs on the same thread, in the middle of the first copy's add. If that add already holds
  // the write lock, it cannot let go until this returns, which is why waiting for it here cannot
  // succeed.
  meanwhile.once = [&] {
    secondKept = outbox::add(*second.value(), {unlock(GPGSIds::achievement_level_3_reached)}, log);
  };
  Watched firstCopy(*first.value(), first.value().get(), meanwhile);
  const bool firstKept = outbox::add(firstCopy, {unlock(GPGSIds::achievement_level_1_reached)}, log);
  // If add no longer read the outbox through the watched store, the two wins would never overlap
  // and the checks below would prove nothing; this catches that.
  EXPECT_FALSE(meanwhile.once) << "the second copy won while the first one was adding";

  const auto waiting = described(outbox::waiting(*first.value()));
  const auto kept = [&](const char* id) {
    return std::find(waiting.begin(), waiting.end(), std::string(id) + " 100") != waiting.end();
  };
  EXPECT_TRUE(firstKept);
  EXPECT_TRUE(kept(GPGSIds::achievement_level_1_reached));
  // Either outcome is allowed for the second copy. What must not happen is being told the post is
  // kept and then not finding it; when it is refused, the log has to say so.
  if (secondKept)
    EXPECT_TRUE(kept(GPGSIds::achievement_level_3_reached)) << "a post its copy was told is kept was written over";
  else
    EXPECT_TRUE(log.contains("game services: the posts of this level could not be kept"));
}

}  // namespace
