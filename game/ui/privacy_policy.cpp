#include "game/ui/privacy_policy.h"

#include "platform/open_link.h"

namespace game {

void OpenPrivacyPolicy(const std::string& address) {
    platform::OpenLink(address + "/policy");
}

}  // namespace game
