#include "game/ui/privacy_policy.h"

#include <string>

#include "engine/engine.h"
#include "game/services/services.h"
#include "platform/link_opener.h"

namespace game {

void OpenPrivacyPolicy(const engine::Component& from) {
    const std::string& address = DeploymentOf(from).privacyPolicyUrl;
    // Without an address there is no page to open.
    if (!address.empty()) from.engine().Service<platform::LinkOpener>().Open(address + "/policy");
}

}  // namespace game
