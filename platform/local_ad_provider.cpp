/*
 * Simulates an ad service inside the process. Each ad kind has one slot that goes from loading to
 * ready and is emptied by Show, and at most one ad is on screen. With timers on, tasks posted to
 * the main-thread queue finish loads and countdowns; otherwise they wait for calls such as
 * FinishLoads or WatchToEnd. Callbacks run from queued tasks, not inside the call that causes
 * them, and without a queue they are dropped.
 */
#include "platform/local_ad_provider.h"

#include <algorithm>

namespace platform {

LocalAdProvider::LocalAdProvider(const LocalAdSettings& settings)
    : settings_(settings), random_(settings.seed) {}

void LocalAdProvider::Initialize(bool hasUserConsent,
                                 std::function<void(const AdMediationConfiguration&)> done) {
    // A new start of the service: nothing loaded, nothing on screen.
    consent_ = hasUserConsent;
    // nextGeneration_ is not reset, so a timer posted before this restart cannot match a load or
    // an ad begun after it.
    for (Slot& slot : slots_) slot = Slot{};
    shown_.reset();
    initialized_ = true;
    if (!queue_ || !done) return;
    AdMediationConfiguration configuration{settings_.consent};
    queue_->Post(0, [done, configuration] { done(configuration); });
}

void LocalAdProvider::CreateBanner(const std::string& adUnitId, BannerPosition /*position*/) {
    bannerUnit_ = adUnitId;
}

void LocalAdProvider::SetBannerBackgroundColor(const std::string& /*adUnitId*/, BannerColor color) {
    bannerColor_ = color;
}

void LocalAdProvider::ShowBanner(const std::string& adUnitId) {
    // Only the unit last given to CreateBanner can be shown or hidden; other ids are ignored.
    if (adUnitId == bannerUnit_) bannerShown_ = true;
}

void LocalAdProvider::HideBanner(const std::string& adUnitId) {
    if (adUnitId == bannerUnit_) bannerShown_ = false;
}

void LocalAdProvider::SetInterstitialCallbacks(InterstitialCallbacks callbacks) {
    interstitial_ = std::move(callbacks);
}

void LocalAdProvider::SetRewardedCallbacks(RewardedCallbacks callbacks) {
    rewarded_ = std::move(callbacks);
}

bool LocalAdProvider::IsInterstitialReady(const std::string& adUnitId) const {
    const Slot& slot = slots_[kInterstitial];
    return slot.ready && slot.unit == adUnitId;
}

bool LocalAdProvider::IsRewardedReady(const std::string& adUnitId) const {
    const Slot& slot = slots_[kRewarded];
    return slot.ready && slot.unit == adUnitId;
}

void LocalAdProvider::Notify(const AdNotice& notice, const std::string& unit, double delay) {
    if (!queue_ || !notice) return;
    // The task holds copies, so replacing the callbacks or reusing the slot does not change a
    // notice already posted.
    queue_->Post(delay, [notice, unit] { notice(unit); });
}

void LocalAdProvider::Load(Kind kind, const std::string& unit) {
    Slot& slot = slots_[kind];
    // A repeated request sends no second notice. A different unit takes the slot over, and the
    // earlier unit's load or ready ad is dropped without a notice.
    if ((slot.loading || slot.ready) && slot.unit == unit) return;  // one ad per unit at a time
    slot.unit = unit;
    slot.ready = false;
    slot.loading = true;
    slot.generation = nextGeneration_++;
    if (!settings_.timers || !queue_) return;
    uint64_t generation = slot.generation;
    // If unit A loads as generation 5 and unit B replaces it as 6, A's timer finds 6 and does
    // nothing. The loading test covers a load already finished by hand.
    queue_->Post(settings_.loadDelay, [this, kind, generation] {
        if (slots_[kind].loading && slots_[kind].generation == generation) FinishLoad(kind, false);
    });
}

void LocalAdProvider::FinishLoad(Kind kind, bool fail) {
    Slot& slot = slots_[kind];
    slot.loading = false;
    // 24 random bits are plenty for a rate and give the same draw on every library.
    double draw = static_cast<double>(random_() >> 8) / 16777216.0;
    // The draw lies in 0 up to but not including 1, so a fill rate of 1 always fills and 0 never
    // does. It is taken even for a forced failure, so each finished load uses one random number.
    slot.ready = !fail && draw < settings_.fillRate;
    if (kind == kInterstitial)
        Notify(slot.ready ? interstitial_.loaded : interstitial_.loadFailed, slot.unit);
    else
        Notify(slot.ready ? rewarded_.loaded : rewarded_.loadFailed, slot.unit);
}

void LocalAdProvider::Show(Kind kind, const std::string& unit) {
    Slot& slot = slots_[kind];
    // Readiness must be read before the next line clears it. An attempt made while another ad is
    // on screen fails and still uses up the loaded ad.
    bool ready = slot.ready && slot.unit == unit && !shown_;
    if (slot.unit == unit) slot.ready = false;  // an ad is shown once
    if (!ready || failNextShow_) {
        failNextShow_ = false;
        const auto& callbacks =
            kind == kInterstitial ? interstitial_.displayFailed : rewarded_.displayFailed;
        Notify(callbacks, unit);
        // Nothing is on screen: say so, or the game would wait for this ad forever.
        Notify(kind == kInterstitial ? interstitial_.hidden : rewarded_.hidden, unit);
        return;
    }
    shown_ = ShownAd{kind, unit, Now(), false, nextGeneration_++};
    if (kind == kRewarded) Notify(rewarded_.displayed, unit);
    if (!settings_.timers || !queue_) return;
    uint64_t generation = shown_->generation;
    // The generation keeps the timer of an ad closed early from finishing the countdown of the
    // next one.
    queue_->Post(settings_.adLength, [this, generation] {
        if (shown_ && shown_->generation == generation) FinishCountdown();
    });
}

void LocalAdProvider::FinishCountdown() {
    // The finished flag keeps a second call from granting the reward twice for one ad.
    if (!shown_ || shown_->finished) return;
    shown_->finished = true;
    if (shown_->kind == kRewarded && rewarded_.rewardReceived && queue_) {
        auto notice = rewarded_.rewardReceived;
        std::string unit = shown_->unit;
        queue_->Post(0, [notice, unit] { notice(unit, "house_ad", 1); });
    }
    // Closing comes after the reward is posted, so the reward enters the queue ahead of the hidden
    // notice.
    if (settings_.closeAtEnd) Close();
}

void LocalAdProvider::Close() {
    if (!shown_) return;
    // The copy keeps kind and unit for the notice once shown_ is empty. Closing before the
    // countdown ends gives no reward, as only FinishCountdown posts one.
    ShownAd ad = *shown_;
    shown_.reset();
    Notify(ad.kind == kInterstitial ? interstitial_.hidden : rewarded_.hidden, ad.unit);
}

void LocalAdProvider::Click() {
    if (shown_ && shown_->kind == kRewarded) Notify(rewarded_.clicked, shown_->unit);
}

void LocalAdProvider::WatchToEnd() {
    if (!shown_) return;
    FinishCountdown();
    // Does nothing when closeAtEnd has already made FinishCountdown close the ad.
    Close();
}

double LocalAdProvider::Elapsed() const {
    // Without timers the card stands still until the driver moves it.
    return settings_.timers && shown_ ? Now() - shown_->shownAt : 0;
}

std::optional<AdCardView> LocalAdProvider::Card() const {
    if (!shown_) return std::nullopt;
    AdCardView view;
    view.rewarded = shown_->kind == kRewarded;
    view.finished = shown_->finished;
    double elapsed = Elapsed();
    // With an adLength of 5 and 3 seconds elapsed, 2 are left; a late frame gives 0, not a
    // negative number.
    view.secondsLeft = view.finished ? 0 : std::max(0.0, settings_.adLength - elapsed);
    view.mayClose = view.finished || elapsed >= settings_.closableAfter;
    return view;
}

void LocalAdProvider::FinishLoads() {
    // Slots that are not loading are skipped, so ready ads stay and no extra notices go out.
    for (Kind kind : {kInterstitial, kRewarded})
        if (slots_[kind].loading) FinishLoad(kind, false);
}

void LocalAdProvider::FailLoads() {
    for (Kind kind : {kInterstitial, kRewarded})
        if (slots_[kind].loading) FinishLoad(kind, true);
}

void LocalAdProvider::ExpireAds() {
    for (Kind kind : {kInterstitial, kRewarded}) {
        Slot& slot = slots_[kind];
        if (!slot.ready) continue;
        slot.ready = false;
        // The id is copied because the slot's own is cleared before Load needs it. The game gets
        // no notice of the expiry itself, only the result of the new load.
        std::string unit = slot.unit;
        slot.unit.clear();
        Load(kind, unit);
    }
}

}  // namespace platform
