/*
 * Turns world directions into positions on a compass strip, and an objective into a card that
 * folds down to a small arrow disc. Heading ticks and place markers both go through locatorBearing
 * to an angle and are then scaled by kCompassHalfArc, so they line up on the strip. LocatorFold
 * keeps the card's timing: its update calls set the clock and the held flag, then move a linear
 * fold value that is returned eased, from 0 folded to 1 open. The drawing functions keep no state
 * between frames; drawLocatorPanel changes hud.alpha only for the card and then puts it back.
 */
#include "ui/CompassBar.h"

#include "render/HudRenderer.h"
#include "ui/UiDraw.h"
#include "util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace tevak2 {

namespace {

// Clockwise from north in steps of 45 degrees, so degrees / 45 is the index: 225 / 45 = 5 is SW.
constexpr const char* kNames[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};

glm::vec4 white(float a)
{
    return {1, 1, 1, a};
}

// A stroke from p to q as a quad of that width.
void stroke(HudRenderer& hud, glm::vec2 p, glm::vec2 q, float width, const glm::vec4& colour)
{
    const glm::vec2 d = q - p;
    const float len = std::hypot(d.x, d.y);
    // Written this way round so that a NaN length is turned away as well as a zero one, before the
    // division.
    if (!(len > 0.0f))
        return;
    // The unit normal times half the width: the quad reaches that far to each side of the line.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * (width / 2);
    hud.quad(p - n, q - n, q + n, p + n, colour);
}

void centredText(HudRenderer& hud, float x, float y, float scale, const glm::vec4& colour, const std::string& text)
{
    hud.text(x - uidraw::textWidth(hud, text, scale) / 2, y, scale, colour, text);
}

void diamond(HudRenderer& hud, float x, float y, float r, const glm::vec4& colour)
{
    hud.quad({x, y - r}, {x + r, y}, {x, y + r}, {x - r, y}, colour);
}

// Draws the marker's sign centred at (x, S) with opacity k. Types without a case of their own get
// the disc.
void symbol(HudRenderer& hud, uint8_t type, float x, float S, float k)
{
    const glm::vec4 c = white(k);
    switch (type) {
    case 0:
        hud.rect(x - 3.74f, S - 0.22f, 7.48f, 4.4f, c);
        // The last corner is given twice, which makes the quad a triangle.
        hud.quad({x - 5.5f, S}, {x, S - 5.06f}, {x + 5.5f, S}, {x + 5.5f, S}, c);
        break;
    case 1:
        stroke(hud, {x - 3.52f, S - 3.52f}, {x + 3.52f, S + 3.52f}, 1.98f, c);
        stroke(hud, {x - 3.52f, S + 3.52f}, {x + 3.52f, S - 3.52f}, 1.98f, c);
        break;
    case 2:
        hud.quad({x, S - 6.05f}, {x + 1.54f, S}, {x, S + 6.05f}, {x - 1.54f, S}, c);
        hud.quad({x - 6.05f, S}, {x, S - 1.54f}, {x + 6.05f, S}, {x, S + 1.54f}, c);
        break;
    case 4:
        hud.rect(x - 3.96f, S - 3.3f, 1.54f, 6.82f, c);
        hud.rect(x + 2.42f, S - 3.3f, 1.54f, 6.82f, c);
        hud.rect(x - 3.96f, S - 4.4f, 7.92f, 1.54f, c);
        break;
    default:
        hud.disk(x, S, 2.86f, c);
        break;
    }
}

// Eases both ends of the movement: 0.25 gives 0.156, 0.5 stays 0.5.
float smoothstep(float e)
{
    e = std::clamp(e, 0.0f, 1.0f);
    return e * e * (3 - 2 * e);
}

// Moves fold in a straight line towards open or folded, 0.18 s for the full way up and 0.35 s
// down, and stops exactly at the target. Only the returned value is eased, so a change of
// direction halfway continues from the same place without a jump. From 0, a dt of 0.09 gives fold
// 0.5.
float stepFold(LocatorFold& f, float dt)
{
    const float target = f.since < 3.0f || f.held ? 1.0f : 0.0f;
    const float step = std::max(dt, 0.0f);
    if (target > f.fold)
        f.fold = std::min(f.fold + step / 0.18f, target);
    else
        f.fold = std::max(f.fold - step / 0.35f, target);
    return smoothstep(f.fold);
}

} // namespace

float LocatorFold::update(const std::string& objective, float dt, bool altHeld)
{
    held = altHeld;
    // The first objective appears fully open without the opening movement. A flag marks this
    // rather than an empty key, because an objective may itself be an empty string.
    if (!started) {
        key = objective;
        started = true;
        since = 0.0f;
        fold = 1.0f;
    } else if (objective == key) {
        since += std::max(dt, 0.0f);
    } else {
        // Only the clock restarts. fold keeps its value, so a folded card opens gradually and an
        // open one just stays open.
        key = objective;
        since = 0.0f;
    }
    return stepFold(*this, dt);
}

// For a caller that keeps the time itself. key and started are left alone, so a later update still
// compares with the objective it last saw.
float LocatorFold::updateSince(float secondsSince, float dt, bool altHeld)
{
    held = altHeld;
    since = std::max(secondsSince, 0.0f);
    return stepFold(*this, dt);
}

// Moves the fold without running the clock or changing held, so the target stays the same however
// often this is called.
float LocatorFold::advance(float dt)
{
    return stepFold(*this, dt);
}

float LocatorFold::open() const
{
    return smoothstep(fold);
}

// Exactly the half arc still counts as inside. An angle of 3.0 gives p = 1.91, so the result is 1
// with outside set.
float compassBarPosition(float angle, bool* outside)
{
    const float p = angle / kCompassHalfArc;
    if (outside)
        *outside = std::fabs(p) > 1.0f;
    return std::clamp(p, -1.0f, 1.0f);
}

float compassHeadingDegrees(const glm::vec3& forward)
{
    // Facing +x gives 90. Facing -x gives -90, which is lifted to 270.
    float d = std::atan2(forward.x, -forward.z) * 180.0f / kPi;
    if (d < 0.0f)
        d += 360.0f;
    return d;
}

float locatorBearing(const glm::vec3& forward, const glm::vec3& right, const glm::vec2& offset)
{
    glm::vec2 f{forward.x, forward.z};
    float len = std::hypot(f.x, f.y);
    // When the camera looks almost straight up or down, its flattened forward has no usable
    // direction, so a fixed axis takes its place and nothing is divided by a length near zero.
    f = len > 0.001f ? f / len : glm::vec2(0, 1);
    glm::vec2 r{right.x, right.z};
    len = std::hypot(r.x, r.y);
    r = len > 0.001f ? r / len : glm::vec2(1, 0);
    len = std::hypot(offset.x, offset.y);
    // Within half a unit of the place the direction is meaningless and would swing about, so the
    // place counts as straight ahead.
    const glm::vec2 o = len > 0.5f ? offset / len : f;
    // The parts of the offset along right and along forward give the signed angle. Facing -z with
    // right +x, an offset of (10, 0) gives atan2(1, 0), a quarter turn to the right.
    return std::atan2(o.x * r.x + o.y * r.y, o.x * f.x + o.y * f.y);
}

std::string guideDistance(float distance)
{
    char text[48];
    // 999 gives "999 m" and 1540 gives "1.5 km". Infinity and NaN fail the finite test and are
    // written as "0 m".
    if (!(distance < 1000.0f) && std::isfinite(distance))
        std::snprintf(text, sizeof text, "%.1f km", static_cast<double>(distance) / 1000.0);
    else
        std::snprintf(text, sizeof text, "%.0f m", std::isfinite(distance) ? static_cast<double>(distance) : 0.0);
    return text;
}

const char* altKeyLabel()
{
#ifdef __APPLE__
    return "OPTION";
#else
    return "ALT";
#endif
}

void drawCompassBar(HudRenderer& hud, float cx, float y, float width, const glm::vec3& forward,
                    const glm::vec3& right, const glm::vec2& player, const std::vector<CompassMarker>& markers,
                    const std::vector<std::string>& unknownPins, bool showUnknownPins)
{
    // b is the height of the tick line, S the centre line of the marker symbols 22 below it, and h
    // the pixels for a bar position of 1.
    const float L = cx - width / 2, R = cx + width / 2, b = y + 22, S = b + 22, h = width / 2;
    hud.roundedRect(L - 14, y - 3, width + 28, 31, 10, {0.02f, 0.03f, 0.05f, 0.2f});
    for (float side : {-1.0f, 1.0f}) {
        const float e = side < 0 ? L : R;
        stroke(hud, {e, b}, {e + 52 * side, b - 18}, 1.2f, white(0.55f));
        stroke(hud, {e + 9 * side, b + 3}, {e + 61 * side, b - 13}, 0.8f, white(0.3f));
    }
    for (float x = L; x <= R; x += 6)
        hud.rect(x - 0.75f, b - 0.75f, 1.5f, 1.5f, white(0.55f));
    for (int d = 0; d < 360; d += 15) {
        const float rad = static_cast<float>(d) * kPi / 180.0f;
        // Each tick is treated as a place 1000 units away in its direction, far beyond
        // locatorBearing's nearness limit.
        const float p = locatorBearing(forward, right, {1000 * std::sin(rad), -1000 * std::cos(rad)}) / kCompassHalfArc;
        if (std::fabs(p) > 1.0f)
            continue;
        const float x = cx + p * h;
        // Full strength up to three quarters of the way out, then down to nothing at the end:
        // 0.875 gives 0.5.
        const float fade = 1 - 4 * std::max(std::fabs(p) - 0.75f, 0.0f);
        if (d % 90 == 0)
            centredText(hud, x, y, 1.05f, white(fade), kNames[d / 45]);
        else if (d % 45 == 0)
            centredText(hud, x, y + 4, 0.7f, white(0.7f * fade), kNames[d / 45]);
        else
            hud.rect(x - 0.75f, b - 3, 1.5f, 6, white(0.6f * fade));
    }
    hud.disk(cx, b, 2.8f, white(0.92f));

    struct Placed {
        const CompassMarker* m;
        float a, q, distance;
        bool outside;
    };
    std::vector<Placed> placed;
    placed.reserve(markers.size());
    for (const CompassMarker& m : markers) {
        const glm::vec2 off = m.pos - player;
        const float a = locatorBearing(forward, right, off);
        bool outside = false;
        const float q = compassBarPosition(a, &outside);
        placed.push_back({&m, a, q, std::hypot(off.x, off.y), outside});
    }
    // Farthest first, so nearer markers are drawn over farther ones; equal distances keep the
    // caller's order. This must come before focused is set, as that points into placed.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& x, const Placed& y) { return x.distance > y.distance; });
    const Placed* focused = nullptr;
    // The marker nearest the centre within 0.14 radians, about 8 degrees, gets the label. Markers
    // held at the bar's ends are left out.
    for (const Placed& p : placed)
        if (!p.outside && std::fabs(p.a) < 0.14f && (!focused || std::fabs(p.a) < std::fabs(focused->a)))
            focused = &p;
    for (const Placed& p : placed) {
        const float x = cx + p.q * h;
        // A place beyond the arc sits at the bar's end, dimmed, with a small arrow pointing the
        // way to turn.
        const float k = p.outside ? 0.55f : 1.0f;
        hud.rect(x - 0.6f, b, 1.2f, S - 11 - b, white(0.75f * k));
        diamond(hud, x, S, 13.5f, white(0.95f * k));
        diamond(hud, x, S, 11, {p.m->colour.r, p.m->colour.g, p.m->colour.b, k});
        symbol(hud, p.m->type, x, S, k);
        if (p.outside) {
            const float s = p.q < 0 ? -1.0f : 1.0f;
            hud.quad({x + 22 * s, S}, {x + 16 * s, S - 5}, {x + 18 * s, S}, {x + 16 * s, S + 5}, white(0.8f));
        }
    }
    if (focused) {
        const std::string label = focused->m->name + " - " + guideDistance(focused->distance);
        const float x = cx + focused->q * h;
        const float w = uidraw::textWidth(hud, label, 0.78f);
        hud.roundedRect(x - w / 2 - 8, S + 18, w + 16, 19, 6, {0.12f, 0.13f, 0.16f, 0.88f});
        hud.text(x - w / 2, S + 22, 0.78f, white(0.92f), label);
    }
    if (showUnknownPins && !unknownPins.empty()) {
        std::string text = "Pinned, location unknown: ";
        for (size_t i = 0; i < unknownPins.size(); ++i)
            text += (i ? ", " : "") + unknownPins[i];
        // The label above ends at S + 37, so the pins line moves down to S + 40 when there is one.
        const float U = focused ? 32.0f : 9.0f;
        const float w = uidraw::textWidth(hud, text, 0.68f);
        hud.roundedRect(cx - w / 2 - 7, S + 8 + U, w + 14, 17, 5, {0.08f, 0.08f, 0.1f, 0.62f});
        hud.text(cx - w / 2, S + 11 + U, 0.68f, {0.9f, 0.86f, 0.78f, 0.95f}, text);
    }
}

void drawLocatorPanel(HudRenderer& hud, const LocatorPanel& panel, float rightX, float topY, float t, bool holdHint)
{
    const float x0 = rightX - 360;
    const glm::vec4 muted{0.74f, 0.72f, 0.66f, 1};
    const glm::vec4 bright{0.95f, 0.93f, 0.88f, 1};
    if (t > 0.01f) {
        // All of the card fades through the shared alpha, which must be restored before the disc
        // is drawn, since that stays visible when the card is folded.
        const float before = hud.alpha;
        hud.alpha = std::clamp(before * t, 0.0f, 1.0f);
        // With a target, the lines beside the disc are kept narrower so that they do not run under
        // it.
        const float W = panel.hasTarget ? 280.0f : 336.0f;
        hud.roundedRect(x0, topY, 360, 92, 7, panel.plate);
        hud.rect(x0, topY + 8, 3, 76, panel.accent);
        hud.textBox(x0 + 12, topY + 6, 336, 14, 0.66f, muted, panel.kicker ? panel.kicker : "", false);
        hud.textBox(x0 + 12, topY + 21, W, 18, 0.88f, panel.accent, panel.title, false);
        hud.textBox(x0 + 12, topY + 40, W, 24, 0.8f, bright, panel.body, false);
        hud.textBox(x0 + 12, topY + 66, 336, 22, 0.7f, muted, panel.footer, false);
        if (holdHint) {
            const std::string hint = std::string("HOLD ") + altKeyLabel() + " TO SHOW AGAIN";
            hud.text(rightX - 6 - uidraw::textWidth(hud, hint, 0.58f), topY + 95, 0.58f, {0.78f, 0.8f, 0.84f, 0.7f},
                     hint);
        }
        hud.alpha = std::clamp(before, 0.0f, 1.0f);
    }
    if (!panel.hasTarget)
        return;
    // The disc slides and grows with t: from (rightX - 22, topY + 18) with radius 13 when folded
    // to (rightX - 34, topY + 40) with radius 16 inside the open card.
    const glm::vec2 c{rightX - 22 - 12 * t, topY + 18 + 22 * t};
    const float R = 13 + 3 * t;
    const glm::vec4 disc{std::min(panel.plate.r * 2.1f, 1.0f), std::min(panel.plate.g * 2.1f, 1.0f),
                         std::min(panel.plate.b * 2.1f, 1.0f), 0.9f};
    hud.disk(c.x, c.y, R, disc);
    const float u = R / 24;
    // Screen y grows downwards, so bearing 0 gives (0, -1), up, and a quarter turn to the right
    // gives (1, 0).
    const glm::vec2 ahead{std::sin(panel.bearing), -std::cos(panel.bearing)};
    const glm::vec2 side{-ahead.y, ahead.x};
    // Arrow points are given along and across its direction in 24ths of the radius, so the arrow
    // turns and grows with the disc.
    auto at = [&](float forward, float across) { return c + ahead * (forward * u) + side * (across * u); };
    hud.quad(at(18, 0), at(3, 12), at(3, -12), at(3, -12), panel.accent);
    hud.quad(at(3, -4.5f), at(3, 4.5f), at(-15, 4.5f), at(-15, -4.5f), panel.accent);
    const std::string d = guideDistance(panel.distance);
    const float scale = 0.62f + 0.08f * t;
    const float w = uidraw::textWidth(hud, d, scale);
    // The distance needs its own backing only while the card is not behind it, so the backing
    // fades out as t rises.
    if (t < 0.99f)
        hud.roundedRect(c.x - w / 2 - 5, c.y + R + 2, w + 10, 13, 5, {disc.r, disc.g, disc.b, 0.78f * (1 - t)});
    hud.text(c.x - w / 2, c.y + R + 3.5f, scale, bright, d);
}

} // namespace tevak2
