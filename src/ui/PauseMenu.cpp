/*
 * Runs the pause menu for one frame: it moves the selection, draws the rows in one of two skins
 * and returns the action of the activated row, or 0. pauseMenu fetches the rows and applies the
 * key or pad step first, then hands over to the skin's painter, where a moving pointer may still
 * change the selection before anything showing it is drawn. Selection and easing live in a
 * separate state per skin, so one skin's highlight never disturbs the other's.
 */
#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/MenuRowPaint.h"
#include "ui/Menus.h"
#include "ui/UIContext.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

using menukit::MaterialRole;
using menukit::mdColor;
using namespace menurows;

namespace {

using PauseMemory = Menus::PauseLayoutState;

// Draws the rows in a centred panel, or over the whole screen when the layout is narrower than
// 600. The pointer test and the drawing must use the same row geometry: 64 apart, 56 high,
// starting 92 below the panel's top.
int materialPause(UIContext& ui, HudRenderer& hud, PauseMemory& s, const Menus::Entry* rows, int count, float dt,
                  float time, bool confirm, float enterTime)
{
    const float W = hud.width, H = hud.height;
    hud.rect(0, 0, W, H, mdColor(MaterialRole::Scrim, 0.42f));
    const float e = menukit::enterT(enterTime, 0, 0.3f);
    const bool compact = hud.layoutWidth < 600;
    float x = 0, y = 0, w = W, h = H, radius = 0;
    if (!compact) {
        w = std::min(W - 48, 560.0f);
        h = 128 + 64.0f * static_cast<float>(count) + 8.0f * static_cast<float>(count - 1);
        x = (W - w) / 2;
        y = (H - h) / 2 + 24 * (1 - e);
        radius = 28;
    }
    menukit::roundRect(hud, x, y, w, h, radius, mdColor(MaterialRole::SurfaceContainerHigh, e));
    hud.text(x + 24, y + 24, 2.42f, mdColor(MaterialRole::OnSurface, e), "Paused");
    hud.text(x + 24, y + 60, 1.02f, mdColor(MaterialRole::OnSurfaceVariant, e), "Your dream is waiting for you.");

    // Only a moving pointer selects, so one resting on a row does not undo a key or pad step.
    // Disabled rows are passed over here.
    if (ui.mouseMoved)
        for (int i = 0; i < count; ++i)
            if (rows[i].enabled && pointerIn(ui, x + 24, y + 92 + 64.0f * static_cast<float>(i), w - 48, 56))
                s.selected = i;
    // The spring holds a fractional row, so the bar glides: at 1.5 it stands halfway between rows
    // 1 and 2. The bar is 44 high in a 56 row, hence 98, 6 below the row's top.
    s.spring = menukit::springTo(s.spring, s.velocity, static_cast<float>(s.selected), dt, 210.0f, 0.82f);
    menukit::roundRect(hud, x + 12, y + 98 + 64 * s.spring, 4, 44, 2, mdColor(MaterialRole::Primary, e));

    int action = 0;
    for (int i = 0; i < count; ++i) {
        MaterialItem item;
        item.x = x + 24;
        item.y = y + 92 + 64.0f * static_cast<float>(i);
        item.width = w - 48;
        item.height = 56;
        item.opacity = e;
        item.time = time;
        item.selected = i == s.selected;
        item.confirm = confirm;
        bool hovered = false;
        // The row call stands first in the condition because it also draws; with the test of
        // action first, the rows after an activated one would vanish for that frame. The first
        // activated row wins.
        if (materialListItem(ui, hud, rows[i], item, "material:pause:", hovered) && action == 0)
            action = rows[i].action;
    }
    if (!compact)
        menukit::prompts(hud, {{menukit::Pad::A, "SELECT"}, {menukit::Pad::B, "BACK"}}, 1.0f);
    return action;
}

// Draws the rows as a list that slides in from 70 units to the left. The pointer test repeats that
// slide, so it follows each row during the entrance.
int crossBarPause(UIContext& ui, HudRenderer& hud, PauseMemory& s, const Menus::Entry* rows, int count, float dt,
                  float time, bool confirm, float enterTime)
{
    const float W = hud.width, H = hud.height;
    const float m = std::min(3.0f * enterTime, 1.0f);
    hud.rect(0, 0, W, H, {0.004f, 0.014f, 0.06f, 0.7f * m});
    menukit::backdrop(hud, time, 0.42f * m);

    const float L = std::max(0.14f * W, 120.0f);
    menukit::header(hud, L - 44, 44, std::min(0.5f * W, 560.0f), "TEVAK 2  /  DREAMSPACE", "PAUSED", time,
                    menukit::enterT(enterTime, 0, 0.3f));
    menukit::clock(hud, W - 40, 44, 1.2f, {0.86f, 0.93f, 1.0f, 0.95f});

    const float width = std::min(0.46f * W, 480.0f);
    const float T = std::max(0.265f * H, 178.0f);
    // Any row under a moving pointer takes the selection, the disabled status row included.
    if (ui.mouseMoved)
        for (int i = 0; i < count; ++i) {
            const float e = menukit::enterT(enterTime, i, 0.34f);
            if (pointerIn(ui, L - 70 * (1 - e) - 44, T + 60.0f * static_cast<float>(i) - 27, width, 54))
                s.selected = i;
        }
    s.easedFocus = menukit::easeTo(s.easedFocus, static_cast<float>(s.selected), dt, 13.0f);

    int action = 0;
    for (int i = 0; i < count; ++i) {
        const float e = menukit::enterT(enterTime, i, 0.34f);
        RibbonRow r;
        r.x = L - 70 * (1 - e);
        r.y = r.hitY = T + 60.0f * static_cast<float>(i);
        r.width = width;
        // Shares the highlight between neighbours while it moves: at easedFocus 1.25, row 1 gets
        // 0.75, row 2 gets 0.25 and the others 0.
        r.focus = std::clamp(1.0f - std::fabs(static_cast<float>(i) - s.easedFocus), 0.0f, 1.0f);
        r.opacity = e;
        r.time = time;
        r.selected = i == s.selected;
        r.confirm = confirm;
        bool hovered = false;
        if (ribbonmenuRow(ui, hud, rows[i], r, "pause:", hovered) && action == 0)
            action = rows[i].action;
    }
    menukit::prompts(hud, {{menukit::Pad::A, "SELECT"}, {menukit::Pad::B, "BACK"}}, 1.0f);
    return action;
}

} // namespace

int Menus::pauseMenu(UIContext& ui, HudRenderer& hud, PauseMenuState& state, int session, float time, int rowStep,
                     bool confirm, float enterTime)
{
    const bool material = menukit::skin() == menukit::Skin::Tonal3;
    PauseMemory& s = material ? state.material : state.crossBar;
    const float dt = frameStep(s.lastClock, time);

    Entry rows[kMaxEntries];
    const int count = pauseEntries(session, rows);
    const int last = count - 1;
    // The row count depends on the session, so a remembered selection may lie past the end. At
    // least one row is needed, for this clamp and for the modulo below.
    s.selected = std::clamp(s.selected, 0, last);
    if (rowStep != 0) {
        // Going back is a step of count - 1, which keeps the modulo non-negative: with 5 rows, row
        // 0 goes to (0 + 4) % 5 = 4.
        const int step = rowStep > 0 ? 1 : last;
        s.selected = (s.selected + step) % count;
        // Skips disabled rows. Together with the first step this makes at most count steps, so
        // with no other enabled row it ends where it began instead of looping forever.
        for (int k = 0; k < last && !rows[s.selected].enabled; ++k)
            s.selected = (s.selected + step) % count;
        noteHoverNumber(ui, material ? "material:pause:" : "pause:row:", s.selected);
    }
    if (material)
        return materialPause(ui, hud, s, rows, count, dt, time, confirm, enterTime);
    return crossBarPause(ui, hud, s, rows, count, dt, time, confirm, enterTime);
}

} // namespace tevak2
