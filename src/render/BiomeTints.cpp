/*
 * Resolves biome numbers to colours through three dense tables that are filled once, during static
 * initialisation, from short lists of rows over a default. The single-biome lookups index those
 * tables and return the same default for a number past the end, so they never fail. Foliage has no
 * table and is derived from grass. The blend samples the generator around a column and averages
 * the lookups, while the minimap picks by block first and falls back to the biome.
 */
#include "render/BiomeTints.h"

#include "block/BlockRegistry.h"
#include "world/gen/WorldGen.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace tevak2 {

namespace {

// One listed exception to a table's default. Row order is free, but if a biome were listed twice
// the later row would win.
struct TintRow {
    Biome biome;
    glm::vec3 color;
};

// The same with alpha, for colours that are shown directly rather than multiplied.
struct ColorRow {
    Biome biome;
    glm::vec4 color;
};

// As a multiplier, white leaves the texture's own colour unchanged, so a biome without a grass
// row, such as Ocean, shows its grass untinted.
const glm::vec3 kNeutralGrass{1.0f, 1.0f, 1.0f};
const glm::vec3 kDefaultWater{0.12f, 0.42f, 0.52f};
const glm::vec4 kDefaultMinimap{0.30f, 0.62f, 0.25f, 0.92f};

// Components above 1 brighten: Desert's 1.22 red with 0.64 blue pushes green grass towards yellow.
const TintRow kGrassRows[] = {
    {Biome::Beach, {1.22f, 1.06f, 0.64f}},
    {Biome::Desert, {1.22f, 1.06f, 0.64f}},
    {Biome::Forest, {0.82f, 0.98f, 0.82f}},
    {Biome::Mountains, {0.85f, 0.98f, 1.12f}},
    {Biome::Snowy, {0.85f, 0.98f, 1.12f}},
    {Biome::Jungle, {0.70f, 1.08f, 0.72f}},
    {Biome::KelpForest, {0.70f, 1.08f, 0.72f}},
    {Biome::TevakCreek, {0.78f, 0.92f, 0.74f}},
    {Biome::River, {0.85f, 1.03f, 0.88f}},
    {Biome::Lake, {0.85f, 1.03f, 0.88f}},
    {Biome::Taiga, {0.72f, 0.90f, 0.84f}},
    {Biome::BirchForest, {0.94f, 1.06f, 0.78f}},
    {Biome::Savanna, {1.16f, 1.04f, 0.60f}},
    {Biome::Swamp, {0.72f, 0.84f, 0.58f}},
    {Biome::Meadow, {0.94f, 1.10f, 0.84f}},
};
// Pins the number of rows, so adding or removing one must change this count too.
static_assert(std::size(kGrassRows) == 15);

// Biomes without a row here, such as Mountains and BirchForest, get kDefaultWater.
const TintRow kWaterRows[] = {
    {Biome::Ocean, {0.08f, 0.28f, 0.60f}},
    {Biome::Beach, {0.20f, 0.56f, 0.62f}},
    {Biome::Forest, {0.10f, 0.44f, 0.42f}},
    {Biome::Desert, {0.18f, 0.52f, 0.58f}},
    {Biome::BlankRoom, {0.72f, 0.80f, 0.88f}},
    {Biome::Snowy, {0.46f, 0.66f, 0.74f}},
    {Biome::Jungle, {0.08f, 0.42f, 0.34f}},
    {Biome::PurpleIce, {0.40f, 0.36f, 0.72f}},
    {Biome::RudovovTrashHeap, {0.18f, 0.32f, 0.24f}},
    {Biome::TevakCreek, {0.14f, 0.36f, 0.28f}},
    {Biome::DeepOcean, {0.03f, 0.10f, 0.34f}},
    {Biome::KelpForest, {0.04f, 0.38f, 0.32f}},
    {Biome::CoralReef, {0.16f, 0.62f, 0.68f}},
    {Biome::River, {0.16f, 0.54f, 0.46f}},
    {Biome::SulfurSea, {0.30f, 0.68f, 0.28f}},
    {Biome::SakuraForest, {0.22f, 0.48f, 0.58f}},
    {Biome::NoahsArkOcean, {0.10f, 0.26f, 0.40f}},
    {Biome::Lake, {0.12f, 0.48f, 0.58f}},
    {Biome::ChickenStarsHighlands, {0.28f, 0.52f, 0.78f}},
    {Biome::CrystalIsles, {0.32f, 0.58f, 0.82f}},
    {Biome::LatteSea, {0.66f, 0.48f, 0.32f}},
    {Biome::LatteIslands, {0.72f, 0.56f, 0.40f}},
    {Biome::Taiga, {0.10f, 0.34f, 0.44f}},
    {Biome::Savanna, {0.18f, 0.46f, 0.48f}},
    {Biome::Swamp, {0.20f, 0.40f, 0.16f}},
    {Biome::Meadow, {0.14f, 0.50f, 0.64f}},
};
static_assert(std::size(kWaterRows) == 26);

// Biomes without a row, such as SakuraForest and TevakCreek, appear in the default green.
const ColorRow kMinimapRows[] = {
    {Biome::Ocean, {0.08f, 0.30f, 0.62f, 0.92f}},
    {Biome::Beach, {0.86f, 0.75f, 0.38f, 0.92f}},
    {Biome::Desert, {0.86f, 0.75f, 0.38f, 0.92f}},
    {Biome::Forest, {0.08f, 0.42f, 0.15f, 0.92f}},
    {Biome::Jungle, {0.08f, 0.42f, 0.15f, 0.92f}},
    {Biome::Mountains, {0.38f, 0.38f, 0.42f, 0.92f}},
    {Biome::Ohio, {0.55f, 0.25f, 0.52f, 0.92f}},
    {Biome::BlankRoom, {0.84f, 0.90f, 0.96f, 0.92f}},
    {Biome::Snowy, {0.84f, 0.90f, 0.96f, 0.92f}},
    {Biome::PurpleIce, {0.84f, 0.90f, 0.96f, 0.92f}},
    {Biome::DeepOcean, {0.02f, 0.08f, 0.30f, 0.92f}},
    {Biome::KelpForest, {0.03f, 0.34f, 0.28f, 0.92f}},
    {Biome::CoralReef, {0.25f, 0.72f, 0.78f, 0.92f}},
    {Biome::River, {0.12f, 0.48f, 0.85f, 0.92f}},
    {Biome::SulfurSea, {0.30f, 0.72f, 0.35f, 0.92f}},
    {Biome::Taiwan, {0.45f, 0.78f, 0.62f, 0.92f}},
    {Biome::RedCap, {0.78f, 0.10f, 0.13f, 0.92f}},
    {Biome::Lake, {0.10f, 0.56f, 0.78f, 0.94f}},
    {Biome::HairdryerFields, {0.72f, 0.77f, 0.82f, 0.94f}},
    {Biome::Limelight, {0.10f, 0.72f, 0.26f, 0.94f}},
    {Biome::Redreel, {0.66f, 0.035f, 0.055f, 0.94f}},
    {Biome::Summit, {0.42f, 0.62f, 0.78f, 0.94f}},
    {Biome::Plumage, {0.12f, 0.64f, 0.62f, 0.94f}},
    {Biome::CastlePlus, {0.12f, 0.30f, 0.78f, 0.94f}},
    {Biome::SPORTSNET, {0.88f, 0.28f, 0.055f, 0.94f}},
    {Biome::NewsNet, {0.15f, 0.23f, 0.58f, 0.94f}},
    {Biome::Homeroom, {0.82f, 0.18f, 0.48f, 0.94f}},
    {Biome::EndlessSchool, {0.22f, 0.40f, 0.62f, 0.94f}},
    {Biome::Taiga, {0.10f, 0.30f, 0.22f, 0.92f}},
    {Biome::BirchForest, {0.30f, 0.52f, 0.20f, 0.92f}},
    {Biome::Savanna, {0.66f, 0.62f, 0.28f, 0.92f}},
    {Biome::Swamp, {0.18f, 0.30f, 0.16f, 0.92f}},
    {Biome::Meadow, {0.44f, 0.70f, 0.32f, 0.92f}},
    {Biome::Volcanic, {0.30f, 0.18f, 0.14f, 0.92f}},
};
static_assert(std::size(kMinimapRows) == 34);

// Tables indexed by biome number: the listed rows over a default.
template <size_t N, typename Row, size_t R, typename Color>
std::array<Color, N> byBiome(const Row (&rows)[R], const Color& fallback)
{
    std::array<Color, N> table;
    // Every slot needs the fallback before the rows are applied, since the rows cover only part of
    // the table.
    table.fill(fallback);
    // The index is not checked here, so each listed biome's number must be below N.
    for (const Row& row : rows)
        table[static_cast<size_t>(row.biome)] = row.color;
    return table;
}

// These must stay below the rows and defaults they read, because globals in one file initialise in
// order of definition. The minimap table is one slot longer: number 65 has an entry there but
// takes the fallback for grass and water.
const std::array<glm::vec3, 65> kGrass = byBiome<65>(kGrassRows, kNeutralGrass);
const std::array<glm::vec3, 65> kWater = byBiome<65>(kWaterRows, kDefaultWater);
const std::array<glm::vec4, 66> kMinimap = byBiome<66>(kMinimapRows, kDefaultMinimap);

} // namespace

glm::vec3 grassTint(Biome biome)
{
    // Biome is unsigned underneath, so the upper bound is the only test needed.
    const auto i = static_cast<size_t>(biome);
    return i < kGrass.size() ? kGrass[i] : kNeutralGrass;
}

glm::vec3 waterTint(Biome biome)
{
    const auto i = static_cast<size_t>(biome);
    return i < kWater.size() ? kWater[i] : kDefaultWater;
}

glm::vec3 foliageTint(Biome biome)
{
    // Pulls each component 18% of the way to 1. Neutral 1.0 stays 1.0, while Desert's 0.64 blue
    // becomes about 0.70 and its 1.22 red about 1.18.
    return grassTint(biome) * 0.82f + glm::vec3(0.18f);
}

BiomeTints blendedBiomeTints(const WorldGen& gen, int x, int z)
{
    static constexpr int kOffsets[] = {-8, 0, 8};
    static_assert(std::size(kOffsets) == 3);
    // Applied along both axes, these give 4 at the centre, 2 at the sides and 1 at the corners, 16
    // in total. A biome found only in the three samples at x + 8 therefore contributes 1 + 2 + 1,
    // a quarter of the result.
    static constexpr float kWeights[] = {1.0f, 2.0f, 1.0f};
    static_assert(std::size(kWeights) == 3);
    BiomeTints sum;
    float total = 0.0f;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Columns of the kernel step along x and rows along z. Each call costs nine biome
            // lookups.
            const Biome b = gen.biomeAt(x + kOffsets[c], z + kOffsets[r]);
            const float w = kWeights[r] * kWeights[c];
            sum.water += w * waterTint(b);
            sum.grass += w * grassTint(b);
            sum.foliage += w * foliageTint(b);
            total += w;
        }
    }
    // The sums are still scaled by the total weight, so without this step a uniform biome would
    // come out 16 times too strong.
    sum.water /= total;
    sum.grass /= total;
    sum.foliage /= total;
    return sum;
}

glm::vec4 minimapBiomeColor(Biome biome)
{
    const auto i = static_cast<size_t>(biome);
    return i < kMinimap.size() ? kMinimap[i] : kDefaultMinimap;
}

// Blocks with a distinctive look hide the biome; all others show the biome's own colour.
glm::vec4 minimapCellColor(BlockId block, Biome biome)
{
    switch (block) {
    case BlockId::Water:
        // Water is the one listed block whose colour still follows the biome, using the unblended
        // tint so that a cell depends on a single lookup.
        return glm::vec4(waterTint(biome), 0.96f);
    case BlockId::Lava:
        return {1.0f, 0.25f, 0.03f, 0.96f};
    case BlockId::Manure:
    case BlockId::WateryStool:
    case BlockId::FluffyManure:
        return {0.42f, 0.30f, 0.10f, 0.96f};
    case BlockId::Ice:
    case BlockId::Snow:
        return {0.88f, 0.94f, 1.0f, 0.96f};
    case BlockId::Stone:
    case BlockId::Cobblestone:
    case BlockId::StoneBricks:
        return {0.42f, 0.44f, 0.46f, 0.96f};
    case BlockId::Planks:
    case BlockId::WoodOak:
    case BlockId::WoodBirch:
    case BlockId::WoodSpruce:
        return {0.55f, 0.34f, 0.16f, 0.98f};
    case BlockId::Sand:
        return {0.86f, 0.74f, 0.38f, 0.96f};
    case BlockId::Ashrock:
        return {0.48f, 0.10f, 0.10f, 0.96f};
    case BlockId::SecondStone:
        return {0.72f, 0.72f, 0.48f, 0.96f};
    case BlockId::PurpleIce:
        return {0.58f, 0.42f, 0.88f, 0.96f};
    case BlockId::JadeCrystal:
    case BlockId::JadeCrystalBricks:
    case BlockId::JadeCrystalBrickSlab:
    case BlockId::JadeCrystalBrickStairs:
        return {0.18f, 0.90f, 0.56f, 0.98f};
    // A block without a case above ends here, so a new block type needs no entry to be drawn.
    default:
        return minimapBiomeColor(biome);
    }
}

} // namespace tevak2
