#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/field_codec.h"
#include "engine/field_set.h"
#include "engine/ui.h"

namespace game {

class Factory;
class Location;

// The popup of one owned factory: its level, the progress toward its next truck, its four
// working values with the gain of the next level, the level's price and the manager.
class FactoryUpgradePanel : public engine::Component {
  public:
    Location* mainController = nullptr;
    engine::Node* titleBlock = nullptr;
    engine::Label* factoryLevelText = nullptr;
    engine::Label* nexCarLevel = nullptr;
    engine::FillImage* progressMask = nullptr;
    engine::Label* capacity = nullptr;
    engine::Label* capacityNew = nullptr;
    engine::Label* speed = nullptr;
    engine::Label* speedNew = nullptr;
    engine::Label* productionSpeed = nullptr;
    engine::Label* productionSpeedNew = nullptr;
    engine::Label* unloadingSpeed = nullptr;
    engine::Label* unloadingSpeedNew = nullptr;
    engine::Label* upgradePrice = nullptr;
    engine::Node* managerPhoto = nullptr;
    engine::Label* managerLevel = nullptr;
    engine::Label* managerMultiplier = nullptr;
    engine::Label* managerHirePrice = nullptr;
    engine::Button* factoryUpgradeBtn = nullptr;
    engine::Button* managerUpgradeBtn = nullptr;
    engine::Button* hireManagerBtn = nullptr;
    engine::Node* managerHidePanel = nullptr;
    engine::Node* tutorialHideBlock = nullptr;
    engine::Label* managerUpgradePrice = nullptr;
    engine::Button* buyAmountBtn = nullptr;  // the x1 / x10 / Max switch
    engine::Label* buyAmountText = nullptr;

    float priceMultiplier = 1;  // the location's price factor, set at each location load
    double upgragePrice = 0;    // what the level-upgrade button charges (for every level it buys)
    double managerUpPrice = 0;  // written on the hire button; nothing computes it
    Factory* factory = nullptr;
    int32_t openPaneLevel = 0;  // the factory's level when the panel opened

    // Shows `_factory`: every label, the price, the manager block and the tutorial cover.
    void SetFactory(Factory* _factory);
    // Shows the same factory again, once the tutorial has passed its upgrade steps.
    void Reresh();
    void SetCurrentLevel();
    // The level-upgrade button: as many levels as the x1 / x10 / Max switch asks and the money
    // and the cap allow.
    void UpgradeFactory();
    void SwitchBuyAmount();
    // The manager buttons: a rewarded advertisement pays for the manager.
    void UpgradeManagerRV();
    // The advertisement's reward: the shown factory's manager rises one level.
    void UpgradeManager();
    // On closing: a rating may be asked for after a round level.
    void CheckRateUs();

    static void Describe(engine::FieldSet<FactoryUpgradePanel>& f);

  private:
    void SetTruckProgress(int32_t level);
    void SetParams();
    void SetUpgradeButton();
    void SetManager();
};

}  // namespace game
