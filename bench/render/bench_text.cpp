/*
 * Times text measuring, paragraph wrapping and a small HUD frame on the CPU. The two strings are
 * shared, so the HUD frame draws the same line and paragraph that the other two benchmarks measure
 * and wrap.
 */
#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "render/rhi/ArenaTestDevice.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace tevak2;

namespace {

const std::string kLine = "Diamond Pickaxe (Efficiency IV, Unbreaking III) 1561/1561";
const std::string kParagraph =
    "A tooltip or chat paragraph long enough to wrap over several lines, with short and "
    "longer words, numbers like 1024 and punctuation; the sort of text every screen lays out each frame.";

void measureLine(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TextRenderer::measure(kLine, 1.4f));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kLine.size()));
}
BENCHMARK(measureLine);

void wrapParagraph(benchmark::State& state)
{
    // Declared outside the loop and passed in again each time, so later passes can reuse its
    // storage.
    std::vector<std::string> lines;
    for (auto _ : state)
        benchmark::DoNotOptimize(TextRenderer::wrapInto(kParagraph, 240.0f, 1.2f, lines));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kParagraph.size()));
}
BENCHMARK(wrapParagraph);

// CPU side of HUD drawing: vertex building and encoder calls on a device that draws nothing.
void hudFrame(benchmark::State& state)
{
    rhi::ArenaTestDevice device;
    HudRenderer hud;
    hud.init(device);
    // Called once before the loop, so its cost stays out of the timing.
    hud.begin(1920, 1080, 1920, 1080);
    for (auto _ : state) {
        hud.rect(10, 10, 300, 200, {0.1f, 0.2f, 0.3f, 0.9f});
        hud.roundedRect(20, 20, 280, 180, 12, {0.2f, 0.3f, 0.4f, 1.0f});
        // Nine slots 60 units apart, from x 400 to 880, with only the fourth passing true for the
        // flag.
        for (int slot = 0; slot < 9; ++slot)
            hud.roundSlot(400 + slot * 60.0f, 650, 26, {1, 1, 1, 1}, slot == 3, {0.1f, 0.1f, 0.1f, 1});
        hud.text(30, 30, 1.5f, {1, 1, 1, 1}, kLine);
        hud.textBox(30, 60, 260, 120, 1.2f, {1, 1, 1, 1}, kParagraph, true);
    }
}
BENCHMARK(hudFrame);

} // namespace
