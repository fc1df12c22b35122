#pragma once

// What a vanished block leaves behind in a dimension: the contents a broken
// container spills (with the lazy loot of generated containers), the materials
// of a chiseled block, and the handler that world systems (explosions, mob
// blasts) call for each block they destroy. The items a block yields for a
// tool are its drop rule beside the block table. Main thread.

#include "block/BlockDropRules.h"
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "world/DimId.h"
#include "world/dynamics/Flora.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace tevak2 {

class Dimension;

// The mushroom a foraged block yields in the dimension it was broken in (the
// Inferno's ash and quartz, the overworld's ground cover in its woods and
// swamps); ITEM_NONE for none.
ItemId forageDrop(const Dimension& d, const glm::ivec3& pos, BlockId block);

// Takes the broken chisel volume out of the world; with drop, one item of each
// material falls at the block's centre.
void dropChiselMaterials(Dimension& d, const glm::ivec3& pos, bool drop);

// The loot hash of a generated container: z*83492791 ^ seed ^ x*73856093 ^ y*19349663.
uint32_t containerLootHash(const glm::ivec3& pos, uint32_t seed);

// Gives a generated chest its loot the first time; a position without a loot kind
// gets an empty entry so that it is never rolled again.
void fillNaturalLoot(Dimension& d, const glm::ivec3& pos, uint32_t worldSeed);
// The same for a school locker; without a state the block must be a locker.
void fillZodazedLocker(Dimension& d, const glm::ivec3& pos, std::optional<uint8_t> state);

// Empties a broken container block's stores; with spill its contents (natural
// loot first) fall at the block's centre.
void spillContainer(Dimension& d, const glm::ivec3& pos, BlockId block, uint8_t state, bool spill,
                    uint32_t worldSeed);

// What breakBlockBySystem needs of the session.
struct SystemBreakContext {
    bool isClient = false; // the host decides and sends the result
    uint32_t worldSeed = 0;
    std::mt19937* rng = nullptr; // the main loop's drop stream
};

// A block destroyed by a world system: chisel materials, container contents,
// with drop the block's own items (as an iron pickaxe would), a grave's items.
void breakBlockBySystem(Dimension& d, const glm::ivec3& pos, BlockId block, uint8_t state, bool drop,
                        const SystemBreakContext& ctx);

// Edits of the main loop

// Records an edit for the clients when the game hosts; empty otherwise.
using HostEditRecorder = std::function<void(DimId, const glm::ivec3&, BlockId, uint8_t)>;

// One use of an elemental tool at a block: the planned changes written (lit,
// remeshed first, recorded for the clients), the planned items dropped. False
// when the tool plans nothing there.
bool applyElementalGearUse(Dimension& d, DimId dim, const glm::ivec3& pos, ItemId item,
                           const HostEditRecorder& record = {});

// The vacuum's carving around a cell: every non-air cell of the ball within
// 0 <= y < 256 becomes air; the touched chunks relight and remesh once each.
// The number of cells carved.
int carveVacuum(Dimension& d, DimId dim, const glm::ivec3& pos, double now, const HostEditRecorder& record = {});
int carveVacuumCells(Dimension& d, DimId dim, const std::vector<glm::ivec3>& cells, double now,
                     const HostEditRecorder& record = {});

// A plant tick's planned edits on the world: each applied while its cell still
// holds the expected block, costing 1 of the budget when budgeted (none left
// below 1); cells turned to air get their drops. Both lists are emptied.
struct FloraApply {
    Dimension& dim;
    std::function<void(const glm::ivec3&, BlockId)> recordEdit; // the session's edit record
    float* budget = nullptr;                                  // the main loop's; budgeted only
};
void applyFloraOutput(FloraApply& to, Flora::TickOutput& output, bool budgeted);

// The container the container screen shows.
struct OpenContainer {
    glm::ivec3 pos{0};
    bool open = false;
    std::array<ItemStack, 27> slots{};
    bool locallyOwned = true; // false on a client: the host owns the contents
    bool remote = false;      // the screen waits for the host's contents
    double openedAt = 0.0;
};
// Opens the container at a cell of the dimension (an empty one is created).
void openContainer(OpenContainer& open, Dimension& d, const glm::ivec3& pos, double now, bool isClient);

} // namespace tevak2
