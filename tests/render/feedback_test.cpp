#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/mesh_renderer.h"
#include "game/progression/player_data.h"
#include "game/progression/price_format.h"
#include "render/feedback.h"
#include "render/node_motion.h"
#include "render/particle_effects.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TestGame;

// The renderer's state of feedback, watched every frame as a window draws, without a GL
// context.
struct Screen {
    render::Feedback feedback;
    render::NodeMotion motion;
    render::ParticleEffects effects;

    void Frame(TestGame& game) {
        game.Run("step 1");
        engine::Engine& e = game.engine();
        feedback.Update(e);
        motion.Update(e);
        effects.Update(e);
    }
    // Plays frames until `done` holds or `seconds` of game time have gone by.
    template <class F>
    bool FramesUntil(TestGame& game, double seconds, F&& done) {
        for (double end = game.engine().time + seconds; game.engine().time < end;) {
            Frame(game);
            if (done()) return true;
        }
        return false;
    }
};

const engine::Label& MoneyLabel(TestGame& game) {
    return *game.engine()
                .scenes.SceneRoot()
                .Find("HUD/MoneyBar/TotalMoney")
                ->GetComponent<engine::Label>();
}

double Money() {
    return game::PlayerData::playerData->moneyAmount;
}

void SaveReducedMotion(platform::SaveStore& save) {
    save.Save("reducedMotion", true);
}

// Location 2 with every factory owned: its deliveries pay thousands, here from $100 on.
void RichLocation(platform::SaveStore& save) {
    save.Save("currentLevel", int32_t{2});
    save.Save("isActiveFactory", true);
    save.Save("ownFactories", std::vector<int32_t>{0, 1, 2, 3, 4});
    save.Save("factoriesLevels", std::vector<int32_t>{20, 20, 20, 20, 20});
    save.Save("tutorialLevel", int32_t{6});
}

void RichLocationWithThousands(platform::SaveStore& save) {
    RichLocation(save);
    save.Save("moneyAmount", 5000.0);
}

// A paid delivery in the real game loop: its amount, written as the game writes money,
// rises over the house while coins fly to the counter, whose number rolls up to the label's
// text; the label itself holds the game's value all along.
TEST(FeedbackTest, APaidDeliveryShowsItsAmountFliesCoinsAndRollsTheCounter) {
    const struct {
        const char* name;
        void (*seed)(platform::SaveStore&);
        const char* unit;  // the amount's suffix
        bool rolls;        // the counter's number keeps its unit, so it can roll
    } cases[] = {
        {"first factory", nullptr, "", true},
        {"rich location", RichLocationWithThousands, "k", true},
        {"counter passing into thousands", RichLocation, "k", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestGame game(c.seed ? c.seed : std::function<void(platform::SaveStore&)>{});
        if (!c.seed) game.Run("step 1\ntap marker\nstep 2\nclick factory:0/BuyBtn");
        game.Run("step 2");
        Screen screen;
        screen.Frame(game);
        double before = Money();
        ASSERT_TRUE(screen.FramesUntil(game, 60, [&] { return Money() > before; }));
        double paid = Money() - before;
        engine::Engine& e = game.engine();
        auto floaters = screen.feedback.Floaters(e.time);
        ASSERT_EQ(floaters.size(), 1u);
        // Appended, not "+" + text: GCC 12 at -O3 warns falsely (-Wrestrict) about that copy.
        EXPECT_EQ(floaters[0].text, std::string("+").append(game::PriceFormat(paid)));
        EXPECT_EQ(floaters[0].text.back() == 'k', std::string(c.unit) == "k");

        const engine::Label& money = MoneyLabel(game);
        EXPECT_EQ(money.text, game::PriceFormat(Money()));
        std::string shown = screen.feedback.CounterText(money, e.time);
        if (c.rolls) {
            auto rolling = render::NumberText::Parse(shown);
            auto target = render::NumberText::Parse(money.text);
            ASSERT_TRUE(rolling && target) << shown;
            EXPECT_LT(rolling->value, target->value);
            EXPECT_TRUE(rolling->SameUnit(*target));
        } else {
            EXPECT_EQ(shown, money.text);
        }

        // The coins set off one after another and all reach the counter.
        screen.FramesUntil(game, 0.3, [] { return false; });
        EXPECT_EQ(screen.feedback.Coins(e).size(),
                  static_cast<size_t>(render::Feedback::kCoinsPerDelivery));
        EXPECT_EQ(money.text, game::PriceFormat(Money()));
        screen.FramesUntil(game, 0.7, [] { return false; });
        EXPECT_TRUE(screen.feedback.Coins(e).empty());
        EXPECT_TRUE(screen.feedback.Floaters(e.time).empty());
        EXPECT_EQ(screen.feedback.CounterText(money, e.time), money.text);
    }
}

// With reduced motion the same delivery pays the same and shows nothing that moves: no
// rising amount, no coins, no coin burst, the counter's new text at once.
TEST(FeedbackTest, ReducedMotionShowsNoMovingFeedback) {
    TestGame game(SaveReducedMotion);
    game.Run("step 1\ntap marker\nstep 2\nclick factory:0/BuyBtn\nstep 2");
    ASSERT_TRUE(game.engine().reducedMotion);
    Screen screen;
    screen.Frame(game);
    double before = Money();
    bool anyMotion = false;
    // Only smoke, slow and drifting, still puffs (a loading building's work).
    auto movingPieces = [&](const engine::Engine& e) {
        bool moving = false;
        for (const auto& piece : screen.effects.Pieces(e)) moving |= piece.kind != "smoke";
        return moving;
    };
    ASSERT_TRUE(screen.FramesUntil(game, 60, [&] {
        engine::Engine& e = game.engine();
        anyMotion = anyMotion || screen.feedback.Busy(e.time) || movingPieces(e);
        return Money() > before;
    }));
    engine::Engine& e = game.engine();
    for (int frame = 0; frame < 20; ++frame) {
        anyMotion = anyMotion || screen.feedback.Busy(e.time) ||
                    !screen.feedback.Coins(e).empty() || movingPieces(e);
        EXPECT_EQ(screen.feedback.CounterText(MoneyLabel(game), e.time), MoneyLabel(game).text);
        screen.Frame(game);
    }
    EXPECT_FALSE(anyMotion);
    EXPECT_EQ(render::NodeMotion::SwayAngle(e), 0);
}

// The feedback only watches: a run drawn every frame and a headless run of the same script
// end in the same state, byte for byte.
TEST(FeedbackTest, WatchingTheGameChangesNothingInIt) {
    const std::string start = "step 1\ntap marker\nstep 2\nclick factory:0/BuyBtn\nstep 2";
    std::string watchedEnd;
    {
        TestGame watched;
        watched.Run(start);
        Screen screen;
        for (int frame = 0; frame < 1500; ++frame) screen.Frame(watched);
        EXPECT_GT(watched.engine().signals.LastId(), 0u);  // it was paid on the way
        watchedEnd = watched.Run("dump");
    }
    TestGame headless;  // one game at a time: the single instances are the process's
    headless.Run(start);
    headless.Run("step 1500");
    EXPECT_EQ(watchedEnd, headless.Run("dump"));
}

}  // namespace
