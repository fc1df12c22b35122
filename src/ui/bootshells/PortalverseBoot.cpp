/*
 * Plays a boot film of 32.2 seconds in which the picture is worked out anew from the time t, with
 * no state kept between frames. boot picks one of four parts by t: a laboratory, six worlds joined
 * by portals, a chase and the title card, then lays bars and the closing fade on top. Figures and
 * portals come from PortalverseFigures, while scattered details get their places from hashAt. The
 * part limits are written as plain numbers in boot, in the scenes' own ramps and in kVerseCues, so
 * a change of timing has to touch them all.
 */
#include "ui/bootshells/BootShells.h"

#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/UiDraw.h"
#include "ui/bootshells/BootDraw.h"
#include "ui/bootshells/PortalverseFigures.h"

#include <algorithm>
#include <cmath>

namespace tevak2::portalverse {

namespace {

using bootdraw::hash01;
using bootdraw::ramp;

// Start times passed to toneStep: portal opening, first world, title card and closing fade. The
// chase at 21.1 has no entry, and toneStep passes the count 4 by hand.
constexpr float kVerseCues[] = {0.1f, 2.15f, 23.6f, 30.4f};
const glm::vec4 kVerseMint(0.62f, 1.0f, 0.38f, 1.0f);

struct VerseScene {
    // Handed to menukit::dreamscape and, if that declines, to the switch in backdrop; a new kind
    // needs a case there, or the fallback draws nothing.
    int kind;
    const char* caption;
};
const VerseScene kVerseScenes[6] = {
    {6, "NO MAP. NO LIMITS."},       {17, "THE SKY IS ONLY A DOOR"}, {8, "EVERY WORLD HAS A PULSE"},
    {18, "ONE MORE BAD IDEA"},       {9, "DON'T LOOK BACK"},         {15, "WE FIND OUR OWN WAY HOME"},
};

// Only an index goes in, no time, so stars and shards keep their places from frame to frame.
float hashAt(int n)
{
    return hash01(static_cast<uint32_t>(n));
}

// Paints one world at opacity a over what is already there, which lets worlds cross-fade two of
// them. The flat shapes further down stand in when dreamscape returns false.
void backdrop(HudRenderer& hud, int kind, float W, float H, float t, float a)
{
    if (menukit::dreamscape(hud, t, a, kind)) {
        // Kind 9 gets a heavy dark red tint (0.45), the others a light blue one (0.12).
        if (kind == 9)
            bootdraw::fill(hud, glm::vec4(0.18f, 0.025f, 0.09f, 0.45f * a));
        else
            bootdraw::fill(hud, glm::vec4(0.01f, 0.06f, 0.1f, 0.12f * a));
        return;
    }
    switch (kind) {
    case 6:
        bootdraw::fill(hud, glm::vec4(0.01f, 0.01f, 0.04f, a));
        // 36 stars; each uses the indices n - 1 and n, and the stride of 9 keeps two stars from
        // sharing one.
        for (int n = 2; n <= 317; n += 9)
            hud.disk(W * hashAt(n - 1), H * hashAt(n), 1.5f, glm::vec4(0.9f, 0.95f, 1.0f, 0.7f * a));
        hud.disk(0.78f * W, 0.28f * H, 50.0f, glm::vec4(0.16f, 0.24f, 0.5f, a));
        break;
    case 8:
        bootdraw::fill(hud, glm::vec4(0.07f, 0.03f, 0.12f, a));
        for (int i = 0; i < 8; ++i)
            hud.rect(W * (0.08f + 0.8f * hashAt(4 * i)), 0.25f * H, 12.0f, 80.0f + 80.0f * hashAt(i),
                     glm::vec4(0.55f, 0.18f, 0.78f, 0.7f * a));
        break;
    // The braces give ys its own scope; without them the later case labels would jump past its
    // initialisation, which C++ rejects.
    case 9: {
        bootdraw::fill(hud, glm::vec4(0.1f, 0.06f, 0.12f, a));
        hud.rect(0.0f, 0.72f * H, W, 0.28f * H, glm::vec4(0.16f, 0.1f, 0.08f, a));
        const float ys[5] = {0.2f, 0.32f, 0.44f, 0.56f, 0.68f};
        for (int i = 0; i < 5; ++i)
            hud.ellipse(0.78f * W, ys[i] * H, 28.0f - 3.0f * static_cast<float>(i), 18.0f,
                        glm::vec4(0.35f, 0.12f, 0.4f, a));
        break;
    }
    case 15: bootdraw::fill(hud, glm::vec4(0.04f, 0.08f, 0.05f, a)); break;
    case 17:
        bootdraw::fill(hud, glm::vec4(0.4f, 0.7f, 0.9f, a));
        hud.rect(0.0f, 0.72f * H, W, 0.28f * H, glm::vec4(0.22f, 0.5f, 0.22f, a));
        break;
    case 18:
        bootdraw::fill(hud, glm::vec4(0.16f, 0.16f, 0.18f, a));
        hud.rect(0.0f, 0.68f * H, W, 0.32f * H, glm::vec4(0.22f, 0.2f, 0.18f, a));
        hud.ellipse(0.72f * W, 0.42f * H, 80.0f, 60.0f, glm::vec4(0.3f, 0.95f, 0.25f, 0.55f * a));
        break;
    default: break;
    }
}

// Tall and short figure sway up to 12 px in opposite directions, once in about 12.6 s. In kinds 8
// and 9 they face each other, otherwise both stand on the left and look right. The short one comes
// second and so stands in front.
void placePair(HudRenderer& hud, int kind, float W, float H, float t, float a)
{
    const float g = menukit::reducedMotion() ? 0.0f : 12.0f * std::sin(0.5f * t);
    if (kind == 8 || kind == 9) {
        adventurer(hud, 0.66f * W + g, 0.91f * H, 0.73f * H, -1.0f, 2, a, true);
        adventurer(hud, 0.39f * W - g, 0.99f * H, 0.56f * H, 1.0f, 1, a, false);
        return;
    }
    // With the hip at 0.91 H and a scale of 0.73 H, the boots end near 1.17 H, so the lower legs
    // fall below the screen.
    adventurer(hud, 0.4f * W + g, 0.91f * H, 0.73f * H, 1.0f, 2, a, true);
    adventurer(hud, 0.23f * W - g, 0.99f * H, 0.56f * H, 1.0f, 1, a, false);
}

void laboratory(HudRenderer& hud, float W, float H, float t)
{
    bootdraw::fill(hud, glm::vec4(0.025f, 0.055f, 0.1f, 1.0f));
    for (int i = 0; i < 12; ++i) {
        // Dividing by 11 puts the first of the 12 beams at 0 and the last at W.
        const float x = W * static_cast<float>(i) / 11.0f;
        hud.quad({x, 0.0f}, {x + 26.0f, 0.0f}, {x + 0.1f * W, H}, {x + 0.1f * W + 3.0f, H},
                 glm::vec4(0.1f, 0.27f, 0.32f, 0.35f));
    }
    // The portal is fully open at 1.88, shortly before the cut at 2.15; the shards below brighten
    // with it.
    const float o = ramp(t, 0.1f, 1.88f);
    portal(hud, 0.73f * W, 0.49f * H, 0.32f * H, 0.4f * H, 1.5f * t, o, 0.85f);
    adventurer(hud, 0.42f * W, 0.92f * H, 0.72f * H, 1.0f, 2, 1.0f, true);
    adventurer(hud, 0.23f * W, 0.98f * H, 0.44f * H, 1.0f, 1, 1.0f, false);
    for (int j = 0; j <= 98; j += 7) {
        const glm::vec2 p(W * hashAt(j + 2), H * hashAt(j + 3));
        hud.quad(p, p + glm::vec2(16.0f, -8.0f), p + glm::vec2(9.0f, 22.0f), p + glm::vec2(-5.0f, 17.0f),
                 glm::vec4(0.44f, 0.85f, 0.7f, 0.25f * o));
    }
}

void worlds(HudRenderer& hud, float W, float H, float t)
{
    // Spreads 2.15 to 21.1 s over six scenes of about 3.16 s. At t = 10, q is 7.85 / 18.95 * 6 =
    // 2.49, so scene 2 runs with f = 0.49. The clamp keeps the index valid should rounding bring q
    // to 6.
    const float q = (t - 2.15f) / 18.95f * 6.0f;
    const int scene = std::clamp(static_cast<int>(q), 0, 5);
    const float f = q - static_cast<float>(scene);
    const int kind = kVerseScenes[scene].kind;
    // The first 16 % of a scene, about half a second, is the change-over: the old world opaque,
    // the new one blended in by f / 0.16, and a growing portal on top. Both branches meet at
    // opacity 1, so the new world does not jump.
    if (f < 0.16f) {
        // Scene 0 has no predecessor and blends over itself.
        const int prev = kVerseScenes[std::max(scene - 1, 0)].kind;
        backdrop(hud, prev, W, H, t, 1.0f);
        placePair(hud, prev, W, H, t, 1.0f);
        backdrop(hud, kind, W, H, t, f / 0.16f);
        placePair(hud, kind, W, H, t, f / 0.16f);
        const float m = std::min(W, H);
        portal(hud, W * 0.5f, 0.48f * H, (0.08f + 2.8f * f) * m, (0.1f + 3.0f * f) * m, 4.2f * t, 1.0f, 0.9f);
    } else {
        backdrop(hud, kind, W, H, t, 1.0f);
        placePair(hud, kind, W, H, t, 1.0f);
    }
    if (!menukit::reducedMotion()) {
        for (int i = 0; i < 18; ++i) {
            const int n = scene + 13 * i;
            // Each streak travels from -180 to W before fmod wraps it; being 100 px long, it
            // starts and ends outside the screen. At W 1280 and t = 10, streak 0 is at 1900 mod
            // 1460 - 180 = 260.
            const float x = std::fmod(113.0f * static_cast<float>(i) + 190.0f * t, W + 180.0f) - 180.0f;
            const float y = H * hashAt(n);
            hud.quad({x, y}, {x + 100.0f, y - 14.0f}, {x + 100.0f, y - 12.0f}, {x, y + 1.0f},
                     glm::vec4(0.8f, 0.95f, 0.93f, 0.12f));
        }
    }
    hud.quad({0.0f, 0.8f * H}, {0.58f * W, 0.86f * H}, {0.51f * W, H}, {0.0f, H},
             glm::vec4(0.025f, 0.045f, 0.08f, 0.84f));
    hud.text(34.0f, 0.89f * H, 1.2f, kVerseMint, kVerseScenes[scene].caption);
}

void chase(HudRenderer& hud, float W, float H, float t)
{
    bootdraw::fill(hud, glm::vec4(0.02f, 0.03f, 0.07f, 1.0f));
    for (int n = 3; n <= 432; n += 11)
        hud.disk(W * hashAt(n - 1), H * hashAt(n), 1.4f, glm::vec4(0.85f, 0.9f, 1.0f, 0.7f));
    for (int k = 0; k < 7; ++k) {
        const float kf = static_cast<float>(k);
        // The phase kf delays each segment a little, so the column moves like a wave.
        hud.ellipse(0.82f * W + 18.0f * std::sin(2.0f * t + kf), (0.08f + 0.12f * kf) * H, 70.0f - 6.0f * kf, 28.0f,
                    glm::vec4(0.18f, 0.08f, 0.22f, 0.92f));
    }
    hud.ellipse(0.86f * W, 0.22f * H, 90.0f, 70.0f, glm::vec4(0.16f, 0.06f, 0.2f, 1.0f));
    // Over the chase the craft moves from 0.18 W to 0.46 W and climbs 30 px.
    const float c = ramp(t, 21.1f, 23.6f);
    const float x = (0.18f + 0.28f * c) * W, y = 0.52f * H - 30.0f * c;
    hud.rect(x - 50.0f, y - 14.0f, 100.0f, 22.0f, glm::vec4(0.55f, 0.58f, 0.62f, 1.0f));
    hud.ellipse(x + 48.0f, y - 2.0f, 18.0f, 12.0f, glm::vec4(0.35f, 0.7f, 0.85f, 0.7f));
    adventurer(hud, x - 10.0f, y - 8.0f, 28.0f, 1.0f, 1, 1.0f, true);
    adventurer(hud, x + 8.0f, y - 4.0f, 20.0f, 1.0f, 1, 1.0f, false);
}

void titleCard(HudRenderer& hud, float W, float H, float t, float fade)
{
    // Drives both the title's fade-in and the flash that covers the cut from the chase.
    const float s = ramp(t, 23.6f, 23.88f);
    if (menukit::dreamscape(hud, t, fade, 5)) {
        bootdraw::fill(hud, glm::vec4(0.015f, 0.025f, 0.045f, 0.46f * fade));
        const float pw = 0.68f * W, py = 0.46f * H - 70.0f;
        const glm::vec3 plate(0.015f, 0.04f, 0.055f);
        hud.roundedRect(W * 0.5f - pw * 0.5f, py, pw, 164.0f, 28.0f, glm::vec4(plate, 0.08f * fade));
        hud.roundedRect(W * 0.5f - pw * 0.5f - 8.0f, py - 8.0f, pw + 16.0f, 180.0f, 28.0f, glm::vec4(plate, 0.08f * fade));
        hud.roundedRect(W * 0.5f - pw * 0.5f - 16.0f, py - 16.0f, pw + 32.0f, 196.0f, 28.0f,
                        glm::vec4(plate, 0.76f * fade));
        hud.rect(W * 0.5f - 0.24f * W, 0.46f * H + 26.0f, 0.48f * W, 2.0f, glm::vec4(0.55f, 0.91f, 0.45f, 0.7f * fade));
    } else {
        // Without a dreamscape, a portal wider than the screen serves as background.
        const float M = std::max(W, H);
        portal(hud, W * 0.5f, 0.46f * H, 0.72f * M, 0.62f * M, 1.15f * t, 1.0f, fade);
    }
    const float y0 = 0.46f * H - 36.0f;
    // The text appears with s and leaves with fade.
    const float a = s * fade;
    const float tw = uidraw::textWidth(hud, "PORTALVERSE", 5.7f);
    const float tx = W * 0.5f - tw * 0.5f;
    // Four dark copies shifted by 3 px along the diagonals make the outline; the yellow text must
    // follow them.
    const float offs[4][2] = {{-3.0f, -3.0f}, {-3.0f, 3.0f}, {3.0f, -3.0f}, {3.0f, 3.0f}};
    for (const auto& o : offs)
        hud.text(tx + o[0], y0 + o[1], 5.7f, glm::vec4(0.02f, 0.06f, 0.06f, a), "PORTALVERSE");
    hud.text(tx, y0, 5.7f, glm::vec4(0.99f, 0.88f, 0.12f, a), "PORTALVERSE");
    bootdraw::centredText(hud, W * 0.5f, 0.46f * H + 48.0f, 1.28f, glm::vec4(1.0f, 1.0f, 1.0f, 0.82f * a),
                          "TEVAK 2  /  BEYOND THE LAST DOOR");
    if (s < 1.0f)
        bootdraw::fill(hud, glm::vec4(0.85f, 1.0f, 0.4f, 0.4f * (1.0f - s)));
}

} // namespace

// Equals the end of the fade in boot, so the film ends on full black.
float bootDuration()
{
    return 32.2f;
}

int toneStep(float t)
{
    return bootdraw::stepOf(t, kVerseCues, 4);
}

// The parts are chosen by rising limits, so a time on a limit belongs to the later part; times
// past the end stay on the title card under black.
void boot(HudRenderer& hud, float t)
{
    const float W = hud.width, H = hud.height;
    const float fade = 1.0f - ramp(t, 30.4f, 32.2f);
    // An opaque base, so translucent shapes do not mix with whatever was on screen before.
    bootdraw::fill(hud, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (t < 2.15f)
        laboratory(hud, W, H, t);
    else if (t < 21.1f)
        worlds(hud, W, H, t);
    else if (t < 23.6f)
        chase(hud, W, H, t);
    else
        titleCard(hud, W, H, t, fade);
    const glm::vec4 bar(0.01f, 0.02f, 0.035f, 1.0f);
    hud.rect(0.0f, 0.0f, W, 24.0f, bar);
    hud.rect(0.0f, H - 24.0f, W, 24.0f, bar);
    // Comes after the bars so that they go black as well.
    if (fade < 1.0f)
        bootdraw::fill(hud, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f - fade));
}

} // namespace tevak2::portalverse
