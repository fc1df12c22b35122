/*
 * Draws the corvanel boot splash, main menu and pause menu in immediate mode: each call paints a
 * whole frame and returns the action chosen in it, or 0. Both menus build a list of rows, turn it
 * into button rectangles, let the pointer adjust the selection and then draw and test the buttons.
 * Selections and the chosen splash line live in one static state between frames, and the reset
 * functions clear them. The background has no stored state: clouds and terrain are recomputed from
 * the time, and the hashes give the same shapes again.
 */
#include "ui/bootshells/BootShells.h"

#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "ui/MenuKit.h"
#include "ui/UIContext.h"
#include "ui/UiDraw.h"
#include "ui/bootshells/BootDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tevak2::corvanel {

namespace {

using bootdraw::hash01;
using bootdraw::ramp;

// The first and last times match the start of the fade-in and of the fade-out in boot(), so sound
// and picture need changing together.
constexpr float kCorvanelCues[] = {0.18f, 1.55f, 2.05f};
// Equals the last stripe of the sky gradient in mainMenu, 0.47 + 0.25 and 0.65 + 0.19, so the band
// below joins it without an edge. It is also the colour that distant terrain fades into.
const glm::vec4 kHorizon(0.72f, 0.84f, 1.0f, 1.0f);

// The length is repeated as the modulus in splashLine; change both together.
const char* const kSplashes[30] = {
    "Now with extra dirt!", "Don't dig straight down!", "Punch a tree!",       "Absolutely blocky!",
    "May contain gravel!",  "More voxels!",             "Do not distribute!",  "Made in C++!",
    "Limited dirt edition!", "Place and break!",        "Wow, blocks!",        "Water is wet!",
    "Bring a sweater!",     "Hotter than lava!",        "Also try mining!",    "Look, mom!",
    "Mmmph!",               "Infinite dirt!",           "Torch up!",           "Mind the gravel!",
    "The cave is calling!", "Stack to 64!",             "Flint and steel!",    "Respawn ready!",
    "Bright text!",         "Vanel certified!",         "Watch your step!",    "Night will fall!",
    "Beds skip night!",     "Seed: unknown!",
};

// Block glyphs by offset from 'A' (A..S); five rows of equal width, '#' filled.
const char* const kLogoGlyphs[19] = {
    ".##.#..######..##..#", // A
    "", "####" "#..." "#..." "#..." "####", // B none, C
    "", "####" "#..." "###." "#..." "####", // D none, E
    "", "", "", "", "", "",                  // F..K
    "#.." "#.." "#.." "#.." "###",          // L
    "",                                     // M
    "#...#" "##..#" "#.#.#" "#..##" "#...#", // N
    "####" "#..#" "#..#" "#..#" "####",     // O
    "", "",                                 // P, Q
    "###." "#..#" "###." "#.#." "#..#",     // R
    "",                                     // S
};
// Kept apart because 'V' is offset 21 from 'A', past the 19 entries of the table.
const char* const kLogoV = "#...#" "#...#" ".#.#." ".#.#." "..#..";
// Its glyphs are 4, 4, 4, 5, 4, 5, 4 and 3 cells wide, 33 in all, and seven gaps of one cell make
// 40. The 40 and the half width of 20 in logo() depend on this word.
constexpr const char* kBrandWord = "CORVANEL";

const char* logoGlyph(char c)
{
    if (c == 'V')
        return kLogoV;
    const int i = c - 'A';
    // The range check sends characters outside A to S to an empty glyph, which logo() treats as a
    // blank one cell wide.
    return i >= 0 && i < 19 ? kLogoGlyphs[i] : "";
}

// Main thread only; lives for the process.
struct CorvanelState {
    // -1 means that no line has been picked yet. Whichever of splashLine and splashText runs first
    // fixes the choice until resetMenus.
    int gSplash = -1;
    int sel = 0;
    int pauseSel = 0;
};

CorvanelState& corvanelState()
{
    static CorvanelState state;
    return state;
}

struct CorvanelRow {
    const char* label;
    // Handed back to the menu's caller when the row is activated. 0 is taken for "nothing chosen",
    // so no row may use it.
    int action;
    // Asks for half width. It takes effect only when the next row is half as well; a lone one is
    // laid out at full width.
    bool half;
};

// Mixes c towards f and forces alpha to 1. With fog 0.55, a white red channel against 0.72 gives
// 0.45 + 0.396 = 0.846; fog 0 leaves c unchanged.
glm::vec4 fogged(glm::vec3 c, float fog, const glm::vec4& f)
{
    return {(1.0f - fog) * c.r + fog * f.r, (1.0f - fog) * c.g + fog * f.g, (1.0f - fog) * c.b + fog * f.b, 1.0f};
}

// Column numbers can be negative. Going unsigned makes the hash products wrap modulo 2^32, where
// signed overflow would be undefined.
uint32_t u32(int v)
{
    return static_cast<uint32_t>(v);
}

// Columns are hashed by their world index rather than by screen position, so a hill keeps its
// shape while scroll carries it left. T is the tile size, base the level that heights are measured
// up from, and seed gives each layer its own landscape.
void terrainLayer(HudRenderer& hud, glm::vec2 size, float scroll, float T, float base, int seed, float fog,
                  const glm::vec4& fogColour)
{
    const uint32_t S = 104729u * u32(seed);
    // Index of the column under the left screen edge. With scroll 60 and T 28 it is 2, and that
    // column starts at x = -4.
    const int j0 = static_cast<int>(std::floor(scroll / T));
    const int last = j0 + static_cast<int>(size.x / T) + 1;
    const glm::vec4 green = fogged({0.36f, 0.62f, 0.22f}, fog, fogColour);
    // Starts one column early: that column lies off screen, but the leaves of its tree can reach
    // one tile into view.
    for (int i = j0 - 1; i <= last; ++i) {
        const uint32_t ui = u32(i);
        const float x = -scroll + T * static_cast<float>(i);
        // The second hash is shared by runs of columns through i / 3, which gives broad hills,
        // while the first adds variation per column. Division truncates towards zero, so column -1
        // shares its group with 0, 1 and 2.
        const float h = hash01(7919u * ui + 1000003u + S) + hash01(S + 1104732u + 7919u * u32(i / 3));
        // Heights are whole tiles with a minimum of 2 for h at or above 0. An h of 1.0 gives
        // floor(2.6) + 2 = 4 tiles above base, and y grows downwards.
        const float top = base - T * (std::floor(2.6f * h) + 2.0f);
        int k = 0;
        // Fills down to the bottom of the screen, past base, so no sky shows under a column. The
        // top three tiles are dirt and the rest stone.
        for (float y = top; y < size.y; y += T, ++k) {
            const bool dirt = k < 3;
            menukit::corvanelTile(hud, dirt ? menukit::CorvanelTile::Dirt : menukit::CorvanelTile::Stone, x, y, T,
                                  fogged(dirt ? glm::vec3(1.0f) : glm::vec3(0.9f), fog, fogColour), {0.0f, 0.0f},
                                  {1.0f, 1.0f});
        }
        hud.rect(x, top, T, 0.22f * T, green);
        // Hangs a ragged fringe under the grass strip: each quarter of the tile gets its own hash
        // and is filled when that exceeds 0.45.
        for (int q = 0; q < 4; ++q) {
            if (hash01(S + 1733106u + 31676u * ui + 7919u * u32(q)) > 0.45f)
                hud.rect(x + static_cast<float>(q) * T * 0.25f, top + 0.22f * T, T * 0.25f, 0.1f * T, green);
        }
        // Another hash offset keeps trees independent of height. The trunk is two tiles high, and
        // the leaf rows start at 3 tiles above the top, so the lower row rests on the trunk.
        if (hash01(S + 314187u + 7919u * ui + 1000003u) > 0.84f) {
            hud.rect(x + 0.3f * T, top - 2.0f * T, 0.4f * T, 2.0f * T, fogged({0.4f, 0.3f, 0.18f}, fog, fogColour));
            const glm::vec4 leaf = fogged({0.3825f, 0.8075f, 0.323f}, fog, fogColour);
            for (int r = 3; r <= 4; ++r)
                for (int c = -1; c <= 1; ++c)
                    menukit::corvanelTile(hud, menukit::CorvanelTile::Stone, x + static_cast<float>(c) * T,
                                          top - static_cast<float>(r) * T, T, leaf, {0.0f, 0.0f}, {1.0f, 1.0f});
        }
    }
}

void logo(HudRenderer& hud)
{
    const float W = hud.width;
    // Cell size that fits the 40-cell word with 30 units free at each side, capped at 16. A width
    // of 540 gives 12; from 700 upwards the cap applies.
    const float u = std::min((W - 60.0f) / 40.0f, 16.0f);
    // Outline, shadow and face are separate passes over the whole word. Drawn letter by letter,
    // the outline of one cell would cover the faces of its neighbours.
    for (int pass = 0; pass < 3; ++pass) {
        float lx = W * 0.5f - 20.0f * u;
        for (const char* p = kBrandWord; *p != '\0'; ++p) {
            const char* g = logoGlyph(*p);
            const int len = static_cast<int>(std::strlen(g));
            // Glyph strings hold five rows without separators, so a fifth of the length is the
            // width: 20 characters for A make 4 columns.
            const int gw = len >= 5 ? len / 5 : 1;
            if (len >= 5) {
                for (int r = 0; r < 5; ++r) {
                    for (int c = 0; c < gw; ++c) {
                        if (g[r * gw + c] != '#')
                            continue;
                        const float x = lx + static_cast<float>(c) * u, y = 48.0f + static_cast<float>(r) * u;
                        if (pass == 0) {
                            // 1.45 cells cover the face plus its shadow, which is shifted by 0.45,
                            // and the 4 extra units leave a border of 2 on each side.
                            hud.rect(x - 2.0f, y - 2.0f, 1.45f * u + 4.0f, 1.45f * u + 4.0f, glm::vec4(0, 0, 0, 1));
                        } else if (pass == 1) {
                            menukit::corvanelTile(hud, menukit::CorvanelTile::Stone, x + 0.45f * u, y + 0.45f * u, u,
                                                  glm::vec4(0.38f, 0.38f, 0.38f, 1.0f), {0.0f, 0.0f}, {1.0f, 1.0f});
                            hud.rect(x + 0.5f * u, y + 0.5f * u, 0.725f * u, 0.725f * u,
                                     glm::vec4(0.24f, 0.24f, 0.24f, 1.0f));
                        } else {
                            // Cuts a quarter-size window from the tile. The offsets 0, 0.25 and
                            // 0.5 vary with the cell so that neighbours don't all show the same
                            // patch, and the window ends at 0.75 at most.
                            const glm::vec2 uv0(0.25f * static_cast<float>(c % 3), 0.25f * static_cast<float>((r + c) % 3));
                            menukit::corvanelTile(hud, menukit::CorvanelTile::Stone, x, y, u,
                                                  glm::vec4(1.15f, 1.15f, 1.15f, 1.0f), uv0, uv0 + 0.25f);
                            hud.rect(x, y, u, 1.5f, glm::vec4(1.0f, 1.0f, 1.0f, 0.22f));
                        }
                    }
                }
            }
            // Runs for blank glyphs too, so the letters after one keep their places; the extra
            // cell is the gap.
            lx += static_cast<float>(gw + 1) * u;
        }
    }
}

void splashLine(HudRenderer& hud, float time)
{
    CorvanelState& st = corvanelState();
    if (st.gSplash < 0)
        st.gSplash = static_cast<int>(static_cast<uint32_t>(std::floor(time * 1000.0f)) % 30u);
    const float W = hud.width;
    const float u = std::min((W - 60.0f) / 40.0f, 16.0f);
    const std::string line = kSplashes[st.gSplash];
    // The size pulses between 1.3 and 1.43. Since the widths below use the same s, the line stays
    // centred on its anchor as it grows.
    const float s = 1.3f * (1.0f + 0.1f * std::fabs(std::sin(7.4f * time)));
    // Anchored near the lower right end of the logo, whose face ends 20 cells right of the centre
    // and 5 cells down.
    const float ax = W * 0.5f + 16.8f * u, ay = 48.0f + 5.2f * u;
    const float cs = std::cos(0.35f), sn = std::sin(0.35f);
    float d = -uidraw::textWidth(hud, line, s) * 0.5f;
    for (size_t k = 0; k < line.size(); ++k) {
        // The letters stay upright; only their positions climb along a line at 0.35 radians.
        // Subtracting from y moves later letters up.
        hud.text(ax + d * cs, ay - d * sn, s, glm::vec4(1.0f, 1.0f, 0.0f, 1.0f), line.substr(k, 1));
        // Advances by the difference between two prefix widths, so the steps add up to the
        // measured width of the whole line, from which the start was taken.
        d += uidraw::textWidth(hud, line.substr(0, k + 1), s) - uidraw::textWidth(hud, line.substr(0, k), s);
    }
}

void stoneButton(HudRenderer& hud, float x, float y, float w, const char* label, bool lit, bool enabled)
{
    // Disabled is tested before lit, so a disabled button looks the same with or without the
    // selection on it.
    const glm::vec4 fillColour = !enabled ? glm::vec4(0.28f, 0.28f, 0.28f, 0.96f)
                                 : lit    ? glm::vec4(0.5f, 0.5f, 0.28f, 0.96f)
                                          : glm::vec4(0.42f, 0.42f, 0.42f, 0.96f);
    hud.rect(x, y, w, 40.0f, fillColour);
    hud.rect(x, y, w, 2.0f, glm::vec4(1.0f, 1.0f, 1.0f, enabled ? 0.55f : 0.2f));
    hud.rect(x, y + 38.0f, w, 2.0f, glm::vec4(0.1f, 0.1f, 0.1f, 0.9f));
    hud.rect(x, y, 2.0f, 40.0f, glm::vec4(0.7f, 0.7f, 0.7f, 0.4f));
    hud.rect(x + w - 2.0f, y, 2.0f, 40.0f, glm::vec4(0.1f, 0.1f, 0.1f, 0.7f));
    bootdraw::centredText(hud, x + w * 0.5f, y + 15.4f, 1.15f,
                          enabled ? glm::vec4(1.0f) : glm::vec4(0.55f, 0.55f, 0.55f, 1.0f), label);
}

// Uses only the sign of step and wraps at both ends: from 0 upwards in a list of 6, (0 + 5) % 6 =
// 5. Adding n first keeps the left operand from going negative. n must be above 0.
int moveSelection(int sel, int step, int n)
{
    if (step > 0)
        return (sel + 1) % n;
    if (step < 0)
        return (sel + n - 1) % n;
    return sel;
}

// Where one row's button stands, 40 units high.
struct CorvanelButton {
    float x, y, w;
    // Points into the rows vector of the calling menu. That vector must be complete before buttons
    // are built, since growing it could move the rows.
    const CorvanelRow* row;
};

// A pointer that moves onto a button selects it.
void takePointer(UIContext& ui, const std::vector<CorvanelButton>& buttons, int& sel, const char* tag)
{
    // A pointer at rest must not take part, or it would pull the selection back on the frame after
    // a key moved it.
    if (!ui.mouseMoved)
        return;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const CorvanelButton& b = buttons[i];
        if (ui.isHover(b.x, b.y, b.w, 40.0f)) {
            sel = static_cast<int>(i);
            ui.noteHover(std::string(tag) + b.row->label);
        }
    }
}

// The buttons drawn, lit by the selection and by the pointer over one; the
// action of the one activated, else 0.
int drawButtons(UIContext& ui, HudRenderer& hud, const std::vector<CorvanelButton>& buttons, int sel, bool accept)
{
    int result = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const CorvanelButton& b = buttons[i];
        const bool selected = sel == static_cast<int>(i);
        stoneButton(hud, b.x, b.y, b.w, b.row->label, selected || ui.isHover(b.x, b.y, b.w, 40.0f), true);
        // A click needs no earlier selection, while accept applies to the selected button. If both
        // hit different buttons in one frame, the later in the list wins.
        if (ui.clickedIn(b.x, b.y, b.w, 40.0f) || (selected && accept))
            result = b.row->action;
    }
    return result;
}

} // namespace

float bootDuration()
{
    // Also the end of the fade-out in boot(); a different length needs that ramp changed too.
    return 2.5f;
}

int toneStep(float t)
{
    return bootdraw::stepOf(t, kCorvanelCues, 3);
}

const char* splashText()
{
    CorvanelState& st = corvanelState();
    // Without a time to pick by, the first line is chosen and stored, so the menu then shows the
    // same line that this returned.
    if (st.gSplash < 0)
        st.gSplash = 0;
    return kSplashes[st.gSplash];
}

void boot(HudRenderer& hud, float t)
{
    const float W = hud.width, H = hud.height;
    bootdraw::fill(hud, glm::vec4(0.937f, 0.196f, 0.239f, 1.0f));
    // Product of a fade-in from 0.18 to 0.40 and a fade-out from 2.05 to 2.5. It serves as the
    // alpha of everything drawn over the background.
    const float f = ramp(t, 0.18f, 0.40f) * (1.0f - ramp(t, 2.05f, 2.5f));
    // Leaves before the text face is changed, so this exit has nothing to restore.
    if (f <= 0.0f)
        return;
    // The face is shared by the whole text renderer. It is saved here and put back at the end so
    // later text isn't left in the pixel face.
    const TextFace before = TextRenderer::face();
    TextRenderer::setFace(TextFace::Pixel);
    const glm::vec4 white(1.0f, 1.0f, 1.0f, f);
    bootdraw::centredText(hud, W * 0.5f, 0.4f * H, 6.0f, white, "CORVANEL");
    bootdraw::centredText(hud, W * 0.5f, 0.4f * H + 74.0f, 2.4f, white, "STUDIOS");
    const float bw = std::min(0.6f * W, 560.0f);
    const float x0 = (W - bw) * 0.5f, y0 = 0.4f * H + 150.0f;
    hud.rect(x0, y0, bw, 2.0f, white);
    hud.rect(x0, y0 + 18.0f, bw, 2.0f, white);
    hud.rect(x0, y0, 2.0f, 20.0f, white);
    hud.rect(x0 + bw - 2.0f, y0, 2.0f, 20.0f, white);
    // The bar sits 4 units inside its frame and is full at 1.75, so it stands complete for 0.3
    // before the fade-out begins.
    hud.rect(x0 + 4.0f, y0 + 4.0f, (bw - 8.0f) * ramp(t, 0.18f, 1.75f), 12.0f, white);
    TextRenderer::setFace(before);
}

int mainMenu(UIContext& ui, HudRenderer& hud, bool hasSave, float time, int stepH, int stepV, bool accept,
             float entered)
{
    (void)stepH;
    (void)entered;
    CorvanelState& st = corvanelState();
    const float W = hud.width, H = hud.height;
    for (int k = 0; k < 18; ++k) {
        const float f = static_cast<float>(k) / 17.0f;
        // Stripes are one unit taller than their spacing, so rounding leaves no gaps between them.
        hud.rect(0.0f, 0.7f * H * f, W, 0.7f * H / 17.0f + 1.0f, glm::vec4(0.47f + 0.25f * f, 0.65f + 0.19f * f, 1.0f, 1.0f));
    }
    hud.rect(0.0f, 0.69f * H, W, 0.31f * H, kHorizon);
    for (int k = 0; k < 7; ++k) {
        const uint32_t g = 5293892u + 7919u * u32(k);
        const float c = 96.0f + 120.0f * hash01(g - 104729u);
        // The wrap length includes the cloud's width and margins, so the jump happens out of
        // sight. With W = 1280 and c = 200, x runs from -300 up to 1380 before it starts again.
        const float x = std::fmod(6.0f * time + 263.0f * static_cast<float>(k), W + c + 200.0f) - c - 100.0f;
        const float y = 40.0f + 0.22f * H * hash01(g);
        hud.rect(x, y, c, 16.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));
        hud.rect(x + 24.0f, y - 12.0f, c * 0.5f, 12.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.85f));
    }
    // The far layer goes first with smaller tiles, slower scroll and fog. The near one then covers
    // it at fog 0, and the difference in speed gives depth.
    terrainLayer(hud, {W, H}, 6.3f * time, 28.0f, 0.66f * H, 11, 0.55f, kHorizon);
    terrainLayer(hud, {W, H}, 14.0f * time, 52.0f, 0.86f * H, 23, 0.0f, kHorizon);
    bootdraw::fill(hud, glm::vec4(0.0f, 0.0f, 0.0f, 0.18f));
    logo(hud);
    splashLine(hud, time);
    std::vector<CorvanelRow> rows;
    // With a save, the first row returns 2 and a separate row returns 1; without one, the first
    // row itself returns 1.
    if (hasSave)
        rows = {{"Singleplayer", 2, false}, {"Create New World", 1, false}, {"Multiplayer", 3, false},
                {"How to Play", 5, false},  {"Options...", 10, true},       {"Quit Game", 9, true}};
    else
        rows = {{"Singleplayer", 1, false}, {"Multiplayer", 3, false}, {"How to Play", 5, false},
                {"Options...", 10, true},   {"Quit Game", 9, true}};
    const int n = static_cast<int>(rows.size());
    // The list has 6 rows with a save and 5 without, so a stored selection of 5 must be pulled
    // back to 4 before it is used as an index.
    st.sel = std::clamp(st.sel, 0, n - 1);
    if (stepV != 0) {
        st.sel = moveSelection(st.sel, stepV, n);
        ui.noteHover(std::string("cv:") + rows[static_cast<size_t>(st.sel)].label);
    }
    const float M = std::min(W - 80.0f, 400.0f);
    const float x = (W - M) * 0.5f;
    float y = 248.0f;
    std::vector<CorvanelButton> buttons;
    for (int i = 0; i < n; ++i) {
        const CorvanelRow& row = rows[static_cast<size_t>(i)];
        // Two half rows share one line: at M = 400 each is 196 wide with 8 between. One button is
        // still added per row, in row order, so st.sel indexes rows and buttons alike.
        if (row.half && i + 1 < n && rows[static_cast<size_t>(i + 1)].half) {
            const float hw = (M - 8.0f) * 0.5f;
            buttons.push_back({x, y, hw, &row});
            buttons.push_back({x + hw + 8.0f, y, hw, &rows[static_cast<size_t>(i + 1)]});
            ++i;
        } else {
            buttons.push_back({x, y, M, &row});
        }
        y += 48.0f;
    }
    // Runs before drawing, so highlight and accept use the row the pointer has just reached.
    takePointer(ui, buttons, st.sel, "cv:");
    const int result = drawButtons(ui, hud, buttons, st.sel, accept);
    const glm::vec4 foot(1.0f, 1.0f, 1.0f, 0.95f);
    hud.text(16.0f, H - 28.0f, 0.9f, foot, "Corvanel 0.1");
    bootdraw::rightText(hud, W - 16.0f, H - 28.0f, 0.9f, foot, "Copyright Corvanel Studios. Do not distribute!");
    return result;
}

void resetMenus()
{
    // Also forgets the splash line and the pause selection, so the next main menu picks a new
    // line.
    corvanelState() = {};
}

void resetPauseMenu()
{
    corvanelState().pauseSel = 0;
}

int pauseMenu(UIContext& ui, HudRenderer& hud, int role, float time, int step, bool accept, float opened)
{
    (void)time;
    (void)opened;
    CorvanelState& st = corvanelState();
    const float W = hud.width, H = hud.height;
    bootdraw::fill(hud, glm::vec4(0.06f, 0.06f, 0.06f, 0.75f));
    std::vector<CorvanelRow> rows = {{"Back to Game", 6, false}, {"How to Play", 23, false}, {"Options...", 10, false},
                                     {"Save Game", 7, false}};
    // Role 0 alone gets the LAN row, which makes the list 6 rows long instead of 5; the clamp
    // below covers a selection left over from the longer list.
    if (role == 0)
        rows.push_back({"Open to LAN", 20, false});
    rows.push_back({"Save and Quit to Title", 8, false});
    const int n = static_cast<int>(rows.size());
    st.pauseSel = std::clamp(st.pauseSel, 0, n - 1);
    if (step != 0) {
        st.pauseSel = moveSelection(st.pauseSel, step, n);
        ui.noteHover(std::string("cvpause:") + rows[static_cast<size_t>(st.pauseSel)].label);
    }
    bootdraw::centredText(hud, W * 0.5f, 0.28f * H - 48.0f, 1.4f, glm::vec4(1.0f), "Game Menu");
    const float M = std::min(W - 80.0f, 400.0f);
    std::vector<CorvanelButton> buttons;
    for (int i = 0; i < n; ++i)
        buttons.push_back({(W - M) * 0.5f, 0.28f * H + 48.0f * static_cast<float>(i), M, &rows[static_cast<size_t>(i)]});
    takePointer(ui, buttons, st.pauseSel, "cvpause:");
    return drawButtons(ui, hud, buttons, st.pauseSel, accept);
}

} // namespace tevak2::corvanel
