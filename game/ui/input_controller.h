#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/math.h"

namespace game {

class GameGUI;

// Turns presses on the world into actions: a tap opens a building's panel, a hold makes it
// work, a press on a balloon or coin catches it.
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
    static void Describe(engine::FieldSet<InputController>& f);

  private:
    void Press(float now);
    void Release(float now);
    void Hold(float now);
};

}  // namespace game
