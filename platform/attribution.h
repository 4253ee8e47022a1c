#pragma once
#include <map>
#include <string>

namespace platform {

// The names of the receiver's four callbacks, called with the text the service received.
struct AttributionReceiver {
    virtual ~AttributionReceiver() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

// The attribution service client.
class Attribution {
  public:
    virtual ~Attribution() = default;
    virtual void Initialize(const std::string& developerKey, const std::string& appId,
                            AttributionReceiver* receiver) = 0;
    virtual void Start() = 0;
    virtual void Log(const std::string& line) = 0;
    // A callback text as key/value pairs: a JSON object of texts, or nothing.
    virtual std::map<std::string, std::string> ParseCallback(const std::string& text) const = 0;
};

}  // namespace platform
