#pragma once

#include <cstdint>

#include "game/progression/upgrade_prices.h"

namespace game {

// Why a control refuses a press now, in English (told in the player's language by the view), or
// null when it takes it; the tutorial's part is tutorial_gates.h. The view greys the control and
// says the reason on a press; the action asks the same rule, so the two never disagree.
inline constexpr const char* kNotEnoughMoney = "Not enough money";
inline constexpr const char* kAfterTutorial = "After the tutorial";
inline constexpr const char* kNoVideo = "No video right now";
inline constexpr const char* kNoStarChosen = "Tap a star first";

const char* PriceGate(double money, double price);
// An owned factory's panel opens from tutorial step 2 on, except during the office's step 3.
const char* FactoryPanelGate(int tutorialLevel);
// The office's panel opens from tutorial step 3 on.
const char* OfficePanelGate(int tutorialLevel);
// The managers unlock once the tutorial is through its office step.
const char* ManagerGate(int tutorialLevel);
// Until the tutorial is through its office step only wrapping may be bought; then the price.
const char* DepartmentGate(int tutorialLevel, Department department, double money, double price);
// A video's offer takes a press once a video is ready to show.
const char* VideoGate(bool videoReady);
// The rating is sent once the player has chosen a number of stars.
const char* RatingGate(int32_t rating);

}  // namespace game
