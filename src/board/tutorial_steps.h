// The tutorial's step numbers (GameManagerBoard::tutorialStep), named for what each step explains.
#pragma once

namespace board::tutorial_step {

inline constexpr int kNotStarted = 0;       // the scene's start, or no tutorial due
inline constexpr int kTappableCells = 1;    // set as the tutorial starts, and again by step one
inline constexpr int kBlockedCells = 2;     // step two
inline constexpr int kArrows = 3;           // step three
inline constexpr int kArrowOn = 4;          // step four
inline constexpr int kFirstTurn = 5;        // step five: the board is open for the first turn
inline constexpr int kChangeDirection = 6;  // step six: an arrow opens the board for the second turn
// No step sets 7: the arrow tap at step six leaves the step at 6. The end of a turn still starts
// step eight at 7 as it does at 6, as the tutorial's trigger has always been written.
inline constexpr int kNeverSetSeven = 7;
inline constexpr int kProgressBar = 8;       // step eight
inline constexpr int kPatternsPerLevel = 9;  // step nine
inline constexpr int kCongratulations = 10;  // step ten, kept after the finish

}  // namespace board::tutorial_step
