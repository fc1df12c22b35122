/*
 * Runs a white-room boot scene, the main menu and the pause menu, which share one static
 * BlankRoomState. The boot scene depends only on t, the art and the reduced-motion setting, while
 * the menus read input and draw in the same pass. Each menu call returns the action chosen in that
 * frame, or 0 for none. In the main menu, keys are handled before the buttons and rows are drawn
 * and tested for clicks, so a window opened early in the call is already drawn by its end.
 */
#include "ui/bootshells/BootShells.h"

#include "render/HudRenderer.h"
#include "render/Texture.h"
#include "render/TextRenderer.h"
#include "ui/MenuKit.h"
#include "ui/Menus.h"
#include "ui/UIContext.h"
#include "ui/UiDraw.h"
#include "ui/bootshells/BootDraw.h"

#include <algorithm>
#include <cmath>

namespace tevak2::whitespace {

namespace {

using bootdraw::clampf;
using bootdraw::ramp;

const char* const kLines[4] = {"Welcome to the blank room.", "You have been here for a long time.",
                               "Everything is going to be...", "voxels."};
// Start time of each line in kLines. The last one, 6.55, is also written as a literal in boot and
// grassBlock, where it starts the shake and the falling block.
constexpr float kLineAt[4] = {0.95f, 2.75f, 5.05f, 6.55f};
// The white scene's start, the four line starts from kLineAt, then the start of the fade to the
// logo.
constexpr float kBlankCues[6] = {0.45f, 0.95f, 2.75f, 5.05f, 6.55f, 7.85f};
const glm::vec4 kInk(0.0f, 0.0f, 0.0f, 1.0f);
const glm::vec4 kPaper(1.0f, 1.0f, 1.0f, 1.0f);
const char* const kRoot[3] = {"NEW GAME", "CONTINUE", "OPTIONS"};
const char* const kWho[3] = {"A HERO. PROBABLY.", "TEVAK", "IT'S A BEAN."};
// Left and right edges of each figure's hover band, as fractions of the title picture's width, in
// the order of kWho.
constexpr float kWhoBands[3][2] = {{0.02f, 0.40f}, {0.40f, 0.66f}, {0.66f, 0.97f}};

// One line of a menu window. A non-zero opens names the window to switch to and takes priority
// over action. A row that isn't enabled is drawn grey and ignores both accept and clicks, though
// it can still be selected.
struct Row {
    const char* label;
    int action;
    bool enabled;
    int opens;
};

// Main thread only; lives for the process.
struct BlankRoomState {
    Art art;
    // Set on the first mainMenu call, so the starting choice is made once and later frames keep
    // the player's own selection.
    bool rootChosen = false;
    int rootSel = 0;
    // 0 is closed, 1 belongs to NEW GAME, 2 to OPTIONS, and 3 is EXTRAS, which is reached from 2
    // and goes back to it.
    int window = 0;
    int rowSel = 0;
    // Above 5 the glow stays on and the last EXTRAS row unlocks.
    int bulbClicks = 0;
    // Far enough in the past that no flash shows before the first click: at time 0 the fade is 1 -
    // 10 / 0.45, which is negative and clamps to 0.
    float bulbClickTime = -10.0f;
    // A negative value means no frame has been timed yet.
    float lastInputTime = -1.0f;
    int hoveredFigure = -1;
    float figureHoverTime = 0.0f;
    int pauseSel = 0;
    // Rows of the open window, filled by windowRows. Window 2 uses all six slots and windowRows
    // does no bounds check, so a longer list needs a larger array.
    Row rows[6]{};
    int rowCount = 0;
};

BlankRoomState& blankState()
{
    static BlankRoomState state;
    return state;
}

// Callers use this to skip a picture, or to fall back to text, when the texture is null or its
// handle id is 0.
bool present(const Texture* t)
{
    return t != nullptr && t->handle.id != 0;
}

// Writes the window's rows to out and returns how many there are. An unknown window number gives 0
// rows.
int windowRows(int window, bool unlocked, Row* out)
{
    int n = 0;
    auto add = [&](const char* label, int action, bool enabled, int opens) { out[n++] = {label, action, enabled, opens}; };
    switch (window) {
    case 1:
        add("NEW WORLD", 1, true, 0);
        add("TUTORIAL", 5, true, 0);
        add("SPEEDRUN", 4, true, 0);
        add("MULTIPLAYER", 3, true, 0);
        break;
    case 2:
        add("SETTINGS", 10, true, 0);
        add("ACCOUNT", 12, true, 0);
        add("SKIN CREATOR", 11, true, 0);
        add("EXTRAS", 0, true, 3);
        add("ERRORS (37)", 13, true, 0);
        add("QUIT", 9, true, 0);
        break;
    case 3:
        add("TEVAK 5", 16, true, 0);
        add("TEVAK 6", 17, true, 0);
        add("TEVAK 7", 18, true, 0);
        add("TEVAK 8", 19, true, 0);
        // Both branches add one row, so the list stays five long and the current selection stays
        // valid when the unlock happens with this window open.
        if (unlocked)
            add("TEVAK 3 DELUXE", 15, true, 0);
        else
            add("? ? ?", 0, false, 0);
        break;
    default: break;
    }
    return n;
}

// The selection goes back to the top because the lists differ in length: row 5 of OPTIONS would
// lie past the end of the four NEW GAME rows.
void openWindowNumber(UIContext& ui, BlankRoomState& st, int window)
{
    st.window = window;
    st.rowSel = 0;
    st.rowCount = windowRows(window, st.bulbClicks > 5, st.rows);
    ui.noteHover("ws:open:" + std::to_string(window));
}

// Shows the first part of text for a typewriter effect. The count is rounded down and clamped to
// the text's length, so 2.9 shows two characters and an oversized count shows the whole line. The
// panel is drawn even when no characters are due.
void messageBox(HudRenderer& hud, const std::string& text, float characters, float size)
{
    const float W = hud.width, H = hud.height;
    const float B = std::min(W - 48.0f, 860.0f);
    const float x = (W - B) * 0.5f, y = H - 140.0f;
    menukit::tevakWindow(hud, x, y, B, 112.0f, 1.0f, 1.0f);
    const int n = std::clamp(static_cast<int>(std::floor(characters)), 0, static_cast<int>(text.size()));
    if (n > 0)
        hud.text(x + 30.0f, y + 26.0f, size, kPaper, text.substr(0, static_cast<size_t>(n)));
}

// L is the width, and 3.125 is the picture's width divided by its height. Without a picture the
// name is drawn as text in the title face, after which the face is set to Tevak rather than to
// whatever was active before.
void logo(HudRenderer& hud, float cx, float y, float L, const glm::vec4& colour)
{
    const BlankRoomState& st = blankState();
    if (present(st.art.logo)) {
        hud.image(cx - L * 0.5f, y, L, L / 3.125f, *st.art.logo, colour);
        return;
    }
    TextRenderer::setFace(TextFace::TevakTitle);
    bootdraw::centredText(hud, cx, y + 0.08f * L, L / 210.0f, colour, "TEVAK 2");
    TextRenderer::setFace(TextFace::Tevak);
}

void door(HudRenderer& hud, float shake, float q)
{
    const float W = hud.width, H = hud.height;
    // The door stands on the floor line at 0.66 H. With H = 1000 it is 300 high and 144 wide, and
    // its top is at 360.
    const float m = 0.3f * H, dw = 0.48f * m, dx = 0.7f * W + shake - dw * 0.5f, dy = 0.66f * H - m;
    const glm::vec4 ink(0.0f, 0.0f, 0.0f, q);
    hud.ellipse(0.7f * W + shake, 0.66f * H + 2.0f, 0.11f * H, 7.0f, glm::vec4(0.0f, 0.0f, 0.0f, 0.1f * q));
    hud.rect(dx, dy, dw, 5.0f, ink);
    hud.rect(dx, dy, 5.0f, m, ink);
    hud.rect(dx + dw - 5.0f, dy, 5.0f, m, ink);
    hud.rect(dx + 14.0f, dy + 16.0f, dw - 28.0f, 3.0f, ink);
    hud.rect(dx + 14.0f, dy + 16.0f, 3.0f, 0.38f * m, ink);
    hud.rect(dx + dw - 17.0f, dy + 16.0f, 3.0f, 0.38f * m, ink);
    hud.rect(dx + 14.0f, dy + 16.0f + 0.38f * m, dw - 28.0f, 3.0f, ink);
    hud.ellipse(dx + dw - 24.0f, dy + 0.56f * m, 6.0f, 6.0f, ink);
}

void grassBlock(HudRenderer& hud, float t, float shake, float q)
{
    const float W = hud.width, H = hud.height;
    const float bx = 0.38f * W + shake, s = 0.07f * H;
    // Goes from 0 to 1 in the 0.22 seconds after 6.55. Only the upper end is limited, so the
    // caller must not draw the block earlier.
    const float e = std::min((t - 6.55f) / 0.22f, 1.0f);
    hud.ellipse(bx, 0.66f * H + 2.0f, e * s, 6.0f, glm::vec4(0.0f, 0.0f, 0.0f, 0.12f * q));
    // Y is the block's lowest point, and squaring e makes the fall speed up. With H = 1000, s is
    // 70 and Y goes from -70, with the whole block above the screen, through 112.5 at e = 0.5, to
    // the floor at 660.
    const float Y = 0.66f * H * e * e - s * (1.0f - e * e);
    // The cube is seen corner-on: T, RT, C and LT bound the top face, and C is the corner that all
    // three visible faces share. The last two quads lay a grass edge 0.2 s deep over the tops of
    // the side faces.
    const glm::vec2 T(bx, Y - 2.0f * s), LT(bx - 0.87f * s, Y - 1.5f * s), RT(bx + 0.87f * s, Y - 1.5f * s);
    const glm::vec2 C(bx, Y - s), LB(bx - 0.87f * s, Y - 0.5f * s), RB(bx + 0.87f * s, Y - 0.5f * s), B(bx, Y);
    hud.quad(T, RT, C, LT, glm::vec4(0.36f, 0.66f, 0.22f, q));
    hud.quad(LT, C, B, LB, glm::vec4(0.52f, 0.36f, 0.2f, q));
    hud.quad(C, RT, RB, B, glm::vec4(0.4f, 0.27f, 0.15f, q));
    hud.quad(LT, C, {bx, Y - 0.8f * s}, {bx - 0.87f * s, Y - 1.3f * s}, glm::vec4(0.3f, 0.58f, 0.18f, q));
    hud.quad(C, RT, {bx + 0.87f * s, Y - 1.3f * s}, {bx, Y - 0.8f * s}, glm::vec4(0.24f, 0.48f, 0.14f, q));
}

// Leaves room for a 44 pixel button and a bottom margin of 6% of the height, but at least 16. At
// height 1080 the result is 971.2.
float rootButtonsTop(const HudRenderer& hud)
{
    return hud.height - 44.0f - std::max(0.06f * hud.height, 16.0f);
}

} // namespace

void setArt(const Art& art)
{
    blankState().art = art;
}

bool windowOpen()
{
    return blankState().window != 0;
}

int openWindow()
{
    return blankState().window;
}

float bootDuration()
{
    // The logo is fully faded in at 8.65, so it holds for 0.4 seconds.
    return 9.05f;
}

int bootLineCount()
{
    return 4;
}

const char* bootLine(int i)
{
    // An index out of range gives the first or the last line.
    return kLines[std::clamp(i, 0, 3)];
}

int toneStep(float t)
{
    return bootdraw::stepOf(t, kBlankCues, 6);
}

void boot(HudRenderer& hud, float t)
{
    const float W = hud.width, H = hud.height;
    const BlankRoomState& st = blankState();
    const bool reduced = menukit::reducedMotion();
    bootdraw::fill(hud, kInk);
    if (t < 0.45f)
        return;
    // g brings in the white cover and the logo while q, its complement, fades out the room.
    const float g = ramp(t, 7.85f, 8.65f), q = 1.0f - g;
    // The swing starts at 9 pixels when the block appears and dies away over 0.35 seconds, so at t
    // = 6.725 it is down to 4.5. The max keeps it at zero afterwards instead of growing again with
    // the sign flipped.
    const float shake =
        t >= 6.55f && !reduced ? 9.0f * std::sin(90.0f * t) * std::max(1.0f - (t - 6.55f) / 0.35f, 0.0f) : 0.0f;
    bootdraw::fill(hud, kPaper);
    if (present(st.art.logo)) {
        // The hanging piece is a slice of the logo from 0.345 to 0.5 of its width. That is 0.155
        // of the width, so this w keeps the slice's proportions at height m.
        const float m = 0.3f * H, w = m * 0.155f * 3.125f;
        const float sway = reduced ? 0.0f : 4.0f * std::sin(1.3f * t);
        hud.imageSub(W * 0.5f + shake - w * 0.5f + sway, -0.04f * H, w, m, *st.art.logo, {0.345f, 0.0f}, {0.5f, 1.0f},
                     glm::vec4(0.0f, 0.0f, 0.0f, q));
    }
    door(hud, shake, q);
    if (t >= 6.55f)
        grassBlock(hud, t, shake, q);
    if (t < 7.85f && t >= kLineAt[0]) {
        int i = 0;
        while (i + 1 < 4 && t >= kLineAt[i + 1])
            ++i;
        if (i < 3) {
            messageBox(hud, kLines[i], (t - kLineAt[i]) * 30.0f, 1.95f);
        } else {
            TextRenderer::setFace(TextFace::TevakTitle);
            // 99 is more than the text's length, so this line appears whole instead of being
            // typed.
            messageBox(hud, "voxels.", 99.0f, 2.7f);
            TextRenderer::setFace(TextFace::Tevak);
        }
    }
    if (g > 0.0f) {
        bootdraw::fill(hud, glm::vec4(1.0f, 1.0f, 1.0f, g));
        logo(hud, W * 0.5f, H * 0.5f - 0.2f * W / 3.125f, 0.4f * W, glm::vec4(0.0f, 0.0f, 0.0f, g));
    }
}

int mainMenu(UIContext& ui, HudRenderer& hud, bool hasSave, float time, int stepH, int stepV, bool accept,
             bool back, float entered)
{
    BlankRoomState& st = blankState();
    const float W = hud.width, H = hud.height;
    if (!st.rootChosen) {
        st.rootChosen = true;
        st.rootSel = hasSave ? 1 : 0;
    }
    // Starts the idle count at the menu's first frame.
    if (st.lastInputTime < 0.0f)
        st.lastInputTime = time;
    if (stepH != 0 || stepV != 0 || accept || back || ui.clicked || ui.mouseMoved)
        st.lastInputTime = time;
    // Read before this frame's click is handled, so the corner text first shows on the frame after
    // the sixth click.
    const bool unlockedAtStart = st.bulbClicks > 5;
    bootdraw::fill(hud, glm::vec4(0.996f, 0.996f, 0.997f, 1.0f));
    const float f = 0.25f + 0.75f * ramp(entered, 0.0f, 0.45f);
    // Keeps the picture at 4:3 and no wider than the screen. At 1920 by 1080, ph is 928.8 and pw
    // is 1238.4, with the picture resting on the bottom edge.
    const float ph = std::min(0.75f * W, 0.86f * H), pw = 4.0f * ph / 3.0f;
    const float px = (W - pw) * 0.5f, py = H - ph;
    if (present(st.art.title))
        hud.image(px, py, pw, ph, *st.art.title, glm::vec4(1.0f, 1.0f, 1.0f, f));
    const float L = std::min(W - 48.0f, 0.62f * pw);
    const float ly = std::max(py - 0.62f * L / 3.125f, 10.0f);
    // The bulb's centre and radius are fractions of the logo's size, so the glow and the click
    // area follow the logo as it scales.
    const float bx = W * 0.5f - L * 0.5f + 0.4353f * L, by = ly + 0.6066f * L / 3.125f, r = 0.0706f * L;
    float glow = 0.0f;
    // Each of the first five clicks gives a flash that fades over 0.45 seconds. From the sixth on,
    // the glow stays and pulses between 0.43 and 0.67.
    if (st.bulbClicks <= 5)
        glow = std::max(0.65f * (1.0f - (time - st.bulbClickTime) / 0.45f), 0.0f);
    else
        glow = 0.55f + 0.12f * std::sin(3.1f * time);
    if (glow > 0.01f) {
        // The disks are drawn from largest to smallest, so their faint layers add up towards the
        // centre. The logo is drawn later and lies on top.
        for (float k : {3.2f, 2.65f, 2.1f, 1.55f})
            hud.disk(bx, by, k * r, glm::vec4(1.0f, 0.86f, 0.32f, 0.16f * glow * f));
    }
    logo(hud, W * 0.5f, ly, L, glm::vec4(0.0f, 0.0f, 0.0f, f));
    if (st.bulbClicks < 1000 && ui.clickedIn(bx - r, by - r, 2.0f * r, 2.0f * r)) {
        ++st.bulbClicks;
        st.bulbClickTime = time;
        ui.noteHover(st.bulbClicks == 6 ? "ws:bulb-on" : "ws:bulb");
        // The open window holds a cached list, so it has to be rebuilt for the unlocked row to
        // show at once.
        if (st.window == 3)
            st.rowCount = windowRows(3, st.bulbClicks > 5, st.rows);
    }
    int figure = -1;
    for (int i = 0; i < 3; ++i) {
        const float fx = px + pw * kWhoBands[i][0];
        const float fw = pw * (kWhoBands[i][1] - kWhoBands[i][0]);
        if (ui.isHover(fx, py + 0.16f * ph, fw, 0.64f * ph))
            figure = i;
    }
    // Any change of figure, including leaving them all, restarts the caption delay.
    if (figure != st.hoveredFigure) {
        st.hoveredFigure = figure;
        st.figureHoverTime = time;
    }
    float bw = std::clamp(0.2f * pw, 132.0f, 200.0f);
    const float anchors[3] = {0.228f, 0.504f, 0.773f};
    float xs[3];
    for (int i = 0; i < 3; ++i)
        xs[i] = px + pw * anchors[i] - bw * 0.5f;
    // Narrow screens share the width equally. The 52 is two side margins of 16 and two gaps of 10,
    // so at W = 412 the buttons are 120 wide and start at 16, 146 and 276.
    if (W < 640.0f) {
        bw = (W - 52.0f) / 3.0f;
        for (int i = 0; i < 3; ++i)
            xs[i] = 16.0f + static_cast<float>(i) * (bw + 10.0f);
    }
    const float y = rootButtonsTop(hud);
    int result = 0;
    auto moveRoot = [&](int step, bool note) {
        // Adding 2 modulo 3 is one step back without going negative, so stepping left from 0 lands
        // on 2.
        st.rootSel = (st.rootSel + (step > 0 ? 1 : 2)) % 3;
        if (note)
            ui.noteHover(std::string("ws:") + kRoot[st.rootSel]);
    };
    auto actRoot = [&](int i) {
        if (i == 1)
            result = hasSave ? MenuAction::LoadWorld : 0;
        else
            openWindowNumber(ui, st, i == 0 ? 1 : 2);
    };
    if (st.window == 0) {
        if (stepH != 0)
            moveRoot(stepH, true);
        if (accept)
            actRoot(st.rootSel);
    } else {
        // The vertical step comes before accept, so when both arrive in one frame, accept acts on
        // the newly selected row.
        if (stepV != 0 && st.rowCount > 0) {
            st.rowSel = (st.rowSel + (stepV > 0 ? 1 : st.rowCount - 1)) % st.rowCount;
            ui.noteHover(std::string("ws:row:") + st.rows[st.rowSel].label);
        }
        if (back) {
            if (st.window == 3)
                openWindowNumber(ui, st, 2);
            else
                st.window = 0;
        } else if (stepH != 0 && st.window != 3) {
            st.window = 0;
            moveRoot(stepH, false);
        } else if (accept && st.rowCount > 0) {
            const Row& row = st.rows[st.rowSel];
            if (row.enabled) {
                if (row.opens != 0)
                    openWindowNumber(ui, st, row.opens);
                else
                    result = row.action;
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        const float x = xs[i];
        // Hover only takes the selection when the mouse has moved, so a resting pointer doesn't
        // override the keys.
        if (ui.mouseMoved && ui.isHover(x, y, bw, 44.0f) && st.rootSel != i) {
            st.rootSel = i;
            ui.noteHover(std::string("ws:") + kRoot[i]);
        }
        const glm::vec4 white(1.0f, 1.0f, 1.0f, f);
        hud.rect(x, y, bw, 44.0f, glm::vec4(0.0f, 0.0f, 0.0f, f));
        hud.rect(x + 3.0f, y + 3.0f, bw - 6.0f, 1.5f, white);
        hud.rect(x + 3.0f, y + 39.5f, bw - 6.0f, 1.5f, white);
        hud.rect(x + 3.0f, y + 3.0f, 1.5f, 38.0f, white);
        hud.rect(x + bw - 4.5f, y + 3.0f, 1.5f, 38.0f, white);
        const bool dim = i == 1 && !hasSave;
        bootdraw::centredText(hud, x + bw * 0.5f, y + 11.0f, 1.5f, dim ? glm::vec4(0.48f, 0.48f, 0.48f, f) : white,
                              kRoot[i]);
        if (ui.clickedIn(x, y, bw, 44.0f)) {
            // Clicking the button that owns the open window closes it. EXTRAS counts as belonging
            // to OPTIONS.
            const bool ownWindow = (i == 0 && st.window == 1) || (i == 2 && (st.window == 2 || st.window == 3));
            st.rootSel = i;
            if (ownWindow)
                st.window = 0;
            else
                actRoot(i);
        }
    }
    if (!(W < 640.0f && st.window != 0))
        menukit::hand(hud, xs[st.rootSel] - 4.0f, y + 22.0f, time, f);
    if (st.window != 0) {
        const float ww = std::min(W - 32.0f, 340.0f);
        const float wh = 36.0f + 38.0f * static_cast<float>(st.rowCount);
        const int k = st.window == 1 ? 0 : 2;
        // Centres the window over its button, then keeps it 16 pixels from the screen's sides.
        const float wx = clampf(xs[k] + bw * 0.5f - ww * 0.5f, 16.0f, W - ww - 16.0f);
        const float wy = std::max(y - wh - 12.0f, 12.0f);
        menukit::tevakWindow(hud, wx, wy, ww, wh, f, 1.0f);
        if (st.window == 3)
            bootdraw::rightText(hud, wx + ww - 14.0f, wy + 10.0f, 0.8f, glm::vec4(0.65f, 0.65f, 0.65f, f), "EXTRAS");
        for (int i = 0; i < st.rowCount; ++i) {
            // This is a copy because openWindowNumber overwrites st.rows while the row is in use.
            const Row row = st.rows[i];
            const float ry = wy + 18.0f + 38.0f * static_cast<float>(i);
            if (ui.mouseMoved && ui.isHover(wx, ry, ww, 38.0f) && st.rowSel != i) {
                st.rowSel = i;
                ui.noteHover(std::string("ws:row:") + row.label);
            }
            hud.text(wx + 52.0f, ry + 8.0f, 1.45f,
                     row.enabled ? glm::vec4(1.0f, 1.0f, 1.0f, f) : glm::vec4(0.45f, 0.45f, 0.45f, f), row.label);
            if (i == st.rowSel)
                menukit::hand(hud, wx + 46.0f, ry + 19.0f, time, f);
            if (row.enabled && ui.clickedIn(wx, ry, ww, 38.0f)) {
                st.rowSel = i;
                if (row.opens != 0)
                    openWindowNumber(ui, st, row.opens);
                else
                    result = row.action;
                // The list may just have been replaced, so going on would test the same click
                // against the new window's rows.
                break;
            }
        }
    }
    // The caption waits for 0.6 seconds of hover on one figure, and its panel then fades in up to
    // 0.8.
    if (st.window == 0 && st.hoveredFigure >= 0 && time - st.figureHoverTime > 0.6f) {
        const char* caption = kWho[st.hoveredFigure];
        const float cw = uidraw::textWidth(hud, caption, 1.0f) + 36.0f;
        const float band = (kWhoBands[st.hoveredFigure][0] + kWhoBands[st.hoveredFigure][1]) * 0.5f;
        const float cx = clampf(px + pw * band - cw * 0.5f, 12.0f, W - cw - 12.0f);
        const float cy = py + 0.1f * ph;
        menukit::tevakWindow(hud, cx, cy, cw, 40.0f, f * ramp(time - st.figureHoverTime, 0.6f, 0.8f), 1.0f);
        hud.text(cx + 18.0f, cy + 11.0f, 1.0f, glm::vec4(1.0f, 1.0f, 1.0f, f), caption);
    }
    // After 20 idle seconds the text types itself out, so at 20.25 seconds 7 characters show.
    if (st.window == 0 && time - st.lastInputTime > 20.0f)
        messageBox(hud, "Still here?", (time - st.lastInputTime - 20.0f) * 30.0f, 1.95f);
    if (unlockedAtStart)
        hud.text(14.0f, H - 22.0f, 0.8f, glm::vec4(0.35f, 0.35f, 0.35f, f), "something turned on.");
    return result;
}

void resetMenus()
{
    // Replaces the whole state, the bulb count and the art included, so what setArt stored is gone
    // until it is called again.
    blankState() = {};
}

void resetPauseMenu()
{
    blankState().pauseSel = 0;
}

int pauseMenu(UIContext& ui, HudRenderer& hud, int role, float time, int step, bool accept, float opened)
{
    BlankRoomState& st = blankState();
    const float W = hud.width, H = hud.height;
    const float f = 0.3f + 0.7f * ramp(opened, 0.0f, 0.25f);
    bootdraw::fill(hud, glm::vec4(0.0f, 0.0f, 0.0f, 0.55f * f));
    Menus::Entry rows[Menus::kMaxEntries];
    const int n = Menus::pauseEntries(role, rows);
    // The number of entries can differ between calls, so an old selection is pulled back into
    // range. This needs at least one entry.
    st.pauseSel = std::clamp(st.pauseSel, 0, n - 1);
    if (step != 0) {
        // Skips disabled entries. The loop makes at most n moves, so if all are disabled it ends
        // where it began.
        for (int k = 0; k < n; ++k) {
            st.pauseSel = (st.pauseSel + (step > 0 ? 1 : n - 1)) % n;
            if (rows[st.pauseSel].enabled)
                break;
        }
        ui.noteHover(std::string("wspause:") + rows[st.pauseSel].title);
    }
    const float ww = std::min(W - 48.0f, 340.0f);
    menukit::tevakWindow(hud, 32.0f, 32.0f, ww, 40.0f + 38.0f * static_cast<float>(n), f, 1.0f);
    int result = 0;
    for (int i = 0; i < n; ++i) {
        const float ry = 52.0f + 38.0f * static_cast<float>(i);
        if (ui.mouseMoved && rows[i].enabled && ui.isHover(32.0f, ry, ww, 38.0f) && st.pauseSel != i) {
            st.pauseSel = i;
            ui.noteHover(std::string("wspause:") + rows[i].title);
        }
        hud.text(88.0f, ry + 8.0f, 1.45f,
                 rows[i].enabled ? glm::vec4(1.0f, 1.0f, 1.0f, f) : glm::vec4(0.45f, 0.45f, 0.45f, f), rows[i].title);
        if (i == st.pauseSel)
            menukit::hand(hud, 82.0f, ry + 19.0f, time, f);
        // A click counts on any enabled row, but accept only on the selected one.
        if (rows[i].enabled && (ui.clickedIn(32.0f, ry, ww, 38.0f) || (i == st.pauseSel && accept)))
            result = rows[i].action;
    }
    const float bw = std::min(W - 64.0f, 720.0f);
    menukit::tevakWindow(hud, (W - bw) * 0.5f, H - 96.0f, bw, 64.0f, f, 1.0f);
    hud.text((W - bw) * 0.5f + 24.0f, H - 74.0f, 1.05f, glm::vec4(1.0f, 1.0f, 1.0f, f), rows[st.pauseSel].subtitle);
    return result;
}

} // namespace tevak2::whitespace
