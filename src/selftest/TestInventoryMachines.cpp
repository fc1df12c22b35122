// Machine screens laid out at four widths and three pane scales: which slots
// each mode shows, the process row over the storage grid, the recipe guide and
// no overlaps; the metal foundry's row; the hotbar gap and the search field in
// every kind of screen.
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "render/HudRenderer.h"
#include "crafting/Crafting.h"
#include "inventory/Inventory.h"
#include "ui/InventoryScreen.h"
#include "input/Input.h"
#include "settings/Settings.h"
#include "selftest/InventoryScreenTestAccess.h"
#include "selftest/SelfTest.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace tevak2 {

namespace {

// Member order matters: the screen is built from inventory and settings, so both have to be
// declared before it and outlive it.
struct MachineFixture {
    Inventory inventory;
    Settings settings;
    InventoryScreen screen{inventory, settings};
    HudRenderer hud;
    std::array<ItemStack, 27> slots{};

    MachineFixture(float width, float scale)
    {
        // Set after the screen has been constructed, so it takes effect only because the screen
        // looks at settings later, when it lays itself out.
        settings.inventoryUiScale = scale;
        hud.begin(static_cast<int>(width), 720, 0, 0);
    }
    // Needed after opening a screen and before reading views_ or a rect. The bounds are computed
    // from the finished layout, so the order is fixed.
    void layout()
    {
        screen.buildLayout(hud);
        screen.computeBounds();
    }
};

// Slots that merely touch do not count. With a at x 0 and width 48, a neighbour at 48 is free
// since 48 < 47.99 is false, while one at 47.5 overlaps. The 0.01 absorbs rounding.
bool overlaps(const InventoryScreen::SlotView& a, const InventoryScreen::SlotView& b)
{
    return a.x < b.x + b.w - 0.01f && b.x < a.x + a.w - 0.01f && a.y < b.y + b.h - 0.01f && b.y < a.y + a.h - 0.01f;
}

// Modes 0 to 4 open through openFurnace and the later ones through openTechMachine; the checks
// after that are shared. Expects a fixture with no screen opened yet.
void checkMachineRow(MachineFixture& f, int modeValue)
{
    const auto mode = static_cast<MachineMode>(modeValue);
    InventoryScreen& s = f.screen;
    if (modeValue <= 4)
        s.openFurnace(f.slots.data(), mode);
    else
        s.openTechMachine(f.slots.data(), mode);
    f.layout();
    // Input, fuel and output keep views 0 to 2 in each mode, because an unused slot is marked
    // hidden and not left out. The references hold until the next layout.
    const auto& input = s.views_[0];
    const auto& fuel = s.views_[1];
    const auto& output = s.views_[2];
    // The combustion chamber hides its input, so its fuel slot starts the row.
    const auto& left = mode == MachineMode::Combustion ? fuel : input;
    const glm::vec4 grid = s.regionRect(InventoryScreen::RegMain);
    const float scale = s.inventoryScale_;

    // Compares addresses, not contents: each view has to edit the matching stack of the machine.
    CHECK(input.st == &f.slots[0] && fuel.st == &f.slots[1] && output.st == &f.slots[2] && output.output);
    CHECK(std::fabs(left.y - output.y) < 0.01f);
    CHECK(output.x >= left.x + left.w + 40.0f * scale);
    // The midpoint of the row must match the midpoint of the storage grid to half a pixel. A row
    // from 100 to 260 has its middle at 180, as does a grid at x 30 with width 300.
    CHECK(std::fabs((left.x + output.x + output.w) / 2.0f - (grid.x + grid.z / 2.0f)) <= 0.5f);
    if (!input.hidden && !fuel.hidden)
        CHECK(std::fabs(fuel.x - input.x) < 0.01f && fuel.y >= input.y + input.h + 30.0f * scale);
    // The combustion chamber shows only fuel and the derrick only its output. The other modes show
    // input and output, plus fuel unless machineIsElenPowered says otherwise.
    const bool inputShown = mode != MachineMode::Combustion && mode != MachineMode::Derrick;
    CHECK(input.hidden == !inputShown && fuel.hidden == machineIsElenPowered(mode) &&
          output.hidden == (mode == MachineMode::Combustion));

    // From top to bottom the order is process row, guide, storage grid. The guide's lower edge is
    // checked here and its upper edge against each visible slot below.
    const glm::vec4 guide = s.machineGuideRect();
    CHECK(guide.z > 0 && guide.w > 0 && guide.y + guide.w <= grid.y);
    const glm::vec4 pane = s.inventoryPanelRect();
    for (const auto* v : {&input, &fuel, &output}) {
        if (v->hidden)
            continue;
        CHECK(v->y + v->h <= guide.y);
        // The 73 pixels at the top of the pane are not multiplied by the scale, unlike the gaps of
        // 40 and 30 above.
        CHECK(v->x >= pane.x && v->x + v->w <= pane.x + pane.z && v->y >= pane.y + 73.0f);
    }
    // Each pair is compared once. Hidden views are skipped, since their position does not matter,
    // and the result is gathered into one check.
    bool clean = true;
    for (size_t i = 0; i < s.views_.size(); ++i) {
        for (size_t j = i + 1; j < s.views_.size(); ++j) {
            if (!s.views_[i].hidden && !s.views_[j].hidden && overlaps(s.views_[i], s.views_[j]))
                clean = false;
        }
    }
    CHECK(clean);
    CHECK(pane.y >= 14 && pane.y + pane.w <= f.hud.size().y);
}

// Unlike the other machines the foundry has four views: two inputs and the output on one line,
// with the lava slot below them and still above the storage grid.
void checkFoundryRow(MachineFixture& f)
{
    InventoryScreen& s = f.screen;
    s.openMetalFoundry(f.slots.data());
    f.layout();
    const auto& a = s.views_[0];
    const auto& b = s.views_[1];
    const auto& out = s.views_[2];
    const auto& lava = s.views_[3];
    CHECK(a.st == &f.slots[0] && b.st == &f.slots[1] && out.st == &f.slots[2] && lava.st == &f.slots[3]);
    CHECK(std::fabs(b.y - a.y) < 0.01f && std::fabs(out.y - a.y) < 0.01f);
    CHECK(a.x + a.w <= b.x && b.x + b.w < out.x);
    CHECK(lava.y >= a.y + a.h);
    CHECK(lava.y + lava.h <= s.regionRect(InventoryScreen::RegMain).y);
}

// One shift-click of a backpack stack into an open machine: where it goes.
struct ShiftCase {
    int mode; // MachineMode, or -1 for the metal foundry
    ItemId item;
    int intoSlot; // the machine stack that receives all of it; -1: nothing moves
};

// Puts one stack in the inventory, opens the machine, and calls quickMove on the stack's view as a
// shift-click would.
void checkShiftClick(const ShiftCase& c)
{
    auto f = std::make_unique<MachineFixture>(1280.0f, 1.0f);
    InventoryScreen& s = f->screen;
    // A reference to the live stack, because its address is used below to find the view that shows
    // it.
    ItemStack& source = f->inventory.slot(0);
    source = ItemStack{};
    // A whole stack of it moves or none does; buckets stack to one.
    const int n = std::min(10, static_cast<int>(ItemRegistry::get(c.item).maxStack));
    source.id = c.item;
    source.count = n;
    if (c.mode < 0)
        s.openMetalFoundry(f->slots.data());
    else if (c.mode <= 4)
        s.openFurnace(f->slots.data(), static_cast<MachineMode>(c.mode));
    else
        s.openTechMachine(f->slots.data(), static_cast<MachineMode>(c.mode));
    f->layout();
    // Found by address, as the index of an inventory slot depends on how many views the machine
    // adds before it.
    const InventoryScreen::SlotView* view = nullptr;
    for (const InventoryScreen::SlotView& v : s.views_)
        if (v.st == &source)
            view = &v;
    CHECK(view != nullptr);
    // CHECK does not leave the function, so this return prevents a null dereference.
    if (view == nullptr)
        return;
    // A copy, so it stays valid even if quickMove rebuilds views_.
    const InventoryScreen::SlotView moved = *view;
    s.quickMove(moved);
    // With coal in mode 0, slot 1 must hold all 10 and the other three nothing. With intoSlot -1
    // no index matches, so all four must be empty and the inventory must still hold the full
    // count.
    for (size_t i = 0; i < 4; ++i) {
        const ItemStack& slot = f->slots[i];
        CHECK(static_cast<int>(i) == c.intoSlot ? slot.id == c.item && slot.count == n : slot.empty());
    }
    CHECK(f->inventory.count(c.item) == (c.intoSlot < 0 ? n : 0));
    // Whatever the mode, nothing lands in a slot the screen does not show.
    for (size_t i = 0; i < 4 && i < s.views_.size(); ++i)
        if (s.views_[i].hidden)
            CHECK(s.views_[i].st->empty());
}

} // namespace

void InventoryScreenTestAccess::machineShiftClick()
{
    selftest::describe("machine screens: shift-click fills only the slots shown");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    // Literal ids, which have to stay in step with the item numbering.
    constexpr ItemId kIronOre = 19, kOilBlock = 64;
    // The same coal goes to slot 1 where a fuel slot is shown and to slot 0 where there is only an
    // input, so the target depends on the mode as well as the item.
    const ShiftCase cases[] = {
        {0, items::Coal, 1},     {0, kIronOre, 0},      // furnace: fuel below, ore on top
        {1, items::Coal, 1},     {2, items::Coal, 1},   // marble furnace and distiller take fuel too
        {4, items::Coal, 1},     {4, kIronOre, -1},     // the combustion chamber burns, it smelts nothing
        {5, items::Coal, 0},     {5, kOilBlock, 0},     // refinery: no fuel slot, one input
        {6, items::Coal, 0},     {6, kIronOre, 0},      // electric smelter: the same
        {7, items::Coal, -1},    {7, kOilBlock, -1},    // derrick: only its output shows
        {-1, items::LavaBucket, 3}, {-1, kIronOre, 0},  // foundry: lava below, metals on top
    };
    for (const ShiftCase& c : cases)
        checkShiftClick(c);
}

// The first pass builds 4 widths x 3 scales x 9 machines, 108 fixtures in all. Each is new, so no
// slot contents or layout carry over.
void InventoryScreenTestAccess::machineLayout()
{
    selftest::describe("machine screens: process row, fuel under input, nothing overlapping");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    for (const float width : {540.0f, 960.0f, 1280.0f, 1920.0f}) {
        for (const float scale : {0.65f, 1.0f, 1.5f}) {
            for (int mode = 0; mode <= 7; ++mode) {
                auto f = std::make_unique<MachineFixture>(width, scale);
                checkMachineRow(*f, mode);
            }
            auto f = std::make_unique<MachineFixture>(width, scale);
            checkFoundryRow(*f);
        }
    }
    // The second pass keeps the width at 1280 and compares four kinds of screen, including those
    // without a machine.
    for (const float scale : {0.65f, 1.0f, 1.5f}) {
        for (int kind = 0; kind < 4; ++kind) {
            auto f = std::make_unique<MachineFixture>(1280.0f, scale);
            InventoryScreen& s = f->screen;
            switch (kind) {
            case 0: s.open(false); break;
            case 1: s.openChest(f->slots.data()); break;
            case 2: s.openFurnace(f->slots.data(), MachineMode::Furnace); break;
            default: s.openCreative(); break;
            }
            f->layout();
            const glm::vec4 main = s.regionRect(InventoryScreen::RegMain);
            const glm::vec4 bar = s.regionRect(InventoryScreen::RegHotbar);
            // A gap of 24 pixels less 0.1 for rounding, required at each scale without being
            // scaled itself.
            CHECK(bar.y - (main.y + main.w) >= 23.9f);
            // The click below uses fixed offsets from the pane's corner, which fit the search
            // field only at scale 1.
            if (scale != 1.0f)
                continue;
            const glm::vec4 pack = s.inventoryPanelRect();
            Input press;
            press.mouseNow[0] = 1;
            s.update(press, f->hud, {pack.x + 30, pack.y + 58}, 1.0);
            CHECK(s.searchFocused_);
        }
    }
}

} // namespace tevak2
