#pragma once
#include <array>

#include "engine/component.h"
#include "engine/field_codec.h"
#include "engine/field_set.h"
#include "engine/ui.h"
#include "game/progression/upgrade_prices.h"

namespace game {

class GameGUI;
class Location;
class Shop;
class ShopParam;

// The office popup: one row per department with its effect, progress, price and upgrade
// button, and the office manager below them.
class ShopUpgradePanel : public engine::Component {
  public:
    Location* mainController = nullptr;
    GameGUI* gameGUI = nullptr;
    Shop* shop = nullptr;  // set by the level controller at each location load
    ShopParam* wrapping = nullptr;
    ShopParam* trucksAmount = nullptr;
    ShopParam* stock = nullptr;
    ShopParam* loader = nullptr;
    ShopParam* workers = nullptr;
    ShopParam* truckEngine = nullptr;
    ShopParam* vacuumPackaging = nullptr;
    engine::Button* wrappingBtn = nullptr;
    engine::Button* trucksBtn = nullptr;
    engine::Button* stockBtn = nullptr;
    engine::Button* loaderBtn = nullptr;
    engine::Button* workersBtn = nullptr;
    engine::Button* engineBtn = nullptr;
    engine::Button* vacuumBtn = nullptr;
    engine::Node* managerPhoto = nullptr;
    engine::Label* managerLevel = nullptr;
    engine::Label* managerMultiplier = nullptr;
    engine::Button* managerUpgradeBtn = nullptr;
    engine::Button* hireManagerBtn = nullptr;
    engine::Node* managerHidePanel = nullptr;
    engine::Label* managerUpgradePrice = nullptr;
    engine::Label* managerHirePrice = nullptr;
    engine::Button* buyAmountBtn = nullptr;  // the x1 / x10 / Max switch
    engine::Label* buyAmountText = nullptr;

    float priceMultiplier = 1;  // the location's price factor, set at each location load
    // The price of each department's next level as the last refresh computed it.
    double wrappingPrice = 0, truckPrice = 0, stockPrice = 0, loaderPrice = 0, workersPrice = 0,
           enginePrice = 0, vacuumPrice = 0;

    // The rows, then the manager block.
    void SetPanel();
    void RefreshParams();
    void RefreshManager();
    // The seven department buttons.
    void UpgradeWrapping() { Upgrade(Department::wrapping); }
    void UpgradeTrucks() { Upgrade(Department::trucks); }
    void UpgradeStock() { Upgrade(Department::stock); }
    void UpgradeLoader() { Upgrade(Department::loader); }
    void UpgradeWorkers() { Upgrade(Department::workers); }
    void UpgradeEngine() { Upgrade(Department::truckEngine); }
    void UpgradeVacuum() { Upgrade(Department::vacuum); }
    // The x1 / x10 / Max switch, shared with the factory panel.
    void SwitchBuyAmount();
    // The manager buttons: a rewarded advertisement pays for the manager.
    void UpgradeManagerRV();
    // The advertisement's reward: the office manager rises one level.
    void UpgradeManager();

    static void Describe(engine::FieldSet<ShopUpgradePanel>& f);

  private:
    void Upgrade(Department department);
    void RefreshRow(Department department);
    double& PriceOf(Department department);
    ShopParam* RowOf(Department department) const;
    engine::Button* ButtonOf(Department department) const;
    // The effect the row shows, read from the office as its last refresh left it.
    double EffectOf(Department department) const;
};

}  // namespace game
