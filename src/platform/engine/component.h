// Components: small classes on scene objects that the engine calls, in the game's own words.
#pragma once

#include <memory>

#include "platform/engine/math.h"
#include "platform/engine/sequence.h"

namespace engine {

class Engine;
class GameObject;
class World;

// Press and current pointer position of a drag, in screen pixels of the 720x1280 reference
// screen (origin top-left, y down), whatever the window's real size.
struct Drag {
  Vec2 press;
  Vec2 current;
};

class Component {
 public:
  virtual ~Component() = default;

  // The object first becomes active: at scene load, or the first time a hidden object is shown.
  virtual void onCreate() {}
  // The object becomes active (each time it is shown, and once after onCreate).
  virtual void onShow() {}
  // Before the component's first frame.
  virtual void onStart() {}
  virtual void onFrame(float /*dt*/) {}
  virtual void onTap() {}
  virtual void onDrag(const Drag&) {}
  virtual void onDragEnd(const Drag&) {}
  // The object's contact area began to touch another's.
  virtual void onContact(GameObject& /*other*/) {}

  GameObject& object() const { return *object_; }
  // The engine as the game sees it (world.h).
  World& engine() const;
  // Starts a sequence: it runs now up to its first wait. It belongs to the component it is a
  // member of (this one, if it is no component's member) and ends when that component's object
  // is removed, or when the handle stops it.
  SequenceHandle start(Sequence sequence);

  // Copy for spawning a template; components that can be spawned derive from Cloneable.
  virtual std::unique_ptr<Component> clone() const { return nullptr; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* object_ = nullptr;
  bool created_ = false;
  bool started_ = false;
};

template <typename Derived>
class Cloneable : public Component {
 public:
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
