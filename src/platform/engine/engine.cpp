// The frame loop, scene loading, input dispatch, contacts and the sequence scheduler.
#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

namespace engine {

namespace {
// Waits count as due within a microsecond of their time, so that float frame times that add up
// to a whole second a hair short still resume on that frame.
constexpr double kDueSlack = 1e-6;
// Measured on the 720x1280 reference screen and compared squared and strictly: a move of (6, 8) is
// exactly 10 pixels and still a tap, while (8, 8) gives 128 > 100 and begins a drag.
constexpr float kDragStartPixels = 10.0f;
}  // namespace

// The handle is the innermost frame, the one to resume; the root id names the whole started
// sequence, by which the engine later tells whether it still exists. This wait counts on scaled
// game time, so it stands still while timeScale is 0.
void WaitSeconds::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.engine->schedule(h, p.root, Engine::WaitClock::Game, seconds);
}

void WaitUnscaled::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.engine->schedule(h, p.root, Engine::WaitClock::Real, seconds);
}

// The 0 seconds play no part: a frame wait is judged by the frame number that schedule() records.
void NextFrame::await_suspend(Sequence::Handle h) const {
  auto& p = h.promise();
  p.engine->schedule(h, p.root, Engine::WaitClock::Frame, 0);
}

void SequenceHandle::stop() {
  // Ids are not reused, so stopping a sequence that has already ended finds nothing and does no
  // harm to a newer one.
  if (engine_) engine_->stopRoot(root_);
}

bool SequenceHandle::running() const {
  if (!engine_) return false;
  auto it = engine_->roots_.find(root_);
  // A sequence stopped while it is on the call stack stays in the table until control returns, yet
  // already counts as not running.
  return it != engine_->roots_.end() && !it->second.stopped;
}

void detail::resumeCaller(std::coroutine_handle<> h) { h.resume(); }

// Goes through resumeRoot rather than resuming the frame directly, so that the sequence is marked
// as running and is dropped if this was its last step.
void detail::resumeAwaiting(Sequence::Handle h) {
  auto& p = h.promise();
  if (p.engine) p.engine->resumeRoot(p.root, h);
}

// Ends the whole started sequence, not just the frame that awaited: the frames awaiting that one
// could not go on without its result.
void detail::endAwaiting(Sequence::Handle h) {
  auto& p = h.promise();
  if (p.engine) p.engine->stopRoot(p.root);
}

Engine::Engine(Services services, std::uint64_t seed) : services_(services), random_(seed) {}

Engine::~Engine() {
  // Promises share the queue and may outlive the engine. setWake takes the queue's lock, so once
  // it returns no posting thread is still inside the callback.
  answers_->setWake(nullptr);
  // Out of the table before the frames go: their locals' destructors may stop sequences.
  auto roots = std::move(roots_);
  // A moved-from container is only sure to be valid, not empty; clearing it makes stopRoot find
  // nothing when a destructor calls it.
  roots_.clear();
  // These entries hold handles into the frames destroyed next.
  waiting_.clear();
  roots.clear();
  // Children first, so that no component outlives the objects it points at for long.
  while (!objects_.empty()) objects_.pop_back();
}

void Engine::registerScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

// Only notes the name; frame() does the load as its last step, when no component or sequence of
// that frame is still running. Of several requests in one frame the last wins.
void Engine::loadScene(const std::string& name) { pendingScene_ = name; }

// Destroys the leaving objects before it returns, so the caller must not go on using them.
void Engine::loadSceneNow(const std::string& name) { applySceneLoad(name); }

GameObject& Engine::create(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextSerial_++));
  // The table holds pointers, so this reference stays good when the table grows.
  GameObject& o = *objects_.back();
  o.setParent(parent);
  // During a scene build the object stays out of the frame loop; applySceneLoad makes all the new
  // objects live together.
  if (!building_) o.live_ = true;
  return o;
}

// Copies one object without its children; spawn() walks the tree. The result is already linked to
// its parent but is not yet in the object table.
std::unique_ptr<GameObject> Engine::cloneTree(const GameObject& src, GameObject* parent) {
  auto o = std::make_unique<GameObject>(*this, src.name, nextSerial_++);
  o->tag = src.tag;
  o->position = src.position;
  o->scale = src.scale;
  o->rotation = src.rotation;
  o->sprite = src.sprite;
  o->label = src.label;
  o->pose = src.pose;
  o->hitArea = src.hitArea;
  o->draggable = src.draggable;
  o->contactArea = src.contactArea;
  o->active_ = src.active_;
  o->setParent(parent);
  for (auto& c : src.components_) {
    // The base clone() returns null, and stopping here is preferred to spawning an object that
    // lacks one of its behaviours.
    auto copy = c->clone();
    if (!copy) {
      std::fprintf(stderr, "spawn: a component of '%s' cannot be copied; derive it from engine::Cloneable\n",
                   src.name.c_str());
      std::abort();
    }
    // The copy constructor also copied the flags and owner of the source. Resetting them lets the
    // copy have its own onCreate and onStart, and makes object() return the new object.
    copy->created_ = false;
    copy->started_ = false;
    copy->object_ = o.get();
    o->components_.push_back(std::move(copy));
  }
  return o;
}

GameObject& Engine::spawn(const GameObject& original, Vec3 worldPosition, GameObject* parent) {
  // Copy the tree first, then hand it to the scene, so the copies of children follow their root.
  std::vector<std::unique_ptr<GameObject>> made;
  // A std::function because the lambda calls itself. Parents are made before their children, so
  // each copy has its new parent to attach to and gets a higher serial than it.
  std::function<GameObject*(const GameObject&, GameObject*)> copy = [&](const GameObject& src, GameObject* p) {
    made.push_back(cloneTree(src, p));
    GameObject* o = made.back().get();
    for (GameObject* child : src.children_) copy(*child, o);
    return o;
  };
  GameObject* root = copy(original, parent);
  for (auto& m : made) objects_.push_back(std::move(m));
  // The original may be a hidden template; the root of the copy is shown regardless, while its
  // children keep their own active state.
  root->active_ = true;
  // Set after the parent is known, since a world position depends on it.
  root->setWorldPosition(worldPosition);
  std::vector<GameObject*> tree{root};
  // The list grows while it is walked, so it is indexed rather than iterated.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    tree[i]->live_ = !building_;
    for (GameObject* c : tree[i]->children_) tree.push_back(c);
  }
  // In a scene build applySceneLoad does the activation later; under a hidden parent the copy is
  // not activated here.
  if (!building_ && root->activeInHierarchy()) root->activate();
  return *root;
}

// Marks the whole tree at once, so the loops skip it from now on, but leaves the memory to
// flushRemovals: references held by code still running in this frame stay usable.
void Engine::remove(GameObject& object) {
  if (object.removed_) return;
  std::vector<GameObject*> tree{&object};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    tree[i]->removed_ = true;
    for (GameObject* c : tree[i]->children_) tree.push_back(c);
  }
  // A child removed before its parent is queued as well as the parent; destroyObjects counts it
  // once.
  removals_.push_back(&object);
}

// A shown object wins over a hidden one of the same name; within each group the earliest in the
// table is returned, and null when there is none.
GameObject* Engine::find(const std::string& name) const {
  GameObject* hidden = nullptr;
  for (auto& o : objects_) {
    if (o->removed_ || o->name != name) continue;
    if (o->activeInHierarchy()) return o.get();
    if (!hidden) hidden = o.get();
  }
  return hidden;
}

// Includes hidden objects and those marked removed but not yet destroyed.
std::vector<GameObject*> Engine::objects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_) out.push_back(o.get());
  return out;
}

void Engine::frame(float dt) {
  time_.unscaledDeltaTime = dt;
  // With timeScale 0.5 a dt of 0.02 moves game time by 0.01 and real time by 0.02; with 0 game
  // time stands still and real time goes on.
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.realtime += dt;
  // Counted up before sequences run, so a NextFrame wait made in the previous frame is due in this
  // one.
  ++time_.frameCount;
  // Ghosts age in real time, so they fade out even while the game is paused.
  std::erase_if(ghosts_, [&](const Ghost& g) { return time_.realtime - g.since >= g.seconds; });
  if (services_.audio) services_.audio->update(dt);

  // Input and answers come before the components, so onStart and onFrame already see their effects
  // in the same frame.
  runInput();
  runAnswers();
  images_.takeDrawnAhead();

  // Fixed before both passes, so objects created by a component during them wait for the next
  // frame. The second bound in the loops covers a table that shrinks meanwhile.
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (o->removed_ || !o->live_ || !o->activeInHierarchy()) continue;
    // Indexed with the size read again each time, because a callback may add components and move
    // the array.
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component& c = *o->components_[k];
      if (c.created_ && !c.started_) {
        c.started_ = true;
        c.onStart();
      }
    }
  }
  // A separate pass, so that the onStart calls of this frame are over before the first onFrame.
  for (std::size_t i = 0; i < count && i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (o->removed_ || !o->live_ || !o->activeInHierarchy()) continue;
    for (std::size_t k = 0; k < o->components_.size(); ++k) {
      Component& c = *o->components_[k];
      // A component that appeared after the first pass is not started yet and waits for the next
      // frame.
      if (c.started_) c.onFrame(time_.deltaTime);
    }
  }

  // Contacts follow the sequences so that they see the positions those have set, and removals come
  // last so that what a contact handler removes goes in this frame.
  runDueSequences();
  runContacts();
  flushRemovals();
  if (!pendingScene_.empty()) {
    // A copy, because applySceneLoad takes a reference and clears pendingScene_ first; passing the
    // member itself would leave it looking up an empty name.
    const std::string next = pendingScene_;
    applySceneLoad(next);
  }
}

// ---- input ----

void Engine::pointerDown(Vec2 at) { pointer_.push_back({PointerEvent::Kind::Down, at, {}}); }
void Engine::pointerMove(Vec2 at) { pointer_.push_back({PointerEvent::Kind::Move, at, {}}); }
void Engine::pointerUp(Vec2 at) { pointer_.push_back({PointerEvent::Kind::Up, at, {}}); }
// Keys share the queue with pointer events, so the two kinds are handled in the order they came.
void Engine::keyDown(const std::string& name) { pointer_.push_back({PointerEvent::Kind::Key, {}, name}); }

// Acts at once, without the event queue. Press and release fall on the same point, so no drag can
// begin. The state of a real press is put aside and restored, so a gesture under way carries on.
void Engine::tapAt(Vec2 at) {
  const auto pressAt = pressAt_;
  GameObject *press = pressTarget_, *drag = dragTarget_;
  const bool dragging = dragging_;
  handlePointer({PointerEvent::Kind::Down, at, {}});
  handlePointer({PointerEvent::Kind::Up, at, {}});
  pressAt_ = pressAt;
  pressTarget_ = press;
  dragTarget_ = drag;
  dragging_ = dragging;
}

// Sorts as one number: layer in the top 8 bits, then 16 bits of order, then 40 of serial, so among
// equals the later object is on top. Order is shifted to be unsigned: -1 becomes 32767 and 0
// becomes 32768; 40000 is held at 32767 before the shift.
std::uint64_t Engine::drawKey(const GameObject& o) const {
  Layer layer = Layer::UI;  // an object with neither sorts with the interface
  int order = 0;
  if (o.sprite) {
    layer = o.sprite->layer;
    order = o.sprite->order;
  } else if (o.label) {
    layer = o.label->layer;
    order = o.label->order;
  }
  const std::uint64_t li = static_cast<std::uint64_t>(layer.index());
  const std::uint64_t ord = static_cast<std::uint64_t>(std::clamp(order, -32768, 32767) + 32768);
  return (li << 56) | (ord << 40) | (o.serial_ & ((1ull << 40) - 1));
}

// Returns the topmost object under the point by the drawing key, or null. Rotation is not taken
// into account.
GameObject* Engine::hitTest(Vec2 at, bool draggableOnly) const {
  const Vec3 w = screenToWorld(at);
  GameObject* best = nullptr;
  std::uint64_t bestKey = 0;
  for (auto& up : objects_) {
    GameObject& o = *up;
    if (o.removed_ || !o.hitArea || !o.activeInHierarchy()) continue;
    // Objects that cannot be dragged are passed over, so a drag can take hold of something that
    // lies under a button.
    if (draggableOnly && !o.draggable) continue;
    const Vec3 c = o.worldPosition() + o.pose.offset;
    const Vec3 s = o.worldScale();
    // The area holds half sizes: 0.5 at world scale 2 and pose scale 1 reaches 1 unit to each
    // side. abs() keeps a mirrored object's area positive.
    const float hx = o.hitArea->x * std::abs(s.x) * o.pose.scale;
    const float hy = o.hitArea->y * std::abs(s.y) * o.pose.scale;
    if (w.x < c.x - hx || w.x > c.x + hx || w.y < c.y - hy || w.y > c.y + hy) continue;
    const std::uint64_t key = drawKey(o);
    if (!best || key > bestKey) {
      best = &o;
      bestKey = key;
    }
  }
  return best;
}

Vec2 Engine::screenCenter(const GameObject& object) const {
  return worldToScreen(object.worldPosition() + object.pose.offset);
}

void Engine::runInput() {
  // Taken out first, so input queued by a handler waits for the next frame instead of growing the
  // list being walked.
  auto events = std::move(pointer_);
  pointer_.clear();
  for (const PointerEvent& e : events) {
    if (e.kind != PointerEvent::Kind::Key)
      handlePointer(e);
    else if (keyHandler_)
      keyHandler_(*this, e.key);
  }
}

void Engine::handlePointer(const PointerEvent& e) {
  switch (e.kind) {
    case PointerEvent::Kind::Key:
      break;
    case PointerEvent::Kind::Down:
      pressAt_ = e.at;
      // Both targets are settled at the press and may differ; only on release or movement is it
      // known which one is meant.
      pressTarget_ = hitTest(e.at);
      dragTarget_ = hitTest(e.at, true);
      dragging_ = false;
      break;
    case PointerEvent::Kind::Move: {
      if (!pressAt_) break;
      const float dx = e.at.x - pressAt_->x, dy = e.at.y - pressAt_->y;
      // Once set it holds until release, so coming back to the press point does not turn the
      // gesture into a tap. It is set even with nothing to drag, which keeps a swipe over a button
      // from tapping it.
      if (!dragging_ && dx * dx + dy * dy > kDragStartPixels * kDragStartPixels) dragging_ = true;
      if (dragging_ && dragTarget_ && !dragTarget_->removed_) {
        const Drag d{*pressAt_, e.at};
        for (std::size_t k = 0; k < dragTarget_->components_.size(); ++k) dragTarget_->components_[k]->onDrag(d);
      }
      break;
    }
    case PointerEvent::Kind::Up: {
      // A release without a press does nothing, for instance after a scene load has cleared the
      // press.
      if (!pressAt_) break;
      const Drag d{*pressAt_, e.at};
      if (dragging_) {
        if (dragTarget_ && !dragTarget_->removed_)
          for (std::size_t k = 0; k < dragTarget_->components_.size(); ++k) dragTarget_->components_[k]->onDragEnd(d);
      } else if (pressTarget_ && !pressTarget_->removed_ && pressTarget_->activeInHierarchy()) {
        GameObject* target = pressTarget_;
        for (std::size_t k = 0; k < target->components_.size(); ++k) {
          // An earlier component's onTap may have hidden or removed the object; the remaining ones
          // are then not called.
          if (target->removed_ || !target->activeInHierarchy()) break;
          target->components_[k]->onTap();
        }
      }
      pressAt_.reset();
      pressTarget_ = dragTarget_ = nullptr;
      dragging_ = false;
      break;
    }
  }
}

// ---- sequences ----

SequenceHandle Engine::startSequence(Component& starter, Sequence sequence) {
  // An empty or finished sequence gives a blank handle.
  if (!sequence.h_ || sequence.h_.done()) return {};
  const std::uint64_t id = nextRoot_++;
  auto h = sequence.h_;
  // Set before the first resume, because the waits read the engine and the root id from the
  // promise.
  h.promise().engine = this;
  h.promise().root = id;
  // An owner already in the promise is kept, so the sequence's life follows that component and not
  // the one that started it.
  if (!h.promise().owner) h.promise().owner = &starter;
  // In the table before it runs: resumeRoot looks it up there, and a stop from inside its first
  // step must find it.
  roots_.emplace(id, Root{std::move(sequence)});
  resumeRoot(id, h);
  return SequenceHandle{this, id};
}

void Engine::schedule(std::coroutine_handle<> h, std::uint64_t root, WaitClock clock, double seconds) {
  const double now = clock == WaitClock::Real ? time_.realtime : time_.time;
  // A negative wait counts as zero. A zero timed wait made in onFrame is due in the same frame;
  // one made while the due sequences run goes to the next.
  waiting_.push_back({h, root, clock, now + std::max(0.0, seconds), time_.frameCount});
}

void Engine::resumeRoot(std::uint64_t root, std::coroutine_handle<> h) {
  auto it = roots_.find(root);
  if (it == roots_.end() || it->second.stopped) return;
  // A stack, because a running sequence can start others, which then run inside it.
  runningRoots_.push_back(root);
  h.resume();
  runningRoots_.pop_back();
  // Looked up afresh by id, since the code that just ran may have changed the table.
  finishRootIfDone(root);
}

void Engine::stopRoot(std::uint64_t root) {
  auto it = roots_.find(root);
  if (it == roots_.end()) return;
  // A frame cannot be destroyed while it runs: one that stops itself (or is stopped by a
  // sequence it started) goes when control comes back to resumeRoot.
  if (std::find(runningRoots_.begin(), runningRoots_.end(), root) != runningRoots_.end()) {
    it->second.stopped = true;
    return;
  }
  dropRoot(root);
}

void Engine::finishRootIfDone(std::uint64_t root) {
  auto it = roots_.find(root);
  if (it != roots_.end() && (it->second.sequence.done() || it->second.stopped)) dropRoot(root);
}

void Engine::dropRoot(std::uint64_t root) {
  auto it = roots_.find(root);
  if (it == roots_.end()) return;
  // Out of the tables first: destroying the frames runs their locals' destructors, which may
  // stop other sequences.
  // Its waits stay behind and are dropped as they are met (runDueSequences, nextDueIn): no id is
  // used twice, and sweeping them here would make removing many objects quadratic.
  Sequence dead = std::move(it->second.sequence);
  roots_.erase(it);
}

void Engine::runAnswers() {
  // take() empties the queue and frees its lock before any work runs, so work may post more; that
  // runs in the next frame.
  for (AnswerQueue::Work& work : answers_->take()) work();
}

void Engine::runDueSequences() {
  std::vector<Waiting> due, later;
  for (const Waiting& w : waiting_) {
    if (!roots_.count(w.root)) continue;  // its sequence has ended
    bool isDue = false;
    switch (w.clock) {
      case WaitClock::Frame:
        // A wait made in frame 7 is not due in frame 7, only from frame 8, so a loop of NextFrame
        // waits runs once a frame.
        isDue = w.frame < time_.frameCount;
        break;
      case WaitClock::Game:
        isDue = w.resumeAt <= time_.time + kDueSlack;
        break;
      case WaitClock::Real:
        isDue = w.resumeAt <= time_.realtime + kDueSlack;
        break;
    }
    (isDue ? due : later).push_back(w);
  }
  // Put back before anything resumes, so new waits join this list and leave the due ones alone.
  waiting_ = std::move(later);
  // Earliest first: next-frame waits, then by how late they are.
  auto lateness = [this](const Waiting& w) {
    // Far below any real lateness, which puts frame waits first.
    if (w.clock == WaitClock::Frame) return -1e300;
    // The two clocks have different readings, so waits are compared by the distance from their
    // own: 0.3 s overdue gives -0.3 and goes before -0.01.
    return w.resumeAt - (w.clock == WaitClock::Real ? time_.realtime : time_.time);
  };
  // Stable, so equally late waits resume in the order they were stored.
  std::stable_sort(due.begin(), due.end(),
                   [&](const Waiting& a, const Waiting& b) { return lateness(a) < lateness(b); });
  // An earlier sequence in this batch may have ended a later one; resumeRoot checks the id before
  // it touches the handle.
  for (const Waiting& w : due) resumeRoot(w.root, w.handle);
}

// Real seconds until the next wait is due, or nothing when no wait can come due by itself. A frame
// wait gives 0.
std::optional<double> Engine::nextDueIn() const {
  std::optional<double> best;
  for (const Waiting& w : waiting_) {
    if (!roots_.count(w.root)) continue;
    double in = 0;
    if (w.clock == WaitClock::Real) {
      in = std::max(0.0, w.resumeAt - time_.realtime);
    } else if (w.clock == WaitClock::Game) {
      // With game time halted such a wait does not approach, and there is nothing to divide by.
      // Otherwise 2 game seconds at timeScale 0.5 are 4 real ones.
      if (time_.timeScale <= 0) continue;
      in = std::max(0.0, w.resumeAt - time_.time) / time_.timeScale;
    }
    if (!best || in < *best) best = in;
  }
  return best;
}

// ---- contacts ----

void Engine::runContacts() {
  std::vector<GameObject*> areas;
  for (auto& o : objects_)
    if (!o->removed_ && o->contactArea && o->activeInHierarchy()) areas.push_back(o.get());
  // Centre and half sizes as drawn, with the pose but without rotation, as in hitTest.
  auto box = [](const GameObject& o, Vec3& c, float& hx, float& hy) {
    c = o.worldPosition() + o.pose.offset;
    const Vec3 s = o.worldScale();
    hx = o.contactArea->x * std::abs(s.x) * o.pose.scale;
    hy = o.contactArea->y * std::abs(s.y) * o.pose.scale;
  };
  std::set<std::pair<std::uint64_t, std::uint64_t>> now;
  std::vector<std::pair<GameObject*, GameObject*>> begun;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    Vec3 ca;
    float ax, ay;
    box(*areas[i], ca, ax, ay);
    for (std::size_t j = i + 1; j < areas.size(); ++j) {
      Vec3 cb;
      float bx, by;
      box(*areas[j], cb, bx, by);
      // Edges that just meet count as touching: half widths 0.5 and 0.25 with centres 0.75 apart
      // are in contact.
      if (std::abs(ca.x - cb.x) > ax + bx || std::abs(ca.y - cb.y) > ay + by) continue;
      // Smaller serial first, so a pair has the same key whatever the order of the two.
      auto key = std::minmax(areas[i]->serial_, areas[j]->serial_);
      now.insert(key);
      if (!touching_.count(key)) begun.emplace_back(areas[i], areas[j]);
    }
  }
  // Pairs that have parted drop out here and are reported again when they next meet.
  touching_ = std::move(now);
  for (auto [a, b] : begun) {
    // Handlers run after the search, so what they move does not alter this frame's pairs. A
    // removed object hears no more, but the other side is still told of it; it stays in memory
    // until flushRemovals.
    for (std::size_t k = 0; k < a->components_.size() && !a->removed_; ++k) a->components_[k]->onContact(*b);
    for (std::size_t k = 0; k < b->components_.size() && !b->removed_; ++k) b->components_[k]->onContact(*a);
  }
}

// ---- removal and scene loads ----

void Engine::destroyObjects(const std::vector<GameObject*>& roots) {
  std::unordered_set<const GameObject*> dying;
  std::vector<GameObject*> tree;
  for (GameObject* root : roots) {
    // Already covered as part of another root's tree, or given twice.
    if (!dying.insert(root).second) continue;
    tree.assign(1, root);
    for (std::size_t i = 0; i < tree.size(); ++i)
      for (GameObject* c : tree[i]->children_)
        if (dying.insert(c).second) tree.push_back(c);
  }
  if (dying.empty()) return;
  std::unordered_set<const Component*> going;
  for (const GameObject* o : dying)
    for (auto& c : o->components_) going.insert(c.get());
  // Every started sequence with a frame that belongs to a going component ends, with all it
  // awaits and everything awaiting it, while those components still exist.
  std::vector<std::uint64_t> ended;
  for (auto& [id, root] : roots_) {
    // Follows the calls from the outermost frame inward; one frame owned by a going component is
    // enough to end the whole sequence, even if a surviving component started it.
    for (Sequence::Handle f = root.sequence.h_; f; f = f.promise().callee) {
      if (going.count(f.promise().owner)) {
        ended.push_back(id);
        break;
      }
    }
  }
  // Done after the walk, because stopRoot erases from the table being walked.
  for (std::uint64_t id : ended) stopRoot(id);
  if (dying.count(pressTarget_)) pressTarget_ = nullptr;
  if (dying.count(dragTarget_)) dragTarget_ = nullptr;
  // Each surviving parent lets go of its dying children in one pass.
  std::unordered_set<GameObject*> parents;
  for (const GameObject* o : dying)
    if (o->parent_ && !dying.count(o->parent_)) parents.insert(o->parent_);
  for (GameObject* p : parents) {
    auto& kids = p->children_;
    kids.erase(std::remove_if(kids.begin(), kids.end(),
                              [&](GameObject* c) {
                                if (!dying.count(c)) return false;
                                c->parent_ = nullptr;
                                return true;
                              }),
               kids.end());
  }
  // The survivors keep their order, which is the order in which components get their frames.
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                [&](const std::unique_ptr<GameObject>& o) { return dying.count(o.get()) > 0; }),
                 objects_.end());
}

void Engine::flushRemovals() {
  // remove() marks whole trees at once and an object is destroyed only here, so every object in
  // a batch still exists when the batch starts; destruction may queue more.
  while (!removals_.empty()) {
    auto batch = std::move(removals_);
    removals_.clear();
    destroyObjects(batch);
  }
}

namespace {
// Declared ahead for applySceneLoad; the body stands with the drawing code below.
bool offPicture(const DrawItem& d);
}  // namespace

void Engine::applySceneLoad(const std::string& name) {
  // Cleared even for an unknown name, which would otherwise be tried again every frame.
  pendingScene_.clear();
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    if (services_.log) services_.log->write("unknown scene \"" + name + "\"");
    return;
  }
  // The queue may point at objects about to be destroyed here, which flushRemovals must not meet
  // afterwards.
  removals_.clear();
  std::vector<GameObject*> leaving;
  for (auto& o : objects_) {
    const GameObject* root = o.get();
    while (root->parent_) root = root->parent_;
    // The flag of the topmost parent decides for the whole tree; a child's own flag does not save
    // it.
    if (!root->keepOnLoad && !o->parent_) leaving.push_back(o.get());
  }
  destroyObjects(leaving);
  ghosts_.clear();
  printers_.clear();
  touching_.clear();
  pointer_.clear();
  pressAt_.reset();
  dragging_ = false;
  sceneName_ = name;
  title_ = kAppName;
  // From here create() and spawn() only build; nothing is activated until the whole scene stands.
  building_ = true;
  const std::size_t first = objects_.size();
  it->second(*this);
  building_ = false;
  std::vector<GameObject*> built;
  for (std::size_t i = first; i < objects_.size(); ++i) {
    // All are made live before the first activation, so that a component being created finds the
    // whole scene ready.
    objects_[i]->live_ = true;
    built.push_back(objects_[i].get());
  }
  // Roots of the new scene first; each activation walks its shown children.
  const std::set<GameObject*> isBuilt(built.begin(), built.end());
  for (GameObject* o : built)
    if (!o->removed_ && (!o->parent_ || !isBuilt.count(o->parent_)) && o->activeInHierarchy()) o->activate();
  // The images the first frame shows are drawn now, several at once (while a window may still be
  // opening). Those of shown objects that it leaves out (under an opaque cover, off the picture)
  // are drawn ahead on background threads; the rest only when something shows them.
  std::vector<ImageId> shown = firstFrameImages();
  // Back to front: the backgrounds, the largest, begin first.
  std::reverse(shown.begin(), shown.end());
  images_.prepare(shown);
  std::vector<ImageId> later;
  for (GameObject* o : built) {
    if (o->removed_ || !o->sprite || !o->sprite->image.valid() || o->sprite->image.id >= images_.count() ||
        !o->activeInHierarchy() || std::find(shown.begin(), shown.end(), o->sprite->image) != shown.end())
      continue;
    // What lies off the picture (another page) is drawn when it comes in, as ever. (A sprite
    // sized by its image has no place before it is drawn: it is drawn ahead.)
    const Vec2 size = o->sprite->size;
    if (size.x == 0 || size.y == 0) {
      later.push_back(o->sprite->image);
    } else if (const std::optional<DrawItem> d = itemOf(*o, 0); d && !offPicture(*d)) {
      later.push_back(o->sprite->image);
    }
  }
  images_.drawAhead(later);
}

const Engine::Printer* Engine::printer(const std::string& what) const {
  auto it = printers_.find(what);
  return it == printers_.end() ? nullptr : &it->second;
}

ClipId Engine::clip(const std::string& name, const std::function<Pcm()>& make) {
  // Asked before get(), after which the name is known; the backend is thus given each clip once.
  const bool isNew = !sounds_.find(name).valid();
  ClipId id = sounds_.get(name, make);
  if (isNew && services_.audio) {
    static const Pcm kLater;
    // Only the chosen branch is evaluated, so a backend that loads later gets empty samples and
    // pcm() is not called.
    services_.audio->load(id, services_.audio->loadsLater() ? kLater : sounds_.pcm(id));
  }
  return id;
}

// ---- drawing ----

namespace {

// Same layout as drawKey, but for a given layer and order, since an object's image and text may
// lie on different layers. Keep the two alike, or taps will land on something other than what is
// seen on top.
std::uint64_t itemKey(Layer layer, int order, std::uint64_t serial) {
  const std::uint64_t li = static_cast<std::uint64_t>(layer.index());
  const std::uint64_t ord = static_cast<std::uint64_t>(std::clamp(order, -32768, 32767) + 32768);
  return (li << 56) | (ord << 40) | serial;
}

// Whether the item lies wholly off the picture (turned, within the circle through its corners).
bool offPicture(const DrawItem& d) {
  // Half the diagonal: a turned 6 by 8 item reaches 5 units from its centre at any angle.
  const float reach = d.rotation == 0 ? 0 : std::hypot(d.size.x, d.size.y) / 2;
  const float rx = std::max(d.size.x / 2, reach) + 0.05f, ry = std::max(d.size.y / 2, reach) + 0.05f;
  // An unturned item 1 unit wide has rx 0.55 and is off to the right once its centre passes 2.8125
  // + 0.55 = 3.3625.
  return d.center.x + rx < -kWorldWidth / 2 || d.center.x - rx > kWorldWidth / 2 ||
         d.center.y + ry < -kWorldHeight / 2 || d.center.y - ry > kWorldHeight / 2;
}

}  // namespace

// Sorts what might be drawn, bottom first, without building items for objects, so the callers can
// stop at a cover before paying for what is under it. Ghost items are complete already and go to
// `faded`.
std::vector<Engine::Pending> Engine::pendingItems(std::vector<DrawItem>& faded) const {
  std::vector<Pending> pending;
  for (auto& up : objects_) {
    const GameObject& o = *up;
    if (o.removed_ || !o.activeInHierarchy()) continue;
    if (o.sprite && o.sprite->image.valid())
      pending.push_back({itemKey(o.sprite->layer, o.sprite->order, o.serial_), 0, &o, -1});
    if (o.label && !o.label->text.empty())
      pending.push_back({itemKey(o.label->layer, o.label->order, o.serial_), 1, &o, -1});
  }
  for (const Ghost& g : ghosts_) {
    // Eased in (cubic): the picture lingers, then goes.
    const float t = std::clamp(static_cast<float>((time_.realtime - g.since) / g.seconds), 0.0f, 1.0f);
    // Half way through, 0.875 of the opacity is left.
    const float keep = 1 - t * t * t;
    for (const KeyedItem& k : g.items) {
      // A copy: the ghost keeps its first opacity, from which each later frame is worked out.
      DrawItem item = k.item;
      item.color.a *= keep;
      if (item.color.a <= 0.001f) continue;
      faded.push_back(std::move(item));
      // An index and not a pointer, because `faded` may move as it grows.
      pending.push_back({k.key, k.sub, nullptr, static_cast<int>(faded.size()) - 1});
    }
  }
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Pending& a, const Pending& b) { return a.key != b.key ? a.key < b.key : a.sub < b.sub; });
  return pending;
}

bool Engine::covers(const DrawItem& d) const {
  if (d.kind != DrawItem::Kind::Image || d.rotation != 0 || d.color.a < 1.0f) return false;
  // With the margin these are 2.9125 and 5.1, so a centred image must be at least 5.825 by 10.2
  // units.
  const float halfW = kWorldWidth / 2 + kCoverMargin, halfH = kWorldHeight / 2 + kCoverMargin;
  if (d.center.x - d.size.x / 2 > -halfW || d.center.x + d.size.x / 2 < halfW || d.center.y - d.size.y / 2 > -halfH ||
      d.center.y + d.size.y / 2 < halfH)
    return false;
  // The id is checked against the count before the store is asked about the image.
  return d.image.valid() && d.image.id < images_.count() && images_.opaque(d.image);
}

DrawList Engine::drawList() const {
  std::vector<DrawItem> faded;
  const std::vector<Pending> pending = pendingItems(faded);
  // From the top down: an opaque image over the whole picture hides everything under it, which
  // is left out (its images not even drawn).
  DrawList out;
  out.reserve(pending.size());
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    std::optional<DrawItem> d = it->object ? itemOf(*it->object, it->sub) : std::optional(faded[it->faded]);
    if (!d) continue;
    const bool cover = covers(*d);
    out.push_back(std::move(*d));
    // The cover itself is already in the list; only what lies beneath is left out.
    if (cover) break;
  }
  std::reverse(out.begin(), out.end());
  return out;
}

// Walks down like drawList, stopping at the first cover, but gathers image ids. Text and ghosts
// are passed over. The result runs from top to bottom, which applySceneLoad reverses.
std::vector<ImageId> Engine::firstFrameImages() const {
  std::vector<DrawItem> faded;
  const std::vector<Pending> pending = pendingItems(faded);
  std::vector<ImageId> first;
  for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
    if (!it->object || it->sub != 0) continue;
    const Sprite& s = *it->object->sprite;
    if (s.image.id >= images_.count()) continue;
    // Its place needs its size, which needs it drawn: it is one of them.
    if (s.size.x == 0 || s.size.y == 0) {
      first.push_back(s.image);
      continue;
    }
    const std::optional<DrawItem> d = itemOf(*it->object, 0);
    if (!d || offPicture(*d)) continue;
    if (std::find(first.begin(), first.end(), d->image) == first.end()) first.push_back(d->image);
    if (covers(*d)) break;
  }
  return first;
}

// Gives the finished item for the image (sub 0) or the text (sub 1), or nothing when it would not
// be visible.
std::optional<DrawItem> Engine::itemOf(const GameObject& o, int sub) const {
  float opacity = 1, rot = 0;
  for (const GameObject* p = &o; p; p = p->parent_) {
    // Opacity multiplies down the tree, so 0.5 under 0.5 shows at 0.25, while rotations add up.
    opacity *= p->pose.opacity;
    rot += p->rotation + p->pose.rotation;
  }
  const Vec3 wp = o.worldPosition() + o.pose.offset;
  const Vec3 ws = o.worldScale();
  if (sub == 0) {
    if (!o.sprite || !o.sprite->image.valid()) return std::nullopt;
    const Sprite& s = *o.sprite;
    Vec2 size = s.size;
    // Zero in either direction means the image's own size, which asks the image store for its
    // measurements.
    if (size.x == 0 || size.y == 0) {
      size = {images_.width(s.image) / kPixelsPerUnit, images_.height(s.image) / kPixelsPerUnit};
    }
    DrawItem d;
    d.kind = DrawItem::Kind::Image;
    d.image = s.image;
    d.center = {wp.x, wp.y};
    d.size = {size.x * std::abs(ws.x) * o.pose.scale, size.y * std::abs(ws.y) * o.pose.scale};
    d.rotation = rot;
    // A mirrored scale and flipX cancel each other out, as the sizes above have lost their sign.
    d.flipX = s.flipX != (ws.x < 0);
    d.color = s.tint.withAlpha(s.tint.a * opacity);
    // Serial 5 gives 10 for its image and 11 for its text, so the two stay distinct from frame to
    // frame.
    d.source = o.serial_ << 1;
    if (d.size.x > 0 && d.size.y > 0 && d.color.a > 0.001f) return d;
    return std::nullopt;
  }
  if (!o.label || o.label->text.empty()) return std::nullopt;
  const Label& l = *o.label;
  DrawItem d;
  d.kind = DrawItem::Kind::Text;
  d.center = {wp.x, wp.y};
  d.text = l.text;
  // Text grows with the vertical scale, its wrapping width with the horizontal one.
  d.textSize = l.size * std::abs(ws.y) * o.pose.scale;
  d.align = l.align;
  d.wrapWidth = l.wrapWidth * std::abs(ws.x) * o.pose.scale;
  d.bold = l.bold;
  d.shadow = l.shadow;
  d.color = l.color.withAlpha(l.color.a * opacity);
  d.source = (o.serial_ << 1) | 1;
  if (d.color.a > 0.001f && d.textSize > 0) return d;
  return std::nullopt;
}

void Engine::appendItems(const GameObject& o, std::vector<KeyedItem>& items) const {
  if (o.sprite && o.sprite->image.valid())
    if (std::optional<DrawItem> d = itemOf(o, 0))
      items.push_back({itemKey(o.sprite->layer, o.sprite->order, o.serial_), 0, std::move(*d)});
  if (o.label && !o.label->text.empty())
    if (std::optional<DrawItem> d = itemOf(o, 1))
      items.push_back({itemKey(o.label->layer, o.label->order, o.serial_), 1, std::move(*d)});
}

void Engine::leaveGhost(const GameObject& o) {
  // Keeps one ghost per object, so hiding it again restarts the fade instead of drawing it twice.
  dropGhost(o);
  Ghost g{o.serial_, time_.realtime, o.fadeOutSeconds, {}};
  // What it and its shown children drew the moment before it hid.
  std::vector<const GameObject*> stack{&o};
  while (!stack.empty()) {
    const GameObject* p = stack.back();
    stack.pop_back();
    // The object itself is let through even if already marked inactive, since it is the one being
    // hidden; children that were hidden on their own drew nothing.
    if (p->removed_ || (p != &o && !p->active_)) continue;
    // Finished items are stored, so the fade goes on even if the object is destroyed meanwhile.
    appendItems(*p, g.items);
    for (const GameObject* c : p->children_) stack.push_back(c);
  }
  if (!g.items.empty()) ghosts_.push_back(std::move(g));
}

void Engine::dropGhost(const GameObject& o) {
  // Matched by serial, since a ghost holds no pointer to its object.
  std::erase_if(ghosts_, [&](const Ghost& g) { return g.serial == o.serial_; });
}

bool Engine::takeDrawList(DrawList& out) {
  out = drawList();
  // The first call reports a change even for an empty list. Every call also replaces the list
  // compared against, so a second call with nothing altered returns false.
  const bool changed = !drawnOnce_ || out != lastDrawn_;
  lastDrawn_ = out;
  drawnOnce_ = true;
  return changed;
}

}  // namespace engine
