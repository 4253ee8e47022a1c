/*
 * Shows a short toast that tells why a press was refused, and shakes the refused control. Start
 * gives the wired buttons a function that finds the reason; a refusal then passes through
 * TellAtButton and TellOf to Tell, which sets the text and has Place position the card. Update
 * runs the shake and hides the toast when its time is up. Static calls reach the current instance
 * through refusalNotice and do nothing while there is none.
 */
#include "game/ui/refusal_notice.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/engine.h"
#include "engine/node.h"
#include "game/ads/sdk_manager.h"
#include "game/engagement/rate_us.h"
#include "game/production/factory.h"
#include "game/progression/game_data.h"
#include "game/progression/gates.h"
#include "game/progression/player_data.h"
#include "game/show.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/game_gui.h"
#include "game/ui/shop_upgrade_panel.h"

namespace game {

RefusalNotice* RefusalNotice::refusalNotice = nullptr;

namespace {
// How far above the press the reason stands, and how wide the shake swings, in layout units.
constexpr float kAbovePress = 130;
constexpr float kShakeSwing = 14;
// A reason's card and a hint's, wider for its longer text; the text keeps a margin inside.
constexpr float kReasonWidth = 600;
constexpr float kHintWidth = 1000;
constexpr float kTextMargin = 40;

// The reason is worked out at each refusal, not when the button is wired, so it reflects the
// money, prices and tutorial level of that moment. A missing button is passed over.
void OnRefused(engine::Button* button, std::function<const char*()> reason) {
    if (!button) return;
    button->AddRefusedListener(
        [button, reason] { RefusalNotice::TellAtButton(reason(), *button); });
}

engine::Button* ButtonOn(engine::Node* node) {
    return node ? node->GetComponent<engine::Button>() : nullptr;
}

// What swings when `button` refuses: the widget its node is placed by (a cover's picture and
// its words move as one), or for a stretched control (a lock's cover over a card), which has
// no place of its own, the card beneath it.
engine::Widget* Shaken(engine::Button& button) {
    engine::Node* n = &button.node();
    // A stretched control fills its parent, so the parent is what has a position to swing.
    if (button.stretch) n = n->parent();
    return n ? n->GetComponent<engine::Widget>() : nullptr;
}

double Money() {
    return PlayerData::playerData->moneyAmount;
}

int Tutorial() {
    return PlayerData::playerData->tutorialLevel;
}
}  // namespace

void RefusalNotice::Awake() {
    refusalNotice = this;
}

void RefusalNotice::OnDestroy() {
    // Clears the pointer only if it is still this one, so destroying an older notice leaves a
    // newer one reachable.
    if (refusalNotice == this) refusalNotice = nullptr;
}

void RefusalNotice::Start() {
    Show(toast, false);
    if (!gameGUI) return;
    if (FactoryUpgradePanel* f = gameGUI->factoryPanel) {
        OnRefused(f->factoryUpgradeBtn, [f] { return PriceGate(Money(), f->upgragePrice); });
        OnRefused(ButtonOn(f->managerHidePanel), [] { return ManagerGate(Tutorial()); });
    }
    if (ShopUpgradePanel* s = gameGUI->shopPanel) WireOffice(*s);
    OnRefused(ButtonOn(gameGUI->welcomeInactiveImage),
              [] { return VideoGate(SDKManager::sdkManager->IsRewardedReady()); });
    if (RateUs* rate = gameGUI->node().GetComponentInChildren<RateUs>())
        OnRefused(rate->submitBtn, [rate] { return RatingGate(rate->rating); });
    if (GameData::gameData)
        for (Factory* factory : GameData::gameData->factories)
            if (factory)
                OnRefused(factory->buyBtn,
                          [factory] { return PriceGate(Money(), factory->buyPrice); });
}

// Each row keeps a pointer to the price inside the panel, so a later price change is seen without
// wiring again. The panel must therefore outlive these listeners.
void RefusalNotice::WireOffice(ShopUpgradePanel& s) {
    const struct {
        engine::Button* button;
        const double* price;
        Department department;
    } rows[] = {{s.wrappingBtn, &s.wrappingPrice, Department::wrapping},
                {s.trucksBtn, &s.truckPrice, Department::trucks},
                {s.stockBtn, &s.stockPrice, Department::stock},
                {s.loaderBtn, &s.loaderPrice, Department::loader},
                {s.workersBtn, &s.workersPrice, Department::workers},
                {s.engineBtn, &s.enginePrice, Department::truckEngine},
                {s.vacuumBtn, &s.vacuumPrice, Department::vacuum}};
    for (const auto& row : rows) {
        // Copied out of the row because rows ends with this method, while the listeners run later.
        const double* price = row.price;
        Department department = row.department;
        OnRefused(row.button, [price, department] {
            return DepartmentGate(Tutorial(), department, Money(), *price);
        });
    }
    OnRefused(ButtonOn(s.managerHidePanel), [] { return ManagerGate(Tutorial()); });
}

void RefusalNotice::Tell(const char* reason, engine::Vec3 at, engine::Widget* shaken) {
    // A null reason means nothing was refused, and a toast already showing stays as it is.
    if (!reason || !toast || !text) return;
    engine::Engine& e = engine();
    text->text = e.texts.Get(reason);
    Place(at, kReasonWidth);
    Show(toast, true);
    shownFor_ = 0;
    showSeconds_ = kShowSeconds;
    // Puts back a widget still swinging before its x is read below. Otherwise a second refusal in
    // mid-swing would store the swung position as the resting one, and the control would end up
    // displaced.
    StopShake();
    if (shaken && !e.reducedMotion) {
        shaken_ = shaken;
        shakenX_ = shaken->anchoredPosition.x;
    }
}

// Converts a screen point to layout units and keeps the card within the reference width. With
// scale 2, area corner 0 and width 600, a press at (100, 1000) gives x 50, raised to 300, and y
// 500 - 130 = 370, or the card's height if that is larger. The width must not exceed
// kReferenceWidth, or the limits of the clamp would cross.
void RefusalNotice::Place(engine::Vec3 at, float width) {
    if (!card) return;
    engine::Engine& e = engine();
    engine::ScreenRect area = engine::UiArea(e);
    float scale = engine::UiScale(e);
    card->size.x = width;
    text->size.x = width - kTextMargin;
    float half = width * 0.5f;
    card->anchor = {0, 0, 0};
    card->anchoredPosition = {
        std::clamp((at.x - area.left) / scale, half, engine::kReferenceWidth - half),
        std::max((at.y - area.top) / scale - kAbovePress, card->size.y), 0};
}

void RefusalNotice::HintOf(const char* hint, engine::Vec3 at) {
    if (!refusalNotice) return;
    RefusalNotice& self = *refusalNotice;
    self.Tell(hint, at);
    // These two follow Tell because it sets the narrower card and the shorter-text timing of a
    // reason, which a hint replaces.
    self.Place(at, kHintWidth);
    self.showSeconds_ = kHintSeconds;
}

void RefusalNotice::TellOf(const char* reason, engine::Vec3 at, engine::Widget* shaken) {
    if (refusalNotice) refusalNotice->Tell(reason, at, shaken);
}

void RefusalNotice::TellAtButton(const char* reason, engine::Button& button) {
    // The toast is placed from the button's centre, not from where the finger touched it.
    TellOf(reason, button.Rect().Center(), Shaken(button));
}

void RefusalNotice::StopShake() {
    if (shaken_) shaken_->anchoredPosition.x = shakenX_;
    shaken_ = nullptr;
}

void RefusalNotice::Update(float dt) {
    if (!toast || !toast->activeSelf()) return;
    shownFor_ += dt;
    // Handled before the toast is hidden, so one long frame that passes both limits still returns
    // the widget to its place.
    if (shaken_) {
        if (shownFor_ >= kShakeSeconds)
            StopShake();
        else
            shaken_->anchoredPosition.x =
                shakenX_ + kShakeSwing * (1 - shownFor_ / kShakeSeconds) * std::sin(shownFor_ * 45);
    }
    if (shownFor_ >= showSeconds_) Show(toast, false);
}

void RefusalNotice::Describe(engine::FieldSet<RefusalNotice>& f) {
    f.Editor("gameGUI", &RefusalNotice::gameGUI);
    f.Editor("toast", &RefusalNotice::toast);
    f.Editor("card", &RefusalNotice::card);
    f.Editor("text", &RefusalNotice::text);
}

}  // namespace game
