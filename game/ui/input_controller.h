#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/math.h"

namespace game {

class GameGUI;

// Turns presses on the world into actions: a tap opens a building's panel, a hold makes it
// work, a press on a balloon or coin catches it. The two variants below share this skeleton
// and differ only in the rules they override.
class InputController : public engine::Component {
  public:
    InputController() { hooks = kUpdate; }

    static constexpr float kTapWindow = 0.2f;
    static constexpr float kHoldThreshold = 0.3f;
    static constexpr float kHoldSlop = 15.0f;
    static constexpr float kRayLength = 300.0f;

    GameGUI* gameGUI = nullptr;
    float clickStart = 0;
    bool isClicked = false;
    engine::Vec3 clickPosition;
    int buildingsMask = 0;
    int groundMask = 0;
    int balloonMask = 0;
    engine::Ray ray;
    engine::Node* currentFactory = nullptr;
    engine::Vec3 mouseClickPosition;

    void Update(float dt) override;
    bool IsPointerOverUIObject() const;
    // World input goes off: the held building stops working and the press is forgotten.
    void CancelPress();
    // The building the finger holds while the hold makes it work, else null.
    const engine::Node* HeldBuilding() const;
    static void Describe(engine::FieldSet<InputController>& f);
    // The fields all three variants declare.
    static void DescribeInput(auto& f) {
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

  protected:
    // The rules the variants change.
    virtual bool SkipsPointerOverUi() const { return true; }
    // A press on the balloon layer catches what it hit and picks no building.
    virtual bool CatchOnPress(const engine::Ray& pressRay);
    virtual bool Picks(const engine::Node& building) const;
    virtual void OpenPanel(engine::Node& building);
    virtual bool HoldNeedsStillPointer() const { return true; }

  private:
    // Frames counted here, not in game time: a release in the frame after the press is a tap
    // however long that frame ran (a hitch must not turn a tap into a hold).
    int64_t frame_ = 0;
    int64_t pressFrame_ = -2;
    bool IsTap(float now) const;
    void Press(float now);
    void Release(float now);
    void Hold(float now);
    void StopHeld();
};

// The tutorial's variant: it sees presses over the interface, picks
// any building, opens panels only from tutorial step 4 on and keeps working wherever the
// finger goes.
class InputControllerTutorial : public InputController {
  public:
    static void Describe(engine::FieldSet<InputControllerTutorial>& f);

  protected:
    bool SkipsPointerOverUi() const override { return false; }
    bool CatchOnPress(const engine::Ray& pressRay) override;
    bool Picks(const engine::Node&) const override { return true; }
    void OpenPanel(engine::Node& building) override;
    bool HoldNeedsStillPointer() const override { return false; }
};

// The earliest variant: no interface check, no balloons, any building picked, panels always.
class InputControllerOld : public InputController {
  public:
    static void Describe(engine::FieldSet<InputControllerOld>& f);

  protected:
    bool SkipsPointerOverUi() const override { return false; }
    bool CatchOnPress(const engine::Ray&) override { return false; }
    bool Picks(const engine::Node&) const override { return true; }
    void OpenPanel(engine::Node& building) override;
};

}  // namespace game
