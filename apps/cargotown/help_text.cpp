/*
 * Supplies the text shown for --help as one constant string: usage lines, options, driver
 * commands, ad commands and environment variables. main writes it to standard output and then lets
 * PrintButtonKeys add the widget keys, which is the list the text means by "listed at the end".
 * Nothing here is generated from the option parser or the command reader, so a change to an
 * option, a limit or a command has to be made here by hand as well.
 */
#include "apps/cargotown/help_text.h"

namespace driver {

// The text is a raw string literal, so line breaks, quotes and backslashes appear exactly as typed
// and the column layout is the layout the user sees. It begins right after the opening
// parenthesis, without a blank first line, and ends with a newline, so whatever is printed next
// starts on its own line. A closing parenthesis directly followed by a double quote would end the
// literal early. The pointer refers to static storage: it stays valid for the whole run and must
// not be freed. Limits quoted in it, such as 16384 for a screen side or 1000000 for --frames,
// repeat numbers that ParseOptions holds separately.
const char* HelpText() {
    return R"(cargotown - an incremental logistics game

Usage:
  cargotown [options]                              play in a desktop window
  cargotown --headless [--script FILE] [options]   run without a window, reading commands
  cargotown --script FILE [options]                run the commands in a window (screenshots)
  cargotown --headless --bot STRATEGY [options]    let a bot play a new game and print how
                                                   long each location takes
  cargotown --help                                 show this text
  cargotown --version                              print the version
  cargotown --describe                             print every component the content can
                                                   name: fields, types, defaults, methods

Options:
  --headless         run the whole game without a window; commands come from --script or stdin
  --script FILE      read driver commands from FILE (default: standard input)
  --data-dir DIR     where the save file (SaveData.db), analytics.jsonl and the log
                     (cargotown.log) live
                     (default: $XDG_DATA_HOME/cargotown or ~/.local/share/cargotown);
                     ":memory:" keeps the save in memory and writes no file
  --seed N           seed of the game's random source, 0 to 4294967295 (default 0)
  --screen WxH       screen size in pixels, each side 1 to 16384 (default 1080x1920)
  --pixel-ratio R    the screen's pixels per point, 0.5 to 8, which sizes the interface
                     (default 3)
  --strict           exit with status 2 at the first bad command
  --debug            show the developer controls (DebugMoneyBtn, DebugDeliveriesBtn)
  --ack              headless: print what reaches the save file, for kill tests, on standard
                     output among the commands' output: "save KEY VALUE" before a value goes to
                     the save (VALUE is {"type":...,"value":...}), "delete" before the save is
                     removed, and "ack" once everything printed before it is committed
  --invariants       after every step, check that trucks are conserved, the stock is within
                     its cap, money is finite and not negative and the node count stays
                     bounded; the first broken one stops the run with its name and object
                     (exit status 3). On by default in a debug build; --no-invariants
                     turns them off
  --save-from FILE   start from the keys of the save file FILE (copied into the store at
                     start; the file itself is left as it is), e.g. with --data-dir :memory:
  --export-save FILE write the save of --data-dir to FILE as JSON (the same file the
                     browser's "Export save" gives) and exit
  --import-save FILE replace the save of --data-dir with the JSON FILE and exit; the file is
                     checked whole first, and a bad one leaves the save as it was
  --content DIR      the content folder (default: the installed one,
                     <prefix>/share/games/cargotown/content, else the one this build was
                     made from)
  --window WxH       size of the desktop window, each side 1 to 16384 (default 540x960)
  --frames N         windowed: quit after N frames (at most 1000000); after a --script,
                     play on in real time for N frames (e.g. to hear what the script did)
  --screenshot FILE  windowed: write the last frame as a PNG (with --frames)
  --stats            windowed: at the end, print frames a second (after the first 30 frames),
                     the time a frame takes to update and draw, the game's own work a frame,
                     the world's draw calls, the cores and the quality the frames settled on
                     (the quality lowers itself while frames run long, and says so)
  --timings          windowed: print how long the start took, up to the first frame
  --safe-area T,R,B,L  pixels at the top, right, bottom and left edges that the interface
                     keeps clear of (a phone's notch and rounded corners), each up to 4096,
                     e.g. 90,0,60,0
  --bot STRATEGY     headless: play by itself from a new save (default --data-dir :memory:),
                     through taps and clicks as a person would, with a person's reaction times
                     and idle gaps (seeded by --seed); prints a table per location and the time
                     to prestige. STRATEGY: roi (the upgrade with the best income gain per
                     money), greedy (the cheapest upgrade), noads (roi with --ads none)
  --ads all|none     with --bot: watch every rewarded ad the game offers, or none (default)
  --bot-hours H      with --bot: stop after H simulated hours, above 0 up to 1000 (default 8)
  --plot FILE.svg    with --bot: draw money (log scale) and progress over time
  --bot-prestige     with --bot: take the prestige offer and play on until --bot-hours
  --epoch TIME       headless wall clock start, yyyy-MM-ddTHH:mm:ss local time, years 1970
                     to 9999 (default: now);
                     the headless clock then moves only with simulated time and `clock`

Commands (one per line; '#' starts a comment; a word a command does not take is an error):
  step N             run N fixed steps, each followed by one frame (at most 1000000
                     simulated seconds of steps, and at most 50000000 steps)
  wait S             run S simulated seconds (at full machine speed), 0 to 1000000 (at
                     most 50000000 steps: less when the step is shorter than 0.02 s)
  press X Y          put the pointer down at screen pixel X Y (origin top left)
  move X Y           move the pointer
  release            lift the pointer
  tap TARGET         press and release on a target: marker, factory:ID, office, balloon, coin,
                     or a shown button by the KEY that click takes, pressed as a finger would
                     whether it is grey or covered (the game's answer shows: a shake, a reason)
  hold TARGET S      press a target, hold it S seconds (0 to 1000000), release
  where TARGET       print the screen pixel a tap on the target presses, as "X Y"
  click KEY          press and release a UI button as a player would; refused when it is
                     hidden, not interactable or covered. KEY is a widget key of `dump`
                     (listed at the end; a dot always means a path), a button's node name,
                     or factory:ID/NAME for a button of factory ID. Buttons by name:
                       factory:ID/BuyBtn      buy factory ID
                       DebugMoneyBtn          add money (with --debug)
                       DebugDeliveriesBtn     add 100 deliveries (with --debug)
                       CloseFactoryBtn, CloseShopBtn   close the upgrade panels
                       FactoryBuyAmountBtn, ShopBuyAmountBtn   the upgrade panels' x1 / x10 /
                                              Max switch (shared, saved as buyAmount)
                       StatisticsBtn, CloseStatisticsBtn   the statistics: what moved a minute
                       NextLevelBtn           location complete: go to the next location
                       PrestigeBtn            last location complete: start prestige
                       TapSpeedBtn            build up the tap speed bonus
                       CollectBtn             collect the welcome-back reward
                       InstallBtn             install the game as an app (a browser that offers it)
                       SpeedUpBtn, MoneyUpBtn, MoneyRVBtn   the boost buttons (when shown)
                       BalloonWatchBtn, BalloonCloseBtn     the advertising balloon's offer
                       Star1 .. Star5, SubmitBtn, RateUsCloseBtn   the rating popup
                       TutorialCloseBtn5      close the tutorial's last hint
  clock +S           move the wall clock S seconds (negative: back) without running steps;
                     the clock stays within the years 1970 to 9999
  back               the back key (Escape, a phone's back gesture): closes the top panel
  pause, resume      the app leaves the screen (minimised, tab hidden) and comes back
  restart            end the run and start the game again from the save, as a relaunch
  screenshot FILE    draw the game and write it as a PNG (scripts run in a window:
                     cargotown --script FILE without --headless)
  dump               print the game's state as one JSON object
  events             print the analytics events reported since the last `events`, one per
                     line: {"name":..., "params":[[name, kind, value], ...]}, kind being
                     text, int32 or int64 (analytics.jsonl keeps the same lines)
  network on|off     the network reachability the events report ("connection")

  Ads: headless, the local ad provider moves only by these commands (each runs one step
  so that the notices arrive); the game's answers to the notices follow.
  ads ready          loads in progress finish, filled at the fill rate: "loaded"
                     (the welcome popup's x5 unlocks), else "load failed" (retry in 3 s)
  ads unready        ready ads expire and load again; starters answer "not_available"
  ads fill RATE      the chance 0..1 that a finished load has an ad (default 1)
  ads fail           loads in progress fail: "load failed"; the game retries in 3 s
  ads failshow       the next ad asked to show fails: "display failed", then "hidden"
  ads reward         the ad on screen plays to the end: rewarded "reward received"
                     (the reward, "watched" unless clicked), then "hidden"
  ads click          the player clicks the rewarded ad on screen: "clicked" (once)
  ads close          the player closes the ad on screen early: "hidden"; a rewarded
                     ad closed before its end reports "canceled" and pays nothing

Environment (each overrides content/settings.json; the repository holds placeholders):
  CARGOTOWN_SDK_KEY, CARGOTOWN_ANALYTICS_KEY, CARGOTOWN_ATTRIBUTION_KEY,
  CARGOTOWN_INTERSTITIAL_AD_UNIT, CARGOTOWN_REWARDED_AD_UNIT, CARGOTOWN_BANNER_AD_UNIT,
  CARGOTOWN_PRIVACY_POLICY_URL, CARGOTOWN_PACKAGE_ID   deployment values
  CARGOTOWN_ADS_LOAD_DELAY, CARGOTOWN_ADS_FILL_RATE, CARGOTOWN_ADS_LENGTH,
  CARGOTOWN_ADS_CLOSABLE_AFTER   seconds and rate of the local ad provider
  CARGOTOWN_ADS_TIMERS on|off    windowed: loads and countdowns on their own (default on)
  CARGOTOWN_ADS_CLOSE_AT_END on|off   windowed: the ad closes itself at its end
  CARGOTOWN_ADS_CONSENT unknown|applies|does_not_apply   what the provider reports
)";
}

}  // namespace driver
