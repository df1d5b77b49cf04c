// Shared scene building blocks, drawn with the art catalogue.
#include "scenes/ui_kit.h"

#include <algorithm>

#include "platform/engine/draw_list.h"
#include "platform/engine/game_object.h"

namespace scenes::ui {

// The catalogue's images never change within one version of the art, so they are kept across runs.
engine::ImageId image(engine::World& e, const art::Recipe& recipe) {
  return e.images().get(recipe.name, recipe.draw, engine::ImageBank::Keep::AcrossRuns);
}

engine::ClipId clip(engine::World& e, const std::string& name, const std::function<engine::Pcm()>& make) {
  return e.clip(name, make);
}

engine::GameObject& sprite(engine::World& e, const std::string& name, engine::GameObject* parent, engine::ImageId img,
                           engine::Vec3 at, engine::Layer layer, int order) {
  engine::GameObject& o = e.create(name, parent);
  o.position = at;
  o.sprite.emplace();
  o.sprite->image = img;
  o.sprite->layer = layer;
  o.sprite->order = order;
  return o;
}

engine::GameObject& label(engine::World& e, const std::string& name, engine::GameObject* parent,
                          const std::string& text, engine::Vec3 at, float size, engine::Layer layer, int order) {
  engine::GameObject& o = e.create(name, parent);
  o.position = at;
  o.label.emplace();
  o.label->text = text;
  o.label->size = size;
  o.label->layer = layer;
  o.label->order = order;
  o.label->color = engine::rgb(0xF4F6FF);
  return o;
}

engine::GameObject& button(engine::World& e, const std::string& name, engine::GameObject* parent,
                           const std::string& caption, engine::Vec3 at, float width, float height,
                           art::ButtonStyle style, engine::Layer layer, int order) {
  const auto img = image(e, art::images::button(width, height, style));
  engine::GameObject& o = sprite(e, name, parent, img, at, layer, order);
  // Hit areas are given as half extents from the object's centre: the 3.4 by 1.0 sign-in button
  // gets 1.7 by 0.5.
  o.hitArea = engine::Vec2{width / 2, height / 2};
  // With an empty caption the button has no label at all, so code that later writes to the label
  // must check for it first.
  if (!caption.empty()) {
    o.label.emplace();
    o.label->text = caption;
    o.label->size = 0.3f;
    o.label->bold = true;
    o.label->layer = layer;
    o.label->order = order;
    o.label->color = style == art::ButtonStyle::Gold ? engine::rgb(0x3A2600) : engine::rgb(0xFFFFFF);
  }
  o.add<PressFeedback>();
  return o;
}

engine::GameObject& iconButton(engine::World& e, const std::string& name, engine::GameObject* parent, art::Icon icon,
                               engine::Vec3 at, float diameter, art::ButtonStyle style, engine::Layer layer,
                               int order) {
  const auto bg = image(e, art::images::roundButton(diameter, style));
  engine::GameObject& o = sprite(e, name, parent, bg, at, layer, order);
  // The hit area uses the radius for both half extents, 0.45 by 0.45 for a diameter of 0.9.
  o.hitArea = engine::Vec2{diameter / 2, diameter / 2};
  const float iconSize = diameter * 0.55f;
  const auto ic = image(e, art::images::icon(icon, iconSize));
  // The icon is a child at the button's centre, one order higher so that it is drawn over the
  // disc.
  sprite(e, name + "Icon", &o, ic, {0, 0, 0}, layer, order + 1);
  o.add<PressFeedback>();
  return o;
}

engine::GameObject& panel(engine::World& e, const std::string& name, engine::GameObject* parent, engine::Vec3 at,
                          float width, float height, engine::Layer layer, int order, bool blocking) {
  const auto img = image(e, art::images::panel(width, height));
  engine::GameObject& o = sprite(e, name, parent, img, at, layer, order);
  if (blocking) o.hitArea = engine::Vec2{width / 2, height / 2};
  return o;
}

engine::GameObject& backdrop(engine::World& e, const std::string& name, engine::ImageId img) {
  engine::GameObject& o = sprite(e, name, nullptr, img, {0, 0, 0}, "Background", -100);
  o.sprite->size = {engine::kWorldWidth, engine::kWorldHeight};
  return o;
}

engine::GameObject& shade(engine::World& e, const std::string& name, engine::GameObject* parent, unsigned rgba,
                          engine::Layer layer, int order, bool blocking) {
  const auto img = image(e, art::images::solid(rgba));
  engine::GameObject& o = sprite(e, name, parent, img, {0, 0, 0}, layer, order);
  // Beyond the picture far enough that an opaque shade covers it (nothing under it is drawn).
  const float reach = 2 * engine::kCoverMargin + 0.02f;
  // The shade is centred, so half of the reach falls on each side: the cover margin plus 0.01. The
  // hit area below keeps to the world's own size.
  o.sprite->size = {engine::kWorldWidth + reach, engine::kWorldHeight + reach};
  if (blocking) o.hitArea = engine::Vec2{engine::kWorldWidth / 2, engine::kWorldHeight / 2};
  return o;
}

engine::SoundSource& clickSource(engine::World& e) {
  // Looking the object up by name is what makes the source shared: the first call creates it and
  // later calls find it. An object of that name without a sound source is passed over and a new
  // one is made.
  if (engine::GameObject* existing = e.find("clickSound"))
    if (auto* s = existing->get<engine::SoundSource>()) return *s;
  engine::GameObject& o = e.create("clickSound");
  return o.add<engine::SoundSource>(clip(e, "click", art::clickSound), 0.8f);
}

namespace {
// Shows its line for a while, then hides it; a later line starts the while again.
class HintLine : public engine::Component {
 public:
  void say(const std::string& text) {
    object().setActive(true);
    if (line) line->setText(text);
    // The earlier wait must end before a new one starts. Otherwise a line said 1.0 s after another
    // would be hidden by the old wait after only 0.6 s.
    shown_.stop();
    shown_ = start(hideLater());
  }
  engine::GameObject* line = nullptr;

 private:
  engine::Sequence hideLater() {
    // Waits in unscaled time, so the line also goes away while the game stands at speed 0.
    co_await engine::waitUnscaled(kHintLineSeconds);
    object().setActive(false);
  }
  engine::SequenceHandle shown_;
};
}  // namespace

void showHintLine(engine::World& e, const std::string& text) {
  engine::GameObject* o = e.find("hintLine");
  // An object already marked as removed counts as absent, and a fresh panel is built in its place.
  if (!o || o->removed()) {
    constexpr float kWidth = 3.6f, kHeight = 0.7f;
    o = &panel(e, "hintLine", nullptr, {0, -4.3f, 0}, kWidth, kHeight, "Overlay", 900, false);
    auto& hint = o->add<HintLine>();
    hint.line = &label(e, "hintLineText", o, text, {0, 0, 0}, 0.28f, "Overlay", 901);
  }
  // Runs for a new panel as well as a reused one, since this call is what starts the hiding wait.
  if (auto* hint = o->get<HintLine>()) hint->say(text);
}

void EaseIn::onShow() {
  left_ = kEaseSeconds;
  // Applied at once, so the panel starts at opacity 0 with its body 0.35 below rest instead of
  // showing at its old pose until the next frame.
  apply();
}

void EaseIn::onFrame(float) {
  // Once the entrance is over nothing is written any more, so opacity and body position are free
  // for other code until the next show.
  if (left_ <= 0) return;
  // Clamping at zero makes the last step land exactly on opacity 1 and the resting height, however
  // long the frame was.
  left_ = std::max(0.0f, left_ - engine().time().unscaledDeltaTime);
  apply();
}

void EaseIn::apply() {
  const float t = 1 - left_ / kEaseSeconds;
  // Fast at first, then slowing: halfway through, t = 0.5 gives 1 - 0.125 = 0.875, with the body
  // about 0.044 below rest.
  const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
  object().pose.opacity = eased;
  // Worked out from the stored resting height, not the current one, so repeated shows cannot make
  // the body drift.
  if (body) body->position.y = bodyY - kRise * (1 - eased);
}

void easeIn(engine::GameObject& root, engine::GameObject& body) {
  auto& ease = root.add<EaseIn>();
  ease.body = &body;
  // The resting height is read here once, so the body must already be in its final place when this
  // is called. A later move in y is overwritten at the next show.
  ease.bodyY = body.position.y;
  root.fadeOutSeconds = kFadeOutSeconds;
}

namespace {
// Fades the cover out and hides it.
class SceneFade : public engine::Component {
 public:
  void onFrame(float) override {
    left_ = std::max(0.0f, left_ - engine().time().unscaledDeltaTime);
    const float t = 1 - left_ / EaseIn::kEaseSeconds;
    // The cover's opacity falls as the cube of the time left: 1 at the start, 0.125 halfway, 0 at
    // the end.
    object().pose.opacity = (1 - t) * (1 - t) * (1 - t);
    if (left_ <= 0) object().setActive(false);
  }

 private:
  float left_ = EaseIn::kEaseSeconds;
};
}  // namespace

void addSceneFade(engine::World& e) {
  // The low byte is the alpha, set to full so the cover starts opaque. Its order of 30000 puts it
  // above the hint line, which uses 900 and 901 on the same layer.
  engine::GameObject& cover = shade(e, "sceneFade", nullptr, 0x05081200 | 0xFF, "Overlay", 30000, false);
  cover.add<SceneFade>();
}

void ShownWithText::onFrame(float) {
  auto& sprite = object().sprite;
  if (!sprite) return;
  const bool says = text && text->activeInHierarchy() && text->label && !text->label->text.empty();
  // Hides through alpha and leaves the object active, so this check keeps running and can bring
  // the sprite back when the text returns. Any other alpha set on the sprite is overwritten here.
  sprite->tint.a = says ? 1.0f : 0.0f;
}

void PressFeedback::onTap() {
  left_ = 0.1f;
  // The scale is set outright, not multiplied, and goes back to 1, so a button using this must
  // rest at scale 1. A second tap during the shrink just restarts the tenth of a second.
  object().pose.scale = 0.95f;
}

void PressFeedback::onFrame(float) {
  if (left_ <= 0) return;
  // Real time: a tap that stops the game (sign-in hands the player to the browser at speed 0)
  // must not leave its button looking held down.
  left_ -= engine().time().unscaledDeltaTime;
  if (left_ <= 0) object().pose.scale = 1;
}

}  // namespace scenes::ui
