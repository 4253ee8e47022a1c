#pragma once
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/field_set.h"
#include "game/ui/language.h"

namespace engine {
class Node;
}

namespace game {

// The language popup. A choice is saved in "language" and switches every text on screen and
// the number formats at once; without one the device's language holds.
class LanguagePopup : public engine::Component {
  public:
    std::vector<engine::Node*> marks;  // the tick beside each language, in Language order
    int32_t language = -1;             // the chosen one; -1 while the device's language holds

    void Awake() override;
    void ShowLanguages();
    void Close();
    void English();
    void German();
    void French();

    static void Describe(engine::FieldSet<LanguagePopup>& f);

  private:
    void Choose(Language chosen);
    // Ticks the language the texts are in.
    void ShowMarks();
};

}  // namespace game
