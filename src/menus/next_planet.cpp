// NextPlanet: the step from a finished planet to the next one, and its fading message.
#include "menus/next_planet.h"

#include "menus/click.h"
#include "platform/engine/world.h"
#include "platform/log.h"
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
  // Decided on the record and planet as they are stored now, inside the write lock, so that a
  // life regained or a level won meanwhile (here or in another copy of the game) is kept.
  enum class Found { Problem, NotFinished, Moved } found = Found::Problem;
  profile::User moved;
  const platform::UpdateOutcome outcome =
      store.update([&](const platform::KeyValueStore& now, platform::WriteBatch& batch) {
        const int planet = now.get(profile::keys::kCurrentPlanetPattern);
        profile::LoadedUser latest = profile::loadUser(now);
        const profile::Planets* current = latest.ok() ? profile::planetAt(latest.user, planet) : nullptr;
        if (current == nullptr) {
          found = Found::Problem;
          return;
        }
        if (!current->hasFinished) {
          found = Found::NotFinished;
          return;
        }
        found = Found::Moved;
        // The planet is in the list, so it lies below the list's size and one more cannot overflow.
        const int next = planet + 1;
        moved = std::move(latest.user);
        // A record that already holds the next planet (one brought in by a sign-in can) moves on to
        // it; only a record that ends here gets a new planet, so no planet is ever listed twice.
        if (profile::planetAt(moved, next) == nullptr) {
          profile::Planets added;
          added.planetNumber = next;
          added.levelDTOs.push_back(profile::LevelDTO{});
          moved.planetDTO.push_back(std::move(added));
        }
        // The new planet index and the record that holds it land together or not at all.
        batch.set(profile::keys::kCurrentPlanetPattern, next).set(profile::keys::kUser, profile::toJson(moved));
      });
  if (outcome == platform::UpdateOutcome::Failed) {
    engine().log().write("next planet: not moved on: the store could not be written");
    showToast(kNotSavedMessage, kMessageSeconds);
    return;
  }
  usable_ = found != Found::Problem;
  if (found == Found::Problem) {
    if (recordProblem != nullptr) recordProblem->setActive(true);
    return;
  }
  if (found == Found::NotFinished) {
    showToast(kNotFinishedMessage, kMessageSeconds);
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
