#pragma once
#include <string>

#include "engine/component.h"
#include "engine/field_set.h"

namespace game {

// Long-lived helper that writes money amounts as price text.
class GameHelper : public engine::Component {
  public:
    static GameHelper* gameHelper;

    void Awake() override;
    void OnDestroy() override;
    // "$" and the amount scaled by thousands with its suffix: "$1.23k".
    std::string PriceFormat(double _price) const;

    static void Describe(engine::FieldSet<GameHelper>&) {}
};

}  // namespace game
