// Ready-made decorations and widgets: the lives countdown, the menu pager, the guide, the ring.
#include "scenes/decor_kit.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "decor/blinking_script.h"
#include "decor/movement.h"
#include "menus/auto_scroll.h"
#include "menus/menu_swiper.h"
#include "menus/page_dots.h"
#include "platform/engine/animator.h"
#include "platform/engine/widgets.h"
#include "profile/record_store.h"
#include "scenes/ui_kit.h"

namespace scenes::decor {
namespace {

// A cache name for an image of one kind at one size.
std::string sized(const char* kind, float units, int variant = 0) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s-%.3f-%d", kind, units, variant);
  return buf;
}

engine::GameObject& text(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                         const std::string& line, engine::Vec3 at, float size, const std::string& layer, int order,
                         float wrap = 0) {
  engine::GameObject& o = ui::label(e, name, parent, line, at, size, layer, order);
  o.label->wrapWidth = wrap;
  return o;
}

// The blink clip: the closed-eyes overlay shows for its whole length.
constexpr float kBlinkSeconds = 0.18f;
// Panel width of a page: one screen width less the side margins.
constexpr float kPageMargin = 0.25f;

void howToPlayPage(engine::Engine& e, engine::GameObject& page, float height, const std::string& layer, int order) {
  auto& title = text(e, "pagerHowTitle", &page, "How to play", {0, height / 2 - 0.45f, 0}, 0.4f, layer, order + 2);
  title.label->bold = true;
  text(e, "pagerHowText", &page,
       "Tap one of the seven inner cells to turn the six pieces around it. Bring the right pieces "
       "onto the glowing cells of the small board before the moves run out.",
       {0, height / 2 - 1.35f, 0}, 0.24f, layer, order + 2, engine::kWorldWidth - 2 * kPageMargin - 0.6f);

  // A small ring of seven cells with six pieces that turn once, as a tap does.
  const float cellUnits = 0.58f, spacing = 0.56f;
  const engine::Vec3 centre{-0.9f, -height / 2 + 1.05f, 0};
  const auto inner = ui::image(e, sized("cell-inner", cellUnits), [=] { return art::cell(true, cellUnits); });
  const auto outer = ui::image(e, sized("cell-outer", cellUnits), [=] { return art::cell(false, cellUnits); });
  ui::sprite(e, "pagerHowCell6", &page, inner, centre, layer, order + 1);
  for (int k = 0; k < 6; ++k) {
    const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 3;
    ui::sprite(e, "pagerHowCell" + std::to_string(k), &page, outer,
               centre + engine::Vec3{spacing * std::cos(a), spacing * std::sin(a), 0}, layer, order + 1);
  }
  addTurningRing(e, &page, centre, spacing, 0.36f, layer, order + 2, "pagerHowRing");
  text(e, "pagerHowHint", &page, "One tap,\none turn", centre + engine::Vec3{1.95f, 0, 0}, 0.26f, layer, order + 2);
}

void planetsPage(engine::Engine& e, engine::GameObject& page, float height, const std::string& layer, int order) {
  auto& title = text(e, "pagerPlanetsTitle", &page, "Planets reached", {0, height / 2 - 0.45f, 0}, 0.4f, layer,
                     order + 2);
  title.label->bold = true;

  const profile::LoadedUser loaded = profile::loadUser(e.store());
  const int reached = loaded.ok() ? static_cast<int>(loaded.user.planetDTO.size()) : 0;
  int stars = 0;
  if (loaded.ok())
    for (const auto& planet : loaded.user.planetDTO)
      for (const auto& level : planet.levelDTOs) stars += level.cantStar;

  // The first ten planets, one theme each: reached ones in colour, the others as dim outlines.
  const float disc = 0.7f, step = 0.95f;
  for (int k = 0; k < art::kPlanetThemes; ++k) {
    const bool lit = k < reached;
    const auto img = ui::image(e, sized("planet-disc", disc, k * 2 + (lit ? 1 : 0)),
                               [=] { return art::planetDisc(k, disc, lit); });
    const float x = (static_cast<float>(k % 5) - 2) * step;
    const float y = height / 2 - 1.35f - static_cast<float>(k / 5) * step;
    ui::sprite(e, "pagerPlanet" + std::to_string(k), &page, img, {x, y, 0}, layer, order + 1);
  }

  std::string summary;
  if (!loaded.ok() || reached == 0) {
    summary = "Your first planet is waiting";
  } else {
    const std::string current = art::planetName((reached - 1) % art::kPlanetThemes);
    summary = (reached == 1 ? std::string("1 planet") : std::to_string(reached) + " planets") +
              " reached\nNow on " + current + "\nStars: " + std::to_string(stars) +
              "   Points: " + std::to_string(loaded.user.points);
  }
  text(e, "pagerPlanetsText", &page, summary, {0, -height / 2 + 0.85f, 0}, 0.26f, layer, order + 2);
}

void creditsPage(engine::Engine& e, engine::GameObject& page, float height, const std::string& layer, int order) {
  auto& title = text(e, "pagerCreditsTitle", &page, "Credits", {0, height / 2 - 0.45f, 0}, 0.4f, layer, order + 2);
  title.label->bold = true;
  text(e, "pagerCreditsText", &page, "Made by the hexspin team\nArt and sound made in code\nFonts: DejaVu",
       {0, height / 2 - 1.45f, 0}, 0.28f, layer, order + 2);
  addBlinkingGuide(e, &page, {0, -height / 2 + 0.95f, 0}, 1.1f, layer, order + 1, "pagerGuide");
}

}  // namespace

profile::EarnLife& addLivesCountdown(engine::Engine& e, engine::GameObject* parent, engine::Vec3 at, float textSize,
                                     const std::string& layer, int order) {
  engine::GameObject& holder = e.create(kEarnLife, parent);
  holder.position = at;
  engine::GameObject& label = ui::label(e, kTimeRemaind, &holder, "", {0, 0, 0}, textSize, layer, order);
  auto& earn = holder.add<profile::EarnLife>();
  earn.timeRemaind = &label;
  return earn;
}

engine::GameObject& addMenuPager(engine::Engine& e, engine::Vec3 at, float height, const std::string& layer,
                                 int order) {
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

  using PageFn = void (*)(engine::Engine&, engine::GameObject&, float, const std::string&, int);
  const PageFn fill[kPagerPages] = {howToPlayPage, planetsPage, creditsPage};
  for (int k = 0; k < kPagerPages; ++k) {
    engine::GameObject& page = ui::panel(e, kPagerPage + std::to_string(k), &strip,
                                         {pageWidth * static_cast<float>(k), 0, 0}, pageWidth - 2 * kPageMargin,
                                         height, layer, order, false);
    fill[k](e, page, height, layer, order);
  }

  engine::GameObject& dotsHolder = e.create("pagerDots");
  dotsHolder.position = at + engine::Vec3{0, -height / 2 - 0.3f, 0};
  auto& dots = dotsHolder.add<menus::PageDots>();
  dots.swiper = &swiper;
  const auto dotImg = ui::image(e, sized("pager-dot", 0.16f), [] { return art::pathDot(0.16f); });
  for (int k = 0; k < kPagerPages; ++k) {
    const float x = (static_cast<float>(k) - (kPagerPages - 1) / 2.0f) * 0.4f;
    dots.dots.push_back(&ui::sprite(e, kPagerDot + std::to_string(k), &dotsHolder, dotImg, {x, 0, 0}, layer, order));
  }
  return strip;
}

engine::GameObject& addBlinkingGuide(engine::Engine& e, engine::GameObject* parent, engine::Vec3 at, float units,
                                     const std::string& layer, int order, const std::string& name) {
  const auto open = ui::image(e, sized("alien", units, 0), [=] { return art::alien(units, false); });
  const auto shut = ui::image(e, sized("alien", units, 1), [=] { return art::alien(units, true); });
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

engine::GameObject& addTurningRing(engine::Engine& e, engine::GameObject* parent, engine::Vec3 at, float radius,
                                   float pieceUnits, const std::string& layer, int order, const std::string& name) {
  engine::GameObject& ring = e.create(name, parent);
  ring.position = at;
  auto& turn = ring.add<::decor::movement>();
  for (int k = 0; k < 6; ++k) {
    const auto img = ui::image(e, sized("gem", pieceUnits, k), [=] { return art::gem(k, pieceUnits); });
    // Anticlockwise from the right, so each piece moves on to the next place anticlockwise.
    const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 3;
    turn.pos[static_cast<std::size_t>(k)] =
        &ui::sprite(e, name + std::to_string(k), &ring, img, {radius * std::cos(a), radius * std::sin(a), 0}, layer,
                    order);
  }
  return ring;
}

}  // namespace scenes::decor
