/*
 * Holds the constant table of bird species and picks from it by number or by climate. The table is
 * laid out in climate blocks of five rows, so a species number is the climate times five plus a
 * slot, and the selection arithmetic relies on that layout.
 */
#include "entity/BirdSpecies.h"

#include "world/gen/WorldGen.h"

namespace tevak2 {

namespace {

// Row position is the species number, and entities keep it as their variant, so reordering rows
// changes existing birds. The second field repeats the climate of the row's block and must agree
// with its position. Too many rows fail to compile, but missing ones would be filled with a null
// name and zeros.
constexpr std::array<BirdSpecies, kBirdSpeciesCount> kBirds = {{
    {"Snowy Owl", 0, {0.9f, 0.91f, 0.88f}, {0.74f, 0.78f, 0.78f}, {0.12f, 0.12f, 0.1f}, 1.18f},
    {"Rock Ptarmigan", 0, {0.78f, 0.74f, 0.68f}, {0.5f, 0.48f, 0.45f}, {0.96f, 0.96f, 0.92f}, 0.94f},
    {"Arctic Tern", 0, {0.9f, 0.91f, 0.88f}, {0.68f, 0.7f, 0.72f}, {0.84f, 0.12f, 0.1f}, 0.9f},
    {"Snow Bunting", 0, {0.94f, 0.92f, 0.82f}, {0.22f, 0.2f, 0.18f}, {0.72f, 0.56f, 0.28f}, 0.76f},
    {"Gyrfalcon", 0, {0.62f, 0.6f, 0.56f}, {0.36f, 0.38f, 0.4f}, {0.96f, 0.84f, 0.24f}, 1.16f},
    {"American Robin", 1, {0.48f, 0.31f, 0.2f}, {0.28f, 0.24f, 0.22f}, {0.92f, 0.28f, 0.08f}, 0.88f},
    {"Blue Jay", 1, {0.28f, 0.54f, 0.82f}, {0.12f, 0.26f, 0.52f}, {0.94f, 0.94f, 0.9f}, 0.9f},
    {"Northern Cardinal", 1, {0.82f, 0.08f, 0.08f}, {0.54f, 0.04f, 0.05f}, {0.12f, 0.08f, 0.06f}, 0.84f},
    {"Mourning Dove", 1, {0.62f, 0.56f, 0.5f}, {0.42f, 0.38f, 0.38f}, {0.22f, 0.2f, 0.22f}, 0.94f},
    {"Black-capped Chickadee", 1, {0.9f, 0.88f, 0.8f}, {0.4f, 0.4f, 0.38f}, {0.08f, 0.08f, 0.08f}, 0.72f},
    {"Toco Toucan", 2, {0.08f, 0.08f, 0.07f}, {0.12f, 0.12f, 0.1f}, {1.0f, 0.48f, 0.04f}, 1.08f},
    {"Scarlet Macaw", 2, {0.9f, 0.08f, 0.05f}, {0.12f, 0.32f, 0.78f}, {0.96f, 0.76f, 0.06f}, 1.16f},
    {"Resplendent Quetzal", 2, {0.04f, 0.62f, 0.38f}, {0.02f, 0.34f, 0.24f}, {0.94f, 0.16f, 0.18f}, 0.98f},
    {"Sun Conure", 2, {0.98f, 0.62f, 0.04f}, {0.94f, 0.18f, 0.05f}, {0.98f, 0.88f, 0.1f}, 0.82f},
    {"Harpy Eagle", 2, {0.46f, 0.45f, 0.43f}, {0.22f, 0.22f, 0.21f}, {0.9f, 0.88f, 0.82f}, 1.28f},
    {"Greater Roadrunner", 3, {0.54f, 0.44f, 0.32f}, {0.34f, 0.29f, 0.24f}, {0.16f, 0.38f, 0.6f}, 1.04f},
    {"Cactus Wren", 3, {0.64f, 0.48f, 0.3f}, {0.43f, 0.34f, 0.27f}, {0.92f, 0.84f, 0.64f}, 0.8f},
    {"Burrowing Owl", 3, {0.66f, 0.5f, 0.3f}, {0.43f, 0.32f, 0.23f}, {0.96f, 0.9f, 0.28f}, 0.88f},
    {"Namaqua Sandgrouse", 3, {0.72f, 0.6f, 0.42f}, {0.48f, 0.38f, 0.27f}, {0.2f, 0.17f, 0.15f}, 0.92f},
    {"Desert Lark", 3, {0.7f, 0.56f, 0.36f}, {0.54f, 0.42f, 0.28f}, {0.9f, 0.76f, 0.52f}, 0.78f},
    {"Great Blue Heron", 4, {0.46f, 0.56f, 0.64f}, {0.3f, 0.38f, 0.46f}, {0.88f, 0.7f, 0.22f}, 1.3f},
    {"Mallard", 4, {0.42f, 0.31f, 0.2f}, {0.3f, 0.24f, 0.19f}, {0.04f, 0.48f, 0.3f}, 1.02f},
    {"Belted Kingfisher", 4, {0.26f, 0.44f, 0.6f}, {0.18f, 0.32f, 0.48f}, {0.94f, 0.9f, 0.82f}, 0.86f},
    {"Snowy Egret", 4, {0.94f, 0.94f, 0.9f}, {0.82f, 0.84f, 0.82f}, {0.96f, 0.76f, 0.16f}, 1.12f},
    {"Red-winged Blackbird", 4, {0.08f, 0.08f, 0.07f}, {0.12f, 0.1f, 0.09f}, {0.92f, 0.08f, 0.06f}, 0.78f},
}};

} // namespace

// The reference is to static storage and stays valid for the whole run.
const std::array<BirdSpecies, kBirdSpeciesCount>& birdSpeciesDefs() { return kBirds; }

// The wrap makes every byte a valid index: 27 gives row 2, the Arctic Tern.
const BirdSpecies& birdSpecies(uint8_t index) { return kBirds[index % kBirdSpeciesCount]; }

uint8_t birdSpeciesForClimate(Climate climate, uint32_t roll)
{
    uint32_t c = static_cast<uint32_t>(climate);
    // Out-of-range climates must be replaced before the multiplication, or the result would point
    // past the last block.
    if (c > static_cast<uint32_t>(Climate::Wetland))
        c = static_cast<uint32_t>(Climate::Temperate);
    // Climate 2 with roll 13 gives 2 x 5 + 3 = 13, the Sun Conure. The largest result is 4 x 5 + 4
    // = 24, the last row.
    return static_cast<uint8_t>(c * 5 + roll % 5);
}

} // namespace tevak2
