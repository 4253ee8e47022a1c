#pragma once
#include <cstdint>

#include "game/progression/upgrade_prices.h"

namespace game {

// What the tutorial lets the player buy at its step `tutorialLevel`: the factory's upgrade
// from the factory step on, except during the office step.
inline bool FactoryUpgradesOpen(int32_t tutorialLevel) {
    return tutorialLevel >= 2 && tutorialLevel != 3;
}
// The office panel opens at the office step; until the step is done its only open
// department is the wrapping.
inline bool OfficePanelOpen(int32_t tutorialLevel) {
    return tutorialLevel >= 3;
}
inline bool DepartmentOpen(Department department, int32_t tutorialLevel) {
    return tutorialLevel >= 4 || department == Department::wrapping;
}

}  // namespace game
