/*
 * Takes a truck through its round trip as a small state machine driven by FixedUpdate: road out,
 * unloading, road home, removal. Two flags and load hold the state: isMoving with load 1 is the
 * way out, isUnloading is the stop at the destination, and isMoving with load 0 is the way home.
 * Spawn comes first because CreateTruck uses mainController; CreateTruck then sets the roads, and
 * Launch starts the motion. Travel and unloading both scale with GameData's RateFactor, so a boost
 * also affects trucks already on the road.
 */
#include "game/production/truck.h"

#include <algorithm>

#include "engine/engine.h"
#include "game/production/delivery_canvas.h"
#include "game/production/factory.h"
#include "game/production/house.h"
#include "game/production/level.h"
#include "game/production/location.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"

namespace game {

Truck* Truck::Spawn(engine::Engine& engine, const engine::Prefab& prefab, const PointList& road,
                    Location* mainController) {
    auto* truck = engine.Instantiate(prefab.path, nullptr, road->front())->GetComponent<Truck>();
    truck->mainController = mainController;
    return truck;
}

// The road out is copied at once, while the road home is copied later, in GoBack. Both roads need
// at least two points: the first places the truck and the second gives its heading.
void Truck::CreateTruck(const PointList& pathForward, const PointList& _pathBack, Shop* _shop,
                        House* _house, TruckType _truckType) {
    truckType = _truckType;
    shop = _shop;
    house = _house;
    deliveryPath = *pathForward;
    currentPathPoint = 0;
    pathBack = _pathBack;
    node().SetWorldPosition(deliveryPath[0]);
    node().LookAt(deliveryPath[1]);
    if (package) package->SetActive(false);
    node().SetParent(&mainController->currentLevel->node());
}

void Truck::Launch(float _capacity) {
    capacity = _capacity;
    if (package) package->SetActive(true);
    isMoving = true;
    load = 1;
}

void Truck::FaceWaypoint() {
    // Past the last waypoint there is nothing to face, so the truck keeps its heading.
    if (static_cast<size_t>(currentPathPoint) < deliveryPath.size())
        node().LookAt(deliveryPath[currentPathPoint]);
}

void Truck::FixedUpdate(float dt) {
    const GameData& data = *GameData::gameData;
    if (isMoving) {
        if (static_cast<size_t>(currentPathPoint) < deliveryPath.size()) {
            engine::Vec3 target = deliveryPath[currentPathPoint];
            // With speed 3, dt 0.02 and a factor of 2 the truck moves up to 0.12 units. At most
            // one waypoint is passed per step, however fast the truck is.
            engine::Vec3 position = node().MoveWorldTowards(target, speed * dt * data.RateFactor());
            if ((target - position).Length() <= 0.01f) {
                ++currentPathPoint;
                FaceWaypoint();
            }
        } else {
            isMoving = false;
            // Comparing a float for equality works here because Launch and GoBack assign exactly 1
            // and 0, and load changes gradually only while the truck stands still.
            if (load == 1)
                Unload();
            else
                ToGarage();
        }
    } else if (isUnloading) {
        // A full load takes 1 / (unloadingSpeed × factor) seconds: at 0.5 and a factor of 2, one
        // second. The last step can push load below 0, hence the clamp before it reaches the bar.
        load -= dt * unloadingSpeed * data.RateFactor();
        LoadingProgress(std::clamp(load, 0.0f, 1.0f));
        if (load <= 0) {
            isUnloading = false;
            // Arrive reads capacity, so it must run before capacity is cleared.
            Arrive();
            capacity = 0;
            GoBack();
        }
    }
}

void Truck::Arrive() {
    switch (truckType) {
        case TruckType::factory:
            if (deliveryCanvas) deliveryCanvas->Animate();
            shop->AddGoods(capacity);
            if (factory)
                mainController->flows.FactoryArrival(factory->factoryID, capacity,
                                                     FlowMeter::Now(engine()));
            break;
        case TruckType::shop: {
            if (deliveryCanvas) deliveryCanvas->Animate();
            // The multiplier is read at the moment of unloading, so a boost started during the
            // trip still counts: price 10, capacity 4 and moneyUp 2 pay 80.
            double cost = price * static_cast<double>(capacity) * GameData::gameData->moneyUp;
            mainController->flows.OfficeDelivery(capacity, cost, FlowMeter::Now(engine()));
            mainController->SuccessfulDelivery(house, cost);
            break;
        }
        case TruckType::resources:
            if (deliveryCanvas) deliveryCanvas->AnimateResource();
            mainController->ResourcesDelivery(house, capacity);
            break;
    }
}

void Truck::Unload() {
    // The choice is kept in deliveryCanvas, which LoadingProgress and Arrive use afterwards; it
    // may be null, and the truck then unloads without a bar.
    deliveryCanvas = truckType == TruckType::factory ? shop->deliveryCanvasIncome
                                                     : (house ? house->deliveryCanvas : nullptr);
    if (deliveryCanvas) deliveryCanvas->SetActive(true, true);
    isUnloading = true;
}

void Truck::LoadingProgress(float progress) {
    if (deliveryCanvas) deliveryCanvas->SetProgress(progress, false);
}

void Truck::GoBack() {
    deliveryPath = *pathBack;
    node().SetWorldPosition(deliveryPath[0]);
    node().LookAt(deliveryPath[1]);
    currentPathPoint = 0;
    if (package) package->SetActive(false);
    isMoving = true;
    load = 0;
}

// An office truck gives its place back to the shop; the other two kinds report to the factory,
// which must be set by then. The node is destroyed last, as the truck's own fields are needed
// until then.
void Truck::ToGarage() {
    if (truckType == TruckType::shop) {
        shop->availableTrucks += 1;
        shop->SetTrucksAmount();
    } else {
        factory->TruckReturned();
    }
    engine().Destroy(node());
}

void Truck::Describe(engine::FieldSet<Truck>& f) {
    f.Optional("package", &Truck::package);
    f.State("mainController", &Truck::mainController);
    f.State("speed", &Truck::speed);
    f.State("unloadingSpeed", &Truck::unloadingSpeed);
    f.State("truckType", &Truck::truckType);
    f.State("capacity", &Truck::capacity);
    f.State("isMoving", &Truck::isMoving);
    f.State("load", &Truck::load);
    f.State("shop", &Truck::shop);
    f.State("house", &Truck::house);
    f.State("price", &Truck::price);
    f.State("factory", &Truck::factory);
    f.State("isUnloading", &Truck::isUnloading);
    f.State("currentPathPoint", &Truck::currentPathPoint);
    f.State("deliveryPath", &Truck::deliveryPath);
    f.State("pathBack", &Truck::pathBack);
    f.State("deliveryCanvas", &Truck::deliveryCanvas);
}

}  // namespace game
