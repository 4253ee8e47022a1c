#pragma once
#include <cstdint>

#include "game/production/upgrade_prices.h"

namespace game {

class Factory;

// Every change a player can cause to the progress. Each action checks first and then either
// refuses, changing nothing, or applies the whole change in one save transaction, refreshes
// what shows it and reports its analytics event. Buttons, ads and the driver call these.
namespace actions {

// Why an action changed nothing.
enum class Refusal {
    kNone,    // done
    kMoney,   // the price is more than the money
    kCap,     // the last level is reached, or the next price is out of single precision
    kLocked,  // the tutorial, or the location's progress, does not allow it yet
    kPaid,    // this reward or purchase was already had
};

// Levels bought by one action; `levels` > 0 exactly when `refusal` is kNone.
struct Purchase {
    Refusal refusal = Refusal::kNone;
    int32_t levels = 0;
    double charged = 0;
};

// The next levels of a factory or a department, as far as `wanted`, the money and the cap
// allow: each charged at its own price in single precision, the sum never past the money.
struct LevelPlan {
    int32_t levels = 0;
    double price = 0;                  // the sum of the levels' prices
    double firstPrice = 0;             // the next level's price, whether it can be paid or not
    Refusal refusal = Refusal::kNone;  // why not even one level can be bought
};
LevelPlan PlanFactoryLevels(const Factory& factory, float priceMultiplier, int32_t wanted,
                            double money);
LevelPlan PlanDepartmentLevels(Department department, float priceMultiplier, int32_t wanted,
                               double money);

// A factory's next level is out of reach: its cap, or a price single precision cannot hold.
bool FactoryAtCap(const Factory& factory, float priceMultiplier);
// The factory can rise to `level`: within its cap, and every price up to it finite.
bool FactoryLevelInReach(const Factory& factory, float priceMultiplier, int32_t level);

// The upgrade panels' switch: x1, x10, then Max (as many levels as money and cap allow).
// Its positions as the save keeps them, in the order its presses go round.
inline constexpr int32_t kBuyOne = 0, kBuyTen = 1, kBuyMax = 2, kBuyAmountPositions = 3;
void SwitchBuyAmount();
// The levels one press of an upgrade button asks for under the switch, and under the switch
// at position `buyAmount`.
int32_t WantedLevels();
int32_t WantedLevelsAt(int32_t buyAmount);
// The switch's caption.
const char* BuyAmountCaption();

Refusal BuyFactory(Factory& factory);
// Up to `wanted` levels; during the tutorial one at a time, as its steps count single buys.
Purchase RaiseFactory(Factory& factory, float priceMultiplier, int32_t wanted = 1);
// A manager's rewarded ad has paid: the factory's manager rises one level.
Refusal RaiseFactoryManager(Factory& factory);
Purchase RaiseDepartment(Department department, float priceMultiplier, int32_t wanted = 1);
Refusal RaiseOfficeManager();

// The welcome-back reward, once per popup: `multiplier` 1 (Collect) or 5 (the ad).
Refusal CollectWelcome(int32_t multiplier);
// The rewarded ads' rewards: the two boosts, the money button's sum (also the developer's
// money button), the advertising balloon's offer (once per offer).
Refusal SpeedUp();
Refusal MoneyUp();
Refusal GiveMoney(double amount);
Refusal PayBalloonOffer();
// A caught balloon or coin pays at once; `paid` gets the sum. A coin already caught pays
// nothing.
Refusal CatchBalloon(double& paid);
Refusal CatchCoin(int32_t houseIndex, double& paid);

// The completed location's buttons.
Refusal TakeNextLocation();
Refusal StartPrestige();

}  // namespace actions
}  // namespace game
