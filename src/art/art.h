// Every image and sound of the game, drawn and synthesised in code. Images are made at
// 128 px a world unit (the reference 720x1280 screen), so a 1-unit piece is a 128 px image.
#pragma once

#include <string>

#include "platform/engine/pixmap.h"
#include "theme/planet_theme.h"

namespace art {

// Piece kinds 0..7: colour and shape of their own (circle, triangle, rounded square, diamond,
// pentagon, star, heart, cross), filled, darker outline, highlight top-left, faint shadow.
engine::Pixmap gem(int kind, float units = 0.78f);
// Filler stones: muted grey-blue hexagons, clearly background; variant 0..2.
engine::Pixmap filler(int variant, float units = 0.78f);
inline constexpr int kFillerVariants = 3;
inline constexpr int kGemKinds = 8;

// A board cell: rounded pointy-top hexagon. inner = carries the faint ring mark.
engine::Pixmap cell(bool inner, float units = 0.86f);
// Target-board cell outline glow for a target cell.
engine::Pixmap targetGlow(float units);
// A piece in its place on the playing board: a thin light rim round the cell and a tick on a dark
// badge at its lower right, seen by its shape on every theme.
engine::Pixmap inPlaceMark(float units);

// Planet themes, 0..kPlanetThemes-1; a planet's theme is theme::planetTheme(planet), and these
// take any planet number for its theme.
using theme::kPlanetThemes;
std::string planetName(int theme);
// Full-screen background (gradient, seeded star field, one large planet disc): 5.625 x 10 units.
engine::Pixmap planetBackground(int theme);
// Hexagonal platform under a board, tinted for the planet; width in units.
engine::Pixmap platform(int theme, float widthUnits);
// A small planet disc for maps and markers; reached = full colour, else a dim outline.
engine::Pixmap planetDisc(int theme, float diameterUnits, bool reached);
// Plain space background for menus: dark gradient with a seeded star field.
engine::Pixmap spaceBackground();

// Interface pieces.
enum class ButtonStyle { Primary, Secondary, Danger, Gold };
engine::Pixmap button(float widthUnits, float heightUnits, ButtonStyle style);
engine::Pixmap roundButton(float diameterUnits, ButtonStyle style);
// Icons drawn white on transparent, to sit on a round button.
enum class Icon { Pause, Play, Home, SoundOn, SoundOff, Back, Trophy, Lock, Video, Close, Heart, Hint };
engine::Pixmap icon(Icon which, float units);
// A round button with its icon on it, as one image (a switch that changes its whole image).
engine::Pixmap iconOnButton(float diameterUnits, Icon which, ButtonStyle style);
// Dark translucent panel (#101626 at 90 %), thin light border, rounded corners.
engine::Pixmap panel(float widthUnits, float heightUnits);
// A light rounded note behind a short dark message (the map's and the menu's messages).
engine::Pixmap noteBubble(float widthUnits, float heightUnits);
// Five-pointed star: lit = gold #FFC83D with a darker rim, unlit = grey outline.
engine::Pixmap star(float units, bool lit);
// Direction arrow (curved): clockwise = true points right. on = selected (bright), off = dim.
engine::Pixmap directionArrow(bool clockwise, bool on, float units);
// Pointer arrow used by the tutorial, pointing down.
engine::Pixmap pointer(float units);
// The guide character: round, friendly alien with big eyes and one antenna. blink = eyes shut.
engine::Pixmap alien(float units, bool blink = false);
// The par medal: a gold disc with a light star, on two green ribbon tails.
engine::Pixmap parMedal(float units);
// The game's icon for a home screen, side x side pixels: the guide on the first planet's sky.
// fullBleed: the sky fills the square and the guide keeps to the middle, for launchers that cut
// the icon to their own shape; otherwise a rounded square on transparent.
engine::Pixmap appIcon(int side, bool fullBleed);
// Level button: hexagon badge; locked shows a padlock.
engine::Pixmap levelButton(float units, bool locked);
// Progress bar track and fill.
engine::Pixmap barTrack(float widthUnits, float heightUnits);
engine::Pixmap barFill(float widthUnits, float heightUnits);
// The hint's mark on the ring to turn: a gold ring of light around an inner cell, units across.
engine::Pixmap hintRing(float units);
// The flying point: a glowing spark.
engine::Pixmap spark(float units);
// A solid rectangle of one colour (shades, fades); rgba as 0xRRGGBBAA.
engine::Pixmap solid(int width, int height, unsigned rgba);
// The avatar of the travel map: a small rocket; without its flame once it has landed.
engine::Pixmap rocket(float units, bool flame = true);
// A dot of the travel path.
engine::Pixmap pathDot(float units);
// A soft round glow for decoration, colour 0xRRGGBB.
engine::Pixmap glow(float units, unsigned rgb);

// Sounds, peaks under -3 dBFS.
engine::Pcm clickSound();
engine::Pcm ringTurnSound();
engine::Pcm pointSound();
engine::Pcm winSound();
engine::Pcm loseSound();
engine::Pcm starSound();
engine::Pcm introSound();
engine::Pcm musicLoop();

}  // namespace art
