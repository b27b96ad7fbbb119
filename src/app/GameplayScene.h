// The gameplay scene "GameplayScene": the battle built from scenes/Gameplay (towers, hero, camera, the
// managers) plus the audio manager, with the minimal level-to-level screens and, when asked, the autoplay
// bot. The game options are handed over before the scene is loaded.
#pragma once

#include "app/GameOptions.h"

class Engine;

// Registers the component types of the battle and of the screen manager.
void RegisterGameplayComponents();
// Registers the scene "GameplayScene" with the engine.
void RegisterGameplayScene(Engine& engine);
// Options the next load of the scene applies (--level, --autoplay).
void SetGameOptions(const GameOptions& options);
// The process exit status the session asks for: 1 when the autoplay bot lost a level, else 0.
int GameplayExitCode();
