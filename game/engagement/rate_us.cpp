/*
 * Runs a rating popup: Refresh clears it for a new showing, a star button passes its value to
 * SetRating, and Submit or Close hides it and sends a rate_us event. While it is open,
 * isRateUsOpen on the shared SDKManager is true, so each way out has to clear that flag. Submit
 * opens the store link only for a rating of five.
 */
#include "game/engagement/rate_us.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "game/ads/sdk_manager.h"
#include "game/progression/gates.h"
#include "game/progression/player_data.h"
#include "game/services/services.h"
#include "game/show.h"
#include "platform/link_opener.h"

namespace game {

std::string StoreLink(const std::string& packageId) {
    return "market://details?id=" + packageId;
}

namespace {
// The build's package id: CARGOTOWN_PACKAGE_ID, else "deployment.packageId" of the settings.
std::string PackageId(const engine::Engine& e) {
    // A variable that is set but empty counts as unset, and the settings decide.
    if (const char* id = std::getenv("CARGOTOWN_PACKAGE_ID"); id && *id) return id;
    nlohmann::json settings = e.resources.Json("settings");
    auto deployment = settings.find("deployment");
    if (deployment == settings.end() || !deployment->is_object()) return "";
    auto id = deployment->find("packageId");
    return id != deployment->end() && id->is_string() ? id->get<std::string>() : "";
}
}  // namespace

void RateUs::Refresh(const std::string& _reason) {
    reason = _reason;
    rating = 0;
    for (engine::Node* star : stars) Show(star, false);
    // The same gate as in SetRating decides here, with a rating of 0.
    submitBtn->interactable = !RatingGate(rating);
    SDKManager::sdkManager->isRateUsOpen = true;
}

void RateUs::SetRating(int32_t _rating) {
    rating = _rating;
    // Indexes start at 0, so a rating of 3 lights stars 0 to 2; stars above a lower second choice
    // go dark again.
    for (size_t i = 0; i < stars.size(); ++i) Show(stars[i], static_cast<int32_t>(i) < _rating);
    submitBtn->interactable = !RatingGate(rating);
}

void RateUs::SendAnswer(const char* result, const std::string& shownRating) const {
    platform::EventParams params;
    params.Set("rate_result", std::string(result));
    params.Set("rating", shownRating);
    params.Set("show_reason", reason);
    SendEvent(*this, "rate_us", std::move(params), true);
}

void RateUs::Submit() {
    PlayerData::playerData->RateUsDone(rating);
    SendAnswer("accept", std::to_string(rating));
    if (rating == 5) engine().Service<platform::LinkOpener>().Open(StoreLink(PackageId(engine())));
    SDKManager::sdkManager->isRateUsOpen = false;
    node().SetActive(false);
}

void RateUs::OpenStorePage() const {
    std::string id = PackageId(engine());
    if (id.empty()) {
        engine().log.Debug("no package id is set: the store page stays closed");
        return;
    }
    engine().Service<platform::LinkOpener>().Open(StoreLink(id));
}

void RateUs::Close() {
    SDKManager::sdkManager->isRateUsOpen = false;
    // A decline reports 0 even if stars were lit, because that choice was never submitted.
    SendAnswer("decline", "0");
    node().SetActive(false);
}

void RateUs::OnDestroy() {
    // A popup that is already hidden leaves the flag alone, and the manager may be gone before
    // this node.
    if (node().activeSelf() && SDKManager::sdkManager) SDKManager::sdkManager->isRateUsOpen = false;
}

void RateUs::Describe(engine::FieldSet<RateUs>& f) {
    f.Editor("stars", &RateUs::stars);
    f.State("rating", &RateUs::rating);
    f.Editor("submitBtn", &RateUs::submitBtn);
    f.State("reason", &RateUs::reason);
    f.Method("Submit", &RateUs::Submit);
    f.Method("Close", &RateUs::Close);
}

void RateStar::Choose() {
    rateUs->SetRating(value);
}

void RateStar::Describe(engine::FieldSet<RateStar>& f) {
    f.Editor("rateUs", &RateStar::rateUs);
    f.Editor("value", &RateStar::value);
    f.Method("Choose", &RateStar::Choose);
}

}  // namespace game
