#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/field_codec.h"
#include "engine/field_set.h"
#include "engine/ui.h"
#include "game/game_codecs.h"
#include "game/scene_links.h"

namespace game {

class Location;
class House;
class Truck;
class DeliveryCanvas;

// The office: takes goods into the stock, loads its own trucks from it and sends them to
// the current target house.
class Shop : public engine::Component {
  public:
    Shop() { hooks = kFixedUpdate; }

    // Editor values.
    engine::Prefab truckPrefab;
    engine::Node* pathForwardUp = nullptr;
    engine::Node* pathBackUp = nullptr;
    engine::Node* pathForwardDown = nullptr;
    engine::Node* pathBackDown = nullptr;
    engine::Node* houses = nullptr;      // one child per city stage
    engine::Node* shopLevels = nullptr;  // the office's three visual stages
    engine::Label* trucksAmountText = nullptr;
    DeliveryCanvas* deliveryCanvasIncome = nullptr;
    DeliveryCanvas* deliveryCanvasOutcome = nullptr;

    // Runtime state.
    Location* mainController = nullptr;
    int trucksAmount = 0;
    int availableTrucks = 0;
    float truckCapacity = 0;
    float productionSpeed = 0;
    float unloadingSpeed = 0;
    float trucksSpeed = 0;
    float basicPrice = 0;
    double price = 0;

    void Start() override;
    void FixedUpdate(float dt) override;
    // Recomputes every office value from the department and manager levels.
    void RefreshShop();
    // Lists the houses of the stages built so far.
    void RefreshHouses();
    // Chooses the target house and the roads to and from it.
    void SetHousePath();
    // A factory truck has unloaded: the goods enter the stock, as far as it holds them.
    void AddGoods(float amount);
    // The player holds the office: it loads three times as fast until StopWorking.
    void Work() { isWorking = true; }
    void StopWorking() { isWorking = false; }
    // Writes the total truck count into its label.
    void SetTrucksAmount();
    // An office truck is back in the garage.
    void TruckReturned();
    House* TargetHouse() const { return house; }
    bool IsWorking() const { return isWorking; }

    // The world x beyond which a house under construction is reached by the upper road.
    static constexpr float kUpperRoadMinX = -13.0f;
    static void Describe(engine::FieldSet<Shop>& f);

  private:
    void NewTruck();

    bool isWorking = false;
    float currentPackage = 0;
    Truck* truck = nullptr;
    House* house = nullptr;
    PointList truckPathForward;
    PointList truckPathBack;
    std::vector<House*> housesList;
};

// What the money button's video pays if it is requested now, as its button shows: the office's
// delivery price × the location's income factor × its trucks × their load × the income
// boost × 50.
double FreeMoneyAmount(const Shop& office, int32_t incomeMultiplier, int32_t moneyUp);

}  // namespace game
