// How the tutorial looks at phone size in every step: the text stays inside its panel, and the
// panel stays clear of what the step lifts above the shade and of the counters drawn over it.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flows/tutorial_fixture.h"
#include "platform/engine/draw_list.h"
#include "platform/engine/engine.h"
#include "platform/render/offscreen.h"
#include "scenes/game_tutorial.h"

namespace {

using tutorialtest::kTurnRing;
using tutorialtest::TutorialFlow;

constexpr double kFrame = 1.0 / 60;

struct Rect {
  float left, bottom, right, top;  // world units
  bool overlaps(const Rect& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

bool inTutorial(const engine::GameObject* o) {
  for (; o; o = o->parent())
    if (o->name == "tutorial") return true;
  return false;
}

// Where the object's image is drawn, in world units: the box of its visible pixels.
Rect rectOf(engine::Engine& e, const engine::GameObject& o) {
  const engine::Pixmap& p = e.images().pixmap(o.sprite->image);
  int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y)[3] > 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return {0, 0, 0, 0};
  const engine::Vec3 c = o.worldPosition();
  const engine::Vec3 s = o.worldScale();
  const engine::Vec2 size = o.sprite->size;
  // World units per pixel of the image, across and up.
  const float ux = (size.x > 0 ? size.x / p.width : 1 / engine::kPixelsPerUnit) * std::abs(s.x);
  const float uy = (size.y > 0 ? size.y / p.height : 1 / engine::kPixelsPerUnit) * std::abs(s.y);
  return {c.x + (x0 - p.width / 2.0f) * ux, c.y + (p.height / 2.0f - (y1 + 1)) * uy,
          c.x + (x1 + 1 - p.width / 2.0f) * ux, c.y + (p.height / 2.0f - y0) * uy};
}

// The area of the screen, in world units, where the text draws its light pixels.
std::optional<Rect> inkOf(TutorialFlow& f, const engine::GameObject& text) {
  auto opened = platform::Offscreen::open(f.engine().images(), f.log());
  if (!opened) {
    ADD_FAILURE() << opened.error();
    return std::nullopt;
  }
  engine::DrawList only;
  for (const engine::DrawItem& item : f.fullEngine().drawList())
    if (item.kind == engine::DrawItem::Kind::Text && item.text == text.text()) only.push_back(item);
  if (only.size() != 1) {
    ADD_FAILURE() << "the text is drawn " << only.size() << " times";
    return std::nullopt;
  }
  only[0].shadow = false;
  opened.value()->draw(only);
  const engine::Pixmap px = opened.value()->pixels();
  int x0 = px.width, y0 = px.height, x1 = -1, y1 = -1;
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x)
      if (px.at(x, y)[0] > 96) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) {
    ADD_FAILURE() << "nothing of the text was drawn";
    return std::nullopt;
  }
  const engine::Vec3 a = engine::screenToWorld({static_cast<float>(x0), static_cast<float>(y1 + 1)});
  const engine::Vec3 b = engine::screenToWorld({static_cast<float>(x1 + 1), static_cast<float>(y0)});
  return Rect{a.x, a.y, b.x, b.y};
}

// Checks the moment: the text inside the panel with room to spare, the panel on the screen and
// clear of every lifted board object and of every interface object drawn above it.
void checkLook(TutorialFlow& f, const std::string& moment) {
  SCOPED_TRACE(moment);
  level::GameManager& gm = f.gm();
  const Rect panel = rectOf(f.fullEngine(), *gm.tutorialPanel);
  constexpr float kPad = 0.08f;
  if (auto ink = inkOf(f, *gm.tutorialText)) {
    EXPECT_GE(ink->left, panel.left + kPad);
    EXPECT_LE(ink->right, panel.right - kPad);
    EXPECT_GE(ink->bottom, panel.bottom + kPad);
    EXPECT_LE(ink->top, panel.top - kPad);
  }
  EXPECT_GE(gm.tutorialText->label->size, 0.22f);
  constexpr float kMargin = 0.25f;
  EXPECT_GE(panel.left, -engine::kWorldWidth / 2 + kMargin);
  EXPECT_LE(panel.right, engine::kWorldWidth / 2 - kMargin);
  EXPECT_GE(panel.bottom, -engine::kWorldHeight / 2 + kMargin);
  EXPECT_LE(panel.top, engine::kWorldHeight / 2 - kMargin);
  // Interface objects count where they are drawn above the panel; a panel drawn above them
  // (over the silhouetted counters) covers nothing of theirs the step needs.
  const bool belowUi = gm.tutorialPanel->sprite->layer.index() < engine::Layer(engine::Layer::UI).index();
  for (engine::GameObject* o : f.engine().objects()) {
    if (!o->activeInHierarchy() || !o->sprite || !o->sprite->image.valid() || inTutorial(o)) continue;
    if (o->sprite->layer != "tutorial1" && !(belowUi && o->sprite->layer == "UI")) continue;
    const Rect r = rectOf(f.fullEngine(), *o);
    EXPECT_FALSE(panel.overlaps(r)) << "the panel (" << panel.left << ".." << panel.right << ", " << panel.bottom
                                    << ".." << panel.top << ") covers " << o->name << " (" << r.left << ".." << r.right
                                    << ", " << r.bottom << ".." << r.top << ")";
  }
  // Neither the panel nor the character covers the target board or a piece of the playing
  // board, lifted or not, while there is still something to play (the closing words excepted).
  if (gm.tutorialStep >= 10) return;
  const Rect alien = rectOf(f.fullEngine(), *gm.tutorialAlien);
  std::vector<engine::GameObject*> seen{gm.plataformPattern};
  for (engine::GameObject* piece : gm.npc) seen.push_back(piece);
  for (engine::GameObject* o : seen) {
    if (!o || !o->activeInHierarchy()) continue;
    const Rect r = rectOf(f.fullEngine(), *o);
    EXPECT_FALSE(panel.overlaps(r)) << "the panel covers " << o->name;
    EXPECT_FALSE(alien.overlaps(r)) << "the character covers " << o->name;
  }
}

TEST(TutorialLook, TextFitsAndThePanelCoversNothingItExplainsInEveryStep) {
  TutorialFlow f;
  auto& gm = f.begin();
  const double reading[] = {0.01, 4.01, 11.01, 18.01, 25.01, 32.01, 39.01};
  for (double t : reading) {
    f.at(t + kFrame);
    checkLook(f, "step " + std::to_string(gm.tutorialStep) + " at " + std::to_string(t) + " s");
  }
  ASSERT_TRUE(f.turnByTap(kTurnRing));
  f.run(0.1 + kFrame);
  checkLook(f, "step six");
  ASSERT_TRUE(f.tap("tutorialArrowR"));
  ASSERT_TRUE(f.turnByTap(kTurnRing));
  for (int step : {8, 9, 10}) {
    ASSERT_TRUE(f.runUntil([&] { return gm.tutorialStep == step; }, 8));
    checkLook(f, "step " + std::to_string(step));
  }
}

// The lifted things stand out: at step five the playing board and the left arrow are above the
// shade, every other board object beneath it, and the counters under their silhouettes.
TEST(TutorialLook, OnlyWhatIsExplainedIsAboveTheShade) {
  TutorialFlow f;
  auto& gm = f.begin();
  f.at(39.01 + kFrame);
  ASSERT_EQ(gm.tutorialStep, 5);
  EXPECT_TRUE(f.shown("tutorialShade"));
  EXPECT_EQ(f.find("tutorialShade")->layer(), engine::Layer::TutorialShade);
  EXPECT_FALSE(f.find("tutorialShade")->hitArea) << "taps reach the arrows beneath";
  for (const char* counter : {"movesPanelShade", "scorePanelShade", "progressBarShade"})
    EXPECT_TRUE(f.shown(counter)) << counter;
  EXPECT_TRUE(f.shown("tutorialArrowLHalo"));
  EXPECT_FALSE(f.shown("tutorialArrowRHalo"));
  ASSERT_TRUE(f.turnByTap(kTurnRing));
  f.run(0.1 + kFrame);
  EXPECT_FALSE(f.shown("tutorialArrowLHalo"));
  EXPECT_TRUE(f.shown("tutorialArrowRHalo"));
  ASSERT_TRUE(f.tap("tutorialArrowL"));
  ASSERT_TRUE(f.turnByTap(kTurnRing));
  f.run(0.1 + kFrame);
  ASSERT_EQ(gm.tutorialStep, 8);
  EXPECT_FALSE(f.shown("progressBarShade")) << "the bar comes out of the shade while it is explained";
  EXPECT_TRUE(f.shown("progressBarHalo"));
  f.run(7);
  EXPECT_TRUE(f.shown("progressBarShade"));
}

// Steps one and two put pieces back beneath the shade while the playing board's platform stays
// lifted; they are dimmed, not hidden by the platform: a dim copy of each stands above it.
TEST(TutorialLook, PiecesPutBackUnderALiftedPlatformAreDimmedNotHidden) {
  TutorialFlow f;
  auto& gm = f.begin();
  struct Moment {
    double at;
    int step;
  };
  for (const Moment& m : {Moment{11.01, 1}, Moment{18.01, 2}}) {
    f.at(m.at + kFrame);
    ASSERT_EQ(gm.tutorialStep, m.step);
    SCOPED_TRACE("step " + std::to_string(m.step));
    ASSERT_EQ(gm.plataformGame->layer(), engine::Layer::Tutorial);
    for (int k = 0; k < board::kCells; ++k) {
      engine::GameObject* piece = gm.npc[k];
      engine::GameObject* ghost = f.find("pieceGhost" + std::to_string(k));
      ASSERT_NE(ghost, nullptr);
      const bool under = piece->layer() != engine::Layer::Tutorial;
      EXPECT_EQ(f.shown(ghost->name), under) << "piece " << k;
      if (!under) continue;
      EXPECT_EQ(ghost->layer(), engine::Layer::Tutorial);
      EXPECT_EQ(ghost->sprite->image, piece->sprite->image);
      EXPECT_NEAR(ghost->worldPosition().x, piece->worldPosition().x, 1e-5f);
      EXPECT_NEAR(ghost->worldPosition().y, piece->worldPosition().y, 1e-5f);
      EXPECT_LT(ghost->sprite->tint.r, 0.5f) << "dimmed";
    }
  }
  f.at(25.01 + kFrame);
  ASSERT_EQ(gm.tutorialStep, 3);
  for (int k = 0; k < board::kCells; ++k)
    EXPECT_FALSE(f.shown("pieceGhost" + std::to_string(k))) << "the platform is down: the pieces show as they are";
}

}  // namespace
