#include "game/progression/gates.h"

namespace game {

const char* PriceGate(double money, double price) {
    return money >= price ? nullptr : kNotEnoughMoney;
}

const char* FactoryPanelGate(int tutorialLevel) {
    return tutorialLevel >= 2 && tutorialLevel != 3 ? nullptr : kAfterTutorial;
}

const char* OfficePanelGate(int tutorialLevel) {
    return tutorialLevel >= 3 ? nullptr : kAfterTutorial;
}

const char* ManagerGate(int tutorialLevel) {
    return tutorialLevel <= 3 ? kAfterTutorial : nullptr;
}

const char* DepartmentGate(int tutorialLevel, bool isWrapping, double money, double price) {
    if (tutorialLevel <= 3 && !isWrapping) return kAfterTutorial;
    return PriceGate(money, price);
}

}  // namespace game
