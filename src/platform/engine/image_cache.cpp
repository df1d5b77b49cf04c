// The image cache's files: a header, then the pixels; checked in full before anything is used.
#include "platform/engine/image_cache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>

namespace engine {

namespace {

// Keeps pictures on disk, one file per name in a folder named after the version. The constructor
// settles that folder; with an empty root or a version that is not a plain name it stays empty,
// and load and save then do nothing. save writes a temporary file and renames it into place, so
// load does not meet one half written. Failures are not reported: load answers nullopt and save
// just returns.
constexpr char kTag[8] = {'h', 'x', 's', 'p', 'i', 'm', 'g', '1'};
// Header numbers are written as they lie in memory. A machine of the opposite byte order reads
// this one as 0x04030201 and refuses the file.
constexpr std::uint32_t kByteOrder = 0x01020304;
constexpr std::size_t kMaxText = 200;  // of a version or a name

struct Header {
  char tag[8];
  std::uint32_t byteOrder;
  std::uint32_t versionLength;
  std::uint32_t nameLength;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t reserved;
  std::uint64_t checksum;
};
// 8 tag bytes, six 4-byte numbers and the 8-byte checksum make 40. The reserved field puts the
// checksum at offset 32, so there is no padding in the bytes written.
static_assert(sizeof(Header) == 40);

// A name that is safe as a file's (and a folder's): letters, digits, '-', '_' and '.', not
// starting with '.'.
bool plainName(const std::string& s) {
  // With no slash allowed, a name cannot lead out of its folder; refusing a leading dot rules out
  // ".." and keeps names apart from save's temporary files.
  if (s.empty() || s.size() > kMaxText || s[0] == '.') return false;
  for (const char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
          c == '.'))
      return false;
  return true;
}

// r must be 1 to 63, since shifting a 64-bit value by 64 is undefined.
std::uint64_t rotl(std::uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }

// A 64-bit checksum of the pixels in four independent lanes (the rounds of xxHash64), so it runs
// at memory speed: a full screen in well under a millisecond.
std::uint64_t checksum(const std::uint8_t* data, std::size_t size, std::uint64_t seed) {
  constexpr std::uint64_t p1 = 11400714785074694791ull, p2 = 14029467366897019727ull, p3 = 1609587929392839161ull;
  auto word = [](const std::uint8_t* p) {
    std::uint64_t v;
    // Copied because p need not be aligned for a 64-bit read.
    std::memcpy(&v, p, sizeof v);
    return v;
  };
  auto round = [&](std::uint64_t lane, std::uint64_t v) { return rotl(lane + v * p2, 31) * p1; };
  std::uint64_t lanes[4] = {seed + p1 + p2, seed + p2, seed, seed - p1};
  std::size_t i = 0;
  // The three loops share i: 45 bytes take one 32-byte step, one 8-byte step and five single
  // bytes.
  for (; i + 32 <= size; i += 32)
    for (int k = 0; k < 4; ++k) lanes[k] = round(lanes[k], word(data + i + 8 * k));
  std::uint64_t h = rotl(lanes[0], 1) + rotl(lanes[1], 7) + rotl(lanes[2], 12) + rotl(lanes[3], 18);
  for (; i + 8 <= size; i += 8) h = rotl(h ^ round(0, word(data + i)), 27) * p1 + p3;
  for (; i < size; ++i) h = rotl(h ^ (data[i] * p1), 11) * p2;
  h ^= size;
  h ^= h >> 33;
  h *= p2;
  h ^= h >> 29;
  h *= p3;
  h ^= h >> 32;
  return h;
}

// Width and height form the seed, so the same bytes as 2 by 8 and as 8 by 2 start from different
// values.
std::uint64_t pixelChecksum(const Pixmap& p) {
  return checksum(p.rgba.data(), p.rgba.size(),
                  (static_cast<std::uint64_t>(p.width) << 32) | static_cast<std::uint32_t>(p.height));
}

struct FileCloser {
  // unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool readExactly(std::FILE* f, void* into, std::size_t bytes) { return std::fread(into, 1, bytes, f) == bytes; }

}  // namespace

ImageCache::ImageCache(std::filesystem::path root, std::string version, std::uintmax_t keptBytes)
    : root_(std::move(root)), version_(std::move(version)), keptBytes_(keptBytes) {
  if (!root_.empty() && plainName(version_)) folder_ = root_ / ("images-" + version_);
}

std::filesystem::path ImageCache::defaultRoot() {
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  // An empty or relative value is passed over; if HOME fails the same test, the empty path
  // returned turns the cache off.
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "hexspin";
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::filesystem::path(home) / ".cache" / "hexspin";
  return {};
}

std::filesystem::path ImageCache::fileFor(const std::string& name) const {
  if (folder_.empty() || !plainName(name)) return {};
  return folder_ / (name + ".px");
}

std::optional<Pixmap> ImageCache::load(const std::string& name) const {
  const std::filesystem::path path = fileFor(name);
  if (path.empty()) return std::nullopt;
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return std::nullopt;
  Header h{};
  if (!readExactly(f.get(), &h, sizeof h)) return std::nullopt;
  if (std::memcmp(h.tag, kTag, sizeof kTag) != 0 || h.byteOrder != kByteOrder) return std::nullopt;
  if (h.versionLength != version_.size() || h.nameLength != name.size()) return std::nullopt;
  // Bounds the sides before they are multiplied and before memory for the pixels is taken.
  if (h.width == 0 || h.height == 0 || h.width > kMaxSide || h.height > kMaxSide) return std::nullopt;
  // The file is exactly as long as its header says: no more, no less.
  const std::size_t pixelBytes = static_cast<std::size_t>(h.width) * h.height * 4;
  // A 2 by 3 picture named "bg" under version "7" needs 40 + 1 + 2 + 24 = 67 bytes.
  const std::size_t expected = sizeof h + h.versionLength + h.nameLength + pixelBytes;
  // Asks the open file, not the path, so the size belongs to the file being read even if save
  // renames another over it meanwhile.
  struct stat opened {};
  if (fstat(fileno(f.get()), &opened) != 0 || static_cast<std::size_t>(opened.st_size) != expected) return std::nullopt;
  std::string text(h.versionLength + h.nameLength, '\0');
  if (!readExactly(f.get(), text.data(), text.size())) return std::nullopt;
  if (text.compare(0, h.versionLength, version_) != 0 || text.compare(h.versionLength, h.nameLength, name) != 0)
    return std::nullopt;
  Pixmap p(static_cast<int>(h.width), static_cast<int>(h.height));
  if (!readExactly(f.get(), p.rgba.data(), pixelBytes)) return std::nullopt;
  if (pixelChecksum(p) != h.checksum) return std::nullopt;
  return p;
}

void ImageCache::save(const std::string& name, const Pixmap& pixels) const {
  const std::filesystem::path path = fileFor(name);
  if (path.empty() || pixels.width <= 0 || pixels.height <= 0 || pixels.width > kMaxSide || pixels.height > kMaxSide ||
      pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4)
    return;
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) return;
  // One write at a time, so that the files kept stay within the bound.
  const std::lock_guard<std::mutex> lock(saving_);
  const std::uintmax_t bytes = sizeof(Header) + version_.size() + name.size() + pixels.rgba.size();
  // Nothing is evicted to make room: a picture that would pass the bound is not saved. The file
  // about to be replaced is not counted, so with a bound of 100, 70 in other files and 30 new
  // bytes, the write still goes ahead.
  if (bytes + keptExcept(path) > keptBytes_) return;
  // A name of its own for every write in flight, in this process and any other.
  static std::atomic<unsigned> writes{0};
  // The leading dot keeps this apart from any finished file, and being in the same folder lets the
  // rename stay within one file system.
  const std::filesystem::path part =
      folder_ / ("." + name + "." + std::to_string(::getpid()) + "." + std::to_string(writes.fetch_add(1)) + ".part");
  Header h{};
  std::memcpy(h.tag, kTag, sizeof kTag);
  h.byteOrder = kByteOrder;
  h.versionLength = static_cast<std::uint32_t>(version_.size());
  h.nameLength = static_cast<std::uint32_t>(name.size());
  h.width = static_cast<std::uint32_t>(pixels.width);
  h.height = static_cast<std::uint32_t>(pixels.height);
  h.checksum = pixelChecksum(pixels);
  bool ok = false;
  {
    File f(std::fopen(part.c_str(), "wb"));
    if (f) {
      ok = std::fwrite(&h, 1, sizeof h, f.get()) == sizeof h &&
           std::fwrite(version_.data(), 1, version_.size(), f.get()) == version_.size() &&
           std::fwrite(name.data(), 1, name.size(), f.get()) == name.size() &&
           std::fwrite(pixels.rgba.data(), 1, pixels.rgba.size(), f.get()) == pixels.rgba.size();
      // fwrite may only fill a buffer, so a full disk can first show here.
      ok = std::fflush(f.get()) == 0 && ok;
    }
  }
  // The inner block has closed the file by now. The rename replaces an older file in one step, and
  // a reader that has the old one open keeps it.
  if (ok) std::filesystem::rename(part, path, ec);
  if (!ok || ec) std::filesystem::remove(part, ec);
}

// Counts every regular file in the folder, temporary ones included. What cannot be read adds
// nothing, and a folder that cannot be opened gives 0.
std::uintmax_t ImageCache::keptExcept(const std::filesystem::path& replaced) const {
  std::uintmax_t total = 0;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder_, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::error_code e;
    if (it->path() == replaced || !it->is_regular_file(e)) continue;
    const std::uintmax_t size = it->file_size(e);
    if (!e) total += size;
  }
  return total;
}

void ImageCache::removeOtherVersions() const {
  if (root_.empty() || folder_.empty()) return;
  std::error_code ec;
  std::filesystem::directory_iterator it(root_, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Only names starting with "images-" are candidates, so anything else under the root stays.
    if (name.rfind("images-", 0) != 0 || it->path() == folder_) continue;
    std::error_code isDir;
    // is_directory follows links, so a link to a folder has to be ruled out separately.
    if (!it->is_directory(isDir) || it->is_symlink(isDir)) continue;
    std::error_code gone;
    std::filesystem::remove_all(it->path(), gone);
  }
  // Half-written files of runs that ended while writing (a write in flight is seconds old at most).
  const auto before = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(10);
  std::filesystem::directory_iterator own(folder_, ec);
  for (; !ec && own != end; own.increment(ec)) {
    const std::string name = own->path().filename().string();
    // The shortest match is a dot, no name and ".part", 6 characters; the length test also keeps
    // size() - 5 from wrapping round.
    if (name.size() < 6 || name[0] != '.' || name.compare(name.size() - 5, 5, ".part") != 0) continue;
    std::error_code old;
    // A file whose time cannot be read is left in place.
    if (const auto when = own->last_write_time(old); !old && when < before) std::filesystem::remove(own->path(), old);
  }
}

}  // namespace engine
