// Banks of images and sound clips by handle; the art code fills them, the backends read them.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/pixmap.h"

namespace engine {

struct ImageId {
  int id = -1;
  bool valid() const { return id >= 0; }
  friend bool operator==(const ImageId&, const ImageId&) = default;
};

struct ClipId {
  int id = -1;
  bool valid() const { return id >= 0; }
  friend bool operator==(const ClipId&, const ClipId&) = default;
};

class ImageBank {
 public:
  // Makes the image on first use of its name; later calls return the same handle.
  ImageId get(const std::string& name, const std::function<Pixmap()>& make);
  ImageId find(const std::string& name) const;
  const Pixmap& pixmap(ImageId id) const { return entries_.at(id.id).pixmap; }
  const std::string& name(ImageId id) const { return entries_.at(id.id).name; }
  int count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::string name;
    Pixmap pixmap;
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> byName_;
};

class SoundBank {
 public:
  ClipId get(const std::string& name, const std::function<Pcm()>& make);
  ClipId find(const std::string& name) const;
  const Pcm& pcm(ClipId id) const { return entries_.at(id.id).pcm; }
  const std::string& name(ClipId id) const { return entries_.at(id.id).name; }
  float length(ClipId id) const { return static_cast<float>(pcm(id).seconds()); }
  int count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::string name;
    Pcm pcm;
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> byName_;
};

}  // namespace engine
