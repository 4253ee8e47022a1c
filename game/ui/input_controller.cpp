/*
 * Sorts pointer presses into catches, taps and holds. Update runs Press, Release and Hold in that
 * order: Press notes time, frame and place, tries CatchOnPress and then picks a building into
 * currentFactory; Release opens its panel or stops its work; Hold makes it work once the press is
 * old enough. currentFactory and isClicked carry a press from frame to frame. The variants change
 * the rules through the virtual methods, while the timing stays in the shared ones.
 */
#include "game/ui/input_controller.h"

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "game/engagement/balloon.h"
#include "game/engagement/bonus_coin.h"
#include "game/production/factory.h"
#include "game/production/shop.h"
#include "game/progression/gates.h"
#include "game/progression/player_data.h"
#include "game/ui/game_gui.h"
#include "game/ui/refusal_notice.h"

namespace game {

namespace {
std::optional<engine::RaycastHit> Cast(engine::Engine& e, const engine::Ray& ray, int mask) {
    return engine::Raycast(e.scenes.SceneRoot(), ray, InputController::kRayLength,
                           static_cast<uint32_t>(mask));
}

bool IsOwnedFactory(const engine::Node& node) {
    auto* factory = node.GetComponent<Factory>();
    return factory && factory->isActive;
}

// A factory when the node carries one, else the office.
void Work(engine::Node& building, bool working) {
    if (auto* factory = building.GetComponent<Factory>())
        working ? factory->Work() : factory->StopWorking();
    else if (auto* shop = building.GetComponent<Shop>())
        working ? shop->Work() : shop->StopWorking();
}

// The panel of an owned factory, else of the office, with no tutorial gate.
void OpenAnyPanel(GameGUI& gui, engine::Node& building) {
    if (IsOwnedFactory(building))
        gui.ShowFactory(building.GetComponent<Factory>());
    else if (building.GetComponent<Shop>())
        gui.ShowShopParams();
}

int TutorialLevel() {
    return PlayerData::playerData->tutorialLevel;
}
}  // namespace

// A picked building is not yet a held one: until its component reports that it is working, the
// answer is null. Factory is asked before Shop, the same precedence as in Work.
const engine::Node* InputController::HeldBuilding() const {
    if (!currentFactory) return nullptr;
    if (auto* factory = currentFactory->GetComponent<Factory>())
        return factory->IsWorking() ? currentFactory : nullptr;
    auto* shop = currentFactory->GetComponent<Shop>();
    return shop && shop->IsWorking() ? currentFactory : nullptr;
}

bool InputController::IsPointerOverUIObject() const {
    return engine().ui.IsPointerOverUI(engine().input.PointerPosition());
}

void InputController::Update(float /*dt*/) {
    const engine::Input& input = engine().input;
    // Counted before any early return, so the distance between press and release includes the
    // frames that are skipped below.
    ++frame_;
    if (input.Blocked()) {
        if (isClicked) CancelPress();
        return;
    }
    // Without a press, a release or a held click there is nothing to do; the UI test is the
    // costly part of the frame, so it waits for one.
    if (!input.PointerDown() && !input.PointerUp() && !isClicked) return;
    if (SkipsPointerOverUi() && IsPointerOverUIObject()) return;
    auto now = static_cast<float>(engine().time);
    // The order matters: a press and release in one frame must be recorded before it is judged,
    // and Release clears isClicked so that Hold does not start work on a finished press.
    if (input.PointerDown()) Press(now);
    if (input.PointerUp()) Release(now);
    Hold(now);
}

void InputController::CancelPress() {
    StopHeld();
    isClicked = false;
}

void InputController::StopHeld() {
    // Work needs the pointer, so the building is stopped before it is forgotten. With nothing
    // picked this does nothing.
    if (currentFactory) Work(*currentFactory, false);
    currentFactory = nullptr;
}

bool InputController::CatchOnPress(const engine::Ray& pressRay) {
    auto hit = Cast(engine(), pressRay, balloonMask);
    if (!hit) return false;
    engine::Node& caught = hit->collider->node();
    if (auto* balloon = caught.GetComponent<Balloon>())
        balloon->Catch();
    else if (auto* coin = caught.GetComponent<BonusCoin>())
        coin->Catch();
    // A hit with neither component still counts as caught, so the press goes no further.
    return true;
}

bool InputController::Picks(const engine::Node& building) const {
    // An unowned factory is refused even if its node also carries a Shop.
    return IsOwnedFactory(building) ||
           (!building.GetComponent<Factory>() && building.GetComponent<Shop>());
}

void InputController::OpenPanel(engine::Node& building) {
    int tutorial = TutorialLevel();
    // A gate answers with the reason for refusing, or null when the panel may open.
    const char* refused = IsOwnedFactory(building)        ? FactoryPanelGate(tutorial)
                          : building.GetComponent<Shop>() ? OfficePanelGate(tutorial)
                                                          : nullptr;
    if (refused)
        RefusalNotice::TellOf(refused, engine().input.PointerPosition());
    else
        OpenAnyPanel(*gameGUI, building);
}

void InputController::Press(float now) {
    engine::Engine& e = engine();
    engine::Camera* camera = e.MainCamera();
    // Without a camera there is no ray, and the press is not recorded at all.
    if (!camera) return;
    engine::Vec3 pixel = e.input.PointerPosition();
    clickStart = now;
    pressFrame_ = frame_;
    isClicked = true;
    // Stored as fractions of the screen with y flipped: pixel (250, 500) on a 1000 by 2000 screen
    // becomes (0.25, 0.75).
    clickPosition = {pixel.x / static_cast<float>(e.screenWidth),
                     1.0f - pixel.y / static_cast<float>(e.screenHeight), 0};
    mouseClickPosition = pixel;
    ray = camera->ScreenPointToRay(pixel);
    // Balloons are tried first, so catching one does not also pick the building behind it.
    if (CatchOnPress(ray)) return;
    auto hit = Cast(e, ray, buildingsMask);
    // A press on nothing forgets a building whose release was never seen.
    if (!hit) {
        StopHeld();
        return;
    }
    engine::Node& picked = hit->collider->node();
    if (Picks(picked)) currentFactory = &picked;
}

bool InputController::IsTap(float now) const {
    // A release 0.15 s after the press is a tap. One after 0.25 s is not, unless it comes in the
    // same frame as the press or the next one.
    return now - clickStart < kTapWindow || frame_ - pressFrame_ <= 1;
}

void InputController::Release(float now) {
    engine::Engine& e = engine();
    if (IsTap(now)) {
        engine::Camera* camera = e.MainCamera();
        auto hit = camera
                       ? Cast(e, camera->ScreenPointToRay(e.input.PointerPosition()), buildingsMask)
                       : std::nullopt;
        // Forgotten without StopWorking: this press cannot have started work, because Hold waits
        // longer than the tap window and runs after Release.
        engine::Node* tapped = currentFactory;
        currentFactory = nullptr;
        isClicked = false;
        // The finger must come up over the building it went down on; sliding to another one opens
        // nothing.
        if (hit && tapped && &hit->collider->node() == tapped) OpenPanel(*tapped);
        return;
    }
    isClicked = false;
    StopHeld();
}

void InputController::Hold(float now) {
    // Between the tap window of 0.2 s and this threshold of 0.3 s a press does neither: released
    // at 0.25 s, it opens no panel and has started no work.
    if (!isClicked || now - clickStart <= kHoldThreshold) return;
    if (HoldNeedsStillPointer() &&
        (engine().input.PointerPosition() - mouseClickPosition).Length() > kHoldSlop)
        return;
    // Repeated every frame while the hold lasts, so Work(true) must bear being called on a
    // building already working.
    if (currentFactory) Work(*currentFactory, true);
}

void InputController::Describe(engine::FieldSet<InputController>& f) {
    DescribeInput(f);
}

bool InputControllerTutorial::CatchOnPress(const engine::Ray& pressRay) {
    auto hit = Cast(engine(), pressRay, balloonMask);
    if (!hit) return false;
    // This variant knows balloons only: its balloon layer must hold nothing else.
    if (auto* balloon = hit->collider->node().GetComponent<Balloon>()) balloon->Catch();
    return true;
}

void InputControllerTutorial::OpenPanel(engine::Node& building) {
    // One threshold serves factories and the office alike, in place of the two gates of the base
    // class.
    if (TutorialLevel() >= 4)
        OpenAnyPanel(*gameGUI, building);
    else
        RefusalNotice::TellOf(kAfterTutorial, engine().input.PointerPosition());
}

void InputControllerTutorial::Describe(engine::FieldSet<InputControllerTutorial>& f) {
    DescribeInput(f);
}

void InputControllerOld::OpenPanel(engine::Node& building) {
    OpenAnyPanel(*gameGUI, building);
}

void InputControllerOld::Describe(engine::FieldSet<InputControllerOld>& f) {
    DescribeInput(f);
}

}  // namespace game
