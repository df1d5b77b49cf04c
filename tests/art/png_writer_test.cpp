// The sheet PNG encoder: a valid signature and header, stored blocks that hold every row, CRCs.
#include "art/png_writer.h"

#include <gtest/gtest.h>

namespace {

std::uint32_t big32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST(PngWriter, WritesHeaderRowsAndChecksums) {
  engine::Pixmap image(3, 2);
  for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 7);
  const std::vector<std::uint8_t> png = art_test::encodePng(image);

  const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  ASSERT_TRUE(std::equal(signature, signature + 8, png.begin()));
  EXPECT_EQ(big32(png, 16), 3u);
  EXPECT_EQ(big32(png, 20), 2u);
  EXPECT_EQ(big32(png, 8 + 8 + 13), art_test::crc32(&png[12], 17)) << "IHDR checksum";
  EXPECT_EQ(big32(png, png.size() - 4), 0xAE426082u) << "the IEND chunk's well-known checksum";

  // IDAT: zlib header, one final stored block of (1 + 3 * 4) * 2 bytes, the rows behind it.
  const std::size_t idat = 8 + 25;
  ASSERT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
  const std::size_t z = idat + 8;
  EXPECT_EQ(png[z + 2], 1) << "final stored block";
  const std::size_t len = png[z + 3] | (png[z + 4] << 8);
  EXPECT_EQ(len, 26u);
  EXPECT_EQ(png[z + 7], 0) << "row filter none";
  EXPECT_EQ(png[z + 8 + 4], image.rgba[4]);
  EXPECT_EQ(png[z + 7 + 13 + 1 + 11], image.rgba[23]);
}

}  // namespace
