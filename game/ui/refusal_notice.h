#pragma once

#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace game {

class GameGUI;
class ShopUpgradePanel;

// The answer to a press that is refused: the control shakes and a short reason shows beside
// it for a moment ("Not enough money", "After the tutorial"); once in a while a hint instead. The
// reasons come from the rules in game/progression/gates.h; this only shows them. One per factory
// scene.
class RefusalNotice : public engine::Component {
  public:
    RefusalNotice() { hooks = kUpdate; }

    static RefusalNotice* refusalNotice;
    static constexpr float kShowSeconds = 1.6f;
    static constexpr float kShakeSeconds = 0.35f;
    static constexpr float kHintSeconds = 5;

    GameGUI* gameGUI = nullptr;
    engine::Node* toast = nullptr;  // the non-modal panel drawn above everything
    engine::Image* card = nullptr;  // placed beside the refused control
    engine::Label* text = nullptr;

    void Awake() override;
    // Wires the refused presses of the grey and locked controls (the upgrade panels' buttons
    // and manager covers, the welcome popup's video cover, the rating's submit, the factories'
    // buy buttons) to their rules.
    void Start() override;
    void OnDestroy() override;
    void Update(float dt) override;

    // Says `reason` (English, told in the player's language) beside screen pixel `at` and
    // shakes `shaken` when one is given. No reason, no answer.
    void Tell(const char* reason, engine::Vec3 at, engine::Widget* shaken = nullptr);
    // The same through the scene's instance, when there is one.
    static void TellOf(const char* reason, engine::Vec3 at, engine::Widget* shaken = nullptr);
    // The same beside a refused button, which shakes.
    static void TellAtButton(const char* reason, engine::Button& button);
    // A one-off hint in the same place, wider and longer on screen than a reason.
    static void HintOf(const char* hint, engine::Vec3 at);

    static void Describe(engine::FieldSet<RefusalNotice>& f);

  private:
    void WireOffice(ShopUpgradePanel& panel);
    void StopShake();
    void Place(engine::Vec3 at, float width);
    float shownFor_ = 0;
    float showSeconds_ = kShowSeconds;
    engine::Widget* shaken_ = nullptr;
    float shakenX_ = 0;
};

}  // namespace game
