// levelgen: the authoring aid that drafted the shipped level database. Each level follows a recipe (its
// kind, size, the ideas it may use and how tight it is); the tool builds it along a planned winning order,
// so that the plan wins while other orders tend to lose, then checks it with the level simulator and keeps
// the first draft that is winnable and hard enough for its place in the curve. Boss powers are tuned to a
// share of the best power the hero can bring to the smash. The output is deterministic.
//
//   levelgen <out.json> [levels]
//
// The database in assets/data is authored content: designers edit it by hand after drafting.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/BattleRules.h"
#include "battle/LevelSimulator.h"
#include "platform/base/Random.h"
#include "progress/LevelData.h"

namespace {

// ---- the curve ---------------------------------------------------------------------------------------------

// The level at which each idea first appears; from then on it may appear anywhere.
struct Intro {
  static constexpr int Add = 4;
  static constexpr int Multiply = 6;
  static constexpr int Chest = 7;
  static constexpr int Divide = 11;
  static constexpr int Trap = 12;
  static constexpr int Key = 16;
  static constexpr int Sweep = 17;
  static constexpr int OwnOperation = 21;
  static constexpr int NonAuto = 22;
  static constexpr int Princess = 26;
  static constexpr int Weapon = 31;
  static constexpr int Energy = 36;
  static constexpr int Tape = 41;
};

enum class Idea { None, Add, Multiply, Chest, Divide, Trap, Key, Sweep, OwnOperation, NonAuto, Princess, Weapon };

MapType KindOfLevel(int level) {
  if (level % 5 == 0) return MapType::Boss;
  if (level <= 5) return MapType::Normal;
  const int group = (level - 1) / 5;
  switch ((level - 1) % 5) {
    case 1:
      return group % 2 == 1 ? MapType::Bonus : MapType::Normal;
    case 2:
      return MapType::Hard;
    case 3:
      return MapType::Vertical;
    default:
      return MapType::Normal;
  }
}

Idea FocusOf(int level) {
  switch (level) {
    case Intro::Add:
      return Idea::Add;
    case Intro::Multiply:
      return Idea::Multiply;
    case Intro::Chest:
      return Idea::Chest;
    case Intro::Divide:
      return Idea::Divide;
    case Intro::Trap:
      return Idea::Trap;
    case Intro::Key:
      return Idea::Key;
    case Intro::Sweep:
      return Idea::Sweep;
    case Intro::OwnOperation:
      return Idea::OwnOperation;
    case Intro::NonAuto:
      return Idea::NonAuto;
    case Intro::Princess:
      return Idea::Princess;
    case Intro::Weapon:
      return Idea::Weapon;
    default:
      return Idea::None;
  }
}

// Levels big enough to walk the progress strip through five or six towers.
bool IsGrandLevel(int level) { return level == 37 || level == 58 || level == 77 || level == 96 || level == 113; }

struct Recipe {
  int level = 1;
  MapType kind = MapType::Normal;
  Idea focus = Idea::None;
  int towers = 1;  // enemy towers before the boss tower
  int minFloors = 2, maxFloors = 3;
  int maxEntities = 1;   // per floor
  double tightness = 0;  // 0: enemies far below the hero, 1: just below
  int startPower = 10;
  bool Has(int intro) const { return level >= intro; }
};

Recipe RecipeFor(int level) {
  Recipe r;
  r.level = level;
  r.kind = KindOfLevel(level);
  r.focus = FocusOf(level);
  const double t = std::min(1.0, level / 90.0);
  r.tightness = t;
  r.startPower = 10 + level / 3 * 2;
  r.maxEntities = level < 4 ? 1 : level < 21 ? 2 : level < 61 ? 3 : 4;
  r.towers = level < 3 ? 1 : level < 21 ? 2 : level < 51 ? 2 + (level % 3 == 0) : 3 + (level % 4 == 0);
  r.minFloors = level < 21 ? 2 : 3;
  r.maxFloors = level < 11 ? 3 : level < 61 ? 4 : 5;
  switch (r.kind) {
    case MapType::Boss:
      r.towers = level < 20 ? 1 : level < 55 ? 2 : 3;
      r.minFloors += 1;
      r.maxFloors += 1;
      r.tightness = std::min(1.0, t + 0.1);
      break;
    case MapType::Hard:
      r.tightness = std::min(1.0, t + 0.3);
      r.maxFloors += 1;
      r.maxEntities = std::min(4, r.maxEntities + 1);
      break;
    case MapType::Bonus:
      r.tightness = t * 0.3;
      break;
    case MapType::Vertical:
      r.towers = level < 30 ? 3 : level < 70 ? 4 : 5;
      r.minFloors = 2;
      r.maxFloors = level < 40 ? 3 : 4;
      r.maxEntities = level < 60 ? 1 : 2;
      r.tightness = t * 0.8;
      break;
    default:
      break;
  }
  if (IsGrandLevel(level)) {
    r.towers = level < 80 ? 5 : 6;
    r.maxFloors = 3;
  }
  return r;
}

// ---- building along the plan -------------------------------------------------------------------------------

struct Draft {
  Random rng;
  const Recipe& r;
  int64_t power = 0;       // the hero's power at this point of the planned order
  int64_t towerStart = 0;  // his power when he reached the tower being built
  int keys = 0;
  bool princessPlaced = false;

  Draft(const Recipe& recipe, uint64_t seed) : rng(seed), r(recipe) {}

  int Pick(int lo, int hi) { return hi <= lo ? lo : rng.Range(lo, hi + 1); }
  double Chance() { return rng.NextDouble(); }

  // Round items to numbers a player reads at a glance.
  static int64_t Nice(int64_t v) {
    if (v >= 1000) return v / 50 * 50;
    if (v >= 100) return v / 10 * 10;
    if (v >= 20) return v / 5 * 5;
    return std::max<int64_t>(v, 1);
  }

  EntityDataVorn Enemy(int64_t value) {
    EntityDataVorn e;
    e.Type = EntityType::Enemy;
    e.InfluenceType = InfluenceType::None;
    // Early levels meet the greenskins, later ones the undead as well.
    const int family = r.level < 14 ? 0 : Pick(0, 1);
    const int rank = value < power / 2 ? 0 : value < power * 4 / 5 ? 1 : 2;
    e.Index = family * 3 + rank;
    if (r.Has(Intro::Weapon) && e.Index == 0 && Chance() < 0.5) e.IsWeapon = true;
    e.Value = static_cast<int32_t>(value);
    e.Name = std::string(EnemyTemplateName(static_cast<EnemyTemplate>(e.Index)));
    return e;
  }

  EntityDataVorn Item(ItemTemplate t, InfluenceType op, int64_t value) {
    EntityDataVorn e;
    e.Type = EntityType::Item;
    e.Index = static_cast<int32_t>(t);
    e.InfluenceType = op;
    e.Value = static_cast<int32_t>(value);
    e.Name = std::string(ItemTemplateName(t));
    return e;
  }

  // Most enemies are small fry; a gate is stronger than the hero was when he reached this tower, so
  // meeting it before the hero has grown loses. Gates keep the power growing steadily rather than
  // exponentially: they are just above the tower's starting power, not just below the current one.
  EntityDataVorn NextEnemy() {
    const bool gate = power > towerStart + 1 && Chance() < 0.35 + 0.3 * r.tightness;
    int64_t a, b;
    if (gate) {
      a = towerStart + 1 + static_cast<int64_t>(static_cast<double>(power - towerStart) * 0.2 * r.tightness);
      b = std::min<int64_t>(power - 1,
                            towerStart + 1 + (power - towerStart) * (5 + static_cast<int64_t>(4 * r.tightness)) / 10);
    } else {
      a = std::min<int64_t>(std::max<int64_t>(2, power / 12), std::max<int64_t>(1, power - 1));
      b = std::max<int64_t>(a, std::min<int64_t>(power - 1, power / 4));
    }
    b = std::max(a, b);
    const int64_t v = a + static_cast<int64_t>(rng.NextDouble() * static_cast<double>(b - a + 1));
    EntityDataVorn e = Enemy(std::clamp<int64_t>(v, 1, std::max<int64_t>(1, power - 1)));
    power += e.Value;
    return e;
  }

  EntityDataVorn AddItem() {
    const int64_t v = Nice(static_cast<int64_t>(power * (0.1 + 0.3 * Chance())));
    ItemTemplate look = Chance() < 0.5 ? ItemTemplate::PotionItem : ItemTemplate::CrystalItem;
    if (r.Has(Intro::Energy) && Chance() < 0.25) look = ItemTemplate::EnergyItem;
    if (r.Has(Intro::Tape) && Chance() < 0.2) look = ItemTemplate::TapeItem;
    power += v;
    return Item(look, InfluenceType::Add, v);
  }

  EntityDataVorn MultiplyItem() {
    const int k = r.level >= 40 && Chance() < 0.3 ? 3 : 2;
    power *= k;
    return Item(Chance() < 0.5 ? ItemTemplate::CrystalItem : ItemTemplate::PotionItem, InfluenceType::Multiple, k);
  }

  EntityDataVorn DivideItem() {
    const int k = r.level >= 45 && Chance() < 0.3 ? 3 : 2;
    power = std::max<int64_t>(1, power / k);
    return Item(ItemTemplate::PotionItem, InfluenceType::Divive, k);
  }

  EntityDataVorn Chest() {
    EntityDataVorn e = Item(ItemTemplate::Chest, InfluenceType::None, Pick(4, 16) * 5);
    return e;
  }

  EntityDataVorn Weapon() {
    const int64_t v = Nice(static_cast<int64_t>(power * (0.2 + 0.3 * Chance())));
    power += v;
    return Item(Chance() < 0.6 ? ItemTemplate::WeaponItem : ItemTemplate::SwordItem, InfluenceType::Add, v);
  }

  EntityDataVorn Princess() {
    princessPlaced = true;
    return Item(ItemTemplate::Princess, InfluenceType::None, 0);
  }

  // An enemy carrying an operation of its own: applied to the hero first, then the fight.
  EntityDataVorn OwnOperationEnemy() {
    const double roll = Chance();
    EntityDataVorn e;
    if (roll < 0.4 && power >= 10) {
      // Costs its power first, then gives it back: needs more than twice its power.
      const int64_t v = std::max<int64_t>(1, static_cast<int64_t>(power * (0.3 + 0.15 * r.tightness)));
      e = Enemy(std::min(v, (power - 1) / 2));
      e.InfluenceType = InfluenceType::Subtract;
    } else if (roll < 0.7) {
      e = Enemy(2);
      e.InfluenceType = InfluenceType::Multiple;
      power = power * 2 + 2;
      e.Index = 2;
      e.Name = "TrollChief";
      return e;
    } else if (power >= 12) {
      e = Enemy(2);
      e.InfluenceType = InfluenceType::Divive;
      power = power / 2 + 2;
      e.Index = 5;
      e.Name = "BoneMage";
      return e;
    } else {
      const int64_t v = std::max<int64_t>(1, power / 3);
      e = Enemy(v);
      e.InfluenceType = InfluenceType::Add;
      power += 2 * v;
      return e;
    }
    return e;
  }

  // One entity on the plan, drawn from the ideas this level may use; the focus idea comes often.
  EntityDataVorn Step(bool trapFits, std::vector<EntityDataVorn>& floor) {
    struct Option {
      Idea idea;
      double weight;
    };
    std::vector<Option> options{{Idea::None, 5.0}};
    auto offer = [&](Idea idea, int intro, double weight) {
      if (!r.Has(intro)) return;
      options.push_back({idea, r.focus == idea ? weight * 4 : weight});
    };
    offer(Idea::Add, Intro::Add, 1.6);
    if (power < 200'000) offer(Idea::Multiply, Intro::Multiply, 0.5);
    offer(Idea::Chest, Intro::Chest, r.kind == MapType::Bonus ? 2.0 : 0.4);
    if (power >= 8) offer(Idea::Divide, Intro::Divide, 0.5);
    if (trapFits) offer(Idea::Trap, Intro::Trap, 0.5);
    if (power < 200'000) offer(Idea::OwnOperation, Intro::OwnOperation, 0.6);
    offer(Idea::Weapon, Intro::Weapon, 0.4);
    double total = 0;
    for (const Option& o : options) total += o.weight;
    double roll = Chance() * total;
    Idea idea = Idea::None;
    for (const Option& o : options) {
      roll -= o.weight;
      if (roll <= 0) {
        idea = o.idea;
        break;
      }
    }
    switch (idea) {
      case Idea::Add:
        return AddItem();
      case Idea::Multiply:
        return MultiplyItem();
      case Idea::Chest:
        return Chest();
      case Idea::Divide:
        return DivideItem();
      case Idea::Trap: {
        // A trap guards a reward on the same floor: the hero pays to reach it. It is no goal of its own.
        const int64_t cost = std::max<int64_t>(1, static_cast<int64_t>(power * (0.25 + 0.2 * Chance())));
        EntityDataVorn trap = Item(ItemTemplate::ElectricBox, InfluenceType::Subtract, std::min(cost, power - 1));
        trap.IsTarget = false;
        power -= trap.Value;
        floor.push_back(trap);
        return Chance() < 0.5 && power < 200'000 ? MultiplyItem() : AddItem();
      }
      case Idea::OwnOperation:
        return OwnOperationEnemy();
      case Idea::Weapon:
        return Weapon();
      default:
        return NextEnemy();
    }
  }
};

struct Segment {
  int floor;
  int count;    // entities the hero takes in one go
  bool second;  // the half of a floor the hero comes back for
};

// One enemy tower built along a random planned order of its floors.
TowerFloorDataVorn BuildTower(Draft& d, int towerIndex, bool lastTower, bool vertical) {
  const Recipe& r = d.r;
  d.towerStart = d.power;
  const int n = d.Pick(r.minFloors, r.maxFloors);
  const int capacity = vertical ? r.maxEntities : EnemyFloorSlotCount;
  std::vector<int> counts(static_cast<size_t>(n));
  for (int& c : counts) c = d.Pick(1, r.maxEntities);

  // The planned order: floors in random order; a floor with a non-auto entity is taken in two halves, the
  // second one later, so that the player has to come back for it.
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  for (int i = n - 1; i > 0; --i) std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(d.Pick(0, i))]);
  std::vector<Segment> plan;
  std::vector<Segment> halves;
  for (int f : order) {
    const int c = counts[static_cast<size_t>(f)];
    const bool split = r.Has(Intro::NonAuto) && c >= 2 && d.Chance() < (r.focus == Idea::NonAuto ? 0.8 : 0.3);
    if (!split) {
      plan.push_back({f, c, false});
      continue;
    }
    const int k = d.Pick(1, c - 1);
    plan.push_back({f, k, false});
    halves.push_back({f, c - k, true});
  }
  for (const Segment& h : halves) {
    size_t first = 0;
    while (plan[first].floor != h.floor) ++first;
    const int lo = static_cast<int>(std::min(first + 2, plan.size()));
    const size_t at = static_cast<size_t>(d.Pick(lo, static_cast<int>(plan.size())));
    plan.insert(plan.begin() + static_cast<long>(at), h);
  }

  std::vector<std::vector<EntityDataVorn>> floors(static_cast<size_t>(n));
  std::vector<int> placed(static_cast<size_t>(n), 0);  // planned entities placed so far per floor
  for (const Segment& s : plan) {
    auto& floor = floors[static_cast<size_t>(s.floor)];
    for (int k = 0; k < s.count; ++k) {
      const size_t before = floor.size();
      const int plannedLeft = counts[static_cast<size_t>(s.floor)] - placed[static_cast<size_t>(s.floor)];
      const bool trapFits = static_cast<int>(floor.size()) + plannedLeft + 1 <= capacity;
      EntityDataVorn e = d.Step(trapFits, floor);
      floor.push_back(e);
      ++placed[static_cast<size_t>(s.floor)];
      if (k == 0 && s.second) floor[before].IsAutoAttack = false;
    }
  }

  TowerFloorDataVorn tower;
  for (int f = 0; f < n; ++f) {
    TowerBodyDataVorn body;
    body.ListInforEntities = floors[static_cast<size_t>(f)];
    tower.listTowerBody.push_back(std::move(body));
  }

  // A key on a floor planned early opens a chained floor planned later.
  const bool wantKey = !vertical && r.Has(Intro::Key) && n >= 2 &&
                       d.Chance() < (r.focus == Idea::Key      ? 1.0
                                     : r.kind == MapType::Hard ? 0.5
                                                               : 0.3);
  if (wantKey) {
    // The chained floor is the one whose first half comes last; the key goes at the end of a floor the
    // plan has finished before that.
    std::vector<int> firstAt(static_cast<size_t>(n), -1), lastAt(static_cast<size_t>(n), -1);
    for (size_t i = 0; i < plan.size(); ++i) {
      const auto f = static_cast<size_t>(plan[i].floor);
      if (firstAt[f] < 0) firstAt[f] = static_cast<int>(i);
      lastAt[f] = static_cast<int>(i);
    }
    int lockFloor = 0;
    for (int f = 0; f < n; ++f)
      if (firstAt[static_cast<size_t>(f)] > firstAt[static_cast<size_t>(lockFloor)]) lockFloor = f;
    std::vector<int> keyFloors;
    for (int f = 0; f < n; ++f)
      if (f != lockFloor && lastAt[static_cast<size_t>(f)] < firstAt[static_cast<size_t>(lockFloor)] &&
          static_cast<int>(tower.listTowerBody[static_cast<size_t>(f)].ListInforEntities.size()) < EnemyFloorSlotCount)
        keyFloors.push_back(f);
    if (!keyFloors.empty()) {
      const int keyFloor = keyFloors[static_cast<size_t>(d.Pick(0, static_cast<int>(keyFloors.size()) - 1))];
      const std::string lockId = "lock" + std::to_string(towerIndex) + "_" + std::to_string(d.keys++);
      auto& lockBody = tower.listTowerBody[static_cast<size_t>(lockFloor)];
      lockBody.IsLocked = true;
      lockBody.LockId = lockId;
      EntityDataVorn key = d.Item(ItemTemplate::Key, InfluenceType::None, 0);
      key.IsTarget = false;
      key.Special = lockId;
      tower.listTowerBody[static_cast<size_t>(keyFloor)].ListInforEntities.push_back(key);
    }
  }

  // The princess waits on the last tower of the level.
  if (lastTower && r.Has(Intro::Princess) && !d.princessPlaced &&
      d.Chance() < (r.focus == Idea::Princess ? 1.0 : 0.35)) {
    for (auto& body : tower.listTowerBody) {
      if (body.IsLocked || static_cast<int>(body.ListInforEntities.size()) >= capacity) continue;
      body.ListInforEntities.push_back(d.Princess());
      break;
    }
  }

  // A sweep floor: giants to slide past and chests to collect on the way.
  const bool wantSweep = !vertical && r.Has(Intro::Sweep) &&
                         d.Chance() < (r.focus == Idea::Sweep     ? 1.0
                                       : r.kind == MapType::Bonus ? 0.7
                                                                  : 0.15);
  if (wantSweep && n < r.maxFloors + 1) {
    TowerBodyDataVorn sweep;
    sweep.AttackAll = true;
    const int count = d.Pick(2, 3);
    for (int k = 0; k < count; ++k) {
      EntityDataVorn e = k % 2 == 0 ? d.Chest() : d.Enemy(Draft::Nice(d.power * d.Pick(2, 4)));
      e.IsTarget = false;
      sweep.ListInforEntities.push_back(e);
    }
    const int at = d.Pick(0, n);
    tower.listTowerBody.insert(tower.listTowerBody.begin() + at, sweep);
    // Floors above moved up by one: the key's target keeps its LockId, so nothing else changes.
  }
  return tower;
}

InforMapVorn BuildLevel(const Recipe& r, uint64_t seed) {
  Draft d(r, seed);
  InforMapVorn level;
  level.MapType = r.kind;
  level.playerStartHp = r.startPower + d.Pick(0, 3);
  d.power = level.playerStartHp;
  const bool vertical = r.kind == MapType::Vertical;
  for (int t = 0; t < r.towers; ++t)
    level.listTowerFloor.push_back(BuildTower(d, t, t == r.towers - 1 && r.kind != MapType::Boss, vertical));
  if (r.kind == MapType::Boss) {
    TowerBodyDataVorn body;
    body.IsBoss = true;
    EntityDataVorn boss;
    boss.Type = EntityType::Boss;
    const bool vozor = (r.level / 5) % 2 == 1;
    boss.Index = static_cast<int32_t>(vozor ? ItemTemplate::BossWarlockVozor : ItemTemplate::BossZazerAzizi);
    boss.Name = vozor ? "Warlock Vozor" : "Zazer Azizi";
    boss.InfluenceType = InfluenceType::None;
    boss.Value = 1;
    body.ListInforEntities.push_back(boss);
    TowerFloorDataVorn tower;
    tower.listTowerBody.push_back(body);
    level.listTowerFloor.push_back(tower);
  }
  return level;
}

// The boss's power: a share of the strongest hero that can reach the smash, rising through the game.
bool TuneBoss(InforMapVorn& level, int number) {
  EntityDataVorn& boss = level.listTowerFloor.back().listTowerBody.front().ListInforEntities.front();
  auto winnable = [&](int32_t v) {
    boss.Value = v;
    return LevelSimulator(level).Analyse(400'000).winnable;
  };
  if (!winnable(0)) return false;
  int64_t lo = 0, hi = 2'000'000'000;
  while (lo < hi) {
    const int64_t mid = (lo + hi + 1) / 2;
    if (winnable(static_cast<int32_t>(mid)))
      lo = mid;
    else
      hi = mid - 1;
  }
  const double share = std::min(0.95, 0.55 + number * 0.004);
  boss.Value = static_cast<int32_t>(std::max<int64_t>(1, static_cast<int64_t>(static_cast<double>(lo) * share)));
  return true;
}

// How often the level uses an idea, so that a level that introduces one really shows it.
int Uses(const InforMapVorn& level, Idea idea) {
  int n = 0;
  for (const auto& t : level.listTowerFloor)
    for (const auto& b : t.listTowerBody) {
      if (idea == Idea::Key && b.IsLocked) ++n;
      if (idea == Idea::Sweep && b.AttackAll) ++n;
      for (const auto& e : b.ListInforEntities) {
        const bool item = e.Type != EntityType::Enemy;
        const auto slot = static_cast<ItemTemplate>(TemplateSlot(e));
        switch (idea) {
          case Idea::Add:
            n += item && RoleOf(e) == EntityRole::PowerItem && e.InfluenceType == InfluenceType::Add;
            break;
          case Idea::Multiply:
            n += item && e.InfluenceType == InfluenceType::Multiple;
            break;
          case Idea::Divide:
            n += item && e.InfluenceType == InfluenceType::Divive;
            break;
          case Idea::Chest:
            n += item && slot == ItemTemplate::Chest;
            break;
          case Idea::Trap:
            n += item && slot == ItemTemplate::ElectricBox;
            break;
          case Idea::OwnOperation:
            n += !item && e.InfluenceType != InfluenceType::None;
            break;
          case Idea::NonAuto:
            n += !e.IsAutoAttack;
            break;
          case Idea::Princess:
            n += item && slot == ItemTemplate::Princess;
            break;
          case Idea::Weapon:
            n += item && (slot == ItemTemplate::WeaponItem || slot == ItemTemplate::SwordItem);
            break;
          default:
            break;
        }
      }
    }
  return n;
}

struct Verdict {
  bool accepted = false;
  double score = -1;  // how well a draft fits, to keep the best when none is accepted
};

Verdict Judge(const InforMapVorn& level, const Recipe& r) {
  Verdict v;
  if (!LevelSimulator::Validate(level).empty()) return v;
  const LevelSimulator::Analysis a = LevelSimulator(level).Analyse(400'000);
  if (!a.winnable || a.exhausted || a.statesExplored > 50'000 || a.finalPower > 20'000'000) return v;
  const int focusUses = Uses(level, r.focus);
  if (r.focus != Idea::None && focusUses < (r.focus == Idea::Princess || r.focus == Idea::Sweep ? 1 : 2)) return v;
  const double losing = a.firstDrops > 0 ? static_cast<double>(a.losingFirstDrops) / a.firstDrops : 0;
  v.score = losing + (a.firstDrops > 1 ? 0.1 : 0);
  double want = 0;
  if (r.level >= 2 && r.kind != MapType::Bonus) want = 0.01;
  if (r.level >= 13 && r.kind == MapType::Hard) want = 0.5;
  if (r.level >= 40 && r.kind == MapType::Normal) want = 0.3;
  v.accepted = losing >= want && (a.firstDrops >= 2 || r.level <= 1);
  return v;
}

InforMapVorn HandMade(int number) {
  auto enemy = [](int index, int value) {
    EntityDataVorn e;
    e.Type = EntityType::Enemy;
    e.Index = index;
    e.InfluenceType = InfluenceType::None;
    e.Value = value;
    e.Name = std::string(EnemyTemplateName(static_cast<EnemyTemplate>(index)));
    return e;
  };
  auto floor = [](EntityDataVorn e) {
    TowerBodyDataVorn b;
    b.ListInforEntities.push_back(e);
    return b;
  };
  InforMapVorn level;
  level.MapType = MapType::Normal;
  TowerFloorDataVorn t0;
  if (number == 1) {
    // Any drop wins: the level only teaches the drag.
    level.playerStartHp = 10;
    t0.listTowerBody = {floor(enemy(0, 4)), floor(enemy(0, 7))};
  } else {
    // The strong ones first lose: the weak one first, and the hero grows enough for the others.
    level.playerStartHp = 10;
    t0.listTowerBody = {floor(enemy(1, 15)), floor(enemy(0, 6)), floor(enemy(1, 25))};
  }
  level.listTowerFloor.push_back(t0);
  return level;
}

// ---- writing -----------------------------------------------------------------------------------------------

// One entity per line, so the file reads as towers, floors and what stands on them.
std::string Write(const MapTowersVorn& db) {
  std::string out = "{\n  \"listInforMap\": [\n";
  for (size_t l = 0; l < db.listInforMap.size(); ++l) {
    const InforMapVorn& level = db.listInforMap[l];
    out += "    {\n      \"playerStartHp\": " + std::to_string(level.playerStartHp) +
           ",\n      \"MapType\": " + std::to_string(static_cast<int>(level.MapType)) +
           ",\n      \"listTowerFloor\": [\n";
    for (size_t t = 0; t < level.listTowerFloor.size(); ++t) {
      out += "        {\"listTowerBody\": [\n";
      const auto& bodies = level.listTowerFloor[t].listTowerBody;
      for (size_t f = 0; f < bodies.size(); ++f) {
        nlohmann::json head = ToJson(bodies[f]);
        head.erase("ListInforEntities");
        std::string fields = head.dump();
        fields = fields.substr(1, fields.size() - 2);
        out += "          {" + fields + (fields.empty() ? "" : ", ") + "\"ListInforEntities\": [\n";
        const auto& es = bodies[f].ListInforEntities;
        for (size_t e = 0; e < es.size(); ++e)
          out += "            " + ToJson(es[e]).dump() + (e + 1 < es.size() ? ",\n" : "\n");
        out += std::string("          ]}") + (f + 1 < bodies.size() ? ",\n" : "\n");
      }
      out += std::string("        ]}") + (t + 1 < level.listTowerFloor.size() ? ",\n" : "\n");
    }
    out += std::string("      ]\n    }") + (l + 1 < db.listInforMap.size() ? ",\n" : "\n");
  }
  out += "  ]\n}\n";
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: levelgen <out.json> [levels]\n");
    return 2;
  }
  const int count = argc > 2 ? std::atoi(argv[2]) : 120;
  MapTowersVorn db;
  for (int number = 1; number <= count; ++number) {
    if (number <= 2) {
      db.listInforMap.push_back(HandMade(number));
      continue;
    }
    const Recipe r = RecipeFor(number);
    InforMapVorn best;
    double bestScore = -2;
    bool accepted = false;
    for (int attempt = 0; attempt < 300 && !accepted; ++attempt) {
      InforMapVorn level = BuildLevel(r, static_cast<uint64_t>(number) * 1000 + static_cast<uint64_t>(attempt));
      if (r.kind == MapType::Boss && !TuneBoss(level, number)) continue;
      const Verdict v = Judge(level, r);
      if (v.score > bestScore) {
        bestScore = v.score;
        best = level;
      }
      accepted = v.accepted;
    }
    if (!accepted)
      std::fprintf(stderr, "level %d: no draft met the curve; keeping the best (%.2f)\n", number, bestScore);
    std::fprintf(stderr, "level %d drafted\n", number);
    if (bestScore < 0) {
      std::fprintf(stderr, "level %d: no winnable draft\n", number);
      return 1;
    }
    db.listInforMap.push_back(best);
  }
  std::ofstream out(argv[1]);
  out << Write(db);
  return out ? 0 : 1;
}
