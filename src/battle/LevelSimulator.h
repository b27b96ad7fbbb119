// Plays a level's rules without a scene: the player's drops, and everything the hero then does by himself
// (hits, auto-continue, keys, sweep floors, goals, tower changes, the boss smash, towers that wait their turn), with
// the same power and fight rules the entities apply. It searches every sequence of drops to tell whether
// a level can be won, by the fewest drops and how, and is what the level checker and the autoplay bot use.
//
// Modelled choices: the player drops only on floors of the tower the hero is working on (floors of later
// towers may be in view, but goals reached there count for the current tower, which no level intends), and
// a power of 0 is a loss unless the level was won first: the goal of an item or a princess is reached at
// the touch, before the death a second later, while a beaten enemy's goal comes at the end of the strike
// and is not counted on. Where the outcome would depend on animation timing (the boss smash starting while the
// hero is still walking on by himself), the path is reported as Uncertain and never counts as a win.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/LevelKinds.h"
#include "progress/LevelData.h"

class LevelSimulator {
 public:
  // A drop on floor `second` of tower `first` (record indices).
  using Drop = std::pair<int, int>;

  enum class Outcome { Playing, Won, Lost, Stuck, Uncertain };

  struct State {
    int32_t power = 0;  // the hero's stored power
    int currentTower = 0;
    std::vector<int32_t> targets;  // goals still to reach, per tower
    std::vector<uint16_t> next;    // per floor: how many of its entities the hero has taken
    std::vector<uint8_t> locked;   // per floor: refuses the hero
    int standing = -1;             // the floor the hero stands on (flat index), or -1
    bool inputBlocked = false;     // the boss smash has begun
    bool won = false;              // the last goal was reached (the hero may still die afterwards)
    Outcome outcome = Outcome::Playing;
    int64_t coins = 0;  // chest coins collected on the way
  };

  explicit LevelSimulator(const InforMapVorn& level);

  const InforMapVorn& level() const { return *map; }
  State Start() const;
  // Floors the player may drop the hero on now, in tower then floor order.
  std::vector<Drop> LegalDrops(const State& state) const;
  // The drop and everything that follows by itself, up to the moment the hero waits for the player again
  // or the level is decided. A drop that is not legal changes nothing. With `log`, one line per event.
  State Apply(const State& state, Drop drop, std::vector<std::string>* log = nullptr) const;

  struct Analysis {
    bool winnable = false;
    std::vector<Drop> shortest;  // the fewest drops that win (ties: the highest final power)
    int32_t finalPower = 0;      // the hero's power at the end of `shortest`
    int64_t coins = 0;           // chest coins collected along `shortest`
    int firstDrops = 0;          // drops possible at the start
    int losingFirstDrops = 0;    // of those, the ones after which the level can no longer be won
    size_t statesExplored = 0;
    bool exhausted = false;  // the search hit its state limit or its memory cap: the shortest line is unproven
    // The most the search's tables held at once (the remembered states, their keys and buckets, and the
    // states along the path being searched), in bytes.
    size_t peakBytes = 0;
    // The search reached its memory cap and gave up: `shortest` is then the greedy line, and `winnable`
    // says whether that line wins (a win it shows is real; a loss proves nothing).
    bool memoryCapped = false;
  };
  // What the search may hold before it falls back to the greedy line: levels of the shipped size need a
  // few megabytes; a generated level of thousands of entities would otherwise take gigabytes.
  static constexpr size_t kDefaultMemoryCap = size_t{64} << 20;
  // Searches every sequence of drops (exactly: no pruning beyond merging identical states), within
  // `stateLimit` remembered states and `memoryCap` bytes. At the cap it logs one line and follows the greedy
  // line instead.
  Analysis Analyse(size_t stateLimit = 2'000'000, size_t memoryCap = kDefaultMemoryCap) const;
  // A line of play without search: at every turn the drop after which the hero is strongest and still
  // alive (the strongest enemy he can beat, the best item), a win at once when one is on offer. Stops when
  // the level is decided or no drop keeps the hero alive.
  std::vector<Drop> GreedyLine() const;

  // The fewest drops that win the level, as (tower, floor) pairs; empty when it cannot be won. A level too
  // big to search within the memory cap gets the greedy line.
  static std::vector<Drop> Solve(const InforMapVorn& level);
  // Authoring faults the game cannot play: no towers, an empty boss floor, more entities on a floor than
  // the floor template has slots, template indices no list has.
  static std::vector<std::string> Validate(const InforMapVorn& level);

  static const char* OutcomeName(Outcome outcome);

 private:
  struct Floor {
    int tower = 0;
    int index = 0;
    const TowerBodyDataVorn* record = nullptr;
    std::vector<const EntityDataVorn*> entities;  // what the floor holds, in queue order
  };

  int FlatIndex(Drop drop) const;
  bool Empty(const State& s, int floor) const;
  void Hit(State& s, const EntityDataVorn& e, bool& defeatedEnemy, bool& heroWaits,
           std::vector<std::string>* log) const;
  void ReachGoal(State& s, std::vector<std::string>* log) const;
  void BossSmash(State& s, std::vector<std::string>* log) const;
  // Stores the power; answers whether it has reached 0 (the hero then dies, unless the level is won first).
  bool SetPower(State& s, int32_t value, const char* what, std::vector<std::string>* log) const;
  void Die(State& s, std::vector<std::string>* log) const;
  void Conclude(State& s) const;
  std::string Key(const State& s) const;

  const InforMapVorn* map;
  const LevelKind* kind;  // the level's row of the kind table
  std::vector<Floor> floors;
  std::vector<int> towerFirstFloor;  // flat index of each tower's floor 0
  int bossFloor = -1;                // the level's last boss floor
};
