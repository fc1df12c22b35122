/*
 * Holds the shared block table along with lookup tables for tool tiers and printable enum names.
 * init() resets the rows, stamps their ids and lets fillRows() write the real values, so it has to
 * run before get() or debugDump() can show them. The tier functions and explosionProof() never
 * read the block table and work without init().
 */
#include "block/BlockRegistry.h"

#include "util/Log.h"

#include <cstdio>
#include <iterator>

namespace tevak2 {

BlockDef BlockRegistry::s_table[kBlockCount];

namespace {

// Rank (strength order) and default speed of each tier, indexed by tier value.
struct TierInfo {
    const char* name;
    int rank;
    float defaultSpeed;
};

// Tier value and rank differ: Gold is tier 5 but rank 1, level with Wood and below Stone (rank 2),
// while Steel (tier 6) ties with Iron at rank 3.
const TierInfo kTiers[] = {
    {"-", 0, 1.0f},
    {"Wood", 1, 2.0f},
    {"Stone", 2, 4.0f},
    {"Iron", 3, 6.0f},
    {"Diamond", 4, 8.0f},
    {"Gold", 1, 12.0f},
    {"Steel", 3, 6.0f},
    {"Magnetic Dilby", 5, 10.0f},
    {"Sakura", 6, 2.0f},
    {"Lavender", 7, 4.0f},
    {"Goldwood", 8, 12.0f},
    {"Rubber", 9, 2.8f},
    {"Silicon", 10, 9.0f},
    {"Electric", 11, 10.0f},
    {"Kinetic", 12, 12.0f},
    {"Elemental", 13, 50.0f},
};
static_assert(std::size(kTiers) == 16);

constexpr int kTierCount = static_cast<int>(sizeof kTiers / sizeof kTiers[0]);

const char* const kShapeNames[] = {"empty", "cube", "cross", "torch", "ground", "fence", "slab", "stairs", "furniture", "chiseled"};
// Ties the list to the last enumerator, so a shape appended after Chiseled needs this assert moved
// along with a new name.
static_assert(std::size(kShapeNames) == static_cast<size_t>(BlockShape::Chiseled) + 1);
const char* const kLayerNames[] = {"opaque", "cutout", "transp"};
static_assert(std::size(kLayerNames) == static_cast<size_t>(RenderLayer::Transparent) + 1);

const char* shapeName(BlockShape s)
{
    unsigned v = static_cast<unsigned>(s);
    return v < sizeof kShapeNames / sizeof kShapeNames[0] ? kShapeNames[v] : "unknown";
}

const char* layerName(RenderLayer l)
{
    unsigned v = static_cast<unsigned>(l);
    return v < sizeof kLayerNames / sizeof kLayerNames[0] ? kLayerNames[v] : "unknown";
}

} // namespace

int toolTierRank(uint8_t t)
{
    return t < kTierCount ? kTiers[t].rank : 0;
}

float toolTierDefaultSpeed(uint8_t t)
{
    return t < kTierCount ? kTiers[t].defaultSpeed : 1.0f;
}

const char* toolTierName(uint8_t t)
{
    return t < kTierCount ? kTiers[t].name : "-";
}

void BlockRegistry::init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (int i = 0; i < kBlockCount; ++i) {
        s_table[i] = BlockDef{};
        s_table[i].id = static_cast<BlockId>(i);
    }
    // Must follow the reset loop, which would otherwise wipe these values. A row left unwritten
    // keeps its own id but reads as air.
    fillRows();
}

void BlockRegistry::debugDump()
{
    logInfo("BlockRegistry: %d blocks", kBlockCount);
    for (int i = 0; i < kBlockCount; ++i) {
        const BlockDef& d = s_table[i];
        std::printf("  [%2d] %-15s shape=%-5s layer=%-6s solid=%d opaque=%d liquid=%d light=%2d hard=%.1f tile+Y=%d\n",
                    i, d.name, shapeName(d.shape), layerName(d.layer), d.solid ? 1 : 0, d.opaque ? 1 : 0,
                    d.liquid ? 1 : 0, static_cast<int>(d.lightEmission), static_cast<double>(d.hardness),
                    static_cast<int>(d.tiles[FACE_POS_Y]));
    }
    std::fflush(stdout);
}

bool BlockRegistry::explosionProof(BlockId id)
{
    uint16_t v = static_cast<uint16_t>(id);
    // Inclusive range over the enum's numbering: an id inserted between these two becomes
    // explosion-proof as well.
    return v >= static_cast<uint16_t>(BlockId::FireElementalBrick) && v <= static_cast<uint16_t>(BlockId::IceElementalBrick);
}

} // namespace tevak2
