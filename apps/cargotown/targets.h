#pragma once
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/math.h"

namespace driver {

// The screen pixel of a world target: "marker", "office" or "factory:ID".
std::optional<engine::Vec3> TargetPixel(engine::Engine& e, const std::string& target,
                                        std::string& error);

// The UI button named NAME, or NAME inside factory ID ("factory:ID/NAME"), when a player could
// press it now: shown, interactable and not covered.
engine::Button* PressableButton(engine::Engine& e, const std::string& name, std::string& error);

}  // namespace driver
