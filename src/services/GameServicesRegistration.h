// Registers the game-services client's component types with the ComponentRegistry, so templates and
// scenes can name them.
#pragma once

void RegisterGameServicesComponents();
