#pragma once
#include <string>
#include <vector>

#include "engine/texts.h"

namespace game {

// One factory as the statistics view sees it: its live upgraded values.
struct FactoryFlow {
    std::string title;
    float truckCapacity = 0;
    float productionSpeed = 0;  // loads per second before the manager
    float managerMultiplier = 1;
};

// The office's live values.
struct OfficeFlow {
    float truckCapacity = 0;
    float productionSpeed = 0;  // truckloads per second
    int trucksAmount = 0;
};

// One line of the view: a link of the chain and the upgrade that widens it.
struct FlowRow {
    std::string text;
    double perMinute = 0;
    std::string upgrade;
};

// Packages per minute a factory brings: a load of truckCapacity × manager, loads at
// productionSpeed × manager.
double FactoryPerMinute(const FactoryFlow& f);
// Packages per minute the office can send to the city; nothing without a truck.
double OfficePerMinute(const OfficeFlow& o);
// The rows of the chain: every factory, then the office's intake, then its deliveries, in the
// language of `texts`.
std::vector<FlowRow> FlowRows(const std::vector<FactoryFlow>& factories, const OfficeFlow& office,
                              const engine::Texts& texts);
// The row of the narrowest link (rows may go on past the deliveries): the deliveries when the
// office sends less than it takes in, else the slowest factory; -1 without a factory.
int NarrowestRow(const std::vector<FlowRow>& rows, size_t factoryCount);

}  // namespace game
