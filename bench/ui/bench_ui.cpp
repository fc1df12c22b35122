/*
 * Measures the CPU cost of drawing a dense page of widgets under two skins, and of the menu
 * backdrop under skins 0 to 6. Each run sets the process-wide skin, starts one HUD frame on a test
 * device, loops over the drawing and then puts the earlier skin back. The widget state lives in
 * one Screen object that outlasts the loop, so labels and values are not rebuilt per frame.
 */
#include "render/HudRenderer.h"
#include "render/rhi/ArenaTestDevice.h"
#include "ui/MenuKit.h"
#include "ui/TextEdit.h"
#include "ui/UIContext.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace tevak2;

namespace {

// A settings-like screen of 100 widgets: 40 buttons, 20 toggles, 20 choice rows,
// 15 sliders and 5 text fields, in four columns, the pointer over one of them.
struct Screen {
    std::vector<std::string> labels;
    bool flags[20] = {};
    float values[10] = {};
    int steps[5] = {};
    // texts and edits are paired by index: field i uses texts[i - 95] and edits[i - 95].
    std::string texts[5] = {"World", "Seed 12345", "Server name", "127.0.0.1", "Player"};
    TextEdit edits[5];

    Screen()
    {
        for (int i = 0; i < 100; ++i)
            labels.push_back("Widget label " + std::to_string(i));
    }

    void draw(UIContext& ui)
    {
        static const std::string kValues[4] = {"NORMAL", "FANCY", "ON", "CLASSIC"};
        for (int i = 0; i < 100; ++i) {
            // Columns hold 25 widgets. Widget 62 is in column 2, row 12, so x = 20 + 2 * 315 = 650
            // and y = 20 + 12 * 27 = 344.
            const float x = 20 + static_cast<float>(i / 25) * 315;
            const float y = 20 + static_cast<float>(i % 25) * 27;
            const std::string& label = labels[static_cast<size_t>(i)];
            // Each branch subtracts the start of its range to index its array, so the bounds must
            // match the array sizes: toggles 40 to 59 use flags[0] to flags[19].
            if (i < 40)
                ui.button(x, y, 300, 24, label);
            else if (i < 60)
                ui.toggle(x, y, 300, 24, label, flags[i - 40]);
            else if (i < 80)
                ui.choiceRow(x, y, 300, 24, label, kValues[i % 4]);
            else if (i < 90)
                ui.sliderF(x, y, 300, 24, label, values[i - 80], 0.0f, 1.0f);
            else if (i < 95)
                ui.sliderI(x, y, 300, 24, label, steps[i - 90], 0, 8);
            else
                ui.textField(x, y, 300, 24, label, texts[i - 95], i == 95, &edits[i - 95], 64, false);
        }
    }
};

void widgetFrame(benchmark::State& state, menukit::Skin skin)
{
    const menukit::Skin saved = menukit::skin();
    menukit::setSkin(skin);
    rhi::ArenaTestDevice device;
    HudRenderer hud;
    hud.init(device);
    hud.begin(1920, 1080, 1920, 1080);
    UIContext ui;
    Screen screen;
    float now = 1.0f;
    for (auto _ : state) {
        now += 1.0f / 60.0f;
        // This point falls in column 0 on row 3, which spans y 101 to 125, so the pointer is over
        // button 3.
        ui.begin(&hud, {200, 120}, false, false, now);
        screen.draw(ui);
    }
    menukit::setSkin(saved);
}

void widgetFrame100(benchmark::State& state)
{
    widgetFrame(state, menukit::Skin::Ribbonmenu);
}
BENCHMARK(widgetFrame100)->Unit(benchmark::kMicrosecond);

void widgetFrame100Tonal3(benchmark::State& state)
{
    widgetFrame(state, menukit::Skin::Tonal3);
}
BENCHMARK(widgetFrame100Tonal3)->Unit(benchmark::kMicrosecond);

// The full-screen background drawn under every menu.
void backdropFrame(benchmark::State& state)
{
    const menukit::Skin saved = menukit::skin();
    menukit::setSkin(static_cast<menukit::Skin>(state.range(0)));
    rhi::ArenaTestDevice device;
    HudRenderer hud;
    hud.init(device);
    hud.begin(1920, 1080, 1920, 1080);
    float t = 0.0f;
    for (auto _ : state)
        menukit::backdrop(hud, t += 0.016f, 1.0f);
    menukit::setSkin(saved);
}
// Both ends are included, which gives seven cases, one per skin number.
BENCHMARK(backdropFrame)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

} // namespace
