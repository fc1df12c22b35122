// The Jade machine panel: charge, processor progress, battery settings,
// structure state, and the management hub's overview of connected machines.

#include "render/HudRenderer.h"
#include "render/TextRenderer.h"
#include "ui/InventoryDraw.h"
#include "ui/InventoryScreen.h"
#include "ui/PointInRect.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace tevak2 {

namespace {

// Derives a steady tint from the block id, so a machine keeps its colour without a table. For id
// 100 the remainders are 8, 10 and 8, giving 0.32, 0.68 and 0.76. Non-negative ids stay within
// 0.24 to 0.59 red, 0.58 to 0.91 green and 0.68 to 0.95 blue.
glm::vec4 machineColor(BlockId block)
{
    const int b = static_cast<int>(block);
    return {static_cast<float>((17 * b) % 36) / 100.0f + 0.24f, static_cast<float>((29 * b) % 34) / 100.0f + 0.58f,
            static_cast<float>((11 * b) % 28) / 100.0f + 0.68f, 0.94f};
}

// Machine state is kept in the counts of particular stacks. Reading through here gives 0 when no
// stacks are attached, so those parts of the panel can still be drawn. The index itself isn't
// checked.
int32_t stateCount(const ItemStack* slots, int i)
{
    return slots != nullptr ? slots[i].count : 0;
}

void frame(HudRenderer& hud, const glm::vec4& r, const glm::vec4& edge, const glm::vec4& fill)
{
    invDigitalFrame(hud, r.x, r.y, r.z, r.w, edge, fill);
}

void hubArrow(HudRenderer& hud, const glm::vec4& r, glm::vec2 pointer, float s, const char* label)
{
    const bool over = inside(r, pointer);
    if (over)
        frame(hud, r, {1.0f, 1.0f, 1.0f, 1.0f}, {0.1f, 0.24f, 0.3f, 0.96f});
    else
        frame(hud, r, {1.0f, 1.0f, 1.0f, 0.5f}, {0.04f, 0.09f, 0.13f, 0.94f});
    hud.text(r.x + 7.0f * s, r.y + 5.0f * s, 0.86f * s, over ? kInvText : kInvSand, label);
}

// The size must be the one later passed to hud.text; with another size the shortened text would no
// longer match the width.
std::string elided(const HudRenderer& hud, const std::string& text, float width, float size)
{
    return TextRenderer::elide(text, width, invTextSize(hud, size));
}

// Builds a line such as "2x A + 1x B  ->  1x C". The separator goes in before each input except
// the first, and an empty input list gets a fixed text instead.
std::string recipeLine(const JadeMachines::MachineRecipeSummary& r)
{
    std::string line;
    for (const auto& [item, count] : r.inputs) {
        if (!line.empty())
            line += " + ";
        line += std::to_string(count) + "x " + prettyName(ItemRegistry::get(item).name);
    }
    if (line.empty())
        line = "NO MATERIAL INPUT";
    return line + "  ->  " + std::to_string(r.outputCount) + "x " + prettyName(ItemRegistry::get(r.output).name);
}

// Uses the same fallback as hubNameTyping, so a cleared name reads the same before and after the
// hub reports back.
std::string machineName(const JadeMachines::MachineOverview& m)
{
    return m.name.empty() ? JadeMachines::title(m.block) : m.name;
}

} // namespace

// Chooses its sections by the block. The charge meter and processor progress are tested separately
// and can both appear, while battery, multiblock controller and hub parts exclude one another. The
// slot captions come last and rely on the order in which the layout filled views_.
void InventoryScreen::renderJadePanel(HudRenderer& hud, const glm::vec4& pane, float clock)
{
    const float s = inventoryScale_;
    const float X = pane.x + 26.0f * s;
    const float Y = pane.y + 49.0f * s;
    const float Wd = pane.z - 52.0f * s;
    const BlockId block = machineBlock_;
    const int b = static_cast<int>(block);
    const glm::vec4 colour = machineColor(block);

    const int64_t capacity = JadeMachines::elenCapacity(block);
    if (capacity >= 1) {
        // The charge is split over two counts in base 30000: a high part of 2 and a low part of
        // 500 mean 60500. Each part is clamped to 0 to 29999, so a stray count can't produce a
        // negative charge.
        const int64_t low = std::clamp<int64_t>(stateCount(machineSlots_, 25), 0, 29999);
        const int64_t high = std::clamp<int64_t>(stateCount(machineSlots_, 26), 0, 29999);
        const int64_t stored = high * 30000 + low;
        // The division is done in double and narrowed afterwards. The clamp keeps the bar inside
        // its frame when the stored charge exceeds the capacity.
        const float f = std::clamp(static_cast<float>(static_cast<double>(stored) / static_cast<double>(capacity)),
                                   0.0f, 1.0f);
        invDigitalFrame(hud, X, Y, Wd, 13.0f * s, {1.0f, 1.0f, 1.0f, 0.5f}, {0.025f, 0.055f, 0.08f, 0.92f});
        // The fill is inset by 2 units on each side, hence the 4 taken from width and height. An
        // empty store draws no fill.
        if (f > 0.0f)
            hud.rect(X + 2.0f, Y + 2.0f, f * (Wd - 4.0f), 13.0f * s - 4.0f, colour);
        hud.text(X, Y + 18.0f * s, 0.78f * s, kInvSand,
                 std::to_string(stored) + " / " + std::to_string(capacity) + " ELEN");
        const glm::vec4 meter{colour.r, colour.g, colour.b, 0.58f};
        for (int k = 0; k < 5; ++k) {
            // Heights depend on the block id, not on the charge: id 100 gives 18, 25, 14, 21 and
            // 10 units before scaling. Subtracting h from the y position stands the five bars on a
            // common base line.
            const float h = static_cast<float>((b + 7 * k) % 18 + 8) * s;
            hud.rect(X + 0.54f * Wd + 13.0f * s * static_cast<float>(k), Y + 34.0f * s - h, 5.0f * s, h, meter);
        }
    }

    if (JadeMachines::isProcessor(block)) {
        // At least 1, because the progress fraction is divided by it.
        const int ticks = std::max(JadeMachines::recipeTicks(block), 1);
        const int progress = std::max(stateCount(machineSlots_, 20), 0);
        invProgressBar(hud, X + 0.43f * Wd, Y + 42.0f * s, 0.33f * Wd, 11.0f * s,
                       static_cast<float>(progress) / static_cast<float>(ticks), colour, clock,
                       "jade-machine-progress-" + std::to_string(b));
        hud.text(X + 0.43f * Wd, Y + 56.0f * s, 0.72f * s, kInvMuted,
                 std::to_string(JadeMachines::recipeElenPerTick(block)) + " ELEN/TICK   " + std::to_string(progress) +
                     " / " + std::to_string(ticks));
    }

    if (JadeMachines::isBattery(block)) {
        // The mode that the code calls Charge is labelled INPUT on the button.
        const bool output = JadeMachines::batteryMode(machineSlots_) == JadeMachines::BatteryMode::Output;
        // Both battery boxes ignore the pane scale s, matching the hit areas in batteryClicks.
        invDigitalFrame(hud, pane.x + 28.0f, pane.y + 86.0f, 150.0f, 28.0f, kInvSand,
                        output ? glm::vec4{0.08f, 0.25f, 0.18f, 0.94f} : glm::vec4{0.08f, 0.14f, 0.25f, 0.94f});
        hud.text(pane.x + 36.0f, pane.y + 93.0f, 0.78f, kInvText, output ? "MODE: OUTPUT" : "MODE: INPUT");
        invDigitalFrame(hud, pane.x + 190.0f, pane.y + 86.0f, 220.0f, 28.0f,
                        {1.0f, 1.0f, 1.0f, batteryEditing_ ? 1.0f : 0.5f}, {0.05f, 0.08f, 0.13f, 0.94f});
        // While editing, the box shows the typed text with a cursor bar. That text isn't the
        // active limit until Enter commits it.
        const std::string limit = batteryEditing_ ? batteryText_ + "|"
                                                  : std::to_string(JadeMachines::batteryOutputLimit(machineSlots_));
        hud.text(pane.x + 198.0f, pane.y + 93.0f, 0.78f, batteryEditing_ ? kInvText : kInvMuted,
                 "OUTPUT LIMIT: " + limit);
    } else if (JadeMachines::isMultiblockController(block)) {
        // A count of exactly 1 in stack 21 means formed; every other value, including a missing
        // stack array, shows the incomplete notice.
        if (stateCount(machineSlots_, 21) == 1)
            hud.text(X, Y + 78.0f * s, 0.82f * s, kInvSand, "STRUCTURE FORMED");
        else
            hud.text(X, Y + 78.0f * s, 0.82f * s, kInvAmber, "INCOMPLETE - SHIFT-RMB CONTROLLER FOR BUILD PREVIEW");
    } else if (block == BlockId::MachineManagementHub) {
        drawHubOverview(hud, clock);
    }

    const int in = JadeMachines::inputSlots(block);
    const int out = JadeMachines::outputSlots(block);
    // The layout pushes container slots first, inputs before outputs. The front view is therefore
    // the first input, and with 3 inputs the view at index 3 is the first output. Reordering those
    // pushes would put the captions over the wrong slots.
    if (in > 0 && !views_.empty()) {
        const SlotView& v = views_.front();
        hud.text(v.x, v.y - 14.0f * s, 0.72f * s, kInvMuted, JadeMachines::isGenerator(block) ? "FUEL" : "INPUT");
    }
    if (out > 0 && in >= 0 && in < static_cast<int>(views_.size())) {
        const SlotView& v = views_[static_cast<size_t>(in)];
        hud.text(v.x, v.y - 14.0f * s, 0.72f * s, kInvMuted, "OUTPUT");
    }
}

// Draws vault paging, then the machine list, then the controls of the selected machine. The
// rectangles come from the same helpers that hubClicks tests, so what is drawn and what reacts
// stay together.
void InventoryScreen::drawHubOverview(HudRenderer& hud, float /*clock*/)
{
    const float s = inventoryScale_;
    const glm::vec2 p = pointer_;
    glm::vec4 prev, next;
    // Both rectangles start uninitialised and are read just inside this branch.
    if (hubPageArrowRects(prev, next)) {
        hubArrow(hud, prev, p, s, "<");
        hubArrow(hud, next, p, s, ">");
        const int32_t T = std::max(stateCount(machineSlots_, 24) & ~0x8000, 1);
        // The stored page counts from 0 and the label from 1, so 2 reads as page 3. Negative
        // values show page 1, and a page beyond the end shows the last one.
        const int32_t raw = stateCount(machineSlots_, 21);
        const int32_t c = raw < 0 ? 1 : raw + 1;
        hud.text(next.x + next.z + 10.0f * s, next.y + 5.0f * s, 0.76f * s, kInvSand,
                 "VAULT PAGE " + std::to_string(std::min(T, c)) + " / " + std::to_string(T));
        // This number comes from the hub's stack 23, whereas the list heading below counts the
        // entries of hubOverview_.
        const int32_t n = std::max(stateCount(machineSlots_, 23), 0);
        const std::string count = std::to_string(n) + " CONNECTED MACHINE" + (n == 1 ? "" : "S");
        const glm::vec4 pane = inventoryPanelRect();
        // Right-aligns the text by estimating 5.32 units per character: "1 CONNECTED MACHINE" has
        // 19, about 101 units at scale 1. The lower bound keeps it at least 150 scaled units past
        // the arrow, clear of the page label.
        const float x = std::max(next.x + next.z + 150.0f * s,
                                 pane.x + pane.z - 24.0f * s - 5.32f * s * static_cast<float>(count.size()));
        hud.text(x, next.y + 5.0f * s, 0.76f * s, kInvMuted, count);
    }

    const glm::vec4 O = hubOverviewRect();
    frame(hud, O, {1.0f, 1.0f, 1.0f, 0.5f}, {0.025f, 0.055f, 0.08f, 0.94f});
    const int N = static_cast<int>(hubOverview_.size());
    hud.text(O.x + 6.0f * s, O.y + 5.0f * s, 0.9f * s, kInvSand,
             "CONNECTED MACHINES  " + std::to_string(N) + "  (WHEEL TO SCROLL)");

    // Rounds up to whole pages of three: 7 machines give a last page of 2, and 3 machines give 0.
    // The outer max covers an empty list, where the formula yields -1.
    const int lastPage = std::max((N + 2) / 3 - 1, 0);
    const int page = std::clamp(hubPage_, 0, lastPage);
    for (int k = 0; k < 3; ++k) {
        const int i = page * 3 + k;
        if (i >= N)
            break;
        const JadeMachines::MachineOverview& m = hubOverview_[static_cast<size_t>(i)];
        const glm::vec4 R = hubMachineRowRect(k);
        // The selected row keeps its own edge even under the pointer; hover shows on the other
        // rows.
        const glm::vec4 edge = i == hubSelected_ ? kInvSand : (inside(R, p) ? kInvHot : kInvEdgeDim);
        frame(hud, R, edge, m.busy ? glm::vec4{0.13f, 0.16f, 0.17f, 0.96f} : glm::vec4{0.035f, 0.08f, 0.11f, 0.96f});
        const std::string first = machineName(m) + (m.busy ? "  [BUSY]" : "  [IDLE]");
        hud.text(R.x + 6.0f * s, R.y + 4.0f * s, 0.82f * s, m.busy ? kInvMuted : kInvText,
                 elided(hud, first, R.z - 12.0f * s, 0.82f * s));
        std::string second = "@" + std::to_string(m.position.x) + "," + std::to_string(m.position.y) + "," +
                             std::to_string(m.position.z) + "   " + std::to_string(m.recipes.size()) + " RECIPES";
        if (m.busy)
            second += m.repeating ? "   REPEATING" : "   " + std::to_string(m.craftsLeft) + " LEFT";
        hud.text(R.x + 6.0f * s, R.y + 20.0f * s, 0.68f * s, kInvMuted,
                 elided(hud, second, R.z - 12.0f * s, 0.68f * s));
    }
    if (lastPage > 0)
        hud.text(O.x + O.z - 70.0f * s, O.y + 5.0f * s, 0.65f * s, kInvMuted,
                 std::to_string(page + 1) + "/" + std::to_string(lastPage + 1));
    // Everything below describes one selected machine. Returning here also keeps N - 1 from
    // becoming an invalid upper bound in the next clamp.
    if (N == 0)
        return;

    const JadeMachines::MachineOverview& m = hubOverview_[static_cast<size_t>(std::clamp(hubSelected_, 0, N - 1))];
    const glm::vec4 nameBox = hubNameRect();
    frame(hud, nameBox, {1.0f, 1.0f, 1.0f, hubRenaming_ ? 1.0f : 0.5f}, {0.04f, 0.09f, 0.13f, 0.96f});
    // The text being edited replaces the name until Enter or Escape ends the renaming.
    hud.text(nameBox.x + 5.0f * s, nameBox.y + 5.0f * s, 0.8f * s, kInvText,
             "NAME: " + (hubRenaming_ ? hubNameText_ + "|" : machineName(m)));
    hud.text(nameBox.x + nameBox.z + 8.0f * s, nameBox.y + 5.0f * s, 0.68f * s, kInvMuted, "CLICK NAME TO RENAME");

    const int recipes = static_cast<int>(m.recipes.size());
    for (int l = 0; l < 4; ++l) {
        const int r = hubRecipeScroll_ + l;
        // Rows outside the recipe list are skipped, so a short list leaves the remaining rows
        // blank and no index runs out of range.
        if (r < 0 || r >= recipes)
            continue;
        const glm::vec4 R = hubRecipeRowRect(l);
        const bool chosen = r == hubRecipe_;
        if (chosen)
            frame(hud, R, kInvSand, {0.05f, 0.18f, 0.22f, 0.96f});
        else
            frame(hud, R, inside(R, p) ? kInvHot : kInvEdgeDim, {0.03f, 0.07f, 0.1f, 0.96f});
        hud.text(R.x + 5.0f * s, R.y + 4.0f * s, 0.7f * s, chosen ? kInvText : kInvMuted,
                 elided(hud, recipeLine(m.recipes[static_cast<size_t>(r)]), R.z - 10.0f * s, 0.7f * s));
    }
    if (recipes > 4)
        hud.text(O.x + O.z - 94.0f * s, O.y + 282.0f * s, 0.68f * s, kInvMuted, "WHEEL RECIPES");

    // Pairs a hit rectangle with its label; cancel picks the reddish fill.
    struct Button {
        glm::vec4 r;
        const char* label;
        bool cancel;
    };
    const Button buttons[] = {
        {hubAmountMinusRect(), "-", false},
        {hubAmountPlusRect(), "+", false},
        {hubRepeatRect(), hubRepeat_ ? "MODE: REPEAT" : "MODE: SINGLE", false},
        {hubCancelRect(), "CANCEL", true},
        {hubOrderRect(), "START", false},
    };
    for (const Button& bt : buttons) {
        frame(hud, bt.r, {1.0f, 1.0f, 1.0f, inside(bt.r, p) ? 1.0f : 0.5f},
              bt.cancel ? glm::vec4{0.19f, 0.07f, 0.07f, 0.96f} : glm::vec4{0.04f, 0.14f, 0.17f, 0.96f});
        hud.text(bt.r.x + 5.0f * s, bt.r.y + 5.0f * s, 0.7f * s, kInvText, bt.label);
    }
    // The amount has no rectangle of its own: it is placed 30 scaled units right of the minus
    // button's left edge and moves with it.
    const glm::vec4 minus = hubAmountMinusRect();
    hud.text(minus.x + 30.0f * s, minus.y + 5.0f * s, 0.7f * s, kInvText, "AMOUNT " + std::to_string(hubAmount_));
}

} // namespace tevak2
