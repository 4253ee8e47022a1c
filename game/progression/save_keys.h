/*
 * Gives the text of each save key a compile-time name and holds no logic. The arrays decay to the
 * const char* that SavedValues takes as its key argument. Some readers spell the same text as a
 * literal instead of using the constant, so a search for a constant's name does not find every use
 * of its key.
 */
#pragma once

// The keys of the save file, one per persistent value. The texts are the file's format: an
// existing save is read by them, so they never change.
namespace game::keys {

inline constexpr char kCurrentLevel[] = "currentLevel";
inline constexpr char kPrestige[] = "prestige";
inline constexpr char kMoneyAmount[] = "moneyAmount";
inline constexpr char kPackagesInStock[] = "packagesInStock";
inline constexpr char kFactoriesLevels[] = "factoriesLevels";
inline constexpr char kManagersLevels[] = "managersLevels";
inline constexpr char kOwnFactories[] = "ownFactories";
inline constexpr char kTotalOwnFactories[] = "totalOwnFactories";
inline constexpr char kShopManagerLevel[] = "shopManagerLevel";
inline constexpr char kCityLevel[] = "cityLevel";
inline constexpr char kBalloons[] = "balloons";
inline constexpr char kBonusCoins[] = "bonusCoins";
inline constexpr char kTutorialLevel[] = "tutorialLevel";
inline constexpr char kWrappingLevel[] = "wrappingLevel";
// The trucks department keeps its level as a truck count: LevelOf returns the player's field of
// this name for Department::trucks.
inline constexpr char kShopTrucksAmount[] = "shopTrucksAmount";
inline constexpr char kStockLevel[] = "stockLevel";
inline constexpr char kLoaderLevel[] = "loaderLevel";
inline constexpr char kWorkersLevel[] = "workersLevel";
inline constexpr char kTruckEngineLevel[] = "truckEngineLevel";
inline constexpr char kVacuumPackagingLevel[] = "vacuumPackagingLevel";
inline constexpr char kDeliveriesAmount[] = "deliveriesAmount";
inline constexpr char kProductionAmount[] = "productionAmount";
inline constexpr char kIsActiveFactory[] = "isActiveFactory";
inline constexpr char kExitTime[] = "exitTime";
inline constexpr char kIsRated[] = "isRated";
inline constexpr char kRatedRating[] = "ratedRating";
inline constexpr char kRateAttempts[] = "rateAttempts";
inline constexpr char kRateUsTime[] = "rateUsTime";
// IsFirstStart asks for this key by its literal text and takes a missing key or a stored 1 as the
// first start.
inline constexpr char kTimesLaunched[] = "timesLaunched";
// SDKManager::Start reads this key by its literal text and passes the answer on when it
// initializes the ads.
inline constexpr char kGdprAccepted[] = "gdprAccepted";
inline constexpr char kIsSound[] = "isSound";
inline constexpr char kReducedMotion[] = "reducedMotion";
inline constexpr char kVibration[] = "vibration";

}  // namespace game::keys
