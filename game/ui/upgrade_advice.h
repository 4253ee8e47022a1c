#pragma once
#include <string>

namespace game {

class Factory;
class Shop;
class PlayerData;
}  // namespace game
namespace engine {
class Texts;
}
namespace game {

// What the statistics view tells the player to buy for its narrowest link, and its price
// (empty when it names no purchase).
struct Advice {
    std::string text;
    std::string price;
};

// It names a purchase to make only when the player can make it now: allowed at this tutorial
// step, below its cap and paid for by the money at hand; otherwise it says what to save up for
// or what stands in the way.
Advice FactoryAdvice(const Factory& factory, const PlayerData& player, float priceMultiplier,
                     const engine::Texts& texts);
// For the office: more trucks, a faster engine, quicker workers or larger loads while all its
// trucks are out, else faster loaders or larger loads.
Advice OfficeAdvice(const Shop& shop, const PlayerData& player, float priceMultiplier,
                    const engine::Texts& texts);

}  // namespace game
