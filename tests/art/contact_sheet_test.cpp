// Writes contact sheets of every image (and mock game screens) as PNG files to look at by eye.
// They are written only when $HEXSPIN_ART_SHEET_DIR names a directory to put them in, e.g.
//   HEXSPIN_ART_SHEET_DIR=/tmp/sheets build/test_art --gtest_filter='ContactSheet.*'
// otherwise these tests skip, so a plain test run writes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "art/art.h"
#include "art/png_writer.h"
#include "art/sheet.h"

namespace {

using art_test::Sheet;

// An unset variable gives an empty path, and so does one set to nothing. SetUp treats both as not
// asked for.
std::filesystem::path sheetDir() {
  const char* env = std::getenv("HEXSPIN_ART_SHEET_DIR");
  return env ? std::filesystem::path(env) : std::filesystem::path();
}

// Sheets are written only when asked for; creating the directory is part of asking.
class ContactSheet : public testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and keeps the test body from running, so neither the line
    // below nor save() ever sees an empty directory.
    if (sheetDir().empty()) GTEST_SKIP() << "set HEXSPIN_ART_SHEET_DIR to write the sheets";
    // Creates missing parents too and accepts a directory that already exists, so each test can
    // call it again.
    std::filesystem::create_directories(sheetDir());
  }
};

void save(const Sheet& sheet, const std::string& name) {
  const std::filesystem::path path = sheetDir() / name;
  // A failed write ends this helper before the path is printed, so each printed path names a sheet
  // that was written.
  ASSERT_TRUE(art_test::writePng(path.string(), sheet.image())) << path;
  std::printf("art sheet: %s\n", path.c_str());
}

// World units (origin at the screen centre, y up) to pixels of the 720x1280 screen.
int sx(float x) { return static_cast<int>(std::lround(360 + x * 128)); }
// The sign is turned because pixel rows grow downwards. With 128 pixels to a unit the screen is 10
// units high, so y = 5 is row 0 and y = 4.4 is row 77.
int sy(float y) { return static_cast<int>(std::lround(640 - y * 128)); }

// The 19 cells of a board, rows of 3, 4, 5, 4, 3, centred on (cx, cy) with cell spacing d.
template <typename Visit>
void forEachCell(float cx, float cy, float d, Visit visit) {
  const int rows[5] = {3, 4, 5, 4, 3};
  // Cells are numbered row by row from the top left, so the rows start at 0, 3, 7, 12 and 16.
  // isInner and mockGame rely on this order.
  int index = 0;
  for (int r = 0; r < 5; ++r) {
    for (int i = 0; i < rows[r]; ++i) {
      // Centres each row on cx. Four cells sit at -1.5, -0.5, 0.5 and 1.5 spacings and three at
      // -1, 0 and 1, which gives the half-cell shift of a hexagonal board.
      const float x = cx + (i - (rows[r] - 1) * 0.5f) * d;
      // Rows are √3 / 2 of the spacing apart, which puts neighbours in adjacent rows at distance d
      // as well. Row 2 lies on cy, and row 0 comes out on top because y points up.
      const float y = cy - (r - 2) * d * std::sqrt(3.0f) / 2;
      visit(index++, x, y);
    }
  }
}

bool isInner(int cell) {
  // The centre cell 9 and the six cells that touch it.
  return cell == 4 || cell == 5 || cell == 8 || cell == 9 || cell == 10 || cell == 13 || cell == 14;
}

TEST_F(ContactSheet, Pieces) {
  Sheet sheet(1300, 1180, 0x1A2140);
  for (int k = 0; k < art::kGemKinds; ++k) {
    // Each gem appears alone, on a cell and small, to compare its outline, contrast and
    // legibility. put() places an image by its top left corner and centre() by its middle, and
    // later images cover earlier ones, so cells go first.
    sheet.put(art::gem(k), 20 + k * 115, 20);
    sheet.centre(art::cell(k % 2 == 0), 75 + k * 115, 200);
    sheet.centre(art::gem(k), 75 + k * 115, 200);
    sheet.put(art::gem(k, 0.3f), 20 + k * 50, 1120);
  }
  for (int v = 0; v < art::kFillerVariants; ++v) {
    sheet.put(art::filler(v), 20 + v * 115, 290);
    // Shifted three columns to the right, past the fillers that stand alone.
    sheet.centre(art::cell(true), 75 + (v + 3) * 115, 340);
    sheet.centre(art::filler(v), 75 + (v + 3) * 115, 340);
  }
  sheet.put(art::cell(false), 730, 285);
  sheet.put(art::cell(true), 850, 285);
  sheet.put(art::targetGlow(0.86f), 970, 285);
  sheet.put(art::star(0.9f, true), 20, 420);
  sheet.put(art::star(0.9f, false), 150, 420);
  sheet.put(art::directionArrow(true, true, 1.0f), 280, 420);
  sheet.put(art::directionArrow(false, false, 1.0f), 420, 420);
  sheet.put(art::directionArrow(false, true, 1.0f), 560, 420);
  sheet.put(art::pointer(0.9f), 700, 420);
  sheet.put(art::alien(1.3f), 830, 400);
  sheet.put(art::alien(1.3f, true), 1010, 400);
  sheet.put(art::levelButton(1.0f, false), 20, 580);
  sheet.put(art::levelButton(1.0f, true), 160, 580);
  sheet.put(art::spark(0.5f), 300, 600);
  sheet.put(art::rocket(1.0f), 380, 580);
  sheet.put(art::pathDot(0.2f), 520, 620);
  sheet.put(art::glow(0.8f, 0x56B4E9), 570, 580);
  for (int v = 0; v < 3; ++v) sheet.put(art::planetDisc(v * 3, 1.0f, v != 2), 690 + v * 135, 580);
  const art::Icon icons[] = {art::Icon::Pause,    art::Icon::Play,  art::Icon::Home,   art::Icon::SoundOn,
                             art::Icon::SoundOff, art::Icon::Back,  art::Icon::Trophy, art::Icon::Lock,
                             art::Icon::Video,    art::Icon::Close, art::Icon::Heart};
  const art::ButtonStyle styles[] = {art::ButtonStyle::Primary, art::ButtonStyle::Secondary, art::ButtonStyle::Danger,
                                     art::ButtonStyle::Gold};
  // The bound is the number of icons. The four styles repeat beneath them, so each style is seen
  // under several icons.
  for (int i = 0; i < 11; ++i) {
    sheet.centre(art::roundButton(0.85f, styles[i % 4]), 70 + i * 112, 780);
    sheet.centre(art::icon(icons[i], 0.55f), 70 + i * 112, 776);
  }
  for (int i = 0; i < 4; ++i) sheet.put(art::button(2.2f, 0.8f, styles[i]), 20 + i * 300, 860);
  sheet.put(art::panel(4.0f, 1.4f), 20, 960);
  sheet.put(art::barTrack(3.6f, 0.3f), 560, 980);
  sheet.put(art::barFill(3.6f, 0.3f), 560, 1030);
  sheet.put(art::barTrack(3.6f, 0.3f), 560, 1080);
  save(sheet, "pieces.png");
}

TEST_F(ContactSheet, LargePieces) {
  // A grid of four columns and three rows, 270 pixels apart with a margin of 20. Gems fill the
  // rows from the top, and the last row holds the fillers with the alien in its fourth column.
  Sheet sheet(4 * 270 + 20, 3 * 270 + 20, 0x1A2140);
  for (int k = 0; k < art::kGemKinds; ++k) sheet.put(art::gem(k, 2.0f), 20 + (k % 4) * 270, 20 + (k / 4) * 270);
  for (int v = 0; v < art::kFillerVariants; ++v) {
    // 148 is the margin of 20 plus 128, half of a two-unit image at 128 pixels to a unit. Centred
    // images thus line up with those placed by their corner.
    sheet.centre(art::cell(v != 1, 2.2f), 148 + v * 270, 2 * 270 + 148);
    sheet.centre(art::filler(v, 2.0f), 148 + v * 270, 2 * 270 + 148);
  }
  sheet.put(art::alien(2.0f), 3 * 270 + 20, 2 * 270 + 20);
  save(sheet, "pieces_large.png");
}

TEST_F(ContactSheet, LargeInterface) {
  Sheet sheet(6 * 200 + 20, 3 * 200 + 20, 0x1A2140);
  const art::Icon icons[] = {art::Icon::Pause,    art::Icon::Play,  art::Icon::Home,   art::Icon::SoundOn,
                             art::Icon::SoundOff, art::Icon::Back,  art::Icon::Trophy, art::Icon::Lock,
                             art::Icon::Video,    art::Icon::Close, art::Icon::Heart};
  for (int i = 0; i < 11; ++i) {
    // Six to a row, so the eleven icons leave the last place of the second row free, and the first
    // arrow below fills it at y = 310.
    const int x = 110 + (i % 6) * 200, y = 110 + (i / 6) * 200;
    sheet.centre(art::roundButton(1.4f, art::ButtonStyle::Secondary), x, y);
    sheet.centre(art::icon(icons[i], 0.9f), x, y - 4);
  }
  sheet.centre(art::directionArrow(true, true, 1.5f), 110 + 5 * 200, 310);
  sheet.put(art::directionArrow(false, false, 1.5f), 20, 420);
  sheet.put(art::star(1.5f, true), 220, 420);
  sheet.put(art::star(1.5f, false), 420, 420);
  sheet.put(art::pointer(1.5f), 620, 420);
  sheet.put(art::rocket(1.5f), 820, 420);
  sheet.put(art::spark(1.2f), 1020, 440);
  save(sheet, "interface_large.png");
}

TEST_F(ContactSheet, Backgrounds) {
  // Screens of 720x1280 shrunk by 4 are 180x320, so steps of 184 and 324 leave gaps of 4 pixels.
  // Five columns and two rows have room for ten themes.
  Sheet sheet(5 * 184 + 4, 2 * 324 + 4, 0x000000);
  for (int t = 0; t < art::kPlanetThemes; ++t) {
    sheet.put(art_test::shrink(art::planetBackground(t), 4), 4 + (t % 5) * 184, 4 + (t / 5) * 324);
  }
  save(sheet, "backgrounds.png");
  // One background and the space picture are also saved at full size, where detail lost in
  // shrinking can be judged.
  Sheet aurora(720, 1280, 0);
  aurora.put(art::planetBackground(8), 0, 0);
  save(aurora, "background_8.png");
  Sheet space(720, 1280, 0);
  space.put(art::spaceBackground(), 0, 0);
  save(space, "space.png");
}

TEST_F(ContactSheet, Platforms) {
  Sheet sheet(5 * 260 + 20, 2 * 250 + 20, 0x1A2140);
  for (int t = 0; t < art::kPlanetThemes; ++t) {
    sheet.put(art::platform(t, 2.0f), 20 + (t % 5) * 260, 20 + (t / 5) * 250);
  }
  save(sheet, "platforms.png");
}

// A game screen as the scenes might lay it out, to judge the art together at phone size.
void mockGame(int theme, const std::string& name) {
  Sheet screen(720, 1280, 0);
  screen.put(art::planetBackground(theme), 0, 0);
  const float d = 0.9f;
  // The upper board is the same layout at 0.45 of the size, so its platform, cells and pieces
  // below all carry that factor.
  const float dt = d * 0.45f;
  screen.centre(art::platform(theme, 5.2f * d), sx(0), sy(-1.55f));
  screen.centre(art::platform(theme, 5.2f * dt), sx(0), sy(2.45f));
  // Values below 8 are gem kinds, while 8 and 9 stand for fillers.
  const int kinds[19] = {0, 1, 8, 2, 3, 8, 4, 5, 6, 7, 9, 0, 8, 1, 2, 9, 3, 8, 5};
  forEachCell(0, -1.55f, d, [&](int i, float x, float y) {
    screen.centre(art::cell(isInner(i)), sx(x), sy(y));
    const int k = kinds[i];
    // The cell's parity varies the filler. An 8 gives filler 0 or 1 and a 9 gives 1 or 2, so cell
    // 10 shows filler 1 and cell 15 filler 2.
    screen.centre(k < 8 ? art::gem(k) : art::filler(k - 8 + (i % 2)), sx(x), sy(y));
  });
  forEachCell(0, 2.45f, dt, [&](int i, float x, float y) {
    screen.centre(art::cell(false, 0.86f * 0.45f), sx(x), sy(y));
    // Cells 4, 9 and 14 form a straight slanting line through the centre.
    const bool target = i == 4 || i == 9 || i == 14;
    screen.centre(target ? art::gem(i % 8, 0.78f * 0.45f) : art::filler(i % 3, 0.78f * 0.45f), sx(x), sy(y));
    // Drawn last so that the glow lies over the cell and its gem.
    if (target) screen.centre(art::targetGlow(0.86f * 0.45f), sx(x), sy(y));
  });
  screen.centre(art::directionArrow(false, false, 1.0f), sx(-2.1f), sy(-4.1f));
  screen.centre(art::directionArrow(true, true, 1.0f), sx(2.1f), sy(-4.1f));
  screen.centre(art::roundButton(0.8f, art::ButtonStyle::Secondary), sx(-2.2f), sy(4.4f));
  screen.centre(art::icon(art::Icon::Pause, 0.5f), sx(-2.2f), sy(4.42f));
  screen.centre(art::barTrack(3.0f, 0.28f), sx(0.35f), sy(4.4f));
  // Placed by its corner so that a bar filled to 60 percent starts at the left end of the track,
  // 1.5 units left of its centre. The 18 pixels are half the height of 0.28 units, about 36
  // pixels.
  screen.put(art::barFill(3.0f * 0.6f, 0.28f), sx(0.35f - 1.5f), sy(4.4f) - 18);
  for (int i = 0; i < 3; ++i) screen.centre(art::star(0.42f, i < 2), sx(-0.45f + i * 0.55f), sy(3.85f));
  screen.centre(art::spark(0.45f), sx(1.6f), sy(3.9f));
  save(screen, name);
}

TEST_F(ContactSheet, GameScreens) {
  for (int t = 0; t < art::kPlanetThemes; ++t) mockGame(t, "game_" + std::to_string(t) + ".png");
}

TEST_F(ContactSheet, MenuScreen) {
  // The same 720x1280 screen as the mock games, so sx and sy apply here too.
  Sheet screen(720, 1280, 0);
  screen.put(art::spaceBackground(), 0, 0);
  screen.centre(art::alien(2.0f), sx(0), sy(2.6f));
  screen.centre(art::panel(4.6f, 3.2f), sx(0), sy(-0.9f));
  screen.centre(art::button(3.2f, 0.9f, art::ButtonStyle::Primary), sx(0), sy(-0.3f));
  screen.centre(art::button(3.2f, 0.9f, art::ButtonStyle::Secondary), sx(0), sy(-1.4f));
  for (int i = 0; i < 5; ++i) {
    // The first three level buttons get false and the last two true, so both looks appear side by
    // side.
    screen.centre(art::levelButton(0.9f, i > 2), sx(-2.0f + i * 1.0f), sy(-3.4f));
  }
  screen.centre(art::roundButton(0.8f, art::ButtonStyle::Gold), sx(2.1f), sy(4.4f));
  screen.centre(art::icon(art::Icon::SoundOn, 0.5f), sx(2.1f), sy(4.42f));
  screen.centre(art::planetDisc(3, 1.2f, true), sx(-1.8f), sy(4.2f));
  screen.centre(art::rocket(0.8f), sx(-0.6f), sy(4.2f));
  save(screen, "menu.png");
}

// Waveforms of every clip, one strip each (the peak per column), to see envelopes and edges.
TEST_F(ContactSheet, Sounds) {
  const std::vector<engine::Pcm> clips = {art::clickSound(), art::ringTurnSound(), art::pointSound(), art::winSound(),
                                          art::loseSound(),  art::starSound(),     art::introSound(), art::musicLoop()};
  const int w = 1200, strip = 110;
  Sheet sheet(w, strip * static_cast<int>(clips.size()), 0x10141F);
  for (std::size_t c = 0; c < clips.size(); ++c) {
    const auto& s = clips[c].samples;
    const int mid = static_cast<int>(c) * strip + strip / 2;
    for (int x = 0; x < w; ++x) {
      // Each column covers an equal share of the samples. With 48,000 samples that is 40 per
      // column. A clip with fewer samples than columns would give empty ranges, so b is at least a
      // + 1.
      const std::size_t a = s.size() * x / w, b = std::max(a + 1, s.size() * (x + 1) / w);
      // Starting both peaks at 0 makes each column reach the middle line, so silence shows as a
      // thin line. An empty clip draws the same, because the loop below stops at the sample count.
      int lo = 0, hi = 0;
      for (std::size_t i = a; i < b && i < s.size(); ++i) {
        lo = std::min<int>(lo, s[i]);
        hi = std::max<int>(hi, s[i]);
      }
      // Full scale maps to 50 pixels, which leaves 5 spare on either side of a 110-pixel strip.
      // The positive peak is subtracted because rows grow downwards.
      for (int y = mid - hi * 50 / 32768; y <= mid - lo * 50 / 32768; ++y) {
        sheet.put(art::solid(1, 1, 0x7FD8FFFF), x, y);
      }
    }
    // The -3 dBFS lines.
    for (int x = 0; x < w; x += 4) {
      // -3 dB is about 0.708 of full scale, and 0.708 * 50 is about 35 pixels. Marks two pixels
      // wide at every fourth column make a dashed line that leaves the waveform visible.
      sheet.put(art::solid(2, 1, 0xFF6040FF), x, mid - 35);
      sheet.put(art::solid(2, 1, 0xFF6040FF), x, mid + 35);
    }
  }
  save(sheet, "sounds.png");
}

}  // namespace
