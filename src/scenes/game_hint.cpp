// The hint button right of the target board, mirroring the move counter on the left.
#include "scenes/game_hint.h"

#include "art/art.h"
#include "art/catalogue.h"
#include "level/hint_button.h"
#include "scenes/game_boards.h"
#include "scenes/ui_kit.h"

namespace scenes::game {

namespace {
using namespace layout;
constexpr float kHintX = 2.0f;          // the move counter sits at -2
constexpr float kHintDiameter = 0.95f;  // a touch target of at least 0.75
}  // namespace

void buildHint(engine::World& e, level::GameManager& gm) {
  engine::GameObject& holder = e.create("hint");
  auto& hint = holder.add<level::HintButton>();
  hint.gameManager = &gm;
  // Copies the pointer as it stands now, so `buildLevelUi` must already have run: its end panel
  // builder creates the `LevelPar` component and sets `gm.levelPar`. Built earlier, the hint would
  // hold whatever was there before.
  hint.par = gm.levelPar;
  hint.audio = &ui::clickSource(e);

  engine::GameObject& button =
      ui::iconButton(e, "hintButton", &holder, art::Icon::Hint, {kHintX, kTargetBoardY, 0}, kHintDiameter);
  button.add<level::HintTap>().hintButton = &hint;
  hint.button = &button;

  const auto ring = ui::image(e, art::images::hintRing());
  engine::GameObject& glow = ui::sprite(e, "hintRing", gm.NPCsObject, ring, {0, 0, 0}, "Pattern", 30);
  glow.setActive(false);
  hint.ringGlow = &glow;

  const auto halo = ui::image(e, art::images::hintArrowGlow());
  // The left arrow is handled first, then the right. Each glow takes its place from the arrow
  // once, here, and has no parent, so an arrow moved later leaves its glow behind. A missing arrow
  // still gets a hidden glow, at the origin.
  for (bool clockwise : {false, true}) {
    engine::GameObject* arrow = clockwise ? gm.tutorialArrowR : gm.tutorialArrowL;
    const engine::Vec3 at = arrow ? arrow->position : engine::Vec3{};
    engine::GameObject& g =
        ui::sprite(e, clockwise ? "hintArrowR" : "hintArrowL", nullptr, halo, {at.x, at.y, 0}, "Pattern", 4);
    g.setActive(false);
    (clockwise ? hint.arrowGlowR : hint.arrowGlowL) = &g;
  }

  // The printer keeps a reference to the component, so `holder` must last as long as the printer
  // can be called.
  e.addPrinter("hint", [&hint] { return hint.line(); });
}

}  // namespace scenes::game
