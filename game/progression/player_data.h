#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/field_set.h"
#include "game/progression/save_key_table.h"
#include "game/progression/saved_values.h"
#include "game/scene_links.h"
#include "platform/date_time.h"
#include "platform/save_store.h"

namespace engine {
class Node;
}

namespace game {

class Location;
class GameGUI;
class Shop;

// The ranges the player's state keeps to.
inline constexpr int32_t kLocationCount = 6;
inline constexpr int32_t kMaxDepartmentLevel = 100;
inline constexpr int32_t kFirstShopTrucks = 2;
inline constexpr int32_t kMaxShopTrucks = 52;
inline constexpr int32_t kMaxShopManagerLevel = 50;
// Far more balloons or coins than a location sees; counting on from here cannot overflow.
inline constexpr int32_t kMaxCatches = 1000000;
// The tutorial counts on past its last step; this only keeps the count finite.
inline constexpr int32_t kMaxTutorialLevel = 1000;
// The deliveries tutorial step 4 asks for before it moves on.
inline constexpr int32_t kTutorialDeliveries = 12;
// Far beyond any price, yet far enough below the double's range that sums stay finite.
inline constexpr double kMaxMoney = 1e300;
inline constexpr float kMaxAmount = 1e30f;
// Every factory ever bought, over many rounds of prestige.
inline constexpr size_t kMaxTotalOwnFactories = 10000;

// The range a saved key is read with in the loaded location; `length` for lists.
struct SavedRange {
    double lo, hi;
    size_t length;
};

// The player's whole progress, one long-lived instance. Every persistent field is saved
// under a key of its own name, at the moment it changes.
class PlayerData : public engine::Component {
  public:
    static PlayerData* playerData;

    int32_t currentLevel = 0;
    int32_t prestige = 1;
    double moneyAmount = 100;
    float packagesInStock = 0;
    std::vector<int32_t> factoriesLevels;
    std::vector<int32_t> managersLevels;
    std::vector<int32_t> ownFactories;
    std::vector<int32_t> totalOwnFactories;
    int32_t shopManagerLevel = 1;
    int32_t wrappingLevel = 0;
    int32_t shopTrucksAmount = 2;
    int32_t stockLevel = 0;
    int32_t loaderLevel = 0;
    int32_t workersLevel = 0;
    int32_t truckEngineLevel = 0;
    int32_t vacuumPackagingLevel = 0;
    int32_t cityLevel = 0;
    int32_t deliveriesAmount = 0;
    float productionAmount = 0;
    // The location in play so far, for its summary when it completes: what it has earned
    // and how long it has been played (saved with the money).
    double locationEarnings = 0;
    float locationSeconds = 0;
    int32_t balloons = 0;
    int32_t bonusCoins = 0;
    int32_t tutorialLevel = 0;
    std::optional<platform::DateTime> exitTime;
    bool isActiveFactory = false;
    bool isRated = false;
    int32_t ratedRating = 0;
    int32_t rateAttempts = 0;
    std::optional<platform::DateTime> rateUsTime;
    // The player's wish for a still screen; read at launch, kept apart from the progress.
    bool reducedMotion = false;
    // The upgrade panels' x1 / x10 / Max switch (0, 1, 2); kept apart from the progress.
    int32_t buyAmount = 0;
    // Whether purchases, collections and a completed location buzz the phone; read at launch.
    bool vibration = true;
    // Why progress does not reach the save file now (read-only, disk full); empty while it
    // does. Not saved; for the HUD to show.
    std::string saveProblem;
    // What the player is told about the save once a run (a damaged save restored from a copy),
    // and for how many more seconds. Not saved.
    std::string saveNotice;
    float saveNoticeSecondsLeft = 0;
    static constexpr float kSaveNoticeSeconds = 6;

    // The saves of one player action (a purchase, an upgrade, a reward), committed together
    // when it ends, or not at all.
    class Transaction {
      public:
        explicit Transaction(PlayerData& player);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

      private:
        PlayerData& player_;
        std::optional<platform::SaveBatch> batch_;
    };

    // Links to the factory scene, set by the level controller.
    Location* mainController = nullptr;
    GameGUI* gameGUI = nullptr;
    Shop* shop = nullptr;
    engine::Node* nextLevelPanel = nullptr;
    engine::Node* prestigePanel = nullptr;

    // The moments the views of the progress wait for; the level controller listens while its
    // scene runs. A paid delivery is told inside its payment's transaction, for the location to
    // count it with the money; a change of money once its transaction has committed.
    engine::Event<> deliveryPaid;
    engine::Event<> moneyChanged;
    engine::Event<> packagesChanged;

    void Awake() override;
    // Reads the player's settings that hold from the first scene on.
    void Start() override;
    // Drops the links into a factory scene that is going away.
    void ForgetScene();
    void OnDestroy() override;

    // Reads every key of the location's progress, each list sized to the location's factories.
    void Load();
    // The location is entered: the exit time becomes now. The seconds away since the exit time
    // the save holds, or nothing when it holds none.
    std::optional<int32_t> EnterLocation();
    // Writes the location's whole state.
    void Save();
    void ProductionSave();
    void TutorialSave();
    void FactoriesSave();
    void ManagersSave();
    void BonusSave();
    void ShopSave();
    void ActiveFactorySave();
    void DeleteSave();
    // Turns the reduced motion on or off for the renderer and keeps the choice.
    void SaveReducedMotion(bool _on);
    void SaveVibration(bool _on);

    // A saved factory or manager level above its factory's cap comes down to the cap.
    void KeepFactoryLevelsWithinCaps(int32_t factoryID, int32_t maxLevel, int32_t maxManagerLevel);
    void NewFactory(int32_t _id, int32_t _index);
    // A submitted rating: stored, and no automatic prompt comes again.
    void RateUsDone(int32_t _rating);

    // Every money change; a paid delivery is also told to the location, which counts it.
    void AddMoney(double _amount, bool _isDelivery);
    // Every stock change; false when a positive change would overflow the stock.
    bool AddPackages(float _amount);
    void GoToNextLevel();
    void StartPrestige();

    // 10 × 1.12^stockLevel, in single precision.
    float StockCapacity() const;
    // Whether the factory of this slot has been bought in the location.
    bool OwnsFactory(int32_t factoryID) const;
    // The level of a factory slot, 0 for a slot the list does not hold.
    int32_t FactoryLevel(int32_t factoryID) const;
    int32_t ManagerLevel(int32_t factoryID) const;
    // The office departments bought, counted as the welcome reward and office stage do.
    int64_t OfficeCounterSum() const;

    static void Describe(engine::FieldSet<PlayerData>& f);

    // The save's values read with their ranges checked; corrections are logged once a run.
    SavedValues Saved();
    // Saves one field under its key, or every field of a partial save in one commit.
    template <class V>
    void SaveField(V PlayerData::*field) {
        WriteRow(SavedKeyOf(field));
    }
    void WriteGroup(SaveGroup group);

  private:
    void WriteRow(const SavedKey& row);
    void LoadRow(SavedValues& saved, const SavedKey& row);
    SavedRange RangeOf(const SavedKey& row) const;
    void SendResetReport();

    std::set<std::string> reportedSaveFaults_;
};

// The starting money of a location entered from the previous one.
double StartingMoney(int32_t location);

}  // namespace game
