/*
 * Holds the tuning tables and runs two timed boosts, one for speed and one for income. SetScene
 * finds the scene's widgets by tag and resets both boosts; SpeedUp and MoneyUp start a run, and
 * FixedUpdate counts the runs down through the shared TickBoost. Other code reads the result as
 * plain multipliers, speedUp through RateFactor and moneyUp directly, so both must be back at 1
 * when no boost runs. ForgetScene clears the scene links but leaves the boosts' state alone.
 */
#include "game/progression/game_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "game/progression/player_data.h"
#include "game/progression/save_progress.h"
#include "game/progression/saved_values.h"
#include "game/scene_links.h"
#include "game/services/services.h"
#include "game/show.h"
#include "game/single_instance.h"

namespace game {

// Truck reads this pointer on its steps without a null check, so the instance has to exist before
// trucks move.
GameData* GameData::gameData = nullptr;

namespace {
// Takes the label from the first or the last child; a missing node or one without children gives
// null, which the writers of these labels test for.
engine::Label* LabelOnChild(engine::Node* node, bool last) {
    if (!node || node->ChildCount() == 0) return nullptr;
    return node->Child(last ? node->ChildCount() - 1 : 0)->GetComponent<engine::Label>();
}

// Room for "%02lld" of any value, its sign and the end.
constexpr size_t kDigitsRoom = 24;

// Writes "%02lld" of `value` at `out` and returns the end; a running boost's timer is written
// on every step, and the common case skips the formatter.
char* PutTwoDigits(char* out, long long value) {
    // The fast path writes no terminating zero, so callers must use the returned end: 7 gives "07"
    // with the end two characters on.
    if (value >= 0 && value < 100) {
        *out++ = static_cast<char>('0' + value / 10);
        *out++ = static_cast<char>('0' + value % 10);
        return out;
    }
    // snprintf returns the length without the terminator, so the sum points just past the digits:
    // 123 gives three characters.
    return out + std::snprintf(out, kDigitsRoom, "%02lld", value);
}

std::string TwoDigits(long long value) {
    char text[kDigitsRoom];
    return {text, PutTwoDigits(text, value)};
}
}  // namespace

void GameData::Awake() {
    PublishOrRemove(*this, gameData);
}
void GameData::OnDestroy() {
    Unpublish(*this, gameData);
}

// Splits the time into whole minutes and a rest: 95.4 s gives 1 and 35.4, shown as "01:35". The
// buffer has room for two numbers of any length, and the colon takes the place of the first one's
// terminator.
std::string GameData::TimerText(float seconds) {
    auto minutes = static_cast<long long>(std::floor(seconds / 60.0f));
    float rest = std::fmod(seconds, 60.0f);
    char text[2 * kDigitsRoom];
    char* end = PutTwoDigits(text, minutes);
    *end++ = ':';
    end = PutTwoDigits(end, std::llround(rest));
    return {text, end};
}

void GameData::SetScene() {
    engine::Engine& e = engine();
    speedUpBtn = e.FindWithTag("SpeedUpBtn");
    moneyUpBtn = e.FindWithTag("MoneyUpBtn");
    speedUpBlock = e.FindWithTag("SpeedUpBlock");
    moneyUpBlock = e.FindWithTag("MoneyUpBlock");
    moneyRVBtn = e.FindWithTag("MoneyRVBtn");
    speedUpTimerText = LabelOnChild(speedUpBlock, false);
    moneyUpTimerText = LabelOnChild(moneyUpBlock, false);
    speedUpOffer = LabelOnChild(speedUpBtn, true);
    moneyUpMultiplierText = LabelOnChild(moneyUpBtn, true);
    speedUp = 1;
    moneyUp = 1;
    // The timers need no reset: TickBoost ignores them while these flags are false, and starting a
    // boost sets its timer anew.
    isSpeedUp = isMoneyUp = false;
    const platform::SaveStore& save = SaveStoreOf(*this);
    bool showButtons = QuietInt(save, "tutorialLevel") >= 6;
    for (engine::Node* button : {speedUpBtn, moneyUpBtn, moneyRVBtn}) Show(button, showButtons);
    if (showButtons) e.log.Debug("Show buttons");
    Show(speedUpBlock, false);
    Show(moneyUpBlock, false);
    speedUpAmount = moneyUpAmount = 0;
    // These two captions must match what the first press gives with both amounts at 0: 180 seconds
    // and a multiplier of 2.
    if (speedUpOffer) speedUpOffer->text = "03:00";
    if (moneyUpMultiplierText) moneyUpMultiplierText->text = "2X";
    SendFunnelStep(*this, "04_factory_scene_ready", IsFirstStart(save));
}

void GameData::ForgetScene() {
    std::fill(factories.begin(), factories.end(), nullptr);
    speedUpBtn = moneyUpBtn = moneyRVBtn = speedUpBlock = moneyUpBlock = nullptr;
    speedUpTimerText = moneyUpTimerText = speedUpOffer = moneyUpMultiplierText = nullptr;
}

void GameData::SpeedUp() {
    isSpeedUp = true;
    speedUp = 2;
    // The length uses the count of earlier runs, before it is raised below: 180, 300, then 420
    // seconds.
    speedUpTimer = 180.0f + 120.0f * static_cast<float>(speedUpAmount);
    Show(speedUpBtn, false);
    Show(speedUpBlock, true);
    if (speedUpTimerText) speedUpTimerText->text = TimerText(speedUpTimer);
    speedUpAmount += 1;
    // Here the count is already raised, so the caption offers the next run: after the first press
    // (180 + 120) / 60 gives "05:00".
    if (speedUpOffer) speedUpOffer->text = TwoDigits((180 + 120 * speedUpAmount) / 60) + ":00";
}

void GameData::MoneyUp() {
    isMoneyUp = true;
    moneyUpTimer = 180.0f;
    moneyUp = moneyUpAmount + 2;
    Show(moneyUpBtn, false);
    Show(moneyUpBlock, true);
    if (moneyUpTimerText) moneyUpTimerText->text = TimerText(moneyUpTimer);
    // The count is raised only after this caption, so + 3 names the next run's multiplier: the
    // first press pays double and the hidden button already reads "3X".
    if (moneyUpMultiplierText)
        moneyUpMultiplierText->text = std::to_string(moneyUpAmount + 3) + "X";
    moneyUpAmount += 1;
}

void GameData::FixedUpdate(float dt) {
    TickBoost(dt, speedUpTimer, isSpeedUp, speedUp, speedUpTimerText, speedUpBtn, speedUpBlock);
    TickBoost(dt, moneyUpTimer, isMoneyUp, moneyUp, moneyUpTimerText, moneyUpBtn, moneyUpBlock);
}

// Works on either boost through references to its timer, flag and multiplier. A boost that is not
// running is left untouched, so its widgets are not rewritten on each step.
void GameData::TickBoost(float dt, float& timer, bool& running, int& multiplier,
                         engine::Label* text, engine::Node* button, engine::Node* block) {
    if (!running) return;
    timer -= dt;
    if (text) text->text = TimerText(timer);
    if (timer > 0) return;
    multiplier = 1;
    Show(button, true);
    Show(block, false);
    running = false;
}

// Counts the thresholds up to the first one above the level, so the table must be in ascending
// order: with 1, 10, 25 and level 12 the answer is 2. A slot without a stored level counts as
// level 0.
int GameData::GetTruckAmount(int factory) const {
    int level = PlayerData::playerData->FactoryLevel(factory);
    int count = 0;
    for (int threshold : factoryNewTruckLevels) {
        if (threshold > level) break;
        ++count;
    }
    return count;
}

// A location outside the table has a goal of 0.
float GameData::ProductionGoal(int location) const {
    return location >= 0 && static_cast<size_t>(location) < productionAmountLevels.size()
               ? productionAmountLevels[location]
               : 0.0f;
}

void GameData::Describe(engine::FieldSet<GameData>& f) {
    f.Editor("factoryNewTruckLevels", &GameData::factoryNewTruckLevels);
    f.Editor("cityDeliveriesLevels", &GameData::cityDeliveriesLevels);
    f.Editor("productionAmountLevels", &GameData::productionAmountLevels);
    f.Optional("factories", &GameData::factories);
    f.State("speedUp", &GameData::speedUp);
    f.State("moneyUp", &GameData::moneyUp);
    f.State("speedUpTimer", &GameData::speedUpTimer);
    f.State("moneyUpTimer", &GameData::moneyUpTimer);
    f.State("isSpeedUp", &GameData::isSpeedUp);
    f.State("isMoneyUp", &GameData::isMoneyUp);
    f.State("speedUpAmount", &GameData::speedUpAmount);
    f.State("moneyUpAmount", &GameData::moneyUpAmount);
    f.State("tapSpeedUp", &GameData::tapSpeedUp);
    f.State("speedUpBtn", &GameData::speedUpBtn);
    f.State("moneyUpBtn", &GameData::moneyUpBtn);
    f.State("moneyRVBtn", &GameData::moneyRVBtn);
    f.State("speedUpBlock", &GameData::speedUpBlock);
    f.State("moneyUpBlock", &GameData::moneyUpBlock);
    f.State("speedUpTimerText", &GameData::speedUpTimerText);
    f.State("moneyUpTimerText", &GameData::moneyUpTimerText);
    f.State("speedUpOffer", &GameData::speedUpOffer);
    f.State("moneyUpMultiplierText", &GameData::moneyUpMultiplierText);
    f.Method("SpeedUp", &GameData::SpeedUp);
    f.Method("MoneyUp", &GameData::MoneyUp);
}

}  // namespace game
