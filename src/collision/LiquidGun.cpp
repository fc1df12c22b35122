/*
 * Turns gel hits into coat blocks and reports what a body touches of them. gelSplatCells appends
 * candidate cells to a list, applyGelSplats writes such a list in one batch, relights and returns
 * the real changes, and gelContactAt reads the coats back from the world. A coat is stored as a
 * block id for its kind plus a face code in the low three bits of the state. For sound,
 * gelAudioStep compares the touched kind with the caller's GelAudioState, and gelBounce reads the
 * event this produced, so it has to run afterwards.
 */
#include "collision/LiquidGun.h"

#include "block/BlockRegistry.h"
#include "block/FaceSteps.h"
#include "util/Numeric.h"
#include "world/Lighting.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tevak2 {

namespace {

// A coat's direction, by the low three bits of its state.
constexpr int kGelFaces[6] = {FACE_NEG_Y, FACE_POS_Y, FACE_NEG_X, FACE_POS_X, FACE_NEG_Z, FACE_POS_Z};

glm::ivec3 gelFloorCell(const glm::vec3& p)
{
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)), static_cast<int>(std::floor(p.z))};
}

// The cell's coat kind and state; None for any other block.
GelKind gelAt(const World& world, const glm::ivec3& c, uint8_t& state)
{
    const GelKind k = gelKindOfBlock(static_cast<uint16_t>(world.getBlock(c.x, c.y, c.z)));
    state = k == GelKind::None ? 0 : static_cast<uint8_t>(world.getBlockState(c.x, c.y, c.z) & 7);
    return k;
}

// Packs x into the top 24 bits, z into the next 24 and y into the low 16. Negative values wrap
// through the unsigned casts, so keys stay distinct while x and z fit in 24 bits and y in 16.
uint64_t gelCellKey(const glm::ivec3& c)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 40) |
           (static_cast<uint64_t>(static_cast<uint32_t>(c.z) & 0xFFFFFFu) << 16) |
           (static_cast<uint64_t>(static_cast<uint32_t>(c.y)) & 0xFFFFu);
}

} // namespace

GelKind gelKindOfBlock(uint16_t block)
{
    if (block < kFirstGelBlockId || block > kFirstGelBlockId + 4)
        return GelKind::None;
    // Blocks 409 to 413 map to 0 to 4, so 412 is Adhesion.
    return static_cast<GelKind>(block - kFirstGelBlockId);
}

std::vector<glm::ivec3> gelCellsAround(const World& world, const glm::ivec3& cell)
{
    std::vector<glm::ivec3> out;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                const glm::ivec3 c = cell + glm::ivec3(dx, dy, dz);
                if (gelKindOfBlock(static_cast<uint16_t>(world.getBlock(c.x, c.y, c.z))) != GelKind::None)
                    out.push_back(c);
            }
    return out;
}

glm::ivec3 gelDir(uint8_t state)
{
    const int code = state & 7;
    return faceStep(kGelFaces[code < 6 ? code : 0]);
}

// Only the sign of the first non-zero axis in the order y, x, z counts; a zero vector gives 0, the
// floor code.
uint8_t gelStateForDir(const glm::ivec3& dir)
{
    if (dir.y < 0)
        return 0;
    if (dir.y > 0)
        return 1;
    if (dir.x < 0)
        return 2;
    if (dir.x > 0)
        return 3;
    if (dir.z < 0)
        return 4;
    return dir.z > 0 ? 5 : 0;
}

// State 3 leaves x from 0.9375 to 1 and state 0 leaves y from 0 to 0.0625; the other two axes stay
// full.
void gelCoatBox(uint8_t state, glm::vec3& lo, glm::vec3& hi)
{
    const glm::ivec3 d = gelDir(state);
    lo = glm::vec3(0.0f);
    hi = glm::vec3(1.0f);
    for (int a = 0; a < 3; ++a) {
        if (d[a] < 0)
            hi[a] = kGelThickness;
        else if (d[a] > 0)
            lo[a] = 1.0f - kGelThickness;
    }
}

bool gelCoatable(const World& world, const glm::ivec3& cell)
{
    const BlockDef& b = BlockRegistry::get(world.getBlock(cell.x, cell.y, cell.z));
    return b.solid && b.shape == BlockShape::Cube && !b.liquid;
}

bool gelCellOpen(const World& world, const glm::ivec3& cell)
{
    const BlockId id = world.getBlock(cell.x, cell.y, cell.z);
    // Coats count as open so that a new splat can replace an older one.
    if (id == BlockId::Air || gelKindOfBlock(static_cast<uint16_t>(id)) != GelKind::None)
        return true;
    const BlockDef& b = BlockRegistry::get(id);
    return b.replaceable && !b.solid && !b.liquid;
}

void gelSplatCells(const World& world, const glm::ivec3& hitCell, const glm::ivec3& normal, GelKind kind,
                   uint32_t seed, std::vector<GelSplat>& out)
{
    if (kind == GelKind::None || normal == glm::ivec3(0))
        return;
    // The two axes the struck face spans, lower axis first.
    const int first = normal.x != 0 ? 1 : 0;
    const int second = normal.z != 0 ? 1 : 2;
    const uint8_t state = gelStateForDir(-normal);
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            // The struck cell skips the draw; a neighbour passes when its hash modulo 100 is 0 to
            // 61. 5 * i + j differs for each of the nine offsets, so neighbours draw separately,
            // and the same seed gives the same pattern.
            if ((i != 0 || j != 0) &&
                lowbias32(seed + 12u + static_cast<uint32_t>(5 * i + j)) % 100u > 61u)
                continue;
            glm::ivec3 b = hitCell;
            b[first] += i;
            b[second] += j;
            if (gelCoatable(world, b) && gelCellOpen(world, b + normal))
                out.push_back({b + normal, kind, state});
        }
}

std::vector<GelSplat> applyGelSplats(World& world, const std::vector<GelSplat>& splats)
{
    std::vector<GelSplat> result;
    if (splats.empty())
        return result;
    std::vector<GelSplat> unique;
    std::unordered_map<uint64_t, size_t> slotOf;
    unique.reserve(splats.size());
    for (const GelSplat& s : splats) {
        // The slot is the index the splat gets if pushed now; a repeated cell overwrites its
        // earlier slot. Splats A, B, A2, with A2 on A's cell, become A2, B.
        const auto [it, fresh] = slotOf.emplace(gelCellKey(s.cell), unique.size());
        if (fresh)
            unique.push_back(s);
        else
            unique[it->second] = s;
    }
    std::vector<World::BlockChange> changes;
    std::unordered_map<uint64_t, BlockId> before;
    changes.reserve(unique.size());
    for (const GelSplat& s : unique) {
        const BlockId target = s.kind == GelKind::None
                                   ? BlockId::Air
                                   : static_cast<BlockId>(kFirstGelBlockId + static_cast<uint16_t>(s.kind));
        const uint8_t state = s.kind == GelKind::None ? 0 : s.state;
        const BlockId old = world.getBlock(s.cell.x, s.cell.y, s.cell.z);
        if (old == target && world.getBlockState(s.cell.x, s.cell.y, s.cell.z) == state)
            continue;
        changes.push_back({s.cell.x, s.cell.y, s.cell.z, target, state});
        // The old id has to be saved before setBlocks overwrites it, as editLight takes both old
        // and new.
        before[gelCellKey(s.cell)] = old;
    }
    if (changes.empty())
        return result;
    const World::BlockBatchResult done = world.setBlocks(changes, false);
    // Without incremental lighting the cell's chunk is queued instead; the shift rounds down, so x
    // 17 gives chunk 1 and x -1 gives chunk -1.
    const bool incremental = Lighting::incrementalEnabled();
    for (const World::BlockChange& c : done.changes) {
        const glm::ivec3 cell{c.x, c.y, c.z};
        if (incremental)
            Lighting::editLight(world, c.x, c.y, c.z, before[gelCellKey(cell)], c.id);
        else
            world.queueRelight(ChunkPos{c.x >> 4, c.z >> 4});
        result.push_back({cell, gelKindOfBlock(static_cast<uint16_t>(c.id)), c.state});
    }
    return result;
}

GelContact gelContactAt(const World& world, const glm::vec3& feet, float radius, float height)
{
    GelContact contact;
    const float o = 0.9f * radius;
    // For feet resting on a block, 0.05 higher lies in the cell that holds the floor coat, not in
    // the block below.
    const float y = feet.y + 0.05f;
    const glm::vec3 floorProbes[5] = {{feet.x, y, feet.z},
                                      {feet.x - o, y, feet.z - o},
                                      {feet.x + o, y, feet.z - o},
                                      {feet.x - o, y, feet.z + o},
                                      {feet.x + o, y, feet.z + o}};
    for (const glm::vec3& p : floorProbes) {
        uint8_t state = 0;
        const GelKind k = gelAt(world, gelFloorCell(p), state);
        if (k != GelKind::None && state == 0) {
            contact.floor = k;
            break;
        }
    }
    // Staying just inside the body's side keeps the probe in the open cell with the coat, not in
    // the wall. The first match in side order ends the search, lower probe first.
    const float r = 0.95f * radius;
    // Side codes in the order +x, -x, +z, -z.
    for (const int code : {3, 2, 5, 4}) {
        const glm::ivec3 dir = faceStep(kGelFaces[code]);
        for (const float h : {0.2f, 0.6f * height}) {
            const glm::vec3 p{feet.x + r * static_cast<float>(dir.x), feet.y + h, feet.z + r * static_cast<float>(dir.z)};
            uint8_t state = 0;
            const GelKind k = gelAt(world, gelFloorCell(p), state);
            if (k != GelKind::None && state == code) {
                contact.wall = k;
                contact.wallDir = dir;
                return contact;
            }
        }
    }
    return contact;
}

void coatArmourWithLubricant(float& coat)
{
    coat = std::clamp(coat + 0.25f, 0.0f, 1.0f);
}

GelAudioEvent gelAudioStep(GelAudioState& state, GelKind kind, bool contact, float speed, float impact, double now,
                           double stepInterval)
{
    GelAudioEvent e;
    // Contact comes and goes with the gel under the feet, not with the ground:
    // a hop that stays over the coat neither peels nor lands again.
    if (kind != state.kind) {
        // Only leaving gel altogether can raise left, and Repulsion is left silently; going
        // straight from one gel to another raises entered alone.
        if (kind == GelKind::None) {
            if (state.kind != GelKind::Repulsion) {
                e.left = 1;
                e.kind = state.kind;
            }
        } else {
            e.entered = 1;
            e.kind = kind;
            // An impact of 10 gives 0.57; from about 19.4 on the volume stays at 0.9.
            e.enterVolume = std::clamp(0.22f + impact * 0.035f, 0.22f, 0.9f);
        }
        state.kind = kind;
        state.time = now;
    }
    if (kind != GelKind::None && contact) {
        e.onGel = 1;
        // The time was reset by the last enter or step, so the first footstep comes more than a
        // full interval after entering.
        if (speed > 1.5f && now - state.time > stepInterval && !e.entered) {
            e.step = 1;
            e.kind = kind;
            state.time = now;
        }
    }
    if ((kind == GelKind::Propulsion || kind == GelKind::Lubricant) && speed > 3.0f) {
        // Speed 12 gives volume 0.5 and pitch 1.1, with or without ground contact.
        e.slideVolume = std::clamp((speed - 3.0f) / 18.0f, 0.05f, 0.8f);
        e.slidePitch = std::clamp(speed / 40.0f + 0.8f, 0.8f, 2.0f);
    }
    return e;
}

bool gelBounce(const GelAudioEvent& e, double now, double& lastBounce)
{
    // lastBounce moves only on an accepted bounce. The negated comparison also refuses a NaN time.
    if (!e.entered || e.kind != GelKind::Repulsion || !(now - lastBounce > 0.2))
        return false;
    lastBounce = now;
    return true;
}

} // namespace tevak2
