// The crafting pane beside the plain inventory and the inferno forge: tabs,
// title, the recipe notes framed by their state, the rail, the empty note and
// the recipe card of what a recipe needs against what the player holds.

#include "render/HudRenderer.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryDraw.h"
#include "ui/InventoryScreen.h"
#include "ui/ItemTips.h"
#include "ui/NoteBoard.h"
#include "ui/TextFit.h"
#include "ui/PointInRect.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Pictogram numbers for invCategoryIcon by tab index: tab 1 shows 8, the hollow ellipse, and tab 6
// shows 7, the bolt. Another tab needs an entry here and a wider clamp at the lookup.
constexpr std::array<int, 7> kTabGlyph{0, 8, 2, 9, 1, 4, 7};
constexpr glm::vec4 kShort{1.0f, 0.42f, 0.3f, 1.0f};

// One line of the recipe card before sorting: with a value it becomes a card row, without one a
// note.
struct Line {
    std::string text;
    std::string value; // "have / need", or empty
    bool isShort = false;
};

std::string haveNeed(int have, int need)
{
    return std::to_string(have) + " / " + std::to_string(need);
}

} // namespace

// Paints from back to front, the card last. hint is written only while the pointer is over a tab;
// otherwise the caller's text stays.
void InventoryScreen::renderCraftingPanel(HudRenderer& hud, const Texture& items, float clock, std::string& hint)
{
    const glm::vec2 size = hud.size();
    const float W = size.x;
    const float H = size.y;
    const glm::vec4 panel = craftingPanelRect(size);
    invPaneFrame(hud, panel.x, panel.y, panel.z, panel.w);

    for (const CraftTab& tab : craftCategoryTabs(hud, size)) {
        const glm::vec4 r = transformCraftRect(tab.rect, size);
        const bool over = inside(r, pointer_);
        const bool selected = tab.index == craftCategory_;
        const bool paths = tab.index == 1;
        // The paths tab keeps its purple border whether selected, hovered or neither; selection
        // shows in its fill and glyph.
        const glm::vec4 border = paths ? kInvPurple : (selected || over ? kInvEdge : kInvEdgeDim);
        const glm::vec4 fill = selected ? kInvPaper : kInvInk;
        invDigitalFrame(hud, r.x, r.y, r.z, r.w, border, fill);
        const glm::vec4 glyph = selected ? kInvInk : (paths ? kInvPurple : (over ? kInvText : kInvMuted));
        // The fill doubles as the cut colour, so holes in a pictogram match the tab behind it.
        invCategoryIcon(hud, kTabGlyph[static_cast<size_t>(std::clamp(tab.index, 0, 6))], r.x + 0.5f * r.z,
                        r.y + 0.5f * r.w, 0.3f * r.w, glyph, fill);
        if (over)
            hint = tab.label;
    }

    const int R = visibleCraftRowsForHeight(H);
    // Top of the recipe grid before the transform: rows step by 48 and the last drops its gap of
    // 4. With H = 720 and R = 5 the grid takes 236 and oC is 156.
    const float oC = H - 258.0f - 70.0f - (48.0f * static_cast<float>(R) - 4.0f);
    const glm::vec4 T = transformCraftRect({(W - 332.0f) / 2.0f - 4.0f, oC - 25.0f, 340.0f, 24.0f}, size);
    // The title box is 24 high before the transform, so its height afterwards gives the scale for
    // the title and the empty note.
    const float g = T.w / 24.0f;
    const char* title = panel.z < 300.0f ? (infernoForge_ ? "Forge" : "Crafting")
                                         : (infernoForge_ ? "Inferno Forge" : (atTable_ ? "Crafting Table" : "Crafting"));
    hud.text(T.x + 4.0f * g, T.y + 4.0f * g, invFitScale(hud, title, 0.6f * T.z, 1.12f * g),
             infernoForge_ ? kInvAmber : kInvText, title);

    const int n = static_cast<int>(craftReady_.size() + craftNearUnique_.size() + craftPaths_.size());
    // Seven cells make a row. With n = 40 and R = 5 the rail appears, since 40 > 35, and gets (40
    // + 6) / 7 - 5 = 1 as its last offset.
    if (n > 7 * R) {
        const VerticalScrollRail rail =
            verticalScrollRail(craftingContentRect(size), craftScroll_, std::max((n + 6) / 7 - R, 0));
        drawVerticalScrollRail(hud, rail, pointer_, clock, "craft-scroll");
    }
    if (n == 0) {
        const glm::vec4 e = transformCraftRect({(W - 332.0f) / 2.0f, oC + 6.0f, 332.0f, 22.0f}, size);
        const char* note = craftCategory_ == 1 ? "Dimension paths are unavailable at this station."
                           : atTable_          ? "No items craftable in this tab."
                                               : "Gather materials, or use a crafting table.";
        hud.text(e.x, e.y, 1.25f * g, kInvMuted, note);
    }

    const std::vector<Recipe>& table = Crafting::recipes();
    const std::vector<CraftCell> cells = craftCells(hud);
    const bool jadeMachines = craftCategory_ == 6 && dimension_ == 4;
    // Points into cells, which must stay unchanged until the card is drawn at the end.
    const CraftCell* hovered = nullptr;
    for (const CraftCell& c : cells) {
        const glm::vec4& r = c.rect;
        const bool over = inside(r, pointer_);
        if (over && hovered == nullptr)
            hovered = &c;
        // The defaults serve cells that are neither ready nor paths, and all cells under
        // jadeMachines: an amber ring at all times. A ready cell that is no path is ringed only
        // under the pointer.
        bool framed = true;
        glm::vec4 edge = kInvAmber;
        if (!jadeMachines) {
            if (c.ready && c.path)
                edge = over ? kInvHot : kInvPurple;
            else if (c.path)
                edge = kInvPurple;
            else if (c.ready) {
                edge = kInvHot;
                framed = over;
            }
        }
        if (framed) {
            const float t = over ? 2.5f : 1.5f;
            invRing(hud, r.x - 1.0f, r.y - 1.0f, r.z + 2.0f, r.w + 2.0f, t, edge);
        }
        if (c.recipe < 0 || c.recipe >= static_cast<int>(table.size()))
            continue;
        const ItemId out = table[static_cast<size_t>(c.recipe)].out.id;
        const float u = std::min(r.z, r.w) / 44.0f;
        sticky::note(hud, r.x, r.y, r.z, r.w, out, 1.0f, kInvPanel);
        hud.itemIcon(r.x + 0.5f * r.z - 15.0f * u, r.y + 0.5f * r.w - 15.0f * u, 30.0f * u, 30.0f * u, out, items);
        if (!c.ready)
            hud.rect(r.x + 2.0f, r.y + 2.0f, r.z - 4.0f, r.w - 4.0f, {0.11f, 0.365f, 0.655f, 0.5f});
    }
    // A second pass, so that the counts lie over the notes, icons and blue veils of the first.
    for (const CraftCell& c : cells) {
        if (c.recipe >= 0 && c.recipe < static_cast<int>(table.size()))
            drawSlotCount(hud, c.rect.x, c.rect.y, c.rect.z, c.rect.w, table[static_cast<size_t>(c.recipe)].out.count);
    }
    const float right = panel.x + panel.z;
    const float bottom = panel.y + panel.w;
    // Three strips of 4, 9 and 14 units, 5 apart in height, all ending one unit inside the right
    // edge, form the corner mark.
    hud.rect(right - 5.0f, bottom - 2.0f, 4.0f, 2.0f, kInvSand);
    hud.rect(right - 10.0f, bottom - 7.0f, 9.0f, 2.0f, kInvSand);
    hud.rect(right - 15.0f, bottom - 12.0f, 14.0f, 2.0f, kInvSand);

    // The card waits until the cursor holds no stack. The range test matters here because
    // recipeTipCard indexes the table unchecked.
    if (cursor_.empty() && hovered != nullptr && hovered->recipe >= 0 &&
        hovered->recipe < static_cast<int>(table.size()))
        drawTipCard(hud, pointer_, size, recipeTipCard(*hovered));
}

// Gathers the recipes to compare, turns them into lines, then sorts those into rows and notes.
// cell.recipe must be a valid table index.
TipCard InventoryScreen::recipeTipCard(const CraftCell& cell) const
{
    const std::vector<Recipe>& table = Crafting::recipes();
    const Recipe& recipe = table[static_cast<size_t>(cell.recipe)];
    std::vector<const Recipe*> considered{&recipe};
    // A cell that is only nearly craftable may stand for several recipes with the same result, so
    // those in craftNear_ are compared together. With fewer than two, the cell's own recipe is
    // shown alone.
    if (!cell.ready && !cell.path) {
        std::vector<const Recipe*> same;
        for (const int k : craftNear_) {
            if (k >= 0 && k < static_cast<int>(table.size()) && table[static_cast<size_t>(k)].out.id == recipe.out.id)
                same.push_back(&table[static_cast<size_t>(k)]);
        }
        if (same.size() >= 2)
            considered = std::move(same);
    }

    std::vector<Line> lines;
    if (cell.path) {
        const bool ok = Crafting::stationOk(recipe, atTable_, infernoForge_);
        std::string where = recipe.station == Station::Hand    ? "Anywhere"
                            : recipe.station == Station::Table ? "Crafting Table"
                                                               : "Inferno Forge";
        if (!ok)
            where += " (not nearby)";
        lines.push_back({"Station", where, !ok});
    }
    if (considered.size() == 1) {
        for (const Ingredient& in : recipe.in) {
            const int have = inventory_.count(in.id);
            lines.push_back({prettyName(ItemRegistry::get(in.id).name), haveNeed(have, in.count), have < in.count});
        }
    } else {
        // The union of all ingredients in order of first appearance, which keeps the card's line
        // order stable.
        std::vector<ItemId> order;
        for (const Recipe* r : considered)
            for (const Ingredient& in : r->in)
                if (std::find(order.begin(), order.end(), in.id) == order.end())
                    order.push_back(in.id);
        std::vector<ItemId> others;
        // An item in all compared recipes gets a row with its largest need; the rest share one
        // note. If one recipe takes 3 A and 1 B and another 2 A and 1 C, the card shows A as have
        // / 3 and "B / C   (any one)".
        for (const ItemId item : order) {
            int need = 0;
            bool everywhere = true;
            for (const Recipe* r : considered) {
                int here = 0;
                for (const Ingredient& in : r->in)
                    here = in.id == item ? std::max(here, in.count) : here;
                everywhere = everywhere && here > 0;
                need = std::max(need, here);
            }
            if (!everywhere) {
                others.push_back(item);
                continue;
            }
            const int have = inventory_.count(item);
            lines.push_back({prettyName(ItemRegistry::get(item).name), haveNeed(have, need), have < need});
        }
        if (!others.empty()) {
            std::string text;
            bool any = false;
            for (const ItemId item : others) {
                text += (text.empty() ? "" : " / ") + prettyName(ItemRegistry::get(item).name);
                any = any || inventory_.count(item) > 0;
            }
            // The empty value sends this line to the notes. It turns red only when none of the
            // alternatives is held.
            lines.push_back({text + "   (any one)", "", !any});
        }
    }

    TipCard card;
    card.title = prettyName(ItemRegistry::get(recipe.out.id).name);
    if (recipe.out.count > 1)
        card.title += " x" + std::to_string(recipe.out.count);
    if (cell.path) {
        card.subtitle = "Dimension path - have / need";
        card.accent = kInvPurple;
    } else if (cell.ready) {
        card.subtitle = "Ready to craft - have / need";
        card.accent = kInvSand;
    } else {
        card.subtitle = "Almost - have / need";
        card.accent = kInvAmber;
    }
    // The strings are moved out, so lines must not be read after this loop.
    for (Line& l : lines) {
        const glm::vec4 colour = l.isShort ? kShort : glm::vec4(1.0f);
        if (l.value.empty())
            card.notes.push_back({std::move(l.text), "", colour});
        else
            card.rows.push_back({std::move(l.text), std::move(l.value), colour});
    }
    return card;
}

} // namespace tevak2
