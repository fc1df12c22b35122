#pragma once

// The operations through which every block change of the local player and of
// the game's interactions reaches the rest of the world: replication to the
// other players, relighting, remeshing, chisel strokes, the tutorial gate, item
// drops at a block and the use of one held item. They own nothing and act on the
// main loop's objects, reached through the accessors.

#include "block/ItemRegistry.h"
#include "world/ChunkPos.h"
#include "world/Chisel.h"
#include "world/dynamics/ChiselCarving.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace tevak2 {

class Dimension;
class Inventory;
struct Player;
enum class GameMode : int32_t;

namespace net {
class Host;
class Client;
} // namespace net

struct WorldEdits {
    // The dimension the local player is in; null while none is loaded.
    std::function<Dimension*()> currentDimension;
    std::function<DimId()> currentDim;
    // Present while this game hosts, or has joined a host (never both).
    std::function<net::Host*()> host;
    std::function<net::Client*()> client;
    // The elemental dungeon run the local player is in; 0 none.
    std::function<uint32_t()> dungeonGroup;
    Player* player = nullptr;
    Inventory* inventory = nullptr;

    // Makes one change, already made locally, known to the other players. A
    // guest's request names the selected hotbar item, or the item that made the
    // change when the caller knows it (the stack may be spent by then).
    void recordBlockEdit(DimId dim, const glm::ivec3& cell, BlockId block, uint8_t state, uint32_t group) const;
    void recordBlockEdit(DimId dim, const glm::ivec3& cell, BlockId block, uint8_t state, uint32_t group,
                         ItemId madeWith) const;
    void queueRelightAt(const glm::ivec3& cell) const;
    // The controller's remesh request.
    void remeshChunk(ChunkPos chunk) const;
    Chisel::StrokeResult applyChiselStroke(Dimension& dimension, DimId dim, const Chisel::Target& target,
                                           BlockId material, bool allowNewMaterial) const;
    // Opens or closes a school door of the active dimension, recording both halves.
    bool setSchoolDoorOpen(const glm::ivec3& cell, bool open) const;
    // One cell of the tutorial gate goes.
    void clearGateCell(const glm::ivec3& cell) const;
    void dropItemAtBlock(const glm::ivec3& cell, ItemId item) const;

    bool hosting() const { return host && host(); }
    bool joined() const { return client && client(); }
};

// Takes one item from the selected hotbar stack, except in Creative.
void consumeHeldItem(GameMode mode, Inventory& inventory);

} // namespace tevak2
