// Registers the component types of the battle's presentation (and the animation players they stand on)
// under their template names.
#pragma once

void RegisterPresentationComponents();
