// Image and clip banks: a clip is made when its name is first asked for, an image when it is
// first needed; an image's pixels may be handed to a renderer and are made again only if asked for.
#include "platform/engine/images.h"

namespace engine {

// Names map to handles that are indexes into entries_, which only grows, so a handle stays good as
// long as its bank. An image entry starts as a name and a maker; pixmap() or a size query draws
// it, and trim() or takePixels() lets the pixels go while the size stays. heldBytes_ must match
// the held pixels of remakeable images, so each change of held adjusts it. Sound clips are instead
// started on their own threads at once and kept.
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
  entry.lastUse = ++uses_;
  heldBytes_ += bytes(entry);
  entries_.push_back(std::move(entry));
  const int id = static_cast<int>(entries_.size()) - 1;
  byName_.emplace(name, id);
  trim(id);
  return {id};
}

ImageId ImageBank::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? ImageId{} : ImageId{it->second};
}

const Pixmap& ImageBank::pixmap(ImageId id) const {
  const Entry& e = entries_.at(id.id);
  e.lastUse = ++uses_;
  if (!e.held) {
    e.pixmap = e.make ? e.make() : Pixmap();
    e.width = e.pixmap.width;
    e.height = e.pixmap.height;
    e.sized = true;
    e.held = true;
    heldBytes_ += bytes(e);
    trim(id.id);
  }
  return e.pixmap;
}

// Pixels that cannot be made again are skipped. With 5, 2 and a new 4 MiB held, oldest first,
// dropping the 5 leaves 6, under the limit of 8. If only `keep` is left to drop, the total stays
// above it.
void ImageBank::trim(int keep) const {
  while (heldBytes_ > kHeldBytes) {
    const Entry* oldest = nullptr;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (static_cast<int>(i) == keep || !e.held || !e.make) continue;
      if (!oldest || e.lastUse < oldest->lastUse) oldest = &e;
    }
    if (!oldest) return;
    // Subtracted first, because bytes() reads the size of the pixmap that the next line empties.
    heldBytes_ -= bytes(*oldest);
    oldest->pixmap = Pixmap();
    oldest->held = false;
  }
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
  // Made straight for the caller: the pixels never enter the bank, so neither heldBytes_ nor
  // trim() is involved.
  if (!e.held) {
    Pixmap made = e.make();
    e.width = made.width;
    e.height = made.height;
    e.sized = true;
    return made;
  }
  heldBytes_ -= bytes(e);
  Pixmap taken = std::move(e.pixmap);
  e.pixmap = Pixmap();
  e.held = false;
  return taken;
}

ClipId SoundBank::get(const std::string& name, const std::function<Pcm()>& make) {
  if (auto it = byName_.find(name); it != byName_.end()) return {it->second};
  // `make` runs on another thread, so what it captures must stay valid until it finishes. An
  // exception from it reaches the caller of pcm().
  entries_.push_back({name, std::async(std::launch::async, make).share()});
  const int id = static_cast<int>(entries_.size()) - 1;
  byName_.emplace(name, id);
  return {id};
}

ClipId SoundBank::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? ClipId{} : ClipId{it->second};
}

}  // namespace engine
