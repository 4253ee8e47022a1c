#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "apps/cargotown/command_reader.h"
#include "apps/cargotown/options.h"
#include "apps/cargotown/session.h"
#include "engine/math.h"

namespace driver {

// Reads driver commands and plays them through the real input path of a headless session.
class Driver {
  public:
    explicit Driver(const Options& options);

    // Runs every command of `in`; returns the exit status (2 after a bad command with --strict).
    int Run(std::istream& in, std::ostream& out);
    // One command line; false when it was refused (an "error: ..." line is printed).
    bool Execute(const std::string& line, std::ostream& out);
    Session& session() { return session_; }
    // Gives `screenshot FILE` a body: draws the current state and writes it as a PNG.
    void SetScreenshot(std::function<bool(const std::string& file)> screenshot) {
        screenshot_ = std::move(screenshot);
    }

  private:
    bool Fail(std::ostream& out, const std::string& message);
    bool Run(const Command& command, std::ostream& out);
    std::optional<engine::Vec3> TargetPixel(const std::string& target, std::string& error);
    bool Click(const std::string& name, std::ostream& out);
    void PressAt(engine::Vec3 pixel);

    Options options_;
    Session session_;
    std::function<bool(const std::string&)> screenshot_;
};

// The help text's list of button keys, read from a factory scene started in memory.
void PrintButtonKeys(std::ostream& out);

}  // namespace driver
