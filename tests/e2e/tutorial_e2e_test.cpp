// The game binary, headless, on a fresh store: the first level's tutorial from the loading overlay
// to the finish, its layers and lock as the script prints them, and pictures of three steps.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/temp_dir.h"

namespace {

struct ScriptRun {
  int exitCode = -1;
  std::vector<std::string> lines;
  std::string all() const {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
  }
  // The printed lines that start with `prefix`, in order.
  std::vector<std::string> starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
};

// Runs tests/e2e/tutorial.script on the game scene in `dir`, which also takes the pictures.
ScriptRun runTutorial(const testing_support::TempDir& dir) {
  const std::string command = "cd '" + dir.path().string() + "' && " + HEXSPIN_BINARY +
                              " --headless --seed 3 --store '" + dir.file("store.db") + "' --scene Game --script '" +
                              HEXSPIN_SOURCE_DIR + "/tests/e2e/tutorial.script' 2>/dev/null";
  ScriptRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 8192> buffer{};
  std::string line;
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
    line += buffer.data();
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      run.lines.push_back(line);
      line.clear();
    }
  }
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The draw layer a `print OBJECT` line shows.
std::string layerOf(const std::string& line) {
  const auto at = line.find("layer=");
  if (at == std::string::npos) return "";
  return line.substr(at + 6, line.find(' ', at) - at - 6);
}

bool isPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 8> head{};
  in.read(head.data(), head.size());
  return in && std::string(head.data(), 8) == "\x89PNG\r\n\x1a\n" && std::filesystem::file_size(path) > 10000;
}

TEST(TutorialEndToEnd, AFreshStoreGoesThroughTheWholeTutorialToNormalPlay) {
  testing_support::TempDir dir;
  const ScriptRun run = runTutorial(dir);
  ASSERT_EQ(run.exitCode, 0) << run.all();

  // The budget, untouched by the refused tap at step three, then two tutorial turns and one of
  // normal play.
  const auto moves = run.starting("cantMovesText ");
  ASSERT_EQ(moves.size(), 4u) << run.all();
  const auto budget = [](const std::string& line) {
    const auto at = line.find("text=\"");
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 6);
  };
  const int start = budget(moves[0]);
  EXPECT_GT(start, 2);
  EXPECT_EQ(budget(moves[1]), start) << "the board is locked while the tutorial explains";
  EXPECT_EQ(budget(moves[2]), start - 2);
  EXPECT_EQ(budget(moves[3]), start - 3);

  // Layers as the steps leave them: both boards lifted at step zero; inner cells only at step
  // one, outer cells only at step two; the arrows at step three; the right one down at step four;
  // the board at five; the arrows swapped at six; the board down again at eight.
  const auto npc0 = run.starting("npc0 ");
  const auto npc4 = run.starting("npc4 ");
  ASSERT_EQ(npc0.size(), 2u);
  ASSERT_EQ(npc4.size(), 3u);
  EXPECT_EQ(layerOf(npc4[0]), "tutorial1");
  EXPECT_EQ(layerOf(run.starting("npcR4 ").at(0)), "tutorial1");
  EXPECT_EQ(layerOf(run.starting("plataformPattern ").at(0)), "tutorial1");
  EXPECT_EQ(layerOf(npc0[0]), "Pattern");
  EXPECT_EQ(layerOf(npc4[1]), "tutorial1");
  EXPECT_EQ(layerOf(npc0[1]), "tutorial1");
  EXPECT_EQ(layerOf(npc4[2]), "Pattern");
  const auto arrowL = run.starting("tutorialArrowL ");
  const auto arrowR = run.starting("tutorialArrowR ");
  ASSERT_EQ(arrowL.size(), 2u);
  ASSERT_EQ(arrowR.size(), 3u);
  EXPECT_EQ(layerOf(arrowL[0]), "tutorial1");
  EXPECT_EQ(layerOf(arrowR[0]), "tutorial1");
  EXPECT_EQ(layerOf(arrowR[1]), "Pattern");
  EXPECT_EQ(layerOf(arrowL[1]), "Pattern");
  EXPECT_EQ(layerOf(arrowR[2]), "tutorial1");
  const auto platform = run.starting("plataformGame ");
  ASSERT_EQ(platform.size(), 2u);
  EXPECT_EQ(layerOf(platform[0]), "tutorial1");
  EXPECT_EQ(layerOf(platform[1]), "Pattern");

  EXPECT_EQ(run.starting("hasTutorial").at(0), "hasTutorial none") << "nothing is stored before the finish";

  const char* shots[] = {"tutorial_step_zero.png", "tutorial_step_five.png", "tutorial_step_six.png"};
  const char* keep = std::getenv("HEXSPIN_SCREEN_DIR");
  for (const char* shot : shots) {
    EXPECT_TRUE(isPng(dir.file(shot))) << shot;
    if (keep != nullptr && *keep != '\0') {
      std::error_code ec;
      std::filesystem::copy_file(dir.file(shot), std::filesystem::path(keep) / shot,
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
  }
}

}  // namespace
