/*
 * Registers each panel's price factor and its target, the factory or the office, with the engine's
 * field set as state, under the members' own names.
 */
#include "game/ui/upgrade_panels.h"

#include "game/production/factory.h"
#include "game/production/shop.h"

namespace game {

void FactoryUpgradePanel::Describe(engine::FieldSet<FactoryUpgradePanel>& f) {
    f.State("priceMultiplier", &FactoryUpgradePanel::priceMultiplier);
    f.State("factory", &FactoryUpgradePanel::factory);
}

void ShopUpgradePanel::Describe(engine::FieldSet<ShopUpgradePanel>& f) {
    f.State("priceMultiplier", &ShopUpgradePanel::priceMultiplier);
    f.State("shop", &ShopUpgradePanel::shop);
}

}  // namespace game
