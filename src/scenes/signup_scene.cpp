// The "SignUp" scene: the sign-in panel, the greeting panel shown once signed in, and the way back.
#include "menus/back_login.h"
#include "menus/sign_up_manager.h"
#include "scenes/scenes.h"
#include "scenes/ui_kit.h"
#include "signin/load_profile.h"
#include "signin/singin_fb.h"

namespace scenes {

void buildSignUp(engine::World& e) {
  ui::backdrop(e, "background", ui::image(e, art::images::space()));

  auto& back = ui::iconButton(e, "backLogin", nullptr, art::Icon::Back, {-2.2f, 4.3f, 0}, 0.9f);
  back.add<menus::backLogin>();
  auto& title = ui::label(e, "title", nullptr, "Sign in", {0, 3.2f, 0}, 0.5f);
  title.label->bold = true;

  // The panels reach a little lower than their contents need, so a two-line notice under the
  // button still has room above the border.
  const float panelW = 4.9f, panelH = 5.8f, panelY = -0.6f, lift = 0.2f;
  const auto guideImage = ui::image(e, art::images::signUpAlien());

  // Before sign-in: why to sign in, the sign-in button, and a line under it for when sign-in
  // cannot start.
  auto& body = ui::panel(e, "bodyPanel", nullptr, {0, panelY, 0}, panelW, panelH, "UI", -10, false);
  ui::sprite(e, "bodyGuide", &body, guideImage, {0, 1.55f + lift, 0}, "UI", -5);
  auto& why =
      ui::label(e, "bodyText", &body, "Sign in to keep your stars and lives safe and to take them to another phone.",
                {0, 0.05f + lift, 0}, 0.28f);
  why.label->wrapWidth = 4.2f;
  auto& signIn =
      ui::button(e, "singinFB", &body, "Sign in", {0, -1.45f + lift, 0}, 3.4f, 1.0f, art::ButtonStyle::Primary);
  auto& notice = ui::label(e, "signInNotice", &body, "", {0, -2.3f + lift, 0}, 0.26f);
  notice.label->wrapWidth = 4.5f;  // "No web browser could be opened" on one line
  notice.label->color = {1.0f, 0.82f, 0.45f, 1.0f};
  notice.setActive(false);

  // After sign-in: the picture, the greeting and the player's full name.
  auto& logged = ui::panel(e, "loggedPanel", nullptr, {0, panelY, 0}, panelW, panelH, "UI", -10, false);
  // The picture sits in a frame, so the panel looks whole before (or without) a picture.
  const auto frame = ui::image(e, art::images::profileFrame());
  ui::sprite(e, "profileFrame", &logged, frame, {0, 1.0f + lift, 0}, "UI", -6);
  auto& picture = ui::sprite(e, "profilePic", &logged, guideImage, {0, 1.0f + lift, 0}, "UI", -5);
  // Square pictures: small enough that their corners stay inside the frame's rounded ones.
  picture.sprite->size = {1.5f, 1.5f};
  auto& loader = picture.add<signin::LoadProfile>();
  loader.rawImage = &picture;
  picture.setActive(false);  // shown by the sign-in once the picture's address is known
  auto& greeting = ui::label(e, "name", &logged, "Welcome!", {0, -0.75f + lift, 0}, 0.4f);
  greeting.label->bold = true;
  greeting.label->wrapWidth = 4.3f;
  auto& fullName = ui::label(e, "fullName", &logged, "", {0, -1.75f + lift, 0}, 0.3f);
  fullName.label->wrapWidth = 4.3f;
  logged.setActive(false);

  auto& social = signIn.add<signin::singinFB>();
  social.name = &greeting;
  social.fullName = &fullName;
  social.profilePic = &picture;
  social.bodyPanel = &body;
  social.loggedPanel = &logged;
  social.notice = &notice;

  auto& manager = e.create("SignUpManager");
  auto& panels = manager.add<menus::SignUpManager>();
  panels.bodyPanel = &body;
  panels.loggedPanel = &logged;
}

}  // namespace scenes
