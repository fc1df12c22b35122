#pragma once

// Fire spread and burn-out of one dimension. A fire cell's state byte holds its
// age (bits 0-3) and the persistent flag (bit 7).

#include "block/BlockId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_set>
#include <vector>

namespace tevak2 {

class Chunk;
class World;

// Main thread only.
class FireSystem {
public:
    static constexpr int kUpdateBudget = 128;
    static constexpr uint8_t kPersistent = 0x80;

    struct Key {
        int32_t x = 0;
        int32_t y = 0;
        int32_t z = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Update {
        glm::ivec3 pos{0};
        double due = 0.0; // world seconds
        Key key;
    };
    struct EarlierDue {
        bool operator()(const Update& a, const Update& b) const { return a.due > b.due; }
    };

    FireSystem(World& world, uint32_t seed);
    FireSystem(const FireSystem&) = delete;
    FireSystem& operator=(const FireSystem&) = delete;

    // Every block and fire age the system writes, and every fire update (crackle:
    // this update may sound); empty unless installed.
    std::function<void(const glm::ivec3& cell, BlockId block, uint8_t state)> onBlockChanged;
    std::function<void(const glm::ivec3& cell, bool crackle)> onFlicker;

    // The entry points taking a wall time add the world clock's offset.
    void schedule(const glm::ivec3& cell, double wallTime);
    void scheduleAt(const glm::ivec3& cell, double worldTime);
    void scheduleAround(const glm::ivec3& cell, double wallTime);
    void enqueue(const glm::ivec3& cell, double worldTime);
    void seedChunk(Chunk& chunk, double wallTime);
    void setFireBlock(const glm::ivec3& cell, BlockId id, uint8_t state, double worldTime);
    // 1 when the cell held fire and was processed.
    int handle(const glm::ivec3& cell, double worldTime, bool raining);
    // The updates taken off the queue (at most kUpdateBudget).
    int tick(double wallTime, bool raining);
    // True when the gust lit a cell downwind.
    bool windGust(const glm::ivec3& cell, const glm::ivec3& dir, double wallTime);
    size_t pending() const { return pendingKeys_.size(); }
    uint32_t hash(const glm::ivec3& cell, uint32_t age, uint32_t salt) const;

private:
    bool loaded(const glm::ivec3& cell) const;

    World& world_;
    uint32_t seed_;
    std::priority_queue<Update, std::vector<Update>, EarlierDue> queue_;
    std::unordered_set<Key, KeyHash> pendingKeys_;
};

// Whether flint and steel may put fire into the cell: the item, a game mode
// that may build (allowed), a loaded cell within reach of the eye, and a block
// there that fire may replace (never a liquid).
bool validFireIgnition(const World& world, const glm::ivec3& cell, const glm::vec3& eye, uint16_t item,
                       bool allowed, float reach = 6.0f);

} // namespace tevak2
