// Scene objects: position, scale, tag, visibility and a parent; an optional sprite and text label.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ids.h"
#include "platform/engine/layer.h"
#include "platform/engine/math.h"

namespace engine {

struct Sprite {
  ImageId image;
  Layer layer = Layer::Default;
  int order = 0;
  bool flipX = false;  // mirrored left to right
  Color tint;          // multiplies the image; alpha is the opacity
  Vec2 size;           // world units; 0 takes the image's own size at 128 px a unit
};

enum class Align { Left, Center, Right };

struct Label {
  std::string text;
  Color color;
  float size = 0.3f;  // height of a line in world units
  Align align = Align::Center;
  float wrapWidth = 0;  // world units; 0 = no wrapping ("\n" always breaks)
  bool bold = false;
  bool shadow = true;
  Layer layer = Layer::UI;
  int order = 0;
};

// What an animator state does to its object at the moment: composed with the object's own
// transform when drawn, so animation never fights the game over positions.
struct Pose {
  Vec3 offset;
  float scale = 1;
  float rotation = 0;  // degrees, anticlockwise
  float opacity = 1;
  friend bool operator==(const Pose&, const Pose&) = default;
};

class GameObject {
 public:
  GameObject(Engine& engine, std::string name, std::uint64_t serial);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag;
  Vec3 position;  // relative to the parent
  Vec3 scale{1, 1, 1};
  float rotation = 0;  // degrees, anticlockwise
  std::optional<Sprite> sprite;
  std::optional<Label> label;
  Pose pose;
  // Half extents in world units (scaled with the object) of the area that takes taps.
  std::optional<Vec2> hitArea;
  bool draggable = false;  // drags that start on this object go to it
  // Half extents of the area that makes contacts with other contact areas.
  std::optional<Vec2> contactArea;
  bool keepOnLoad = false;  // survives scene loads
  // Real seconds its picture takes to fade once it hides (0: gone at once). It is hidden for
  // everything else at once: no taps, no frames, not shown.
  float fadeOutSeconds = 0;

  World& engine() const;
  std::uint64_t serial() const { return serial_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  void setParent(GameObject* parent);

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Hiding a parent hides its children; showing runs onCreate (first time) and onShow.
  void setActive(bool active);
  bool removed() const { return removed_; }

  Vec3 worldPosition() const;
  void setWorldPosition(const Vec3& p);
  Vec3 worldScale() const;

  // Convenience for labels and sprites.
  void setText(std::string text);
  const std::string& text() const;
  void setImage(ImageId image);
  void setLayer(Layer layer);
  std::optional<Layer> layer() const;  // none without a sprite or label

  template <typename T, typename... Args>
  T& add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "add<T>: T must derive from engine::Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <typename T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  void attach(std::unique_ptr<Component> c);
  void activate();  // onCreate/onShow for this object and its active children

  Engine* engine_;
  std::uint64_t serial_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool removed_ = false;
  bool live_ = false;  // the scene is built and this object has been through activation
};

}  // namespace engine
