#pragma once
#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/node.h"

namespace game {

// A small icon effect placed in a template: it removes its own node half a second after it
// was created.
class SelfRemovingIcon : public engine::Component {
  public:
    static constexpr double kLifetime = 0.5;
    void Awake() override;
};

// The coin that pops up where money is earned.
class CoinIcon : public SelfRemovingIcon {
  public:
    static void Describe(engine::FieldSet<CoinIcon>&) {}
};

// The package that pops up where goods are loaded.
class PackageIcon : public SelfRemovingIcon {
  public:
    static void Describe(engine::FieldSet<PackageIcon>&) {}
};

// Starts the particle emitter of a freshly made catch effect.
void PlayBurst(engine::Node* effect);

}  // namespace game
