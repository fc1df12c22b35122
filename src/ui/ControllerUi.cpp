/*
 * Draws controller button icons and prompt bars in three label styles, and runs a pop-up action
 * menu built on them. glyph picks a drawing routine by the numeric range of the Glyph value, and
 * glyphWidth tells callers how much room that icon takes, so the two must agree. In ActionMenu,
 * open fills the list, update turns raw input into a Nav for navigate, and render draws the
 * result. render also stores the view size that navigate uses to find the row under the pointer.
 */
#include "ui/ControllerUi.h"

#include "render/HudRenderer.h"
#include "ui/UiDraw.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tevak2::padui {

using uidraw::effectiveScale;
using uidraw::textWidth;

namespace {

// Kept without alpha, because rgba adds an opacity scaled by the caller's alpha at each use.
constexpr glm::vec3 kInk{0.07f, 0.07f, 0.08f};
constexpr glm::vec3 kRim{0.86f, 0.86f, 0.84f};
constexpr glm::vec3 kLabel{0.97f, 0.97f, 0.95f};

// clang-format off
// Label per glyph in the columns standard, symbols, swapped.
const char* const kGlyphLabels[][3] = {
    {"A", "CROSS", "B"},
    {"B", "CIRCLE", "A"},
    {"X", "SQUARE", "Y"},
    {"Y", "TRIANGLE", "X"},
    {"LB", "L1", "L"},
    {"RB", "R1", "R"},
    {"LT", "L2", "ZL"},
    {"RT", "R2", "ZR"},
    {"LS", "L3", "LS"},
    {"RS", "R3", "RS"},
    {"L", "L", "L"},
    {"R", "R", "R"},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
    {"VIEW", "CREATE", "-"},
    {"MENU", "OPTIONS", "+"},
};
// Rows are found by the numeric Glyph value, and glyphLabel accepts 0 to 18 to match. A new glyph
// needs a row here, a new upper bound there, and a look at the ranges in glyph and glyphWidth.
static_assert(std::size(kGlyphLabels) == 19);

// Face-button colours per glyph 0..3 in the columns standard, symbols, swapped.
const glm::vec3 kFaceColours[][3] = {
    {{0.42f, 0.78f, 0.29f}, {0.49f, 0.66f, 0.95f}, {0.97f, 0.97f, 0.95f}},
    {{0.90f, 0.29f, 0.25f}, {0.95f, 0.38f, 0.40f}, {0.97f, 0.97f, 0.95f}},
    {{0.25f, 0.56f, 0.90f}, {0.93f, 0.55f, 0.80f}, {0.97f, 0.97f, 0.95f}},
    {{0.96f, 0.76f, 0.19f}, {0.30f, 0.80f, 0.62f}, {0.97f, 0.97f, 0.95f}},
};
static_assert(std::size(kFaceColours) == 4);
// clang-format on

int styleIndex(Input::PadStyle style)
{
    const int s = static_cast<int>(style);
    // A style outside the three columns uses the standard one, which keeps the table lookups in
    // bounds.
    return s >= 0 && s <= 2 ? s : 0;
}

glm::vec4 rgba(const glm::vec3& c, float a)
{
    return {c.r, c.g, c.b, a};
}

// A text centred on (cx, cy): a line 12e tall, e its effective scale.
void centredText(HudRenderer& hud, float cx, float cy, float scale, const glm::vec4& colour, const std::string& s)
{
    const float e = effectiveScale(hud, scale);
    // The y given to hud.text is the top of the line, so half of its height is taken off: with e =
    // 2 the text starts 12 above cy.
    hud.text(cx - textWidth(hud, s, scale) * 0.5f, cy - 6 * e, scale, colour, s);
}

// A straight stroke of width s as one quad.
void stroke(HudRenderer& hud, glm::vec2 p, glm::vec2 q, float s, const glm::vec4& colour)
{
    const glm::vec2 d = q - p;
    const float len = glm::length(d);
    // The next step divides by the length, so two equal points would give corners that are not
    // numbers.
    if (len < 0.0001f)
        return;
    // Half the width, at right angles to the stroke. From (0, 0) to (10, 0) with s = 4 this is (0,
    // 2), giving a bar from y = -2 to y = 2.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * (s * 0.5f);
    hud.quad(p + n, q + n, q - n, p - n, colour);
}

// g must be 0 to 3, since it indexes kFaceColours directly. Style 1 gets drawn shapes; the other
// two get their letter.
void faceButton(HudRenderer& hud, glm::vec2 c, float size, int g, int st, Input::PadStyle style, float alpha)
{
    const float R = size * 0.5f;
    const glm::vec3 face = kFaceColours[g][st];
    hud.disk(c.x, c.y, R, rgba(face, 0.95f * alpha));
    // The dark disk over the coloured one leaves a rim 0.07 of the size wide, but at least 1.5:
    // 2.38 at size 34, and 1.5 instead of 1.4 at size 20.
    hud.disk(c.x, c.y, R - std::max(0.07f * size, 1.5f), rgba(kInk, 0.92f * alpha));
    if (st != 1) {
        centredText(hud, c.x, c.y, 1.25f * size / 34.0f, rgba(face, alpha), glyphLabel(static_cast<Glyph>(g), style));
        return;
    }
    const float q = 0.21f * size;
    // Small icons keep lines at least 2 thick. At size 34, q is 7.14 and 0.22 of it would be just
    // 1.57.
    const float s = std::max(0.22f * q, 2.0f);
    const glm::vec4 col = rgba(face, alpha);
    switch (g) {
    case 0:
        stroke(hud, {c.x - q, c.y - q}, {c.x + q, c.y + q}, s, col);
        stroke(hud, {c.x - q, c.y + q}, {c.x + q, c.y - q}, s, col);
        break;
    case 1:
        // The circle is a filled disk with a smaller one in the background colour on top, so the
        // second must come after the first.
        hud.disk(c.x, c.y, 1.05f * q, col);
        hud.disk(c.x, c.y, 1.05f * q - s, rgba(kInk, 0.92f * alpha));
        break;
    case 2: {
        const glm::vec2 tl{c.x - q, c.y - q}, tr{c.x + q, c.y - q}, br{c.x + q, c.y + q}, bl{c.x - q, c.y + q};
        stroke(hud, tl, tr, s, col);
        stroke(hud, tr, br, s, col);
        stroke(hud, br, bl, s, col);
        stroke(hud, bl, tl, s, col);
        break;
    }
    default: {
        // y grows downward, so the apex has the smaller y. The triangle reaches further up than
        // down from the centre, 1.05q against 0.8q.
        const glm::vec2 apex{c.x, c.y - 1.05f * q}, right{c.x + 1.1f * q, c.y + 0.8f * q}, left{c.x - 1.1f * q, c.y + 0.8f * q};
        stroke(hud, apex, right, s, col);
        stroke(hud, right, left, s, col);
        stroke(hud, left, apex, s, col);
        break;
    }
    }
}

void stick(HudRenderer& hud, glm::vec2 c, float size, int g, float alpha)
{
    const float R = size * 0.5f;
    hud.disk(c.x, c.y, R, rgba(kRim, 0.85f * alpha));
    hud.disk(c.x, c.y, 0.8f * R, rgba(kInk, 0.92f * alpha));
    // Glyphs 8 and 9 get a dot in the middle, which sets them apart from 10 and 11 with the same
    // letters. It is drawn before the letter so that the letter stays on top.
    if (g == 8 || g == 9)
        hud.disk(c.x, c.y, 0.3f * R, rgba(kRim, 0.45f * alpha));
    centredText(hud, c.x, c.y, 1.05f * size / 34.0f, rgba(kLabel, alpha), (g == 8 || g == 10) ? "L" : "R");
}

// Draws the whole cross dimly, then one arm brightly for 12 to 15. Glyph 16 lights no arm and
// shows the plain cross.
void dpad(HudRenderer& hud, glm::vec2 c, float size, int g, float alpha)
{
    const float R = size * 0.5f;
    hud.disk(c.x, c.y, R, rgba(kInk, 0.85f * 0.92f * alpha));
    const float L = 0.78f * R;
    const float t = 0.42f * L;
    const glm::vec4 rim = rgba(kRim, 0.55f * alpha);
    hud.rect(c.x - t / 2, c.y - L, t, 2 * L, rim);
    hud.rect(c.x - L, c.y - t / 2, 2 * L, t, rim);
    const glm::vec4 lit = rgba(kLabel, alpha);
    switch (g) {
    // An arm runs from its tip to the edge of the centre square, hence the length L - t / 2. At
    // size 100, L is 39 and t about 16.4, so the lit part is about 30.8 long.
    case 12: hud.rect(c.x - t / 2, c.y - L, t, L - t / 2, lit); break;
    case 13: hud.rect(c.x - t / 2, c.y + t / 2, t, L - t / 2, lit); break;
    case 14: hud.rect(c.x - L, c.y - t / 2, L - t / 2, t, lit); break;
    case 15: hud.rect(c.x + t / 2, c.y - t / 2, L - t / 2, t, lit); break;
    default: break;
    }
}

void key(HudRenderer& hud, float x, float y, float size, Glyph g, Input::PadStyle style, float alpha)
{
    const bool trigger = g == Glyph::LT || g == Glyph::RT;
    // Taken from glyphWidth so that the drawn key fills exactly the room that callers reserve for
    // it.
    const float w = glyphWidth(hud, g, style, size);
    const float v = (trigger ? 0.92f : 0.78f) * size;
    // Keys are lower than the icon size, so they are centred in it: at size 34 a normal key is
    // 26.52 high and starts 3.74 down.
    const float top = y + (size - v) * 0.5f;
    hud.roundedRect(x, top, w, v, (trigger ? 0.22f : 0.48f) * v, rgba(kRim, 0.9f * alpha));
    hud.roundedRect(x + 1.5f, top + 1.5f, w - 3, v - 3, (trigger ? 0.18f : 0.44f) * v, rgba(kInk, 0.92f * alpha));
    centredText(hud, x + w * 0.5f, top + v * 0.5f, size / 34.0f, rgba(kLabel, alpha), glyphLabel(g, style));
}

} // namespace

// Values outside the table give an empty label instead of reading past it.
std::string glyphLabel(Glyph g, Input::PadStyle style)
{
    const int i = static_cast<int>(g);
    if (i < 0 || i > 18)
        return {};
    return kGlyphLabels[i][styleIndex(style)];
}

float glyphWidth(const HudRenderer& hud, Glyph g, Input::PadStyle style, float size)
{
    const int i = static_cast<int>(g);
    // These ranges are the round icons in glyph: face buttons, sticks and the direction pad.
    // Changing one place without the other would make icons overlap the text beside them.
    if ((i >= 0 && i <= 3) || (i >= 8 && i <= 16))
        return size;
    const float w = textWidth(hud, glyphLabel(g, style), size / 34.0f);
    // Room for the label plus padding, but at least 1.15 times the size. At size 34, a label 40
    // wide gives 58.7, while one of 15 gets the minimum of 39.1.
    return std::max(1.15f * size, w + 0.55f * size);
}

void glyph(HudRenderer& hud, float x, float y, float size, Glyph g, Input::PadStyle style, float alpha)
{
    const int i = static_cast<int>(g);
    // Centre of a square of the given size, for the round icons. Keys may be wider, so they take x
    // and y and work out their own centre.
    const glm::vec2 c{x + size * 0.5f, y + size * 0.5f};
    if (i >= 0 && i <= 3)
        faceButton(hud, c, size, i, styleIndex(style), style, alpha);
    else if (i >= 8 && i <= 11)
        stick(hud, c, size, i, alpha);
    else if (i >= 12 && i <= 16)
        dpad(hud, c, size, i, alpha);
    else
        key(hud, x, y, size, g, style, alpha);
}

// Adds up icon, a gap of 7 and label for each prompt, with 0.8 of the size between prompts. At
// size 26, two prompts with icons of 26 and labels of 40 make 73 + 20.8 + 73 = 166.8. An empty
// list gives 0.
float promptBarWidth(const HudRenderer& hud, const std::vector<Prompt>& prompts, Input::PadStyle style, float size)
{
    float w = 0.0f;
    for (size_t i = 0; i < prompts.size(); ++i) {
        if (i > 0)
            w += 0.8f * size;
        w += glyphWidth(hud, prompts[i].glyph, style, size) + 7 + textWidth(hud, prompts[i].label, size / 26.0f);
    }
    return w;
}

float promptBar(HudRenderer& hud, float rightX, float centreY, const std::vector<Prompt>& prompts,
                Input::PadStyle style, float alpha, float size)
{
    const float W = promptBarWidth(hud, prompts, style, size);
    const float scale = size / 26.0f;
    const float top = centreY - 6 * effectiveScale(hud, scale);
    // The bar is right-aligned by starting its full width to the left of rightX. The steps in the
    // loop must therefore match promptBarWidth; the gap added after the last prompt has no effect.
    float x = rightX - W;
    for (const Prompt& p : prompts) {
        glyph(hud, x, centreY - size * 0.5f, size, p.glyph, style, alpha);
        x += glyphWidth(hud, p.glyph, style, size) + 7;
        hud.text(x + 1, top + 1, scale, {0.0f, 0.0f, 0.0f, 0.6f * alpha}, p.label);
        hud.text(x, top, scale, {0.96f, 0.96f, 0.94f, alpha}, p.label);
        x += textWidth(hud, p.label, scale) + 0.8f * size;
    }
    return W;
}

void pointer(HudRenderer& hud, glm::vec2 tip)
{
    // A larger dark shape is laid down first as an outline, so the white arrow stays visible on
    // light backgrounds. The point of the white arrow is exactly tip.
    hud.quad({tip.x - 2.5f, tip.y - 3.5f}, {tip.x - 2.5f, tip.y + 25}, {tip.x, tip.y + 25}, {tip.x + 18.5f, tip.y + 17},
             {0.0f, 0.0f, 0.0f, 0.85f});
    hud.quad(tip, {tip.x, tip.y + 22}, {tip.x + 5, tip.y + 15}, {tip.x + 15, tip.y + 16}, {1.0f, 1.0f, 1.0f, 1.0f});
}

// Display text for the layout panel in ActionMenu::render. The rows hold no binding, so they have
// to be kept in step with the real controls by hand. The list is built on the first call, and the
// returned reference stays valid afterwards.
const std::vector<MapRow>& gameplayButtonMap()
{
    static const std::vector<MapRow> rows = {
        {Glyph::LStick, "Move"},
        {Glyph::RStick, "Look"},
        {Glyph::A, "Jump / swim up"},
        {Glyph::B, "Sneak (hold)"},
        {Glyph::X, "Crafting"},
        {Glyph::Y, "Inventory"},
        {Glyph::RT, "Attack / mine"},
        {Glyph::LT, "Use / place"},
        {Glyph::LB, "Hotbar left"},
        {Glyph::RB, "Hotbar right"},
        {Glyph::LS, "Sprint"},
        {Glyph::RS, "Pick block"},
        {Glyph::DpadUp, "Camera view"},
        {Glyph::DpadDown, "Drop item"},
        {Glyph::DpadLeft, "Swap offhand"},
        {Glyph::DpadRight, "Chat"},
        {Glyph::View, "Actions (this menu)"},
        {Glyph::Menu, "Pause"},
    };
    return rows;
}

void ActionMenu::open(std::vector<Action> list)
{
    actions = std::move(list);
    // An empty list leaves the menu closed. Selection and scroll restart at the top each time, so
    // no index from a longer earlier list survives.
    open_ = !actions.empty();
    selected = 0;
    scroll = 0;
}

// Nearly fills a small view and stops growing at 980 by 560. A view of 1920 by 1080 gives x = 470
// and y = 248, the latter 12 above true centre.
ActionMenu::Rect ActionMenu::panelRect(glm::vec2 view) const
{
    const float pw = std::min(view.x - 40, 980.0f);
    const float ph = std::min(view.y - 70, 560.0f);
    return {(view.x - pw) * 0.5f, (view.y - ph) * 0.5f - 12, pw, ph};
}

// Rectangle of the i-th visible row, not the i-th action. render repeats these numbers for its own
// drawing, so a change here must be made there as well, or clicks will miss the rows on screen.
ActionMenu::Rect ActionMenu::rowRect(glm::vec2 view, int i) const
{
    const Rect p = panelRect(view);
    const float rh = std::min((p.h - 96) / kVisibleRows, 50.0f);
    return {p.x + 22, p.y + 70 + static_cast<float>(i) * rh, std::min(0.52f * p.w, 470.0f), rh - 4};
}

// Returns the id of the chosen action, or 0 when nothing was chosen, so an action with id 0 could
// not be told apart from no choice.
int ActionMenu::update(Input& input, glm::vec2 pointerPos, bool click)
{
    if (!open_)
        return 0;
    Nav nav;
    nav.up = input.keyPressed(265);
    nav.down = input.keyPressed(264);
    nav.confirm = input.padPressed(0) || input.keyPressed(257);
    nav.cancel = input.padPressed(1) || input.padPressed(6) || input.keyPressed(256);
    nav.scrollSteps = input.scrollSteps();
    // Distance the mouse moved, regardless of direction; navigate compares it with a threshold.
    nav.pointerMotion = glm::length(glm::vec2(input.mouseDelta));
    const int id = navigate(nav, pointerPos, click);
    // The press that closed the menu must not act again elsewhere this frame.
    if (!open_)
        input.consumeCurrentPresses();
    return id;
}

// Works on plain values instead of Input. The order matters: keys move the selection, the pointer
// is tested against the rows, the wheel scrolls, and then confirm or cancel is applied.
int ActionMenu::navigate(const Nav& nav, glm::vec2 pointerPos, bool click)
{
    if (!open_)
        return 0;
    const int n = static_cast<int>(actions.size());
    if ((nav.up || nav.down) && n > 0) {
        const int d = nav.up ? -1 : 1;
        // The remainder of a negative number is negative in C++, so n is added and the remainder
        // taken again. With 5 actions, moving up from 0 gives -1, then 4. The check for n > 0
        // prevents a remainder by zero.
        selected = ((selected + d) % n + n) % n;
    }
    if (selected < scroll)
        scroll = selected;
    // Scrolls just far enough to make the selection the last visible row.
    if (selected >= scroll + kVisibleRows)
        scroll = selected - (kVisibleRows - 1);

    // -1 stands for no choice, because 0 is a valid index.
    int chosen = -1;
    // The size stored by render, so the pointer is tested against the rows as they were last
    // drawn.
    const glm::vec2 view{viewWidth, viewHeight};
    for (int i = 0; i < kVisibleRows && scroll + i < n; ++i) {
        const Rect r = rowRect(view, i);
        if (pointerPos.x < r.x || pointerPos.x > r.x + r.w || pointerPos.y < r.y || pointerPos.y > r.y + r.h)
            continue;
        // A resting pointer must not take the selection back from the keys, so it needs real
        // movement. A click below counts even when the pointer is still.
        if (nav.pointerMotion > 0.5f)
            selected = scroll + i;
        if (click)
            chosen = scroll + i;
    }
    if (nav.scrollSteps != 0) {
        // The upper limit is held at 0 or more, since clamp needs its low bound not to exceed its
        // high one when the list is shorter than the window.
        scroll = std::clamp(scroll - nav.scrollSteps, 0, std::max(n - kVisibleRows, 0));
        // Pulls the selection into the visible window. Otherwise the scroll correction above would
        // undo the wheel movement on the next call.
        selected = std::min(selected, std::min(scroll + kVisibleRows - 1, n - 1));
        selected = std::max(selected, scroll);
    }
    // Runs last, so confirm takes the selection as already adjusted and wins over a click in the
    // same frame.
    if (nav.confirm)
        chosen = selected;
    if (chosen >= 0 && chosen < n) {
        open_ = false;
        return actions[static_cast<size_t>(chosen)].id;
    }
    // Reached just when nothing was chosen, so a choice beats a cancel pressed at the same time.
    if (nav.cancel)
        open_ = false;
    return 0;
}

void ActionMenu::render(HudRenderer& hud, Input::PadStyle style, float t)
{
    if (!open_)
        return;
    // Kept for navigate, which has no access to the renderer.
    viewWidth = hud.width;
    viewHeight = hud.height;
    const glm::vec2 view{viewWidth, viewHeight};
    hud.rect(0, 0, view.x, view.y, {0.0f, 0.0f, 0.0f, 0.55f});

    const Rect p = panelRect(view);
    const float px = p.x, py = p.y, pw = p.w, ph = p.h;
    hud.rect(px - 3, py - 3, pw + 6, ph + 6, {0.06f, 0.06f, 0.06f, 1.0f});
    hud.rect(px, py, pw, ph, {0.78f, 0.78f, 0.77f, 1.0f});
    hud.rect(px, py, pw, 3, {1.0f, 1.0f, 1.0f, 0.75f});
    hud.rect(px, py, 3, ph, {1.0f, 1.0f, 1.0f, 0.75f});
    hud.rect(px, py + ph - 3, pw, 3, {0.33f, 0.33f, 0.33f, 1.0f});
    hud.rect(px + pw - 3, py, 3, ph, {0.33f, 0.33f, 0.33f, 1.0f});
    const glm::vec4 ink{0.16f, 0.16f, 0.17f, 1.0f};
    hud.text(px + 24, py + 22, 1.75f, ink, "Actions");

    // Row height depends on kVisibleRows, not on the number of actions, so a short list leaves
    // part of the dark backing empty.
    const float rh = std::min((ph - 96) / kVisibleRows, 50.0f);
    const float rw = std::min(0.52f * pw, 470.0f);
    const float rowX = px + 22;
    hud.rect(px + 16, py + 64, rw + 12, kVisibleRows * rh + 10, {0.36f, 0.36f, 0.37f, 1.0f});
    const int n = static_cast<int>(actions.size());
    for (int i = 0; i < kVisibleRows && scroll + i < n; ++i) {
        const Action& a = actions[static_cast<size_t>(scroll + i)];
        const float y = py + 70 + static_cast<float>(i) * rh;
        const bool sel = scroll + i == selected;
        if (sel) {
            hud.rect(rowX, y, rw, rh - 4, {0.98f, 0.98f, 0.98f, 1.0f});
            // The green part moves between 0.82 and 0.90 for a gentle pulse. The frame is 3 thick
            // and lies in the gap of 4 between rows, so it does not cover a neighbour.
            const glm::vec4 frame{0.98f, 0.82f + 0.08f * (0.5f + 0.5f * std::sin(5 * t)), 0.25f, 1.0f};
            hud.rect(rowX - 3, y - 3, rw + 6, 3, frame);
            hud.rect(rowX - 3, y + rh - 4, rw + 6, 3, frame);
            hud.rect(rowX - 3, y, 3, rh - 4, frame);
            hud.rect(rowX + rw, y, 3, rh - 4, frame);
        } else {
            hud.rect(rowX, y, rw, rh - 4, {0.55f, 0.55f, 0.56f, 1.0f});
        }
        hud.text(rowX + 14, y + (rh - 4) / 2 - 9, 1.35f, sel ? glm::vec4(0.1f, 0.1f, 0.11f, 1.0f) : glm::vec4(0.97f, 0.97f, 0.96f, 1.0f),
                 a.label);
        if (a.showGlyph) {
            // Leaves a margin in low rows: a row height of 36 gives an icon of 22, while 50 stops
            // at 28.
            const float b = std::min(rh - 14, 28.0f);
            glyph(hud, rowX + rw - glyphWidth(hud, a.glyph, style, b) - 10, y + (rh - 4 - b) / 2, b, a.glyph, style, 1.0f);
        }
    }
    const glm::vec4 mark{0.2f, 0.2f, 0.2f, 1.0f};
    // The marks show that actions are hidden above or below the window.
    if (scroll > 0)
        hud.text(rowX + rw - 20, py + 46, 1.2f, mark, "^");
    if (scroll + kVisibleRows < n)
        hud.text(rowX + rw - 20, py + 72 + kVisibleRows * rh, 1.2f, mark, "v");

    const float cx = rowX + rw + 34;
    // Width left for the right column after the rows and the margins: 432 on a panel 980 wide.
    const float cw = px + pw - 22 - cx;
    if (selected >= 0 && selected < n && !actions[static_cast<size_t>(selected)].hint.empty())
        hud.textBox(cx, py + 24, cw, 44, 1.0f, ink, actions[static_cast<size_t>(selected)].hint, false);
    hud.text(cx, py + 72, 1.2f, ink, "Controller layout");
    const std::vector<MapRow>& map = gameplayButtonMap();
    // Rounded up so that an odd count puts the extra row in the left column. The 18 rows give k =
    // 9, and entry 11 lands in the second column, third row.
    const int k = (static_cast<int>(map.size()) + 1) / 2;
    // Fits the k rows between the heading and the prompt bar. On a panel 560 high that is 390 / 9,
    // about 43.3, which leaves the icons at their limit of 26.
    const float q = std::min((py + ph - 70 - (py + 100)) / static_cast<float>(k), 44.0f);
    const float m = std::min(q - 6, 26.0f);
    for (int j = 0; j < static_cast<int>(map.size()); ++j) {
        const float x = cx + static_cast<float>(j / k) * cw / 2;
        const float y = py + 100 + static_cast<float>(j % k) * q;
        glyph(hud, x, y, m, map[static_cast<size_t>(j)].glyph, style, 1.0f);
        hud.text(x + glyphWidth(hud, map[static_cast<size_t>(j)].glyph, style, m) + 8, y + m / 2 - 7, 0.95f,
                 {0.12f, 0.12f, 0.13f, 1.0f}, map[static_cast<size_t>(j)].action);
    }

    static const std::vector<Prompt> kPrompts = {{Glyph::A, "Select"}, {Glyph::B, "Back"}};
    const float bw = promptBarWidth(hud, kPrompts, style, 26);
    // The backing reaches 12 past the prompts on both sides, and its middle lies at py + ph - 28,
    // the centre line passed to promptBar.
    hud.roundedRect(px + pw - bw - 32, py + ph - 47, bw + 24, 38, 10, {0.0f, 0.0f, 0.0f, 0.72f});
    promptBar(hud, px + pw - 20, py + ph - 28, kPrompts, style, 1.0f, 26);
}

} // namespace tevak2::padui
