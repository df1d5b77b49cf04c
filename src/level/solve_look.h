// How a solve looks: a ring of light over each matched cell, then the next pattern fading in.
#pragma once

#include <array>
#include <vector>

#include "board/cells.h"
#include "level/game_manager_board.h"
#include "platform/engine/component.h"

namespace level {

// Watches the board's count of solved patterns. The rules lock the board and set the next pattern
// up a tenth of a second after the solve, on time; this only draws: the glow rings grow and fade
// over kGlowSeconds, and the pieces of both boards come in from faint over kFadeInSeconds once the
// next pattern is laid out. A still picture of the solved board (a copy of each piece as it stood)
// lies over the new pattern as it comes in and fades out over the same time, so the gold rings
// stand on the pieces that made the match. Nothing runs between solves.
class SolveLook : public engine::Component {
 public:
  static constexpr float kGlowSeconds = 0.6f;
  static constexpr float kFadeInSeconds = 0.3f;
  static constexpr float kFaintest = 0.15f;

  level::GameManagerBoard* gameManager = nullptr;
  std::array<engine::GameObject*, board::kCells> glow{};   // one ring of light a cell, hidden
  std::array<engine::GameObject*, board::kCells> still{};  // the solved board's pieces, hidden

  void onStart() override;
  void onFrame(float dt) override;

 private:
  void setPieceAlpha(float k);
  void showStill();
  void setStillOpacity(float a);
  int seenSolved_ = 0;
  int seenPattern_ = 0;
  float glowLeft_ = 0;
  float fadeLeft_ = 0;
  bool stillShown_ = false;
  std::vector<int> glowing_;
  std::vector<float> baseAlpha_;  // each piece's own opacity as its pattern was laid out
};

}  // namespace level
