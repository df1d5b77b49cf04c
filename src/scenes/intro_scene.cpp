// The "Intro" scene: the guide lands on a small rocket over a star field and says hello.
#include <cmath>
#include <functional>
#include <string>

#include "menus/intro_script.h"
#include "platform/engine/animator.h"
#include "scenes/scenes.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

// Once the descent is over the rocket stands with its engine off.
class RocketLanding : public engine::Component {
 public:
  engine::Animator* descent = nullptr;
  engine::ImageId landed;
  void onFrame(float) override {
    if (done_ || !descent || descent->animating()) return;
    object().setImage(landed);
    done_ = true;
  }

 private:
  bool done_ = false;
};

constexpr float kLanding = 3.0f;  // the rocket's descent; the intro's sound starts when it ends
constexpr float kPi = 3.14159265f;

float easeOutCubic(float t) {
  const float u = 1 - t;
  return 1 - u * u * u;
}

// An animator that rests hidden for `delay` seconds, then runs `show` over `length` seconds and
// stays as it ended.
engine::Animator& appearAfter(engine::GameObject& o, float delay, float length,
                              std::function<void(engine::Pose&, float)> show) {
  auto& anim = o.add<engine::Animator>();
  anim.addState({"Wait", "", delay, false, [](engine::Pose& p, float) { p.opacity = 0; }, "Show"});
  anim.addState({"Show", "", length, false, std::move(show), "Shown"});
  anim.addState({"Shown", "", 1, true, nullptr, ""});
  return anim;
}

void addTwinkle(engine::World& e, int k, engine::Vec3 at, float units, float period) {
  auto& star = ui::sprite(e, "twinkle" + std::to_string(k), nullptr, ui::image(e, art::images::twinkle()), at,
                          "Background", -40);
  star.sprite->size = {units, units};
  auto& anim = star.add<engine::Animator>();
  anim.addState({"Twinkle", "", period, true,
                 [](engine::Pose& p, float t) {
                   const float s = std::sin(t * kPi);
                   p.opacity = 0.2f + 0.8f * s * s;
                   p.scale = 0.7f + 0.3f * s;
                 },
                 ""});
}

}  // namespace

void buildIntro(engine::World& e) {
  ui::backdrop(e, "background", ui::image(e, art::images::space()));
  addTwinkle(e, 0, {-1.9f, 3.1f, 0}, 0.5f, 1.9f);
  addTwinkle(e, 1, {1.7f, 2.2f, 0}, 0.4f, 2.6f);
  addTwinkle(e, 2, {2.2f, -1.75f, 0}, 0.35f, 2.2f);
  addTwinkle(e, 3, {2.1f, 4.1f, 0}, 0.45f, 3.1f);

  // The home planet fills the bottom of the screen; the rocket lands on its top.
  ui::sprite(e, "homePlanet", nullptr, ui::image(e, art::images::introPlanet()), {0, -5.9f, 0}, "Background", -30);
  ui::sprite(e, "farPlanet", nullptr, ui::image(e, art::images::introFarPlanet()), {1.55f, 2.35f, 0}, "Background",
             -35);
  ui::sprite(e, "farMoon", nullptr, ui::image(e, art::images::introMoon()), {-1.75f, 1.2f, 0}, "Background", -35);

  auto& title = ui::label(e, "title", nullptr, "hexspin", {0, 4.0f, 0}, 0.7f);
  title.label->bold = true;
  appearAfter(title, 0.2f, 0.8f, [](engine::Pose& p, float t) { p.opacity = easeOutCubic(t); });

  // The rocket carries the intro: its descent is the animation whose length the intro waits for.
  auto& rocket = ui::sprite(e, "introScript", nullptr, ui::image(e, art::images::introRocket()), {-0.55f, -2.88f, 0},
                            "Default", 5);
  auto& descent = rocket.add<engine::Animator>();
  descent.addState({"Arrive", "", kLanding, false,
                    [](engine::Pose& p, float t) {
                      const float k = 1 - easeOutCubic(t);
                      p.offset = {-1.4f * k * std::cos(t * 2.5f), 8.0f * k, 0};
                      p.rotation = 14.0f * k * std::sin(t * 9.0f);
                    },
                    "Landed"});
  descent.addState({"Landed", "", 1, true, nullptr, ""});
  auto& landed = rocket.add<RocketLanding>();
  landed.descent = &descent;
  landed.landed = ui::image(e, art::images::introRocketLanded());
  auto& sound = rocket.add<engine::SoundSource>(ui::clip(e, "intro", art::introSound), 0.9f);
  rocket.add<menus::introScript>().audioSource = &sound;

  // The guide hops out beside the rocket as it lands, then the greeting fades in.
  auto& guide =
      ui::sprite(e, "guide", nullptr, ui::image(e, art::images::introAlien()), {0.95f, -2.61f, 0}, "Default", 6);
  appearAfter(guide, kLanding, 0.35f, [](engine::Pose& p, float t) {
    const float hop = std::sin(t * kPi);
    p.offset = {-0.8f * (1 - t), 0.5f * hop, 0};
    p.scale = t < 0.7f ? 1.2f * (t / 0.7f) : 1.2f - 0.2f * ((t - 0.7f) / 0.3f);
  });

  auto& bubble = ui::panel(e, "introBubble", nullptr, {0, -0.55f, 0}, 4.7f, 1.9f, "UI", -10, false);
  auto& hello = ui::label(e, "introText", &bubble, "Hello, traveller!", {0, 0.45f, 0}, 0.4f);
  hello.label->bold = true;
  auto& words =
      ui::label(e, "introWords", &bubble, "Match the patterns to fly\nfrom planet to planet!", {0, -0.3f, 0}, 0.28f);
  words.label->wrapWidth = 4.3f;
  appearAfter(bubble, kLanding + 0.3f, 0.4f, [](engine::Pose& p, float t) { p.opacity = easeOutCubic(t); });
}

}  // namespace scenes
