// Panels, buttons, arrows, tabs, chips and crafting cells of the inventory
// screen, all derived from views_ and the pane transforms so that drawing,
// pointer hit tests and controller focus agree to the pixel.
#include "ui/InventoryScreen.h"

#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "inventory/Inventory.h"

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// Turns slot positions and the window size into rectangles for drawing and hit tests, worked out
// anew on request. The exception is computeBounds, which caches the slot extent for
// inventoryPanelRect and boardModeRect and so has to run again after views_ changes. The crafting
// rectangles share one row count, and the hub's rows and order buttons are offsets from
// hubOverviewRect. Several methods report a control that has no place by a zero rectangle or by
// returning false.
constexpr const char* kCreativeCategoryNames[] = {"All", "Blocks", "Tools", "Combat", "Food", "Materials", "Mobs", "Tech"};

// Starts inside out, with min above max, so the first add sets both corners and an untouched value
// reports itself invalid. rect then gives zeros instead of a huge negative size.
struct Bounds {
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};

    void add(const InventoryScreen::SlotView& v)
    {
        min = glm::min(min, glm::vec2(v.x, v.y));
        max = glm::max(max, glm::vec2(v.x + v.w, v.y + v.h));
    }
    bool valid() const { return max.x > min.x && max.y > min.y; }
    glm::vec4 rect() const { return valid() ? glm::vec4(min, max - min) : glm::vec4(0.0f); }
};

// The shown, non-note views of one region.
Bounds regionBounds(const std::vector<InventoryScreen::SlotView>& views, int region)
{
    Bounds b;
    for (const InventoryScreen::SlotView& v : views) {
        if (v.region == region && !v.hidden && !v.note)
            b.add(v);
    }
    return b;
}

// The vertical scroll rail beside a rectangle of height hh.
glm::vec2 arrowSize(float hh)
{
    // Width is 13% of hh held to 12..18, and height is capped at 28% of hh so that an up and a
    // down arrow at opposite ends can't meet: hh = 40 gives 12 by 11.2, hh = 200 gives 18 by 18.
    const float aw = std::clamp(0.13f * hh, 12.0f, 18.0f);
    return {aw, std::min(0.28f * hh, aw)};
}

// A row of labelled buttons from x0, squeezed to maxWidth when too wide.
std::vector<InventoryScreen::CategoryButton> buttonRow(const char* const* labels, int n, float x0, float y, float h,
                                                       float textSize, float pad, float minWidth, float gap,
                                                       float maxWidth)
{
    std::vector<InventoryScreen::CategoryButton> row(static_cast<size_t>(n));
    float total = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float w = std::max(TextRenderer::measure(labels[i], textSize) + pad, minWidth);
        row[static_cast<size_t>(i)] = {i, {0.0f, y, w, h}, labels[i]};
        total += w;
    }
    const float gaps = gap * static_cast<float>(n - 1);
    // Squeezing shrinks the widths but not the gaps, and may go below minWidth. With widths of
    // 420, gaps of 24 and a limit of 332 the factor is (332 - 24) / 420, about 0.73, and the row
    // then fills the limit.
    const float squeeze = total + gaps > maxWidth ? (maxWidth - gaps) / total : 1.0f;
    float x = x0;
    for (InventoryScreen::CategoryButton& b : row) {
        b.rect.z *= squeeze;
        b.rect.x = x;
        x += b.rect.z + gap;
    }
    return row;
}

// Rows are 48 apart, with the gap of 4 after the last one taken off: three rows give 140.
float craftContentHeight(float windowHeight)
{
    return 48.0f * static_cast<float>(InventoryScreen::visibleCraftRowsForHeight(windowHeight)) - 4.0f;
}

// The hub's vault: the first 20 views while the machine management hub is open.
bool hubVault(const InventoryScreen& screen, glm::vec2& min, glm::vec2& max)
{
    // min and max stay untouched on false, so callers test the result before reading them.
    if (!screen.jadeMachine_ || screen.machineBlock_ != BlockId::MachineManagementHub ||
        screen.machineSlots_ == nullptr || screen.views_.size() < 20)
        return false;
    min = glm::vec2(1e9f);
    max = glm::vec2(-1e9f);
    for (size_t i = 0; i < 20; ++i) {
        const InventoryScreen::SlotView& v = screen.views_[i];
        min = glm::min(min, glm::vec2(v.x, v.y));
        max = glm::max(max, glm::vec2(v.x + v.w, v.y + v.h));
    }
    return true;
}


} // namespace

// Armour and offhand slots are left out so that they don't widen the panel. With nothing to add,
// the cached corners stay inverted, and both readers test for that.
void InventoryScreen::computeBounds()
{
    Bounds b;
    for (const SlotView& v : views_) {
        if (v.hidden || v.note || v.region == RegArmor || v.region == RegOffhand)
            continue;
        b.add(v);
    }
    boundsMin_ = b.min;
    boundsMax_ = b.max;
}

glm::vec4 InventoryScreen::inventoryPanelRect() const
{
    if (!(boundsMax_.x > boundsMin_.x && boundsMax_.y > boundsMin_.y))
        return glm::vec4(0.0f);
    const float header = creative_ ? 134.0f : 118.0f;
    // Clamping moves the top edge alone, as the height is worked out from it. With slots from y =
    // 100 to 400 and a header of 118, top is 14 instead of -18 and the height 400 - 14 + 44 = 430,
    // so the bottom stays at 444.
    const float top = std::max(boundsMin_.y - header, 14.0f);
    return {boundsMin_.x - 24.0f, top, boundsMax_.x - boundsMin_.x + 48.0f, boundsMax_.y - top + 44.0f};
}

glm::vec4 InventoryScreen::regionRect(int region) const { return regionBounds(views_, region).rect(); }

// Before the transform this surrounds craftingContentRect with 18 at either side, 56 above and 7
// below, so the offsets of the two must move together.
glm::vec4 InventoryScreen::craftingPanelRect(glm::vec2 size) const
{
    const float c = craftContentHeight(size.y);
    return transformCraftRect({(size.x - 332.0f) / 2.0f - 18.0f, size.y - 384.0f - c, 368.0f, c + 63.0f}, size);
}

glm::vec4 InventoryScreen::craftingContentRect(glm::vec2 size) const
{
    const float c = craftContentHeight(size.y);
    return transformCraftRect({(size.x - 332.0f) / 2.0f, size.y - 328.0f - c, 332.0f, c}, size);
}

// Treats three lists as one: craftPaths_, then craftReady_, then craftNearUnique_. With 2 paths, 5
// ready and a scroll of 1, cell i = 1 is entry e = 8, which is index 8 - 2 - 5 = 1 of the third
// list. Position comes from i, so a scrolled view still starts in the top row.
std::vector<InventoryScreen::CraftCell> InventoryScreen::craftCells(const HudRenderer& hud) const
{
    std::vector<CraftCell> cells;
    if (chest_ || machine_ || foundry_ || creative_)
        return cells;
    const glm::vec2 size = hud.size();
    const int rows = visibleCraftRowsForHeight(size.y);
    const float c = craftContentHeight(size.y);
    const int paths = static_cast<int>(craftPaths_.size());
    const int ready = static_cast<int>(craftReady_.size());
    const int total = paths + ready + static_cast<int>(craftNearUnique_.size());
    const std::vector<Recipe>& table = Crafting::recipes();
    cells.reserve(static_cast<size_t>(7 * rows));
    for (int i = 0; i < 7 * rows; ++i) {
        const int e = i + 7 * craftScroll_;
        if (e >= total)
            break;
        if (e < 0)
            continue;
        CraftCell cell;
        if (e < paths) {
            cell.recipe = craftPaths_[static_cast<size_t>(e)];
            // A path entry may not be craftable right now, so it is tested here, with the index
            // range checked before the table lookup; entries of craftReady_ are taken as ready
            // without a test.
            cell.ready = cell.recipe >= 0 && cell.recipe < static_cast<int>(table.size()) &&
                         Crafting::canCraft(table[static_cast<size_t>(cell.recipe)], inventory_, atTable_, infernoForge_);
            cell.path = true;
        } else if (e - paths < ready) {
            cell.recipe = craftReady_[static_cast<size_t>(e - paths)];
            cell.ready = true;
        } else {
            cell.recipe = craftNearUnique_[static_cast<size_t>(e - paths - ready)];
        }
        const float x = (size.x - 332.0f) / 2.0f + 48.0f * static_cast<float>(i % 7);
        const float y = size.y - 328.0f - c + 48.0f * static_cast<float>(i / 7);
        cell.rect = transformCraftRect({x, y, 44.0f, 44.0f}, size);
        cells.push_back(cell);
    }
    return cells;
}

// The limit of 332 is the width of the seven cell columns, 7 * 48 - 4. These rectangles aren't
// passed through transformCraftRect here.
std::vector<InventoryScreen::CraftTab> InventoryScreen::craftCategoryTabs(const HudRenderer& hud, glm::vec2 size) const
{
    const char* labels[7];
    for (int i = 0; i < 7; ++i)
        labels[i] = craftCategoryName(i);
    const float y = size.y - 377.0f - craftContentHeight(size.y);
    return buttonRow(labels, 7, (size.x - 332.0f) / 2.0f, y, 21.0f, std::max(0.76f * hud.textScale, 0.8f), 16.0f,
                     36.0f, 4.0f, 332.0f);
}

std::vector<InventoryScreen::CreativeChip> InventoryScreen::creativeCategoryChips(const HudRenderer& hud,
                                                                                  glm::vec2 size) const
{
    return buttonRow(kCreativeCategoryNames, 8, (size.x - 392.0f) / 2.0f - 4.0f, size.y / 2.0f - 235.0f, 22.0f,
                     std::max(0.82f * hud.textScale, 0.8f), 22.0f, 38.0f, 6.0f, 400.0f);
}

// Spans the shown RegMain slots and ends 10 scaled units above them (36 up, 26 high).
// drawMachineGuide takes a zero width as nothing to draw.
glm::vec4 InventoryScreen::machineGuideRect() const
{
    if (!machine_ || views_.size() < 4)
        return glm::vec4(0.0f);
    float minX = 1e9f, minY = 1e9f, maxRight = -1e9f;
    for (const SlotView& v : views_) {
        if (v.region != RegMain || v.hidden)
            continue;
        minX = std::min(minX, v.x);
        minY = std::min(minY, v.y);
        maxRight = std::max(maxRight, v.x + v.w);
    }
    if (!(maxRight > minX && minY <= 1e8f))
        return glm::vec4(0.0f);
    const float s = inventoryScale_;
    return {minX, minY - 36.0f * s, maxRight - minX, 26.0f * s};
}

// A board up to 140 high is one page, and each started kPitch beyond that adds another: 140 plus
// one and a half pitches gives 3.
int InventoryScreen::storagePageCount() const
{
    return static_cast<int>(std::ceil(std::max(boardHeight_ - 140.0f, 0.0f) / NoteBoard::kPitch)) + 1;
}

bool InventoryScreen::pageArrowRects(glm::vec4& up, glm::vec4& down) const
{
    if (storagePageCount() <= 1 || views_.empty())
        return false;
    const Bounds b = regionBounds(views_, RegMain);
    if (!b.valid())
        return false;
    const glm::vec2 a = arrowSize(b.max.y - b.min.y);
    up = {b.max.x + 4.0f, b.min.y, a.x, a.y};
    down = {b.max.x + 4.0f, b.max.y - a.y, a.x, a.y};
    return true;
}

bool InventoryScreen::paletteArrowRects(glm::vec4& up, glm::vec4& down) const
{
    if (!creative_ || giveableView_.size() < 46)
        return false;
    const glm::vec4 r = regionBounds(views_, RegPalette).rect();
    const glm::vec2 a = arrowSize(r.w);
    up = {r.x + r.z + 4.0f, r.y, a.x, a.y};
    down = {r.x + r.z + 4.0f, r.y + r.w - a.y, a.x, a.y};
    return true;
}

// Both buttons are placed from the right edge of the first 27 slots: dump takes the last 96 units
// and loot the 96 before it, with 200 - 96 - 96 = 8 between. Their bottom is 6 above the slots.
bool InventoryScreen::containerButtonRects(glm::vec4& loot, glm::vec4& dump) const
{
    if (!chest_ || pouch_ || chestSlots_ == nullptr || views_.size() < 27)
        return false;
    float top = 1e9f, right = -1e9f;
    for (size_t i = 0; i < 27; ++i) {
        top = std::min(top, views_[i].y);
        right = std::max(right, views_[i].x + views_[i].w);
    }
    if (right < -1e8f)
        return false;
    const float s = inventoryScale_;
    dump = {right - 96.0f * s, top - 28.0f * s, 96.0f * s, 22.0f * s};
    loot = {right - 200.0f * s, top - 28.0f * s, 96.0f * s, 22.0f * s};
    return true;
}

glm::vec4 InventoryScreen::hubOverviewRect() const
{
    glm::vec2 min, max;
    if (!hubVault(*this, min, max) || !(max.x > min.x && min.y <= 1e8f))
        return glm::vec4(0.0f);
    const float s = inventoryScale_;
    return {max.x + 14.0f * s, min.y, 470.0f * s, 360.0f * s};
}

// Rows are 41 apart and 36 high. Row 2 runs from 106 to 142, so three fit above the name field at
// 151.
glm::vec4 InventoryScreen::hubMachineRowRect(int row) const
{
    const glm::vec4 o = hubOverviewRect();
    const float s = inventoryScale_;
    return {o.x + 8.0f * s, o.y + (24.0f + 41.0f * static_cast<float>(row)) * s, o.z - 16.0f * s, 36.0f * s};
}

// Row 5 starts at 179 + 125 = 304 and ends at 325, so six rows fit above the buttons at 330.
glm::vec4 InventoryScreen::hubRecipeRowRect(int row) const
{
    const glm::vec4 o = hubOverviewRect();
    const float s = inventoryScale_;
    return {o.x + 8.0f * s, o.y + (179.0f + 25.0f * static_cast<float>(row)) * s, o.z - 16.0f * s, 21.0f * s};
}

glm::vec4 InventoryScreen::hubNameRect() const
{
    const glm::vec4 o = hubOverviewRect();
    const float s = inventoryScale_;
    return {o.x + 8.0f * s, o.y + 151.0f * s, 280.0f * s, 22.0f * s};
}

glm::vec4 InventoryScreen::hubAmountMinusRect() const
{
    const glm::vec4 o = hubOverviewRect();
    const float s = inventoryScale_;
    return {o.x + 8.0f * s, o.y + o.w - 30.0f * s, 24.0f * s, 22.0f * s};
}

glm::vec4 InventoryScreen::hubAmountPlusRect() const
{
    glm::vec4 r = hubAmountMinusRect();
    r.x += 84.0f * inventoryScale_;
    return r;
}

// Right end of the bottom button row, and the anchor for cancel and repeat. At scale 1, from the
// overview's left edge: minus 8 to 32, plus 92 to 116, repeat 124 to 254, cancel 262 to 358, order
// 366 to 462. The last four are 8 apart, so widening one means moving its neighbours.
glm::vec4 InventoryScreen::hubOrderRect() const
{
    const glm::vec4 o = hubOverviewRect();
    if (o.z <= 0.0f)
        return glm::vec4(0.0f);
    const float s = inventoryScale_;
    return {o.x + o.z - 104.0f * s, o.y + o.w - 30.0f * s, 96.0f * s, 22.0f * s};
}

glm::vec4 InventoryScreen::hubCancelRect() const
{
    glm::vec4 r = hubOrderRect();
    r.x -= 104.0f * inventoryScale_;
    return r;
}

glm::vec4 InventoryScreen::hubRepeatRect() const
{
    const glm::vec4 order = hubOrderRect();
    const float s = inventoryScale_;
    return {order.x - 242.0f * s, order.y, 130.0f * s, order.w};
}

bool InventoryScreen::hubPageArrowRects(glm::vec4& prev, glm::vec4& next) const
{
    glm::vec2 min, max;
    if (!hubVault(*this, min, max) || !(max.x > min.x && max.y >= -1e8f))
        return false;
    const float s = inventoryScale_;
    prev = {min.x, max.y + 8.0f * s, 24.0f * s, 24.0f * s};
    next = prev;
    next.x += 30.0f * s;
    return true;
}

// Repeats the header and top clamp of inventoryPanelRect to stay 45 below the panel's top, so a
// change to either must be made in both. For slots 300 wide, mode 0 starts max(198, 120) + 8 = 206
// right of the left bound and mode 1 at 240. Fixed positions serve while the cached bounds are
// empty.
glm::vec4 InventoryScreen::boardModeRect(int mode) const
{
    const float m = static_cast<float>(mode);
    if (!(boundsMax_.x > boundsMin_.x && boundsMax_.y > boundsMin_.y))
        return {152.0f + 34.0f * m, 45.0f, 26.0f, 26.0f};
    const float header = creative_ ? 134.0f : 118.0f;
    const float x = boundsMin_.x + std::max((boundsMax_.x - boundsMin_.x) - 102.0f, 120.0f) + 8.0f + 34.0f * m;
    const float y = std::max(boundsMin_.y - header, 14.0f) + 45.0f;
    return {x, y, 26.0f, 26.0f};
}

} // namespace tevak2
