#include "platform/scene/FrameLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <memory>

namespace {
// The time each frame's work took, in milliseconds, kept for the page (its tests read the frame times of a
// level from here): the last thousand or so.
EM_JS(void, RecordFrameTime, (double ms), {
  var times = Module['frameTimes'] || (Module['frameTimes'] = []);
  times.push(ms);
  if (times.length > 2000) times.splice(0, times.length - 1000);
});

void BrowserFrame(void* arg) {
  auto* frame = static_cast<std::function<bool()>*>(arg);
  const double start = emscripten_get_now();
  const bool more = (*frame)();
  RecordFrameTime(emscripten_get_now() - start);
  if (!more) emscripten_cancel_main_loop();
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
