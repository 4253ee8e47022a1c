#include "game/ui/throughput.h"

#include <cmath>

#include "game/progression/price_format.h"
#include "platform/number_format.h"

namespace game {

namespace {

// Grouped digits, one decimal below ten so that a slow factory does not read 0.
std::string Packages(double perMinute) {
    return platform::FormatN(perMinute, perMinute < 10 ? 1 : 0) + " packages";
}

std::string Money(double perMinute) {
    return perMinute >= 1 ? PriceFormat(perMinute) : "$0";
}

constexpr double kOfficeKeepsUp = 0.9;

}  // namespace

std::vector<std::string> FlowTexts(const FlowCounts& counts) {
    std::vector<std::string> rows;
    for (const FlowCounts::Factory& f : counts.factories)
        rows.push_back(f.title + ": " + Packages(f.packages));
    rows.push_back("Office takes in: " + Packages(counts.intake));
    rows.push_back("Office sends: " + Packages(counts.delivered));
    rows.push_back("City pays: " + Money(counts.money));
    return rows;
}

int NarrowestRow(const FlowCounts& counts) {
    if (counts.factories.empty()) return -1;
    if (counts.delivered + counts.officeLoad < kOfficeKeepsUp * counts.intake)
        return DeliveriesRow(counts);
    size_t slowest = 0;
    for (size_t i = 1; i < counts.factories.size(); ++i)
        if (counts.factories[i].packages < counts.factories[slowest].packages) slowest = i;
    return static_cast<int>(slowest);
}

std::string MeasuredText(const FlowCounts& counts) {
    return "Counted over the last " + platform::FormatN(std::floor(counts.measured), 0) + " s";
}

}  // namespace game
