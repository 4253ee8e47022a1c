/*
 * Shows the running tap bonus, drains it and sends one event when it ends. The bonus is GameData's
 * shared tapSpeedUp, which FixedUpdate both reads and lowers. Whether valueText is active tells a
 * bonus that has just ended from none at all, so the closing branch runs once per bonus.
 */
#include "game/production/tap_speed_btn.h"

#include <cmath>

#include "engine/node.h"
#include "game/progression/game_data.h"
#include "game/services/services.h"
#include "platform/number_format.h"

namespace game {

namespace {
// While a bonus runs the caption stands left and the bonus beside it.
constexpr float kCaptionShift = 70;

void ShowBonus(engine::Node& caption, engine::Node& value, bool shown) {
    value.SetActive(shown);
    if (auto* label = caption.GetComponent<engine::Label>())
        label->anchoredPosition.x = shown ? -kCaptionShift : 0;
}
}  // namespace

void TapSpeedBtn::Start() {
    ShowBonus(*btnText, *valueText, false);
    bar->fillAmount = 0;
}

void TapSpeedBtn::FixedUpdate(float dt) {
    GameData& data = *GameData::gameData;
    float b = data.tapSpeedUp;
    if (b > 0) {
        // A prev of 0 marks the first step of a new bonus, when the peak and the clock start over.
        if (prev == 0) timeFromStart = maxValue = 0;
        if (!valueText->activeSelf()) ShowBonus(*btnText, *valueText, true);
        if (b > maxValue) maxValue = b;
        // A bonus of 1 lasts 10 seconds and shows as 2 at its start, since the text adds 1.
        data.tapSpeedUp -= dt / 10.0f;
        value->text = "\u00d7" + platform::FormatN(data.tapSpeedUp + 1.0f, 2);
        bar->fillAmount = data.tapSpeedUp;
        timeFromStart += dt;
        prev = data.tapSpeedUp;
    } else if (valueText->activeSelf()) {
        ShowBonus(*btnText, *valueText, false);
        bar->fillAmount = 0;
        platform::EventParams params;
        // The event reports the highest bonus reached, as tapSpeedUp may rise again while it runs.
        params.Set("multiplier", platform::FormatF(maxValue + 1.0f, 2, platform::DeviceCulture()));
        params.Set("time", std::to_string(std::llround(timeFromStart)));
        SendEvent(*this, "speed_up", std::move(params), true);
        // The last drained value can lie slightly below 0, so prev needs an exact 0 for the next
        // start to be noticed.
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
