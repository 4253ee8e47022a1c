// Script lines for the headless driver, read and checked as the driver does before it runs
// them: a command that is accepted must be one the driver can run in bounded time.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <variant>

#include "apps/cargotown/command_reader.h"

namespace {

[[noreturn]] void Fault(const std::string& line, const char* what) {
    std::fprintf(stderr, "fault: \"%s\": %s\n", line.c_str(), what);
    std::abort();
}

void Check(const std::string& line, double stepLength) {
    auto parsed = driver::ParseCommand(line, stepLength);
    auto* command = std::get_if<driver::Command>(&parsed);
    if (!command) {
        if (std::get<driver::CommandError>(parsed).message.empty())
            Fault(line, "refused without a reason");
        return;
    }
    if (command->steps < 0 || command->steps > driver::kMaxCommandSteps)
        Fault(line, "a step count beyond the bound");
    if (static_cast<double>(command->steps) * stepLength > driver::kMaxCommandSeconds + stepLength)
        Fault(line, "a stretch of time beyond the bound");
    if (!std::isfinite(command->x) || !std::isfinite(command->y) ||
        std::fabs(command->x) > driver::kMaxPointerPixels ||
        std::fabs(command->y) > driver::kMaxPointerPixels)
        Fault(line, "a pointer position beyond the bound");
    if (!std::isfinite(command->seconds)) Fault(line, "a clock shift that is not a number");
    if (!(command->fillRate >= 0 && command->fillRate <= 1)) Fault(line, "a fill rate beyond 0..1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    // The default step length, and a very short one that a settings file could ask for.
    for (std::string line; std::getline(lines, line);)
        for (double stepLength : {0.02, 1e-9}) Check(line, stepLength);
    return 0;
}
