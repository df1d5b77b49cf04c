// The "Progress" scene, the travel map: the rocket flies the dotted path to the planet just reached.
#include <algorithm>
#include <string>

#include "menus/face_the_way.h"
#include "menus/follow_the_path.h"
#include "menus/go_home.h"
#include "menus/planet_change_bg.h"
#include "menus/score_button.h"
#include "platform/store/store.h"
#include "profile/keys.h"
#include "scenes/scenes.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

// One map shows ten planets; the next map starts at the last planet of the one before, so every
// walk from one planet to the next lies on a single map.
constexpr int kStopsPerMap = 10;
constexpr int kDotsBetween = 5;
constexpr float kStopX = 1.3f, kFirstStopY = -3.25f, kStopStep = 0.74f;
constexpr int kLayoutLimit = 99999;

engine::Vec3 stopPlace(int i) { return {i % 2 == 0 ? -kStopX : kStopX, kFirstStopY + i * kStopStep, 0}; }

// A point of the S-shaped stretch from stop i to stop i + 1.
engine::Vec3 between(int i, float t) {
  const engine::Vec3 a = stopPlace(i), b = stopPlace(i + 1);
  const float s = t * t * (3 - 2 * t);
  return {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * t, 0};
}

// Once the rocket has arrived (its Continue button shows) its engine is off.
class EngineOff : public engine::Component {
 public:
  engine::GameObject* arrived = nullptr;  // shown on arrival
  engine::ImageId landed;
  void onFrame(float) override {
    if (done_ || !arrived || !arrived->activeInHierarchy()) return;
    object().setImage(landed);
    done_ = true;
  }

 private:
  bool done_ = false;
};

}  // namespace

void buildProgress(engine::World& e) {
  const int planet = e.store().get(profile::keys::kCurrentPlanetPattern);
  const int laidOut = std::clamp(planet, 0, kLayoutLimit);
  const int first = laidOut <= 0 ? 0 : ((laidOut - 1) / (kStopsPerMap - 1)) * (kStopsPerMap - 1);

  ui::backdrop(e, "background", ui::image(e, art::images::space()));

  auto& banner = ui::panel(e, "travelBanner", nullptr, {0, 4.28f, 0}, 4.9f, 0.85f, "UI", -10, false);
  auto& heading = ui::label(e, "travelTitle", &banner, "Next stop: " + art::planetName(planet), {0, 0, 0}, 0.36f);
  heading.label->bold = true;

  auto& avatar = ui::sprite(e, "FollowThePath", nullptr, ui::image(e, art::images::mapRocket()), stopPlace(0), "UI", 5);
  auto& path = avatar.add<menus::FollowThePath>();
  avatar.add<menus::FaceTheWay>();
  path.moveSpeed = 1.3f;
  path.positionInLevel.assign(static_cast<std::size_t>(first + kStopsPerMap), nullptr);

  const auto dot = ui::image(e, art::images::pathDot());
  int dots = 0;
  for (int i = 0; i < kStopsPerMap; ++i) {
    const int number = first + i;
    const auto on = ui::image(e, art::images::mapDisc(number, true));
    const auto off = ui::image(e, art::images::mapDisc(number, false));
    auto& stop = ui::sprite(e, "PlanetChangeBG" + std::to_string(number), nullptr, off, stopPlace(i), "Default", 2);
    auto& marker = stop.add<menus::PlanetChangeBG>();
    marker.bgOn = on;
    marker.bgOff = off;
    marker.planetIndex = number;
    path.positionInLevel[static_cast<std::size_t>(number)] = &stop;
    path.waypoints.push_back(&stop);

    const engine::Vec3 at = stopPlace(i);
    auto& numberText = ui::label(e, "planetNumber" + std::to_string(number), nullptr, std::to_string(number + 1),
                                 {at.x < 0 ? at.x - 0.75f : at.x + 0.75f, at.y, 0}, 0.3f);
    numberText.label->bold = true;

    if (i + 1 == kStopsPerMap) break;
    for (int d = 1; d <= kDotsBetween; ++d) {
      // Spread over the middle half of the stretch, clear of the two planet discs.
      const float t = 0.25f + 0.5f * static_cast<float>(d - 1) / (kDotsBetween - 1);
      auto& waypoint = ui::sprite(e, "pathDot" + std::to_string(dots++), nullptr, dot, between(i, t), "Default", 1);
      // The way already travelled glows warm; the way ahead is faint.
      const bool travelled = number + 1 <= planet;
      waypoint.sprite->tint = travelled ? engine::rgb(0xFFD27A) : engine::rgb(0x8A96B8, 0.4f);
      path.waypoints.push_back(&waypoint);
    }
  }

  auto& back = ui::button(e, "goBackButton", nullptr, "Continue", {0, -4.2f, 0}, 3.4f, 0.95f, art::ButtonStyle::Gold);
  back.add<menus::GoHome>().audio = &ui::clickSource(e);
  path.goBackButton = &back;
  auto& engineOff = avatar.add<EngineOff>();
  engineOff.arrived = &back;
  engineOff.landed = ui::image(e, art::images::mapRocketLanded());

  // A way back to the menu at any moment of the trip, clear of the path's last stops.
  ui::iconButton(e, "scoreButton", nullptr, art::Icon::Home, {-2.1f, 3.35f, 0}, 0.8f).add<menus::scoreButton>();
}

}  // namespace scenes
