// The six scenes of the game, registered by name on an engine.
#pragma once

#include "platform/engine/engine.h"

namespace scenes {

inline constexpr const char* kIntro = "Intro";
inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kSignUp = "SignUp";
inline constexpr const char* kSelectLevel = "SelectLevel";
inline constexpr const char* kGame = "Game";
inline constexpr const char* kProgress = "Progress";
// The scene the game opens with: it holds the play button that makes the first player record.
inline constexpr const char* kLaunch = kMenu;

void registerAll(engine::Engine& engine);

// One builder per scene, each in its own file.
void buildIntro(engine::Engine& engine);
void buildMenu(engine::Engine& engine);
void buildSignUp(engine::Engine& engine);
void buildSelectLevel(engine::Engine& engine);
void buildGame(engine::Engine& engine);
void buildProgress(engine::Engine& engine);

}  // namespace scenes
