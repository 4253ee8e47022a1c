#include "game/ui/input_controller.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "game/production/factory.h"
#include "game/production/shop.h"
#include "game/progression/player_data.h"
#include "game/ui/game_gui.h"

namespace game {

namespace {
std::optional<engine::RaycastHit> Cast(engine::Engine& e, const engine::Ray& ray, int mask) {
    return engine::Raycast(e.scenes.SceneRoot(), ray, InputController::kRayLength,
                           static_cast<uint32_t>(mask));
}
}  // namespace

bool InputController::IsPointerOverUIObject() const {
    return engine().ui.IsPointerOverUI(engine().input.PointerPosition());
}

void InputController::Update(float /*dt*/) {
    const engine::Input& input = engine().input;
    // Without a press, a release or a held click there is nothing to do; the UI test is the
    // costly part of the frame, so it waits for one.
    if (!input.PointerDown() && !input.PointerUp() && !isClicked) return;
    if (IsPointerOverUIObject()) return;
    auto now = static_cast<float>(engine().time);
    if (input.PointerDown()) Press(now);
    if (input.PointerUp()) Release(now);
    Hold(now);
}

void InputController::Press(float now) {
    engine::Engine& e = engine();
    engine::Camera* camera = e.MainCamera();
    if (!camera) return;
    engine::Vec3 pixel = e.input.PointerPosition();
    clickStart = now;
    isClicked = true;
    clickPosition = {pixel.x / static_cast<float>(e.screenWidth),
                     1.0f - pixel.y / static_cast<float>(e.screenHeight), 0};
    mouseClickPosition = pixel;
    ray = camera->ScreenPointToRay(pixel);
    // Balloons and coins are caught by their own objects; a hit on that layer picks nothing.
    if (Cast(e, ray, balloonMask)) return;
    auto hit = Cast(e, ray, buildingsMask);
    if (!hit) return;
    engine::Node& picked = hit->collider->node();
    auto* factory = picked.GetComponent<Factory>();
    if ((factory && factory->isActive) || (!factory && picked.GetComponent<Shop>()))
        currentFactory = &picked;
}

void InputController::Release(float now) {
    engine::Engine& e = engine();
    if (now - clickStart < kTapWindow) {
        engine::Camera* camera = e.MainCamera();
        auto hit = camera
                       ? Cast(e, camera->ScreenPointToRay(e.input.PointerPosition()), buildingsMask)
                       : std::nullopt;
        if (hit && currentFactory && &hit->collider->node() == currentFactory) {
            int tutorial = PlayerData::playerData->tutorialLevel;
            auto* factory = currentFactory->GetComponent<Factory>();
            if (factory && factory->isActive && tutorial >= 2 && tutorial != 3)
                gameGUI->ShowFactory(factory);
            else if (currentFactory->GetComponent<Shop>() && tutorial >= 3)
                gameGUI->ShowShopParams();
        }
        currentFactory = nullptr;
        isClicked = false;
        return;
    }
    isClicked = false;
    if (currentFactory) {
        if (auto* factory = currentFactory->GetComponent<Factory>())
            factory->StopWorking();
        else if (auto* shop = currentFactory->GetComponent<Shop>())
            shop->StopWorking();
    }
    currentFactory = nullptr;
}

void InputController::Hold(float now) {
    if (!isClicked || now - clickStart <= kHoldThreshold) return;
    if ((engine().input.PointerPosition() - mouseClickPosition).Length() > kHoldSlop) return;
    if (!currentFactory) return;
    if (auto* factory = currentFactory->GetComponent<Factory>())
        factory->Work();
    else if (auto* shop = currentFactory->GetComponent<Shop>())
        shop->Work();
}

void InputController::Describe(engine::FieldSet<InputController>& f) {
    f.Editor("gameGUI", &InputController::gameGUI);
    f.State("clickStart", &InputController::clickStart);
    f.State("isClicked", &InputController::isClicked);
    f.State("clickPosition", &InputController::clickPosition);
    f.Editor("buildingsMask", &InputController::buildingsMask);
    f.Optional("groundMask", &InputController::groundMask);
    f.Editor("balloonMask", &InputController::balloonMask);
    f.State("currentFactory", &InputController::currentFactory);
    f.State("mouseClickPosition", &InputController::mouseClickPosition);
}

}  // namespace game
