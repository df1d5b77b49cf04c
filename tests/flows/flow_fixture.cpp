// The flows' engine, held whole here so that the tests that share the fixture see only its World.
#include "flows/flow_fixture.h"

#include "platform/engine/engine.h"

namespace flowtest {

// An empty `folder` gets a temp dir that lives as long as the Flow, so a relaunch finds the same
// store file; a folder passed in lets several Flows share one.
Flow::Flow(std::uint64_t seed, float frameTime, std::string folder)
    : seed_(seed), dt_(frameTime), folder_(std::move(folder)) {
  if (folder_.empty()) {
    dir_.emplace();
    folder_ = dir_->path().string();
  }
  log_.capture(true);
  log_.toStderr(false);
  openStore();
  makeEngine();
}

Flow::~Flow() {
  // The engine holds raw pointers to the store and the audio device, so it goes first.
  engine_.reset();
  store_.reset();
}

void Flow::load(const std::string& scene) { engine_->loadSceneNow(scene); }

void Flow::quit() {
  world_ = nullptr;
  engine_.reset();
  store_.reset();
}

// Only the store's file, the clock and the log carry over; also works after quit(), where the
// resets find nothing left.
void Flow::relaunch() {
  world_ = nullptr;
  engine_.reset();
  store_.reset();
  openStore();
  makeEngine();
}

void Flow::frame() {
  // Clock first, so code run in this frame already reads the time at its end.
  clock_.advance(dt_);
  engine_->frame(dt_);
}

::testing::AssertionResult Flow::tap(const std::string& name) {
  engine::GameObject* o = engine_->find(name);
  if (o == nullptr || o->removed()) return ::testing::AssertionFailure() << "no object \"" << name << "\"";
  if (!o->activeInHierarchy()) return ::testing::AssertionFailure() << "\"" << name << "\" is hidden";
  const engine::Vec2 at = engine_->screenCenter(*o);
  // Looked up before the press, which may itself change what lies at that point.
  engine::GameObject* hit = engine_->hitTest(at);
  engine_->pointerDown(at);
  engine_->pointerUp(at);
  frame();
  // A covered object fails the tap, though the press was still delivered and a frame has passed.
  if (hit != o)
    return ::testing::AssertionFailure() << "the tap on \"" << name << "\" landed on "
                                         << (hit ? "\"" + hit->name + "\"" : std::string("nothing"));
  return ::testing::AssertionSuccess();
}

void Flow::openStore() {
  auto opened = platform::SqliteStore::open(storePath(), log_);
  if (!opened) {
    ADD_FAILURE() << "store: " << opened.error();
    return;
  }
  store_ = std::move(opened).value();
}

void Flow::makeEngine() {
  // Both callers come here with no engine, so no engine is left pointing at the replaced device.
  audio_ = std::make_unique<engine::RecordingAudio>();
  engine_ = std::make_unique<engine::Engine>(engine::Services{store_.get(), &clock_, &log_, audio_.get()}, seed_);
  world_ = engine_.get();
  scenes::registerAll(*engine_);
}

}  // namespace flowtest
