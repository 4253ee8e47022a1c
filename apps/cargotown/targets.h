#pragma once
#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/math.h"

namespace driver {

// The screen pixel of a target: a world one ("marker", "office", "factory:ID", "balloon",
// "coin"), else the middle of the shown button that `click` would name so, grey or covered.
std::optional<engine::Vec3> TargetPixel(engine::Engine& e, const std::string& target,
                                        std::string& error);

// The UI button named NAME (a widget key of the dump or a node's name), or NAME inside factory
// ID ("factory:ID/NAME"), when it is shown.
engine::Button* ShownButton(engine::Engine& e, const std::string& name, std::string& error);
// The same button when a player could press it now: also interactable and not covered.
engine::Button* PressableButton(engine::Engine& e, const std::string& name, std::string& error);

}  // namespace driver
