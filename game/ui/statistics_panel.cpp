#include "game/ui/statistics_panel.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/ui.h"
#include "game/production/factory.h"
#include "game/production/game_data.h"
#include "game/production/shop.h"
#include "game/progression/player_data.h"
#include "game/show.h"
#include "game/ui/throughput.h"

namespace game {

namespace {

const engine::Color kRow{1, 1, 1, 1};
const engine::Color kNarrowest{1, 0.78f, 0.45f, 1};

std::vector<FactoryFlow> OwnedFlows(const PlayerData& player) {
    std::vector<FactoryFlow> flows;
    if (!GameData::gameData) return flows;
    for (const Factory* f : GameData::gameData->factories) {
        bool owned = std::find(player.ownFactories.begin(), player.ownFactories.end(),
                               f->factoryID) != player.ownFactories.end();
        // The production factory feeds the goal, not the office.
        if (owned && !f->isProduction)
            flows.push_back({f->title, f->truckCapacity, f->productionSpeed, f->managerMultiplier});
    }
    return flows;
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
    const PlayerData& player = *PlayerData::playerData;
    shownMoney_ = player.moneyAmount;
    std::vector<FactoryFlow> flows = OwnedFlows(player);
    OfficeFlow office;
    if (player.shop)
        office = {player.shop->truckCapacity, player.shop->productionSpeed,
                  player.shop->trucksAmount};
    const engine::Texts& texts = engine().texts;
    std::vector<FlowRow> lines = FlowRows(flows, office, texts);
    lines.push_back({texts.Get("City: takes every delivery"), 0, ""});
    int narrowest = NarrowestRow(lines, flows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        Show(rows[i], i < lines.size());
        if (i >= lines.size()) continue;
        if (auto* image = rows[i]->GetComponent<engine::Image>())
            image->color = static_cast<int>(i) == narrowest ? kNarrowest : kRow;
        if (auto* label = rows[i]->GetComponentInChildren<engine::Label>())
            label->text = lines[i].text;
    }
    if (advice)
        advice->text = narrowest < 0 ? texts.Get("Buy a factory to start")
                                     : texts.Format("Narrowest: {0}", {lines[narrowest].upgrade});
}

void StatisticsPanel::Update(float /*dt*/) {
    if (PlayerData::playerData && PlayerData::playerData->moneyAmount != shownMoney_) Refresh();
}

void StatisticsPanel::Describe(engine::FieldSet<StatisticsPanel>& f) {
    f.Editor("rows", &StatisticsPanel::rows);
    f.Editor("advice", &StatisticsPanel::advice);
    f.Method("ShowStatistics", &StatisticsPanel::ShowStatistics);
    f.Method("Close", &StatisticsPanel::Close);
}

}  // namespace game
