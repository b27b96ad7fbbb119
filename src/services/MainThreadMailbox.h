// Hands work from the outside services' threads to the game's main thread. Unlike a post to one engine, a
// post here stays valid when the engine it was meant for has gone (a launch ended while a service was still
// answering): the worker only ever touches this mailbox, and whichever engine is current drains it at the
// start of its next frame. Work that belongs to a launch that has ended must check that itself.
#pragma once

#include <functional>

class MainThreadMailbox {
 public:
  // From any thread: runs `work` on the main thread at the start of a later frame, in the order posted.
  static void Post(std::function<void()> work);
  // Main thread: makes sure the current engine drains the mailbox (call before handing out work that will
  // come back through Post).
  static void EnsureAttached();
  // Main thread: runs what has been posted so far.
  static void Drain();
};
