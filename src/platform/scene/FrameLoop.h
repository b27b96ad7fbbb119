// Runs the game's frames. On the desktop and headless it loops until the frame function answers false; in
// the browser the page's frame callback (requestAnimationFrame) calls it once per displayed frame instead,
// since a page may never block, and the call does not return to its caller (the caller's locals stay alive).
#pragma once

#include <functional>

// Runs `frame` until it answers false.
void RunFrameLoop(std::function<bool()> frame);
