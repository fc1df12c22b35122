/*
 * Holds one fixed row of climate and terrain figures for each biome and looks it up by the enum's
 * value. Position is the only link between an enumerator and its row, so the two must be added,
 * moved or removed together. The length is checked at compile time and the index again at each
 * lookup. WorldGen::climateAt takes temperature and humidity straight from here in modes whose
 * climate source is the biome itself.
 */
#include "world/gen/WorldGen.h"

#include <iterator>

namespace tevak2 {
namespace {

// name, temperature, humidity, roughness, danger, aquatic; indexed by Biome.
constexpr BiomeStats kBiomeStats[] = {
    {"Ocean", 0.0f, 1.0f, 0.10f, 0.30f, true},
    {"Beach", 0.35f, 0.2f, 0.05f, 0.05f, false},
    {"Plains", 0.25f, 0.15f, 0.10f, 0.10f, false},
    {"Forest", 0.15f, 0.65f, 0.30f, 0.25f, false},
    {"Desert", 0.9f, -0.85f, 0.20f, 0.45f, false},
    {"Mountains", -0.25f, -0.2f, 0.95f, 0.50f, false},
    {"Ohio", 0.35f, 0.1f, 0.60f, 0.85f, false},
    {"Blank Room", -0.5f, -0.5f, 0.05f, 0.40f, false},
    {"Snowy", -0.8f, 0.2f, 0.35f, 0.45f, false},
    {"Jungle", 0.8f, 0.9f, 0.45f, 0.55f, false},
    {"Purple Ice", -0.95f, 0.4f, 0.40f, 0.60f, false},
    {"Rudovov Trash Heap", 0.2f, 0.7f, 0.35f, 0.65f, false},
    {"Tevak Creek", 0.05f, 0.9f, 0.40f, 0.20f, false},
    {"Deep Ocean", -0.1f, 1.0f, 0.20f, 0.50f, true},
    {"Kelp Forest", -0.25f, 1.0f, 0.20f, 0.35f, true},
    {"Coral Reef", 0.75f, 1.0f, 0.25f, 0.30f, true},
    {"River", 0.1f, 1.0f, 0.10f, 0.15f, true},
    {"Sulfur Sea", 0.65f, 1.0f, 0.15f, 0.70f, true},
    {"Taiwan", 0.65f, 0.75f, 0.55f, 0.30f, false},
    {"Red Cap", 0.45f, -0.25f, 0.20f, 0.60f, false},
    {"Revav Ari Forest", 0.55f, 0.65f, 0.35f, 0.40f, false},
    {"Sleepy Star Grove", -0.15f, 0.4f, 0.25f, 0.70f, false},
    {"Revav Ari Wastes", 0.72f, -0.45f, 0.45f, 0.55f, false},
    {"Sakura Forest", 0.45f, 0.78f, 0.25f, 0.15f, false},
    {"Weedlands", 0.65f, 0.55f, 0.20f, 0.30f, false},
    {"Skyblock Void", 0.2f, 0.2f, 0.00f, 0.50f, false},
    {"Noah's Ark Ocean", 0.3f, 1.0f, 0.10f, 0.40f, true},
    {"Lake", 0.05f, 1.0f, 0.05f, 0.10f, true},
    {"Fractal World", 0.0f, 0.0f, 0.00f, 0.20f, false},
    {"Poop Sea", 0.62f, 1.0f, 0.15f, 0.60f, true},
    {"Jade City", 0.42f, 0.58f, 0.30f, 0.35f, false},
    {"Skygrid", 0.2f, 0.2f, 0.00f, 0.50f, false},
    {"Lavender Cliffs", 0.28f, 0.42f, 0.90f, 0.35f, false},
    {"Hairdryer Fields", 0.82f, -0.62f, 0.10f, 0.75f, false},
    {"Inferno Wastes", 0.92f, -0.72f, 0.60f, 0.85f, false},
    {"Sewage Delta", 0.66f, 1.0f, 0.10f, 0.60f, true},
    {"Methane Marsh", 0.78f, 0.96f, 0.10f, 0.65f, true},
    {"Corn Reef", 0.7f, 0.88f, 0.20f, 0.45f, true},
    {"Limelight", 0.62f, 0.82f, 0.20f, 0.30f, false},
    {"Redreel", 0.48f, 0.12f, 0.25f, 0.30f, false},
    {"Summit", -0.52f, 0.26f, 0.80f, 0.40f, false},
    {"Plumage", 0.7f, 0.76f, 0.15f, 0.25f, false},
    {"Castle+", 0.18f, 0.54f, 0.40f, 0.25f, false},
    {"SPORTSNET", 0.58f, 0.32f, 0.05f, 0.35f, false},
    {"News Net", 0.74f, -0.2f, 0.30f, 0.55f, false},
    {"Homeroom", 0.34f, 0.18f, 0.10f, 0.40f, false},
    {"Lavender Gravel Dunes", 0.48f, -0.18f, 0.35f, 0.25f, false},
    {"Nylon Hills", 0.34f, 0.62f, 0.65f, 0.20f, false},
    {"Chicken Stars Highlands", 0.18f, 0.62f, 0.70f, 0.45f, false},
    {"Golden Grove", 0.48f, 0.74f, 0.30f, 0.30f, false},
    {"Crystal Isles", -0.18f, 0.28f, 0.55f, 0.45f, false},
    {"Endless School", 0.12f, 0.24f, 0.15f, 0.60f, false},
    {"Land of Brimstone (Dodivuv)", 0.72f, -0.2f, 0.15f, 0.35f, false},
    {"Ashfall Moor", 0.14f, 0.42f, 0.30f, 0.40f, false},
    {"Ember Grove", 0.92f, 0.44f, 0.50f, 0.80f, false},
    {"Soul Dunes", 0.74f, -0.8f, 0.40f, 0.80f, false},
    {"Lumenite Grotto", 0.62f, 0.68f, 0.55f, 0.75f, false},
    {"Latte Sea", 0.46f, 1.0f, 0.10f, 0.25f, true},
    {"Liminal Latte Islands", 0.42f, 0.58f, 0.30f, 0.30f, false},
    {"Crucible Labs", 0.3f, 0.1f, 0.00f, 0.55f, false},
    {"Taiga", -0.42f, 0.3f, 0.35f, 0.35f, false},
    {"Birch Forest", 0.08f, 0.46f, 0.25f, 0.20f, false},
    {"Savanna", 0.68f, -0.22f, 0.20f, 0.35f, false},
    {"Swamp", 0.22f, 0.86f, 0.05f, 0.40f, false},
    {"Meadow", -0.05f, 0.3f, 0.30f, 0.10f, false},
    {"Volcanic", 0.85f, -0.35f, 0.85f, 0.80f, false},
};

// Only the number of rows is compared, so a biome added without a row stops the build, while two
// swapped rows still compile and give each biome the other's figures. Plains, for instance, is the
// third row and so must have the enum value 2.
static_assert(std::size(kBiomeStats) == static_cast<size_t>(Biome::COUNT));

} // namespace

// The reference points into the constant table, so it stays valid for the whole run and callers
// may keep it without copying. The answer depends on the argument alone, not on the seed or mode
// of a generator.
const BiomeStats& WorldGen::biomeStats(Biome biome)
{
    auto i = static_cast<size_t>(biome);
    // Biome is stored in a byte, so a value cast from stored data can lie past the last row. The
    // 66 rows cover 0 to 65; a value of 200, or COUNT itself, gets the Plains row instead of a
    // read beyond the table.
    return kBiomeStats[i < std::size(kBiomeStats) ? i : static_cast<size_t>(Biome::Plains)];
}

} // namespace tevak2
