/*
 * Turns a tutorial step, a balance or a simple state into a refusal text or null, without keeping
 * any state. The tutorial's conditions come from tutorial_gates.h.
 */
#include "game/progression/gates.h"

#include "game/progression/tutorial_gates.h"

namespace game {

const char* PriceGate(double money, double price) {
    // Having exactly the price is enough.
    return money >= price ? nullptr : kNotEnoughMoney;
}

const char* FactoryPanelGate(int tutorialLevel) {
    return FactoryUpgradesOpen(tutorialLevel) ? nullptr : kAfterTutorial;
}

const char* OfficePanelGate(int tutorialLevel) {
    return OfficePanelOpen(tutorialLevel) ? nullptr : kAfterTutorial;
}

const char* ManagerGate(int tutorialLevel) {
    return DepartmentOpen(Department::trucks, tutorialLevel) ? nullptr : kAfterTutorial;
}

const char* DepartmentGate(int tutorialLevel, Department department, double money, double price) {
    // The tutorial is asked first, so a locked department gives that reason even when the money is
    // short too.
    if (!DepartmentOpen(department, tutorialLevel)) return kAfterTutorial;
    return PriceGate(money, price);
}

const char* VideoGate(bool videoReady) {
    return videoReady ? nullptr : kNoVideo;
}

const char* RatingGate(int32_t rating) {
    return rating > 0 ? nullptr : kNoStarChosen;
}

}  // namespace game
