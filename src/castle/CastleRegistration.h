// Registers the castle mode's components under the type names templates and scenes use.
#pragma once

void RegisterCastleComponents();
