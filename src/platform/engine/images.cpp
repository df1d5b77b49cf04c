// Image and clip banks: a clip is made when its name is first asked for, an image when it is
// first needed; an image's pixels may be handed to a renderer and are made again only if asked for.
#include "platform/engine/images.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace engine {

namespace {

bool allOpaque(const Pixmap& p) {
  if (p.rgba.empty()) return false;
  for (std::size_t i = 3; i < p.rgba.size(); i += 4)
    if (p.rgba[i] != 255) return false;
  return true;
}

}  // namespace

// One image drawn ahead: whoever comes first draws it (a background thread, or the bank's owner
// when it needs the image before any thread began); a later comer waits for it.
struct ImageBank::Job {
  enum class State { Waiting, Drawing, Done };
  std::mutex mutex;
  std::condition_variable done;
  State state = State::Waiting;
  Drawn result;
};

ImageBank::ImageBank() : workers_(workers(), std::max(parallelism(4) - 1, 1)) {}

ImageBank::~ImageBank() = default;

ImageId ImageBank::get(const std::string& name, const std::function<Pixmap()>& make, Keep keep) {
  if (auto it = byName_.find(name); it != byName_.end()) return {it->second};
  Entry entry;
  entry.name = name;
  entry.make = make;
  entry.keep = keep;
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
  entry.opaque = allOpaque(pixels);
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

ImageBank::Drawn ImageBank::draw(const std::string& name, const std::function<Pixmap()>& make, Keep keep,
                                 const std::shared_ptr<const ImageStore>& store, WorkGroup* background) {
  Drawn d;
  const bool lasting = keep == Keep::AcrossRuns && store;
  std::optional<Pixmap> kept = lasting ? store->load(name) : std::nullopt;
  if (kept) {
    d.pixels = std::move(*kept);
  } else {
    d.pixels = make ? make() : Pixmap();
    // Written on a background thread, from a copy: whoever waits for the picture does not wait
    // for the disk.
    if (lasting && background && d.pixels.width > 0)
      background->post([store, name, copy = d.pixels] { store->save(name, copy); });
  }
  d.opaque = allOpaque(d.pixels);
  return d;
}

ImageBank::Drawn ImageBank::obtain(const Entry& e) const {
  WorkGroup* background = &workers_;
  if (const std::shared_ptr<Job> job = e.job) {
    std::unique_lock lock(job->mutex);
    if (job->state == Job::State::Waiting) {
      // No thread has begun it: drawing it here beats waiting for one.
      job->state = Job::State::Drawing;
      lock.unlock();
      return draw(e.name, e.make, e.keep, store_, background);
    }
    job->done.wait(lock, [&] { return job->state == Job::State::Done; });
    return std::move(job->result);
  }
  return draw(e.name, e.make, e.keep, store_, background);
}

void ImageBank::adopt(const Entry& e, Drawn drawn) const {
  e.job.reset();
  e.pixmap = std::move(drawn.pixels);
  e.width = e.pixmap.width;
  e.height = e.pixmap.height;
  e.opaque = drawn.opaque;
  e.sized = true;
  e.held = true;
  heldBytes_ += bytes(e);
}

const Pixmap& ImageBank::pixmap(ImageId id) const {
  const Entry& e = entries_.at(id.id);
  e.lastUse = ++uses_;
  if (!e.held) {
    adopt(e, e.make ? obtain(e) : Drawn{});
    trim(id.id);
  }
  return e.pixmap;
}

void ImageBank::prepare(const std::vector<ImageId>& ids) const {
  std::vector<int> todo;
  const std::uint64_t batch = uses_ + 1;
  for (const ImageId id : ids) {
    if (!id.valid() || id.id >= count()) continue;
    const Entry& e = entries_[id.id];
    e.lastUse = ++uses_;
    if (e.held || e.taken || !e.make || std::find(todo.begin(), todo.end(), id.id) != todo.end()) continue;
    todo.push_back(id.id);
  }
  // Each thread only reads its entry and writes its own result; the bank takes them in after.
  std::vector<Drawn> drawn(todo.size());
  runTogether(
      todo.size(), [&](std::size_t i) { drawn[i] = obtain(entries_[todo[i]]); }, parallelism(4));
  for (std::size_t i = 0; i < todo.size(); ++i) adopt(entries_[todo[i]], std::move(drawn[i]));
  // Never the batch itself: the frame it is for is about to take them.
  trim(-1, batch);
}

void ImageBank::drawAhead(const std::vector<ImageId>& ids) {
  if (!drawsAhead_) return;
  for (const ImageId id : ids) {
    if (!id.valid() || id.id >= count()) continue;
    const Entry& e = entries_[id.id];
    if (e.held || e.taken || !e.make || e.job) continue;
    auto job = std::make_shared<Job>();
    e.job = job;
    ahead_.push_back(id.id);
    workers_.post([job, name = e.name, make = e.make, keep = e.keep, store = store_, background = &workers_] {
      {
        std::lock_guard lock(job->mutex);
        if (job->state != Job::State::Waiting) return;
        job->state = Job::State::Drawing;
      }
      Drawn d = draw(name, make, keep, store, background);
      {
        std::lock_guard lock(job->mutex);
        job->result = std::move(d);
        job->state = Job::State::Done;
      }
      job->done.notify_all();
    });
  }
}

void ImageBank::takeDrawnAhead() const {
  if (ahead_.empty()) return;
  bool took = false;
  std::erase_if(ahead_, [&](int id) {
    const Entry& e = entries_[id];
    if (!e.job) return true;  // taken already
    std::unique_lock lock(e.job->mutex);
    if (e.job->state != Job::State::Done) return false;
    Drawn drawn = std::move(e.job->result);
    lock.unlock();
    if (e.held) {
      e.job.reset();  // drawn here meanwhile
    } else {
      adopt(e, std::move(drawn));
      took = true;
    }
    return true;
  });
  if (took) trim(-1);
}

int ImageBank::drawingAhead() const {
  int n = 0;
  for (const Entry& e : entries_) n += e.job ? 1 : 0;
  return n;
}

void ImageBank::waitForBackground() const { workers_.waitIdle(); }

void ImageBank::trim(int keep, std::uint64_t usedSince) const {
  while (heldBytes_ > heldLimit_) {
    const Entry* oldest = nullptr;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (static_cast<int>(i) == keep || !e.held || !e.make || e.lastUse >= usedSince) continue;
      if (!oldest || e.lastUse < oldest->lastUse) oldest = &e;
    }
    if (!oldest) return;
    heldBytes_ -= bytes(*oldest);
    oldest->pixmap = Pixmap();
    oldest->held = false;
  }
}

void ImageBank::setHeldLimit(std::size_t bytes) {
  heldLimit_ = bytes;
  trim(-1);
}

const ImageBank::Entry& ImageBank::sized(ImageId id) const {
  const Entry& e = entries_.at(id.id);
  if (!e.sized) pixmap(id);
  return e;
}

Pixmap ImageBank::takePixels(ImageId id) {
  Entry& e = entries_.at(id.id);
  // Without a way to make it again the image keeps its pixels and hands out a copy.
  if (!e.make) return pixmap(id);
  e.taken = true;
  if (!e.held) {
    Drawn made = obtain(e);
    e.job.reset();
    e.width = made.pixels.width;
    e.height = made.pixels.height;
    e.opaque = made.opaque;
    e.sized = true;
    return std::move(made.pixels);
  }
  heldBytes_ -= bytes(e);
  Pixmap taken = std::move(e.pixmap);
  e.pixmap = Pixmap();
  e.held = false;
  return taken;
}

ClipId SoundBank::get(const std::string& name, const std::function<Pcm()>& make) {
  if (auto it = byName_.find(name); it != byName_.end()) return {it->second};
  entries_.push_back({name, Claimable<Pcm>::post(workers(), make)});
  const int id = static_cast<int>(entries_.size()) - 1;
  byName_.emplace(name, id);
  return {id};
}

SoundBank::~SoundBank() {
  for (Entry& e : entries_) e.pcm.cancel();
}

ClipId SoundBank::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? ClipId{} : ClipId{it->second};
}

}  // namespace engine
