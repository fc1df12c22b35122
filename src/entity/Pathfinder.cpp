#include "entity/Pathfinder.h"

#include "block/BlockRegistry.h"
#include "util/AABB.h"
#include "collision/Physics.h"
#include "world/World.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <array>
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

constexpr glm::ivec2 kNeighbours[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

constexpr uint8_t kFromStart = 9;

// Everything one search knows about a cell: its standability and what a body
// standing there reaches, and once reached its best cost and the move that
// reached it. Sixteen bytes, four to a cache line.
struct CellInfo {
    uint64_t key = 0;
    float cost = 0.0f;
    uint8_t gen = 0;    // the slot is empty unless this is the table's generation
    uint8_t flags = 0;  // bits 0-1 standability, 2-3 column, 4-7 the move that reached it
    int16_t fromDy = 0; // the height that move climbed

    uint8_t memo() const { return flags & 3; }
    void setMemo(uint8_t m) { flags = static_cast<uint8_t>((flags & ~3) | m); }
    // What a body standing here reaches: 1 no solid block, 2 some, 0 unknown.
    uint8_t column() const { return (flags >> 2) & 3; }
    void setColumn(uint8_t c) { flags = static_cast<uint8_t>((flags & ~12) | (c << 2)); }
    // 1 + the neighbour index of the reaching move, kFromStart for the start, 0 not reached.
    uint8_t from() const { return flags >> 4; }
    void setFrom(uint8_t f) { flags = static_cast<uint8_t>((flags & 15) | (f << 4)); }
    bool reached() const { return from() != 0; }
};
static_assert(sizeof(CellInfo) == 16);

// Open addressing with linear probing over a hash that keeps neighbouring
// cells in neighbouring slots. Clearing bumps the generation, so a search
// empties the table in constant time and keeps its capacity.
class CellTable {
public:
    void clear()
    {
        if (slots_.empty())
            slots_.resize(1u << 13);
        used_ = 0;
        gen_ = static_cast<uint8_t>(gen_ + 1);
        if (gen_ == 0) {
            std::fill(slots_.begin(), slots_.end(), CellInfo{});
            gen_ = 1;
        }
    }

    // The cell's record, created empty when absent. Valid until the next insert.
    CellInfo& insert(const glm::ivec3& cell)
    {
        if ((used_ + 1) * 2 > slots_.size())
            grow();
        const uint64_t key = cellKey(cell);
        CellInfo& s = probe(key);
        if (s.gen != gen_) {
            s = CellInfo{};
            s.key = key;
            s.gen = gen_;
            ++used_;
        }
        return s;
    }

    const CellInfo* find(uint64_t key) const
    {
        const size_t mask = slots_.size() - 1;
        for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
            const CellInfo& s = slots_[i];
            if (s.gen != gen_)
                return nullptr;
            if (s.key == key)
                return &s;
        }
    }

private:
    // The low bits of x, z and y place a cell within its 4 x 4 x 2 block of
    // cells, whose 32 slots lie together; a mix of the block's position
    // scatters the blocks over the table.
    static size_t hashOf(uint64_t key)
    {
        const uint64_t local = (key & 3u) | (((key >> 26) & 3u) << 2) | (((key >> 52) & 1u) << 4);
        uint64_t block = ((key >> 2) & 0xFFFFFFu) | (((key >> 28) & 0xFFFFFFu) << 24) | ((key >> 53) << 48);
        block ^= block >> 33;
        block *= 0xFF51AFD7ED558CCDull;
        block ^= block >> 33;
        return static_cast<size_t>((block << 5) | local);
    }

    CellInfo& probe(uint64_t key)
    {
        const size_t mask = slots_.size() - 1;
        for (size_t i = hashOf(key) & mask;; i = (i + 1) & mask) {
            CellInfo& s = slots_[i];
            if (s.gen != gen_ || s.key == key)
                return s;
        }
    }

    void grow()
    {
        std::vector<CellInfo> old;
        old.swap(slots_);
        slots_.assign(old.size() * 2, CellInfo{});
        const uint8_t gen = gen_;
        gen_ = 1;
        for (const CellInfo& s : old) {
            if (s.gen != gen)
                continue;
            CellInfo& d = probe(s.key);
            d = s;
            d.gen = gen_;
        }
    }

    std::vector<CellInfo> slots_;
    size_t used_ = 0;
    uint8_t gen_ = 0;
};

struct OpenNode {
    float f;
    glm::ivec3 cell;
};

// What one search has read of the blocks, direct-mapped in 32 KiB: most
// sweeps cross only air, and this answers them without the collision scan.
// A slot packs the cell (22 bits of x and z, 8 of y, which stays within
// 0..255 here), the search generation and three facts into one word; cells 4
// million blocks apart may share a tag, far beyond any search's reach.
class BlockFacts {
public:
    static constexpr uint64_t kSolid = 1;
    static constexpr uint64_t kLiquid = 2;
    static constexpr uint64_t kLava = 4;

    void clear()
    {
        gen_ = (gen_ + 1) & 0xFFu;
        if (gen_ == 0) {
            slots_.fill(0);
            gen_ = 1;
        }
    }

    uint64_t at(const World& world, int x, int y, int z)
    {
        const uint64_t tag = (static_cast<uint64_t>(static_cast<uint32_t>(x) & 0x3FFFFFu)) |
                             (static_cast<uint64_t>(static_cast<uint32_t>(z) & 0x3FFFFFu) << 22) |
                             (static_cast<uint64_t>(static_cast<uint32_t>(y) & 0xFFu) << 44) |
                             (static_cast<uint64_t>(gen_) << 52);
        const uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^
                           (static_cast<uint32_t>(z) * 83492791u);
        uint64_t& s = slots_[(h ^ (h >> 13)) & (kSize - 1)];
        if ((s >> 3) != tag) {
            const BlockId id = world.getBlock(x, y, z);
            const BlockDef& def = BlockRegistry::get(id);
            s = (tag << 3) | (def.solid ? kSolid : 0) | (def.liquid ? kLiquid : 0) | (id == BlockId::Lava ? kLava : 0);
        }
        return s & 7;
    }

private:
    static constexpr size_t kSize = 1 << 12;
    std::array<uint64_t, kSize> slots_{};
    uint32_t gen_ = 0;
};

struct Scratch {
    CellTable cells;
    BlockFacts facts;
    std::vector<OpenNode> open;
    Pathfinder::Stats stats;
};

thread_local Scratch t_scratch;

constexpr int kStartDy[5] = {0, 1, -1, 2, -2};
constexpr int kGoalDy[9] = {0, 1, -1, 2, -2, 3, -3, 4, -4};

class Search {
public:
    Search(const Physics::MoveContext& ctx, const Pathfinder::AgentProfile& agent, Scratch& scratch)
        : ctx_(ctx), world_(ctx.world), holes_(ctx.holes != nullptr && ctx.holeCount > 0), agent_(agent), cells_(scratch.cells), facts_(scratch.facts),
          narrow_(agent.width <= 1.0f && agent.depth <= 1.0f)
    {
    }

    bool standable(const glm::ivec3& c)
    {
        if (c.y <= 0 || static_cast<float>(c.y) + agent_.height >= 256.0f)
            return false;
        CellInfo& info = cells_.insert(c);
        if (info.memo() == 0)
            info.setMemo(computeStandable(c) ? kStandable : kBlocked);
        return info.memo() == kStandable;
    }

    // Whether the cells a body standing at c reaches hold no solid block.
    bool columnClear(const glm::ivec3& c)
    {
        CellInfo& info = cells_.insert(c);
        if (info.column() == 0) {
            const int top = std::min(floorCell(static_cast<float>(c.y) + 0.02f + agent_.height), 255);
            uint8_t column = 1;
            for (int y = c.y; y <= top && column == 1; ++y) {
                if (solidAt(c.x, y, c.z))
                    column = 2;
            }
            info.setColumn(column);
        }
        return info.column() == 1;
    }

    // columnClear of the cell being expanded, asked once per neighbour: kept
    // beside the search rather than probed from the table each time.
    bool fromColumnClear(const glm::ivec3& c)
    {
        if (!fromKnown_ || c != fromCell_) {
            fromCell_ = c;
            fromClear_ = columnClear(c);
            fromKnown_ = true;
        }
        return fromClear_;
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
        if (agent_.canJump && standable({nx, c.y + 1, nz})) {
            ny = c.y + 1;
            return true;
        }
        for (int d = 1; d <= agent_.maxDrop; ++d) {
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
        // A body at most a block wide sweeps a level move within the columns of
        // its two ends (and the two corner columns of a diagonal).
        if (ny == c.y && narrow_ && fromColumnClear(c) && columnClear({nx, ny, nz}) &&
            (nx == c.x || nz == c.z || (columnClear({nx, ny, c.z}) && columnClear({c.x, ny, nz}))))
            return true;
        // Every box below lies in this region; with no solid block in it they all pass.
        AABB region = bodyBox(cx, std::min(ny, c.y) + 0.02f, cz);
        region.max.y = along + agent_.height;
        const AABB arrival = bodyBox(tx, 0.0f, tz);
        region.min.x = std::min(region.min.x, arrival.min.x);
        region.max.x = std::max(region.max.x, arrival.max.x);
        region.min.z = std::min(region.min.z, arrival.min.z);
        region.max.z = std::max(region.max.z, arrival.max.z);
        if (!anySolid(region))
            return true;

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

    float hazard(const glm::ivec3& c)
    {
        const uint64_t at = facts_.at(world_, c.x, c.y, c.z);
        const uint64_t above = facts_.at(world_, c.x, c.y + 1, c.z);
        if (((at | above | facts_.at(world_, c.x, c.y - 1, c.z)) & BlockFacts::kLava) != 0)
            return 12.0f;
        if (((at | above) & BlockFacts::kLiquid) != 0)
            return 2.5f;
        return 0.0f;
    }

private:
    AABB bodyBox(float cx, float baseY, float cz) const
    {
        const float hw = agent_.width * 0.5f;
        const float hd = agent_.depth * 0.5f;
        return {{cx - hw, baseY, cz - hd}, {cx + hw, baseY + agent_.height, cz + hd}};
    }

    // A cell behind an open portal is open whatever block fills it.
    bool solidAt(int x, int y, int z)
    {
        return (facts_.at(world_, x, y, z) & BlockFacts::kSolid) != 0 &&
               !(holes_ && Physics::cellInPortalHole(ctx_, x, y, z));
    }
    bool lavaAt(int x, int y, int z) { return (facts_.at(world_, x, y, z) & BlockFacts::kLava) != 0; }
    bool isLiquid(int x, int y, int z) { return (facts_.at(world_, x, y, z) & BlockFacts::kLiquid) != 0; }

    // Whether any cell the box reaches holds a solid block (a superset of the
    // cells the collision test reads).
    bool anySolid(const AABB& box)
    {
        const int x0 = floorCell(box.min.x);
        const int x1 = floorCell(box.max.x);
        const int y0 = std::max(floorCell(box.min.y), 0);
        const int y1 = std::min(floorCell(box.max.y), 255);
        const int z0 = floorCell(box.min.z);
        const int z1 = floorCell(box.max.z);
        for (int y = y0; y <= y1; ++y) {
            for (int z = z0; z <= z1; ++z) {
                for (int x = x0; x <= x1; ++x) {
                    if (solidAt(x, y, z))
                        return true;
                }
            }
        }
        return false;
    }

    // Exact: a box over cells without solid blocks touches nothing; any other
    // box goes to the full collision test.
    bool collides(const AABB& box) { return anySolid(box) && Physics::boxCollides(ctx_, box); }

    bool collides(float cx, float baseY, float cz) { return collides(bodyBox(cx, baseY, cz)); }

    static int floorCell(float v) { return static_cast<int>(std::floor(v)); }


    bool computeStandable(const glm::ivec3& c)
    {
        const float cx = c.x + 0.5f;
        const float cz = c.z + 0.5f;
        if (collides(cx, c.y + 0.02f, cz))
            return false;
        if (!agent_.fireImmune && (lavaAt(c.x, c.y, c.z) || lavaAt(c.x, c.y - 1, c.z)))
            return false;
        if (agent_.avoidWater && (isLiquid(c.x, c.y, c.z) || isLiquid(c.x, c.y - 1, c.z)))
            return false;
        AABB support = bodyBox(cx, c.y - 0.06f, cz);
        support.max.y = c.y + 0.021f;
        return collides(support);
    }

    const Physics::MoveContext& ctx_;
    const World& world_;
    bool holes_;
    const Pathfinder::AgentProfile& agent_;
    CellTable& cells_;
    BlockFacts& facts_;
    bool narrow_;
    glm::ivec3 fromCell_{0};
    bool fromKnown_ = false;
    bool fromClear_ = false;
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
    glm::ivec3 c = end;
    // A chain never holds more links than the table holds cells; the cap only guards.
    for (size_t guard = 0; c != start && guard < (1u << 24); ++guard) {
        const CellInfo* info = cells.find(cellKey(c));
        if (info == nullptr || info->from() == 0 || info->from() == kFromStart)
            break;
        route.push_back(c);
        const glm::ivec2 step = kNeighbours[info->from() - 1];
        c = glm::ivec3(c.x - step.x, c.y - info->fromDy, c.z - step.y);
    }
    std::reverse(route.begin(), route.end());
    return route;
}

} // namespace

std::vector<glm::ivec3> Pathfinder::findPath(const World& world, const glm::ivec3& startCell,
                                             const glm::ivec3& goalCell, const AgentProfile& agent, int maxNodes)
{
    return findPath(Physics::MoveContext(world), startCell, goalCell, agent, maxNodes);
}

std::vector<glm::ivec3> Pathfinder::findPath(const Physics::MoveContext& ctx, const glm::ivec3& startCell,
                                             const glm::ivec3& goalCell, const AgentProfile& agent, int maxNodes)
{
    Scratch& scratch = t_scratch;
    scratch.stats.queries += 1;
    scratch.cells.clear();
    scratch.facts.clear();
    scratch.open.clear();
    Search search(ctx, agent, scratch);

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
        s.cost = 0.0f;
        s.setFrom(kFromStart);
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
            if (info.reached() && info.cost <= cost)
                continue;
            info.cost = cost;
            info.setFrom(static_cast<uint8_t>(n + 1));
            info.fromDy = static_cast<int16_t>(ny - node.cell.y);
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
