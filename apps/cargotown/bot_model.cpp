/*
 * Estimates what each possible purchase would do to throughput. The player's levels are read into
 * a snapshot, a copy of it is raised by one level and rated again, and the change in the objective
 * becomes the candidate's gain. Simulated levels live only in these copies, while PlanPress and
 * LevelOf work from the live game state. The snapshot reads the global player and game data, so a
 * location with its shop and main controller must be loaded before rates or candidates are asked
 * for.
 */
#include "apps/cargotown/bot_model.h"

#include <algorithm>
#include <cmath>

#include "game/location/main_controller.h"
#include "game/production/factory.h"
#include "game/production/house.h"
#include "game/production/level.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/progression/upgrade_prices.h"

namespace driver {

namespace {

using game::Department;

// Weight of production over money once the city is built: only the goal counts then.
constexpr double kProductionWeight = 1e12;

// Fewer than two points give a length of 0.
double PathLength(const std::vector<engine::Vec3>& points) {
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        engine::Vec3 d = points[i] - points[i - 1];
        length += std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    }
    return length;
}

double RoadLength(const engine::Node* road) {
    std::vector<engine::Vec3> points;
    game::AppendRoadPoints(points, road);
    return PathLength(points);
}

// The levels the model reads; a candidate is one level more in a copy.
struct FactoryLevels {
    const game::Factory* factory = nullptr;
    bool owned = false;
    int level = 0;
    int manager = 1;
    double roundTrip = 0;  // world units from the garage to the office and back
};

// Copied by value for each trial purchase, so raising a copy leaves the base untouched; only the
// factory pointers are shared. `levels` is indexed by the integer value of Department.
struct Snapshot {
    std::vector<FactoryLevels> factories;
    game::DepartmentLevels levels{};
    int shopManager = 1;
    double officeTrip = 0;
    double basicPrice = 0;
    bool production = false;
};

// Without a target house the upper roads alone are measured. With one, the road and the house's
// own path go into a single point list, so the gap between the end of one and the start of the
// other counts as driven distance too.
double OfficeTrip(const game::Shop& shop) {
    const game::House* house = shop.TargetHouse();
    if (!house) return RoadLength(shop.pathForwardUp) + RoadLength(shop.pathBackUp);
    bool upper = house->node().WorldPosition().x > game::Shop::kUpperRoadMinX;
    std::vector<engine::Vec3> forward, back;
    game::AppendRoadPoints(forward, upper ? shop.pathForwardUp : shop.pathForwardDown);
    game::AppendRoadPoints(forward, house->pathEntrance);
    game::AppendRoadPoints(back, house->pathExit);
    game::AppendRoadPoints(back, upper ? shop.pathBackUp : shop.pathBackDown);
    return PathLength(forward) + PathLength(back);
}

Snapshot TakeSnapshot() {
    const game::PlayerData& player = *game::PlayerData::playerData;
    Snapshot s;
    for (const game::Factory* f : game::GameData::gameData->factories) {
        FactoryLevels levels;
        levels.factory = f;
        levels.owned = player.OwnsFactory(f->factoryID);
        levels.level = player.FactoryLevel(f->factoryID);
        levels.manager = player.ManagerLevel(f->factoryID);
        // The two roads are measured separately, so a gap between the end of one and the start of
        // the other adds nothing.
        levels.roundTrip = RoadLength(f->pathForward) + RoadLength(f->pathBack);
        s.factories.push_back(levels);
    }
    for (Department d : game::kDepartments)
        s.levels[static_cast<int>(d)] = game::DepartmentLevel(player, d);
    s.shopManager = player.shopManagerLevel;
    s.officeTrip = OfficeTrip(*player.shop);
    s.basicPrice = player.shop->basicPrice;
    s.production = !player.mainController->isConstruction;
    return s;
}

// Counts the thresholds reached, and relies on them being in ascending order because it stops at
// the first one above the level. With thresholds 1, 10 and 25, level 12 would give 2 trucks.
int TruckCount(int level) {
    int count = 0;
    for (int threshold : game::GameData::gameData->factoryNewTruckLevels) {
        if (threshold > level) break;
        ++count;
    }
    return count;
}

float StockCapacity(const Snapshot& s) {
    return game::StockCapacityAt(s.levels[static_cast<size_t>(Department::stock)]);
}

// Packages per second of one factory: its gauge, or its trucks' round trips, whichever is
// slower. Goods beyond the stock's room are lost at the office, so a load counts at most
// as much as the stock holds.
double FactoryRate(const FactoryLevels& f, double stockCapacity) {
    // An unowned factory rates 0, so the gain of buying one is whatever its full rate adds to the
    // objective.
    if (!f.owned) return 0;
    const game::Factory& base = *f.factory;
    auto l = static_cast<float>(f.level);
    // Manager level 1 is neutral: the exponent is 0 and the factor 1. Level 3 gives 1.2 * 1.2 =
    // 1.44.
    double manager = std::pow(1.2f, static_cast<float>(f.manager - 1));
    double fill = base.basicProductionSpeed * std::pow(1.04f, l) * manager;
    double load = base.basicCapacity * std::pow(1.1f, l) * manager;
    double speed = base.basicSpeed * std::pow(1.014f, l);
    // The manager's factor is in both the load and the unloading speed, so it cancels out of this
    // time. Levels do lengthen it, since the load grows by 1.1 per level and the unloading speed
    // by only 1.04.
    double unload = load / (base.basicUnloadingSpeed * std::pow(1.04f, l) * manager);
    int trucks = TruckCount(f.level);
    if (trucks == 0) return 0;
    double cycle = 1.0 / fill + f.roundTrip / speed + unload;
    // Example: fill 0.5 per second, 4 s of driving and 2 s of unloading make a cycle of 2 + 4 + 2
    // = 8 s. Two trucks then manage 0.25 loads per second; from four trucks on the gauge's 0.5 is
    // the limit and another truck adds nothing.
    double loads = std::min(fill, trucks / cycle);
    double kept = base.isProduction ? load : std::min(load, stockCapacity);
    return kept * loads;
}

// Production factories count towards `production` only and never feed the office. `bestFactory`
// keeps its initial value when no other factory has a positive rate, and the first one listed wins
// a tie.
ChainRates Rates(const Snapshot& s) {
    ChainRates r;
    double stock = StockCapacity(s);
    double best = 0;
    for (const FactoryLevels& f : s.factories) {
        double rate = FactoryRate(f, stock);
        if (f.factory->isProduction) {
            r.production += rate;
            continue;
        }
        r.intake += rate;
        if (rate > best) {
            best = rate;
            r.bestFactory = f.factory->factoryID;
        }
    }
    game::OfficeValues office =
        game::OfficeValuesAt(s.levels, s.shopManager, static_cast<float>(s.basicPrice));
    double capacity = office.truckCapacity;
    double fill = office.productionSpeed;
    double unload = office.unloadingSpeed;
    double speed = office.trucksSpeed;
    double price = office.price;
    double trucks = s.levels[static_cast<size_t>(Department::trucks)];
    double cycle = 1.0 / fill + s.officeTrip / speed + capacity / unload;
    // The office loads a truck only once the stock holds a whole truckload.
    r.officeMax = capacity > stock ? 0 : capacity * std::min(fill, trucks / cycle);
    r.officeBound = r.officeMax < r.intake ? 1 : 0;
    // The slower side sets the income. With intake 12, officeMax 9 and price 2 it is 18, and a
    // further factory level alone gains nothing until the office catches up.
    r.income = price * std::min(r.intake, r.officeMax);
    return r;
}

double Objective(const Snapshot& s) {
    ChainRates r = Rates(s);
    return s.production ? r.production * kProductionWeight + r.income : r.income;
}

// Once the city is built this compares production alone, because Objective still rises with
// income. A candidate can therefore have a positive gain and yet not advance the phase.
bool Advances(const Snapshot& now, const Snapshot& next) {
    if (!now.production) return Objective(next) > Objective(now);
    return Rates(next).production > Rates(now).production;
}

const char* DepartmentButton(Department d) {
    switch (d) {
        case Department::wrapping:
            return "shopPanel.wrappingBtn";
        case Department::trucks:
            return "shopPanel.trucksBtn";
        case Department::stock:
            return "shopPanel.stockBtn";
        case Department::loader:
            return "shopPanel.loaderBtn";
        case Department::workers:
            return "shopPanel.workersBtn";
        case Department::truckEngine:
            return "shopPanel.engineBtn";
        case Department::vacuum:
            return "shopPanel.vacuumBtn";
    }
    return "";
}

// One more level of `c` (or the factory bought), in the snapshot.
void Raise(Snapshot& s, const BotCandidate& c) {
    // A department index of zero or more marks an office candidate; otherwise the factory pointer
    // identifies the target. Buying a factory only sets `owned` and leaves its level as it was.
    if (c.department >= 0) {
        s.levels[static_cast<size_t>(c.department)] += 1;
        return;
    }
    for (FactoryLevels& f : s.factories) {
        if (f.factory != c.factory) continue;
        if (f.owned)
            f.level += 1;
        else
            f.owned = true;
    }
}

BotCandidate FactoryCandidate(const FactoryLevels& f, float pm) {
    std::string id = std::to_string(f.factory->factoryID);
    BotCandidate c;
    c.factory = f.factory;
    // `buyAmountSwitch` stays empty here, which is how the bot tells a purchase on the map from
    // levels bought on a panel. The price multiplier is not applied to the buy price.
    if (!f.owned) {
        c.name = c.upgrade = "buy factory " + id;
        c.press = "click factory:" + id + "/BuyBtn";
        c.price = f.factory->buyPrice;
        return c;
    }
    c.name = "factory " + id + " level " + std::to_string(f.level + 1);
    // `name` changes with every level, while `upgrade` stays the same so that successive levels of
    // one factory can be recognised as one run.
    c.upgrade = "factory " + id;
    c.open = "tap factory:" + id;
    c.press = "click factoryPanel.factoryUpgradeBtn";
    c.buyAmountSwitch = "click factoryPanel.buyAmountBtn";
    c.price = game::FactoryUpgradePrice(f.factory->basicUpgradePrice, f.level, pm);
    return c;
}

BotCandidate DepartmentCandidate(Department d, int level, float pm) {
    const game::DepartmentRule& rule = game::RuleOf(d);
    BotCandidate c;
    c.department = static_cast<int>(d);
    c.upgrade = std::string("office ") + rule.upgradeName;
    // The number shown is counted from the rule's first level: at level 3 with `first` 1, the next
    // purchase is named 3.
    c.name = c.upgrade + " " + std::to_string(level + 1 - rule.first);
    c.open = "tap office";
    c.press = std::string("click ") + DepartmentButton(d);
    c.buyAmountSwitch = "click shopPanel.buyAmountBtn";
    c.price = game::DepartmentPrice(d, level, pm);
    return c;
}

float PriceMultiplier() {
    return static_cast<float>(
        game::PlayerData::playerData->mainController->currentLevel->priceMultiplier);
}

// Every candidate is raised from the same base, so gains are independent of each other and of list
// order. Prices are not checked against the player's money here; the caller does that.
std::vector<BotCandidate> CandidatesOf(const Snapshot& now) {
    const double before = Objective(now);
    const float pm = PriceMultiplier();
    std::vector<BotCandidate> out;
    auto add = [&](BotCandidate c) {
        Snapshot next = now;
        Raise(next, c);
        c.gain = Objective(next) - before;
        c.advances = Advances(now, next);
        out.push_back(std::move(c));
    };
    for (const FactoryLevels& f : now.factories)
        if (!f.owned || game::actions::FactoryLevelInReach(*f.factory, pm, f.level + 1))
            add(FactoryCandidate(f, pm));
    for (Department d : game::kDepartments) {
        int level = now.levels[static_cast<int>(d)];
        if (!game::DepartmentAtCap(d, level)) add(DepartmentCandidate(d, level, pm));
    }
    return out;
}

}  // namespace

ChainRates CurrentRates() {
    return Rates(TakeSnapshot());
}

std::vector<BotCandidate> Candidates() {
    return CandidatesOf(TakeSnapshot());
}

// Starts at 1 because the caller has already chosen `first`, so even a `most` of 0 returns 1. Each
// round raises that upgrade and asks `choose` again. From factory level 7, if the choice is still
// that factory at 8 but the office at 9, the result is 2. Money is not simulated; `most` has to
// bound the run.
int LevelsInARow(const BotCandidate& first, int most, const BotChoice& choose) {
    Snapshot s = TakeSnapshot();
    int levels = 1;
    for (; levels < most; ++levels) {
        Raise(s, first);
        std::vector<BotCandidate> next = CandidatesOf(s);
        // The choice points into `next`, so it must not be kept beyond this round.
        const BotCandidate* choice = choose(next);
        if (!choice || choice->upgrade != first.upgrade) break;
    }
    return levels;
}

// A candidate without a department must carry a non-null factory, as it is dereferenced here.
game::actions::LevelPlan PlanPress(const BotCandidate& level, int32_t wanted, double money) {
    if (level.department >= 0)
        return game::actions::PlanDepartmentLevels(static_cast<Department>(level.department),
                                                   PriceMultiplier(), wanted, money);
    return game::actions::PlanFactoryLevels(*level.factory, PriceMultiplier(), wanted, money);
}

// Reads the live level rather than a snapshot, so the difference around a press tells how many
// levels it really bought.
int LevelOf(const BotCandidate& level) {
    const game::PlayerData& player = *game::PlayerData::playerData;
    if (level.department >= 0)
        return game::DepartmentLevel(player, static_cast<Department>(level.department));
    return player.FactoryLevel(level.factory->factoryID);
}

}  // namespace driver
