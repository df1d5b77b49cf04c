// The sign-in flow headless over the real SDK layers: what the login sends, the two graph answers in
// either order, the game speed while the browser has the player, and sign-in that cannot start.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "profile/record_store.h"
#include "sign_in_fixture.h"

namespace {

using onlinetest::kPicture;
using onlinetest::kProfile;
using onlinetest::SignInFlow;

// A login that ended on our side: logged as the player's cancel, told under the button, the game
// back at full speed and nothing stored.
void expectLoginEndedSaying(SignInFlow& f, const std::string& notice) {
  EXPECT_TRUE(f.log().contains("User cancelled login"));
  EXPECT_TRUE(f.shown("signInNotice"));
  EXPECT_EQ(f.find("signInNotice")->label->text, notice);
  EXPECT_EQ(f.engine().time().timeScale, 1.0f);
  // Callers must not have put a record in the store beforehand: this looks for any "user" entry,
  // so a seeded local one would fail it just as a stored sign-in would.
  EXPECT_FALSE(f.store().has("user"));
}

TEST(SignInFlow, TheLoginAsksWithPkceAndTradesTheCodeWithItsVerifier) {
  SignInFlow f;
  f.configure();
  f.load("SignUp");
  f.frame();
  ASSERT_TRUE(f.signInUpToTheQueries());
  const auto asked = onlinetest::queryOf(f.browser().opened.back());
  EXPECT_EQ(f.browser().opened.back().rfind("http://svc.test/oauth/authorize?", 0), 0u);
  EXPECT_EQ(asked.at("client_id"), "hexspin");
  EXPECT_EQ(asked.at("scope"), "public_profile,email");
  EXPECT_EQ(asked.at("code_challenge_method"), "S256");
  EXPECT_EQ(asked.at("redirect_uri").rfind("http://127.0.0.1:", 0), 0u);
  EXPECT_TRUE(f.log().contains("AAA"));
  EXPECT_TRUE(f.log().contains("42")) << "the signed-in id is logged";
  // The graph queries carry the token, in the header only.
  const auto* profile = f.web().find("me?fields=id,email,first_name,last_name");
  ASSERT_NE(profile, nullptr);
  // Looking for "tok" rules out the token's value and also a parameter named access_token, whose
  // name contains the same three letters.
  EXPECT_EQ(profile->request.url.find("tok"), std::string::npos);
  EXPECT_EQ(profile->request.headers.at(0), (std::pair<std::string, std::string>{"Authorization", "Bearer tok"}));
}

// Steps through the login by hand instead of using signInUpToTheQueries, so that the exchange
// request is still pending and its body can be compared with the page that was opened.
TEST(SignInFlow, TheTokenExchangeSendsTheVerifierOfTheChallengeAndNoSecret) {
  SignInFlow f;
  f.configure();
  f.load("SignUp");
  f.frame();
  ASSERT_TRUE(f.tap("singinFB"));
  ASSERT_EQ(f.redirect({{"code", "the-code"}}), 200);
  ASSERT_TRUE(f.pump([&] { return f.web().find("/oauth/token") != nullptr; }));
  const auto asked = onlinetest::queryOf(f.browser().opened.back());
  // The body is key=value text with no question mark of its own; the one put in front gives
  // queryOf the shape it gets from a URL.
  const auto sent = onlinetest::queryOf("?" + f.web().find("/oauth/token")->request.body);
  EXPECT_EQ(sent.at("code"), "the-code");
  // With S256 the challenge is a hash of the verifier: hashing the verifier sent now must give the
  // challenge sent earlier, or the service would refuse the code.
  EXPECT_EQ(social::codeChallenge(sent.at("code_verifier")), asked.at("code_challenge"));
  EXPECT_EQ(sent.at("redirect_uri"), asked.at("redirect_uri"));
  EXPECT_EQ(sent.count("client_secret"), 0u);
}

TEST(SignInFlow, AVisitWithAnotherStateIsTurnedAwayAndTheLoginWaitsOn) {
  SignInFlow f;
  f.configure();
  f.load("SignUp");
  f.frame();
  ASSERT_TRUE(f.tap("singinFB"));
  // The false makes the visit come with a state other than the one the login sent; the listener
  // answers 400 and stays open for the visit below.
  EXPECT_EQ(f.redirect({{"code", "forged-code"}}, false), 400);
  f.frames(5);
  EXPECT_EQ(f.web().find("/oauth/token"), nullptr);
  EXPECT_EQ(f.redirect({{"code", "the-code"}}), 200);
  EXPECT_TRUE(f.pump([&] { return f.web().find("/oauth/token") != nullptr; }));
}

// The picture answer first or the profile's: the greeting comes either way, the picture's address
// reaches LoadProfile, and no picture address is ever stored.
class EitherOrder : public testing::TestWithParam<bool> {};

TEST_P(EitherOrder, TheTwoGraphAnswersMayComeInEitherOrder) {
  const bool pictureFirst = GetParam();
  SignInFlow f;
  f.configure();
  profile::storeUser(f.store(), profile::firstRecord("local"));
  f.load("SignUp");
  f.frame();
  ASSERT_TRUE(f.signInUpToTheQueries());
  // The ASSERT macros leave by a bare return, so these lambdas must return void; a failure ends
  // the lambda, not the test around it.
  auto answerPicture = [&] { ASSERT_TRUE(f.web().answer("me/picture", 200, kPicture)); };
  auto answerProfile = [&] {
    ASSERT_TRUE(f.web().answer("me?fields", 200, kProfile));
    // The cloud path holds the id from the profile answer, so this request exists only after that
    // answer has been handled; answering it earlier would find nothing.
    ASSERT_TRUE(f.pump([&] { return f.web().find("/cloud/users/42.json") != nullptr; }));
    ASSERT_TRUE(f.web().answer("/cloud/users/42.json", 200, "null"));
  };
  if (pictureFirst) {
    answerPicture();
    f.frames(2);
    EXPECT_FALSE(f.signIn().user.has_value()) << "no record is held before the profile step";
    answerProfile();
  } else {
    answerProfile();
  }
  ASSERT_TRUE(f.pump([&] { return f.shown("loggedPanel"); }));
  EXPECT_EQ(f.find("name")->label->text, "Welcome, Lovelace!");
  EXPECT_EQ(f.find("fullName")->label->text, "Ada Lovelace");
  if (!pictureFirst) {
    answerPicture();
    f.frames(2);
    EXPECT_EQ(f.signIn().user->pictureURL, "http://pics.test/42.png") << "the held record takes the address";
  } else {
    // The address came while no record was held, so the record made later has none; LoadProfile
    // still has it, as the next check shows.
    EXPECT_EQ(f.signIn().user->pictureURL, "");
  }
  EXPECT_EQ(f.picture().profileImage, "http://pics.test/42.png");
  f.frames(2);
  // The picture is fetched once its address is known and its panel shows, in either order.
  EXPECT_NE(f.web().find("pics.test"), nullptr);
  // Three more frames give a repeated request time to appear. The download is left unanswered, so
  // it is still pending, and each match adds 1: a fetch started again on every frame would count
  // higher.
  f.frames(3);
  int fetches = 0;
  for (const auto& p : f.web().pending) fetches += p.request.url.find("pics.test") != std::string::npos;
  EXPECT_EQ(fetches, 1);
  const auto stored = profile::loadUser(f.store());
  ASSERT_TRUE(stored.ok());
  EXPECT_EQ(stored.user.pictureURL, "");
  EXPECT_EQ(stored.user.id, "42");
  EXPECT_EQ(stored.user.lifes, 5);
}

// Bool() gives false and then true, so the test runs twice: first with the profile's answer ahead,
// then with the picture's.
INSTANTIATE_TEST_SUITE_P(PictureFirstOrProfileFirst, EitherOrder, testing::Bool());

TEST(SignInFlow, TheGameStandsStillWhileTheBrowserHasThePlayerAndRunsAgainAfter) {
  SignInFlow f;
  f.configure();
  f.load("SignUp");
  f.frame();
  ASSERT_TRUE(f.tap("singinFB"));
  EXPECT_EQ(f.engine().time().timeScale, 0.0f);
  // The visit itself is in order, with the right state, so the listener answers 200 even though it
  // brings a refusal; with no code in it there is nothing to exchange.
  EXPECT_EQ(f.redirect({{"error", "access_denied"}}), 200);
  ASSERT_TRUE(f.pump([&] { return f.log().contains("User cancelled login"); }));
  EXPECT_EQ(f.engine().time().timeScale, 1.0f);
  EXPECT_EQ(f.web().find("/oauth/token"), nullptr);
  EXPECT_TRUE(f.shown("bodyPanel"));
}

TEST(SignInFlow, LeavingTheScreenWhileTheBrowserWaitsEndsThatLoginAndTheGameRunsAgain) {
  SignInFlow f;
  f.configure();
  f.load("SignUp");
  f.frame();
  ASSERT_TRUE(f.tap("singinFB"));
  // Without this the check for speed 1 further down would also pass had the game not been stopped
  // at all.
  ASSERT_EQ(f.engine().time().timeScale, 0.0f);
  ASSERT_TRUE(f.tap("backLogin"));
  f.frames(2);
  EXPECT_EQ(f.scene(), "Menu");
  EXPECT_EQ(f.engine().time().timeScale, 1.0f) << "a menu frozen at speed 0 would never move";
  EXPECT_FALSE(f.online().sdk().loginWaiting());
  // -1 from redirect means that no listener took the visit, unlike 400, where one did and refused
  // it.
  EXPECT_EQ(f.redirect({{"code", "late"}}), -1) << "nobody listens any more";
}

TEST(SignInFlow, TheButtonSaysTheBrowserHasThePlayerAndASecondTapCallsItOffWithoutASecondPage) {
  SignInFlow f;
  f.configure();
  f.load("SignUp");
  f.frame();
  ASSERT_TRUE(f.tap("singinFB"));
  f.frame();
  EXPECT_EQ(f.find("singinFB")->label->text, signin::singinFB::kWaitingCaption);
  EXPECT_TRUE(f.shown("signInNotice"));
  EXPECT_EQ(f.find("signInNotice")->label->text, signin::singinFB::kCancelNotice);

  ASSERT_TRUE(f.tap("singinFB"));  // back from the browser without an answer
  ASSERT_TRUE(f.pump([&] { return !f.online().sdk().loginWaiting() && f.log().contains("User cancelled login"); }));
  f.frames(2);
  EXPECT_EQ(f.browser().opened.size(), 1u) << "no second page";
  EXPECT_EQ(f.engine().time().timeScale, 1.0f) << "the game runs again";
  EXPECT_EQ(f.find("singinFB")->label->text, "Sign in");
  EXPECT_FALSE(f.shown("signInNotice")) << "the player's own cancel needs no word";

  ASSERT_TRUE(f.tap("singinFB"));  // and the button signs in again
  f.frame();
  EXPECT_EQ(f.browser().opened.size(), 2u);
  ASSERT_TRUE(f.tap("backLogin"));
  f.frames(2);
  EXPECT_EQ(f.engine().time().timeScale, 1.0f);
  EXPECT_FALSE(f.online().sdk().loginWaiting());
}

TEST(SignInFlow, WithoutABrowserTheLoginFailsAndTheButtonSaysSo) {
  SignInFlow f;
  f.configure();
  f.browser().works = false;
  f.load("SignUp");
  f.frame();
  ASSERT_TRUE(f.tap("singinFB"));
  f.frames(3);
  expectLoginEndedSaying(f, "No web browser could be opened");
}

TEST(SignInFlow, ABrowserThatGivesUpAfterOpeningEndsItsOwnLoginAndTheButtonSaysSo) {
  SignInFlow f;
  f.configure();
  f.load("SignUp");
  f.frame();
  ASSERT_TRUE(f.tap("singinFB"));
  f.frames(2);
  // Taken out at once, because the second sign-in leaves its own callback in the same place; first
  // belongs to the first login and second, further down, to the other.
  auto first = std::move(f.browser().laterFailure);
  ASSERT_TRUE(first);
  // The player calls the first login off and signs in again; the first opener gives up only then
  // (on its watcher's thread): the second login goes on.
  ASSERT_TRUE(f.tap("singinFB"));
  // The next tap signs in only when no login is waiting; while one is, a tap calls it off.
  ASSERT_TRUE(f.pump([&] { return !f.online().sdk().loginWaiting(); }));
  ASSERT_TRUE(f.tap("singinFB"));
  // join makes sure the failure has been reported before the frames run, so those frames are the
  // ones that must ignore it.
  std::thread(first).join();
  f.frames(2);
  EXPECT_TRUE(f.online().sdk().loginWaiting());
  EXPECT_EQ(f.engine().time().timeScale, 0.0f);
  EXPECT_EQ(f.find("signInNotice")->label->text, signin::singinFB::kCancelNotice) << "no failure said";

  auto second = std::move(f.browser().laterFailure);
  ASSERT_TRUE(second);
  std::thread(second).join();
  f.frames(2);
  EXPECT_FALSE(f.online().sdk().loginWaiting());
  expectLoginEndedSaying(f, "No web browser could be opened");
}

TEST(SignInFlow, WithTheServicesOffTheSdkFailsToInitialiseAndTheButtonStillAnswers) {
  SignInFlow f;
  // Takes the place of configure(): the services are declared off rather than left unknown, so the
  // initialisation ends in failure instead of waiting as in the test below.
  f.online().unavailable();
  f.load("SignUp");
  f.frames(2);
  EXPECT_TRUE(f.log().contains("Failed to initialise the social network SDK"));
  ASSERT_TRUE(f.tap("singinFB"));
  f.frames(2);
  EXPECT_TRUE(f.log().contains("AAA"));
  EXPECT_TRUE(f.log().contains("User cancelled login"));
  EXPECT_TRUE(f.shown("signInNotice"));
  EXPECT_EQ(f.find("signInNotice")->label->text, "Sign-in is not available right now");
  EXPECT_TRUE(f.browser().opened.empty());
}

TEST(SignInFlow, AnInitialisationStartedBeforeTheAddressesAreKnownEndsWhenTheyAre) {
  SignInFlow f;
  f.load("SignUp");  // the stand-in starts after the first frame: the SDK waits for it
  f.frames(3);
  EXPECT_FALSE(f.online().sdk().isInitialized());
  f.configure();
  f.frames(2);
  EXPECT_TRUE(f.online().sdk().isInitialized());
  EXPECT_FALSE(f.log().contains("Failed to initialise the social network SDK"));
}

}  // namespace

namespace {

// Where a sign-in can stop after the tap, and what the screen says then. Nothing is stored in
// any of them and the sign-in panel stays; only the player's own cancel goes without a word.
struct Stop {
  const char* name;
  // Drives a fresh flow as far as the stop. An AssertionResult carries the reason when a step on
  // the way fails, and the frames in which the screen reacts are left to the caller.
  std::function<::testing::AssertionResult(SignInFlow&)> reach;
  const char* notice;  // nullptr: the notice stays hidden
};

::testing::AssertionResult tokenRefused(SignInFlow& f) {
  if (auto r = f.tap("singinFB"); !r) return r;
  if (f.redirect({{"code", "the-code"}}) != 200) return ::testing::AssertionFailure() << "redirect refused";
  if (!f.pump([&] { return f.web().find("/oauth/token") != nullptr; }))
    return ::testing::AssertionFailure() << "no token exchange";
  // Status 0 is outside the HTTP range, so it cannot be taken for an answer from the service,
  // unlike the 500 and 503 used below.
  f.web().answer("/oauth/token", 0, "");  // the service went away before the exchange
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult cloudAnswers(SignInFlow& f, int status, const std::string& body) {
  if (auto r = f.signInUpToTheQueries(); !r) return r;
  f.web().answer("me?fields", 200, kProfile);
  if (!f.pump([&] { return f.web().find("/cloud/users/42.json") != nullptr; }))
    return ::testing::AssertionFailure() << "no cloud read";
  f.web().answer("/cloud/users/42.json", status, body);
  return ::testing::AssertionSuccess();
}

TEST(SignInFlow, AFlowThatStopsOnItsWaySaysSoAndStoresNothing) {
  const char* didNotWork = "Sign-in did not work. Please try again.";
  // The two cloud stops fail in different places: 503 is a refused read, while the last is a 200
  // whose body is a valid JSON string with text inside that does not parse as a record.
  const std::vector<Stop> stops = {
      {"cancelled in the browser",
       [](SignInFlow& f) {
         if (auto r = f.tap("singinFB"); !r) return r;
         return f.redirect({{"error", "access_denied"}}) == 200 ? ::testing::AssertionSuccess()
                                                                : ::testing::AssertionFailure() << "redirect refused";
       },
       nullptr},
      {"token exchange failed", tokenRefused, didNotWork},
      {"profile query failed",
       [](SignInFlow& f) {
         if (auto r = f.signInUpToTheQueries(); !r) return r;
         f.web().answer("me?fields", 500, R"({"error":{"message":"down"}})");
         return ::testing::AssertionSuccess();
       },
       didNotWork},
      {"cloud read failed", [](SignInFlow& f) { return cloudAnswers(f, 503, ""); }, didNotWork},
      {"cloud record unreadable", [](SignInFlow& f) { return cloudAnswers(f, 200, R"("{not a record")"); }, didNotWork},
  };
  // Each stop gets its own SignInFlow, so no notice, log or stored record carries over. A failed
  // ASSERT_TRUE on reach leaves the whole test, and the trace then names the stop it was in.
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.name);
    SignInFlow f;
    f.configure();
    f.load("SignUp");
    f.frame();
    ASSERT_TRUE(stop.reach(f));
    f.frames(3);
    EXPECT_FALSE(f.store().has("user"));
    EXPECT_TRUE(f.shown("bodyPanel"));
    EXPECT_FALSE(f.shown("loggedPanel"));
    EXPECT_EQ(f.engine().time().timeScale, 1.0f);
    if (stop.notice == nullptr) {
      EXPECT_FALSE(f.shown("signInNotice"));
    } else {
      ASSERT_TRUE(f.shown("signInNotice"));
      EXPECT_EQ(f.find("signInNotice")->label->text, stop.notice);
    }
  }
}

}  // namespace

namespace {

TEST(SignInFlow, TheButtonComesBackUpWhileTheBrowserHasThePlayer) {
  SignInFlow f;
  f.configure();
  f.load("SignUp");
  f.frame();
  ASSERT_TRUE(f.tap("singinFB"));
  ASSERT_EQ(f.engine().time().timeScale, 0.0f);
  EXPECT_LT(f.find("singinFB")->pose.scale, 1.0f) << "pressed";
  // At 60 frames a second 12 frames are 0.2 seconds. With the speed at 0 scaled time does not
  // advance, so the button can come back up only if its animation runs on unscaled time.
  f.frames(12);  // a fifth of a second of frames, with the game stopped
  EXPECT_EQ(f.find("singinFB")->pose.scale, 1.0f) << "not held down while the game waits";
  EXPECT_TRUE(f.online().sdk().loginWaiting());
}

}  // namespace
