// The game-services screens: a shade, a dark panel with a title, rows, a message and a close button.
#include "platform/gameservices/games_screens.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "platform/engine/answers.h"
#include "platform/engine/component.h"
#include "platform/engine/draw_list.h"
#include "platform/engine/game_object.h"
#include "platform/engine/images.h"
#include "platform/engine/sequence.h"
#include "platform/engine/world.h"
#include "platform/overlay_paint.h"

namespace gameservices {

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr int kOrder = 1000;                  // above every scene's own overlays
constexpr std::uint32_t kPanel = 0x101626FF;  // opaque: no word of the scene beneath can be read
constexpr std::uint32_t kBorder = 0xFFFFFF40;
constexpr std::uint32_t kBanner = 0x1B2440FF;  // opaque: it lies over the scene's own top row
constexpr float kPanelWidth = 5.2f, kPanelHeight = 8.8f, kPanelY = -0.05f;
// Measured from the panel's centre: row i lies at 2.15 - 0.56 * i, so the second row is at 1.59.
constexpr float kRowTop = 2.15f, kRowStep = 0.56f;
// The banner reaches below every scene's top row (its buttons end near y 3.8, the menu's title near 3.65) and 0.5
// beyond the top edge; its text sits where the top row's does.
constexpr float kBannerBottom = 3.6f, kBannerHeight = 5.5f - kBannerBottom, kBannerText = 4.3f;
const engine::Color kDim = engine::rgb(0xAEB9E0);
const engine::Color kGold = engine::rgb(0xFFC83D);

// Taps on the screens' own buttons; does nothing once the screens are gone.
class ScreenTap : public engine::Component {
 public:
  ScreenTap(std::weak_ptr<GamesScreens*> screens, std::function<void(GamesScreens&)> act)
      : screens_(std::move(screens)), act_(std::move(act)) {}
  void onTap() override {
    // The button can outlive the GamesScreens that made it. The lock fails once the shared cell is
    // gone, and the inner pointer is null once the destructor has run.
    if (auto s = screens_.lock(); s && *s) act_(**s);
  }

 private:
  std::weak_ptr<GamesScreens*> screens_;
  std::function<void(GamesScreens&)> act_;
};

// Takes its object away after a while of real time (a paused game still counts it).
class Expire : public engine::Component {
 public:
  explicit Expire(double seconds) : seconds_(seconds) {}
  // The time counts from the component's creation, so the object needs no further call to go away.
  void onCreate() override { start(expire()); }

 private:
  // As a member of the component this sequence ends with its object, so a banner replaced early
  // leaves no timer behind to remove anything later.
  engine::Sequence expire() {
    co_await engine::waitUnscaled(seconds_);
    engine().remove(object());
  }
  double seconds_;
};

// Start of each character of a UTF-8 text.
std::vector<std::size_t> characterStarts(const std::string& s) {
  // UTF-8 continuation bytes have the form 10xxxxxx and are passed over, so a two-byte letter
  // gives one start, at its first byte.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}

}  // namespace

// The ellipsis takes one of the allowed characters: "abcdef" cut to 4 gives "abc" and the
// ellipsis. A limit of 0 returns the text whole, which also keeps characters - 1 from wrapping
// round.
std::string cutToCharacters(const std::string& text, std::size_t characters) {
  const auto starts = characterStarts(text);
  if (starts.size() <= characters || characters == 0) return text;
  return text.substr(0, starts[characters - 1]) + "\u2026";
}

// The suffix is never cut; the name gives way to it. With 10 characters, " (you)" takes 6, so
// "Alexander" keeps "Ale" and an ellipsis before it.
RowName leaderboardRowName(const std::string& name, bool own, std::size_t characters) {
  const std::string suffix = own ? " (you)" : "";
  // Leaves the name at least 2 characters, one letter and the ellipsis, so the subtraction below
  // can neither wrap round nor reach 0, which would mean no cut.
  const std::size_t room = std::max<std::size_t>(characters, characterStarts(suffix).size() + 2);
  const std::string shown = cutToCharacters(name, room - characterStarts(suffix).size()) + suffix;
  const std::size_t length = characterStarts(shown).size();
  return {shown, length > kRowNameFullSize ? kRowNameSmall : kRowNameLarge};
}

std::size_t rowNameRoom(std::size_t scoreDigits) {
  // Bold digits of the score at 0.3 units take about 0.21 each from its right edge at 2.2; a name
  // (at the smaller size, about 0.16 a character) starts at -1.3 and keeps 0.2 clear of them.
  const float room = 2.2f - 0.21f * static_cast<float>(scoreDigits) - 0.2f + 1.3f;
  // Six digits leave 2.2 - 1.26 - 0.2 + 1.3 = 2.04 units, or 12 characters. A very long score
  // makes the room negative; it is raised to 0 before the unsigned conversion, and the clamp then
  // gives 8.
  const auto fits = static_cast<std::size_t>(std::max(0.0f, room / 0.16f));
  return std::clamp<std::size_t>(fits, 8, kRowNameCharacters);
}

GamesScreens::GamesScreens(engine::World& engine) : engine_(engine), self_(std::make_shared<GamesScreens*>(this)) {}

// Empties the cell so that a tap arriving later finds no screens to act on.
GamesScreens::~GamesScreens() { *self_ = nullptr; }

engine::ImageId GamesScreens::image(const std::string& name, float w, float h, float radius, std::uint32_t fill,
                                    std::uint32_t border) {
  // The key holds name, size and fill but not radius or border, so calls that agree on the first
  // three must agree on the other two as well.
  char key[96];
  std::snprintf(key, sizeof key, "gs-%s-%.2f-%.2f-%08x", name.c_str(), w, h, fill);
  return engine_.images().get(key, [=] { return platform::roundedPanel(w, h, radius, fill, border); });
}

// Left to the caller are alignment, weight, colour and wrapping, set through the returned object's
// label. The position is relative to the parent.
GameObject& GamesScreens::text(const std::string& name, GameObject* parent, const std::string& s, Vec3 at, float size,
                               int order) {
  GameObject& o = engine_.create(name, parent);
  o.position = at;
  o.label.emplace();
  o.label->text = s;
  o.label->size = size;
  o.label->layer = engine::Layer::Overlay;
  o.label->order = order;
  return o;
}

// The root may have been removed through the engine rather than by close(), so a pointer that is
// set is not enough.
bool GamesScreens::isOpen() const { return root_ != nullptr && !root_->removed(); }

// The panel and the message hang under the root, so the three pointers are cleared together.
// Calling this with no screen open does nothing.
void GamesScreens::close() {
  if (isOpen()) engine_.remove(*root_);
  root_ = body_ = message_ = nullptr;
}

GameObject& GamesScreens::open(Kind kind, const std::string& title, const std::string& message) {
  close();
  // A banner would lie over the screen's title.
  if (GameObject* b = engine_.find("gamesBanner"); b && !b->removed()) engine_.remove(*b);
  kind_ = kind;
  GameObject& root = engine_.create("gamesScreen");
  root.keepOnLoad = true;
  root.sprite.emplace();
  // Dark enough that the scene's own words do not show through the panel as ghosts.
  root.sprite->image =
      engine_.images().get("gs-shade", [] { return platform::roundedPanel(0.1f, 0.1f, 0, 0x050812F0, 0); });
  root.sprite->size = {engine::kWorldWidth + 0.02f, engine::kWorldHeight + 0.02f};
  root.sprite->layer = engine::Layer::Overlay;
  root.sprite->order = kOrder;
  root.hitArea = engine::Vec2{engine::kWorldWidth / 2, engine::kWorldHeight / 2};  // the scene beneath waits

  GameObject& body = engine_.create("gamesScreenPanel", &root);
  body.position = {0, kPanelY, 0};
  body.sprite.emplace();
  body.sprite->image = image("panel", kPanelWidth, kPanelHeight, 0.28f, kPanel, kBorder);
  body.sprite->layer = engine::Layer::Overlay;
  body.sprite->order = kOrder + 1;
  text("gamesScreenTitle", &body, title, {0, kPanelHeight / 2 - 0.6f, 0}, 0.5f, kOrder + 3).label->bold = true;

  GameObject& msg = text("gamesScreenMessage", &body, message, {0, 0.3f, 0}, 0.3f, kOrder + 3);
  msg.label->wrapWidth = kPanelWidth - 0.8f;
  msg.label->color = kDim;

  const float buttonY = -kPanelHeight / 2 + 0.75f;
  auto button = [&](const std::string& name, const std::string& caption, float x, float w, std::uint32_t fill,
                    std::function<void(GamesScreens&)> act) {
    GameObject& b = engine_.create(name, &body);
    b.position = {x, buttonY, 0};
    b.sprite.emplace();
    char key[64];
    std::snprintf(key, sizeof key, "gs-button-%.2f-0.90-%08x", w, fill);
    b.sprite->image = engine_.images().get(key, [w, fill] { return platform::raisedButton(w, 0.9f, 0.45f, fill); });
    b.sprite->layer = engine::Layer::Overlay;
    b.sprite->order = kOrder + 3;
    b.label.emplace();
    b.label->text = caption;
    b.label->bold = true;
    b.label->size = 0.28f;
    b.label->layer = engine::Layer::Overlay;
    b.label->order = kOrder + 4;
    b.hitArea = engine::Vec2{w / 2, 0.45f};
    b.add<ScreenTap>(self_, std::move(act));
  };
  // The other screen, when there is a way to it, beside Close.
  const std::function<void()>& other = kind == Kind::Leaderboard ? showAchievements : showLeaderboard;
  if (other) {
    button("gamesScreenOther", kind == Kind::Leaderboard ? "Achievements" : "Leaderboard", -1.1f, 2.6f, 0x2E3C66FF,
           [](GamesScreens& s) {
             const auto& go = s.kind_ == Kind::Leaderboard ? s.showAchievements : s.showLeaderboard;
             if (go) go();
           });
    button("gamesScreenClose", "Close", 1.35f, 2.1f, 0x3D6FD8FF, [](GamesScreens& s) { s.close(); });
  } else {
    button("gamesScreenClose", "Close", 0, 3.2f, 0x3D6FD8FF, [](GamesScreens& s) { s.close(); });
  }

  root_ = &root;
  body_ = &body;
  message_ = &msg;
  return body;
}

void GamesScreens::openLeaderboard(const std::string& message) { open(Kind::Leaderboard, "Leaderboard", message); }

void GamesScreens::openAchievements(const std::string& message) { open(Kind::Achievements, "Achievements", message); }

// An answer may come after the player has closed the screen; message_ is then null and the text is
// dropped.
void GamesScreens::showMessage(const std::string& message) {
  if (!isOpen()) return;
  message_->setText(message);
}

// Drops an answer that comes after the screen was closed or changed to achievements. Rows are
// added and none are taken away, so fill a screen once per open().
void GamesScreens::fillLeaderboard(const std::string& name, const std::vector<LeaderboardRow>& rows) {
  if (!isOpen() || kind_ != Kind::Leaderboard) return;
  // Made before the check for rows, so an empty board still shows its name.
  GameObject& sub = text("gamesScreenBoard", body_, name, {0, kPanelHeight / 2 - 1.2f, 0}, 0.3f, kOrder + 3);
  sub.label->color = kDim;
  if (rows.empty()) {
    message_->setText("No scores yet");
    return;
  }
  message_->setText("");
  const float header = kRowTop + 0.5f;
  // These x positions and alignments must match the rank, name and score cells made below.
  for (auto [label, x, align] :
       {std::tuple{"RANK", -2.2f, engine::Align::Left}, std::tuple{"PLAYER", -1.3f, engine::Align::Left},
        std::tuple{"SCORE", 2.2f, engine::Align::Right}}) {
    GameObject& h = text(std::string("gamesHeader") + label, body_, label, {x, header, 0}, 0.22f, kOrder + 3);
    h.label->align = align;
    h.label->color = kDim;
  }
  // The top rows; the player's own row takes the last place when it ranks below them.
  std::vector<LeaderboardRow> visible(rows.begin(),
                                      rows.begin() + std::min<std::size_t>(rows.size(), kLeaderboardRows));
  const auto own = std::find_if(rows.begin(), rows.end(), [](const LeaderboardRow& r) { return r.own; });
  // The test for an own row already visible keeps the player from being listed twice. The list is
  // known not to be empty here, and the row moved up still shows its real rank.
  if (own != rows.end() && std::none_of(visible.begin(), visible.end(), [](const LeaderboardRow& r) { return r.own; }))
    visible.back() = *own;
  // The widest visible score sets one name length for the whole table: with scores 950 and 120000,
  // both names get the room left by six digits.
  std::size_t digits = 1;
  for (const LeaderboardRow& row : visible) digits = std::max(digits, std::to_string(row.score).size());
  const std::size_t nameRoom = rowNameRoom(digits);
  for (std::size_t i = 0; i < visible.size(); ++i) {
    const LeaderboardRow& row = visible[i];
    const std::string k = std::to_string(i);
    const float y = kRowTop - static_cast<float>(i) * kRowStep;
    // Made for each row, even without a sprite: it carries the row's height, so its cells need
    // only an x position.
    GameObject& line = engine_.create("gamesRow" + k, body_);
    line.position = {0, y, 0};
    if (row.own) {
      line.sprite.emplace();
      line.sprite->image = image("own", kPanelWidth - 0.4f, 0.5f, 0.12f, 0xFFC83D38, 0xFFC83D90);
      line.sprite->layer = engine::Layer::Overlay;
      line.sprite->order = kOrder + 2;
    }
    GameObject& rank = text("gamesRank" + k, &line, std::to_string(row.rank), {-2.2f, 0, 0}, 0.3f, kOrder + 3);
    rank.label->align = engine::Align::Left;
    rank.label->bold = true;
    const RowName shown = leaderboardRowName(row.name, row.own, nameRoom);
    GameObject& who = text("gamesName" + k, &line, shown.text, {-1.3f, 0, 0}, shown.size, kOrder + 3);
    who.label->align = engine::Align::Left;
    GameObject& score = text("gamesScore" + k, &line, std::to_string(row.score), {2.2f, 0, 0}, 0.3f, kOrder + 3);
    score.label->align = engine::Align::Right;
    score.label->bold = true;
    if (row.own) {
      for (GameObject* o : {&rank, &who, &score}) o->label->color = kGold;
    }
  }
}

// Like fillLeaderboard, ignores an answer for a screen that is closed or of the other kind, and
// adds its cards without clearing earlier ones.
void GamesScreens::fillAchievements(const std::vector<AchievementRow>& rows) {
  if (!isOpen() || kind_ != Kind::Achievements) return;
  if (rows.empty()) {
    message_->setText("No achievements yet");
    return;
  }
  message_->setText("");
  for (std::size_t i = 0; i < rows.size() && i < 6; ++i) {
    const AchievementRow& a = rows[i];
    const std::string k = std::to_string(i);
    // Cards are 1.05 tall and 1.25 apart, which leaves a gap of 0.2: the first is centred at 2.35,
    // the second at 1.10.
    const float y = kRowTop + 0.2f - static_cast<float>(i) * 1.25f;
    GameObject& card = engine_.create("gamesAchievement" + k, body_);
    card.position = {0, y, 0};
    card.sprite.emplace();
    // The fill differs between the two states and is part of the image key, so the differing
    // borders do not share one image.
    card.sprite->image = image("card", kPanelWidth - 0.4f, 1.05f, 0.18f, a.unlocked ? 0x2A3A66FF : 0x1A2238FF,
                               a.unlocked ? 0xFFC83DA0 : 0xFFFFFF30);
    card.sprite->layer = engine::Layer::Overlay;
    card.sprite->order = kOrder + 2;
    GameObject& badge = engine_.create("gamesBadge" + k, &card);
    badge.position = {-1.95f, 0, 0};
    badge.sprite.emplace();
    // Each state has its own key, and the flag is captured by value, so the painter does not refer
    // back to the row.
    badge.sprite->image = engine_.images().get(a.unlocked ? "gs-badge-on" : "gs-badge-off", [on = a.unlocked] {
      return platform::disc(0.62f, on ? 0xFFC83DFF : 0x4A5568FF);
    });
    badge.sprite->layer = engine::Layer::Overlay;
    badge.sprite->order = kOrder + 3;
    GameObject& mark = text("gamesBadgeMark" + k, &badge, a.unlocked ? "\u2713" : "?", {0, 0, 0}, 0.34f, kOrder + 4);
    mark.label->bold = true;
    mark.label->color = a.unlocked ? engine::rgb(0x3A2600) : kDim;
    GameObject& name = text("gamesAchievementName" + k, &card, a.name, {-1.45f, 0.2f, 0}, 0.3f, kOrder + 3);
    name.label->align = engine::Align::Left;
    name.label->bold = true;
    std::string state = a.unlocked ? "Unlocked" : "Locked";
    // Progress shows only once begun and only for more than one step: 3 of 10 gives "Locked", a
    // dot and "3 of 10", while 0 of 10 stays "Locked".
    if (!a.unlocked && a.totalSteps > 1 && a.steps > 0)
      state = "Locked \u00b7 " + std::to_string(a.steps) + " of " + std::to_string(a.totalSteps);
    GameObject& status = text("gamesAchievementState" + k, &card, state, {-1.45f, -0.22f, 0}, 0.24f, kOrder + 3);
    status.label->align = engine::Align::Left;
    status.label->color = a.unlocked ? kGold : kDim;
  }
}

void GamesScreens::banner(const std::string& s) {
  if (GameObject* old = engine_.find("gamesBanner"); old && !old->removed()) engine_.remove(*old);
  GameObject& b = engine_.create("gamesBanner");
  b.keepOnLoad = true;
  // A bar across the whole top of the screen, as a phone's notice drops down, over the scene's
  // top row whole rather than half over its corner buttons; its top lies beyond the screen's
  // edge, so only its lower corners show rounded.
  // From the bottom edge it is the same bar turned upside down: over the bottom row whole.
  const float side = bannerAtBottom ? -1.0f : 1.0f;
  b.position = {0, side * kBannerText, 0};
  GameObject& bar = engine_.create("gamesBannerBar", &b);
  bar.position = {0, side * (kBannerBottom + kBannerHeight / 2 - kBannerText), 0};
  bar.sprite.emplace();
  bar.sprite->image = image("banner", engine::kWorldWidth + 0.02f, kBannerHeight, 0.3f, kBanner, kBorder);
  bar.sprite->layer = engine::Layer::Overlay;
  bar.sprite->order = kOrder + 10;
  b.label.emplace();
  b.label->text = s;
  b.label->size = 0.28f;
  b.label->wrapWidth = engine::kWorldWidth - 0.8f;
  b.label->layer = engine::Layer::Overlay;
  b.label->order = kOrder + 11;
  b.add<Expire>(kBannerSeconds);
}

}  // namespace gameservices
