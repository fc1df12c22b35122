#include "entity/Pathfinder.h"

#include "block/BlockRegistry.h"
#include "util/AABB.h"
#include "util/physics/Physics.h"
#include "world/World.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

// Bits 0-25 x, 26-51 z, 52-63 y.
uint64_t cellKey(const glm::ivec3& c)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) & 0x3FFFFFFu) |
           ((static_cast<uint64_t>(static_cast<uint32_t>(c.z)) & 0x3FFFFFFu) << 26) |
           (static_cast<uint64_t>(static_cast<uint32_t>(c.y)) << 52);
}

constexpr uint8_t kStandable = 1;
constexpr uint8_t kBlocked = 2;

// Everything one search knows about a cell: its standability memo and, once
// reached, its best cost and predecessor.
struct CellInfo {
    uint64_t key = 0;
    uint32_t gen = 0; // the slot is empty unless this is the table's generation
    uint8_t memo = 0;
    bool reached = false;
    float cost = 0.0f;
    uint64_t from = 0;
    glm::ivec3 cell{0};
};

// Open addressing with linear probing. Clearing bumps the generation, so a
// search empties the table in constant time and keeps its capacity.
class CellTable {
public:
    void clear()
    {
        if (m_slots.empty())
            m_slots.resize(1u << 14);
        m_used = 0;
        if (++m_gen == 0) {
            std::fill(m_slots.begin(), m_slots.end(), CellInfo{});
            m_gen = 1;
        }
    }

    // The cell's record, created empty when absent. Valid until the next insert.
    CellInfo& insert(const glm::ivec3& cell)
    {
        if ((m_used + 1) * 2 > m_slots.size())
            grow();
        const uint64_t key = cellKey(cell);
        CellInfo& s = probe(key);
        if (s.gen != m_gen) {
            s = CellInfo{key, m_gen, 0, false, 0.0f, 0, cell};
            ++m_used;
        }
        return s;
    }

    const CellInfo* find(uint64_t key) const
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
            const CellInfo& s = m_slots[i];
            if (s.gen != m_gen)
                return nullptr;
            if (s.key == key)
                return &s;
        }
    }

private:
    static size_t hashOf(uint64_t key)
    {
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDull;
        key ^= key >> 33;
        return static_cast<size_t>(key);
    }

    CellInfo& probe(uint64_t key)
    {
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
            CellInfo& s = m_slots[i];
            if (s.gen != m_gen || s.key == key)
                return s;
        }
    }

    void grow()
    {
        std::vector<CellInfo> old;
        old.swap(m_slots);
        m_slots.assign(old.size() * 2, CellInfo{});
        const uint32_t gen = m_gen;
        m_gen = 1;
        for (const CellInfo& s : old) {
            if (s.gen != gen)
                continue;
            CellInfo& d = probe(s.key);
            d = s;
            d.gen = m_gen;
        }
    }

    std::vector<CellInfo> m_slots;
    size_t m_used = 0;
    uint32_t m_gen = 0;
};

struct OpenNode {
    float f;
    glm::ivec3 cell;
};

struct Scratch {
    CellTable cells;
    std::vector<OpenNode> open;
    Pathfinder::Stats stats;
};

thread_local Scratch t_scratch;

constexpr glm::ivec2 kNeighbours[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kStartDy[5] = {0, 1, -1, 2, -2};
constexpr int kGoalDy[9] = {0, 1, -1, 2, -2, 3, -3, 4, -4};

class Search {
public:
    Search(const World& world, const Pathfinder::AgentProfile& agent, Scratch& scratch)
        : m_world(world), m_agent(agent), m_cells(scratch.cells)
    {
    }

    bool standable(const glm::ivec3& c)
    {
        if (c.y <= 0 || static_cast<float>(c.y) + m_agent.height >= 256.0f)
            return false;
        CellInfo& info = m_cells.insert(c);
        if (info.memo == 0)
            info.memo = computeStandable(c) ? kStandable : kBlocked;
        return info.memo == kStandable;
    }

    // The first standable cell around c in the substitute search order.
    bool substitute(glm::ivec3& c, int maxRadius, const int* dys, int dyCount)
    {
        for (int r = 0; r <= maxRadius; ++r) {
            for (int k = 0; k < dyCount; ++k) {
                for (int dz = -r; dz <= r; ++dz) {
                    for (int dx = -r; dx <= r; ++dx) {
                        if (std::max(std::abs(dx), std::abs(dz)) != r)
                            continue;
                        const glm::ivec3 t(c.x + dx, c.y + dys[k], c.z + dz);
                        if (standable(t)) {
                            c = t;
                            return true;
                        }
                    }
                }
            }
        }
        return false;
    }

    // The landing height for a move into column (nx, nz) from cell c, or false.
    bool landing(const glm::ivec3& c, int nx, int nz, int& ny)
    {
        if (standable({nx, c.y, nz})) {
            ny = c.y;
            return true;
        }
        if (m_agent.canJump && standable({nx, c.y + 1, nz})) {
            ny = c.y + 1;
            return true;
        }
        for (int d = 1; d <= m_agent.maxDrop; ++d) {
            if (standable({nx, c.y - d, nz})) {
                ny = c.y - d;
                return true;
            }
        }
        return false;
    }

    // Whether the body sweeps from c into column (nx, nz) at height ny without
    // touching a block: no cut corners, no squeezing through narrow or low gaps.
    bool sweepClear(const glm::ivec3& c, int nx, int nz, int ny)
    {
        const float cx = c.x + 0.5f;
        const float cz = c.z + 0.5f;
        const float tx = nx + 0.5f;
        const float tz = nz + 0.5f;
        const float along = static_cast<float>(std::max(ny, c.y)) + 0.02f;
        if (ny > c.y && collides(cx, along, cz))
            return false;
        for (int q = 1; q <= 4; ++q) {
            const float t = 0.25f * static_cast<float>(q);
            // A level or upward arrival is the standable box itself, known to be free.
            if (q == 4 && ny >= c.y)
                break;
            if (collides(cx + (tx - cx) * t, along, cz + (tz - cz) * t))
                return false;
        }
        if (ny < c.y) {
            const int steps = (c.y - ny) * 4;
            // The last step is the standable box, known to be free.
            for (int k = 1; k < steps; ++k) {
                if (collides(tx, c.y + 0.02f - 0.25f * static_cast<float>(k), tz))
                    return false;
            }
        }
        return true;
    }

    float hazard(const glm::ivec3& c) const
    {
        const BlockId at = m_world.getBlock(c.x, c.y, c.z);
        const BlockId above = m_world.getBlock(c.x, c.y + 1, c.z);
        if (at == BlockId::Lava || above == BlockId::Lava || m_world.getBlock(c.x, c.y - 1, c.z) == BlockId::Lava)
            return 12.0f;
        if (BlockRegistry::get(at).liquid || BlockRegistry::get(above).liquid)
            return 2.5f;
        return 0.0f;
    }

private:
    AABB bodyBox(float cx, float baseY, float cz) const
    {
        const float hw = m_agent.width * 0.5f;
        const float hd = m_agent.depth * 0.5f;
        return {{cx - hw, baseY, cz - hd}, {cx + hw, baseY + m_agent.height, cz + hd}};
    }

    bool collides(float cx, float baseY, float cz) const
    {
        return Physics::boxCollides(m_world, bodyBox(cx, baseY, cz));
    }

    bool isLiquid(int x, int y, int z) const { return BlockRegistry::get(m_world.getBlock(x, y, z)).liquid; }

    bool computeStandable(const glm::ivec3& c) const
    {
        const float cx = c.x + 0.5f;
        const float cz = c.z + 0.5f;
        if (collides(cx, c.y + 0.02f, cz))
            return false;
        if (!m_agent.fireImmune &&
            (m_world.getBlock(c.x, c.y, c.z) == BlockId::Lava || m_world.getBlock(c.x, c.y - 1, c.z) == BlockId::Lava))
            return false;
        if (m_agent.avoidWater && (isLiquid(c.x, c.y, c.z) || isLiquid(c.x, c.y - 1, c.z)))
            return false;
        AABB support = bodyBox(cx, c.y - 0.06f, cz);
        support.max.y = c.y + 0.021f;
        return Physics::boxCollides(m_world, support);
    }

    const World& m_world;
    const Pathfinder::AgentProfile& m_agent;
    CellTable& m_cells;
};

float heuristic(const glm::ivec3& c, const glm::ivec3& goal)
{
    const float dx = static_cast<float>(c.x - goal.x);
    const float dz = static_cast<float>(c.z - goal.z);
    return std::sqrt(dx * dx + dz * dz) + 0.5f * static_cast<float>(std::abs(c.y - goal.y));
}

bool heapAfter(const OpenNode& a, const OpenNode& b) { return a.f > b.f; }

std::vector<glm::ivec3> walkBack(const CellTable& cells, const glm::ivec3& start, const glm::ivec3& end)
{
    std::vector<glm::ivec3> route;
    const uint64_t startKey = cellKey(start);
    uint64_t key = cellKey(end);
    // A chain never holds more links than the table holds cells; the cap only guards.
    for (size_t guard = 0; key != startKey && guard < (1u << 24); ++guard) {
        const CellInfo* info = cells.find(key);
        if (info == nullptr || !info->reached)
            break;
        route.push_back(info->cell);
        key = info->from;
    }
    std::reverse(route.begin(), route.end());
    return route;
}

} // namespace

std::vector<glm::ivec3> Pathfinder::findPath(const World& world, const glm::ivec3& startCell,
                                             const glm::ivec3& goalCell, const AgentProfile& agent, int maxNodes)
{
    Scratch& scratch = t_scratch;
    scratch.stats.queries += 1;
    scratch.cells.clear();
    scratch.open.clear();
    Search search(world, agent, scratch);

    glm::ivec3 start = startCell;
    if (!search.substitute(start, 1, kStartDy, 5))
        return {};
    glm::ivec3 goal = goalCell;
    search.substitute(goal, 2, kGoalDy, 9);
    if (start == goal)
        return {};

    CellTable& cells = scratch.cells;
    std::vector<OpenNode>& open = scratch.open;
    {
        CellInfo& s = cells.insert(start);
        s.reached = true;
        s.cost = 0.0f;
        s.from = cellKey(start);
    }
    const float startH = heuristic(start, goal);
    open.push_back({startH, start});
    glm::ivec3 best = start;
    float bestH = startH;
    float bestCost = 0.0f;
    bool reached = false;
    int expanded = 0;

    while (!open.empty() && expanded < maxNodes) {
        std::pop_heap(open.begin(), open.end(), heapAfter);
        const OpenNode node = open.back();
        open.pop_back();
        const float g = cells.insert(node.cell).cost;
        const float h = heuristic(node.cell, goal);
        if (g + h + 0.001f < node.f)
            continue;
        if (h < bestH - 0.001f || (std::abs(h - bestH) < 0.001f && g < bestCost)) {
            best = node.cell;
            bestH = h;
            bestCost = g;
        }
        ++expanded;
        if (node.cell == goal) {
            reached = true;
            break;
        }
        const uint64_t fromKey = cellKey(node.cell);
        for (int n = 0; n < 8; ++n) {
            const int nx = node.cell.x + kNeighbours[n].x;
            const int nz = node.cell.z + kNeighbours[n].y;
            int ny = 0;
            if (!search.landing(node.cell, nx, nz, ny) || !search.sweepClear(node.cell, nx, nz, ny))
                continue;
            const glm::ivec3 next(nx, ny, nz);
            const float step = (n < 4 ? 1.0f : 1.41421f) + 0.4f * static_cast<float>(std::abs(ny - node.cell.y)) +
                               search.hazard(next);
            const float cost = g + step;
            CellInfo& info = cells.insert(next);
            if (info.reached && info.cost <= cost)
                continue;
            info.reached = true;
            info.cost = cost;
            info.from = fromKey;
            open.push_back({cost + heuristic(next, goal), next});
            std::push_heap(open.begin(), open.end(), heapAfter);
        }
    }
    scratch.stats.expanded += static_cast<uint32_t>(expanded);

    glm::ivec3 end = goal;
    if (!reached) {
        if (best == start || bestH >= startH - 0.5f)
            return {};
        end = best;
    }
    return walkBack(cells, start, end);
}

std::vector<glm::ivec3> Pathfinder::findPath(const World& world, const glm::ivec3& start, const glm::ivec3& goal,
                                             int maxNodes)
{
    return findPath(world, start, goal, AgentProfile{}, maxNodes);
}

Pathfinder::Stats Pathfinder::stats() { return t_scratch.stats; }

void Pathfinder::resetStats() { t_scratch.stats = {}; }

} // namespace tevak2
