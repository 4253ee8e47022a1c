#include "game/ui/throughput.h"

#include <cmath>

#include "platform/number_format.h"

namespace game {

namespace {

std::string PerMinute(double value, const engine::Texts& texts) {
    return texts.Format("{0}/min", {platform::FormatF(value, value < 10 ? 1 : 0)});
}

}  // namespace

double FactoryPerMinute(const FactoryFlow& f) {
    return 60.0 * f.truckCapacity * f.managerMultiplier * f.productionSpeed * f.managerMultiplier;
}

double OfficePerMinute(const OfficeFlow& o) {
    return o.trucksAmount > 0 ? 60.0 * o.truckCapacity * o.productionSpeed : 0;
}

std::vector<FlowRow> FlowRows(const std::vector<FactoryFlow>& factories, const OfficeFlow& office,
                              const engine::Texts& texts) {
    std::vector<FlowRow> rows;
    double intake = 0;
    for (const FactoryFlow& f : factories) {
        double rate = FactoryPerMinute(f);
        intake += rate;
        const std::string& title = texts.Get(f.title);
        rows.push_back({texts.Format("{0}: {1}", {title, PerMinute(rate, texts)}), rate,
                        texts.Format("Upgrade {0}", {title})});
    }
    int slowest = NarrowestRow(rows, rows.size());
    std::string widen = slowest < 0 ? texts.Get("Buy a factory") : rows[slowest].upgrade;
    rows.push_back({texts.Format("Office intake: {0}", {PerMinute(intake, texts)}), intake, widen});
    double sent = OfficePerMinute(office);
    rows.push_back({texts.Format("Office deliveries: {0}", {PerMinute(sent, texts)}), sent,
                    texts.Get(office.trucksAmount > 0 ? "Office: Loaders" : "Office: Trucks")});
    return rows;
}

int NarrowestRow(const std::vector<FlowRow>& rows, size_t factoryCount) {
    if (factoryCount == 0) return -1;
    if (rows.size() > factoryCount + 1 &&
        rows[factoryCount + 1].perMinute < rows[factoryCount].perMinute)
        return static_cast<int>(factoryCount + 1);
    int slowest = 0;
    for (size_t i = 1; i < factoryCount; ++i)
        if (rows[i].perMinute < rows[slowest].perMinute) slowest = static_cast<int>(i);
    return slowest;
}

}  // namespace game
