// The image bank: images drawn when first needed, pixels handed to a renderer and made again.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine_fixture.h"
#include "platform/engine/images.h"

namespace {

// A 3x2 image whose pixels say how many times it was drawn.
struct Counted {
  // Shared with the returned function, so copies of it add to the same count and stay valid after
  // this struct is gone.
  std::shared_ptr<int> made = std::make_shared<int>(0);
  std::function<engine::Pixmap()> make() const {
    return [made = made] {
      ++*made;
      engine::Pixmap p(3, 2);
      // 3 x 2 pixels of 4 bytes are 24 values, 0, 7, 14 up to 161: all different and within a
      // byte, so a shifted or partial picture does not compare equal.
      for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<std::uint8_t>(i * 7);
      return p;
    };
  }
};

TEST(ImageBank, DrawsAnImageOnlyWhenItIsFirstNeeded) {
  engine::ImageBank bank;
  Counted art;
  const auto id = bank.get("picture", art.make());
  EXPECT_EQ(*art.made, 0) << "naming an image draws nothing";
  EXPECT_EQ(bank.get("picture", art.make()), id) << "the same name is the same image";
  EXPECT_EQ(bank.width(id), 3);
  EXPECT_EQ(bank.height(id), 2);
  EXPECT_EQ(*art.made, 1) << "its size needs it drawn";
  EXPECT_EQ(bank.pixmap(id).rgba.size(), 24u);
  EXPECT_EQ(*art.made, 1);
  EXPECT_EQ(bank.find("picture"), id);
  EXPECT_FALSE(bank.find("other").valid());
}

TEST(ImageBank, HandsPixelsOverKeepsTheSizeAndMakesThemAgainWhenAsked) {
  engine::ImageBank bank;
  Counted art;
  const auto id = bank.get("picture", art.make());
  // A copy, not a reference, since takePixels empties what the bank holds.
  const engine::Pixmap first = bank.pixmap(id);
  const engine::Pixmap taken = bank.takePixels(id);
  EXPECT_EQ(taken.rgba, first.rgba);
  EXPECT_FALSE(bank.hasPixels(id));
  EXPECT_EQ(bank.width(id), 3) << "the size stays for the draw list";
  EXPECT_EQ(bank.height(id), 2);
  EXPECT_EQ(*art.made, 1);
  EXPECT_EQ(bank.pixmap(id).rgba, first.rgba) << "asked again, the same picture is drawn again";
  EXPECT_EQ(*art.made, 2);

  // Handing over an image never drawn draws it for the taker only.
  const auto fresh = bank.get("fresh", art.make());
  EXPECT_EQ(bank.takePixels(fresh).rgba, first.rgba);
  EXPECT_FALSE(bank.hasPixels(fresh));
  EXPECT_EQ(bank.width(fresh), 3);
  // The count is shared with "picture", hence 3: this draw comes after its two. Asking for the
  // width added none.
  EXPECT_EQ(*art.made, 3);
}

TEST(ImageBank, ASceneLoadDrawsTheImagesItShowsAndLeavesTheHiddenOnes) {
  enginetest::Bare b;
  Counted shownArt, hiddenArt;
  b.engine->registerScene("Gallery", [&](engine::Engine& e) {
    auto& shown = e.create("shown");
    shown.sprite = engine::Sprite{};
    shown.sprite->image = e.images().get("shown", shownArt.make());
    auto& hidden = e.create("hidden");
    hidden.sprite = engine::Sprite{};
    hidden.sprite->image = e.images().get("hidden", hiddenArt.make());
    // Hidden while the scene is being built, so the load finds it inactive and leaves its image
    // undrawn.
    hidden.setActive(false);
  });
  b.engine->loadSceneNow("Gallery");
  EXPECT_EQ(*shownArt.made, 1) << "drawn with the scene, before the first frame";
  EXPECT_EQ(*hiddenArt.made, 0);
  b.engine->find("hidden")->setActive(true);
  EXPECT_EQ(b.engine->drawList().size(), 2u);
  EXPECT_EQ(*hiddenArt.made, 1) << "drawn once something shows it";
}

}  // namespace

TEST(ImageBank, HoldsAFewScreensOfPixelsAndDrawsTheOthersAgainWhenAsked) {
  engine::ImageBank bank;
  const int side = 1024;  // 4 MB of pixels each
  const std::size_t each = std::size_t{side} * side * 4;
  std::vector<std::shared_ptr<int>> made;
  std::vector<engine::ImageId> ids;
  for (int i = 0; i < 10; ++i) {
    made.push_back(std::make_shared<int>(0));
    // The function keeps its own pointer to the counter, so growth of the vectors does not matter.
    ids.push_back(bank.get("screen" + std::to_string(i), [count = made.back(), i] {
      ++*count;
      engine::Pixmap p(side, side);
      p.rgba[0] = static_cast<std::uint8_t>(i);
      return p;
    }));
  }
  engine::Pixmap download(side, side);
  // No maker is given, so these pixels could not be drawn again. They do not count towards
  // heldBytes, as the last check shows.
  const auto kept = bank.add("download", std::move(download), nullptr);
  for (const auto id : ids) {
    // The id stands in for the loop index here: this bank numbers its images from 0, so ids[3] has
    // id 3 and first byte 3.
    EXPECT_EQ(bank.pixmap(id).rgba[0], id.id);
    EXPECT_LE(bank.heldBytes(), engine::ImageBank::kHeldBytes);
  }
  // Rounded down to whole pictures. If the limit were 20 MB, five would fit: 5 to 9 stay and 0 to
  // 4 are let go.
  const int heldNow = static_cast<int>(engine::ImageBank::kHeldBytes / each);
  // Checked before any further pixmap call, which would change what was asked for last.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(bank.hasPixels(ids[i]), i >= 10 - heldNow) << "the least recently asked for go first: " << i;
    EXPECT_EQ(bank.width(ids[i]), side) << "sizes stay";
  }
  EXPECT_TRUE(bank.hasPixels(kept)) << "a picture that cannot be made again is never let go";
  EXPECT_EQ(bank.pixmap(ids[9]).rgba[0], 9);
  EXPECT_EQ(*made[9], 1) << "held pixels are not drawn again";
  EXPECT_EQ(bank.pixmap(ids[0]).rgba[0], 0);
  EXPECT_EQ(*made[0], 2) << "let go, drawn again when asked";
  EXPECT_EQ(bank.takePixels(ids[0]).rgba[0], 0);
  // Drawing 0 again pushed out the oldest held one, and taking it then leaves one fewer than fit.
  EXPECT_EQ(bank.heldBytes(), static_cast<std::size_t>(heldNow - 1) * each) << "handed-over pixels leave the count";
}
