#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_set.h"
#include "game/ui/throughput.h"
#include "game/ui/upgrade_advice.h"

namespace engine {
class Node;
class Label;
}  // namespace engine

namespace game {

class Location;
class Factory;
class PlayerData;

// The statistics popup: what each link of the chain moved in the last minute, as the
// location's flow meter counted it, the narrowest link highlighted and what to buy for it.
// Refreshed when opened and twice a second while open.
class StatisticsPanel : public engine::Component {
  public:
    StatisticsPanel() { hooks = kUpdate; }

    Location* mainController = nullptr;    // holds the flow meter
    std::vector<engine::Node*> rows;       // an Image with a Label inside, top to bottom
    engine::Label* advice = nullptr;       // what to buy for the narrowest link
    engine::Label* advicePrice = nullptr;  // and its price
    engine::Label* measured = nullptr;     // the seconds the counts span
    std::vector<std::string> shownRows;    // the rows' texts as last written, for `dump`
    int narrowest = -1;                    // the highlighted row, -1 for none

    void ShowStatistics();
    void Close();
    void Refresh();
    void Update(float dt) override;

    static constexpr float kRefreshSeconds = 0.5f;
    static void Describe(engine::FieldSet<StatisticsPanel>& f);

  private:
    Advice Say(const FlowCounts& counts, int row, const std::vector<const Factory*>& factories,
               const PlayerData& player) const;

    float sinceRefresh_ = 0;
};

}  // namespace game
