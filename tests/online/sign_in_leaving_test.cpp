// Leaving "SignUp" while an answer is on its way: the token exchange, a graph query, the cloud read
// or the picture download. The late answer is dropped (run under AddressSanitizer too), nothing is
// stored, and the game goes on.
#include <gtest/gtest.h>

#include "profile/record_store.h"
#include "sign_in_fixture.h"

namespace {

using onlinetest::kPicture;
using onlinetest::kProfile;
using onlinetest::SignInFlow;

enum class InFlight { Token, Queries, CloudRead, Download };

class LeavingSignUp : public testing::TestWithParam<InFlight> {};

TEST_P(LeavingSignUp, ALateAnswerForAScreenThatHasGoneIsDropped) {
  SignInFlow f;
  f.configure();
  const std::string local = profile::toJson(profile::firstRecord("local"));
  f.store().setText("user", local);
  f.load("SignUp");
  f.frame();
  // Up to the stage in flight.
  if (GetParam() == InFlight::Token) {
    ASSERT_TRUE(f.tap("singinFB"));
    ASSERT_EQ(f.redirect({{"code", "c"}}), 200);
    ASSERT_TRUE(f.pump([&] { return f.web().find("/oauth/token") != nullptr; }));
  } else {
    ASSERT_TRUE(f.signInUpToTheQueries());
  }
  if (GetParam() == InFlight::CloudRead || GetParam() == InFlight::Download) {
    ASSERT_TRUE(f.web().answer("me/picture", 200, kPicture));
    f.frames(2);
    ASSERT_TRUE(f.web().answer("me?fields", 200, kProfile));
    ASSERT_TRUE(f.pump([&] { return f.web().find("/cloud/users/42.json") != nullptr; }));
  }
  std::string storedBefore = f.store().getText("user", "");
  if (GetParam() == InFlight::Download) {
    ASSERT_TRUE(f.web().answer("/cloud/users/42.json", 200, "null"));
    ASSERT_TRUE(f.pump([&] { return f.web().find("pics.test") != nullptr; }));
    storedBefore = f.store().getText("user", "");
  }

  ASSERT_TRUE(f.tap("backLogin"));
  f.frames(2);
  ASSERT_EQ(f.scene(), "Menu");
  EXPECT_EQ(f.engine().time().timeScale, 1.0f);

  // The answers come now, for nobody.
  f.web().answer("/oauth/token", 200, R"({"access_token":"tok"})");
  f.web().answer("me/picture", 200, kPicture);
  f.web().answer("me?fields", 200, kProfile);
  f.web().answer("/cloud/users/42.json", 200, nlohmann::json(profile::toJson(profile::firstRecord("cloud"))).dump());
  engine::Pixmap picture(4, 4);
  f.web().answerImage("pics.test", picture);
  f.frames(5);
  EXPECT_EQ(f.store().getText("user", ""), storedBefore) << "nothing is stored after the screen went";
  EXPECT_TRUE(f.web().pending.empty()) << "no new request after the screen went";
  EXPECT_TRUE(f.tap("playScript")) << "the menu still answers";
}

std::string stageName(const testing::TestParamInfo<InFlight>& info) {
  static const char* const names[] = {"Token", "Queries", "CloudRead", "Download"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Stages, LeavingSignUp,
                         testing::Values(InFlight::Token, InFlight::Queries, InFlight::CloudRead, InFlight::Download),
                         stageName);

}  // namespace
