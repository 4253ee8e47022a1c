#include "game/progression/player_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/game_codecs.h"
#include "game/production/factory.h"
#include "game/production/game_data.h"
#include "game/production/shop.h"
#include "game/progression/main_controller.h"
#include "game/services/services.h"
#include "game/single_instance.h"
#include "game/ui/audio_controller.h"
#include "game/ui/game_gui.h"
#include "platform/number_format.h"
#include "platform/reachability.h"

namespace game {

PlayerData* PlayerData::playerData = nullptr;

namespace {

// A stored level list resized to n entries, padded with `pad`.
std::vector<int32_t> Resized(const platform::SaveStore& save, const char* key, size_t n,
                             int32_t pad) {
    auto stored = save.Load(key);
    if (!stored || !std::holds_alternative<std::vector<int32_t>>(*stored))
        return std::vector<int32_t>(n, pad);
    std::vector<int32_t> list = std::get<std::vector<int32_t>>(*stored);
    list.resize(n, pad);
    return list;
}

int32_t SaturatedSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    double whole = std::trunc(seconds);
    if (whole >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (whole <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

size_t FactoryCount() {
    return GameData::gameData ? GameData::gameData->factories.size() : 0;
}

bool Owns(const std::vector<int32_t>& ownFactories, int32_t id) {
    return std::find(ownFactories.begin(), ownFactories.end(), id) != ownFactories.end();
}

}  // namespace

double StartingMoney(int32_t location) {
    static constexpr double kMoney[] = {1500, 25000, 335000, 4150000, 51250000};
    return location >= 1 && location <= 5 ? kMoney[location - 1] : 100;
}

void PlayerData::Awake() {
    PublishOrRemove(*this, playerData);
}
void PlayerData::OnDestroy() {
    Unpublish(*this, playerData);
}

void PlayerData::ForgetScene() {
    mainController = nullptr;
    gameGUI = nullptr;
    shop = nullptr;
    nextLevelPanel = prestigePanel = nullptr;
}

void PlayerData::Load() {
    const platform::SaveStore& save = SaveStoreOf(*this);
    isRated = save.Get<bool>("isRated", false);
    ratedRating = save.Get<int32_t>("ratedRating", 0);
    rateAttempts = save.Get<int32_t>("rateAttempts", 0);
    isActiveFactory = save.Get<bool>("isActiveFactory", false);
    currentLevel = save.Get<int32_t>("currentLevel", 0);
    prestige = save.Get<int32_t>("prestige", 1);
    moneyAmount = save.Get<double>("moneyAmount", 100);
    cityLevel = save.Get<int32_t>("cityLevel", 0);
    balloons = save.Get<int32_t>("balloons", 0);
    bonusCoins = save.Get<int32_t>("bonusCoins", 0);
    tutorialLevel = save.Get<int32_t>("tutorialLevel", 0);
    packagesInStock = save.Get<float>("packagesInStock", 0);
    wrappingLevel = save.Get<int32_t>("wrappingLevel", 0);
    shopTrucksAmount = save.Get<int32_t>("shopTrucksAmount", 2);
    stockLevel = save.Get<int32_t>("stockLevel", 0);
    loaderLevel = save.Get<int32_t>("loaderLevel", 0);
    workersLevel = save.Get<int32_t>("workersLevel", 0);
    truckEngineLevel = save.Get<int32_t>("truckEngineLevel", 0);
    vacuumPackagingLevel = save.Get<int32_t>("vacuumPackagingLevel", 0);
    shopManagerLevel = save.Get<int32_t>("shopManagerLevel", 1);
    deliveriesAmount = save.Get<int32_t>("deliveriesAmount", 0);
    productionAmount = save.Get<float>("productionAmount", 0);
    ownFactories = save.Get<std::vector<int32_t>>("ownFactories", {});
    totalOwnFactories = save.Get<std::vector<int32_t>>("totalOwnFactories", {});

    size_t n = FactoryCount();
    factoriesLevels = Resized(save, "factoriesLevels", n, 0);
    managersLevels = Resized(save, "managersLevels", n, 1);

    mainController->LoadLevel();

    exitTime = ClockOf(*this).Now();
    auto stored = save.Load("exitTime");
    if (stored && std::holds_alternative<platform::DateTime>(*stored)) {
        double elapsed = exitTime->SecondsSince(std::get<platform::DateTime>(*stored));
        gameGUI->Welcome(SaturatedSeconds(elapsed));
    } else {
        gameGUI->CloseWelcomePanel();
    }
}

void PlayerData::SaveInt(const char* key, int32_t value) {
    SaveStoreOf(*this).Save(key, value);
}

void PlayerData::Save() {
    platform::SaveStore& save = SaveStoreOf(*this);
    SaveInt("currentLevel", currentLevel);
    SaveInt("prestige", prestige);
    save.Save("moneyAmount", moneyAmount);
    save.Save("packagesInStock", packagesInStock);
    save.Save("factoriesLevels", factoriesLevels);
    save.Save("managersLevels", managersLevels);
    save.Save("ownFactories", ownFactories);
    save.Save("totalOwnFactories", totalOwnFactories);
    SaveInt("shopManagerLevel", shopManagerLevel);
    SaveInt("cityLevel", cityLevel);
    BonusSave();
    TutorialSave();
    ShopSave();
    SaveInt("deliveriesAmount", deliveriesAmount);
    save.Save("productionAmount", productionAmount);
    save.Save("isActiveFactory", isActiveFactory);
    if (exitTime) save.Save("exitTime", *exitTime);
}

void PlayerData::ProductionSave() {
    SaveStoreOf(*this).Save("productionAmount", productionAmount);
}
void PlayerData::TutorialSave() {
    SaveInt("tutorialLevel", tutorialLevel);
}
void PlayerData::FactoriesSave() {
    SaveStoreOf(*this).Save("factoriesLevels", factoriesLevels);
}

void PlayerData::ManagersSave() {
    SaveStoreOf(*this).Save("managersLevels", managersLevels);
    SaveInt("shopManagerLevel", shopManagerLevel);
}

void PlayerData::RateUsDone(int32_t _rating) {
    ratedRating = _rating;
    isRated = true;
    SaveInt("ratedRating", ratedRating);
    SaveStoreOf(*this).Save("isRated", isRated);
}

void PlayerData::BonusSave() {
    SaveInt("balloons", balloons);
    SaveInt("bonusCoins", bonusCoins);
}

void PlayerData::ShopSave() {
    SaveInt("wrappingLevel", wrappingLevel);
    SaveInt("shopTrucksAmount", shopTrucksAmount);
    SaveInt("stockLevel", stockLevel);
    SaveInt("loaderLevel", loaderLevel);
    SaveInt("workersLevel", workersLevel);
    SaveInt("truckEngineLevel", truckEngineLevel);
    SaveInt("vacuumPackagingLevel", vacuumPackagingLevel);
}

void PlayerData::ActiveFactorySave() {
    SaveStoreOf(*this).Save("isActiveFactory", isActiveFactory);
}
void PlayerData::DeleteSave() {
    SaveStoreOf(*this).DeleteFile();
}

void PlayerData::PrepareLevel(const std::vector<Factory*>& _levelFactories) {
    mainController->SetCity();
    shop->RefreshShop();
    shop->RefreshHouses();
    shop->availableTrucks = shopTrucksAmount;
    shop->SetTrucksAmount();
    gameGUI->PrepareProgress();
    gameGUI->SetMoney();
    gameGUI->SetPackages();
    gameGUI->SetCityProgress();
    mainController->RefreshTutorial();
    for (Factory* factory : _levelFactories) {
        bool owned = Owns(ownFactories, factory->factoryID);
        factory->SetActive(owned, false);
        if (owned) factory->RefreshFactoryParams();
    }
    SendFunnelStep(*this, "05_factory_ready", IsFirstStart(SaveStoreOf(*this)));
}

void PlayerData::NewFactory(int32_t _id, int32_t _index) {
    ownFactories.push_back(_id);
    totalOwnFactories.push_back(_index);
    SaveStoreOf(*this).Save("ownFactories", ownFactories);
    SaveStoreOf(*this).Save("totalOwnFactories", totalOwnFactories);
}

void PlayerData::AddMoney(double _amount, bool _isDelivery) {
    platform::SaveStore& save = SaveStoreOf(*this);
    moneyAmount += _amount;
    exitTime = ClockOf(*this).Now();
    save.Save("moneyAmount", moneyAmount);
    save.Save("exitTime", *exitTime);
    GameData& data = *GameData::gameData;
    if (_amount > 0 && _isDelivery) {
        deliveriesAmount += 1;
        SaveInt("deliveriesAmount", deliveriesAmount);
        if (tutorialLevel == 4 && deliveriesAmount > 11) mainController->NextTutorial();
        auto stages = static_cast<int32_t>(data.cityDeliveriesLevels.size());
        if (cityLevel < stages && deliveriesAmount >= data.cityDeliveriesLevels[cityLevel]) {
            cityLevel += 1;
            SaveInt("cityLevel", cityLevel);
            mainController->CityUpgrade();
        } else if (cityLevel == stages) {
            if (mainController->isConstruction) {
                mainController->ShowFinalTutorial(currentLevel);
                mainController->FactoryReady();
                productionAmount = 0;
                ProductionSave();
            }
            if (productionAmount >= data.ProductionGoal(currentLevel)) NextLevel(currentLevel > 4);
        }
        gameGUI->SetCityProgress();
    }
    for (Factory* factory : data.factories)
        if (factory && !Owns(ownFactories, factory->factoryID)) factory->RefreshBuyBtn();
    gameGUI->SetMoney();
}

float PlayerData::StockCapacity() const {
    return 10.0f * std::pow(1.12f, static_cast<float>(stockLevel));
}

bool PlayerData::AddPackages(float _amount) {
    float capacity = StockCapacity();
    if (_amount < 0 || packagesInStock + _amount <= capacity) {
        packagesInStock += _amount;
        SaveStoreOf(*this).Save("packagesInStock", packagesInStock);
        gameGUI->SetPackages();
        return true;
    }
    packagesInStock = capacity;
    return false;
}

void PlayerData::NextLevel(bool _isPrestige) {
    if (!isActiveFactory) return;
    isActiveFactory = false;
    SaveStoreOf(*this).Save("isActiveFactory", false);
    AudioController::PlaySoundOf(SOUND::levelComplete);
    engine::Node* panel = _isPrestige ? prestigePanel : nextLevelPanel;
    if (panel) panel->SetActive(true);
}

void PlayerData::GoToNextLevel() {
    currentLevel = currentLevel < 5 ? currentLevel + 1 : 0;
    moneyAmount = StartingMoney(currentLevel);
    vacuumPackagingLevel = wrappingLevel = stockLevel = loaderLevel = workersLevel =
        truckEngineLevel = 0;
    shopManagerLevel = 1;
    shopTrucksAmount = 2;
    balloons = bonusCoins = cityLevel = deliveriesAmount = 0;
    packagesInStock = 0;
    ownFactories.clear();
    size_t n = FactoryCount();
    factoriesLevels.assign(n, 0);
    managersLevels.assign(n, 1);
    exitTime = ClockOf(*this).Now();
    Save();
    if (nextLevelPanel) nextLevelPanel->SetActive(false);
    engine().scheduler.After(*this, 0.5, [this] { SendResetReport(); });
    engine().scenes.Load("World");
}

void PlayerData::SendResetReport() {
    const platform::Clock& clock = ClockOf(*this);
    platform::DateTime now = clock.Now();
    platform::EventParams params;
    params.Set(
        "connection",
        std::string(engine().Service<platform::Reachability>().IsReachable() ? "true" : "false"));
    params.Set("location_name", platform::FormatD(currentLevel + 1, 2));
    params.Set("location_level", int32_t{currentLevel + 1});
    params.Set("client_time", now.ToClientTime());
    params.Set("client_uxtimestamp", int64_t{clock.UnixSeconds(clock.Now())});
    params.Set("payer", std::string("0"));
    params.Set("hard_balance", std::string("0"));
    params.Set("soft_balance", platform::FormatGeneral(moneyAmount, platform::DeviceCulture()));
    params.Set("earnings", std::string("0"));
    params.Set("progress", std::string("0"));
    params.Set("factory", std::string("0"));
    SendEvent(*this, "reset_upgrade", std::move(params), false);
}

void PlayerData::StartPrestige() {
    platform::EventParams params;
    params.Set("Location", int32_t{currentLevel});
    SendEvent(*this, "prestige_mode", std::move(params), false);
    if (prestigePanel) prestigePanel->SetActive(false);
    prestige = 3;
    Save();
    GoToNextLevel();
}

int32_t PlayerData::FactoryLevel(int32_t factoryID) const {
    return factoryID >= 0 && static_cast<size_t>(factoryID) < factoriesLevels.size()
               ? factoriesLevels[factoryID]
               : 0;
}

int32_t PlayerData::ManagerLevel(int32_t factoryID) const {
    return factoryID >= 0 && static_cast<size_t>(factoryID) < managersLevels.size()
               ? managersLevels[factoryID]
               : 1;
}

int64_t PlayerData::OfficeCounterSum() const {
    return int64_t{shopTrucksAmount} + vacuumPackagingLevel + loaderLevel + workersLevel +
           truckEngineLevel + wrappingLevel + stockLevel;
}

void PlayerData::Describe(engine::FieldSet<PlayerData>& f) {
    f.State("currentLevel", &PlayerData::currentLevel);
    f.State("prestige", &PlayerData::prestige);
    f.State("moneyAmount", &PlayerData::moneyAmount);
    f.State("packagesInStock", &PlayerData::packagesInStock);
    f.State("factoriesLevels", &PlayerData::factoriesLevels);
    f.State("managersLevels", &PlayerData::managersLevels);
    f.State("ownFactories", &PlayerData::ownFactories);
    f.State("totalOwnFactories", &PlayerData::totalOwnFactories);
    f.State("shopManagerLevel", &PlayerData::shopManagerLevel);
    f.State("wrappingLevel", &PlayerData::wrappingLevel);
    f.State("shopTrucksAmount", &PlayerData::shopTrucksAmount);
    f.State("stockLevel", &PlayerData::stockLevel);
    f.State("loaderLevel", &PlayerData::loaderLevel);
    f.State("workersLevel", &PlayerData::workersLevel);
    f.State("truckEngineLevel", &PlayerData::truckEngineLevel);
    f.State("vacuumPackagingLevel", &PlayerData::vacuumPackagingLevel);
    f.State("cityLevel", &PlayerData::cityLevel);
    f.State("deliveriesAmount", &PlayerData::deliveriesAmount);
    f.State("productionAmount", &PlayerData::productionAmount);
    f.State("balloons", &PlayerData::balloons);
    f.State("bonusCoins", &PlayerData::bonusCoins);
    f.State("tutorialLevel", &PlayerData::tutorialLevel);
    f.State("exitTime", &PlayerData::exitTime);
    f.State("isActiveFactory", &PlayerData::isActiveFactory);
    f.State("isRated", &PlayerData::isRated);
    f.State("ratedRating", &PlayerData::ratedRating);
    f.State("rateAttempts", &PlayerData::rateAttempts);
    f.State("rateUsTime", &PlayerData::rateUsTime);
    f.State("mainController", &PlayerData::mainController);
    f.State("gameGUI", &PlayerData::gameGUI);
    f.State("shop", &PlayerData::shop);
    f.State("nextLevelPanel", &PlayerData::nextLevelPanel);
    f.State("prestigePanel", &PlayerData::prestigePanel);
    f.Method("DeleteSave", &PlayerData::DeleteSave);
    f.Method("GoToNextLevel", &PlayerData::GoToNextLevel);
    f.Method("StartPrestige", &PlayerData::StartPrestige);
}

}  // namespace game
