#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/field_codec.h"
#include "engine/field_set.h"
#include "engine/math.h"
#include "game/game_codecs.h"
#include "game/production/truck_type.h"

namespace engine {
class Engine;
}

namespace game {

class Location;
class Shop;
class House;
class Factory;
class DeliveryCanvas;

// Carries one truckload along its road, unloads at the far end, drives home and removes
// itself, telling its owner it is back in the garage.
class Truck : public engine::Component {
  public:
    Truck() { hooks = kFixedUpdate; }

    engine::Node* package = nullptr;  // the cargo model, shown while loaded
    Location* mainController = nullptr;
    float speed = 0;           // world units per second
    float unloadingSpeed = 0;  // truckloads per second
    Shop* shop = nullptr;
    House* house = nullptr;
    double price = 0;  // money per package (office trucks)
    Factory* factory = nullptr;
    DeliveryCanvas* deliveryCanvas = nullptr;

    // A new truck from `prefab`, standing at the first point of `road`, under the scene root.
    static Truck* Spawn(engine::Engine& engine, const engine::Prefab& prefab, const PointList& road,
                        Location* mainController);
    // Sets the kind, destination and roads; the truck waits at the road's start until Launch.
    void CreateTruck(const PointList& pathForward, const PointList& _pathBack, Shop* _shop,
                     House* _house, TruckType _truckType);
    // The owner has loaded `_capacity` packages: the truck sets off.
    void Launch(float _capacity);
    void FixedUpdate(float dt) override;
    // End of the road out: picks the bar that shows the unloading and starts it.
    void Unload();
    // Unloaded: jumps to the start of the road home.
    void GoBack();
    // Home: tells the owner and removes the truck.
    void ToGarage();
    // Shows the unloading on the chosen bar.
    void LoadingProgress(float progress);

    TruckType type() const { return truckType; }
    bool IsMoving() const { return isMoving; }
    bool IsUnloading() const { return isUnloading; }
    float Load() const { return load; }
    float Capacity() const { return capacity; }  // packages aboard, 0 once unloaded
    int CurrentPathPoint() const { return currentPathPoint; }

    static void Describe(engine::FieldSet<Truck>& f);

  private:
    void Arrive();
    void FaceWaypoint();

    TruckType truckType = TruckType::factory;
    float capacity = 0;
    bool isMoving = false;
    float load = 0;
    bool isUnloading = false;
    int currentPathPoint = 0;
    std::vector<engine::Vec3> deliveryPath;
    PointList pathBack;  // the creator's list, shared and never changed
};

}  // namespace game
