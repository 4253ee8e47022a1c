/*
 * Runs the office: derives its values from the saved levels, picks a target house with its roads,
 * and on fixed steps loads a truck and launches it. SetHousePath has to run before the first
 * truck, because NewTruck hands over the roads and house chosen there. The stock itself lives in
 * PlayerData, where AddGoods adds to it and a launch takes from it. NewTruck and TruckReturned
 * keep availableTrucks in balance.
 */
#include "game/production/shop.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "game/production/delivery_canvas.h"
#include "game/production/factory.h"
#include "game/production/house.h"
#include "game/production/level.h"
#include "game/production/location.h"
#include "game/production/truck.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/progression/upgrade_prices.h"

namespace game {

namespace {
// Only the first child of a stage can be the target; an empty stage gives null, which SetHousePath
// answers with empty roads.
House* StageHouse(const engine::Node& stage) {
    return stage.ChildCount() > 0 ? stage.Child(0)->GetComponent<House>() : nullptr;
}
}  // namespace

void Shop::Start() {
    // Both bars are used unchecked, so both must be assigned in the editor.
    for (DeliveryCanvas* bar : {deliveryCanvasIncome, deliveryCanvasOutcome}) {
        bar->Refresh();
        bar->SetActive(false, false);
        bar->node().SetActive(true);
    }
}

void Shop::RefreshShop() {
    PlayerData& player = *PlayerData::playerData;
    int64_t sum = player.OfficeCounterSum();
    // The tutorial step is tested as well as the sum, so a refresh with the same sum during
    // another step does not advance the tutorial.
    if (sum == 3 && player.tutorialLevel == 3) mainController->NextTutorial();
    // The look depends on the sum less 2: a sum of 26 gives 24 and the first look, 27 the second,
    // and 102 gives 100 and the third.
    int64_t bought = sum - 2;
    if (shopLevels && shopLevels->ChildCount() >= 3) {
        for (auto& child : shopLevels->children()) child->SetActive(false);
        shopLevels->Child(bought <= 24 ? 0 : bought <= 99 ? 1 : 2)->SetActive(true);
    }
    trucksAmount = player.shopTrucksAmount;
    // An income multiplier of 2 and prestige 3 give 2 * 15 = 30. This must be set before
    // OfficeValuesAt, which takes it as input.
    basicPrice = static_cast<float>(mainController->currentLevel->incomeMultiplier) *
                 static_cast<float>(player.prestige * 5);
    OfficeValues v =
        OfficeValuesAt(DepartmentLevelsOf(player), player.shopManagerLevel, basicPrice);
    truckCapacity = v.truckCapacity;
    productionSpeed = v.productionSpeed;
    unloadingSpeed = v.unloadingSpeed;
    trucksSpeed = v.trucksSpeed;
    price = static_cast<double>(v.price);
}

void Shop::RefreshHouses() {
    housesList.clear();
    int32_t cityLevel = PlayerData::playerData->cityLevel;
    // The current stage is included, so city level 0 already lists stage 0; the child count stops
    // a level beyond the last stage.
    for (int32_t stage = 0; stage <= cityLevel && static_cast<size_t>(stage) < houses->ChildCount();
         ++stage)
        for (auto& child : houses->Child(static_cast<size_t>(stage))->children())
            if (auto* h = child->GetComponent<House>()) housesList.push_back(h);
}

void Shop::SetHousePath() {
    bool construction = mainController->isConstruction;
    House* target = nullptr;
    if (construction) {
        auto stage = static_cast<size_t>(std::max(0, PlayerData::playerData->cityLevel));
        // A city level past the last stage keeps the last one as target: level 7 with five stages
        // gives index 4.
        if (stage >= houses->ChildCount()) stage = houses->ChildCount() - 1;
        target = StageHouse(*houses->Child(stage));
    } else {
        target = mainController->currentLevel->townParking;
    }
    house = target;
    // New lists are made instead of clearing the old ones, which the previous target house still
    // shares as its stored roads.
    truckPathForward = std::make_shared<std::vector<engine::Vec3>>();
    truckPathBack = std::make_shared<std::vector<engine::Vec3>>();
    if (!target) return;
    // Stored roads are reused only when both hold points; otherwise both are rebuilt together.
    if (target->truckPathForward && target->truckPathBack && !target->truckPathForward->empty() &&
        !target->truckPathBack->empty()) {
        truckPathForward = target->truckPathForward;
        truckPathBack = target->truckPathBack;
        return;
    }
    // During construction a house at x = -10 takes the upper road and one at exactly -13 the
    // lower; outside construction it is the lower road.
    bool upper = target->node().WorldPosition().x > kUpperRoadMinX && construction;
    AppendRoadPoints(*truckPathForward, upper ? pathForwardUp : pathForwardDown);
    AppendRoadPoints(*truckPathForward, target->pathEntrance);
    // Points go in driving order, so the way back starts at the house's exit and then joins the
    // road.
    AppendRoadPoints(*truckPathBack, target->pathExit);
    AppendRoadPoints(*truckPathBack, upper ? pathBackUp : pathBackDown);
    target->truckPathBack = truckPathBack;
    target->truckPathForward = truckPathForward;
}

void Shop::FixedUpdate(float dt) {
    PlayerData& player = *PlayerData::playerData;
    // A truck never waits for more than the stock can hold, or it would wait for ever.
    float load = std::min(truckCapacity, player.StockCapacity());
    // The stock is checked on each step but reduced only at launch, so loading pauses if the stock
    // falls below the load meanwhile.
    if (player.packagesInStock < load) return;
    if (mainController->isFinsihed) return;
    float hold = isWorking ? 3.0f : 1.0f;
    // A launch sets currentPackage back to 0, which lets the next truck in; with none free, truck
    // stays null and the step ends below.
    if (currentPackage == 0 && availableTrucks >= 1) NewTruck();
    if (!truck) return;
    // A productionSpeed of 0.2, held, with a rate factor of 1.5 gives 0.2 * 3 * 1.5 = 0.9.
    float rate = productionSpeed * hold * GameData::gameData->RateFactor();
    if (deliveryCanvasOutcome->LoadStep(currentPackage, dt * rate)) {
        // The load is worked out anew each step, so a capacity raised during loading still counts
        // for this truck, and the stock loses the same amount the truck carries.
        player.AddPackages(-load);
        truck->Launch(load);
        currentPackage = 0;
        truck = nullptr;
    }
}

void Shop::NewTruck() {
    currentPackage = 0;
    availableTrucks -= 1;
    SetTrucksAmount();
    truck = Truck::Spawn(engine(), truckPrefab, truckPathForward, mainController);
    truck->CreateTruck(truckPathForward, truckPathBack, nullptr, house, TruckType::shop);
    // Speeds and price are handed over at spawn, so a later RefreshShop affects only the trucks
    // that follow.
    truck->unloadingSpeed = unloadingSpeed;
    truck->price = price;
    truck->shop = this;
    truck->speed = trucksSpeed;
    deliveryCanvasOutcome->SetActive(true, false);
    deliveryCanvasOutcome->SetProgress(0, true);
}

void Shop::AddGoods(float amount) {
    PlayerData& player = *PlayerData::playerData;
    player.AddPackages(amount);
    if (player.tutorialLevel == 1) mainController->NextTutorial();
}

void Shop::SetTrucksAmount() {
    if (trucksAmountText) trucksAmountText->text = std::to_string(trucksAmount);
}

void Shop::TruckReturned() {
    availableTrucks += 1;
    SetTrucksAmount();
}

void Shop::Describe(engine::FieldSet<Shop>& f) {
    f.Editor("truckPrefab", &Shop::truckPrefab);
    f.Editor("pathForwardUp", &Shop::pathForwardUp);
    f.Editor("pathBackUp", &Shop::pathBackUp);
    f.Editor("pathForwardDown", &Shop::pathForwardDown);
    f.Editor("pathBackDown", &Shop::pathBackDown);
    f.Editor("houses", &Shop::houses);
    f.Editor("shopLevels", &Shop::shopLevels);
    f.Editor("trucksAmountText", &Shop::trucksAmountText);
    f.Editor("deliveryCanvasIncome", &Shop::deliveryCanvasIncome);
    f.Editor("deliveryCanvasOutcome", &Shop::deliveryCanvasOutcome);
    f.State("mainController", &Shop::mainController);
    f.State("trucksAmount", &Shop::trucksAmount);
    f.State("availableTrucks", &Shop::availableTrucks);
    f.State("truckCapacity", &Shop::truckCapacity);
    f.State("productionSpeed", &Shop::productionSpeed);
    f.State("unloadingSpeed", &Shop::unloadingSpeed);
    f.State("trucksSpeed", &Shop::trucksSpeed);
    f.State("basicPrice", &Shop::basicPrice);
    f.State("price", &Shop::price);
    f.State("isWorking", &Shop::isWorking);
    f.State("currentPackage", &Shop::currentPackage);
    f.State("truck", &Shop::truck);
    f.State("house", &Shop::house);
    f.State("truckPathForward", &Shop::truckPathForward);
    f.State("truckPathBack", &Shop::truckPathBack);
    f.State("housesList", &Shop::housesList);
}

double FreeMoneyAmount(const Shop& office, int32_t incomeMultiplier, int32_t moneyUp) {
    // Price 10, income 2, 3 trucks, load 4 and boost 1 pay 10 * 2 * 3 * 4 * 1 * 50 = 12000. The
    // product starts from a double, so no step of it is done in integers.
    return office.price * incomeMultiplier * static_cast<double>(office.trucksAmount) *
           static_cast<double>(office.truckCapacity) * moneyUp * 50.0;
}

}  // namespace game

namespace engine {

template <>
const FieldType& TypeOf<game::Shop*>() {
    return field_types::ComponentRef<game::Shop>();
}

}  // namespace engine
