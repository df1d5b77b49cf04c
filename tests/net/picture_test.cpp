// Downloaded pictures: decoded when they are pictures of a sane size, otherwise no picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "art/png_writer.h"
#include "engine/engine_fixture.h"
#include "net/test_server.h"
#include "platform/engine/image_decoder.h"
#include "platform/net/http_client.h"
#include "platform/render/sdl_image_decoder.h"

namespace {

// Draws a picture with known pixels, encodes it as PNG or JPEG, and compares what comes back from
// the decoder alone and from a download over HTTP. The decoding tests pass byte strings straight
// to the decoder. The download tests serve such strings from a local server, run engine frames
// until a component holds the result, then move it into the image bank. In the pattern, red
// alternates between 0 and 255, green and blue carry x and y modulo 256, and alpha is 255, so a
// shifted or swapped pixel shows up.
engine::Pixmap checker(int w, int h) {
  engine::Pixmap p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* px = p.at(x, y);
      px[0] = ((x + y) % 2) ? 255 : 0;
      px[1] = static_cast<std::uint8_t>(x);
      px[2] = static_cast<std::uint8_t>(y);
      px[3] = 255;
    }
  return p;
}

std::string png(int w, int h) {
  const auto bytes = art_test::encodePng(checker(w, h));
  return {bytes.begin(), bytes.end()};
}

std::string jpeg(int w, int h) {
  // The surface made below borrows these pixels instead of copying them, so the pixmap must live
  // until SDL_FreeSurface.
  engine::Pixmap p = checker(w, h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  std::string out;
  std::vector<char> buffer(static_cast<std::size_t>(w) * h * 4 + 4096);  // more than a JPEG takes
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The 0 for freedst keeps the stream open, so its position can still be read as the length of
  // the JPEG. A failed save leaves the string empty.
  if (IMG_SaveJPG_RW(s, rw, 0, 90) == 0) out.assign(buffer.data(), static_cast<std::size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

TEST(PictureDecoding, HeaderSizesAndRefusals) {
  const platform::SdlImageDecoder decoder;
  struct Case {
    const char* name;
    std::string bytes;
    int width;  // 0: refused
    int height;
  };
  // An empty string would be refused as well, so the check below makes sure the encoder really
  // produced a JPEG that is too wide.
  const std::string bigJpeg = jpeg(4097, 8);
  ASSERT_FALSE(bigJpeg.empty());
  // The cuts below depend on how these formats end: the last 12 bytes of a PNG are its IEND chunk
  // (length 4, type 4, no data, checksum 4), and a JPEG closes with a two-byte marker.
  const std::string goodPng = png(64, 64), goodJpeg = jpeg(64, 64);
  std::string lyingPng = png(4, 4);
  // The width starts at byte 16, after the 8-byte signature and the chunk's 4-byte length and
  // 4-byte type. It is big-endian, so 4 becomes 0x7f000004.
  lyingPng[16] = 0x7f;  // the header now claims a width of about two billion
  const std::vector<Case> cases = {
      {"a good PNG", png(32, 16), 32, 16},
      {"a good JPEG", jpeg(40, 24), 40, 24},
      {"a PNG 4096 wide", png(4096, 1), 4096, 1},
      {"a PNG over 4096 wide", png(4097, 1), 0, 0},
      {"a PNG over 4096 tall", png(1, 4097), 0, 0},
      {"a JPEG over 4096 wide", bigJpeg, 0, 0},
      {"a PNG whose header claims a huge width", lyingPng, 0, 0},
      {"text", "hello, this is no picture", 0, 0},
      {"JSON", R"({"data":{"url":"x"}})", 0, 0},
      {"a GIF", "GIF89a\x02\x00\x02\x00\x00\x00\x00;", 0, 0},
      {"nothing", "", 0, 0},
      {"a PNG cut after its header", png(8, 8).substr(0, 40), 0, 0},
      // Cut inside the pixels: SDL_image would give the top of the picture and blank below.
      {"a PNG cut in its image data", goodPng.substr(0, goodPng.size() / 2), 0, 0},
      {"a PNG without its end", goodPng.substr(0, goodPng.size() - 12), 0, 0},
      {"a JPEG cut in its scan", goodJpeg.substr(0, goodJpeg.size() / 2), 0, 0},
      {"a JPEG without its end", goodJpeg.substr(0, goodJpeg.size() - 2), 0, 0},
      {"a PNG with bytes after its end", goodPng + "trailing", 64, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto decoded = decoder.decode(c.bytes);
    if (c.width == 0) {
      EXPECT_FALSE(decoded.ok());
      continue;
    }
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->width, c.width);
    EXPECT_EQ(decoded->height, c.height);
    // Rows are packed without padding, four bytes a pixel: 32 by 16 must give 2048 bytes.
    EXPECT_EQ(decoded->rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
  }
}

TEST(PictureDecoding, PngPixelsComeOutAsStraightRgba) {
  const platform::SdlImageDecoder decoder;
  auto decoded = decoder.decode(png(3, 2));
  ASSERT_TRUE(decoded.ok()) << decoded.error();
  // PNG loses nothing, so all 24 bytes can be compared. Pixel (1, 0), for example, must be 255, 1,
  // 0, 255.
  EXPECT_EQ(decoded->rgba, checker(3, 2).rgba);
}

using Shower = enginetest::Awaiter<net::PictureResult>;

struct PictureDownloadTest : ::testing::Test {
  nettest::TestServer server;
  std::shared_ptr<const platform::SdlImageDecoder> decoder = std::make_shared<platform::SdlImageDecoder>();
  enginetest::Bare bare;
  engine::Engine& e = *bare.engine;
  Shower* shower = nullptr;
  // Declared last and so destroyed first, while the engine and the server it works with still
  // exist.
  std::optional<net::HttpClient> http;

  void SetUp() override {
    server.serve("good", png(20, 10));
    server.serve("huge", png(4097, 1));
    server.serve("text", "not a picture");
    // One byte over the cap, the smallest body that must be turned away.
    server.serve("toobig", std::string(net::kImageBodyCap + 1, 'x'));
    // The pointer is filled in when the scene is built, so the scene has to be loaded before the
    // first download.
    e.registerScene("A", [&](engine::Engine& en) { shower = &en.create("shower").add<Shower>(); });
    e.loadSceneNow("A");
    // The total timeout of 5 seconds is shorter than the 10 seconds download() waits, so a stuck
    // request should end as an error result first.
    http.emplace(e.answers(), decoder, net::HttpSettings{.connectTimeout = 2, .totalTimeout = 5, .maxRedirects = 3});
  }
  net::PictureResult download(const std::string& name) {
    // Clears the result of an earlier download, which would otherwise end the loop at once.
    shower->got.reset();
    shower->start(shower->get(http->fetchPicture(server.url("/bytes?name=" + name))));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!shower->got && std::chrono::steady_clock::now() < deadline) {
      e.answers()->waitFor(0.05);
      e.frame(1.0f / 60);
    }
    EXPECT_TRUE(shower->got.has_value());
    // The check above does not stop the test, so an empty result stands in for a missing one
    // instead of reading an empty optional.
    return shower->got ? std::move(*shower->got) : net::PictureResult{};
  }
};

TEST_F(PictureDownloadTest, GoodPictureGoesIntoTheImageBankAndCanBeMadeAgain) {
  net::PictureResult r = download("good");
  ASSERT_TRUE(r.picture.has_value()) << r.error;
  const engine::ImageId id = net::addPicture(e.images(), std::move(r));
  ASSERT_TRUE(id.valid());
  EXPECT_EQ(e.images().width(id), 20);
  EXPECT_EQ(e.images().height(id), 10);
  const engine::Pixmap taken = e.images().takePixels(id);  // as a renderer does
  EXPECT_EQ(taken.rgba, checker(20, 10).rgba);
  EXPECT_FALSE(e.images().hasPixels(id));
  EXPECT_EQ(e.images().pixmap(id).rgba, checker(20, 10).rgba) << "decoded again from the file";
}

// The client and the decoder it was given go before the image bank at the end of a run: a picture
// it brought keeps what it needs to be decoded again.
TEST_F(PictureDownloadTest, APictureIsMadeAgainAfterItsClientAndDecoderHaveGone) {
  net::PictureResult r = download("good");
  ASSERT_TRUE(r.picture.has_value()) << r.error;
  const engine::ImageId id = net::addPicture(e.images(), std::move(r));
  http.reset();
  decoder.reset();
  // With the pixels taken out, the bank has to decode again; otherwise the comparison could be met
  // by pixels it still held.
  e.images().takePixels(id);
  EXPECT_EQ(e.images().pixmap(id).rgba, checker(20, 10).rgba);
}

TEST_F(PictureDownloadTest, WhatIsNoPictureGivesNone) {
  // Four different failures: a picture too wide, bytes that do not decode, a body over the cap,
  // and a name never served, which the server answers with 404.
  for (const char* name : {"huge", "text", "toobig", "missing"}) {
    SCOPED_TRACE(name);
    net::PictureResult r = download(name);
    EXPECT_FALSE(r.picture.has_value());
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(net::addPicture(e.images(), std::move(r)).valid());
  }
}

}  // namespace
