// Ready-made decorations and widgets for scene builders: the lives countdown, the menu pager,
// the blinking guide and the ring that turns once.
#pragma once

#include <string>

#include "platform/engine/world.h"
#include "profile/earn_life.h"

namespace scenes::decor {

// Object names the helpers give (scripts and docs/scenes.md refer to them).
inline constexpr const char* kEarnLife = "EarnLife";        // carries profile::EarnLife
inline constexpr const char* kTimeRemaind = "timeRemaind";  // the countdown label, child of EarnLife
inline constexpr const char* kMenuSwiper = "MenuSwiper";    // the draggable strip of pages
// Pages "pagerPage0".."pagerPage2" are children of the strip; dots "pagerDot0".."pagerDot2" stay put.
inline constexpr const char* kPagerPage = "pagerPage";
inline constexpr const char* kPagerDot = "pagerDot";
inline constexpr int kPagerPages = 3;

// The lives countdown: an object "EarnLife" at `at` (relative to `parent`) with its label
// "timeRemaind" ("Next life in M:SS", empty while five lives remain). Lives come back only while
// it exists, so place it where the player looks at their lives.
profile::EarnLife& addLivesCountdown(engine::World& e, engine::GameObject* parent, engine::Vec3 at,
                                     float textSize = 0.26f, engine::Layer layer = "UI", int order = 20);

// The menu pager: a strip of three screen-wide pages (how to play with a small turning ring, the
// planets reached read from the record, credits), dragged sideways page by page, with page dots
// below. `at` is the centre of the first page; `height` its panel height in world units.
// Returns the strip, named "MenuSwiper".
engine::GameObject& addMenuPager(engine::World& e, engine::Vec3 at, float height = 4.4f, engine::Layer layer = "UI",
                                 int order = 0);

// The guide alien, blinking every ten seconds or so: object `name` with an Animator (states
// "Idle" and "Blink", trigger "Blink") and a BlinkingScript whose `m` is the closed-eyes overlay
// `name`+"Eyes", scaled to zero until a blink shows it for a moment.
engine::GameObject& addBlinkingGuide(engine::World& e, engine::GameObject* parent, engine::Vec3 at, float units = 1.4f,
                                     engine::Layer layer = "Default", int order = 0, const std::string& name = "guide");

// Six small pieces on a ring of `radius` around `at`, which turn once by one place (each glides
// to its neighbour's spot and stays). Object `name` carries the movement; pieces `name`+"0".."5".
engine::GameObject& addTurningRing(engine::World& e, engine::GameObject* parent, engine::Vec3 at, float radius = 0.5f,
                                   float pieceUnits = 0.34f, engine::Layer layer = "Default", int order = 0,
                                   const std::string& name = "turningRing");

}  // namespace scenes::decor
