// The "Menu" scene, where the game opens: title, the guide, the pager, play, sign-in, the
// leaderboard button and the game-services object.
#include "menus/navigate_signup.h"
#include "menus/play_script.h"
#include "platform/gameservices/games_platform.h"
#include "scenes/decor_kit.h"
#include "scenes/scenes.h"
#include "scenes/ui_kit.h"
#include "services/google_play_game.h"
#include "services/top_loader.h"

namespace scenes {

namespace {

// The menu keeps its title at the top: the platform's banner ("Signed in as …") rises from the
// bottom while the menu is open, over the bottom row whole, and drops from the top elsewhere.
class BannerAtBottom : public engine::Component {
 public:
  void onCreate() override { place(true); }
  ~BannerAtBottom() override { place(false); }

 private:
  static void place(bool bottom) {
    if (auto p = gameservices::platformInstance()) p->PlaceBannerAtBottom(bottom);
  }
};

}  // namespace

void buildMenu(engine::World& e) {
  auto& click = ui::clickSource(e);
  ui::backdrop(e, "background", ui::image(e, art::images::space()));

  auto& title = ui::label(e, "title", nullptr, "hexspin", {0, 4.05f, 0}, 0.7f);
  title.label->bold = true;
  ui::label(e, "tagline", nullptr, "Turn the rings, match the pattern", {0, 3.4f, 0}, 0.26f);

  decor::addBlinkingGuide(e, nullptr, {0, 2.35f, 0}, 1.3f);
  decor::addMenuPager(e, {0, -0.45f, 0}, 3.3f);

  // The play button comes first among the buttons: its creation makes the first player record.
  auto& play = ui::button(e, "playScript", nullptr, "Play", {0, -3.0f, 0}, 3.4f, 1.05f, art::ButtonStyle::Gold);
  play.label->size = 0.42f;
  auto& playing = play.add<menus::playScript>();
  playing.audio = &click;
  // Shown by the play button when the first record could not be written: a note over the pager.
  auto& notSaved =
      ui::sprite(e, "notSaved", nullptr, ui::image(e, art::images::menuNoteBubble()), {0, -1.75f, 0}, "Overlay", 0);
  notSaved.label.emplace();
  notSaved.label->text = menus::playScript::kNotSavedMessage;
  notSaved.label->size = 0.27f;
  notSaved.label->wrapWidth = 4.2f;
  notSaved.label->shadow = false;
  notSaved.label->layer = "Overlay";
  notSaved.label->order = 1;
  notSaved.label->color = engine::rgb(0x101626);
  notSaved.setActive(false);
  playing.notSaved = &notSaved;

  auto& signIn =
      ui::button(e, "NavigateSignup", nullptr, "Sign in", {-1.3f, -4.2f, 0}, 2.35f, 0.85f, art::ButtonStyle::Secondary);
  signIn.add<menus::NavigateSignup>();

  auto& scores =
      ui::button(e, "topLoader", nullptr, "Scores", {1.3f, -4.2f, 0}, 2.35f, 0.85f, art::ButtonStyle::Secondary);
  scores.add<services::topLoader>();

  e.create("bannerPlace").add<BannerAtBottom>();
  // The game-services object: the first one stays for the whole run, a later one goes.
  e.create("GooglePlayGame").add<services::GooglePlayGame>();
}

}  // namespace scenes
