// CPU cost of one frame of each menu screen, on a device that records nothing.

#include "game/commands/Commands.h"
#include "ui/LoadingScreen.h"
#include "render/HudRenderer.h"
#include "render/rhi/ArenaTestDevice.h"
#include "ui/MenuKit.h"
#include "ui/Menus.h"
#include "ui/UIContext.h"
#include "settings/Settings.h"

#include <benchmark/benchmark.h>

using namespace tevak2;

namespace {

// A HUD at 1920 x 1080, the skin of the case, and a clock that moves on each frame.
struct Screen {
    // The initialiser stores the current skin before the body replaces it. The skin number comes
    // from range(0), so a benchmark that uses Screen must be registered with at least one Arg.
    explicit Screen(benchmark::State& state) : saved(menukit::skin())
    {
        menukit::setSkin(static_cast<menukit::Skin>(state.range(0)));
        hud.init(device);
        hud.begin(1920, 1080, 1920, 1080);
    }
    // The skin is shared by the whole process; putting it back keeps one case from changing the
    // look, and so the cost, of the next.
    ~Screen() { menukit::setSkin(saved); }
    // Call this once per iteration before the menu is drawn: it moves the clock by a sixtieth of a
    // second and starts the UI pass on the HUD. The default pointer sits at half the 1920 width.
    void frame(glm::vec2 pointer = {960, 400})
    {
        now += 1.0f / 60.0f;
        ui.begin(&hud, pointer, false, false, now);
    }
    menukit::Skin saved;
    // The device is declared above the HUD so that it outlives it.
    rhi::ArenaTestDevice device;
    HudRenderer hud;
    UIContext ui;
    Menus::MenuState menus;
    float now = 10.0f;
};

void mainMenuFrame(benchmark::State& state)
{
    Screen s(state);
    for (auto _ : state) {
        s.frame();
        benchmark::DoNotOptimize(Menus::mainMenu(s.ui, s.hud, s.menus.main, true, nullptr, nullptr, s.now, 0, 0, false,
                                                 s.now));
    }
}
BENCHMARK(mainMenuFrame)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

void pauseMenuFrame(benchmark::State& state)
{
    Screen s(state);
    for (auto _ : state) {
        s.frame();
        benchmark::DoNotOptimize(Menus::pauseMenu(s.ui, s.hud, s.menus.pause, 0, s.now, 0, false, s.now));
    }
}
BENCHMARK(pauseMenuFrame)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

void settingsMenuFrame(benchmark::State& state)
{
    Screen s(state);
    // Settings live outside the loop, so all iterations work on one object and its construction is
    // not timed.
    Settings settings;
    for (auto _ : state) {
        s.frame();
        benchmark::DoNotOptimize(Menus::settingsMenu(s.ui, s.hud, s.menus.settings, settings, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr, false, s.now, 0, false, false, s.now,
                                                     0));
    }
}
BENCHMARK(settingsMenuFrame)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

void gameRulesMenuFrame(benchmark::State& state)
{
    Screen s(state);
    GameRules rules;
    Menus::GameRulesMenuState st;
    st.text = "4";
    for (auto _ : state) {
        s.frame();
        benchmark::DoNotOptimize(Menus::gameRulesMenu(s.ui, s.hud, rules, st, 0, 0, false, false, 0));
    }
}
BENCHMARK(gameRulesMenuFrame)->Arg(0)->Unit(benchmark::kMicrosecond);

void loadingScreenFrame(benchmark::State& state)
{
    Screen s(state);
    for (auto _ : state) {
        s.frame();
        // Progress and texts are fixed; only the clock differs between iterations.
        renderDashboardLoading(s.hud, "GENERATING WORLD", 0.6f, "carving caves and oceans...", s.now);
    }
}
BENCHMARK(loadingScreenFrame)->Arg(0)->Arg(3)->Arg(5)->Arg(6)->Unit(benchmark::kMicrosecond);

void openingFrame(benchmark::State& state)
{
    Screen s(state);
    for (auto _ : state) {
        s.frame();
        // The time passed is a constant 7.0, so each iteration draws the same moment of the
        // opening, whatever the clock in Screen says.
        Menus::opening(s.hud, 7.0f);
    }
}
BENCHMARK(openingFrame)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
