// Multicast events: subscribers are called in the order they subscribed; a subscription can be removed,
// also from inside a call (the removal takes effect at once, the rest of the call goes on).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint64_t;

  // Adds a subscriber; the id removes it again.
  Id Add(Handler h) {
    Id id = ++nextId;
    handlers.push_back({id, std::make_shared<Handler>(std::move(h))});
    return id;
  }
  void Remove(Id id) {
    for (auto& e : handlers)
      if (e.id == id) e.id = 0;
    if (depth == 0) Compact();
  }
  void Clear() {
    for (auto& e : handlers) e.id = 0;
    if (depth == 0) handlers.clear();
  }
  // Calls every subscriber that was present when the call began.
  void Invoke(Args... args) {
    ++depth;
    size_t n = handlers.size();
    for (size_t i = 0; i < n; ++i) {
      if (handlers[i].id == 0) continue;
      // Held by a shared pointer: the vector may grow during the call, the handler must not move.
      std::shared_ptr<Handler> h = handlers[i].handler;
      (*h)(args...);
    }
    if (--depth == 0) Compact();
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& e : handlers) n += e.id != 0;
    return n;
  }
  Id operator+=(Handler h) { return Add(std::move(h)); }

 private:
  struct Entry {
    Id id;
    std::shared_ptr<Handler> handler;
  };
  void Compact() {
    std::erase_if(handlers, [](const Entry& e) { return e.id == 0; });
  }
  std::vector<Entry> handlers;
  Id nextId = 0;
  int depth = 0;
};
