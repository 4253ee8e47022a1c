// The level controller as the ad manager's host: the HUD's advertisement buttons handed on, what
// the ads ask of the scene and the reward each placement pays.
#include "game/actions/player_actions.h"
#include "game/ads/sdk_manager.h"
#include "game/location/main_controller.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/game_gui.h"

namespace game {

// The manager is used without a check, here and in the other forwards, so it has to exist before
// the HUD's buttons can be pressed.
void MainController::SpeedUpRV() {
    SDKManager::sdkManager->SpeedUpRV();
}
void MainController::MoneyUpRV() {
    SDKManager::sdkManager->MoneyUpRV();
}
void MainController::MoneyBtnRV() {
    SDKManager::sdkManager->MoneyBtnRV();
}
void MainController::WelcomeRV() {
    SDKManager::sdkManager->WelcomeRV();
}
void MainController::BalloonRV() {
    SDKManager::sdkManager->BalloonRV();
}
// A closed popup is the moment at which the ad manager is asked to show an advertisement.
void MainController::PopupClosed() {
    SDKManager::sdkManager->ShowAd();
}

bool MainController::UpgradePanelOpen() const {
    return gameGUI->isFactoryOpen || gameGUI->isShopOpen;
}

void MainController::RewardedLoaded() {
    gameGUI->ActivateWelcomeRV();
}

// Reads the bar as drawn instead of working the fraction out again from the save. The construction
// phase has its own bar, so the phase picks which one to read.
float MainController::ShownProgress() const {
    return isConstruction ? gameGUI->cityProgressBar->fillAmount
                          : gameGUI->productionProgressBar->fillAmount;
}

double MainController::WelcomeReward() const {
    return gameGUI->returnReward;
}

// The answer starts as a refusal, so an unknown placement, or a factory manager's reward with no
// factory in the panel, pays nothing and returns false. Only a case that ends in kNone returns
// true.
bool MainController::GrantReward(int adsType, double moneyRVAmount) {
    actions::Refusal refusal = actions::Refusal::kLocked;
    switch (adsType) {
        case SDKManager::kSpeedUp:
            refusal = actions::SpeedUp();
            break;
        case SDKManager::kMoneyUp:
            refusal = actions::MoneyUp();
            if (refusal == actions::Refusal::kNone) gameGUI->SetMoney();
            break;
        case SDKManager::kMoneyButton:
            refusal = actions::GiveMoney(moneyRVAmount);
            break;
        case SDKManager::kBalloon:
            refusal = BalloonRewarded();
            break;
        case SDKManager::kShopManager:
            refusal = actions::RaiseOfficeManager();
            break;
        case SDKManager::kFactoryManager:
            // The factory is the one in the panel when the reward arrives, so both the panel and
            // its factory are checked before the dereference.
            if (gameGUI->factoryPanel && gameGUI->factoryPanel->factory)
                refusal = actions::RaiseFactoryManager(*gameGUI->factoryPanel->factory);
            break;
        case SDKManager::kWelcome:
            refusal = gameGUI->Collect(5);
            break;
        default:
            break;
    }
    return refusal == actions::Refusal::kNone;
}

}  // namespace game
