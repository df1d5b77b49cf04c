// Building blocks every scene builder shares: images by name, labels, buttons, panels, backdrops.
#pragma once

#include <functional>
#include <string>

#include "art/art.h"
#include "art/catalogue.h"
#include "platform/engine/layer.h"
#include "platform/engine/sound_source.h"
#include "platform/engine/world.h"

namespace scenes::ui {

// The catalogue's image, kept under its name for the whole run.
engine::ImageId image(engine::World& e, const art::Recipe& recipe);
engine::ClipId clip(engine::World& e, const std::string& name, const std::function<engine::Pcm()>& make);

// An object showing an image at a position (world units), on a layer.
engine::GameObject& sprite(engine::World& e, const std::string& name, engine::GameObject* parent, engine::ImageId img,
                           engine::Vec3 at, engine::Layer layer = "Default", int order = 0);

// A text label. Sizes follow the art guide: titles 0.5, buttons and panels 0.3, small 0.22 at least.
engine::GameObject& label(engine::World& e, const std::string& name, engine::GameObject* parent,
                          const std::string& text, engine::Vec3 at, float size = 0.3f, engine::Layer layer = "UI",
                          int order = 10);

// A rounded button with a caption; tappable over its whole image. Shrinks a moment when pressed.
engine::GameObject& button(engine::World& e, const std::string& name, engine::GameObject* parent,
                           const std::string& caption, engine::Vec3 at, float width, float height,
                           art::ButtonStyle style = art::ButtonStyle::Primary, engine::Layer layer = "UI",
                           int order = 0);
// A round button with a white icon.
engine::GameObject& iconButton(engine::World& e, const std::string& name, engine::GameObject* parent, art::Icon icon,
                               engine::Vec3 at, float diameter = 0.9f,
                               art::ButtonStyle style = art::ButtonStyle::Secondary, engine::Layer layer = "UI",
                               int order = 0);
// A dark translucent panel; with `blocking` it also swallows taps meant for what lies beneath.
engine::GameObject& panel(engine::World& e, const std::string& name, engine::GameObject* parent, engine::Vec3 at,
                          float width, float height, engine::Layer layer = "UI", int order = -10, bool blocking = true);
// A full-screen image on the "Background" layer.
engine::GameObject& backdrop(engine::World& e, const std::string& name, engine::ImageId img);
// A full-screen shade of one colour that swallows taps (loading overlays, fades).
engine::GameObject& shade(engine::World& e, const std::string& name, engine::GameObject* parent, unsigned rgba,
                          engine::Layer layer, int order = 0, bool blocking = true);

// A one-line note near the bottom of the screen for a moment ("Music off"), above everything; a
// new line replaces the one showing. It takes no taps.
void showHintLine(engine::World& e, const std::string& text);
inline constexpr double kHintLineSeconds = 1.6;

// A panel's entrance: each time its root shows, the root fades in and its body rises into place
// over kEaseSeconds, eased out (cubic), in real seconds (a panel opened at speed 0 still comes in).
class EaseIn : public engine::Component {
 public:
  static constexpr float kEaseSeconds = 0.25f;
  static constexpr float kRise = 0.35f;  // world units the body rises
  engine::GameObject* body = nullptr;
  float bodyY = 0;  // where the body rests

  void onShow() override;
  void onFrame(float dt) override;
  bool easing() const { return left_ > 0; }

 private:
  void apply();
  float left_ = 0;
};
// Puts an EaseIn on a panel's root (shade) for its body; once hidden, the panel's picture fades
// out over kFadeOutSeconds (the panel itself is gone at once).
inline constexpr float kFadeOutSeconds = 0.2f;
void easeIn(engine::GameObject& root, engine::GameObject& body);

// The scene's own entrance: a dark cover over everything that fades away over kEaseSeconds
// after a load ("sceneFade", takes no taps, then hidden).
void addSceneFade(engine::World& e);

// Shows its object's sprite only while another object's label says something (a backing panel).
class ShownWithText : public engine::Component {
 public:
  engine::GameObject* text = nullptr;
  void onFrame(float dt) override;
};

// The click sound source, shared by the buttons of a scene.
engine::SoundSource& clickSource(engine::World& e);

// Press feedback on a button: scales to 95 % for a tenth of a second.
class PressFeedback : public engine::Cloneable<PressFeedback> {
 public:
  void onTap() override;
  void onFrame(float dt) override;

 private:
  float left_ = 0;
};

}  // namespace scenes::ui
