// NextPlanet: the step from a finished planet to the next one, and its fading message.
#include "menus/next_planet.h"

#include "menus/click.h"
#include "platform/engine/engine.h"
#include "profile/keys.h"
#include "profile/record_store.h"

namespace menus {

namespace {
constexpr float kFadeSeconds = 0.5f;
constexpr int kMessageSeconds = 2;
}  // namespace

void NextPlanet::onCreate() {
  profile::LoadedUser loaded = profile::loadUser(engine().store());
  usable_ = loaded.ok();
  user = std::move(loaded.user);
}

void NextPlanet::onTap() {
  playClick(audio);
  auto& store = engine().store();
  const int planet = store.get(profile::keys::kCurrentPlanetPattern);
  // The copy is brought up to date first, so that storing it cannot undo a life regained meanwhile.
  profile::LoadedUser latest = profile::loadUser(store);
  usable_ = latest.ok();
  if (usable_) user = std::move(latest.user);
  const profile::Planets* current = usable_ ? profile::planetAt(user, planet) : nullptr;
  if (current == nullptr) {
    if (recordProblem != nullptr) recordProblem->setActive(true);
    return;
  }
  if (!current->hasFinished) {
    showToast(kNotFinishedMessage, kMessageSeconds);
    return;
  }
  // The planet is in the list, so it lies below the list's size and one more cannot overflow.
  const int next = planet + 1;
  profile::User moved = user;
  // A record that already holds the next planet (one brought in by a sign-in can) moves on to it;
  // only a record that ends here gets a new planet, so no planet is ever listed twice.
  if (profile::planetAt(moved, next) == nullptr) {
    profile::Planets added;
    added.planetNumber = next;
    added.levelDTOs.push_back(profile::LevelDTO{});
    moved.planetDTO.push_back(std::move(added));
  }
  // The new planet index and the record that holds it land together or not at all.
  const bool saved = store.commit(platform::WriteBatch()
                                      .set(profile::keys::kCurrentPlanetPattern, next)
                                      .set(profile::keys::kUser, profile::toJson(moved)));
  if (!saved) {
    engine().log().write("next planet: not moved on: the store could not be written");
    showToast(kNotSavedMessage, kMessageSeconds);
    return;
  }
  user = std::move(moved);
  engine().loadScene("Progress");
}

void NextPlanet::showToast(std::string text, int duration) { start(showToastCOR(std::move(text), duration)); }

engine::Sequence NextPlanet::showToastCOR(std::string text, int duration) {
  if (txt == nullptr || !txt->label) co_return;
  const engine::Color remembered = txt->label->color;
  txt->setText(std::move(text));
  txt->setActive(true);
  co_await fadeInAndOut(txt, true, kFadeSeconds);
  float counter = 0;
  while (counter < static_cast<float>(duration)) {
    counter += engine().time().deltaTime;
    co_await engine::nextFrame();
  }
  co_await fadeInAndOut(txt, false, kFadeSeconds);
  txt->setActive(false);
  txt->label->color = remembered;
}

engine::Sequence NextPlanet::fadeInAndOut(engine::GameObject* targetText, bool fadeIn, float duration) {
  const float from = fadeIn ? 0.0f : 1.0f;
  const float to = fadeIn ? 1.0f : 0.0f;
  float counter = 0;
  while (counter < duration) {
    counter += engine().time().deltaTime;
    const float opacity = engine::lerp(from, to, counter / duration);
    if (targetText != nullptr && targetText->label) targetText->label->color = engine::Color{0, 0, 0, opacity};
    co_await engine::nextFrame();
  }
}

}  // namespace menus
