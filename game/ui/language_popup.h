#pragma once
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/field_set.h"

namespace engine {
class Node;
}

namespace game {

// The languages a player can pick, in the order of the popup's buttons. Only the number
// formats on screen follow the choice; the game's texts stay English.
enum class Language { kEnglish = 0, kGerman, kFrench };

// The language popup. The choice is kept in "language" and applied when the factory scene
// is created, before any label is written.
class LanguagePopup : public engine::Component {
  public:
    std::vector<engine::Node*> marks;  // the tick beside each language, in Language order
    int32_t language = -1;             // the chosen one; -1 while the device's culture holds

    void Awake() override;
    void ShowLanguages();
    void Close();
    void English();
    void German();
    void French();

    static void Describe(engine::FieldSet<LanguagePopup>& f);

  private:
    void Choose(Language chosen);
    void ShowMarks();
    // Rewrites the numbers on screen in the new culture.
    void RefreshNumbers();
};

}  // namespace game
