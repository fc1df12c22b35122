#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/machines/MetalFoundry.h"

#include <array>
#include <cstdio>

namespace tevak2 {

namespace {

ItemStack foundryStack(ItemId id, int count) { return ItemStack(id, count); }

// One alloy's worth of ticks from a set start: whether it finished, and what
// the output, the inputs and the heat hold afterwards. The rows sit on both
// sides of each rule: room in the output, its kind, the heat, the input order.
void foundryRules()
{
    const int full = ItemRegistry::get(items::SteelIngot).maxStack;
    struct Row {
        const char* name;
        ItemStack in0, in1, out;
        int heat;
        bool done;
        int outCount, in0Left, heatLeft;
    };
    const ItemStack coal = foundryStack(items::Coal, 4);
    const ItemStack iron = foundryStack(items::IronIngot, 1);
    const Row rows[] = {
        {"output one short of full", coal, iron, foundryStack(items::SteelIngot, full - 1), 5, true, full, 0, 4},
        {"output full", coal, iron, foundryStack(items::SteelIngot, full), 5, false, full, 4, 5},
        {"output holds another alloy", coal, iron, foundryStack(items::MagneticDilbyIngot, 1), 5, false, 1, 4, 5},
        {"last heat", coal, iron, ItemStack{}, 1, true, 1, 0, 0},
        {"no heat", coal, iron, ItemStack{}, 0, false, 0, 4, 0},
        {"dilby inputs swapped", foundryStack(items::JorvIngot, 1), foundryStack(items::NeodymiumIngot, 1), ItemStack{}, 5,
         true, 1, 0, 4},
        {"swapped coal one short", iron, foundryStack(items::Coal, 3), ItemStack{}, 5, false, 0, 1, 5},
    };
    for (const Row& r : rows) {
        std::array<ItemStack, 27> s{};
        s[0] = r.in0;
        s[1] = r.in1;
        s[2] = r.out;
        s[26] = foundryStack(1, r.heat);
        int done = 0;
        for (int t = 0; t < MetalFoundry::kAlloyTicks; ++t)
            done += MetalFoundry::tick(s) ? 1 : 0;
        const bool ok = done == (r.done ? 1 : 0) && s[2].count == r.outCount && s[0].count == r.in0Left &&
                        s[26].count == r.heatLeft;
        if (!ok)
            std::printf("  foundry row \"%s\": %d made, output %d, input %d, heat %d\n", r.name, done, s[2].count,
                        s[0].count, s[26].count);
        CHECK(ok);
    }

    // Work stopped halfway starts over: the heat runs out, comes back, and a
    // whole alloy time passes again before the ingot.
    std::array<ItemStack, 27> s{};
    s[0] = coal;
    s[1] = iron;
    s[26] = foundryStack(1, 3);
    for (int t = 0; t < MetalFoundry::kAlloyTicks / 2; ++t)
        MetalFoundry::tick(s);
    s[26].count = 0;
    MetalFoundry::tick(s);
    CHECK(s[25].count == 0);
    s[26].count = 3;
    int ticks = 0;
    while (ticks < 2 * MetalFoundry::kAlloyTicks && !MetalFoundry::tick(s))
        ++ticks;
    CHECK(ticks == MetalFoundry::kAlloyTicks - 1);
}

} // namespace

void testMetalFoundry()
{
    selftest::describe("Metal Foundry");
    BlockRegistry::init();
    ItemRegistry::init();
    std::array<ItemStack, 27> s{};
    s[0] = foundryStack(559, 2);
    s[1] = foundryStack(560, 2);
    s[3] = foundryStack(574, 1);
    for (int t = 0; t < 39; ++t)
        CHECK(!MetalFoundry::tick(s));
    CHECK(s[26].count == 20);
    CHECK(s[3].id == items::Bucket);
    CHECK(s[2].empty());
    CHECK(MetalFoundry::tick(s));
    CHECK(s[2].id == items::MagneticDilbyIngot && s[2].count == 1);
    CHECK(s[26].count == 19);
    CHECK(s[0].count == 1 && s[1].count == 1);
    for (int t = 0; t < 40; ++t)
        MetalFoundry::tick(s);
    CHECK(s[2].count == 2 && s[26].count == 18 && s[0].empty() && s[1].empty());

    std::array<ItemStack, 27> capped{};
    capped[3] = foundryStack(574, 1);
    capped[26] = foundryStack(1, 100);
    MetalFoundry::tick(capped);
    CHECK(capped[26].count == 100 && capped[3].id == items::LavaBucket);

    std::array<ItemStack, 27> steel{};
    steel[0] = foundryStack(449, 8);
    steel[1] = foundryStack(451, 2);
    steel[3] = foundryStack(574, 1);
    for (int t = 0; t < 40; ++t)
        MetalFoundry::tick(steel);
    CHECK(steel[2].id == items::SteelIngot && steel[2].count == 1);
    CHECK(steel[0].count == 4 && steel[1].count == 1);

    foundryRules();
}

} // namespace tevak2
