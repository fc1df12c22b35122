// One sticky note: a tilted, torn-off paper square with a shadow and, chosen
// per item, a darker band, a folded or cut corner, a pushpin or tape. Every
// choice comes from a random stream seeded by the item, so a note looks the
// same wherever and whenever it is drawn.
#include "ui/NoteBoard.h"

#include "render/HudRenderer.h"

#include <cmath>
#include <cstdint>

namespace tevak2::sticky {

namespace {

// Indexed by note category; row 0 is never selected.
constexpr float colors[8][3] = {
    {0.96f, 0.93f, 0.84f},
    {0.99f, 0.90f, 0.42f}, // Blocks: yellow
    {0.99f, 0.68f, 0.36f}, // Tools: orange
    {0.98f, 0.55f, 0.67f}, // Combat: pink
    {0.66f, 0.89f, 0.48f}, // Food: green
    {0.96f, 0.93f, 0.84f}, // Materials: cream
    {0.80f, 0.66f, 0.96f}, // Mobs: lilac
    {0.55f, 0.91f, 0.86f}, // Tech: mint
};

class NoteRandom {
public:
    explicit NoteRandom(ItemId item) : x_((static_cast<uint32_t>(item) + 1u) * 0x9E3779B9u + 8u) {}

    float next()
    {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 17;
        x_ ^= x_ << 5;
        return static_cast<float>(x_ & 0xFFFFu) / 65535.0f;
    }

private:
    uint32_t x_;
};

// A local frame turned by phi about (cx, cy).
struct Frame {
    float cx, cy, c, s;

    Frame(float centreX, float centreY, float phi) : cx(centreX), cy(centreY), c(std::cos(phi)), s(std::sin(phi)) {}
    glm::vec2 operator()(float u, float v) const { return {cx + u * c - v * s, cy + u * s + v * c}; }
};

struct NoteShape {
    float t;      // half size
    float a;      // tilt
    float cx, cy; // centre
    float theta;  // tilt plus quarter turns
    float b;      // torn-off bottom height, 0 when the bottom is whole
    int corner;   // 0 cut, 1 folded, else plain
    int deco;     // 0, 1 band; 2 tape; 3 pushpin
    float e[12];  // tear depths: top 0..5, bottom 6..11
    float r22;    // pushpin offset or tape turn
};

NoteShape shapeOf(ItemId item, float x, float y, float w, float h, float s)
{
    NoteRandom rnd(item);
    NoteShape n{};
    n.t = s * (17.0f + 1.5f * rnd.next());
    n.a = (rnd.next() - 0.5f) * 0.26f;
    n.cx = x + w / 2.0f + 2.0f * (rnd.next() - 0.5f) * s;
    n.cy = y + h / 2.0f + 2.0f * (rnd.next() - 0.5f) * s;
    const int quarter = static_cast<int>(4.0f * rnd.next()) % 4;
    n.theta = n.a + static_cast<float>(quarter) * 1.5707963f;
    n.b = rnd.next() < 0.3f ? 6.0f * s : 0.0f;
    const float depth = rnd.next() < 0.15f ? 0.6f : 6.5f;
    n.corner = static_cast<int>(5.0f * rnd.next());
    n.deco = static_cast<int>(4.0f * rnd.next()) % 4;
    for (float& e : n.e)
        e = s * (0.5f + depth * rnd.next());
    n.r22 = n.deco >= 2 ? rnd.next() : 0.0f;
    return n;
}

void triangle(HudRenderer& hud, glm::vec2 p, glm::vec2 q, glm::vec2 r, const glm::vec4& colour)
{
    hud.quad(p, q, r, r, colour);
}

} // namespace

glm::vec3 color(ItemId item)
{
    const float* c = colors[NoteBoard::categoryOf(item)];
    return {c[0], c[1], c[2]};
}

void note(HudRenderer& hud, float x, float y, float w, float h, ItemId item, float alpha,
          const glm::vec4& cornerColour)
{
    const float s = std::min(w, h) / 44.0f;
    const NoteShape n = shapeOf(item, x, y, w, h, s);
    const glm::vec3 paper = color(item);
    const glm::vec4 body(paper, alpha);
    const Frame f(n.cx, n.cy, n.theta);
    const float top = 6.0f * s - n.t;
    const float bottom = n.t - n.b;

    const glm::vec2 shadow(1.5f * s, 2.5f * s);
    hud.quad(f(-n.t, top) + shadow, f(n.t, top) + shadow, f(n.t, bottom) + shadow, f(-n.t, bottom) + shadow,
             {0.0f, 0.03f, 0.1f, 0.38f * alpha});
    hud.quad(f(-n.t, top), f(n.t, top), f(n.t, bottom), f(-n.t, bottom), body);

    const bool tornBottom = n.b > 0.0f;
    for (int i = 0; i < 5; ++i) {
        const float u0 = -n.t + 2.0f * n.t * static_cast<float>(i) / 5.0f;
        const float u1 = -n.t + 2.0f * n.t * static_cast<float>(i + 1) / 5.0f;
        hud.quad(f(u0, top), f(u0, top - n.e[i]), f(u1, top - n.e[i + 1]), f(u1, top), body);
        if (tornBottom) {
            const float edge = n.t - 6.0f * s;
            hud.quad(f(u0, edge), f(u1, edge), f(u1, edge + n.e[7 + i]), f(u0, edge + n.e[6 + i]), body);
        }
    }

    if (n.deco == 0 || n.deco == 1) {
        hud.quad(f(-n.t, bottom - 5.0f * s), f(n.t, bottom - 5.0f * s), f(n.t, bottom), f(-n.t, bottom),
                 glm::vec4(0.86f * paper, alpha));
    }

    const Frame tilt(n.cx, n.cy, n.a);
    const float c = n.t - 6.0f * s;
    if (n.corner == 0 && cornerColour.a > 0.0f) {
        triangle(hud, tilt(c - 8.0f * s, c + 0.5f), tilt(c + 0.5f, c - 8.0f * s), tilt(c + 0.5f, c + 0.5f),
                 glm::vec4(glm::vec3(cornerColour), alpha));
    } else if (n.corner == 1) {
        triangle(hud, tilt(c - 8.0f * s, c), tilt(c - 8.0f * s, c - 8.0f * s), tilt(c, c - 8.0f * s),
                 glm::vec4(0.7f * paper, alpha));
    }

    if (n.deco == 3) {
        const glm::vec2 pin = tilt(8.0f * s * (n.r22 - 0.5f), top);
        hud.disk(pin.x + 0.8f * s, pin.y + 1.2f * s, 3.2f * s, {0.0f, 0.0f, 0.0f, 0.3f * alpha});
        hud.disk(pin.x, pin.y, 3.2f * s, {0.86f, 0.16f, 0.16f, alpha});
        hud.disk(pin.x - s, pin.y - s, 1.1f * s, {1.0f, 0.75f, 0.72f, alpha});
    } else if (n.deco == 2) {
        const Frame tape(n.cx, n.cy + 3.0f * s - n.t, n.a + 0.5f * (n.r22 - 0.5f));
        hud.quad(tape(-9.0f * s, -3.5f * s), tape(9.0f * s, -3.5f * s), tape(9.0f * s, 3.5f * s),
                 tape(-9.0f * s, 3.5f * s), {1.0f, 1.0f, 0.96f, 0.58f * alpha});
    }
}

} // namespace tevak2::sticky
