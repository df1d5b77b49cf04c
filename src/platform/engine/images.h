// Banks of images and sound clips by handle; the art code fills them, the backends read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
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

// Images are drawn when first needed, not when named: a scene names every background it may
// show and draws only the one it shows. The pixels of images that can be made again are held up to
// kHeldBytes (beyond the one just asked for): past that, those asked for least recently are let go
// and only their sizes stay, so however many planets a run visits the bank holds about a screen's
// worth (the largest first screen, the intro's, draws 7.6 MB).
class ImageBank {
 public:
  static constexpr std::size_t kHeldBytes = std::size_t{8} << 20;

  // The handle for the image of this name, registering `make` on first use of the name. `make`
  // runs when the image is first needed (its pixels or its size), and again if the pixels are
  // needed after takePixels, so it must make the same image every time and hold nothing by
  // reference that may go away.
  ImageId get(const std::string& name, const std::function<Pixmap()>& make);
  ImageId find(const std::string& name) const;
  // A picture made elsewhere (a download): held at once, and made again by `remake` if the pixels
  // are needed after takePixels. A new name each time: a name already known keeps its image.
  ImageId add(const std::string& name, Pixmap pixels, std::function<Pixmap()> remake);
  // The image's pixels, drawn first if they are not held. The reference holds until the next
  // call that draws an image (which may let these pixels go).
  const Pixmap& pixmap(ImageId id) const;
  // The size in pixels (drawn first if never drawn), also while the pixels are handed over.
  int width(ImageId id) const { return sized(id).width; }
  int height(ImageId id) const { return sized(id).height; }
  const std::string& name(ImageId id) const { return entries_.at(id.id).name; }
  int count() const { return static_cast<int>(entries_.size()); }
  // Draws the image now if it is not drawn yet (e.g. while a window opens, for the first frame).
  void prepare(ImageId id) const { pixmap(id); }
  // Hands the pixels to a renderer that keeps them as a texture, so a full-screen picture is not
  // held twice; the size stays. Whoever asks for the pixels later (a renderer whose device was
  // lost, a second renderer) gets them made again.
  Pixmap takePixels(ImageId id);
  bool hasPixels(ImageId id) const { return entries_.at(id.id).held; }
  // Bytes of pixels held for images that can be made again.
  std::size_t heldBytes() const { return heldBytes_; }

 private:
  struct Entry {
    std::string name;
    std::function<Pixmap()> make;
    // Filled in on demand by the const accessors: the picture itself never changes.
    mutable Pixmap pixmap;
    mutable int width = 0;
    mutable int height = 0;
    mutable bool sized = false;  // width and height known
    mutable bool held = false;   // pixmap holds the pixels
    mutable std::uint64_t lastUse = 0;
  };
  const Entry& sized(ImageId id) const;
  static std::size_t bytes(const Entry& e) { return e.make ? e.pixmap.rgba.size() : 0; }
  // Lets go of the least recently used pixels until the held ones fit, keeping `keep`.
  void trim(int keep) const;

  std::vector<Entry> entries_;
  mutable std::size_t heldBytes_ = 0;
  mutable std::uint64_t uses_ = 0;
  std::unordered_map<std::string, int> byName_;
};

// Clips are synthesised each on a thread of its own from the moment they are first named, so
// naming the music never holds up a scene; pcm() waits for the clip it asks for.
class SoundBank {
 public:
  ClipId get(const std::string& name, const std::function<Pcm()>& make);
  ClipId find(const std::string& name) const;
  const Pcm& pcm(ClipId id) const { return entries_.at(id.id).pcm.get(); }
  const std::string& name(ClipId id) const { return entries_.at(id.id).name; }
  float length(ClipId id) const { return static_cast<float>(pcm(id).seconds()); }
  int count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::string name;
    std::shared_future<Pcm> pcm;
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> byName_;
};

}  // namespace engine
