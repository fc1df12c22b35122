/*
 * Holds the constant rows of the title and pause menus, and draws single rows for the two layouts.
 * The categoryEntries and pauseEntries functions copy rows into the caller's array, where their
 * enabled flag and action travel with them. A screen then passes each row to ribbonmenuRow or
 * materialListItem, which draws it, tests the pointer and returns whether it was activated; the
 * action itself is left to the caller. No state is kept here: the clock, focus and opacity come
 * from the caller, and the last hover id lives in the UIContext.
 */
#include "render/HudRenderer.h"
#include "render/Texture.h"
#include "ui/MenuKit.h"
#include "ui/MenuRowPaint.h"
#include "ui/Menus.h"
#include "ui/UIContext.h"
#include "ui/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tevak2 {

using menukit::MaterialRole;
using uidraw::mix;
using uidraw::rgba;

// clang-format off
const char* const Menus::kCategoryNames[] = {
    "GAME", "NETWORK", "SETTINGS", "EXTRAS", "POWER",
    "Graphics", "Display", "Audio", "Controls", "Gameplay",
    "Video Settings", "Display Settings", "Music & Sounds", "Controls", "Game Settings",
    "Performance", "", "", "Input", "Preferences", "Physics", "Lighting", "Developer", "Effects", "Advanced",
    "Key bindings", "World rules",
    "Classic", "Soft", "Crisp",
    "Standard", "Medium", "High",
    "Auto", "Ribbon Menu", "Herocard", "Orbital", "Portalverse", "Tonal 3", "3D Cube", "Corvanel", "First run splash",
    "Shuffle", "Blank Room",
    "Off", "Ragdoll", "Softbody",
};
// The offsets in Menus must add up to the table's length, here 44 + 3 = 47. This catches an added
// or lost string, but not two swapped ones.
static_assert(std::size(Menus::kCategoryNames) == Menus::kPlayerPhysicsBase + Menus::kPlayerPhysicsCount);

namespace {

constexpr int kCategoryIcons[Menus::kCategoryCount] = {0, 1, 2, 3, 4};

// CONTINUE must stay first, because categoryEntries sets the enabled flag of out[0] after copying.
constexpr Menus::Entry kGameRows[] = {
    {5, "CONTINUE", "RESUME YOUR LATEST DREAM", MenuAction::LoadWorld, true},
    {6, "NEW GAME", "SHAPE A FRESH DREAMSPACE", MenuAction::NewGame, true},
    {30, "TUTORIAL", "PEACEFUL. ALWAYS DAY. LEARN THE DREAM.", MenuAction::Tutorial, true},
    {7, "POBBLETON SPEEDRUN", "RANDOM SEED. GO FAST.", MenuAction::Speedrun, true},
};
constexpr Menus::Entry kNetworkRows[] = {
    {8, "TEVAK 2 LINK", "FRIENDS LIST + ONLINE PLAY", MenuAction::Link, true},
    {41, "ACCOUNT", "IDENTITY, PRONOUNS, POLITICS", MenuAction::Account, true},
};
constexpr Menus::Entry kSettingsRows[] = {
    {2, "SYSTEM SETTINGS", "VIDEO / AUDIO / CONTROLS", MenuAction::OpenSettings, true},
};
// The unlockable row must stay last: it is hidden by copying five rows instead of six. Actions 15
// to 19 are the FirstExtra to LastExtra range.
constexpr Menus::Entry kExtrasRows[] = {
    {41, "SKIN CREATOR", "PAINT OR IMPORT A 64x64 PLAYER SKIN", MenuAction::SkinCreator, true},
    {0, "PLAY TEVAK 5", "DESCEND. BUILD. SURVIVE.", 16, true},
    {40, "PLAY TEVAK 6", "LISTEN. ANSWER. KEEP THE DREAM ALIVE.", 17, true},
    {38, "PLAY TEVAK 7", "THE EXISTING SEVENTH DREAM", 18, true},
    {38, "PLAY TEVAK 8", "RUN. JUMP. DIVE. GRAB THE CROWN.", 19, true},
    {37, "PLAY TEVAK 3 DELUXE", "A SIBLING DREAM AWAKENS", 15, true},
};
constexpr Menus::Entry kPowerRows[] = {
    {39, "ERRORS (37)", "OPEN THE EXTREMELY SERIOUS ERROR MENU", MenuAction::Errors, true},
    {4, "QUIT TEVAK 2", "SEE YOU IN THE MORNING", MenuAction::Quit, true},
};

constexpr Menus::Entry kPauseHead[] = {
    {9, "RESUME", "BACK TO THE DREAM", MenuAction::Resume, true},
    {10, "SAVE", "WRITE THIS DREAM TO DISK", MenuAction::Save, true},
    {27, "MODE GUIDE", "HOW THIS GAME MODE WORKS", MenuAction::ModeGuide, true},
    {2, "SETTINGS", "VIDEO / AUDIO / CONTROLS", MenuAction::OpenSettings, true},
};
constexpr Menus::Entry kPauseSolo[] = {
    {11, "HOST ONLINE", "OPEN THIS WORLD THROUGH YOUR RELAY", MenuAction::HostOnline, true},
    {12, "HOST DIRECT IP", "SHARE OVER LAN OR PLAYIT", MenuAction::HostDirect, true},
};
// The two status rows carry action 0 and are disabled, so they inform but cannot be activated.
constexpr Menus::Entry kPauseHosting = {11, "HOSTING ONLINE", "FRIENDS CAN JOIN THIS DREAM", 0, false};
constexpr Menus::Entry kPauseClient = {13, "CONNECTED (CLIENT)", "RIDING SOMEONE ELSE'S DREAM", 0, false};
constexpr Menus::Entry kPauseQuit = {14, "QUIT TO MENU", "WAKE UP", MenuAction::QuitToMenu, true};
// clang-format on

template <size_t N>
int copyRows(const Menus::Entry (&rows)[N], int count, Menus::Entry* out)
{
    // Copies, so a caller's changes never reach the constant tables. The count must not exceed N,
    // and out needs room for that many rows.
    std::copy(rows, rows + count, out);
    return count;
}

} // namespace

int Menus::categoryIcon(int category)
{
    return kCategoryIcons[std::clamp(category, 0, kCategoryCount - 1)];
}

int Menus::categoryEntries(int category, bool canContinue, bool siblingUnlocked, Entry* out)
{
    switch (category) {
    case 0: {
        const int n = copyRows(kGameRows, 4, out);
        out[0].enabled = canContinue;
        return n;
    }
    case 1: return copyRows(kNetworkRows, 2, out);
    case 2: return copyRows(kSettingsRows, 1, out);
    case 3: return copyRows(kExtrasRows, siblingUnlocked ? 6 : 5, out);
    default: return copyRows(kPowerRows, 2, out);
    }
}

// Playing alone gives 4 + 2 + 1 = 7 rows, any other session 4 + 1 + 1 = 6. Quit is therefore last
// at a varying index, which a remembered selection has to allow for.
int Menus::pauseEntries(int session, Entry* out)
{
    int n = copyRows(kPauseHead, 4, out);
    if (session == 0) {
        out[n++] = kPauseSolo[0];
        out[n++] = kPauseSolo[1];
    } else {
        out[n++] = session == 1 ? kPauseHosting : kPauseClient;
    }
    out[n++] = kPauseQuit;
    return n;
}

namespace menurows {

float frameStep(float& lastClock, float time)
{
    float dt = time - lastClock;
    // A negative lastClock marks a first frame, as the layout states start at -1. A gap of 0.6 s
    // counts as 1/60, while one of 0.3 s is cut to 0.08 below, so easing never jumps after a
    // stall.
    if (lastClock < 0.0f || time < lastClock || dt > 0.5f)
        dt = 1.0f / 60.0f;
    dt = std::min(dt, 0.08f);
    lastClock = time;
    return dt;
}

bool textureReady(const Texture* texture)
{
    return texture != nullptr && texture->handle.id != 0;
}

float smoothstep01(float x)
{
    const float c = std::clamp(x, 0.0f, 1.0f);
    // Flat at both ends: 0.25 gives about 0.156, 0.5 gives 0.5.
    return c * c * (3.0f - 2.0f * c);
}

glm::vec4 brightColour()
{
    switch (menukit::skin()) {
    case menukit::Skin::Tonal3: return menukit::mdColor(MaterialRole::Primary);
    case menukit::Skin::Orbital: return menukit::colBright();
    default: return {0.88f, 0.95f, 1.0f, 1.0f};
    }
}

bool pointerIn(const UIContext& ui, float x, float y, float w, float h)
{
    return ui.mouse.x >= x && ui.mouse.x <= x + w && ui.mouse.y >= y && ui.mouse.y <= y + h;
}

void noteHoverText(UIContext& ui, std::string_view prefix, std::string_view text)
{
    const std::string& last = ui.lastHover;
    // Compares the two pieces in place, so a string is built only when the hovered id changes, not
    // on every frame the pointer rests on a row.
    if (last.size() == prefix.size() + text.size() && last.compare(0, prefix.size(), prefix) == 0
        && last.compare(prefix.size(), text.size(), text) == 0)
        return;
    std::string id;
    id.reserve(prefix.size() + text.size());
    id.append(prefix).append(text);
    ui.noteHover(id);
}

void noteHoverNumber(UIContext& ui, std::string_view prefix, int number)
{
    // The temporary number text lives until this call returns, which is long enough for the view
    // onto it.
    noteHoverText(ui, prefix, std::to_string(number));
}

void centredText(HudRenderer& hud, float cx, float y, float scale, const glm::vec4& colour, const std::string& s)
{
    hud.text(cx - uidraw::textWidth(hud, s, scale) * 0.5f, y, scale, colour, s);
}

void rightText(HudRenderer& hud, float rightX, float y, float scale, const glm::vec4& colour, const std::string& s)
{
    hud.text(rightX - uidraw::textWidth(hud, s, scale), y, scale, colour, s);
}

bool ribbonmenuRow(UIContext& ui, HudRenderer& hud, const Menus::Entry& e, const RibbonRow& r,
                   std::string_view hoverPrefix, bool& hovered)
{
    hovered = false;
    // Leaves before the pointer test, so a row faded out this far is neither hovered nor
    // activated, even if it is selected.
    if (r.opacity <= 0.02f)
        return false;
    // The hit band is 54 high around hitY, which may differ from the y the row is drawn at.
    hovered = pointerIn(ui, r.x - 44, r.hitY - 27, r.width, 54);
    // Between 0.02 and 0.4 a fading row is drawn and can set hovered, but it reports no hover id
    // and takes no click or confirm.
    const bool live = r.opacity > 0.4f;
    if (hovered && live)
        noteHoverText(ui, hoverPrefix, e.title);

    // The pointer's row is lit, below the selection's full light. The plate
    // and the icon's glow follow the focus alone; the icon and texts fade with the row.
    float f = std::clamp(r.focus, 0.0f, 1.0f);
    // At 0.42 a merely hovered row gets the plate and a faint glow but stays below the 0.55 that
    // shows the subtitle. A row with more focus keeps its own value.
    if (hovered)
        f = std::max(f, 0.42f);
    if (f > 0.04f) {
        // The plate grows from 30 to 54 with the focus; a hovered row gets about 40.
        const float h = 30 + 24 * f;
        menukit::glass(hud, r.x - 44, r.y - h * 0.5f, r.width, h, f, f * (e.enabled ? 1.0f : 0.4f));
    }

    const float iconSize = 12 * (1 - f) + 17 * f;
    if (e.enabled) {
        if (f > 0.3f)
            menukit::glow(hud, r.x, r.y, 16, {0.45f, 0.75f, 1.0f, 1.0f}, 1.2f * (f - 0.3f), r.time);
        const glm::vec4 c = mix({0.62f, 0.76f, 0.95f, 0.75f}, brightColour(), f);
        menukit::icon(hud, static_cast<menukit::Icon>(e.icon), r.x, r.y, iconSize, menukit::mul(c, r.opacity), r.time);
    } else {
        menukit::icon(hud, static_cast<menukit::Icon>(e.icon), r.x, r.y, iconSize,
                      {0.38f, 0.48f, 0.66f, 0.55f * r.opacity}, r.time);
    }

    const float scale = 1.2f * (1 - f) + 1.5f * f;
    const glm::vec4 title = e.enabled ? mix(menukit::colMuted(), menukit::colText(), f)
                                      : glm::vec4{0.42f, 0.52f, 0.7f, 0.75f};
    // Past half focus the title moves up to leave room for the subtitle, which starts at r.y + 3.
    const float top = f > 0.5f ? r.y - 20 : r.y - 4 * scale - 4;
    hud.textBox(r.x + 34, top, r.width - 94, 26, scale, menukit::mul(title, r.opacity), e.title, false);
    if (f > 0.55f && e.subtitle[0] != '\0') {
        // Fades in from focus 0.55; at full focus it reaches 0.99 for an enabled row and 0.72 for
        // a disabled one, before the row's opacity.
        const float a = std::min((f - 0.55f) * (e.enabled ? 2.2f : 1.6f), 1.0f) * r.opacity;
        const glm::vec4 c = e.enabled ? glm::vec4{0.62f, 0.78f, 0.98f, a} : glm::vec4{0.45f, 0.55f, 0.72f, a};
        hud.textBox(r.x + 34, r.y + 3, r.width - 94, 23, 0.94f, c, e.subtitle, false);
    }
    // A click needs the pointer on the row, a confirm needs only the selection.
    return e.enabled && live && ((hovered && ui.clicked) || (r.selected && r.confirm));
}

bool materialListItem(UIContext& ui, HudRenderer& hud, const Menus::Entry& e, const MaterialItem& m,
                      std::string_view hoverPrefix, bool& hovered)
{
    const float x = m.x, y = m.y, w = m.width, h = m.height, a = m.opacity;
    // Unlike in ribbonmenuRow, hovered is set here at any opacity; only the hover id and
    // activation wait for live.
    hovered = pointerIn(ui, x, y, w, h);
    const bool live = a > 0.4f;
    if (hovered && live)
        noteHoverText(ui, hoverPrefix, e.title);

    const float dim = e.enabled ? 1.0f : 0.38f;
    const MaterialRole onRole = m.selected ? MaterialRole::OnSecondaryContainer : MaterialRole::OnSurface;
    const glm::vec4 content = menukit::mdColor(onRole, a * dim);
    const glm::vec4 supporting = m.selected ? menukit::mdColor(MaterialRole::OnSecondaryContainer, (e.enabled ? 0.78f : 0.38f) * a)
                                      : menukit::mdColor(MaterialRole::OnSurfaceVariant, a * dim);

    // The outline is a rectangle 2 larger on each side, so it must be drawn before the container
    // that covers its middle.
    if (m.selected)
        menukit::roundRect(hud, x - 2, y - 2, w + 4, h + 4, 14, menukit::mdColor(MaterialRole::Primary, a));
    menukit::roundRect(hud, x, y, w, h, 12,
                       menukit::mdColor(m.selected ? MaterialRole::SecondaryContainer : MaterialRole::SurfaceContainerLow, a));
    // The hover tint uses the content's role at 8% and goes under the icon and texts.
    if (hovered)
        menukit::roundRect(hud, x, y, w, h, 12, menukit::mdColor(onRole, 0.08f * a));

    const glm::vec4 iconColour = e.enabled ? content : menukit::mdColor(MaterialRole::OnSurface, 0.38f * a);
    menukit::icon(hud, static_cast<menukit::Icon>(e.icon), x + 36, y + h * 0.5f, 16, iconColour, m.time);
    // Title and subtitle share the height: with h = 64 the title box spans y + 4 to y + 32 and the
    // subtitle box y + 32 to y + 60.
    hud.textBox(x + 68, y + 4, w - 108, h * 0.5f - 4, 1.2f, content, e.title, false);
    if (e.subtitle[0] != '\0')
        hud.textBox(x + 68, y + h * 0.5f, w - 108, h * 0.5f - 4, 0.96f, supporting, e.subtitle, false);
    menukit::chevron(hud, x + w - 26, y + h * 0.5f, 6, 1, supporting);
    return e.enabled && live && ((hovered && ui.clicked) || (m.selected && m.confirm));
}

} // namespace menurows
} // namespace tevak2
