// The board half of the game scene's controller: the state record, ring movement, patterns, matching.
//
// GameManager is one object split in two: this half holds every field of the state record that the
// board, the level play and the tutorial share, and the board's operations; the level half derives
// from it, runs the start-up, points, outcome and tutorial, and fills the virtual hooks below.
#pragma once

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "board/cells.h"
#include "board/chobi.h"
#include "board/level.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/images.h"
#include "platform/engine/math.h"
#include "platform/engine/sequence.h"
#include "platform/engine/sound_source.h"
#include "platform/engine/widgets.h"
#include "profile/user.h"

namespace level {

class GameManagerBoard : public engine::Component {
 public:
  // period 0.1, speed 3, empty cell lists; everything else zero, false or empty.
  GameManagerBoard();

  // ---- The state record, in declaration order. Objects are set by the scene builder. ----
  engine::GameObject* tutorial = nullptr;              // root of the tutorial overlay
  engine::GameObject* tutorialPanel = nullptr;         // tutorial speech panel
  engine::GameObject* tutorialText = nullptr;          // text of the tutorial panel
  engine::GameObject* tutorialAlien = nullptr;         // the guide character
  engine::GameObject* tutorialArrowPattern = nullptr;  // pointer to the target board
  engine::GameObject* tutorialArrowRotate = nullptr;   // nothing reads it
  engine::GameObject* tutorialArrowPB = nullptr;       // pointer to the progress bar
  engine::GameObject* tutorialArrowR = nullptr;        // the right-hand (clockwise) direction arrow
  engine::GameObject* tutorialArrowL = nullptr;        // the left-hand (anticlockwise) direction arrow
  engine::GameObject* tutorialBar = nullptr;           // nothing reads it
  bool tutorialOn = false;                             // the tutorial runs in this scene
  int tutorialStep = 0;                                // board/tutorial_steps.h; 0 before it starts
  profile::User user;                                  // player record read at start-up
  std::vector<engine::ImageId> backgroundsList;        // scene background per planet theme
  std::vector<engine::ImageId> plataformList;          // platform image per planet theme
  engine::GameObject* NPCsObject = nullptr;            // group holding the playing board
  engine::GameObject* PatternObject = nullptr;         // group holding the target board
  engine::GameObject* ENDGameObject = nullptr;         // end-of-level panel
  engine::GameObject* WinMovesObject = nullptr;        // more-moves offer panel
  engine::GameObject* LoseGameObject = nullptr;        // lose panel
  engine::Slider* progressBar = nullptr;               // progress of the five patterns
  engine::Vec3 from;                                   // nothing reads or writes it
  engine::Vec3 To;                                     // nothing reads or writes it
  float speed = 3;                                     // world units per second of a ring movement
  float nextActionTime = 0;                            // grows by period each movement frame
  float period = 0.1f;
  engine::Vec3 _velocit;                                         // nothing reads or writes it
  std::array<engine::GameObject*, board::kCells> npc{};          // pieces of the playing board
  std::array<engine::Vec3, board::kCells> npcA{};                // home position of each playing-board cell
  std::array<engine::GameObject*, board::kCells> npcR{};         // cells of the target board
  std::array<engine::GameObject*, board::kRingSize> tmpNpcGO{};  // pieces of the moving ring, movement order
  std::array<engine::Vec3, board::kRingSize> npcTmp{};           // their positions at the tap
  engine::Vec3 npc6Tmp;                                          // nothing reads or writes it
  std::vector<engine::GameObject*> npcs;                         // playing board: the piece in each cell
  std::vector<engine::GameObject*> npcsR;                        // target board: the object of each cell
  std::array<int, board::kRingSize> index{};                     // cells of the moving ring, movement order
  bool isTranslating = false;                                    // a ring movement is running
  int currentPlanetPattern = 0;                                  // planet being played, from 0
  int levelPlayed = 0;  // level of the planet the scene was opened for, read once when it was created
  board::Level currentPlanetPatternPattern;              // the pattern being played
  int currentLevel = 0;                                  // which of the five patterns, 0..4
  int cantMoves = 0;                                     // moves left for this pattern
  engine::GameObject* cantMovesText = nullptr;           // shows cantMoves
  engine::GameObject* pointText = nullptr;               // points earned in this level
  engine::GameObject* finalPointText = nullptr;          // total points on the end panel
  engine::GameObject* lifeText = nullptr;                // the player's lives
  std::vector<board::Chobi> patternToReach;              // target layout of this pattern, by cell
  bool isRotatingToRight = false;                        // true turns rings clockwise
  bool gameHasFinished = false;                          // board lock: ring and arrow taps refused
  engine::GameObject* scoreAnimation = nullptr;          // template of the flying point
  engine::GameObject* movesPanel = nullptr;              // panel of the move counter
  engine::GameObject* scorePanel = nullptr;              // nothing reads it
  std::vector<engine::ClipId> otherClip;                 // element 0: the ring-turn sound
  engine::SoundSource* audioSource = nullptr;            // plays the ring-turn sound
  engine::SoundSource* audioSourceBackground = nullptr;  // background music
  int point = 0;                                         // points earned in this level
  int totMoves = 0;                                      // sum of the budgets set up in this level
  int leftMovesCount = 0;                                // sum of the moves left at each solve
  engine::GameObject* background = nullptr;              // full-screen background
  engine::GameObject* plataformPattern = nullptr;        // platform under the target board
  engine::GameObject* plataformGame = nullptr;           // platform under the playing board
  bool hasSawAdd = false;                                // the more-moves video was used this level
  // A reward granted and not yet applied; set by the video's reward event, which may come off the
  // main loop, and taken by the next frame.
  std::atomic<bool> IsEarned{false};
  std::vector<board::Chobi> gems;     // target kinds, in their fixed order
  std::vector<board::Chobi> relleno;  // filler kinds, all tagged "relleno"
  // The picture each piece's look wears (a Chobi's `look` indexes it), set by the scene with the kinds.
  std::vector<engine::ImageId> looks;
  std::vector<board::Level> patternList;        // the five patterns, in playing order
  engine::GameObject* loadingScreen = nullptr;  // start-up overlay

  // Decoration of the target board, set by the scene: the glow under each target-board cell,
  // shown on the target cells of the pattern (the other cells are dimmed instead).
  std::array<engine::GameObject*, board::kCells> targetMark{};
  // Ring turns played in this level, all patterns together (the end panel shows them), and on
  // each pattern (the par counts the player's own solutions).
  int movesMade = 0;
  std::array<int, 5> movesByPattern{};
  // Patterns solved in this level, and the target cells of the last one (for the look of a solve).
  int patternsSolved = 0;
  std::vector<int> lastSolvedCells;

  // ---- Public operations. ----
  // A ring handler was tapped: starts the movement of that ring unless the board is locked or
  // already moving (the tap is then dropped, without a sound).
  void rotate(int index0, int index1, int index2, int index3, int index4, int index5);
  void rotate(const board::Ring& ring);
  // The pattern test, at the end of every ring movement: solved (lock, credit, PointAnimation)
  // or one move spent (and, when none is left, lock and winMoves).
  void hasFinished();

  // The frame handler: advances a running ring movement and ends it.
  void onFrame(float dt) override;

  // Tag of the piece standing in a cell of the playing board ("" when none).
  const std::string& tagAt(int cell) const;
  // The picture a kind wears (none for a look the scene gave no picture).
  engine::ImageId imageOf(const board::Chobi& kind) const;

 protected:
  // ---- Hooks the level half fills; here they only write a log line. ----
  // The moves of the pattern have run out (the board is already locked).
  virtual void winMoves();
  // A pattern was solved (board locked, credit added): the point sequence. Arguments unused.
  virtual engine::Sequence PointAnimation(int count, int cantMovesTMP);
  // Tutorial sequences started by the end of a ring movement (before the pattern test).
  virtual engine::Sequence TutorialStepSix();
  virtual engine::Sequence TutorialStepEight();

  // ---- Board operations. ----
  // Copies where each npcK stands now into npcA[K]: the home positions of the cells.
  void getInitialPosition();
  // Builds patternList from currentPlanetPattern, the stored "currentLevel" and
  // "currentPlanetPattern", gems and relleno.
  void generatePatterns();
  int getIndexCurrent(int index);
  bool hasExistInCurrent(const std::vector<board::Chobi>& currentPattern, int index) const;
  bool hasExist(const std::vector<int>& patternToReachIndex, int number) const;
  // Sets up a pattern on both boards and loads the move counter; leaves the lock alone.
  void createLevel(const board::Level& pattern);
  // Pieces back in their home cells; both cell lists rebuilt in cell order.
  void initiateArray();
  void setMovesText();
  // Shows the glow of the target cells of the pattern being played and dims the other cells.
  void markTargets();
  // Lifts both boards and their platforms into the tutorial's draw layer "tutorial1".
  void patternOn();
  // Idle vibration: every 3 to 8 seconds shakes a few pieces, until a cycle begins while the board
  // is locked or moving.
  engine::Sequence VibrateSomeNPCsCoroutine();
  void VibrateSomeNPCs();
  // Plays the ring-turn sound (otherClip[0]) once at volume 0.7.
  void PlaySound();
};

}  // namespace level
