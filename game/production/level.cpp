/*
 * Registers the editor fields of a location's level description under their names and holds no
 * other logic. Every field goes through Editor, so none is marked optional or as runtime state.
 * The header only forward-declares Shop, Factory and House; their definitions are included here,
 * where pointers to them are registered.
 */
#include "game/production/level.h"

#include "game/production/factory.h"
#include "game/production/house.h"
#include "game/production/shop.h"

namespace game {

void Level::Describe(engine::FieldSet<Level>& f) {
    f.Editor("cityHouses", &Level::cityHouses);
    f.Editor("cityEnvironment", &Level::cityEnvironment);
    f.Editor("cityConfetti", &Level::cityConfetti);
    f.Editor("shop", &Level::shop);
    f.Editor("factories", &Level::factories);
    f.Editor("packagesProgressBar", &Level::packagesProgressBar);
    f.Editor("packagesAmount", &Level::packagesAmount);
    f.Editor("incomeMultiplier", &Level::incomeMultiplier);
    f.Editor("priceMultiplier", &Level::priceMultiplier);
    f.Editor("secondStage", &Level::secondStage);
    f.Editor("townParking", &Level::townParking);
    f.Editor("productionIcon", &Level::productionIcon);
    f.Editor("emptySpots", &Level::emptySpots);
    f.Editor("tutorialSteps", &Level::tutorialSteps);
    f.Editor("title", &Level::title);
}

}  // namespace game
