// Registers the screen framework's components (manager, curtain, pop-in, press feedback, coin bar and
// flight, the looping decorations) under the type names templates and scenes use.
#pragma once

void RegisterScreenComponents();
