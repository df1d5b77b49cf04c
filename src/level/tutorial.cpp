// The tutorial over the first level played, as a table of steps that one routine plays: each step
// waits, then sets the step number and the board lock, shows or hides the pointers, lifts what it
// explains above the shade and puts the rest back, moves the panel and the character and changes
// the text; then it starts the next step, or waits for the player's turn, or ends the tutorial.
#include <cstddef>
#include <optional>
#include <vector>

#include "board/cells.h"
#include "board/tutorial_steps.h"
#include "level/game_manager.h"
#include "level/rotate_direction.h"
#include "level/tutorial_layout.h"
#include "platform/engine/animator.h"
#include "platform/engine/world.h"
#include "profile/keys.h"

namespace level {

namespace {

namespace step = board::tutorial_step;

// "Pattern" is where the boards are drawn in normal play; "tutorial1" lies above the shade.
constexpr engine::Layer N = engine::Layer::Pattern;
constexpr engine::Layer H = engine::Layer::Tutorial;

constexpr double kInitSeconds = 0.01;
constexpr double kWelcomeSeconds = 4;
constexpr double kReadSeconds = 7;
constexpr double kAfterTurnSeconds = 0.1;

// What a step moves between the layers.
enum class Part {
  Panel,
  Alien,
  Pieces,        // every piece of the playing board
  InnerPieces,   // the pieces in the seven inner cells, the centres of the rings
  OuterPieces,   // the twelve around them
  TargetPieces,  // every piece of the target board
  TargetMarks,   // the glow of the target cells
  GamePlatform,
  PatternPlatform,
  ArrowR,
  ArrowL,
};
struct Lift {
  Part part;
  engine::Layer layer;
};

enum class Then {
  Next,        // start the next step of the table
  PlayerTurn,  // the end of the player's turn starts the next step (step six or eight)
  End,         // the tutorial is over: hide it, store that it was seen, start the music
};

struct Step {
  // At once, as the step starts.
  bool lockAtOnce = false;
  bool leftDirectionAtOnce = false;
  std::vector<Lift> liftsAtOnce{};
  // After the wait, in this order.
  double wait = 0;
  std::optional<int> number{};   // tutorialStep
  std::optional<bool> locked{};  // gameHasFinished
  std::optional<bool> patternPointer{}, barPointer{};
  std::optional<bool> leftArrowMoves{};  // the left arrow's animation: its direction is on
  bool highlightBoards = false;          // patternOn: both boards and their platforms lifted
  std::vector<Lift> lifts{};
  std::optional<TutorialSpot> place{};
  bool mirrorAlien = false;  // the character faces the panel from now on
  const char* text = nullptr;
  Then then = Then::Next;
};

// The steps in the order they play. The overlay's root carries no image of its own: its shade
// stays beneath the highlight layer, and the panel and the character go up onto it.
enum Row : std::size_t { Init, Zero, One, Two, Three, Four, Five, Six, Eight, Nine, Ten, Finish };
const std::vector<Step>& script() {
  static const std::vector<Step> kSteps = {
      // Init: welcome.
      {.wait = kInitSeconds,
       .leftArrowMoves = false,
       .lifts = {{Part::Panel, H}, {Part::Alien, H}},
       .place = TutorialSpot::Welcome,
       .text = "Welcome to the \ntutorial"},
      // Zero: the goal, with both boards lifted and the target cells' glow with them.
      {.wait = kWelcomeSeconds,
       .patternPointer = true,
       .highlightBoards = true,
       .lifts = {{Part::Panel, H}, {Part::Alien, H}, {Part::TargetMarks, H}},
       .place = TutorialSpot::Pattern,
       .text = "Your objective is \nto match the pattern\u2026"},
      // One: only the inner cells stay lifted.
      {.wait = kReadSeconds,
       .number = step::kTappableCells,
       .patternPointer = false,
       .lifts = {{Part::TargetPieces, N}, {Part::TargetMarks, N}, {Part::PatternPlatform, N}, {Part::OuterPieces, N}},
       .place = TutorialSpot::InnerCells,
       .text = "You only can tap on \nthose positions"},
      // Two: only the outer cells are lifted.
      {.wait = kReadSeconds,
       .number = step::kBlockedCells,
       .lifts = {{Part::Pieces, H}, {Part::InnerPieces, N}},
       .place = TutorialSpot::OuterCells,
       .text = "These positions are \nblocked to tap"},
      // Three: the board goes back, the arrows come up.
      {.wait = kReadSeconds,
       .number = step::kArrows,
       .lifts = {{Part::GamePlatform, N}, {Part::Pieces, N}, {Part::ArrowR, H}, {Part::ArrowL, H}},
       .place = TutorialSpot::Arrows,
       .text = "Use arrows to change \nthe rotation direction"},
      // Four: the left direction is on, so the left arrow moves.
      {.wait = kReadSeconds,
       .number = step::kArrowOn,
       .leftArrowMoves = true,
       .lifts = {{Part::ArrowR, N}},
       .place = TutorialSpot::ArrowOn,
       .text = "If the arrow is moving \n it is ON"},
      // Five: the board opens for the first turn, whose end starts step six.
      {.wait = kReadSeconds,
       .number = step::kFirstTurn,
       .locked = false,
       .lifts = {{Part::Pieces, H}, {Part::GamePlatform, H}},
       .text = "Left Direction is on \n check it out! ",
       .then = Then::PlayerTurn},
      // Six: locked at once as well as after the wait, or a ring tapped within that tenth of a
      // second would end at step six and skip the direction change. A direction arrow opens the
      // board again, and the end of the second turn starts step eight.
      {.lockAtOnce = true,
       .wait = kAfterTurnSeconds,
       .number = step::kChangeDirection,
       .locked = true,
       .leftArrowMoves = false,
       .lifts = {{Part::GamePlatform, H}, {Part::ArrowL, N}, {Part::ArrowR, H}},
       .place = TutorialSpot::ChangeDirection,
       .mirrorAlien = true,
       .text = "Good! Change Direction\n and check it out again! ",
       .then = Then::PlayerTurn},
      // Eight: the direction back to left and the board locked at once; locked again after the
      // wait, since until then the step is still six, where an arrow tap opens the board.
      {.lockAtOnce = true,
       .leftDirectionAtOnce = true,
       .liftsAtOnce = {{Part::ArrowR, N}},
       .wait = kAfterTurnSeconds,
       .number = step::kProgressBar,
       .locked = true,
       .barPointer = true,
       .lifts = {{Part::Pieces, N}, {Part::GamePlatform, N}},
       .place = TutorialSpot::ProgressBar,
       .text = "Completing a pattern \nthe bar will be filled"},
      // Nine.
      {.wait = kReadSeconds,
       .number = step::kPatternsPerLevel,
       .barPointer = false,
       .text = "Each level consists of\n 5 patterns."},
      // Ten.
      {.wait = kReadSeconds,
       .number = step::kCongratulations,
       .place = TutorialSpot::Congratulations,
       .text = "Congratulations!\nYou have finished \nthe tutorial"},
      // Finish: normal play begins.
      {.wait = kReadSeconds, .locked = false, .leftArrowMoves = true, .then = Then::End},
  };
  return kSteps;
}

void show(engine::GameObject* o, bool shown) {
  if (o) o->setActive(shown);
}

// The animation of a direction arrow: the one its rotateDirection drives, else its own animator.
engine::Animator* arrowAnimation(engine::GameObject* arrow) {
  if (arrow == nullptr) return nullptr;
  if (auto* dir = arrow->get<level::rotateDirection>(); dir && dir->anim) return dir->anim;
  return arrow->get<engine::Animator>();
}

// Panel and character to the place the scene chose for this moment (the script's own places
// when the overlay carries no layout).
void place(engine::GameObject* tutorial, engine::GameObject* panel, engine::GameObject* alien, TutorialSpot spot) {
  static const TutorialLayout kScript;
  const TutorialLayout* layout = tutorial ? tutorial->get<TutorialLayout>() : nullptr;
  const TutorialPlace& p = (layout ? *layout : kScript).at(spot);
  const engine::Layer layer = p.layer.value_or(H);
  if (panel) {
    panel->position = p.panel;
    if (p.panelImage.valid()) panel->setImage(p.panelImage);
    panel->setLayer(layer);
    for (engine::GameObject* child : panel->children()) child->setLayer(layer);
  }
  if (alien) {
    alien->position.x = p.alien.x;
    alien->position.y = p.alien.y;
    alien->setLayer(layer);
  }
}

// Puts a part of the scene on a layer, and keeps the focus in step with the arrows.
void lift(GameManager& gm, const Lift& l, TutorialFocus& focus) {
  auto onLayer = [&](engine::GameObject* o) {
    if (o) o->setLayer(l.layer);
  };
  auto cells = [&](const auto& list, auto which) {
    for (std::size_t k = 0; k < list.size(); ++k)
      if (which(static_cast<int>(k))) onLayer(list[k]);
  };
  const auto all = [](int) { return true; };
  const auto outer = [](int k) { return !board::isInner(k); };
  switch (l.part) {
    case Part::Panel:
      onLayer(gm.tutorialPanel);
      break;
    case Part::Alien:
      onLayer(gm.tutorialAlien);
      break;
    case Part::Pieces:
      cells(gm.npcs, all);
      break;
    case Part::InnerPieces:
      cells(gm.npcs, board::isInner);
      break;
    case Part::OuterPieces:
      cells(gm.npcs, outer);
      break;
    case Part::TargetPieces:
      cells(gm.npcsR, all);
      break;
    case Part::TargetMarks:
      cells(gm.targetMark, all);
      break;
    case Part::GamePlatform:
      onLayer(gm.plataformGame);
      break;
    case Part::PatternPlatform:
      onLayer(gm.plataformPattern);
      break;
    case Part::ArrowR:
      onLayer(gm.tutorialArrowR);
      focus.rightArrow = l.layer == H;
      break;
    case Part::ArrowL:
      onLayer(gm.tutorialArrowL);
      focus.leftArrow = l.layer == H;
      break;
  }
}

}  // namespace

void GameManager::isTutorial() {
  if (tutorialStep != step::kNotStarted) return;
  tutorialStep = step::kTappableCells;
  start(TutorialInit());
}

void GameManager::tellTutorialFocus(const TutorialFocus& before) {
  if (tutorialFocus_ == before || tutorial == nullptr) return;
  if (auto* view = tutorial->get<TutorialView>()) view->focus(tutorialFocus_);
}

engine::Sequence GameManager::playTutorial(std::size_t row) {
  const Step& s = script().at(row);
  TutorialFocus before = tutorialFocus_;
  if (s.lockAtOnce) gameHasFinished = true;
  if (s.leftDirectionAtOnce) isRotatingToRight = false;
  for (const Lift& l : s.liftsAtOnce) lift(*this, l, tutorialFocus_);
  tellTutorialFocus(before);

  co_await engine::wait(s.wait);
  before = tutorialFocus_;
  if (s.number) tutorialStep = *s.number;
  if (s.locked) gameHasFinished = *s.locked;
  if (s.patternPointer) show(tutorialArrowPattern, *s.patternPointer);
  if (s.barPointer) {
    show(tutorialArrowPB, *s.barPointer);
    tutorialFocus_.progressBar = *s.barPointer;
  }
  if (s.leftArrowMoves)
    if (engine::Animator* a = arrowAnimation(tutorialArrowL)) a->setEnabled(*s.leftArrowMoves);
  if (s.highlightBoards) patternOn();
  for (const Lift& l : s.lifts) lift(*this, l, tutorialFocus_);
  if (s.place) place(tutorial, tutorialPanel, tutorialAlien, *s.place);
  if (s.mirrorAlien && tutorialAlien && tutorialAlien->sprite) tutorialAlien->sprite->flipX = true;
  if (s.text && tutorialText) tutorialText->setText(s.text);
  tellTutorialFocus(before);

  switch (s.then) {
    case Then::Next:
      start(playTutorial(row + 1));
      break;
    case Then::PlayerTurn:
      break;
    case Then::End: {
      show(tutorial, false);
      platform::KeyValueStore& store = engine().store();
      namespace keys = profile::keys;
      if (!store.set(keys::kHasTutorial, 1)) engine().log().write("tutorial: \"hasTutorial\" could not be stored");
      if (store.get(keys::kSoundOn) == 1) PlaySoundBG();
      break;
    }
  }
}

engine::Sequence GameManager::TutorialInit() { return playTutorial(Init); }
engine::Sequence GameManager::TutorialStepZero() { return playTutorial(Zero); }
engine::Sequence GameManager::TutorialStepOne() { return playTutorial(One); }
engine::Sequence GameManager::TutorialStepTwo() { return playTutorial(Two); }
engine::Sequence GameManager::TutorialStepThree() { return playTutorial(Three); }
engine::Sequence GameManager::TutorialStepFour() { return playTutorial(Four); }
engine::Sequence GameManager::TutorialStepFive() { return playTutorial(Five); }
engine::Sequence GameManager::TutorialStepSix() { return playTutorial(Six); }
engine::Sequence GameManager::TutorialStepEight() { return playTutorial(Eight); }
engine::Sequence GameManager::TutorialStepNine() { return playTutorial(Nine); }
engine::Sequence GameManager::TutorialStepTen() { return playTutorial(Ten); }
engine::Sequence GameManager::TutorialFinish() { return playTutorial(Finish); }

}  // namespace level
