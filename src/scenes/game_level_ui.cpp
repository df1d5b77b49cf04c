// The level-play objects of the game scene, drawn in code and wired to GameManager.
#include "scenes/game_level_ui.h"

#include <string>

#include "art/art.h"
#include "art/catalogue.h"
#include "level/end_game_panel.h"
#include "level/getting_point.h"
#include "level/level_par.h"
#include "level/lose_game_script.h"
#include "level/pause_menu.h"
#include "level/point_flight.h"
#include "level/progress_bar.h"
#include "menus/go_home.h"
#include "menus/next_game.h"
#include "menus/retry_level.h"
#include "platform/engine/sound_source.h"
#include "platform/engine/tap_feedback.h"
#include "platform/engine/widgets.h"
#include "profile/keys.h"
#include "scenes/ui_kit.h"
#include "services/win_movies.h"
#include "theme/planet_theme.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vec3;
using namespace levelui;

// The low byte is the opacity and the three above it the colour: 0x99 is 153, and 153 / 255 gives
// 0.6, so the level stays faintly visible behind a panel.
constexpr unsigned kModalShade = 0x05081299;  // dims the screen behind a panel
constexpr float kTitleSize = 0.5f;
constexpr float kTextSize = 0.3f;
constexpr float kSmallSize = 0.24f;
constexpr float kButtonHeight = 0.9f;
// Centre of the modal panels: low enough to leave the move counter and the bar uncovered.
constexpr float kModalY = -0.75f;
// Sets only weight and wrapping; layer and order stay as `ui::label` leaves them. Callers that put
// text on a modal panel therefore set the order themselves, to lift it over the panel's body.
GameObject& text(engine::World& e, const std::string& name, GameObject* parent, const std::string& s, Vec3 at,
                 float size, bool bold = false, float wrap = 0) {
  GameObject& o = ui::label(e, name, parent, s, at, size);
  o.label->bold = bold;
  o.label->wrapWidth = wrap;
  return o;
}

// A modal panel: a blocking shade over the screen with the panel and its title on it, below the
// move counter so that stays readable. The root (the shade) is what is shown and hidden; the
// panel's contents are placed relative to its body.
struct Modal {
  // Both members refer to objects made through the world, so unpacking a `Modal` with `auto [root,
  // body]` still names the real objects, and their addresses can be kept after the builder
  // returns.
  GameObject& root;
  GameObject& body;
};
// Stacks each panel from one base: shade at `order`, body one above, title five above. With a base
// of 60 these are 60, 61 and 65, which is why the callers place their contents from 70 up. A new
// panel needs the same gap between its base and its contents.
Modal modal(engine::World& e, const std::string& name, float height, const std::string& title, int order) {
  GameObject& root = ui::shade(e, name, nullptr, kModalShade, "UI", order);
  GameObject& body = ui::panel(e, name + "Panel", &root, {0, kModalY, 0}, kPanelWidth, height, "UI", order + 1);
  // The title's centre lies 0.55 below the panel's top edge whatever the height: a panel 4.4 high
  // has its edge at 2.2 and its title at 1.65.
  text(e, name + "Title", &body, title, {0, height / 2 - 0.55f, 0}, kTitleSize, true).label->order = order + 5;
  ui::easeIn(root, body);
  // Every modal starts hidden. Callers go on adding children to `body` after this, and those stay
  // out of sight with the root until it is activated.
  root.setActive(false);
  return {root, body};
}

// The shared way out of the level for the pause, offer, lose and problem panels. `order` has to
// exceed that of the panel's body, or the button would be drawn behind it.
GameObject& leaveButton(engine::World& e, const std::string& name, GameObject* parent, const std::string& caption,
                        Vec3 at, float width, art::ButtonStyle style, int order) {
  GameObject& b = ui::button(e, name, parent, caption, at, width, kButtonHeight, style, "UI", order);
  b.add<menus::GoHome>().audio = &ui::clickSource(e);
  return b;
}

void buildTheme(engine::World& e, level::GameManager& gm) {
  // One entry per theme: changeTheme takes the entry of the planet's theme.
  for (int t = 0; t < theme::kPlanetThemes; ++t) {
    // Both lists grow in the same pass, so one theme number picks a matching background and
    // platform. Skipping an entry in either list would shift all the later pairs.
    gm.backgroundsList.push_back(ui::image(e, art::images::planetBackground(t)));
    gm.plataformList.push_back(ui::image(e, art::images::platform(t)));
  }
  // A background that is already set is kept. Otherwise the first theme's picture fills in, which
  // relies on the loop above having added at least one entry.
  if (!gm.background) gm.background = &ui::backdrop(e, "background", gm.backgroundsList[0]);
}

// Takes the pause panel as an argument because the pause button stores its address, so
// `buildPauseMenu` has to run first.
void buildHud(engine::World& e, level::GameManager& gm, GameObject& pausePanel) {
  GameObject& hud = e.create("hud");

  // The corners keep the art's margin of 0.3 units from the edges.
  GameObject& pause = ui::iconButton(e, "backToHome", &hud, art::Icon::Pause, {-2.05f, kHudY, 0}, 0.9f);
  // The tutorial finds this object by its name, "backToHome", to lay a dark silhouette over it.
  // Under another name the lookup would miss it and the button would stay bright during the
  // tutorial.
  auto& pauseButton = pause.add<level::backToHome>();
  pauseButton.panel = &pausePanel;
  pauseButton.gameManager = &gm;
  pauseButton.audio = &ui::clickSource(e);

  GameObject& score = ui::panel(e, "scorePanel", &hud, {0, kHudY, 0}, 2.0f, 0.95f, "UI", -5, false);
  gm.scorePanel = &score;
  GameObject& caption = text(e, "pointsCaption", &score, "POINTS", {0, 0.24f, 0}, 0.22f, true);
  caption.label->color = engine::rgb(0xAEB9E0);  // as the move counter's caption
  GameObject& points = text(e, "pointText", &score, "0", {0, -0.12f, 0}, 0.42f, true);
  gm.pointText = &points;

  GameObject& lives = ui::panel(e, "livesPanel", &hud, {1.83f, kHudY, 0}, 1.35f, 0.95f, "UI", -5, false);
  ui::sprite(e, "lifeIcon", &lives, ui::image(e, art::images::hudHeart()), {-0.3f, 0, 0}, "UI", 2);
  // Starts empty until a count is written through `gm.lifeText`. It must remain a direct child of
  // the lives panel, since the tutorial takes the label's parent as the object to darken.
  GameObject& lifes = text(e, "lifeText", &lives, "", {0.28f, 0, 0}, 0.4f, true);
  gm.lifeText = &lifes;
}

void buildProgressBar(engine::World& e, level::GameManager& gm) {
  const auto track = ui::image(e, art::images::barTrack());
  const auto fillImg = ui::image(e, art::images::barFill());
  GameObject& bar = ui::sprite(e, "progressBar", nullptr, track, {0, kBarY, 0}, "UI", 0);
  GameObject& fill = ui::sprite(e, "progressFill", &bar, fillImg, {0, 0, 0}, "UI", 1);
  // The fill starts with no width, so the bar looks empty, while the slider below is given the
  // full width to work with.
  fill.sprite->size = {0, art::images::kBarHeight};
  // Marks between the fifths, so the player sees how many patterns are left.
  const auto notch = ui::image(e, art::images::barNotch());
  // Only the four inner boundaries get a mark; k = 0 and k = 5 would fall on the bar's ends. For k
  // = 1 the mark lies at -1/2 + 1/5 = -0.3 of the width from the centre, and for k = 4 at +0.3.
  for (int k = 1; k < 5; ++k) {
    GameObject& n = ui::sprite(e, "progressNotch" + std::to_string(k), &bar, notch,
                               {-art::images::kBarWidth / 2 + art::images::kBarWidth * k / 5, 0, 0}, "UI", 2);
    n.sprite->size = {0.03f, art::images::kBarHeight * 0.6f};
  }
  auto& slider = bar.add<engine::Slider>();
  slider.fill = &fill;
  slider.fullWidth = art::images::kBarWidth;
  bar.add<level::progressBar>().fillspeed = 0.5f;
  // Given as half sizes: exactly the bar's width, but 0.05 units beyond the picture above and
  // below.
  bar.contactArea = engine::Vec2{art::images::kBarWidth / 2, art::images::kBarHeight / 2 + 0.05f};
  // GameManager holds the slider component, not the bar object. Code that needs the bar's place,
  // such as the tutorial, goes through `object()`.
  gm.progressBar = &slider;
}

// One hidden spark that GameManager reaches through `scoreAnimation`. Its order of 40 puts it over
// the counters and the tutorial's silhouettes at 30, but under the modal panels, which start at
// 60.
void buildFlyingPoint(engine::World& e, level::GameManager& gm) {
  GameObject& point = ui::sprite(e, "scoreAnimation", nullptr, ui::image(e, art::images::spark()), {0, 0, 0}, "UI", 40);
  point.contactArea = engine::Vec2{0.12f, 0.12f};
  point.add<engine::SoundSource>(ui::clip(e, "point", art::pointSound), 0.8f);
  point.add<level::GettingPoint>();
  // Aims at the bar's centre through the constant that also places the bar, so a change to `kBarY`
  // moves both. A bar placed any other way would need this target changed too.
  point.add<level::PointFlight>().target = {0, kBarY, 0};
  point.setActive(false);
  gm.scoreAnimation = &point;
}

// Returns the root instead of storing it in GameManager as the outcome panels do, because its user
// is the pause button that `buildHud` makes next.
GameObject& buildPauseMenu(engine::World& e, level::GameManager& gm) {
  auto [root, body] = modal(e, "pausePanel", 4.4f, "Paused", 60);
  GameObject& keep =
      ui::button(e, "Keep", &body, "Resume", {0, 0.75f, 0}, 3.2f, kButtonHeight, art::ButtonStyle::Primary, "UI", 70);
  auto& resume = keep.add<level::Keep>();
  // The root is handed over, not the body, so that hiding it takes away the blocking shade
  // together with the panel.
  resume.panel = &root;
  resume.gameManager = &gm;
  resume.audio = &ui::clickSource(e);

  const float d = art::images::kMusicSwitchSize;
  const auto on = ui::image(e, art::images::musicSwitch(true));
  const auto off = ui::image(e, art::images::musicSwitch(false));
  // This is a plain sprite and not a `ui::button`, so its tap area, in half sizes, and its press
  // response are added by hand. It is drawn as on at first; `OffMusic` receives both pictures.
  GameObject& music = ui::sprite(e, "OffMusic", &body, on, {-0.75f, -0.4f, 0}, "UI", 70);
  music.hitArea = engine::Vec2{d / 2, d / 2};
  music.add<ui::PressFeedback>();
  auto& sw = music.add<level::OffMusic>();
  sw.gameManager = &gm;
  sw.On = on;
  sw.Off = off;
  sw.audio = &ui::clickSource(e);
  GameObject& caption = text(e, "musicCaption", &body, "Music", {0.45f, -0.4f, 0}, kTextSize);
  caption.label->order = 71;

  leaveButton(e, "GoHome", &body, "Level map", {0, -1.55f, 0}, 3.2f, art::ButtonStyle::Secondary, 70);
  return root;
}

void buildOffer(engine::World& e, level::GameManager& gm) {
  auto [root, body] = modal(e, "WinMovesObject", 4.6f, "Out of moves", 60);
  // The wrap width of 4.0 keeps the text 0.45 units clear of each side of the panel, which is 4.9
  // wide.
  text(e, "offerText", &body, "Watch a short video\nfor 5 more moves?", {0, 0.8f, 0}, kTextSize, false, 4.0f)
      .label->order = 70;
  GameObject& video = ui::button(e, "WinMovies", &body, "Watch video", {0, -0.35f, 0}, 3.2f, kButtonHeight,
                                 art::ButtonStyle::Gold, "UI", 70);
  auto& winMovies = video.add<services::WinMovies>();
  winMovies.gameManager = &gm;
  winMovies.audio = &ui::clickSource(e);
  winMovies.caption = &video;
  leaveButton(e, "GoHomeOffer", &body, "Level map", {0, -1.5f, 0}, 3.2f, art::ButtonStyle::Secondary, 70);
  gm.WinMovesObject = &root;
}

void buildLose(engine::World& e, level::GameManager& gm) {
  auto [root, body] = modal(e, "LoseGameObject", 4.6f, "Level lost", 60);
  ui::sprite(e, "loseAlien", &body, ui::image(e, art::images::loseAlien()), {0, 0.55f, 0}, "UI", 70);
  text(e, "loseText", &body, "You ran out of moves.", {0, -0.45f, 0}, kTextSize).label->order = 70;
  // Try again beside the way out, as the level's button on the map would.
  GameObject& retry = ui::button(e, "RetryLose", &body, "Retry", {1.15f, -1.5f, 0}, 2.1f, kButtonHeight,
                                 art::ButtonStyle::Gold, "UI", 70);
  retry.add<menus::RetryLevel>().audio = &ui::clickSource(e);
  retry.add<engine::TapFeedback>();
  // With centres at -1.15 and 1.15 and a width of 2.1, the two buttons end 0.1 units either side
  // of the middle. That leaves a gap of 0.2 between them and keeps their outer edges at 2.2,
  // inside the panel's half width of 2.45.
  leaveButton(e, "GoHomeLose", &body, "Level map", {-1.15f, -1.5f, 0}, 2.1f, art::ButtonStyle::Secondary, 70);
  // Despite the name of the field it is stored in, this source plays the losing sound. The level's
  // music is a separate source, set in `buildMusic`.
  auto& sound = root.add<engine::SoundSource>(ui::clip(e, "lose", art::loseSound), 0.9f);
  root.add<level::loseGameScript>().audioSourceBackground = &sound;
  gm.LoseGameObject = &root;
}

void buildEnd(engine::World& e, level::GameManager& gm) {
  auto [root, body] = modal(e, "ENDGameObject", 5.9f, "Level complete!", 60);
  const auto unlit = ui::image(e, art::images::endStar(false));
  const auto lit = ui::image(e, art::images::endStar(true));
  const float xs[3] = {-1.25f, 0, 1.25f};
  const float ys[3] = {1.2f, 1.45f, 1.2f};
  const char* names[3] = {"startLeft", "startMiddle", "startRight"};
  GameObject* stars[3] = {};
  // Each star is two sprites in one place: an unlit slot that stays visible and a lit star one
  // order above it, hidden until earned. Revealing a star covers its slot, so the slots need no
  // handling later.
  for (int k = 0; k < 3; ++k) {
    ui::sprite(e, std::string(names[k]) + "Slot", &body, unlit, {xs[k], ys[k], 0}, "UI", 70);
    stars[k] = &ui::sprite(e, names[k], &body, lit, {xs[k], ys[k], 0}, "UI", 71);
    stars[k]->setActive(false);
  }
  // The moves the player made beside the fewest possible (the par, worked out during the level).
  GameObject& yours = text(e, "yourMovesText", &body, "Your moves: 0", {0, 0.3f, 0}, kTextSize);
  yours.label->order = 70;
  // No par is known while the scene is being built, so the line is made from an empty optional.
  // `LevelPar` supplies the wording, which keeps it in one place.
  GameObject& best =
      text(e, "bestPossibleText", &body, level::LevelPar::bestPossibleLine(std::nullopt), {0, -0.15f, 0}, kTextSize);
  best.label->order = 70;
  best.label->color = engine::rgb(0xAEE6C8);
  // Beside the two lines, when the level was played in the fewest moves possible: a medal and "Par!".
  GameObject& parMark = e.create("parMark", &body);
  // The mark is a bare parent for the medal and its text, so that one `setActive` call shows or
  // hides the two together.
  parMark.position = {1.92f, 0.12f, 0};
  ui::sprite(e, "parMedal", &parMark, ui::image(e, art::images::parMedal(false)), {0, 0, 0}, "UI", 72);
  GameObject& parText = text(e, "parText", &parMark, "Par!", {0, -0.46f, 0}, kSmallSize, true);
  parText.label->order = 72;
  parText.label->color = engine::rgb(0xFFC83D);
  parMark.setActive(false);
  // Attached to GameManager's object and not to this panel, which is hidden while the level is
  // played. `buildHint` later copies `gm.levelPar`, so this has to be set before the hint is
  // built.
  auto& par = gm.object().add<level::LevelPar>();
  par.gameManager = &gm;
  par.yourMovesText = &yours;
  par.bestPossibleText = &best;
  par.parMark = &parMark;
  gm.levelPar = &par;

  text(e, "finalPointCaption", &body, "TOTAL POINTS", {0, -0.75f, 0}, kSmallSize).label->order = 70;
  GameObject& total = text(e, "finalPointText", &body, "0", {0, -1.2f, 0}, kTitleSize, true);
  total.label->order = 70;
  total.label->color = engine::rgb(0xFFC83D);
  gm.finalPointText = &total;

  GameObject& next = ui::button(e, "NextGame", &body, "Continue", {0, -2.15f, 0}, 3.2f, kButtonHeight,
                                art::ButtonStyle::Gold, "UI", 70);
  next.add<menus::NextGame>().audio = &ui::clickSource(e);

  auto& panel = root.add<level::EndGamePanel>();
  panel.startLeft = stars[0];
  panel.startMiddle = stars[1];
  panel.startRight = stars[2];
  panel.audio = &root.add<engine::SoundSource>(ui::clip(e, "win", art::winSound), 0.9f);
  // The star chime has a child object of its own because the root already carries the source for
  // the winning sound.
  GameObject& chime = e.create("starChime", &root);
  panel.starAudio = &chime.add<engine::SoundSource>(ui::clip(e, "star", art::starSound), 0.6f);
  gm.ENDGameObject = &root;
}

// Its base order of 80 lies above the contents of the other panels, which reach 72, so this
// message covers any of them that is open. The text is empty until filled through
// `gm.problemText`, and the only button leads out of the level.
void buildProblem(engine::World& e, level::GameManager& gm) {
  auto [root, body] = modal(e, "problemPanel", 4.6f, "Can't play", 80);
  GameObject& message = text(e, "problemText", &body, "", {0, 0.35f, 0}, kTextSize, false, 4.0f);
  message.label->order = 90;
  leaveButton(e, "GoHomeProblem", &body, "Back to the map", {0, -1.5f, 0}, 3.6f, art::ButtonStyle::Primary, 90);
  gm.problemPanel = &root;
  gm.problemText = &message;
}

// The loading overlay's motion while it shows: the guide hops and three dots light in turn, so the
// four seconds never look hung. It stops with the overlay.
class LoadingMotion : public engine::Component {
 public:
  GameObject* guide = nullptr;
  std::array<GameObject*, 3> dots{};
  static constexpr float kHopSeconds = 0.8f;

  void onFrame(float) override {
    // Uses the unscaled frame time instead of the argument, so the motion keeps its pace even if
    // game time is slowed or stopped.
    t_ += engine().time().unscaledDeltaTime;
    const float phase = std::fmod(t_, kHopSeconds) / kHopSeconds;
    // Half a sine wave per hop: the guide leaves the ground at phase 0, is 0.22 units up at 0.4
    // seconds and is back at 0.8. Only the pose offset changes, so the object's own position stays
    // as placed.
    if (guide) guide->pose.offset.y = 0.22f * std::sin(phase * 3.14159265f);
    for (std::size_t k = 0; k < dots.size(); ++k) {
      if (!dots[k]) continue;
      // Each dot flashes to full and fades to 0.3 every 0.4 seconds, each a third of a cycle after
      // the one before. Adding 3 keeps the value positive for `fmod` without changing the
      // fraction. At time 0 dot 0 gives 0 and opacity 1, while dot 1 gives 2.67, so 0.67 and
      // opacity 0.53.
      const float lit = std::fmod(t_ * 2.5f - static_cast<float>(k) * 0.33f + 3.0f, 1.0f);
      dots[k]->pose.opacity = 0.3f + 0.7f * (1 - lit);
    }
  }

 private:
  float t_ = 0;
};

// Unlike the modal panels, the overlay is left active, so it covers the scene from the start until
// it is hidden through `gm.loadingScreen`. Its shade is fully opaque.
void buildLoading(engine::World& e, level::GameManager& gm) {
  GameObject& overlay = ui::shade(e, "loadingScreen", nullptr, 0x0B1020FF, "Overlay", 0);
  // The planet and level about to be played, as the map left them in the store.
  const int planet = e.store().get(profile::keys::kCurrentPlanetPattern);
  const int levelIndex = e.store().get(profile::keys::kCurrentLevel);
  const auto disc = ui::image(e, art::images::loadingPlanet(planet));
  ui::sprite(e, "loadingPlanet", &overlay, disc, {0, 1.2f, 0}, "Overlay", 1);
  GameObject& guide = ui::sprite(e, "loadingAlien", &overlay, ui::image(e, art::images::loadingAlien()),
                                 {0.95f, 0.35f, 0}, "Overlay", 2);
  auto& motion = overlay.add<LoadingMotion>();
  motion.guide = &guide;
  for (int k = 0; k < 3; ++k) {
    GameObject& dot = ui::sprite(e, "loadingDot" + std::to_string(k), &overlay, ui::image(e, art::images::pathDot()),
                                 {(static_cast<float>(k) - 1) * 0.45f, -3.0f, 0}, "Overlay", 3);
    motion.dots[static_cast<std::size_t>(k)] = &dot;
  }
  // Labels must be moved to the overlay's layer and above its shade, or the opaque shade could
  // hide them. The label is returned so that a caller can restyle it, as the level line does with
  // its colour.
  auto overlayText = [&](const std::string& name, const std::string& s, float y, float size, bool bold) {
    GameObject& t = text(e, name, &overlay, s, {0, y, 0}, size, bold);
    t.label->layer = "Overlay";
    t.label->order = 3;
    return &t;
  };
  if (planet >= 0) overlayText("loadingPlanetName", art::planetName(planet), -0.6f, kTitleSize, true);
  // Levels are stored from 0 and shown from 1, so a stored 0 reads "Level 1" and 9 reads "Level
  // 10". A value outside that range leaves the line out.
  if (levelIndex >= 0 && levelIndex <= 9)
    overlayText("loadingLevel", "Level " + std::to_string(levelIndex + 1), -1.25f, kTextSize, false)->label->color =
        engine::rgb(0xAEB9E0);
  overlayText("loadingText", "Loading\u2026", -2.4f, kSmallSize, false);
  gm.loadingScreen = &overlay;
}

void buildMusic(engine::World& e, level::GameManager& gm) {
  // The music has an object of its own with no parent, so showing or hiding a panel does not touch
  // it.
  GameObject& music = e.create("audioSourceBackground");
  gm.audioSourceBackground = &music.add<engine::SoundSource>(ui::clip(e, "music", art::musicLoop), 0.35f, true);
}

}  // namespace

// The pause menu must come before the counters, whose pause button points at it. The tutorial and
// hint builders run after this and read the references set here.
void buildLevelUi(engine::World& e, level::GameManager& gm) {
  buildTheme(e, gm);
  GameObject& pause = buildPauseMenu(e, gm);
  buildHud(e, gm, pause);
  buildProgressBar(e, gm);
  buildFlyingPoint(e, gm);
  buildOffer(e, gm);
  buildLose(e, gm);
  buildEnd(e, gm);
  buildProblem(e, gm);
  buildLoading(e, gm);
  buildMusic(e, gm);
}

}  // namespace scenes
