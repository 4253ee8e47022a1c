#pragma once
#include "engine/component.h"
#include "engine/effects.h"
#include "engine/field_set.h"
#include "engine/ui.h"
#include "game/game_codecs.h"

namespace game {

class DeliveryCanvas;

// One building of the city; grows through its visual stages as its stage's deliveries come.
class House : public engine::Component {
  public:
    engine::Node* pathEntrance = nullptr;  // waypoints from the road to the unloading place
    engine::Node* pathExit = nullptr;      // and back to the road
    engine::Node* levels = nullptr;        // one child per visual stage, at least two
    engine::ParticleEmitter* smoke = nullptr;
    engine::Node* canvas = nullptr;            // optional construction-progress bar
    engine::FillImage* progressBar = nullptr;  // optional
    engine::Node* coinSpawn = nullptr;         // optional: where coins and amounts show
    DeliveryCanvas* deliveryCanvas = nullptr;  // optional delivery bar
    PointList truckPathForward;  // ready-made roads, filled the first time it is a target
    PointList truckPathBack;

    void Start() override;
    // Shows the stage for a progress between 0 and 1.
    void SetLevel(float cityProgress);
    bool IsDone() const { return done; }
    int CurrentStage() const { return currentLevel; }
    // Where a coin or a paid amount over this house shows: coinSpawn, else the house itself.
    engine::Node& CoinSpot() { return coinSpawn ? *coinSpawn : node(); }

    static void Describe(engine::FieldSet<House>& f);

  private:
    int currentLevel = 0;
    bool done = false;
};

}  // namespace game
