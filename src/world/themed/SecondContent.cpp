/*
 * Holds the fixed tables of The Second and the lookups that need nothing but them and a hash.
 * zoneAt turns a column into a zone index, which zoneName turns into text and the chunk dressing
 * into a surface block. landmarkChests gives the chest positions that the dressing adds to a
 * landmark's site.
 */
#include "world/themed/SecondContent.h"

#include "world/themed/SecondPlacement.h"

#include <iterator>

namespace tevak2 {

namespace {

using TC = SecondContent::ThingCategory;

// Also the divisor in zoneAt, so changing it deals new zones to existing seeds.
constexpr int kSecondZoneCount = 15;

// Also the catalogue's first 15 rows, in zone order.
constexpr const char* kZoneNames[] = {
    "Null Bloom Fields",
    "Cantus Shard Barrens",
    "Obsidian Needle Fields",
    "Glass Dune Flats",
    "Lapis Comet Scars",
    "Gold Vein Ridges",
    "Lumenite Starfall Patches",
    "Levitation Shoals",
    "Void Fog Basins",
    "Pearl Gravel Beaches",
    "Purple Ice Mirrors",
    "Bedrock Spine Outcrops",
    "Wool Signal Fields",
    "Silent Water Oases",
    "Lava Tear Pits",
};
// The array takes its size from its rows, so a missing or extra name fails here at compile time.
// The order is not checked: it has to follow the Zone enum by hand.
static_assert(std::size(kZoneNames) == kSecondZoneCount);

// Grouped by category: 15 zones, 25 terrain features, 20 landmarks, 12 encounters, 12 artifacts, 8
// hazards and 8 achievements. Counting from 0, the terrain rows follow the kinds of stampFeature:
// row 15 + 9, the levitation pads, is the levitation disc of kind 9.
const SecondContent::Thing kThings[] = {
    {kZoneNames[0], TC::Zone},
    {kZoneNames[1], TC::Zone},
    {kZoneNames[2], TC::Zone},
    {kZoneNames[3], TC::Zone},
    {kZoneNames[4], TC::Zone},
    {kZoneNames[5], TC::Zone},
    {kZoneNames[6], TC::Zone},
    {kZoneNames[7], TC::Zone},
    {kZoneNames[8], TC::Zone},
    {kZoneNames[9], TC::Zone},
    {kZoneNames[10], TC::Zone},
    {kZoneNames[11], TC::Zone},
    {kZoneNames[12], TC::Zone},
    {kZoneNames[13], TC::Zone},
    {kZoneNames[14], TC::Zone},
    {"crescent islands", TC::TerrainFeature},
    {"island chains", TC::TerrainFeature},
    {"underside stalactites", TC::TerrainFeature},
    {"endstone ribs", TC::TerrainFeature},
    {"obsidian arches", TC::TerrainFeature},
    {"lumenite meteors", TC::TerrainFeature},
    {"glass crystal fans", TC::TerrainFeature},
    {"lapis scars", TC::TerrainFeature},
    {"gold seams", TC::TerrainFeature},
    {"levitation pads", TC::TerrainFeature},
    {"pearl gravel rings", TC::TerrainFeature},
    {"void sinkholes", TC::TerrainFeature},
    {"narrow sky bridges", TC::TerrainFeature},
    {"floating rubble trails", TC::TerrainFeature},
    {"star wells", TC::TerrainFeature},
    {"water pockets", TC::TerrainFeature},
    {"lava tears", TC::TerrainFeature},
    {"ice mirrors", TC::TerrainFeature},
    {"wool flags", TC::TerrainFeature},
    {"bedrock teeth", TC::TerrainFeature},
    {"spiral towers", TC::TerrainFeature},
    {"cave bubbles", TC::TerrainFeature},
    {"broken portal plinths", TC::TerrainFeature},
    {"fountain pads", TC::TerrainFeature},
    {"safe helmet alcoves", TC::TerrainFeature},
    {"Second Observatory", TC::Landmark},
    {"Null Chapel", TC::Landmark},
    {"Pearl Garden", TC::Landmark},
    {"Lapis Archive", TC::Landmark},
    {"Glass Watchtower", TC::Landmark},
    {"Obsidian Causeway", TC::Landmark},
    {"Lumenite Shrine", TC::Landmark},
    {"Ruined Frame Court", TC::Landmark},
    {"Floating Market Ruin", TC::Landmark},
    {"Void Lighthouse", TC::Landmark},
    {"Secondman Camp", TC::Landmark},
    {"Cantus Maze", TC::Landmark},
    {"Gold Reliquary", TC::Landmark},
    {"Purple Ice Pavilion", TC::Landmark},
    {"Starfall Crater Temple", TC::Landmark},
    {"Silent Fountain", TC::Landmark},
    {"Broken Bridge Gate", TC::Landmark},
    {"Second Library", TC::Landmark},
    {"Royal Sky Dock", TC::Landmark},
    {"Grand Second Vault", TC::Landmark},
    {"Null Mite", TC::Encounter},
    {"Pearl Wraith", TC::Encounter},
    {"Glass Watcher", TC::Encounter},
    {"Lapis Librarian", TC::Encounter},
    {"Void Cow", TC::Encounter},
    {"Second Sentinel", TC::Encounter},
    {"Secondman Pilgrims", TC::Encounter},
    {"Emberkin Meteor Guard", TC::Encounter},
    {"Wraith Ambush", TC::Encounter},
    {"Sentinel Bridge Patrol", TC::Encounter},
    {"Librarian Archive Defense", TC::Encounter},
    {"Vault Guardian Wave", TC::Encounter},
    {"Null Petal", TC::Artifact},
    {"Cantus Shard", TC::Artifact},
    {"Starfall Pearl", TC::Artifact},
    {"Void Silk", TC::Artifact},
    {"Lapis Lens", TC::Artifact},
    {"Glass Key", TC::Artifact},
    {"Obsidian Seal", TC::Artifact},
    {"Second Compass", TC::Artifact},
    {"Levitation Charm", TC::Artifact},
    {"Rift Bread", TC::Artifact},
    {"Observatory Map", TC::Artifact},
    {"Royal Second Relic", TC::Artifact},
    {"void wind shove", TC::Hazard},
    {"gravity well pull", TC::Hazard},
    {"levitation geyser", TC::Hazard},
    {"starfall damage pulse", TC::Hazard},
    {"glass shard slow field", TC::Hazard},
    {"poison-air shelter bubble", TC::Hazard},
    {"unstable bridge collapse marker", TC::Hazard},
    {"fountain healing pulse", TC::Hazard},
    {"SECOND SIGHT", TC::Achievement},
    {"VOID BOTANIST", TC::Achievement},
    {"STARGAZER", TC::Achievement},
    {"LIBRARY CARD", TC::Achievement},
    {"BRIDGEWALKER", TC::Achievement},
    {"ROYAL TREASURE", TC::Achievement},
    {"AIR SEALED", TC::Achievement},
    {"THE SECOND HAS DEPTH", TC::Achievement},
};
// Catches a row lost or added by accident; thingCount follows the array by itself.
static_assert(std::size(kThings) == 100);

} // namespace

// Points into a constant table that lives as long as the program, so callers must not free it.
// thingCount gives the bound.
const SecondContent::Thing* SecondContent::things() { return kThings; }

int SecondContent::thingCount() { return static_cast<int>(std::size(kThings)); }

const char* SecondContent::zoneName(Zone zone)
{
    // A Zone can hold any byte, so the index is limited before the table is read: 13 stays 13, and
    // 200 becomes 14.
    const unsigned z = static_cast<unsigned>(zone);
    return kZoneNames[z < kSecondZoneCount - 1 ? z : kSecondZoneCount - 1];
}

SecondContent::Zone SecondContent::zoneAt(uint32_t seed, int x, int z)
{
    using namespace SecondPlacement;
    // The column is reduced to its landmark grid cell first, so all columns of a cell get one
    // zone. The salt sets this roll apart from other hashes of the same cell.
    const uint32_t h = cellHash(seed, kZoneSalt, floorDivSecond(x, kLandmarkGrid), floorDivSecond(z, kLandmarkGrid));
    // Folds the upper half of the hash into the lower one before the remainder, which lands in 0
    // to 14 and is thus a valid Zone.
    return static_cast<Zone>((h ^ (h >> 16)) % kSecondZoneCount);
}

// Offsets from the landmark's centre and floor level; only the first count entries are meant to be
// read. They have to fit the furniture of the same kind in landmarkFurniture, since stampLandmark
// writes chests over whatever stands there.
SecondPlacement::LandmarkChests SecondPlacement::landmarkChests(int kind)
{
    switch (kind) {
    case 0:
    case 14: return {1, {{0, 1, 0}}};
    // The flower disc of this kind reaches 4 cells, so 6 is clear of it.
    case 1: return {1, {{0, 1, -6}}};
    case 3:
    // Bookshelf columns stand at multiples of 4, so 7 falls between them.
    case 18: return {1, {{7, 1, 7}}};
    case 7: return {1, {{-7, 1, 7}}};
    // The gold checkerboard fills the centre cell at height 1, so this chest stands on top of it
    // at 2.
    case 12: return {1, {{0, 2, 0}}};
    // The pool reaches 5 cells from the centre, which leaves 7 on dry floor.
    case 15: return {1, {{7, 1, 0}}};
    case 16: return {1, {{0, 1, 10}}};
    case 19: return {2, {{-5, 1, -5}, {5, 1, 5}}};
    default: return {1, {{6, 1, -6}}};
    }
}

} // namespace tevak2
