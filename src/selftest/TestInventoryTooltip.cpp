// The item tip card as text: title, type line and the rows that come from the
// item table, the fuel and machine rules and a caged animal's record.
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/EntityType.h"
#include "crafting/Crafting.h"
#include "entity/EntityManager.h"
#include "ui/InventoryScreen.h"
#include "selftest/InventoryScreenTestAccess.h"
#include "selftest/SelfTest.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

using Lines = std::vector<std::string>;

bool has(const Lines& t, const std::string& line) { return std::find(t.begin(), t.end(), line) != t.end(); }

// A "label: value" row; rows start at the third line.
bool hasLabel(const Lines& t, const std::string& label)
{
    const std::string prefix = label + ":";
    return t.size() >= 3 &&
           std::any_of(t.begin() + 2, t.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Drops any fraction, so 7.9 gives "7". It fits only values the card shows as whole numbers.
std::string whole(float v) { return std::to_string(static_cast<long long>(v)); }

// Resets the whole stack before setting id and count, so nothing from an earlier probe, such as a
// caged record, reaches the next card. The lines come back by value and stay valid when the same
// stack is reused.
Lines probe(ItemStack& stack, ItemId id, int count, MachineMode mode = MachineMode::Furnace)
{
    stack = ItemStack{};
    stack.id = id;
    stack.count = count;
    return InventoryScreen::itemTooltipText(stack, mode);
}

// Recomputes the expected percentage apart from the card's own code. Up to 20 points each one is
// worth 4%, so 3 points give 12. Above that each adds 1%, so 25 points give 85, and the share
// stops at 90 from 30 points on.
int armorShare(int points)
{
    const double f = points <= 20 ? std::min(points, 20) / 25.0 : std::min(0.8 + 0.01 * (points - 20), 0.9);
    return static_cast<int>(std::round(100.0 - (1.0 - f) * 100.0));
}

} // namespace

void InventoryScreenTestAccess::tooltipText()
{
    selftest::describe("item tooltip card: type line and stats come from ItemDef");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    ItemStack stack;

    // An empty stack yields no lines at all, not a card with a blank title.
    CHECK(InventoryScreen::itemTooltipText(ItemStack{}).empty());

    // Expected numbers are read from the item table, so retuning an item does not break the test.
    const ItemDef& sword = ItemRegistry::get(items::DiamondSword);
    Lines t = probe(stack, items::DiamondSword, 1);
    CHECK(t.size() >= 4 && t[0] == "DIAMOND SWORD" && t[1] == "Weapon - Diamond sword");
    CHECK(has(t, "Attack damage: " + whole(sword.attackDamage)));
    CHECK(hasLabel(t, "Attack speed") && !hasLabel(t, "Mining speed"));
    // A single item has no stack row; the bread probe with a count of 3 covers the case where it
    // appears.
    CHECK(!hasLabel(t, "In this stack") && !hasLabel(t, "Defense") && !hasLabel(t, "Hunger"));

    t = probe(stack, items::DiamondPickaxe, 1);
    CHECK(t.size() >= 2 && t[1] == "Tool - Diamond pickaxe");
    CHECK(has(t, "Mining speed: x" + whole(toolTierSpeed(tier::Diamond))));
    CHECK(hasLabel(t, "Attack damage"));

    const ItemDef& helmet = ItemRegistry::get(items::DiamondHelmet);
    t = probe(stack, items::DiamondHelmet, 1);
    CHECK(t.size() >= 2 && t[1] == "Armor - Helmet");
    // has() compares complete lines, so the two spaces before the bracket are part of what is
    // checked.
    CHECK(has(t, "Defense: +" + std::to_string(helmet.armorPoints) + "  (" +
                     std::to_string(armorShare(helmet.armorPoints)) + "% alone)"));
    CHECK(!hasLabel(t, "Attack damage"));

    const ItemDef& bread = ItemRegistry::get(items::Bread);
    t = probe(stack, items::Bread, 3);
    CHECK(t.size() >= 2 && t[1] == "Food");
    CHECK(has(t, "Hunger: +" + std::to_string(bread.foodPoints)));
    CHECK(has(t, "Health: +" + std::to_string(bread.healthPoints)));
    CHECK(has(t, "In this stack: 3"));

    // The same coal is shown for three machines. Its 40 s burn covers 4 smelts at 10 s each, but 8
    // distillations at 5 s each; the refinery reads like the furnace.
    const Lines furnace = probe(stack, items::Coal, 1);
    const Lines distiller = probe(stack, items::Coal, 1, MachineMode::Distiller);
    const Lines refinery = probe(stack, items::Coal, 1, MachineMode::Refinery);
    CHECK(furnace.size() >= 2 && furnace[1] == "Material - Fuel");
    CHECK(has(furnace, "Burn time: 40 s"));
    CHECK(has(furnace, "Smelts: 4 items"));
    CHECK(has(distiller, "Distills: 8 items"));
    CHECK(has(refinery, "Smelts: 4 items"));

    // Stone and planks are both blocks, and only the planks burn, so the fuel suffix depends on
    // the item and not on its being a block.
    t = probe(stack, itemOfBlock(BlockId::Stone), 1);
    CHECK(t.size() >= 2 && t[1] == "Block" && !hasLabel(t, "Burn time") && !hasLabel(t, "Attack damage"));
    t = probe(stack, itemOfBlock(BlockId::Planks), 1);
    CHECK(t.size() >= 2 && t[1] == "Block - Fuel");
    t = probe(stack, items::Stick, 1);
    CHECK(t.size() >= 2 && t[1] == "Material - Fuel");
    t = probe(stack, items::Shield, 1);
    CHECK(t.size() >= 2 && t[1] == "Shield");

    // Built by hand because probe() would clear the caged record set below.
    stack = ItemStack{};
    stack.id = ItemRegistry::byName("caged_animal");
    stack.count = 1;
    stack.caged.type = static_cast<uint8_t>(EntityType::Cow);
    stack.caged.flags = 2;
    stack.caged.familyGeneration = 3;
    // Traits are stored in hundredths: 188 prints as x1.88, 100 as x1 and 60 as x0.6, with
    // trailing zeros dropped. A middling value such as 100 carries no grade word.
    stack.caged.traits = {188, 154, 100, 60, 211, 196};
    t = InventoryScreen::itemTooltipText(stack);
    CHECK(t.size() >= 2 && t[0] == "CAGED COW" && t[1] == "Caged animal");
    CHECK(has(t, "Generation: 3 - grandparent"));
    CHECK(has(t, "Meat yield: x1.88  ELITE") && has(t, "Move speed: x1.54  HIGH"));
    CHECK(has(t, "Body size: x1") && has(t, "Aging speed: x0.6  LOW"));

    // Walks every id from 1 up and asks for a title, a type line and at least one row. The results
    // are gathered into one flag, so the number of checks does not grow with the item table.
    bool allNamed = true;
    for (int id = 1; id < ItemRegistry::count(); ++id) {
        const Lines lines = probe(stack, static_cast<ItemId>(id), 2);
        if (lines.size() < 3 || lines[0].empty() || lines[1].empty())
            allNamed = false;
    }
    CHECK(allNamed);
}

} // namespace tevak2
