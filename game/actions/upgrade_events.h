#pragma once
#include "engine/component.h"
#include "game/progression/upgrade_prices.h"

namespace game {

class Factory;

// The analytics reports of the upgrade actions, sent with the shared parameters.
// A factory has risen one level.
void SendStructureUpgrade(const engine::Component& from, const Factory& factory);
// A factory's manager has risen one level.
void SendFactoryManager(const engine::Component& from, const Factory& factory);
// The office manager has risen one level.
void SendShopManager(const engine::Component& from);
// An office department has risen one level.
void SendOfficeUpgrade(const engine::Component& from, Department department);

}  // namespace game
