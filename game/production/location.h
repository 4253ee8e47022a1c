#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "game/production/flow_meter.h"
#include "game/progression/upgrade_prices.h"
#include "game/scene_links.h"

namespace engine {
class Node;
}

namespace game {

class Level;
class Shop;
class House;
class Factory;

// The location in play as the objects in it reach it: its level, its office, its phase and what
// its chain moved, and the moments they tell it. The level controller (MainController) is this;
// what lies below the controller knows it by this face only, and each call lands at once, as a
// call to the controller itself would.
class Location : public engine::Component {
  public:
    Level* currentLevel = nullptr;
    Shop* shop = nullptr;
    bool isConstruction = false;
    bool isFinsihed = false;
    std::vector<engine::Node*> finalTutorial;  // one panel per location
    std::vector<int32_t> coinHouses;           // the house slots that hold a coin
    engine::Node* RVBalloonPopup = nullptr;    // the advertising balloon's offer
    double ballonRVReward = 0;                 // what its video pays, fixed at the tap
    FlowMeter flows;                           // what the location's chain moved in the last minute

    // The reward formula with this location's income and the prestige factor.
    double Reward(int32_t count, int32_t base) const;

    // From the office, the factories and their trucks.
    // Completes the current tutorial step.
    virtual void NextTutorial() = 0;
    // An office truck has unloaded at `_house`: pays `_cost` and grows the house.
    virtual void SuccessfulDelivery(House* _house, double _cost) = 0;
    // A production truck has unloaded `_amount` toward the location's goal.
    virtual void ResourcesDelivery(House* _house, float _amount) = 0;
    // The factory's buy button: pays, records the purchase and opens the factory.
    virtual void BuyFactory(Factory* _factory) = 0;

    // From the balloons, the coins and the tutorial's highlights.
    // A caught balloon: an ordinary one pays at once, an advertising one opens its offer.
    // Returns what it paid or offers.
    virtual double BalloonCatched(bool isRV) = 0;
    // A caught coin over house slot `_houseIndex`: pays, frees that house, returns the pay.
    virtual double CoinCatched(int32_t _houseIndex) = 0;
    // A balloon flew away: the next one comes 5 to 14 seconds later.
    virtual void BalloonDied() = 0;
    // A highlight's close button: hides step `_step`'s highlight, then completes the step.
    virtual void CloseTutorial(int32_t _step) = 0;

    // From the player's actions: a level has risen and what shows it follows.
    // A factory's level or its manager's: the factory panel, while it shows that factory.
    virtual void FactoryRaised(Factory& factory) = 0;
    // A department of the office: the stock bar for the stock, and the office panel.
    virtual void DepartmentRaised(Department department) = 0;
    // The office manager: the office panel's manager block.
    virtual void OfficeManagerRaised() = 0;

    // From the views.
    // An upgrade panel has closed: an interstitial may be due.
    virtual void PopupClosed() = 0;
    // Asks the player for a rating a second later, when the rating rules allow.
    virtual void RateUsNow(const std::string& _reason) = 0;
};

}  // namespace game
