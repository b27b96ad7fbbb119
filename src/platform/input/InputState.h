// Input of the primary pointer (mouse or first finger) and the keyboard, as frame state: down and up are
// true for the one frame in which they happened, held while pressed. Positions are screen pixels with the
// origin at the top left. Events are queued (by the window backend or by tests) and applied at the start
// of the next frame, so a frame always sees a consistent state.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Math.h"

class InputState {
 public:
  enum class EventType { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text };
  struct QueuedEvent {
    EventType type;
    Vec2 position;
    std::string key;
  };

  // --- queries (the frame's state) ---
  bool PointerDown() const { return down; }
  bool PointerHeld() const { return held; }
  bool PointerUp() const { return up; }
  Vec2 PointerPosition() const { return position; }
  // Movement of the pointer since the last frame.
  Vec2 PointerDelta() const { return delta; }
  bool KeyDown(const std::string& key) const { return keysDown.count(key) != 0; }
  bool KeyHeld(const std::string& key) const { return keysHeld.count(key) != 0; }
  bool KeyUp(const std::string& key) const { return keysUp.count(key) != 0; }
  // UTF-8 text typed this frame (the window's text input events, in order); empty when none.
  const std::string& TextInput() const { return typed; }
  // Whether the pointer is over a screen control (answered by the UI toolkit's hit test; false without one).
  // While something covers the whole screen (an advert), the pointer belongs to it: this answers true too.
  bool IsPointerOverUI() const { return PointerBlocked() || (overUi && overUi(position)); }
  bool IsPointerOverUI(Vec2 screen) const { return PointerBlocked() || (overUi && overUi(screen)); }
  // Whether a full-screen layer above the game and its screens has the pointer (answered by that layer).
  bool PointerBlocked() const { return blocked && blocked(); }
  void SetPointerBlockedQuery(std::function<bool()> query) { blocked = std::move(query); }
  void SetPointerOverUIQuery(std::function<bool(Vec2)> query) { overUi = std::move(query); }

  // --- feeding (window backend, tests, replays) ---
  void QueuePointerDown(Vec2 screen) { queue.push_back({EventType::PointerDown, screen, {}}); }
  void QueuePointerMove(Vec2 screen) { queue.push_back({EventType::PointerMove, screen, {}}); }
  void QueuePointerUp(Vec2 screen) { queue.push_back({EventType::PointerUp, screen, {}}); }
  // Key names are lower case: "left", "right", "up", "down", "space", "escape", "return", letters "a".."z".
  void QueueKeyDown(const std::string& key) { queue.push_back({EventType::KeyDown, {}, key}); }
  void QueueKeyUp(const std::string& key) { queue.push_back({EventType::KeyUp, {}, key}); }
  // Text as the keyboard composes it (UTF-8), apart from the keys that typed it.
  void QueueTextInput(const std::string& utf8) { queue.push_back({EventType::Text, {}, utf8}); }

  // Called with every event as the frame applies it, in order (a recording of the run's input listens here).
  void SetAppliedEventObserver(std::function<void(const QueuedEvent&)> observer) { applied = std::move(observer); }

  // Called by the engine: clears the one-frame edges, then applies what was queued, up to and including one
  // press or release of the pointer (pointer events after it stay queued for the next frame).
  void BeginFrame();
  void ApplyQueued();

 private:
  static bool IsPointerEdge(EventType type);
  bool down = false, held = false, up = false;
  Vec2 position, lastPosition, delta;
  std::set<std::string> keysDown, keysHeld, keysUp;
  std::string typed;
  std::vector<QueuedEvent> queue;
  std::vector<QueuedEvent> applying;
  std::function<bool(Vec2)> overUi;
  std::function<bool()> blocked;
  std::function<void(const QueuedEvent&)> applied;
};
