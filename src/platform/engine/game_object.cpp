// Scene objects: hierarchy, visibility and the activation calls of their components.
#include "platform/engine/game_object.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/engine.h"

namespace engine {

// Keeps the tree of scene objects and turns changes of visibility into calls on their components.
// Until its first activation an object only records what setActive and attach are told; after
// that, becoming shown, or gaining a component while shown, leads to onCreate once and then
// onShow. World positions and scales are worked out up the chain of parents on each call.
World& Component::engine() const { return object_->engine(); }

SequenceHandle Component::start(Sequence sequence) {
  return object_->engine().startSequence(*this, std::move(sequence));
}

GameObject::GameObject(Engine& engine, std::string n, std::uint64_t serial)
    : name(std::move(n)), engine_(&engine), serial_(serial) {}

GameObject::~GameObject() = default;

World& GameObject::engine() const { return *engine_; }

// Keeps parent_ and both children_ lists in step. The relative position stays, so the world
// position may change. The new parent must not lie below this object, or the upward walks would
// never end.
void GameObject::setParent(GameObject* parent) {
  if (parent_ == parent) return;
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (active_ == active) return;
  const bool wasShown = activeInHierarchy();
  // The values differ and wasShown needs active_ to be true, so this is a hide, caught before the
  // flag flips.
  if (live_ && wasShown && fadeOutSeconds > 0) engine_->leaveGhost(*this);
  active_ = active;
  if (live_ && fadeOutSeconds > 0 && active) engine_->dropGhost(*this);
  if (live_ && !wasShown && activeInHierarchy()) activate();
}

void GameObject::activate() {
  live_ = true;
  // Components may be added while the earlier ones run; index, don't iterate.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.created_) {
      // Set before the call, so an activation started inside onCreate does not create the
      // component twice.
      c.created_ = true;
      c.onCreate();
    }
    if (!activeInHierarchy()) return;  // onCreate may hide its own object
    c.onShow();
  }
  // A copy, since a component's call may add or move children and change the list being walked.
  const auto kids = children_;
  for (GameObject* child : kids)
    if (child->active_ && activeInHierarchy()) child->activate();
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  components_.push_back(std::move(c));
  Component& added = *components_.back();
  if (live_ && activeInHierarchy()) {
    added.created_ = true;
    added.onCreate();
    if (activeInHierarchy()) added.onShow();
  }
}

Vec3 GameObject::worldScale() const {
  Vec3 s = scale;
  for (const GameObject* p = parent_; p; p = p->parent_) s = {s.x * p->scale.x, s.y * p->scale.y, s.z * p->scale.z};
  return s;
}

Vec3 GameObject::worldPosition() const {
  if (!parent_) return position;
  const Vec3 ps = parent_->worldScale();
  const Vec3 pp = parent_->worldPosition();
  // A child at x 2 under a parent at x 10 with scale 3 comes out at 10 + 2 * 3 = 16.
  return {pp.x + position.x * ps.x, pp.y + position.y * ps.y, pp.z + position.z * ps.z};
}

void GameObject::setWorldPosition(const Vec3& p) {
  if (!parent_) {
    position = p;
    return;
  }
  const Vec3 ps = parent_->worldScale();
  const Vec3 pp = parent_->worldPosition();
  // A parent axis scaled to 0 has no inverse; 0 keeps infinities out of the position.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  position = {div(p.x - pp.x, ps.x), div(p.y - pp.y, ps.y), div(p.z - pp.z, ps.z)};
}

void GameObject::setText(std::string text) {
  if (!label) label.emplace();
  label->text = std::move(text);
}

const std::string& GameObject::text() const {
  // Static, so the returned reference outlives the call when there is no label.
  static const std::string empty;
  return label ? label->text : empty;
}

void GameObject::setImage(ImageId image) {
  if (!sprite) sprite.emplace();
  sprite->image = image;
}

void GameObject::setLayer(Layer layer) {
  if (sprite) sprite->layer = layer;
  if (label) label->layer = layer;
}

std::optional<Layer> GameObject::layer() const {
  if (sprite) return sprite->layer;
  if (label) return label->layer;
  return std::nullopt;
}

}  // namespace engine
