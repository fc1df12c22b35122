/*
 * Runs the cubeboot main menu and pause menu in immediate mode, with one static state for the open
 * screen, the selections and the cube's motion. The main menu first turns input into a screen
 * change or a list step, then draws the cube turned to that screen, then the home or list view,
 * which handles the pointer and clicks. The pause menu lays its entries out on a projected cube
 * face and tests the pointer against their bounds. Both return the action chosen in the frame, or
 * 0, and share moveRow for keyboard movement past disabled rows.
 */
#include "ui/bootshells/CubeBootBody.h"

#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/Menus.h"
#include "ui/UIContext.h"
#include "ui/UiDraw.h"
#include "ui/bootshells/BootDraw.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace tevak2::cubeboot {

namespace {

using bootdraw::lerpf;

const glm::vec4 kCubeBright(0.94f, 0.94f, 0.97f, 1.0f);
const glm::vec4 kCubeMuted(0.64f, 0.66f, 0.74f, 1.0f);
const glm::vec4 kCubeAccent(0.77f, 0.76f, 1.0f, 1.0f);
const glm::vec4 kCubeDisabled(0.34f, 0.35f, 0.40f, 1.0f);

// Main thread only; lives for the process.
struct CubeMenuState {
    // Time of the last main menu frame; a negative value means there has been none, so no time
    // difference can be taken.
    float lastTime = -1.0f;
    // -1 is the home view, 0 to 3 are the four directions and 4 is the extra list opened from a
    // Game Play row. The value indexes kCubeTitles directly and kCubePoses after adding 1.
    int openScreen = -1;
    int highlight = 0;
    int row = 0;
    // Starts at the home pose, kCubePoses[0], so the cube doesn't swing on the first frame.
    float yaw = 0.55f, pitch = -0.35f;
    // Kept between frames because the spring in menuCube continues from the speed it had.
    float yawVelocity = 0.0f, pitchVelocity = 0.0f;
    int pauseSelected = 0;
};

CubeMenuState& cubeState()
{
    static CubeMenuState state;
    return state;
}

struct CubeEntry {
    const char* label;
    int action;
    bool enabled;
};

// The order is top, left, right, bottom. It must match the anchors in homeView and the highlight
// numbers set from the stick in mainMenu.
const char* const kCubeDirections[4] = {"Game Play", "Options", "Calendar", "Save Slot"};
const char* const kCubeTitles[5] = {"Game Play", "Options", "Calendar", "Save Slot", "More Games"};

struct CubePose {
    float yaw, pitch;
};
// Indexed by openScreen + 1: the first pose is for home, the last for the extra list.
const CubePose kCubePoses[6] = {{0.55f, -0.35f}, {0.08f, -0.6f}, {1.57f, 0.0f}, {-1.57f, 0.0f}, {0.08f, 0.55f}, {0.08f, 0.0f}};

// Writes the rows of a screen to out and returns their number. out needs room for 6, the length of
// screen 0. Screens without a list, such as the calendar, give 0.
int screenRows(int screen, bool hasSave, CubeEntry* out)
{
    int n = 0;
    auto add = [&](const char* label, int action, bool enabled) { out[n++] = {label, action, enabled}; };
    switch (screen) {
    case 0:
        add("Start a new game", 1, true);
        add("Continue a saved game", 2, hasSave);
        add("Tutorial", 5, true);
        add("Pobbleton speedrun", 4, true);
        add("Online play", 3, true);
        // Action 0 tells the caller nothing: listView handles this row itself by position 5, so it
        // has to remain the sixth row.
        add("More games", 0, true);
        break;
    case 1:
        add("Sound, display and controls", 10, true);
        add("Player skin", 11, true);
        add("Account", 12, true);
        add("Errors", 13, true);
        add("Power off", 9, true);
        break;
    case 3:
        add("Slot A  /  Saved worlds", 2, hasSave);
        add("Slot B  /  New world", 1, true);
        break;
    case 4:
        add("TEVAK 5", 16, true);
        add("TEVAK 6", 17, true);
        add("TEVAK 7", 18, true);
        add("TEVAK 8", 19, true);
        add("TEVAK 3 Deluxe", 15, true);
        break;
    default: break;
    }
    return n;
}

// One list step: +1 or count - 1 modulo the count, past disabled rows, at most count moves.
int moveRow(int row, int step, int count, const bool* enabled)
{
    // Step 0 returns the row unchanged even when it is disabled, so a selection can rest on a
    // disabled row until a key moves it.
    if (count <= 0 || step == 0)
        return row;
    // Adding count - 1 modulo count is a step back that never goes negative: from row 0 of 6, (0 +
    // 5) % 6 = 5.
    const int by = step > 0 ? 1 : count - 1;
    // The limit ends the search when all rows are disabled; after count moves the row is back
    // where it started.
    for (int k = 0; k < count; ++k) {
        row = (row + by) % count;
        if (enabled[row])
            break;
    }
    return row;
}

void homeView(UIContext& ui, HudRenderer& hud, CubeMenuState& st)
{
    const float W = hud.width, H = hud.height;
    const glm::vec2 anchors[4] = {{W * 0.5f, 0.17f * H}, {0.24f * W, 0.47f * H}, {0.76f * W, 0.47f * H}, {W * 0.5f, 0.76f * H}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 A = anchors[i];
        // The clickable box follows the label's width plus 30 but is never narrower than 140, so
        // short labels remain easy to hit.
        const float b = std::max(uidraw::textWidth(hud, kCubeDirections[i], 1.18f) + 30.0f, 140.0f);
        const float bx = A.x - b * 0.5f, by = A.y - 18.0f;
        // Requires movement, so a pointer resting on a label doesn't undo a choice made with the
        // stick.
        if (ui.mouseMoved && ui.isHover(bx, by, b, 40.0f)) {
            st.highlight = i;
            ui.noteHover("gc:direction:" + std::to_string(i));
        }
        bootdraw::centredText(hud, A.x, A.y - 4.0f, 1.18f, i == st.highlight ? kCubeBright : kCubeMuted,
                              kCubeDirections[i]);
        if (i == st.highlight)
            hud.rect(A.x - 20.0f, A.y + 16.0f, 40.0f, 2.0f, kCubeAccent);
        // Opens the clicked screen whatever the highlight is. The cube and this view are already
        // being drawn for home, so the list appears on the next frame.
        if (ui.clickedIn(bx, by, b, 40.0f)) {
            st.openScreen = i;
            st.row = 0;
        }
    }
    bootdraw::centredText(hud, W * 0.5f, H - 108.0f, 0.85f, kCubeMuted, "Use the stick to choose a screen.");
}

void calendarView(HudRenderer& hud, float X)
{
    char date[80] = "";
    char time[32] = "";
    const std::time_t raw = std::time(nullptr);
    std::tm local{};
    // If the conversion fails, both strings stay empty and the labels stand alone.
    if (localtime_r(&raw, &local) != nullptr) {
        // A return of 0 means the text didn't fit and the buffer contents are unspecified, so it
        // is cut back to an empty string before it is drawn.
        if (std::strftime(date, sizeof date, "%A, %B %d, %Y", &local) == 0)
            date[0] = '\0';
        if (std::strftime(time, sizeof time, "%H:%M:%S", &local) == 0)
            time[0] = '\0';
    }
    hud.text(X, 218.0f, 1.0f, kCubeMuted, "Date");
    hud.text(X, 251.0f, 1.1f, kCubeBright, date);
    hud.text(X, 312.0f, 1.0f, kCubeMuted, "Time");
    hud.text(X, 349.0f, 2.5f, kCubeBright, time);
    hud.text(X, 433.0f, 0.82f, kCubeMuted, "Uses your computer's clock.");
}

// Pure decoration for the save slot screen: the cards take no input and look the same with or
// without a save.
void memoryCards(HudRenderer& hud, float X)
{
    const char* letters[2] = {"A", "B"};
    for (int c = 0; c < 2; ++c) {
        const float x0 = X + 150.0f * static_cast<float>(c);
        hud.rect(x0, 197.0f, 98.0f, 60.0f, glm::vec4(0.52f, 0.53f, 0.60f, 1.0f));
        hud.rect(x0 + 12.0f, 205.0f, 74.0f, 30.0f, glm::vec4(0.22f, 0.23f, 0.30f, 1.0f));
        hud.text(x0 + 41.0f, 211.0f, 1.3f, kCubeBright, letters[c]);
        for (int k = 0; k < 6; ++k)
            hud.rect(x0 + 16.0f + 12.0f * static_cast<float>(k), 244.0f, 7.0f, 10.0f,
                     glm::vec4(0.83f, 0.73f, 0.43f, 1.0f));
    }
}

int listView(UIContext& ui, HudRenderer& hud, CubeMenuState& st, bool hasSave, int listStep, bool accept)
{
    const float W = hud.width, H = hud.height;
    const float X = 0.46f * W;
    // Leaves 42 units free at the right edge and stops growing at 490. At W = 1280 the list starts
    // at 588.8 and gets the full 490.
    const float M = std::min(W - X - 42.0f, 490.0f);
    hud.text(X, 130.0f, 1.85f, kCubeBright, kCubeTitles[st.openScreen]);
    hud.rect(X, 165.0f, M, 1.0f, glm::vec4(0.45f, 0.46f, 0.57f, 0.7f));
    int result = 0;
    // The calendar has no rows, and clamping to 0 .. n - 1 needs at least one, so it must not
    // enter the list branch.
    if (st.openScreen == 2) {
        calendarView(hud, X);
    } else {
        CubeEntry rows[6];
        const int n = screenRows(st.openScreen, hasSave, rows);
        bool enabled[6];
        for (int i = 0; i < n; ++i)
            enabled[i] = rows[i].enabled;
        // Clamped before moving, as moveRow uses the row as its starting point and indexes enabled
        // with the result.
        st.row = std::clamp(st.row, 0, n - 1);
        st.row = moveRow(st.row, listStep, n, enabled);
        if (st.openScreen == 3)
            memoryCards(hud, X);
        // Screen 3 starts its rows lower to clear the cards, which end at 257.
        const float Y0 = st.openScreen == 3 ? 285.0f : 205.0f;
        for (int i = 0; i < n; ++i) {
            const float y = Y0 + 46.0f * static_cast<float>(i);
            const float bx = X - 10.0f, by = y - 9.0f;
            if (ui.mouseMoved && rows[i].enabled && ui.isHover(bx, by, M, 38.0f)) {
                st.row = i;
                // Ten numbers per screen keep the hover names distinct: row 2 of screen 4 is 42.
                // That holds while no screen has more than ten rows.
                ui.noteHover("gc:item:" + std::to_string(st.openScreen * 10 + i));
            }
            const bool selected = i == st.row;
            if (selected) {
                hud.rect(bx, by, M, 38.0f, glm::vec4(0.32f, 0.31f, 0.47f, 0.42f));
                hud.text(X - 29.0f, y, 0.9f, kCubeAccent, ">");
            }
            hud.text(X, y, 1.02f, !rows[i].enabled ? kCubeDisabled : selected ? kCubeBright : kCubeMuted,
                     rows[i].label);
            // Enabled is required for both ways in, so accept on a disabled selected row, such as
            // Slot A without a save, does nothing.
            const bool activated = rows[i].enabled && ((selected && accept) || ui.clickedIn(bx, by, M, 38.0f));
            if (!activated)
                continue;
            // Switches to the extra list inside the menu and reports no action. The loop has to
            // stop there because rows still holds the entries of the old screen.
            if (st.openScreen == 0 && i == 5) {
                st.openScreen = 4;
                st.row = 0;
                result = 0;
                break;
            }
            result = rows[i].action;
        }
    }
    hud.text(42.0f, H - 113.0f, 0.9f, kCubeMuted, "<  Main Menu");
    // Outside the branch above, so the way home works on the calendar as well.
    if (ui.clickedIn(32.0f, H - 125.0f, 180.0f, 38.0f)) {
        st.openScreen = -1;
        st.row = 0;
    }
    return result;
}

void promptRow(HudRenderer& hud)
{
    const float W = hud.width, H = hud.height;
    hud.disk(W * 0.5f - 142.0f, H - 58.0f, 11.0f, glm::vec4(0.26f, 0.67f, 0.45f, 1.0f));
    hud.text(W * 0.5f - 146.0f, H - 63.0f, 0.82f, kCubeBright, "A");
    hud.text(W * 0.5f - 120.0f, H - 62.0f, 0.84f, kCubeMuted, "Select / Enter");
    hud.disk(W * 0.5f + 71.0f, H - 58.0f, 9.0f, glm::vec4(0.74f, 0.2f, 0.25f, 1.0f));
    hud.text(W * 0.5f + 67.0f, H - 63.0f, 0.82f, kCubeBright, "B");
    hud.text(W * 0.5f + 91.0f, H - 62.0f, 0.84f, kCubeMuted, "Back / Esc");
}

void menuCube(HudRenderer& hud, CubeMenuState& st, float dt)
{
    const float W = hud.width, H = hud.height;
    // The shift by 1 maps the home view's -1 to the first pose.
    const CubePose target = kCubePoses[st.openScreen + 1];
    // Home has the cube large in the middle. An open screen makes it smaller and moves it left,
    // away from the list that begins at 0.46 of the width.
    const glm::vec2 centre = st.openScreen < 0 ? glm::vec2(W * 0.5f, 0.48f * H) : glm::vec2(0.255f * W, 0.44f * H);
    const float size = st.openScreen < 0 ? 240.0f : 175.0f;
    // With reduced motion the pose is set at once; otherwise the spring turns the cube there over
    // several frames, using dt and the stored velocities.
    if (menukit::reducedMotion()) {
        st.yaw = target.yaw;
        st.pitch = target.pitch;
    } else {
        st.yaw = menukit::springTo(st.yaw, st.yawVelocity, target.yaw, dt, 100.0f, 0.95f);
        st.pitch = menukit::springTo(st.pitch, st.pitchVelocity, target.pitch, dt, 100.0f, 0.95f);
    }
    const CubeFrame frame = projectCube(centre, size, st.yaw, st.pitch);
    for (int f : facesFarToNear(frame)) {
        // Negative facing means the face is turned away. The cube is opaque, so such faces would
        // be covered anyway.
        if (frame.facing[f] < 0.0f)
            continue;
        // Brightness runs from 0.45 for a face seen edge-on to 0.9 for one with facing 1.
        const float L = 0.45f + 0.45f * frame.facing[f];
        // Layers go from back to front: the full face as a light rim, a dark inset, then nine
        // tiles. Tiles of 0.21 at steps of 0.25 leave dark gaps of 0.04.
        facePatch(hud, frame, f, 0.0f, 1.0f, 0.0f, 1.0f, glm::vec4(0.68f * L, 0.70f * L, 0.87f * L, 1.0f));
        facePatch(hud, frame, f, 0.09f, 0.91f, 0.09f, 0.91f, glm::vec4(0.16f, 0.17f, 0.24f, 1.0f));
        const float us[3] = {0.13f, 0.38f, 0.63f};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // Three shades, 0.76, 0.82 and 0.88, repeat along the diagonals so that the tiles
                // stay distinguishable.
                const float F = L * (0.76f + 0.06f * static_cast<float>((i + j) % 3));
                const float v0 = 0.13f + 0.25f * static_cast<float>(i);
                facePatch(hud, frame, f, us[j], us[j] + 0.21f, v0, v0 + 0.21f,
                          glm::vec4(0.6f * F, 0.63f * F, 0.83f * F, 1.0f));
            }
        }
        for (int e = 0; e < 4; ++e)
            strip(hud, frame.screen[kFaceCorners[f][e]], frame.screen[kFaceCorners[f][(e + 1) % 4]], 1.2f,
                  glm::vec4(0.8f, 0.82f, 0.94f, 0.7f));
    }
}

} // namespace

int openScreen()
{
    return cubeState().openScreen;
}

int mainMenu(UIContext& ui, HudRenderer& hud, bool hasSave, float time, int stepH, int stepV, bool accept,
             float entered, bool back)
{
    (void)entered;
    CubeMenuState& st = cubeState();
    const float W = hud.width, H = hud.height;
    float dt = time - st.lastTime;
    // The first frame, a clock that went backwards and a pause over 0.5 count as one normal frame.
    // Shorter hitches are capped below instead: 0.3 becomes 0.08, so the spring isn't fed a large
    // step.
    if (st.lastTime < 0.0f || st.lastTime > time || dt > 0.5f)
        dt = 1.0f / 60.0f;
    dt = std::min(dt, 0.08f);
    st.lastTime = time;
    int listStep = 0;
    bool listAccept = accept;
    bool homeInput = true;
    // Back wins over the list input. homeInput stays true, so a direction or accept arriving in
    // the same frame already acts on the home view.
    if (back) {
        st.openScreen = -1;
        st.row = 0;
    } else if (st.openScreen >= 0) {
        listStep = stepV;
        homeInput = false;
    }
    if (homeInput) {
        // One direction is taken per frame, tested as up, left, right, down, so a diagonal
        // resolves to up or, when down is involved, to the sideways screen.
        if (stepV < 0)
            st.highlight = 0;
        else if (stepH < 0)
            st.highlight = 1;
        else if (stepH > 0)
            st.highlight = 2;
        else if (stepV > 0)
            st.highlight = 3;
        // A direction opens its screen at once; accept alone opens the highlighted one.
        if (stepV != 0 || stepH != 0 || accept) {
            st.openScreen = st.highlight;
            st.row = 0;
        }
        // The press that opened a screen must not also reach its list, which is drawn later in
        // this same frame and would activate the first row.
        listAccept = false;
        listStep = 0;
    }
    bootdraw::fill(hud, glm::vec4(0.012f, 0.014f, 0.02f, 1.0f));
    for (int k = 0; k <= 33; ++k) {
        const float f = static_cast<float>(k) / 33.0f;
        // Strongest halfway down, where alpha is 0.75, and fading to 0 at the top and bottom.
        hud.rect(0.0f, H * f, W, H / 33.0f + 1.0f, glm::vec4(0.023f, 0.025f, 0.038f, 0.75f * (1.0f - std::fabs(2.0f * f - 1.0f))));
    }
    menuCube(hud, st, dt);
    hud.text(36.0f, 30.0f, 1.35f, kCubeBright, "TEVAK 2");
    hud.text(36.0f, 55.0f, 0.65f, kCubeMuted, "CUBE SYSTEM MENU");
    menukit::clock(hud, W - 36.0f, 33.0f, 0.92f, kCubeMuted);
    int result = 0;
    // Tested after the input step, so a screen opened by stick or accept shows in this frame.
    if (st.openScreen < 0)
        homeView(ui, hud, st);
    else
        result = listView(ui, hud, st, hasSave, listStep, listAccept);
    promptRow(hud);
    return result;
}

void resetMenus()
{
    // Returns to the home view and pose and clears lastTime, so the next frame starts with the
    // default time step. The pause selection is reset too.
    cubeState() = {};
}

void resetPauseMenu()
{
    cubeState().pauseSelected = 0;
}

int pauseMenu(UIContext& ui, HudRenderer& hud, int role, float time, int step, bool accept, float opened)
{
    CubeMenuState& st = cubeState();
    const float W = hud.width, H = hud.height;
    const bool reduced = menukit::reducedMotion();
    // Entrance progress from the time since opening. It scales the alphas below and also drives
    // how far the cube's edges are drawn.
    const float a = menukit::enterT(opened, 0, 0.34f);
    bootdraw::fill(hud, glm::vec4(0.0f, 0.0f, 0.0f, 0.66f * a));
    menukit::backdrop(hud, time, 0.72f * a);
    // Varies between 0.5 and 0.6; with reduced motion it is held still at 0.6.
    const float pulse = reduced ? 0.6f : 0.55f + 0.05f * std::sin(1.7f * time);
    for (int k = 0; k < 8; ++k) {
        const float f = static_cast<float>(k) / 7.0f;
        const float w = W * (0.4f - 0.22f * f);
        hud.rect(W * 0.5f - w * 0.5f, 0.79f * H + 15.4f * (1.0f - f), w, 9.0f - 4.0f * f,
                 glm::vec4(0.3f, 0.16f, 0.88f, 0.72f * a * pulse * (0.041f + 0.004f * f)));
    }
    const glm::vec4 soft(0.58f, 0.60f, 0.74f, 0.84f * a);
    hud.text(34.0f, 26.0f, 1.5f, glm::vec4(0.94f, 0.96f, 1.0f, a), "TEVAK 2");
    hud.text(35.0f, 54.0f, 0.76f, soft, "CUBE SYSTEM / PAUSED");
    menukit::clock(hud, W - 32.0f, 34.0f, 1.02f, soft);
    // The rows come from the shared menu code and depend on role, so the count can differ between
    // calls and the stored selection is clamped again.
    Menus::Entry rows[Menus::kMaxEntries];
    const int n = Menus::pauseEntries(role, rows);
    bool enabled[Menus::kMaxEntries];
    for (int i = 0; i < n; ++i)
        enabled[i] = rows[i].enabled;
    st.pauseSelected = std::clamp(st.pauseSelected, 0, n - 1);
    if (step != 0) {
        st.pauseSelected = moveRow(st.pauseSelected, step, n, enabled);
        ui.noteHover("cubepause:item:" + std::to_string(st.pauseSelected));
    }
    const float wobble = reduced ? 0.0f : 0.1f * std::sin(0.35f * time);
    const CubeFrame frame = projectCube({W * 0.5f, 0.46f * H}, 0.65f * std::min(W, H), 0.28f + wobble, -0.2f);
    drawCubeBody(hud, frame, a, a, 1);
    // Corners of the face that carries the menu: 4 to 5 is used as its top edge and 7 to 6 as its
    // bottom edge.
    const glm::vec2 p4 = frame.screen[4], p5 = frame.screen[5], p6 = frame.screen[6], p7 = frame.screen[7];
    auto mix2 = [](glm::vec2 u, glm::vec2 v, float f) { return u + (v - u) * f; };
    // The title disappears once the face is turned well away. Before that its alpha follows the
    // angle: facing 0.6 gives 0.35 + 0.45 = 0.8, with 0.18 as the lowest value.
    if (frame.facing[1] >= -0.15f) {
        const glm::vec2 Q = mix2((p4 + p5) * 0.5f, (p7 + p6) * 0.5f, 0.16f);
        const float fa = bootdraw::clampf(0.35f + 0.75f * frame.facing[1], 0.18f, 1.0f);
        bootdraw::centredText(hud, Q.x, Q.y - 5.0f, 1.02f, glm::vec4(0.94f, 0.96f, 1.0f, a * fa), "PAUSED");
    }
    const glm::vec2 TL = mix2(p4, p5, 0.09f), TR = mix2(p4, p5, 0.91f), BL = mix2(p7, p6, 0.09f), BR = mix2(p7, p6, 0.91f);
    // Rows share the stretch from 0.27 to 0.87 of the face. Six rows get 0.1 each, so the first
    // spans 0.28 to 0.36 after the 0.01 margins. The max prevents a division by zero for an empty
    // list.
    const float band = 0.6f / static_cast<float>(std::max(n, 1));
    struct RowQuad {
        glm::vec2 A, B, C, D;
        float x0, y0, x1, y1;
        bool over;
    };
    RowQuad quads[Menus::kMaxEntries];
    // A separate pass before drawing: the pointer may change the selection here, and the rows
    // drawn below must all see the final value.
    for (int i = 0; i < n; ++i) {
        const float va = 0.27f + band * static_cast<float>(i) + 0.01f;
        const float vb = 0.27f + band * static_cast<float>(i + 1) - 0.01f;
        RowQuad& q = quads[i];
        q.A = mix2(TL, BL, va);
        q.B = mix2(TR, BR, va);
        q.C = mix2(TR, BR, vb);
        q.D = mix2(TL, BL, vb);
        // The quad is slanted with the cube, so hover and click use the upright box around it.
        q.x0 = std::min({q.A.x, q.B.x, q.C.x, q.D.x});
        q.x1 = std::max({q.A.x, q.B.x, q.C.x, q.D.x});
        q.y0 = std::min({q.A.y, q.B.y, q.C.y, q.D.y});
        q.y1 = std::max({q.A.y, q.B.y, q.C.y, q.D.y});
        q.over = ui.isHover(q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0);
        // Lighting a row needs only the pointer over it, but taking over the selection also needs
        // movement and an enabled row.
        if (q.over && ui.mouseMoved && rows[i].enabled)
            st.pauseSelected = i;
    }
    int result = 0;
    for (int i = 0; i < n; ++i) {
        const RowQuad& q = quads[i];
        const glm::vec2 A = q.A, B = q.B, C = q.C, D = q.D;
        const float x0 = q.x0, x1 = q.x1, y0 = q.y0, y1 = q.y1;
        const bool over = q.over;
        if (over)
            ui.noteHover("cubepause:item:" + std::to_string(i));
        // The pointer's row stays lit beside the selection the keys move; accept
        // takes every lit row, and the last one wins.
        const bool lit = over || i == st.pauseSelected;
        hud.quad(A, B, C, D, lit ? glm::vec4(0.38f, 0.22f, 0.92f, 0.6f * a) : glm::vec4(0.03f, 0.02f, 0.08f, 0.48f * a));
        if (lit)
            strip(hud, A, B, 2.0f, glm::vec4(0.25f, 0.84f, 1.0f, 0.9f * a));
        else
            strip(hud, A, B, 1.0f, glm::vec4(0.5f, 0.3f, 1.0f, 0.3f * a));
        // Shrinks a long title to fit the row with 18 units spare: a box 218 wide and a title of
        // 400 give 0.5. Short titles stop at 0.73, or 0.64 from six rows upwards. The inner max
        // guards against a zero width.
        const float s = std::min((x1 - x0 - 18.0f) / std::max(uidraw::textWidth(hud, rows[i].title, 1.0f), 1.0f),
                                 n < 6 ? 0.73f : 0.64f);
        // The average of the four corners centres the title on the slanted row.
        const glm::vec2 mid = (A + B + C + D) * 0.25f;
        const glm::vec4 colour = !rows[i].enabled ? glm::vec4(0.34f, 0.35f, 0.44f, a)
                                 : lit            ? glm::vec4(0.94f, 0.96f, 1.0f, a)
                                                  : glm::vec4(0.58f, 0.60f, 0.74f, a);
        bootdraw::centredText(hud, mid.x, mid.y - 4.0f * s, s, colour, rows[i].title);
        if (rows[i].enabled && ((lit && accept) || ui.clickedIn(x0, y0, x1 - x0, y1 - y0)))
            result = rows[i].action;
    }
    bootdraw::centredText(hud, W * 0.5f, H - 42.0f, 0.82f, glm::vec4(0.58f, 0.60f, 0.74f, a),
                          "UP / DOWN  CHOOSE     A / ENTER  SELECT     B / ESC  RESUME");
    return result;
}

} // namespace tevak2::cubeboot
