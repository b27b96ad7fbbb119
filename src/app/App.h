// Boots the game: the player's data folder and preference store, the clock, the random seed, the engine
// with its renderer and input, the component types and the scenes; then runs frames until told to stop.
#pragma once

#include "app/Options.h"

// Registers every component type the templates of the game may name.
void RegisterAllComponents();
// Registers the scenes the game can load by name.
class Engine;
void RegisterScenes(Engine& engine);

// Runs the game with the given options; answers the process exit code.
int RunGame(const AppOptions& options);
