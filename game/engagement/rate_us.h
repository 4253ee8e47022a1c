#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/field_set.h"
#include "engine/ui.h"

namespace game {

// The rating popup: one to five stars; five open the game's page in the store.
class RateUs : public engine::Component {
  public:
    std::vector<engine::Node*> stars;  // the lit stars, first to last
    int32_t rating = 0;
    engine::Button* submitBtn = nullptr;
    std::string reason;  // why the popup was opened, sent with the answer

    // Prepares the popup for `_reason`: no star lit, submit locked; the caller shows it.
    void Refresh(const std::string& _reason);
    // A star button: lights the first `_rating` stars and unlocks submit.
    void SetRating(int32_t _rating);
    // Records the rating; five stars open the store page.
    void Submit();
    // Declines.
    void Close();
    // A scene that ends with the popup open must not hold the interstitial back for good.
    void OnDestroy() override;
    static void Describe(engine::FieldSet<RateUs>& f);

  private:
    void OpenStorePage() const;
    void SendAnswer(const char* result, const std::string& shownRating) const;
};

// One star button of the rating popup, with the number of stars it stands for.
class RateStar : public engine::Component {
  public:
    RateUs* rateUs = nullptr;
    int32_t value = 1;
    // Bound to the button: chooses this many stars.
    void Choose();
    static void Describe(engine::FieldSet<RateStar>& f);
};

// The store page of the game with package id `packageId`.
std::string StoreLink(const std::string& packageId);

}  // namespace game
