// The tutorial's sequences over the first level played: a chain of timed steps that explain the
// goal, the cells, the arrows and the progress bar, lift what they explain above the shade, and
// lock the board except when the player is asked to act.
#include <cstddef>
#include <vector>

#include "board/rings.h"
#include "board/rotate_direction.h"
#include "level/game_manager.h"
#include "level/tutorial_layout.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "profile/keys.h"

namespace level {

namespace {

// "Pattern" is where the boards are drawn in normal play; "tutorial1" lies above the shade.
constexpr engine::Layer kNormal = engine::Layer::Pattern;
constexpr engine::Layer kHighlight = engine::Layer::Tutorial;

constexpr double kInitSeconds = 0.01;
constexpr double kWelcomeSeconds = 4;
constexpr double kReadSeconds = 7;
constexpr double kAfterMoveSeconds = 0.1;

void onLayer(engine::GameObject* o, engine::Layer layer) {
  if (o) o->setLayer(layer);
}

void show(engine::GameObject* o, bool shown) {
  if (o) o->setActive(shown);
}

void onLayer(const std::vector<engine::GameObject*>& cells, engine::Layer layer) {
  for (engine::GameObject* o : cells) onLayer(o, layer);
}

// The pieces standing in the inner cells (the centres of the rings), or in the twelve around them.
enum class Cells { Inner, Outer };
void onLayer(const std::vector<engine::GameObject*>& cells, Cells which, engine::Layer layer) {
  for (std::size_t k = 0; k < cells.size(); ++k)
    if (board::isInner(static_cast<int>(k)) == (which == Cells::Inner)) onLayer(cells[k], layer);
}

// The animation of a direction arrow: the one its rotateDirection drives, else its own animator.
engine::Animator* arrowAnimation(engine::GameObject* arrow) {
  if (arrow == nullptr) return nullptr;
  if (auto* dir = arrow->get<board::rotateDirection>(); dir && dir->anim) return dir->anim;
  return arrow->get<engine::Animator>();
}

void animate(engine::GameObject* arrow, bool on) {
  if (engine::Animator* a = arrowAnimation(arrow)) a->setEnabled(on);
}

// Panel and character to the place the scene chose for this moment (the script's own places
// when the overlay carries no layout).
void place(engine::GameObject* tutorial, engine::GameObject* panel, engine::GameObject* alien, TutorialSpot spot) {
  static const TutorialLayout kScript;
  const TutorialLayout* layout = tutorial ? tutorial->get<TutorialLayout>() : nullptr;
  const TutorialPlace& p = (layout ? *layout : kScript).at(spot);
  if (panel) {
    panel->position = p.panel;
    if (p.panelImage.valid()) panel->setImage(p.panelImage);
  }
  if (alien) {
    alien->position.x = p.alien.x;
    alien->position.y = p.alien.y;
  }
}

}  // namespace

void GameManager::isTutorial() {
  if (tutorialStep != 0) return;
  tutorialStep = 1;
  start(TutorialInit());
}

engine::Sequence GameManager::TutorialInit() {
  co_await engine::wait(kInitSeconds);
  animate(tutorialArrowL, false);
  // The overlay's root carries no image of its own: its shade stays beneath the highlight layer,
  // and the panel and the character go up onto it.
  onLayer(tutorialPanel, kHighlight);
  if (tutorialText) tutorialText->setText("Welcome to the \ntutorial");
  place(tutorial, tutorialPanel, tutorialAlien, TutorialSpot::Welcome);
  onLayer(tutorialAlien, kHighlight);
  start(TutorialStepZero());
}

engine::Sequence GameManager::TutorialStepZero() {
  co_await engine::wait(kWelcomeSeconds);
  show(tutorialArrowPattern, true);
  onLayer(tutorialPanel, kHighlight);
  if (tutorialText) tutorialText->setText("Your objective is \nto match the pattern\u2026");
  place(tutorial, tutorialPanel, tutorialAlien, TutorialSpot::Pattern);
  onLayer(tutorialAlien, kHighlight);
  patternOn();
  // The glow of the target cells is part of the pattern being explained.
  for (engine::GameObject* mark : targetMark) onLayer(mark, kHighlight);
  start(TutorialStepOne());
}

engine::Sequence GameManager::TutorialStepOne() {
  co_await engine::wait(kReadSeconds);
  tutorialStep = 1;
  show(tutorialArrowPattern, false);
  onLayer(npcsR, kNormal);
  for (engine::GameObject* mark : targetMark) onLayer(mark, kNormal);
  onLayer(plataformPattern, kNormal);
  place(tutorial, tutorialPanel, tutorialAlien, TutorialSpot::InnerCells);
  onLayer(npcs, Cells::Outer, kNormal);
  if (tutorialText) tutorialText->setText("You only can tap on \nthose positions");
  start(TutorialStepTwo());
}

engine::Sequence GameManager::TutorialStepTwo() {
  co_await engine::wait(kReadSeconds);
  tutorialStep = 2;
  place(tutorial, tutorialPanel, tutorialAlien, TutorialSpot::OuterCells);
  onLayer(npcs, kHighlight);
  onLayer(npcs, Cells::Inner, kNormal);
  if (tutorialText) tutorialText->setText("These positions are \nblocked to tap");
  start(TutorialStepThree());
}

engine::Sequence GameManager::TutorialStepThree() {
  co_await engine::wait(kReadSeconds);
  tutorialStep = 3;
  onLayer(plataformGame, kNormal);
  place(tutorial, tutorialPanel, tutorialAlien, TutorialSpot::Arrows);
  onLayer(npcs, kNormal);
  if (tutorialText) tutorialText->setText("Use arrows to change \nthe rotation direction");
  onLayer(tutorialArrowR, kHighlight);
  onLayer(tutorialArrowL, kHighlight);
  start(TutorialStepFour());
}

engine::Sequence GameManager::TutorialStepFour() {
  co_await engine::wait(kReadSeconds);
  animate(tutorialArrowL, true);  // the left direction is on, so the left arrow moves
  tutorialStep = 4;
  place(tutorial, tutorialPanel, tutorialAlien, TutorialSpot::ArrowOn);
  if (tutorialText) tutorialText->setText("If the arrow is moving \n it is ON");
  onLayer(tutorialArrowR, kNormal);
  start(TutorialStepFive());
}

engine::Sequence GameManager::TutorialStepFive() {
  co_await engine::wait(kReadSeconds);
  tutorialStep = 5;
  onLayer(npcs, kHighlight);
  onLayer(plataformGame, kHighlight);
  gameHasFinished = false;  // the player rotates a ring; its end starts step six
  if (tutorialText) tutorialText->setText("Left Direction is on \n check it out! ");
}

engine::Sequence GameManager::TutorialStepSix() {
  // Locked at once as well as after the wait: otherwise a ring tapped within that tenth of a
  // second would end at step six and skip the direction change.
  gameHasFinished = true;
  co_await engine::wait(kAfterMoveSeconds);
  tutorialStep = 6;
  gameHasFinished = true;  // a direction arrow opens it again
  place(tutorial, tutorialPanel, tutorialAlien, TutorialSpot::ChangeDirection);
  animate(tutorialArrowL, false);
  onLayer(plataformGame, kHighlight);
  if (tutorialAlien && tutorialAlien->sprite) tutorialAlien->sprite->flipX = true;  // faces the panel from now on
  onLayer(tutorialArrowL, kNormal);
  onLayer(tutorialArrowR, kHighlight);
  if (tutorialText) tutorialText->setText("Good! Change Direction\n and check it out again! ");
}

engine::Sequence GameManager::TutorialStepEight() {
  isRotatingToRight = false;
  gameHasFinished = true;
  onLayer(tutorialArrowR, kNormal);
  co_await engine::wait(kAfterMoveSeconds);
  tutorialStep = 8;
  onLayer(npcs, kNormal);
  onLayer(plataformGame, kNormal);
  place(tutorial, tutorialPanel, tutorialAlien, TutorialSpot::ProgressBar);
  show(tutorialArrowPB, true);
  if (tutorialText) tutorialText->setText("Completing a pattern \nthe bar will be filled");
  start(TutorialStepNine());
}

engine::Sequence GameManager::TutorialStepNine() {
  co_await engine::wait(kReadSeconds);
  show(tutorialArrowPB, false);
  tutorialStep = 9;
  if (tutorialText) tutorialText->setText("Each level consists of\n 5 patterns.");
  start(TutorialStepTen());
}

engine::Sequence GameManager::TutorialStepTen() {
  co_await engine::wait(kReadSeconds);
  tutorialStep = 10;
  place(tutorial, tutorialPanel, tutorialAlien, TutorialSpot::Congratulations);
  if (tutorialText) tutorialText->setText("Congratulations!\nYou have finished \nthe tutorial");
  start(TutorialFinish());
}

engine::Sequence GameManager::TutorialFinish() {
  co_await engine::wait(kReadSeconds);
  animate(tutorialArrowL, true);
  show(tutorial, false);
  gameHasFinished = false;
  platform::KeyValueStore& store = engine().store();
  namespace keys = profile::keys;
  if (!store.set(keys::kHasTutorial, 1)) engine().log().write("tutorial: \"hasTutorial\" could not be stored");
  if (store.get(keys::kSoundOn) == 1) PlaySoundBG();
}

}  // namespace level
