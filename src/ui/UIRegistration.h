// Registers the screen-manager component types that templates and scenes may name.
#pragma once

void RegisterUIComponents();
