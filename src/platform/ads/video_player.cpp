// The house ad's animation: a planet that breathes and a moon around it, the ad's words, a bar
// that fills to the reward, and the close button.
#include "platform/ads/video_player.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/engine/answers.h"
#include "platform/engine/component.h"
#include "platform/engine/draw_list.h"
#include "platform/engine/game_object.h"
#include "platform/engine/images.h"
#include "platform/engine/sequence.h"
#include "platform/engine/world.h"
#include "platform/overlay_paint.h"

namespace ads {

namespace {

using engine::GameObject;

// The track, the fill and the growth in onFrame() share these, so the fill ends exactly where the
// track does.
constexpr float kBarWidth = 4.0f, kBarHeight = 0.2f;
constexpr float kPi = 3.14159265f;

// Close taps reach the player through its object.
class CloseTap : public engine::Component {
 public:
  explicit CloseTap(VideoPlayer& player) : player_(&player) {}
  void onTap() override { player_->close(); }

 private:
  VideoPlayer* player_;  // on the player's own child, so it never outlives the player
};

// The key holds name, size and fill but neither radius nor border, so panels that differ only in
// those two need different names.
engine::ImageId panel(engine::World& e, const char* name, float w, float h, float r, std::uint32_t fill,
                      std::uint32_t border) {
  char key[96];
  std::snprintf(key, sizeof key, "ad-%s-%.2f-%.2f-%08x", name, w, h, fill);
  return e.images().get(key, [=] { return platform::roundedPanel(w, h, r, fill, border); });
}

// `order` counts from the player's own base: 3 here becomes 2003, which keeps the pieces stacked
// among themselves and above the shade at 2000.
GameObject& sprite(engine::World& e, const std::string& name, GameObject* parent, engine::ImageId img, engine::Vec3 at,
                   int order) {
  GameObject& o = e.create(name, parent);
  o.position = at;
  o.sprite.emplace();
  o.sprite->image = img;
  o.sprite->layer = engine::Layer::Overlay;
  o.sprite->order = VideoPlayer::kOrder + order;
  return o;
}

GameObject& text(engine::World& e, const std::string& name, GameObject* parent, const std::string& s, engine::Vec3 at,
                 float size, int order, bool bold = false) {
  GameObject& o = e.create(name, parent);
  o.position = at;
  o.label.emplace();
  o.label->text = s;
  o.label->size = size;
  o.label->bold = bold;
  o.label->wrapWidth = 4.6f;
  o.label->layer = engine::Layer::Overlay;
  o.label->order = VideoPlayer::kOrder + order;
  return o;
}

// Colours here keep their alpha in the lowest byte: 0xFFC83DFF with alpha 0x40 becomes 0xFFC83D40.
std::uint32_t withAlpha(std::uint32_t rgba, std::uint32_t alpha) { return (rgba & 0xFFFFFF00u) | alpha; }

}  // namespace

// add() comes before build(), because build() reaches the world and the root through the
// component's own object.
VideoPlayer& VideoPlayer::play(engine::World& engine, std::shared_ptr<AdCore> core) {
  GameObject& root = engine.create("adVideo");
  auto& player = root.add<VideoPlayer>(std::move(core));
  player.build();
  return player;
}

// Looks the root up by the name play() gave it, so the two must match. One that close() has
// already removed counts as no video.
VideoPlayer* VideoPlayer::current(engine::World& engine) {
  GameObject* o = engine.find("adVideo");
  return o && !o->removed() ? o->get<VideoPlayer>() : nullptr;
}

void VideoPlayer::build() {
  engine::World& e = engine();
  GameObject& root = object();
  const HouseAd& ad = core_->ad;
  root.sprite.emplace();
  // A tiny plain panel is enough, since the size set next stretches it over the whole view and a
  // little past its edges.
  root.sprite->image = panel(e, "shade", 0.1f, 0.1f, 0, 0x0B1020FF, 0);
  root.sprite->size = {engine::kWorldWidth + 0.02f, engine::kWorldHeight + 0.02f};
  root.sprite->layer = engine::Layer::Overlay;
  root.sprite->order = kOrder;
  // Hit areas are half extents, so half the world's size covers all of it; the close button's 1.3
  // by 0.42 likewise fits its 2.6 by 0.85 image.
  root.hitArea = engine::Vec2{engine::kWorldWidth / 2, engine::kWorldHeight / 2};  // the game waits beneath

  GameObject& card = sprite(e, "adVideoCard", &root,
                            panel(e, "card", 5.0f, 6.2f, 0.35f, withAlpha(ad.colour, 0x40), withAlpha(ad.colour, 0xA0)),
                            {0, 1.05f, 0}, 1);
  GameObject& badge = text(e, "adVideoBadge", &root, "AD \u00b7 REWARDED VIDEO", {0, 4.45f, 0}, 0.22f, 3);
  badge.label->color = engine::rgb(0xAEB9E0);
  // A few stars, always in the same places.
  const engine::Vec3 stars[] = {{-1.9f, 2.5f, 0}, {1.7f, 2.7f, 0},  {-1.5f, 0.1f, 0}, {2.0f, 0.5f, 0},
                                {0.9f, 2.75f, 0}, {-0.7f, 2.7f, 0}, {1.9f, -2.3f, 0}, {-2.0f, -2.1f, 0}};
  const auto star = e.images().get("ad-star", [] { return platform::disc(0.08f, 0xFFFFFFC0); });
  for (std::size_t i = 0; i < std::size(stars); ++i)
    sprite(e, "adVideoStar" + std::to_string(i), &card, star, stars[i], 2);
  // The ad's colour goes into the keys of the glow and the disc, as their pixels depend on it. The
  // star, shine and moon look the same for every ad and use fixed keys.
  const std::string hue = std::to_string(ad.colour);
  sprite(e, "adVideoGlow", &card,
         e.images().get("ad-glow-" + hue, [c = ad.colour] { return platform::disc(2.8f, withAlpha(c, 0x38)); }),
         {0, 1.2f, 0}, 2);
  disc_ =
      &sprite(e, "adVideoDisc", &card,
              e.images().get("ad-disc-" + hue, [c = ad.colour] { return platform::disc(2.0f, c); }), {0, 1.2f, 0}, 3);
  sprite(e, "adVideoShine", disc_, e.images().get("ad-shine", [] { return platform::disc(1.0f, 0xFFFFFF30); }),
         {-0.35f, 0.35f, 0}, 4);
  moon_ = &sprite(e, "adVideoMoon", &card, e.images().get("ad-moon", [] { return platform::disc(0.45f, 0xF5F5F5FF); }),
                  {1.5f, 1.2f, 0}, 5);
  text(e, "adVideoTitle", &card, ad.title, {0, -0.8f, 0}, 0.5f, 3, true);
  if (!ad.tagline.empty()) text(e, "adVideoTagline", &card, ad.tagline, {0, -1.55f, 0}, 0.3f, 3);

  sprite(e, "adVideoTrack", &root, panel(e, "track", kBarWidth, kBarHeight, 0.1f, 0xFFFFFF30, 0), {0, -2.65f, 0}, 2);
  fill_ = &sprite(e, "adVideoFill", &root, panel(e, "fill", kBarWidth, kBarHeight, 0.1f, 0xFFC83DFF, 0),
                  {-kBarWidth / 2, -2.65f, 0}, 3);
  fill_->sprite->size = {0.001f, kBarHeight};
  countdown_ = &text(e, "adVideoCountdown", &root, "", {0, -3.1f, 0}, 0.3f, 3, true);
  // Takes the same place as the countdown, so only one of the two may be active; onFrame() swaps
  // them when the reward is earned.
  rewardText_ = &text(e, "adVideoReward", &root, "Reward earned!", {0, -3.1f, 0}, 0.36f, 3, true);
  rewardText_->label->color = engine::rgb(0xFFC83D);
  rewardText_->setActive(false);
  hint_ = &text(e, "adVideoHint", &root, "Closing now earns no reward", {0, -4.52f, 0}, 0.22f, 3);
  hint_->label->color = engine::rgb(0xAEB9E0);
  hint_->setActive(false);

  closeButton_ = &sprite(
      e, "adVideoClose", &root,
      e.images().get("ad-close-2.60-0.85", [] { return platform::raisedButton(2.6f, 0.85f, 0.42f, 0x3A4670FF); }),
      {0, -3.88f, 0}, 4);  // the hint under it stays 0.3 clear of the bottom edge
  closeButton_->label.emplace();
  closeButton_->label->text = "Close";
  closeButton_->label->bold = true;
  closeButton_->label->layer = engine::Layer::Overlay;
  closeButton_->label->order = kOrder + 5;
  closeButton_->hitArea = engine::Vec2{1.3f, 0.42f};
  closeButton_->add<CloseTap>(*this);
  closeButton_->setActive(false);
  // Puts the bar, moon and countdown in their places before the first draw. The argument is
  // ignored: played_ grows by the world's unscaled frame time even here.
  onFrame(0);
}

double VideoPlayer::secondsLeft() const { return std::max(0.0, core_->ad.seconds - played_); }

void VideoPlayer::onFrame(float) {
  if (closed_) return;
  // Unscaled time keeps the video and its countdown running whatever the game's time scale is.
  played_ += engine().time().unscaledDeltaTime;
  const HouseAd& ad = core_->ad;
  const double share = std::min(1.0, played_ / ad.seconds);
  // The bar grows from its left end.
  fill_->sprite->size = {std::max(0.001f, static_cast<float>(kBarWidth * share)), kBarHeight};
  // A sprite is placed by its centre, so it moves right by half its width: at a quarter played the
  // width is 1 and x is -1.5, leaving the left end at -2.
  fill_->position.x = -kBarWidth / 2 + static_cast<float>(kBarWidth * share) / 2;
  const float t = static_cast<float>(played_);
  // The planet swells and shrinks between 0.94 and 1.06 of its size once every 1.6 seconds.
  disc_->pose.scale = 1.0f + 0.06f * std::sin(t * 2 * kPi / 1.6f);
  // A flat ellipse around the planet's centre at (0, 1.2), 1.6 to each side and 0.55 up and down,
  // which looks like an orbit seen at a slant.
  moon_->position = {1.6f * std::cos(t * 1.3f), 1.2f + 0.55f * std::sin(t * 1.3f), 0};
  // Behind the planet on the far half of its orbit.
  moon_->sprite->order = kOrder + (std::sin(t * 1.3f) > 0 ? 2 : 5);
  if (!rewarded_) {
    // Rounded up, so 2.1 seconds left reads 3 and the count does not show 0 while time remains.
    // The text is set only when the words change, about once a second.
    const int left = static_cast<int>(std::ceil(secondsLeft()));
    const std::string words = "Reward in " + std::to_string(left) + " s";
    if (countdown_->text() != words) countdown_->setText(words);
  }
  // rewarded_ lets this run once per video. The posted call holds its own reference to the core,
  // so the reward still arrives if the player is closed and removed first; if the rewards thread
  // is gone, nothing is posted.
  if (!rewarded_ && played_ >= ad.seconds) {
    rewarded_ = true;
    core_->state = AdState::Rewarded;
    countdown_->setActive(false);
    rewardText_->setActive(true);
    hint_->setActive(false);
    // Raised off the main loop; the game grants it on a later frame.
    if (auto thread = core_->rewards.lock()) thread->post([core = core_] { core->raise(core->ad.reward); });
  }
  // Runs once, when closing first becomes possible. It follows the reward step so that a video
  // whose reward is already earned by then shows the button without the warning.
  if (canClose() && !closeButton_->activeSelf()) {
    closeButton_->setActive(true);
    hint_->setActive(!rewarded_);
  }
}

// Taps that come too early or after the first close do nothing. After a reward the state stays
// Rewarded, so Closed means the video ended without one.
void VideoPlayer::close() {
  if (closed_ || !canClose()) return;
  closed_ = true;
  if (!rewarded_) core_->state = AdState::Closed;
  engine().remove(object());
}

}  // namespace ads
