// Image and clip banks: a clip is made when its name is first asked for, an image when it is
// first needed; an image's pixels may be handed to a renderer and are made again only if asked for.
#include "platform/engine/images.h"

namespace engine {

ImageId ImageBank::get(const std::string& name, const std::function<Pixmap()>& make) {
  if (auto it = byName_.find(name); it != byName_.end()) return {it->second};
  Entry entry;
  entry.name = name;
  entry.make = make;
  entries_.push_back(std::move(entry));
  const int id = static_cast<int>(entries_.size()) - 1;
  byName_.emplace(name, id);
  return {id};
}

ImageId ImageBank::add(const std::string& name, Pixmap pixels, std::function<Pixmap()> remake) {
  if (auto it = byName_.find(name); it != byName_.end()) return {it->second};
  Entry entry;
  entry.name = name;
  entry.make = std::move(remake);
  entry.width = pixels.width;
  entry.height = pixels.height;
  entry.pixmap = std::move(pixels);
  entry.sized = true;
  entry.held = true;
  entries_.push_back(std::move(entry));
  const int id = static_cast<int>(entries_.size()) - 1;
  byName_.emplace(name, id);
  return {id};
}

ImageId ImageBank::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? ImageId{} : ImageId{it->second};
}

const Pixmap& ImageBank::pixmap(ImageId id) const {
  const Entry& e = entries_.at(id.id);
  if (!e.held) {
    e.pixmap = e.make ? e.make() : Pixmap();
    e.width = e.pixmap.width;
    e.height = e.pixmap.height;
    e.sized = true;
    e.held = true;
  }
  return e.pixmap;
}

const ImageBank::Entry& ImageBank::sized(ImageId id) const {
  const Entry& e = entries_.at(id.id);
  if (!e.sized) pixmap(id);
  return e;
}

Pixmap ImageBank::takePixels(ImageId id) {
  const Entry& e = entries_.at(id.id);
  // Without a way to make it again the image keeps its pixels and hands out a copy.
  if (!e.make) return pixmap(id);
  if (!e.held) {
    Pixmap made = e.make();
    e.width = made.width;
    e.height = made.height;
    e.sized = true;
    return made;
  }
  Pixmap taken = std::move(e.pixmap);
  e.pixmap = Pixmap();
  e.held = false;
  return taken;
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
