// Recording a run and playing it back exactly. A recording holds what seeds the run (the random seed, the
// scripted clock's first instant, the level it starts on, the screen size, whether adverts close
// themselves) and every input the frames applied, by frame number; it ends with the number of frames the
// run lasted and a hash of the final state. A replay starts from the same place (a new player, in memory),
// feeds the same input on the same frames at fixed 1/60 s steps, and compares the state hash on the way
// and at the end, so any difference in the game's behaviour shows as a divergence.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Math.h"

class Engine;
class MemoryPrefStore;

struct Recording {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp, Text, Screen, Background, Foreground };
  struct Event {
    int64_t frame = 0;
    Kind kind = Kind::Down;
    Vec2 position;     // the pointer, or the new screen size (Screen)
    std::string text;  // the key's name, or the text typed
  };

  // Frames between two state hashes kept on the way (ten seconds of play).
  static constexpr int64_t kCheckFrames = 600;
  // A recording of a very long run is still far below these (ten million frames: 46 hours of play).
  static constexpr size_t kMaxBytes = size_t{32} << 20;
  static constexpr int64_t kMaxFrames = 10'000'000;

  uint64_t seed = 0;
  int64_t clockStart = 0;  // UTC ticks of the scripted clock at the first frame
  int level = 0;           // 0: the new player's first level, through the loading and home screens
  Vec2 screen{540, 960};
  bool autoCloseAdverts = false;
  std::vector<Event> events;  // in frame order, and in the order the frame applied them
  std::vector<std::pair<int64_t, uint64_t>> checks;
  int64_t frames = 0;
  uint64_t hash = 0;
};

std::string FormatRecording(const Recording& recording);
// False, with `error` saying where and what (one line), when the text is not a whole recording.
bool ParseRecording(std::string_view text, Recording& out, std::string& error);
// Reads a recording from a regular file of at most kMaxBytes.
bool LoadRecording(const std::string& path, Recording& out, std::string& error);

// A stable hash of what the run has committed (level, coins, tapes, unlocks, selections, achievement, gift
// and castle progress: every progress key of the store) and of the battle on show (level, outcome, the
// hero's power, the tower he works on, the goals left, every floor's lock and entities).
uint64_t StateHash(const MemoryPrefStore& store);
std::string HashText(uint64_t hash);

// The run's side of a recording or a replay: notes what happens, or feeds the recorded input back.
class RunTape {
 public:
  enum class Mode { Record, Replay };
  RunTape(Mode mode, Recording data) : mode(mode), data(std::move(data)) {}

  bool Recording() const { return mode == Mode::Record; }
  bool Replaying() const { return mode == Mode::Replay; }
  const ::Recording& Data() const { return data; }
  ::Recording& Data() { return data; }

  // Recording: one event applied on `frame`.
  void Note(int64_t frame, Recording::Kind kind, Vec2 position = {}, std::string text = {});
  // Replay: queues the input of `frame` and applies its screen and app-state changes.
  void Feed(int64_t frame, Engine& engine);
  // After each frame: recording keeps the state hash every kCheckFrames; a replay compares it and answers
  // false (with `why` set) once the run has left the recorded path.
  bool Check(int64_t frame, const MemoryPrefStore& store, std::string& why);
  // Replay: whether input of the recording is still to come after `frame`.
  bool InputLeftAfter(int64_t frame) const;

 private:
  Mode mode;
  ::Recording data;
  size_t nextEvent = 0;
  size_t nextCheck = 0;
};
