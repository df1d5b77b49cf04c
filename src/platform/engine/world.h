// The engine as the game sees it: what a component or a scene's builder may ask of it (objects,
// scene loads, time, random, images and sounds, the store, the clock, the log, the answer queue).
// Only Engine (engine.h) is one; the loop that drives it, input, drawing and the machinery of
// frames and sequences stay behind it, so a change there rebuilds none of the game's components.
// This header names the engine's parts without their definitions: include the part you use
// (random.h, images.h, answers.h, platform/log.h, platform/store/store.h...).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ids.h"
#include "platform/engine/math.h"

namespace platform {
class Clock;
class KeyValueStore;
class Log;
}  // namespace platform

namespace engine {

class AnswerQueue;
class AudioBackend;
class Component;
class GameObject;
class ImageBank;
class Random;
class Sequence;
class SequenceHandle;
class SoundBank;
struct Pcm;

struct Time {
  float deltaTime = 0;  // scaled seconds of this frame
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  double time = 0;      // scaled seconds since start
  double realtime = 0;  // unscaled seconds since start
  std::uint64_t frameCount = 0;
};

class World {
 public:
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Scenes.
  virtual bool hasScene(const std::string& name) const = 0;
  // Single-mode load at the end of the current frame: every object goes except those kept.
  virtual void loadScene(const std::string& name) = 0;
  virtual const std::string& sceneName() const = 0;
  // What the screen shows, for the window's title; a scene's builder sets it (a load resets it
  // to the app's name).
  virtual void setTitle(std::string title) = 0;

  // Objects of the current scene.
  virtual GameObject& create(std::string name, GameObject* parent = nullptr) = 0;
  // A copy of a template object with its children and components, placed at a world position.
  // Spawned objects are live at once: a shown copy's onCreate and onShow run before spawn returns,
  // its onStart in the next frame's start phase.
  virtual GameObject& spawn(const GameObject& original, Vec3 worldPosition, GameObject* parent = nullptr) = 0;
  // Removed at the end of the frame, with its children and sequences.
  virtual void remove(GameObject& object) = 0;
  // By name, shown objects first.
  virtual GameObject* find(const std::string& name) const = 0;
  virtual std::vector<GameObject*> objects() const = 0;
  // Where an object's centre is on the screen, in reference screen pixels.
  virtual Vec2 screenCenter(const GameObject& object) const = 0;

  // Sequences. Component::start is the way in: it names the starter, which owns a sequence that
  // is no component's member.
  virtual SequenceHandle startSequence(Component& starter, Sequence sequence) = 0;

  // Where other threads hand work and answers to the main loop (see answers.h); drained in the
  // answers phase of each frame. Producers keep the pointer, so it may outlive the engine.
  virtual const std::shared_ptr<AnswerQueue>& answers() const = 0;

  virtual Time& time() = 0;
  virtual const Time& time() const = 0;
  virtual Random& random() = 0;
  virtual ImageBank& images() = 0;
  virtual SoundBank& sounds() = 0;
  virtual ClipId clip(const std::string& name, const std::function<Pcm()>& make) = 0;
  virtual platform::KeyValueStore& store() const = 0;
  virtual platform::Clock& clock() const = 0;
  virtual platform::Log& log() const = 0;
  virtual AudioBackend& audio() const = 0;

  // Scene-specific script commands ("print board"): name -> printer of one line.
  using Printer = std::function<std::string()>;
  virtual void addPrinter(const std::string& what, Printer printer) = 0;

 protected:
  World() = default;
  ~World() = default;
};

}  // namespace engine
