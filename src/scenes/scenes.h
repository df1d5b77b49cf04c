// The six scenes of the game, registered by name on an engine.
#pragma once

#include "platform/engine/fwd.h"
#include "platform/engine/world.h"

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
void buildIntro(engine::World& engine);
void buildMenu(engine::World& engine);
void buildSignUp(engine::World& engine);
void buildSelectLevel(engine::World& engine);
void buildGame(engine::World& engine);
void buildProgress(engine::World& engine);

}  // namespace scenes
