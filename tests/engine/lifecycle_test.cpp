// Component calls, visibility, spawning and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_fixture.h"

using engine::Component;
using engine::GameObject;

namespace {

// Builds small scenes on a bare engine and checks which component calls arrive, and in what order.
// Each Recorder appends "who:call" to the fixture's one list, so calls on different objects can be
// compared as a single sequence. A test registers a scene, loads it at once, then steps frames by
// hand, because starts, removals and queued loads take effect only within a frame. Recorder is
// cloneable so that a spawned copy logs to the same list under the same name.
struct Recorder : engine::Cloneable<Recorder> {
  std::vector<std::string>* out = nullptr;
  std::string who;
  Recorder(std::vector<std::string>* o, std::string w) : out(o), who(std::move(w)) {}
  void onCreate() override { out->push_back(who + ":create"); }
  void onShow() override { out->push_back(who + ":show"); }
  void onStart() override { out->push_back(who + ":start"); }
  void onFrame(float) override { out->push_back(who + ":frame"); }
  void onTap() override { out->push_back(who + ":tap"); }
};

struct LifecycleTest : ::testing::Test {
  enginetest::Bare bare;
  std::vector<std::string> calls;
  // Bound to the engine that bare owns, so bare has to be declared first: members are initialized
  // in declaration order.
  engine::Engine& e = *bare.engine;
};

TEST_F(LifecycleTest, CreatedThenStartedThenFrames) {
  e.registerScene("A", [&](engine::Engine& en) { en.create("a").add<Recorder>(&calls, "a"); });
  e.loadSceneNow("A");
  // Create and show arrive during the load itself; start waits for the first frame and comes just
  // before that frame's own call.
  EXPECT_EQ(calls, (std::vector<std::string>{"a:create", "a:show"}));
  e.frame(0.1f);
  e.frame(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:create", "a:show", "a:start", "a:frame", "a:frame"}));
}

TEST_F(LifecycleTest, HiddenObjectIsCreatedWhenFirstShownAndShownEachTime) {
  GameObject* panel = nullptr;
  e.registerScene("A", [&](engine::Engine& en) {
    panel = &en.create("panel");
    panel->add<Recorder>(&calls, "p");
    en.create("child", panel).add<Recorder>(&calls, "c");
    // Hidden before the builder returns, so neither the panel nor its child has been created yet:
    // adding a component during a scene build does not call it on the spot.
    panel->setActive(false);
  });
  e.loadSceneNow("A");
  e.frame(0.1f);
  EXPECT_TRUE(calls.empty());
  panel->setActive(true);
  // Each object gets create and show together, the parent before the child, and all of it inside
  // setActive, with no frame needed.
  EXPECT_EQ(calls, (std::vector<std::string>{"p:create", "p:show", "c:create", "c:show"}));
  calls.clear();
  panel->setActive(false);
  e.frame(0.1f);
  EXPECT_TRUE(calls.empty()) << "a hidden object gets no frames";
  panel->setActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"p:show", "c:show"})) << "created only once";
}

TEST_F(LifecycleTest, HidingAParentHidesItsChildren) {
  e.registerScene("A", [](engine::Engine& en) {
    auto& p = en.create("p");
    en.create("c", &p);
  });
  e.loadSceneNow("A");
  GameObject* c = e.find("c");
  e.find("p")->setActive(false);
  // The child's own flag is untouched; only the answer that takes its ancestors into account
  // changes. Showing the parent again therefore needs no change to the child.
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
}

TEST_F(LifecycleTest, SpawnCopiesTheTemplateAndRemovalWaitsForTheEndOfTheFrame) {
  GameObject* tmpl = nullptr;
  e.registerScene("A", [&](engine::Engine& en) {
    tmpl = &en.create("spark");
    tmpl->tag = "point";
    tmpl->add<Recorder>(&calls, "s");
    en.create("spark-child", tmpl);
    tmpl->setActive(false);
  });
  e.loadSceneNow("A");
  GameObject& copy = e.spawn(*tmpl, {1, 2, 0});
  EXPECT_EQ(copy.tag, "point");
  EXPECT_EQ(copy.children().size(), 1u);
  EXPECT_EQ(copy.worldPosition(), (engine::Vec3{1, 2, 0}));
  // The hidden template has logged nothing, so both calls come from the copy, which is shown
  // although its template is not. They arrive inside spawn, before any frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"s:create", "s:show"}));
  e.remove(copy);
  EXPECT_NE(e.find("spark-child"), nullptr);
  e.frame(0.1f);
  int copies = 0;
  // The template and its copy share the name, so they are counted rather than looked up. The
  // reference to the copy must not be used after the frame that removes it.
  for (GameObject* o : e.objects()) copies += o->name == "spark";
  EXPECT_EQ(copies, 1) << "only the template is left";
}

TEST_F(LifecycleTest, SceneLoadReplacesEveryObjectExceptThoseKept) {
  e.registerScene("A", [](engine::Engine& en) {
    en.create("a1");
    en.create("keeper").keepOnLoad = true;
  });
  e.registerScene("B", [](engine::Engine& en) { en.create("b1"); });
  e.loadSceneNow("A");
  e.loadScene("B");
  EXPECT_NE(e.find("a1"), nullptr) << "the load waits for the end of the frame";
  e.frame(0.1f);
  EXPECT_EQ(e.sceneName(), "B");
  EXPECT_EQ(e.find("a1"), nullptr);
  EXPECT_NE(e.find("keeper"), nullptr);
  EXPECT_NE(e.find("b1"), nullptr);
}

TEST_F(LifecycleTest, TapReachesTheTopmostShownObject) {
  e.registerScene("A", [&](engine::Engine& en) {
    // All three stay at the default position with equal hit areas, so a tap on "low" falls on
    // every one. Layer decides first, then order: "high" (UI, 0) is above "mid" (UI, -1), which is
    // above "low" (Default, 0) despite its smaller order.
    for (auto [name, layer, order] : {std::tuple{"low", engine::Layer{"Default"}, 0},
                                      {"high", engine::Layer{"UI"}, 0},
                                      {"mid", engine::Layer{"UI"}, -1}}) {
      auto& o = en.create(name);
      o.sprite.emplace();
      o.sprite->layer = layer;
      o.sprite->order = order;
      o.hitArea = engine::Vec2{1, 1};
      o.add<Recorder>(&calls, name);
    }
  });
  e.loadSceneNow("A");
  e.frame(0.1f);
  calls.clear();
  bare.tap(*e.find("low"));
  EXPECT_EQ(calls.front(), "high:tap") << "input comes before the frame calls";
  e.find("high")->setActive(false);
  calls.clear();
  bare.tap(*e.find("low"));
  EXPECT_EQ(calls.front(), "mid:tap") << "a hidden object takes no taps";
}

// Puts its own object's name first, so "a<-b" means that a was told of b.
struct Toucher : Component {
  std::vector<std::string>* out;
  explicit Toucher(std::vector<std::string>* o) : out(o) {}
  void onContact(GameObject& other) override { out->push_back(object().name + "<-" + other.name); }
};

TEST_F(LifecycleTest, ContactsBeginOncePerTouch) {
  e.registerScene("A", [&](engine::Engine& en) {
    auto& a = en.create("a");
    a.contactArea = engine::Vec2{0.5f, 0.5f};
    a.add<Toucher>(&calls);
    auto& b = en.create("b");
    b.position = {3, 0, 0};
    b.contactArea = engine::Vec2{0.5f, 0.5f};
  });
  e.loadSceneNow("A");
  e.frame(0.1f);
  EXPECT_TRUE(calls.empty());
  // At 3 apart the areas are clear of each other; at 0.9 they touch, since each 0.5 is measured
  // from the centre: 0.5 + 0.5 = 1.0. The second frame in contact must add no entry.
  e.find("b")->position = {0.9f, 0, 0};
  e.frame(0.1f);
  e.frame(0.1f);
  EXPECT_EQ(calls, (std::vector<std::string>{"a<-b"}));
}

}  // namespace
