#include "game/progression/player_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/game_codecs.h"
#include "game/production/factory.h"
#include "game/production/game_data.h"
#include "game/production/shop.h"
#include "game/progression/main_controller.h"
#include "game/progression/save_keys.h"
#include "game/progression/saved_values.h"
#include "game/services/services.h"
#include "game/single_instance.h"
#include "game/ui/audio_controller.h"
#include "game/ui/game_gui.h"
#include "platform/number_format.h"
#include "platform/reachability.h"

namespace game {

PlayerData* PlayerData::playerData = nullptr;

namespace {

int32_t SaturatedSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    double whole = std::trunc(seconds);
    if (whole >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (whole <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(whole);
}

int32_t StageCount() {
    return GameData::gameData
               ? static_cast<int32_t>(GameData::gameData->cityDeliveriesLevels.size())
               : 0;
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

void PlayerData::Start() {
    reducedMotion = Saved().Bool(keys::kReducedMotion, false);
    engine().reducedMotion = reducedMotion;
    vibration = Saved().Bool(keys::kVibration, true);
}

void PlayerData::SaveReducedMotion(bool _on) {
    reducedMotion = _on;
    engine().reducedMotion = _on;
    Write(keys::kReducedMotion, _on);
}

void PlayerData::SaveVibration(bool _on) {
    vibration = _on;
    Write(keys::kVibration, _on);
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

SavedValues PlayerData::Saved() {
    return SavedValues(SaveStoreOf(*this), engine().log, reportedSaveFaults_);
}

void PlayerData::Load() {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    SavedValues saved = Saved();
    saveProblem = SaveStoreOf(*this).Problem();
    if (!saveNoticeShown_) {
        saveNoticeShown_ = true;
        saveNotice = SaveStoreOf(*this).Notice();
        saveNoticeSecondsLeft = saveNotice.empty() ? 0 : kSaveNoticeSeconds;
    }
    isRated = saved.Bool(keys::kIsRated, false);
    ratedRating = saved.Int(keys::kRatedRating, 0, 0, 5);
    rateAttempts = saved.Int(keys::kRateAttempts, 0, 0, kMax);
    isActiveFactory = saved.Bool(keys::kIsActiveFactory, false);
    currentLevel = saved.Int(keys::kCurrentLevel, 0, 0, kLocationCount - 1);
    // 1 until prestige, 3 after it; nothing in between.
    prestige = saved.Int(keys::kPrestige, 1, 1, 3);
    if (prestige == 2) {
        saved.Report(keys::kPrestige, "2 is neither 1 nor 3; using 3");
        prestige = 3;
    }
    moneyAmount = saved.Double(keys::kMoneyAmount, 100, 0, kMaxMoney);
    cityLevel = saved.Int(keys::kCityLevel, 0, 0, StageCount());
    balloons = saved.Int(keys::kBalloons, 0, 0, kMaxCatches);
    bonusCoins = saved.Int(keys::kBonusCoins, 0, 0, kMaxCatches);
    tutorialLevel = saved.Int(keys::kTutorialLevel, 0, 0, kMaxTutorialLevel);
    wrappingLevel = saved.Int(keys::kWrappingLevel, 0, 0, kMaxDepartmentLevel);
    shopTrucksAmount =
        saved.Int(keys::kShopTrucksAmount, kFirstShopTrucks, kFirstShopTrucks, kMaxShopTrucks);
    stockLevel = saved.Int(keys::kStockLevel, 0, 0, kMaxDepartmentLevel);
    packagesInStock = saved.Float(keys::kPackagesInStock, 0, 0, StockCapacity());
    loaderLevel = saved.Int(keys::kLoaderLevel, 0, 0, kMaxDepartmentLevel);
    workersLevel = saved.Int(keys::kWorkersLevel, 0, 0, kMaxDepartmentLevel);
    truckEngineLevel = saved.Int(keys::kTruckEngineLevel, 0, 0, kMaxDepartmentLevel);
    vacuumPackagingLevel = saved.Int(keys::kVacuumPackagingLevel, 0, 0, kMaxDepartmentLevel);
    shopManagerLevel = saved.Int(keys::kShopManagerLevel, 1, 0, kMaxShopManagerLevel);
    deliveriesAmount = saved.Int(keys::kDeliveriesAmount, 0, 0, kMax);
    productionAmount = saved.Float(keys::kProductionAmount, 0, 0, kMaxAmount);

    size_t n = FactoryCount();
    auto lastId = static_cast<int32_t>(n) - 1;
    ownFactories = saved.List(keys::kOwnFactories, n, 0, lastId, true);
    totalOwnFactories = saved.List(keys::kTotalOwnFactories, kMaxTotalOwnFactories, 0, kMax, false);
    // The caps of each factory are known once the level is loaded (PrepareLevel).
    factoriesLevels = saved.Levels(keys::kFactoriesLevels, n, 0, 0, kMax);
    managersLevels = saved.Levels(keys::kManagersLevels, n, 1, 0, kMax);

    mainController->LoadLevel();

    exitTime = ClockOf(*this).Now();
    if (auto stored = saved.Date(keys::kExitTime)) {
        gameGUI->Welcome(SaturatedSeconds(exitTime->SecondsSince(*stored)));
    } else {
        gameGUI->CloseWelcomePanel();
    }
}

PlayerData::Transaction::Transaction(PlayerData& player)
    : player_(player), batch_(std::in_place, SaveStoreOf(player)) {}

PlayerData::Transaction::~Transaction() {
    batch_.reset();
    player_.saveProblem = SaveStoreOf(player_).Problem();
}

void PlayerData::Write(const char* key, const platform::SaveValue& value) {
    platform::SaveStore& save = SaveStoreOf(*this);
    save.Save(key, value);
    saveProblem = save.Problem();
}

void PlayerData::Save() {
    Transaction transaction(*this);
    Write(keys::kCurrentLevel, currentLevel);
    Write(keys::kPrestige, prestige);
    Write(keys::kMoneyAmount, moneyAmount);
    Write(keys::kPackagesInStock, packagesInStock);
    Write(keys::kFactoriesLevels, factoriesLevels);
    Write(keys::kManagersLevels, managersLevels);
    Write(keys::kOwnFactories, ownFactories);
    Write(keys::kTotalOwnFactories, totalOwnFactories);
    Write(keys::kShopManagerLevel, shopManagerLevel);
    Write(keys::kCityLevel, cityLevel);
    BonusSave();
    TutorialSave();
    ShopSave();
    Write(keys::kDeliveriesAmount, deliveriesAmount);
    Write(keys::kProductionAmount, productionAmount);
    Write(keys::kIsActiveFactory, isActiveFactory);
    if (exitTime) Write(keys::kExitTime, *exitTime);
}

void PlayerData::ProductionSave() {
    Write(keys::kProductionAmount, productionAmount);
}
void PlayerData::TutorialSave() {
    Write(keys::kTutorialLevel, tutorialLevel);
}
void PlayerData::FactoriesSave() {
    Write(keys::kFactoriesLevels, factoriesLevels);
}

void PlayerData::ManagersSave() {
    Transaction transaction(*this);
    Write(keys::kManagersLevels, managersLevels);
    Write(keys::kShopManagerLevel, shopManagerLevel);
}

void PlayerData::RateUsDone(int32_t _rating) {
    ratedRating = _rating;
    isRated = true;
    Transaction transaction(*this);
    Write(keys::kRatedRating, ratedRating);
    Write(keys::kIsRated, isRated);
}

void PlayerData::BonusSave() {
    Transaction transaction(*this);
    Write(keys::kBalloons, balloons);
    Write(keys::kBonusCoins, bonusCoins);
}

void PlayerData::ShopSave() {
    Transaction transaction(*this);
    Write(keys::kWrappingLevel, wrappingLevel);
    Write(keys::kShopTrucksAmount, shopTrucksAmount);
    Write(keys::kStockLevel, stockLevel);
    Write(keys::kLoaderLevel, loaderLevel);
    Write(keys::kWorkersLevel, workersLevel);
    Write(keys::kTruckEngineLevel, truckEngineLevel);
    Write(keys::kVacuumPackagingLevel, vacuumPackagingLevel);
}

void PlayerData::ActiveFactorySave() {
    Write(keys::kIsActiveFactory, isActiveFactory);
}
void PlayerData::DeleteSave() {
    SaveStoreOf(*this).DeleteFile();
}

void PlayerData::KeepFactoryLevelsWithinCaps(const std::vector<Factory*>& _levelFactories) {
    SavedValues saved = Saved();
    for (const Factory* factory : _levelFactories) {
        auto id = static_cast<size_t>(factory->factoryID);
        if (factory->factoryID < 0) continue;
        if (id < factoriesLevels.size() && factoriesLevels[id] > factory->maxLevel) {
            saved.Report(keys::kFactoriesLevels,
                         "has levels above the factories' caps; kept within");
            factoriesLevels[id] = factory->maxLevel;
        }
        if (id < managersLevels.size() && managersLevels[id] > factory->maxManagerLevel) {
            saved.Report(keys::kManagersLevels, "has levels above the managers' caps; kept within");
            managersLevels[id] = factory->maxManagerLevel;
        }
    }
}

void PlayerData::PrepareLevel(const std::vector<Factory*>& _levelFactories) {
    KeepFactoryLevelsWithinCaps(_levelFactories);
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
    Transaction transaction(*this);
    ownFactories.push_back(_id);
    totalOwnFactories.push_back(_index);
    Write(keys::kOwnFactories, ownFactories);
    Write(keys::kTotalOwnFactories, totalOwnFactories);
}

void PlayerData::AddMoney(double _amount, bool _isDelivery) {
    // The balance, the delivery count and the city stage it completes: all or none.
    Transaction transaction(*this);
    // Kept finite whatever the caller passes: one NaN would poison every later sum.
    if (!std::isnan(_amount))
        moneyAmount = std::clamp(moneyAmount + _amount, -kMaxMoney, kMaxMoney);
    exitTime = ClockOf(*this).Now();
    Write(keys::kMoneyAmount, moneyAmount);
    Write(keys::kExitTime, *exitTime);
    GameData& data = *GameData::gameData;
    if (_amount > 0 && _isDelivery) {
        if (deliveriesAmount < std::numeric_limits<int32_t>::max()) deliveriesAmount += 1;
        Write(keys::kDeliveriesAmount, deliveriesAmount);
        if (tutorialLevel == 4 && deliveriesAmount > 11) mainController->NextTutorial();
        auto stages = static_cast<int32_t>(data.cityDeliveriesLevels.size());
        if (cityLevel < stages && deliveriesAmount >= data.cityDeliveriesLevels[cityLevel]) {
            cityLevel += 1;
            Write(keys::kCityLevel, cityLevel);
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
        Write(keys::kPackagesInStock, packagesInStock);
        gameGUI->SetPackages();
        return true;
    }
    packagesInStock = capacity;
    return false;
}

void PlayerData::NextLevel(bool _isPrestige) {
    if (!isActiveFactory) return;
    isActiveFactory = false;
    Write(keys::kIsActiveFactory, false);
    AudioController::PlaySoundOf(SOUND::levelComplete);
    engine::Node* panel = _isPrestige ? prestigePanel : nextLevelPanel;
    if (panel) panel->SetActive(true);
}

void PlayerData::GoToNextLevel() {
    Transaction transaction(*this);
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
    Transaction transaction(*this);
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
    f.State("reducedMotion", &PlayerData::reducedMotion);
    f.State("vibration", &PlayerData::vibration);
    f.State("ratedRating", &PlayerData::ratedRating);
    f.State("rateAttempts", &PlayerData::rateAttempts);
    f.State("rateUsTime", &PlayerData::rateUsTime);
    f.State("saveProblem", &PlayerData::saveProblem);
    f.State("saveNotice", &PlayerData::saveNotice);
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
