/*
 * Turns a progress value into one visible child of levels and a bar showing the way to the next
 * one. Reaching the last stage latches done, after which SetLevel returns at once, so a finished
 * house never falls back.
 */
#include "game/production/house.h"

#include <cmath>

#include "engine/engine.h"
#include "game/production/delivery_canvas.h"
#include "game/sound/audio_controller.h"

namespace game {

void House::Start() {
    if (!deliveryCanvas) return;
    deliveryCanvas->Refresh();
    deliveryCanvas->node().SetActive(true);
    deliveryCanvas->SetActive(false, false);
}

void House::SetLevel(float cityProgress) {
    if (done) return;
    float p = cityProgress;
    for (auto& child : levels->children()) child->SetActive(false);
    auto n = static_cast<int>(levels->ChildCount());
    // Five children make steps of 0.25: progress 0.6 gives k = 2 and a bar filled to (0.6 - 0.5) /
    // 0.25 = 0.4. With fewer than two children the division breaks down.
    float w = 1.0f / static_cast<float>(n - 1);
    auto k = static_cast<int>(std::floor(p / w));
    if (canvas) canvas->SetActive(p != 0);
    if (progressBar) progressBar->fillAmount = (p - w * static_cast<float>(k)) / w;
    // Only a rise of exactly one stage is celebrated; a repeated call within a stage or a jump
    // over several stays quiet.
    if (k == currentLevel + 1) {
        if (smoke) smoke->Play();
        AudioController::PlaySoundOf(SOUND::stepReady);
    }
    currentLevel = k;
    if (k < n - 1) {
        levels->Child(static_cast<size_t>(k))->SetActive(true);
    } else {
        done = true;
        // Progress above 1 can push k past the end, so the last child is addressed by n - 1.
        levels->Child(static_cast<size_t>(n - 1))->SetActive(true);
        if (canvas) canvas->SetActive(false);
    }
}

void House::Describe(engine::FieldSet<House>& f) {
    f.Editor("pathEntrance", &House::pathEntrance);
    f.Editor("pathExit", &House::pathExit);
    f.Editor("levels", &House::levels);
    f.Optional("smoke", &House::smoke);
    f.Optional("canvas", &House::canvas);
    f.Optional("progressBar", &House::progressBar);
    f.Optional("coinSpawn", &House::coinSpawn);
    f.Optional("deliveryCanvas", &House::deliveryCanvas);
    f.State("truckPathForward", &House::truckPathForward);
    f.State("truckPathBack", &House::truckPathBack);
    f.State("currentLevel", &House::currentLevel);
    f.State("done", &House::done);
}

}  // namespace game
