#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/effects.h"
#include "engine/field_set.h"
#include "engine/ui.h"

namespace game {

class Shop;
class Factory;
class House;

// The level description of one location, instantiated from "levels/level<N>". Editor data,
// only read at run time.
class Level : public engine::Component {
  public:
    engine::Node* cityHouses = nullptr;       // one child per house slot, in stage order
    engine::Node* cityEnvironment = nullptr;  // child j shows once cityLevel >= j
    engine::ParticleEmitter* cityConfetti = nullptr;
    Shop* shop = nullptr;
    std::vector<Factory*> factories;
    engine::FillImage* packagesProgressBar = nullptr;
    engine::Label* packagesAmount = nullptr;
    int incomeMultiplier = 1;
    int priceMultiplier = 1;
    engine::Node* secondStage = nullptr;  // scenery of the production phase
    House* townParking = nullptr;
    std::string productionIcon;
    engine::Node* emptySpots = nullptr;  // child i-1 shows while house slot i does not
    std::vector<engine::Node*> tutorialSteps;
    std::string title;

    static void Describe(engine::FieldSet<Level>& f);
};

}  // namespace game
