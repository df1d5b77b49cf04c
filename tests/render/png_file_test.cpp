// Screenshot files: a PNG decoder of our own reads back exactly the RGB that was written.
#include "platform/render/png_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/temp_dir.h"

namespace {

// Writes pixels with writePng and reads the file back with a small PNG decoder that uses only
// zlib, so an error in the writer is not hidden by the same error in the reader. decode walks the
// chunks, checks their checksums, unpacks the joined image data and undoes the row filters. The
// first test compares the result with the RGB bytes it generated; the second covers two failing
// writes.
std::uint32_t big32(const std::string& b, std::size_t at) {
  // Each byte goes through unsigned char first, because a plain char of 0x80 or more may be
  // negative and would fill the higher bits with ones.
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<unsigned char>(b[at + 3]);
}

// If unpacking fails, rgb stays empty, so the comparison of colours fails as well.
struct Decoded {
  std::uint32_t width = 0, height = 0;
  int colourType = -1;
  std::vector<std::uint8_t> rgb;
  bool checksumsOk = true;
};

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For a = 10, b = 20, c =
// 15 the estimate is 15, so c is chosen.
int paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Enough of PNG for 8-bit RGB: chunks with their checksums, zlib, and the five row filters.
Decoded decode(const std::string& file) {
  Decoded d;
  std::string packed;
  // Chunks start after the 8-byte signature. Each has 12 bytes besides its body: length, type and
  // checksum, 4 bytes each.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t size = big32(file, at);
    const std::string type = file.substr(at + 4, 4), body = file.substr(at + 8, size);
    // The checksum covers the type and the body but not the length, hence the start at at + 4 and
    // the size + 4.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(file.data() + at + 4), size + 4);
    d.checksumsOk = d.checksumsOk && crc == big32(file, at + 8 + size);
    if (type == "IHDR") {
      d.width = big32(body, 0);
      d.height = big32(body, 4);
      d.colourType = static_cast<unsigned char>(body[9]);
    }
    // The image data is one zlib stream that may be split over several chunks, so it is joined
    // before unpacking.
    if (type == "IDAT") packed += body;
    at += 12 + size;
  }
  const std::size_t stride = d.width * 3;
  // Each row has one filter byte in front: a width of 97 gives 291 colour bytes and 292 in all.
  std::vector<std::uint8_t> raw((stride + 1) * d.height);
  uLongf rawSize = raw.size();
  if (uncompress(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK ||
      rawSize != raw.size())
    return d;
  d.rgb.assign(stride * d.height, 0);
  for (std::size_t y = 0; y < d.height; ++y) {
    const std::uint8_t filter = raw[y * (stride + 1)];
    for (std::size_t i = 0; i < stride; ++i) {
      // The left, upper and upper-left neighbours are taken from bytes already decoded, so rows
      // must run from top to bottom. Outside the picture they count as 0.
      const int a = i >= 3 ? d.rgb[y * stride + i - 3] : 0, b = y ? d.rgb[(y - 1) * stride + i] : 0,
                c = i >= 3 && y ? d.rgb[(y - 1) * stride + i - 3] : 0;
      const int predicted = filter == 1   ? a
                            : filter == 2 ? b
                            : filter == 3 ? (a + b) / 2
                            : filter == 4 ? paeth(a, b, c)
                                          : 0;
      // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
      d.rgb[y * stride + i] = static_cast<std::uint8_t>(raw[y * (stride + 1) + 1 + i] + predicted);
    }
  }
  return d;
}

TEST(PngFile, ReadsBackTheColoursOfEveryPixel) {
  // Flat areas, gradients and noise, so rows pick different filters; rows padded past their width.
  constexpr int kW = 97, kH = 61, kPitch = kW * 4 + 12;
  // The 12 padding bytes of each row keep the value 0xEE, so a writer that ignored the pitch would
  // put them into the picture.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kPitch) * kH, 0xEE);
  std::uint32_t noise = 12345;
  std::vector<std::uint8_t> expected;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Unsigned arithmetic wraps by definition, so the noise is the same on each run.
      noise = noise * 1103515245u + 12345u;
      const std::uint8_t px[4] = {static_cast<std::uint8_t>(y < 20 ? 40 : x * 2),
                                  static_cast<std::uint8_t>(y < 40 ? y * 4 : noise >> 24),
                                  static_cast<std::uint8_t>((x + y) & 0xFF), static_cast<std::uint8_t>(x)};
      std::copy(px, px + 4, &rgba[static_cast<std::size_t>(y) * kPitch + x * 4]);
      expected.insert(expected.end(), px, px + 3);
    }
  testing_support::TempDir dir;
  std::string error;
  ASSERT_TRUE(platform::writePng(dir.file("shot.png"), kW, kH, rgba.data(), kPitch, &error)) << error;
  const std::string file = testing_support::readBytes(dir.file("shot.png"));
  ASSERT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const Decoded d = decode(file);
  EXPECT_TRUE(d.checksumsOk);
  EXPECT_EQ(d.width, static_cast<std::uint32_t>(kW));
  EXPECT_EQ(d.height, static_cast<std::uint32_t>(kH));
  EXPECT_EQ(d.colourType, 2) << "RGB: a screenshot is opaque";
  EXPECT_TRUE(d.rgb == expected);
}

TEST(PngFile, SaysWhyItCouldNotWrite) {
  testing_support::TempDir dir;
  const std::vector<std::uint8_t> one(4, 0);
  std::string error;
  EXPECT_FALSE(platform::writePng(dir.file("no/such/dir/x.png"), 1, 1, one.data(), 4, &error));
  EXPECT_NE(error.find("no/such/dir/x.png"), std::string::npos) << error;
  // The path is usable here, so it is the zero width that is refused.
  EXPECT_FALSE(platform::writePng(dir.file("x.png"), 0, 1, one.data(), 4, &error)) << "nothing to write";
}

}  // namespace
