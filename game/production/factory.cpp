/*
 * Runs a factory's delivery cycle: a free truck is spawned, a gauge fills step by step, and the
 * full truck is launched along the road and later counted back in. The speeds and the capacity
 * behind this come from the basic figures and the saved levels through RefreshFactoryParams, which
 * has to run again after each level change. The same component also switches between the working
 * building and the lot for sale.
 */
#include "game/production/factory.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/mesh_renderer.h"
#include "game/production/delivery_canvas.h"
#include "game/production/house.h"
#include "game/production/location.h"
#include "game/production/shop.h"
#include "game/production/truck.h"
#include "game/progression/game_data.h"
#include "game/progression/game_helper.h"
#include "game/progression/gates.h"
#include "game/progression/player_data.h"
#include "game/show.h"

namespace game {

// Adds to what the list already holds, in child order, so several roads can be joined into one
// path; a missing road adds nothing.
void AppendRoadPoints(std::vector<engine::Vec3>& points, const engine::Node* road) {
    if (!road) return;
    for (auto& child : road->children()) points.push_back(child->WorldPosition());
}

// The list is built once and held by a shared pointer, so the trucks need no copies of their own.
PointList RoadPoints(const engine::Node& road) {
    auto points = std::make_shared<std::vector<engine::Vec3>>();
    AppendRoadPoints(*points, &road);
    return points;
}

void Factory::Start() {
    deliveryCanvas->Refresh();
    deliveryCanvas->SetActive(false, false);
    deliveryCanvas->node().SetActive(true);
    // At the start no truck is on the road, so all are available. RefreshFactoryParams does the
    // same on its first run, so the two may come in either order.
    availableTrucks = trucksAmount;
    SetTrucksAmount();
    truckPathForward = RoadPoints(*pathForward);
    truckPathBack = RoadPoints(*pathBack);
}

void Factory::FixedUpdate(float dt) {
    float hold = isWorking ? 3.0f : 1.0f;
    // An empty gauge means that nothing is being loaded. Once isFinsihed is set no new truck is
    // taken, but one already loading still fills up and leaves.
    if (currentPackage == 0 && availableTrucks >= 1 && !mainController->isFinsihed) NewTruck();
    if (!truck) return;
    // The factors multiply: with a speed of 0.2, a manager's 1.2, the held building's 3 and a rate
    // factor of 1, the gauge gains 0.72 a second and fills in about 1.4 seconds.
    float rate = productionSpeed * managerMultiplier * hold * GameData::gameData->RateFactor();
    if (deliveryCanvas->LoadStep(currentPackage, dt * rate)) {
        // Capacity is worked out at launch, so a raise made during loading still counts for this
        // load. Clearing the gauge and the pointer afterwards lets the next step take a new truck.
        truck->Launch(truckCapacity * managerMultiplier);
        currentPackage = 0;
        truck = nullptr;
    }
}

void Factory::NewTruck() {
    currentPackage = 0;
    availableTrucks -= 1;
    SetTrucksAmount();
    truck = Truck::Spawn(engine(), truckPrefab, truckPathForward, mainController);
    // Only a production factory gives its truck a house to bring resources to; the other kind
    // passes none.
    if (isProduction)
        truck->CreateTruck(truckPathForward, truckPathBack, shop, resourcesTargetHouse,
                           TruckType::resources);
    else
        truck->CreateTruck(truckPathForward, truckPathBack, shop, nullptr, TruckType::factory);
    truck->unloadingSpeed = unloadingSpeed * managerMultiplier;
    truck->factory = this;
    // A truck without a package, or whose package has no renderer, simply keeps its own look.
    if (truck->package)
        if (auto* load = truck->package->GetComponent<engine::MeshRenderer>())
            load->tint = goodsColor;
    truck->speed = trucksSpeed;
    deliveryCanvas->SetActive(true, false);
    deliveryCanvas->Refresh();
}

// Shows how many trucks the factory has, not how many are waiting.
void Factory::SetTrucksAmount() {
    if (trucksAmountText) trucksAmountText->text = std::to_string(trucksAmount);
}

// Gives back the one truck that NewTruck took; without this call the factory would run out of
// trucks and stop.
void Factory::TruckReturned() {
    availableTrucks += 1;
    SetTrucksAmount();
}

void Factory::RefreshFactoryParams() {
    const PlayerData& player = *PlayerData::playerData;
    int level = player.FactoryLevel(factoryID);
    int manager = player.ManagerLevel(factoryID);
    if (levels && levels->ChildCount() > 0) {
        for (auto& child : levels->children()) child->SetActive(false);
        // Every ten levels show the next building: level 25 gives child 2. The last child stays
        // for all higher levels, so with 3 children level 57 also gives child 2.
        size_t stage = std::min<size_t>(static_cast<size_t>(level / 10), levels->ChildCount() - 1);
        levels->Child(stage)->SetActive(true);
    }
    int oldCount = trucksAmount;
    trucksAmount = GameData::gameData->GetTruckAmount(factoryID);
    // A raise adds one waiting truck and leaves those on the road uncounted: going from 2 to 3
    // with one out, the available number goes from 1 to 2. On the first run there is no old count,
    // and the next line makes all of them available.
    if (trucksAmount > std::max(oldCount, 0)) availableTrucks += 1;
    if (oldCount <= 0) availableTrucks = trucksAmount;
    auto l = static_cast<float>(level);
    // Each figure is worked out from its basic value, never from the current one, so refreshing
    // twice changes nothing. At level 10 capacity is about 2.59 times the basic one, truck speed
    // 1.15 times, and production and unloading speed 1.48 times.
    truckCapacity = basicCapacity * std::pow(1.1f, l);
    trucksSpeed = basicSpeed * std::pow(1.014f, l);
    productionSpeed = basicProductionSpeed * std::pow(1.04f, l);
    unloadingSpeed = basicUnloadingSpeed * std::pow(1.04f, l);
    managerLevel = manager;
    // Manager level 1 is neutral with a factor of 1, and level 3 gives 1.44. It is kept apart from
    // the speeds and multiplied in where they are used.
    managerMultiplier = std::pow(1.2f, static_cast<float>(manager - 1));
    SetTrucksAmount();
}

void Factory::SetActive(bool _isActive, bool /*_justBought*/) {
    isActive = _isActive;
    // A factory for sale shows its empty lot (under the buy sign), not its building.
    Show(levels, isActive);
    if (isActive) {
        buyCanvas->SetActive(false);
        mainCanvas->SetActive(true);
        return;
    }
    mainCanvas->SetActive(false);
    buyCanvas->SetActive(true);
    factoryPrice->text = "<sprite index=0> " + GameHelper::gameHelper->PriceFormat(buyPrice);
    RefreshBuyBtn();
}

void Factory::RefreshBuyBtn() {
    // The gate answers with a refusal, hence the negation: the button can be pressed only when the
    // price is not refused.
    buyBtn->interactable = !PriceGate(PlayerData::playerData->moneyAmount, buyPrice);
}

void Factory::BuyFactory() {
    mainController->BuyFactory(this);
    if (confetti) confetti->Play();
}

void Factory::Describe(engine::FieldSet<Factory>& f) {
    f.Editor("title", &Factory::title);
    f.Editor("index", &Factory::index);
    f.Editor("factoryID", &Factory::factoryID);
    f.Optional("titlePrefab", &Factory::titlePrefab);
    f.Editor("basicCapacity", &Factory::basicCapacity);
    f.Editor("basicSpeed", &Factory::basicSpeed);
    f.Editor("basicProductionSpeed", &Factory::basicProductionSpeed);
    f.Editor("basicUnloadingSpeed", &Factory::basicUnloadingSpeed);
    f.Editor("basicUpgradePrice", &Factory::basicUpgradePrice);
    f.Editor("basicManagerUpgradePrice", &Factory::basicManagerUpgradePrice);
    f.Editor("maxLevel", &Factory::maxLevel);
    f.Editor("maxManagerLevel", &Factory::maxManagerLevel);
    f.Editor("buyPrice", &Factory::buyPrice);
    f.Editor("isProduction", &Factory::isProduction);
    f.Optional("resourcesTargetHouse", &Factory::resourcesTargetHouse);
    f.Editor("truckPrefab", &Factory::truckPrefab);
    f.Optional("goodsColor", &Factory::goodsColor);
    f.Editor("pathForward", &Factory::pathForward);
    f.Editor("pathBack", &Factory::pathBack);
    f.Editor("shop", &Factory::shop);
    f.Editor("levels", &Factory::levels);
    f.Editor("mainCanvas", &Factory::mainCanvas);
    f.Editor("buyCanvas", &Factory::buyCanvas);
    f.Editor("factoryPrice", &Factory::factoryPrice);
    f.Editor("buyBtn", &Factory::buyBtn);
    f.Editor("confetti", &Factory::confetti);
    f.Editor("trucksAmountText", &Factory::trucksAmountText);
    f.Editor("deliveryCanvas", &Factory::deliveryCanvas);
    // From here on come mostly values set while the game runs: those RefreshFactoryParams derives,
    // the load in progress and the paths built in Start.
    f.State("mainController", &Factory::mainController);
    f.State("isActive", &Factory::isActive);
    f.Optional("trucksAmount", &Factory::trucksAmount);
    f.State("availableTrucks", &Factory::availableTrucks);
    f.State("truckCapacity", &Factory::truckCapacity);
    f.State("trucksSpeed", &Factory::trucksSpeed);
    f.State("productionSpeed", &Factory::productionSpeed);
    f.State("unloadingSpeed", &Factory::unloadingSpeed);
    f.State("managerLevel", &Factory::managerLevel);
    f.State("managerMultiplier", &Factory::managerMultiplier);
    f.State("isWorking", &Factory::isWorking);
    f.State("currentPackage", &Factory::currentPackage);
    f.State("truck", &Factory::truck);
    f.State("truckPathForward", &Factory::truckPathForward);
    f.State("truckPathBack", &Factory::truckPathBack);
    f.Method("BuyFactory", &Factory::BuyFactory);
}

}  // namespace game

namespace engine {

// Lets a field that points to a Factory be described as a component reference. The specialisation
// has to stand in the engine namespace, where the template belongs.
template <>
const FieldType& TypeOf<game::Factory*>() {
    return field_types::ComponentRef<game::Factory>();
}

}  // namespace engine
