#pragma once

// The rules of the living ground cover: turf and its soil, rooted plants and
// what carries them, the biomes' flower and ground-cover picks, plant drops,
// popping plants that lost their support, settling generated chunks and bone
// meal. Nothing here writes the world: changes go to a TickOutput the game applies.

#include "block/BlockId.h"
#include "block/ItemIds.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tevak2 {

class Chunk;
class World;
enum class Biome : uint8_t;

class Flora {
public:
    // A planned block change: applied only while the cell still holds expect.
    struct Edit {
        glm::ivec3 pos{0};
        BlockId expect = BlockId::Air;
        BlockId block = BlockId::Air;
    };
    // Items for the centre of a cell that an edit turned into air.
    struct Drop {
        glm::ivec3 pos{0};
        ItemId id = ITEM_NONE;
        int32_t count = 0;
    };

    // What the plant rules ask of the world; the game applies and clears it.
    struct TickOutput {
        std::vector<Edit> edits;
        std::vector<Drop> drops;
        std::vector<std::pair<glm::ivec3, uint8_t>> cropGrown;      // the growth stage to set
        std::vector<std::pair<glm::ivec3, BlockId>> readyTrees;     // ripe saplings
        std::vector<std::pair<glm::ivec3, ItemId>> brokenSaplings;  // back to their seed item

        bool empty() const
        {
            return edits.empty() && drops.empty() && cropGrown.empty() && readyTrees.empty() && brokenSaplings.empty();
        }
        void clear()
        {
            edits.clear();
            drops.clear();
            cropGrown.clear();
            readyTrees.clear();
            brokenSaplings.clear();
        }
    };

    using BiomeAt = std::function<Biome(int, int)>;

    static bool isTurf(BlockId block);
    // The soil a turf block decays to; air for anything else.
    static BlockId soilOf(BlockId block);
    static bool isFlower(BlockId block);
    static bool isGroundCover(BlockId block);
    // The crops and saplings that grow by stages (their state).
    static bool isCropOrSapling(BlockId block);
    static bool isRootedPlant(BlockId block);
    // Lily pads float on water; other plants need a solid, non-liquid block that is
    // not itself a plant shape.
    static bool canStandOn(BlockId plant, BlockId ground);

    // The biome's flower chosen by roll mod 100 against the cumulative weights.
    static BlockId pickFlower(Biome biome, uint32_t roll);
    // The same table chosen by a patch value in 0..1, so neighbours share a flower.
    static BlockId patchFlower(Biome biome, float t);
    // The biome's grass, fern or dead bush chosen by roll mod 100.
    static BlockId pickGroundCover(Biome biome, uint32_t roll);

    // What a broken plant drops, as (item, count); loose ground cover drops nothing.
    static std::vector<std::pair<ItemId, int32_t>> looseDrops(BlockId plant, uint32_t hash);
    // The hash every flora decision tied to a cell uses.
    static uint32_t spatialHash(int x, int y, int z, uint32_t seed);

    // The plants stacked above a changed cell that lost their support, as edits to
    // air with their drops.
    static void popUnsupported(const World& world, const glm::ivec3& cell, uint32_t seed, TickOutput& out);

    // Turf buried under an opaque or liquid block turns to its soil; run once on a
    // freshly generated chunk after its heightmap is known.
    static void settleGenerated(Chunk& chunk);

    // Bone meal on a cell: a crop or sapling steps on, a flower spreads, turf grows
    // cover. Whether it did anything.
    static bool applyBoneMeal(const World& world, const glm::ivec3& cell, const BiomeAt& biomeAt, uint32_t seed,
                              TickOutput& out);
};

} // namespace tevak2
