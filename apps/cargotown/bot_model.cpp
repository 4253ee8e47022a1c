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

struct Snapshot {
    std::vector<FactoryLevels> factories;
    game::DepartmentLevels levels{};
    int shopManager = 1;
    double officeTrip = 0;
    double basicPrice = 0;
    bool production = false;
};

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
        levels.owned = std::find(player.ownFactories.begin(), player.ownFactories.end(),
                                 f->factoryID) != player.ownFactories.end();
        levels.level = player.FactoryLevel(f->factoryID);
        levels.manager = player.ManagerLevel(f->factoryID);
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
    if (!f.owned) return 0;
    const game::Factory& base = *f.factory;
    auto l = static_cast<float>(f.level);
    double manager = std::pow(1.2f, static_cast<float>(f.manager - 1));
    double fill = base.basicProductionSpeed * std::pow(1.04f, l) * manager;
    double load = base.basicCapacity * std::pow(1.1f, l) * manager;
    double speed = base.basicSpeed * std::pow(1.014f, l);
    double unload = load / (base.basicUnloadingSpeed * std::pow(1.04f, l) * manager);
    int trucks = TruckCount(f.level);
    if (trucks == 0) return 0;
    double cycle = 1.0 / fill + f.roundTrip / speed + unload;
    double loads = std::min(fill, trucks / cycle);
    double kept = base.isProduction ? load : std::min(load, stockCapacity);
    return kept * loads;
}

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
    r.income = price * std::min(r.intake, r.officeMax);
    return r;
}

double Objective(const Snapshot& s) {
    ChainRates r = Rates(s);
    return s.production ? r.production * kProductionWeight + r.income : r.income;
}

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

}  // namespace

ChainRates CurrentRates() {
    return Rates(TakeSnapshot());
}

std::vector<BotCandidate> Candidates() {
    const Snapshot now = TakeSnapshot();
    const double before = Objective(now);
    auto pm = static_cast<float>(
        game::PlayerData::playerData->mainController->currentLevel->priceMultiplier);
    std::vector<BotCandidate> out;
    for (size_t i = 0; i < now.factories.size(); ++i) {
        const FactoryLevels& f = now.factories[i];
        std::string id = std::to_string(f.factory->factoryID);
        Snapshot next = now;
        BotCandidate c;
        if (!f.owned) {
            next.factories[i].owned = true;
            c.name = "buy factory " + id;
            c.commands = {"click factory:" + id + "/BuyBtn"};
            c.price = f.factory->buyPrice;
        } else {
            if (f.level >= f.factory->maxLevel) continue;
            next.factories[i].level += 1;
            c.name = "factory " + id + " level " + std::to_string(f.level + 1);
            c.commands = {"tap factory:" + id, "click factoryPanel.factoryUpgradeBtn", "back"};
            c.price = game::FactoryUpgradePrice(f.factory->basicUpgradePrice, f.level, pm);
        }
        c.gain = Objective(next) - before;
        c.advances = Advances(now, next);
        out.push_back(std::move(c));
    }
    for (Department d : game::kDepartments) {
        int level = now.levels[static_cast<int>(d)];
        if (game::DepartmentAtCap(d, level)) continue;
        Snapshot next = now;
        next.levels[static_cast<int>(d)] += 1;
        BotCandidate c;
        c.name = std::string("office ") + game::RuleOf(d).upgradeName + " " +
                 std::to_string(level + 1 - game::RuleOf(d).first);
        c.commands = {"tap office", std::string("click ") + DepartmentButton(d), "back"};
        c.price = game::DepartmentPrice(d, level, pm);
        c.gain = Objective(next) - before;
        c.advances = Advances(now, next);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace driver
