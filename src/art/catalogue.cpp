// Each image's name and recipe; names that carry sizes print them with three decimals.
#include "art/catalogue.h"

#include <cstdio>

#include "theme/planet_theme.h"

namespace art::images {

namespace {

// Joins prefix and number, so numbered("gem-", 3) gives "gem-3". The separator has to be part of
// `kind`, since nothing is put between the two.
std::string numbered(const char* kind, int n) { return kind + std::to_string(n); }

// The name of an image of one kind at one size (two sizes for boxes).
std::string sized(const char* kind, float a, float b, int variant) {
  // The buffer bounds the name at 95 characters. snprintf cuts the end off anything longer, and
  // the variant stands there, so `kind` must stay short for variants to remain distinct.
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s-%.3f-%.3f-%d", kind, a, b, variant);
  return buf;
}
// Chosen by argument count: a call with one size and a variant lands here, while one with a second
// size, even a literal 0, takes the overload above. Sizes are rounded to three decimals, so
// sized("cell-inner", 0.5f, 0) gives "cell-inner-0.500-0", and sizes that round alike share a
// name.
std::string sized(const char* kind, float units, int variant) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s-%.3f-%d", kind, units, variant);
  return buf;
}

// The recipes using these two sizes have fixed names, so a new value changes the picture but not
// the name it is kept under.
constexpr float kPointerSize = 0.7f;
constexpr float kTutorialAlienSize = 0.95f;
constexpr unsigned kHaloColour = 0xFFE9A8;

}  // namespace

// The drawing function needs no arguments, so it goes into the recipe directly, without a lambda.
Recipe space() { return {"space", spaceBackground}; }

// The planet is turned into its theme before the name is built, so planets sharing a theme share
// one image. The lambda holds the theme by value because it runs after this call has returned. The
// art:: is needed: inside this namespace the bare name finds this recipe function instead of the
// drawing one.
Recipe planetBackground(int planet) {
  const int t = theme::planetTheme(planet);
  return {numbered("planet-bg-", t), [t] { return art::planetBackground(t); }};
}

Recipe platform(int planet) {
  const int t = theme::planetTheme(planet);
  return {numbered("platform-", t), [t] { return art::platform(t, kPlatformWidth); }};
}

// `reached` goes into both the name and the drawing. Anything that alters the picture has to do
// so, or two pictures would claim one name.
Recipe mapDisc(int planet, bool reached) {
  const int t = theme::planetTheme(planet);
  return {numbered(reached ? "disc-on-" : "disc-off-", t),
          [t, reached] { return planetDisc(t, kMapDiscSize, reached); }};
}

// Drawn like a reached map disc but at 2.2 units, hence a prefix of its own instead of "disc-on-".
Recipe loadingPlanet(int planet) {
  const int t = theme::planetTheme(planet);
  return {numbered("loading-planet-", t), [t] { return planetDisc(t, 2.2f, true); }};
}

// The 0 is passed as a theme directly, without planetTheme(), so this picture does not depend on
// how planets map to themes. The two intro planets below do the same with 1 and 2.
Recipe introPlanet() {
  return {"intro-planet", [] { return planetDisc(0, 7.0f, true); }};
}
Recipe introFarPlanet() {
  return {"intro-far-1", [] { return planetDisc(1, 1.3f, true); }};
}
Recipe introMoon() {
  return {"intro-far-2", [] { return planetDisc(2, 0.8f, true); }};
}

// Packs theme and state into one number: theme 3 gives 6 when not reached and 7 when reached, so
// no two combinations meet.
Recipe planetDiscOfSize(int planet, float units, bool reached) {
  const int t = theme::planetTheme(planet);
  return {sized("planet-disc", units, t * 2 + (reached ? 1 : 0)), [=] { return planetDisc(t, units, reached); }};
}

Recipe gem(int kind) {
  return {numbered("gem-", kind), [kind] { return art::gem(kind, kPieceSize); }};
}
Recipe filler(int variant) {
  return {numbered("filler-", variant), [variant] { return art::filler(variant, kPieceSize); }};
}
// These bare names cannot clash with those of cellOfSize(), which always end in a size and a
// variant.
Recipe cell(bool inner) {
  return {inner ? "cell-inner" : "cell-outer", [inner] { return art::cell(inner, kCellSize); }};
}
Recipe targetGlow() {
  return {"target-glow", [] { return art::targetGlow(kCellSize); }};
}
Recipe inPlaceMark() {
  return {"in-place-mark", [] { return art::inPlaceMark(kCellSize); }};
}
// The first piece must be made a std::string, as two plain character pointers cannot be added. The
// four combinations give four names, such as "arrow-off-cw".
Recipe directionArrow(bool clockwise, bool on) {
  return {std::string(on ? "arrow-on-" : "arrow-off-") + (clockwise ? "cw" : "ccw"),
          [=] { return art::directionArrow(clockwise, on, kArrowSize); }};
}
// Puts the size before the kind: kind 2 at half a unit is "gem-0.500-2", apart from the "gem-2" of
// gem().
Recipe gemOfSize(int kind, float units) {
  return {sized("gem", units, kind), [=] { return art::gem(kind, units); }};
}
Recipe cellOfSize(bool inner, float units) {
  return {sized(inner ? "cell-inner" : "cell-outer", units, 0), [=] { return art::cell(inner, units); }};
}

// The style enters the name as its enum number, which keeps two styles of the same size apart.
Recipe button(float widthUnits, float heightUnits, ButtonStyle style) {
  return {sized("button", widthUnits, heightUnits, static_cast<int>(style)),
          [=] { return art::button(widthUnits, heightUnits, style); }};
}
// A round button has one size, so the second is filled with 0: a diameter of 1 gives
// "round-1.000-0.000-" and the style number. icon() fills its name the same way.
Recipe roundButton(float diameterUnits, ButtonStyle style) {
  return {sized("round", diameterUnits, 0, static_cast<int>(style)),
          [=] { return art::roundButton(diameterUnits, style); }};
}
Recipe icon(Icon which, float units) {
  return {sized("icon", units, 0, static_cast<int>(which)), [=] { return art::icon(which, units); }};
}
Recipe panel(float widthUnits, float heightUnits) {
  return {sized("panel", widthUnits, heightUnits, 0), [=] { return art::panel(widthUnits, heightUnits); }};
}
// Padding to eight hex digits gives every colour a name of equal length: 0xFF becomes
// "solid-000000ff".
Recipe solid(unsigned rgba) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "solid-%08x", rgba);
  return {buf, [rgba] { return art::solid(8, 8, rgba); }};
}

Recipe barTrack() {
  return {"bar-track", [] { return art::barTrack(kBarWidth, kBarHeight); }};
}
Recipe barFill() {
  return {"bar-fill", [] { return art::barFill(kBarWidth, kBarHeight); }};
}
// Shares the "solid-" prefix with solid() but cannot match one of its names, since "notch" is not
// eight hex digits.
Recipe barNotch() {
  return {"solid-notch", [] { return art::solid(4, 4, 0xFFFFFF55); }};
}
Recipe spark() {
  return {"spark", [] { return art::spark(0.55f); }};
}
// The same drawing as spark() at a slightly larger size, so it needs its own name.
Recipe twinkle() {
  return {"twinkle", [] { return art::spark(0.6f); }};
}
Recipe musicSwitch(bool on) {
  return {on ? "music-on" : "music-off",
          [on] { return iconOnButton(kMusicSwitchSize, on ? Icon::SoundOn : Icon::SoundOff, ButtonStyle::Secondary); }};
}
// The size is written by hand in both the name and the call, so the two have to be changed
// together.
Recipe hudHeart() {
  return {"icon-heart-0.5", [] { return art::icon(Icon::Heart, 0.5f); }};
}
Recipe endStar(bool lit) {
  return {lit ? "star-lit" : "star-unlit", [lit] { return star(kEndStarSize, lit); }};
}
Recipe levelBadge(bool locked) {
  return {locked ? "level-locked" : "level-open", [locked] { return levelButton(kLevelBadgeSize, locked); }};
}
// Same drawing as endStar() at the smaller map size; the "-small" ending keeps the two images
// apart.
Recipe levelStar(bool lit) {
  return {lit ? "star-lit-small" : "star-unlit-small", [lit] { return star(kLevelStarSize, lit); }};
}
// `small` picks name and size together, so each name stays tied to one size.
Recipe parMedal(bool small) {
  return {small ? "medal-par-small" : "medal-par",
          [small] { return art::parMedal(small ? kLevelMedalSize : kEndMedalSize); }};
}
Recipe outOfLivesHeart() {
  return {"heart-big", [] { return art::icon(Icon::Heart, 1.1f); }};
}
Recipe livesHeart() {
  return {"heart-small", [] { return art::icon(Icon::Heart, 0.55f); }};
}
Recipe noteBubble() {
  return {"note-bubble", [] { return art::noteBubble(4.7f, 1.05f); }};
}
Recipe menuNoteBubble() {
  return {"note-bubble-menu", [] { return art::noteBubble(4.9f, 1.05f); }};
}
Recipe profileFrame() {
  return {"profile-frame", [] { return art::button(2.1f, 2.1f, ButtonStyle::Secondary); }};
}
Recipe pathDot() {
  return {"path-dot", [] { return art::pathDot(0.22f); }};
}
// The 0.16 appears twice, once for the name and once for the drawing, and both must agree.
Recipe pagerDot() {
  return {sized("pager-dot", 0.16f, 0), [] { return art::pathDot(0.16f); }};
}
Recipe mapRocket() {
  return {"rocket-map", [] { return rocket(0.8f); }};
}
// Drawn at the same 0.8 units as mapRocket(), so one can replace the other without the hull moving
// or changing size.
Recipe mapRocketLanded() {
  return {"rocket-map-landed", [] { return rocket(0.8f, false); }};
}
Recipe introRocket() {
  return {"rocket-intro", [] { return rocket(1.6f); }};
}
Recipe introRocketLanded() {
  return {"rocket-intro-landed", [] { return rocket(1.6f, false); }};
}

Recipe introAlien() {
  return {"alien-intro", [] { return alien(1.4f); }};
}
Recipe signUpAlien() {
  return {"alien-signup", [] { return alien(1.5f); }};
}
// The second argument closes the eyes. The name does not mention it, unlike those of
// alienOfSize(), which end in 1 for closed eyes.
Recipe loseAlien() {
  return {"alien-1.2", [] { return alien(1.2f, true); }};
}
Recipe loadingAlien() {
  return {"alien-1.1", [] { return alien(1.1f); }};
}
Recipe alienOfSize(float units, bool blink) {
  return {sized("alien", units, blink ? 1 : 0), [=] { return alien(units, blink); }};
}

Recipe hintRing() {
  return {"hint-ring", [] { return art::hintRing(2.6f); }};
}
// Sized from the arrow so that it follows it: 0.85 * 1.6 = 1.36 units, about a quarter of a unit
// beyond the arrow's image on each side.
Recipe hintArrowGlow() {
  return {"hint-arrow-glow", [] { return glow(kArrowSize * 1.6f, 0xFFC83D); }};
}

Recipe tutorialPointer() {
  return {"tutorial-pointer", [] { return pointer(kPointerSize); }};
}
Recipe tutorialTallPanel() {
  return {"tutorial-panel-tall", [] { return art::panel(kTutorialPanelWidth, kTutorialTallPanelHeight); }};
}
Recipe tutorialAlien() {
  return {"tutorial-alien", [] { return alien(kTutorialAlienSize); }};
}
// Slightly wider than the hint's glow: 0.85 * 1.7 = 1.445 units.
Recipe tutorialHalo() {
  return {"tutorial-halo", [] { return glow(kArrowSize * 1.7f, kHaloColour); }};
}

}  // namespace art::images
