#pragma once

// The debug suite: the switches of the seven debug views, the overlay that a
// tap of F3 shows and hides, and the "F3 QUICK DEBUG" palette that a held F3
// opens. It draws the palette and the CPU profile pie itself; the main loop
// draws the other views. Main thread only.

#include "block/EntityType.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tevak2 {

class FrameProfiler;
class HudRenderer;
struct Input;

enum class DebugView : uint8_t {
    Overview = 0,
    ProfilerTable = 1,
    ProfilerPie = 2,
    GpuTiming = 3,
    Renderer = 4,
    Hitboxes = 5,
    PathView = 6,
};

struct DebugSuite {
    static constexpr int kViewCount = 7;
    static constexpr double kHoldSeconds = 0.34;
    static constexpr size_t kFilterBytes = 40;

    std::array<bool, kViewCount> enabled{true, false, false, true, true, false, false};
    bool overlayVisible = false;
    bool paletteOpen = false;
    bool keyWasDown = false;
    bool holdOpened = false;
    double pressTime = 0.0;
    std::string filter;
    int32_t selected = 0;
    bool follow = false;          // the inspection follows the pinned mob
    uint32_t inspectedEntity = 0; // the pinned mob's net id; 0 none

    static const char* label(DebugView view);
    static const char* description(DebugView view);
    // The overlay is shown with that view on.
    bool showing(DebugView view) const { return overlayVisible && enabled[static_cast<size_t>(view)]; }
    std::vector<DebugView> filteredViews() const;
    void toggleSelected();
    // F3 and the palette's typing; allowed only in play with no text field taking the keys.
    void update(Input& input, double now, bool allowed);
    void renderPalette(HudRenderer& hud) const;
    static void renderProfilerPie(HudRenderer& hud, float cx, float cy, float r, const FrameProfiler& profiler);
};

// A kind's name in the debug views: the story town's six characters (kinds 136
// to 141) by their own names; any other kind by its spawn egg's name without
// "_spawn_egg", upper-cased, "_" as spaces; "ENTITY" for a kind without an egg.
std::string entityDebugName(EntityType type);

} // namespace tevak2
