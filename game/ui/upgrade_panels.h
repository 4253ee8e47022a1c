#pragma once
#include "engine/component.h"
#include "engine/field_set.h"

namespace game {

class Factory;
class Shop;

// The factory upgrade panel; the level controller sets its price factor.
class FactoryUpgradePanel : public engine::Component {
  public:
    float priceMultiplier = 1;
    Factory* factory = nullptr;
    void SetFactory(Factory* _factory) { factory = _factory; }
    static void Describe(engine::FieldSet<FactoryUpgradePanel>& f);
};

// The office upgrade panel; the level controller gives it the office and its price factor.
class ShopUpgradePanel : public engine::Component {
  public:
    float priceMultiplier = 1;
    Shop* shop = nullptr;
    static void Describe(engine::FieldSet<ShopUpgradePanel>& f);
};

}  // namespace game
