// Pictures kept in files between runs, so a later run reads what an earlier one drew instead of
// drawing it again. Nothing read is trusted: a file that fails any check is as good as none.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/engine/images.h"

namespace engine {

// One file an image, in a folder of its own for each version of the art's recipes:
// ROOT/images-VERSION/NAME.px. A file holds a header (the format's tag, the version, the image's
// name, its size and a checksum of its pixels) and the RGBA pixels. Reading checks all of it
// against the file's length and what was asked for; whatever fails (damaged, cut short, of another
// version or another image, not ours at all) is not used, and the image drawn again replaces it.
// Writing goes to a file of its own, renamed into place, so a reader never sees half a file; a
// write that fails (a full disk, a folder that cannot be made or written) only means the image is
// drawn again next time.
class ImageCache final : public ImageStore {
 public:
  // Pixels at most this wide and high are kept (a full screen is 720x1280).
  static constexpr int kMaxSide = 4096;
  // The files of one version together stay within this (a full-screen picture takes 3.5 MB):
  // once it is reached, further images are drawn every run instead of kept. The images of the
  // first screens a player sees are the first ones kept.
  static constexpr std::uintmax_t kKeptBytes = std::uintmax_t{48} << 20;

  // `version` names the art's recipes (letters, digits, '-', '_', '.'); the folder is made when
  // the first image is written.
  ImageCache(std::filesystem::path root, std::string version, std::uintmax_t keptBytes = kKeptBytes);

  std::optional<Pixmap> load(const std::string& name) const override;
  void save(const std::string& name, const Pixmap& pixels) const override;

  // Removes the folders of other versions under the root (what earlier builds drew), and files
  // left half-written in this version's by runs that ended while writing; everything else there
  // is left alone.
  void removeOtherVersions() const;
  const std::filesystem::path& folder() const { return folder_; }
  // The file an image of this name is kept in; empty for a name that cannot be a file's.
  std::filesystem::path fileFor(const std::string& name) const;

  // $XDG_CACHE_HOME/hexspin, else ~/.cache/hexspin; empty when neither can be told.
  static std::filesystem::path defaultRoot();

 private:
  std::filesystem::path root_;
  std::string version_;
  std::filesystem::path folder_;
  std::uintmax_t keptBytes_;
  mutable std::mutex saving_;
  // Bytes of the files in this version's folder, but for `replaced`.
  std::uintmax_t keptExcept(const std::filesystem::path& replaced) const;
};

}  // namespace engine
