// The engine: one scene of objects, the frame loop, time, random, input, contacts and sequences.
// The game's components and scene builders see it as a World (world.h); this is the whole of it,
// for whoever runs it (the app's loops, tests, benchmarks).
//
// Frame order: input (taps, drags) -> answers from other threads (the answer queue is drained
// here, and the sequences awaiting them resume) -> onStart of new components -> onFrame ->
// sequences that are due -> contacts -> removals and a pending scene load. Drawing reads
// drawList() afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/engine/answers.h"
#include "platform/engine/audio.h"
#include "platform/engine/draw_list.h"
#include "platform/engine/game_object.h"
#include "platform/engine/images.h"
#include "platform/engine/random.h"
#include "platform/engine/sequence.h"
#include "platform/engine/world.h"
#include "platform/log.h"
#include "platform/store/store.h"

namespace engine {

// The outside world the engine hands to components; none of it is owned here.
struct Services {
  platform::KeyValueStore* store = nullptr;
  platform::Clock* clock = nullptr;
  platform::Log* log = nullptr;
  AudioBackend* audio = nullptr;
};

class Engine;
using SceneBuilder = std::function<void(Engine&)>;

class Engine final : public World {
 public:
  Engine(Services services, std::uint64_t seed);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // Scenes.
  void registerScene(const std::string& name, SceneBuilder builder);
  bool hasScene(const std::string& name) const override { return builders_.count(name) > 0; }
  void loadScene(const std::string& name) override;
  // Loads at once (launch, tests); never from a frame call or a sequence, whose component it
  // would destroy under it.
  void loadSceneNow(const std::string& name);
  const std::string& sceneName() const override { return sceneName_; }
  void setTitle(std::string title) override { title_ = std::move(title); }
  const std::string& title() const { return title_; }
  static constexpr const char* kAppName = "hexspin";

  // Objects of the current scene (world.h says what each does).
  GameObject& create(std::string name, GameObject* parent = nullptr) override;
  GameObject& spawn(const GameObject& original, Vec3 worldPosition, GameObject* parent = nullptr) override;
  void remove(GameObject& object) override;
  GameObject* find(const std::string& name) const override;
  std::vector<GameObject*> objects() const override;

  // One frame of dt seconds (unscaled).
  void frame(float dt);

  // Input in reference screen pixels; applied in the next frame's input phase.
  void pointerDown(Vec2 at);
  void pointerMove(Vec2 at);
  void pointerUp(Vec2 at);
  // A key press by SDL's key name ("Escape", "Return", "Q"), applied in the next frame's input
  // phase in order with the pointer. The game's key handler says what it does: mostly a tap on a
  // shown button through tapAt, so a key meets the same hit test and the same locks as a finger.
  void keyDown(const std::string& name);
  using KeyHandler = std::function<void(Engine&, const std::string& key)>;
  void setKeyHandler(KeyHandler handler) { keyHandler_ = std::move(handler); }
  // Presses and lets go at a screen point now: whatever is topmost there gets the tap. A finger
  // held down meanwhile keeps its press.
  void tapAt(Vec2 at);
  // The topmost shown object with a tap area at a screen point.
  GameObject* hitTest(Vec2 at, bool draggableOnly = false) const;
  Vec2 screenCenter(const GameObject& object) const override;

  SequenceHandle startSequence(Component& starter, Sequence sequence) override;
  // Real seconds until the earliest waiting sequence is due (nullopt: none waits on a clock that
  // moves; game-time waits do not move while the time scale is 0).
  std::optional<double> nextDueIn() const;
  int runningSequences() const { return static_cast<int>(roots_.size()); }

  const std::shared_ptr<AnswerQueue>& answers() const override { return answers_; }

  // What the frame shows, and whether it differs from the list last taken.
  DrawList drawList() const;
  bool takeDrawList(DrawList& out);

  Time& time() override { return time_; }
  const Time& time() const override { return time_; }
  Random& random() override { return random_; }
  ImageBank& images() override { return images_; }
  SoundBank& sounds() override { return sounds_; }
  ClipId clip(const std::string& name, const std::function<Pcm()>& make) override;
  platform::KeyValueStore& store() const override { return *services_.store; }
  platform::Clock& clock() const override { return *services_.clock; }
  platform::Log& log() const override { return *services_.log; }
  AudioBackend& audio() const override { return *services_.audio; }

  // The printers scenes add ("print board").
  void addPrinter(const std::string& what, Printer printer) override { printers_[what] = std::move(printer); }
  const Printer* printer(const std::string& what) const;

 private:
  friend struct WaitSeconds;
  friend struct WaitUnscaled;
  friend struct NextFrame;
  friend class GameObject;
  friend class SequenceHandle;
  friend void detail::resumeAwaiting(Sequence::Handle h);
  friend void detail::endAwaiting(Sequence::Handle h);
  enum class WaitClock { Game, Real, Frame };
  struct Waiting {
    std::coroutine_handle<> handle;
    std::uint64_t root;
    WaitClock clock;
    double resumeAt;  // game or real time; unused for Frame
    std::uint64_t frame;
  };
  struct Root {
    Sequence sequence;
    bool stopped = false;  // stopped while it ran; destroyed when it next suspends
  };
  struct PointerEvent {
    enum class Kind { Down, Move, Up, Key } kind;
    Vec2 at;
    std::string key;
  };

  void schedule(std::coroutine_handle<> h, std::uint64_t root, WaitClock clock, double seconds);
  // Resumes a suspended frame of a started sequence, unless that sequence has ended.
  void resumeRoot(std::uint64_t root, std::coroutine_handle<> h);
  void stopRoot(std::uint64_t root);
  void dropRoot(std::uint64_t root);
  void finishRootIfDone(std::uint64_t root);
  void runInput();
  void handlePointer(const PointerEvent& e);
  void runAnswers();
  void runDueSequences();
  void runContacts();
  void flushRemovals();
  // Removes these objects and everything under them, with every sequence their components own.
  void destroyObjects(const std::vector<GameObject*>& roots);
  void applySceneLoad(const std::string& name);
  std::unique_ptr<GameObject> cloneTree(const GameObject& original, GameObject* parent);
  std::uint64_t drawKey(const GameObject& o) const;
  struct KeyedItem {
    std::uint64_t key;  // layer, order, serial
    int sub;            // image, then text
    DrawItem item;
  };
  void appendItems(const GameObject& o, std::vector<KeyedItem>& items) const;
  // An object's image (sub 0) or text (sub 1) as drawn now; none when it draws nothing.
  std::optional<DrawItem> itemOf(const GameObject& o, int sub) const;
  // What the frame may draw, back to front, placed in the order before anything is drawn: an
  // object's image or text, or a ghost's item (faded now, in `faded`).
  struct Pending {
    std::uint64_t key;
    int sub;
    const GameObject* object;  // null for a ghost's item
    int faded;                 // its index in `faded`
  };
  std::vector<Pending> pendingItems(std::vector<DrawItem>& faded) const;
  // Whether the item is an opaque image drawn fully opaque over the whole picture, so nothing
  // under it shows.
  bool covers(const DrawItem& item) const;
  // The images the first frame of a scene just built shows, from the top down to the first
  // cover; drawing them is left to the caller.
  std::vector<ImageId> firstFrameImages() const;
  // The picture a hidden object with fadeOutSeconds leaves: drawn fading, under no taps.
  struct Ghost {
    std::uint64_t serial;
    double since;  // real seconds
    float seconds;
    std::vector<KeyedItem> items;
  };
  void leaveGhost(const GameObject& o);
  void dropGhost(const GameObject& o);

  Services services_;
  Time time_;
  Random random_;
  ImageBank images_;
  SoundBank sounds_;
  std::map<std::string, SceneBuilder> builders_;
  std::string sceneName_;
  std::string pendingScene_;
  bool building_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::uint64_t nextSerial_ = 1;
  std::vector<GameObject*> removals_;
  std::unordered_map<std::uint64_t, Root> roots_;
  std::vector<std::uint64_t> runningRoots_;  // started sequences resumed at this moment, innermost last
  std::uint64_t nextRoot_ = 1;
  std::shared_ptr<AnswerQueue> answers_ = std::make_shared<AnswerQueue>();
  std::vector<Waiting> waiting_;
  std::vector<PointerEvent> pointer_;
  std::optional<Vec2> pressAt_;
  GameObject* pressTarget_ = nullptr;
  GameObject* dragTarget_ = nullptr;
  bool dragging_ = false;
  std::set<std::pair<std::uint64_t, std::uint64_t>> touching_;
  std::vector<Ghost> ghosts_;
  DrawList lastDrawn_;
  bool drawnOnce_ = false;
  std::map<std::string, Printer> printers_;
  KeyHandler keyHandler_;
  std::string title_ = kAppName;
};

}  // namespace engine
