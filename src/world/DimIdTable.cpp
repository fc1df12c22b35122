/*
 * Answers what a dimension is from one constant table. The seed and folder functions both read
 * their row through dimInfo, so an id past the table gets the fallback row there too. Rows are
 * found by position, not by their id field, so they must stay in the order of the DimId values.
 */
#include "world/DimId.h"

#include "world/gen/WorldGen.h"

namespace tevak2 {

namespace {

// clang-format off
constexpr DimInfo kDimTable[kDimCount] = {
    {DimId::Overworld,  "",                          0,          true,  GenMode::Overworld,  30.0f, DimRiverCurrents, true},
    {DimId::Inferno,    "/DIM-INFERNO",              0x4E657468, false, GenMode::Inferno,    30.0f, 0,                true},
    {DimId::Second,     "/DIM-SECOND",               0x456E6421, false, GenMode::Second,     15.0f, 0,                true},
    {DimId::RevavAri,   "/DIM-HAPPY-BOB",            0x48425042, false, GenMode::RevavAri,   42.0f, DimCataclysm,     true},
    {DimId::Jade,       "/DIM-JADE",                 0x4A414445, false, GenMode::Jade,       30.0f, 0,                true},
    {DimId::Weed,       "/DIM-WEED",                 0x57454544, false, GenMode::Weed,       30.0f, DimAsteroids,     true},
    {DimId::Skyblock,   "/DIM-SKYBLOCK",             0x005B10C5, false, GenMode::Skyblock,   30.0f, 0,                true},
    {DimId::NoahsArk,   "/DIM-NOAHS-ARK",            0x4E4F4148, false, GenMode::NoahsArk,   30.0f, 0,                true},
    {DimId::Fractal,    "/DIM-FRACTAL",              0x46524143, false, GenMode::Fractal,    30.0f, 0,                true},
    {DimId::Poop,       "/DIM-POOP",                 0x504F4F50, false, GenMode::Poop,       30.0f, DimScatling,      true},
    {DimId::Dungeon,    "/DIM-JADE-DUNGEONS",        0x44554E47, false, GenMode::Dungeon,    30.0f, 0,                false},
    {DimId::Latte,      "/DIM-LATTE",                0x41455448, false, GenMode::Cirrus,     18.0f, 0,                true},
    {DimId::Zodazed,    "/DIM-ZODAZED",              0x464F5552, false, GenMode::Zodazed,    30.0f, 0,                true},
    {DimId::JorvPocket, "/DIM-JORV",                 0x5231434B, false, GenMode::JorvPocket, 30.0f, 0,                true},
    {DimId::Crucible,   "/DIM-CRUCIBLE/layout-2",    0x41504552, false, GenMode::Crucible,   30.0f, 0,                true},
};
// clang-format on
static_assert(sizeof kDimTable / sizeof kDimTable[0] == kDimCount);

// Differs from the Overworld row only in its systems, 0 instead of DimRiverCurrents. Its id also
// reads Overworld, so that field does not reveal an unknown id.
constexpr DimInfo kPlainDimension = {DimId::Overworld, "", 0, true, GenMode::Overworld, 30.0f, 0, true};

} // namespace

const DimInfo& dimInfo(DimId id)
{
    const auto i = static_cast<size_t>(id);
    // The unsigned index needs no lower check: 14 gives the Crucible row, 15 the fallback. Both
    // are static, so the reference stays valid.
    return i < static_cast<size_t>(kDimCount) ? kDimTable[i] : kPlainDimension;
}

uint32_t dimSeed(uint32_t worldSeed, DimId id)
{
    // The tags all differ, so one world seed gives every table row its own seed: seed 1 in Jade
    // becomes 0x4A414444.
    return worldSeed ^ dimInfo(id).seedTag;
}

std::string dimDir(const std::string& worldFolder, DimId id)
{
    // A world with no folder keeps none for its dimensions either.
    if (worldFolder.empty())
        return {};
    // Non-empty sub-folders bring their own leading slash, so "saves/a" in Jade gives
    // "saves/a/DIM-JADE".
    return worldFolder + dimInfo(id).folder;
}

} // namespace tevak2
