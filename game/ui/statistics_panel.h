#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/field_set.h"

namespace engine {
class Node;
class Label;
}  // namespace engine

namespace game {

// The statistics popup: each link of the chain per minute, the narrowest one highlighted and
// the upgrade that widens it named. Refreshed when opened and on each money change while open.
class StatisticsPanel : public engine::Component {
  public:
    StatisticsPanel() { hooks = kUpdate; }

    std::vector<engine::Node*> rows;  // an Image with a Label inside, top to bottom
    engine::Label* advice = nullptr;  // names the upgrade that widens the narrowest link

    void ShowStatistics();
    void Close();
    void Refresh();
    void Update(float dt) override;

    static void Describe(engine::FieldSet<StatisticsPanel>& f);

  private:
    double shownMoney_ = -1;
};

}  // namespace game
