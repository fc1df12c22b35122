/*
 * Turns the F3 key into two gestures, a tap that shows or hides the debug overlay and a hold that
 * opens a searchable palette, and draws that palette and the CPU pie. update must run once per
 * frame, since it finds presses and releases by comparing the key with the previous call. While
 * the palette is open, typed text and key edits change the filter and the selection. That
 * selection is an index into the filtered list, not a DebugView value, so toggling and drawing
 * both go through filteredViews.
 */
#include "ui/DebugSuite.h"

#include "block/EntityKindName.h"
#include "game/sidemodes/DodivuvStory.h"
#include "input/Input.h"
#include "render/HudRenderer.h"
#include "ui/InventoryPalette.h"
#include "util/FrameProfiler.h"
#include "util/KeyCodes.h"
#include "util/Numeric.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace tevak2 {

namespace {

constexpr int kDebugF3 = 292;
constexpr int kFirstStoryCharacter = 136;

struct DebugViewText {
    const char* label;
    const char* description;
};

// Indexed by the DebugView value, so the rows must keep the order of the enum.
constexpr DebugViewText kDebugViewTexts[DebugSuite::kViewCount] = {
    {"OVERVIEW / POSITION", "FPS, coordinates, facing, biome, chunks and entities"},
    {"CPU PROFILER TABLE", "120-frame CPU timing averages and worst frames"},
    {"PROFILER PIE CHART", "Relative cost of world, streaming, rendering and present"},
    {"GPU TIMING", "Measured GPU frame time when supported by the backend"},
    {"RENDERING ENGINE", "Currently selected graphics API / RHI backend"},
    {"ENTITY HITBOXES", "World-space collision bounds for nearby entities"},
    {"MOB AI PATH VIEW", "F8-select a mob; show its path, target, family and stats"},
};

struct PieSlice {
    int32_t zone;
    float r, g, b;
};

constexpr PieSlice kPieSlices[] = {
    {FrameProfiler::WorldStep, 0.34f, 0.88f, 0.48f}, {FrameProfiler::FluidStep, 0.18f, 0.70f, 0.95f},
    {FrameProfiler::Light, 0.95f, 0.82f, 0.22f},     {FrameProfiler::Stream, 0.92f, 0.48f, 0.20f},
    {FrameProfiler::Upload, 0.70f, 0.38f, 0.94f},    {FrameProfiler::Render, 0.92f, 0.28f, 0.52f},
    {FrameProfiler::Present, 0.36f, 0.82f, 0.86f},
};

// Changes only the bytes A to Z and leaves the others as they are, whatever the locale. Both sides
// of the search pass through it, which makes the match ignore case.
std::string asciiLower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

// The range check covers values cast from outside the enum, which would otherwise read past the
// table.
const char* DebugSuite::label(DebugView view)
{
    const auto i = static_cast<size_t>(view);
    return i < kViewCount ? kDebugViewTexts[i].label : "UNKNOWN";
}

const char* DebugSuite::description(DebugView view)
{
    const auto i = static_cast<size_t>(view);
    return i < kViewCount ? kDebugViewTexts[i].description : "";
}

// Searches the label and the description as one text and keeps the enum order. The filter "gpu"
// leaves only GpuTiming; an empty filter keeps all seven views.
std::vector<DebugView> DebugSuite::filteredViews() const
{
    const std::string needle = asciiLower(filter);
    std::vector<DebugView> out;
    for (int i = 0; i < kViewCount; ++i) {
        const auto v = static_cast<DebugView>(i);
        const std::string hay = asciiLower(std::string(label(v)) + " " + description(v));
        if (needle.empty() || hay.find(needle) != std::string::npos)
            out.push_back(v);
    }
    return out;
}

void DebugSuite::toggleSelected()
{
    const std::vector<DebugView> views = filteredViews();
    if (views.empty())
        return;
    // Several key edits can arrive in one frame, and update clamps only after the last of them.
    // With seven views and selected at 6, Down followed by Enter arrives here with 7 and toggles
    // row 6.
    selected = std::clamp(selected, 0, static_cast<int32_t>(views.size()) - 1);
    bool& on = enabled[static_cast<size_t>(views[static_cast<size_t>(selected)])];
    on = !on;
    // Toggling a view also shows the overlay, because showing() needs both flags.
    overlayVisible = true;
}

void DebugSuite::update(Input& input, double now, bool allowed)
{
    if (!allowed) {
        // Forgetting the key state here means that leaving play drops a held F3 without counting
        // as a tap. If F3 is still down when input is allowed again, it starts a new press with a
        // new time.
        paletteOpen = keyWasDown = holdOpened = false;
        return;
    }
    const bool down = input.keyDown(kDebugF3);
    if (down) {
        if (!keyWasDown) {
            pressTime = now;
            holdOpened = false;
        }
        // holdOpened makes this fire once per press, so the filter is not cleared on every further
        // frame of the hold. Pressed at 10.00, the palette opens on the first update at or after
        // 10.34.
        if (!holdOpened && now - pressTime >= kHoldSeconds) {
            holdOpened = paletteOpen = true;
            filter.clear();
            selected = 0;
        }
    }
    if (paletteOpen) {
        for (char c : input.consumeText())
            if (filter.size() < kFilterBytes)
                filter.push_back(c);
        for (uint64_t edit : input.consumeKeyEdits()) {
            // Only the low 32 bits of an edit carry the key code.
            const int key = static_cast<int>(edit & 0xFFFFFFFFu);
            if (key == kKeySpace || key == kKeyEnter)
                toggleSelected();
            else if (key == kKeyBackspace && !filter.empty())
                filter.pop_back();
            else if (key == kKeyDown)
                ++selected;
            else if (key == kKeyUp)
                --selected;
        }
        // The list is counted again because typing may have shortened it: with selected at 5 and
        // two matches left, it becomes 1. An empty list needs its own case, as std::clamp is
        // undefined when the upper bound lies below the lower.
        const int32_t n = static_cast<int32_t>(filteredViews().size());
        selected = n == 0 ? 0 : std::clamp(selected, 0, n - 1);
    }
    // A release counts as a tap only if this press did not open the palette. The palette closes
    // with the key, so F3 has to stay down while typing.
    if (!down && keyWasDown) {
        if (!holdOpened)
            overlayVisible = !overlayVisible;
        paletteOpen = false;
    }
    keyWasDown = down;
}

void DebugSuite::renderPalette(HudRenderer& hud) const
{
    if (!paletteOpen)
        return;
    const std::vector<DebugView> views = filteredViews();
    const float pw = std::min(hud.width - 48.0f, 720.0f);
    const float px = (hud.width - pw) / 2;
    // An empty result still gets the height of one row, which holds the message: 166 for none or
    // one match, 454 for all seven.
    const float ph = 118.0f + 48.0f * static_cast<float>(std::max<size_t>(views.size(), 1));
    const glm::vec4 accent{0.22f, 0.92f, 0.72f, 1.0f};
    hud.rect(px - 3, 51, pw + 6, ph + 6, {0.22f, 0.92f, 0.72f, 0.88f});
    hud.rect(px, 54, pw, ph, {0.015f, 0.025f, 0.026f, 0.96f});
    hud.text(px + 20, 70, 1.65f, accent, "F3 QUICK DEBUG");
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // The caret changes every half second. It reads the steady clock, so changes to the system
    // time do not disturb it.
    const bool caret = static_cast<int64_t>(wall * 2.0) % 2 == 1;
    hud.text(px + 20, 102, 1.15f, {0.78f, 0.86f, 0.86f, 1.0f}, "SEARCH: " + filter + (caret ? "_" : " "));
    hud.text(px + pw - 310, 74, 0.95f, {0.62f, 0.72f, 0.72f, 1.0f}, "TYPE TO FILTER  UP/DOWN  ENTER TO TOGGLE");
    if (views.empty()) {
        hud.text(px + 20, 146, 1.15f, {1.0f, 0.48f, 0.42f, 1.0f}, "NO DEBUG VIEW MATCHES");
        return;
    }
    for (size_t k = 0; k < views.size(); ++k) {
        const float y = 136.0f + 48.0f * static_cast<float>(k);
        const bool sel = static_cast<int32_t>(k) == selected;
        if (sel)
            hud.rect(px + 10, y, pw - 20, 42, {0.12f, 0.30f, 0.28f, 0.92f});
        hud.rect(px + 20, y + 11, 18, 18,
                 enabled[static_cast<size_t>(views[k])] ? accent : glm::vec4(0.20f, 0.25f, 0.25f, 1.0f));
        hud.text(px + 48, y + 7, 1.16f, sel ? glm::vec4(1.0f) : glm::vec4(0.84f, 0.90f, 0.90f, 1.0f),
                 label(views[k]));
        hud.text(px + 260, y + 9, 0.92f, {0.60f, 0.69f, 0.69f, 1.0f}, description(views[k]));
    }
}

void DebugSuite::renderProfilerPie(HudRenderer& hud, float cx, float cy, float r, const FrameProfiler& profiler)
{
    double total = 0.0;
    for (const PieSlice& s : kPieSlices)
        total += profiler.avgMs(s.zone);
    // Avoids a division by zero before any timings exist. The shares are relative to the sum of
    // the listed zones, not to the whole frame.
    total = std::max(total, 0.001);
    float angle = -0.5f * kPi;
    const glm::vec2 centre{cx, cy};
    for (const PieSlice& s : kPieSlices) {
        const float fraction = static_cast<float>(profiler.avgMs(s.zone) / total);
        const float span = kTwoPi * fraction;
        // Gives 64 steps to a full circle and at least one to each slice, so no step spans more
        // than 5.625 degrees. A share of 25% takes 16 steps.
        const int steps = std::max(1, static_cast<int>(std::ceil(64.0f * fraction)));
        const glm::vec4 colour{s.r, s.g, s.b, 0.96f};
        for (int i = 0; i < steps; ++i) {
            const float a0 = angle + span * static_cast<float>(i) / static_cast<float>(steps);
            const float a1 = angle + span * static_cast<float>(i + 1) / static_cast<float>(steps);
            const glm::vec2 p0 = centre + r * glm::vec2(std::cos(a0), std::sin(a0));
            const glm::vec2 p1 = centre + r * glm::vec2(std::cos(a1), std::sin(a1));
            // Repeating the last corner turns the quad into a triangle from the centre to the rim.
            hud.quad(centre, p0, p1, p1, colour);
        }
        angle += span;
    }
    hud.text(cx - r, cy + r + 10, 1.05f, {0.88f, 0.94f, 0.94f, 1.0f}, "CPU PROFILE (120 FRAME AVG)");
    int k = 0;
    for (const PieSlice& s : kPieSlices) {
        const float y = cy - r + 19.0f * static_cast<float>(k++);
        hud.rect(cx + r + 18, y + 3, 10, 10, {s.r, s.g, s.b, 0.96f});
        char line[64];
        std::snprintf(line, sizeof line, "%s  %4.1f%%", FrameProfiler::zoneName(s.zone),
                      100.0 * profiler.avgMs(s.zone) / total);
        hud.text(cx + r + 34, y, 0.93f, {0.82f, 0.88f, 0.88f, 1.0f}, line);
    }
}

std::string entityDebugName(EntityType type)
{
    // Kinds below the first story character give a negative index, which must be ruled out before
    // the cast to size_t. Kind 138 gives index 2.
    const int character = static_cast<int>(type) - kFirstStoryCharacter;
    if (character >= 0 && character < static_cast<int>(Dodivuv::names().size()))
        return Dodivuv::names()[static_cast<size_t>(character)];
    const std::string name = entityKindName(type);
    return name.empty() ? "ENTITY" : prettyName(name.c_str());
}

} // namespace tevak2
