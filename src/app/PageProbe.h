// What the browser page can see of a running game, for its own tests: the screens shown, the level and the
// coins, and where on the screen the Play button, the hero, the next winning floor of the level and an
// advert's close button stand.
// Published to the page as one JSON object (window.spireboundState) whenever it changes; only the browser
// build attaches it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"

class PageProbe : public Component {
 public:
  // The state as JSON text, screen points in the renderer's screen pixels (the 9:16 frame).
  std::string Snapshot();

 protected:
  void LateUpdate() override;

 private:
  std::string published;
  int planLevel = -1;
  std::vector<std::pair<int, int>> plan;
  size_t step = 0;
  bool wasReady = false;
};
