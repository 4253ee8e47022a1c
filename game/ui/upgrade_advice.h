#pragma once
#include <string>

namespace game {

class Factory;
class Shop;
class PlayerData;

// What the statistics view tells the player to buy for its narrowest link. It names only a
// purchase the player can make now: allowed at this tutorial step, below its cap and paid for
// by the money at hand; otherwise it says what stands in the way.
std::string FactoryAdvice(const Factory& factory, const PlayerData& player, float priceMultiplier);
// For the office: more trucks, a faster engine, quicker workers or larger loads while all its
// trucks are out, else faster loaders or larger loads.
std::string OfficeAdvice(const Shop& shop, const PlayerData& player, float priceMultiplier);

}  // namespace game
