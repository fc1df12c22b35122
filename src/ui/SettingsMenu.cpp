/*
 * Runs one frame of the settings screen in immediate mode, drawing, reading input and changing
 * settings in a single pass. settingsFrame applies pending jumps, chrome draws the bars and fixes
 * the row layout, barKeys may still switch the page, the page function fills the row list, and
 * drawRows runs the widgets of the part that navigateRows selected. That order matters, because
 * the page has to be settled before its rows are built. Page, part, row and key capture last
 * between frames in Memory, while the rows are rebuilt each frame and point straight at the values
 * they edit.
 */
#include "render/HudRenderer.h"
#include "ui/MenuKit.h"
#include "ui/MenuRowPaint.h"
#include "ui/Menus.h"
#include "ui/SettingsPage.h"
#include "ui/UIContext.h"
#include "util/KeyCodes.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {

using menukit::MaterialRole;
using namespace menurows;

namespace settingsui {

namespace {

constexpr int kDeveloperPage = 7;

struct Tab {
    int page;
    const char* label;
};

const char* tabLabel(int page)
{
    return Menus::kCategoryNames[Menus::kSettingsTabBase + page];
}

// Tab order per category; the Developer tab is appended while developer mode is on.
const Tab kGraphicsTabs[] = {{0, tabLabel(0)}, {8, tabLabel(8)}, {6, tabLabel(6)}, {9, tabLabel(9)}};
const Tab kControlsTabs[] = {{3, tabLabel(3)}, {10, tabLabel(10)}};
const Tab kGameplayTabs[] = {{4, tabLabel(4)}, {11, tabLabel(11)}, {5, tabLabel(5)}};
// The category of each page, by page number. Pages 0 to 4 must stay in categories 0 to 4, because
// a category's number is also used as the page it opens.
constexpr int kPageCategory[Menus::kSettingsPageCount] = {0, 1, 2, 3, 4, 4, 0, 4, 0, 0, 3, 4};

// Four slots are exactly enough for the graphics tabs and for the three gameplay tabs plus the
// Developer one; tabListOf does not check the size, so a longer table needs a bigger array.
struct TabList {
    Tab tabs[4] = {};
    int count = 0;
};

template <size_t N> TabList tabListOf(const Tab (&table)[N])
{
    TabList list;
    for (const Tab& t : table)
        list.tabs[list.count++] = t;
    return list;
}

// Categories without a case return an empty list, which makes chrome show no tabs and start the
// rows higher.
TabList tabsOf(int category, bool developer)
{
    switch (category) {
    case 0: return tabListOf(kGraphicsTabs);
    case 3: return tabListOf(kControlsTabs);
    case 4: {
        TabList list = tabListOf(kGameplayTabs);
        if (developer)
            list.tabs[list.count++] = {kDeveloperPage, tabLabel(kDeveloperPage)};
        return list;
    }
    default: return {};
    }
}

// Also drops a waiting key capture, so that a key pressed on the new page cannot land in a binding
// of the old one. barFocus is left alone, which lets the keys keep walking the bar.
void selectPage(Memory& s, int page)
{
    s.page = page;
    s.part = 0;
    s.row = 0;
    s.capture = {};
}

// The detail fields whose change turns a named quality preset into "custom".
struct Detail {
    int32_t renderDistance, entityRenderDist, fogMode, maxDynLights;
    float renderScale, particleDensity;
    bool clouds, waterWaves, blobShadows, fancySky, fractalSpheres, occlusionCulling, lowMemory;
    bool operator==(const Detail&) const = default;
};

// The values are positional: their order has to match the members of Detail, and a new field must
// be added in both places to count as a preset change.
Detail detailOf(const Settings& s)
{
    return {s.renderDistance, s.entityRenderDist, s.fogMode,         s.maxDynLights,   s.renderScale,
            s.particleDensity, s.clouds,          s.waterWaves,      s.blobShadows,    s.fancySky,
            s.fractalSpheres, s.occlusionCulling, s.lowMemory};
}

// Where the rows of this frame go, and how many make a part.
struct Layout {
    bool corvanel = false;
    float x = 0, width = 0, top = 0; // standard layout
    float rowHeight = 48;
    float column = 0, listWidth = 0; // Corvanel
    int perPart = 1;
};

struct RowBox {
    float x, y, w, h;
};

// r counts within the current part, not within the whole list. The Corvanel look fills two columns
// line by line: r = 3 is the right column of the second line, at top + 44.
RowBox rowBox(const Layout& l, float W, int r)
{
    if (l.corvanel) {
        const float x = (W - l.listWidth) / 2 + static_cast<float>(r % 2) * (l.column + 10);
        return {x, l.top + 44.0f * static_cast<float>(r / 2), l.column, 44};
    }
    return {l.x + 4, l.top + l.rowHeight * static_cast<float>(r), l.width - 8, l.rowHeight};
}

// Header, categories and tabs

void drawCategoryLabel(HudRenderer& hud, float x, float y, float w, bool current, bool sidebar, const char* label)
{
    glm::vec4 c = menukit::colMuted();
    if (current) {
        const menukit::Skin skin = menukit::skin();
        c = skin == menukit::Skin::Tonal3       ? menukit::mdColor(MaterialRole::OnPrimary)
            : skin == menukit::Skin::Whitespace ? menukit::colText()
                                                : glm::vec4{0.025f, 0.05f, 0.09f, 1.0f};
    }
    hud.textBox(x + 10, y + 3, w - 20, 42, 1.1f, c, label, !sidebar);
}

// Returns the clicked category or -1; the category under the pointer shows its hover plate.
int standardCategories(UIContext& ui, HudRenderer& hud, float m, float cw, bool sidebar, int category)
{
    int clicked = -1;
    for (int i = 0; i < Menus::kSettingsCategoryCount; ++i) {
        const float x = sidebar ? m : m + cw * static_cast<float>(i) / 5;
        const float y = sidebar ? 112 + 55.0f * static_cast<float>(i) : 112;
        const float w = sidebar ? 178 : cw / 5 - 4;
        const bool hovered = pointerIn(ui, x, y, w, 48);
        const bool current = i == category;
        const bool lit = current || hovered;
        if (lit && menukit::skin() == menukit::Skin::Whitespace)
            menukit::tevakWindow(hud, x, y, w, 48, 1.0f, 0.94f);
        else if (lit)
            menukit::roundRect(hud, x, y, w, 48, 12, current ? menukit::colAccent() : menukit::colSurface());
        drawCategoryLabel(hud, x, y, w, current, sidebar, Menus::kCategoryNames[Menus::kSettingsLabelBase + i]);
        if (hovered && ui.clicked)
            clicked = i;
    }
    return clicked;
}

// Returns the clicked tab's page or -1.
int standardTabs(UIContext& ui, HudRenderer& hud, const TabList& tabs, int page, float x, float y, float width)
{
    int clicked = -1;
    const float w = width / static_cast<float>(std::max(tabs.count, 1));
    for (int i = 0; i < tabs.count; ++i) {
        const float tx = x + w * static_cast<float>(i);
        const bool current = tabs.tabs[i].page == page;
        hud.textBox(tx + 6, y, w - 12, 40, 1.05f, current ? menukit::colText() : menukit::colMuted(),
                    tabs.tabs[i].label, true);
        if (current)
            hud.rect(tx + 8, y + 42, w - 16, 3, menukit::colAccent());
        if (ui.clicked && pointerIn(ui, tx, y, w, 46))
            clicked = tabs.tabs[i].page;
    }
    return clicked;
}

// Drawn in place of the button for the current category or tab, so that entry takes no clicks in
// this look.
void corvanelCurrent(HudRenderer& hud, float x, float y, float w, float h, float scale, const char* label)
{
    hud.rect(x - 1, y - 1, w + 2, h + 2, {0.0f, 0.0f, 0.0f, 0.9f});
    hud.rect(x, y, w, h, {0.17f, 0.17f, 0.17f, 1.0f});
    hud.textBox(x + 4, y + 2, w - 8, h - 4, scale, {1.0f, 1.0f, 0.63f, 1.0f}, label, true);
}

// Categories and tabs of the Corvanel look; sets page through out values.
void corvanelBars(UIContext& ui, HudRenderer& hud, const TabList& tabs, int category, int page, int& clickedCategory,
                  int& clickedPage)
{
    const float W = hud.width;
    const float b = std::min((W - 40) / 5 - 6, 124.0f);
    const float x0 = W / 2 - (5 * b + 24) / 2;
    for (int i = 0; i < Menus::kSettingsCategoryCount; ++i) {
        const float x = x0 + (b + 6) * static_cast<float>(i);
        const char* label = Menus::kCategoryNames[Menus::kSettingsLabelBase + i];
        if (i == category)
            corvanelCurrent(hud, x, 44, b, 36, 1.1f, label);
        else if (ui.button(x, 44, b, 36, label))
            clickedCategory = i;
    }
    if (tabs.count == 0)
        return;
    const float c = std::min((W - 50) / 2, 310.0f);
    const float L = 2 * c + 10;
    const float n = static_cast<float>(tabs.count);
    const float t = std::min(L / n - 6, 150.0f);
    // The +3 takes back half of the gap counted after the last tab: four tabs of 150 at W = 1280
    // span 618 and start at 331.
    const float tx0 = W / 2 - (t + 6) * n / 2 + 3;
    for (int i = 0; i < tabs.count; ++i) {
        const float x = tx0 + (t + 6) * static_cast<float>(i);
        if (tabs.tabs[i].page == page)
            corvanelCurrent(hud, x, 88, t, 32, 0.95f, tabs.tabs[i].label);
        else if (ui.button(x, 88, t, 32, tabs.tabs[i].label))
            clickedPage = tabs.tabs[i].page;
    }
}

// One frame

struct Frame {
    UIContext& ui;
    HudRenderer& hud;
    const Records& records;
    const FrameInput& in;
    Memory& s;
    // The category and tabs describe the page shown when the frame began; a click or key that
    // changes s.page does not update them.
    int category = 0;
    TabList tabs;
    Layout layout;
    float margin = 0;
};

// Draws the header, the categories and the tabs and takes their clicks; then lays out the rows.
void chrome(Frame& f)
{
    HudRenderer& hud = f.hud;
    const float W = hud.width, H = hud.height;
    menukit::backdrop(hud, f.in.time, 1.0f);
    int clickedCategory = -1, clickedPage = -1;
    Layout& l = f.layout;
    if (menukit::skin() == menukit::Skin::Corvanel) {
        centredText(hud, W / 2, 16, 1.3f, menukit::colText(),
                    Menus::kCategoryNames[Menus::kSettingsHeadingBase + f.category]);
        corvanelBars(f.ui, hud, f.tabs, f.category, f.s.page, clickedCategory, clickedPage);
        l.corvanel = true;
        l.column = std::min((W - 50) / 2, 310.0f);
        l.listWidth = 2 * l.column + 10;
        l.top = f.tabs.count > 0 ? 132 : 88;
        // The bottom 124 stay free for the hint and the Done button. At H = 720 with tabs, (720 -
        // 124 - 132) / 44 floors to 10 lines, so a part holds 20 rows.
        l.perPart = 2 * static_cast<int>(std::floor((H - 124 - l.top) / 44));
    } else {
        const float m = std::max(0.035f * W, 18.0f);
        const float cw = W - 2 * m;
        f.margin = m;
        menukit::header(hud, m, 22, cw, f.records.difficulty != nullptr ? "IN-GAME / SETTINGS" : "TEVAK 2 / SETTINGS",
                        "SETTINGS", f.in.time, menukit::enterT(f.in.enterTime, 0, 0.3f));
        const bool sidebar = hud.layoutWidth >= 900 && W >= 900;
        clickedCategory = standardCategories(f.ui, hud, m, cw, sidebar, f.category);
        l.x = sidebar ? m + 206 : m;
        l.width = sidebar ? cw - 206 : cw;
        const float tabY = sidebar ? 112 : 174;
        clickedPage = standardTabs(f.ui, hud, f.tabs, f.s.page, l.x, tabY, l.width);
        l.top = f.tabs.count > 0 ? tabY + 54 : tabY + 4;
        l.rowHeight = std::max(40 + 8 * (hud.textScale - 1), 48.0f);
        l.perPart = static_cast<int>(std::floor((H - 114 - l.top) / l.rowHeight));
    }
    // A low window can make the result zero or negative, and perPart is a divisor in navigateRows
    // and settingsFrame.
    l.perPart = std::max(l.perPart, 1);
    // The bars are already drawn by now, so the new page first shows in the rows built later this
    // frame. A category opens the page with its own number.
    if (clickedCategory >= 0) {
        selectPage(f.s, clickedCategory);
        f.s.barFocus = false;
    } else if (clickedPage >= 0) {
        selectPage(f.s, clickedPage);
    }
}

// Tab, bar focus, pad shoulders and tab keys (steps of the bar).
void barKeys(Frame& f)
{
    Memory& s = f.s;
    // Taken and cleared before the capture test, so a shoulder press during a capture is dropped
    // and not replayed afterwards.
    const int padStep = s.padStep;
    s.padStep = 0;
    // While a binding waits for its key, Tab and the arrows have to reach takeCapturedKey instead
    // of moving the bar.
    if (s.capture.binding >= 0)
        return;
    if (f.in.key == kKeyTab)
        s.barFocus = !s.barFocus;
    int step = s.barFocus ? f.in.rowStep : 0;
    if (padStep != 0)
        step += padStep < 1 ? -1 : 1;
    if (step != 0) {
        const int n = Menus::kSettingsCategoryCount;
        // Adding n before the second modulo wraps steps below zero: with n = 5, category 0 and
        // step -1 give (-1 + 5) % 5 = 4.
        const int category = ((categoryOfPage(s.page) + step) % n + n) % n;
        selectPage(s, category);
    }
    // Built again from s.page, since chrome or the step above may have left the category that
    // f.tabs was made for.
    const TabList tabs = tabsOf(categoryOfPage(s.page), f.records.settings->developerMode);
    if (!s.barFocus || tabs.count == 0 || (f.in.key != kKeyRight && f.in.key != kKeyLeft))
        return;
    int at = 0;
    for (int i = 0; i < tabs.count; ++i)
        if (tabs.tabs[i].page == s.page)
            at = i;
    // Adding count - 1 is one step back with wrap-around: from tab 0 of 3 it goes to tab 2.
    const int next = (at + (f.in.key == kKeyRight ? 1 : tabs.count - 1)) % tabs.count;
    selectPage(s, tabs.tabs[next].page);
}

// Part flips and row moves; leaves part and row inside the page.
void navigateRows(Frame& f, int count)
{
    Memory& s = f.s;
    const int n = f.layout.perPart;
    // Rounds up, with one part for an empty page: 20 rows at 9 per part give 3.
    const int parts = std::max(1, (count + n - 1) / n);
    if (s.capture.binding < 0) {
        if (f.in.key == kKeyPageUp || f.in.key == kKeyPageDown) {
            s.part += f.in.key == kKeyPageUp ? -1 : 1;
            s.row = 0;
        }
        if (f.in.rowStep != 0 && !s.barFocus && count > 0) {
            // The move runs over the whole list, so going down from row 8 with 9 rows per part
            // gives index 9, which is part 1, row 0. The Corvanel stride of 2 keeps the column,
            // except where the clamp stops at an end.
            const int stride = f.layout.corvanel ? 2 : 1;
            const int at = std::clamp(s.part * n + s.row + (f.in.rowStep > 0 ? stride : -stride), 0, count - 1);
            s.part = at / n;
            s.row = at % n;
        }
    }
    // Needed without input too: a jump, a resized window or a shorter page can leave both out of
    // range. Part comes first because the row limit depends on it: with 20 rows, 9 per part, part
    // 2 allows rows 0 and 1.
    s.part = std::clamp(s.part, 0, parts - 1);
    s.row = std::clamp(s.row, 0, std::max(std::min(n, count - s.part * n) - 1, 0));
}

// One row's widget and its keys.
void runRow(Frame& f, const Row& row, const RowBox& b, bool highlighted)
{
    // highlighted is false during a capture and while the bar has focus, so confirm and arrow keys
    // change a row only outside both.
    UIContext& ui = f.ui;
    const int key = f.in.key;
    switch (row.kind) {
    case RowKind::Choice: {
        const bool clicked = ui.choiceRow(b.x, b.y, b.w, b.h, row.label, row.value);
        // Locked rules carry no action, and calling an empty std::function throws.
        if ((clicked || (highlighted && (f.in.confirm || key == kKeyRight))) && row.action)
            row.action();
        break;
    }
    case RowKind::Toggle:
        ui.toggle(b.x, b.y, b.w, b.h, row.label, *row.flag);
        if (highlighted && (f.in.confirm || key == kKeyRight || key == kKeyLeft))
            *row.flag = !*row.flag;
        break;
    case RowKind::FloatSlider:
        ui.sliderF(b.x, b.y, b.w, b.h, row.label, *row.real, row.realMin, row.realMax);
        if (highlighted && (key == kKeyRight || key == kKeyLeft))
            *row.real = std::clamp(*row.real + (key == kKeyRight ? row.realStep : -row.realStep), row.realMin,
                                   row.realMax);
        break;
    case RowKind::IntSlider:
        ui.sliderI(b.x, b.y, b.w, b.h, row.label, *row.whole, row.wholeMin, row.wholeMax);
        if (highlighted && (key == kKeyRight || key == kKeyLeft))
            *row.whole = std::clamp(*row.whole + (key == kKeyRight ? 1 : -1), row.wholeMin, row.wholeMax);
        break;
    }
}

void rowBackground(Frame& f)
{
    HudRenderer& hud = f.hud;
    const Layout& l = f.layout;
    if (l.corvanel)
        return;
    // Sized for a full part, so the panel keeps its height when the last part has fewer rows.
    const float h = static_cast<float>(l.perPart) * l.rowHeight;
    if (menukit::skin() == menukit::Skin::Whitespace)
        menukit::tevakWindow(hud, l.x - 6, l.top - 6, l.width + 12, h + 12, 1.0f, 0.94f);
    else
        menukit::roundRect(hud, l.x, l.top, l.width, h, 12, menukit::colSurface());
}

// Has to run before the row's widget, which is then painted over the highlight. The Corvanel frame
// is built from four rectangles one unit thick.
void rowDecoration(Frame& f, const RowBox& b, int r, bool highlighted)
{
    HudRenderer& hud = f.hud;
    const Layout& l = f.layout;
    if (l.corvanel) {
        if (highlighted) {
            const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
            const float x = b.x - 1, y = b.y + 1, w = l.column + 2, h = 42;
            hud.rect(x, y, w, 1, white);
            hud.rect(x, y + h - 1, w, 1, white);
            hud.rect(x, y, 1, h, white);
            hud.rect(x + w - 1, y, 1, h, white);
        }
        return;
    }
    const float y = b.y;
    if (highlighted) {
        if (menukit::skin() == menukit::Skin::Whitespace)
            menukit::hand(hud, l.x + 2, y + l.rowHeight / 2, f.in.time, 1.0f);
        else
            menukit::roundRect(hud, l.x + 3, y + 2, l.width - 6, l.rowHeight - 4, 8,
                               menukit::mul(menukit::colAccent(), 0.12f));
    }
    if (r > 0)
        hud.rect(l.x + 14, y, l.width - 28, 1, menukit::mul(menukit::colMuted(), 0.12f));
}

void drawRows(Frame& f)
{
    Memory& s = f.s;
    const int n = f.layout.perPart;
    const int first = s.part * n;
    const int shown = std::clamp(static_cast<int>(s.rows.size()) - first, 0, n);
    // Hover takes the highlight when the pointer has moved, so a resting pointer does not undo a
    // move made with the keys. Running before the drawing loop makes the change show in this
    // frame.
    if (f.ui.mouseMoved)
        for (int r = 0; r < shown; ++r) {
            const RowBox b = rowBox(f.layout, f.hud.width, r);
            if (pointerIn(f.ui, b.x, b.y, b.w, b.h)) {
                s.row = r;
                s.barFocus = false;
            }
        }
    rowBackground(f);
    f.ui.flatRows = !f.layout.corvanel;
    for (int r = 0; r < shown; ++r) {
        const bool highlighted = r == s.row && !s.barFocus && s.capture.binding < 0;
        const RowBox b = rowBox(f.layout, f.hud.width, r);
        rowDecoration(f, b, r, highlighted);
        runRow(f, s.rows[static_cast<size_t>(first + r)], b, highlighted);
    }
    // Reset so that the footer's buttons do not run with the flag still set.
    f.ui.flatRows = false;
}

// Stores the first key after the frame that started the capture.
void takeCapturedKey(Frame& f)
{
    KeyCapture& c = f.s.capture;
    if (c.binding < 0)
        return;
    if (c.binding >= kBindCount) {
        c = {};
        return;
    }
    // Row actions run earlier in the same frame, so the key that started the capture is still in
    // f.in.key. This pass skips it, and a key from the next frame on is stored.
    if (c.armed) {
        c.armed = false;
        return;
    }
    if (f.in.key > 0) {
        f.records.settings->keys[static_cast<size_t>(c.binding)] = f.in.key;
        c = {};
    }
}

// Hint, DONE and the part buttons; true when DONE was pressed.
bool footer(Frame& f, const std::string& hint, int parts)
{
    HudRenderer& hud = f.hud;
    UIContext& ui = f.ui;
    Memory& s = f.s;
    const float W = hud.width, H = hud.height;
    bool done = false;
    int partStep = 0;
    if (f.layout.corvanel) {
        const float L = f.layout.listWidth;
        hud.textBox((W - L) / 2, H - 104, L, 40, 0.95f, {0.63f, 0.63f, 0.63f, 1.0f}, hint, true);
        const float d = std::min(0.6f * L, 400.0f);
        done = ui.button(W / 2 - d / 2, H - 52, d, 40, "Done");
        if (s.part > 0 && ui.button(W / 2 - d / 2 - 50, H - 52, 40, 40, "<"))
            partStep = -1;
        if (s.part + 1 < parts && ui.button(W / 2 + d / 2 + 10, H - 52, 40, 40, ">"))
            partStep = 1;
    } else {
        const float x = f.layout.x, width = f.layout.width;
        hud.textBox(x + 4, H - 107, width - 8, 40, 1.0f, menukit::colMuted(), hint, false);
        done = ui.button(f.margin, H - 58, 120, 40, "DONE");
        if (parts > 1) {
            const float bw = std::min(0.23f * width, 116.0f);
            if (s.part > 0 && ui.button(x + width - 2 * bw - 10, H - 58, bw, 40, "PREVIOUS"))
                partStep = -1;
            if (s.part + 1 < parts && ui.button(x + width - bw, H - 58, bw, 40, "NEXT"))
                partStep = 1;
            const std::string counter = std::to_string(s.part + 1) + " / " + std::to_string(parts);
            hud.textBox(x + width - 2 * bw - 84, H - 58, 70, 40, 1.0f, menukit::colMuted(), counter, true);
        }
    }
    // The rows are already drawn, so the new part shows from the next frame. A waiting capture
    // ends because its row may leave the screen.
    if (partStep != 0) {
        s.part = std::clamp(s.part + partStep, 0, parts - 1);
        s.row = 0;
        s.capture = {};
    }
    return done;
}

} // namespace

int categoryOfPage(int page)
{
    return page >= 0 && page < Menus::kSettingsPageCount ? kPageCategory[page] : 0;
}

void PageBuilder::addChoiceRow(std::string label, std::string value, std::function<void()> action)
{
    Row& r = rows_.emplace_back();
    r.kind = RowKind::Choice;
    r.label = std::move(label);
    r.value = std::move(value);
    r.action = std::move(action);
}

// Keeps the address of the field, not its value, so the field has to outlive the row; a key press
// in runRow then writes straight into it.
void PageBuilder::addToggleRow(std::string label, bool& field)
{
    Row& r = rows_.emplace_back();
    r.kind = RowKind::Toggle;
    r.label = std::move(label);
    r.flag = &field;
}

// min must not exceed max, since runRow hands both to std::clamp; step is what one Left or Right
// press takes or adds.
void PageBuilder::addFloatRow(std::string label, float& field, float min, float max, float step)
{
    Row& r = rows_.emplace_back();
    r.kind = RowKind::FloatSlider;
    r.label = std::move(label);
    r.real = &field;
    r.realMin = min;
    r.realMax = max;
    r.realStep = step;
}

void PageBuilder::addIntRow(std::string label, int32_t& field, int32_t min, int32_t max)
{
    Row& r = rows_.emplace_back();
    r.kind = RowKind::IntSlider;
    r.label = std::move(label);
    r.whole = &field;
    r.wholeMin = min;
    r.wholeMax = max;
}

// A null rule adds no row, so a page can name rules the caller does not supply. A locked rule
// becomes a choice row with fixed text and no action, which gives runRow nothing to change.
void PageBuilder::addRuleRow(std::string label, bool* rule)
{
    if (rule == nullptr)
        return;
    if (records.rulesLocked)
        addChoiceRow(std::move(label), *rule ? "On (locked)" : "Off (locked)", nullptr);
    else
        addToggleRow(std::move(label), *rule);
}

// The action refers to the capture in Memory, not to the builder, which lives for one frame.
// Running it on the binding already waiting cancels the capture; on another it moves the capture
// there and arms it again.
std::function<void()> PageBuilder::captureToggle(int binding) const
{
    return [&capture = capture_, binding] {
        if (capture.binding == binding) {
            capture = {};
            return;
        }
        capture.binding = binding;
        capture.armed = true;
    };
}

// Needs records.settings to be non-null. Returns 0, or a MenuAction value when the caller has
// something to do.
int settingsFrame(UIContext& ui, HudRenderer& hud, Memory& s, const Records& records, const FrameInput& in,
                  PageFunction pages)
{
    Settings& settings = *records.settings;
    menukit::configureTonal3(settings.materialDark, settings.materialContrast, settings.reduceMenuMotion);
    // The page jump goes first, since selectPage sets the part to 0 and would wipe out a part
    // requested for the same frame. navigateRows later bounds that part.
    if (s.pendingPage >= 0) {
        selectPage(s, s.pendingPage);
        s.pendingPage = -1;
    }
    if (s.pendingPart >= 0) {
        s.part = s.pendingPart;
        s.pendingPart = -1;
    }
    if (s.page < 0 || s.page >= Menus::kSettingsPageCount || (s.page == kDeveloperPage && !settings.developerMode))
        selectPage(s, 0);
    // The first Back ends a waiting capture, and the next one closes the menu. Both return before
    // takeCapturedKey, so a key that arrives together with Back is not bound.
    if (in.back) {
        if (s.capture.binding >= 0) {
            s.capture = {};
            return 0;
        }
        return MenuAction::CloseSettings;
    }

    const int category = categoryOfPage(s.page);
    Frame f{ui, hud, records, in, s, category, tabsOf(category, settings.developerMode), Layout{}, 0.0f};
    chrome(f);
    barKeys(f);

    s.rows.clear();
    PageBuilder builder(records, s.rows, s.capture);
    pages(s.page, builder);
    const int count = static_cast<int>(s.rows.size());
    navigateRows(f, count);

    // These copies are taken after the rows are built and before they run. If a detail changes
    // while the preset's name stays, the name no longer fits and becomes "custom"; if a row
    // changed the name as well, the new name is kept.
    const bool presetPage = categoryOfPage(s.page) == 0;
    const std::string presetBefore = presetPage ? settings.graphicsPreset : std::string();
    const Detail before = detailOf(settings);
    drawRows(f);
    takeCapturedKey(f);
    if (presetPage && settings.graphicsPreset == presetBefore && !(detailOf(settings) == before))
        settings.graphicsPreset = "custom";

    const int parts = std::max(1, (count + f.layout.perPart - 1) / f.layout.perPart);
    if (footer(f, builder.hint, parts))
        return MenuAction::CloseSettings;
    return builder.hiddenItem ? MenuAction::GiveHiddenItem : 0;
}

} // namespace settingsui

int Menus::settingsMenu(UIContext& ui, HudRenderer& hud, SettingsMenuState& state, Settings& settings,
                        Difficulty* difficulty, bool* keepItemsOnDeath, bool* adventureJournal, bool* chapterRewards,
                        bool* alwaysDay, bool rulesLocked, float time, int rowStep, bool confirm, bool back,
                        float enterTime, int key)
{
    const settingsui::Records records{&settings,         difficulty, keepItemsOnDeath, adventureJournal,
                                      chapterRewards,    alwaysDay,  rulesLocked};
    settingsui::FrameInput in;
    in.time = time;
    in.rowStep = rowStep;
    in.confirm = confirm;
    in.back = back;
    in.enterTime = enterTime;
    in.key = key;
    return settingsui::settingsFrame(ui, hud, state, records, in, settingsui::buildSettingsPage);
}

// A negative pendingPage means that no jump waits, so negative arguments become page 0; a number
// past the last page also ends on page 0, through the range check in settingsFrame.
void Menus::settingsMenuJumpToPage(SettingsMenuState& state, int page)
{
    state.pendingPage = std::max(page, 0);
}

// Can be called before or after a page jump, since settingsFrame applies the page first; a part
// past the end lands on the last one.
void Menus::settingsMenuJumpToPart(SettingsMenuState& state, int part)
{
    state.pendingPart = std::max(part, 0);
}

// Keeps the direction and not the distance, so 3 counts as 1, and several calls before the next
// frame do not add up.
void Menus::settingsMenuPadCategory(SettingsMenuState& state, int step)
{
    state.padStep = step < 1 ? -1 : 1;
}

} // namespace tevak2
