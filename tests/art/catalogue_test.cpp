// The image catalogue: one name is one picture, and the sizes layouts read are those of the images.
#include "art/catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/images.h"
#include "platform/engine/pixmap.h"

namespace {

using art::Recipe;
namespace images = art::images;

// Every recipe of the catalogue over the arguments the scenes use, each tagged with what it is,
// so two different pictures under one name show as two tags.
std::vector<std::pair<std::string, Recipe>> everyRecipe() {
  // Tags are written by hand here, apart from those of the last loop, so a name used twice can be
  // reported with both of its users. A new recipe has to be added to this function to be covered
  // by the tests that walk the list.
  std::vector<std::pair<std::string, Recipe>> all;
  auto add = [&all](const std::string& what, Recipe r) { all.emplace_back(what, std::move(r)); };
  add("space", images::space());
  // Theme numbers run from 0 to kPlanetThemes - 1 and leave out wrapped planet numbers: planet 13
  // wears the images of its theme under the same names, so listing it too would be reported as a
  // clash.
  for (int t = 0; t < theme::kPlanetThemes; ++t) {
    const std::string k = std::to_string(t);
    add("background " + k, images::planetBackground(t));
    add("platform " + k, images::platform(t));
    add("map disc on " + k, images::mapDisc(t, true));
    add("map disc off " + k, images::mapDisc(t, false));
    add("loading planet " + k, images::loadingPlanet(t));
    // The same disc at another size is another picture, so its name has to differ from that of the
    // map disc with the same theme and state.
    add("small disc on " + k, images::planetDiscOfSize(t, 0.56f, true));
    add("small disc off " + k, images::planetDiscOfSize(t, 0.56f, false));
  }
  add("intro planet", images::introPlanet());
  add("intro far planet", images::introFarPlanet());
  add("intro moon", images::introMoon());
  for (int k = 0; k < art::kGemKinds; ++k) {
    add("gem " + std::to_string(k), images::gem(k));
    add("small gem " + std::to_string(k), images::gemOfSize(k, 0.42f));
  }
  for (int v = 0; v < art::kFillerVariants; ++v) add("filler " + std::to_string(v), images::filler(v));
  // The flag means something else to each function, such as inner or outer for a cell and
  // clockwise or not for an arrow. The 1 or 0 in the tag keeps the two pictures apart in a failure
  // message.
  for (bool b : {false, true}) {
    const std::string k = b ? "1" : "0";
    add("cell " + k, images::cell(b));
    add("small cell " + k, images::cellOfSize(b, 0.5f));
    add("arrow on " + k, images::directionArrow(b, true));
    add("arrow off " + k, images::directionArrow(b, false));
    add("music " + k, images::musicSwitch(b));
    add("end star " + k, images::endStar(b));
    add("badge " + k, images::levelBadge(b));
    add("level star " + k, images::levelStar(b));
    add("alien of size " + k, images::alienOfSize(0.9f, b));
  }
  add("target glow", images::targetGlow());
  add("button", images::button(3.4f, 1.05f, art::ButtonStyle::Gold));
  add("round button", images::roundButton(0.9f, art::ButtonStyle::Secondary));
  add("icon", images::icon(art::Icon::Home, 0.495f));
  add("panel", images::panel(4.9f, 4.4f));
  add("solid", images::solid(0x05081299));
  // These take no arguments, so the name itself serves as the tag. Two of them sharing a name
  // still fail the uniqueness test, but the message then shows that same name on both sides.
  for (const auto& r :
       {images::barTrack(),      images::barFill(),         images::barNotch(),          images::spark(),
        images::twinkle(),       images::hudHeart(),        images::outOfLivesHeart(),   images::livesHeart(),
        images::noteBubble(),    images::menuNoteBubble(),  images::profileFrame(),      images::hintRing(),
        images::hintArrowGlow(), images::pathDot(),         images::pagerDot(),          images::mapRocket(),
        images::introRocket(),   images::introAlien(),      images::signUpAlien(),       images::loseAlien(),
        images::loadingAlien(),  images::tutorialPointer(), images::tutorialTallPanel(), images::tutorialAlien(),
        images::tutorialHalo()})
    add(r.name, r);
  return all;
}

TEST(ImageCatalogue, EveryPictureHasANameOfItsOwn) {
  std::map<std::string, std::string> owner;
  for (const auto& [what, recipe] : everyRecipe()) {
    EXPECT_FALSE(recipe.name.empty()) << what;
    // emplace leaves an existing entry alone: on a repeated name, fresh is false and at points to
    // the first owner, which is how the message can name both pictures.
    const auto [at, fresh] = owner.emplace(recipe.name, what);
    EXPECT_TRUE(fresh) << "\"" << recipe.name << "\" is both " << at->second << " and " << what;
  }
}

TEST(ImageCatalogue, APlanetWearsItsThemesImages) {
  // If themes repeat every ten planets, all three numbers land on theme 3: 13 - 10 and -7 + 10.
  // The negative one matters because the % operator alone would give -7.
  for (int planet : {3, 13, -7}) {
    const int t = theme::planetTheme(planet);
    // This holds only if a theme number passed as a planet maps to itself; the next two checks
    // spell the names out, so a changed prefix fails there.
    EXPECT_EQ(images::planetBackground(planet).name, images::planetBackground(t).name) << planet;
    EXPECT_EQ(images::platform(planet).name, "platform-" + std::to_string(t)) << planet;
    EXPECT_EQ(images::mapDisc(planet, true).name, "disc-on-" + std::to_string(t)) << planet;
  }
}

// The sizes layouts fit tap areas and bars to are the sizes the recipes draw.
TEST(ImageCatalogue, LayoutSizesAreTheImagesSizes) {
  // Width and height are in layout units, not pixels. A height of 0 marks a case whose height is
  // not compared.
  struct Case {
    const char* what;
    Recipe recipe;
    float width, height;
  };
  const Case cases[] = {
      {"platform", images::platform(2), images::kPlatformWidth, 0},
      {"gem", images::gem(1), images::kPieceSize, images::kPieceSize},
      {"cell", images::cell(true), images::kCellSize, images::kCellSize},
      {"arrow", images::directionArrow(true, true), images::kArrowSize, 0},
      {"bar", images::barTrack(), images::kBarWidth, images::kBarHeight},
      {"music switch", images::musicSwitch(true), images::kMusicSwitchSize, images::kMusicSwitchSize},
      {"badge", images::levelBadge(false), images::kLevelBadgeSize, 0},
      {"tutorial panel", images::tutorialTallPanel(), images::kTutorialPanelWidth, images::kTutorialTallPanelHeight},
  };
  for (const Case& c : cases) {
    const engine::Pixmap p = c.recipe.draw();
    // Images have whole pixels while units times pixels per unit can be fractional, so a
    // difference of up to one pixel is accepted.
    EXPECT_NEAR(p.width, c.width * engine::kPixelsPerUnit, 1.0f) << c.what;
    if (c.height > 0) {
      EXPECT_NEAR(p.height, c.height * engine::kPixelsPerUnit, 1.0f) << c.what;
    }
  }
}

}  // namespace

// A scene's first images are drawn at once on several threads, and the full-screen ones band by
// band on several more: every picture is the one a single thread draws.
TEST(ImageCatalogue, PicturesDrawnTogetherAreThePicturesDrawnOneByOne) {
  std::vector<std::pair<std::string, Recipe>> all = everyRecipe();
  // The full-screen pictures of two themes and everything smaller.
  std::erase_if(all, [](const auto& entry) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Returning true erases the entry: "planet-bg-3" goes, "planet-bg-5" and "platform-3" stay.
    const std::string& name = entry.second.name;
    const bool otherTheme = name.rfind("planet-bg-", 0) == 0 && name != "planet-bg-0" && name != "planet-bg-5";
    return otherTheme;
  });
  engine::ImageBank bank;
  std::vector<engine::ImageId> ids;
  // The ids are collected in the order of the list, and the comparison below relies on it: ids[i]
  // belongs to all[i]. Sorting or filtering one of the two after this point would compare
  // unrelated pictures.
  for (const auto& [what, recipe] : all) ids.push_back(bank.get(recipe.name, recipe.draw));
  bank.prepare(ids);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Calling the recipe's own function goes round the bank and draws on the test's thread, which
    // gives the reference to compare with.
    const engine::Pixmap alone = all[i].second.draw();
    const engine::Pixmap& together = bank.pixmap(ids[i]);
    // Sizes are compared before bytes, since a 100 by 50 image and a 50 by 100 one have buffers of
    // equal length.
    ASSERT_EQ(together.width, alone.width) << all[i].first;
    ASSERT_EQ(together.height, alone.height) << all[i].first;
    EXPECT_TRUE(together.rgba == alone.rgba) << all[i].first;
  }
}
