#pragma once

// Plant growth of the loaded world around the players. Declared with no effect
// until world dynamics land: nothing grows, pops or spawns.

#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "world/ChunkPos.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace tevak2 {

class World;
enum class Biome : uint8_t;

namespace Flora {

// Low plants a forager searches. Declared with no effect until the plant
// groups land: nothing counts as ground cover.
bool isGroundCover(BlockId block);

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

// What one tick asks of the world; main applies pops, state changes and growth.
struct TickOutput {
    struct Pop {
        glm::ivec3 pos{0};
        ItemId item = ITEM_NONE;
    };
    struct StateChange {
        glm::ivec3 pos{0};
        uint8_t state = 0;
    };
    struct Growth {
        glm::ivec3 pos{0};
        BlockId sapling = BlockId::Air;
    };
    struct Spawn {
        glm::vec3 pos{0.0f};
        ItemId item = ITEM_NONE;
        int32_t count = 0;
    };
    std::vector<Edit> edits;
    std::vector<Drop> drops;
    std::vector<Pop> pops;
    std::vector<StateChange> stateChanges;
    std::vector<Growth> growth;
    std::vector<Spawn> spawns;

    void clear()
    {
        edits.clear();
        drops.clear();
        pops.clear();
        stateChanges.clear();
        growth.clear();
        spawns.clear();
    }
};

// The plants above a changed cell that lost their support, as edits to air
// with their drops. Declared with no effect until the plant rules land.
void popUnsupported(const World&, const glm::ivec3&, uint32_t, TickOutput&);

// Bone meal on a cell: a crop or sapling steps on, a flower spreads, turf grows
// cover; the changes go to out. Whether it did anything. Declared with no
// effect until the plant rules land: nothing grows.
bool applyBoneMeal(const World&, const glm::ivec3&, const std::function<Biome(int, int)>&, uint32_t,
                   TickOutput&);

} // namespace Flora

class FloraSystem {
public:
    uint32_t randomState = 1;
    float growthBudget = 8.0f;

    void tick(World& world, const std::vector<ChunkPos>& chunks, int radius, float dt,
              const std::function<Biome(int, int)>& biomeAt, Flora::TickOutput& out);
};

} // namespace tevak2
