// Banks of images and sound clips by handle; the art code fills them, the backends read them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/ids.h"
#include "platform/engine/pixmap.h"
#include "platform/engine/workers.h"

namespace engine {

// Where pictures drawn by an earlier run are kept (ImageCache keeps them in files): read back
// instead of drawn again. Both calls may come from any thread.
class ImageStore {
 public:
  virtual ~ImageStore() = default;
  // The picture kept under the name, or nothing: never kept, or what was kept failed its checks.
  virtual std::optional<Pixmap> load(const std::string& name) const = 0;
  // Keeps a picture for later runs; a failure only means it is drawn again next time.
  virtual void save(const std::string& name, const Pixmap& pixels) const = 0;
};

// Images are drawn when first needed, not when named: a scene names every background it may
// show and draws only the one it shows. The pixels of images that can be made again are held up to
// a bound (beyond the one just asked for): past that, those asked for least recently are let go
// and only their sizes stay, so however many planets a run visits the bank holds no more than it.
// A renderer takes the pixels of what it keeps as a texture, so in a window the held pixels are
// those drawn for the next paints: kHeldBytes holds the largest first screen (the intro's draws
// 7.6 MB). A run with no renderer needs little more than the images' sizes and holds
// kHeadlessHeldBytes (a screenshot draws again what it needs).
//
// Drawing may happen on the worker pool: prepare() draws a batch at once on several threads (the
// caller's among them), and drawAhead() hands images to the pool, from which whoever needs one
// first takes it (waiting for it, or drawing it itself if no worker has begun). Everything else
// about the bank belongs to the thread that owns it; `make` runs on any thread.
class ImageBank {
 public:
  static constexpr std::size_t kHeldBytes = std::size_t{8} << 20;
  static constexpr std::size_t kHeadlessHeldBytes = std::size_t{2} << 20;
  // Where a drawn image is kept: for this run, or also in the store for later runs (an image
  // that takes a while to draw and never changes within one version of the game's art).
  enum class Keep { ThisRun, AcrossRuns };

  ImageBank();
  ~ImageBank();
  ImageBank(const ImageBank&) = delete;
  ImageBank& operator=(const ImageBank&) = delete;

  // The handle for the image of this name, registering `make` on first use of the name. `make`
  // runs when the image is first needed (its pixels or its size), and again if the pixels are
  // needed after takePixels, so it must make the same image every time and hold nothing by
  // reference that may go away; it may run on any thread.
  ImageId get(const std::string& name, const std::function<Pixmap()>& make, Keep keep = Keep::ThisRun);
  ImageId find(const std::string& name) const;
  // A picture made elsewhere (a download): held at once, and made again by `remake` if the pixels
  // are needed after takePixels. A new name each time: a name already known keeps its image.
  ImageId add(const std::string& name, Pixmap pixels, std::function<Pixmap()> remake);
  // The image's pixels, drawn first if they are not held. The reference holds only until the next
  // call that can change what the bank holds: one that registers an image (get, add: the entries
  // may move), draws one (pixmap, prepare, and width, height or opaque of one never drawn), takes
  // in those drawn ahead (takeDrawnAhead, every frame) or lets pixels go (takePixels,
  // setHeldLimit). Copy what must last longer.
  const Pixmap& pixmap(ImageId id) const;
  // The size in pixels (drawn first if never drawn), also while the pixels are handed over.
  int width(ImageId id) const { return sized(id).width; }
  int height(ImageId id) const { return sized(id).height; }
  // Whether every pixel is fully opaque (drawn first if never drawn), also once handed over.
  bool opaque(ImageId id) const { return sized(id).opaque; }
  const std::string& name(ImageId id) const { return entries_.at(id.id).name; }
  int count() const { return static_cast<int>(entries_.size()); }
  // Draws the image now if it is not drawn yet (e.g. while a window opens, for the first frame).
  // An image whose pixels a renderer took is drawn from the renderer's copy: not drawn again here
  // (a renderer that let its copy go asks with takePixels, which draws it).
  void prepare(ImageId id) const {
    if (!entries_.at(id.id).taken) pixmap(id);
  }
  // The same for several images, drawn at once on several threads (those of the first frame).
  void prepare(const std::vector<ImageId>& ids) const;
  // Starts drawing these images on background threads, so they are ready, or nearly, when
  // something shows them (images of the scene that its first frame leaves out).
  void drawAhead(const std::vector<ImageId>& ids);
  // Whether drawAhead draws anything (it does until set). A run with no frame to keep smooth
  // (headless) draws each image when something needs it: images drawn ahead on several threads
  // at once, and held in their threads' hands until taken, cost it more memory than all else.
  void setDrawAhead(bool on) { drawsAhead_ = on; }
  // While held, drawing ahead and keeping images in the store wait (until the first frame is up).
  void holdBackground() { workers_.hold(); }
  void releaseBackground() { workers_.release(); }
  // Images handed to background threads and not taken yet.
  int drawingAhead() const;
  // Takes in the images background threads have finished, counted and bounded like any drawn
  // here (the engine calls it every frame), so none waits in its thread's hands for long.
  void takeDrawnAhead() const;
  // Returns once the background threads are idle: everything drawn ahead is drawn and every
  // image kept in the store written (unless held).
  void waitForBackground() const;
  // Where images kept across runs are read from and written to (none: all are drawn). Set
  // before any image is drawn.
  void setStore(std::shared_ptr<const ImageStore> store) { store_ = std::move(store); }
  // Hands the pixels to a renderer that keeps them as a texture, so a full-screen picture is not
  // held twice; the size stays. Whoever asks for the pixels later (a renderer whose device was
  // lost, a second renderer) gets them made again.
  Pixmap takePixels(ImageId id);
  bool hasPixels(ImageId id) const { return entries_.at(id.id).held; }
  // Bytes of pixels held for images that can be made again.
  std::size_t heldBytes() const { return heldBytes_; }
  // The bound on held pixels (kHeldBytes until set); what no longer fits is let go at once.
  void setHeldLimit(std::size_t bytes);
  std::size_t heldLimit() const { return heldLimit_; }

 private:
  struct Drawn {
    Pixmap pixels;
    bool opaque = false;
  };
  struct Job;
  struct Entry {
    std::string name;
    std::function<Pixmap()> make;
    Keep keep = Keep::ThisRun;
    // Filled in on demand by the const accessors: the picture itself never changes.
    mutable Pixmap pixmap;
    mutable int width = 0;
    mutable int height = 0;
    mutable bool opaque = false;
    mutable bool sized = false;  // width, height and opaque known
    mutable bool held = false;   // pixmap holds the pixels
    bool taken = false;          // handed to a renderer at least once
    mutable std::uint64_t lastUse = 0;
    mutable std::shared_ptr<Job> job;  // drawing ahead on a background thread
  };
  const Entry& sized(ImageId id) const;
  static std::size_t bytes(const Entry& e) { return e.make ? e.pixmap.rgba.size() : 0; }
  // Lets go of the least recently used pixels until the held ones fit, keeping `keep` and those
  // used since `usedSince`.
  void trim(int keep, std::uint64_t usedSince = UINT64_MAX) const;
  // The entry's picture: taken from its background job, read from the store or drawn. Safe on
  // any thread while nobody changes the entry.
  Drawn obtain(const Entry& e) const;
  static Drawn draw(const std::string& name, const std::function<Pixmap()>& make, Keep keep,
                    const std::shared_ptr<const ImageStore>& store, WorkGroup* background);
  // Holds what obtain() gave.
  void adopt(const Entry& e, Drawn drawn) const;

  std::vector<Entry> entries_;
  mutable std::size_t heldBytes_ = 0;
  std::size_t heldLimit_ = kHeldBytes;
  bool drawsAhead_ = true;
  mutable std::uint64_t uses_ = 0;
  std::unordered_map<std::string, int> byName_;
  std::shared_ptr<const ImageStore> store_;
  mutable std::vector<int> ahead_;  // entries with a job, maybe done
  // Last, so it goes first: its running jobs end before anything they might touch.
  mutable WorkGroup workers_;
};

// Clips are synthesised on the worker pool from the moment they are first named, so naming the
// music never holds up a scene; pcm() synthesises the clip it asks for itself if no worker has
// begun it, else waits for it. Going away drops the clips not begun and waits for those running.
class SoundBank {
 public:
  SoundBank() = default;
  ~SoundBank();
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;
  ClipId get(const std::string& name, const std::function<Pcm()>& make);
  ClipId find(const std::string& name) const;
  const Pcm& pcm(ClipId id) const { return entries_.at(id.id).pcm.get(); }
  // Whether the clip is synthesised (pcm() would not wait).
  bool ready(ClipId id) const { return entries_.at(id.id).pcm.ready(); }
  const std::string& name(ClipId id) const { return entries_.at(id.id).name; }
  int count() const { return static_cast<int>(entries_.size()); }

 private:
  struct Entry {
    std::string name;
    Claimable<Pcm> pcm;
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, int> byName_;
};

}  // namespace engine
