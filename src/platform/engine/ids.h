// Handles of images and sound clips: what a sprite or a sound source holds, without the banks.
#pragma once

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

}  // namespace engine
