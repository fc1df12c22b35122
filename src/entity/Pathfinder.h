#pragma once

// Walking routes for mobs over the block grid of one world: an A* search over
// the cells a walker can stand in, sized and limited by the walker's profile,
// with a hard budget of expanded nodes per search. Scratch state and counters
// are per thread; the caller holds the world's read scope for the search.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tevak2 {

class World;
namespace Physics {
struct MoveContext;
}

class Pathfinder {
public:
    struct AgentProfile {
        float width = 0.6f;      // extent along x
        float height = 1.9f;
        float depth = 0.6f;      // extent along z
        int32_t maxDrop = 3;     // the deepest step down; 0 or less forbids stepping down
        bool canJump = true;     // may step up one block
        bool fireImmune = false; // lava does not make a cell unstandable
        bool avoidWater = false; // liquid in or under a cell makes it unstandable
    };

    struct Stats {
        uint32_t queries = 0;  // searches started
        uint32_t expanded = 0; // nodes expanded, over all searches
    };

    // The feet cells from the first cell after the start to the goal, or to
    // the reachable cell nearest the goal when that is at least half a block
    // nearer than the start; empty otherwise, and for a budget of 0 or less.
    static std::vector<glm::ivec3> findPath(const World& world, const glm::ivec3& start, const glm::ivec3& goal,
                                            const AgentProfile& agent, int maxNodes);
    // The same through a collision context: cells behind its portal holes are open.
    static std::vector<glm::ivec3> findPath(const Physics::MoveContext& ctx, const glm::ivec3& start,
                                            const glm::ivec3& goal, const AgentProfile& agent, int maxNodes);
    // The same for the default walker (0.6 x 1.9 x 0.6, drops of 3).
    static std::vector<glm::ivec3> findPath(const World& world, const glm::ivec3& start, const glm::ivec3& goal,
                                            int maxNodes);

    // The calling thread's counters.
    static Stats stats();
    static void resetStats();
};

} // namespace tevak2
