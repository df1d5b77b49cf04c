// The tutorial overlay of the game scene, drawn in code and wired to GameManager.
#include "scenes/game_tutorial.h"

#include <string>

#include "art/art.h"
#include "platform/engine/widgets.h"
#include "scenes/ui_kit.h"

namespace scenes::game {

namespace {

using engine::GameObject;
using engine::Vec3;
using level::TutorialSpot;
using namespace tutorialui;

constexpr const char* kShadeLayer = "TutorialShade";
constexpr const char* kHighlight = "tutorial1";
// Above the pieces and platforms that a step lifts onto the same layer.
constexpr int kPanelOrder = 400;
constexpr int kAlienOrder = 410;
constexpr int kPointerOrder = 420;

GameObject& pointer(engine::Engine& e, const std::string& name, GameObject* parent, Vec3 at, float rotation) {
  const auto img = ui::image(e, "tutorial-pointer", [] { return art::pointer(kPointerSize); });
  GameObject& o = ui::sprite(e, name, parent, img, at, kHighlight, kPointerOrder);
  o.rotation = rotation;
  o.setActive(false);
  return o;
}

Vec3 worldOf(const GameObject* o, Vec3 fallback) { return o ? o->worldPosition() : fallback; }

}  // namespace

level::TutorialLayout tutorialPlaces() {
  level::TutorialLayout l;
  // The script's places fit a layout with the target board low and the bar high; ours has the
  // target board above the playing board, the bar and counters at the top and the arrows at the
  // bottom, so the panel moves wherever it would cover what the step explains.
  l.at(TutorialSpot::Welcome) = {{-0.5f, 0, 1}, {1.72f, 0}};
  l.at(TutorialSpot::Pattern) = {{-0.5f, -3.5f, 1}, {1.72f, -2.656f}};
  l.at(TutorialSpot::InnerCells) = {{-0.5f, 3, 1}, {1.72f, 2.656f}};
  l.at(TutorialSpot::OuterCells) = {{-0.5f, 3, 1}, {1.72f, 2.656f}};
  l.at(TutorialSpot::Arrows) = {{-0.5f, 0.5f, 1}, {1.72f, 0.656f}};
  l.at(TutorialSpot::ArrowOn) = {{-0.5f, 3, 1}, {1.72f, 2.656f}};
  l.at(TutorialSpot::ChangeDirection) = {{0.5f, 3, 1}, {-1.72f, 2.656f}};
  l.at(TutorialSpot::ProgressBar) = {{-0.5f, 0.5f, 1}, {1.72f, 0.656f}};
  l.at(TutorialSpot::Congratulations) = {{0, 2, 1}, {0, -1}};
  return l;
}

void buildTutorial(engine::Engine& e, level::GameManager& gm) {
  GameObject& root = e.create("tutorial");
  root.add<level::TutorialLayout>() = tutorialPlaces();
  const level::TutorialLayout& places = *root.get<level::TutorialLayout>();

  // Everything not lifted onto the highlight layer lies beneath this; it lets taps through, since
  // the board lock alone decides what the player may touch.
  ui::shade(e, "tutorialShade", &root, kShade, kShadeLayer, 0, false);

  const level::TutorialPlace& welcome = places.at(TutorialSpot::Welcome);
  GameObject& panel = ui::panel(e, "tutorialPanel", &root, welcome.panel, kPanelWidth, kPanelHeight, kHighlight,
                                kPanelOrder, false);
  GameObject& text = ui::label(e, "tutorialText", &panel, "Welcome to the \ntutorial", {0, 0, 0}, kTextSize,
                               kHighlight, kPanelOrder + 1);
  const auto alienImg = ui::image(e, "tutorial-alien", [] { return art::alien(kAlienSize); });
  GameObject& alien = ui::sprite(e, "tutorialAlien", &root, alienImg, {welcome.alien.x, welcome.alien.y, 0},
                                 kHighlight, kAlienOrder);

  // The pattern pointer stands above the target board and points down at it; the bar's pointer
  // stands below the progress bar and points up at it.
  const Vec3 target = worldOf(gm.plataformPattern, {0, 2, 0});
  GameObject& toPattern = pointer(e, "tutorialArrowPattern", &root, {target.x + 1.55f, target.y + 0.9f, 0}, 30);
  const Vec3 bar = worldOf(gm.progressBar ? &gm.progressBar->object() : nullptr, {0, 3.5f, 0});
  GameObject& toBar = pointer(e, "tutorialArrowPB", &root, {bar.x, bar.y - 0.6f, 0}, 180);
  const Vec3 arrows = worldOf(gm.tutorialArrowL, {-1.45f, -4.25f, 0});
  GameObject& toArrows = pointer(e, "tutorialArrowRotate", &root, {arrows.x, arrows.y + 0.8f, 0}, 0);
  GameObject& bar2 = e.create("tutorialBar", &root);
  bar2.setActive(false);

  gm.tutorial = &root;
  gm.tutorialPanel = &panel;
  gm.tutorialText = &text;
  gm.tutorialAlien = &alien;
  gm.tutorialArrowPattern = &toPattern;
  gm.tutorialArrowPB = &toBar;
  gm.tutorialArrowRotate = &toArrows;
  gm.tutorialBar = &bar2;
  root.setActive(false);
}

}  // namespace scenes::game
