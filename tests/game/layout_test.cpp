#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/panel.h"
#include "game/ui/game_gui.h"
#include "tests/support/finders.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::FindOne;
using testing_support::TestGame;

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

bool Inside(const engine::ScreenRect& inner, const engine::ScreenRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

bool IsBelow(const engine::Node& node, const engine::Node& root) {
    for (const engine::Node* n = &node; n; n = n->parent())
        if (n == &root) return true;
    return false;
}

// Every shown label with text under `root`, but those hidden under a cover (the picture that
// locks a control, drawn over it with a text of its own).
std::vector<const engine::Label*> ShownLabels(engine::Node& root) {
    std::vector<const engine::Image*> covers;
    for (auto* image : root.GetComponentsInChildren<engine::Image>())
        if (image->node().ActiveInHierarchy() && image->sprite == "cover") covers.push_back(image);
    std::vector<const engine::Label*> out;
    for (auto* label : root.GetComponentsInChildren<engine::Label>()) {
        if (!label->node().ActiveInHierarchy() || label->text.empty()) continue;
        bool covered = false;
        for (auto* cover : covers)
            covered |=
                !IsBelow(label->node(), cover->node()) && Inside(label->Rect(), cover->Rect());
        if (!covered) out.push_back(label);
    }
    return out;
}

// No two labels of `root` overlap, and each lies on the screen.
void ExpectReadable(engine::Engine& e, engine::Node& root, const std::string& what) {
    auto labels = ShownLabels(root);
    for (size_t i = 0; i < labels.size(); ++i) {
        engine::ScreenRect a = labels[i]->Rect();
        EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.left + a.width <= e.screenWidth &&
                    a.top + a.height <= e.screenHeight)
            << what << ": " << labels[i]->node().Path() << " leaves the screen";
        for (size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(Overlap(a, labels[j]->Rect()))
                << what << ": \"" << labels[i]->text << "\" overlaps \"" << labels[j]->text << "\"";
    }
}

// Each panel and popup, opened as a player opens it, on a tall phone and a common one.
TEST(LayoutTest, NoLabelOfAnyPanelOverlapsAnother) {
    for (auto [width, height] :
         {std::pair{1080, 1920}, std::pair{1080, 2340}, std::pair{540, 960}}) {
        TestGame game([](platform::SaveStore& save) {
            save.Save("tutorialLevel", int32_t{6});
            save.Save("ownFactories", std::vector<int32_t>{0});
            save.Save("isActiveFactory", true);
            save.Save("managersLevels", std::vector<int32_t>{0, 1, 1, 1, 1});
        });
        game.Run("step 2");
        engine::Engine& e = game.engine();
        e.screenWidth = width;
        e.screenHeight = height;
        auto* gui = FindOne<game::GameGUI>(e);
        std::string size = std::to_string(width) + "x" + std::to_string(height);
        ExpectReadable(e, gui->node(), "the HUD at " + size);
        game.Run("tap factory:0");
        ASSERT_NE(e.panels.Top(), nullptr);
        ExpectReadable(e, e.panels.Top()->node(), "the factory panel at " + size);
        game.Run("click CloseFactoryBtn\ntap office");
        ASSERT_NE(e.panels.Top(), nullptr);
        ExpectReadable(e, e.panels.Top()->node(), "the office panel at " + size);
        game.Run("click CloseShopBtn");
        // Every other popup of the scene, shown on its own.
        for (auto* panel : e.scenes.SceneRoot().GetComponentsInChildren<engine::Panel>()) {
            engine::Node& popup = panel->node();
            if (popup.activeSelf()) continue;
            popup.SetActive(true);
            ExpectReadable(e, popup, popup.name + " at " + size);
            popup.SetActive(false);
        }
    }
}

}  // namespace
