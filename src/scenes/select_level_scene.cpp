// The "SelectLevel" scene, the planet map: the current planet's ten levels, lives, the next planet.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "menus/change_background.h"
#include "menus/close_panel.h"
#include "menus/go_home.h"
#include "menus/label_backing.h"
#include "menus/lives_view.h"
#include "menus/manage_level_view.h"
#include "menus/next_planet.h"
#include "menus/start_level.h"
#include "platform/engine/tap_feedback.h"
#include "profile/keys.h"
#include "profile/record_store.h"
#include "scenes/decor_kit.h"
#include "scenes/scenes.h"
#include "scenes/ui_kit.h"
#include "services/watch_video.h"
#include "theme/planet_theme.h"

namespace scenes {

namespace {

constexpr int kLevels = 10;
// Draw orders on "Overlay": the out-of-lives panel 0-4, the lives 5-7, the record problem 10-13.
constexpr int kLivesOrder = 5;

// Levels in a honeycomb of rows of 3, 4 and 3, read like text.
engine::Vec3 levelPlace(int level) {
  constexpr float dx = 1.3f, rowY[] = {1.6f, -0.1f, -1.8f};
  if (level < 3) return {(level - 1) * dx, rowY[0], 0};
  if (level < 7) return {(level - 3 - 1.5f) * dx, rowY[1], 0};
  return {(level - 7 - 1) * dx, rowY[2], 0};
}

menus::ManageLevelView& addLevelButton(engine::World& e, int level, engine::GameObject* moreLifes,
                                       engine::GameObject* problem) {
  const std::string k = std::to_string(level);
  const auto locked = ui::image(e, art::images::levelBadge(true));
  const auto open = ui::image(e, art::images::levelBadge(false));
  const auto lit = ui::image(e, art::images::levelStar(true));
  const auto unlit = ui::image(e, art::images::levelStar(false));

  auto& badge = ui::sprite(e, "ManageLevelView" + k, nullptr, locked, levelPlace(level), "UI", 0);
  badge.hitArea = engine::Vec2{art::images::kLevelBadgeSize * 0.45f, art::images::kLevelBadgeSize * 0.45f};
  badge.add<ui::PressFeedback>();

  auto& number = ui::label(e, "levelText" + k, &badge, std::to_string(level + 1), {0, 0.02f, 0}, 0.44f, "UI", 2);
  number.label->bold = true;
  number.setActive(false);

  // Stars on a gentle arc under the badge: the unlit places, and the lit stars over them.
  // Arched up, as on the end panel.
  const engine::Vec3 starAt[3] = {{-0.37f, -0.68f, 0}, {0, -0.6f, 0}, {0.37f, -0.68f, 0}};
  auto& slots = e.create("starSlots" + k, &badge);
  for (int s = 0; s < 3; ++s)
    ui::sprite(e, "starSlot" + k + "_" + std::to_string(s), &slots, unlit, starAt[s], "UI", 3);
  slots.setActive(false);
  auto& left = ui::sprite(e, "startLeft" + k, &badge, lit, starAt[0], "UI", 4);
  auto& middle = ui::sprite(e, "startMiddle" + k, &badge, lit, starAt[1], "UI", 4);
  auto& right = ui::sprite(e, "startRight" + k, &badge, lit, starAt[2], "UI", 4);
  for (auto* star : {&left, &middle, &right}) star->setActive(false);
  // A level finished in par wears a small medal on the badge's upper right.
  auto& medal =
      ui::sprite(e, "parMark" + k, &badge, ui::image(e, art::images::parMedal(true)), {0.42f, 0.36f, 0}, "UI", 5);
  medal.setActive(false);

  badge.add<engine::TapFeedback>();
  auto& view = badge.add<menus::ManageLevelView>();
  view.startLeft = &left;
  view.startMiddle = &middle;
  view.startRight = &right;
  view.level = level;
  view.locked = locked;
  view.unLocked = open;
  view.moreLifes = moreLifes;
  view.audio = &ui::clickSource(e);
  view.levelText = &number;
  view.starSlots = &slots;
  view.parMark = &medal;
  view.recordProblem = problem;
  return view;
}

// The out-of-lives panel: what happened, when lives come back, the lives video, a close.
engine::GameObject& addMoreLifes(engine::World& e) {
  // Dark enough that the level buttons do not show through; the lives and the countdown lie above.
  auto& shade = ui::shade(e, "moreLifes", nullptr, 0x050812E8, "Overlay", 0);
  auto& panel = ui::panel(e, "moreLifesPanel", &shade, {0, 0.2f, 0}, 4.8f, 5.8f, "Overlay", 1);
  ui::easeIn(shade, panel);
  auto& title = ui::label(e, "moreLifesTitle", &panel, "Out of lives", {0, 2.3f, 0}, 0.42f, "Overlay", 3);
  title.label->bold = true;
  ui::sprite(e, "moreLifesHeart", &panel, ui::image(e, art::images::outOfLivesHeart()), {0, 1.3f, 0}, "Overlay", 3);
  auto& text = ui::label(e, "moreLifesText", &panel, "A new life comes every hour.", {0, 0.3f, 0}, 0.28f, "Overlay", 3);
  text.label->wrapWidth = 4.2f;
  // The lives video: five lives at once; dimmed until its video has loaded.
  auto& video = ui::button(e, "WatchVideo", &panel, "Watch a video", {0, -0.7f, 0}, 3.4f, 0.95f, art::ButtonStyle::Gold,
                           "Overlay", 3);
  auto& watch = video.add<services::WatchVideo>();
  watch.audio = &ui::clickSource(e);
  watch.caption = &video;
  auto& perk = ui::label(e, "watchVideoText", &panel, "and get 5 lives now", {0, -1.4f, 0}, 0.24f, "Overlay", 3);
  perk.label->color = engine::rgb(0xAEB9E0);
  watch.note = &perk;
  auto& ok =
      ui::button(e, "moreLifesOk", &panel, "OK", {0, -2.25f, 0}, 2.6f, 0.9f, art::ButtonStyle::Primary, "Overlay", 3);
  auto& close = ui::iconButton(e, "closeMoreLifes", &panel, art::Icon::Close, {1.95f, 2.45f, 0}, 0.8f,
                               art::ButtonStyle::Danger, "Overlay", 4);
  for (auto* button : {&ok, &close}) {
    auto& c = button->add<menus::ClosePanel>();
    c.panel = &shade;
    c.audio = &ui::clickSource(e);
  }
  shade.setActive(false);
  return shade;
}

// Shown instead of a map that cannot be trusted; the stored record is left exactly as it is.
engine::GameObject& addRecordProblem(engine::World& e) {
  auto& shade = ui::shade(e, "recordProblem", nullptr, 0x050812B0, "Overlay", 10);
  auto& panel = ui::panel(e, "recordProblemPanel", &shade, {0, 0.2f, 0}, 4.9f, 4.2f, "Overlay", 11);
  auto& title =
      ui::label(e, "recordProblemTitle", &panel, "Your progress could not be read", {0, 1.3f, 0}, 0.36f, "Overlay", 13);
  title.label->bold = true;
  title.label->wrapWidth = 4.3f;
  auto& text = ui::label(e, "recordProblemText", &panel,
                         "No level can be started for now. Your saved game has been kept as it was.", {0, 0.0f, 0},
                         0.27f, "Overlay", 13);
  text.label->wrapWidth = 4.2f;
  auto& back = ui::button(e, "recordProblemBack", &panel, "Back to menu", {0, -1.35f, 0}, 3.2f, 0.9f,
                          art::ButtonStyle::Primary, "Overlay", 13);
  auto& home = back.add<menus::GoHome>();
  home.scene = kMenu;
  home.audio = &ui::clickSource(e);
  shade.setActive(false);
  return shade;
}

}  // namespace

void buildSelectLevel(engine::World& e) {
  auto& click = ui::clickSource(e);
  auto& store = e.store();
  const int planet = store.get(profile::keys::kCurrentPlanetPattern);
  const profile::LoadedUser loaded = profile::loadUser(store);
  const profile::Planets* current = loaded.ok() ? profile::planetAt(loaded.user, planet) : nullptr;

  // Backgrounds by planet number, the ten themes in turn; an index beyond them keeps plain space.
  auto& background = ui::backdrop(e, "changeBackground", ui::image(e, art::images::space()));
  auto& themed = background.add<menus::changeBackground>();
  const int count = std::max(theme::kPlanetThemes, std::clamp(planet, 0, 9999) + 1);
  for (int p = 0; p < count; ++p) {
    themed.backgrounds.push_back(ui::image(e, art::images::planetBackground(p)));
  }

  // The corners keep the art's margin of 0.3 units from the edges.
  auto& home = ui::iconButton(e, "GoHome", nullptr, art::Icon::Home, {-2.05f, 4.3f, 0}, 0.9f);
  auto& goHome = home.add<menus::GoHome>();
  goHome.scene = kMenu;
  goHome.audio = &click;

  // The lives and their countdown sit above the out-of-lives shade, so a player who has just run
  // out still reads when the next life comes; the record problem's shade still covers them.
  auto& lives = ui::panel(e, "livesPanel", nullptr, {1.76f, 4.3f, 0}, 1.5f, 0.85f, "Overlay", kLivesOrder, false);
  ui::sprite(e, "livesHeart", &lives, ui::image(e, art::images::livesHeart()), {-0.33f, 0, 0}, "Overlay",
             kLivesOrder + 1);
  auto& livesText = ui::label(e, "livesText", &lives, "", {0.3f, 0, 0}, 0.4f, "Overlay", kLivesOrder + 2);
  livesText.label->bold = true;
  auto& countdown = decor::addLivesCountdown(e, nullptr, {-0.25f, 4.3f, 0}, 0.24f, "Overlay", kLivesOrder + 2);
  // Its own dark panel, so the line reads on any planet's disc; only while it says something.
  auto& timerPanel =
      ui::panel(e, "lifeTimerPanel", &countdown.object(), {0, 0, 0}, 2.4f, 0.6f, "Overlay", kLivesOrder, false);
  timerPanel.add<ui::ShownWithText>().text = countdown.timeRemaind;
  auto& livesView = livesText.add<menus::LivesView>();
  livesView.txt = &livesText;
  livesView.countdown = countdown.timeRemaind;

  auto& titlePanel = ui::panel(e, "titlePanel", nullptr, {0, 3.05f, 0}, 3.8f, 1.2f, "UI", -10, false);
  auto& title = ui::label(e, "planetTitle", &titlePanel, "Planet " + std::to_string(std::int64_t{planet} + 1),
                          {0, 0.2f, 0}, 0.45f);
  title.label->bold = true;
  ui::label(e, "planetName", &titlePanel, art::planetName(planet), {0, -0.3f, 0}, 0.26f);

  auto& moreLifes = addMoreLifes(e);
  auto& problem = addRecordProblem(e);
  std::vector<menus::ManageLevelView*> levels;
  for (int level = 0; level < kLevels; ++level) levels.push_back(&addLevelButton(e, level, &moreLifes, &problem));

  const bool finished = current != nullptr && current->hasFinished;
  auto& next = ui::button(e, "NextPlanet", nullptr, "Next planet", {0, -3.95f, 0}, 3.8f, 1.0f,
                          finished ? art::ButtonStyle::Gold : art::ButtonStyle::Secondary);
  if (!finished) {
    // Not yet a way on: dimmed, though a tap still says why.
    next.sprite->tint = engine::rgb(0xB8BFD0, 0.55f);
    next.label->color = engine::rgb(0xFFFFFF, 0.6f);
  }
  auto& message = ui::sprite(e, "txt", nullptr, ui::image(e, art::images::noteBubble()), {0, -2.95f, 0}, "Overlay", -5);
  message.sprite->tint.a = 0;
  message.label.emplace();
  message.label->size = 0.28f;
  message.label->wrapWidth = 3.9f;
  message.label->shadow = false;
  message.label->layer = "Overlay";
  message.label->order = -4;
  message.label->color = engine::rgb(0x101626);
  message.add<menus::LabelBacking>().opacity = 0.95f;
  message.setActive(false);
  auto& nextPlanet = next.add<menus::NextPlanet>();
  nextPlanet.audio = &click;
  nextPlanet.txt = &message;
  nextPlanet.recordProblem = &problem;
  // A level tap that could not be saved says so with the same message label.
  for (menus::ManageLevelView* view : levels) view->notice = &nextPlanet;
  // Come from a lost level's Retry with no life left: the map opens on why.
  if (menus::takeOutOfLivesRequest()) moreLifes.setActive(true);
}

}  // namespace scenes
