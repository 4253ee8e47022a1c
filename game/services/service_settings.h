#pragma once
#include <string>

#include "platform/deployment.h"
#include "platform/local_ad_provider.h"

namespace game {

// The outside services' settings: the deployment values and the house-ad provider's
// behaviour.
struct ServiceSettings {
    platform::Deployment deployment;
    platform::LocalAdSettings ads;
};

// Reads "deployment" and "localAds" of content/settings.json, then lets the environment
// override each value (CARGOTOWN_SDK_KEY, CARGOTOWN_ADS_FILL_RATE, ... listed in --help).
// Bad values are reported as content errors.
ServiceSettings LoadServiceSettings(const std::string& contentDir);

}  // namespace game
