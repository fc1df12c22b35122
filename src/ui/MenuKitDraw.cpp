/*
 * Draws the menu widgets out of rectangles, disks, rounded rectangles, images and text. The
 * widgets ask for the current skin as they draw, so callers pass only geometry and progress
 * values. Shapes are layered by painting over earlier ones, which makes the order of the calls
 * part of the look. Dotted lines serve as strokes for the chevrons, pad shapes and drawn hand. The
 * hint painters share one layout: a cursor X starts at the right edge and moves left past each
 * hint, while Y marks the middle of the row.
 */
#include "ui/MenuKit.h"

#include "render/HudRenderer.h"
#include "render/Texture.h"
#include "ui/MenuKitState.h"
#include "ui/MenuKitTables.h"
#include "ui/UiDraw.h"
#include "util/Numeric.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iterator>

namespace tevak2::menukit {

using uidraw::rgba;
using uidraw::textWidth;

namespace {

float smoothstep01(float t)
{
    const float e = std::clamp(t, 0.0f, 1.0f);
    return e * e * (3.0f - 2.0f * e);
}

void dot(HudRenderer& hud, glm::vec2 c, float d, const glm::vec4& colour)
{
    hud.rect(c.x - d * 0.5f, c.y - d * 0.5f, d, d, colour);
}

// Plate colours of the rounded skins.
struct PlateColours {
    glm::vec4 rim;
    glm::vec4 face;
};

// The rim colour serves three purposes in glass(): the outline, the focus tint and the marker bar.
// Corvanel and Whitespace return from glass() before this is asked.
PlateColours plateColours()
{
    switch (skinNumber()) {
    case 1: return {{0.949f, 0.404f, 0.055f, 1.0f}, {0.94f, 0.95f, 0.94f, 1.0f}};
    case 2: return {{0.42f, 0.94f, 0.22f, 1.0f}, {0.075f, 0.115f, 0.175f, 1.0f}};
    case 3: return {mdColor(MaterialRole::Primary), mdColor(MaterialRole::SurfaceContainerHigh)};
    case 4: return {{0.55f, 0.36f, 1.0f, 1.0f}, {0.075f, 0.115f, 0.175f, 1.0f}};
    default: return {{0.42f, 0.74f, 1.0f, 1.0f}, {0.075f, 0.115f, 0.175f, 1.0f}};
    }
}

void corvanelPlate(HudRenderer& hud, float x, float y, float w, float h, float f, float a)
{
    hud.rect(x - 1, y - 1, w + 2, h + 2, {0.0f, 0.0f, 0.0f, 0.85f * a});
    // Focus warms the grey face towards yellow by raising red and green and lowering blue: at f =
    // 0.5 they are 0.46 and 0.36.
    const float rg = 0.42f * (1.0f - f) + 0.5f * f;
    const float b = 0.42f * (1.0f - f) + 0.3f * f;
    hud.rect(x, y, w, h, {rg, rg, b, 0.96f * a});
    // Light on the top and left, dark on the bottom and right, makes the plate look raised. These
    // edges lie over the face, so they must come after it.
    hud.rect(x, y, w, 2, {1.0f, 1.0f, 1.0f, 0.45f * a});
    hud.rect(x, y, 2, h, {1.0f, 1.0f, 1.0f, 0.3f * a});
    hud.rect(x, y + h - 2, w, 2, {0.08f, 0.08f, 0.08f, 0.85f * a});
    hud.rect(x + w - 2, y, 2, h, {0.08f, 0.08f, 0.08f, 0.65f * a});
    if (f > 0.02f)
        hud.rect(x - 1, y - 1, w + 2, 1, {1.0f, 1.0f, 1.0f, f * a});
}

// Seconds since the first focus hand of the Whitespace plates was drawn.
float handClock()
{
    // The start is taken on the first call, so the value begins near 0. glass() has no time
    // parameter and uses this for the hand; the steady clock does not jump when the system time is
    // changed.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
}

const char* padLetter(Pad p)
{
    switch (static_cast<int>(p)) {
    case 0: return "A";
    case 1: return "B";
    case 2: return "Y";
    default: return "X";
    }
}

const char* padKey(Pad p)
{
    switch (static_cast<int>(p)) {
    case 0: return "ENTER";
    case 1: return "ESC";
    case 2: return "TAB";
    default: return "SHIFT";
    }
}

// Text centred on cx with its top at y.
void centredText(HudRenderer& hud, float cx, float y, float scale, const glm::vec4& colour, const std::string& s)
{
    hud.text(cx - textWidth(hud, s, scale) * 0.5f, y, scale, colour, s);
}

void padShape(HudRenderer& hud, Pad p, float x, float y)
{
    // Kinds 0, 1 and 2 are a cross, a circle and a triangle; the rest is a square.
    switch (static_cast<int>(p)) {
    case 0: {
        const glm::vec4 c{0.55f, 0.78f, 1.0f, 0.95f};
        dottedLine(hud, {x - 4.4f, y - 4.4f}, {x + 4.4f, y + 4.4f}, 2.3f, c);
        dottedLine(hud, {x - 4.4f, y + 4.4f}, {x + 4.4f, y - 4.4f}, 2.3f, c);
        break;
    }
    case 1: {
        const glm::vec4 c{1.0f, 0.42f, 0.36f, 0.95f};
        for (int i = 0; i <= 23; ++i) {
            // Dividing by 23 puts the last dot back on the first, which closes the ring.
            const float a = kTwoPi * static_cast<float>(i) / 23.0f;
            dot(hud, {x + 4.6f * std::cos(a), y + 4.6f * std::sin(a)}, 2.2f, c);
        }
        break;
    }
    case 2: {
        const glm::vec4 c{0.38f, 0.9f, 0.55f, 0.95f};
        const glm::vec2 l{x - 4.6f, y + 3.8f}, r{x + 4.6f, y + 3.8f}, apex{x, y - 4.6f};
        dottedLine(hud, l, r, 2.0f, c);
        dottedLine(hud, l, apex, 2.0f, c);
        dottedLine(hud, r, apex, 2.0f, c);
        break;
    }
    default: {
        const glm::vec4 c{1.0f, 0.55f, 0.85f, 0.95f};
        const glm::vec2 tl{x - 4, y - 4}, tr{x + 4, y - 4}, br{x + 4, y + 4}, bl{x - 4, y + 4};
        dottedLine(hud, tl, tr, 2.0f, c);
        dottedLine(hud, tr, br, 2.0f, c);
        dottedLine(hud, br, bl, 2.0f, c);
        dottedLine(hud, bl, tl, 2.0f, c);
        break;
    }
    }
}

using Hint = std::pair<Pad, const char*>;

void orbitalPrompts(HudRenderer& hud, std::initializer_list<Hint> hints, float X, float Y)
{
    const glm::vec4 text = kPal[1][kSlotText];
    // Walks the list backwards because the layout starts at the right edge, so the last hint ends
    // up rightmost.
    for (auto it = std::rbegin(hints); it != std::rend(hints); ++it) {
        // A std::string must not be built from a null pointer, so a null label is turned into an
        // empty one.
        const std::string label = it->second != nullptr ? it->second : "";
        const float m = textWidth(hud, label, 0.98f);
        hud.text(X - m, Y - 6, 0.98f, text, label);
        // X goes from the label's right edge to the centre of the button. With X = 1000 and a
        // label 60 wide, the text starts at 940, the disk sits at 924 and the next label ends at
        // 894.
        X = X - m - 16;
        hud.disk(X, Y, 12.5f, {1.0f, 1.0f, 1.0f, 0.92f});
        hud.disk(X, Y, 10.5f, {0.949f, 0.404f, 0.055f, 1.0f});
        centredText(hud, X, Y - 5, 0.98f, {1.0f, 1.0f, 1.0f, 1.0f}, padLetter(it->first));
        X -= 30;
    }
}

void tonalPrompts(HudRenderer& hud, std::initializer_list<Hint> hints, float X, float Y)
{
    for (auto it = std::rbegin(hints); it != std::rend(hints); ++it) {
        const std::string label = it->second != nullptr ? it->second : "";
        const float m = textWidth(hud, label, 0.98f);
        // The 48 units around the label are 38 on the left, which hold the button disk, and 10 on
        // the right. A label 60 wide gets a pill of 108.
        X -= m + 48;
        // A radius of half the 36-unit height gives fully round ends.
        hud.roundedRect(X, Y - 18, m + 48, 36, 18, mdColor(MaterialRole::SurfaceContainerHigh));
        hud.disk(X + 18, Y, 12, mdColor(MaterialRole::PrimaryContainer));
        centredText(hud, X + 18, Y - 4.5f, 0.9f, mdColor(MaterialRole::OnPrimaryContainer), padLetter(it->first));
        hud.text(X + 38, Y - 5, 0.98f, mdColor(MaterialRole::OnSurface), label);
        X -= 8;
    }
}

// Shows the labels alone, 22 units apart, without reading which button belongs to them.
void corvanelPrompts(HudRenderer& hud, std::initializer_list<Hint> hints, float X, float Y)
{
    for (auto it = std::rbegin(hints); it != std::rend(hints); ++it) {
        const std::string label = it->second != nullptr ? it->second : "";
        const float m = textWidth(hud, label, 1.0f);
        hud.text(X - m, Y - 6, 1.0f, {1.0f, 1.0f, 1.0f, 0.92f}, label);
        X -= m + 22;
    }
}

void whitespacePrompts(HudRenderer& hud, std::initializer_list<Hint> hints, float X, float Y)
{
    const glm::vec4 text = kPal[5][kSlotText];
    for (auto it = std::rbegin(hints); it != std::rend(hints); ++it) {
        const std::string label = it->second != nullptr ? it->second : "";
        const std::string key = padKey(it->first);
        const float m = textWidth(hud, label, 1.0f);
        hud.text(X - m, Y - 7, 1.0f, text, label);
        // Leaves 9 units on both sides of the key name, matching the X + 9 where it is drawn;
        // change the two together.
        const float S = textWidth(hud, key, 0.8f) + 18;
        X = X - m - S - 10;
        tevakWindow(hud, X, Y - 15, S, 30, 1.0f, 1.0f);
        hud.text(X + 9, Y - 6, 0.8f, text, key);
        X -= 26;
    }
}

// With the keyboard in use: each hint's key in a thin box, in the skin's text colour.
void keyPrompts(HudRenderer& hud, std::initializer_list<Hint> hints, float X, float Y)
{
    const glm::vec4 text = rgba(colText(), 0.92f);
    const glm::vec4 edge = rgba(colMuted(), 0.8f);
    for (auto it = std::rbegin(hints); it != std::rend(hints); ++it) {
        const std::string label = it->second != nullptr ? it->second : "";
        const std::string key = padKey(it->first);
        const float m = textWidth(hud, label, 1.0f);
        hud.text(X - m, Y - 6, 1.0f, text, label);
        const float S = textWidth(hud, key, 0.8f) + 16;
        X = X - m - S - 10;
        // Four thin bars form an open box from Y - 13 to Y + 13, leaving the background visible
        // behind the key name.
        hud.rect(X, Y - 13, S, 1.5f, edge);
        hud.rect(X, Y + 11.5f, S, 1.5f, edge);
        hud.rect(X, Y - 13, 1.5f, 26, edge);
        hud.rect(X + S - 1.5f, Y - 13, 1.5f, 26, edge);
        hud.text(X + 8, Y - 5, 0.8f, text, key);
        X -= 24;
    }
}

void shapePrompts(HudRenderer& hud, std::initializer_list<Hint> hints, float X, float Y)
{
    // Repeats the skin-to-row mapping of the palette for the skins that get here: Portalverse row
    // 2, CubeBoot row 3, otherwise row 0.
    const int row = skinNumber() == 2 ? 2 : skinNumber() == 4 ? 3 : 0;
    const glm::vec4 text = rgba(kPal[row][kSlotText], 0.92f);
    const glm::vec4 muted = colMuted();
    const glm::vec4 ring = rgba(muted, 0.55f * muted.a);
    for (auto it = std::rbegin(hints); it != std::rend(hints); ++it) {
        const std::string label = it->second != nullptr ? it->second : "";
        const float m = textWidth(hud, label, 1.05f);
        hud.text(X - m, Y - 5, 1.05f, text, label);
        X = X - m - 18;
        // An opaque disk in the screen's base colour hides the backdrop, so the shape reads
        // clearly; ring and shape must follow it.
        hud.disk(X, Y, 11, colSurface());
        for (int i = 0; i <= 65; ++i) {
            const float a = kTwoPi * static_cast<float>(i) / 65.0f;
            dot(hud, {X + 10.4f * std::cos(a), Y + 10.4f * std::sin(a)}, 1.8f, ring);
        }
        padShape(hud, it->first, X, Y);
        X -= 34;
    }
}

} // namespace

void dottedLine(HudRenderer& hud, glm::vec2 p, glm::vec2 q, float d, const glm::vec4& colour)
{
    // Dots sit half a dot apart so that they merge into a solid stroke, but at least one unit
    // apart to limit their number.
    const float step = std::max(d * 0.5f, 1.0f);
    int n = static_cast<int>(std::floor(glm::length(q - p) / step));
    if (n < 2)
        n = 1;
    for (int i = 0; i <= n; ++i)
        dot(hud, p + (q - p) * (static_cast<float>(i) / static_cast<float>(n)), d, colour);
}

void dottedArc(HudRenderer& hud, float cx, float cy, float radius, float d, float a0, float span,
               const glm::vec4& colour)
{
    // Arc length divided by the dot spacing. Radius 20 over half a turn with d = 2 gives 62.8 /
    // 1.1, so n = 57; short arcs still get 7 dots.
    int n = static_cast<int>(std::floor(std::max(radius, 1.0f) * span / std::max(0.55f * d, 1.0f)));
    if (n < 7)
        n = 6;
    for (int i = 0; i <= n; ++i) {
        const float a = a0 + span * static_cast<float>(i) / static_cast<float>(n);
        dot(hud, {cx + radius * std::cos(a), cy + radius * std::sin(a)}, d, colour);
    }
}

void roundRect(HudRenderer& hud, float x, float y, float w, float h, float radius, const glm::vec4& colour)
{
    hud.roundedRect(x, y, w, h, radius, colour);
}

void glass(HudRenderer& hud, float x, float y, float w, float h, float focus, float alpha)
{
    const float f = std::clamp(focus, 0.0f, 1.0f);
    const int s = skinNumber();
    if (s == 5) {
        corvanelPlate(hud, x, y, w, h, f, alpha);
        return;
    }
    if (s == 6) {
        tevakWindow(hud, x, y, w, h, alpha, 0.94f);
        // Only row-sized plates that start right of 40 get the hand, so large windows stay without
        // one. It fades in over f from 0.5 to 0.75: f = 0.6 gives 0.4 of alpha.
        if (x > 40 && h <= 72 && f > 0.5f)
            hand(hud, x - 2, y + h * 0.5f, handClock(), std::min((f - 0.5f) * 4.0f, 1.0f) * alpha);
        return;
    }
    // Corners grow with the shorter side up to a limit: 40 units give 12, and from about 47 on it
    // stays at 14.
    const float r = std::min(0.3f * std::min(w, h), 14.0f);
    const PlateColours pc = plateColours();
    hud.roundedRect(x + 2, y + 4, w, h, r, {0.0f, 0.0f, 0.0f, 0.18f * alpha});
    // The rim is one unit larger all round and the face then covers its middle, leaving a thin
    // outline. Its strength rises from 0.18 to 0.78 with focus.
    hud.roundedRect(x - 1, y - 1, w + 2, h + 2, r + 1, rgba(pc.rim, (0.18f + 0.6f * f) * alpha));
    hud.roundedRect(x, y, w, h, r, rgba(pc.face, 0.96f * alpha));
    if (f > 0.02f) {
        hud.roundedRect(x, y, w, h, r, rgba(pc.rim, 0.1f * f * alpha));
        hud.roundedRect(x + 5, y + h / 4, 3, h / 2, 1.5f, rgba(pc.rim, f * alpha));
    }
}

void glow(HudRenderer& hud, float cx, float cy, float r, const glm::vec4& colour, float strength, float time)
{
    if (skinNumber() == 3)
        return;
    // The pulse moves between 0.64 and 1 times strength, about once every two seconds.
    const float a = (0.82f + 0.18f * std::sin(3.1f * time)) * strength;
    if (a <= 0.01f)
        return;
    // The three disks are stacked, so their alphas add up and the light is strongest near the
    // centre.
    hud.disk(cx, cy, 2.05f * r, rgba(colour, 0.045f * a));
    hud.disk(cx, cy, 1.55f * r, rgba(colour, 0.08f * a));
    hud.disk(cx, cy, 1.15f * r, rgba(colour, 0.12f * a));
}

void knob(HudRenderer& hud, float cx, float cy, float r, const glm::vec4& colour)
{
    if (skinNumber() == 3) {
        hud.roundedRect(cx - 3, cy - 1.55f * r, 6, 3.1f * r, 3, colour);
        return;
    }
    hud.disk(cx, cy, 1.45f * r, rgba(colour, 0.16f * colour.a));
    hud.disk(cx, cy, r, colour);
    // A small highlight up and to the left makes the disk look like a ball; it follows the knob's
    // own alpha.
    hud.disk(cx - 0.18f * r, cy - 0.24f * r, 0.42f * r, {1.0f, 1.0f, 1.0f, 0.55f * colour.a});
}

void chevron(HudRenderer& hud, float cx, float cy, float size, int direction, const glm::vec4& colour)
{
    const float s = direction >= 0 ? 1.0f : -1.0f;
    // The factor s mirrors all x offsets. At size 10 pointing right, the tip lies 4.2 right of cx
    // and the arms start 3.8 left of it, 8.2 above and below.
    const glm::vec2 tip{cx + 0.42f * size * s, cy};
    const glm::vec2 a{cx - 0.38f * size * s, cy - 0.82f * size};
    const glm::vec2 b{cx - 0.38f * size * s, cy + 0.82f * size};
    const float d = 0.42f * size;
    dottedLine(hud, a, tip, d, colour);
    dottedLine(hud, tip, b, d, colour);
}

void clock(HudRenderer& hud, float rightX, float y, float scale, const glm::vec4& colour)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // time() reports failure as -1, and localtime_r fills the caller's own struct instead of
    // shared storage.
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr)
        return;
    char buf[48];
    // Day comes before month; tm_mon counts from 0, hence the + 1.
    std::snprintf(buf, sizeof buf, "%d/%d  %02d:%02d", local.tm_mday, local.tm_mon + 1, local.tm_hour, local.tm_min);
    glm::vec4 c = colour;
    // Orbital and Tonal 3 replace the caller's colour with their own but keep its alpha, so fades
    // still work.
    if (skinNumber() == 1)
        c = {0.129f, 0.169f, 0.239f, colour.a};
    else if (skinNumber() == 3)
        c = mdColor(MaterialRole::OnSurfaceVariant, colour.a);
    const std::string text = buf;
    hud.text(rightX - textWidth(hud, text, scale), y, scale, c, text);
}

void header(HudRenderer& hud, float x, float y, float ruleWidth, const std::string& breadcrumb,
            const std::string& title, float time, float t)
{
    const int s = skinNumber();
    const bool tonal = s == 3;
    const float e = smoothstep01(t);
    // The texts slide in from 34 units to the left, while the rule stays at x and grows in width.
    // At t = 0.5 the texts are 17 units short of their place.
    const float xs = x - 34.0f * (1.0f - e);
    const glm::vec4 muted = colMuted();
    hud.text(xs, y, tonal ? 0.9f : 0.92f, rgba(muted, 0.95f * e * (tonal ? 1.0f : muted.a)), breadcrumb);
    hud.text(xs, y + 20, tonal ? 2.3f : 2.15f, rgba(colTitle(), e), title);

    const float w = std::max(ruleWidth, 0.0f) * e;
    bool sweep = false;
    switch (s) {
    case 1:
        hud.rect(x, y + 52, w, 2, {0.949f, 0.404f, 0.055f, 0.4f * e});
        sweep = true;
        break;
    case 3: hud.rect(x, y + 56, w, 1, mdColor(MaterialRole::OutlineVariant, 0.72f * e)); break;
    case 5: hud.rect(x, y + 52, w, 2, {0.7f, 0.7f, 0.7f, 0.55f * e}); break;
    case 6:
        hud.rect(x, y + 52, w, 3, {1.0f, 1.0f, 1.0f, 0.9f * e});
        hud.rect(x, y + 57, w, 1.5f, {1.0f, 1.0f, 1.0f, 0.9f * e});
        break;
    default:
        hud.rect(x, y + 52, w, 1, rgba(colAccent(), 0.25f * e));
        sweep = true;
        break;
    }
    // The highlight runs along the rule at 120 units per second. Its length is cut at the end so
    // it does not stick out: with w = 300 and o = 280 only 20 units remain. The width test also
    // keeps the fmod divisor above zero.
    if (sweep && w > 60) {
        const float o = std::fmod(120.0f * time, w);
        const float len = std::min(w - o, 46.0f);
        const glm::vec4 c = s == 1 ? glm::vec4(1.0f, 0.61f, 0.24f, 0.75f * e) : rgba(colBright(), 0.35f * e);
        hud.rect(x + o, y + 52, len, 2, c);
    }
}

void prompts(HudRenderer& hud, std::initializer_list<std::pair<Pad, const char*>> hints, float)
{
    const float X = hud.width - 36;
    const float Y = hud.height - 36;
    // The Whitespace skin names its keys anyway.
    if (!padPrompts() && skinNumber() != 6) {
        keyPrompts(hud, hints, X, Y);
        return;
    }
    switch (skinNumber()) {
    case 1: orbitalPrompts(hud, hints, X, Y); break;
    case 3: tonalPrompts(hud, hints, X, Y); break;
    case 5: corvanelPrompts(hud, hints, X, Y); break;
    case 6: whitespacePrompts(hud, hints, X, Y); break;
    default: shapePrompts(hud, hints, X, Y); break;
    }
}

void tevakWindow(HudRenderer& hud, float x, float y, float w, float h, float alpha, float fillAlpha)
{
    hud.rect(x, y, w, h, {0.0f, 0.0f, 0.0f, alpha * fillAlpha});
    const glm::vec4 white{1.0f, 1.0f, 1.0f, alpha};
    hud.rect(x, y, w, 3, white);
    hud.rect(x, y + h - 3, w, 3, white);
    // The side bars start below the top bar and stop above the bottom one, so corners are not
    // painted twice and do not look brighter at partial alpha. The inner frame does the same and
    // needs w and h above 13.
    hud.rect(x, y + 3, 3, h - 6, white);
    hud.rect(x + w - 3, y + 3, 3, h - 6, white);
    hud.rect(x + 5, y + 5, w - 10, 1.5f, white);
    hud.rect(x + 5, y + h - 6.5f, w - 10, 1.5f, white);
    hud.rect(x + 5, y + 6.5f, 1.5f, h - 13, white);
    hud.rect(x + w - 6.5f, y + 6.5f, 1.5f, h - 13, white);
}

void hand(HudRenderer& hud, float tipX, float cy, float time, float alpha)
{
    // The bob goes from 0 to 3 units and only shifts the hand to the right.
    const float bob = reducedMotion() ? 0.0f : 3.0f * (0.5f + 0.5f * std::sin(9.0f * time));
    if (const Texture* t = availableTexture(KitTexture::Hand)) {
        // The picture's right edge is at tipX - 6 plus the bob, so it stays at least 3 units clear
        // of tipX.
        hud.image(tipX - 52.4f + bob, cy - 12, 46.4f, 24, *t, {1.0f, 1.0f, 1.0f, alpha});
        return;
    }
    const glm::vec4 c{0.86f, 0.12f, 0.12f, alpha};
    const glm::vec2 p{tipX - 8 + bob, cy};
    dottedLine(hud, {p.x - 22, cy}, p, 6.0f, c);
    dottedLine(hud, {p.x - 9, cy - 7}, p, 4.0f, c);
    dottedLine(hud, {p.x - 9, cy + 7}, p, 4.0f, c);
}

void corvanelTile(HudRenderer& hud, CorvanelTile tile, float x, float y, float size, const glm::vec4& colour,
                  glm::vec2 uv0, glm::vec2 uv1)
{
    const bool dirt = tile == CorvanelTile::Dirt;
    if (const Texture* t = availableTexture(dirt ? KitTexture::Dirt : KitTexture::Stone)) {
        hud.imageSub(x, y, size, size, *t, uv0, uv1, colour);
        return;
    }
    const glm::vec3 k = dirt ? glm::vec3(0.5f, 0.36f, 0.25f) : glm::vec3(0.48f, 0.48f, 0.48f);
    // The flat colour is multiplied by the caller's tint, so darkened tiles stay dark without a
    // texture; uv0 and uv1 have no effect here.
    hud.rect(x, y, size, size, {colour.r * k.r, colour.g * k.g, colour.b * k.b, colour.a});
}

bool dreamscape(HudRenderer& hud, float time, float alpha, int variant)
{
    const Texture* t = availableTexture(KitTexture::Dreamscape);
    if (t == nullptr)
        return false;
    // z is the share of the picture shown on both axes, so odd variants are zoomed in further than
    // even ones.
    const float z = (variant % 2 != 0) ? 0.78f : 0.92f;
    const float d = reducedMotion() ? 0.04f : 0.04f + 0.015f * std::sin(0.075f * time);
    // Negative variants pan like their positive twins.
    const int v3 = ((variant % 3) + 3) % 3;
    const int v2 = ((variant % 2) + 2) % 2;
    // The limit 1 - z keeps the window inside the picture. Variant 2 asks for about 0.12 but is
    // held at 0.08, so its right edge is exactly 1.0; variant 5 may go up to 0.22 and keeps its
    // 0.12.
    const float a = std::clamp(d + 0.04f * static_cast<float>(v3), 0.0f, 1.0f - z);
    const float b = std::clamp(0.03f + 0.05f * static_cast<float>(v2), 0.0f, 1.0f - z);
    hud.imageSub(0, 0, hud.width, hud.height, *t, {a, b}, {a + z, b + z}, {1.0f, 1.0f, 1.0f, alpha});
    return true;
}

} // namespace tevak2::menukit
