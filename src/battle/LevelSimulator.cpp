// The rules of a level in play, without a scene, and the exhaustive search over the player's drops.
#include "battle/LevelSimulator.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "battle/BattleRules.h"
#include "battle/LevelKinds.h"
#include "platform/base/Console.h"

namespace {
constexpr int NoWin = std::numeric_limits<int>::max();

std::string Describe(const EntityDataVorn& e) {
  const int slot = TemplateSlot(e);
  std::string name;
  if (slot < 0)
    name = "Entity";
  else if (UsesEnemyList(e))
    name = std::string(EnemyTemplateName(static_cast<EnemyTemplate>(slot)));
  else
    name = std::string(ItemTemplateName(static_cast<ItemTemplate>(slot)));
  return name + " " + PowerLabel(e);
}

void Note(std::vector<std::string>* log, std::string line) {
  if (log) log->push_back(std::move(line));
}
}  // namespace

const char* LevelSimulator::OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Playing:
      return "playing";
    case Outcome::Won:
      return "won";
    case Outcome::Lost:
      return "lost";
    case Outcome::Stuck:
      return "stuck";
    case Outcome::Uncertain:
      return "uncertain";
  }
  return "?";
}

LevelSimulator::LevelSimulator(const InforMapVorn& level) : map(&level), kind(&KindOf(level.MapType)) {
  for (size_t t = 0; t < level.listTowerFloor.size(); ++t) {
    towerFirstFloor.push_back(static_cast<int>(floors.size()));
    const auto& bodies = level.listTowerFloor[t].listTowerBody;
    for (size_t f = 0; f < bodies.size(); ++f) {
      Floor floor;
      floor.tower = static_cast<int>(t);
      floor.index = static_cast<int>(f);
      floor.record = &bodies[f];
      if (floor.record->IsBoss) {
        // Only the first record of a boss floor is spawned.
        if (!bodies[f].ListInforEntities.empty()) floor.entities.push_back(&bodies[f].ListInforEntities.front());
        bossFloor = static_cast<int>(floors.size());
      } else {
        for (const EntityDataVorn& e : bodies[f].ListInforEntities) floor.entities.push_back(&e);
      }
      floors.push_back(std::move(floor));
    }
  }
  towerFirstFloor.push_back(static_cast<int>(floors.size()));
}

LevelSimulator::State LevelSimulator::Start() const {
  State s;
  s.power = map->playerStartHp;
  const bool waitTheirTurn = kind->layout->TowersWaitTheirTurn();
  s.targets.assign(map->listTowerFloor.size(), 0);
  s.next.assign(floors.size(), 0);
  s.locked.assign(floors.size(), 0);
  for (size_t i = 0; i < floors.size(); ++i) {
    const Floor& f = floors[i];
    bool locked = f.record->IsLocked;
    if (f.record->IsBoss) {
      s.targets[static_cast<size_t>(f.tower)] += 1;  // a boss is one goal whatever its record says
    } else {
      // Where towers wait their turn, every tower after the first is locked until it is reached.
      if (waitTheirTurn && f.tower != 0) locked = true;
      for (const EntityDataVorn* e : f.entities) s.targets[static_cast<size_t>(f.tower)] += e->IsTarget ? 1 : 0;
    }
    s.locked[i] = locked ? 1 : 0;
  }
  Conclude(s);
  return s;
}

int LevelSimulator::FlatIndex(Drop drop) const {
  if (drop.first < 0 || drop.first + 1 >= static_cast<int>(towerFirstFloor.size())) return -1;
  const int first = towerFirstFloor[static_cast<size_t>(drop.first)];
  const int count = towerFirstFloor[static_cast<size_t>(drop.first) + 1] - first;
  if (drop.second < 0 || drop.second >= count) return -1;
  return first + drop.second;
}

bool LevelSimulator::Empty(const State& s, int floor) const {
  return s.next[static_cast<size_t>(floor)] >= floors[static_cast<size_t>(floor)].entities.size();
}

std::vector<LevelSimulator::Drop> LevelSimulator::LegalDrops(const State& s) const {
  std::vector<Drop> drops;
  if (s.outcome != Outcome::Playing) return drops;
  if (s.inputBlocked || s.won || s.currentTower < 0 || s.currentTower >= static_cast<int>(map->listTowerFloor.size()))
    return drops;
  const int first = towerFirstFloor[static_cast<size_t>(s.currentTower)];
  const int end = towerFirstFloor[static_cast<size_t>(s.currentTower) + 1];
  for (int f = first; f < end; ++f)
    if (!s.locked[static_cast<size_t>(f)] && !Empty(s, f)) drops.push_back({s.currentTower, f - first});
  return drops;
}

bool LevelSimulator::SetPower(State& s, int32_t value, const char* what, std::vector<std::string>* log) const {
  const int32_t stored = StoredPower(value);
  if (log && stored != s.power)
    Note(log, std::string("  ") + what + ": power " + std::to_string(s.power) + " -> " + std::to_string(stored));
  s.power = stored;
  return stored <= 0;
}

void LevelSimulator::Die(State& s, std::vector<std::string>* log) const {
  // The hero dies a second after his power reaches 0; a level won before then stays won.
  if (s.won) {
    Note(log, "  the hero's power is 0, but the level is already won");
    return;
  }
  s.outcome = Outcome::Lost;
  Note(log, "  the hero's power is 0: he dies");
}

void LevelSimulator::ReachGoal(State& s, std::vector<std::string>* log) const {
  // After the last goal nothing is counted any more: the level is decided.
  if (s.won) return;
  auto& left = s.targets[static_cast<size_t>(s.currentTower)];
  left -= 1;
  if (left > 0) return;
  Note(log, "  tower " + std::to_string(s.currentTower) + " complete");
  s.currentTower += 1;
  const int towers = static_cast<int>(map->listTowerFloor.size());
  if (s.currentTower >= towers) {
    s.won = true;
    Note(log, "  level won");
    return;
  }
  if (kind->layout->TowersWaitTheirTurn()) {
    for (int f = towerFirstFloor[static_cast<size_t>(s.currentTower)];
         f < towerFirstFloor[static_cast<size_t>(s.currentTower) + 1]; ++f)
      s.locked[static_cast<size_t>(f)] = 0;
  }
}

void LevelSimulator::BossSmash(State& s, std::vector<std::string>* log) const {
  s.inputBlocked = true;
  s.standing = -1;
  if (bossFloor < 0 || floors[static_cast<size_t>(bossFloor)].entities.empty()) {
    Note(log, "  the boss smash has no boss to hit");
    return;
  }
  const EntityDataVorn& boss = *floors[static_cast<size_t>(bossFloor)].entities.front();
  Note(log, "  boss smash on " + Describe(boss));
  const FightResult r = Fight(boss, s.power);
  if (SetPower(s, r.afterOperation, "boss's own operation", log) ||
      SetPower(s, r.afterFight, r.enemyDefeated ? "boss beaten" : "the boss wins", log)) {
    Die(s, log);
    return;
  }
  if (r.enemyDefeated) ReachGoal(s, log);
}

void LevelSimulator::Hit(State& s, const EntityDataVorn& e, bool& defeatedEnemy, bool& heroWaits,
                         std::vector<std::string>* log) const {
  Note(log, "  meets " + Describe(e));
  switch (RoleOf(e)) {
    case EntityRole::Fighter: {
      const FightResult r = Fight(e, s.power);
      // The beaten enemy's goal comes only at the end of the strike, a while after a death has been
      // decided: a power of 0 here is taken as the loss it may be.
      if (SetPower(s, r.afterOperation, "its own operation", log) ||
          SetPower(s, r.afterFight, r.enemyDefeated ? "beaten" : "the enemy wins", log)) {
        Die(s, log);
        return;
      }
      defeatedEnemy = r.enemyDefeated;
      return;
    }
    case EntityRole::PowerItem:
    case EntityRole::Princess: {
      // Their goal is reached at the touch, before a power of 0 kills: the last goal wins the level first.
      const bool princess = RoleOf(e) == EntityRole::Princess;
      const bool dying = SetPower(s, CalculatePlayerHp(e, s.power), princess ? "rescued" : "taken", log);
      if (princess || e.IsTarget) ReachGoal(s, log);
      if (dying) Die(s, log);
      return;
    }
    case EntityRole::Chest:
      s.coins += e.Value;
      ReachGoal(s, log);
      return;
    case EntityRole::Key: {
      // The key plays no action of the hero's: he stands and waits to be dragged again.
      heroWaits = true;
      if (e.IsTarget) ReachGoal(s, log);
      for (size_t f = 0; f < floors.size(); ++f) {
        if (floors[f].record->LockId != e.Special) continue;
        s.locked[f] = 0;
        Note(log, "  key opens tower " + std::to_string(floors[f].tower) + " floor " + std::to_string(floors[f].index));
        return;
      }
      Note(log, "  the key fits no floor");
      return;
    }
  }
}

LevelSimulator::State LevelSimulator::Apply(const State& in, Drop drop, std::vector<std::string>* log) const {
  State s = in;
  const int f = FlatIndex(drop);
  bool legal = f >= 0;
  if (legal) {
    legal = false;
    for (const Drop& d : LegalDrops(in)) legal = legal || d == drop;
  }
  if (!legal) return s;
  Note(log, "drop on tower " + std::to_string(drop.first) + " floor " + std::to_string(drop.second));
  const Floor& floor = floors[static_cast<size_t>(f)];
  auto& taken = s.next[static_cast<size_t>(f)];
  const size_t count = floor.entities.size();
  s.standing = f;

  if (floor.record->AttackAll) {
    // The hero slides through: everything is passed, nothing is hit, only chests pay.
    for (; taken < count; ++taken) {
      const EntityDataVorn& e = *floor.entities[taken];
      Note(log, "  slides past " + Describe(e));
      if (RoleOf(e) == EntityRole::Chest) s.coins += e.Value;
    }
    s.locked[static_cast<size_t>(f)] = 1;
    Conclude(s);
    return s;
  }

  for (;;) {
    const EntityDataVorn& e = *floor.entities[taken];
    ++taken;
    if (taken >= count) s.locked[static_cast<size_t>(f)] = 1;  // taking the last entity locks the floor

    const int towerAtHit = s.currentTower;
    bool defeated = false, waits = false;
    Hit(s, e, defeated, waits, log);
    if (s.outcome != Outcome::Playing) break;
    // The hero's action ends: a beaten enemy is passed and killed, which is always a goal.
    if (defeated) ReachGoal(s, log);
    const bool smash = kind->bossSmash && !s.won && s.currentTower != towerAtHit &&
                       s.currentTower == static_cast<int>(map->listTowerFloor.size()) - 1;
    const bool walksOn = !waits && taken < count && floor.entities[taken]->IsAutoAttack;
    if (smash) {
      if (walksOn) {
        // The smash would start while the hero still walks on by himself: which comes first is timing.
        s.outcome = Outcome::Uncertain;
        Note(log, "  the boss smash starts while the hero is still busy: timing decides");
        break;
      }
      BossSmash(s, log);
      break;
    }
    if (!walksOn) break;
  }
  Conclude(s);
  return s;
}

void LevelSimulator::Conclude(State& s) const {
  if (s.outcome != Outcome::Playing) return;
  if (s.won) {
    s.outcome = Outcome::Won;
    return;
  }
  if (LegalDrops(s).empty()) s.outcome = Outcome::Stuck;
}

std::string LevelSimulator::Key(const State& s) const {
  // The floor the hero stands on is left out: between drops it changes nothing that can still happen.
  std::string key;
  key.reserve(8 + s.targets.size() * 4 + s.next.size() * 2);
  auto put32 = [&key](int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) key.push_back(static_cast<char>((u >> (8 * i)) & 0xff));
  };
  put32(s.power);
  put32(s.currentTower);
  for (int32_t t : s.targets) put32(t);
  for (uint16_t n : s.next) {
    key.push_back(static_cast<char>(n & 0xff));
    key.push_back(static_cast<char>(n >> 8));
  }
  key.append(reinterpret_cast<const char*>(s.locked.data()), s.locked.size());
  return key;
}

namespace {
// What the search's tables hold, as their allocations report it.
struct Tally {
  size_t now = 0;
  size_t peak = 0;
};

// Counts every byte a container (and its keys) allocates into a shared tally.
template <class T>
struct CountingAllocator {
  using value_type = T;
  Tally* tally;
  explicit CountingAllocator(Tally* t) : tally(t) {}
  template <class U>
  CountingAllocator(const CountingAllocator<U>& other) : tally(other.tally) {}  // NOLINT: rebinding
  T* allocate(size_t n) {
    T* p = std::allocator<T>().allocate(n);
    tally->now += n * sizeof(T);
    tally->peak = std::max(tally->peak, tally->now);
    return p;
  }
  void deallocate(T* p, size_t n) {
    tally->now -= n * sizeof(T);
    std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  bool operator==(const CountingAllocator<U>& other) const {
    return tally == other.tally;
  }
};

using CountedKey = std::basic_string<char, std::char_traits<char>, CountingAllocator<char>>;

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
  size_t operator()(const CountedKey& k) const { return (*this)(std::string_view(k)); }
};
struct KeyEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return a == b; }
};
}  // namespace

LevelSimulator::Analysis LevelSimulator::Analyse(size_t stateLimit, size_t memoryCap) const {
  struct Best {
    int drops = NoWin;
    Drop first{-1, -1};
    int32_t finalPower = 0;
    int64_t coinsGained = 0;
  };
  using Entry = std::pair<const CountedKey, Best>;
  Tally tally;
  std::unordered_map<CountedKey, Best, KeyHash, KeyEqual, CountingAllocator<Entry>> memo(
      0, KeyHash{}, KeyEqual{}, CountingAllocator<Entry>(&tally));
  Analysis a;

  const State start = Start();
  // Each state on the path being searched holds its vectors, its key and its list of drops; they are not in
  // the table, but they are memory the search holds.
  const size_t keyBytes = Key(start).size();
  const size_t frameBytes = sizeof(State) + start.targets.size() * sizeof(int32_t) +
                            start.next.size() * sizeof(uint16_t) + start.locked.size() + keyBytes +
                            floors.size() * sizeof(Drop);
  // A new entry: its node (the pair, the next pointer and the cached hash, as the standard library lays it
  // out) and its key's own buffer when it is too long to sit inside the string.
  const size_t entryBytes = sizeof(Entry) + 2 * sizeof(void*) + (keyBytes >= sizeof(CountedKey) ? keyBytes + 1 : 0);
  size_t depth = 0;
  size_t peak = 0;
  auto fits = [&]() {
    size_t next = tally.now + entryBytes + (depth + 1) * frameBytes;
    // A rehash holds the old and the new buckets at once; the new count is the first prime of the library's
    // table past twice the old, which is a little more than twice.
    if (static_cast<float>(memo.size() + 1) > memo.max_load_factor() * static_cast<float>(memo.bucket_count()))
      next += (memo.bucket_count() * 5 / 2 + 16) * sizeof(void*);
    return next <= memoryCap;
  };

  // Every drop takes at least one entity off a floor, so the states form a graph without cycles and the
  // fewest drops to a win can be computed by memoised depth-first search.
  auto solve = [&](auto&& self, const State& s) -> Best {
    if (s.outcome == Outcome::Won) return Best{0, {-1, -1}, s.power, 0};
    if (s.outcome != Outcome::Playing || a.exhausted) return Best{};
    std::string key = Key(s);
    if (auto it = memo.find(std::string_view(key)); it != memo.end()) return it->second;
    if (memo.size() >= stateLimit) {
      a.exhausted = true;
      return Best{};
    }
    if (!fits()) {
      a.exhausted = true;
      a.memoryCapped = true;
      return Best{};
    }
    ++depth;
    peak = std::max(peak, tally.now + depth * frameBytes);
    Best best;
    for (const Drop& d : LegalDrops(s)) {
      const State child = Apply(s, d);
      const Best b = self(self, child);
      if (b.drops == NoWin) continue;
      if (b.drops + 1 < best.drops || (b.drops + 1 == best.drops && b.finalPower > best.finalPower))
        best = Best{b.drops + 1, d, b.finalPower, b.coinsGained + (child.coins - s.coins)};
    }
    --depth;
    if (!a.exhausted && !fits()) {
      a.exhausted = true;
      a.memoryCapped = true;
    }
    // A state found to fail after the search was cut short is not known to fail: it is not remembered.
    if (!a.exhausted) memo.emplace(CountedKey(key.begin(), key.end(), CountingAllocator<char>(&tally)), best);
    peak = std::max(peak, tally.now + depth * frameBytes);
    return best;
  };

  const std::vector<Drop> firsts = LegalDrops(start);
  a.firstDrops = static_cast<int>(firsts.size());
  for (const Drop& d : firsts) {
    const State child = Apply(start, d);
    if (solve(solve, child).drops == NoWin) ++a.losingFirstDrops;
  }
  const Best best = solve(solve, start);
  a.statesExplored = memo.size();
  a.peakBytes = std::max(peak, tally.peak);
  if (a.memoryCapped) {
    const std::string cap = memoryCap >= (size_t{1} << 20) ? std::to_string(memoryCap >> 20) + " MiB"
                                                           : std::to_string(memoryCap) + " bytes";
    Console::LogWarning("Level solver: memory cap of " + cap + " reached after " + std::to_string(a.statesExplored) +
                        " states; following a greedy line (the strongest beatable enemy or best item each turn)");
    memo.clear();
    a.losingFirstDrops = 0;
    a.shortest = GreedyLine();
    State s = start;
    for (const Drop& d : a.shortest) s = Apply(s, d);
    a.winnable = s.outcome == Outcome::Won;
    a.finalPower = s.power;
    a.coins = s.coins;
    return a;
  }
  if (a.exhausted || best.drops == NoWin) {
    a.winnable = false;
    a.losingFirstDrops = a.exhausted ? 0 : a.losingFirstDrops;
    return a;
  }
  a.winnable = true;
  a.finalPower = best.finalPower;
  a.coins = best.coinsGained;
  // Follow the remembered best first drops from the start.
  State s = start;
  while (s.outcome == Outcome::Playing) {
    auto it = memo.find(std::string_view(Key(s)));
    if (it == memo.end() || it->second.drops == NoWin) break;
    a.shortest.push_back(it->second.first);
    s = Apply(s, it->second.first);
  }
  return a;
}

std::vector<LevelSimulator::Drop> LevelSimulator::GreedyLine() const {
  std::vector<Drop> line;
  State s = Start();
  while (s.outcome == Outcome::Playing) {
    bool found = false;
    Drop pick{-1, -1};
    State picked;
    for (const Drop& d : LegalDrops(s)) {
      State child = Apply(s, d);
      if (child.outcome == Outcome::Won) {
        pick = d;
        picked = std::move(child);
        found = true;
        break;
      }
      if (child.outcome == Outcome::Lost || child.outcome == Outcome::Uncertain) continue;
      // Still playing beats stuck; then the stronger hero.
      const bool better = !found || (child.outcome == Outcome::Playing && picked.outcome != Outcome::Playing) ||
                          (child.outcome == picked.outcome && child.power > picked.power);
      if (better) {
        pick = d;
        picked = std::move(child);
        found = true;
      }
    }
    if (!found) break;
    line.push_back(pick);
    s = std::move(picked);
  }
  return line;
}

std::vector<LevelSimulator::Drop> LevelSimulator::Solve(const InforMapVorn& level) {
  LevelSimulator sim(level);
  Analysis a = sim.Analyse();
  if (!a.winnable) return {};
  return std::move(a.shortest);
}

std::vector<std::string> LevelSimulator::Validate(const InforMapVorn& level) {
  std::vector<std::string> faults;
  if (level.listTowerFloor.empty()) faults.push_back("the level has no towers");
  for (size_t t = 0; t < level.listTowerFloor.size(); ++t) {
    const auto& bodies = level.listTowerFloor[t].listTowerBody;
    const std::string tower = "tower " + std::to_string(t);
    if (bodies.empty()) faults.push_back(tower + " has no floors");
    for (size_t f = 0; f < bodies.size(); ++f) {
      const TowerBodyDataVorn& body = bodies[f];
      const std::string where = tower + " floor " + std::to_string(f);
      if (body.ListInforEntities.size() > static_cast<size_t>(EnemyFloorSlotCount))
        faults.push_back(where + " holds " + std::to_string(body.ListInforEntities.size()) + " entities; a floor has " +
                         std::to_string(EnemyFloorSlotCount) + " slots");
      if (body.IsBoss && body.ListInforEntities.empty()) faults.push_back(where + " is a boss floor without a boss");
      for (size_t i = 0; i < body.ListInforEntities.size(); ++i) {
        const EntityDataVorn& e = body.ListInforEntities[i];
        if (TemplateSlot(e) < 0)
          faults.push_back(where + " entity " + std::to_string(i) + ": template index " + std::to_string(e.Index) +
                           " names no template");
      }
    }
  }
  return faults;
}
