#pragma once

namespace engine {
class Component;
}

namespace game {

// Opens the privacy-policy page: the deployment's address followed by "/policy".
void OpenPrivacyPolicy(const engine::Component& from);

}  // namespace game
