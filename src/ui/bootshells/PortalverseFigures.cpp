/*
 * Builds the film's portal and its two characters from plain ellipses, rectangles and quads,
 * without textures or stored state. Shapes are painted back to front, so the order of the calls
 * decides what covers what. adventurer wraps the renderer, position, scale and opacity in a
 * FigureFrame and gives its parts as fractions of the scale, with drawEyes adding the eyes over
 * the finished head and hair; portal works directly in screen units.
 */
#include "ui/bootshells/PortalverseFigures.h"

#include "render/HudRenderer.h"

#include <cmath>

namespace tevak2::portalverse {

namespace {

// Offsets in units of the figure's height from its hip point.
struct FigureFrame {
    // A reference, so a frame must not outlive the renderer; adventurer makes one per call.
    HudRenderer& hud;
    float x, y, c, alpha;
    // y grows downwards: negative dy lies above the hip, positive below. With c = 500, dy = -0.5
    // is 250 px up.
    glm::vec2 p(float dx, float dy) const { return {x + dx * c, y + dy * c}; }
    glm::vec4 col(float r, float g, float b) const { return {r, g, b, alpha}; }
    void quad(glm::vec2 a, glm::vec2 b, glm::vec2 cc, glm::vec2 d, const glm::vec4& k) const
    {
        hud.quad(p(a.x, a.y), p(b.x, b.y), p(cc.x, cc.y), p(d.x, d.y), k);
    }
    void box(float l, float t, float w, float h, const glm::vec4& k) const { hud.rect(x + l * c, y + t * c, w * c, h * c, k); }
    void oval(float ex, float ey, float rx, float ry, const glm::vec4& k) const
    {
        hud.ellipse(x + ex * c, y + ey * c, rx * c, ry * c, k);
    }
};

// Whites and brows mirror by side, while pupils and glints shift by f, so both eyes look the way
// the figure faces.
void drawEyes(const FigureFrame& fr, float hy, float f, const glm::vec4& hair)
{
    for (float side : {-1.0f, 1.0f}) {
        fr.oval(side * 0.062f, hy - 0.006f, 0.046f, 0.035f, fr.col(0.99f, 0.98f, 0.89f));
        fr.oval(side * 0.061f + 0.011f * f, hy - 0.006f, 0.013f, 0.023f, fr.col(0.05f, 0.085f, 0.11f));
        fr.oval(side * 0.061f + 0.014f * f, hy - 0.016f, 0.004f, 0.007f, fr.col(1.0f, 1.0f, 1.0f));
        fr.quad({side * 0.025f, hy - 0.06f}, {side * 0.106f, hy - 0.072f}, {side * 0.108f, hy - 0.055f},
                {side * 0.026f, hy - 0.045f}, hair);
    }
}

} // namespace

// o opens the portal from 0 to 1, scaling its radii and the length of its arms; a is opacity
// alone. A radius of 1 or less, or a zero o or a, draws nothing.
void portal(HudRenderer& hud, float cx, float cy, float rx, float ry, float spin, float o, float a)
{
    if (rx <= 1.0f || o <= 0.0f || a <= 0.0f)
        return;
    const float Rx = rx * o, Ry = ry * o;
    // Fifteen ellipses from the rim (f = 1) in to 16 % of the radius (f = 0), largest first so the
    // smaller ones stay visible. Each is faint, alpha 0.05 to 0.17, and the glow builds up where
    // they overlap towards the middle.
    for (int i = 14; i >= 0; --i) {
        const float f = static_cast<float>(i) / 14.0f, b = 0.55f * f;
        const float s = 0.16f + 0.84f * f;
        const glm::vec4 c(0.12f * b + (0.46f * f + 0.62f * (1.0f - f)) * (1.0f - b),
                          0.38f * b + (0.96f * f + (1.0f - f)) * (1.0f - b),
                          0.08f * b + (0.18f * f + 0.38f * (1.0f - f)) * (1.0f - b), (0.05f + 0.12f * (1.0f - f)) * a);
        hud.ellipse(cx, cy, Rx * s, Ry * s, c);
    }
    hud.ellipse(cx, cy, 0.07f * Rx, 0.06f * Ry, glm::vec4(0.06f, 0.16f, 0.04f, 0.55f * a));
    hud.ellipse(cx, cy, 0.03f * Rx, 0.028f * Ry, glm::vec4(0.95f, 1.0f, 0.55f, 0.8f * a));
    // Ten spiral arms, 0.6283 rad (a tenth of a turn) apart, with up to 42 dots each. Dots shrink
    // from a radius of 9 to 1.8 on the way out, in screen units that do not scale with the portal.
    for (int j = 0; j < 10; ++j) {
        for (int k = 0; k < 42; ++k) {
            const float p = static_cast<float>(k) / 41.0f;
            // Arms grow outwards with the opening: at o = 0.5 the loop stops after k = 20, leaving
            // 21 dots per arm.
            if (p > o)
                break;
            const float th = 7.2f * p + 0.6283f * static_cast<float>(j) - spin;
            const float r = 0.12f + 0.86f * p;
            const float s = 1.8f + 7.2f * (1.0f - p);
            hud.ellipse(cx + r * Rx * std::cos(th), cy + r * Ry * std::sin(th), s, 0.85f * s,
                        glm::vec4(0.46f, 0.96f, 0.18f, (0.18f + 0.58f * (1.0f - p)) * a));
        }
    }
}

// x and y place the hip and c scales the figure. f, 1 or -1, turns the gaze and the raised arm but
// does not mirror the body. The pose matters only as 2 on the tall figure, which then holds a
// device.
void adventurer(HudRenderer& hud, float x, float y, float c, float f, int pose, float alpha, bool tall)
{
    const FigureFrame fr{hud, x, y, c, alpha};
    const float hy = tall ? -0.51f : -0.48f;
    const float r = tall ? 0.145f : 0.17f;
    const glm::vec4 skin = fr.col(0.96f, 0.78f, 0.6f);
    const glm::vec4 coat = fr.col(0.9f, 0.93f, 0.94f);
    const glm::vec4 hair = tall ? fr.col(0.42f, 0.68f, 0.82f) : fr.col(0.42f, 0.26f, 0.14f);
    const bool device = tall && pose == 2;
    fr.quad({-0.15f, -0.02f}, {-0.01f, -0.02f}, {-0.025f, 0.33f}, {-0.12f, 0.33f}, fr.col(0.075f, 0.1f, 0.15f));
    fr.quad({0.01f, -0.02f}, {0.14f, -0.02f}, {0.13f, 0.33f}, {0.04f, 0.33f}, fr.col(0.12f, 0.18f, 0.26f));
    fr.box(-0.15f, 0.3f, 0.13f, 0.055f, fr.col(0.035f, 0.045f, 0.065f));
    fr.box(0.025f, 0.3f, 0.16f, 0.055f, fr.col(0.035f, 0.045f, 0.065f));
    // A slightly larger dark quad behind the torso leaves an outline; the head does the same with
    // an oval 0.008 wider.
    fr.quad({-0.16f, -0.35f}, {0.15f, -0.35f}, {0.19f, 0.085f}, {-0.2f, 0.085f}, fr.col(0.04f, 0.055f, 0.08f));
    fr.quad({-0.145f, -0.34f}, {0.13f, -0.34f}, {0.15f, 0.06f}, {-0.17f, 0.06f},
            tall ? fr.col(0.22f, 0.52f, 0.46f) : fr.col(0.96f, 0.84f, 0.14f));
    if (!tall) {
        fr.quad({0.04f, -0.33f}, {0.13f, -0.33f}, {0.15f, 0.06f}, {0.09f, 0.06f}, fr.col(0.77f, 0.53f, 0.13f));
        fr.box(-0.07f, -0.315f, 0.13f, 0.02f, fr.col(0.97f, 0.9f, 0.48f));
    } else {
        fr.quad({-0.16f, -0.35f}, {-0.025f, -0.31f}, {-0.04f, 0.14f}, {-0.27f, 0.06f}, coat);
        fr.quad({0.025f, -0.31f}, {0.15f, -0.35f}, {0.27f, 0.085f}, {0.07f, 0.15f}, fr.col(0.69f, 0.79f, 0.82f));
        fr.quad({-0.13f, -0.35f}, {-0.035f, -0.3f}, {-0.08f, -0.14f}, {-0.19f, -0.26f}, fr.col(0.99f, 0.99f, 0.91f));
        fr.quad({0.12f, -0.35f}, {0.035f, -0.3f}, {0.08f, -0.14f}, {0.19f, -0.26f}, coat);
        fr.box(-0.155f, -0.025f, 0.085f, 0.007f, fr.col(0.41f, 0.53f, 0.57f));
    }
    if (device) {
        // box extends to the right of its left edge, so multiplying by f would not mirror it. The
        // two starts put the device at 0.39 to 0.58 or -0.56 to -0.37, next to the hand at 0.38 *
        // f.
        const float X = f > 0.0f ? 0.39f : -0.56f;
        fr.quad({0.13f * f, -0.33f}, {0.2f * f, -0.35f}, {0.39f * f, -0.23f}, {0.33f * f, -0.14f}, coat);
        fr.oval(0.38f * f, -0.215f, 0.045f, 0.047f, skin);
        fr.box(X, -0.285f, 0.19f, 0.072f, fr.col(0.31f, 0.4f, 0.44f));
        fr.box(X + 0.045f, -0.22f, 0.043f, 0.075f, fr.col(0.08f, 0.12f, 0.16f));
        fr.oval(X + 0.09f, -0.3f, 0.04f, 0.05f, fr.col(0.46f, 0.96f, 0.18f));
        fr.box(X + 0.055f, -0.36f, 0.07f, 0.015f, fr.col(0.7f, 0.78f, 0.75f));
    } else {
        // The short figure's arms are bare, so its sleeves take the skin colour.
        const glm::vec4 sleeve = tall ? coat : skin;
        fr.quad({-0.14f, -0.32f}, {-0.2f, -0.29f}, {-0.25f, -0.02f}, {-0.18f, 0.015f}, sleeve);
        fr.oval(-0.21f, 0.006f, 0.039f, 0.05f, skin);
        fr.quad({0.14f, -0.32f}, {0.2f, -0.29f}, {0.25f, -0.02f}, {0.18f, 0.015f}, sleeve);
        fr.oval(0.21f, 0.006f, 0.039f, 0.05f, skin);
    }
    fr.box(-0.04f, -0.4f, 0.08f, 0.075f, skin);
    // Ears precede the head, which covers their inner halves.
    fr.oval(-r, hy + 0.02f, 0.038f, 0.056f, fr.col(0.72f, 0.46f, 0.32f));
    fr.oval(r, hy + 0.02f, 0.038f, 0.056f, fr.col(0.72f, 0.46f, 0.32f));
    fr.oval(0.0f, hy, r + 0.008f, 1.2f * r + 0.008f, fr.col(0.045f, 0.065f, 0.1f));
    fr.oval(0.0f, hy, r, 1.2f * r, skin);
    fr.quad({0.075f, hy - 0.1f}, {r, hy - 0.07f}, {0.6f * r, hy + 0.15f}, {0.045f, hy + 0.13f}, fr.col(0.82f, 0.56f, 0.4f));
    if (tall) {
        // Nine spikes from 3.05 to 6.25 rad, which is the upper half of the circle as y points
        // down, running left to right over the crown. Lengths alternate between 0.22 and 0.245 for
        // a ragged edge.
        for (int i = 0; i < 9; ++i) {
            const float th = 3.05f + 0.4f * static_cast<float>(i);
            const float L = i % 2 == 0 ? 0.22f : 0.245f;
            const glm::vec2 a(0.155f * std::cos(th - 0.17f), hy + 0.155f * std::sin(th - 0.17f));
            const glm::vec2 tip(L * std::cos(th), hy + L * std::sin(th));
            const glm::vec2 b(0.155f * std::cos(th + 0.17f), hy + 0.155f * std::sin(th + 0.17f));
            // Repeating the last corner turns the quad into a triangle.
            fr.quad(a, tip, b, b, hair);
        }
    } else {
        fr.oval(-0.012f, hy - 0.1f, 0.175f, 0.095f, hair);
        for (int k = 0; k < 5; ++k) {
            const float x0 = -0.15f + 0.058f * static_cast<float>(k);
            // These heights are fixed rather than taken from hy, so they fit the short head at
            // -0.48; moving that head means moving the fringe too.
            fr.quad({x0, -0.59f}, {x0 + 0.05f, -0.5f}, {x0 + 0.09f, -0.61f}, {x0 + 0.09f, -0.61f}, hair);
        }
    }
    drawEyes(fr, hy, f, hair);
    fr.quad({0.008f, hy + 0.013f}, {0.058f * f, hy + 0.068f}, {-0.008f, hy + 0.077f}, {-0.008f, hy + 0.066f},
            fr.col(0.68f, 0.4f, 0.29f));
    fr.box(-0.044f, hy + 0.108f, 0.095f, 0.009f, fr.col(0.27f, 0.14f, 0.15f));
    if (tall)
        fr.box(-0.052f, hy + 0.077f, 0.02f, 0.006f, fr.col(0.69f, 0.46f, 0.33f));
}

} // namespace tevak2::portalverse
