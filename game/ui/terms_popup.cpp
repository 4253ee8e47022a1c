/*
 * Handles the consent popup: both links open the page behind OpenPrivacyPolicy, and accepting
 * stores the choice, passes it to the ad service and hides the popup.
 */
#include "game/ui/terms_popup.h"

#include "engine/node.h"
#include "game/services/services.h"
#include "game/ui/privacy_policy.h"

namespace game {

void TermsPopup::ShowTerms() {
    OpenPrivacyPolicy(*this);
}

void TermsPopup::ShowPrivacyPolicy() {
    OpenPrivacyPolicy(*this);
}

void TermsPopup::Accept() {
    // The saved key keeps the answer beyond this popup, while the next call tells the ad service
    // directly.
    SaveStoreOf(*this).Save("gdprAccepted", true);
    AdsOf(*this).SetHasUserConsent(true);
    node().SetActive(false);
}

void TermsPopup::Describe(engine::FieldSet<TermsPopup>& f) {
    f.Method("ShowTerms", &TermsPopup::ShowTerms);
    f.Method("ShowPrivacyPolicy", &TermsPopup::ShowPrivacyPolicy);
    f.Method("Accept", &TermsPopup::Accept);
}

}  // namespace game
