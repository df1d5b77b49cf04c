// Ready-made decorations and widgets: the lives countdown, the menu pager, the guide, the ring.
#include "scenes/decor_kit.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "decor/blinking_script.h"
#include "decor/movement.h"
#include "menus/auto_scroll.h"
#include "menus/menu_swiper.h"
#include "menus/page_dots.h"
#include "menus/planets_summary.h"
#include "platform/engine/animator.h"
#include "platform/engine/widgets.h"
#include "scenes/ui_kit.h"
#include "theme/planet_theme.h"

namespace scenes::decor {
namespace {

engine::GameObject& text(engine::World& e, const std::string& name, engine::GameObject* parent, const std::string& line,
                         engine::Vec3 at, float size, engine::Layer layer, int order, float wrap = 0) {
  engine::GameObject& o = ui::label(e, name, parent, line, at, size, layer, order);
  o.label->wrapWidth = wrap;
  return o;
}

// The blink clip: the closed-eyes overlay shows for its whole length.
constexpr float kBlinkSeconds = 0.18f;
// Panel width of a page: one screen width less the side margins.
constexpr float kPageMargin = 0.25f;

// The page's title near its top edge.
void pageTitle(engine::World& e, const std::string& name, engine::GameObject& page, const std::string& title,
               float height, engine::Layer layer, int order) {
  text(e, name, &page, title, {0, height / 2 - 0.42f, 0}, 0.38f, layer, order + 2).label->bold = true;
}

// The middle of the room between the title and the bottom edge, whatever the page's height.
constexpr float kBodyY = -0.33f;

void howToPlayPage(engine::World& e, engine::GameObject& page, float height, engine::Layer layer, int order) {
  pageTitle(e, "pagerHowTitle", page, "How to play", height, layer, order);
  // A little higher than the other pages' bodies: two lines of keys go below.
  const float y = kBodyY + 0.2f;

  // A small ring of seven cells on the left, with six pieces that turn once, as a tap does.
  const float cellUnits = 0.5f, spacing = 0.48f;
  const engine::Vec3 centre{-1.45f, y, 0};
  const auto inner = ui::image(e, art::images::cellOfSize(true, cellUnits));
  const auto outer = ui::image(e, art::images::cellOfSize(false, cellUnits));
  ui::sprite(e, "pagerHowCell6", &page, inner, centre, layer, order + 1);
  for (int k = 0; k < 6; ++k) {
    const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 3;
    ui::sprite(e, "pagerHowCell" + std::to_string(k), &page, outer,
               centre + engine::Vec3{spacing * std::cos(a), spacing * std::sin(a), 0}, layer, order + 1);
  }
  addTurningRing(e, &page, centre, spacing, 0.32f, layer, order + 2, "pagerHowRing");

  auto& how = text(e, "pagerHowText", &page,
                   "Tap an inner cell to turn the six pieces around it. Match the small board before your "
                   "moves run out.",
                   {-0.55f, y, 0}, 0.24f, layer, order + 2, 2.55f);
  how.label->align = engine::Align::Left;

  // On a keyboard the seven cells sit on keys in the board's own shape.
  auto& keys = text(e, "pagerHowKeys", &page,
                    "Keys R T/D F G/C V turn \u00B7 Q E direction\nH hint \u00B7 Esc pause \u00B7 Enter OK",
                    {0, y - 1.15f, 0}, 0.22f, layer, order + 2);
  keys.label->color = engine::rgb(0xAEB9E0);
}

void planetsPage(engine::World& e, engine::GameObject& page, float height, engine::Layer layer, int order) {
  pageTitle(e, "pagerPlanetsTitle", page, "Planets reached", height, layer, order);
  auto& summary = page.add<menus::PlanetsSummary>();

  // The first ten planets, one theme each, in two rows; lit once reached (read when the menu starts).
  const float disc = 0.56f, step = 0.86f;
  const float rowTop = kBodyY + 0.75f;
  for (int k = 0; k < theme::kPlanetThemes; ++k) {
    summary.reached.push_back(ui::image(e, art::images::planetDiscOfSize(k, disc, true)));
    summary.unreached.push_back(ui::image(e, art::images::planetDiscOfSize(k, disc, false)));
    summary.names.push_back(art::planetName(k));
    const float x = (static_cast<float>(k % 5) - 2) * step;
    const float y = rowTop - static_cast<float>(k / 5) * 0.68f;
    summary.discs.push_back(&ui::sprite(e, "pagerPlanet" + std::to_string(k), &page, summary.unreached.back(),
                                        {x, y, 0}, layer, order + 1));
  }
  summary.text = &text(e, "pagerPlanetsText", &page, "", {0, rowTop - 1.42f, 0}, 0.24f, layer, order + 2);
}

void creditsPage(engine::World& e, engine::GameObject& page, float height, engine::Layer layer, int order) {
  pageTitle(e, "pagerCreditsTitle", page, "Credits", height, layer, order);
  const float y = kBodyY;
  text(e, "pagerCreditsText", &page, "Made by the hexspin team\nArt and sound made in code\nFonts: DejaVu",
       {0, y + 0.3f, 0}, 0.26f, layer, order + 2);
  // The eight kinds of piece in a row, each known by its shape as well as its colour.
  const float piece = 0.42f;
  for (int k = 0; k < art::kGemKinds; ++k) {
    const auto img = ui::image(e, art::images::gemOfSize(k, piece));
    ui::sprite(e, "pagerCreditsPiece" + std::to_string(k), &page, img,
               {(static_cast<float>(k) - 3.5f) * 0.58f, y - 0.72f, 0}, layer, order + 1);
  }
}

}  // namespace

profile::EarnLife& addLivesCountdown(engine::World& e, engine::GameObject* parent, engine::Vec3 at, float textSize,
                                     engine::Layer layer, int order) {
  engine::GameObject& holder = e.create(kEarnLife, parent);
  holder.position = at;
  engine::GameObject& label = ui::label(e, kTimeRemaind, &holder, "", {0, 0, 0}, textSize, layer, order);
  auto& earn = holder.add<profile::EarnLife>();
  earn.timeRemaind = &label;
  return earn;
}

engine::GameObject& addMenuPager(engine::World& e, engine::Vec3 at, float height, engine::Layer layer, int order) {
  const float pageWidth = engine::kWorldWidth;

  // The scroll view over the strip: made first, so the strip is at its first page before the
  // swiper takes its resting place.
  engine::GameObject& view = e.create("pagerView");
  view.position = at;
  auto& scroll = view.add<engine::ScrollView>();
  scroll.range = {pageWidth * (kPagerPages - 1), 0};
  scroll.origin = at;
  view.add<menus::AutoScroll>().scrollRect = &scroll;

  engine::GameObject& strip = e.create(kMenuSwiper);
  strip.position = at;
  scroll.content = &strip;
  // Wide enough to take drags over the screen from whichever page rests there.
  strip.hitArea = engine::Vec2{pageWidth * (kPagerPages - 0.5f), height / 2};
  strip.draggable = true;
  auto& swiper = strip.add<menus::MenuSwiper>();
  swiper.pageWidth = pageWidth;
  swiper.pageCount = kPagerPages;
  // The default rate takes seconds to arrive; the menu wants a glide of about half a second.
  swiper.easing = 8.0f;

  using PageFn = void (*)(engine::World&, engine::GameObject&, float, engine::Layer, int);
  const PageFn fill[kPagerPages] = {howToPlayPage, planetsPage, creditsPage};
  for (int k = 0; k < kPagerPages; ++k) {
    engine::GameObject& page =
        ui::panel(e, kPagerPage + std::to_string(k), &strip, {pageWidth * static_cast<float>(k), 0, 0},
                  pageWidth - 2 * kPageMargin, height, layer, order, false);
    fill[k](e, page, height, layer, order);
  }

  engine::GameObject& dotsHolder = e.create("pagerDots");
  dotsHolder.position = at + engine::Vec3{0, -height / 2 - 0.3f, 0};
  auto& dots = dotsHolder.add<menus::PageDots>();
  dots.swiper = &swiper;
  const auto dotImg = ui::image(e, art::images::pagerDot());
  for (int k = 0; k < kPagerPages; ++k) {
    const float x = (static_cast<float>(k) - (kPagerPages - 1) / 2.0f) * 0.4f;
    dots.dots.push_back(&ui::sprite(e, kPagerDot + std::to_string(k), &dotsHolder, dotImg, {x, 0, 0}, layer, order));
  }
  return strip;
}

engine::GameObject& addBlinkingGuide(engine::World& e, engine::GameObject* parent, engine::Vec3 at, float units,
                                     engine::Layer layer, int order, const std::string& name) {
  const auto open = ui::image(e, art::images::alienOfSize(units, false));
  const auto shut = ui::image(e, art::images::alienOfSize(units, true));
  engine::GameObject& guide = ui::sprite(e, name, parent, open, at, layer, order);
  engine::GameObject& eyes = ui::sprite(e, name + "Eyes", &guide, shut, {0, 0, 0}, layer, order + 1);

  auto& animator = guide.add<engine::Animator>();
  animator.addState({"Idle", "", 1.0f, true, {}, ""});
  // The blink shows the closed eyes for the clip's length and hides them as it ends.
  engine::GameObject* lids = &eyes;
  animator.addState({"Blink", "Blink", kBlinkSeconds, false,
                     [lids](engine::Pose&, float t) {
                       lids->scale = t < 1 ? engine::Vec3{1, 1, 1} : engine::Vec3{0, 0, 0};
                     },
                     "Idle"});
  animator.setDefault("Idle");
  animator.addTrigger("Blink", "Blink");

  auto& blink = guide.add<::decor::BlinkingScript>();
  blink.m = &eyes;
  blink.anim = "Blink";
  return guide;
}

engine::GameObject& addTurningRing(engine::World& e, engine::GameObject* parent, engine::Vec3 at, float radius,
                                   float pieceUnits, engine::Layer layer, int order, const std::string& name) {
  engine::GameObject& ring = e.create(name, parent);
  ring.position = at;
  auto& turn = ring.add<::decor::movement>();
  for (int k = 0; k < 6; ++k) {
    const auto img = ui::image(e, art::images::gemOfSize(k, pieceUnits));
    // Anticlockwise from the right, so each piece moves on to the next place anticlockwise.
    const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 3;
    turn.pos[static_cast<std::size_t>(k)] = &ui::sprite(e, name + std::to_string(k), &ring, img,
                                                        {radius * std::cos(a), radius * std::sin(a), 0}, layer, order);
  }
  return ring;
}

}  // namespace scenes::decor
