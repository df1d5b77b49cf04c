// The platform's own screens, drawn over whatever scene is open and kept across loads: the
// leaderboard, the achievements, and a short banner such as "Signed in as NAME".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/fwd.h"
#include "platform/engine/ids.h"
#include "platform/engine/math.h"

namespace gameservices {

struct LeaderboardRow {
  int rank = 0;
  std::string name;
  std::int64_t score = 0;
  bool own = false;  // the signed-in player's row
};

struct AchievementRow {
  std::string name;
  std::string description;
  int steps = 0;
  int totalSteps = 1;
  bool unlocked = false;
};

// A leaderboard name as its row shows it: long ones cut with an ellipsis and set a size smaller,
// so that the name ends before the score column; the player's own row ends in " (you)".
struct RowName {
  std::string text;
  float size = 0.3f;
};
inline constexpr std::size_t kRowNameCharacters = 15, kRowNameFullSize = 12;
inline constexpr float kRowNameLarge = 0.3f, kRowNameSmall = 0.26f;
RowName leaderboardRowName(const std::string& name, bool own, std::size_t characters = kRowNameCharacters);
// How many characters a name may take beside scores of `scoreDigits` digits (at most 15).
std::size_t rowNameRoom(std::size_t scoreDigits);
// The text cut to at most `characters` UTF-8 characters, the last of them an ellipsis when cut.
std::string cutToCharacters(const std::string& text, std::size_t characters);

class GamesScreens {
 public:
  explicit GamesScreens(engine::World& engine);
  ~GamesScreens();
  GamesScreens(const GamesScreens&) = delete;
  GamesScreens& operator=(const GamesScreens&) = delete;

  // A screen opens at once with `message` ("Loading…") and is filled when its answer comes.
  void openLeaderboard(const std::string& message);
  void fillLeaderboard(const std::string& name, const std::vector<LeaderboardRow>& rows);
  void openAchievements(const std::string& message);
  void fillAchievements(const std::vector<AchievementRow>& rows);
  // Replaces what the open screen shows by a message (a failed read).
  void showMessage(const std::string& message);
  // Closes the open screen (its own button, Esc); nothing when none is open.
  void close();
  bool isOpen() const;
  // A banner at the top (or the bottom) for a few seconds.
  void banner(const std::string& text);
  // The next banners rise from the bottom edge instead of dropping from the top.
  bool bannerAtBottom = false;

  // The way from one screen to the other (the button beside Close); none while unset.
  std::function<void()> showAchievements;
  std::function<void()> showLeaderboard;

  static constexpr int kLeaderboardRows = 10;
  static constexpr double kBannerSeconds = 2.5;

 private:
  enum class Kind { Leaderboard, Achievements };
  engine::GameObject& open(Kind kind, const std::string& title, const std::string& message);
  engine::GameObject& text(const std::string& name, engine::GameObject* parent, const std::string& s, engine::Vec3 at,
                           float size, int order);
  engine::ImageId image(const std::string& name, float w, float h, float radius, std::uint32_t fill,
                        std::uint32_t border);

  engine::World& engine_;
  engine::GameObject* root_ = nullptr;  // the open screen
  engine::GameObject* body_ = nullptr;
  engine::GameObject* message_ = nullptr;
  Kind kind_ = Kind::Leaderboard;
  // Tells the screens' own components whether these screens still exist.
  std::shared_ptr<GamesScreens*> self_;
};

}  // namespace gameservices
