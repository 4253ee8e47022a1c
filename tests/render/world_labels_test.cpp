#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/build_paths.h"
#include "engine/engine.h"
#include "engine/panel.h"
#include "render/font.h"
#include "render/interface_figures.h"
#include "render/sprite_styles.h"
#include "render/world_labels.h"
#include "tests/support/hud_bars.h"
#include "tests/support/screen_rects.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::Inside;
using testing_support::Intersect;
using testing_support::TestGame;

constexpr float kLargeTextContrast = 3;

class WorldLabelsTest : public testing::Test {
  protected:
    render::Font font_{render::FontDir() + "/ui.ttf", render::kTextBake, render::TextCodePoints(),
                       false};
    render::SpriteStyles styles_{std::string(engine::build_paths::ContentDir()) + "/ui/icons.json"};

    // A 9:19.5 phone with a notch and a gesture bar, as the window's and the browser's.
    static void UsePhone(engine::Engine& e) {
        e.screenWidth = 390 * 3;
        e.screenHeight = 844 * 3;
        e.pixelRatio = 3;
        e.safeArea = {141, 0, 102, 0};
    }

    void CheckToast(TestGame& game);

    // Each text standing on the ground is set off from it, lies inside the safe area and leaves
    // the HUD's bars clear.
    void CheckGround(const engine::Engine& e, const std::string& where) {
        const engine::SafeArea& inset = e.safeArea;
        engine::ScreenRect safe{inset.left, inset.top,
                                static_cast<float>(e.screenWidth) - inset.left - inset.right,
                                static_cast<float>(e.screenHeight) - inset.top - inset.bottom};
        int seen = 0;
        for (const render::TextFigure& t : render::TopLayerFigures(e, font_).texts) {
            if (!t.onGround) continue;
            ++seen;
            std::string key = where + ": " + t.label->node().Path() + " \"" + t.label->text + "\"";
            if (!t.outline) {
                ADD_FAILURE() << key << " stands on the ground without an outline";
                continue;
            }
            EXPECT_GE(render::ContrastRatio(t.label->color, t.outline->color), kLargeTextContrast)
                << key;
            EXPECT_TRUE(Inside(t.fit.Ink(), safe)) << key << " leaves the safe area";
            for (auto& [path, bar] : testing_support::HudBars(const_cast<engine::Engine&>(e)))
                EXPECT_FALSE(Intersect(t.fit.Ink(), bar)) << key << " covers " << path;
        }
        EXPECT_GT(seen, 0) << where << ": no text on the ground";
    }
};

TEST_F(WorldLabelsTest, TextsOnTheGroundAreOutlinedAndStayInsideTheSafeArea) {
    TestGame game;
    engine::Engine& e = game.engine();
    UsePhone(e);
    game.Run("step 2");
    CheckGround(e, "the map");
    game.Run("tap marker\nstep 50");
    for (const char* hint : {"Level0/Hints/Hint0", "Level0/Hints/Hint1"}) {
        engine::Node* node = e.scenes.SceneRoot().Find(hint);
        ASSERT_NE(node, nullptr) << hint;
        node->SetActive(true);
        CheckGround(e, hint);
        node->SetActive(false);
    }
    // The town's second stage, whose sign stands near the screen's edge.
    engine::Node* second = e.scenes.SceneRoot().Find("Level0/City/SecondStage");
    ASSERT_NE(second, nullptr);
    second->SetActive(true);
    CheckGround(e, "the second stage");
}

TEST_F(WorldLabelsTest, KeptInsideMovesTheLeastAndCentresWhatIsTooLarge) {
    const engine::ScreenRect area{10, 20, 100, 200};
    const struct {
        engine::ScreenRect in;
        float left, top;
    } cases[] = {
        {{30, 40, 20, 10}, 30, 40},     // inside: unmoved
        {{-15, 40, 20, 10}, 10, 40},    // off the left edge
        {{100, 215, 20, 10}, 90, 210},  // off the right and the bottom
        {{0, 0, 140, 10}, -10, 20},     // wider than the area: centred on it
    };
    for (const auto& c : cases) {
        engine::ScreenRect out = render::KeptInside(c.in, area);
        EXPECT_FLOAT_EQ(out.left, c.left);
        EXPECT_FLOAT_EQ(out.top, c.top);
        EXPECT_FLOAT_EQ(out.width, c.in.width);
    }
}

// Covers hide what lies beneath them whole, and the toast hides nothing of a panel.
TEST_F(WorldLabelsTest, CoversAreOpaqueAndTheToastLeavesThePanelsControlsFree) {
    EXPECT_EQ(styles_.Of("cover").color.a, 1.0f);
    TestGame game([](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("isActiveFactory", true);
    });
    engine::Engine& e = game.engine();
    UsePhone(e);
    game.Run("step 2");
    CheckToast(game);
    // A 16:9 phone, where the office panel stands tallest.
    e.screenWidth = 1080;
    e.screenHeight = 1920;
    e.safeArea = {};
    game.Run("step 1");
    CheckToast(game);
}

// The toast, shown over each upgrade panel, hides none of its controls or texts; the welcome
// popup's cover lies over the whole x5 button.
void WorldLabelsTest::CheckToast(TestGame& game) {
    engine::Engine& e = game.engine();
    engine::Node& hud = *e.scenes.SceneRoot().Find("HUD");
    // The welcome popup's cover lies over the whole x5 button, its shadow included.
    engine::Node& welcome = *hud.Find("WelcomePanel");
    welcome.SetActive(true);
    engine::ScreenRect five =
        hud.Find("WelcomePanel/Card/Welcome5xBtn")->GetComponent<engine::Button>()->Rect();
    engine::ScreenRect cover =
        hud.Find("WelcomePanel/Card/WelcomeInactiveImage")->GetComponent<engine::Image>()->Rect();
    five.height += 7 * engine::UiScale(e);
    EXPECT_TRUE(Inside(five, cover));
    welcome.SetActive(false);
    engine::Node& notice = *hud.Find("Notice");
    notice.SetActive(true);
    engine::ScreenRect toast = hud.Find("Notice/Card")->GetComponent<engine::Image>()->Rect();
    for (const char* open : {"tap factory:0", "tap office"}) {
        game.Run(open);
        ASSERT_NE(e.panels.Top(), nullptr) << open;
        // The toast is not the top panel: it is made not to take taps.
        const engine::Panel* panel = nullptr;
        for (const engine::Panel* p : e.panels.Panels())
            if (&p->node() != &notice) panel = p;
        ASSERT_NE(panel, nullptr);
        for (const render::ControlFigure& c : render::FiguresOf(panel->node(), font_).controls)
            EXPECT_FALSE(Intersect(toast, c.hit)) << open << ": " << c.button->node().Path();
        for (const render::TextFigure& t : render::FiguresOf(panel->node(), font_).texts)
            EXPECT_FALSE(Intersect(toast, t.fit.Ink())) << open << ": " << t.label->node().Path();
        game.Run("back");
    }
    notice.SetActive(false);
}

}  // namespace
