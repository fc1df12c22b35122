/*
 * Runs a radial menu as a small state machine and paints it. After open, update is called each
 * frame; it stores the sector under the pointer, which render then reads for the highlight, the
 * hub title and the description line. Both take the ring's radii from JorvTuningWheel, so the
 * screen size given to update must match the HUD's or the highlight will not follow the pointer. A
 * wheel that is not open ignores input and draws nothing.
 */
#include "ui/GameModeWheel.h"

#include "entity/Player.h"
#include "render/HudRenderer.h"
#include "render/ModeGuideCards.h"
#include "ui/HudFrames.h"
#include "ui/JorvTuningWheel.h"

#include <cctype>
#include <string>

namespace tevak2 {

namespace {

// A tenth of a full turn in radians; it must change together with the number of modes.
constexpr float kModeWheelSpan = 0.6283185f;

// Indexed by the mode's number, so the order must follow GameMode.
const glm::vec3 kModeWheelBase[kGameModeCount] = {
    {0.3f, 0.62f, 0.3f},  {0.28f, 0.52f, 0.86f}, {0.78f, 0.58f, 0.24f}, {0.52f, 0.52f, 0.6f},
    {0.86f, 0.36f, 0.62f}, {0.58f, 0.4f, 0.82f},  {0.88f, 0.26f, 0.22f}, {0.7f, 0.28f, 0.48f},
    {0.92f, 0.2f, 0.12f}, {0.92f, 0.62f, 0.16f},
};

glm::vec3 modeWheelBase(int mode)
{
    return mode >= 0 && mode < kGameModeCount ? kModeWheelBase[mode] : glm::vec3(0.5f);
}

std::string modeWheelUpper(const char* s)
{
    std::string out = s;
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

void GameModeWheel::open(GameMode currentMode, double now)
{
    open_ = true;
    current = currentMode;
    openTime = now;
    // The key that opened the wheel counts as still down until update sees it released.
    holdPending = true;
    hovered = -1;
}

// Clicks are handled first, then the release of the opening key, then a fresh press. The caller
// must test chosen before reading mode, which is only a zero filler when the wheel closes without
// a choice.
GameModeWheel::Result GameModeWheel::update(glm::vec2 pointer, glm::vec2 screen, bool click, bool held, bool pressed,
                                            double now)
{
    if (!open_)
        return {};
    float inner = 0.0f, outer = 0.0f;
    JorvTuningWheel::radii(screen, inner, outer);
    hovered = JorvTuningWheel::sectorAt(pointer, screen * 0.5f, inner, outer, kGameModeCount);
    if (click) {
        // A click outside the ring changes nothing: a held key still picks on release.
        if (hovered >= 0) {
            holdPending = false;
            open_ = false;
            return {true, true, static_cast<GameMode>(hovered)};
        }
        if (hovered == -2) {
            holdPending = false;
            open_ = false;
            return {false, true, GameMode{}};
        }
        return {};
    }
    if (holdPending && !held) {
        holdPending = false;
        // A release within 0.3 seconds counts as a tap and leaves the wheel open for a click or a
        // second press. Opened at 10.0, a release at 10.2 keeps it open, while one at 10.5 picks
        // the hovered mode or closes without one. Both times must come from the same clock.
        if (now - openTime < 0.3)
            return {};
        open_ = false;
        return {hovered >= 0, true, static_cast<GameMode>(hovered >= 0 ? hovered : 0)};
    }
    // While the opening key is held its own press must not close the wheel; once released, a new
    // press cancels.
    if (holdPending || !pressed)
        return {};
    open_ = false;
    return {false, true, GameMode{}};
}

void GameModeWheel::render(HudRenderer& hud) const
{
    if (!open_)
        return;
    const glm::vec2 screen = hud.size();
    const glm::vec2 c = screen * 0.5f;
    hud.rect(0, 0, screen.x, screen.y, {0.0f, 0.0f, 0.02f, 0.4f});
    float inner = 0.0f, outer = 0.0f;
    JorvTuningWheel::radii(screen, inner, outer);
    const int cur = static_cast<int>(current);
    for (int i = 0; i < kGameModeCount; ++i) {
        const glm::vec3 base = modeWheelBase(i);
        glm::vec4 fill(base * 0.42f, 0.86f);
        if (i == cur)
            fill = glm::vec4(base * 0.72f, 0.92f);
        // Comes after the test for the current mode, so hovering wins when both hold.
        if (i == hovered)
            fill = glm::vec4(base * 0.75f + 0.25f, 0.96f);
        const float r = i == hovered ? 1.05f * outer : outer;
        // Sector i is centred on i times the span, hence the half span taken off. Trimming 0.012
        // at both ends leaves a gap of 0.024 between neighbours: sector 1 runs from about 0.326 to
        // 0.930.
        const float a0 = static_cast<float>(i) * kModeWheelSpan - 0.3141593f + 0.012f;
        const float span = kModeWheelSpan - 0.024f;
        jorvWheelSegment(hud, c, a0, span, inner, r, 6, fill);
        // The current mode keeps a 5-unit bright rim, so it stays recognisable even while hovered.
        if (i == cur)
            jorvWheelSegment(hud, c, a0, span, r - 5, r, 6, {1.0f, 0.95f, 0.7f, 0.95f});
        const std::string name = modeWheelUpper(modeGuide(static_cast<GameMode>(i)).title);
        // Slightly outside the middle of the ring, where the sector is wider: radii 100 and 200
        // put the name at 165.
        const glm::vec2 p = jorvWheelPoint(c, static_cast<float>(i) * kModeWheelSpan, 0.55f * (inner + outer));
        hudCenterText(hud, p.x, p.y - 8, name.size() > 10 ? 0.72f : 0.86f,
                      i == hovered ? glm::vec4(0.06f, 0.06f, 0.08f, 1.0f) : glm::vec4(0.95f, 0.95f, 0.95f, 1.0f),
                      name);
    }
    hud.disk(c.x, c.y, 0.94f * inner, {0.03f, 0.04f, 0.06f, 0.92f});
    std::string title = "GAME MODE";
    if (hovered == -2) {
        hud.disk(c.x, c.y, 0.86f * inner, {0.3f, 0.1f, 0.1f, 0.92f});
        title = "CANCEL";
    } else if (hovered >= 0) {
        title = modeWheelUpper(modeGuide(static_cast<GameMode>(hovered)).title).substr(0, 18);
    }
    hudCenterText(hud, c.x, c.y - 10, 0.95f, {1.0f, 0.95f, 0.78f, 1.0f}, title);
    const float base = c.y - outer - 18;
    hudCenterText(hud, c.x, base - 54, 0.82f, {0.8f, 0.82f, 0.86f, 1.0f},
                  "HOLD AND RELEASE OVER A MODE, OR CLICK ONE   CENTRE / ESC: CANCEL");
    // With no sector hovered, the centre included, the line describes the mode in play.
    const int shown = hovered >= 0 ? hovered : cur;
    const ModeGuideCard& card = modeGuide(static_cast<GameMode>(shown));
    std::string line = (hovered >= 0 ? "" : "NOW: ") + modeWheelUpper(card.title);
    const std::string description = card.tagline;
    if (!description.empty())
        line += "  -  " + description.substr(0, 90);
    // Mixing in 0.45 keeps dark colours readable on the dimmed screen: a channel of 0.3 becomes
    // 0.615. The fallback 0.725 is the neutral 0.5 lifted the same way.
    const glm::vec3 lift = shown >= 0 && shown < kGameModeCount ? modeWheelBase(shown) * 0.55f + 0.45f
                                                                : glm::vec3(0.725f);
    hudCenterText(hud, c.x, base - 28, 0.86f, glm::vec4(lift, 1.0f), line);
}

} // namespace tevak2
