// Where the tutorial's speech panel and guide character stand at each step, and what the scene is told.
//
// Scene data on the overlay's root object: the scene builder sets the places that fit its layout,
// so the panel never covers what a step explains. The defaults are the tutorial's own script.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "platform/engine/component.h"
#include "platform/engine/images.h"
#include "platform/engine/layer.h"
#include "platform/engine/math.h"

namespace level {

// The moments at which the panel and the character move (steps five and nine leave them).
enum class TutorialSpot : std::size_t {
  Welcome,          // TutorialInit
  Pattern,          // step zero: the goal, the target board
  InnerCells,       // step one: the cells that can be tapped
  OuterCells,       // step two: the cells that cannot
  Arrows,           // step three: the direction arrows
  ArrowOn,          // step four: the moving arrow is the direction on
  ChangeDirection,  // step six: change the direction and rotate again
  ProgressBar,      // step eight: the progress bar
  Congratulations,  // step ten
};
inline constexpr std::size_t kTutorialSpots = 9;

struct TutorialPlace {
  engine::Vec3 panel;  // position of tutorialPanel
  engine::Vec2 alien;  // x and y of tutorialAlien (its z is kept)
  // The panel's image here, when the room at this place calls for another size (none: keep).
  engine::ImageId panelImage{};
  // The layer the panel, its text and the character are drawn on here (none: "tutorial1"); a
  // place over the counters draws them above the counters' layer.
  std::optional<engine::Layer> layer{};
};

class TutorialLayout : public engine::Component {
 public:
  std::array<TutorialPlace, kTutorialSpots> places{{
      {{-0.5f, 0, 1}, {1.72f, 0}},
      {{-0.5f, -3.5f, 1}, {1.72f, -2.656f}},
      {{-0.5f, 3, 1}, {1.72f, 2.656f}},
      {{-0.5f, 3, 1}, {1.72f, 2.656f}},
      {{-0.5f, 0.5f, 1}, {1.72f, 0.656f}},
      {{-0.5f, 3, 1}, {1.72f, 2.656f}},
      {{0.5f, 3, 1}, {-1.72f, 2.656f}},
      {{-0.5f, 0.5f, 1}, {1.72f, 0.656f}},
      {{0, 2, 1}, {0, -1}},
  }};

  const TutorialPlace& at(TutorialSpot spot) const { return places[static_cast<std::size_t>(spot)]; }
  TutorialPlace& at(TutorialSpot spot) { return places[static_cast<std::size_t>(spot)]; }
};

// What the steps have put forward, told to the scene as each step plays.
struct TutorialFocus {
  bool progressBar = false;  // the bar's pointer is shown
  bool leftArrow = false;    // tutorialArrowL is lifted above the shade
  bool rightArrow = false;   // tutorialArrowR is lifted above the shade
  friend bool operator==(const TutorialFocus&, const TutorialFocus&) = default;
};

// Scene data on the overlay's root object, like the layout: the scene's own touches that follow
// the steps (halos, covers). Told once by each step that changes the focus.
class TutorialView : public engine::Component {
 public:
  virtual void focus(const TutorialFocus& now) = 0;
};

}  // namespace level
