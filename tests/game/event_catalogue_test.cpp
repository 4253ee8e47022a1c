/*
 * Checks the analytics events: the names, kinds, order and text formats of their parameters, and
 * the shared set that follows an event's own ones. Parameters are handled as JSON triples of name,
 * kind and value. Builder functions are compared with literal JSON, while events sent by a running
 * game are collected with RawEvents, looked up with Find and passed to ExpectOwnThenGlobals.
 * RawEvents returns what was sent since the previous call, so tests call it once and drop the
 * result before the action they examine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/production/factory.h"
#include "game/production/game_data.h"
#include "game/progression/main_controller.h"
#include "game/progression/player_data.h"
#include "game/services/event_catalogue.h"
#include "game/services/sdk_manager.h"
#include "platform/local_analytics.h"
#include "tests/support/test_game.h"

namespace {

using game::PlayerData;
using game::SDKManager;
using nlohmann::ordered_json;
using testing_support::TestGame;

ordered_json Triples(const platform::EventParams& params) {
    // The event name is left empty because only the "params" array is used.
    return platform::EventToJson({"", params})["params"];
}

// The shared set after an event's own parameters: names, kinds and a pattern of the value.
struct Global {
    const char* name;
    const char* kind;
    const char* value;  // the shape of the value's text (HasShape)
};

// The order counts, since entries are compared by position. The values fit a new game in its first
// location, within the first ten seconds of its clock: the last "#" of client_time is a single
// digit. A test that moves to another location needs its own expectations.
const std::vector<Global> kGlobalSet = {
    {"connection", "text", "true"},
    {"location_name", "text", "01_Farmland"},
    {"location_level", "int32", "1"},
    {"client_time", "text", "2026-06-01 12:00:0#"},
    {"client_uxtimestamp", "int64", "##########"},
    {"payer", "int32", "0"},
    {"hard_balance", "int32", "0"},
    {"soft_balance", "text", "#+"},
    {"earnings", "text", "#+"},
    {"progress", "text", "#+"},
    {"factory", "int32", "0|1"},
};

// Whether `text` has `shape`: '#' stands for a digit and "#+" for one or more, '|' separates
// alternatives, any other character stands for itself.
bool HasShape(const std::string& text, const std::string& shape) {
    // Alternatives are split before anything else, and the right part is split again by the
    // recursive call, so "0|1" accepts "0" or "1". A literal '|' in a value cannot be described.
    if (size_t bar = shape.find('|'); bar != std::string::npos)
        return HasShape(text, shape.substr(0, bar)) || HasShape(text, shape.substr(bar + 1));
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // t walks through the text and s through the shape; they part ways at "#+", where two shape
    // characters cover a run of digits.
    size_t t = 0;
    for (size_t s = 0; s < shape.size(); ++s) {
        // Tested before the single '#', which would otherwise take one digit and then look for a
        // literal '+'.
        if (shape[s] == '#' && s + 1 < shape.size() && shape[s + 1] == '+') {
            // At least one digit is required, so empty text fails. The run then takes every digit
            // there is and gives none back: "#+#" would not match "12".
            if (t == text.size() || !digit(text[t])) return false;
            while (t < text.size() && digit(text[t])) ++t;
            // Steps over the '+'; the loop itself steps over the '#'.
            ++s;
        } else if (t == text.size() || (shape[s] == '#' ? !digit(text[t]) : shape[s] != text[t])) {
            return false;
        } else {
            ++t;
        }
    }
    // Text left over is a mismatch: "10" does not have the shape "1".
    return t == text.size();
}

std::string Text(const ordered_json& value) {
    // dump() would put quotes around a string, and the shapes have none; a number such as 1
    // becomes "1".
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// `params` is `own` followed by the whole shared set, in order.
void ExpectOwnThenGlobals(const ordered_json& params, const ordered_json& own) {
    // A wrong count ends this helper here, which keeps the indexes below in range. The calling
    // test goes on.
    ASSERT_EQ(params.size(), own.size() + kGlobalSet.size()) << params.dump();
    for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(params[i], own[i]) << i;
    for (size_t i = 0; i < kGlobalSet.size(); ++i) {
        // The shared set starts right after the own parameters: with two of them, "connection" is
        // at index 2.
        const ordered_json& p = params[own.size() + i];
        const Global& g = kGlobalSet[i];
        EXPECT_EQ(p[0], g.name);
        EXPECT_EQ(p[1], g.kind) << g.name;
        EXPECT_TRUE(HasShape(Text(p[2]), g.value)) << g.name << ": " << p[2];
    }
}

// Returns a copy of the first event with the name, so the list may be a temporary. If there is
// none, the test is marked as failed and an event with empty parameters comes back, which the
// callers' size checks can still handle.
ordered_json Find(const std::vector<ordered_json>& events, const std::string& name) {
    for (const auto& e : events)
        if (e["name"] == name) return e;
    ADD_FAILURE() << "no event " << name;
    return ordered_json::object({{"params", ordered_json::array()}});
}

// The pointer leads into the event and is good only as long as the event lives. It is null if the
// parameter is absent.
const ordered_json* Param(const ordered_json& event, const std::string& name) {
    for (const auto& p : event["params"])
        if (p[0] == name) return &p;
    return nullptr;
}

// The parameters that balloons, the rating popup, the welcome popup and the ad manager send,
// in order with their kinds and formats.
TEST(EventCatalogueTest, ParametersInOrderWithTheirKindsAndFormats) {
    struct Case {
        const char* what;
        platform::EventParams params;
        const char* expected;
    };
    // The literals also fix how values are written: 1234.5 becomes the text "1235", a reward with
    // video is multiplied by "5", and a closed rating popup reports "0" even though 4 was passed
    // in.
    const Case cases[] = {
        {"air_balloon", game::AirBalloonParams(false, false),
         R"([["balloon_type","text","regular"],["action_type","text","appearance"]])"},
        {"air_balloon", game::AirBalloonParams(true, false),
         R"([["balloon_type","text","advertising"],["action_type","text","appearance"]])"},
        {"air_balloon", game::AirBalloonParams(false, true),
         R"([["balloon_type","text","regular"],["action_type","text","tap"]])"},
        {"air_balloon", game::AirBalloonParams(true, true),
         R"([["balloon_type","text","advertising"],["action_type","text","tap"]])"},
        {"return_bonus, plain", game::ReturnBonusParams(false, 1234.5),
         R"([["result","text","normal"],["multiply","text","1"],["value","text","1235"]])"},
        {"return_bonus, video", game::ReturnBonusParams(true, 600),
         R"([["result","text","multiply"],["multiply","text","5"],["value","text","600"]])"},
        {"rate_us, submitted", game::RateUsParams(true, 4, "buy_factory_1"),
         R"([["rate_result","text","accept"],["rating","text","4"],)"
         R"(["show_reason","text","buy_factory_1"]])"},
        {"rate_us, closed", game::RateUsParams(false, 4, "factory_upgrade_0"),
         R"([["rate_result","text","decline"],["rating","text","0"],)"
         R"(["show_reason","text","factory_upgrade_0"]])"},
        {"video_ads", game::VideoAdsParams(false, "each_3_min", "not_available"),
         R"([["ad_type","text","interstitial"],["placement","text","each_3_min"],)"
         R"(["result","text","not_available"],["connection","text","true"]])"},
    };
    // Whole arrays are compared, so a missing, extra or reordered parameter fails as well.
    for (const Case& c : cases)
        EXPECT_EQ(Triples(c.params), ordered_json::parse(c.expected)) << c.what;
}

// Events sent by the game itself, with the shared set where the catalogue says so.
TEST(EventCatalogueTest, SentEventsCarryTheSharedSetAfterTheirOwn) {
    TestGame game;
    game.Enter();
    game.RawEvents();
    EXPECT_EQ(game.Run("click factory:0/BuyBtn"), "");
    auto events = game.RawEvents();
    ExpectOwnThenGlobals(Find(events, "tutorial")["params"],
                         ordered_json::parse(R"([["step","text","01_buy_first_production"],)"
                                             R"(["stepNumber","int32",1]])"));
    auto created = Find(events, "structure_create");
    ExpectOwnThenGlobals(created["params"],
                         ordered_json::parse(R"([["structure_name","text","01_Grain Farm"],)"
                                             R"(["structure_number","text","1"],)"
                                             R"(["structure_count","int32",1],)"
                                             R"(["structure_count_global","int32",1],)"
                                             R"(["create_type","text","buy"]])"));
    // The shared values describe the game just after the purchase.
    EXPECT_EQ((*Param(created, "soft_balance"))[2], "50");
    // kGlobalSet asks only for digits here, so the exact amounts are checked separately.
    EXPECT_EQ((*Param(created, "earnings"))[2], "5");
    EXPECT_EQ((*Param(created, "factory"))[2], 0);
    const platform::Clock& clock = game.engine().Service<platform::Clock>();
    // One second of tolerance, as the clock may have moved on between sending the event and this
    // reading.
    EXPECT_NEAR((*Param(created, "client_uxtimestamp"))[2].get<int64_t>(),
                clock.UnixSeconds(clock.Now()), 1);

    // The funnel steps carry their own two and nothing more.
    game.Run("restart\nstep 2");
    for (const auto& e : game.RawEvents())
        if (e["name"] == "technical") {
            // Stops the test before the fixed indexes below if the count is different.
            ASSERT_EQ(e["params"].size(), 2u) << e.dump();
            EXPECT_EQ(e["params"][0][1], "text");
            EXPECT_EQ(e["params"][1], ordered_json::parse(R"(["first_start","int32",0])"));
        }
}

// The manager event of the office, raised by its video.
TEST(EventCatalogueTest, ManagerEventOfTheOffice) {
    TestGame game([](platform::SaveStore& save) {
        save.Save("tutorialLevel", int32_t{6});
        save.Save("isActiveFactory", true);
    });
    game.Run("step 2\nads ready");
    game.RawEvents();
    // The order matters: a video is made ready, then asked for here, and the reward comes a step
    // later. The event is looked for only after the reward.
    SDKManager::sdkManager->UpgradeShopManagerRV();
    game.Run("step 1\nads reward");
    ExpectOwnThenGlobals(Find(game.RawEvents(), "manager")["params"],
                         ordered_json::parse(R"([["structure_name","text","01_Office"],)"
                                             R"(["manager_level","int32",2],)"
                                             R"(["multiplier","text","1.20"],)"
                                             R"(["structure_level","text","n/a"]])"));
}

TEST(EventCatalogueTest, ConnectionIsMeasuredEvenWhereTheSenderWroteTrue) {
    TestGame game;
    game.Enter();
    game.RawEvents();
    game.Run("network off");
    // VideoAdsParams writes "true" for the connection itself, so "false" in the events below shows
    // that the measured state replaces it.
    SDKManager::sdkManager->MoneyBtnRV();  // no video ready: "not_available"
    game.Run("click factory:0/BuyBtn");
    auto events = game.RawEvents();
    // Makes sure that the loop has events to check, as it would pass on an empty list.
    ASSERT_GE(events.size(), 3u);
    for (const auto& e : events) {
        const ordered_json* connection = Param(e, "connection");
        ASSERT_NE(connection, nullptr) << e.dump();
        EXPECT_EQ(*connection, ordered_json::parse(R"(["connection","text","false"])"));
    }
    auto available = Find(events, "video_ads_available");
    EXPECT_EQ(available["params"][3][0], "connection") << "overwritten where it stands";
    // Four own parameters, one of them "connection", and the shared eleven without a second
    // "connection": 4 + 11 - 1 = 14.
    EXPECT_EQ(available["params"].size(), 4u + kGlobalSet.size() - 1);
    game.Run("network on");
    SDKManager::sdkManager->MoneyBtnRV();
    // The list is a temporary that lives until the end of this statement, long enough for the
    // pointer from Param to be read.
    EXPECT_EQ((*Param(game.RawEvents().at(0), "connection"))[2], "true");
}

// "reset_upgrade" carries its own fixed set: texts where the shared set has integers.
TEST(EventCatalogueTest, ResetUpgradeHasItsOwnSet) {
    auto game = std::make_unique<TestGame>([&](platform::SaveStore& save) {
        save.Save("currentLevel", int32_t{2});
        save.Save("isActiveFactory", true);
        save.Save("tutorialLevel", int32_t{6});
    });
    game::GameData& data = *game::GameData::gameData;
    // The goals come from the game data, so these values can be saved only once the game exists,
    // but they must be in place before "step 2" runs.
    auto& save = game->session().save();
    // Puts the player at the end of the location: the city level is one past the last index, with
    // the last delivery figure and the production goal to match. back() needs the list to have at
    // least one entry.
    save.Save("cityLevel", static_cast<int32_t>(data.cityDeliveriesLevels.size()));
    save.Save("deliveriesAmount", data.cityDeliveriesLevels.back());
    save.Save("productionAmount", data.ProductionGoal(2));
    game->Run("step 2");
    SDKManager::sdkManager->mainController->SuccessfulDelivery(nullptr, 5);
    // The network goes off before the move, so the event has to report "false". The one second
    // wait covers the half second that passes before the event is sent.
    game->Run("network off\nclick NextLevelBtn\nwait 1");
    auto reset = Find(game->RawEvents(), "reset_upgrade");
    // Unlike in the shared set, payer, hard_balance and factory are texts here; only the location
    // level and the timestamp stay integers.
    const char* kinds[][2] = {{"connection", "text"},
                              {"location_name", "text"},
                              {"location_level", "int32"},
                              {"client_time", "text"},
                              {"client_uxtimestamp", "int64"},
                              {"payer", "text"},
                              {"hard_balance", "text"},
                              {"soft_balance", "text"},
                              {"earnings", "text"},
                              {"progress", "text"},
                              {"factory", "text"}};
    // The checks below use fixed positions, so a different count has to stop the test first.
    ASSERT_EQ(reset["params"].size(), std::size(kinds)) << reset.dump();
    for (size_t i = 0; i < std::size(kinds); ++i) {
        EXPECT_EQ(reset["params"][i][0], kinds[i][0]);
        EXPECT_EQ(reset["params"][i][1], kinds[i][1]) << kinds[i][0];
    }
    EXPECT_EQ(reset["params"][0][2], "false");
    // The saved level counts from 0: 2 is the third location, and the move leads to the fourth.
    EXPECT_EQ(reset["params"][1][2], "04");
    EXPECT_EQ(reset["params"][2][2], 4);
    // Half a second after the move, by the game's clock.
    const platform::Clock& clock = game->engine().Service<platform::Clock>();
    EXPECT_TRUE(HasShape(reset["params"][3][2], "2026-06-01 12:00:0#")) << reset["params"][3];
    EXPECT_NEAR(reset["params"][4][2].get<int64_t>(), clock.UnixSeconds(clock.Now()), 1);
    // The new location's own start: no payer, no balance of its own, nothing earned yet.
    for (size_t zero : {5, 6, 8, 9, 10}) EXPECT_EQ(reset["params"][zero][2], "0") << zero;
}

// The local file keeps the lines the driver prints.
TEST(EventCatalogueTest, TheFileKeepsWhatTheDriverPrints) {
    TestGame game;
    game.Enter();
    // No events have been read before this, so the answer starts with the first line of the
    // launch, as the file does.
    std::string printed = game.Run("events");
    // The file has to be completely written before it is opened, or its last lines could be
    // missing.
    game.session().analytics().WaitWritten();
    std::ifstream file(game.dir.File("analytics.jsonl"));
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string kept((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Without this check two empty strings would count as equal.
    EXPECT_FALSE(printed.empty());
    EXPECT_EQ(kept, printed);
}

}  // namespace
