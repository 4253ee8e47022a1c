// The attribution service's notices, logged and parsed.
#include "game/ads/sdk_manager.h"

#include "game/services/services.h"

namespace game {

// The payload is logged before it goes to ParseCallback, so the log entry is written whatever the
// parse makes of the text.
void SDKManager::onConversionDataSuccess(const std::string& conversionData) {
    platform::Attribution& attribution = AttributionOf(*this);
    attribution.Log("onConversionDataSuccess " + conversionData);
    attribution.ParseCallback(conversionData);
}

// A failure is only logged: the error text is not attribution data, so it never goes to
// ParseCallback.
void SDKManager::onConversionDataFail(const std::string& error) {
    AttributionOf(*this).Log("onConversionDataFail " + error);
}

void SDKManager::onAppOpenAttribution(const std::string& attributionData) {
    platform::Attribution& attribution = AttributionOf(*this);
    attribution.Log("onAppOpenAttribution " + attributionData);
    attribution.ParseCallback(attributionData);
}

void SDKManager::onAppOpenAttributionFailure(const std::string& error) {
    AttributionOf(*this).Log("onAppOpenAttributionFailure " + error);
}
}  // namespace game
