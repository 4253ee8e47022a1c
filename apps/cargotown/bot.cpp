#include "apps/cargotown/bot.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "apps/cargotown/bot_model.h"
#include "apps/cargotown/driver.h"
#include "engine/engine.h"
#include "engine/panel.h"
#include "game/production/factory.h"
#include "game/production/level.h"
#include "game/production/location.h"
#include "game/production/shop.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"

namespace driver {

namespace {

// A small generator of our own, so that a seed plays the same on every standard library.
class BotRandom {
  public:
    explicit BotRandom(uint32_t seed) : state_(0x9e3779b97f4a7c15ULL ^ seed) {}
    double Uniform(double lo, double hi) {
        state_ += 0x9e3779b97f4a7c15ULL;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return lo + (hi - lo) * static_cast<double>(z >> 11) / static_cast<double>(1ULL << 53);
    }

  private:
    uint64_t state_;
};

// Seconds a person takes to see a change and act on it, and to move between two taps.
constexpr double kReactionMin = 0.5, kReactionMax = 1.5;
constexpr double kBetweenTaps = 0.4;
constexpr double kAdLength = 30;      // a rewarded ad watched to its end
constexpr double kSampleEvery = 10;   // seconds between two points of the plot
constexpr double kBlockedRetry = 20;  // a refused purchase is tried again after this
constexpr int kTapBurst = 15;         // taps on the speed button in one go
constexpr int kBuysInARow = 20;       // purchases made in one go while the money lasts
constexpr double kBetweenAds = 60;    // a person plays a while between two boost ads

class Bot {
  public:
    Bot(const Options& options, const BotSettings& settings)
        : driver_(options), random_(settings.seed) {
        run_.settings = settings;
    }

    BotRun Play() {
        Do("tap marker");
        Do("step 5");
        StartLocation();
        const double cap = run_.settings.hours * 3600;
        auto playing = [&] { return run_.prestigeTime < 0 || run_.settings.prestige; };
        while (Now() < cap && playing()) {
            Sample();
            if (HandlePanels()) continue;
            if (!playing()) break;
            Collect();
            if (run_.settings.ads) WatchBoosts();
            int bought = 0;
            while (bought < kBuysInARow && BuyOrWait()) ++bought;
            if (bought == 0) Idle();
        }
        Sample();
        run_.endTime = Now();
        if (const game::InvariantChecker* checker = driver_.session().invariants()) {
            run_.invariantChecks = checker->checks();
            run_.mostNodes = checker->mostNodes();
        }
        return run_;
    }

  private:
    engine::Engine& E() { return driver_.session().engine(); }
    game::PlayerData& Player() { return *game::PlayerData::playerData; }
    double Now() { return E().time; }

    bool Do(const std::string& command) {
        sink_.str("");
        return driver_.Execute(command, sink_);
    }
    void Wait(double seconds) { Do("wait " + std::to_string(seconds)); }
    void React() { Wait(random_.Uniform(kReactionMin, kReactionMax)); }

    std::string TopPanel() {
        engine::Panel* top = E().panels.Top();
        return top ? top->node().name : "";
    }
    bool PanelOpen(const std::string& name) {
        for (const engine::Panel* p : E().panels.Panels())
            if (p->node().name == name) return true;
        return false;
    }

    void StartLocation() {
        BotLocation location;
        location.location = Player().currentLevel;
        location.start = Now();
        run_.locations.push_back(location);
        seenStage_ = Player().cityLevel;
        seenProduction_ = false;
    }

    void Mark(const std::string& what) {
        run_.locations.back().milestones.push_back(
            {what, Now(), Player().moneyAmount, run_.upgrades, run_.ads});
    }

    void Sample() {
        if (!game::PlayerData::playerData || !Player().mainController) return;
        while (Player().cityLevel > seenStage_) Mark("stage " + std::to_string(++seenStage_));
        if (!seenProduction_ && !Player().mainController->isConstruction) {
            seenProduction_ = true;
            Mark("production");
        }
        if (!run_.samples.empty() && Now() - run_.samples.back().time < kSampleEvery) return;
        const game::GameData& data = *game::GameData::gameData;
        double share = 0;
        if (Player().mainController->isConstruction) {
            share = 0.5 * Player().deliveriesAmount / data.cityDeliveriesLevels.back();
        } else {
            float goal = data.productionAmountLevels[static_cast<size_t>(Player().currentLevel)];
            share = 0.5 + 0.5 * std::min(1.0, Player().productionAmount / double(goal));
        }
        double done = static_cast<double>(run_.locations.size() - 1);
        run_.samples.push_back({Now(), Player().moneyAmount, done + std::min(share, 1.0)});
    }

    // Popups that came up on their own; true when one was dealt with.
    bool HandlePanels() {
        std::string top = TopPanel();
        if (top.empty()) return false;
        React();
        // A wait that lasts to the end of the location counts there.
        bool complete = top == "LevelCompletePanel" || top == "PrestigePanel";
        if (complete && waitingSince_ >= 0) EndWait();
        if (top == "LevelCompletePanel") {
            Mark("complete");
            EnterNext("click NextLevelBtn");
        } else if (top == "PrestigePanel") {
            Mark("complete");
            if (run_.prestigeTime < 0) run_.prestigeTime = Now();
            if (run_.settings.prestige) EnterNext("click PrestigeBtn");
        } else if (top == "WelcomePanel") {
            if (!(run_.settings.ads && WatchAd("click welcome5xBtn"))) Do("click CollectBtn");
        } else if (top == "RVBalloonPopup") {
            if (!(run_.settings.ads && WatchAd("click BalloonWatchBtn")))
                Do("click BalloonCloseBtn");
        } else {
            Do("back");  // the rating prompt, the final hint, a panel left open
        }
        return true;
    }

    // Leaves a completed location by `click` and enters the next one from the map.
    void EnterNext(const std::string& click) {
        Do(click);
        Do("step 5");
        Do("tap marker");
        Do("step 5");
        StartLocation();
    }

    // Starts a rewarded ad with `command` and watches it to the end.
    bool WatchAd(const std::string& command) {
        Do("ads ready");
        if (!Do(command)) return false;
        Wait(kAdLength);
        Do("ads reward");
        ++run_.ads;
        return true;
    }

    void Collect() {
        if (Player().tutorialLevel == 5) Do("click TutorialCloseBtn5");
        if (Do("tap balloon")) React();
        if (Do("tap coin")) React();
        if (auto card = driver_.session().ads().Card()) {
            if (card->rewarded && run_.settings.ads) {
                // A tap meant for a balloon landed on a boost button: its ad plays out.
                Wait(kAdLength);
                Do("ads reward");
                ++run_.ads;
            } else {
                Wait(5);  // an interstitial: closed as soon as it lets us
                Do("ads close");
            }
        }
    }

    // One boost ad a minute at most, the one that brings the end of the phase nearest: free
    // money when the sum its button shows pays for the purchase the strategy waits for, else
    // the speed boost, then the income boost while the city is built or the production
    // factory's manager once it stands (more income alone finishes nothing then), then free
    // money for what comes next.
    void WatchBoosts() {
        if (Now() - lastBoostAd_ < kBetweenAds) return;
        auto boost = [this](const char* button) { return WatchAd(std::string("click ") + button); };
        bool construction = Player().mainController->isConstruction;
        const game::Factory* production = ProductionFactory();
        bool watched =
            (FreeMoneyEndsTheWait() && boost("moneyRVBtn")) || boost("speedUpBtn") ||
            (construction ? boost("moneyUpBtn") : production && WatchManagerOf(*production)) ||
            boost("moneyRVBtn");
        if (!watched) return;
        lastBoostAd_ = Now();
        React();
    }

    // The strategy's next purchase is out of reach, and free money would pay for it.
    bool FreeMoneyEndsTheWait() {
        std::vector<BotCandidate> candidates = Candidates();
        const BotCandidate* choice = Choose(candidates);
        if (!choice || choice->price <= Player().moneyAmount) return false;
        const game::Location& controller = *Player().mainController;
        double free =
            game::FreeMoneyAmount(*controller.shop, controller.currentLevel->incomeMultiplier,
                                  game::GameData::gameData->moneyUp);
        return choice->price <= Player().moneyAmount + free;
    }

    // The owned production factory once the city stands; null before.
    const game::Factory* ProductionFactory() {
        if (Player().mainController->isConstruction) return nullptr;
        for (const game::Factory* f : game::GameData::gameData->factories)
            if (f->isProduction && Player().OwnsFactory(f->factoryID)) return f;
        return nullptr;
    }

    // The factory's manager raised by its ad, on its panel opened for it.
    bool WatchManagerOf(const game::Factory& factory) {
        if (Player().ManagerLevel(factory.factoryID) >= factory.maxManagerLevel) return false;
        if (!Tap("tap factory:" + std::to_string(factory.factoryID))) return false;
        bool watched = WatchManagerAd("click factoryPanel.");
        Tap("back");
        return watched;
    }

    const BotCandidate* Choose(const std::vector<BotCandidate>& candidates) {
        const BotCandidate* best = nullptr;
        for (const BotCandidate& c : candidates) {
            auto blocked = blocked_.find(c.name);
            if (blocked != blocked_.end() && blocked->second > Now()) continue;
            if (run_.settings.strategy == "greedy") {
                if (!best || c.price < best->price) best = &c;
            } else if (c.gain > 0 && (!best || c.gain / c.price > best->gain / best->price)) {
                best = &c;
            }
        }
        return best;
    }

    // Buys the strategy's choice when the money covers it; false when it has to wait.
    // The stretch counts as waiting while the choice is out of reach, and also while nothing
    // left to buy would bring the end of the phase nearer, whatever the bot buys meanwhile.
    bool BuyOrWait() {
        std::vector<BotCandidate> candidates = Candidates();
        const BotCandidate* choice = Choose(candidates);
        bool helps = std::any_of(candidates.begin(), candidates.end(),
                                 [](const BotCandidate& c) { return c.advances; });
        if (!helps || !choice || Player().moneyAmount < choice->price) {
            if (waitingSince_ < 0) waitingSince_ = Now();
            if (helps) return false;
        }
        if (!choice || Player().moneyAmount < choice->price) return false;
        if (helps && waitingSince_ >= 0) EndWait();
        React();
        int levels = choice->buyAmountSwitch.empty() ? BuyOnTheMap(*choice) : BuyLevels(*choice);
        if (PanelOpen("FactoryPanel") || PanelOpen("ShopPanel")) Do("back");
        if (levels > 0)
            run_.upgrades += levels;
        else
            blocked_[choice->name] = Now() + kBlockedRetry;
        return true;
    }

    // A factory bought with its button on the map; the levels bought, 0 or 1.
    int BuyOnTheMap(const BotCandidate& choice) {
        double before = Player().moneyAmount;
        Tap(choice.press);
        return Player().moneyAmount < before ? 1 : 0;
    }

    // Presses at one position of the x1 / x10 / Max switch.
    struct Presses {
        int buyAmount = 0;
        int count = 0;
    };

    // The levels of the choice the strategy takes in a row, bought on its panel with as few
    // taps as the switch allows, switch presses included; the levels bought.
    int BuyLevels(const BotCandidate& choice) {
        if (!Tap(choice.open)) return 0;
        int levels = 0;
        for (const Presses& p : PressesFor(choice)) {
            if (p.count == 0) continue;
            while (Player().buyAmount != p.buyAmount)
                if (!Tap(choice.buyAmountSwitch)) return levels;
            for (int i = 0; i < p.count; ++i) {
                int before = LevelOf(choice);
                if (!Tap(choice.press)) break;
                int bought = LevelOf(choice) - before;
                if (bought > 1) {
                    ++run_.bulkPresses;
                    run_.bulkLevels += bought;
                }
                levels += bought;
            }
        }
        if (run_.settings.ads) WatchManager();
        Tap("back");
        return levels;
    }

    // One press of x1 per level, or of x10 per ten and x1 for the rest, or one of Max when
    // the run takes all the money pays for: whichever needs the fewest taps from where the
    // switch stands.
    std::vector<Presses> PressesFor(const BotCandidate& choice) {
        using namespace game::actions;
        double money = Player().moneyAmount;
        int most = PlanPress(choice, WantedLevelsAt(kBuyMax), money).levels;
        int run = LevelsInARow(choice, most,
                               [this](const std::vector<BotCandidate>& c) { return Choose(c); });
        int ten = WantedLevelsAt(kBuyTen);
        std::vector<std::vector<Presses>> options = {{{kBuyOne, run}}};
        if (run >= ten) options.push_back({{kBuyTen, run / ten}, {kBuyOne, run % ten}});
        if (run == most) options.push_back({{kBuyMax, 1}});
        const std::vector<Presses>* best = &options.front();
        for (const std::vector<Presses>& option : options)
            if (Taps(option) < Taps(*best)) best = &option;
        return *best;
    }

    // Taps of a plan of presses, the switch's included, from where the switch stands.
    int Taps(const std::vector<Presses>& presses) {
        int taps = 0, at = Player().buyAmount;
        for (const Presses& p : presses) {
            if (p.count == 0) continue;
            using game::actions::kBuyAmountPositions;
            taps += (p.buyAmount - at + kBuyAmountPositions) % kBuyAmountPositions + p.count;
            at = p.buyAmount;
        }
        return taps;
    }

    // A tap or click and the pause before the next one.
    bool Tap(const std::string& command) {
        if (!Do(command)) return false;
        Wait(kBetweenTaps);
        return true;
    }

    void EndWait() {
        double waited = Now() - waitingSince_;
        run_.longestWait = std::max(run_.longestWait, waited);
        double& here = run_.locations.back().longestWait;
        here = std::max(here, waited);
        waitingSince_ = -1;
    }

    // On an open upgrade panel, the manager's ad button; a manager at its last level leaves
    // the minute to another ad.
    void WatchManager() {
        if (Now() - lastBoostAd_ < kBetweenAds) return;
        if (WatchManagerAd(PanelOpen("FactoryPanel") ? "click factoryPanel." : "click shopPanel."))
            lastBoostAd_ = Now();
    }

    // The manager's ad of the open panel whose buttons `prefix` names.
    bool WatchManagerAd(const std::string& prefix) {
        return WatchAd(prefix + "managerUpgradeBtn") || WatchAd(prefix + "hireManagerBtn");
    }

    // Nothing to buy yet: hold the building whose work counts most, tap the speed button, or
    // look away for a while.
    void Idle() {
        double r = random_.Uniform(0, 1);
        if (r < 0.1) {
            Wait(random_.Uniform(5, 20));
        } else if (r < 0.3 && Player().tutorialLevel >= 4) {
            for (int i = 0; i < kTapBurst; ++i) {
                if (!Do("click TapSpeedBtn")) break;
                Wait(0.15);
            }
        } else {
            std::string target = HoldTarget();
            double seconds = random_.Uniform(1, 5);
            if (!Do("hold " + target + " " + std::to_string(seconds))) Wait(seconds);
        }
    }

    // The building whose work brings the end of the phase nearest: the one that limits the
    // income while the city is built, the production factory once it stands.
    std::string HoldTarget() {
        if (const game::Factory* production = ProductionFactory())
            return "factory:" + std::to_string(production->factoryID);
        ChainRates rates = CurrentRates();
        if (rates.officeBound || rates.bestFactory < 0) return "office";
        return "factory:" + std::to_string(rates.bestFactory);
    }

    Driver driver_;
    BotRandom random_;
    std::ostringstream sink_;
    BotRun run_;
    std::map<std::string, double> blocked_;
    int seenStage_ = 0;
    bool seenProduction_ = false;
    double waitingSince_ = -1;
    double lastBoostAd_ = -kBetweenAds;
};

}  // namespace

bool ParseBotSettings(const Options& options, BotSettings& settings, std::string& error) {
    settings.seed = options.seed;
    settings.hours = options.botHours;
    settings.prestige = options.botPrestige;
    if (options.bot == "noads") {
        settings.strategy = "roi";
        if (!options.ads.empty() && options.ads != "none") {
            error = "--bot noads plays without ads; drop --ads " + options.ads;
            return false;
        }
    } else if (options.bot == "roi" || options.bot == "greedy") {
        settings.strategy = options.bot;
    } else {
        error = "--bot expects roi, greedy or noads, got \"" + options.bot + "\"";
        return false;
    }
    if (options.ads == "all")
        settings.ads = true;
    else if (!options.ads.empty() && options.ads != "none") {
        error = "--ads expects all or none, got \"" + options.ads + "\"";
        return false;
    }
    return true;
}

BotRun RunBot(const Options& options, const BotSettings& settings) {
    Options game = options;
    game.headless = true;
    if (game.dataDir.empty()) game.dataDir = ":memory:";
    // A fixed wall clock, so that a seed plays the same whatever the day.
    if (game.epoch.empty()) game.epoch = "2026-01-05T10:00:00";
    Bot bot(game, settings);
    return bot.Play();
}

}  // namespace driver
