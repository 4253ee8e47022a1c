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

    void Refresh();
    void SetActive(bool isActive, bool isUnloading);
    void SetProgress(float progress, bool isLoading);
    void Animate();
    void AnimateResource();
    static void Describe(engine::FieldSet<DeliveryCanvas>& f);
};

}  // namespace game
