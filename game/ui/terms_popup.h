#pragma once
#include "engine/component.h"
#include "engine/field_set.h"

namespace game {

// The consent popup that the ad manager shows where consent rules apply; it can only be
// accepted.
class TermsPopup : public engine::Component {
  public:
    void ShowTerms();
    void ShowPrivacyPolicy();
    // Saves "gdprAccepted" and hides the popup.
    void Accept();

    static void Describe(engine::FieldSet<TermsPopup>& f);
};

}  // namespace game
