// The game's two scenes. "StartupScene" shows the loading screen, which then loads "GameplayScene": the
// battle built from scenes/Gameplay (towers, hero, camera, the managers and the screens) plus the audio
// manager and, when asked, the autoplay bot. The game options are handed over before a scene is loaded.
#pragma once

#include "app/GameOptions.h"

class Engine;

// Registers the component types of the battle and of the screens.
void RegisterGameplayComponents();
// Registers the scene "GameplayScene" with the engine.
void RegisterGameplayScene(Engine& engine);
// Registers the start-up scene "StartupScene" (the loading screen) with the engine.
void RegisterStartupScene(Engine& engine);
// Options the next load of the scene applies (--level, --autoplay).
void SetGameOptions(const GameOptions& options);
// The process exit status the session asks for: 1 when the autoplay bot lost a level, else 0.
int GameplayExitCode();
