// The animation controller: triggers move between states, flags choose one, time plays them.
#include "platform/engine/animator.h"

namespace engine {

// Plays one named state at a time and writes its pose to the object. Triggers and flags are only
// recorded when set; onFrame() applies them, triggers first, then advances the normalised time and
// poses the object. States are looked up by name, so an unknown name simply gives no pose, tag or
// length. The first state added becomes the default, which is where a finished state without a
// successor returns.
void Animator::addState(State state) {
  if (default_.empty()) default_ = state.name;
  states_.push_back(std::move(state));
  if (current_.empty()) current_ = default_;
}

void Animator::setDefault(const std::string& state) {
  default_ = state;
  current_ = state;
  t_ = 0;
}

void Animator::addTrigger(const std::string& trigger, const std::string& state) { triggers_[trigger] = state; }

void Animator::addFlag(const std::string& flag, const std::string& whenTrue, const std::string& whenFalse) {
  flags_[flag] = {whenTrue, whenFalse};
}

void Animator::setTrigger(const std::string& trigger) {
  // A trigger nobody registered is dropped here, so onFrame() finds a target for each pending one.
  if (triggers_.count(trigger)) pending_.insert(trigger);
}

void Animator::setBool(const std::string& flag, bool value) { values_[flag] = value; }

bool Animator::getBool(const std::string& flag) const {
  auto it = values_.find(flag);
  return it != values_.end() && it->second;
}

void Animator::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Only the pose is reset: the state and its time stay, so switching on again resumes from there.
  if (!on) object().pose = Pose{};
}

const Animator::State* Animator::find(const std::string& state) const {
  for (auto& s : states_)
    if (s.name == state) return &s;
  return nullptr;
}

std::string Animator::currentTag() const {
  const State* s = find(current_);
  return s ? s->tag : std::string{};
}

float Animator::currentLength() const {
  const State* s = find(current_);
  return s ? s->length : 0.0f;
}

float Animator::clipLength(const std::string& state) const {
  const State* s = find(state);
  return s ? s->length : 0.0f;
}

bool Animator::animating() const {
  const State* s = find(current_);
  return enabled_ && s && s->pose;
}

void Animator::enter(const std::string& state) {
  current_ = state;
  t_ = 0;
}

void Animator::onCreate() {
  if (current_.empty()) current_ = default_;
  applyPose();
}

void Animator::applyPose() {
  const State* s = find(current_);
  Pose p;
  if (s && s->pose) s->pose(p, t_);
  object().pose = p;
}

void Animator::onFrame(float dt) {
  if (!enabled_) return;
  // Pending triggers are taken in name order, so with several in one frame the last name decides
  // the state.
  for (auto it = pending_.begin(); it != pending_.end();) {
    enter(triggers_[*it]);
    it = pending_.erase(it);
  }
  for (auto& [flag, f] : flags_) {
    const std::string& want = getBool(flag) ? f.whenTrue : f.whenFalse;
    // A flag acts only while one of its own two states is current, so it does not interrupt a
    // state entered by a trigger.
    if ((current_ == f.whenTrue || current_ == f.whenFalse) && current_ != want) enter(want);
  }
  const State* s = find(current_);
  if (!s) return;
  // With length 2, a frame of 0.5 s adds 0.25. A state of length 0 does not advance and holds
  // until something moves it.
  if (s->length > 0) t_ += dt / s->length;
  if (t_ >= 1) {
    if (s->loop) {
      // Keeps the overshoot so the loop runs evenly: 1.25 becomes 0.25, and a long frame may skip
      // whole rounds.
      t_ -= static_cast<float>(static_cast<int>(t_));
    } else {
      t_ = 1;
      applyPose();
      enter(s->next.empty() ? default_ : s->next);
    }
  }
  applyPose();
}

}  // namespace engine
