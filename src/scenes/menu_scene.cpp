// The "Menu" scene: for now the title, a board of 19 cells and a button that answers a tap.
#include <cmath>

#include "scenes/scenes.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

class HelloButton : public engine::Component {
 public:
  engine::GameObject* answer = nullptr;
  void onTap() override {
    ui::clickSource(engine()).play();
    answer->setText("Let's spin!");
  }
};

}  // namespace

void buildMenu(engine::Engine& e) {
  ui::backdrop(e, "background", ui::image(e, "space", art::spaceBackground));
  auto& title = ui::label(e, "title", nullptr, "hexspin", {0, 3.6f, 0}, 0.7f);
  title.label->bold = true;

  // Rows of 3, 4, 5, 4, 3 cells, each row centred and offset by half a cell.
  const float cellW = 0.9f, rowH = cellW * std::sqrt(3.0f) / 2;
  const int rows[] = {3, 4, 5, 4, 3};
  const auto inner = ui::image(e, "cell-inner", [] { return art::cell(true); });
  const auto outer = ui::image(e, "cell-outer", [] { return art::cell(false); });
  int k = 0;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < rows[r]; ++c, ++k) {
      const bool isInner = k == 4 || k == 5 || k == 8 || k == 9 || k == 10 || k == 13 || k == 14;
      const float x = (c - (rows[r] - 1) / 2.0f) * cellW, y = 0.8f + (2 - r) * rowH;
      ui::sprite(e, "cell" + std::to_string(k), nullptr, isInner ? inner : outer, {x, y, 0}, "Pattern");
    }

  auto& answer = ui::label(e, "answer", nullptr, "Tap the button", {0, -2.4f, 0}, 0.3f);
  auto& hello = ui::button(e, "helloButton", nullptr, "Play", {0, -3.4f, 0}, 2.6f, 0.9f);
  hello.add<HelloButton>().answer = &answer;
}

}  // namespace scenes
