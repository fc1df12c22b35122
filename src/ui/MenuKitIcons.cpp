/*
 * Draws each menu icon from plain rectangles, disks, ellipses and dotted strokes sent straight to
 * the HUD renderer. icon() is the entry point: it binds renderer, centre, radius and colour into a
 * Pen and picks a drawing routine by the icon's number. The routines work in units of the radius,
 * with +y pointing down, and Pen converts to HUD units on each call. Nothing is kept between
 * calls, so animation comes purely from the time argument. Order matters inside a routine: later
 * shapes cover earlier ones, and cut() colours paint over a fill instead of removing it.
 */
#include "ui/MenuKit.h"

#include "render/HudRenderer.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace tevak2::menukit {

namespace {

constexpr float kDeg = kTwoPi / 360.0f;

// Direction in which a taper's tip points. Right and Down run toward larger coordinates, Left and
// Up toward smaller ones.
enum class Axis { Right, Left, Up, Down };

// Icon geometry in units of r from the centre; every call scales into HUD units.
struct Pen {
    // Borrowed, so a Pen must not outlive the renderer. The const helpers still draw through it.
    HudRenderer& hud;
    float cx;
    float cy;
    // Must be above zero: layers() and shield() divide by it. icon() checks this before it builds
    // a Pen.
    float r;
    glm::vec4 c;

    glm::vec2 at(float x, float y) const { return {cx + x * r, cy + y * r}; }
    glm::vec4 fade(float f) const { return mul(c, f); }
    // Punched details: a dark navy that reads as a hole on every backdrop.
    glm::vec4 cut() const { return {0.02f, 0.06f, 0.17f, std::min(0.92f * c.a, 1.0f)}; }

    void rect(float x, float y, float w, float h, const glm::vec4& col) const
    {
        hud.rect(cx + x * r, cy + y * r, w * r, h * r, col);
    }
    void square(float x, float y, float size, const glm::vec4& col) const
    {
        rect(x - size * 0.5f, y - size * 0.5f, size, size, col);
    }
    void disc(float x, float y, float radius, const glm::vec4& col) const
    {
        hud.disk(cx + x * r, cy + y * r, radius * r, col);
    }
    void oval(float x, float y, float rx, float ry, const glm::vec4& col) const
    {
        hud.ellipse(cx + x * r, cy + y * r, rx * r, ry * r, col);
    }
    void line(float x0, float y0, float x1, float y1, float d, const glm::vec4& col) const
    {
        dottedLine(hud, at(x0, y0), at(x1, y1), d * r, col);
    }
    void arc(float x, float y, float radius, float d, float a0Deg, float spanDeg, const glm::vec4& col) const
    {
        dottedArc(hud, cx + x * r, cy + y * r, radius * r, d * r, a0Deg * kDeg, spanDeg * kDeg, col);
    }
    void ring(float x, float y, float radius, float d, const glm::vec4& col) const
    {
        arc(x, y, radius, d, 0.0f, 360.0f, col);
    }
    // An ellipse outlined in square dots, spaced like a dotted arc of its larger radius.
    void dottedOval(float x, float y, float rx, float ry, float d, const glm::vec4& col) const
    {
        const float big = std::max(std::max(rx, ry) * r, 1.0f);
        // The dot count comes from the larger radius, so dots never sit wider apart than on that
        // circle. With r = 20, radii 0.405 and 0.9 and d = 0.11, big is 18 and the step 1.21,
        // giving floor(113.1 / 1.21) = 93. The floor of 1 on the step caps the count for tiny
        // icons.
        int n = static_cast<int>(std::floor(big * kTwoPi / std::max(0.55f * d * r, 1.0f)));
        if (n < 7)
            n = 6;
        const float s = d * r;
        for (int i = 0; i <= n; ++i) {
            const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(n);
            const glm::vec2 p = at(x + rx * std::cos(a), y + ry * std::sin(a));
            hud.rect(p.x - s * 0.5f, p.y - s * 0.5f, s, s, col);
        }
    }
    // Bars narrowing from a wide base 0.72 L behind the reference point to a tip L
    // ahead of it; cross is the coordinate across the axis, ref the one along it.
    void taper(Axis axis, float cross, float ref, float length, const glm::vec4& col) const
    {
        const float L = length * r;
        const int n = std::max(6, static_cast<int>(std::floor(L / 1.4f)));
        const float dir = (axis == Axis::Right || axis == Axis::Down) ? 1.0f : -1.0f;
        const bool horizontal = axis == Axis::Right || axis == Axis::Left;
        // The strips share a span of 1.72 L, and the extra 0.6 HUD units make neighbours overlap
        // so no seam shows. For r = 20 and length 0.46, L is 9.2 and n is 6, so the pitch is 2.64
        // and each strip is 3.24 thick.
        const float thick = 1.72f * L / static_cast<float>(n) + 0.6f;
        const float refPx = horizontal ? cx + ref * r : cy + ref * r;
        const float crossPx = horizontal ? cy + cross * r : cx + cross * r;
        for (int k = 0; k < n; ++k) {
            // t is the middle of strip k, so it stays strictly between 0 and 1 and even the last
            // strip keeps some width. Position runs from -0.72 L at t = 0 to +L at t = 1, while
            // the half-width shrinks from 0.92 L to nothing.
            const float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
            const float along = refPx + dir * (-0.72f * L * (1.0f - t) + L * t);
            const float half = 0.92f * L * (1.0f - t);
            if (horizontal)
                hud.rect(along - thick * 0.5f, crossPx - half, thick, 2.0f * half, col);
            else
                hud.rect(crossPx - half, along - thick * 0.5f, 2.0f * half, thick, col);
        }
    }
    // A four-pointed star: the arm profile across 2 x extent, once each way.
    void star(float x, float y, float extent, float width, const glm::vec4& col) const
    {
        const float e = extent * r;
        const float w = width * r;
        const int n = std::max(8, static_cast<int>(std::floor(e / 1.2f)));
        const float thick = 2.0f * e / static_cast<float>(n) + 0.6f;
        const glm::vec2 c0 = at(x, y);
        for (int k = 0; k < n; ++k) {
            // u is the strip's midpoint on a scale from -1 to 1. Because |u| stays below 1, pow()
            // gets a positive base. The exponent 1.7 pulls the arms in to concave points: at u =
            // 0.5 the half-width is already down to about 0.31 w, where a straight edge would give
            // 0.5 w.
            const float u = (static_cast<float>(k) + 0.5f) * 2.0f / static_cast<float>(n) - 1.0f;
            const float half = w * std::pow(1.0f - std::fabs(u), 1.7f);
            hud.rect(c0.x + u * e - thick * 0.5f, c0.y - half, thick, 2.0f * half, col);
            hud.rect(c0.x - half, c0.y + u * e - thick * 0.5f, 2.0f * half, thick, col);
        }
    }
    // Horizontal bar of half-width hw centred on x = 0 with its top at y.
    void bar(float y, float hw, float h, const glm::vec4& col) const { rect(-hw, y, 2.0f * hw, h, col); }
};

// The two end disks round off the body rectangle. Both bars of the cross are centred on (-0.5,
// -0.015), and the four squares sit 0.19 from (0.55, -0.02); move either group as a whole to keep
// it symmetric.
void gamepad(const Pen& p)
{
    p.rect(-0.62f, -0.36f, 1.24f, 0.84f, p.c);
    p.disc(-0.62f, 0.1f, 0.46f, p.c);
    p.disc(0.62f, 0.1f, 0.46f, p.c);
    p.rect(-0.72f, -0.1f, 0.44f, 0.17f, p.cut());
    p.rect(-0.585f, -0.235f, 0.17f, 0.44f, p.cut());
    p.square(0.36f, -0.02f, 0.16f, p.cut());
    p.square(0.74f, -0.02f, 0.16f, p.cut());
    p.square(0.55f, -0.21f, 0.16f, p.cut());
    p.square(0.55f, 0.17f, 0.16f, p.cut());
}

void globe(const Pen& p)
{
    p.ring(0, 0, 0.9f, 0.15f, p.c);
    p.dottedOval(0, 0, 0.405f, 0.9f, 0.11f, p.fade(0.85f));
    p.line(-0.86f, 0, 0.86f, 0, 0.11f, p.fade(0.85f));
    p.line(-0.7f, -0.46f, 0.7f, -0.46f, 0.09f, p.fade(0.6f));
    p.line(-0.7f, 0.46f, 0.7f, 0.46f, 0.09f, p.fade(0.6f));
}

void gear(const Pen& p)
{
    for (int k = 0; k < 8; ++k) {
        // The half-step offset of 22.5 degrees puts teeth either side of the axes instead of on
        // them. The squares themselves are not rotated.
        const float a = (22.5f + 45.0f * static_cast<float>(k)) * kDeg;
        p.square(0.76f * std::cos(a), 0.76f * std::sin(a), 0.34f, p.c);
    }
    p.ring(0, 0, 0.58f, 0.34f, p.c);
    p.disc(0, 0, 0.24f, p.cut());
}

void power(const Pen& p)
{
    // The arc runs from -52 to 232 degrees, which leaves a 76 degree gap centred on -90, straight
    // up, where the upright bar goes.
    p.arc(0, 0.06f, 0.74f, 0.17f, -52.0f, 284.0f, p.c);
    p.rect(-0.085f, -0.95f, 0.17f, 0.8f, p.c);
}

void play(const Pen& p)
{
    p.ring(0, 0, 0.92f, 0.15f, p.c);
    p.taper(Axis::Right, 0, 0.1f, 0.46f, p.c);
}

void newWorld(const Pen& p)
{
    p.disc(0, 0, 0.52f, p.c);
    p.dottedOval(0, 0, 0.94f, 0.3f, 0.12f, p.fade(0.85f));
    // Both bars of the plus share the centre (0.68, -0.73), so a change to one needs the matching
    // change to the other.
    p.rect(0.42f, -0.8f, 0.52f, 0.14f, p.c);
    p.rect(0.61f, -0.99f, 0.14f, 0.52f, p.c);
}

void stopwatch(const Pen& p)
{
    p.ring(0, 0.1f, 0.7f, 0.16f, p.c);
    p.rect(-0.16f, -0.92f, 0.32f, 0.18f, p.c);
    p.rect(-0.07f, -0.78f, 0.14f, 0.22f, p.c);
    p.line(0, 0.1f, 0.3f, -0.18f, 0.13f, p.c);
    p.line(0, 0.1f, -0.16f, 0.32f, 0.11f, p.fade(0.8f));
    p.square(0, 0.1f, 0.14f, p.c);
}

void people(const Pen& p)
{
    // person() takes HUD units, so the Pen's centre and radius are applied by hand here. The faded
    // figure goes first so that the full-colour one stands in front of it.
    person(p.hud, p.cx - 0.36f * p.r, p.cy - 0.02f * p.r, 0.8f * p.r, p.fade(0.55f));
    person(p.hud, p.cx + 0.28f * p.r, p.cy + 0.08f * p.r, 0.9f * p.r, p.c);
}

void save(const Pen& p)
{
    p.rect(-0.78f, 0.42f, 1.56f, 0.16f, p.c);
    p.rect(-0.78f, 0.06f, 0.16f, 0.44f, p.c);
    p.rect(0.62f, 0.06f, 0.16f, 0.44f, p.c);
    p.rect(-0.11f, -0.86f, 0.22f, 0.62f, p.c);
    // The arrowhead spans y from about -0.28 to 0.34: its base overlaps the shaft, which ends at
    // -0.24, and its tip stops short of the tray at 0.42.
    p.taper(Axis::Down, 0, -0.02f, 0.36f, p.c);
}

void hostRelay(const Pen& p, float time)
{
    p.line(0, -0.1f, 0, 0.92f, 0.15f, p.c);
    p.line(0, 0.92f, -0.42f, 0.95f, 0.12f, p.fade(0.7f));
    p.line(0, 0.92f, 0.42f, 0.95f, 0.12f, p.fade(0.7f));
    p.square(0, -0.26f, 0.2f, p.c);
    // Swings between 0.4 and 1.0, one cycle per 2 pi / 3.4, or about 1.85 units of time. The outer
    // arc gets the smaller factor, so it stays fainter than the inner one throughout.
    const float pulse = 0.7f + 0.3f * std::sin(3.4f * time);
    p.arc(0, -0.26f, 0.46f, 0.11f, -150.0f, 120.0f, p.fade(pulse * 0.85f));
    p.arc(0, -0.26f, 0.78f, 0.11f, -150.0f, 120.0f, p.fade(pulse * 0.6f));
}

void hostDirect(const Pen& p)
{
    p.rect(-0.98f, 0.28f, 0.56f, 0.56f, p.c);
    p.rect(0.42f, -0.84f, 0.56f, 0.56f, p.c);
    p.square(-0.7f, 0.56f, 0.2f, p.cut());
    p.square(0.7f, -0.56f, 0.2f, p.cut());
    p.line(-0.48f, 0.34f, 0.48f, -0.34f, 0.13f, p.c);
}

// The centres are 0.72 apart and the radii add up to 0.92, so the two rings cross like chain
// links.
void client(const Pen& p)
{
    p.ring(-0.36f, 0, 0.46f, 0.15f, p.c);
    p.ring(0.36f, 0, 0.46f, 0.15f, p.c);
}

void burst(const Pen& p)
{
    p.disc(0, 0, 0.36f, p.c);
    for (int k = 0; k < 8; ++k) {
        const float a = 45.0f * static_cast<float>(k) * kDeg;
        const float c = std::cos(a), s = std::sin(a);
        p.line(0.55f * c, 0.55f * s, 0.92f * c, 0.92f * s, 0.12f, p.c);
    }
}

void monitor(const Pen& p)
{
    p.rect(-0.92f, -0.72f, 1.84f, 1.14f, p.c);
    // The screen is inset by 0.14 on all four sides, which leaves an even frame. The glare line
    // must follow it or it would be covered.
    p.rect(-0.78f, -0.58f, 1.56f, 0.86f, p.cut());
    p.line(-0.55f, 0.06f, -0.1f, -0.4f, 0.09f, p.fade(0.5f));
    p.rect(-0.09f, 0.42f, 0.18f, 0.3f, p.c);
    p.rect(-0.46f, 0.7f, 0.92f, 0.14f, p.c);
}

void speaker(const Pen& p, float time)
{
    p.rect(-0.9f, -0.3f, 0.44f, 0.6f, p.c);
    p.taper(Axis::Left, 0, 0.02f, 0.6f, p.c);
    // Stays between 0.5 and 1.0, a shallower swing than in hostRelay().
    const float pulse = 0.75f + 0.25f * std::sin(4.0f * time);
    p.arc(0.22f, 0, 0.5f, 0.12f, -46.0f, 92.0f, p.fade(pulse * 0.85f));
    p.arc(0.22f, 0, 0.84f, 0.12f, -46.0f, 92.0f, p.fade(pulse * 0.55f));
}

void heart(const Pen& p)
{
    p.disc(-0.36f, -0.28f, 0.42f, p.c);
    p.disc(0.36f, -0.28f, 0.42f, p.c);
    for (int k = 0; k < 8; ++k) {
        const float f = static_cast<float>(k) / 8.0f;
        // Rows are 0.1175 apart but 0.1567 high, so each overlaps the next by a quarter of its
        // height. The half-width falls linearly from 0.76 to about 0.115 at k = 7.
        p.bar(-0.14f * (1.0f - f) + 0.8f * f, 0.76f * (1.0f - 0.12125f * static_cast<float>(k)), 0.1567f, p.c);
    }
    // The same formulas carried on to k = 8: top at 0.8 and half-width 0.76 * 0.03 = 0.0228, which
    // closes the point.
    p.bar(0.8f, 0.0228f, 0.1567f, p.c);
}

void camera(const Pen& p)
{
    p.rect(-0.92f, -0.38f, 1.22f, 0.76f, p.c);
    p.taper(Axis::Right, 0, 0.44f, 0.46f, p.c);
    p.square(-0.62f, 0, 0.22f, p.cut());
}

void sprout(const Pen& p)
{
    p.rect(-0.6f, 0.8f, 1.2f, 0.15f, p.c);
    p.line(0, 0.8f, -0.06f, -0.12f, 0.14f, p.c);
    p.oval(-0.44f, -0.42f, 0.39f, 0.3f, p.fade(0.85f));
    p.oval(0.4f, -0.26f, 0.325f, 0.25f, p.fade(0.85f));
}

void swords(const Pen& p)
{
    p.line(-0.78f, 0.78f, 0.66f, -0.66f, 0.16f, p.c);
    p.line(0.78f, 0.78f, -0.66f, -0.66f, 0.16f, p.fade(0.8f));
    // Each guard is perpendicular to its blade and centred on it, here at (-0.56, 0.56).
    p.line(-0.74f, 0.38f, -0.38f, 0.74f, 0.13f, p.c);
    p.line(0.74f, 0.38f, 0.38f, 0.74f, 0.13f, p.c);
}

void skull(const Pen& p)
{
    p.disc(0, -0.16f, 0.62f, p.c);
    p.rect(-0.36f, 0.24f, 0.72f, 0.38f, p.c);
    p.square(-0.26f, -0.22f, 0.24f, p.cut());
    p.square(0.26f, -0.22f, 0.24f, p.cut());
    p.taper(Axis::Down, 0, 0.14f, 0.14f, p.cut());
    // The slots end at 0.62, exactly the jaw's lower edge, so they read as gaps between teeth that
    // are open at the bottom.
    for (float x : {-0.24f, 0.0f, 0.24f})
        p.rect(x - 0.045f, 0.38f, 0.09f, 0.24f, p.cut());
}

void landscape(const Pen& p)
{
    p.disc(-0.6f, -0.56f, 0.22f, p.fade(0.9f));
    p.taper(Axis::Up, 0.28f, 0.12f, 0.74f, p.fade(0.62f));
    p.taper(Axis::Up, -0.3f, 0.3f, 0.58f, p.c);
    p.rect(-0.95f, 0.78f, 1.9f, 0.14f, p.c);
}

void grid(const Pen& p)
{
    const float at[3] = {-0.62f, 0.0f, 0.62f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // True when exactly one index is the middle one, which picks the four edge cells. The
            // corners and the centre keep the full colour.
            const bool edgeMiddle = (i == 1) != (j == 1);
            p.square(at[i], at[j], 0.36f, edgeMiddle ? p.fade(0.55f) : p.c);
        }
}

void bars(const Pen& p)
{
    p.rect(-0.85f, -0.62f, 1.7f, 0.3f, p.c);
    p.rect(-0.85f, -0.15f, 1.7f, 0.3f, p.fade(0.72f));
    p.rect(-0.85f, 0.32f, 1.7f, 0.3f, p.fade(0.46f));
}

void book(const Pen& p)
{
    p.rect(-0.88f, -0.6f, 0.8f, 1.2f, p.c);
    p.rect(0.08f, -0.6f, 0.8f, 1.2f, p.fade(0.82f));
    for (float y : {-0.32f, -0.02f, 0.28f})
        p.rect(-0.72f, y, 0.48f, 0.09f, p.cut());
    for (float y : {-0.32f, -0.02f})
        p.rect(0.24f, y, 0.48f, 0.09f, p.cut());
}

void tree(const Pen& p)
{
    p.oval(0.06f, -0.1f, 0.4464f, 0.62f, p.c);
    p.line(-0.1f, 0.88f, 0.1f, -0.3f, 0.11f, p.c);
    p.line(0.06f, -0.62f, 0.06f, 0.4f, 0.08f, p.cut());
}

void layers(const Pen& p)
{
    const int n = std::max(4, static_cast<int>(std::floor(0.3f * p.r / 1.4f)));
    // In units of r, because bar() scales it again; 0.6 / p.r is therefore a fixed overlap of 0.6
    // HUD units. At r = 30, n is 6 and thick is 0.1 + 0.02 = 0.12, or 3.6 HUD units.
    const float thick = 0.6f / static_cast<float>(n) + 0.6f / p.r;
    const float ys[3] = {-0.46f, 0.02f, 0.5f};
    const float fades[3] = {1.0f, 0.72f, 0.48f};
    // Each diamond is 0.6 high but only 0.48 below the previous one, so the fainter lower sheets
    // overlap the ones above.
    for (int d = 0; d < 3; ++d)
        for (int k = 0; k < n; ++k) {
            const float u = (static_cast<float>(k) + 0.5f) * 2.0f / static_cast<float>(n) - 1.0f;
            p.bar(ys[d] + 0.3f * u - thick * 0.5f, 0.88f * (1.0f - std::fabs(u)), thick, p.fade(fades[d]));
        }
}

void bulb(const Pen& p)
{
    p.disc(0, -0.18f, 0.5f, p.c);
    p.rect(-0.2f, 0.36f, 0.4f, 0.14f, p.c);
    p.rect(-0.15f, 0.54f, 0.3f, 0.13f, p.fade(0.8f));
    for (float deg : {20.0f, 55.0f, 90.0f, 125.0f, 160.0f}) {
        // The sine is negated because +y points down; this sends the rays above the bulb. They
        // start from its centre at y = -0.18.
        const float c = std::cos(deg * kDeg), s = -std::sin(deg * kDeg);
        p.line(0.66f * c, -0.18f + 0.66f * s, 0.92f * c, -0.18f + 0.92f * s, 0.1f, p.fade(0.75f));
    }
}

void add(const Pen& p)
{
    p.ring(0, 0, 0.9f, 0.15f, p.c);
    p.rect(-0.46f, -0.095f, 0.92f, 0.19f, p.c);
    p.rect(-0.095f, -0.46f, 0.19f, 0.92f, p.c);
}

void back(const Pen& p)
{
    p.rect(-0.28f, -0.11f, 1.1f, 0.22f, p.c);
    p.taper(Axis::Left, 0, -0.5f, 0.48f, p.c);
}

void search(const Pen& p)
{
    p.ring(-0.16f, -0.16f, 0.52f, 0.16f, p.c);
    p.line(0.24f, 0.24f, 0.78f, 0.78f, 0.2f, p.c);
}

void key(const Pen& p)
{
    p.ring(-0.52f, 0, 0.34f, 0.16f, p.c);
    p.line(-0.18f, 0, 0.88f, 0, 0.15f, p.c);
    p.rect(0.42f, 0, 0.14f, 0.38f, p.c);
    p.rect(0.72f, 0, 0.14f, 0.48f, p.c);
}

void trophy(const Pen& p)
{
    for (int k = 0; k < 7; ++k) {
        const float f = static_cast<float>(k) / 6.0f;
        // The half-width follows a parabola from 0.56 at the rim to 0.16 at the foot, passing 0.46
        // at f = 0.5, which gives the cup its rounded side.
        p.bar(-0.62f + 0.72f * f, 0.56f * (1.0f - f * f) + 0.16f * f * f, 0.1543f, p.c);
    }
    p.arc(-0.62f, -0.34f, 0.26f, 0.11f, 90.0f, 180.0f, p.fade(0.8f));
    p.arc(0.62f, -0.34f, 0.26f, 0.11f, -90.0f, 180.0f, p.fade(0.8f));
    p.rect(-0.09f, 0.1f, 0.18f, 0.34f, p.c);
    p.rect(-0.42f, 0.44f, 0.84f, 0.16f, p.c);
}

void disc(const Pen& p)
{
    p.ring(0, 0, 0.82f, 0.24f, p.c);
    p.disc(0, 0, 0.3f, p.fade(0.85f));
    p.square(0, 0, 0.15f, p.cut());
}

void shield(const Pen& p)
{
    const int n = std::max(8, static_cast<int>(std::floor(p.r / 1.3f)));
    const float thick = 1.62f / static_cast<float>(n) + 0.6f / p.r;
    for (int k = 0; k < n; ++k) {
        const float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(n);
        // Straight sides for the first 45 percent of the height, then a linear run to a point: t =
        // 0.725 is halfway down that run and gives 0.35.
        const float hw = t < 0.45f ? 0.7f : 0.7f * (1.0f - (t - 0.45f) / 0.55f);
        p.bar(-0.8f + 1.62f * t - thick * 0.5f, hw, thick, p.c);
    }
    p.rect(-0.055f, -0.58f, 0.11f, 0.9f, p.cut());
    p.rect(-0.42f, -0.2f, 0.84f, 0.11f, p.cut());
}

void bolt(const Pen& p)
{
    p.line(0.34f, -0.92f, -0.22f, 0.06f, 0.3f, p.c);
    p.line(0.22f, -0.06f, -0.34f, 0.92f, 0.3f, p.c);
    // Covers the middle, where the two slanted strokes pass each other, and joins them into one
    // shape.
    p.square(0, 0, 0.34f, p.c);
}

void pickaxe(const Pen& p)
{
    p.arc(0, 0.28f, 0.95f, 0.2f, -140.0f, 100.0f, p.c);
    p.line(-0.52f, 0.85f, 0.3f, -0.32f, 0.17f, p.fade(0.85f));
}

} // namespace

// Takes HUD units, not Pen units, with s as the scale of the whole figure. The shoulders are eight
// overlapping rows whose half-width grows with a square root from 0.24 s to 0.66 s, so they flare
// quickly at the top and then level out.
void person(HudRenderer& hud, float cx, float cy, float s, const glm::vec4& colour)
{
    hud.disk(cx, cy - 0.42f * s, 0.34f * s, colour);
    for (int k = 0; k < 8; ++k) {
        const float f = static_cast<float>(k) / 7.0f;
        const float hw = s * (0.24f + 0.42f * std::sqrt(f));
        hud.rect(cx - hw, cy + 0.12f * s + 0.68f * s * f, 2.0f * hw, 0.1275f * s, colour);
    }
}

void icon(HudRenderer& hud, Icon which, float cx, float cy, float r, const glm::vec4& colour, float time)
{
    // Written as a negation so that NaN is rejected along with zero and negative radii.
    if (!(r > 0.0f))
        return;
    const Pen p{hud, cx, cy, r, colour};
    // The labels are the numeric values of Icon, so renumbering that enum silently changes which
    // picture appears. Several values share a picture, and an unlisted value draws nothing.
    switch (static_cast<int>(which)) {
    case 0:
    case 18: gamepad(p); break;
    case 1:
    case 36: globe(p); break;
    case 2: gear(p); break;
    case 3:
    case 37:
        p.star(0, 0, 1.0f, 0.34f, p.c);
        // The small star keeps the large one's proportions: 0.34 * 0.34 = 0.1156.
        p.star(0.62f, -0.58f, 0.34f, 0.1156f, p.fade(0.8f));
        break;
    case 4:
    case 14: power(p); break;
    case 5:
    case 9: play(p); break;
    case 6: newWorld(p); break;
    case 7: stopwatch(p); break;
    case 8:
    case 35: people(p); break;
    case 10: save(p); break;
    case 11: hostRelay(p, time); break;
    case 12: hostDirect(p); break;
    case 13: client(p); break;
    case 15: burst(p); break;
    case 16: monitor(p); break;
    case 17: speaker(p, time); break;
    case 19: heart(p); break;
    case 20: camera(p); break;
    case 21: sprout(p); break;
    case 22: swords(p); break;
    case 23:
    case 39: skull(p); break;
    case 24: landscape(p); break;
    case 25: grid(p); break;
    case 26: bars(p); break;
    case 27: book(p); break;
    case 28: tree(p); break;
    case 29: layers(p); break;
    case 30: bulb(p); break;
    case 31: add(p); break;
    case 32: back(p); break;
    case 33: search(p); break;
    case 34: key(p); break;
    case 38: trophy(p); break;
    case 40: disc(p); break;
    case 41: person(hud, cx, cy, r, colour); break;
    case 42: shield(p); break;
    case 43: bolt(p); break;
    case 44: pickaxe(p); break;
    default: break;
    }
}

} // namespace tevak2::menukit
