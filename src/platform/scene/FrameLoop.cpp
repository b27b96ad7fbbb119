#include "platform/scene/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>

namespace {
void BrowserFrame(void* arg) {
  auto* frame = static_cast<std::function<bool()>*>(arg);
  if (!(*frame)()) emscripten_cancel_main_loop();
}
}  // namespace

void RunFrameLoop(std::function<bool()> frame) {
  // Lives for the page: the browser calls it until the game stops.
  auto* kept = new std::function<bool()>(std::move(frame));
  // 0 frames per second: follow the display's refresh; true: never return here, so the frames run on the
  // stack state their caller built.
  emscripten_set_main_loop_arg(&BrowserFrame, kept, 0, true);
}
#else
void RunFrameLoop(std::function<bool()> frame) {
  while (frame()) {
  }
}
#endif
