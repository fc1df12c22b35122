/*
 * Draws four small icons from simple HUD shapes, laid out in coordinates relative to the icon's
 * centre. iconPicture builds an IconPen holding the position, scale and opacity, then picks a
 * drawing function, which paints back to front through it. Only the clock uses the time; the other
 * icons are static.
 */
#include "ui/bootshells/OrbitalIcons.h"

#include "render/HudRenderer.h"
#include "util/Numeric.h"

#include <cmath>

namespace tevak2::orbital {

namespace {

// Maps icon units to the screen: x and y are the centre and L is the length of one unit. Shapes
// reach to about 1 on each side, so an icon spans roughly twice L. The pen keeps a reference to
// the HUD and must not outlive it.
struct IconPen {
    HudRenderer& hud;
    float x, y, L, a;
    // Puts the icon's opacity into the colour. The shape helpers pass colours on as given, so one
    // built without col has to apply a itself, as gloss does.
    glm::vec4 col(float r, float g, float b) const { return {r, g, b, a}; }
    void oval(float cx, float cy, float rx, float ry, const glm::vec4& c) const
    {
        hud.ellipse(x + cx * L, y + cy * L, rx * L, ry * L, c);
    }
    void disc(float cx, float cy, float r, const glm::vec4& c) const { hud.disk(x + cx * L, y + cy * L, r * L, c); }
    void box(float l, float t, float w, float h, const glm::vec4& c) const { hud.rect(x + l * L, y + t * L, w * L, h * L, c); }
    void rbox(float l, float t, float w, float h, float r, const glm::vec4& c) const
    {
        hud.roundedRect(x + l * L, y + t * L, w * L, h * L, r * L, c);
    }
    glm::vec2 p(float px, float py) const { return {x + px * L, y + py * L}; }
    // Two overlapping bars centred on (px, py); c is half the length of an arm pair.
    void cross(float px, float py, float c, const glm::vec4& k) const
    {
        box(px - c, py - 0.34f * c, 2.0f * c, 0.68f * c, k);
        box(px - 0.34f * c, py - c, 0.68f * c, 2.0f * c, k);
    }
    void gloss(float cx, float cy, float rx, float ry) const { oval(cx, cy, rx, ry, {1.0f, 1.0f, 1.0f, 0.3f * a}); }
};

void gamepad(const IconPen& d)
{
    const glm::vec4 shade = d.col(0.66f, 0.67f, 0.76f), body = d.col(0.86f, 0.87f, 0.93f);
    // The darker shapes go first and the body covers most of them, leaving a rim. The grips share
    // their top at -0.18, but the shade reaches 0.78 against the body's 0.70, so their rim shows
    // underneath.
    d.oval(-0.62f, 0.3f, 0.36f, 0.48f, shade);
    d.oval(0.62f, 0.3f, 0.36f, 0.48f, shade);
    d.rbox(-0.98f, -0.62f, 1.96f, 0.98f, 0.4f, shade);
    d.oval(-0.62f, 0.26f, 0.32f, 0.44f, body);
    d.oval(0.62f, 0.26f, 0.32f, 0.44f, body);
    d.rbox(-0.94f, -0.6f, 1.88f, 0.92f, 0.38f, body);
    d.rbox(-0.3f, -0.56f, 0.6f, 0.58f, 0.08f, d.col(0.66f, 0.68f, 0.78f));
    d.rbox(-0.24f, -0.5f, 0.48f, 0.38f, 0.05f, d.col(0.68f, 0.76f, 0.72f));
    d.disc(-0.62f, -0.26f, 0.15f, d.col(0.55f, 0.56f, 0.66f));
    d.disc(-0.62f, -0.26f, 0.1f, d.col(0.8f, 0.81f, 0.88f));
    d.cross(-0.56f, 0.14f, 0.15f, d.col(0.6f, 0.6f, 0.8f));
    d.disc(0.62f, -0.27f, 0.075f, d.col(0.36f, 0.76f, 0.4f));
    d.disc(0.47f, -0.12f, 0.075f, d.col(0.96f, 0.82f, 0.24f));
    d.disc(0.77f, -0.12f, 0.075f, d.col(0.42f, 0.44f, 0.88f));
    d.disc(0.62f, 0.03f, 0.075f, d.col(0.88f, 0.22f, 0.22f));
    // Repeating the last corner collapses the quad into a triangle pointing up.
    d.hud.quad(d.p(-0.1f, 0.22f), d.p(0.1f, 0.22f), d.p(0.0f, 0.08f), d.p(0.0f, 0.08f), d.col(0.66f, 0.68f, 0.78f));
    d.gloss(-0.3f, -0.48f, 0.42f, 0.08f);
}

void memoryUnit(const IconPen& d)
{
    d.rbox(-0.48f, -0.7f, 0.96f, 1.4f, 0.24f, d.col(0.68f, 0.69f, 0.78f));
    d.rbox(-0.44f, -0.68f, 0.88f, 1.34f, 0.22f, d.col(0.87f, 0.88f, 0.94f));
    d.rbox(-0.32f, -0.52f, 0.64f, 0.54f, 0.04f, d.col(0.62f, 0.64f, 0.72f));
    d.box(-0.27f, -0.47f, 0.54f, 0.44f, d.col(0.7f, 0.78f, 0.72f));
    d.cross(-0.18f, 0.3f, 0.14f, d.col(0.58f, 0.58f, 0.82f));
    d.disc(0.13f, 0.24f, 0.07f, d.col(0.74f, 0.75f, 0.84f));
    d.disc(0.28f, 0.34f, 0.07f, d.col(0.74f, 0.75f, 0.84f));
    d.gloss(-0.1f, -0.6f, 0.26f, 0.05f);
}

void notes(const IconPen& d)
{
    const glm::vec4 shadow = d.col(0.5f, 0.42f, 0.8f), ink = d.col(0.62f, 0.54f, 0.92f);
    // The shadow offset is a fixed 3 in HUD units and does not scale with L, which is why these
    // two calls bypass the pen's helpers.
    d.hud.ellipse(d.x - 0.52f * d.L + 3.0f, d.y + 0.48f * d.L + 3.0f, 0.3f * d.L, 0.2f * d.L, shadow);
    d.hud.ellipse(d.x + 0.4f * d.L + 3.0f, d.y + 0.48f * d.L + 3.0f, 0.3f * d.L, 0.2f * d.L, shadow);
    d.oval(-0.52f, 0.48f, 0.3f, 0.2f, ink);
    d.oval(0.4f, 0.48f, 0.3f, 0.2f, ink);
    // Both stems end at 0.48, the height of the note heads' centres, so they join without a gap.
    d.box(-0.34f, -0.52f, 0.11f, 1.0f, ink);
    d.box(0.58f, -0.66f, 0.11f, 1.14f, ink);
    // The beam runs from the left stem's left edge at -0.34 to the right stem's right edge at 0.58
    // + 0.11 = 0.69, climbing with the taller right stem.
    d.hud.quad(d.p(-0.34f, -0.52f), d.p(0.69f, -0.7f), d.p(0.69f, -0.42f), d.p(-0.34f, -0.24f), ink);
    d.gloss(-0.58f, 0.4f, 0.12f, 0.05f);
}

// A bar from the icon's centre to tip. n has to be perpendicular to tip, and its length is half
// the bar's thickness.
void hand(const IconPen& d, glm::vec2 tip, glm::vec2 n, const glm::vec4& c)
{
    d.hud.quad(d.p(n.x, n.y), d.p(tip.x + n.x, tip.y + n.y), d.p(tip.x - n.x, tip.y - n.y), d.p(-n.x, -n.y), c);
}

void alarmClock(const IconPen& d, float now)
{
    const glm::vec4 bell = d.col(0.96f, 0.78f, 0.18f), red = d.col(0.86f, 0.18f, 0.16f);
    // Bells, feet and side knob come before the case so that its disc hides their inner parts.
    d.oval(-0.4f, -0.5f, 0.24f, 0.2f, bell);
    d.oval(0.4f, -0.5f, 0.24f, 0.2f, bell);
    d.box(-0.46f, 0.46f, 0.14f, 0.2f, bell);
    d.box(0.32f, 0.46f, 0.14f, 0.2f, bell);
    d.box(0.54f, -0.06f, 0.18f, 0.14f, bell);
    d.disc(0.0f, 0.0f, 0.58f, d.col(0.66f, 0.1f, 0.1f));
    // Raising this disc by 0.02 leaves a dark rim of 0.05 at the bottom but only 0.01 at the top.
    d.disc(0.0f, -0.02f, 0.55f, red);
    d.disc(0.0f, 0.0f, 0.42f, d.col(0.96f, 0.92f, 0.8f));
    // The factor is 2 pi / 60, so the hand makes one turn per 60 units of now, starting upright.
    // now = 15 gives an angle of 0, pointing right.
    const float th = now * 0.10471976f - kPi * 0.5f;
    hand(d, {0.34f * std::cos(th), 0.34f * std::sin(th)}, {0.05f * -std::sin(th), 0.05f * std::cos(th)}, red);
    // This hand is fixed at 45 degrees to the upper right; 0.0495 is 0.07 * 0.7071, a half
    // thickness of 0.07.
    hand(d, {0.24f * 0.7071f, -0.24f * 0.7071f}, {0.0495f, 0.0495f}, red);
    d.gloss(-0.2f, -0.4f, 0.22f, 0.08f);
}

} // namespace

void iconPicture(HudRenderer& hud, int index, float x, float y, float size, float alpha, float now)
{
    const IconPen pen{hud, x, y, size, alpha};
    switch (index) {
    case 0: gamepad(pen); break;
    case 1: memoryUnit(pen); break;
    case 2: notes(pen); break;
    // Any index other than 0, 1 or 2, negative ones included, draws the clock.
    default: alarmClock(pen, now); break;
    }
}

} // namespace tevak2::orbital
