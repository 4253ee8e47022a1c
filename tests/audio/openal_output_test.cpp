#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "audio/openal_output.h"
#include "audio/synth.h"
#include "game/sound/audio_controller.h"
#include "tests/support/test_game.h"

namespace {

using testing_support::TestGame;

// The real game with OpenAL Soft's null output behind it: voices start, pause and stop as
// on a sound card, without one.
class OpenAlOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 1);
        output = std::make_unique<audio::OpenAlOutput>(audio::SynthesiseClips());
        ASSERT_TRUE(output->open());
        game.Enter();
        Frame();
    }
    void TearDown() override { unsetenv("ALSOFT_DRIVERS"); }
    void Frame() { output->Update(game.engine()); }
    game::AudioController& sound() { return *game::AudioController::auduiController; }

    TestGame game;
    std::unique_ptr<audio::OpenAlOutput> output;
};

TEST_F(OpenAlOutputTest, TheMusicLoopsAndAPurchaseAddsItsChime) {
    EXPECT_EQ(output->SoundingVoices(), 1);
    game.Run("click factory:0/BuyBtn");
    Frame();
    EXPECT_EQ(output->SoundingVoices(), 2);
}

TEST_F(OpenAlOutputTest, SoundOffStopsTheMusicAndPlaysNoEffect) {
    sound().SoundOff();
    game.Run("click factory:0/BuyBtn");
    Frame();
    EXPECT_EQ(output->SoundingVoices(), 0);
    sound().SoundOn();
    Frame();
    EXPECT_EQ(output->SoundingVoices(), 1);
}

TEST_F(OpenAlOutputTest, AnAdHoldsEverySoundAndResumingKeepsThePlayersChoice) {
    // A chime asked for in the frame the ad starts waits for it, with the music; one asked for
    // during the ad is not played at all.
    sound().PlaySound(game::SOUND::buyFactory);
    sound().Pause(true);
    Frame();
    EXPECT_EQ(output->SoundingVoices(), 0);
    sound().PlaySound(game::SOUND::upgradeFactory);
    sound().Pause(false);
    Frame();
    EXPECT_EQ(output->SoundingVoices(), 2);

    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the chime rings out
    Frame();
    EXPECT_EQ(output->SoundingVoices(), 1);

    // Switched off while an ad is on: the music does not come back with the game's sound.
    sound().Pause(true);
    Frame();
    EXPECT_EQ(output->SoundingVoices(), 0);
    sound().SoundOff();
    sound().Pause(false);
    Frame();
    EXPECT_EQ(output->SoundingVoices(), 0);
}

}  // namespace
