#pragma once
#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/ui.h"

namespace game {

// The world map: counts launches, goes straight on to a location in progress, or shows the
// map until the player taps the entry marker.
class WorldController : public engine::Component {
  public:
    WorldController() { hooks = kUpdate; }

    static constexpr float kRayLength = 300.0f;

    engine::Node* levels = nullptr;     // one view per location
    engine::Node* factories = nullptr;  // one mark per location
    engine::Node* newFactoryBtn = nullptr;
    engine::Node* notice = nullptr;  // what the player is told about the save
    engine::Label* noticeText = nullptr;

    // Counts the launch, reports it, then Load.
    void Start() override;
    // Shows the save's notice; a press on the entry marker enters the location.
    void Update(float dt) override;
    // Goes straight to a location in progress, or shows the map.
    void Load();
    // Shows the current location's view, the earlier marks and the entry marker.
    void SetWorld();
    void LoadFactoryScene();
    bool IsPointerOverUIObject() const;

    static void Describe(engine::FieldSet<WorldController>& f);

  private:
    int currentLevel = 0;
};

// Switches the scenery between spring ("q") and winter ("e").
class Controller : public engine::Component {
  public:
    Controller() { hooks = kUpdate; }

    engine::Node* spring = nullptr;
    engine::Node* winter = nullptr;

    void Start() override { seasonState = false; }
    void Update(float dt) override;
    static void Describe(engine::FieldSet<Controller>& f);

  private:
    bool seasonState = false;  // false is spring
};

}  // namespace game
