/*
 * Draws the progress of loading and unloading over a building, with the bar's own fill as the only
 * memory between calls. LoadStep advances a gauge owned by the caller and passes it on to
 * SetProgress, which shows, moves or hides the bar.
 */
#include "game/production/delivery_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"

namespace game {

void DeliveryCanvas::Refresh() {
    bar->fillAmount = 0;
}

void DeliveryCanvas::SetActive(bool isActive, bool isUnloading) {
    // Only a hidden bar is filled; one already on screen keeps its level, so repeated calls do not
    // make it jump.
    if (!progressBar->activeSelf() && isUnloading) bar->fillAmount = 1;
    progressBar->SetActive(isActive);
}

void DeliveryCanvas::SetProgress(float progress, bool isLoading) {
    float& f = bar->fillAmount;
    if (isLoading) {
        // Exactly 0 means a load is starting, exactly 1 that the last one ended full, so the bar
        // is emptied first.
        if (f == 0) {
            SetActive(true, false);
        } else if (f == 1) {
            f = 0;
            progressBar->SetActive(false);
        }
        if (progress >= f || f == 1) f = progress;
        return;
    }
    if (f > 0 && !progressBar->activeSelf()) progressBar->SetActive(true);
    if (progress <= f || f == 0) f = progress;
    if (f == 0) progressBar->SetActive(false);
}

bool DeliveryCanvas::LoadStep(float& gauge, float increment) {
    // Counts quarters passed: from 0.45 to 0.55 the count goes from 1 to 2 and one puff is
    // emitted.
    auto puffs = [](float g) { return static_cast<int>(std::floor(g * kPuffsPerLoad)); };
    int before = puffs(gauge);
    gauge += increment;
    if (workPuffs && puffs(gauge) > before) workPuffs->Emit(1);
    SetProgress(std::clamp(gauge, 0.0f, 1.0f), true);
    if (gauge < 1) return false;
    SetActive(false, false);
    return true;
}

void DeliveryCanvas::Animate() {
    if (particleCoin) particleCoin->Emit(1);
}

void DeliveryCanvas::AnimateResource() {
    if (particleResource) particleResource->Emit(1);
}

void DeliveryCanvas::Describe(engine::FieldSet<DeliveryCanvas>& f) {
    f.Editor("bar", &DeliveryCanvas::bar);
    f.Editor("progressBar", &DeliveryCanvas::progressBar);
    f.Editor("particleCoin", &DeliveryCanvas::particleCoin);
    f.Editor("particleResource", &DeliveryCanvas::particleResource);
    f.Optional("workPuffs", &DeliveryCanvas::workPuffs);
}

}  // namespace game
