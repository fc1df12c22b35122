/*
 * Decides what a broken block yields. blockDrops looks the block up in a table of rules: without a
 * row the block gives its own item if harvestsDrops allows the tool, otherwise apply carries out
 * the row, either from its figures or by calling a function of its own. possibleDrops reads the
 * same rows to list what can come out, and samples the function rules since it cannot read them.
 * Every random choice draws from the caller's generator, so the number and order of draws are part
 * of the behaviour: the same generator state gives the same drops.
 */
#include "block/BlockDropRules.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "block/SlabFill.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace tevak2 {

namespace {

using Drops = std::vector<BlockDrop>;

// The tool a block is broken with, as the rules read it.
struct BreakingTool {
    // Kept beside the two derived fields because some rules ask for one particular tool and not
    // for a kind or tier.
    ItemId item = ITEM_NONE;
    // Needed apart from the tier: a hand and a pickaxe of tier 0 both have tier 0, yet stone
    // treats them differently.
    bool pickaxe = false;
    int tier = 0; // the pickaxe's tier; 0 for anything else
};

using DropFunction = Drops (*)(BlockId block, uint8_t state, const BreakingTool& tool, std::mt19937& rng);

// Chooses which fields of a DropRule count. Both apply and possibleDrops switch on it, so a new
// kind needs a case in each.
enum class DropKind : uint8_t {
    Nothing, // never drops, whatever the tool
    Gives,   // item, lo..hi of it; a count of 0 gives nothing
    OneIn,   // one in lo gives item, else the block itself
    Crop,    // item (the seeds) while young, then harvest lo..hi and seeds 1..hiSeeds
    Rule,    // a rule of its own
};

// One row of the table. The helpers below fill it by position, so the order of the fields must
// stay in step with their initialisers.
struct DropRule {
    BlockId block;
    DropKind kind;
    ItemId item = ITEM_NONE;
    // The least count, except for OneIn, where it holds the odds: 32 means one in 32.
    int lo = 1;
    int hi = 1;
    ItemId harvest = ITEM_NONE; // a crop's ripe yield
    int seeds = 0;              // a crop's most seeds
    // Set for the kind Rule only, where it is called without a null check.
    DropFunction rule = nullptr;
    bool anyTool = false; // the rule runs for a tool that cannot harvest the block, too
};

// Both ends are included, and lo must not exceed hi. The distribution is made anew for each call,
// so no state lives outside rng.
int uniform(std::mt19937& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

Drops one(ItemId item, int32_t count = 1)
{
    return {BlockDrop{item, count}};
}

// The block as an item, the usual answer when nothing special is drawn.
Drops self(BlockId block, int32_t count = 1)
{
    return one(itemOfBlock(block), count);
}

// A hand or a wood pickaxe breaks stone into pebbles or cobble, a stone
// pickaxe into cobble or stone, iron and better keep it whole.
Drops stone(BlockId block, uint8_t, const BreakingTool& tool, std::mt19937& rng)
{
    // A hand gets its three pebbles without a draw, and so does a high tier its whole stone below;
    // only the lower pickaxes advance rng.
    if (!tool.pickaxe)
        return one(items::Pebble, 3);
    if (tool.tier >= 3)
        return self(block);
    // One value out of 0 to 3, so a chance of one in four. It means the better yield for tier 2
    // and the poorer one for the tiers below.
    const bool rare = uniform(rng, 0, 3) == 0;
    // Tier 2 gives stone a quarter of the time and cobblestone otherwise.
    if (tool.tier == 2)
        return rare ? self(block) : self(BlockId::Cobblestone);
    // Tiers 0 and 1 give pebbles a quarter of the time and cobblestone otherwise.
    return rare ? one(items::Pebble, 3) : self(BlockId::Cobblestone);
}

// The rubber pickaxe alone takes the crystal whole; any other tool that passes harvestsDrops
// breaks it into 1 to 3 chunks.
Drops siliconCrystal(BlockId block, uint8_t, const BreakingTool& tool, std::mt19937& rng)
{
    if (tool.item == items::RubberPickaxe)
        return self(block);
    return one(items::SiliconChunk, uniform(rng, 1, 3));
}

// The two wire tools take the block apart into 8 to 12 raw wires. harvestsDrops names the same two
// items for this block, because blockDrops asks it before this rule runs; the two lists have to be
// kept alike.
Drops conductivity(BlockId block, uint8_t, const BreakingTool& tool, std::mt19937& rng)
{
    if (tool.item == items::WireStrippers || tool.item == items::LunarPliers)
        return one(items::RawWire, uniform(rng, 8, 12));
    return self(block);
}

// The fire ant has its own draw and comes on top of the 3 to 7 ants, not in place of them, so one
// time in 100 there are two entries.
Drops anthill(BlockId, uint8_t, const BreakingTool&, std::mt19937& rng)
{
    Drops out = one(items::Ant, uniform(rng, 3, 7));
    if (uniform(rng, 1, 100) == 1)
        out.push_back({items::FireAnt, 1});
    return out;
}

// The chances are tried in turn: first 1 in 100 for the golden apple, then 1 in 12 of what is left
// for a berry. That makes 1%, 8.25% and, for the leaves themselves, 90.75%. The second draw is
// skipped when the first one hits.
Drops sakuraLeaves(BlockId block, uint8_t, const BreakingTool&, std::mt19937& rng)
{
    if (uniform(rng, 1, 100) == 1)
        return one(items::GoldenApple);
    return uniform(rng, 1, 12) == 1 ? one(items::Berry) : self(block);
}

constexpr DropRule nothing(BlockId b)
{
    return {b, DropKind::Nothing};
}

// Without counts the row gives exactly one item, and apply then makes no draw.
constexpr DropRule gives(BlockId b, ItemId item, int lo = 1, int hi = 1)
{
    return {b, DropKind::Gives, item, lo, hi};
}

// n goes into both lo and hi; apply reads the odds from lo.
constexpr DropRule oneIn(BlockId b, int n, ItemId rare)
{
    return {b, DropKind::OneIn, rare, n, n};
}

// The ripe yield is 1 to 3 for every crop; only the upper limit of the seeds differs from row to
// row.
constexpr DropRule crop(BlockId b, ItemId seeds, ItemId harvest, int maxSeeds)
{
    return {b, DropKind::Crop, seeds, 1, 3, harvest, maxSeeds};
}

// Wraps a function for the cases the other kinds cannot express. Leaving anyTool false puts
// harvestsDrops in front of it.
constexpr DropRule rule(BlockId b, DropFunction f, bool anyTool = false)
{
    return {b, DropKind::Rule, ITEM_NONE, 1, 1, ITEM_NONE, 0, f, anyTool};
}

// Gives the bare true in a table row a readable name.
constexpr bool kAnyTool = true;

// Every block without a row gives its own item (two for a full slab).
constexpr DropRule kDropRules[] = {
    rule(BlockId::Stone, stone, kAnyTool),
    nothing(BlockId::WeedFunAltar),
    nothing(BlockId::Fire),
    nothing(BlockId::Secondcloud),
    nothing(BlockId::CornGuardSpawner),
    nothing(BlockId::ChiseledBlock),
    gives(BlockId::CoalOre, items::Coal, 1, 4),
    gives(BlockId::StarCrystalOre, items::StarCrystal),
    gives(BlockId::CreativeBatteryBlock, items::CreativeBattery),
    gives(BlockId::UraniumDeposit, items::UraniumRod),
    rule(BlockId::SiliconCrystal, siliconCrystal),
    gives(BlockId::KineticOre, items::KineticIngot),
    rule(BlockId::BlockOfConductivity, conductivity),
    gives(BlockId::NectarineOre, items::NectarineShard, 2, 5),
    gives(BlockId::AzuriteOre, items::AzuriteGemstone),
    gives(BlockId::FloatiteOre, items::FloatiteGemstone),
    gives(BlockId::CampfireLit, itemOfBlock(BlockId::Campfire)),
    gives(BlockId::TorchLit, itemOfBlock(BlockId::Torch)),
    crop(BlockId::SweetPotatoCrop0, items::SweetPotatoSeeds, items::SweetPotato, 3),
    crop(BlockId::GarlicCrop, items::GarlicSeeds, items::Garlic, 2),
    gives(BlockId::GoldwoodSapling, items::GoldenAppleSeeds),
    gives(BlockId::BerrySapling, items::BerrySeeds),
    rule(BlockId::Anthill, anthill),
    gives(BlockId::ServerBlock, items::FABCOChip, 1, 3),
    oneIn(BlockId::JungleLeaves, 32, items::CoffeeBeans),
    oneIn(BlockId::PalmLeaves, 4, items::Coconut),
    oneIn(BlockId::RubberWood, 5, items::Rubber),
    rule(BlockId::SakuraLeaves, sakuraLeaves),
    oneIn(BlockId::GoldwoodLeaves, 18, items::GoldenApple),
    gives(BlockId::RetiredRubberLog, itemOfBlock(BlockId::RubberWood)),
    gives(BlockId::DeadBush, items::Stick, 0, 2),
    gives(BlockId::BrownMushroom, items::Mushroom),
    gives(BlockId::RedMushroom, items::FlyAgaric),
    gives(BlockId::Podzol, itemOfBlock(BlockId::Dirt)),
    gives(BlockId::DirtPath, itemOfBlock(BlockId::Dirt)),
};

// Compares each row with those before it while compiling. With two rows for one block, the later
// would silently replace the earlier in rulesByBlock.
constexpr bool oneRowPerBlock()
{
    for (std::size_t i = 0; i < std::size(kDropRules); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (kDropRules[i].block == kDropRules[j].block)
                return false;
    return true;
}
static_assert(oneRowPerBlock(), "a block has at most one drop rule");

// The rule of every block, by id; null for a block that gives itself.
const std::array<const DropRule*, kBlockCount>& rulesByBlock()
{
    // Filled on the first call and kept for good. The language makes the initialisation of a local
    // static safe when several threads arrive at once, and the pointers stay valid because
    // kDropRules is static too.
    static const std::array<const DropRule*, kBlockCount> table = [] {
        std::array<const DropRule*, kBlockCount> out{};
        // Blocks without a row keep the null that the braces put there.
        for (const DropRule& r : kDropRules)
            out[static_cast<std::size_t>(r.block)] = &r;
        return out;
    }();
    return table;
}

Drops ownItem(BlockId block, uint8_t state)
{
    // The shape is tested first, so slabFill is asked about slabs only. A full slab stands for two
    // halves and gives both back.
    if (BlockRegistry::get(block).shape == BlockShape::Slab && slabFill(block, state) == SlabFill::Full)
        return self(block, 2);
    return self(block);
}

// Carries out one row. It does not ask whether the tool may harvest the block; blockDrops has
// settled that. state matters only to crops and to function rules.
Drops apply(const DropRule& r, BlockId block, uint8_t state, const BreakingTool& tool, std::mt19937& rng)
{
    switch (r.kind) {
    case DropKind::Nothing:
        return {};
    case DropKind::Gives: {
        // Equal limits skip the draw, so fixed yields leave rng untouched. uniform includes both
        // limits: 1 to 4 coal are equally likely.
        const int n = r.lo < r.hi ? uniform(rng, r.lo, r.hi) : r.lo;
        // A dead bush has the limits 0 and 2, so a draw of 0 is possible; it returns an empty list
        // and not an entry with a count of 0.
        return n == 0 ? Drops{} : one(r.item, n);
    }
    case DropKind::OneIn:
        // For jungle leaves lo is 32: a draw of 1 gives coffee beans, the other 31 values give the
        // leaves.
        return uniform(rng, 1, r.lo) == 1 ? one(r.item) : self(block);
    case DropKind::Crop: {
        // States 0 and 1 are a young crop, which returns a single seed without a draw.
        if (state < 2)
            return one(r.item);
        // The harvest is drawn before the seeds. A ripe garlic crop yields 1 to 3 garlic and then
        // 1 or 2 seeds, always at least one of each.
        Drops out = one(r.harvest, uniform(rng, r.lo, r.hi));
        out.push_back({r.item, uniform(rng, 1, r.seeds)});
        return out;
    }
    case DropKind::Rule:
        return r.rule(block, state, tool, rng);
    }
    // Reached only by a kind that no case above handles.
    return self(block);
}

} // namespace

// Judges the tool by the block's best tool and least tier. Blocks that want a pickaxe are strict
// and refuse a hand even at tier 0; other blocks give their drops to anything unless they ask for
// a tier.
bool harvestsDrops(BlockId block, ItemId held)
{
    // These two yield nothing to any tool.
    if (block == BlockId::Air || block == BlockId::Gravestone)
        return false;
    // Must come before the general test, which would judge these two tools by the block's best
    // tool and tier.
    if (block == BlockId::BlockOfConductivity && (held == items::WireStrippers || held == items::LunarPliers))
        return true;
    const BlockDef& def = BlockRegistry::get(block);
    const ItemDef& item = ItemRegistry::get(held);
    // Tiers are compared by rank and not by their raw numbers. A minTier above 15 counts as
    // reached by every tool.
    const bool tierReached = def.minTier > 15 || toolTierRank(item.toolTier) >= toolTierRank(def.minTier);
    // A least tier of 0 means that any pickaxe will do, but it still has to be a pickaxe.
    if (def.bestTool == ToolType::Pickaxe)
        return held != ITEM_NONE && item.tool == ToolType::Pickaxe && (def.minTier == 0 || tierReached);
    // From here on the block does not want a pickaxe. With no usable tier set, every tool and the
    // bare hand are accepted.
    if (def.minTier == 0 || def.minTier > 15)
        return true;
    // A block that asks for a tier from 1 to 15 needs its own kind of tool at that tier. If it
    // names no best tool, nothing harvests it.
    return held != ITEM_NONE && def.bestTool != ToolType::None && item.tool == def.bestTool && tierReached;
}

// Describes the tool in the terms the rules use, finds the block's row, asks harvestsDrops unless
// the row waives it, and lets apply or ownItem produce the list. An empty list means that nothing
// drops.
std::vector<BlockDrop> blockDrops(BlockId block, uint8_t state, ItemId tool, std::mt19937& rng)
{
    const ItemDef& def = ItemRegistry::get(tool);
    BreakingTool breaking;
    breaking.item = tool;
    breaking.pickaxe = tool != ITEM_NONE && def.tool == ToolType::Pickaxe;
    // Tools other than pickaxes get tier 0 whatever their own tier is, so a rule cannot mistake a
    // good axe for a good pickaxe.
    breaking.tier = breaking.pickaxe ? def.toolTier : 0;
    const auto id = static_cast<std::size_t>(block);
    // The bounds test comes first because the id indexes the array; an id past the table counts as
    // a block without a rule.
    const DropRule* r = id < kBlockCount ? rulesByBlock()[id] : nullptr;
    if (r == nullptr)
        return harvestsDrops(block, tool) ? ownItem(block, state) : Drops{};
    // Only a row with anyTool skips this test. That is how a bare hand gets pebbles out of stone
    // whatever harvestsDrops says about it.
    if (!r->anyTool && !harvestsDrops(block, tool))
        return {};
    return apply(*r, block, state, breaking, rng);
}

} // namespace tevak2

namespace tevak2 {

namespace {

// The tools a rule can tell apart: a hand, a pickaxe of every tier and the
// items a rule names.
std::vector<BreakingTool> distinctTools()
{
    // Starts with the default value, which is the bare hand.
    std::vector<BreakingTool> tools{BreakingTool{}};
    // Pickaxes without an item, tiers 0 to 15: enough for rules that look at the tier only, and
    // sure not to match a rule that asks for a named tool.
    for (int tier = 0; tier <= 15; ++tier)
        tools.push_back({ITEM_NONE, true, tier});
    // Each named item comes with its real kind and tier from the registry. A rule that tests for
    // another item needs that item here as well, or possibleDrops will not see what it yields.
    // With these three the list has 1 + 16 + 3 = 20 tools.
    for (ItemId named : {items::RubberPickaxe, items::WireStrippers, items::LunarPliers})
        tools.push_back({named, ItemRegistry::get(named).tool == ToolType::Pickaxe, ItemRegistry::get(named).toolTier});
    return tools;
}

} // namespace

// Follows the branches of blockDrops and apply, but collects every outcome instead of drawing one.
// Whether some tool may harvest the block is not looked at.
std::vector<ItemId> possibleDrops(BlockId block)
{
    const auto id = static_cast<std::size_t>(block);
    const DropRule* r = id < kBlockCount ? rulesByBlock()[id] : nullptr;
    std::vector<ItemId> out;
    if (r == nullptr) {
        out.push_back(itemOfBlock(block));
    } else {
        switch (r->kind) {
        case DropKind::Nothing: break;
        case DropKind::Gives:
            // A row whose upper limit is 0 can never give its item.
            if (r->hi > 0)
                out.push_back(r->item);
            break;
        // Both outcomes count: the rare item and the block's own.
        case DropKind::OneIn: out.insert(out.end(), {r->item, itemOfBlock(block)}); break;
        // Seeds come from young and ripe plants alike, the harvest from ripe ones only.
        case DropKind::Crop: out.insert(out.end(), {r->item, r->harvest}); break;
        case DropKind::Rule: {
            // A rule is code: its yields are read off many fixed draws for
            // every tool it can tell apart (its rarest yield is 1 in 100).
            std::mt19937 rng(0x5eed);
            // 20 tools with 400 draws each make 8000 runs of the rule. The fixed seed makes the
            // result the same on every call, and the caller's random numbers are not involved. The
            // runs all use state 0, so a rule whose yield depends on the state would show only
            // that part here.
            for (const BreakingTool& tool : distinctTools())
                for (int draw = 0; draw < 400; ++draw)
                    for (const BlockDrop& d : r->rule(block, 0, tool, rng))
                        out.push_back(d.item);
            break;
        }
        }
    }
    // Sorting has to come first: unique removes only neighbouring repeats. It also gives the
    // ascending order the header promises.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    // Removes the entry for no item, so a block without an item form ends with an empty list.
    std::erase(out, ITEM_NONE);
    return out;
}

} // namespace tevak2
