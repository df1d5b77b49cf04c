// The "Game" scene: one level, from the loading overlay to the end panel or the lose panel.
//
// The controller is the whole GameManager: the boards are built and wired to its board half
// first, then the level-play objects (theme, labels, bar, flying point, panels, pause menu,
// music, overlay), then the tutorial overlay, which aims its pointers at what both have placed.
#include "level/game_manager.h"
#include "platform/engine/world.h"
#include "scenes/game_boards.h"
#include "scenes/game_hint.h"
#include "scenes/game_level_ui.h"
#include "scenes/game_tutorial.h"
#include "scenes/scenes.h"
#include "services/level_scores.h"

namespace scenes {

void buildGame(engine::World& e) {
  auto& gm = e.create("GameManager").add<level::GameManager>();
  game::buildBoards(e, gm);
  buildLevelUi(e, gm);
  game::buildHint(e, gm);
  game::buildTutorial(e, gm);
  gm.object().add<services::LevelScores>().gameManager = &gm;
}

}  // namespace scenes
