// The keyboard, screen by screen: each key taps the button a finger would, through the hit test.
#include "scenes/key_bindings.h"

#include <array>
#include <initializer_list>
#include <utility>

#include "level/pause_menu.h"
#include "menus/menu_swiper.h"
#include "platform/engine/engine.h"
#include "profile/keys.h"
#include "profile/record_store.h"
#include "scenes/scenes.h"
#include "scenes/ui_kit.h"

namespace scenes {

namespace {

using engine::Engine;
using engine::GameObject;

GameObject* shownObject(Engine& e, const std::string& name) {
  GameObject* o = e.find(name);
  return o && !o->removed() && o->activeInHierarchy() ? o : nullptr;
}

// Taps the first of `names` that is shown, at its centre; false when none is.
bool tapFirst(Engine& e, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (GameObject* o = shownObject(e, name)) {
      e.tapAt(e.screenCenter(*o));
      return true;
    }
  return false;
}

// The inner cells in the board's shape: two above, three across the middle, two below.
constexpr std::array<std::pair<int, const char*>, 7> kCellLetters{
    {{4, "R"}, {5, "T"}, {8, "D"}, {9, "F"}, {10, "G"}, {13, "C"}, {14, "V"}}};
constexpr std::array<std::pair<int, const char*>, 7> kCellKeypad{{{4, "Keypad 7"},
                                                                  {5, "Keypad 9"},
                                                                  {8, "Keypad 4"},
                                                                  {9, "Keypad 5"},
                                                                  {10, "Keypad 6"},
                                                                  {13, "Keypad 1"},
                                                                  {14, "Keypad 3"}}};

bool isBack(const std::string& k) { return k == "Escape" || k == "AC Back"; }
bool isPress(const std::string& k) { return k == "Return" || k == "Space" || k == "Keypad Enter"; }

// M: the pause menu's music switch. Shown, it is tapped; hidden (playing, or on another screen) the
// same switch is pressed directly, and a line says what it did.
void soundSwitch(Engine& e) {
  if (tapFirst(e, {"OffMusic"})) return;
  if (GameObject* o = e.find("OffMusic"); o && !o->removed()) {
    if (auto* sw = o->get<level::OffMusic>()) sw->onTap();
  } else {
    e.store().update([](const platform::KeyValueStore& now, platform::WriteBatch& batch) {
      batch.set(profile::keys::kSoundOn, now.get(profile::keys::kSoundOn) == 1 ? 0 : 1);
    });
  }
  ui::showHintLine(e, e.store().get(profile::keys::kSoundOn) == 1 ? "Music on" : "Music off");
}

void gameKey(Engine& e, const std::string& k) {
  if (isBack(k)) {
    tapFirst(e, {"GoHomeProblem", "NextGame", "GoHomeLose", "GoHomeOffer", "Keep", "backToHome"});
    return;
  }
  if (isPress(k)) {
    tapFirst(e, {"GoHomeProblem", "NextGame", "RetryLose", "WinMovies", "Keep"});
    return;
  }
  // L: the pause menu's way out of the level ("Level map"); only while the menu shows, so no key
  // in play gives up a level.
  if (k == "L") {
    if (shownObject(e, "pausePanel")) tapFirst(e, {"GoHome"});
    return;
  }
  if (k == "Left" || k == "Q") {
    tapFirst(e, {"tutorialArrowL"});
    return;
  }
  if (k == "Right" || k == "E") {
    tapFirst(e, {"tutorialArrowR"});
    return;
  }
  if (k == "H") {
    tapFirst(e, {"hintButton"});
    return;
  }
  for (const auto& table : {kCellLetters, kCellKeypad})
    for (const auto& [cell, name] : table)
      if (k == name) {
        const std::string target = "rotate" + std::to_string(cell);
        tapFirst(e, {target.c_str()});
        return;
      }
}

// The current planet of the stored record is finished (its tenth level won).
bool planetFinished(Engine& e) {
  const profile::LoadedUser loaded = profile::loadUser(e.store());
  if (!loaded.ok()) return false;
  const profile::Planets* planet = profile::planetAt(loaded.user, e.store().get(profile::keys::kCurrentPlanetPattern));
  return planet != nullptr && planet->hasFinished;
}

void selectLevelKey(Engine& e, const std::string& k) {
  if (isBack(k)) {
    tapFirst(e, {"recordProblemBack", "closeMoreLifes", "GoHome"});
    return;
  }
  if (!isPress(k)) return;
  if (tapFirst(e, {"recordProblemBack", "WatchVideo"})) return;
  // A finished planet's way on is the next planet, not its levels again.
  if (planetFinished(e)) {
    tapFirst(e, {"NextPlanet"});
    return;
  }
  // The furthest level open to play, as the player would most likely pick next.
  for (int level = 9; level >= 0; --level)
    if (shownObject(e, "levelText" + std::to_string(level))) {
      const std::string button = "ManageLevelView" + std::to_string(level);
      tapFirst(e, {button.c_str()});
      return;
    }
}

// The menu: Return plays; S the Scores, I the sign-in; Left/Q and Right/E page the pager as a
// long drag does.
void menuKey(Engine& e, const std::string& k) {
  if (isPress(k)) {
    tapFirst(e, {"playScript"});
  } else if (k == "S") {
    tapFirst(e, {"topLoader"});
  } else if (k == "I") {
    tapFirst(e, {"NavigateSignup"});
  } else if (k == "Left" || k == "Q" || k == "Right" || k == "E") {
    if (GameObject* pager = shownObject(e, "MenuSwiper"))
      if (auto* swiper = pager->get<menus::MenuSwiper>()) swiper->turnPage(k == "Left" || k == "Q" ? -1 : 1);
  }
}

}  // namespace

const char* cellKey(int cell) {
  for (const auto& [c, name] : kCellLetters)
    if (c == cell) return name;
  return "";
}

void pressKey(Engine& e, const std::string& k) {
  // The platform's screens lie over every scene and close first.
  if (isBack(k) && tapFirst(e, {"adVideoClose", "gamesScreenClose"})) return;
  if (shownObject(e, "adVideo") || shownObject(e, "gamesScreen")) return;
  if (k == "M") {
    soundSwitch(e);
    return;
  }
  const std::string& scene = e.sceneName();
  if (scene == kGame) {
    gameKey(e, k);
  } else if (scene == kSelectLevel) {
    selectLevelKey(e, k);
  } else if (scene == kMenu) {
    menuKey(e, k);
  } else if (scene == kSignUp) {
    if (isBack(k)) tapFirst(e, {"backLogin"});
    if (isPress(k)) tapFirst(e, {"singinFB"});
  } else if (scene == kProgress) {
    if (isBack(k) || isPress(k)) tapFirst(e, {"goBackButton"});
  }
}

}  // namespace scenes
