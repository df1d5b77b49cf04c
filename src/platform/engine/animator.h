// Animation controllers: named states with a tag and a length, triggers, bool flags, on/off.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace engine {

class Animator : public Cloneable<Animator> {
 public:
  struct State {
    std::string name;
    std::string tag;
    float length = 1;  // seconds
    bool loop = false;
    // The pose at normalised time t (0..1) of the state; none leaves the rest pose.
    std::function<void(Pose&, float t)> pose;
    // Where a state that does not loop goes when it ends ("" = the default state).
    std::string next;
  };

  void addState(State state);
  // The state the animator rests in and starts from (the first added, unless set).
  void setDefault(const std::string& state);
  // Firing `trigger` moves to `state` from any state (the trigger waits while switched off).
  void addTrigger(const std::string& trigger, const std::string& state);
  // While the flag is true the animator plays `whenTrue`, else `whenFalse`.
  void addFlag(const std::string& flag, const std::string& whenTrue, const std::string& whenFalse);

  void setTrigger(const std::string& trigger);
  void setBool(const std::string& flag, bool value);
  bool getBool(const std::string& flag) const;
  // Off: the object goes back to its rest pose and nothing plays until switched on.
  void setEnabled(bool on);
  bool enabled() const { return enabled_; }

  const std::string& currentState() const { return current_; }
  std::string currentTag() const;
  float currentLength() const;
  float clipLength(const std::string& state) const;
  float normalizedTime() const { return t_; }
  // True while a state with a pose is playing (the screen is changing).
  bool animating() const;

  void onCreate() override;
  void onFrame(float dt) override;

 private:
  void enter(const std::string& state);
  const State* find(const std::string& state) const;
  void applyPose();

  std::vector<State> states_;
  std::string default_;
  std::map<std::string, std::string> triggers_;
  struct Flag {
    std::string whenTrue, whenFalse;
  };
  std::map<std::string, Flag> flags_;
  std::map<std::string, bool> values_;
  std::set<std::string> pending_;
  std::string current_;
  float t_ = 0;
  bool enabled_ = true;
};

}  // namespace engine
