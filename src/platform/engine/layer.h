// Draw layers, back to front, each with the name scripts and logs show.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace engine {

// A draw layer. Code names it as Layer::Pattern, or by its name as a literal ("Pattern"), which is
// checked when the program is built: a name that is no layer does not compile.
class Layer {
 public:
  // Back to front.
  enum Id : std::uint8_t {
    Background,
    Default,
    Pattern,        // the boards and pieces in normal play
    TutorialShade,  // the tutorial's shade, between the board and what the tutorial lifts
    Tutorial,       // "tutorial1": lifted above the tutorial's shade
    UI,
    Overlay,
  };
  static constexpr int kCount = Overlay + 1;

  constexpr Layer(Id id) : id_(id) {}  // NOLINT: a layer is its id
  consteval Layer(const char* name) : id_(idNamed(name)) {}

  constexpr Id id() const { return id_; }
  constexpr int index() const { return id_; }  // the drawing order: higher is nearer
  constexpr std::string_view name() const { return kNames[id_]; }
  friend constexpr bool operator==(Layer, Layer) = default;

 private:
  static constexpr std::string_view kNames[kCount] = {"Background", "Default", "Pattern", "TutorialShade",
                                                      "tutorial1",  "UI",      "Overlay"};
  static consteval Id idNamed(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
      if (kNames[i] == name) return static_cast<Id>(i);
    throw "unknown draw layer";  // not a constant expression: the build stops here
  }

  Id id_;
};

std::ostream& operator<<(std::ostream& os, Layer layer);

}  // namespace engine
