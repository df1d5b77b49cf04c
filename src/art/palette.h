// The game's colours: piece kinds (Okabe-Ito), stones, the interface, and each planet's theme.
#pragma once

#include <array>

namespace art::palette {

// Piece kinds 0..7, in kind order: orange, sky blue, bluish green, yellow, blue, vermillion,
// reddish purple, white.
inline constexpr std::array<unsigned, 8> kGem = {0xE69F00, 0x56B4E9, 0x009E73, 0xF0E442,
                                                 0x0072B2, 0xD55E00, 0xCC79A7, 0xF5F5F5};
// Filler stones: muted grey-blues.
inline constexpr std::array<unsigned, 3> kStone = {0x565C69, 0x4B505C, 0x60656F};

inline constexpr unsigned kPanel = 0x101626;
inline constexpr unsigned kGold = 0xFFC83D;
inline constexpr unsigned kGoldRim = 0xB9821A;
inline constexpr unsigned kUnlit = 0x8A93A6;
inline constexpr unsigned kWhite = 0xFFFFFF;

// Button faces.
inline constexpr unsigned kPrimary = 0x2FB36E;
inline constexpr unsigned kSecondary = 0x3D7FD9;
inline constexpr unsigned kDanger = 0xE0533D;
inline constexpr unsigned kButtonGold = 0xF2B430;

// What a planet's disc carries on its face.
enum class Feature { Craters, Bands, Ring, Spots, Corona };

struct Theme {
  const char* name;
  unsigned top;       // background gradient, top of the screen
  unsigned bottom;    // background gradient, bottom of the screen
  unsigned platform;  // platform tint
  unsigned disc;      // planet disc base colour
  unsigned accent;    // second colour of the disc's marks
  Feature feature;
};

inline constexpr std::array<Theme, 10> kThemes = {{
    {"Mint Moon", 0x0B2E3A, 0x1B6F6A, 0x2E9C8E, 0x8FD8C6, 0x4FA596, Feature::Craters},
    {"Ember", 0x2B0F1E, 0x8A3B1F, 0xA4532E, 0xE86A3A, 0x9E2E1C, Feature::Bands},
    {"Glacier", 0x0A1A3A, 0x4A8BC2, 0x9CCDE8, 0xCBEAF8, 0x8CC2E2, Feature::Spots},
    {"Orchid", 0x1E0B33, 0x6B3C8F, 0x8E66C2, 0xC48EE6, 0x8A55B8, Feature::Ring},
    {"Dune", 0x2A1A0C, 0xB07A3A, 0xD2A868, 0xE8B870, 0xB98040, Feature::Bands},
    {"Moss", 0x0D2010, 0x3E7A3A, 0x5B9A4C, 0x7EC46A, 0x3F8A46, Feature::Spots},
    {"Coral", 0x2A0C1E, 0xC0506A, 0xDE8098, 0xF4A0B0, 0xD06A84, Feature::Ring},
    {"Storm", 0x10141C, 0x4A5568, 0x76839A, 0xA6B2C6, 0x6C7890, Feature::Bands},
    {"Aurora", 0x061A1F, 0x2FA37F, 0x3DB58C, 0x6ED8B4, 0x8A5CD0, Feature::Craters},
    {"Nova", 0x1F1406, 0xD4A017, 0xE2B442, 0xFFD35A, 0xF08A24, Feature::Corona},
}};

// The violet of Aurora's sky band.
inline constexpr unsigned kAuroraBand = 0x8A5CD0;

}  // namespace art::palette
