// Registers the game's own screens (loading, home, gameplay, win, lose, settings) and their helpers under
// the type names templates and scenes use.
#pragma once

void RegisterUIComponents();
