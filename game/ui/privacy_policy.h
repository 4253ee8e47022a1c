#pragma once
#include <string>

namespace game {

// Opens the privacy-policy page ("<address>/policy") in the system's browser.
void OpenPrivacyPolicy(const std::string& address);

}  // namespace game
