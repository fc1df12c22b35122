/*
 * Draws the loading view in one of three looks picked by the current menu skin.
 * renderDashboardLoading is the entry: it first turns seconds and progress into usable numbers,
 * then passes them with the title and detail line to one look, which positions its parts from the
 * HUD's width and height. The helpers after it turn progress into a percent text or a count of lit
 * cells, and seconds into a tip. Movement is computed from the seconds passed in, so this code
 * remembers nothing between frames but the cell order, built on first use.
 */
#include "ui/LoadingScreen.h"

#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/TextFit.h"
#include "ui/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tevak2 {

namespace {

using menukit::Skin;

constexpr const char* kTips[] = {
    "Open your Adventure Journal with L to find your next step.",
    "Keep a torch in your offhand to light the way.",
    "Zodazed currents can carry creatures and loose items too.",
    "Your return gateway waits behind you in The Zodazed.",
};
// Must equal the number of strings in kTips: the looks index the array with loadingTipIndex(t,
// kTipCount) and do no further check.
constexpr int kTipCount = 4;

// Odd, so there is a single middle cell at row 7, column 7, the 7 that cellOrder measures from.
// The highest cell number is 224, which still fits the uint8_t entries of the order.
constexpr int kGridSide = 15;
constexpr int kGridCells = kGridSide * kGridSide;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The Ribbonmenu skin's fixed dashboard colours.
constexpr glm::vec4 kRibbonPalette[16] = {
    {0.52f, 0.78f, 1.0f, 0.82f},  {0.95f, 0.98f, 1.0f, 1.0f},  {0.48f, 0.84f, 1.0f, 0.95f}, {0.018f, 0.064f, 0.18f, 0.72f},
    {0.08f, 0.24f, 0.52f, 0.42f}, {0.3f, 0.68f, 1.0f, 0.78f},  {0.08f, 0.24f, 0.48f, 0.62f}, {0.72f, 0.88f, 1.0f, 0.86f},
    {0.48f, 0.68f, 0.9f, 0.74f},  {0.26f, 0.66f, 1.0f, 0.9f},  {0.94f, 0.98f, 1.0f, 1.0f},  {0.48f, 0.78f, 1.0f, 0.3f},
    {0.9f, 0.97f, 1.0f, 0.32f},   {0.54f, 0.82f, 1.0f, 1.0f},  {0.72f, 0.86f, 1.0f, 0.82f}, {0.018f, 0.072f, 0.2f, 0.84f},
};

// The skin as the kit reads it: numbers outside the seven skins look like Ribbonmenu.
Skin currentSkin()
{
    const int s = static_cast<int>(menukit::skin());
    return s >= 0 && s <= 6 ? static_cast<Skin>(s) : Skin::Ribbonmenu;
}

// Multiplies the alpha a colour already has instead of replacing it: 0.82 scaled by 0.36 gives
// about 0.3.
glm::vec4 scaled(const glm::vec4& c, float alphaFactor)
{
    return {c.r, c.g, c.b, c.a * alphaFactor};
}

float sanitizedProgress(float progress)
{
    // std::clamp returns a NaN unchanged because its comparisons are false, so NaN has to go
    // before any clamping or rounding. Infinities pass through here and are brought into range by
    // the clamps that follow.
    return std::isnan(progress) ? 0.0f : progress;
}

// The grid cells, ring by ring from the centre; within a ring rows top to bottom
// and cells left to right. Each entry is row * 15 + column.
const std::array<uint8_t, kGridCells>& cellOrder()
{
    static const std::array<uint8_t, kGridCells> order = [] {
        std::array<uint8_t, kGridCells> o{};
        int n = 0;
        // A cell's ring is the larger of its row and column distances from the middle. Ring 0 has
        // one cell and ring k has 8k, so rings 0 to 7 fill the 225 entries exactly. The order
        // starts with 112 (row 7, column 7), then 96 (row 6, column 6).
        for (int ring = 0; ring <= kGridSide / 2; ++ring)
            for (int r = 0; r < kGridSide; ++r)
                for (int c = 0; c < kGridSide; ++c)
                    if (std::max(std::abs(r - 7), std::abs(c - 7)) == ring)
                        o[static_cast<size_t>(n++)] = static_cast<uint8_t>(r * kGridSide + c);
        return o;
    }();
    return order;
}

// Text drawn at its scale, or smaller so that it stays inside the width.
void fitText(HudRenderer& hud, float x, float y, float maxWidth, float scale, const glm::vec4& colour,
             const std::string& s)
{
    hud.text(x, y, invFitScale(hud, s, maxWidth, scale), colour, s);
}

void fitCentred(HudRenderer& hud, float cx, float y, float maxWidth, float scale, const glm::vec4& colour,
                const std::string& s)
{
    // The width is measured at the fitted scale, not the requested one; otherwise shrunken text
    // would sit left of the centre.
    const float k = invFitScale(hud, s, maxWidth, scale);
    hud.text(cx - uidraw::textWidth(hud, s, k) / 2, y, k, colour, s);
}

void corvanelLook(HudRenderer& hud, const std::string& title, float progress, const std::string& detail, float t)
{
    const float W = hud.width, H = hud.height;
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    menukit::backdrop(hud, t, 1.0f);
    fitCentred(hud, W / 2, 0.26f * H, W - 40, 2.0f, white, title.empty() ? "Loading terrain..." : title);
    fitCentred(hud, W / 2, 0.26f * H + 44, W - 40, 1.6f, white, loadingPercent(progress));
    // Fifteen cells of 12 units make a 180-unit square, so starting 90 left of the middle centres
    // it. It ends 276 below the title line, leaving 28 units before the detail text.
    const float x0 = W / 2 - 90, y0 = 0.26f * H + 96;
    const int lit = loadingLitCells(progress);
    const std::array<uint8_t, kGridCells>& order = cellOrder();
    // i is a place in the ring order, not a grid position, so the lit area grows outwards from the
    // middle as lit rises.
    for (int i = 0; i < kGridCells; ++i) {
        const uint32_t r = order[static_cast<size_t>(i)] / kGridSide;
        const uint32_t c = order[static_cast<size_t>(i)] % kGridSide;
        glm::vec4 colour{0.18f, 0.18f, 0.18f, 1.0f};
        if (i < lit) {
            // The shade comes from row and column alone, so a cell keeps its green from frame to
            // frame. The remainder 0..6 over 30 adds 0 to 0.2 to red and green.
            const float q = static_cast<float>(((19349663u * (r + 13u)) ^ (73856093u * (c + 13u))) % 7u) / 30.0f;
            colour = {0.25f + q, 0.62f + q, 0.2f, 1.0f};
        }
        hud.rect(x0 + 12.0f * static_cast<float>(c), y0 + 12.0f * static_cast<float>(r), 12, 12, colour);
    }
    fitCentred(hud, W / 2, 0.26f * H + 304, W - 40, 1.3f, {0.63f, 0.63f, 0.63f, 1.0f}, detail);
}

void whitespaceLook(HudRenderer& hud, const std::string& title, float progress, const std::string& detail, float t)
{
    const float W = hud.width, H = hud.height;
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    const glm::vec4 grey{0.7f, 0.7f, 0.7f, 1.0f};
    hud.rect(0, 0, W, H, {0.0f, 0.0f, 0.0f, 1.0f});
    // The window stays 720 wide until the screen is narrower than 784, then shrinks to keep a
    // 32-unit margin on both sides.
    const float I = std::min(W - 64, 720.0f);
    const float x = (W - I) / 2, y = (H - 220) / 2;
    menukit::tevakWindow(hud, x, y, I, 220, 1.0f, 1.0f);
    fitText(hud, x + 32, y + 28, I - 64, 2.2f, white, title);
    menukit::tevakWindow(hud, x + 32, y + 88, I - 64, 30, 1.0f, 1.0f);
    // The fill never drops below 2 %, so the bar is visible at the start: in a 720-unit window
    // that is 12.8 of 640 units.
    hud.rect(x + 40, y + 96, std::clamp(sanitizedProgress(progress), 0.02f, 1.0f) * (I - 80), 14, white);
    fitText(hud, x + 32, y + 134, I - 64, 1.25f, white, detail);
    fitText(hud, x + 32, y + 170, I - 64, 1.0f, grey, kTips[loadingTipIndex(t, kTipCount)]);
    // Steps through 0 to 3 dots, 0.4 seconds apiece; at 1 second floor(2.5) gives two. The cast to
    // size_t relies on t being non-negative, which loadingElapsed ensures.
    const int dots = static_cast<int>(std::floor(2.5f * t)) % 4;
    hud.text(W - 160, H - 48, 1.2f, grey, std::string("Loading") + std::string(static_cast<size_t>(dots), '.'));
}

// A rounded body with its drop shadow and its one-unit border.
void framedBody(HudRenderer& hud, const LoadingPalette& P, float x, float y, float w, float h, float r,
                const glm::vec4& body)
{
    // Painted back to front: shadow, then a rectangle one unit larger on each side, then the body,
    // which leaves the larger one's rim as the border.
    hud.roundedRect(x, y + 3, w, h, r, {0.01f, 0.02f, 0.04f, P[0].a * 0.32f});
    hud.roundedRect(x - 1, y - 1, w + 2, h + 2, r + 1, scaled(P[0], 0.36f));
    hud.roundedRect(x, y, w, h, r, body);
}

void dashboardGlobe(HudRenderer& hud, const LoadingPalette& P, float gx, float gy, float progress, float t)
{
    const bool ribbon = currentSkin() == Skin::Ribbonmenu;
    for (int i = 0; i < 42; ++i) {
        const float s = static_cast<float>(i) * 208.0f / 41.0f - 104.0f;
        // Half the width of a circle of radius 104 at height s, so the stacked strips form a disc.
        // The max keeps a rounding error at the poles from putting a negative number under the
        // root.
        const float u = std::sqrt(std::max(104.0f * 104.0f - s * s, 0.0f));
        const float a = 0.72f + 0.28f * std::sin(3.2f * t + 0.35f * static_cast<float>(i));
        const glm::vec4 c = ribbon ? glm::vec4{0.26f, 0.62f, 1.0f, 0.12f * a} : scaled(P[9], 0.13f * a);
        hud.rect(gx - u, gy + s - 2, 2 * u, 4, c);
    }
    // Forty dashes make the full orbit and at least four are shown; progress 0.5 gives 20, half
    // the ellipse. The clamp is needed because the caller has removed NaN but not out-of-range
    // values.
    const int dashes = std::max(static_cast<int>(std::lround(40.0f * std::clamp(progress, 0.0f, 1.0f))), 4);
    for (int i = 0; i < dashes; ++i) {
        const float ang = kTau * static_cast<float>(i) / 40.0f + 0.85f * t;
        const float cx = gx + std::cos(ang) * 104 * 1.16f, cy = gy + std::sin(ang) * 104 * 0.62f;
        hud.rect(cx - 7, cy - 1.5f, 14, 3, i % 3 == 0 ? P[10] : P[9]);
    }
    for (int j = 0; j < 10; ++j) {
        // 0.6283185 is a tenth of a turn, so the ten dots go round once while their radius grows
        // from 0.26 to 0.755 of the globe's, forming a spiral. They turn at the same rate as the
        // dashes.
        const float ang = 0.85f * t + 0.6283185f * static_cast<float>(j);
        const float R = (0.26f + 0.055f * static_cast<float>(j)) * 104;
        const glm::vec4 c = ribbon ? glm::vec4{0.72f, 0.9f, 1.0f, 0.36f} : scaled(P[10], 0.36f);
        hud.rect(gx + std::cos(ang) * R - 3, gy + std::sin(ang) * R * 0.72f - 3, 6, 6, c);
    }
    fitCentred(hud, gx, gy - 12, 180, 2.0f, P[10], loadingPercent(progress));
}

void dashboardColumn(HudRenderer& hud, const LoadingPalette& P, float rx, float ry, float bw, const std::string& title,
                     float progress, const std::string& detail, float t)
{
    hud.text(rx, ry - 34, 1.15f, P[2], "YOUR JOURNEY");
    fitText(hud, rx, ry - 10, bw, 2.35f, P[1], title);
    hud.rect(rx, ry + 48, bw, 2, P[11]);
    const float y2 = ry + 76;
    framedBody(hud, P, rx, y2, bw, 34, 6.8f, P[15]);
    hud.roundedRect(rx + 3, y2 + 8, 3, 18, 1.5f, P[0]);
    hud.rect(rx + 5, ry + 81, std::clamp(progress, 0.03f, 1.0f) * (bw - 10), 24, P[5]);
    for (int k = 0; k < 12; ++k) {
        // Twelve ticks stand at elevenths of the bar, and the 0.2 lights a tick slightly early.
        // Progress 0 lights the first; 0.5 gives 5.7 and lights ticks 0 to 5.
        const bool lit = progress * 11.0f + 0.2f >= static_cast<float>(k);
        hud.rect(rx + 7 + (bw - 14) * static_cast<float>(k) / 11.0f - 2, ry + 116, 4, 12, lit ? P[1] : P[6]);
    }
    fitText(hud, rx, ry + 148, bw, 1.2f, P[7], detail);
    fitText(hud, rx, ry + 176, bw, 0.95f, P[8], kTips[loadingTipIndex(t, kTipCount)]);
}

void dashboardLook(HudRenderer& hud, const std::string& title, float progress, const std::string& detail, float t)
{
    const float W = hud.width, H = hud.height;
    const LoadingPalette P = loadingPalette();
    menukit::backdrop(hud, t, 1.0f);
    const float pw = std::min(W - 120, 790.0f);
    const float px = W / 2 - pw / 2, py = H / 2 - 200;
    framedBody(hud, P, px, py, pw, 400, 12, P[3]);
    hud.roundedRect(px + 3, py + 8, 3, 384, 1.5f, P[0]);
    hud.rect(px + 26, py + 26, pw - 52, 44, P[4]);
    hud.text(px + 42, py + 36, 1.75f, P[1], "TEVAK 2");
    hud.text(px + pw - 192, py + 39, 1.0f, P[2], "LOADING");
    // The glint moves 104 units a second and wraps after pw - 84, when its right end meets the
    // panel's edge. The divisor stays at least 1 because fmod by zero yields NaN.
    hud.rect(px + 42 + std::fmod(104 * t, std::max(pw - 84, 1.0f)), py + 70, 42, 2, P[12]);

    dashboardGlobe(hud, P, px + 184, py + 218, progress, t);
    dashboardColumn(hud, P, px + 350, py + 142, std::max(pw - 400, 0.0f), title, progress, detail, t);

    const float pulse = 0.24f + 0.16f * (0.5f + 0.5f * std::sin(5 * t));
    hud.rect(px + 28, py + 362, pw - 56, 1, scaled(P[13], pulse));
    hud.text(px + 42, py + 372, 1.05f, P[14], "GETTING THE WORLD READY");
}

} // namespace

LoadingPalette loadingPalette()
{
    LoadingPalette p;
    const Skin skin = currentSkin();
    if (skin == Skin::Ribbonmenu) {
        std::copy(std::begin(kRibbonPalette), std::end(kRibbonPalette), p.colours.begin());
        return p;
    }
    const glm::vec4 A = skin == Skin::Tonal3     ? menukit::mdColor(menukit::MaterialRole::Primary, 1.0f)
                        : skin == Skin::Corvanel ? glm::vec4{0.4f, 0.66f, 0.22f, 1.0f}
                                                 : menukit::colAccent();
    const glm::vec4 title = menukit::colTitle(), text = menukit::colText(), muted = menukit::colMuted();
    const glm::vec4 surface = menukit::colSurface();
    // The slot order is a contract with kRibbonPalette and the drawing code, which picks colours
    // by number: 3 is the panel body, 5 the bar's fill, 15 the bar's track. Moving an entry
    // recolours another part.
    p.colours = {scaled(A, 0.82f),      title,           A,                    scaled(surface, 0.88f),
                 scaled(A, 0.16f),      scaled(A, 0.85f), scaled(muted, 0.35f), scaled(text, 0.86f),
                 muted,                 scaled(A, 0.9f),  title,                scaled(A, 0.3f),
                 scaled(title, 0.32f),  A,                scaled(text, 0.82f),  scaled(surface, 0.84f)};
    return p;
}

float loadingElapsed(float seconds)
{
    // Tested before the clamp, which would let NaN through and turn positive infinity into a full
    // day.
    if (!std::isfinite(seconds))
        return 0.0f;
    return std::clamp(seconds, 0.0f, 86400.0f);
}

int loadingTipIndex(float seconds, int tipCount)
{
    if (tipCount <= 0)
        return 0;
    // A tip lasts 1.25 seconds: at 3 seconds floor(2.4) is tip 2, and at 5 seconds 4 modulo 4
    // returns to tip 0. The day's cap keeps the number before the modulo at or below 69120.
    return static_cast<int>(std::floor(loadingElapsed(seconds) * 0.8f)) % tipCount;
}

std::string loadingPercent(float progress)
{
    const float p = std::clamp(sanitizedProgress(progress), 0.0f, 1.0f);
    return std::to_string(std::lround(p * 100.0f)) + "%";
}

int loadingLitCells(float progress)
{
    const float lit = std::clamp(sanitizedProgress(progress), 0.0f, 1.0f) * static_cast<float>(kGridCells);
    int n = 0;
    // The strict comparison rounds up, so the smallest progress above zero lights the middle cell.
    // Progress 0.5 gives 112.5 and lights 113 cells; 1 stops at 225.
    while (n < kGridCells && lit > static_cast<float>(n))
        ++n;
    return n;
}

void renderDashboardLoading(HudRenderer& hud, const std::string& title, float progress, const std::string& detail,
                            float seconds)
{
    const float t = loadingElapsed(seconds);
    // Cleaned once here because the dashboard's parts clamp or compare progress directly, without
    // a NaN test of their own.
    const float p = sanitizedProgress(progress);
    switch (currentSkin()) {
    case Skin::Corvanel: corvanelLook(hud, title, p, detail, t); break;
    case Skin::Whitespace: whitespaceLook(hud, title, p, detail, t); break;
    default: dashboardLook(hud, title, p, detail, t); break;
    }
}

} // namespace tevak2
