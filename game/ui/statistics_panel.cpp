/*
 * Turns the location's flow meter into the rows and the advice of the statistics popup. Refresh
 * lists the factories that feed the office, packs the meter's rates into a FlowCounts, has the
 * rows written and the narrowest one picked from it, and lets Say choose the advice for that row.
 * The factory list, the counts and the first rows share one order, so an index means the same
 * factory in all three. Opening the popup refreshes it at once, and Update then repeats that at a
 * fixed interval.
 */
#include "game/ui/statistics_panel.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "game/production/factory.h"
#include "game/production/level.h"
#include "game/production/location.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/show.h"
#include "game/ui/throughput.h"
#include "game/ui/upgrade_advice.h"

namespace game {

namespace {

const engine::Color kRow{1, 1, 1, 1};
const engine::Color kNarrowest{1, 0.78f, 0.45f, 1};

// The owned factories that feed the office, in the location's order; the production factory
// feeds the goal instead.
std::vector<const Factory*> FeedingFactories(const PlayerData& player) {
    // Holds borrowed pointers to GameData's factories; Refresh builds the list anew each time and
    // keeps none of them.
    std::vector<const Factory*> feeding;
    if (!GameData::gameData) return feeding;
    for (const Factory* f : GameData::gameData->factories)
        if (player.OwnsFactory(f->factoryID) && !f->isProduction) feeding.push_back(f);
    return feeding;
}

// All rates are read for the same `now`, so the rows can be compared with each other.
FlowCounts Counts(const FlowMeter& meter, const std::vector<const Factory*>& factories,
                  const Shop* shop, double now) {
    FlowCounts counts;
    // One load is bounded by both the trucks and the stock: a capacity of 40 with a stock of 25
    // gives 25. NarrowestRow uses it as slack.
    if (shop)
        counts.officeLoad = std::min(shop->truckCapacity, PlayerData::playerData->StockCapacity());
    for (const Factory* f : factories)
        counts.factories.push_back({f->title, meter.FactoryPerMinute(f->factoryID, now)});
    counts.intake = meter.IntakePerMinute(now);
    counts.delivered = meter.DeliveredPerMinute(now);
    counts.money = meter.MoneyPerMinute(now);
    counts.measured = meter.Measured(now);
    return counts;
}

}  // namespace

void StatisticsPanel::ShowStatistics() {
    node().SetActive(true);
    Refresh();
}

void StatisticsPanel::Close() {
    node().SetActive(false);
}

void StatisticsPanel::Refresh() {
    // Reset before the early return, so a panel without a location tries again after the interval
    // and not on every frame.
    sinceRefresh_ = 0;
    if (!mainController || !PlayerData::playerData) return;
    const PlayerData& player = *PlayerData::playerData;
    std::vector<const Factory*> factories = FeedingFactories(player);
    FlowCounts counts =
        Counts(mainController->flows, factories, mainController->shop, FlowMeter::Now(engine()));
    std::vector<std::string> lines = FlowTexts(counts, engine().texts);
    narrowest = NarrowestRow(counts);
    shownRows = lines;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Three factories give six lines, so of eight row nodes the last two are hidden.
        Show(rows[i], i < lines.size());
        if (i >= lines.size()) continue;
        // Both colours are written each time, so a row that is no longer the narrowest loses its
        // highlight. A narrowest of -1 matches no row.
        if (auto* image = rows[i]->GetComponent<engine::Image>())
            image->color = static_cast<int>(i) == narrowest ? kNarrowest : kRow;
        if (auto* label = rows[i]->GetComponentInChildren<engine::Label>()) label->text = lines[i];
    }
    if (measured) measured->text = MeasuredText(counts, engine().texts);
    Advice said = Say(counts, narrowest, factories, player);
    if (advice) advice->text = said.text;
    if (advicePrice) advicePrice->text = said.price;
}

// Uses mainController unchecked; Refresh calls it only after its own null check.
Advice StatisticsPanel::Say(const FlowCounts& counts, int row,
                            const std::vector<const Factory*>& factories,
                            const PlayerData& player) const {
    auto prices = static_cast<float>(
        mainController->currentLevel ? mainController->currentLevel->priceMultiplier : 1);
    if (row == DeliveriesRow(counts) && mainController->shop)
        return OfficeAdvice(*mainController->shop, player, prices, engine().texts);
    // The row doubles as an index into the factories. With no factory it is -1, fails this test
    // and falls to the text below.
    if (row >= 0 && row < static_cast<int>(factories.size()))
        return FactoryAdvice(*factories[static_cast<size_t>(row)], player, prices, engine().texts);
    return {engine().texts.Get("Buy a factory to start"), ""};
}

void StatisticsPanel::Update(float dt) {
    // Refresh sets the sum back to zero and drops the excess: with steps of 0.2 s it runs at 0.6
    // s, not at 0.5.
    sinceRefresh_ += dt;
    if (sinceRefresh_ >= kRefreshSeconds) Refresh();
}

void StatisticsPanel::Describe(engine::FieldSet<StatisticsPanel>& f) {
    f.Editor("mainController", &StatisticsPanel::mainController);
    f.Editor("rows", &StatisticsPanel::rows);
    f.Editor("advice", &StatisticsPanel::advice);
    f.Editor("advicePrice", &StatisticsPanel::advicePrice);
    f.Editor("measured", &StatisticsPanel::measured);
    f.State("shownRows", &StatisticsPanel::shownRows);
    f.State("narrowest", &StatisticsPanel::narrowest);
    f.Method("ShowStatistics", &StatisticsPanel::ShowStatistics);
    f.Method("Close", &StatisticsPanel::Close);
}

}  // namespace game
