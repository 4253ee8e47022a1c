/*
 * Runs the world map: a launch is counted, then the saved state either leads on to the factory
 * scene or lays out the map, after which each frame handles the save notice and a press on the
 * marker. Start needs PlayerData::playerData to be set, because Load reads the saved values
 * through it, whereas Update copes with null. The second component is independent and swaps two
 * scenery nodes by key.
 */
#include "game/world/world_controller.h"

#include <algorithm>
#include <limits>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "game/progression/player_data.h"
#include "game/progression/save_notice.h"
#include "game/progression/save_progress.h"
#include "game/services/services.h"

namespace game {

void WorldController::Start() {
    platform::SaveStore& save = SaveStoreOf(*this);
    // A damaged count is brought into range, so it never passes for a first launch.
    int32_t stored =
        save.HasKey("timesLaunched") ? PlayerData::playerData->Saved().Int("timesLaunched") : 0;
    // At the largest int32_t the count stays put, since adding one would overflow; a missing key
    // gives 0 and so a count of 1.
    int32_t count = stored < std::numeric_limits<int32_t>::max() ? stored + 1 : stored;
    save.Save("timesLaunched", count);
    SendFunnelStep(*this, "01_app_launch", count == 1);
    Load();
}

void WorldController::Load() {
    SavedValues saved = PlayerData::playerData->Saved();
    currentLevel = saved.Int("currentLevel");
    // Returning here skips SetWorld, so its funnel step is sent only when the map is really laid
    // out.
    if (saved.Bool("isActiveFactory")) {
        LoadFactoryScene();
        return;
    }
    SetWorld();
}

// With currentLevel 2 and four children in each group, view 2 is shown, marks 0 and 1 are shown,
// and the button takes the place of the hidden mark 2. Once the level reaches the number of marks,
// all of them show and the button keeps its position.
void WorldController::SetWorld() {
    auto current = static_cast<size_t>(currentLevel);
    for (auto& child : levels->children()) child->SetActive(false);
    if (current < levels->ChildCount()) levels->Child(current)->SetActive(true);
    for (size_t i = 0; i < factories->ChildCount(); ++i)
        factories->Child(i)->SetActive(i < current);
    if (current < factories->ChildCount())
        newFactoryBtn->SetWorldPosition(factories->Child(current)->WorldPosition());
    newFactoryBtn->SetActive(true);
    SendFunnelStep(*this, "02_set_world", IsFirstStart(SaveStoreOf(*this)));
}

bool WorldController::IsPointerOverUIObject() const {
    return engine().ui.IsPointerOverUI(engine().input.PointerPosition());
}

void WorldController::Update(float dt) {
    std::string text = PlayerData::playerData ? TickSaveNotice(*PlayerData::playerData, dt) : "";
    if (notice) notice->SetActive(!text.empty());
    if (noticeText && !text.empty()) noticeText->text = text;
    engine::Engine& e = engine();
    // Presses on the UI end here, so tapping a control drawn over the marker does not also enter
    // the location.
    if (!e.input.PointerDown() || IsPointerOverUIObject()) return;
    engine::Camera* camera = e.MainCamera();
    if (!camera) return;
    auto hit =
        engine::Raycast(e.scenes.SceneRoot(), camera->ScreenPointToRay(e.input.PointerPosition()),
                        kRayLength, engine::kDefaultRaycastLayers);
    if (hit && hit->collider->node().tag == "AddFactoryBtn") LoadFactoryScene();
}

void WorldController::LoadFactoryScene() {
    engine().scenes.Load("FactoryScene");
}

void WorldController::Describe(engine::FieldSet<WorldController>& f) {
    f.Editor("levels", &WorldController::levels);
    f.Editor("factories", &WorldController::factories);
    f.Editor("newFactoryBtn", &WorldController::newFactoryBtn);
    f.Editor("notice", &WorldController::notice);
    f.Editor("noticeText", &WorldController::noticeText);
    f.State("currentLevel", &WorldController::currentLevel);
}

void Controller::Update(float /*dt*/) {
    const engine::Input& input = engine().input;
    if (input.KeyUp('e') && !seasonState) seasonState = true;
    // Tested after 'e', so when both keys are released in one frame the result is spring.
    if (input.KeyUp('q') && seasonState) seasonState = false;
    // Set on every update rather than on a key press, so the nodes match the state from the first
    // frame.
    spring->SetActive(!seasonState);
    winter->SetActive(seasonState);
}

void Controller::Describe(engine::FieldSet<Controller>& f) {
    f.Editor("spring", &Controller::spring);
    f.Editor("winter", &Controller::winter);
    f.State("seasonState", &Controller::seasonState);
}

}  // namespace game
