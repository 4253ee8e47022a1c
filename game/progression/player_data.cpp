/*
 * Holds the player's progress in memory and moves it to and from the save store. One table,
 * SavedKeys, drives loading, range checks, writing and field registration; a row's field type
 * selects the matching read or write. Start loads the launch rows, and Load reads the location
 * rows later, when GameData's lists can give their bounds. Changes are made in memory first and
 * then written by group, with a Transaction around writes that belong together. AddMoney and
 * AddPackages also send signals to listeners.
 */
#include "game/progression/player_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/game_codecs.h"
#include "game/progression/game_data.h"
#include "game/progression/save_key_table.h"
#include "game/progression/saved_values.h"
#include "game/progression/upgrade_prices.h"
#include "game/services/services.h"
#include "game/single_instance.h"
#include "platform/number_format.h"
#include "platform/reachability.h"

namespace game {

PlayerData* PlayerData::playerData = nullptr;

namespace {

// Drops the fraction toward zero, so -1.5 becomes -1, and pins values beyond int32 to its ends.
// The checks come before the cast because casting an out-of-range double to an integer is
// undefined; NaN becomes 0.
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

// The list's length counts here, not its entries, which may be null between scenes. Without
// GameData the count is 0.
size_t FactoryCount() {
    return GameData::gameData ? GameData::gameData->factories.size() : 0;
}

}  // namespace

double StartingMoney(int32_t location) {
    static constexpr double kMoney[] = {1500, 25000, 335000, 4150000, 51250000};
    // Location 1 starts with 1500 and location 5 with 51250000; location 0 and anything outside
    // the table start with 100.
    return location >= 1 && location <= 5 ? kMoney[location - 1] : 100;
}

void PlayerData::Awake() {
    PublishOrRemove(*this, playerData);
}

void PlayerData::Start() {
    // Told on the first screen, the world map, and on until its time is up.
    saveProblem = SaveStoreOf(*this).Problem();
    saveNotice = SaveStoreOf(*this).Notice();
    // The countdown starts only when there is a notice to show.
    saveNoticeSecondsLeft = saveNotice.empty() ? 0 : kSaveNoticeSeconds;
    SavedValues saved = Saved();
    for (const SavedKey& row : SavedKeys())
        if (row.load == LoadAt::kLaunch) LoadRow(saved, row);
    // This has to follow the loop, which may have just read the setting.
    engine().reducedMotion = reducedMotion;
}

// The engine keeps its own copy of the setting, so both are changed for it to take effect at once.
void PlayerData::SaveReducedMotion(bool _on) {
    reducedMotion = _on;
    engine().reducedMotion = _on;
    SaveField(&PlayerData::reducedMotion);
}

void PlayerData::SaveVibration(bool _on) {
    vibration = _on;
    SaveField(&PlayerData::vibration);
}

void PlayerData::OnDestroy() {
    Unpublish(*this, playerData);
}

// Drops the links into the scene; the progress itself stays in memory.
void PlayerData::ForgetScene() {
    mainController = nullptr;
    gameGUI = nullptr;
    shop = nullptr;
    nextLevelPanel = prestigePanel = nullptr;
}

SavedValues PlayerData::Saved() {
    return SavedValues(SaveStoreOf(*this), engine().log, reportedSaveFaults_);
}

// GameData's factories and city stages must be in place before this call, because the lengths and
// upper bounds of several rows come from them.
void PlayerData::Load() {
    SavedValues saved = Saved();
    saveProblem = SaveStoreOf(*this).Problem();
    // The stock's range follows from its level, read in the first pass.
    for (const SavedKey& row : SavedKeys())
        if (row.load == LoadAt::kLocation && row.bound != SavedBound::kStockCapacity)
            LoadRow(saved, row);
    // StockCapacity now works from the loaded stockLevel; in a single pass the stock could be
    // checked against the capacity of an old level.
    for (const SavedKey& row : SavedKeys())
        if (row.load == LoadAt::kLocation && row.bound == SavedBound::kStockCapacity)
            LoadRow(saved, row);
    // 1 until prestige, 3 after it; nothing in between.
    if (prestige == 2) {
        // A stored 2 passes the row's range check, so it is corrected here and the correction is
        // reported.
        saved.Report("prestige", "2 is neither 1 nor 3; using 3");
        prestige = 3;
    }
}

// Gives the seconds since the exitTime in the save, or nothing when none is stored. The member is
// set to the present first, but the old time is read from the store, where it stays until exitTime
// is next written.
std::optional<int32_t> PlayerData::EnterLocation() {
    exitTime = ClockOf(*this).Now();
    auto stored = Saved().Date("exitTime");
    if (!stored) return std::nullopt;
    return SaturatedSeconds(exitTime->SecondsSince(*stored));
}

// Works out the limits of a row as lowest value, highest value and list length. Some limits depend
// on the state of the game rather than on the table, so they are computed anew for each load.
SavedRange PlayerData::RangeOf(const SavedKey& row) const {
    size_t n = FactoryCount();
    switch (row.bound) {
        case SavedBound::kCityStages:
            return {row.lo, static_cast<double>(StageCount()), 0};
        case SavedBound::kStockCapacity:
            return {row.lo, StockCapacity(), 0};
        case SavedBound::kFactoryIds:
            // Ids run from 0 to n - 1: with 8 factories, 0 to 7. The conversion to double comes
            // before the subtraction, so n = 0 gives -1 instead of wrapping around as an unsigned
            // number.
            return {0, static_cast<double>(n) - 1, n};
        case SavedBound::kFactorySlots:
            return {row.lo, row.hi, n};
        case SavedBound::kFixed:
            break;
    }
    return {row.lo, row.hi, row.maxLength};
}

// The type of the row's field selects the reader at compile time. A type without a branch here
// leaves its field as it is; the date, for instance, is read by EnterLocation.
void PlayerData::LoadRow(SavedValues& saved, const SavedKey& row) {
    const SavedRange range = RangeOf(row);
    const char* key = row.name;
    // Whole-number bounds, kept within int32 for the rows whose range is wider (money).
    auto whole = [](double v) {
        return static_cast<int32_t>(std::clamp(v, double{std::numeric_limits<int32_t>::min()},
                                               double{std::numeric_limits<int32_t>::max()}));
    };
    // The whole-number bounds serve the integer and list rows; float and double rows use the range
    // itself, so money is not cut to int32.
    const int32_t lo = whole(range.lo), hi = whole(range.hi);
    auto fallback = static_cast<int32_t>(row.fallback);
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, int32_t PlayerData::*>) {
                this->*member = saved.Int(key, fallback, lo, hi);
            } else if constexpr (std::is_same_v<M, bool PlayerData::*>) {
                this->*member = saved.Bool(key, row.fallback != 0);
            } else if constexpr (std::is_same_v<M, float PlayerData::*>) {
                this->*member =
                    saved.Float(key, static_cast<float>(row.fallback), static_cast<float>(range.lo),
                                static_cast<float>(range.hi));
            } else if constexpr (std::is_same_v<M, double PlayerData::*>) {
                this->*member = saved.Double(key, row.fallback, range.lo, range.hi);
            } else if constexpr (std::is_same_v<M, std::vector<int32_t> PlayerData::*>) {
                // Level lists also pass a fallback value to the reader, while id lists have none.
                this->*member = row.bound == SavedBound::kFactorySlots
                                    ? saved.Levels(key, range.length, fallback, lo, hi)
                                    : saved.List(key, range.length, lo, hi,
                                                 row.bound == SavedBound::kFactoryIds);
            }
        },
        row.field);
}

// Opens a batch on the store that lasts as long as this object. Methods here open one inside
// another, as StartPrestige does around GoToNextLevel.
PlayerData::Transaction::Transaction(PlayerData& player)
    : player_(player), batch_(std::in_place, SaveStoreOf(player)) {}

PlayerData::Transaction::~Transaction() {
    // The batch is ended by hand because members are destroyed only after the destructor's body;
    // otherwise Problem would be read before the batch had finished.
    batch_.reset();
    player_.saveProblem = SaveStoreOf(player_).Problem();
}

void PlayerData::WriteRow(const SavedKey& row) {
    platform::SaveStore& save = SaveStoreOf(*this);
    std::visit(
        [&](auto member) {
            using M = decltype(member);
            if constexpr (std::is_same_v<M, std::optional<platform::DateTime> PlayerData::*>) {
                // An unset date is skipped, so the date already in the store stays. A row without
                // a field writes nothing at all.
                if (this->*member) save.Save(row.name, *(this->*member));
            } else if constexpr (!std::is_same_v<M, std::monostate>) {
                save.Save(row.name, this->*member);
            }
        },
        row.field);
    saveProblem = save.Problem();
}

void PlayerData::WriteGroup(SaveGroup group) {
    Transaction transaction(*this);
    for (const SavedKey& row : SavedKeys())
        if (row.group == group) WriteRow(row);
}

// Writes the rows marked for a full save. A row without that mark has to be written through its
// group, so a new row needs the right mark or a caller for its group.
void PlayerData::Save() {
    Transaction transaction(*this);
    for (const SavedKey& row : SavedKeys())
        if (row.inFullSave) WriteRow(row);
}

void PlayerData::ProductionSave() {
    WriteGroup(SaveGroup::kProduction);
}
void PlayerData::TutorialSave() {
    WriteGroup(SaveGroup::kTutorial);
}
void PlayerData::FactoriesSave() {
    WriteGroup(SaveGroup::kFactories);
}
void PlayerData::ManagersSave() {
    WriteGroup(SaveGroup::kManagers);
}

// Both fields are set before the write, so the stars and the flag reach the save in the same
// transaction.
void PlayerData::RateUsDone(int32_t _rating) {
    ratedRating = _rating;
    isRated = true;
    WriteGroup(SaveGroup::kRating);
}

void PlayerData::BonusSave() {
    WriteGroup(SaveGroup::kBonus);
}
void PlayerData::ShopSave() {
    WriteGroup(SaveGroup::kShop);
}
void PlayerData::ActiveFactorySave() {
    WriteGroup(SaveGroup::kActiveFactory);
}
// Removes the file but not the values in memory, so a later save would write the present progress
// again.
void PlayerData::DeleteSave() {
    SaveStoreOf(*this).DeleteFile();
}

// Lowers one factory's loaded levels to its caps: level 120 with a cap of 100 becomes 100. The two
// lists are checked separately because their lengths may differ, and an id outside a list is
// ignored. The change is made in memory and is not written here.
void PlayerData::KeepFactoryLevelsWithinCaps(int32_t factoryID, int32_t maxLevel,
                                             int32_t maxManagerLevel) {
    if (factoryID < 0) return;
    SavedValues saved = Saved();
    auto id = static_cast<size_t>(factoryID);
    if (id < factoriesLevels.size() && factoriesLevels[id] > maxLevel) {
        saved.Report("factoriesLevels", "has levels above the factories' caps; kept within");
        factoriesLevels[id] = maxLevel;
    }
    if (id < managersLevels.size() && managersLevels[id] > maxManagerLevel) {
        saved.Report("managersLevels", "has levels above the managers' caps; kept within");
        managersLevels[id] = maxManagerLevel;
    }
}

// Neither list is checked for duplicates, so this is to be called once per purchase. GoToNextLevel
// empties ownFactories but leaves totalOwnFactories as it is.
void PlayerData::NewFactory(int32_t _id, int32_t _index) {
    ownFactories.push_back(_id);
    totalOwnFactories.push_back(_index);
    WriteGroup(SaveGroup::kOwnFactories);
}

// A negative amount is a payment: it lowers the balance but leaves locationEarnings alone, which
// adds up income only. An infinite amount ends at the limit of kMaxMoney.
void PlayerData::AddMoney(double _amount, bool _isDelivery) {
    {
        // The balance, the delivery count and the city stage it completes: all or none.
        Transaction transaction(*this);
        // Kept finite whatever the caller passes: one NaN would poison every later sum.
        if (!std::isnan(_amount))
            moneyAmount = std::clamp(moneyAmount + _amount, -kMaxMoney, kMaxMoney);
        // A NaN fails this comparison too, so the earnings need no check of their own.
        if (_amount > 0) locationEarnings = std::min(locationEarnings + _amount, kMaxMoney);
        exitTime = ClockOf(*this).Now();
        WriteGroup(SaveGroup::kMoney);
        // Sent while the transaction is open, so what listeners write in response joins the same
        // batch.
        if (_amount > 0 && _isDelivery) deliveryPaid.Send();
    }
    // Sent after the block has closed the transaction, so listeners find the new balance and an
    // up-to-date saveProblem.
    moneyChanged.Send();
}

float PlayerData::StockCapacity() const {
    return StockCapacityAt(stockLevel);
}

// Returns whether the whole amount fitted. With a capacity of 100 and 95 in stock, adding 5
// succeeds, while adding 10 fills the stock to 100 and returns false, the other 5 being lost.
// Taking packages out, a negative amount, skips the capacity check.
bool PlayerData::AddPackages(float _amount) {
    float capacity = StockCapacity();
    if (_amount < 0 || packagesInStock + _amount <= capacity) {
        packagesInStock += _amount;
        SaveField(&PlayerData::packagesInStock);
        packagesChanged.Send();
        return true;
    }
    packagesInStock = capacity;
    return false;
}

// Resets what belongs to one location and moves on, all in one transaction, so the save cannot
// hold the new location with the old one's levels. Prestige is not touched, which lets
// StartPrestige set it beforehand.
void PlayerData::GoToNextLevel() {
    Transaction transaction(*this);
    // After location 5 the round starts again at 0. The starting money below depends on the new
    // number, so this line comes first.
    currentLevel = currentLevel < 5 ? currentLevel + 1 : 0;
    moneyAmount = StartingMoney(currentLevel);
    vacuumPackagingLevel = wrappingLevel = stockLevel = loaderLevel = workersLevel =
        truckEngineLevel = 0;
    shopManagerLevel = 1;
    shopTrucksAmount = 2;
    balloons = bonusCoins = cityLevel = deliveriesAmount = 0;
    packagesInStock = 0;
    locationEarnings = 0;
    locationSeconds = 0;
    ownFactories.clear();
    size_t n = FactoryCount();
    // An unbought factory has level 0, but its manager starts at 1; FactoryLevel and ManagerLevel
    // return the same values for an unknown id.
    factoriesLevels.assign(n, 0);
    managersLevels.assign(n, 1);
    exitTime = ClockOf(*this).Now();
    Save();
    WriteGroup(SaveGroup::kMoney);  // the new location's summary starts from nothing
    if (nextLevelPanel) nextLevelPanel->SetActive(false);
    // The report reads the fields when it runs, half a second later, so it describes the new
    // location and its starting money.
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
    // Locations are counted from 0 in memory and from 1 in this report: currentLevel 0 is sent as
    // 1.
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

// The event goes out first, while currentLevel still names the location being left; here it is
// sent counted from 0. The outer transaction then holds the prestige and the whole reset together,
// so neither is saved without the other.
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

// Searches for the id itself, as ownFactories is in order of purchase and not indexed by id.
bool PlayerData::OwnsFactory(int32_t factoryID) const {
    return std::find(ownFactories.begin(), ownFactories.end(), factoryID) != ownFactories.end();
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

// The first operand is widened, which makes the whole chain of additions 64-bit, so large levels
// cannot overflow. The manager's level is not part of the sum; a new location starts at 2, from
// its two trucks.
int64_t PlayerData::OfficeCounterSum() const {
    return int64_t{shopTrucksAmount} + vacuumPackagingLevel + loaderLevel + workersLevel +
           truckEngineLevel + wrappingLevel + stockLevel;
}

// Saved fields are registered from the same table that loads and writes them, so a new row with a
// field needs no line here. The fields named below the loop are registered by hand.
void PlayerData::Describe(engine::FieldSet<PlayerData>& f) {
    for (const SavedKey& row : SavedKeys()) {
        std::visit(
            [&](auto member) {
                if constexpr (!std::is_same_v<decltype(member), std::monostate>)
                    f.State(row.name, member);
            },
            row.field);
    }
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
