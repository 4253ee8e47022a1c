/*
 * Passes a button press to the location together with this button's step number, so that one class
 * can serve several highlights.
 */
#include "game/engagement/tutorial_close_button.h"

#include "game/production/location.h"

namespace game {

void TutorialCloseButton::Close() {
    mainController->CloseTutorial(step);
}

void TutorialCloseButton::Describe(engine::FieldSet<TutorialCloseButton>& f) {
    f.Editor("mainController", &TutorialCloseButton::mainController);
    f.Editor("step", &TutorialCloseButton::step);
    f.Method("Close", &TutorialCloseButton::Close);
}

}  // namespace game
