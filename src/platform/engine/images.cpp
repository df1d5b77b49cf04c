// Image and clip banks: each asset is made once, when its name is first asked for.
#include "platform/engine/images.h"

namespace engine {

ImageId ImageBank::get(const std::string& name, const std::function<Pixmap()>& make) {
  if (auto it = byName_.find(name); it != byName_.end()) return {it->second};
  entries_.push_back({name, make()});
  const int id = static_cast<int>(entries_.size()) - 1;
  byName_.emplace(name, id);
  return {id};
}

ImageId ImageBank::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? ImageId{} : ImageId{it->second};
}

ClipId SoundBank::get(const std::string& name, const std::function<Pcm()>& make) {
  if (auto it = byName_.find(name); it != byName_.end()) return {it->second};
  entries_.push_back({name, make()});
  const int id = static_cast<int>(entries_.size()) - 1;
  byName_.emplace(name, id);
  return {id};
}

ClipId SoundBank::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? ClipId{} : ClipId{it->second};
}

}  // namespace engine
