/*
 * Fills a ServiceSettings from the settings file and the process environment, the environment
 * winning. LoadServiceSettings hands the checked file to a Reader, whose constructor cuts out the
 * two sections and refuses unknown keys; Read then settles one field after another. A field takes
 * its environment variable when that is set and not empty, else the file's value, else a default.
 * The tables tie each key to its variable and its member, so the same rows drive both the key
 * check and the reading.
 */
#include "game/services/service_settings.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content_error.h"
#include "game/settings_file.h"

namespace game {

namespace {

// The pointer to member lets one loop fill different fields of Deployment; the key is also the
// name that the section check accepts.
struct TextSetting {
    const char* key;
    const char* environment;
    std::string platform::Deployment::*field;
};

const TextSetting kDeployment[] = {
    {"sdkKey", "CARGOTOWN_SDK_KEY", &platform::Deployment::sdkKey},
    {"analyticsKey", "CARGOTOWN_ANALYTICS_KEY", &platform::Deployment::analyticsKey},
    {"attributionKey", "CARGOTOWN_ATTRIBUTION_KEY", &platform::Deployment::attributionKey},
    {"interstitialAdUnitId", "CARGOTOWN_INTERSTITIAL_AD_UNIT",
     &platform::Deployment::interstitialAdUnitId},
    {"rewardedAdUnitId", "CARGOTOWN_REWARDED_AD_UNIT", &platform::Deployment::rewardedAdUnitId},
    {"bannerAdUnitId", "CARGOTOWN_BANNER_AD_UNIT", &platform::Deployment::bannerAdUnitId},
    {"privacyPolicyUrl", "CARGOTOWN_PRIVACY_POLICY_URL", &platform::Deployment::privacyPolicyUrl},
    {"packageId", "CARGOTOWN_PACKAGE_ID", &platform::Deployment::packageId},
};

// Both bounds are inclusive and hold for the file's value and the variable's alike.
struct NumberSetting {
    const char* key;
    const char* environment;
    double platform::LocalAdSettings::*field;
    double min, max;
};

const NumberSetting kAds[] = {
    {"loadDelay", "CARGOTOWN_ADS_LOAD_DELAY", &platform::LocalAdSettings::loadDelay, 0, 3600},
    {"fillRate", "CARGOTOWN_ADS_FILL_RATE", &platform::LocalAdSettings::fillRate, 0, 1},
    {"adLength", "CARGOTOWN_ADS_LENGTH", &platform::LocalAdSettings::adLength, 0, 3600},
    {"closableAfter", "CARGOTOWN_ADS_CLOSABLE_AFTER", &platform::LocalAdSettings::closableAfter, 0,
     3600},
};

const std::pair<const char*, platform::ConsentDialogState> kConsent[] = {
    {"unknown", platform::ConsentDialogState::kUnknown},
    {"applies", platform::ConsentDialogState::kApplies},
    {"does_not_apply", platform::ConsentDialogState::kDoesNotApply},
};

// An empty variable counts as unset, so it cannot blank out a value from the file. The text
// belongs to the environment; callers copy or parse it at once.
const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

class Reader {
  public:
    Reader(std::string file, const nlohmann::json& settings) : file_(std::move(file)) {
        // These three are not numbers and have no row in kAds; unless listed here, Section would
        // refuse them as unknown.
        std::vector<std::string> deployment, ads = {"timers", "closeAtEnd", "consent"};
        for (const auto& s : kDeployment) deployment.push_back(s.key);
        for (const auto& s : kAds) ads.push_back(s.key);
        deployment_ = Section(settings, "deployment", deployment);
        ads_ = Section(settings, "localAds", ads);
    }

    // `out` must arrive holding its defaults: the switches and the consent fall back on what is
    // already there, while Text and Number overwrite their fields in any case.
    void Read(ServiceSettings& out) const {
        for (const auto& s : kDeployment) out.deployment.*s.field = Text(s);
        for (const auto& s : kAds) out.ads.*s.field = Number(s);
        out.ads.timers = Switch("timers", "CARGOTOWN_ADS_TIMERS", out.ads.timers);
        out.ads.closeAtEnd = Switch("closeAtEnd", "CARGOTOWN_ADS_CLOSE_AT_END", out.ads.closeAtEnd);
        out.ads.consent = Consent(out.ads.consent);
    }

  private:
    // The section `name`, holding no keys but `known`.
    nlohmann::json Section(const nlohmann::json& settings, const char* name,
                           const std::vector<std::string>& known) const {
        // A missing section becomes an empty object, so its fields go on to the environment or
        // their defaults.
        if (!settings.contains(name)) return nlohmann::json::object();
        std::string at = std::string("$.") + name;
        if (!settings[name].is_object())
            throw engine::ContentError(file_, at, "expected an object");
        for (const auto& [key, value] : settings[name].items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                throw engine::ContentError(file_, at + "." + key, "unknown setting");
        // Returned as a copy, so the Reader keeps no reference into the parsed file.
        return settings[name];
    }

    std::string Text(const TextSetting& s) const {
        // With the variable set, the file's value is not looked at, not even for its type.
        if (const char* env = Environment(s.environment)) return env;
        // This test must come before the lookup: operator[] on a const json object is undefined
        // for a missing key.
        if (!deployment_.contains(s.key)) return "";
        if (!deployment_[s.key].is_string())
            throw engine::ContentError(file_, std::string("$.deployment.") + s.key,
                                       "expected a text");
        return deployment_[s.key];
    }

    double Number(const NumberSetting& s) const {
        std::string where = std::string("$.localAds.") + s.key;
        double value = 0;
        if (const char* env = Environment(s.environment)) {
            char* end = nullptr;
            value = std::strtod(env, &end);
            // strtod leaves `end` at the first character it could not use: "0.5" reaches the
            // terminator and passes, "0.5x" stops at the x and is refused.
            if (*end) throw engine::ContentError(s.environment, "$", "expected a number");
            // A new text rather than a copy into the old one: GCC 12 at -O3 warns falsely
            // (-Wrestrict) about that copy.
            where = std::string("$");
        } else if (!ads_.contains(s.key)) {
            // The default comes from a fresh LocalAdSettings and skips the range check below.
            return platform::LocalAdSettings{}.*s.field;
        } else if (!ads_[s.key].is_number()) {
            throw engine::ContentError(file_, where, "expected a number");
        } else {
            value = ads_[s.key].get<double>();
        }
        // A fillRate of 1.5 is above its max of 1 and ends here; the error names the variable if
        // that supplied the value, otherwise the file and $.localAds.fillRate.
        if (value < s.min || value > s.max)
            throw engine::ContentError(
                Environment(s.environment) ? s.environment : file_, where,
                "expected a number from " + std::to_string(s.min) + " to " + std::to_string(s.max));
        return value;
    }

    bool Switch(const char* key, const char* environment, bool fallback) const {
        // The variable is spelled on or off, in lower case, while the file holds a JSON true or
        // false; "true" in the variable is refused.
        if (const char* env = Environment(environment)) {
            std::string text = env;
            if (text != "on" && text != "off")
                throw engine::ContentError(environment, "$", "expected on or off");
            return text == "on";
        }
        if (!ads_.contains(key)) return fallback;
        if (!ads_[key].is_boolean())
            throw engine::ContentError(file_, std::string("$.localAds.") + key,
                                       "expected true or false");
        return ads_[key].get<bool>();
    }

    platform::ConsentDialogState Consent(platform::ConsentDialogState fallback) const {
        std::string text;
        std::string source = file_, where = "$.localAds.consent";
        if (const char* env = Environment("CARGOTOWN_ADS_CONSENT")) {
            // New texts rather than copies into the old ones (see Number).
            text = env, source = std::string("CARGOTOWN_ADS_CONSENT"), where = std::string("$");
        } else if (!ads_.contains("consent")) {
            return fallback;
        } else if (ads_["consent"].is_string()) {
            text = ads_["consent"];
        }
        // A file value that is not a string left `text` empty, so it matches no name and gets the
        // same error as a misspelt one.
        for (const auto& [name, state] : kConsent)
            if (text == name) return state;
        throw engine::ContentError(source, where, "expected unknown, applies or does_not_apply");
    }

    std::string file_;
    nlohmann::json deployment_, ads_;
};

}  // namespace

ServiceSettings LoadServiceSettings(const std::string& contentDir) {
    ServiceSettings settings;
    Reader(contentDir + "/settings.json", ReadSettingsFile(contentDir)).Read(settings);
    return settings;
}

}  // namespace game
