/*
 * Words one set of flow counts and finds the link that holds the chain back, keeping no state
 * between calls. FlowTexts fixes the row order, factories first, then intake, deliveries and
 * money, and the index from NarrowestRow refers to that order.
 */
#include "game/ui/throughput.h"

#include <cmath>

#include "engine/texts.h"
#include "game/progression/price_format.h"
#include "platform/number_format.h"

namespace game {

namespace {

// Grouped digits, one decimal below ten so that a slow factory does not read 0.
std::string Packages(double perMinute, const engine::Texts& texts) {
    // A rate of 0.4 keeps its decimal, while 12.4 reads 12.
    return texts.Format("{0} packages", {platform::FormatN(perMinute, perMinute < 10 ? 1 : 0)});
}

std::string Money(double perMinute) {
    return perMinute >= 1 ? PriceFormat(perMinute) : "$0";
}

constexpr double kOfficeKeepsUp = 0.9;

}  // namespace

std::vector<std::string> FlowTexts(const FlowCounts& counts, const engine::Texts& texts) {
    std::vector<std::string> rows;
    for (const FlowCounts::Factory& f : counts.factories)
        rows.push_back(texts.Format("{0}: {1}", {texts.Get(f.title), Packages(f.packages, texts)}));
    rows.push_back(texts.Format("Office takes in: {0}", {Packages(counts.intake, texts)}));
    rows.push_back(texts.Format("Office sends: {0}", {Packages(counts.delivered, texts)}));
    rows.push_back(texts.Format("City pays: {0}", {Money(counts.money)}));
    return rows;
}

int NarrowestRow(const FlowCounts& counts) {
    if (counts.factories.empty()) return -1;
    // The office may lag by one load and a tenth of the intake. With an intake of 100 and 70
    // delivered, a load of 25 makes 95 and passes; a load of 10 makes 80, below 90, and the
    // deliveries are the narrowest.
    if (counts.delivered + counts.officeLoad < kOfficeKeepsUp * counts.intake)
        return DeliveriesRow(counts);
    size_t slowest = 0;
    // The strict comparison leaves a tie with the earlier factory.
    for (size_t i = 1; i < counts.factories.size(); ++i)
        if (counts.factories[i].packages < counts.factories[slowest].packages) slowest = i;
    return static_cast<int>(slowest);
}

std::string MeasuredText(const FlowCounts& counts, const engine::Texts& texts) {
    // Whole seconds already counted: 59.9 reads 59, where rounding would give 60.
    return texts.Format("Counted over the last {0} s",
                        {platform::FormatN(std::floor(counts.measured), 0)});
}

}  // namespace game
