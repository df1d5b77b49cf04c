// The game binary, headless, on a fresh store: the first level's tutorial from the loading overlay
// to the finish, its layers and lock as the script prints them, and pictures of three steps.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hexspin_process.h"
#include "platform/temp_dir.h"

namespace {

// The draw layer a `print OBJECT` line shows.
std::string layerOf(const std::string& line) { return e2e::attribute(line, "layer").value_or(""); }

bool isPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<char, 8> head{};
  in.read(head.data(), head.size());
  return in && std::string(head.data(), 8) == "\x89PNG\r\n\x1a\n" && std::filesystem::file_size(path) > 10000;
}

TEST(TutorialEndToEnd, AFreshStoreGoesThroughTheWholeTutorialToNormalPlay) {
  testing_support::TempDir dir;
  // The game scene in `dir`, where the script's pictures land.
  const e2e::ScriptRun run = e2e::runScript(dir.file("store.db"), e2e::scriptFile("tutorial.script"),
                                            {"--seed", "3", "--scene", "Game"}, dir.path().string());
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
