/*
 * Walks the node trees of a running engine and throws at the first broken rule about trucks,
 * player amounts or node counts. Check takes one census of the scene, whose truck list feeds
 * CheckTrucks and whose counts feed CheckNodes; CheckPlayer reads the player singleton directly.
 * The truck and player rules look only at the present state, while the node rule compares with
 * figures that the checker keeps from earlier calls.
 */
#include "game/invariants.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <typeinfo>
#include <vector>

#include "engine/engine.h"
#include "game/production/factory.h"
#include "game/production/shop.h"
#include "game/production/truck.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"

namespace game {

namespace {

// Nodes a scene may make and remove again while it runs (icons, balloons, coins, progress
// markers) beyond its trucks; a leak of one node per delivery passes this within minutes.
constexpr size_t kTransientNodes = 600;

struct Census {
    size_t nodes = 0;
    size_t truckNodes = 0;  // the trucks' nodes and everything under them
    std::vector<const Truck*> trucks;
};

// underTruck is passed by value, so it marks the truck's own subtree without touching its
// siblings. A destroyed node is skipped with everything below it.
void Count(const engine::Node& node, Census& census, bool underTruck) {
    if (node.destroyed()) return;
    ++census.nodes;
    // Exact type comparisons: a cast per component would cost more than the step itself.
    for (const auto& owned : node.components()) {
        const engine::Component& component = *owned;
        // A Truck below another truck, or a second one on the same node, is not listed again; its
        // nodes count under the first.
        if (underTruck || typeid(component) != typeid(Truck)) continue;
        census.trucks.push_back(static_cast<const Truck*>(&component));
        underTruck = true;
    }
    if (underTruck) ++census.truckNodes;
    for (const auto& child : node.children()) Count(*child, census, underTruck);
}

[[noreturn]] void Broken(const char* rule, const std::string& what) {
    throw InvariantBroken(std::string("invariant \"") + rule + "\" broken: " + what);
}

std::string Describe(const Factory& factory) {
    return "factory " + std::to_string(factory.factoryID) + " \"" + factory.title + "\" (" +
           factory.node().Path() + ")";
}

void CheckTrucks(const std::vector<const Truck*>& trucks) {
    const char* rule = "trucks conserved";
    std::vector<const Factory*> factories;
    if (GameData::gameData)
        for (const Factory* f : GameData::gameData->factories)
            if (f) factories.push_back(f);
    const Shop* shop = PlayerData::playerData ? PlayerData::playerData->shop : nullptr;
    for (const Truck* truck : trucks) {
        // A shop truck is matched by its shop and the other types by their factory, so a truck
        // still pointing at a building outside the current lists is reported.
        bool owned = truck->type() == TruckType::shop
                         ? shop && truck->shop == shop
                         : std::count(factories.begin(), factories.end(), truck->factory) > 0;
        if (!owned) Broken(rule, "truck " + truck->node().Path() + " belongs to no building");
    }
    for (const Factory* f : factories) {
        auto onRoad = std::count_if(trucks.begin(), trucks.end(), [f](const Truck* t) {
            return t->type() != TruckType::shop && t->factory == f;
        });
        // With trucksAmount 3 and 2 trucks on the road, exactly 1 must be in the garage. The sign
        // is tested apart, since -1 in the garage and 4 on the road would also add up to 3.
        if (f->availableTrucks < 0 || f->availableTrucks + onRoad != f->trucksAmount)
            Broken(rule, Describe(*f) + " counts " + std::to_string(f->trucksAmount) +
                             " trucks, but " + std::to_string(f->availableTrucks) +
                             " are in its garage and " + std::to_string(onRoad) + " on the road");
    }
    if (!shop) return;
    auto onRoad = std::count_if(trucks.begin(), trucks.end(),
                                [](const Truck* t) { return t->type() == TruckType::shop; });
    if (shop->availableTrucks < 0 || shop->availableTrucks + onRoad != shop->trucksAmount)
        Broken(rule, "the office (" + shop->node().Path() + ") counts " +
                         std::to_string(shop->trucksAmount) + " trucks, but " +
                         std::to_string(shop->availableTrucks) + " are in its garage and " +
                         std::to_string(onRoad) + " on the road");
}

void CheckPlayer() {
    const PlayerData* player = PlayerData::playerData;
    if (!player) return;
    std::ostringstream text;
    // Seventeen significant digits tell any two doubles apart, so a value just past its limit does
    // not print as the limit.
    text.precision(17);
    float cap = player->StockCapacity();
    // Written as a negated range so that NaN, which fails both comparisons, is reported too.
    if (!(player->packagesInStock >= 0 && player->packagesInStock <= cap)) {
        text << "playerData.packagesInStock is " << player->packagesInStock
             << ", the stock at level " << player->stockLevel << " holds 0 to " << cap;
        Broken("stock within its cap", text.str());
    }
    if (!(std::isfinite(player->moneyAmount) && player->moneyAmount >= 0)) {
        text << "playerData.moneyAmount is " << player->moneyAmount;
        Broken("money finite and not negative", text.str());
    }
}

}  // namespace

void InvariantChecker::Check(const engine::Engine& engine) {
    ++checks_;
    Census census;
    Count(engine.scenes.SceneRoot(), census, false);
    CheckTrucks(census.trucks);
    CheckPlayer();
    CheckNodes(engine, census.nodes, census.truckNodes);
}

void InvariantChecker::CheckNodes(const engine::Engine& engine, size_t nodes, size_t truckNodes) {
    // Until a new scene has settled, persistentNodes_ still holds the count from the last one.
    mostNodes_ = std::max(mostNodes_, nodes + persistentNodes_);
    const engine::Node* scene = &engine.scenes.SceneRoot();
    if (scene != scene_) {
        scene_ = scene;
        settled_ = false;
    }
    // A scene is measured once its start sequence has run, with everything it makes at start.
    if (!settled_) {
        if (engine.HasPendingStarts()) return;
        settled_ = true;
        Census persistent;
        Count(engine.scenes.PersistentRoot(), persistent, false);
        persistentNodes_ = persistent.nodes;
        // Truck nodes are left out because their number may change with play, and CheckTrucks
        // already accounts for the trucks.
        baseline_ = nodes - truckNodes;
        const std::string& name = engine.scenes.SceneName();
        // emplace succeeds on the first visit of a scene, which may raise the ceiling. If one
        // scene settles at 40 persistent nodes and another at 55, a return to the first may find
        // up to 55, and 56 breaks the rule.
        if (firstVisits_.emplace(name, persistent.nodes).second)
            persistentCeiling_ = std::max(persistentCeiling_, persistent.nodes);
        else if (persistent.nodes > persistentCeiling_)
            Broken("no node leak", "the persistent root holds " + std::to_string(persistent.nodes) +
                                       " nodes on entering " + name + " again, more than the " +
                                       std::to_string(persistentCeiling_) + " it held before");
        return;
    }
    // A scene that settled at 780 nodes without its trucks may grow to 1380.
    if (nodes - truckNodes > baseline_ + kTransientNodes)
        Broken("no node leak", "scene " + engine.scenes.SceneName() + " holds " +
                                   std::to_string(nodes - truckNodes) +
                                   " nodes besides its trucks, " + std::to_string(baseline_) +
                                   " when it had started");
}

}  // namespace game
