#pragma once
#include <string>
#include <vector>

#include "engine/texts.h"

namespace game {

// The chain per minute as the flow meter counted it.
struct FlowCounts {
    struct Factory {
        std::string title;
        double packages = 0;  // unloaded at the office
    };
    std::vector<Factory> factories;  // the owned factories that feed the office
    double intake = 0;               // every factory together
    double delivered = 0;            // packages the office's trucks unloaded at the city
    double money = 0;                // what those deliveries paid
    double measured = 0;             // seconds counted, at most a minute
    double officeLoad = 0;           // packages an office truck leaves with
};

// The rows of the view: every factory, the office's intake, its deliveries and the city's pay.
std::vector<std::string> FlowTexts(const FlowCounts& counts, const engine::Texts& texts);
// The row of the narrowest link: the deliveries when the office sends on less than 90 % of
// what arrives, less one of its truckloads (its stock grows by more than a load waiting for
// its truck), else the factory that brought least; -1 without a factory.
int NarrowestRow(const FlowCounts& counts);
// The row of the office's deliveries.
inline int DeliveriesRow(const FlowCounts& counts) {
    return static_cast<int>(counts.factories.size()) + 1;
}
// "Counted over the last 60 s", or fewer seconds while the first minute is measured.
std::string MeasuredText(const FlowCounts& counts, const engine::Texts& texts);

}  // namespace game
