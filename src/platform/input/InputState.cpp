#include "platform/input/InputState.h"

void InputState::BeginFrame() {
  down = false;
  up = false;
  keysDown.clear();
  keysUp.clear();
  typed.clear();
  lastPosition = position;
}

void InputState::ApplyQueued() {
  applying.swap(queue);
  for (const QueuedEvent& e : applying) {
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
  applying.clear();
  delta = position - lastPosition;
}
