// Signing in through the real binary against hexspin-services: the record with and without a cloud
// entry, a profile without e-mail, a cancelled login, and signing in twice.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "sign_in_rig.h"

namespace {

using e2e::SignInRig;

// Each test runs one complete script in a headless game and judges it afterwards: the script's
// expect lines look at the screen, and the C++ side checks the exit code, the printed record and
// the log. Five tests go through SignInRig, which starts the services and stores kLocalRecord
// ahead of the script. The last two build their own folder and call e2e::run directly, because
// they need a broken settings file or none. Printed records pass through parsed, which yields null
// for a missing answer and a discarded value for unreadable text instead of throwing.
nlohmann::json parsed(const std::optional<std::string>& text) {
  return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

TEST(SignInE2e, WithoutACloudEntryTheLocalRecordGainsTheProfileAndTheGreetingShows) {
  SignInRig rig;
  const auto run = rig.run(
      "tap singinFB\n"
      "browser approve Ada Lovelace\n"
      "wait 3\n"
      "expect hidden bodyPanel\n"
      "expect shown loggedPanel\n"
      "expect text name \"Welcome, Lovelace!\"\n"
      "expect text fullName \"Ada Lovelace\"\n"
      "print profilePic\n"
      "print text user\n");
  ASSERT_EQ(run.exitCode, 0) << run.all();
  EXPECT_TRUE(run.logged("AAA")) << run.log;
  EXPECT_TRUE(run.logged(e2e::adaId())) << "the signed-in id is logged\n" << run.log;

  const auto user = parsed(run.user());
  // The expected progress is read from the same constant the rig stored, so a change to that
  // record needs no change here.
  const auto local = nlohmann::json::parse(e2e::kLocalRecord);
  // Indexing a const value that is not an object throws, so a missing or unreadable record stops
  // here with the whole run printed.
  ASSERT_TRUE(user.is_object()) << run.all();
  EXPECT_EQ(user["id"], e2e::adaId());
  EXPECT_EQ(user["name"], "Ada");
  EXPECT_EQ(user["lastName"], "Lovelace");
  EXPECT_EQ(user["email"], "ada.lovelace@example.com");
  // Lives, points and planets must still be the local 3, 120 and two planets: the profile fills in
  // who the player is and leaves the progress alone.
  EXPECT_EQ(user["lifes"], local["lifes"]);
  EXPECT_EQ(user["points"], local["points"]);
  EXPECT_EQ(user["planetDTO"], local["planetDTO"]);
  EXPECT_EQ(user["pictureURL"], "") << "the picture step never stores its address";

  const auto picture = e2e::printed(run.lines, "profilePic ");
  // Fatal, because the next check dereferences the optional.
  ASSERT_TRUE(picture) << run.all();
  EXPECT_NE(picture->find("image=downloaded-picture-"), std::string::npos)
      << "the downloaded picture is shown: " << *picture;
}

TEST(SignInE2e, ACloudEntryReplacesTheRecordByteForByteAndLeavesThePlanetIndex) {
  // Blanks and a key order of its own: whatever the text, it is stored as it came.
  const std::string cloudText =
      R"({ "lastName": "Byron",  "name": "Ada", "id": ")" + e2e::adaId() +
      R"(", "lifes": 1, "planetDTO": [ {"planetNumber": 0, "levelDTOs": [], "hasFinished": false} ] })";
  // The seed holds the record as a JSON string, not as a nested object. Nested, its double blanks
  // and key order would be lost when the seed is dumped.
  SignInRig rig(nlohmann::json::object({{e2e::adaId(), cloudText}}));
  // The greeting must say Byron, from the cloud record, although the approved profile says
  // Lovelace. The planet index is set to 4 beforehand, so a reset during sign-in would show.
  const auto run = rig.run(
      "set int currentPlanetPattern 4\n"
      "tap singinFB\n"
      "browser approve Ada Lovelace\n"
      "wait 3\n"
      "expect text name \"Welcome, Byron!\"\n"
      "expect text fullName \"Ada Byron\"\n"
      "print text user\n"
      "expect int currentPlanetPattern 4\n");
  ASSERT_EQ(run.exitCode, 0) << run.all();
  // Compared as text, not as parsed JSON, so a record that was parsed and written again fails. A
  // missing answer fails too, since an empty optional never equals a string.
  EXPECT_EQ(run.user(), cloudText);
}

TEST(SignInE2e, AProfileWithoutEmailKeepsTheOldEmail) {
  SignInRig rig(nlohmann::json::object(), R"([{"first_name": "Grace", "last_name": "Hopper", "email": ""}])");
  const auto run = rig.run(
      "tap singinFB\n"
      "browser approve Grace Hopper\n"
      "wait 3\n"
      "expect text name \"Welcome, Hopper!\"\n"
      "print text user\n");
  ASSERT_EQ(run.exitCode, 0) << run.all();
  const auto user = parsed(run.user());
  // This address comes from kLocalRecord; the new id checked next shows that the profile was
  // merged all the same.
  EXPECT_EQ(user["email"], "old@example.com");
  EXPECT_EQ(user["id"], standin::accountId("Grace", "Hopper"));
}

TEST(SignInE2e, CancelLogsAndStoresNothingAndTheButtonStillWorks) {
  SignInRig rig;
  // After the cancel the stored record must still equal kLocalRecord. The second attempt runs in
  // the same process, so anything left over from the cancelled login would get in its way.
  const auto run = rig.run(
      "tap singinFB\n"
      "browser cancel\n"
      "wait 0.5\n"
      "expect shown bodyPanel\n"
      "expect hidden loggedPanel\n"
      "expect text user " +
      e2e::kLocalRecord +
      "\n"
      "tap singinFB\n"
      "browser approve Ada Lovelace\n"
      "wait 3\n"
      "expect text name \"Welcome, Lovelace!\"\n");
  ASSERT_EQ(run.exitCode, 0) << run.all();
  EXPECT_TRUE(run.logged("User cancelled login")) << run.log;
}

TEST(SignInE2e, SigningInTwiceGivesTheSameStoredRecord) {
  SignInRig rig;
  // Ends by printing the record, so running it twice leaves two answers to compare.
  const std::string once =
      "tap singinFB\n"
      "browser approve Ada Lovelace\n"
      "wait 3\n"
      "expect shown loggedPanel\n"
      "print text user\n";
  // The second time through the menu, as a player would come back to the screen.
  const auto run = rig.run(once + "tap backLogin\nwait 0.2\ntap NavigateSignup\nwait 0.2\n" + once);
  ASSERT_EQ(run.exitCode, 0) << run.all();
  const auto users = run.users();
  // Fatal, because both entries are indexed below.
  ASSERT_EQ(users.size(), 2u) << run.all();
  // The second sign-in starts from the record the first one stored, so equal texts mean that
  // repeating the merge changes nothing.
  EXPECT_EQ(users[0], users[1]);
}

}  // namespace

namespace {

TEST(SignInE2e, SettingsThatCannotBeReadAreOneLineAndTheButtonSaysSignInIsNotAvailable) {
  testing_support::TempDir dir;
  // The text breaks off where a value is due, so the file exists but is not valid JSON.
  testing_support::writeBytes(dir.file("services.json"), "{\"appId\": ");
  testing_support::writeBytes(dir.file("s.script"),
                              "tap singinFB\nwait 0.2\nexpect shown signInNotice\n"
                              "expect text signInNotice \"Sign-in is not available right now\"\n"
                              "expect shown bodyPanel\n");
  const auto run = e2e::run({"--headless", "--store", dir.file("data"), "--services", dir.file("services.json"),
                             "--scene", "SignUp", "--script", dir.file("s.script")});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // Counts how often the log names the settings file. Moving `from` one past each hit keeps the
  // search from finding the same one again; two mentions give 2 and fail.
  int naming = 0;
  std::size_t from = 0;
  while ((from = run.err.find(dir.file("services.json"), from)) != std::string::npos) ++naming, ++from;
  EXPECT_EQ(naming, 1) << run.err;
  EXPECT_NE(run.err.find("going on without online services"), std::string::npos) << run.err;
}

TEST(SignInE2e, WithNoSettingsFileTheStandInRunsInTheGameWithItsFilesNextToTheStore) {
  testing_support::TempDir dir;
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate the pointer from getenv. Afterwards `old` only
  // tells whether the variable was set.
  const std::string keep = old ? old : "";
  setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);  // nothing there
  // The stand-in starts after the first frame.
  testing_support::writeBytes(dir.file("s.script"),
                              "wait 0.1\ntap singinFB\nbrowser approve Ada Lovelace\nwait 3\n"
                              "expect text name \"Welcome, Lovelace!\"\n");
  const auto run =
      e2e::run({"--headless", "--store", dir.file("data"), "--scene", "SignUp", "--script", dir.file("s.script")});
  // Put back before the checks, since a failing ASSERT leaves the test at once and later tests
  // share this environment. A variable that was unset is removed again, not left empty.
  if (old) {
    setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(testing_support::readBytes(dir.file("data/services/accounts.json")).find("Lovelace"), std::string::npos);
  // Names and emails are the player's: 0600 in a 0700 folder, and the key was never written down.
  struct stat st {};
  ASSERT_EQ(stat(dir.file("data/services").c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries, leaving the permissions alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(dir.file("data/services/accounts.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(std::filesystem::exists(dir.file("data/services/service.key")));
}

}  // namespace
