// The level controller's lucky balloons and bonus coins: spawning, catching and paying.
#include <algorithm>

#include "engine/engine.h"
#include "game/actions/player_actions.h"
#include "game/ads/sdk_manager.h"
#include "game/engagement/balloon.h"
#include "game/engagement/bonus_coin.h"
#include "game/location/main_controller.h"
#include "game/production/house.h"
#include "game/progression/bonus_reward.h"
#include "game/progression/game_helper.h"
#include "game/progression/player_data.h"
#include "game/services/services.h"
#include "game/show.h"
#include "game/sound/audio_controller.h"

namespace game {

namespace {
// Both kinds of balloon share one event name and differ in its parameters, so a new moment in a
// balloon's life needs only another action string.
void SendBalloonEvent(const engine::Component& from, bool isRV, const char* action) {
    platform::EventParams params;
    params.Set("balloon_type", std::string(isRV ? "advertising" : "regular"));
    params.Set("action_type", std::string(action));
    SendEvent(from, "air_balloon", std::move(params), true);
}
}  // namespace

// A balloon that dies, an ordinary catch, a closed offer and a paid offer all end here, so the
// flag is cleared and the countdown restarted together.
void MainController::NextBalloonLater() {
    isBalloon = false;
    timeToBalloon = static_cast<float>(engine().random.Range(5, 15));
}

void MainController::SpawnBalloon() {
    PlayerData& player = *PlayerData::playerData;
    // Declined spawns leave the countdown run out, so the next step tries again.
    if (SDKManager::sdkManager->RVstarted) return;
    // In the first location balloons wait until the tutorial has reached step 4; later locations
    // have them from the start.
    if (player.currentLevel <= 0 && player.tutorialLevel < 4) return;
    isBalloon = true;
    // Only caught ordinary balloons count, so the advertising one follows three catches.
    bool isRV = (player.balloons + 1) % 4 == 0;
    // With balloons at 3, (3 + 1) % 4 is 0 and the advertising one comes. Counting it at the spawn
    // makes the total 4, so the next test gives 1 and an ordinary one follows, even if this one is
    // never caught.
    if (isRV) {
        player.balloons += 1;
        player.BonusSave();
    }
    engine::Node* node =
        engine().Instantiate(isRV ? RVballoonPrefab.path : balloonPrefab.path, nullptr);
    auto* balloon = node->GetComponent<Balloon>();
    balloon->Spawn(isRV);
    balloon->mainController = this;
    SendBalloonEvent(*this, isRV, "appearance");
}

void MainController::BalloonDied() {
    NextBalloonLater();
}

// An ordinary catch returns what the action reports as paid, an advertising one only the amount on
// offer. In the second case isBalloon stays true and no countdown starts until the offer is closed
// or paid.
double MainController::BalloonCatched(bool isRV) {
    PlayerData& player = *PlayerData::playerData;
    ballonRVReward = 0;
    SendBalloonEvent(*this, isRV, "tap");
    AudioController::PlaySoundOf(SOUND::balloonCatched);
    if (isRV) {
        // Counted at the spawn; nothing is paid until the video has been watched.
        ballonRVReward = Reward(player.balloons, kRVBalloonBase);
        ballonRVRewardText->text =
            "<sprite index=0> " + GameHelper::gameHelper->PriceFormat(ballonRVReward);
        Show(RVBalloonPopup, true);
        return ballonRVReward;
    }
    double reward = 0;
    actions::CatchBalloon(reward);
    NextBalloonLater();
    return reward;
}

void MainController::CloseRVBallonPopup() {
    Show(RVBalloonPopup, false);
    NextBalloonLater();
}

// A refused payment leaves the flag and the countdown as they were.
actions::Refusal MainController::BalloonRewarded() {
    actions::Refusal refusal = actions::PayBalloonOffer();
    if (refusal == actions::Refusal::kNone) NextBalloonLater();
    return refusal;
}

// The countdown restarts before the checks, so a declined coin waits another 20 to 29 seconds,
// unlike a declined balloon.
void MainController::SpawnCoin() {
    timeToCoin = static_cast<float>(engine().random.Range(20, 30));
    int32_t built = PlayerData::playerData->cityLevel;
    // Also guards the loop below: if every built house already held a coin, the search for a free
    // one would never end.
    if (built <= 0 || static_cast<int32_t>(coinHouses.size()) >= built) return;
    engine::Node* node = engine().Instantiate(coinPrefab.path, nullptr);
    int32_t house = 0;
    // Draws again until the house is free. With 3 built and coins at 0 and 2, only a draw of 1
    // ends the loop.
    do {
        house = engine().random.Range(0, built);
    } while (std::find(coinHouses.begin(), coinHouses.end(), house) != coinHouses.end());
    coinHouses.push_back(house);
    // The house number is the child's position under cityHouses, and the House component sits on
    // that slot's first child.
    auto* slotHouse =
        cityHouses->Child(static_cast<size_t>(house))->Child(0)->GetComponent<House>();
    node->SetWorldPosition(slotHouse->CoinSpot().WorldPosition());
    auto* coin = node->GetComponent<BonusCoin>();
    coin->mainController = this;
    coin->houseIndex = house;
}

double MainController::CoinCatched(int32_t _houseIndex) {
    double reward = 0;
    actions::CatchCoin(_houseIndex, reward);
    return reward;
}

}  // namespace game
