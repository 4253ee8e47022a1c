/*
 * Decides and carries out the player's actions, from purchases and upgrades to bonus payouts and
 * moving on to the next location. Factory and department upgrades first go through Plan, which
 * changes nothing and works out how many levels the money covers; the matching Raise function then
 * pays and raises one level at a time at those same prices. Checks come before changes, so a
 * refused action leaves the player's data as it was, and changes that belong together share a
 * transaction. The actions also drive the tutorial, the sounds, the running scene and the
 * analytics events.
 */
#include "game/actions/player_actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/actions/upgrade_events.h"
#include "game/production/factory.h"
#include "game/production/location.h"
#include "game/production/shop.h"
#include "game/progression/bonus_reward.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/progression/tutorial_gates.h"
#include "game/services/event_catalogue.h"
#include "game/services/services.h"
#include "game/show.h"
#include "game/sound/audio_controller.h"
#include "platform/number_format.h"

namespace game::actions {

namespace {

// Dereferences the singleton unchecked, so a PlayerData must be published before any action here
// is called.
PlayerData& Player() {
    return *PlayerData::playerData;
}

// The last tutorial step that counts single purchases; bulk buys wait until it has passed.
constexpr int32_t kLastBuyingStep = 3;

// Raises a factory's entry of a per-factory level list, which a short list gets first.
void RaiseEntry(std::vector<int32_t>& levels, int32_t factoryID, int32_t missing) {
    // The id must not be negative, since the cast would turn it into a huge index. With a list of
    // 2 entries, id 4 and missing 0, the list grows to 5 entries, the new ones are 0, and entry 4
    // ends at 1.
    auto id = static_cast<size_t>(factoryID);
    if (id >= levels.size()) levels.resize(id + 1, missing);
    levels[id] += 1;
}

// Adds up the next levels' prices while the money lasts, subtracting as the money will.
template <class AtCap, class PriceAt>
LevelPlan Plan(int32_t level, int32_t wanted, double money, AtCap atCap, PriceAt priceAt) {
    LevelPlan plan;
    // Set before the loop, so the next price is known even when no level is wanted or affordable.
    plan.firstPrice = priceAt(level);
    // With money 100 and prices 40, 50 and 60, the first two levels leave 60 and then 10; the
    // third costs more than 10, so the plan holds 2 levels for 90.
    for (int32_t i = 0; i < wanted; ++i, ++level) {
        double price = priceAt(level);
        // The cap is tested before the money, so a capped level reports kCap even to a player who
        // could not pay. A price that has overflowed to infinity, or is not a number, counts as
        // the cap too, which keeps it out of the money arithmetic.
        Refusal stop = atCap(level) || !std::isfinite(price) ? Refusal::kCap
                       : price > money                       ? Refusal::kMoney
                                                             : Refusal::kNone;
        if (stop != Refusal::kNone) {
            // Stopping after at least one level is a success, so a refusal is recorded only when
            // nothing could be bought.
            if (plan.levels == 0) plan.refusal = stop;
            break;
        }
        money -= price;
        plan.price += price;
        plan.levels += 1;
    }
    return plan;
}

// Limits a request to one level during the buying steps of the tutorial and turns a negative
// request into 0 afterwards. A negative one during the tutorial passes through, and Plan's loop
// then runs zero times.
int32_t Wanted(int32_t wanted) {
    return Player().tutorialLevel <= kLastBuyingStep ? std::min(wanted, 1) : std::max(wanted, 0);
}

void SendStructureCreate(const PlayerData& player, const Factory& factory) {
    platform::EventParams params;
    params.Set("structure_name",
               platform::FormatD(player.currentLevel + 1, 2) + "_" + factory.title);
    params.Set("structure_number", std::to_string(factory.factoryID + 1));
    params.Set("structure_count", static_cast<int32_t>(player.ownFactories.size()));
    params.Set("structure_count_global", static_cast<int32_t>(player.totalOwnFactories.size()));
    params.Set("create_type", std::string("buy"));
    SendEvent(player, "structure_create", std::move(params), true);
}

// The location shows the change, while its scene runs.
Location* Shown(const PlayerData& player) {
    return player.mainController;
}

}  // namespace

// The money is a parameter and not read from the player, so the same plan serves a real purchase
// and the cap test in FactoryAtCap.
LevelPlan PlanFactoryLevels(const Factory& factory, float priceMultiplier, int32_t wanted,
                            double money) {
    return Plan(
        Player().FactoryLevel(factory.factoryID), wanted, money,
        [&](int32_t level) { return level >= factory.maxLevel; },
        [&](int32_t level) {
            return FactoryUpgradePrice(factory.basicUpgradePrice, level, priceMultiplier);
        });
}

LevelPlan PlanDepartmentLevels(Department department, float priceMultiplier, int32_t wanted,
                               double money) {
    return Plan(
        DepartmentLevel(Player(), department), wanted, money,
        [&](int32_t level) { return DepartmentAtCap(department, level); },
        [&](int32_t level) { return DepartmentPrice(department, level, priceMultiplier); });
}

bool FactoryAtCap(const Factory& factory, float priceMultiplier) {
    // Planning one level with kMaxMoney keeps the player's own money out of the answer: a factory
    // that is merely too expensive right now is not reported as capped.
    return PlanFactoryLevels(factory, priceMultiplier, 1, kMaxMoney).refusal == Refusal::kCap;
}

// Reaching a level means paying the price asked at the level before it: level 10 is in reach when
// maxLevel is at least 10 and the price at level 9 is finite. Level 0 and below need no payment,
// so no price is computed for them.
bool FactoryLevelInReach(const Factory& factory, float priceMultiplier, int32_t level) {
    // Prices only grow with the level, so the last one decides.
    return level <= factory.maxLevel &&
           (level <= 0 || std::isfinite(FactoryUpgradePrice(factory.basicUpgradePrice, level - 1,
                                                            priceMultiplier)));
}

void SwitchBuyAmount() {
    PlayerData& player = Player();
    // The remainder wraps the last position back to 0, and only this one field is saved.
    player.buyAmount = (player.buyAmount + 1) % kBuyAmountPositions;
    player.SaveField(&PlayerData::buyAmount);
}

int32_t WantedLevels() {
    return WantedLevelsAt(Player().buyAmount);
}

int32_t WantedLevelsAt(int32_t buyAmount) {
    if (Player().tutorialLevel <= kLastBuyingStep) return 1;
    switch (buyAmount) {
        case kBuyTen:
            return 10;
        case kBuyMax:
            // The largest int32 stands for no limit of its own; Plan still stops at the cap or at
            // the first level the money does not cover.
            return std::numeric_limits<int32_t>::max();
        default:
            return 1;
    }
}

const char* BuyAmountCaption() {
    static constexpr const char* kCaptions[kBuyAmountPositions] = {"x1", "x10", "Max"};
    // The clamp keeps a buyAmount outside the known positions from indexing past the captions.
    return kCaptions[std::clamp(Player().buyAmount, kBuyOne, kBuyMax)];
}

Refusal BuyFactory(Factory& factory) {
    PlayerData& player = Player();
    if (player.OwnsFactory(factory.factoryID)) return Refusal::kPaid;
    if (static_cast<double>(factory.buyPrice) > player.moneyAmount) return Refusal::kMoney;
    // Comes after both refusals, so a failed attempt to buy the first factory does not move the
    // tutorial on.
    if (factory.factoryID == 0) player.mainController->NextTutorial();
    AudioController::PlaySoundOf(SOUND::buyFactory);
    {
        // Paid and owned, or neither.
        PlayerData::Transaction transaction(player);
        player.AddMoney(-static_cast<double>(factory.buyPrice), false);
        player.NewFactory(factory.factoryID, factory.index);
    }
    // Runs once the transaction's block has closed, so the factory is refreshed and reported when
    // it is already paid for and owned.
    factory.SetActive(true, true);
    factory.RefreshFactoryParams();
    SendStructureCreate(player, factory);
    return Refusal::kNone;
}

// Buys up to `wanted` levels and returns how many were bought and their total price. A short purse
// gives fewer levels, not a refusal, so callers must read the level count. The scene is told and
// an event is sent for each level: a purchase of 10 levels sends 10 events.
Purchase RaiseFactory(Factory& factory, float priceMultiplier, int32_t wanted) {
    PlayerData& player = Player();
    LevelPlan plan =
        PlanFactoryLevels(factory, priceMultiplier, Wanted(wanted), player.moneyAmount);
    if (plan.levels == 0) return {plan.refusal, 0, 0};
    if (player.tutorialLevel == 2) player.mainController->NextTutorial();
    AudioController::PlaySoundOf(SOUND::upgradeFactory);
    PlayerData::Transaction transaction(player);  // the prices and the levels are saved together
    for (int32_t i = 0; i < plan.levels; ++i) {
        // Read again on each pass, because RaiseEntry below changes it. Paying before raising
        // charges the price Plan used: from level 4, three levels cost the prices at 4, 5 and 6.
        int32_t level = player.FactoryLevel(factory.factoryID);
        player.AddMoney(-FactoryUpgradePrice(factory.basicUpgradePrice, level, priceMultiplier),
                        false);
        RaiseEntry(player.factoriesLevels, factory.factoryID, 0);
        player.FactoriesSave();
        factory.RefreshFactoryParams();
        if (Location* shown = Shown(player)) shown->FactoryRaised(factory);
        SendStructureUpgrade(player, factory);
    }
    return {Refusal::kNone, plan.levels, plan.price};
}

Refusal RaiseFactoryManager(Factory& factory) {
    PlayerData& player = Player();
    // Only the first factory's manager waits for the tutorial; the managers of other factories can
    // be raised at any step.
    if (factory.factoryID == 0 && player.tutorialLevel <= kLastBuyingStep) return Refusal::kLocked;
    if (player.ManagerLevel(factory.factoryID) >= factory.maxManagerLevel) return Refusal::kCap;
    {
        PlayerData::Transaction transaction(player);
        // Managers missing from the list count as level 1, so the first raise of such an entry
        // stores 2, where a missing factory level starts from 0.
        RaiseEntry(player.managersLevels, factory.factoryID, 1);
        player.ManagersSave();
    }
    factory.RefreshFactoryParams();
    if (Location* shown = Shown(player)) shown->FactoryRaised(factory);
    SendFactoryManager(player, factory);
    return Refusal::kNone;
}

Purchase RaiseDepartment(Department department, float priceMultiplier, int32_t wanted) {
    PlayerData& player = Player();
    if (!DepartmentOpen(department, player.tutorialLevel)) return {Refusal::kLocked, 0, 0};
    LevelPlan plan =
        PlanDepartmentLevels(department, priceMultiplier, Wanted(wanted), player.moneyAmount);
    if (plan.levels == 0) return {plan.refusal, 0, 0};
    AudioController::PlaySoundOf(SOUND::upgradeFactory);
    PlayerData::Transaction transaction(player);  // the prices and the levels are saved together
    for (int32_t i = 0; i < plan.levels; ++i) {
        // This is a reference into the player's data, so the price must be taken before the
        // increment; swapping the two would charge the next level's price.
        int32_t& level = DepartmentLevelRef(player, department);
        player.AddMoney(-DepartmentPrice(department, level, priceMultiplier), false);
        level += 1;
        player.ShopSave();
        // A trucks level also adds a vehicle to the shop, and SetTrucksAmount has to follow the
        // new count.
        if (department == Department::trucks) {
            player.shop->availableTrucks += 1;
            player.shop->SetTrucksAmount();
        }
        if (Location* shown = Shown(player)) shown->DepartmentRaised(department);
        SendOfficeUpgrade(player, department);
    }
    return {Refusal::kNone, plan.levels, plan.price};
}

Refusal RaiseOfficeManager() {
    PlayerData& player = Player();
    if (player.tutorialLevel <= kLastBuyingStep) return Refusal::kLocked;
    if (player.shopManagerLevel >= kShopManagerMaxLevel) return Refusal::kCap;
    player.shopManagerLevel += 1;
    player.ManagersSave();
    if (Location* shown = Shown(player)) shown->OfficeManagerRaised();
    SendShopManager(player);
    return Refusal::kNone;
}

Refusal CollectWelcome(int32_t multiplier, bool& paid, double reward) {
    PlayerData& player = Player();
    if (paid) return Refusal::kPaid;
    // Set before the payment, so a second call with the same flag is refused. A reward of 200 with
    // multiplier 5 pays 1000; the event is sent from here only for multiplier 1.
    paid = true;
    if (multiplier == 1) SendEvent(player, "return_bonus", ReturnBonusParams(false, reward), true);
    // The x5 reward arrives while its ad still holds the sound: it plays once the ad lets go.
    AudioController::PlayRewardSoundOf(SOUND::balloonCatched);
    player.AddMoney(reward * multiplier, false);
    return Refusal::kNone;
}

Refusal SpeedUp() {
    if (!GameData::gameData) return Refusal::kLocked;
    GameData::gameData->SpeedUp();
    return Refusal::kNone;
}

Refusal MoneyUp() {
    if (!GameData::gameData) return Refusal::kLocked;
    GameData::gameData->MoneyUp();
    return Refusal::kNone;
}

Refusal GiveMoney(double amount) {
    Player().AddMoney(amount, false);
    return Refusal::kNone;
}

Refusal PayBalloonOffer() {
    PlayerData& player = Player();
    Location* controller = player.mainController;
    // The open popup is itself the claim to the reward: hiding it before paying means a repeated
    // call finds it inactive and gets kPaid.
    if (!controller || !controller->RVBalloonPopup || !controller->RVBalloonPopup->activeSelf())
        return Refusal::kPaid;
    Show(controller->RVBalloonPopup, false);
    player.AddMoney(controller->ballonRVReward, false);
    return Refusal::kNone;
}

Refusal CatchBalloon(double& paid) {
    PlayerData& player = Player();
    PlayerData::Transaction transaction(player);  // the count and its pay together
    player.balloons += 1;
    player.BonusSave();
    // The reward is worked out from the count that already includes this balloon: after 4 earlier
    // catches, Reward receives 5.
    paid = player.mainController->Reward(player.balloons, kBalloonBase);
    player.AddMoney(paid, false);
    return Refusal::kNone;
}

Refusal CatchCoin(int32_t houseIndex, double& paid) {
    PlayerData& player = Player();
    // Cleared first, so a refused catch reports no pay.
    paid = 0;
    std::vector<int32_t>& houses = player.mainController->coinHouses;
    // The iterator is used again for the erase at the end, so nothing in between may change
    // coinHouses.
    auto it = std::find(houses.begin(), houses.end(), houseIndex);
    if (it == houses.end()) return Refusal::kPaid;
    AudioController::PlaySoundOf(SOUND::balloonCatched);
    {
        PlayerData::Transaction transaction(player);  // the count and its pay together
        player.bonusCoins += 1;
        player.BonusSave();
        paid = player.mainController->Reward(player.bonusCoins, kCoinBase);
        player.AddMoney(paid, false);
    }
    // Each coin frees its own house, so the slots fill and empty one by one.
    houses.erase(it);
    return Refusal::kNone;
}

Refusal TakeNextLocation() {
    PlayerData& player = Player();
    // A location ends by its goal, which clears the active flag.
    if (player.isActiveFactory) return Refusal::kLocked;
    player.GoToNextLevel();
    return Refusal::kNone;
}

Refusal StartPrestige() {
    PlayerData& player = Player();
    // Locations count from 0, so the last one is kLocationCount - 1; prestige needs that location
    // reached and its goal completed.
    if (player.isActiveFactory || player.currentLevel < kLocationCount - 1) return Refusal::kLocked;
    player.StartPrestige();
    return Refusal::kNone;
}

}  // namespace game::actions
