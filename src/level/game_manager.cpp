// The level half of GameManager: start-up, theme, points, the outcome of a level and its storage.
#include "level/game_manager.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "board/pattern_generator.h"
#include "board/points.h"
#include "board/stars.h"
#include "level/end_game_panel.h"
#include "level/getting_point.h"
#include "level/progress.h"
#include "platform/clock.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "profile/keys.h"
#include "profile/lives.h"
#include "theme/planet_theme.h"

namespace level {

namespace keys = profile::keys;

namespace {
// Takes a level from its loading overlay to its outcome. Start-up reads the player record,
// generates the patterns and sets up the first, or shows the problem panel if a piece is missing.
// Each solved pattern sends a point flying and brings in the next pattern; arriving points raise
// the score, and the one that completes the set stores the win and then opens the end panel. Flags
// keep the storing and the ending to once per level, while gameHasFinished serves as the board
// lock throughout.
void show(engine::GameObject* o, bool shown) {
  if (o) o->setActive(shown);
}
}  // namespace

void GameManager::onCreate() {
  // The planet and level this scene plays are the ones the map stored when it opened the scene;
  // another copy of the game on the same store may open another level meanwhile.
  const platform::KeyValueStore& store = engine().store();
  currentPlanetPattern = store.get(keys::kCurrentPlanetPattern);
  levelPlayed = store.get(keys::kCurrentLevel);
  show(loadingScreen, true);
  start(initialLoad());
}

void GameManager::onStart() {
  // A refused start-up has already taken the overlay down and a finished one is done with it, so
  // neither may bring it back.
  if (recordProblem_.empty() && !startupDone_) show(loadingScreen, true);
}

engine::Sequence GameManager::initialLoad() {
  engine::World& e = engine();
  platform::KeyValueStore& store = e.store();

  show(loadingScreen, true);
  tutorialOn = store.get(keys::kHasTutorial) == 0;
  if (tutorialOn) {
    gameHasFinished = true;
    show(tutorial, true);
  }
  const platform::LocalTime initDate = e.clock().now();
  co_await engine::wait(kFirstStepSeconds);

  getInitialPosition();
  profile::LoadedUser loaded = getUser();
  if (!loaded.ok()) {
    refuseLevel(loaded.state == profile::RecordState::Absent ? "No player record was found on this device."
                                                             : "The player record on this device cannot be read.");
    e.log().write("game: " + (loaded.error.empty() ? std::string("no player record") : loaded.error));
    co_return;
  }
  user = std::move(loaded.user);
  if (lifeText) lifeText->setText(std::to_string(profile::lives::clampLives(user.lifes)));
  point = 0;
  const int levelIndex = levelPlayed;
  // The level's entry must exist before anything is generated for it: a record brought in by a
  // sign-in may be shorter than the planet and level the map left in the store.
  if (profile::levelAt(user, currentPlanetPattern, levelIndex) == nullptr) {
    refuseLevel("This level is not in your player record.");
    e.log().write("game: planet " + std::to_string(currentPlanetPattern) + " level " + std::to_string(levelIndex) +
                  " is not in the player record");
    co_return;
  }
  generatePatterns();
  if (patternList.empty()) {
    refuseLevel("This level has no patterns to play.");
    co_return;
  }
  if (levelPar) levelPar->startSolving(patternList);
  createLevel(patternList[0]);
  start(VibrateSomeNPCsCoroutine());
  changeTheme();
  loadAdd();

  // The overlay's last wait: 3 s less the whole 3601 s spans since the start. A clock set back
  // counts as no time passed, so the wait never grows beyond 3 s.
  const double elapsed = e.clock().now().secondsSince(initDate);
  const auto c = static_cast<std::int64_t>(std::floor(std::max(0.0, elapsed) / kWaitingIntervalSeconds));
  if (c <= 2) co_await engine::wait(static_cast<double>(kOverlaySeconds - c));

  show(loadingScreen, false);
  startupDone_ = true;
  if (!tutorialOn && store.get(keys::kSoundOn) == 1) PlaySoundBG();
  if (tutorialOn) isTutorial();
}

profile::LoadedUser GameManager::getUser() { return profile::loadUser(engine().store()); }

void GameManager::changeTheme() {
  // The lists hold one entry per planet theme.
  const auto theme = static_cast<std::size_t>(theme::planetTheme(currentPlanetPattern));
  // A theme past the end of a list gives null, and so would a negative one, which the cast turns
  // into a huge index; the image already in the scene then stays.
  auto entry = [theme](const std::vector<engine::ImageId>& list) -> const engine::ImageId* {
    return theme < list.size() ? &list[theme] : nullptr;
  };
  if (const auto* img = entry(backgroundsList); img && background) background->setImage(*img);
  if (const auto* img = entry(plataformList)) {
    if (plataformPattern) plataformPattern->setImage(*img);
    if (plataformGame) plataformGame->setImage(*img);
  }
}

void GameManager::loadAdd() {
  // The ad belongs to this component and never calls after it is gone.
  ads::loadRewardedAd(
      rewardedAd, adUnitId,
      [this](const void* sender, const ads::Reward& reward) { HandleUserEarnedReward(sender, reward); },
      engine().log());
}

// Serves a failed store at the end of a level as well as a failed start-up. The kept message also
// tells onStart to leave the overlay hidden.
void GameManager::refuseLevel(const std::string& message) {
  recordProblem_ = message;
  gameHasFinished = true;
  show(loadingScreen, false);
  show(tutorial, false);
  show(NPCsObject, false);
  show(PatternObject, false);
  // Nothing of the level is left to count or turn.
  show(movesPanel, false);
  show(tutorialArrowL, false);
  show(tutorialArrowR, false);
  if (problemText) problemText->setText(message);
  show(problemPanel, true);
}

engine::Sequence GameManager::PointAnimation(int /*count*/, int /*cantMovesTMP*/) {
  // Copied now because currentLevel moves on after the wait, while the flying point must still
  // carry the number of the pattern that was solved.
  const int pattern = currentLevel;
  if (scoreAnimation && movesPanel) {
    engine::Random& r = engine().random();
    const float dx = r.rangeFloat(-kSpawnSpreadX, kSpawnSpreadX);
    const float dy = r.rangeFloat(-kSpawnSpreadY, kSpawnSpreadY);
    engine::GameObject& flying = engine().spawn(*scoreAnimation, movesPanel->worldPosition() + engine::Vec3{dx, dy, 0});
    if (auto* gp = flying.get<GettingPoint>()) {
      gp->setGameManager(this);
      gp->pattern = pattern;
    }
  }
  co_await engine::wait(kNextPatternSeconds);
  currentLevel += 1;
  // The second test covers a list shorter than a full level. With five patterns, going from 3 to 4
  // sets up the last one, and going from 4 to 5 ends the level.
  if (currentLevel >= board::kPatternsPerLevel || currentLevel >= static_cast<int>(patternList.size())) {
    gameHasFinished = true;  // the level is over; the board stays locked until the scene is left
  } else {
    createLevel(patternList[static_cast<std::size_t>(currentLevel)]);
    gameHasFinished = false;
  }
}

void GameManager::addPoint(int worth) {
  point = board::add32(point, board::pointGain(worth, currentPlanetPattern, levelPlayed, leftMovesCount));
  if (pointText) pointText->setText(std::to_string(point));
}

bool GameManager::pointArrived(int pattern) {
  ++pointsArrived_;
  // The range check keeps the shift valid. One bit per pattern makes repeats harmless: patterns 0,
  // 1 and 3 give 1 + 2 + 8 = 11, a second 3 changes nothing, and only with 2 and 4 as well is the
  // full 31 reached.
  if (pattern >= 0 && pattern < board::kPatternsPerLevel) arrivedPatterns_ |= 1u << pattern;
  constexpr unsigned all = (1u << board::kPatternsPerLevel) - 1;
  if (levelEnded_ || progressStored_ || arrivedPatterns_ != all) return false;
  return true;
}

void GameManager::winGame() {
  // Storing comes first, so a win that could not be saved leads to the problem panel and not to
  // the stars.
  if (!storeProgress()) {
    refuseLevel(storeProblem_);
    return;
  }
  endGame();
}

bool GameManager::storeProgress() {
  if (progressStored_) return true;
  platform::KeyValueStore& store = engine().store();
  WonLevel won;
  won.planet = currentPlanetPattern;
  won.level = levelPlayed;
  won.leftMovesCount = leftMovesCount;
  won.totMoves = totMoves;
  won.point = point;
  // The win is filed on the record as it is stored now, not on the copy read at start-up: lives
  // and levels that another copy of the game changed meanwhile stay as they are.
  std::optional<platform::Result<WinRecord>> result;
  const platform::UpdateOutcome outcome = store.update([&](const platform::KeyValueStore& now,
                                                           platform::WriteBatch& batch) {
    profile::LoadedUser stored = profile::loadUser(now);
    if (!stored.ok()) {
      result.emplace(platform::Error{stored.state == profile::RecordState::Absent ? "no player record" : stored.error});
      return;
    }
    result.emplace(recordWin(stored.user, won));
    if (*result) batch.set(keys::kUser, profile::toJson((*result)->user));
  });
  if (outcome == platform::UpdateOutcome::Failed) {
    engine().log().write("game: progress not stored: the store could not be written");
    storeProblem_ = "Your progress could not be saved. The level counts as not won.";
    return false;
  }
  if (!result || !*result) {
    engine().log().write("game: progress not stored: " + (result ? result->error() : std::string("no record")));
    storeProblem_ = "Your progress could not be saved: this level is not in your player record.";
    return false;
  }
  WinRecord& stored = result->value();
  engine().log().write("user");
  engine().log().write(std::to_string(stored.cantStar));
  user = std::move(stored.user);
  if (finalPointText) finalPointText->setText(std::to_string(stored.points));
  progressStored_ = true;
  ++storeCount_;
  return true;
}

void GameManager::endGame() {
  if (levelEnded_) return;
  levelEnded_ = true;
  ++endCount_;
  gameHasFinished = true;
  show(NPCsObject, false);
  show(PatternObject, false);
  const int stars = board::starsFor(leftMovesCount, totMoves);
  if (levelPar) levelPar->levelWon();
  if (ENDGameObject) {
    if (auto* panel = ENDGameObject->get<EndGamePanel>()) panel->cantStars = static_cast<float>(stars);
    ENDGameObject->setActive(true);
  }
}

void GameManager::winMoves() {
  show(NPCsObject, false);
  show(PatternObject, false);
  show(ENDGameObject, false);
  // hasSawAdd is set by moreMoves, so the offer gives way to the lose panel once it has been
  // taken.
  show(hasSawAdd ? LoseGameObject : WinMovesObject, true);
}

void GameManager::moreMoves() {
  hasSawAdd = true;
  show(WinMovesObject, false);
  show(NPCsObject, true);
  show(PatternObject, true);
  show(ENDGameObject, false);
}

void GameManager::hidePanels() {
  show(NPCsObject, false);
  show(PatternObject, false);
  show(ENDGameObject, false);
  show(LoseGameObject, false);
}

// Brings back the boards alone; an outcome panel that hidePanels put away stays hidden.
void GameManager::showPanels() {
  show(NPCsObject, true);
  show(PatternObject, true);
}

void GameManager::PlaySoundBG() {
  if (audioSourceBackground) audioSourceBackground->play();
}

void GameManager::StopSoundBG() {
  if (audioSourceBackground) audioSourceBackground->stop();
}

// Neither argument is read: what kind of reward it is, or how much, makes no difference.
void GameManager::HandleUserEarnedReward(const void* /*sender*/, const ads::Reward& /*args*/) { IsEarned = true; }

void GameManager::usePatterns(std::vector<board::Level> patterns) {
  if (patterns.empty()) return;
  // Done while currentPlanetPatternPattern still describes the pattern being replaced: a totMoves
  // of 12 with a budget of 5 drops to 7 before createLevel runs.
  totMoves -= currentPlanetPatternPattern.maxMoves;
  patternList = std::move(patterns);
  if (levelPar) levelPar->startSolving(patternList);
  if (currentLevel >= 0 && currentLevel < static_cast<int>(patternList.size()))
    createLevel(patternList[static_cast<std::size_t>(currentLevel)]);
}

}  // namespace level
