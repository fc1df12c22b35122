// The console crafting view: a grey stone panel with tabs, the recipe grid,
// the chosen recipe's details, the hotbar and the prompts or help line.

#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "ui/ControllerUi.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryDraw.h"
#include "ui/InventoryScreen.h"
#include "ui/MenuKit.h"
#include "ui/PointInRect.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Paints one frame of the crafting screen from the members of InventoryScreen, assigning none of
// them. renderConsoleCraft builds one ConsoleLayout from the hud size and passes it to the tab,
// grid and detail methods, so they agree on where things sit. Entries of consoleList_ carry an
// index into Crafting::recipes(), and consoleSelected_ holds the same kind of index, which ties
// the ring in the grid to the recipe in the details. Rectangles are vec4 values with x and y as
// the top left corner, z as width and w as height. Later calls paint over earlier ones, so
// backgrounds come first.
constexpr glm::vec4 kInk{0.16f, 0.16f, 0.17f, 1.0f};
constexpr glm::vec4 kInkSoft{0.3f, 0.3f, 0.31f, 1.0f};
constexpr glm::vec4 kSelect{1.0f, 0.86f, 0.22f, 1.0f};
constexpr glm::vec4 kBad{0.7f, 0.13f, 0.1f, 1.0f};
constexpr glm::vec4 kGood{0.2f, 0.52f, 0.14f, 1.0f};
constexpr glm::vec4 kStoneLight{1.0f, 1.0f, 1.0f, 0.8f};
constexpr glm::vec4 kStoneDark{0.33f, 0.33f, 0.33f, 1.0f};

// Item names for the tab icons, matched to the tabs by position. Reordering the categories means
// reordering this list too; a tab past the sixth falls back to the furnace icon.
constexpr std::array<const char*, 6> kTabPictures{"crafting_table", "obsidian", "iron_pickaxe",
                                                  "shield",         "stone_bricks", "bread"};

glm::vec4 grey(float g)
{
    return {g, g, g, 1.0f};
}

// A raised stone box.
void bevel(HudRenderer& hud, const glm::vec4& r, const glm::vec4& colour, float t)
{
    // The dark outline grows outward by t, so a box takes up t more on each side than r says. The
    // light and dark edges below lie inside r.
    hud.rect(r.x - t, r.y - t, r.z + 2.0f * t, r.w + 2.0f * t, {0.05f, 0.05f, 0.05f, 1.0f});
    hud.rect(r.x, r.y, r.z, r.w, colour);
    hud.rect(r.x, r.y, r.z, t, kStoneLight);
    hud.rect(r.x, r.y, t, r.w, kStoneLight);
    // Painted after the light edges, so the dark shade wins in the bottom left and top right
    // corners where the strips cross.
    hud.rect(r.x, r.y + r.w - t, r.z, t, kStoneDark);
    hud.rect(r.x + r.z - t, r.y, t, r.w, kStoneDark);
}

// A sunken box.
void slot(HudRenderer& hud, const glm::vec4& r, const glm::vec4& colour)
{
    hud.rect(r.x, r.y, r.z, r.w, colour);
    const glm::vec4 shade{0.22f, 0.22f, 0.22f, 1.0f};
    const glm::vec4 lit{1.0f, 1.0f, 1.0f, 0.85f};
    // Dark on the top and left and light on the bottom and right is the reverse of bevel, which
    // makes the box look pressed in. Nothing is drawn outside r.
    hud.rect(r.x, r.y, r.z, 2.0f, shade);
    hud.rect(r.x, r.y, 2.0f, r.w, shade);
    hud.rect(r.x, r.y + r.w - 2.0f, r.z, 2.0f, lit);
    hud.rect(r.x + r.z - 2.0f, r.y, 2.0f, r.w, lit);
}

// Text right-aligned to x.
void textRight(HudRenderer& hud, float right, float y, float size, const glm::vec4& c, const std::string& s)
{
    hud.text(right - invMeasure(hud, s, size), y, size, c, s);
}

} // namespace

// Turns an item name into display text: "iron_pickaxe" becomes "Iron Pickaxe". A null name gives
// an empty string.
std::string titleCase(const char* name)
{
    std::string out;
    if (name == nullptr)
        return out;
    bool start = true;
    for (const char* p = name; *p != '\0'; ++p) {
        // toupper and tolower are undefined for negative values, which a plain char can hold,
        // hence the cast to unsigned char.
        const unsigned char c = static_cast<unsigned char>(*p);
        char o;
        if (c == '_')
            o = ' ';
        else
            o = static_cast<char>(start ? std::toupper(c) : std::tolower(c));
        out.push_back(o);
        // Tests the written character, not the read one, so a space already in the name starts a
        // new word just as an underscore does.
        start = o == ' ';
    }
    return out;
}

namespace {

// Draws a button and handles no click. The hover colour applies just to an enabled button; a
// disabled one stays grey under the pointer.
void craftButton(HudRenderer& hud, const glm::vec4& r, glm::vec2 pointer, padui::Glyph glyph, const std::string& label,
                 bool enabled, bool pad, Input::PadStyle style)
{
    const bool over = inside(r, pointer);
    const glm::vec4 fill = !enabled ? glm::vec4{0.52f, 0.52f, 0.52f, 1.0f}
                                    : (over ? glm::vec4{0.55f, 0.75f, 0.45f, 1.0f} : glm::vec4{0.43f, 0.63f, 0.33f, 1.0f});
    bevel(hud, r, fill, 2.0f);
    const float m = invMeasure(hud, label, 1.05f);
    float x = r.x + (r.z - m) / 2.0f;
    if (pad) {
        const float g = padui::glyphWidth(hud, glyph, style, 30.0f);
        // Icon, a gap of 8 and label are centred as one group. With a button 200 wide, an icon of
        // 30 and a label of 60, the icon starts at (200 - 30 - 8 - 60) / 2 = 51 and the label at
        // 89.
        const float gx = r.x + (r.z - g - 8.0f - m) / 2.0f;
        padui::glyph(hud, gx, r.y + (r.w - 30.0f) / 2.0f, 30.0f, glyph, style, enabled ? 1.0f : 0.5f);
        x = gx + g + 8.0f;
    }
    hud.text(x, r.y + r.w / 2.0f - 7.0f, 1.05f, enabled ? glm::vec4{1.0f} : glm::vec4{0.28f, 0.28f, 0.28f, 1.0f},
             label);
}

} // namespace

void InventoryScreen::renderConsoleCraft(HudRenderer& hud, const Texture& items, float clock)
{
    const ConsoleLayout l = consoleLayout(hud.size());
    const glm::vec2 O = l.origin;
    const glm::vec2 S = l.size;
    // The stored style is cast without a range check; padui falls back to its standard column for
    // values outside 0 to 2.
    const Input::PadStyle style = static_cast<Input::PadStyle>(padStyle_);

    bevel(hud, {O.x, O.y, S.x, S.y}, {0.776f, 0.776f, 0.776f, 1.0f}, 3.0f);
    // The forge is tested first, so its title wins if both flags are set.
    const char* title = infernoForge_ ? "Inferno Forge" : (atTable_ ? "Crafting Table" : "Crafting");
    hud.text(O.x + 26.0f, O.y + 16.0f, 1.6f, kInk, title);

    drawConsoleTabs(hud, items, l);
    drawConsoleGrid(hud, items, l, clock);
    drawConsoleDetails(hud, items, l, clock);

    for (int i = 0; i < 9; ++i) {
        // Boxes of 52 at steps of 56 leave gaps of 4, so the ninth one ends 500 to the right of
        // the hotbar's start.
        const glm::vec4 r{l.hotbar.x + 56.0f * static_cast<float>(i), l.hotbar.y, 52.0f, 52.0f};
        slot(hud, r, grey(0.545f));
        const ItemStack& s = inventory_.slot(i);
        if (s.empty())
            continue;
        hud.itemIcon(r.x + 6.0f, r.y + 6.0f, 40.0f, 40.0f, s.id, items);
        if (s.count >= 2)
            textRight(hud, r.x + 50.0f, r.y + 34.0f, 0.95f, glm::vec4{1.0f}, std::to_string(s.count));
    }

    const float R = O.x + S.x;
    if (padActive_) {
        static const std::vector<padui::Prompt> kPrompts{{padui::Glyph::A, "Craft"},
                                                         {padui::Glyph::X, "Craft all"},
                                                         {padui::Glyph::Y, "Inventory"},
                                                         {padui::Glyph::B, "Back"}};
        // Measured with the same prompts, style and size as the bar drawn below; if they differ,
        // the dark backing no longer fits. The bar ends at R - 26 and the backing at R - 14.
        const float w = padui::promptBarWidth(hud, kPrompts, style, 28.0f);
        menukit::roundRect(hud, R - w - 40.0f, l.hotbar.y + 5.0f, w + 26.0f, 42.0f, 10.0f, {0.0f, 0.0f, 0.0f, 0.72f});
        padui::promptBar(hud, R - 26.0f, l.hotbar.y + 26.0f, kPrompts, style, 1.0f, 28.0f);
    } else {
        textRight(hud, R - 26.0f, l.hotbar.y + 20.0f, 0.95f, kInkSoft,
                  "Click a recipe, then Craft. Wheel scrolls, PgUp/PgDn change tab, Esc closes.");
    }
}

// The shoulder button icons on both sides are drawn whether or not a pad is active.
void InventoryScreen::drawConsoleTabs(HudRenderer& hud, const Texture& items, const ConsoleLayout& l)
{
    const Input::PadStyle style = static_cast<Input::PadStyle>(padStyle_);
    padui::glyph(hud, l.origin.x + 22.0f, l.origin.y + 66.0f, 34.0f, padui::Glyph::LB, style, 1.0f);
    for (size_t i = 0; i < l.tabs.size(); ++i) {
        const glm::vec4& T = l.tabs[i];
        const bool selected = static_cast<int>(i) == craftCategory_;
        bevel(hud, T, selected ? glm::vec4{0.93f, 0.93f, 0.92f, 1.0f} : grey(0.6f), selected ? 3.0f : 2.0f);
        const ItemId picture = ItemRegistry::byName(i < kTabPictures.size() ? kTabPictures[i] : "furnace");
        hud.itemIcon(T.x + T.z / 2.0f - 18.0f, T.y + 8.0f, 36.0f, 36.0f, picture, items);
        const std::string name = craftCategoryName(static_cast<int>(i));
        // Shrinks a long name to the tab width less 8, and caps short ones at 0.85. On a tab 100
        // wide, a name measuring 120 gets 92 / 120, about 0.77. The inner max keeps an empty name
        // from dividing by zero.
        const float s = std::min((T.z - 8.0f) / std::max(invMeasure(hud, name, 1.0f), 1.0f), 0.85f);
        hud.text(T.x + (T.z - invMeasure(hud, name, s)) / 2.0f, T.y + T.w - 18.0f, s, selected ? kInk : kInkSoft,
                 name);
        if (selected)
            hud.rect(T.x + 6.0f, T.y + T.w + 2.0f, T.z - 12.0f, 4.0f, kSelect);
    }
    // back() on an empty list is undefined, so the right icon needs at least one tab to stand
    // beside.
    if (!l.tabs.empty()) {
        const glm::vec4& last = l.tabs.back();
        padui::glyph(hud, last.x + last.z + 10.0f, l.origin.y + 66.0f, 34.0f, padui::Glyph::RB, style, 1.0f);
    }
}

void InventoryScreen::drawConsoleGrid(HudRenderer& hud, const Texture& items, const ConsoleLayout& l, float clock)
{
    const glm::vec4& L = l.list;
    slot(hud, {L.x - 8.0f, L.y - 8.0f, L.z + 16.0f, L.w + 16.0f}, grey(0.42f));
    const int n = static_cast<int>(consoleList_.size());
    if (n == 0) {
        hud.textBox(L.x, L.y + 0.4f * L.w, L.z, 40.0f, 1.1f, {0.95f, 0.95f, 0.93f, 1.0f},
                    "Nothing to craft in this tab yet.", true);
        return;
    }
    const std::vector<Recipe>& table = Crafting::recipes();
    // consoleScroll_ counts rows, not entries. With 8 columns and a scroll of 2 the first entry is
    // 16, and k = 9 shows entry 25 in the second row, second column.
    const int first = consoleScroll_ * l.cols;
    for (int k = 0; k < l.cols * l.rows && first + k < n; ++k) {
        const ConsoleRecipe& e = consoleList_[static_cast<size_t>(first + k)];
        // A bad index leaves its cell blank instead of moving the later recipes up.
        if (e.recipe < 0 || e.recipe >= static_cast<int>(table.size()))
            continue;
        const Recipe& r = table[static_cast<size_t>(e.recipe)];
        const glm::vec4 cell{L.x + static_cast<float>(k % l.cols) * (l.cell + l.gap),
                             L.y + static_cast<float>(k / l.cols) * (l.cell + l.gap), l.cell, l.cell};
        slot(hud, cell, grey(e.ready ? 0.545f : 0.4f));
        if (e.path)
            invRing(hud, cell.x - 2.0f, cell.y - 2.0f, cell.z + 4.0f, cell.w + 4.0f, 2.0f, {0.62f, 0.36f, 0.95f, 1.0f});
        // hud.alpha is shared by what is drawn next, so it is saved and put back right after the
        // icon. Restoring the saved value rather than 1 keeps a fade set by the caller.
        const float fade = hud.alpha;
        if (!e.ready)
            hud.alpha = std::clamp(fade * 0.38f, 0.0f, 1.0f);
        hud.itemIcon(cell.x + 6.0f, cell.y + 6.0f, cell.z - 12.0f, cell.w - 12.0f, r.out.id, items);
        hud.alpha = fade;
        if (r.out.count >= 2) {
            const std::string c = std::to_string(r.out.count);
            textRight(hud, cell.x + cell.z - 3.0f, cell.y + cell.w - 17.0f, 1.0f, {0.0f, 0.0f, 0.0f, 0.8f}, c);
            textRight(hud, cell.x + cell.z - 4.0f, cell.y + cell.w - 18.0f, 1.0f, glm::vec4{1.0f}, c);
        }
        if (e.recipe == consoleSelected_) {
            // The green part swings between 0.74 and 0.86, so the ring pulses from orange to
            // yellow.
            const float p = 0.86f - 0.12f * (0.5f + 0.5f * std::sin(6.0f * clock));
            invRing(hud, cell.x - 4.0f, cell.y - 4.0f, cell.z + 8.0f, cell.w + 8.0f, 4.0f, {1.0f, p, 0.22f, 1.0f});
        }
    }
    // Rounds up so that a partly filled last row counts: 17 recipes in 8 columns make 3 rows.
    const int totalRows = (n + l.cols - 1) / l.cols;
    if (totalRows > l.rows) {
        hud.rect(L.x + L.z + 2.0f, L.y, 6.0f, L.w, {0.25f, 0.25f, 0.25f, 1.0f});
        const float h = std::max(L.w * static_cast<float>(l.rows) / static_cast<float>(totalRows), 24.0f);
        // The thumb travels over the track height left beside it. With a track of 300, 5 of 8 rows
        // visible and a scroll of 3, it is 187.5 high and starts at 112.5, touching the bottom.
        // This relies on consoleScroll_ staying between 0 and totalRows - l.rows.
        const float y = L.y + (L.w - h) * static_cast<float>(consoleScroll_) /
                                  static_cast<float>(std::max(totalRows - l.rows, 1));
        hud.rect(L.x + L.z + 2.0f, y, 6.0f, h, {0.95f, 0.95f, 0.93f, 1.0f});
    }
}

void InventoryScreen::drawConsoleDetails(HudRenderer& hud, const Texture& items, const ConsoleLayout& l, float clock)
{
    if (consoleList_.empty())
        return;
    const glm::vec4& D = l.detail;
    slot(hud, D, {0.7f, 0.7f, 0.69f, 1.0f});
    const ConsoleRecipe* entry = nullptr;
    for (const ConsoleRecipe& e : consoleList_) {
        if (e.recipe == consoleSelected_) {
            entry = &e;
            break;
        }
    }
    const std::vector<Recipe>& table = Crafting::recipes();
    // A selection that is not in the current list leaves the sunken panel empty, without buttons.
    if (entry == nullptr || entry->recipe < 0 || entry->recipe >= static_cast<int>(table.size()))
        return;
    const Recipe& r = table[static_cast<size_t>(entry->recipe)];

    // Brightens the result box after a craft: 0.845 at the moment of crafting, 0.695 a sixth of a
    // clock unit later, and back to 0.545 after a third. Blue stays fixed below, so the flash
    // looks yellow.
    const float k = 0.545f + 0.3f * std::max(1.0f - 3.0f * (clock - static_cast<float>(consoleCraftTime_)), 0.0f);
    slot(hud, {D.x + 16.0f, D.y + 16.0f, 88.0f, 88.0f}, {k, k, 0.545f, 1.0f});
    hud.itemIcon(D.x + 24.0f, D.y + 24.0f, 72.0f, 72.0f, r.out.id, items);
    std::string name = titleCase(ItemRegistry::get(r.out.id).name);
    if (r.out.count >= 2)
        name += "  x" + std::to_string(r.out.count);
    hud.textBox(D.x + 118.0f, D.y + 20.0f, D.z - 134.0f, 50.0f, 1.25f, kInk, name, false);

    std::string station = r.station == Station::Table          ? "Made at a crafting table"
                          : r.station == Station::InfernoForge ? "Made at the Inferno Forge"
                                                               : "Made by hand";
    // Checks the station apart from the ingredients, so the player can see which of the two stands
    // in the way.
    const bool here = Crafting::stationOk(r, atTable_, infernoForge_);
    if (!here)
        station += " (not here)";
    hud.text(D.x + 118.0f, D.y + 74.0f, 0.95f, here ? kInkSoft : kBad, station);
    if (entry->path)
        hud.text(D.x + 118.0f, D.y + 92.0f, 0.9f, {0.45f, 0.2f, 0.75f, 1.0f}, "Dimension path");
    hud.text(D.x + 16.0f, D.y + 122.0f, 1.05f, kInk, "Ingredients");

    const float firstRow = D.y + 146.0f;
    // Divides the space above the buttons among the ingredients, at most 44 each. With 200 free, 4
    // ingredients get 44 and 8 get 25. The max avoids dividing by zero for a recipe without
    // ingredients.
    const float q = std::min((l.craftButton.y - 10.0f - firstRow) / static_cast<float>(std::max<size_t>(r.in.size(), 1)),
                             44.0f);
    // The box drawn below is v + 4 high, so it fits within its row: a row of 25 gives an icon of
    // 21 and a box of 25.
    const float v = std::min(q - 4.0f, 36.0f);
    float y = firstRow;
    for (const Ingredient& in : r.in) {
        slot(hud, {D.x + 16.0f, y, v + 4.0f, v + 4.0f}, grey(0.545f));
        hud.itemIcon(D.x + 18.0f, y + 2.0f, v, v, in.id, items);
        hud.textBox(D.x + 28.0f + v, y + 2.0f, D.z - 150.0f - v, v, 0.95f, kInk,
                    titleCase(ItemRegistry::get(in.id).name), false);
        const int have = inventory_.count(in.id);
        // The cap shortens the text alone; the colour below compares the real count.
        const std::string counts = std::to_string(std::min(have, 9999)) + " / " + std::to_string(in.count);
        textRight(hud, D.x + D.z - 16.0f, y + v / 2.0f - 6.0f, 1.0f, have >= in.count ? kGood : kBad, counts);
        y += q;
    }

    const bool can = Crafting::canCraft(r, inventory_, atTable_, infernoForge_);
    // A recipe that cannot be made counts as 0. "Craft all" needs at least 2, since a single craft
    // is what the other button offers.
    const int most = can ? Crafting::maxCrafts(r, inventory_, atTable_, infernoForge_) : 0;
    const Input::PadStyle style = static_cast<Input::PadStyle>(padStyle_);
    craftButton(hud, l.craftButton, pointer_, padui::Glyph::A, "Craft", can, padActive_, style);
    craftButton(hud, l.craftAllButton, pointer_, padui::Glyph::X,
                most >= 2 ? "Craft all (" + std::to_string(most) + ")" : std::string("Craft all"), most >= 2,
                padActive_, style);
}

} // namespace tevak2
