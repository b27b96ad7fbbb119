#include "platform/input/InputState.h"

#include <cstddef>

void InputState::BeginFrame() {
  down = false;
  up = false;
  keysDown.clear();
  keysUp.clear();
  typed.clear();
  lastPosition = position;
}

// A frame takes at most one press or release of the pointer, and what came after it waits for the next
// frame: a finger that lands and moves on before the frame is drawn is still pressed where it landed (on
// the hero, on a button), and a tap whose release arrives with its press is still a press, then a release.
bool InputState::IsPointerEdge(EventType type) {
  return type == EventType::PointerDown || type == EventType::PointerUp;
}

void InputState::ApplyQueued() {
  applying.swap(queue);
  size_t next = 0;
  bool edgeApplied = false;
  for (; next < applying.size(); ++next) {
    const QueuedEvent& e = applying[next];
    if (edgeApplied && (IsPointerEdge(e.type) || e.type == EventType::PointerMove)) break;
    if (IsPointerEdge(e.type)) edgeApplied = true;
    if (applied) applied(e);
    switch (e.type) {
      case EventType::PointerDown:
        position = e.position;
        if (!held) down = true;
        held = true;
        break;
      case EventType::PointerMove:
        position = e.position;
        break;
      case EventType::PointerUp:
        position = e.position;
        if (held) up = true;
        held = false;
        break;
      case EventType::KeyDown:
        if (!keysHeld.count(e.key)) keysDown.insert(e.key);
        keysHeld.insert(e.key);
        break;
      case EventType::KeyUp:
        if (keysHeld.erase(e.key)) keysUp.insert(e.key);
        break;
      case EventType::Text:
        typed += e.key;
        break;
    }
  }
  // The rest goes before anything queued meanwhile, in its order.
  queue.insert(queue.begin(), applying.begin() + static_cast<std::ptrdiff_t>(next), applying.end());
  applying.clear();
  delta = position - lastPosition;
}
