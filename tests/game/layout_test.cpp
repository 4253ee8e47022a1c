#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/panel.h"
#include "game/ui/game_gui.h"
#include "tests/support/finders.h"
#include "tests/support/screen_rects.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::FindOne;
using testing_support::Intersect;
using testing_support::IsBelow;
using testing_support::TestGame;

bool Inside(const engine::ScreenRect& inner, const engine::ScreenRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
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
            EXPECT_FALSE(Intersect(a, labels[j]->Rect()))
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

namespace {

// Every shown widget of the HUD that is not a backdrop: what a notch may not cover.
std::vector<const engine::Widget*> HudWidgets(engine::Node& hud) {
    std::vector<const engine::Widget*> out;
    for (auto* widget : hud.GetComponentsInChildren<engine::Widget>())
        if (widget->node().ActiveInHierarchy() && !widget->stretch && &widget->node() != &hud)
            out.push_back(widget);
    return out;
}

// A phone at 9:16 and at 9:19.5 with a notch, rounded corners and a gesture bar, and a desktop
// window resized wider and shorter than a phone: the HUD lies wholly inside the safe area and
// no label covers another.
TEST(LayoutTest, TheHudKeepsOutOfTheNotchAndTheRoundedCorners) {
    struct Case {
        const char* what;
        int width, height;
        engine::SafeArea inset;
    } cases[] = {
        {"9:16 with a notch", 1080, 1920, {96, 0, 72, 0}},
        {"9:19.5 with a notch and a gesture bar", 1080, 2340, {132, 0, 102, 0}},
        {"9:19.5 turned, the notch at the left", 1080, 2340, {40, 40, 40, 130}},
        {"a desktop window made wide", 1280, 900, {0, 0, 0, 0}},
        {"a desktop window made small, with insets", 420, 700, {30, 12, 24, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGame game([](platform::SaveStore& save) {
            save.Save("tutorialLevel", int32_t{6});
            save.Save("ownFactories", std::vector<int32_t>{0});
            save.Save("isActiveFactory", true);
        });
        game.Run("step 2");
        engine::Engine& e = game.engine();
        e.screenWidth = c.width;
        e.screenHeight = c.height;
        auto* gui = FindOne<game::GameGUI>(e);
        e.safeArea = c.inset;
        engine::ScreenRect safe{c.inset.left, c.inset.top, c.width - c.inset.left - c.inset.right,
                                c.height - c.inset.top - c.inset.bottom};
        for (const engine::Widget* widget : HudWidgets(gui->node()))
            EXPECT_TRUE(Inside(widget->Rect(), safe))
                << widget->node().Path() << " leaves the safe area";
        ExpectReadable(e, gui->node(), c.what);
    }
}

}  // namespace
