#pragma once
#include "engine/component.h"
#include "engine/effects.h"
#include "engine/field_set.h"
#include "engine/ui.h"

namespace game {

// The progress bar over a building. Loading, it only rises; unloading, it only falls.
class DeliveryCanvas : public engine::Component {
  public:
    engine::FillImage* bar = nullptr;
    engine::Node* progressBar = nullptr;
    engine::ParticleEmitter* particleCoin = nullptr;
    engine::ParticleEmitter* particleResource = nullptr;
    engine::ParticleEmitter* workPuffs = nullptr;  // over the building that loads, if any

    // Puffs over the building per load: work that runs faster (a held building) puffs as much
    // more often.
    static constexpr int kPuffsPerLoad = 4;

    // Empties the bar.
    void Refresh();
    // Shows or hides it; a hidden bar shown for unloading starts full.
    void SetActive(bool isActive, bool isUnloading);
    // Moves the bar up while loading or down while unloading, never the other way.
    void SetProgress(float progress, bool isLoading);
    // One step of a building's loading gauge: adds `increment`, shows it, puffs at each
    // quarter it passes, and when the gauge is full hides the bar and answers true (the
    // overshoot is the caller's to drop).
    bool LoadStep(float& gauge, float increment);
    // One coin or one resource particle for a finished delivery.
    void Animate();
    void AnimateResource();
    static void Describe(engine::FieldSet<DeliveryCanvas>& f);
};

}  // namespace game
