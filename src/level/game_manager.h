// The level half of the game scene's controller: start-up and theme, points and the level's
// outcome, storing a won level, the music; and the tutorial's sequences (defined in tutorial.cpp).
//
// The board half (level::GameManagerBoard) holds the whole state record, the tutorial's objects
// and flags included (tutorial, tutorialPanel, tutorialText, tutorialAlien, tutorialArrowPattern,
// tutorialArrowPB, tutorialArrowR, tutorialArrowL, tutorialOn, tutorialStep), and the board's
// operations; this half fills its hooks (winMoves, PointAnimation, TutorialStepSix,
// TutorialStepEight).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/level.h"
#include "level/game_manager_board.h"
#include "level/level_par.h"
#include "level/tutorial_layout.h"
#include "platform/ads/rewarded_ads.h"
#include "platform/engine/game_object.h"
#include "platform/engine/sequence.h"
#include "profile/record_store.h"

namespace level {

class GameManager : public level::GameManagerBoard {
 public:
  // ---- Scene objects of the level half beyond the state record. ----
  // Shown instead of the level when the player record cannot be played (missing, unreadable, or
  // without the planet or level being started); it carries a way back to the level map.
  engine::GameObject* problemPanel = nullptr;
  engine::GameObject* problemText = nullptr;  // the message on problemPanel
  // The level's video for the more-moves offer, loaded at start-up; and its ad unit.
  static constexpr const char* kAdUnitId = "hexspin-rewarded-level";
  std::unique_ptr<ads::RewardedAd> rewardedAd;
  std::string adUnitId = kAdUnitId;
  // Works out the level's par while it is played and shows it on the end panel (optional).
  LevelPar* levelPar = nullptr;

  // ---- Start-up timeline. ----
  static constexpr double kFirstStepSeconds = 1.0;         // the first step's wait
  static constexpr double kWaitingIntervalSeconds = 3601;  // 1 hour 1 second: the unit c counts in
  static constexpr int kOverlaySeconds = 3;                // the overlay's last wait is this minus c
  // A point adds this much to the progress bar; five fill it.
  static constexpr float kPointShare = 0.2f;
  // The flying point starts within this much of the moves panel (x, then y).
  static constexpr float kSpawnSpreadX = 0.4f;
  static constexpr float kSpawnSpreadY = 0.3f;
  // Seconds between a solve and the set-up of the next pattern.
  static constexpr double kNextPatternSeconds = 0.1;

  // Creation handler: shows the loading overlay and starts initialLoad (its first step runs now).
  void onCreate() override;
  // First-frame handler: shows the loading overlay (already shown unless start-up was refused).
  void onStart() override;

  // ---- Public operations. ----
  // A flying point arrived: `point` plus P x V x leftMovesCount more points, shown in pointText.
  void addPoint(int point);
  // Ends a won level, once: hides the boards, gives the end panel its stars and shows it.
  void endGame();
  // storeProgress, then endGame (each of them runs at most once per level).
  void winGame();
  // The player took the more-moves offer: records the used video and returns to the board.
  void moreMoves();
  // Pause menu: hide the boards (and the outcome panels) / show the boards again.
  void hidePanels();
  void showPanels();
  // Background music on and off.
  void PlaySoundBG();
  void StopSoundBG();
  // The video's reward event: only sets IsEarned (applied by the next frame); it may come off
  // the main loop.
  void HandleUserEarnedReward(const void* sender, const ads::Reward& args);

  // A flying point of pattern `pattern` (0..4) has reached the bar. True exactly once per level:
  // for the arrival that completes the points of all five patterns, which in play is the point
  // of the fifth pattern. The board lock plays no part, so a late point of an earlier pattern
  // never ends the level, and a second arrival never stores it twice.
  bool pointArrived(int pattern);

  // ---- State of the level half. ----
  bool startupDone() const { return startupDone_; }
  // Why the level cannot be played ("" while it can).
  const std::string& recordProblem() const { return recordProblem_; }
  int pointsArrived() const { return pointsArrived_; }
  bool progressStored() const { return progressStored_; }
  bool levelEnded() const { return levelEnded_; }

 protected:
  // ---- Start-up. ----
  engine::Sequence initialLoad();
  // The stored record, or why there is none.
  profile::LoadedUser getUser();
  // The planet's background and platforms (themes reused cyclically past the drawn ones).
  void changeTheme();
  // Requests the rewarded video for the more-moves offer; start-up needs no result from it.
  void loadAdd();

  // ---- Hooks of the board half. ----
  // Sends a point flying, waits 0.1 s, then sets up the next pattern or keeps the board locked.
  engine::Sequence PointAnimation(int count, int cantMovesTMP) override;
  // The moves ran out: the offer panel, or the lose panel once the video has been used.
  void winMoves() override;

  // Stores the won level in the record, once; false (and nothing written) when the record has no
  // entry for the planet or level being played, or the store refused the write.
  bool storeProgress();

  // Shows problemPanel with `message` instead of the level (boards, move counter and arrows
  // hidden); the board stays locked.
  void refuseLevel(const std::string& message);

  // ---- The tutorial (tutorial.cpp). ----
  // Starts TutorialInit if the tutorial has not started in this scene (tutorialStep 0).
  void isTutorial();
  engine::Sequence TutorialInit();
  engine::Sequence TutorialStepZero();
  engine::Sequence TutorialStepOne();
  engine::Sequence TutorialStepTwo();
  engine::Sequence TutorialStepThree();
  engine::Sequence TutorialStepFour();
  engine::Sequence TutorialStepFive();
  engine::Sequence TutorialStepSix() override;
  engine::Sequence TutorialStepEight() override;
  engine::Sequence TutorialStepNine();
  engine::Sequence TutorialStepTen();
  engine::Sequence TutorialFinish();

 private:
  bool startupDone_ = false;
  std::string recordProblem_;
  std::string storeProblem_;  // why storeProgress failed, for the player
  int pointsArrived_ = 0;
  unsigned arrivedPatterns_ = 0;  // one bit per pattern whose point has arrived
  bool progressStored_ = false;
  bool levelEnded_ = false;
  // Seen only through the test seam (level/game_manager_test_seam.h).
  friend class GameManagerTestSeam;
  int storeCount_ = 0;  // times the won level was stored
  int endCount_ = 0;    // times the end panel was opened
  // Replaces the level's patterns and sets up again the one in play (right after start-up). The
  // budget of the pattern it replaces leaves totMoves.
  void usePatterns(std::vector<board::Level> patterns);

  // The tutorial's table of steps (tutorial.cpp): plays step `row`, and tells the overlay's view
  // when what the steps put forward has changed since `before`.
  engine::Sequence playTutorial(std::size_t row);
  void tellTutorialFocus(const TutorialFocus& before);
  TutorialFocus tutorialFocus_;
};

}  // namespace level
