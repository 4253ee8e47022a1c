#pragma once
#include <string>

namespace platform {

// The values that differ per published build. The repository holds placeholders only; a
// release sets the real ones in its settings file or the environment.
struct Deployment {
    std::string sdkKey;          // ad mediation, 86 characters
    std::string analyticsKey;    // analytics API key, a hyphenated UUID
    std::string attributionKey;  // attribution developer key, 22 characters
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string privacyPolicyUrl;  // its page is "<url>/policy"
    std::string packageId;         // the application's id in the store
};

}  // namespace platform
