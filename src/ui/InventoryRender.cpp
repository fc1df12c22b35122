// One frame of the inventory screen's drawing, layer by layer; it changes no
// game state besides the slot bounds and the capture staging pointer.

#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "inventory/Inventory.h"
#include "ui/InventoryDraw.h"
#include "ui/InventoryScreen.h"
#include "ui/ItemTips.h"
#include "ui/NoteBoard.h"
#include "ui/PointInRect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tevak2 {

namespace {

// Renders the screen back to front: render() dims the world, then either shows a waiting text,
// hands over to the console crafting view, or lays out the slots and calls the draw helpers in a
// fixed order. The helpers share views_, pointer_ and the region rectangles, so layout, bounds and
// pointer staging must run before them. Board notes come early because masks later hide what
// overhangs their window, and the carried stack comes last. Rectangles are x, y, width, height in
// a vec4, so z is a width and w a height.
glm::vec2 centre(const InventoryScreen::SlotView& v)
{
    return {v.x + 0.5f * v.w, v.y + 0.5f * v.h};
}

// Modes without a case of their own, the plain furnace among them, fall to the default title.
const char* machineModeTitle(MachineMode mode)
{
    switch (mode) {
    case MachineMode::MarbleFurnace:
        return "MARBLE FURNACE";
    case MachineMode::Distiller:
        return "DISTILLER";
    case MachineMode::Reactor:
        return "FISSION REACTOR";
    case MachineMode::Combustion:
        return "COMBUSTION CHAMBER";
    case MachineMode::Refinery:
        return "REFINERY";
    case MachineMode::ElectricSmelter:
        return "ELECTRIC SMELTER";
    case MachineMode::Derrick:
        return "OIL DERRICK";
    default:
        return "FURNACE";
    }
}

// A framed box; the button look of the screen.
void framedBox(HudRenderer& hud, const glm::vec4& r, const glm::vec4& border, const glm::vec4& fill)
{
    invDigitalFrame(hud, r.x, r.y, r.z, r.w, border, fill);
}

// The screen's grid lines over a mask rectangle, aligned to the pane's grid.
void maskWithGrid(HudRenderer& hud, float x0, float y0, float x1, float y1, float paneX, float paneY)
{
    // Written as a negated test so that a NaN edge is rejected along with an empty or inverted
    // rectangle.
    if (!(x1 > x0 && y1 > y0))
        return;
    hud.rect(x0, y0, x1 - x0, y1 - y0, kInvPanel);
    const glm::vec4 grid{1.0f, 1.0f, 1.0f, 0.085f};
    // Ceil finds the first pane grid line at or right of x0: with paneX 100 and x0 106 it is 116.
    // This keeps the lines on the mask in step with those of the pane around it.
    for (float gx = paneX + 16.0f * std::ceil((x0 - paneX) / 16.0f); gx < x1 - 1.0f; gx += 16.0f) {
        // When x0 falls exactly on the grid the first line would sit on the mask's own edge, so it
        // is skipped.
        if (gx > x0)
            hud.rect(gx, y0, 1.0f, y1 - y0, grid);
    }
    for (float gy = paneY + 16.0f * std::ceil((y0 - paneY) / 16.0f); gy < y1 - 1.0f; gy += 16.0f) {
        if (gy > y0)
            hud.rect(x0, gy, x1 - x0, 1.0f, grid);
    }
}

// Three bars that all end one unit left of R; going up in steps of 5 they widen from 4 to 9 to 14.
void resizeGrip(HudRenderer& hud, float R, float B)
{
    hud.rect(R - 5.0f, B - 2.0f, 4.0f, 2.0f, kInvSand);
    hud.rect(R - 10.0f, B - 7.0f, 9.0f, 2.0f, kInvSand);
    hud.rect(R - 15.0f, B - 12.0f, 14.0f, 2.0f, kInvSand);
}

} // namespace

// The order of the tests matters: a pouch has both pouch_ and chest_ set, so the pouch must be
// asked first. A jade machine takes its title from the block, because its machineMode_ is the same
// for every such block.
std::string InventoryScreen::paneTitle() const
{
    if (creative_)
        return "Creative Library";
    if (foundry_)
        return "METAL FOUNDRY";
    if (machine_)
        return jadeMachine_ ? JadeMachines::title(machineBlock_) : machineModeTitle(machineMode_);
    if (pouch_)
        return "SPRGTT POUCH";
    if (chest_)
        return "CHEST";
    if (infernoForge_)
        return "INFERNO FORGE";
    return "Inventory";
}

// Returns an index that callers use on views_ without a further check, or -1 for no focus. The
// size test matters because a layout can hold fewer views than the one the index was chosen in.
int InventoryScreen::controllerSlot() const
{
    if (controllerActive_ && !controllerOnExtra_ && controllerIndex_ >= 0 &&
        controllerIndex_ < static_cast<int>(views_.size()))
        return controllerIndex_;
    return -1;
}

// Moves pointer_ onto a chosen slot when a stage flag is set, and leaves it alone when nothing
// matches. The three blocks run in order, so a later match overrides an earlier one. It needs
// finished slot rectangles and must precede the hover lookup.
void InventoryScreen::stagePointer()
{
    // The fuel slot is taken to be view 1, so the size test guards the index.
    if (stageFuelHover_ && machine_ && views_.size() >= 2 && !views_[1].hidden)
        pointer_ = centre(views_[1]);
    if (stageCageHover_) {
        for (const SlotView& v : views_) {
            if (!v.hidden && !v.st->empty() && ItemRegistry::get(v.st->id).name == std::string_view("caged_animal") &&
                v.st->caged.type != 255) {
                pointer_ = centre(v);
                break;
            }
        }
    }
    // ITEM_NONE means no item is staged; otherwise the first visible slot holding the item wins.
    if (stageHoverItem_ != ITEM_NONE) {
        for (const SlotView& v : views_) {
            if (!v.hidden && !v.st->empty() && v.st->id == stageHoverItem_) {
                pointer_ = centre(v);
                break;
            }
        }
    }
}

void InventoryScreen::render(HudRenderer& hud, const Texture& items, float clock)
{
    if (!isOpen())
        return;
    const glm::vec2 size = hud.size();
    const float W = size.x;
    const float H = size.y;

    // The backdrop is one tint over everything plus two more that split the height at 42 percent,
    // the second covering the remaining 58.
    hud.rect(0.0f, 0.0f, W, H, {0.0f, 0.02f, 0.06f, 0.62f});
    hud.rect(0.0f, 0.0f, W, 0.42f * H, {0.18f, 0.24f, 0.34f, 0.13f});
    hud.rect(0.0f, 0.42f * H, W, 0.58f * H, {0.02f, 0.03f, 0.04f, 0.18f});
    // The faint lines lie an eighth of the height apart, so every 90 units at a height of 720.
    for (int k = 0; k <= 8; ++k)
        hud.rect(0.0f, static_cast<float>(k) * H / 8.0f, W, 1.0f, {1.0f, 1.0f, 1.0f, 0.018f});

    // While shared storage is pending, the frame ends here, before any slot is laid out or drawn.
    // The plain inventory is not held up by the flag.
    if (sharedPending_ && (chest_ || machine_ || powered_ || foundry_)) {
        hud.text(W / 2.0f - 160.0f, H / 2.0f, 1.8f, {0.82f, 0.91f, 1.0f, 1.0f}, "Opening shared storage...");
        return;
    }
    if (consoleCraftingOpen()) {
        renderConsoleCraft(hud, items, clock);
        return;
    }
    // These are the four kinds that never reach renderCraftingPanel below, so they skip the
    // rebuild of its lists.
    if (!chest_ && !machine_ && !foundry_ && !creative_)
        rebuildCraftLists();
    // Keep this order: the staged pointer needs the slot rectangles, and hoveredIndex below needs
    // the staged pointer.
    buildLayout(hud);
    computeBounds();
    stagePointer();

    // Passed by reference to the helpers that find something under the pointer. A later helper
    // overwrites an earlier one, and the result is drawn near the end.
    std::string hint;
    const int hovered = hoveredIndex();
    const int focused = controllerSlot();
    const glm::vec4 pane = inventoryPanelRect();
    invPaneFrame(hud, pane.x, pane.y, pane.z, pane.w);

    // Notes may overhang the board window, so drawBoardWindow must follow to cover the overhang,
    // and the header and search field must come after that, or the masks would cover them too.
    drawBoardNotes(hud, items, hovered, focused);
    drawBoardWindow(hud, pane);
    invPanelHeader(hud, pane.x, pane.y, pane.z, paneTitle(), 1.0f, "");
    drawSearchAndModes(hud, pane, hint);
    resizeGrip(hud, pane.x + pane.z, pane.y + pane.w);
    drawHotbarDivider(hud);
    if (creative_)
        drawCreativeChips(hud, hint);
    drawSlots(hud, items, focused);
    drawPaging(hud, clock);

    // One side panel at most is drawn. The last branch serves the plain inventory and the inferno
    // forge alike, since the forge sets none of the flags tested here.
    if (!creative_) {
        if (foundry_) {
            renderFoundryPanel(hud);
        } else if (machine_) {
            if (jadeMachine_)
                renderJadePanel(hud, pane, clock);
            else
                renderMachinePanel(hud, items);
        } else if (chest_) {
            drawChestButtons(hud);
        } else {
            renderCraftingPanel(hud, items, clock, hint);
        }
    }
    if (equipmentShown())
        drawEquipment(hud, items, focused);

    drawPadOverlays(hud, clock, focused);

    const glm::vec4 recenter{14.0f, 10.0f, 84.0f, 24.0f};
    framedBox(hud, recenter, {1.0f, 1.0f, 1.0f, 0.5f}, {0.05f, 0.185f, 0.38f, 1.0f});
    hud.textBox(recenter.x, recenter.y, recenter.z, recenter.w, 0.78f, kInvMuted, "Recenter", true);

    hud.rect(pane.x + 5.0f, boundsMax_.y + 8.0f, pane.z - 10.0f, 1.0f, {1.0f, 1.0f, 1.0f, 0.75f});
    // A live notice hides the hint; once clock reaches noticeUntil_ the hint shows again in the
    // same place.
    if (clock < noticeUntil_)
        hud.text(pane.x + 16.0f, boundsMax_.y + 13.0f, 0.92f, kInvAmber, notice_);
    else if (!hint.empty())
        hud.text(pane.x + 16.0f, boundsMax_.y + 13.0f, 0.92f, kInvText, hint);

    // No tip card appears while a stack is carried. The hovered test also keeps -1 from being used
    // as an index.
    if (cursor_.empty() && hovered >= 0 && !views_[static_cast<size_t>(hovered)].st->empty()) {
        // openJadeMachine stores ElectricSmelter whatever the block is, so a jade machine's tips
        // use the Furnace mode instead of that stored value.
        const MachineMode mode = machine_ && !jadeMachine_ ? machineMode_ : MachineMode::Furnace;
        drawTipCard(hud, pointer_, size, itemTipCard(*views_[static_cast<size_t>(hovered)].st, mode));
    }
    // Drawn last so that the carried stack lies over every panel. The note is 44 wide and centred
    // on the pointer, with the 30 wide icon inset by 7.
    if (cursor_.count > 0 && cursor_.id != ITEM_NONE) {
        const glm::vec2 p = pointer_;
        sticky::note(hud, p.x - 22.0f, p.y - 22.0f, 44.0f, 44.0f, cursor_.id, 1.0f, kInvPanel);
        hud.itemIcon(p.x - 15.0f, p.y - 15.0f, 30.0f, 30.0f, cursor_.id, items);
        drawSlotCount(hud, p.x - 22.0f, p.y - 22.0f, 44.0f, 44.0f, cursor_.count);
    }
}

// Draws all notes first and the counts in a second pass, so that an overlapping neighbour cannot
// cover a count. Hover compares against a single index, so only one note of an overlapping group
// lights up.
void InventoryScreen::drawBoardNotes(HudRenderer& hud, const Texture& items, int hovered, int focused)
{
    const int n = static_cast<int>(views_.size());
    for (int i = 0; i < n; ++i) {
        const SlotView& v = views_[static_cast<size_t>(i)];
        if (!v.note || v.hidden)
            continue;
        drawSlot(hud, items, v.x, v.y, v.w, v.h, *v.st, static_cast<int>(inventory_.favoriteTier(v.st->id)), false,
                 v.st->id == discardArmed_, 0, i == hovered, i == focused, false);
    }
    for (const SlotView& v : views_) {
        // Only notes whose pile value is 0 show a count.
        if (v.note && !v.hidden && v.pile == 0)
            drawSlotCount(hud, v.x, v.y, v.w, v.h, v.st->count);
    }
}

// Adds the category badges of the Stacks mode, then masks the pane above and below the board
// window. It relies on the notes being drawn already.
void InventoryScreen::drawBoardWindow(HudRenderer& hud, const glm::vec4& pane)
{
    const glm::vec4 win = transformInventoryRect(boardWindow_);
    const float X = win.x;
    const float Y = win.y;
    const float Bw = win.z;
    // Without a visible window there is nothing to mask, and the scale below would be zero.
    if (!(Bw > 0.0f))
        return;
    if (board_.mode == NoteBoard::Stacks) {
        // Converts board units to screen units: a window twice kWidth wide gives u = 2, and the
        // 9.5 disk gets a radius of 19.
        const float u = Bw / NoteBoard::kWidth;
        const int spread = board_.spreadCategory(noteIds_);
        // Badges run from 1 to 7; category 0 gets none here.
        for (int i = 1; i <= 7; ++i) {
            const glm::vec2 p = NoteBoard::pileSpot(i);
            const float cx = X + u * (p.x + 5.0f);
            // boardScroll_ is in board units, so it is subtracted before scaling.
            const float cy = Y + u * (p.y + 5.0f - boardScroll_);
            // The badge of the spread pile swaps paper and ink colours.
            const bool on = i == spread;
            hud.disk(cx, cy, 9.5f * u, kInvEdge);
            hud.disk(cx, cy, 8.0f * u, on ? kInvPaper : kInvInk);
            invCategoryIcon(hud, i, cx, cy, 5.0f * u, on ? kInvInk : kInvText, on ? kInvPaper : kInvInk);
        }
    }
    // The masks stay 6 inside the pane so its frame remains visible, and stop 3 short of the
    // window.
    const float left = pane.x + 6.0f;
    const float right = pane.x + pane.z - 6.0f;
    maskWithGrid(hud, left, pane.y + 6.0f, right, Y - 3.0f, pane.x, pane.y);
    maskWithGrid(hud, left, Y + win.w + 3.0f, right, pane.y + pane.w - 6.0f, pane.x, pane.y);
}

// The time in until is compared with the clock given to render, so both must come from the same
// time base. A new notice replaces the current one at once.
void InventoryScreen::showNotice(const std::string& text, float until)
{
    notice_ = text;
    noticeUntil_ = until;
}

// Draws the search field and the three board mode buttons, and sets hint when the pointer is over
// a button.
void InventoryScreen::drawSearchAndModes(HudRenderer& hud, const glm::vec4& pane, std::string& hint)
{
    // The field is 150 narrower than the pane but at least 120 wide: a pane of 400 gives 250, and
    // one of 240 gives 120 instead of 90.
    const glm::vec4 field{pane.x + 24.0f, pane.y + 43.0f, std::max(pane.z - 150.0f, 120.0f), 30.0f};
    const bool hot = searchFocused_ || inside(field, pointer_);
    framedBox(hud, field, hot ? kInvEdge : kInvEdgeDim, {0.05f, 0.185f, 0.38f, 1.0f});
    const float ts = invTextSize(hud, 0.86f);
    // The 74 held back covers the left margin of 10, the TAB label that starts 34 from the right
    // edge, and a gap of 30 between text and label.
    const std::string shown = TextRenderer::elide(search_.empty() ? std::string("Search") : search_, field.z - 74.0f, ts);
    hud.text(field.x + 10.0f, field.y + 8.0f, 0.86f, search_.empty() ? kInvMuted : kInvText, shown);
    if (!padActive_)
        hud.text(field.x + field.z - 34.0f, field.y + 9.0f, 0.72f, searchFocused_ ? kInvText : kInvMuted, "TAB");

    static const char* const kModeHints[3] = {"Free: stick notes anywhere", "Grid: rows sorted by category",
                                              "Stacks: one pile per category"};
    // k serves as mode value, button position and hint index at once, so the three orders must
    // stay the same.
    for (int k = 0; k < 3; ++k) {
        const glm::vec4 r = boardModeRect(k);
        const bool selected = board_.mode == k;
        const bool over = inside(r, pointer_);
        framedBox(hud, r, {1.0f, 1.0f, 1.0f, selected || over ? 1.0f : 0.5f}, selected ? kInvPaper : kInvInk);
        // A selected button has a paper fill, so its glyph turns to ink to stay readable.
        const glm::vec4 glyph = selected ? kInvInk : (over ? kInvText : kInvMuted);
        const float cx = r.x + 0.5f * r.z;
        const float cy = r.y + 0.5f * r.w;
        if (k == 0) {
            hud.quad({cx - 9, cy - 7}, {cx - 2, cy - 9}, {cx, cy - 2}, {cx - 7, cy}, glyph);
            hud.quad({cx + 2, cy - 4}, {cx + 9, cy - 3}, {cx + 8, cy + 4}, {cx + 1, cy + 3}, glyph);
            hud.quad({cx - 6, cy + 3}, {cx, cy + 2}, {cx + 1, cy + 8}, {cx - 5, cy + 9}, glyph);
        } else if (k == 1) {
            invCategoryIcon(hud, 0, cx, cy, 8.0f, glyph, selected ? kInvPaper : kInvInk);
        } else {
            hud.rect(cx - 7.0f, cy + 3.0f, 10.0f, 3.0f, glyph);
            hud.rect(cx - 4.5f, cy - 1.5f, 10.0f, 3.0f, glyph);
            hud.rect(cx - 2.0f, cy - 6.0f, 10.0f, 3.0f, glyph);
        }
        if (over)
            hint = kModeHints[k];
    }
}

// Draws a labelled line in the gap between backpack and hotbar. It draws nothing when either
// region is absent or the gap is below 14, where the label would crowd the slots.
void InventoryScreen::drawHotbarDivider(HudRenderer& hud)
{
    const glm::vec4 main = regionRect(RegMain);
    const glm::vec4 bar = regionRect(RegHotbar);
    if (main.z <= 0.0f || bar.z <= 0.0f)
        return;
    const float bottom = main.y + main.w;
    if (bar.y < bottom + 14.0f)
        return;
    // Midway in the gap: a backpack ending at 300 and a hotbar starting at 320 give 310.
    const float m = 0.5f * (bottom + bar.y);
    const glm::vec4 line{1.0f, 1.0f, 1.0f, 0.7f};
    const float cx = bar.x + 0.5f * bar.z;
    const float lw = invMeasure(hud, "hotbar", 0.7f);
    const float lx = cx - 0.5f * lw;
    hud.text(lx, m - 6.0f * invTextSize(hud, 0.7f), 0.7f, kInvMuted, "hotbar");
    // The clamp keeps the width from going negative when the label is wider than the hotbar.
    hud.rect(bar.x, m, std::max(lx - 6.0f - bar.x, 0.0f), 1.0f, line);
    hud.rect(lx + lw + 6.0f, m, std::max(bar.x + bar.z - (lx + lw + 6.0f), 0.0f), 1.0f, line);
    // The end ticks are 7 high and start 3 above the line, which centres them on its 1 unit of
    // thickness.
    hud.rect(bar.x, m - 3.0f, 1.0f, 7.0f, line);
    hud.rect(bar.x + bar.z - 1.0f, m - 3.0f, 1.0f, 7.0f, line);
}

// Labels the two creative regions and draws the category buttons, whose hint replaces one set
// earlier in the frame.
void InventoryScreen::drawCreativeChips(HudRenderer& hud, std::string& hint)
{
    const glm::vec4 main = regionRect(RegMain);
    const glm::vec4 lib = regionRect(RegPalette);
    if (main.z > 0.0f)
        hud.text(main.x, main.y - 14.0f, 0.82f, kInvMuted, "Backpack");
    if (lib.z > 0.0f)
        hud.text(lib.x, lib.y - 14.0f, 0.82f, kInvMuted, "Library");
    for (const CreativeChip& chip : creativeCategoryChips(hud, hud.size())) {
        // Chip rectangles come in layout coordinates and must be transformed before they are
        // compared with the pointer.
        const glm::vec4 r = transformInventoryRect(chip.rect);
        const bool selected = chip.index == creativeCategory_;
        const bool over = inside(r, pointer_);
        framedBox(hud, r, {1.0f, 1.0f, 1.0f, selected || over ? 1.0f : 0.5f}, selected ? kInvPaper : kInvInk);
        invCategoryIcon(hud, chip.index, r.x + 0.5f * r.z, r.y + 0.5f * r.w, 0.3f * r.w,
                        selected ? kInvInk : (over ? kInvText : kInvMuted), selected ? kInvPaper : kInvInk);
        if (over)
            hint = chip.label;
    }
}

// Works in three passes: tiles, counts, then the focused slot again, so its highlight lies above
// the neighbours.
void InventoryScreen::drawSlots(HudRenderer& hud, const Texture& items, int focused)
{
    // Notes belong to drawBoardNotes and worn slots to drawEquipment; leaving them out keeps them
    // from being drawn twice.
    auto listed = [](const SlotView& v) {
        return !v.hidden && !v.note && v.region != RegArmor && v.region != RegOffhand;
    };
    // An empty stack gets tier 0 without a lookup of its id.
    auto tierOf = [this](const ItemStack& s) { return s.empty() ? 0 : static_cast<int>(inventory_.favoriteTier(s.id)); };
    for (const SlotView& v : views_) {
        if (!listed(v) || v.drop)
            continue;
        drawSlot(hud, items, v.x, v.y, v.w, v.h, *v.st, tierOf(*v.st), v.region == RegTrash,
                 v.st->id == discardArmed_, 0, inside({v.x, v.y, v.w, v.h}, pointer_), false, v.region == RegHotbar);
    }
    for (const SlotView& v : views_) {
        if (listed(v) && !v.st->empty())
            drawSlotCount(hud, v.x, v.y, v.w, v.h, v.st->count);
    }
    if (focused >= 0) {
        const SlotView& v = views_[static_cast<size_t>(focused)];
        if (listed(v)) {
            // The repeated tile covers the count drawn before, so the count has to be drawn again
            // after it.
            drawSlot(hud, items, v.x, v.y, v.w, v.h, *v.st, tierOf(*v.st), v.region == RegTrash,
                     v.st->id == discardArmed_, 0, true, true, v.region == RegHotbar);
            if (!v.st->empty())
                drawSlotCount(hud, v.x, v.y, v.w, v.h, v.st->count);
        }
    }
}

void InventoryScreen::drawPaging(HudRenderer& hud, float clock)
{
    // E is the index of the last page, so a single page gives 0 and no scroll rail.
    const int E = storagePageCount() - 1;
    const glm::vec4 main = regionRect(RegMain);
    if (E > 0 && main.z > 0.0f)
        drawVerticalScrollRail(hud, verticalScrollRail(main, storagePage_, E), pointer_, clock, "backpack-scroll");
    if (!creative_)
        return;
    const int n = static_cast<int>(giveableView_.size());
    // P is the last library page at 45 items each: 45 items give 0, 46 give 1, 91 give 2.
    const int P = n == 0 ? 0 : (n - 1) / 45;
    const glm::vec4 lib = regionRect(RegPalette);
    // Right-aligns the text to the region by measuring it at the size it is drawn with. Callers
    // add 1 because page indices start at 0.
    auto pageText = [&](const glm::vec4& box, int a, int b) {
        const std::string t = std::to_string(a) + " / " + std::to_string(b);
        hud.text(box.x + box.z - invMeasure(hud, t, 0.82f), box.y - 14.0f, 0.82f, kInvMuted, t);
    };
    pageText(lib, creativePage_ + 1, P + 1);
    pageText(main, storagePage_ + 1, E + 1);
    if (n > 45)
        drawVerticalScrollRail(hud, verticalScrollRail(lib, creativePage_, P), pointer_, clock, "library-scroll");
    if (n == 0)
        hud.text(lib.x + 14.0f, lib.y + 16.0f, 0.9f, kInvMuted, "No matches.");
}

void InventoryScreen::drawChestButtons(HudRenderer& hud)
{
    glm::vec4 loot, dump;
    // Fills both rectangles; a false result means there are no buttons to draw.
    if (!containerButtonRects(loot, dump))
        return;
    const float s = inventoryScale_;
    for (int k = 0; k < 2; ++k) {
        const glm::vec4& r = k == 0 ? loot : dump;
        const char* label = k == 0 ? "LOOT ALL" : "DUMP ALL";
        const bool over = inside(r, pointer_);
        if (over)
            framedBox(hud, r, {1.0f, 1.0f, 1.0f, 1.0f}, {0.1f, 0.24f, 0.3f, 0.96f});
        else
            framedBox(hud, r, {1.0f, 1.0f, 1.0f, 0.5f}, {0.04f, 0.09f, 0.13f, 0.94f});
        // Measured with the same scaled size as the drawn label, so it stays centred at any
        // inventoryScale_.
        const float m = invMeasure(hud, label, 0.76f * s);
        hud.text(r.x + 0.5f * (r.z - m), r.y + 4.0f * s, 0.76f * s, over ? kInvText : kInvSand, label);
    }
}

// Draws the worn slots on top of what renderEquipment paints, using the same three passes as
// drawSlots.
void InventoryScreen::drawEquipment(HudRenderer& hud, const Texture& items, int focused)
{
    renderEquipment(hud, items);
    // The offhand has the fixed kind 6, while armour slots pass on the kind they accept. Other
    // slots in this drawing pass 0.
    auto kindOf = [](const SlotView& v) { return v.region == RegOffhand ? 6 : v.accept; };
    auto worn = [](const SlotView& v) { return v.region == RegArmor || v.region == RegOffhand; };
    auto tierOf = [this](const ItemStack& s) { return s.empty() ? 0 : static_cast<int>(inventory_.favoriteTier(s.id)); };
    for (const SlotView& v : views_) {
        if (!worn(v))
            continue;
        drawSlot(hud, items, v.x, v.y, v.w, v.h, *v.st, tierOf(*v.st), false, false, kindOf(v),
                 inside({v.x, v.y, v.w, v.h}, pointer_), false, false);
    }
    for (const SlotView& v : views_) {
        if (worn(v) && !v.st->empty())
            drawSlotCount(hud, v.x, v.y, v.w, v.h, v.st->count);
    }
    if (focused >= 0 && worn(views_[static_cast<size_t>(focused)])) {
        const SlotView& v = views_[static_cast<size_t>(focused)];
        drawSlot(hud, items, v.x, v.y, v.w, v.h, *v.st, tierOf(*v.st), false, v.st->id == discardArmed_, kindOf(v),
                 true, true, false);
        if (!v.st->empty())
            drawSlotCount(hud, v.x, v.y, v.w, v.h, v.st->count);
    }
}

} // namespace tevak2
