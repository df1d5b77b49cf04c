// The tutorial overlay of the game scene, drawn in code and wired to GameManager.
#include "scenes/game_tutorial.h"

#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "art/art.h"
#include "art/catalogue.h"
#include "platform/engine/widgets.h"
#include "scenes/game_boards.h"
#include "scenes/game_level_ui.h"
#include "scenes/ui_kit.h"

namespace scenes::game {

namespace {

using engine::GameObject;
using engine::Vec3;
using level::TutorialSpot;
using namespace tutorialui;

constexpr engine::Layer kShadeLayer = engine::Layer::TutorialShade;
constexpr engine::Layer kHighlight = engine::Layer::Tutorial;
// Above the pieces and platforms that a step lifts onto the same layer.
constexpr int kHaloOrder = -10;
constexpr int kPanelOrder = 400;
constexpr int kAlienOrder = 410;
constexpr int kPointerOrder = 420;
// Over the counters and their labels, under the flying point and the modal panels.
constexpr int kCoverOrder = 30;

// Keeps the overlay's extras in step with what the steps put forward: the progress bar comes out
// of the shade and glows while its pointer is shown, and a halo glows behind each direction arrow
// that is lifted. Built as the focus before the first step: the bar shaded, no halo.
class TutorialLook : public level::TutorialView {
 public:
  GameObject* barCover = nullptr;
  GameObject* barHalo = nullptr;
  GameObject* leftHalo = nullptr;
  GameObject* rightHalo = nullptr;

  void focus(const level::TutorialFocus& now) override {
    set(barCover, !now.progressBar);
    set(barHalo, now.progressBar);
    set(leftHalo, now.leftArrow);
    set(rightHalo, now.rightArrow);
  }

 private:
  static void set(GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->setActive(shown);
  }
};

// Pieces a step puts back beneath the shade while their board's platform stays lifted would be
// hidden by the platform; each is shown instead as a dim copy above it, so the step dims what it
// does not explain and nothing vanishes. The pieces keep the layers the steps give them.
class PieceGhosts : public engine::Component {
 public:
  level::GameManager* gm = nullptr;
  std::array<GameObject*, board::kCells> ghost{}, ghostR{};
  static constexpr float kDim = 0.32f;

  void onFrame(float) override {
    if (!gm) return;
    follow(gm->npc, ghost, gm->plataformGame);
    follow(gm->npcR, ghostR, gm->plataformPattern);
  }

 private:
  static void follow(const std::array<GameObject*, board::kCells>& pieces,
                     std::array<GameObject*, board::kCells>& copies, GameObject* platform) {
    const bool platformUp = platform && platform->layer() == kHighlight;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      GameObject* piece = pieces[k];
      GameObject* copy = copies[k];
      if (!piece || !copy || !piece->sprite) continue;
      const bool hidden = platformUp && piece->activeInHierarchy() && piece->layer() != kHighlight;
      if (copy->activeSelf() != hidden) copy->setActive(hidden);
      if (!hidden) continue;
      copy->position = piece->worldPosition();
      copy->scale = piece->worldScale();
      copy->pose = piece->pose;
      if (copy->sprite->image != piece->sprite->image) copy->setImage(piece->sprite->image);
      const engine::Color t = piece->sprite->tint;
      copy->sprite->tint = {t.r * kDim, t.g * kDim, t.b * kDim, t.a};
    }
  }
};

GameObject& pointer(engine::World& e, const std::string& name, GameObject* parent, Vec3 at, float rotation) {
  const auto img = ui::image(e, art::images::tutorialPointer());
  GameObject& o = ui::sprite(e, name, parent, img, at, kHighlight, kPointerOrder);
  o.rotation = rotation;
  o.setActive(false);
  return o;
}

// A dark silhouette over an interface object that the shade's layer cannot reach (the counters
// are drawn above it): the same image, tinted to the shade's colour.
GameObject* cover(engine::World& e, GameObject& root, GameObject* of) {
  if (of == nullptr || !of->sprite) return nullptr;
  GameObject& c = e.create(of->name + "Shade", &root);
  c.position = of->worldPosition();
  c.scale = of->worldScale();
  c.sprite = *of->sprite;
  c.sprite->layer = engine::Layer::UI;
  c.sprite->order = kCoverOrder;
  c.sprite->tint = engine::rgb(kShade >> 8, static_cast<float>(kShade & 0xFF) / 255.0f);
  return &c;
}

}  // namespace

level::TutorialLayout tutorialPlaces(engine::ImageId tallPanel) {
  // The script's places fit a layout with the bar low and free space at the top. Ours has the
  // counters and the bar at the top, the target board under them, the playing board in the
  // middle and the arrows at the bottom, and the player needs both boards and their pieces in
  // sight at every step. So the panel goes where neither board is:
  //  - the target board, the tappable cells and the blocked cells are explained with the panel
  //    below the playing board, over the arrows that play no part yet;
  //  - everything else is said over the counters at the top, drawn above them ("Overlay"):
  //    they lie under their silhouettes until the end, and the bar stays clear below;
  //  - the closing words stand in the middle, once nothing is left to play.
  level::TutorialLayout l;
  const Vec3 bottom{-0.55f, -4.28f, 1};
  const engine::Vec2 bottomAlien{1.7f, -4.2f};
  const Vec3 top{-0.45f, 4.08f, 1};
  const engine::Vec2 topAlien{2.12f, 4.05f};
  const Vec3 topRight{0.45f, 4.08f, 1};
  const engine::Vec2 topLeftAlien{-2.12f, 4.05f};
  const std::optional<engine::Layer> above = engine::Layer::Overlay;
  l.at(TutorialSpot::Welcome) = {top, topAlien, {}, above};
  l.at(TutorialSpot::Pattern) = {bottom, bottomAlien};
  l.at(TutorialSpot::InnerCells) = {bottom, bottomAlien};
  l.at(TutorialSpot::OuterCells) = {bottom, bottomAlien};
  l.at(TutorialSpot::Arrows) = {top, topAlien, {}, above};
  l.at(TutorialSpot::ArrowOn) = {top, topAlien, {}, above};
  // The character is mirrored from here on, so it stands on the left, facing the panel.
  l.at(TutorialSpot::ChangeDirection) = {topRight, topLeftAlien, {}, above};
  l.at(TutorialSpot::ProgressBar) = {topRight, topLeftAlien, {}, above};
  l.at(TutorialSpot::Congratulations) = {{0, 0.85f, 1}, {0, -0.6f}, tallPanel};
  return l;
}

void buildTutorial(engine::World& e, level::GameManager& gm) {
  GameObject& root = e.create("tutorial");
  const auto tall = ui::image(e, art::images::tutorialTallPanel());
  auto& places = root.add<level::TutorialLayout>();
  places = tutorialPlaces(tall);
  auto& look = root.add<TutorialLook>();

  // Everything not lifted onto the highlight layer lies beneath this; it lets taps through, since
  // the board lock alone decides what the player may touch.
  ui::shade(e, "tutorialShade", &root, kShade, kShadeLayer, 0, false);
  auto& ghosts = root.add<PieceGhosts>();
  ghosts.gm = &gm;
  for (int k = 0; k < board::kCells; ++k) {
    for (auto [pieces, copies, prefix] :
         {std::tuple{&gm.npc, &ghosts.ghost, "pieceGhost"}, std::tuple{&gm.npcR, &ghosts.ghostR, "pieceGhostR"}}) {
      GameObject* piece = (*pieces)[static_cast<std::size_t>(k)];
      if (!piece || !piece->sprite) continue;
      GameObject& copy = e.create(prefix + std::to_string(k), &root);
      copy.sprite = *piece->sprite;
      copy.sprite->layer = kHighlight;
      copy.setActive(false);
      (*copies)[static_cast<std::size_t>(k)] = &copy;
    }
  }
  cover(e, root, gm.movesPanel);
  cover(e, root, gm.scorePanel);
  cover(e, root, gm.lifeText ? gm.lifeText->parent() : nullptr);
  cover(e, root, e.find("backToHome"));
  look.barCover = cover(e, root, gm.progressBar ? &gm.progressBar->object() : nullptr);

  const level::TutorialPlace& welcome = places.at(TutorialSpot::Welcome);
  GameObject& panel = ui::panel(e, "tutorialPanel", &root, welcome.panel, art::images::kTutorialPanelWidth,
                                art::images::kTutorialPanelHeight, kHighlight, kPanelOrder, false);
  for (level::TutorialPlace& p : places.places)
    if (!p.panelImage.valid()) p.panelImage = panel.sprite->image;
  GameObject& text = ui::label(e, "tutorialText", &panel, "Welcome to the \ntutorial", {0, 0, 0}, kTextSize, kHighlight,
                               kPanelOrder + 1);
  const auto alienImg = ui::image(e, art::images::tutorialAlien());
  GameObject& alien =
      ui::sprite(e, "tutorialAlien", &root, alienImg, {welcome.alien.x, welcome.alien.y, 0}, kHighlight, kAlienOrder);

  // The pattern's pointer stands beside the target board, aslant towards it; the bar's pointer
  // stands under the progress bar and points up at it.
  const Vec3 target = gm.plataformPattern ? gm.plataformPattern->worldPosition() : Vec3{0, layout::kTargetBoardY, 0};
  GameObject& toPattern = pointer(e, "tutorialArrowPattern", &root, {target.x + 1.55f, target.y + 0.85f, 0}, -35);
  const Vec3 bar = gm.progressBar ? gm.progressBar->object().worldPosition() : Vec3{0, levelui::kBarY, 0};
  GameObject& toBar = pointer(e, "tutorialArrowPB", &root, {bar.x, bar.y - 0.6f, 0}, 180);
  const Vec3 left = gm.tutorialArrowL ? gm.tutorialArrowL->worldPosition() : Vec3{-layout::kArrowX, layout::kArrowY, 0};
  GameObject& toArrows = pointer(e, "tutorialArrowRotate", &root, {left.x, left.y + 0.8f, 0}, 0);
  GameObject& unusedBar = e.create("tutorialBar", &root);
  unusedBar.setActive(false);

  const auto haloImg = ui::image(e, art::images::tutorialHalo());
  GameObject& barGlow = ui::sprite(e, "progressBarHalo", &root, haloImg, bar, kHighlight, kHaloOrder);
  barGlow.sprite->size = {art::images::kBarWidth + 0.9f, art::images::kBarHeight + 0.9f};
  barGlow.setActive(false);
  look.barHalo = &barGlow;
  for (auto [arrow, halo] : {std::pair{gm.tutorialArrowL, &look.leftHalo}, {gm.tutorialArrowR, &look.rightHalo}}) {
    if (arrow == nullptr) continue;
    GameObject& glow =
        ui::sprite(e, arrow->name + "Halo", &root, haloImg, arrow->worldPosition(), kHighlight, kHaloOrder);
    glow.setActive(false);
    *halo = &glow;
  }

  gm.tutorial = &root;
  gm.tutorialPanel = &panel;
  gm.tutorialText = &text;
  gm.tutorialAlien = &alien;
  gm.tutorialArrowPattern = &toPattern;
  gm.tutorialArrowPB = &toBar;
  gm.tutorialArrowRotate = &toArrows;
  gm.tutorialBar = &unusedBar;
  root.setActive(false);
}

}  // namespace scenes::game
