/*
 * Draws a title card whose whole look follows from the time t and the title text. frameAt turns t
 * into progress values, and card paints from them in layers: blue field, patches, wordmark, red
 * splash, credits, flashes and a closing fade. The wordmark is sampled from the bitmap that layout
 * builds, through a curved warp. Scattered shapes take their places from hashes of fixed indices
 * rather than from time, so they hold still while they grow or fade.
 */
#include "ui/bootshells/BootShells.h"

#include "render/HudRenderer.h"
#include "ui/UiDraw.h"
#include "ui/bootshells/BootDraw.h"
#include "ui/bootshells/HerocardFont.h"

#include <algorithm>
#include <cmath>

namespace tevak2::herocard {

namespace {

using bootdraw::clampf;
using bootdraw::hash01;
using bootdraw::ramp;

// These are also the start times of fieldIn, splat, credit and fadeOut in frameAt, so retiming one
// means editing both places.
constexpr float kCardCues[] = {0.3f, 1.02f, 1.3f, 4.95f};
constexpr float kCardLength = 5.65f;
const glm::vec4 kCardYellow(0.922f, 0.929f, 0.0f, 1.0f);
const glm::vec3 kSplashRed(0.612f, 0.043f, 0.055f);

float hashOf(int n)
{
    return hash01(static_cast<uint32_t>(n));
}

// Scatters shapes along an axis from the lower left towards the upper right; P is the growth from
// 0 to 1 and a the overall opacity.
void splash(HudRenderer& hud, float P, float a)
{
    const float W = hud.width, H = hud.height;
    const float sx = 0.14f * W, sy = 0.78f * H, ax = 0.78f * W, ay = 0.42f * H;
    for (int j = 0; j < 10; ++j) {
        const int n = 5 + 9 * j;
        // Blobs start 0.04 of P apart and each takes 0.5 of P to grow. The last, j = 9, starts at
        // 0.36 and is full at 0.86, so all ten finish before P reaches 1.
        const float g = clampf(2.0f * (P - 0.04f * static_cast<float>(j)), 0.0f, 1.0f);
        if (g <= 0.0f)
            continue;
        const float r = g * H * (0.032f + 0.088f * hashOf(n - 2));
        const float along = hashOf(n - 4);
        const float across = 0.36f * (hashOf(n - 3) - 0.5f);
        const float cx = sx + ax * along - ay * across;
        const float cy = sy - ay * along - 0.34f * ax * across;
        const float da = a * (0.8f + 0.2f * hashOf(n));
        hud.ellipse(cx, cy, r, r * (0.62f + 0.55f * hashOf(n - 1)), glm::vec4(kSplashRed, da));
        for (int k = 1; k <= 5; ++k) {
            const float f = static_cast<float>(k) / 6.0f;
            // The trail steps back towards the axis origin, shrinking and fading. At k = 5, f is
            // 5/6, leaving about 0.19 r of radius and 0.14 of the blob's opacity.
            hud.disk(cx - 0.07f * ax * f, cy + 0.07f * ay * f, 0.42f * r * (1.0f - 0.65f * f),
                     glm::vec4(kSplashRed, da * 0.85f * (1.0f - f)));
        }
    }
    for (int i = 900; i <= 1089; i += 3) {
        // The random delay is at most 0.28 and growth takes 0.45, so every droplet is full by P =
        // 0.73.
        const float g = clampf((P - 0.28f * hashOf(i)) / 0.45f, 0.0f, 1.0f);
        if (g <= 0.0f)
            continue;
        const float q = H * (0.008f + 0.018f * hashOf(i + 3)) * g;
        if (q <= 0.0f)
            continue;
        const float along = -0.05f + 0.95f * hashOf(i + 1);
        const float across = 0.62f * (hashOf(i + 2) - 0.5f);
        const float cx = sx + ax * along - ay * across;
        const float cy = sy - ay * along - 0.3f * ax * across;
        hud.ellipse(cx, cy, q, q * (1.0f + 1.2f * g), glm::vec4(kSplashRed, a * (0.88f + 0.12f * hashOf(i + 4))));
    }
}

} // namespace

float duration()
{
    return kCardLength;
}

float musicStartTime()
{
    return 0.0f;
}

const char* creditLine()
{
    return "VESPIR & THE DREAMERS";
}

CardFrame frameAt(float t)
{
    CardFrame f;
    f.fieldIn = ramp(t, 0.3f, 0.4f);
    // Holds at 1 until 0.42, then falls linearly to 0 at 0.68; t = 0.55 gives 0.5.
    f.slam = clampf(1.0f - (t - 0.42f) / 0.26f, 0.0f, 1.0f);
    f.splat = ramp(t, 1.02f, 1.18f);
    f.credit = ramp(t, 1.3f, 1.85f);
    f.fadeOut = ramp(t, 4.95f, kCardLength);
    f.complete = t >= kCardLength;
    return f;
}

int toneStep(float t)
{
    return bootdraw::stepOf(t, kCardCues, 4);
}

int wordmarkLayoutWidth(const std::string& text)
{
    return layout(text).width;
}

float wordmarkCapHeight(const std::string& text, float targetWidth)
{
    // Must stay the same formula as cap in wordmark, or callers get a height that differs from
    // what is drawn. A 400-column layout at width 800 gives 800 * 64 / 400 * 1.78, about 228.
    return targetWidth * 64.0f / static_cast<float>(layout(text).width) * 1.78f;
}

// Works backwards from the screen: for each thin column it steps down in y, maps the point through
// the warp to a cell of the layout bitmap, and merges consecutive lit samples into one rectangle.
void wordmark(HudRenderer& hud, const std::string& text, float cx, float cy, float w, const glm::vec4& colour)
{
    if (w <= 1.0f)
        return;
    const WordmarkLayout set = layout(text);
    if (set.empty)
        return;
    const float lw = static_cast<float>(set.width);
    const float cap = w * 64.0f / lw * 1.78f;
    const float hu = 0.5f * 0.56f * cap;
    // The 0.9 floors stop small text from being sampled much finer than one unit, and the ratios
    // cap large text at roughly 580 columns.
    const float dy = std::max(cap / 240.0f, 0.9f);
    const float dx = std::max(w / 520.0f, 0.9f);
    // The warp pushes glyphs past the nominal box, to about 0.54 w sideways and 1.94 hu downwards,
    // so the scan area is wider than w and taller than hu.
    const float x0 = cx - 0.56f * w, x1 = cx + 0.56f * w;
    const float y0 = cy - 2.35f * hu, y1 = cy + 2.35f * hu;
    for (float x = x0; x <= x1; x += dx) {
        const float C = (x - cx) / (w * 0.5f);
        // D is 0 at the ends and -0.15 in the middle, which arches the bottom edge: it lies about
        // 1.94 hu below cy at the ends but only 1.49 hu at the centre.
        const float D = -0.15f * (1.0f - C * C);
        float runStart = 0.0f;
        bool inRun = false;
        for (float y = y0; y <= y1 + dy; y += dy) {
            bool lit = false;
            const float Hh = 0.8f * (cy - y) / hu;
            // s grows with height, so u runs out sooner near the top and the lettering narrows
            // upwards.
            const float s = 1.0f + 0.05f * Hh;
            const float u = (C * s + 1.0f) * 0.5f;
            if (u >= 0.0f && u < 1.0f) {
                const float v = (s * (0.7f * Hh + D * (0.7f - 0.7f * Hh)) + 1.0f) * 0.5f;
                if (v >= 0.0f && v < 1.0f)
                    lit = set.lit(static_cast<int>(u * lw), static_cast<int>((1.0f - v) * 64.0f));
            }
            if (lit && !inRun) {
                inRun = true;
                runStart = y;
            } else if (!lit && inRun) {
                inRun = false;
                // The extra 0.5 of width overlaps the next column and hides seams between them.
                hud.rect(x, runStart, dx + 0.5f, y - runStart, colour);
            }
        }
        if (inRun)
            hud.rect(x, runStart, dx + 0.5f, y1 - runStart, colour);
    }
}

void card(HudRenderer& hud, float t, const std::string& title)
{
    const float W = hud.width, H = hud.height;
    const CardFrame fr = frameAt(t);
    const float A = fr.fieldIn, F = fr.slam, P = fr.splat, C = fr.credit, O = fr.fadeOut;
    bootdraw::fill(hud, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (A <= 0.0f)
        return;
    bootdraw::fill(hud, glm::vec4(0.106f, 0.631f, 0.918f, A));
    for (int n = 35; n <= 140; n += 5) {
        const float pw = W * (0.1f + 0.34f * hashOf(n - 2));
        const float ph = H * (0.06f + 0.3f * hashOf(n - 1));
        const float px = W * hashOf(n - 4), py = H * hashOf(n - 3);
        const glm::vec4 c = hashOf(n) < 0.62f ? glm::vec4(0.02f, 0.28f, 0.58f, 0.03f * A)
                                              : glm::vec4(0.7f, 0.9f, 1.0f, 0.022f * A);
        hud.rect(px - pw * 0.5f, py - ph * 0.5f, pw, ph, c);
    }
    const float markAlpha = A * (1.0f - O);
    // Skips the costly column scan while the mark would be all but invisible.
    if (markAlpha > 0.01f) {
        // The slam starts the mark 8.5% too wide and squaring F eases it into place: at W = 1280
        // it goes from about 861 to 794. Below W of about 342 the W - 130 margin takes over, and
        // wordmark draws nothing once that falls to 1 or less.
        const float width = (1.0f + 0.085f * F * F) * std::min(W - 130.0f, 0.62f * W);
        wordmark(hud, title, W * 0.5f, 0.4f * H - 8.0f * F * F, width, uidraw::rgba(kCardYellow, markAlpha));
    }
    const float sa = 0.92f * (1.0f - O);
    if (P > 0.0f && sa > 0.0f)
        splash(hud, P, sa);
    if (C > 0.0f) {
        const glm::vec4 c = uidraw::rgba(kCardYellow, C * (1.0f - O));
        bootdraw::centredText(hud, W * 0.5f, 0.745f * H, 2.2f, c, "BASED ON THE DREAM BY");
        bootdraw::centredText(hud, W * 0.5f, 0.745f * H + 52.0f, 3.4f, c, creditLine());
    }
    // The white flash shows only while F is above 0.55, so it is gone by about t = 0.54.
    const float flash = A * clampf((F - 0.55f) / 0.45f, 0.0f, 1.0f);
    if (flash > 0.0f)
        bootdraw::fill(hud, glm::vec4(1.0f, 1.0f, 1.0f, 0.6f * flash));
    // A red pulse peaking at 1.02, the moment the splash begins, and lasting 0.11 to either side.
    const float b = clampf(1.0f - std::fabs(t - 1.02f) / 0.11f, 0.0f, 1.0f);
    if (b > 0.0f)
        bootdraw::fill(hud, glm::vec4(0.72f, 0.05f, 0.06f, 0.42f * b));
    if (O > 0.0f)
        bootdraw::fill(hud, glm::vec4(0.0f, 0.0f, 0.0f, O));
}

} // namespace tevak2::herocard
