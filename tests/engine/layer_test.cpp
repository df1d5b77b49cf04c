// Draw layers: their names, their order back to front, and moving an object between them.
#include "platform/engine/layer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.h"

namespace {

using engine::Layer;

// A layer written by name is that layer; a name that is no layer does not compile.
static_assert(Layer{"tutorial1"} == Layer::Tutorial);
static_assert(Layer{"TutorialShade"} == Layer::TutorialShade);
static_assert(Layer{Layer::Tutorial}.name() == "tutorial1");

const std::vector<std::string> kBackToFront = {"Background", "Default", "Pattern", "TutorialShade",
                                               "tutorial1",  "UI",      "Overlay"};

TEST(Layers, NamesRunBackToFront) {
  std::vector<std::string> names;
  for (int i = 0; i < Layer::kCount; ++i) {
    const Layer layer{static_cast<Layer::Id>(i)};
    EXPECT_EQ(layer.index(), i);
    names.emplace_back(layer.name());
  }
  EXPECT_EQ(names, kBackToFront);
}

// One text on each layer, made front to back and all at the same order: the draw list runs back to
// front by layer alone. Moving the back one to "Overlay" brings it to the front.
TEST(Layers, TheDrawListFollowsTheLayers) {
  enginetest::Bare b;
  b.engine->registerScene("Layers", [](engine::Engine& e) {
    for (int i = Layer::kCount - 1; i >= 0; --i) {
      const Layer layer{static_cast<Layer::Id>(i)};
      auto& o = e.create(std::string(layer.name()));
      o.label = engine::Label{};
      o.label->text = std::string(layer.name());
      o.label->layer = layer;
    }
  });
  b.engine->loadSceneNow("Layers");
  auto drawn = [&] {
    std::vector<std::string> texts;
    for (const engine::DrawItem& d : b.engine->drawList()) texts.push_back(d.text);
    return texts;
  };
  EXPECT_EQ(drawn(), kBackToFront);

  engine::GameObject* back = b.engine->find("Background");
  back->setLayer(Layer::Overlay);
  EXPECT_EQ(back->layer(), Layer::Overlay);
  // Same layer and order as "Overlay", made after it: drawn after it.
  std::vector<std::string> expected(kBackToFront.begin() + 1, kBackToFront.end());
  expected.push_back("Background");
  EXPECT_EQ(drawn(), expected);
}

TEST(Layers, AnObjectWithNeitherImageNorTextHasNoLayer) {
  enginetest::Bare b;
  b.engine->registerScene("Empty", [](engine::Engine& e) { e.create("holder"); });
  b.engine->loadSceneNow("Empty");
  engine::GameObject* holder = b.engine->find("holder");
  holder->setLayer(Layer::Tutorial);
  EXPECT_FALSE(holder->layer().has_value());
}

}  // namespace
