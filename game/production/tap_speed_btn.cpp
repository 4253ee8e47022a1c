/*
 * Turns the shared tap bonus in GameData into a button display: while the bonus is above zero,
 * every fixed tick shows it, drains it and tracks the run's length and peak, and the first tick
 * without a bonus restores the idle look and sends the event.
 */
#include "game/production/tap_speed_btn.h"

#include <cmath>

#include "engine/node.h"
#include "game/production/game_data.h"
#include "game/services/services.h"
#include "platform/number_format.h"

namespace game {

void TapSpeedBtn::Start() {
    valueText->SetActive(false);
    btnText->SetActive(true);
    bar->fillAmount = 0;
}

void TapSpeedBtn::FixedUpdate(float dt) {
    GameData& data = *GameData::gameData;
    float b = data.tapSpeedUp;
    if (b > 0) {
        // A zero prev marks a new run, so length and peak start afresh; taps during a run only
        // prolong it.
        if (prev == 0) timeFromStart = maxValue = 0;
        if (!valueText->activeSelf()) {
            valueText->SetActive(true);
            btnText->SetActive(false);
        }
        if (b > maxValue) maxValue = b;
        data.tapSpeedUp -= dt / 10.0f;
        // The bonus is stored without its base of 1, so 0.5 is shown as a multiplier of 1.5 while
        // the bar stands half full.
        value->text = platform::FormatN(data.tapSpeedUp + 1.0f, 2) + "X";
        bar->fillAmount = data.tapSpeedUp;
        timeFromStart += dt;
        prev = data.tapSpeedUp;
    } else if (valueText->activeSelf()) {
        // The value node is still on only when a run has just ended, so the event goes out once
        // per run.
        valueText->SetActive(false);
        btnText->SetActive(true);
        bar->fillAmount = 0;
        platform::EventParams params;
        params.Set("multiplier", platform::FormatF(maxValue + 1.0f, 2, platform::DeviceCulture()));
        params.Set("time", std::to_string(std::llround(timeFromStart)));
        SendEvent(*this, "speed_up", std::move(params), true);
        prev = 0;
        timeFromStart = 0;
    }
}

void TapSpeedBtn::Describe(engine::FieldSet<TapSpeedBtn>& f) {
    f.Editor("btnText", &TapSpeedBtn::btnText);
    f.Editor("valueText", &TapSpeedBtn::valueText);
    f.Editor("value", &TapSpeedBtn::value);
    f.Editor("bar", &TapSpeedBtn::bar);
    f.State("prev", &TapSpeedBtn::prev);
    f.State("timeFromStart", &TapSpeedBtn::timeFromStart);
    f.State("maxValue", &TapSpeedBtn::maxValue);
}

}  // namespace game
