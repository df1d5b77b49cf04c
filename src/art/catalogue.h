// The image catalogue: every image of the game by the name it is kept under, with how to draw it.
#pragma once

#include <functional>
#include <string>

#include "art/art.h"
#include "platform/engine/pixmap.h"

namespace art {

// One image of the catalogue: the name the image bank keeps it under and how to draw it. One name
// always draws one picture, so the bank may draw it late, and again after letting its pixels go.
struct Recipe {
  std::string name;
  std::function<engine::Pixmap()> draw;
};

// The version of every recipe: a hash of the art's sources and of how they were compiled
// (cmake/recipe_version.cmake). Images kept between runs are kept under it, so a change to any of
// the art draws them afresh.
const char* recipeVersion();

namespace images {

// Sizes, in world units, of the images whose names do not carry their size. A layout that fits
// something to one of them (a tap area, a bar's fill) takes the size from here.
inline constexpr float kPieceSize = 0.78f;     // the boards' pieces and fillers
inline constexpr float kCellSize = 0.94f;      // the boards' cell sockets and target marks
inline constexpr float kPlatformWidth = 5.3f;  // the platform under either board
inline constexpr float kArrowSize = 0.85f;     // the direction arrows
inline constexpr float kBarWidth = 4.4f;       // the progress bar's track and fill
inline constexpr float kBarHeight = 0.32f;
inline constexpr float kMusicSwitchSize = 0.95f;    // the pause menu's music switch
inline constexpr float kEndStarSize = 1.05f;        // the stars of the end panel
inline constexpr float kLevelBadgeSize = 1.25f;     // the level map's badges
inline constexpr float kLevelStarSize = 0.34f;      // the stars under a badge
inline constexpr float kEndMedalSize = 0.62f;       // the par medal of the end panel
inline constexpr float kLevelMedalSize = 0.42f;     // the par medal on a map badge
inline constexpr float kMapDiscSize = 0.7f;         // the travel map's planet stops
inline constexpr float kTutorialPanelWidth = 3.5f;  // the tutorial's speech panel, two lines or three
inline constexpr float kTutorialPanelHeight = 0.88f;
inline constexpr float kTutorialTallPanelHeight = 1.2f;

// Backgrounds and planets. A planet's images are those of its theme (theme::planetTheme).
Recipe space();                            // "space": menus, map and intro
Recipe planetBackground(int planet);       // "planet-bg-T"
Recipe platform(int planet);               // "platform-T", under both boards
Recipe mapDisc(int planet, bool reached);  // "disc-on-T", "disc-off-T"
Recipe loadingPlanet(int planet);          // "loading-planet-T"
Recipe introPlanet();                      // the home planet filling the intro's bottom
Recipe introFarPlanet();
Recipe introMoon();
Recipe planetDiscOfSize(int planet, float units, bool reached);

// The boards.
Recipe gem(int kind);        // "gem-K"
Recipe filler(int variant);  // "filler-V"
Recipe cell(bool inner);     // "cell-inner", "cell-outer"
Recipe targetGlow();
Recipe inPlaceMark();
Recipe directionArrow(bool clockwise, bool on);  // "arrow-on-cw" … "arrow-off-ccw"
Recipe gemOfSize(int kind, float units);
Recipe cellOfSize(bool inner, float units);

// Interface pieces of any size: the name carries the size.
Recipe button(float widthUnits, float heightUnits, ButtonStyle style);
Recipe roundButton(float diameterUnits, ButtonStyle style);
Recipe icon(Icon which, float units);
Recipe panel(float widthUnits, float heightUnits);
Recipe solid(unsigned rgba);  // an 8x8 fill, stretched over what it covers

// Interface pieces of one size.
Recipe barTrack();
Recipe barFill();
Recipe barNotch();
Recipe spark();    // the flying point
Recipe twinkle();  // the intro's twinkling stars
Recipe musicSwitch(bool on);
Recipe hudHeart();  // beside the lives of the level
Recipe endStar(bool lit);
Recipe levelBadge(bool locked);
Recipe levelStar(bool lit);
Recipe parMedal(bool small);  // "medal-par", "medal-par-small": a level played in par
Recipe outOfLivesHeart();
Recipe livesHeart();      // beside the lives of the level map
Recipe noteBubble();      // the level map's message
Recipe menuNoteBubble();  // the menu's message
Recipe profileFrame();    // around the player's picture on the sign-in page
Recipe pathDot();
Recipe pagerDot();
Recipe mapRocket();
Recipe mapRocketLanded();  // the same without its flame
Recipe introRocket();
Recipe introRocketLanded();  // the same without its flame

// The guide character.
Recipe introAlien();
Recipe signUpAlien();
Recipe loseAlien();
Recipe loadingAlien();
Recipe alienOfSize(float units, bool blink);

// The hint.
Recipe hintRing();  // around an inner cell and its ring's pieces
Recipe hintArrowGlow();

// The tutorial.
Recipe tutorialPointer();
Recipe tutorialTallPanel();
Recipe tutorialAlien();
Recipe tutorialHalo();

}  // namespace images
}  // namespace art
