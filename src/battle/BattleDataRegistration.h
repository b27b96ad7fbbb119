// Registers the data managers' component types (the read-only loader and the progress store) with the
// ComponentRegistry, so templates and scenes can name them.
#pragma once

void RegisterBattleDataComponents();
