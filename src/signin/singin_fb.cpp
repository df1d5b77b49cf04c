// The sign-in flow, each answer awaited inside this component's own sequences: when the screen goes,
// so do they, and a late answer is dropped.
#include "signin/singin_fb.h"

#include "platform/cloud/cloud_database.h"
#include "platform/engine/world.h"
#include "platform/guid.h"
#include "platform/log.h"
#include "profile/keys.h"
#include "profile/record_store.h"
#include "signin/load_profile.h"

namespace signin {

using namespace profile;
namespace {

constexpr const char* kPictureQuery = "me/picture?type=large";
constexpr const char* kProfileQuery = "me?fields=id,email,first_name,last_name";
constexpr const char* kNotAvailable = "Sign-in is not available right now";
constexpr const char* kNoBrowserNotice = "No web browser could be opened";
// The player approved (or never got to), and the flow stopped on its way: the screen says so
// rather than staying as if nothing had been tapped.
constexpr const char* kDidNotWork = "Sign-in did not work. Please try again.";
constexpr const char* kNotSaved = "Your progress could not be saved. Please try again.";
constexpr const char* kNotRead = "Your saved progress could not be read. It was left as it is.";

// A text the profile holds under `key`; anything else counts as missing.
const std::string* profileText(const nlohmann::json& profile, const char* key) {
  const auto it = profile.find(key);
  return it != profile.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

singinFB::~singinFB() {
  // The screen goes while the browser has the player: that login ends here, and the game runs again.
  if (loginsWaiting_ > 0) {
    if (auto sdk = social::instance()) sdk->cancelLogin();
  }
}

void singinFB::onCreate() {
  const auto sdk = social::instance();
  if (sdk != nullptr && sdk->isInitialized()) {
    sdk->activateApp();
    return;
  }
  if (sdk == nullptr) {
    engine().log().write("Failed to initialise the social network SDK");
    return;
  }
  // While the SDK's screens have the player, the game stands still.
  engine::Time& time = engine().time();
  start(initialise(sdk->init([&time](bool isGameShown) { time.timeScale = isGameShown ? 1.0f : 0.0f; })));
}

engine::Sequence singinFB::initialise(engine::Future<bool> done) {
  co_await done;
  const auto sdk = social::instance();
  if (sdk != nullptr && sdk->isInitialized()) {
    sdk->activateApp();
  } else {
    engine().log().write("Failed to initialise the social network SDK");
  }
}

void singinFB::onTap() {
  // The browser has the player already: a second tap opens no second page; it calls the wait off.
  if (loginsWaiting_ > 0) {
    if (auto sdk = social::instance()) sdk->cancelLogin();
    return;
  }
  start(signIn());
}

void singinFB::showWaiting(bool waiting) {
  engine::GameObject& button = object();
  if (!button.label) return;
  if (waiting) {
    caption_ = button.label->text;
    captionSize_ = button.label->size;
    captionBold_ = button.label->bold;
    // A longer line than the button's own: set smaller and plain, so it fits the button.
    button.label->text = kWaitingCaption;
    button.label->size = kWaitingSize;
    button.label->bold = false;
    say(kCancelNotice);
  } else if (!caption_.empty()) {
    button.label->text = caption_;
    button.label->size = captionSize_;
    button.label->bold = captionBold_;
    if (notice != nullptr && notice->label && notice->label->text == kCancelNotice) notice->setActive(false);
  }
}

void singinFB::say(const std::string& text) {
  if (notice == nullptr || !notice->label) return;
  notice->label->text = text;
  notice->setActive(true);
}

engine::Sequence singinFB::signIn() {
  engine().log().write("AAA");
  auto sdk = social::instance();
  if (sdk == nullptr || !sdk->isInitialized()) {
    // The button still answers: the player learns why nothing else happens.
    say(kNotAvailable);
    engine().log().write("User cancelled login");
    co_return;
  }
  if (notice != nullptr) notice->setActive(false);
  auto login = sdk->logInWithReadPermissions({"public_profile", "email"});
  sdk.reset();  // the wait holds no client: the run may end meanwhile
  ++loginsWaiting_;
  showWaiting(true);
  const social::LoginResult result = co_await login;
  --loginsWaiting_;
  showWaiting(false);
  sdk = social::instance();
  if (sdk == nullptr || !sdk->isLoggedIn()) {
    engine().log().write("User cancelled login");
    if (result.error == social::kNoBrowser)
      say(kNoBrowserNotice);
    else if (!result.cancelled)
      say(kDidNotWork);  // the player's own cancel needs no word
    co_return;
  }
  engine().log().write(sdk->currentUserId());
  // Both at once; the answers may come in either order.
  auto picture = sdk->api(kPictureQuery, social::HttpMethod::GET, {});
  auto profile = sdk->api(kProfileQuery, social::HttpMethod::GET, {});
  start(pictureStep(std::move(picture)));
  start(profileStep(std::move(profile)));
}

engine::Sequence singinFB::pictureStep(engine::Future<social::GraphResult> answer) {
  const social::GraphResult result = co_await answer;
  if (result.error || result.cancelled) co_return;
  const auto data = result.dictionary.find("data");
  if (data == result.dictionary.end() || !data->is_object()) co_return;
  const std::string* url = profileText(*data, "url");
  if (url == nullptr) co_return;
  if (user) user->pictureURL = *url;  // not stored here
  if (profilePic != nullptr) {
    if (auto* picture = profilePic->get<LoadProfile>()) picture->profileImage = *url;
    // The picture starts (and fetches, once) only now that its address is known, whichever of
    // the two answers came first: before the greeting it waits for its panel, after it starts now.
    profilePic->setActive(true);
  }
}

engine::Sequence singinFB::profileStep(engine::Future<social::GraphResult> answer) {
  const social::GraphResult result = co_await answer;
  if (result.error || result.cancelled) {
    say(kDidNotWork);
    co_return;
  }
  const nlohmann::json profile = result.dictionary;
  auto database = cloud::instance();
  if (database == nullptr) {
    say(kDidNotWork);
    co_return;
  }
  const std::string* id = profileText(profile, "id");
  auto read = database->readChild("users", id != nullptr ? *id : std::string());
  database.reset();  // the wait holds no client
  const cloud::ChildRead child = co_await read;
  if (child.error) {
    say(kDidNotWork);  // nothing is stored
    co_return;
  }

  auto& store = engine().store();
  if (child.exists && !(child.value.is_string() && child.value.get<std::string>() == "'")) {
    // Only a text holds a record; it is parsed before anything is stored, and stored as it came.
    const auto* text = child.value.is_string() ? child.value.get_ptr<const std::string*>() : nullptr;
    auto parsed = text != nullptr ? parseUser(*text) : platform::Result<User>(platform::Error{"not a text"});
    if (!parsed) {
      say(kDidNotWork);
      co_return;
    }
    if (!store.set(keys::kUser, *text)) {
      say(kNotSaved);
      co_return;
    }
    user = std::move(parsed).value();
  } else {
    // The profile goes into the record as it is stored now, inside the write lock: lives and
    // levels changed meanwhile (here or in another copy of the game) are kept.
    RecordState found = RecordState::Ok;
    std::string error;
    User record;
    const std::string guid = platform::newGuid();
    const platform::UpdateOutcome outcome =
        store.update([&](const platform::KeyValueStore& now, platform::WriteBatch& batch) {
          LoadedUser loaded = loadUser(now);
          found = loaded.state;
          // A stored record that cannot be read is never overwritten with a blank one.
          if (loaded.state == RecordState::Unreadable) {
            error = loaded.error;
            return;
          }
          // No record at all (a first visit straight to this screen): the one the play button makes.
          record = loaded.state == RecordState::Absent ? firstRecord(guid) : std::move(loaded.user);
          if (const auto* v = profileText(profile, "email")) record.email = *v;
          if (const auto* v = profileText(profile, "first_name")) record.name = *v;
          if (const auto* v = profileText(profile, "last_name")) record.lastName = *v;
          if (const auto* v = profileText(profile, "id")) record.id = *v;
          batch.set(keys::kUser, toJson(record));
        });
    if (outcome == platform::UpdateOutcome::Failed) {
      say(kNotSaved);
      co_return;
    }
    if (found == RecordState::Unreadable) {
      engine().log().write("The stored player record cannot be read: " + error);
      say(kNotRead);
      co_return;
    }
    user = std::move(record);
  }
  if (fullName != nullptr && fullName->label) fullName->label->text = user->name + " " + user->lastName;
  if (name != nullptr && name->label) name->label->text = "Welcome, " + user->lastName + "!";
  if (bodyPanel != nullptr) bodyPanel->setActive(false);
  if (loggedPanel != nullptr) loggedPanel->setActive(true);
}

}  // namespace signin
