#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/engine.h"
#include "engine/panel.h"
#include "render/font.h"
#include "render/interface_figures.h"
#include "tests/support/finders.h"
#include "tests/support/screen_rects.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::Inside;
using testing_support::IsBelow;
using testing_support::TestGame;

// Phones and a tablet in CSS points, at the pixel ratio they come with.
struct PhoneScreen {
    const char* name;
    int width, height;  // points
    float ratio;
};
constexpr PhoneScreen kScreens[] = {{"320x568", 320, 568, 2},
                                    {"390x844", 390, 844, 3},
                                    {"430x932", 430, 932, 3},
                                    {"820x1180", 820, 1180, 2}};

constexpr float kLeastText = 11, kLeastMoney = 15, kLeastReach = 44;  // points

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    // Touching edges are not an overlap; a pixel's rounding neither.
    constexpr float kSlack = 0.5f;
    return a.left + kSlack < b.left + b.width && b.left + kSlack < a.left + a.width &&
           a.top + kSlack < b.top + b.height && b.top + kSlack < a.top + a.height;
}

engine::ScreenRect Intersection(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    float left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    float right = std::min(a.left + a.width, b.left + b.width);
    float bottom = std::min(a.top + a.height, b.top + b.height);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// Money and prices carry the coin or a dollar sign.
bool IsMoney(const std::string& text) {
    return text.find("<sprite index=0>") != std::string::npos ||
           text.find('$') != std::string::npos;
}

std::string Points(float pixels, float ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f pt", pixels / ratio);
    return text;
}

// The developer controls of a --debug run, which no player sees.
bool IsDeveloperOnly(const engine::Node& node) {
    for (const engine::Node* n = &node; n; n = n->parent())
        if (n->name.rfind("Debug", 0) == 0) return true;
    return false;
}

// Every fault a player would meet on one layer of the interface, one line per offender.
std::vector<std::string> Offenders(const engine::Engine& e, const render::InterfaceFigures& f,
                                   const engine::Node& root) {
    std::vector<std::string> out;
    float ratio = e.pixelRatio;
    engine::ScreenRect screen{0, 0, static_cast<float>(e.screenWidth),
                              static_cast<float>(e.screenHeight)};
    // A locked control's cover lies over its texts, which are not seen.
    std::vector<const engine::Image*> covers;
    for (auto* image : const_cast<engine::Node&>(root).GetComponentsInChildren<engine::Image>())
        if (image->node().ActiveInHierarchy() && image->sprite == "cover") covers.push_back(image);
    // A bar's step markers, and the plates that lie between them and a counter's digits.
    std::vector<const engine::Image*> markers, plates;
    for (auto* image : const_cast<engine::Node&>(root).GetComponentsInChildren<engine::Image>()) {
        if (!image->node().ActiveInHierarchy()) continue;
        if (image->sprite == "progress_step") markers.push_back(image);
        if (image->sprite == "counter_plate") plates.push_back(image);
    }
    auto cutByMarker = [&](const engine::ScreenRect& ink) {
        for (auto* marker : markers) {
            engine::ScreenRect m = marker->Rect();
            if (!Overlap(ink, m)) continue;
            bool hidden = false;
            for (auto* plate : plates) hidden |= Inside(Intersection(ink, m), plate->Rect());
            if (!hidden) return marker;
        }
        return static_cast<const engine::Image*>(nullptr);
    };
    std::vector<const render::TextFigure*> shown;
    for (const render::TextFigure& t : f.texts) {
        bool covered = false;
        for (auto* cover : covers)
            covered |= !IsBelow(t.label->node(), cover->node()) && Inside(t.box, cover->Rect());
        if (!covered && !IsDeveloperOnly(t.label->node())) shown.push_back(&t);
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        const render::TextFigure& t = *shown[i];
        std::string key = t.label->node().Path() + " \"" + t.label->text + "\"";
        float least = IsMoney(t.label->text) ? kLeastMoney : kLeastText;
        if (t.fit.size < least * ratio)
            out.push_back(key + " is drawn at " + Points(t.fit.size, ratio));
        if (!Inside(t.fit.Ink(), screen)) out.push_back(key + " is cut by the screen's edge");
        if (auto* marker = cutByMarker(t.fit.Ink()))
            out.push_back(key + " is cut by " + marker->node().Path());
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (Overlap(t.fit.Ink(), shown[j]->fit.Ink()))
                out.push_back(key + " overlaps " + shown[j]->label->node().Path());
    }
    // A control under a lock's cover takes no presses: the cover, itself a control, answers.
    std::vector<const render::ControlFigure*> controls;
    for (const render::ControlFigure& c : f.controls) {
        bool covered = false;
        for (auto* cover : covers)
            covered |= &cover->node() != &c.button->node() && Inside(c.hit, cover->Rect());
        if (!covered && !IsDeveloperOnly(c.button->node())) controls.push_back(&c);
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        const render::ControlFigure& c = *controls[i];
        std::string key = c.button->node().Path();
        if (c.hit.width < kLeastReach * ratio || c.hit.height < kLeastReach * ratio)
            out.push_back(key + " takes presses in " + Points(c.hit.width, ratio) + " x " +
                          Points(c.hit.height, ratio));
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (Overlap(c.hit, controls[j]->hit))
                out.push_back(key + " shares presses with " + controls[j]->button->node().Path());
    }
    return out;
}

// A language the interface is checked in: what its save holds to choose it.
struct Language {
    const char* name;
    std::function<void(platform::SaveStore&)> choose;
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.name;
}

class InterfaceSizeTest : public testing::TestWithParam<Language> {
  protected:
    render::Font font_{render::FontDir() + "/ui.ttf", render::kTextBake, render::TextCodePoints(),
                       false};

    void UseScreen(engine::Engine& e, const PhoneScreen& s) {
        e.screenWidth = static_cast<int>(s.width * s.ratio);
        e.screenHeight = static_cast<int>(s.height * s.ratio);
        e.pixelRatio = s.ratio;
    }
    void Report(const std::string& where, const std::vector<std::string>& offenders) {
        std::string list;
        for (const std::string& line : offenders) list += "\n  " + line;
        EXPECT_TRUE(offenders.empty()) << where << ":" << list;
    }
    // The layer on top as the game shows it now.
    void CheckTop(engine::Engine& e, const std::string& where) {
        const engine::Node& root = e.panels.Top() ? e.panels.Top()->node() : e.scenes.SceneRoot();
        Report(where, Offenders(e, render::TopLayerFigures(e, font_), root));
    }
};

// A new player's first screens: the map, then the first location with its first hint.
TEST_P(InterfaceSizeTest, TheFirstScreensAreReadableAndEveryControlIsInReach) {
    for (const PhoneScreen& screen : kScreens) {
        TestGame game(GetParam().choose);
        engine::Engine& e = game.engine();
        UseScreen(e, screen);
        game.Run("step 2");
        CheckTop(e, std::string("the map at ") + screen.name);
        game.Run("tap marker\nstep 50");
        CheckTop(e, std::string("the first location at ") + screen.name);
        // Each hint of the tutorial over the town, one at a time.
        std::vector<engine::Node*> hints;
        for (const char* group : {"Tutorial", "Level0/Hints"})
            if (engine::Node* parent = e.scenes.SceneRoot().Find(group))
                for (auto& child : parent->children()) hints.push_back(child.get());
        ASSERT_FALSE(hints.empty());
        for (engine::Node* hint : hints) hint->SetActive(false);
        for (engine::Node* hint : hints) {
            hint->SetActive(true);
            CheckTop(e, hint->Path() + " at " + screen.name);
            hint->SetActive(false);
        }
    }
}

// A player with a factory: the town, both upgrade panels and every popup of the scene.
TEST_P(InterfaceSizeTest, EveryPanelIsReadableAndEveryControlIsInReach) {
    for (const PhoneScreen& screen : kScreens) {
        TestGame game([&](platform::SaveStore& save) {
            if (GetParam().choose) GetParam().choose(save);
            save.Save("tutorialLevel", int32_t{6});
            save.Save("ownFactories", std::vector<int32_t>{0});
            save.Save("isActiveFactory", true);
            save.Save("managersLevels", std::vector<int32_t>{0, 1, 1, 1, 1});
        });
        engine::Engine& e = game.engine();
        UseScreen(e, screen);
        game.Run("step 2");
        std::string size = std::string(" at ") + screen.name;
        CheckTop(e, "the town" + size);
        // The town's second stage, with the sign of the production's goods.
        engine::Node* second = e.scenes.SceneRoot().Find("Level0/City/SecondStage");
        ASSERT_NE(second, nullptr);
        second->SetActive(true);
        CheckTop(e, "the town's second stage" + size);
        second->SetActive(false);
        game.Run("tap factory:0");
        ASSERT_NE(e.panels.Top(), nullptr);
        CheckTop(e, "the factory panel" + size);
        game.Run("back\ntap office");
        ASSERT_NE(e.panels.Top(), nullptr);
        CheckTop(e, "the office panel" + size);
        game.Run("back\nclick StatisticsBtn\nwait 20");  // its rows and advice written
        ASSERT_NE(e.panels.Top(), nullptr);
        CheckTop(e, "the statistics" + size);
        game.Run("back");
        std::vector<engine::Panel*> panels =
            e.scenes.PersistentRoot().GetComponentsInChildren<engine::Panel>();
        for (auto* panel : e.scenes.SceneRoot().GetComponentsInChildren<engine::Panel>())
            panels.push_back(panel);
        for (auto* panel : panels) {
            engine::Node& popup = panel->node();
            if (popup.activeSelf()) continue;
            popup.SetActive(true);
            Report(popup.Path() + size, Offenders(e, render::FiguresOf(popup, font_), popup));
            popup.SetActive(false);
        }
    }
}

// A phone turned where the browser cannot keep portrait: the interface stays whole in a portrait
// column in the middle, the town widens beside it, and the town and the panels take taps.
TEST(TurnedScreenTest, TheInterfaceStaysWholeInTheMiddleAndEveryTapWorks) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("ownFactories", std::vector<int32_t>{0});
        save.Save("isActiveFactory", true);
    });
    engine::Engine& e = game.engine();
    e.screenWidth = 844 * 3;
    e.screenHeight = 390 * 3;
    e.pixelRatio = 3;
    game.Run("step 2");
    float column = e.screenHeight * 9.0f / 16.0f;
    engine::ScreenRect middle{(e.screenWidth - column) / 2, 0, column,
                              static_cast<float>(e.screenHeight)};
    engine::Node& hud = *e.scenes.SceneRoot().Find("HUD");
    for (auto* widget : hud.GetComponentsInChildren<engine::Widget>()) {
        if (!widget->node().ActiveInHierarchy() || widget->stretch || &widget->node() == &hud ||
            IsDeveloperOnly(widget->node()))
            continue;
        EXPECT_TRUE(Inside(widget->Rect(), middle))
            << widget->node().Path() << " leaves the middle";
    }
    for (auto [building, panel, close] :
         {std::tuple{"factory:0", "FactoryPanel", "CloseFactoryBtn"},
          std::tuple{"office", "ShopPanel", "CloseShopBtn"}}) {
        game.Run(std::string("tap ") + building + "\nstep 15");
        ASSERT_NE(e.panels.Top(), nullptr) << building;
        EXPECT_EQ(e.panels.Top()->node().name, panel);
        game.Run(std::string("click ") + close + "\nstep 15");
        EXPECT_EQ(e.panels.Top(), nullptr) << close;
    }
}

// English is the content's own texts; each language the game speaks is checked alike.
INSTANTIATE_TEST_SUITE_P(
    Languages, InterfaceSizeTest,
    testing::Values(
        Language{"English", {}},
        Language{"German", [](platform::SaveStore& save) { save.Save("language", int32_t{1}); }},
        Language{"French", [](platform::SaveStore& save) { save.Save("language", int32_t{2}); }}),
    [](const testing::TestParamInfo<Language>& param) { return std::string(param.param.name); });

}  // namespace
