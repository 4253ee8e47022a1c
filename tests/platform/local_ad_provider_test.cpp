/*
 * Runs the local advertisement provider against a hand-moved clock and checks the order and timing
 * of its notices. The provider posts its delayed work to ManualQueue, Advance runs what has fallen
 * due, and the callbacks append a line to notices_ that Take hands to the test. A typical test
 * loads, advances past the delay, shows, and advances again through the countdown.
 */
#include "platform/local_ad_provider.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace platform {
namespace {

// A main thread whose clock moves only when told.
class ManualQueue : public MainThreadQueue {
  public:
    void Post(double seconds, std::function<void()> task) override {
        // The key is the due time and then a running number, so tasks due together run in the
        // order they were posted. Without the number the map would drop the second of two tasks
        // with equal times.
        tasks_.emplace(std::make_pair(now_ + seconds, next_++), std::move(task));
    }
    double Now() const override { return now_; }
    void Advance(double seconds) {
        double until = now_ + seconds;
        // A task due exactly at the end still runs, which lets a load with a delay of 2 finish
        // within Advance(2). Tasks posted by a running task also run here if they fall due in
        // time.
        while (!tasks_.empty() && tasks_.begin()->first.first <= until) {
            // Each task sees its own due time as the present, and the clock does not step back for
            // one that is overdue.
            now_ = std::max(now_, tasks_.begin()->first.first);
            auto task = std::move(tasks_.begin()->second);
            // Taken out before it runs, because the task may post others and so change the map.
            tasks_.erase(tasks_.begin());
            task();
        }
        now_ = until;
    }

  private:
    std::map<std::pair<double, int>, std::function<void()>> tasks_;
    double now_ = 0;
    int next_ = 0;
};

// The provider on its own timers, as in the window, with every notice written down.
class LocalAdProviderTest : public testing::Test {
  protected:
    void SetUp() override {
        settings_.loadDelay = 2;
        settings_.adLength = 15;
        settings_.closableAfter = 5;
        Start();
    }
    // Builds a new provider from the current settings, so a test that changes settings_ calls this
    // again. The queue is connected before any load can post to it.
    void Start() {
        ads_ = std::make_unique<LocalAdProvider>(settings_);
        ads_->SetMainThread(&queue_);
        RewardedCallbacks r;
        auto note = [this](const char* what) {
            return
                [this, what](const std::string& unit) { notices_.push_back(what + (":" + unit)); };
        };
        r.loaded = note("loaded"), r.loadFailed = note("loadFailed");
        r.displayFailed = note("displayFailed"), r.displayed = note("displayed");
        r.clicked = note("clicked"), r.hidden = note("hidden");
        r.rewardReceived = [this](const std::string& unit, const std::string&, int) {
            notices_.push_back("reward:" + unit);
        };
        ads_->SetRewardedCallbacks(r);
        InterstitialCallbacks i;
        // Interstitial notices carry a leading "i" to tell them from rewarded ones. No notice is
        // recorded for an interstitial being displayed, so the expected lists below have none.
        i.loaded = note("iloaded"), i.loadFailed = note("iloadFailed");
        i.displayFailed = note("idisplayFailed"), i.hidden = note("ihidden");
        ads_->SetInterstitialCallbacks(i);
    }
    // Empties the list as it returns it, so each check sees only what happened since the last one.
    std::vector<std::string> Take() { return std::exchange(notices_, {}); }

    LocalAdSettings settings_;
    // Declared before ads_, so it is destroyed after the provider that holds a pointer to it.
    ManualQueue queue_;
    std::unique_ptr<LocalAdProvider> ads_;
    std::vector<std::string> notices_;
};

TEST_F(LocalAdProviderTest, LoadsFinishAfterTheirDelay) {
    ads_->LoadRewarded("r");
    ads_->LoadRewarded("r");  // one load at a time
    queue_.Advance(1.9);
    EXPECT_FALSE(ads_->IsRewardedReady("r"));
    queue_.Advance(0.2);
    EXPECT_TRUE(ads_->IsRewardedReady("r"));
    EXPECT_FALSE(ads_->IsRewardedReady("other"));
    EXPECT_EQ(Take(), std::vector<std::string>{"loaded:r"});
}

TEST_F(LocalAdProviderTest, TheRewardComesAtTheEndOfTheCountdownAndTheCloseButtonEarlier) {
    ads_->LoadRewarded("r");
    queue_.Advance(2);
    Take();
    ads_->ShowRewarded("r");
    EXPECT_FALSE(ads_->IsRewardedReady("r")) << "an ad shows once";
    queue_.Advance(4.9);
    EXPECT_EQ(Take(), std::vector<std::string>{"displayed:r"});
    ASSERT_TRUE(ads_->Card());
    // 15 - 4.9 = 10.1 s are left, and the close button is still 0.1 s away from its 5 s mark.
    EXPECT_NEAR(ads_->Card()->secondsLeft, 10.1, 1e-9);
    EXPECT_FALSE(ads_->Card()->mayClose);
    queue_.Advance(0.2);
    EXPECT_TRUE(ads_->Card()->mayClose);
    ads_->Click();
    queue_.Advance(10);
    EXPECT_EQ(Take(), (std::vector<std::string>{"clicked:r", "reward:r"}));
    // With closeAtEnd off, the finished card stays up until it is closed.
    EXPECT_TRUE(ads_->Card()->finished);
    EXPECT_EQ(ads_->Card()->secondsLeft, 0);
    ads_->Close();
    // Advancing by nothing still runs tasks due at this very moment, which delivers the hidden
    // notice.
    queue_.Advance(0);
    EXPECT_EQ(Take(), std::vector<std::string>{"hidden:r"});
    EXPECT_FALSE(ads_->Card());
}

TEST_F(LocalAdProviderTest, ClosedBeforeTheEndPaysNothing) {
    ads_->LoadRewarded("r");
    queue_.Advance(2);
    ads_->ShowRewarded("r");
    // Six seconds is late enough for the close button but short of the 15 s reward. The later 20 s
    // pass the old end of the countdown, which must no longer pay.
    queue_.Advance(6);
    ads_->Close();
    queue_.Advance(20);
    EXPECT_EQ(Take(), (std::vector<std::string>{"loaded:r", "displayed:r", "hidden:r"}));
}

TEST_F(LocalAdProviderTest, AFailedDisplayIsFollowedByHidden) {
    ads_->ShowInterstitial("i");  // nothing loaded
    ads_->LoadRewarded("r");
    queue_.Advance(2);
    ads_->FailNextShow();
    ads_->ShowRewarded("r");
    // A show that fails still ends in hidden, so a caller that resumes the game on hidden is not
    // left waiting.
    queue_.Advance(0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"idisplayFailed:i", "ihidden:i", "loaded:r",
                                                "displayFailed:r", "hidden:r"}));
    EXPECT_FALSE(ads_->Card());
}

TEST_F(LocalAdProviderTest, CloseAtEndEndsTheCardWithItsCountdown) {
    settings_.closeAtEnd = true;
    Start();
    ads_->LoadInterstitial("i");
    queue_.Advance(2);
    ads_->ShowInterstitial("i");
    queue_.Advance(14.9);
    EXPECT_TRUE(ads_->Card());
    // The total is now 15.1 s, and the card has gone without a call to Close.
    queue_.Advance(0.2);
    EXPECT_FALSE(ads_->Card());
    EXPECT_EQ(Take(), (std::vector<std::string>{"iloaded:i", "ihidden:i"}));
}

TEST_F(LocalAdProviderTest, FillRateDecidesWhetherALoadFills) {
    settings_.fillRate = 0;
    Start();
    ads_->LoadInterstitial("i");
    queue_.Advance(2);
    EXPECT_EQ(Take(), std::vector<std::string>{"iloadFailed:i"});
    // Takes effect on the live provider, without another Start().
    ads_->SetFillRate(0.5);
    int filled = 0;
    for (int i = 0; i < 200; ++i) {
        ads_->LoadInterstitial("i");
        queue_.Advance(2);
        if (!ads_->IsInterstitialReady("i")) continue;
        ++filled;
        ads_->ShowInterstitial("i");  // used up, so the next load starts afresh
        ads_->Close();
    }
    // At a rate of one half, 200 loads should fill about 100 times with a standard deviation near
    // 7, so bounds 40 away leave ample room for chance.
    EXPECT_GT(filled, 60);
    EXPECT_LT(filled, 140);
}

}  // namespace
}  // namespace platform
