// The image bank: images drawn when first needed, pixels handed to a renderer and made again,
// batches drawn on several threads and images drawn ahead on background ones.
#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/engine_fixture.h"
#include "platform/engine/images.h"

namespace {

// A 3x2 image whose pixels say how many times it was drawn.
struct Counted {
  // Shared, so the copies of the recipe that a bank keeps and the test itself read one counter,
  // and a const make() can still hand out a recipe that counts.
  std::shared_ptr<int> made = std::make_shared<int>(0);
  std::function<engine::Pixmap()> make() const {
    return [made = made] {
      ++*made;
      engine::Pixmap p(3, 2);
      // The 24 bytes run from 0 to 23 * 7 = 161 without wrapping, so no two are alike and a
      // shifted or mixed-up copy would show.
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
  // A copy, not a reference: the next line takes the pixels out of the bank, and this one is what
  // both later drawings are compared with.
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
  // The new name shares the counter of the first image, which stood at 2. One draw for the taker
  // makes it 3, and asking for the width afterwards must not add another.
  EXPECT_EQ(bank.takePixels(fresh).rgba, first.rgba);
  EXPECT_FALSE(bank.hasPixels(fresh));
  EXPECT_EQ(bank.width(fresh), 3);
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
    hidden.setActive(false);
  });
  b.engine->loadSceneNow("Gallery");
  EXPECT_EQ(*shownArt.made, 1) << "drawn with the scene, before the first frame";
  EXPECT_EQ(*hiddenArt.made, 0);
  b.engine->find("hidden")->setActive(true);
  // Building the draw list is what asks for the newly shown image; no frame has to run first.
  EXPECT_EQ(b.engine->drawList().size(), 2u);
  EXPECT_EQ(*hiddenArt.made, 1) << "drawn once something shows it";
}

}  // namespace

// Images of width x rows pixels, named NAME0, NAME1, ..., that count how often they are drawn.
struct Screens {
  // Both vectors share one index: made[i] counts the draws of the image ids[i].
  std::vector<std::shared_ptr<int>> made;
  std::vector<engine::ImageId> ids;
  Screens(engine::ImageBank& bank, int count, int width, int rows, const std::string& name = "screen") {
    for (int i = 0; i < count; ++i) {
      made.push_back(std::make_shared<int>(0));
      // The counter's pointer is captured by value, since a reference into the vector would dangle
      // once a later push_back moves its elements.
      ids.push_back(bank.get(name + std::to_string(i), [made = made.back(), i, width, rows] {
        ++*made;
        engine::Pixmap p(width, rows);
        p.rgba[0] = static_cast<std::uint8_t>(i);
        return p;
      }));
    }
  }
};

// The window's bound and the headless one alike.
TEST(ImageBank, HoldsAFewScreensOfPixelsAndDrawsTheOthersAgainWhenAsked) {
  for (const std::size_t limit : {engine::ImageBank::kHeldBytes, engine::ImageBank::kHeadlessHeldBytes}) {
    SCOPED_TRACE(limit);
    engine::ImageBank bank;
    // A bank that starts out with this bound is left as it is, so that pass also covers the
    // default.
    if (limit != bank.heldLimit()) bank.setHeldLimit(limit);
    // Each image a quarter of the bound, so the bank holds four of them.
    const int side = 1024;
    // Four bytes a pixel and four images to the bound: a bound of 16 MiB, for example, would give
    // 16777216 / 16384 = 1024 rows and images of 4 MiB each.
    const int rows = static_cast<int>(limit / (4 * 4 * side));
    const std::size_t each = std::size_t{side} * rows * 4;
    Screens screens(bank, 10, side, rows);
    const auto& ids = screens.ids;
    engine::Pixmap download(side, rows);
    // Added with no recipe, so its pixels could not be drawn again. It is as large as one of the
    // others, yet the last check of this test counts three images only: such pixels stay outside
    // heldBytes().
    const auto kept = bank.add("download", std::move(download), nullptr);
    for (const auto id : ids) {
      // The mark in the first byte is the image's index, and it equals id.id only because these
      // ten were the first images named in a new bank. Adding the download before them would shift
      // the ids.
      EXPECT_EQ(bank.pixmap(id).rgba[0], id.id);
      EXPECT_LE(bank.heldBytes(), limit);
    }
    const int heldNow = static_cast<int>(limit / each);
    ASSERT_EQ(heldNow, 4);
    for (int i = 0; i < 10; ++i) {
      // With ten asked for in turn and room for four, images 6 to 9 remain and 0 to 5 have been
      // let go.
      EXPECT_EQ(bank.hasPixels(ids[i]), i >= 10 - heldNow) << "the least recently asked for go first: " << i;
      EXPECT_EQ(bank.width(ids[i]), side) << "sizes stay";
    }
    EXPECT_TRUE(bank.hasPixels(kept)) << "a picture that cannot be made again is never let go";
    EXPECT_EQ(bank.pixmap(ids[9]).rgba[0], 9);
    EXPECT_EQ(*screens.made[9], 1) << "held pixels are not drawn again";
    // Image 0 was let go in the loop, so this draws it a second time and pushes out another to
    // keep four. Taking it below then leaves three in the count.
    EXPECT_EQ(bank.pixmap(ids[0]).rgba[0], 0);
    EXPECT_EQ(*screens.made[0], 2) << "let go, drawn again when asked";
    EXPECT_EQ(bank.takePixels(ids[0]).rgba[0], 0);
    EXPECT_EQ(bank.heldBytes(), static_cast<std::size_t>(heldNow - 1) * each) << "handed-over pixels leave the count";
  }
}

// A scene load draws every image its first paint shows before the renderer takes any: in a window
// the bound holds them all, so none is drawn twice.
TEST(ImageBank, TheWindowsBoundHoldsAFirstScreenUntilTheRendererTakesIt) {
  engine::ImageBank bank;
  const int side = 720, rows = 1280;  // a full-screen background, 3.7 MB, and two halves
  Screens screens(bank, 1, side, rows);
  // The halves need a name of their own: with "screen" the first of them would get the id of the
  // full-size image, as the same name is the same image.
  Screens halves(bank, 2, side, rows / 2, "half");
  // The bound must have room for the full screen and both halves together, 2 * 720 * 1280 * 4 =
  // 7372800 bytes. Otherwise preparing the last would push out the first, and taking that one
  // would draw it twice.
  ASSERT_LE(std::size_t{2} * side * rows * 4, bank.heldLimit());
  bank.prepare(screens.ids[0]);
  for (const auto id : halves.ids) bank.prepare(id);
  EXPECT_EQ(bank.takePixels(screens.ids[0]).rgba[0], 0);
  for (const auto id : halves.ids) (void)bank.takePixels(id);
  EXPECT_EQ(*screens.made[0], 1);
  EXPECT_EQ(*halves.made[0] + *halves.made[1], 2);
  EXPECT_EQ(bank.heldBytes(), 0u);
}

// Lowering the bound lets go at once of the least recently asked for, and later draws keep to it.
TEST(ImageBank, ALowerBoundLetsGoAtOnce) {
  engine::ImageBank bank;
  const int side = 1024;
  // Sized as a quarter of the headless bound, while the bank still has its own wider one. All
  // eight therefore fit at first, and exactly four fit once the bound is lowered.
  const int rows = static_cast<int>(engine::ImageBank::kHeadlessHeldBytes / (4 * 4 * side));
  const std::size_t each = std::size_t{side} * rows * 4;
  Screens screens(bank, 8, side, rows);
  for (const auto id : screens.ids) bank.prepare(id);
  ASSERT_EQ(bank.heldBytes(), 8 * each);
  bank.setHeldLimit(engine::ImageBank::kHeadlessHeldBytes);
  EXPECT_EQ(bank.heldBytes(), 4 * each);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bank.hasPixels(screens.ids[i]), i >= 4) << i;
  // Image 0 was let go, so it is drawn again and becomes the newest. Of the held 4 to 7, image 4
  // was asked for longest ago and makes room.
  bank.prepare(screens.ids[0]);
  EXPECT_EQ(bank.heldBytes(), 4 * each);
  EXPECT_FALSE(bank.hasPixels(screens.ids[4]));
}

// A scene load prepares what it shows; what a renderer already holds as a texture is not drawn
// again for it, while whoever asks for the pixels still gets them.
TEST(ImageBank, PreparingAnImageARendererTookDrawsNothing) {
  engine::ImageBank bank;
  Screens screens(bank, 2, 64, 64);
  const auto taken = screens.ids[0], kept = screens.ids[1];
  bank.prepare(taken);
  bank.prepare(kept);
  (void)bank.takePixels(taken);
  // Having no pixels is not enough to draw again here: the bank has to remember that they were
  // handed over. The same is checked for a single image, for a batch and for drawing ahead.
  bank.prepare(taken);
  bank.prepare(kept);
  bank.prepare(std::vector<engine::ImageId>{taken, kept});  // a first frame's batch
  bank.drawAhead({taken});
  // Waiting and taking in come before the counts are read, so that a drawing wrongly given to a
  // background thread would be finished and counted by then.
  bank.waitForBackground();
  bank.takeDrawnAhead();
  EXPECT_EQ(*screens.made[0], 1) << "the renderer's copy is drawn from";
  EXPECT_FALSE(bank.hasPixels(taken));
  EXPECT_EQ(*screens.made[1], 1) << "held pixels are not drawn again";
  // Unlike prepare(), takePixels() and pixmap() are requests for the pixels themselves. Each finds
  // none held, since the take before it left none, so the count goes to 2 and then to 3.
  EXPECT_EQ(bank.takePixels(taken).rgba[0], 0) << "a renderer that let its copy go gets it drawn again";
  EXPECT_EQ(*screens.made[0], 2);
  EXPECT_EQ(bank.pixmap(taken).rgba[0], 0);
  EXPECT_EQ(*screens.made[0], 3);
}

// ---- drawing on other threads ----

// An image that records how often and on which thread it was drawn; `gate`, when set, holds the
// drawing until it opens.
struct Traced {
  // The mutex guards every field. One condition variable serves two waits, for `started` and for
  // `open`, so each change notifies all and each waiter checks its own condition.
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    int made = 0;
    bool started = false;
    bool open = true;
    std::thread::id by;
  };
  std::shared_ptr<State> state = std::make_shared<State>();
  std::function<engine::Pixmap()> make(std::uint8_t mark) const {
    // `started` is announced before the wait for the gate, so a test can see a drawing under way
    // while the gate is shut. The wait gives up the mutex, without which setOpen() could never get
    // in to open it.
    return [s = state, mark] {
      std::unique_lock lock(s->mutex);
      s->started = true;
      s->changed.notify_all();
      s->changed.wait(lock, [&] { return s->open; });
      ++s->made;
      s->by = std::this_thread::get_id();
      engine::Pixmap p(4, 4);
      for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = static_cast<std::uint8_t>(mark + i);
      return p;
    };
  }
  void waitUntilStarted() const {
    std::unique_lock lock(state->mutex);
    state->changed.wait(lock, [&] { return state->started; });
  }
  void setOpen(bool open) const {
    {
      // The flag changes under the mutex, so a drawing thread cannot miss it between checking the
      // gate and going to sleep.
      std::lock_guard lock(state->mutex);
      state->open = open;
    }
    state->changed.notify_all();
  }
};

TEST(ImageBank, AnImageDrawnAheadIsTakenWaitedForOrDrawnHereAndNeverTwice) {
  enum class When { Finished, Drawing, NotBegun };
  struct Case {
    const char* what;
    When when;
    bool drawnHere;
  };
  const Case cases[] = {{"finished before it is asked for: taken", When::Finished, false},
                        {"being drawn when asked for: waited for", When::Drawing, false},
                        {"not begun when asked for: drawn here", When::NotBegun, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::ImageBank bank;
    Traced art;
    const auto id = bank.get("ahead", art.make(9));
    std::thread opener;
    // With the background held no thread can begin, so the request below finds the image still
    // undrawn and this thread draws it. Nothing depends on timing.
    if (c.when == When::NotBegun) bank.holdBackground();
    if (c.when == When::Drawing) art.setOpen(false);
    bank.drawAhead({id, id});
    EXPECT_EQ(bank.drawingAhead(), 1) << "once, however often it is named";
    if (c.when == When::Finished) {
      // The order counts: first the threads finish drawing, then the bank takes the result in, as
      // it would at a frame. The 64 bytes are 4 x 4 pixels of 4 bytes.
      bank.waitForBackground();
      bank.takeDrawnAhead();
      EXPECT_TRUE(bank.hasPixels(id)) << "taken in by the frame";
      EXPECT_EQ(bank.heldBytes(), 64u) << "and counted";
    }
    if (c.when == When::Drawing) {
      art.waitUntilStarted();
      // Another thread has to open the gate, because this one goes on to pixmap() and would wait
      // there for a drawing that cannot end.
      opener = std::thread([&] { art.setOpen(true); });
    }
    const engine::Pixmap& p = bank.pixmap(id);
    ASSERT_EQ(p.width, 4);
    // The recipe was made with mark 9, so byte 5 holds 9 + 5 = 14.
    EXPECT_EQ(p.rgba[5], 14);
    EXPECT_EQ(bank.drawingAhead(), 0);
    // Joined within the case: destroying a joinable std::thread ends the program, and the thread
    // still uses this case's `art`.
    if (opener.joinable()) opener.join();
    // In the held case the request given to the background may still be waiting. Letting it run
    // now, and waiting for it, shows that it finds its image already drawn.
    bank.releaseBackground();
    bank.waitForBackground();
    EXPECT_EQ(art.state->made, 1) << "a thread that comes late draws nothing";
    EXPECT_EQ(art.state->by == std::this_thread::get_id(), c.drawnHere);
  }
}

TEST(ImageBank, ImagesDrawnAheadAreBoundedLikeAnyOther) {
  engine::ImageBank bank;
  constexpr int kSide = 512;  // a megabyte each
  std::vector<engine::ImageId> ids;
  for (int i = 0; i < 12; ++i)
    ids.push_back(bank.get("big" + std::to_string(i), [] { return engine::Pixmap(kSide, kSide); }));
  bank.drawAhead(ids);
  bank.waitForBackground();
  bank.takeDrawnAhead();
  EXPECT_EQ(bank.drawingAhead(), 0);
  // Only the limits are checked: something of the twelve is held, and no more than the bound.
  EXPECT_LE(bank.heldBytes(), engine::ImageBank::kHeldBytes);
  EXPECT_GT(bank.heldBytes(), 0u);
  for (const auto id : ids) EXPECT_EQ(bank.width(id), kSide) << "sizes stay";
}

TEST(ImageBank, AnImageDrawnAheadCanBeHandedOverAndSized) {
  engine::ImageBank bank;
  // Both recipes share one state, so the final count of 2 means one draw for each image. The marks
  // 1 and 2 tell their pixels apart.
  Traced art;
  const auto sized = bank.get("sized", art.make(1));
  const auto handed = bank.get("handed", art.make(2));
  bank.drawAhead({sized, handed});
  // Asked without waiting for the threads, so each image may be finished, in the middle of drawing
  // or not begun. The result has to be the same in all three cases.
  EXPECT_EQ(bank.width(sized), 4);
  EXPECT_EQ(bank.takePixels(handed).rgba[0], 2);
  EXPECT_FALSE(bank.hasPixels(handed));
  EXPECT_EQ(bank.height(handed), 4);
  bank.waitForBackground();
  EXPECT_EQ(art.state->made, 2);
}

TEST(ImageBank, ABatchPreparedOnSeveralThreadsHasThePixelsOfOneThreadDrawingThem) {
  constexpr int kImages = 24;
  const auto recipe = [](int i) {
    return [i] {
      // Size and pixels both depend on i, from 16 x 9 for image 0 to 39 x 55 for image 23, so a
      // result stored under the wrong id cannot pass the comparison.
      engine::Pixmap p(16 + i, 9 + 2 * i);
      for (std::size_t k = 0; k < p.rgba.size(); ++k) p.rgba[k] = static_cast<std::uint8_t>(k * (i + 3) + k / 7);
      return p;
    };
  };
  engine::ImageBank together, alone;
  Counted counted;
  std::vector<engine::ImageId> batch;
  for (int i = 0; i < kImages; ++i) batch.push_back(together.get("image" + std::to_string(i), recipe(i)));
  const auto once = together.get("once", counted.make());
  // These two go last so that batch[0] to batch[kImages - 1] still match the numbered images in
  // the loop below.
  batch.push_back(once);
  batch.push_back(once);
  together.prepare(batch);
  EXPECT_EQ(*counted.made, 1) << "named twice, drawn once";
  together.prepare(batch);
  EXPECT_EQ(*counted.made, 1) << "prepared ones are not drawn again";
  for (int i = 0; i < kImages; ++i) {
    ASSERT_TRUE(together.hasPixels(batch[i])) << i;
    const auto id = alone.get("image" + std::to_string(i), recipe(i));
    // Here the second bank draws its image on request, one at a time, as the reference for the
    // batch. Comparing inside EXPECT_TRUE keeps a failure from printing whole pixel buffers.
    EXPECT_TRUE(together.pixmap(batch[i]).rgba == alone.pixmap(id).rgba) << i;
  }
}

TEST(ImageBank, TheFirstFrameDrawsOnlyWhatAnOpaqueCoverLeavesShowing) {
  enginetest::Bare b;
  // An image hidden at load may be drawn ahead by a background thread. Held back, none can raise
  // the count for `under` before it is checked to be 0.
  b.engine->images().holdBackground();
  const auto solid = [](std::uint8_t alpha) {
    return [alpha] {
      engine::Pixmap p(8, 8);
      // Every fourth byte is the alpha. At 254 the cover is just one step short of opaque, which
      // is enough for what lies under it to count as showing.
      for (std::size_t i = 0; i < p.rgba.size(); ++i) p.rgba[i] = i % 4 == 3 ? alpha : 100;
      return p;
    };
  };
  struct Case {
    const char* what;
    std::uint8_t alpha;
    float reach;  // beyond the picture on each side
    bool hides;
  };
  const Case cases[] = {{"an opaque cover over everything", 255, 0.15f, true},
                        {"a cover with a clear pixel", 254, 0.15f, false},
                        {"an opaque cover short of an edge", 255, -0.05f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Counted under, top;
    // All cases run in one engine, and a bank answers a known name with the image it has. Alpha
    // and reach in the name, as in "Covered2550.150000", give each case images and counters of its
    // own.
    const std::string scene = std::string("Covered") + std::to_string(c.alpha) + std::to_string(c.reach);
    b.engine->registerScene(scene, [&](engine::Engine& e) {
      auto& back = e.create("under");
      back.sprite = engine::Sprite{};
      back.sprite->image = e.images().get(scene + "under", under.make());
      back.sprite->layer = engine::Layer::Background;
      auto& cover = e.create("cover");
      cover.sprite = engine::Sprite{};
      cover.sprite->image = e.images().get(scene + "cover", solid(c.alpha));
      cover.sprite->layer = engine::Layer::Overlay;
      // A reach of 0.15 makes the cover 0.3 larger than the world in each direction; -0.05 makes
      // it 0.1 smaller, so an edge stays uncovered.
      cover.sprite->size = {engine::kWorldWidth + 2 * c.reach, engine::kWorldHeight + 2 * c.reach};
      auto& over = e.create("top");
      over.sprite = engine::Sprite{};
      over.sprite->image = e.images().get(scene + "top", top.make());
      over.sprite->layer = engine::Layer::Overlay;
      // Same layer as the cover but a higher order, so this sprite lies above it and has to be
      // drawn in all three cases.
      over.sprite->order = 1;
    });
    b.engine->loadSceneNow(scene);
    EXPECT_EQ(*top.made, 1);
    EXPECT_EQ(*under.made, c.hides ? 0 : 1) << "what the cover hides waits";
    EXPECT_EQ(b.engine->drawList().size(), c.hides ? 2u : 3u);
    b.engine->find("cover")->setActive(false);
    // With the cover gone, `under` and `top` are left in every case. Building this list makes the
    // first case draw `under` now, while the other two drew it at load.
    EXPECT_EQ(b.engine->drawList().size(), 2u);
    EXPECT_EQ(*under.made, 1) << "drawn here once it shows, the thread that would draw it ahead held";
  }
  b.engine->images().releaseBackground();
}

TEST(ImageBank, WhatLiesOffThePictureIsNotDrawnAheadNorFirst) {
  enginetest::Bare b;
  Counted offArt;
  b.engine->registerScene("Pages", [&](engine::Engine& e) {
    auto& page = e.create("nextPage");
    page.sprite = engine::Sprite{};
    page.sprite->image = e.images().get("next-page", offArt.make());
    page.sprite->size = {1, 1};
    page.position = {engine::kWorldWidth, 0, 0};  // a page to the right
  });
  b.engine->loadSceneNow("Pages");
  // Without this wait a count of 0 could only mean that a background drawing had not finished yet.
  b.engine->images().waitForBackground();
  EXPECT_EQ(*offArt.made, 0);
  EXPECT_EQ(b.engine->images().drawingAhead(), 0);
}

// Drawing ahead switched off (headless): nothing is drawn until something needs the image.
TEST(ImageBank, WithoutDrawingAheadAnImageIsDrawnWhenNeeded) {
  engine::ImageBank bank;
  bank.setDrawAhead(false);
  Screens screens(bank, 1, 64, 64);
  bank.drawAhead(screens.ids);
  bank.waitForBackground();
  bank.takeDrawnAhead();
  EXPECT_EQ(bank.drawingAhead(), 0);
  EXPECT_EQ(*screens.made[0], 0);
  // The size is not known before the first draw, so asking for it is already a need.
  EXPECT_EQ(bank.width(screens.ids[0]), 64);
  EXPECT_EQ(*screens.made[0], 1);
}
