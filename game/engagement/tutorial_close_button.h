#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/field_set.h"

namespace game {

class Location;

// The close button of one tutorial highlight, with the step it closes.
class TutorialCloseButton : public engine::Component {
  public:
    Location* mainController = nullptr;
    int32_t step = 0;
    // Bound to the button: hides the highlight and completes the current step.
    void Close();
    static void Describe(engine::FieldSet<TutorialCloseButton>& f);
};

}  // namespace game
