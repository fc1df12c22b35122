/*
 * Draws and steers the orbital main menu and its matching pause menu, one call per frame, and
 * answers with the chosen action number or 0. mainMenu shows four icons while no panel is open and
 * otherwise hands input to panelFrame, which rebuilds its rows through panelRows and draws them
 * with pill; pauseMenu shares pill and chrome. Cursor, scroll, open panel, track list and clocks
 * sit in one static state behind orbitalState, so they survive between calls until resetMenus
 * clears them. Track titles have to arrive through setTracks before the music panel can list them.
 */
#include "ui/bootshells/BootShells.h"

#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/Menus.h"
#include "ui/UIContext.h"
#include "ui/UiDraw.h"
#include "ui/bootshells/BootDraw.h"
#include "ui/bootshells/OrbitalIcons.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace tevak2::orbital {

namespace {

using bootdraw::clampf;

// Caps the listed tracks; together with STOP the music panel holds at most 24 rows.
constexpr int kOrbitalMaxTracks = 23;
// Returned for a music row, STOP included, after which pickedTrack tells which one. It has to
// differ from the other action numbers in panelRows, or a pick could not be told apart.
constexpr int kOrbitalPickAction = 26;

// Main thread only; lives for the process.
struct OrbitalMenuState {
    // 0 shows the icons; 1 to 4 index kOrbitalPanelNames and choose the case in panelRows.
    int panel = 0;
    // The icons form a 2 by 2 grid: bit 0 is the column and bit 1 the row, so 2 is lower left.
    int icon = 0;
    int cursor = 0;
    int scroll = 0;
    // Runs from 0 to 1 while a panel opens and drives its fade and slide.
    float opening = 0.0f;
    // Negative until the first frame, which makes frameStep use a nominal step.
    float previous = -1.0f;
    float bob = 0.0f;
    // Zero-based track number; -1 stands for STOP and for no choice yet.
    int picked = -1;
    int playing = -1;
    std::vector<std::string> tracks;
    int pauseCursor = 0;
    // Fractional row position that trails pauseCursor, so the highlight glides.
    float pausePosition = 0.0f;
    float pausePrevious = -1.0f;
};

OrbitalMenuState& orbitalState()
{
    static OrbitalMenuState state;
    return state;
}

struct OrbitalIconInfo {
    const char* label;
    glm::vec3 tile;
};
const OrbitalIconInfo kOrbitalIcons[4] = {
    {"Play", {0.8f, 0.56f, 0.46f}},
    {"File", {0.3f, 0.66f, 0.5f}},
    {"Music", {0.34f, 0.66f, 0.84f}},
    {"Settings", {0.76f, 0.4f, 0.78f}},
};
const char* const kOrbitalPanelNames[5] = {"", "PLAY", "MUSIC", "SETTINGS", "EXTRAS"};

// Seconds since the last call, remembered through previous. A first call, a clock that ran
// backwards or a gap above 0.5 s counts as 1/60 s; other gaps are cut at 0.08 s. So 0.3 s becomes
// 0.08 and 0.6 s about 0.017, and animations do not leap after a stall.
float frameStep(float& previous, float now)
{
    float dt = now - previous;
    if (previous < 0.0f || previous > now || dt > 0.5f)
        dt = 1.0f / 60.0f;
    previous = now;
    return std::min(dt, 0.08f);
}

// Top bar with logo, page name and clock. Its parts scale with the bar height b, 9.5 % of the
// screen but at least 58, so 68.4 at H 720.
void chrome(HudRenderer& hud, float e, const std::string& page)
{
    const float W = hud.width, H = hud.height;
    const float e0 = menukit::enterT(e, 0, 0.34f);
    const float b = std::max(0.095f * H, 58.0f);
    const float m = std::max(0.09f * W, 40.0f);
    hud.rect(0.0f, 0.0f, W, b, glm::vec4(0.8f, 0.8f, 0.82f, 0.96f * e0));
    hud.rect(0.0f, b, W, 2.0f, glm::vec4(1.0f, 1.0f, 1.0f, 0.55f * e0));
    swirl(hud, m, 0.55f * b, 0.3f * b, 1.0f, glm::vec4(0.949f, 0.404f, 0.055f, 1.0f), e0);
    const glm::vec4 ink(0.3f, 0.3f, 0.32f, e0);
    hud.text(m + 0.42f * b, 0.55f * b - 12.0f, 1.75f, ink, "TEVAK 2");
    if (!page.empty())
        hud.text(m + 0.42f * b + uidraw::textWidth(hud, "TEVAK 2", 1.75f) + 18.0f, 0.55f * b - 6.0f, 1.05f,
                 glm::vec4(0.42f, 0.42f, 0.46f, e0), page);
    const std::time_t raw = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the local struct instead of a shared one; if it fails, the clock is left
    // out. tm_mon counts from 0 and tm_year from 1900, hence the additions below.
    if (localtime_r(&raw, &local) != nullptr) {
        char line[40];
        std::snprintf(line, sizeof line, "%02d/%02d/%04d  %02d:%02d", local.tm_mon + 1, local.tm_mday,
                      local.tm_year + 1900, local.tm_hour, local.tm_min);
        bootdraw::rightText(hud, W - m, 0.55f * b - 10.0f, 1.45f, ink, line);
    }
}

// One pill row; returns whether it was activated.
bool pill(UIContext& ui, HudRenderer& hud, const Menus::Entry& row, float x, float y, float w, float h,
          float highlight, float l, float now, bool isCursor, bool activate, const std::string& hoverId, bool& hovered)
{
    // Set before the early return, so the caller gets a definite value even for a row that is not
    // drawn.
    hovered = false;
    if (l <= 0.02f)
        return false;
    hovered = ui.isHover(x, y, w, h);
    if (l > 0.4f && hovered)
        ui.noteHover(hoverId);
    // The pointer's row is at least half lit.
    float g = clampf(highlight, 0.0f, 1.0f);
    if (hovered)
        g = std::max(g, 0.45f);
    hud.roundedRect(x + 3.0f, y + 5.0f, w, h, h * 0.5f, glm::vec4(0.1f, 0.17f, 0.28f, 0.16f * l));
    // Opacity runs from 0.62 unlit to 0.98 lit, then scales with l and, on disabled rows, with
    // 0.55.
    hud.roundedRect(x, y, w, h, h * 0.5f,
                    glm::vec4(1.0f, 1.0f, 1.0f, (0.98f * g + 0.62f * (1.0f - g)) * l * (row.enabled ? 1.0f : 0.55f)));
    if (row.enabled && g > 0.02f)
        hud.roundedRect(x + 5.0f, y + 5.0f, h - 10.0f, h - 10.0f, (h - 10.0f) * 0.5f,
                        glm::vec4(0.949f, 0.404f, 0.055f, g * l));
    const glm::vec4 iconColour = row.enabled ? glm::vec4(g + 0.365f * (1.0f - g), g + 0.427f * (1.0f - g),
                                                         g + 0.514f * (1.0f - g), l)
                                             : glm::vec4(0.66f, 0.7f, 0.76f, l);
    menukit::icon(hud, static_cast<menukit::Icon>(row.icon), x + h * 0.5f, y + h * 0.5f, 0.26f * h, iconColour, now);
    const glm::vec4 textColour = row.enabled ? glm::vec4(0.129f * g + 0.365f * (1.0f - g),
                                                         0.169f * g + 0.427f * (1.0f - g),
                                                         0.239f * g + 0.514f * (1.0f - g), l)
                                             : glm::vec4(0.6f, 0.64f, 0.7f, l);
    // The second line needs g above 0.5, which hovering alone (0.45) does not reach. Its alpha is
    // 0 at that threshold and l at g = 1, so it fades in instead of popping up; at g = 0.75 it is
    // half of l.
    if (g > 0.5f && row.subtitle != nullptr && row.subtitle[0] != '\0') {
        hud.text(x + h + 12.0f, y + h * 0.5f - 17.0f, 1.14f, textColour, row.title);
        hud.text(x + h + 12.0f, y + h * 0.5f + 4.0f, 0.82f, glm::vec4(0.365f, 0.427f, 0.514f, 2.0f * (g - 0.5f) * l),
                 row.subtitle);
    } else {
        hud.text(x + h + 12.0f, y + h * 0.5f - 6.0f, 1.1f, textColour, row.title);
    }
    // Disabled rows and rows still fading in refuse both click and confirm, though hovered may
    // already be true for them.
    if (!row.enabled || l <= 0.4f)
        return false;
    return (ui.clicked && hovered) || (isCursor && activate);
}

// The rows of a panel; titles of the music rows live in names.
int panelRows(const OrbitalMenuState& st, int panel, bool hasSave, std::vector<std::string>& names,
              std::vector<Menus::Entry>& rows)
{
    rows.clear();
    switch (panel) {
    case 1:
        rows = {{5, "CONTINUE", "RESUME YOUR LATEST DREAM", 2, hasSave},
                {6, "NEW GAME", "SHAPE A FRESH DREAMSPACE", 1, true},
                {30, "TUTORIAL", "PEACEFUL. ALWAYS DAY.", 5, true},
                {7, "SPEEDRUN", "RANDOM SEED. GO FAST.", 4, true},
                {8, "NETWORK", "FRIENDS LIST + ONLINE PLAY", 3, true}};
        break;
    case 2: {
        const int n = std::min(static_cast<int>(st.tracks.size()), kOrbitalMaxTracks);
        // All names are stored before the first c_str is taken, because rows keep raw pointers
        // into them and a later push_back could move the strings. The caller likewise has to keep
        // names alive and unchanged while it uses rows.
        names.clear();
        for (int i = 0; i < n; ++i)
            names.push_back((i == st.playing ? "> " : "") + st.tracks[static_cast<size_t>(i)]);
        // STOP takes row 0, so track i stands at row i + 1 and panelFrame subtracts 1 again.
        rows.push_back({40, "STOP", "BACK TO THE TITLE THEME", kOrbitalPickAction, true});
        for (int i = 0; i < n; ++i)
            rows.push_back({40, names[static_cast<size_t>(i)].c_str(), "TRACK", kOrbitalPickAction, true});
        break;
    }
    // panelFrame recognises EXTRAS by its position, row 3 of this panel, since its action 0 means
    // nothing chosen. Reordering these rows requires changing that test too.
    case 3:
        rows = {{2, "SYSTEM", "VIDEO / AUDIO / CONTROLS", 10, true},
                {41, "ACCOUNT", "IDENTITY, PRONOUNS, POLITICS", 12, true},
                {41, "SKIN CREATOR", "PAINT A 64x64 PLAYER SKIN", 11, true},
                {3, "EXTRAS", "TEVAK 5, 6, 7 AND 8", 0, true},
                {39, "ERRORS (37)", "THE EXTREMELY SERIOUS ERROR MENU", 13, true},
                {4, "POWER OFF", "SEE YOU IN THE MORNING", 9, true}};
        break;
    case 4:
        rows = {{0, "TEVAK 5", "DESCEND. BUILD. SURVIVE.", 16, true},
                {40, "TEVAK 6", "LISTEN. ANSWER.", 17, true},
                {38, "TEVAK 7", "THE EXISTING SEVENTH DREAM", 18, true},
                {38, "TEVAK 8", "GRAB THE CROWN.", 19, true}};
        break;
    default: break;
    }
    return static_cast<int>(rows.size());
}

// Cursor and scroll start at the top and the opening animation replays, also when back leads from
// Extras to Settings.
void openPanelNumber(UIContext& ui, OrbitalMenuState& st, int panel)
{
    st.panel = panel;
    st.cursor = 0;
    st.scroll = 0;
    st.opening = 0.0f;
    ui.noteHover("dc:panel:" + std::to_string(panel));
}

// Opens the icon's panel; File answers Continue at once.
int activateIcon(UIContext& ui, OrbitalMenuState& st, int icon)
{
    if (icon == 1)
        return MenuAction::LoadWorld;
    // Icons and panels are numbered differently: icon 0 opens panel 1, icon 2 panel 2 and icon 3
    // panel 3.
    openPanelNumber(ui, st, icon == 0 ? 1 : icon == 2 ? 2 : 3);
    return 0;
}

void drawIcon(HudRenderer& hud, int i, float xi, float yi, float F, bool selected, float k, float bob, float now)
{
    const OrbitalIconInfo& info = kOrbitalIcons[i];
    float size = 0.92f * F, a = 0.82f * k, y = yi;
    if (selected) {
        size = F;
        a = k;
        // fabs keeps the hop above the resting place, one hop about every 0.98 s (pi / 3.2). With
        // reduced motion, size and opacity alone mark the selection.
        if (!menukit::reducedMotion())
            y -= 0.1f * F * std::fabs(std::sin(3.2f * bob));
    }
    iconPicture(hud, i, xi, y, size, a, now);
    const float px = xi + 0.95f * F, py = yi + 1.12f * F;
    const float pw = 1.7f * F, ph = 0.48f * F;
    // The rim is 55 % tile colour plus 45 % white: Play's red of 0.8 becomes 0.89.
    const glm::vec3 light = 0.55f * info.tile + glm::vec3(0.45f);
    hud.roundedRect(px - pw * 0.5f - 4.0f, py - ph * 0.5f - 4.0f, pw + 8.0f, ph + 8.0f, 0.24f * F + 4.0f,
                    glm::vec4(light, k * (selected ? 1.0f : 0.55f)));
    hud.roundedRect(px - pw * 0.5f, py - ph * 0.5f, pw, ph, 0.24f * F, glm::vec4(info.tile, k));
    hud.roundedRect(px - pw * 0.5f + 6.0f, py - ph * 0.5f + 3.0f, pw - 12.0f, 0.182f * F, 0.096f * F,
                    glm::vec4(1.0f, 1.0f, 1.0f, 0.22f * k));
    const float scale = 0.48f * F / 22.0f;
    const float ty = py - 7.0f * scale;
    const float tw = uidraw::textWidth(hud, info.label, scale);
    hud.text(px - tw * 0.5f + 1.5f, ty + 1.5f, scale, glm::vec4(0.25f, 0.25f, 0.32f, 0.7f * k), info.label);
    hud.text(px - tw * 0.5f, ty, scale, glm::vec4(1.0f, 1.0f, 1.0f, k), info.label);
}

// One frame of the open panel: key steps and scrolling first, then the rows, then the activated
// row, then back.
int panelFrame(UIContext& ui, HudRenderer& hud, OrbitalMenuState& st, bool hasSave, float now, float dt, int stepB,
               bool confirm, bool back)
{
    const float W = hud.width, H = hud.height;
    // A panel takes 0.2 s to open fully.
    st.opening = std::min(st.opening + 5.0f * dt, 1.0f);
    const float o = bootdraw::ramp(st.opening, 0.0f, 1.0f);
    std::vector<std::string> names;
    std::vector<Menus::Entry> rows;
    const int count = panelRows(st, st.panel, hasSave, names, rows);
    // The modulo and the clamps below need at least one row.
    if (count == 0)
        return 0;
    if (stepB != 0) {
        // A step of any size moves one row and wraps. From row 0 of 5, moving up gives ((0 - 1) %
        // 5 + 5) % 5 = 4; count is added because % keeps the minus sign.
        st.cursor = ((st.cursor + (stepB > 0 ? 1 : -1)) % count + count) % count;
        ui.noteHover("dc:row:" + std::to_string(st.cursor));
    }
    // The list can have become shorter since the last frame, for instance through setTracks.
    st.cursor = std::clamp(st.cursor, 0, count - 1);
    // Rows that fit at 60 px each with 200 px kept free: 8 at H 720, fewer if the panel is
    // shorter.
    const int v = std::clamp(static_cast<int>((H - 200.0f) / 60.0f), 1, count);
    // Scrolls just far enough to keep the cursor in view. With 24 rows, 8 visible and the cursor
    // on row 10, a scroll of 0 becomes 3 and shows rows 3 to 10; the limit count - v = 16 keeps
    // the last page full.
    st.scroll = std::max(std::min(st.scroll, std::min(count - v, st.cursor)), std::max(st.cursor - v + 1, 0));
    st.scroll = std::max(st.scroll, 0);
    const float lw = std::min(W - 120.0f, 560.0f);
    const float x = W * 0.5f - lw * 0.5f;
    const float y0 = std::max(0.54f * H - 30.0f * static_cast<float>(v), 110.0f);
    hud.roundedRect(x - 24.0f, y0 - 22.0f, lw + 48.0f, 60.0f * static_cast<float>(v) + 34.0f, 28.0f,
                    glm::vec4(1.0f, 1.0f, 1.0f, 0.72f * o));
    int activated = -1;
    for (int j = 0; j < v && st.scroll + j < count; ++j) {
        const int r = st.scroll + j;
        const Menus::Entry& row = rows[static_cast<size_t>(r)];
        bool hovered = false;
        const std::string id = "dc:" + std::to_string(st.panel) + ":" + row.title;
        // The floor of 0.05 stays above pill's 0.02 cut-off, so rows are drawn from the first
        // frame. Back suppresses confirm in the same frame, but not a click.
        if (pill(ui, hud, row, x, y0 + 60.0f * static_cast<float>(j) + 20.0f * (1.0f - o), lw, 50.0f,
                 r == st.cursor ? 1.0f : 0.0f, std::max(o, 0.05f), now, r == st.cursor, confirm && !back, id, hovered))
            activated = r;
        // Only a moving pointer takes the cursor; a resting one would undo every key step.
        if (hovered && ui.mouseMoved && row.enabled)
            st.cursor = r;
    }
    int result = 0;
    if (activated >= 0) {
        if (st.panel == 3 && activated == 3) {
            openPanelNumber(ui, st, 4);
        } else if (st.panel == 2) {
            st.picked = activated - 1;
            st.playing = activated - 1;
            result = kOrbitalPickAction;
        } else {
            result = rows[static_cast<size_t>(activated)].action;
        }
    }
    // Back does nothing in a frame that already produced an action.
    if (back && result == 0) {
        if (st.panel == 4)
            openPanelNumber(ui, st, 3);
        else
            st.panel = 0;
    }
    return result;
}

} // namespace

// Replaces the whole list. resetMenus empties it, so titles have to be set again after a reset.
void setTracks(const std::vector<std::string>& numberedTitles)
{
    orbitalState().tracks = numberedTitles;
}

// Read this when mainMenu returns kOrbitalPickAction; the value stays until the next pick or
// reset.
int pickedTrack()
{
    return orbitalState().picked;
}

bool panelOpen()
{
    return orbitalState().panel != 0;
}

int openPanel()
{
    return orbitalState().panel;
}

// On the icons stepA moves sideways and stepB up or down, and back has no effect; an open panel
// listens to stepB, confirm and back.
int mainMenu(UIContext& ui, HudRenderer& hud, bool hasSave, float now, int stepA, int stepB, bool confirm,
             float entered, bool back)
{
    OrbitalMenuState& st = orbitalState();
    const float W = hud.width, H = hud.height;
    const float dt = frameStep(st.previous, now);
    st.bob += dt;
    menukit::backdrop(hud, now, 1.0f);
    chrome(hud, entered, kOrbitalPanelNames[std::clamp(st.panel, 0, 4)]);
    int result = 0;
    bool activateSelected = false;
    if (st.panel == 0) {
        if (stepA != 0) {
            // Flipping bit 0 swaps the columns, 0 with 1 and 2 with 3, so left and right do the
            // same.
            st.icon ^= 1;
            ui.noteHover(std::string("dc:") + kOrbitalIcons[st.icon].label);
        }
        if (stepB != 0) {
            st.icon ^= 2;
            ui.noteHover(std::string("dc:") + kOrbitalIcons[st.icon].label);
        }
        activateSelected = confirm;
    }
    const float F = std::min(0.13f * H, 96.0f);
    const float off = std::min(0.15f * W, 250.0f);
    // Fixed before the loop: an icon activated in this frame sets the panel, but panelFrame first
    // runs in the next one and does not see the same confirm.
    const bool iconsIdle = st.panel == 0;
    int clickedIcon = -1;
    for (int i = 0; i < 4; ++i) {
        const float ei = menukit::enterT(entered, i, 0.4f);
        const float row = i < 2 ? 0.33f * H : 0.69f * H;
        const float xi = W * 0.5f + (i % 2 == 0 ? -off : off) - 0.15f * F;
        const float yi = row - 0.15f * F + 30.0f * (1.0f - ei);
        // The hit box reaches further right and down than left and up, to take in most of the
        // label plate.
        const float hx = xi - F, hy = yi - F, hw = 2.4f * F, hh = 2.3f * F;
        if (iconsIdle && ui.mouseMoved && ui.isHover(hx, hy, hw, hh) && st.icon != i) {
            st.icon = i;
            ui.noteHover(std::string("dc:") + kOrbitalIcons[i].label);
        }
        if (iconsIdle && ui.clickedIn(hx, hy, hw, hh))
            clickedIcon = i;
        const float k = ei * (st.panel != 0 ? 0.28f : 1.0f);
        drawIcon(hud, i, xi, yi, F, iconsIdle && st.icon == i, k, st.bob, now);
    }
    if (iconsIdle) {
        if (clickedIcon >= 0) {
            st.icon = clickedIcon;
            result = activateIcon(ui, st, clickedIcon);
        } else if (activateSelected) {
            result = activateIcon(ui, st, st.icon);
        }
    } else {
        result = panelFrame(ui, hud, st, hasSave, now, dt, stepB, confirm, back);
    }
    menukit::prompts(hud, {{menukit::Pad::A, "SELECT"}, {menukit::Pad::B, "BACK"}}, 1.0f);
    return result;
}

void resetMenus()
{
    orbitalState() = {};
}

// pausePrevious may stay as it is, since frameStep absorbs the time the pause menu was away.
void resetPauseMenu()
{
    OrbitalMenuState& st = orbitalState();
    st.pauseCursor = 0;
    st.pausePosition = 0.0f;
}

// The role picks the rows through pauseEntries, which has to supply at least one, as n bounds and
// divides the cursor.
int pauseMenu(UIContext& ui, HudRenderer& hud, int role, float now, int step, bool confirm, float opened)
{
    OrbitalMenuState& st = orbitalState();
    const float W = hud.width, H = hud.height;
    const float dt = frameStep(st.pausePrevious, now);
    const float o = std::min(3.0f * opened, 1.0f);
    menukit::backdrop(hud, now, 0.82f * o);
    chrome(hud, opened, "PAUSED");
    Menus::Entry rows[Menus::kMaxEntries];
    const int n = Menus::pauseEntries(role, rows);
    st.pauseCursor = std::clamp(st.pauseCursor, 0, n - 1);
    if (step != 0) {
        // Passes over disabled rows, trying each row once at most; if none is enabled, the cursor
        // ends where it began.
        for (int k = 0; k < n; ++k) {
            st.pauseCursor = ((st.pauseCursor + (step > 0 ? 1 : -1)) % n + n) % n;
            if (rows[st.pauseCursor].enabled)
                break;
        }
        ui.noteHover("dcpause:row:" + std::to_string(st.pauseCursor));
    }
    st.pausePosition = menukit::easeTo(st.pausePosition, static_cast<float>(st.pauseCursor), dt, 13.0f);
    const float lw = std::min(W - 160.0f, 560.0f);
    const float x = W * 0.5f - lw * 0.5f;
    const float y0 = std::max(H * 0.5f - 33.0f * static_cast<float>(n), 150.0f);
    hud.roundedRect(x - 24.0f, y0 - 22.0f, lw + 48.0f, 66.0f * static_cast<float>(n) + 30.0f, 28.0f,
                    glm::vec4(1.0f, 1.0f, 1.0f, 0.5f * o));
    int result = 0;
    for (int i = 0; i < n; ++i) {
        const float ei = menukit::enterT(opened, i, 0.34f);
        // Rows next to the eased position share the light: at 1.25, row 1 gets 0.75 and row 2 gets
        // 0.25. Confirm follows pauseCursor instead, so it hits the new row while the light is
        // still on its way.
        const float hl = clampf(1.0f - std::fabs(static_cast<float>(i) - st.pausePosition), 0.0f, 1.0f);
        bool hovered = false;
        if (pill(ui, hud, rows[i], x - 40.0f * (1.0f - ei), y0 + 66.0f * static_cast<float>(i), lw, 54.0f, hl, ei, now,
                 i == st.pauseCursor, confirm, std::string("dcpause:") + rows[i].title, hovered))
            result = rows[i].action;
        if (hovered && ui.mouseMoved && rows[i].enabled)
            st.pauseCursor = i;
    }
    menukit::prompts(hud, {{menukit::Pad::A, "SELECT"}, {menukit::Pad::B, "RESUME"}}, 1.0f);
    return result;
}

} // namespace tevak2::orbital
