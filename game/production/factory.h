#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/effects.h"
#include "engine/field_codec.h"
#include "engine/field_set.h"
#include "engine/ui.h"
#include "game/game_codecs.h"
#include "game/scene_links.h"

namespace game {

class Location;
class House;
class Shop;
class Truck;
class DeliveryCanvas;

// One production building: fills its gauge, sends a truckload down its road, and is either
// owned or shows a buy sign with its price.
class Factory : public engine::Component {
  public:
    Factory() { hooks = kFixedUpdate; }

    // Editor values.
    std::string title;
    int index = 0;      // the factory's number across all locations
    int factoryID = 0;  // its slot within the location
    engine::Prefab titlePrefab;
    float basicCapacity = 1;
    float basicSpeed = 1;
    float basicProductionSpeed = 1;
    float basicUnloadingSpeed = 1;
    float basicUpgradePrice = 1;
    float basicManagerUpgradePrice = 1;
    int maxLevel = 0;
    int maxManagerLevel = 0;
    float buyPrice = 0;
    bool isProduction = false;
    House* resourcesTargetHouse = nullptr;
    engine::Prefab truckPrefab;
    engine::Color goodsColor;  // the load of this factory's trucks shows in it
    engine::Node* pathForward = nullptr;
    engine::Node* pathBack = nullptr;
    Shop* shop = nullptr;
    engine::Node* levels = nullptr;
    engine::Node* mainCanvas = nullptr;
    engine::Node* buyCanvas = nullptr;
    engine::Label* factoryPrice = nullptr;
    engine::Button* buyBtn = nullptr;
    engine::ParticleEmitter* confetti = nullptr;
    engine::Label* trucksAmountText = nullptr;
    DeliveryCanvas* deliveryCanvas = nullptr;

    // Runtime state.
    Location* mainController = nullptr;
    bool isActive = false;
    int trucksAmount = 0;
    int availableTrucks = 0;
    float truckCapacity = 0;
    float trucksSpeed = 0;
    float productionSpeed = 0;
    float unloadingSpeed = 0;
    int managerLevel = 0;
    float managerMultiplier = 1;

    void Start() override;
    void FixedUpdate(float dt) override;
    // The player holds the building: it fills three times as fast until StopWorking.
    void Work() { isWorking = true; }
    void StopWorking() { isWorking = false; }
    // Writes the total truck count into its label.
    void SetTrucksAmount();
    // A truck is back in the garage.
    void TruckReturned();
    // Recomputes truck count, speeds, capacity and look from the saved levels.
    void RefreshFactoryParams();
    // Shows the owned overlay, or the buy sign with its price.
    void SetActive(bool _isActive, bool _justBought);
    // The buy button is pressable exactly when the money covers the price.
    void RefreshBuyBtn();
    // Bound to the buy button.
    void BuyFactory();
    bool IsWorking() const { return isWorking; }

    static void Describe(engine::FieldSet<Factory>& f);

  private:
    void NewTruck();

    bool isWorking = false;
    float currentPackage = 0;
    Truck* truck = nullptr;
    PointList truckPathForward;
    PointList truckPathBack;
};

// The world positions of a road node's children, in order.
PointList RoadPoints(const engine::Node& road);
// Appends the world positions of a road node's children; an unset road adds nothing.
void AppendRoadPoints(std::vector<engine::Vec3>& points, const engine::Node* road);

}  // namespace game
