/*
 * Runs and draws the main menu, one call per frame, in a Tonal 3 layout or a cross-bar layout for
 * the other skins. Menus::mainMenu picks that layout's memory, applies the category step, builds
 * the rows, settles the selection and then calls the layout, which draws, handles the pointer and
 * returns the activated row's action or 0. The order matters, because the rows belong to the
 * category that was open when they were built. A click on another category or on the picture
 * therefore changes the memory during drawing and shows in the rows on the next frame.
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
#include <string>

namespace tevak2 {

using menukit::MaterialRole;
using menukit::mdColor;
using namespace menurows;

namespace {

using MainMemory = Menus::MainLayoutState;

// From the sixth picture click on, mainMenu passes true to categoryEntries. The cross-bar's glass
// behind the picture reaches its full strength at the same count, through its own 6.
constexpr int kSiblingClicks = 6;
// Stops the counter from growing without end. The picture's last frame is reached at 8 clicks, so
// higher counts change nothing shown.
constexpr int kMaxPictureClicks = 1000;

const char* categoryName(int category)
{
    return Menus::kCategoryNames[std::clamp(category, 0, Menus::kCategoryCount - 1)];
}

// "ribbonmenu:GAME:" and the like, built once.
const std::string& rowHoverPrefix(int category)
{
    // Kept static so that rows can borrow a prefix by reference instead of building strings every
    // frame. The second set is for Tonal 3, and both sets must follow the category numbering.
    static const std::string kPrefixes[2][Menus::kCategoryCount] = {
        {"ribbonmenu:GAME:", "ribbonmenu:NETWORK:", "ribbonmenu:SETTINGS:", "ribbonmenu:EXTRAS:", "ribbonmenu:POWER:"},
        {"material:GAME:", "material:NETWORK:", "material:SETTINGS:", "material:EXTRAS:", "material:POWER:"}};
    return kPrefixes[menukit::skin() == menukit::Skin::Tonal3 ? 1 : 0][std::clamp(category, 0, 4)];
}

void setCategory(UIContext& ui, MainMemory& s, int category, bool material, float time)
{
    // Choosing the open category again leaves changeTime alone, so its rows don't fade in a second
    // time.
    if (category == s.category)
        return;
    s.category = category;
    if (material) {
        noteHoverNumber(ui, "material:navigation:", category);
    } else {
        // Starts the row fade in crossBarRows. The Tonal 3 layout doesn't read this time; it shows
        // the change through its category spring.
        s.changeTime = time;
        noteHoverText(ui, "ribbonmenu:", categoryName(category));
    }
}

// Keeps the selection on an enabled row and applies the frame's up/down step,
// wrapping and skipping disabled rows.
void selectRow(UIContext& ui, const Menus::Entry* rows, int count, int& sel, int rowStep, bool material, int category)
{
    // The remembered selection can lie past the end if the list has become shorter. count must be
    // at least 1, since the clamp's range and the modulo below depend on it.
    sel = std::clamp(sel, 0, count - 1);
    if (!rows[sel].enabled)
        for (int i = 0; i < count; ++i)
            if (rows[i].enabled) {
                // A disabled selection moves to the first enabled row from the top, not the
                // nearest. With no enabled row it stays where it is.
                sel = i;
                break;
            }
    if (rowStep == 0)
        return;
    // Going up is written as count - 1 steps down, which keeps the modulo non-negative: from row 0
    // of 4, (0 + 3) % 4 is row 3.
    const int step = rowStep > 0 ? 1 : count - 1;
    sel = (sel + step) % count;
    // At most count - 1 further steps, so the search ends back at the starting row when no other
    // row is enabled.
    for (int k = 0; k < count - 1 && !rows[sel].enabled; ++k)
        sel = (sel + step) % count;
    // Category 1, row 2 gives 10. The numbers stay distinct between categories as long as a
    // category has no more than eight rows.
    noteHoverNumber(ui, material ? "material:item:" : "ribbonmenu:item:", sel + 8 * category);
}

// Frame n (0..8) of the 3 x 3 picture sheet.
void pictureFrame(HudRenderer& hud, const Texture& picture, int clicks, float x, float y, float w, float h)
{
    // Clicks past 8 stay on the last frame. Frame 5, for instance, is column 2 of row 1: u from
    // 2/3 to 1 and v from 1/3 to 2/3.
    const int n = std::min(clicks, 8);
    const glm::vec2 uv0{static_cast<float>(n % 3) / 3.0f, static_cast<float>(n / 3) / 3.0f};
    const glm::vec2 uv1{static_cast<float>(n % 3 + 1) / 3.0f, static_cast<float>(n / 3 + 1) / 3.0f};
    hud.imageSub(x, y, w, h, picture, uv0, uv1, {1.0f, 1.0f, 1.0f, 1.0f});
}

// Called after the picture is drawn, so a click shows its new frame on the next call.
void countPictureClick(const UIContext& ui, MainMemory& s, float x, float y, float w, float h)
{
    if (ui.clicked && pointerIn(ui, x, y, w, h) && s.pictureClicks < kMaxPictureClicks)
        ++s.pictureClicks;
}

// Cross-bar layout

struct CrossBarGeometry {
    // anchor is the x where the open category settles and the rows begin, spacing the distance
    // between categories, and base the y of the category icons.
    float anchor, spacing, rowWidth, base;
};

int crossBarRows(UIContext& ui, HudRenderer& hud, MainMemory& s, const Menus::Entry* rows, int count,
                 const CrossBarGeometry& g, float time, bool confirm, float enterTime)
{
    const int sel = s.selected[s.category];
    const float u = smoothstep01((time - s.changeTime) / 0.26f);
    const std::string& prefix = rowHoverPrefix(s.category);
    int action = 0;
    for (int i = 0; i < count; ++i) {
        const float w = static_cast<float>(i) - s.easedRow;
        // w is the row's distance from the gliding selection. Rows from the selection down start
        // 102 below the icons, and rows above it stand 60 apart over them. Between w = 0 and -1
        // the slope of 162 carries a row across the icon strip from +102 to -60, without a jump at
        // either end.
        const float y = w >= 0.0f ? g.base + 102 + 60 * w : (w >= -1.0f ? g.base + 102 + 162 * w : g.base + 60 * w);
        // A row skipped here isn't handed to ribbonmenuRow, so it can't yield an action this
        // frame, not even through confirm.
        if (y < 66 || y > hud.height - 60)
            continue;
        const float e = menukit::enterT(enterTime, i + 2, 0.4f);
        const int k = i - sel;
        RibbonRow r;
        r.x = g.anchor + 60 * (1 - e) + 26 * (1 - u);
        r.y = y;
        // The hit area uses the whole-number distance k, where the row will come to rest, so it
        // doesn't slide under the pointer during the glide. k = -1 gives base - 60 and k = 2 gives
        // base + 222.
        r.hitY = k < 0 ? g.base + 60.0f * static_cast<float>(k) : g.base + 102 + 60.0f * static_cast<float>(k);
        r.width = g.rowWidth;
        r.focus = std::clamp(1.0f - std::fabs(w), 0.0f, 1.0f);
        r.opacity = u * e;
        r.time = time;
        r.selected = i == sel;
        r.confirm = confirm;
        bool hovered = false;
        // ribbonmenuRow must stay left of the &&: it is the call that draws the row, and it has to
        // run even after an earlier row has supplied the action.
        if (ribbonmenuRow(ui, hud, rows[i], r, prefix, hovered) && action == 0)
            action = rows[i].action;
    }
    return action;
}

void crossBarCategories(UIContext& ui, HudRenderer& hud, MainMemory& s, const CrossBarGeometry& g, float time,
                        float enterTime)
{
    int clicked = -1;
    const glm::vec4 bright = brightColour();
    for (int j = 0; j < Menus::kCategoryCount; ++j) {
        const float e = menukit::enterT(enterTime, j, 0.42f);
        const float x = g.anchor + (static_cast<float>(j) - s.easedCategory) * g.spacing + 70 * (1 - e);
        if (x < -60 || x > hud.width + 60)
            continue;
        // As with the rows, the pointer is tested against the settled position while the icon is
        // drawn at the eased one.
        const float hx = g.anchor + static_cast<float>(j - s.category) * g.spacing - 42;
        const bool hovered = pointerIn(ui, hx, g.base - 42, 84, 96);
        float f = std::clamp(1.0f - std::fabs(static_cast<float>(j) - s.easedCategory), 0.0f, 1.0f);
        // The pointer's category glows below the open one's light while the
        // pointer leads; a click opens it.
        if (hovered) {
            noteHoverText(ui, "ribbonmenu:", categoryName(j));
            f = std::max(f, 0.42f);
            if (ui.clicked)
                clicked = j;
        }
        // Grows from 19 to 29 with the light f; a hovered category at 0.42 gets 23.2.
        const float size = 19 * (1 - f) + 29 * f;
        if (f > 0.05f)
            menukit::glow(hud, x, g.base, 1.1f * size, {0.42f, 0.74f, 1.0f, 1.0f},
                          f * (0.75f + 0.25f * (0.5f + 0.5f * std::sin(2.2f * time))), time);
        const glm::vec4 c = uidraw::mix({0.46f, 0.6f, 0.84f, 0.62f}, bright, f);
        menukit::icon(hud, static_cast<menukit::Icon>(Menus::categoryIcon(j)), x, g.base, size, menukit::mul(c, e), time);
        // The name fades in above f = 0.25, so a hovered category shows it at about 0.23 of full
        // strength and the open one in full.
        if (f > 0.25f)
            centredText(hud, x, g.base + 40, 0.88f * (1 - f) + 1.04f * f,
                        menukit::mul(menukit::colText(), e * (f - 0.25f) / 0.75f), categoryName(j));
    }
    // Applied after the loop because the hit boxes are measured from s.category, and changing it
    // midway would shift the remaining ones. Below a width of about 730 the 84-unit boxes overlap,
    // and the later category wins.
    if (clicked >= 0)
        setCategory(ui, s, clicked, false, time);
}

void crossBarChrome(HudRenderer& hud, float enterTime)
{
    const float e = menukit::enterT(enterTime, 0, 0.36f);
    const float W = hud.width;
    hud.text(46, 34, 2.0f, menukit::mul(menukit::colText(), e), "TEVAK 2");
    hud.text(48, 62, 0.92f, {0.62f, 0.76f, 0.94f, 0.82f * e}, "DREAMSPACE");
    menukit::clock(hud, W - 40, 34, 1.25f, {0.86f, 0.93f, 1.0f, 0.95f * e});
    rightText(hud, W - 40, 58, 0.82f, {0.55f, 0.7f, 0.9f, 0.8f * e}, "LOCAL DREAMER");
}

int crossBarLayout(UIContext& ui, HudRenderer& hud, MainMemory& s, const Menus::Entry* rows, int count, float dt,
                   const Texture* backdrop, const Texture* picture, float time, bool confirm, float enterTime)
{
    const float W = hud.width, H = hud.height;
    menukit::backdrop(hud, time, 1.0f);
    if (textureReady(backdrop))
        hud.imageContain(0, 0, W, H, *backdrop, {0.12f, 0.3f, 0.75f, 0.05f});

    const float anchor = std::max(0.27f * W, 170.0f);
    // At 1280 x 720 the anchor is 345.6, the spacing 147.2, the row width its maximum of 470 and
    // the base 169.2.
    const CrossBarGeometry g{anchor, std::min(0.115f * W, 150.0f), std::min(W - anchor - 250, 470.0f),
                             std::max(0.235f * H, 120.0f)};
    // Both values are eased before anything is drawn, so rows and icons use the same frame's
    // positions. After a category change the row value glides to the row remembered for the new
    // category.
    s.easedCategory = menukit::easeTo(s.easedCategory, static_cast<float>(s.category), dt, 11.0f);
    s.easedRow = menukit::easeTo(s.easedRow, static_cast<float>(s.selected[s.category]), dt, 12.0f);

    // Rows come first for two reasons: the strip and icons must paint over rows crossing them, and
    // crossBarCategories may change s.category, after which these rows would no longer match it.
    const int action = crossBarRows(ui, hud, s, rows, count, g, time, confirm, enterTime);

    const float e0 = menukit::enterT(enterTime, 0, 0.4f);
    hud.rect(0, g.base - 46, W, 92, {0.2f, 0.48f, 0.95f, 0.045f * e0});
    hud.rect(0, g.base - 26, W, 52, {0.35f, 0.62f, 1.0f, 0.045f * e0});
    crossBarCategories(ui, hud, s, g, time, enterTime);
    crossBarChrome(hud, enterTime);

    if (textureReady(picture)) {
        // The glass grows with the clicks: none gives 0, three give 0.25, and six or more give
        // 0.5.
        const float a = s.pictureClicks == 0 ? 0.0f : std::min(static_cast<float>(s.pictureClicks) / 6.0f * 0.5f, 0.5f);
        menukit::glass(hud, 30, H - 139, 108, 85, 0.0f, a);
        pictureFrame(hud, *picture, s.pictureClicks, 38, H - 131, 92, 69);
        countPictureClick(ui, s, 38, H - 131, 92, 69);
    }
    menukit::prompts(hud, {{menukit::Pad::A, "SELECT"}, {menukit::Pad::B, "BACK"}}, 1.0f);
    return action;
}

// Tonal 3 layout

enum class NavStyle { Bar, Rail, Drawer };

// Space the content leaves at either side, returned by materialNavigation. The rail's 104 is its
// 80 units plus a 24 gap, and the drawer's 384 is 360 plus 24.
struct Margins {
    float left, right;
};

void navItemColours(bool current, glm::vec4& icon, glm::vec4& name)
{
    // The current icon lies on the SecondaryContainer pill and takes the colour paired with it. In
    // the bar and rail the name lies outside the pill, hence a surface colour.
    icon = mdColor(current ? MaterialRole::OnSecondaryContainer : MaterialRole::OnSurfaceVariant);
    name = mdColor(current ? MaterialRole::OnSurface : MaterialRole::OnSurfaceVariant);
}

Margins materialNavigation(UIContext& ui, HudRenderer& hud, MainMemory& s, const Texture* picture, float time)
{
    const float W = hud.width, H = hud.height, Wp = hud.layoutWidth;
    // The style depends on layoutWidth, while positions use width and height: 599 gives the bar,
    // 600 the rail and 840 the drawer.
    const NavStyle style = Wp < 600 ? NavStyle::Bar : (Wp < 840 ? NavStyle::Rail : NavStyle::Drawer);
    int clicked = -1;
    Margins m{16, 16};
    glm::vec4 iconColour, nameColour;
    if (style == NavStyle::Bar) {
        hud.rect(0, H - 80, W, 80, mdColor(MaterialRole::SurfaceContainer));
        const float X = W / 5;
        // categorySpring is fractional while moving, so the pill glides between items. With
        // columns 100 wide, 1.5 puts its left edge at 168. The rail and drawer move theirs down in
        // the same way.
        menukit::roundRect(hud, X * s.categorySpring + (X - 64) / 2, H - 68, 64, 32, 16,
                           mdColor(MaterialRole::SecondaryContainer));
        for (int i = 0; i < Menus::kCategoryCount; ++i) {
            const float cx = X * (static_cast<float>(i) + 0.5f);
            navItemColours(i == s.category, iconColour, nameColour);
            menukit::icon(hud, static_cast<menukit::Icon>(Menus::categoryIcon(i)), cx, H - 52, 12, iconColour, time);
            centredText(hud, cx, H - 29, 0.68f, nameColour, categoryName(i));
            if (ui.clicked && pointerIn(ui, X * static_cast<float>(i), H - 80, X, 80))
                clicked = i;
        }
    } else if (style == NavStyle::Rail) {
        hud.rect(0, 64, 80, H - 64, mdColor(MaterialRole::Surface));
        menukit::roundRect(hud, 12, 92 + 104 * s.categorySpring, 56, 32, 16, mdColor(MaterialRole::SecondaryContainer));
        for (int i = 0; i < Menus::kCategoryCount; ++i) {
            const float y = 92 + 104.0f * static_cast<float>(i);
            navItemColours(i == s.category, iconColour, nameColour);
            menukit::icon(hud, static_cast<menukit::Icon>(Menus::categoryIcon(i)), 40, y + 16, 13, iconColour, time);
            centredText(hud, 40, y + 43, 0.76f, nameColour, categoryName(i));
            if (ui.clicked && pointerIn(ui, 4, y - 8, 72, 80))
                clicked = i;
        }
        m = {104, 24};
    } else {
        hud.rect(0, 64, 360, H - 64, mdColor(MaterialRole::SurfaceContainer));
        hud.text(24, 86, 0.92f, mdColor(MaterialRole::OnSurfaceVariant), "DREAMSPACE");
        menukit::roundRect(hud, 12, 116 + 60 * s.categorySpring, 336, 56, 28, mdColor(MaterialRole::SecondaryContainer));
        for (int i = 0; i < Menus::kCategoryCount; ++i) {
            const float y = 116 + 60.0f * static_cast<float>(i);
            navItemColours(i == s.category, iconColour, nameColour);
            menukit::icon(hud, static_cast<menukit::Icon>(Menus::categoryIcon(i)), 40, y + 28, 14, iconColour, time);
            hud.text(72, y + 21, 1.18f, nameColour, categoryName(i));
            if (ui.clicked && pointerIn(ui, 12, y, 336, 56))
                clicked = i;
        }
        // The picture appears in the drawer style alone, so this layout's click count can't rise
        // in the bar or rail.
        if (textureReady(picture)) {
            menukit::roundRect(hud, 24, H - 112, 312, 88, 12, mdColor(MaterialRole::SurfaceContainerHigh));
            pictureFrame(hud, *picture, s.pictureClicks, 32, H - 104, 88, 66);
            hud.text(136, H - 88, 1.12f, mdColor(MaterialRole::OnSurface), "A QUIET LIGHT");
            hud.text(136, H - 63, 0.88f, mdColor(MaterialRole::OnSurfaceVariant), "SOMETHING IS DREAMING");
            // The whole card counts as the picture here, not just the image drawn on it.
            countPictureClick(ui, s, 24, H - 112, 312, 88);
        }
        m = {384, 24};
    }
    // Deferred until the items are drawn, so a click doesn't leave two of them coloured as current
    // in one frame.
    if (clicked >= 0)
        setCategory(ui, s, clicked, true, time);
    return m;
}

int materialLayout(UIContext& ui, HudRenderer& hud, MainMemory& s, const Menus::Entry* rows, int count, float dt,
                   const Texture* picture, float time, bool confirm, float enterTime)
{
    const float W = hud.width;
    menukit::backdrop(hud, time, 1.0f);
    hud.rect(0, 0, W, 64, mdColor(MaterialRole::Surface));
    hud.text(16, 22, 2.02f, mdColor(MaterialRole::OnSurface), "TEVAK 2");
    hud.text(170, 27, 1.02f, mdColor(MaterialRole::OnSurfaceVariant), categoryName(s.category));
    menukit::clock(hud, W - 24, 26, 1.02f, mdColor(MaterialRole::OnSurfaceVariant));
    hud.rect(0, 63, W, 1, mdColor(MaterialRole::OutlineVariant));

    s.categorySpring = menukit::springTo(s.categorySpring, s.categoryVelocity, static_cast<float>(s.category), dt,
                                         190.0f, 0.86f);
    // Repeats the bar limit of materialNavigation; the two must change together, or the prompts
    // would no longer go with the navigation style.
    const bool bar = hud.layoutWidth < 600;
    // Copied before materialNavigation, which may change s.category on a click. The heading,
    // selection and hover prefix below must stay with the category the rows were built for.
    const int shownCategory = s.category;
    const Margins m = materialNavigation(ui, hud, s, picture, time);

    const float available = std::max(W - m.left - m.right, 220.0f);
    const float c = std::min(available, 840.0f);
    // Centres a column of at most 840 in the space left over. With W 1280 and the drawer's
    // margins, 872 is available and the column starts at 384 + 16 = 400.
    const float x = m.left + (available - c) / 2;
    hud.text(x, 96, 2.72f, mdColor(MaterialRole::OnSurface), categoryName(shownCategory));
    hud.text(x, 132, 1.02f, mdColor(MaterialRole::OnSurfaceVariant), "Choose an action for this part of your dream.");

    int& sel = s.selected[shownCategory];
    // The selection follows the pointer only on frames when the mouse moved, so a resting pointer
    // doesn't undo the up and down keys. sel is a reference, so the choice is remembered.
    if (ui.mouseMoved)
        for (int i = 0; i < count; ++i) {
            const float e = menukit::enterT(enterTime, i, 0.34f);
            if (rows[i].enabled && pointerIn(ui, x + 24 * (1 - e), 168 + 72.0f * static_cast<float>(i), c, 64))
                sel = i;
        }
    // Comes after the pointer test so that the marker heads for this frame's selection. The marker
    // is 48 high in a 64-unit row, hence 176 instead of 168.
    s.rowSpring = menukit::springTo(s.rowSpring, s.rowVelocity, static_cast<float>(sel), dt, 210.0f, 0.82f);
    menukit::roundRect(hud, x - 12, 176 + 72 * s.rowSpring, 4, 48, 2, mdColor(MaterialRole::Primary));

    const std::string& prefix = rowHoverPrefix(shownCategory);
    int action = 0;
    for (int i = 0; i < count; ++i) {
        const float e = menukit::enterT(enterTime, i, 0.34f);
        MaterialItem item;
        item.x = x + 24 * (1 - e);
        item.y = 168 + 72.0f * static_cast<float>(i);
        item.width = c;
        item.height = 64;
        item.opacity = e;
        item.time = time;
        item.selected = i == sel;
        item.confirm = confirm;
        bool hovered = false;
        // As in the cross-bar, the drawing call stands first so that the remaining rows are still
        // drawn once an action is found.
        if (materialListItem(ui, hud, rows[i], item, prefix, hovered) && action == 0)
            action = rows[i].action;
    }
    if (!bar)
        menukit::prompts(hud, {{menukit::Pad::A, "SELECT"}, {menukit::Pad::B, "BACK"}}, 1.0f);
    return action;
}

} // namespace

int Menus::mainMenu(UIContext& ui, HudRenderer& hud, MainMenuState& state, bool canContinue,
                    const Texture* backdrop, const Texture* picture, float time, int categoryStep, int rowStep,
                    bool confirm, float enterTime)
{
    const bool material = menukit::skin() == menukit::Skin::Tonal3;
    // The two layouts keep separate categories, selections and click counts, so changing the skin
    // returns to where that layout was left.
    MainMemory& s = material ? state.material : state.crossBar;
    const float dt = frameStep(s.lastClock, time);
    // Counts the sign of the step, not its size, and wraps: back from category 0 is (0 + 4) % 5 =
    // 4. This has to precede categoryEntries so that the rows are those of the new category.
    if (categoryStep != 0)
        setCategory(ui, s, (s.category + (categoryStep > 0 ? 1 : kCategoryCount - 1)) % kCategoryCount, material, time);

    Entry rows[kMaxEntries];
    const int count = categoryEntries(s.category, canContinue, s.pictureClicks >= kSiblingClicks, rows);
    // Acts on the new category's own remembered row, and runs before drawing so that confirm meets
    // an enabled row whenever there is one.
    selectRow(ui, rows, count, s.selected[s.category], rowStep, material, s.category);
    if (material)
        return materialLayout(ui, hud, s, rows, count, dt, picture, time, confirm, enterTime);
    return crossBarLayout(ui, hud, s, rows, count, dt, backdrop, picture, time, confirm, enterTime);
}

} // namespace tevak2
