// The panels of the furnace-type machines (process arrow, fuel flame, ELEN
// pocket or buffer, the machine guide with its recipe card) and of the metal
// foundry. Reads the machine's state from the spare stacks of its container.

#include "render/HudRenderer.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryDraw.h"
#include "ui/InventoryScreen.h"
#include "ui/ItemTips.h"
#include "ui/MenuKit.h"
#include "ui/PointInRect.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Paints a machine's panel from counters kept in the container's own stacks and changes nothing
// but the guide's page number. renderMachinePanel sets the arrow, captions and fuel or ELEN gauges
// around the rectangles in views_, then hands over to drawMachineGuide, which lists recipes eight
// to a page and raises a tip card for the one under the pointer. renderFoundryPanel is a separate
// entry that reads two of the same stacks with other meanings. Both panels return without drawing
// when views_ is too short or machineSlots_ is null, so the layout has to be filled in first.
constexpr glm::vec4 kMachineShort{1.0f, 0.42f, 0.3f, 1.0f};
constexpr glm::vec4 kTrack{0.085f, 0.13f, 0.195f, 0.96f};

// Accent for the arrow and the mode glyphs. Modes without a case, such as MarbleFurnace and
// Distiller, share the default green, so a new mode draws without being added here.
glm::vec4 modeColor(MachineMode mode)
{
    switch (mode) {
    case MachineMode::Reactor:
        return {0.86f, 0.7f, 1.0f, 0.98f};
    case MachineMode::Combustion:
        return {1.0f, 0.63f, 0.12f, 0.94f};
    case MachineMode::Refinery:
        return {0.96f, 0.42f, 0.2f, 0.94f};
    case MachineMode::ElectricSmelter:
        return {0.24f, 0.86f, 1.0f, 0.94f};
    case MachineMode::Derrick:
        return {0.92f, 0.6f, 0.18f, 0.94f};
    default:
        return {0.26f, 0.86f, 0.22f, 0.94f};
    }
}

const char* guideHeader(MachineMode mode)
{
    switch (mode) {
    case MachineMode::Combustion:
        return "1 BURN TICK = 15 ELEN";
    case MachineMode::Refinery:
        return "CRACK RECIPES";
    case MachineMode::ElectricSmelter:
        return "SMELTS ON ELEN";
    case MachineMode::Derrick:
        return "PUMPS OIL BELOW IT";
    case MachineMode::Distiller:
        return "DISTILL RECIPES";
    default:
        return "SMELT RECIPES";
    }
}

const char* processName(MachineMode mode)
{
    switch (mode) {
    case MachineMode::MarbleFurnace:
        return "Fast Smelting";
    case MachineMode::Distiller:
        return "Distilling";
    case MachineMode::Reactor:
        return "Uranium Catalyst";
    case MachineMode::Combustion:
        return "Fuel to ELEN";
    case MachineMode::Refinery:
        return "Cracking";
    case MachineMode::ElectricSmelter:
        return "Induction";
    case MachineMode::Derrick:
        return "Pumping";
    default:
        return "Smelting";
    }
}

// A null array reads as zero, but the index isn't checked: this code reads up to stack 26, so the
// array must hold at least 27.
int32_t countAt(const ItemStack* slots, int i)
{
    return slots != nullptr ? slots[i].count : 0;
}

// The charge is split over two stack counts as base-30000 digits, stack 26 high and 25 low. A
// count of 2 in 26 and 500 in 25 gives 2 * 30000 + 500 = 60500. Clamping both digits keeps a
// negative or oversized count from making the total negative or spilling into the other digit.
int64_t storedElen(const ItemStack* slots)
{
    const int64_t low = std::clamp<int64_t>(countAt(slots, 25), 0, 29999);
    const int64_t high = std::clamp<int64_t>(countAt(slots, 26), 0, 29999);
    return high * 30000 + low;
}

// Text of size s centred on x.
void textCentred(HudRenderer& hud, float x, float y, float s, const glm::vec4& c, const std::string& t)
{
    hud.text(x - 0.5f * invMeasure(hud, t, s), y, s, c, t);
}

void label(HudRenderer& hud, const InventoryScreen::SlotView& v, float s, const glm::vec4& c, const std::string& t)
{
    invSlotLabel(hud, v.x, v.y, v.w, s, c, t);
}

// Two leaning legs and three crossbars, mirrored about cx and sized in multiples of r, so the
// figure scales as one. With r = 10 the legs run from 8 above cy to 7.2 below it.
void derrickGlyph(HudRenderer& hud, float cx, float cy, float r, const glm::vec4& c)
{
    hud.quad({cx - 0.16f * r, cy - 0.8f * r}, {cx - 0.02f * r, cy - 0.8f * r}, {cx - 0.46f * r, cy + 0.72f * r},
             {cx - 0.66f * r, cy + 0.72f * r}, c);
    hud.quad({cx + 0.02f * r, cy - 0.8f * r}, {cx + 0.16f * r, cy - 0.8f * r}, {cx + 0.66f * r, cy + 0.72f * r},
             {cx + 0.46f * r, cy + 0.72f * r}, c);
    hud.rect(cx - 0.26f * r, cy - 0.92f * r, 0.52f * r, 0.14f * r, c);
    hud.rect(cx - 0.34f * r, cy - 0.2f * r, 0.68f * r, 0.12f * r, c);
    hud.rect(cx - 0.52f * r, cy + 0.3f * r, 1.04f * r, 0.12f * r, c);
}

} // namespace

// A burn in progress wins over waiting fuel: 50 left of 200 gives "Burning - 25% left" whatever
// fuelWaiting says. A burnTotal below 1 reads as 0% instead of dividing by zero, and rounding can
// show 0% while a little is still left.
std::string machineFuelStatus(int burnLeft, int burnTotal, bool fuelWaiting)
{
    if (burnLeft >= 1) {
        const float f = burnTotal >= 1 ? std::clamp(static_cast<float>(burnLeft) / static_cast<float>(burnTotal), 0.0f, 1.0f)
                                       : 0.0f;
        return "Burning - " + std::to_string(static_cast<int>(std::lround(100.0f * f))) + "% left";
    }
    return fuelWaiting ? "Ready to burn" : "Add anything that burns";
}

void InventoryScreen::renderMachinePanel(HudRenderer& hud, const Texture& items)
{
    if (views_.size() < 3 || machineSlots_ == nullptr)
        return;
    const float s = inventoryScale_;
    const MachineMode mode = machineMode_;
    const bool combustion = mode == MachineMode::Combustion;
    const glm::vec4 colour = modeColor(mode);
    const SlotView& input = views_[0];
    const SlotView& fuel = views_[1];
    const SlotView& output = views_[2];

    // Combustion keeps its burn counters in stacks 23 and 24, the other modes in 3 and 4; the
    // counts serve as plain numbers here, not as items.
    const int burnLeft = countAt(machineSlots_, combustion ? 23 : 3);
    const int burnTotal = countAt(machineSlots_, combustion ? 24 : 4);
    const float f = burnLeft >= 1 && burnTotal >= 1
                        ? std::clamp(static_cast<float>(burnLeft) / static_cast<float>(burnTotal), 0.0f, 1.0f)
                        : 0.0f;
    const std::string status = machineFuelStatus(burnLeft, burnTotal, !machineSlots_[1].empty());

    const SlotView& origin = combustion ? fuel : input;
    const float ax0 = origin.x + origin.w + 14.0f * s;
    const float ax1 = output.x - 14.0f * s;
    const float cy = origin.y + 0.5f * origin.h;
    const int target = Crafting::machineCookTarget(mode);
    // Combustion ignores the cook target, so its arrow is either full or empty. Elsewhere stack 5
    // counts the progress: 50 against a target of 200 fills a quarter. Raising the divisor to at
    // least 1 covers a target of zero.
    const float p = combustion ? (burnLeft > 0 ? 1.0f : 0.0f)
                               : std::clamp(static_cast<float>(countAt(machineSlots_, 5)) /
                                                static_cast<float>(std::max(target, 1)),
                                            0.0f, 1.0f);
    invProgressArrow(hud, ax0, cy, ax1 - ax0, 20.0f * s, p, colour);
    const float ax = 0.5f * (ax0 + ax1);
    const glm::vec4 captionColour = p > 0.0f ? kInvText : kInvMuted;
    if (combustion)
        textCentred(hud, ax, cy + 15.0f * s, 0.78f * s, captionColour, status);
    else if (target >= 2)
        textCentred(hud, ax, cy + 15.0f * s, 0.78f * s, captionColour,
                    std::to_string(static_cast<int>(std::lround(100.0f * p))) + "%");
    if (mode == MachineMode::Refinery) {
        // Three bars shrink from left to right on a common foot, 13 scaled units above the arrow's
        // centre line: 27 - 14, 23 - 10 and 19 - 6 all give 13.
        hud.rect(ax - 13.0f * s, cy - 27.0f * s, 6.0f * s, 14.0f * s, colour);
        hud.rect(ax - 3.0f * s, cy - 23.0f * s, 6.0f * s, 10.0f * s, colour);
        hud.rect(ax + 7.0f * s, cy - 19.0f * s, 6.0f * s, 6.0f * s, colour);
    } else if (mode == MachineMode::ElectricSmelter) {
        for (int k = 0; k < 4; ++k)
            hud.rect(ax - 15.0f * s + 8.0f * s * static_cast<float>(k), cy - (k % 2 == 0 ? 27.0f : 24.0f) * s, 5.0f * s,
                     11.0f * s, colour);
    }

    if (input.hidden && mode == MachineMode::Derrick) {
        invPocket(hud, input.x, input.y, input.w, input.h, kInvEdgeDim, kSlotWell, false);
        derrickGlyph(hud, input.x + 0.5f * input.w, input.y + 0.5f * input.h, 0.31f * std::min(input.w, input.h),
                     colour);
        label(hud, input, s, kInvMuted, "WELL");
    } else if (!input.hidden) {
        label(hud, input, s, kInvMuted, mode == MachineMode::Refinery ? "OIL BLOCK" : "INPUT");
    }
    if (!output.hidden) {
        label(hud, output, s, kInvMuted, "OUTPUT");
    } else if (combustion) {
        // Combustion yields charge instead of an item, so the rectangle of its hidden output shows
        // the stored total.
        invPocket(hud, output.x, output.y, output.w, output.h, kInvSand, kSlotWell, false);
        invBoltGlyph(hud, output.x + 0.5f * output.w, output.y + 0.5f * output.h, 0.5f * std::min(output.w, output.h),
                     kInvSand);
        label(hud, output, s, kInvMuted, "ELEN");
        textCentred(hud, output.x + 0.5f * output.w, output.y + output.h + 8.0f * s, 0.82f * s, kInvSand,
                    std::to_string(storedElen(machineSlots_)) + " ELEN");
    }
    if (!fuel.hidden) {
        const glm::vec4 statusColour = burnLeft < 1 ? kInvMuted : kInvText;
        if (combustion) {
            invFlameGauge(hud, fuel.x + 0.5f * fuel.w, fuel.y + fuel.h + 9.0f * s, 16.0f * s, 22.0f * s, f);
            label(hud, fuel, s, kInvAmber, "FUEL");
        } else if (mode == MachineMode::Reactor) {
            const float x = fuel.x + fuel.w + 12.0f * s;
            hud.text(x, fuel.y + 8.0f * s, 0.82f * s, kInvPurple, "URANIUM");
            hud.text(x, fuel.y + 24.0f * s, 0.78f * s, statusColour,
                     machineSlots_[1].empty() ? "Needs a uranium rod" : "Catalyst - not consumed");
        } else {
            invFlameGauge(hud, fuel.x + 0.5f * fuel.w, input.y + input.h + 9.0f * s, 16.0f * s, 22.0f * s, f);
            const float x = fuel.x + fuel.w + 12.0f * s;
            hud.text(x, fuel.y + 8.0f * s, 0.82f * s, kInvAmber, "FUEL");
            hud.text(x, fuel.y + 24.0f * s, 0.78f * s, statusColour, status);
        }
    }
    if (machineIsElenPowered(mode)) {
        const float y0 = input.y + input.h + 34.0f * s;
        const float x0 = input.x;
        const float x1 = output.x + output.w;
        const int64_t stored = storedElen(machineSlots_);
        // The bar stops at full while the figure beside it prints the unclamped sum; 5000 gives a
        // quarter bar and "5000 / 20000". The capacity is written out in both places, and the two
        // must change together.
        const float fraction = std::clamp(static_cast<float>(stored) / 20000.0f, 0.0f, 1.0f);
        invBoltGlyph(hud, x0 + 5.0f * s, y0 + 6.0f * s, 13.0f * s, kInvSand);
        hud.text(x0 + 14.0f * s, y0, 0.82f * s, kInvSand, "ELEN BUFFER");
        const std::string amount = std::to_string(stored) + " / 20000";
        hud.text(x1 - invMeasure(hud, amount, 0.78f * s), y0, 0.78f * s, kInvMuted, amount);
        invLevelBar(hud, x0, y0 + 17.0f * s, x1 - x0, 10.0f * s, fraction, {0.29f, 0.85f, 1.0f, 0.94f});
        hud.text(x0, y0 + 33.0f * s, 0.78f * s, kInvMuted,
                 fraction > 0.0f ? "Fed over Wire from the ELEN grid" : "No power - run Wire from a Combustion Chamber");
    }
    drawMachineGuide(hud, items);
}

// Finds the hovered recipe while drawing the cells and builds its tip card after the loop, so the
// card covers them all. A stack held on the cursor suppresses the card.
void InventoryScreen::drawMachineGuide(HudRenderer& hud, const Texture& items)
{
    const float s = inventoryScale_;
    const MachineMode mode = machineMode_;
    const std::vector<MachineRecipe> recipes = Crafting::machineRecipes(mode);
    // Seventeen recipes make (17 + 7) / 8 = 3 pages. An empty list still counts as one, which
    // keeps the upper bound of the clamp at 0; the clamp pulls back a page number left over from a
    // longer list before it is used as an index.
    const int pages = std::max((static_cast<int>(recipes.size()) + 7) / 8, 1);
    machineRecipeScroll_ = std::clamp(machineRecipeScroll_, 0, pages - 1);
    const glm::vec4 G = machineGuideRect();
    if (G.z <= 0.0f)
        return;
    menukit::roundRect(hud, G.x - 1.0f, G.y - 1.0f, G.z + 2.0f, G.w + 2.0f, 0.5f * G.w + 1.0f, kInvEdgeDim);
    menukit::roundRect(hud, G.x, G.y, G.z, G.w, 0.5f * G.w, {0.045f, 0.07f, 0.11f, 0.96f});
    const float top = G.y + (G.w - invLineHeight(hud, 0.78f * s)) / 2.0f;
    hud.text(G.x + 12.0f * s, top, 0.78f * s, kInvSand, guideHeader(mode));

    const MachineRecipe* hovered = nullptr;
    int hoveredHave = 0;
    for (int k = 0; k < 8; ++k) {
        // Page number 1, the second page, with k = 3 is recipe 11. The first index past the end
        // stops the loop, since the later ones are past it too.
        const size_t i = static_cast<size_t>(machineRecipeScroll_ * 8 + k);
        if (i >= recipes.size())
            break;
        const MachineRecipe& r = recipes[i];
        const float x = G.x + 122.0f * s + 26.0f * s * static_cast<float>(k);
        const float y = G.y + (G.w - 22.0f * s) / 2.0f;
        // Adds what already lies in the machine's input stack to what the inventory holds, so
        // loading the last ore doesn't turn its recipe amber. With 3 carried and 5 loaded, have is
        // 8.
        int have = inventory_.count(r.input);
        if (machineSlots_ != nullptr && machineSlots_[0].id == r.input && !machineSlots_[0].empty())
            have += machineSlots_[0].count;
        const bool over = inside({x, y, 22.0f * s, 22.0f * s}, pointer_);
        hud.rect(x, y, 22.0f * s, 22.0f * s, have > 0 ? kSlotWell : kSlotAmberWell);
        invRing(hud, x, y, 22.0f * s, 22.0f * s, 0.5f * s, over ? kInvHot : (have > 0 ? kInvEdgeDim : kInvAmber));
        hud.itemIcon(x + 3.5f * s, y + 3.5f * s, 15.0f * s, 15.0f * s, r.output, items);
        if (over) {
            hovered = &r;
            hoveredHave = have;
        }
    }
    if (!recipes.empty()) {
        const std::string page = std::to_string(machineRecipeScroll_ + 1) + "/" + std::to_string(pages);
        hud.text(G.x + G.z - 12.0f * s - invMeasure(hud, page, 0.78f * s), top, 0.78f * s, kInvMuted, page);
    }
    if (hovered == nullptr || !cursor_.empty())
        return;
    TipCard card;
    card.title = prettyName(ItemRegistry::get(hovered->output).name);
    if (hovered->count > 1)
        card.title += " x" + std::to_string(hovered->count);
    card.accent = hoveredHave < 1 ? kInvAmber : kInvSand;
    card.subtitle = std::string(processName(mode)) + " recipe";
    card.rows.push_back({"Input", "1 " + prettyName(ItemRegistry::get(hovered->input).name), glm::vec4(1.0f)});
    card.rows.push_back({"You have", std::to_string(hoveredHave), hoveredHave < 1 ? kMachineShort : glm::vec4(1.0f)});
    if (mode == MachineMode::Reactor)
        card.rows.push_back({"Catalyst", "1 uranium rod, not consumed", {0.86f, 0.7f, 1.0f, 0.98f}});
    // The fuel row is the alternative to the power row, not to the catalyst row above, hence the
    // second test for Reactor. Coal's batch count is asked for with the current mode instead of
    // being quoted as a constant.
    if (machineIsElenPowered(mode))
        card.rows.push_back({"Power", "ELEN from the grid", {0.8f, 0.93f, 1.0f, 0.97f}});
    else if (mode != MachineMode::Reactor)
        card.rows.push_back({"Fuel",
                             "Any - 1 coal = " +
                                 compactNumber(Crafting::fuelCapacity(ItemRegistry::byName("coal"), mode)) + " batches",
                             {1.0f, 0.74f, 0.26f, 0.98f}});
    drawTipCard(hud, pointer_, hud.size(), card);
}

// Needs four views: two ingredients, the output and the lava slot. Stacks 25 and 26, which
// storedElen joins into one number for other machines, are separate counters here: melt progress
// up to 40 and lava uses up to 100.
void InventoryScreen::renderFoundryPanel(HudRenderer& hud)
{
    if (views_.size() < 4 || machineSlots_ == nullptr)
        return;
    const float s = inventoryScale_;
    const SlotView& a = views_[0];
    const SlotView& b = views_[1];
    const SlotView& out = views_[2];
    const SlotView& lava = views_[3];
    const int uses = std::clamp(countAt(machineSlots_, 26), 0, 100);
    const int melt = std::clamp(countAt(machineSlots_, 25), 0, 40);

    const float x0 = b.x + b.w + 14.0f * s;
    const float w = out.x - 14.0f * s - x0;
    const float cy = b.y + 0.5f * b.h;
    const float h = 20.0f * s;
    // Three passes build the arrow: a slightly larger rim, the dark track, then the fill. The last
    // x handed over is where the colour ends, so a melt of 10 out of 40 fills the first quarter of
    // w. Drawing the track later would hide the fill.
    invArrowShape(hud, x0 - 1.5f, cy, w + 3.5f, h + 4.0f, x0 - 1.5f + w + 3.5f, kInvEdgeDim);
    invArrowShape(hud, x0, cy, w, h, x0 + w, kTrack);
    invArrowShape(hud, x0, cy, w, h, x0 + w * static_cast<float>(melt) / 40.0f, {0.25f, 0.92f, 0.7f, 0.92f});

    const float mx = 0.5f * (a.x + a.w + b.x);
    hud.rect(mx - 4.0f * s, cy - s, 8.0f * s, 2.0f * s, kInvMuted);
    hud.rect(mx - s, cy - 4.0f * s, 2.0f * s, 8.0f * s, kInvMuted);
    const float ls = std::max(s, 0.01f);
    invSlotLabel(hud, a.x, a.y, a.w, ls, kInvMuted, "NEODYMIUM");
    invSlotLabel(hud, b.x, b.y, b.w, ls, kInvMuted, "JORV");
    invSlotLabel(hud, out.x, out.y, out.w, ls, kInvMuted, "OUTPUT");

    const float lx = lava.x + lava.w + 12.0f * s;
    const float right = out.x + out.w;
    hud.text(lx, lava.y + 5.0f * s, 0.82f * s, kInvAmber, "LAVA FUEL");
    const std::string left = std::to_string(uses) + " / 100 uses";
    hud.text(right - invMeasure(hud, left, 0.78f * s), lava.y + 5.0f * s, 0.78f * s, kInvMuted, left);
    const float bw = right - lx;
    const float by = lava.y + 24.0f * s;
    menukit::roundRect(hud, lx - 1.0f, by - 1.0f, bw + 2.0f, 10.0f * s + 2.0f, 5.0f * s + 1.0f, kInvEdgeDim);
    menukit::roundRect(hud, lx, by, bw, 10.0f * s, 5.0f * s, kTrack);
    // Rounded ends of radius 5 need a width of at least 10, so small amounts are widened: at scale
    // 1 on a bar 300 wide, 1 use would be 3 wide and is drawn as 10. Zero uses draw no fill, which
    // keeps empty distinct from almost empty.
    if (uses > 0)
        menukit::roundRect(hud, lx, by, std::max(10.0f * s, bw * static_cast<float>(uses) / 100.0f), 10.0f * s, 5.0f * s,
                           {1.0f, 0.5f, 0.14f, 0.94f});
}

} // namespace tevak2
