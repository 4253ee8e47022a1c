#include <benchmark/benchmark.h>

#include "apps/cargotown/driver.h"
#include "bench/bench_game.h"
#include "game/production/factory.h"
#include "game/progression/game_data.h"
#include "game/progression/player_data.h"
#include "game/ui/factory_upgrade_panel.h"
#include "game/ui/game_gui.h"
#include "game/ui/shop_upgrade_panel.h"

namespace {

// Location 0 with every factory owned and money for everything.
std::unique_ptr<driver::Driver> PanelGame() {
    return bench::StartGame(":memory:", [](platform::SaveStore& save) {
        save.Save("ownFactories", std::vector<int32_t>{0, 1, 2, 3, 4});
        save.Save("moneyAmount", 1e9);
    });
}

game::GameGUI& Gui(driver::Driver& game) {
    return *game.session().engine().scenes.SceneRoot().GetComponentInChildren<game::GameGUI>();
}

// One second of play at 50 money changes a second, with both panels refreshed by each (the
// HUD refreshes whichever is open; here both are marked open to price the worst case).
void BM_SetMoneyFiftyTimesWithBothPanels(benchmark::State& state) {
    auto game = PanelGame();
    game::GameGUI& gui = Gui(*game);
    gui.ShowFactory(game::GameData::gameData->factories[0]);
    gui.ShowShopParams();
    for (auto _ : state)
        for (int i = 0; i < 50; ++i) game::PlayerData::playerData->AddMoney(1, false);
    state.SetLabel("one iteration = 50 money changes");
}
BENCHMARK(BM_SetMoneyFiftyTimesWithBothPanels)->Unit(benchmark::kMicrosecond);

// The interface's share of the above: the HUD texts and both panels, without the saves.
void BM_HudRefreshFiftyTimesWithBothPanels(benchmark::State& state) {
    auto game = PanelGame();
    game::GameGUI& gui = Gui(*game);
    gui.ShowFactory(game::GameData::gameData->factories[0]);
    gui.ShowShopParams();
    for (auto _ : state)
        for (int i = 0; i < 50; ++i) gui.SetMoney();
    state.SetLabel("one iteration = 50 refreshes");
}
BENCHMARK(BM_HudRefreshFiftyTimesWithBothPanels)->Unit(benchmark::kMicrosecond);

// A frame (a fixed step and its frame) of the factory scene with the office panel open.
void BM_FrameWithTheOfficePanelOpen(benchmark::State& state) {
    auto game = PanelGame();
    Gui(*game).ShowShopParams();
    game->session().Steps(50 * 30);
    for (auto _ : state) game->session().Steps(1);
}
BENCHMARK(BM_FrameWithTheOfficePanelOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
