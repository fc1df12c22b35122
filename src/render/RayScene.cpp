/*
 * Turns the chunks around the camera into a short list of boxes and hands it to the device's
 * ray-traced shadow pass. A column becomes a bit mask of its qualifying cells, from which boxes
 * are cut greedily until no bit is left. HardwareRayShadows::apply drives a frame: the cache walks
 * the columns from the centre outward, reuses boxes whose chunk is unchanged and reports whether
 * the list may differ, and the device scene is rebuilt before drawing if so. The box limit cuts
 * off the farthest columns first.
 */
#include "render/RayScene.h"

#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <shared_mutex>

namespace tevak2 {

static_assert(sizeof(RayAabb) == sizeof(rhi::Device::RayAabb), "a scene box is the device's box");
static_assert(std::endian::native == std::endian::little, "rows are read eight cells to a word");
static_assert(offsetof(rhi::Device::RayAabb, max) == offsetof(RayAabb, maxx), "the same field order");

namespace {

// Keeps the later casts of a centre to int32 well inside their range.
constexpr float kMaxCoordinate = 3.0e7f;

// Solid full cubes that are no liquid: glass counts, water, plants, slabs and stairs do not.
const std::array<bool, kBlockCount>& qualifyingBlocks()
{
    // Filled on the first call and kept, so the block registry must be ready by then.
    static const std::array<bool, kBlockCount> table = [] {
        std::array<bool, kBlockCount> t{};
        for (int i = 0; i < kBlockCount; ++i) {
            const BlockDef& d = BlockRegistry::get(fromIndex(static_cast<uint16_t>(i)));
            t[static_cast<size_t>(i)] = d.solid && d.shape == BlockShape::Cube && !d.liquid;
        }
        return t;
    }();
    return table;
}

bool qualifies(BlockId id)
{
    const uint16_t i = toIndex(id);
    return i < kBlockCount && qualifyingBlocks()[i];
}

// Per byte of w, 0x80 where the byte equals b, else 0.
uint64_t bytesEqual(uint64_t w, uint8_t b)
{
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t v = w ^ (0x0101010101010101ull * b);
    return ~(((v & kLow7) + kLow7) | v | kLow7);
}

// The high bit of each byte, gathered into 8 bits (byte 0 to bit 0).
uint16_t gatherHighBits(uint64_t m)
{
    // After the shift each byte holds 0 or 1, and the factor moves byte i to bit 56 + i. The
    // partial products land on different bits, so nothing carries: bytes 0 and 3 set give 0b1001.
    return static_cast<uint16_t>(((m >> 7) * 0x0102040810204080ull) >> 56);
}

// Rows of a section stored as palette indices. The rarer of the two kinds of
// palette entry, qualifying or not, is matched against 8 cells at a time.
void fillIndexedRows(const ChunkSection& sec, uint16_t (*rows)[16])
{
    uint8_t yes[256], no[256];
    int yesCount = 0, noCount = 0;
    const size_t entries = std::min<size_t>(sec.palette.size(), 256);
    for (size_t p = 0; p < entries; ++p) {
        if (qualifies(sec.palette[p]))
            yes[yesCount++] = static_cast<uint8_t>(p);
        else
            no[noCount++] = static_cast<uint8_t>(p);
    }
    // With one qualifying entry among five, one comparison per word replaces four. If the shorter
    // list is empty, the loop finds nothing and the row comes out all clear, or all set after the
    // inversion.
    const bool matchYes = yesCount <= noCount;
    const uint8_t* match = matchYes ? yes : no;
    const int matchCount = matchYes ? yesCount : noCount;
    for (int y = 0; y < 16; ++y) {
        for (int z = 0; z < 16; ++z) {
            // The 16 cells of a row lie side by side in x, so two 8-byte loads cover it and cell x
            // ends up as bit x.
            const uint8_t* cell = &sec.idx[ChunkSection::index(0, y, z)];
            uint64_t lo, hi;
            std::memcpy(&lo, cell, 8);
            std::memcpy(&hi, cell + 8, 8);
            uint64_t mlo = 0, mhi = 0;
            for (int i = 0; i < matchCount; ++i) {
                mlo |= bytesEqual(lo, match[i]);
                mhi |= bytesEqual(hi, match[i]);
            }
            const uint16_t bits = static_cast<uint16_t>(gatherHighBits(mlo) | (gatherHighBits(mhi) << 8));
            rows[y][z] = matchYes ? bits : static_cast<uint16_t>(~bits);
        }
    }
}

// One bit per qualifying cell not yet taken: row (y, z), bit x.
struct ColumnMask {
    uint16_t rows[256][16];
};

void fillMask(const Chunk& chunk, ColumnMask& m)
{
    for (int s = 0; s < Chunk::NUM_SECTIONS; ++s) {
        const ChunkSection& sec = chunk.section(s);
        uint16_t(*rows)[16] = &m.rows[s * 16];
        // A section without either index array holds one block throughout, its first palette
        // entry. The emptiness test comes first so that the palette of an empty section is not
        // read.
        if (sec.empty() || (!sec.idx && !sec.wide)) {
            const bool full = !sec.empty() && qualifies(sec.palette[0]);
            std::memset(rows, full ? 0xFF : 0, sizeof(uint16_t) * 16 * 16);
            continue;
        }
        if (sec.idx) {
            fillIndexedRows(sec, rows);
            continue;
        }
        // Wide sections have no byte indices to compare in bulk, so their cells are looked up one
        // by one.
        for (int y = 0; y < 16; ++y) {
            for (int z = 0; z < 16; ++z) {
                uint16_t bits = 0;
                for (int x = 0; x < 16; ++x)
                    bits |= static_cast<uint16_t>(qualifies(sec.getIndex(ChunkSection::index(x, y, z)))) << x;
                rows[y][z] = bits;
            }
        }
    }
}

// No cell of the layer is left; most layers under the ground are used up by
// the boxes that grew up from below.
bool layerEmpty(const uint16_t (&layer)[16])
{
    uint64_t w[4];
    std::memcpy(w, layer, sizeof w);
    return (w[0] | w[1] | w[2] | w[3]) == 0;
}

// Whether each of n consecutive rows holds every bit of run; four rows a word.
bool allHaveRun(const uint16_t* rows, int n, uint16_t run)
{
    // The factor repeats the 16-bit run in all four lanes: 0x000C becomes 0x000C000C000C000C. Rows
    // left over after the last full word are tested singly, so nothing past n is read.
    const uint64_t run4 = 0x0001000100010001ull * run;
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        uint64_t w;
        std::memcpy(&w, rows + k, sizeof w);
        if ((w & run4) != run4)
            return false;
    }
    for (; k < n; ++k)
        if ((rows[k] & run) != run)
            return false;
    return true;
}

void clearRun(uint16_t* rows, int n, uint16_t run)
{
    const uint64_t keep4 = ~(0x0001000100010001ull * run);
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        uint64_t w;
        std::memcpy(&w, rows + k, sizeof w);
        w &= keep4;
        std::memcpy(rows + k, &w, sizeof w);
    }
    for (; k < n; ++k)
        rows[k] &= static_cast<uint16_t>(~run);
}

bool badCentre(const glm::vec3& c)
{
    return !std::isfinite(c.x) || !std::isfinite(c.z) || std::fabs(c.x) > kMaxCoordinate
        || std::fabs(c.z) > kMaxCoordinate;
}

// Whole chunks of the gathering radius, clamped to 8..512 blocks.
int ringCount(float radius)
{
    // Rounds up: a radius of 96 gives 6 rings and 100 gives 7. The centre column comes on top, so
    // 512 gives 32 rings, a square of 65 by 65 columns.
    const int r = static_cast<int>(std::ceil(std::clamp(radius, 8.0f, 512.0f)));
    return (r + 15) / 16;
}

ChunkPos centreColumn(const glm::vec3& c)
{
    // Floor before the shift keeps negative positions right: -0.5 becomes block -1 and column -1,
    // where plain truncation would give column 0. The centre must have passed badCentre.
    return {static_cast<int32_t>(std::floor(c.x)) >> 4, static_cast<int32_t>(std::floor(c.z)) >> 4};
}

// Rings outward from the centre column, z outer and x inner on each ring;
// visit returns false to stop.
template <class Visit>
void forEachRingColumn(ChunkPos centre, int rings, Visit&& visit)
{
    for (int i = 0; i <= rings; ++i) {
        for (int dz = -i; dz <= i; ++dz) {
            for (int dx = -i; dx <= i; ++dx) {
                // Skips the inside of the square, which earlier rings have visited; ring 1 leaves
                // 8 columns.
                if (std::abs(dx) != i && std::abs(dz) != i)
                    continue;
                if (!visit(ChunkPos{centre.x + dx, centre.z + dz}))
                    return;
            }
        }
    }
}

float smooth01(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

int collectChunkAabbs(const Chunk& chunk, RayAabb* out, int capacity)
{
    if (capacity < 1 || out == nullptr)
        return 0;
    // Too large to set up anew per call, so each thread keeps one; fillMask overwrites it section
    // by section.
    thread_local ColumnMask mask;
    fillMask(chunk, mask);
    const float ox = static_cast<float>(chunk.pos().x) * 16.0f;
    const float oz = static_cast<float>(chunk.pos().z) * 16.0f;
    int written = 0;
    for (int y = 0; y < 256; ++y) {
        // An empty section has no bits to start a box from; with the loop's own step, 15 more
        // layers move y to the next section.
        if ((y & 15) == 0 && chunk.section(y >> 4).empty()) {
            y += 15;
            continue;
        }
        if (layerEmpty(mask.rows[y]))
            continue;
        for (int z = 0; z < 16; ++z) {
            // Each pass clears at least the cell it started from, so the loop ends, and cleared
            // cells cannot enter a second box.
            while (mask.rows[y][z] != 0) {
                const uint16_t row = mask.rows[y][z];
                const int x = std::countr_zero(row);
                // Row 0b01110110 gives x = 1, width 2 and run 0b110; the upper three bits wait for
                // a later pass. A full row has width 16, which is why the mask is computed in 32
                // bits.
                const int width = std::countr_one(static_cast<uint16_t>(row >> x));
                const uint16_t run = static_cast<uint16_t>(((1u << width) - 1u) << x);
                int depth = 1;
                // Grows along z first, then upward while the whole rectangle is filled. A solid
                // column 64 blocks high thus becomes a single box of 16 x 64 x 16. Growth stops at
                // the column's borders.
                while (z + depth < 16 && (mask.rows[y][z + depth] & run) == run)
                    ++depth;
                int height = 1;
                while (y + height < 256 && allHaveRun(&mask.rows[y + height][z], depth, run))
                    ++height;
                for (int h = 0; h < height; ++h)
                    clearRun(&mask.rows[y + h][z], depth, run);
                // The maximum is the far face, not the last cell: x = 3 with width 2 spans 3 to 5.
                out[written++] = {ox + static_cast<float>(x), static_cast<float>(y), oz + static_cast<float>(z),
                                  ox + static_cast<float>(x + width), static_cast<float>(y + height),
                                  oz + static_cast<float>(z + depth)};
                if (written >= capacity)
                    return written;
            }
        }
    }
    return written;
}

int collectSolidAabbs(const World& world, const glm::vec3& center, float radius, RayAabb* out, int capacity)
{
    if (out == nullptr || capacity <= 0 || !std::isfinite(radius) || badCentre(center))
        return 0;
    int written = 0;
    forEachRingColumn(centreColumn(center), ringCount(radius), [&](ChunkPos pos) {
        std::shared_ptr<Chunk> chunk = world.getChunk(pos);
        if (!chunk || chunk->state() == Chunk::State::Generating)
            return true;
        // Held while the cells are read, so that a writer cannot change the chunk halfway through.
        std::shared_lock lock(chunk->mutex());
        written += collectChunkAabbs(*chunk, out + written, capacity - written);
        return written < capacity;
    });
    return written;
}

void RaySceneCache::clear()
{
    entries_.clear();
    order_.clear();
    boxes_.clear();
    world_ = nullptr;
}

bool RaySceneCache::update(const World& world, glm::vec3 center, float radius)
{
    // The list is emptied, which counts as a change for the caller.
    if (!std::isfinite(radius) || badCentre(center)) {
        clear();
        return true;
    }
    if (&world != world_) {
        clear();
        world_ = &world;
    }
    boxes_.clear();
    ++generation_;
    bool changed = false;
    std::vector<ChunkPos> order;
    order.reserve(order_.size());
    forEachRingColumn(centreColumn(center), ringCount(radius), [&](ChunkPos pos) {
        // Columns beyond a full list are not visited, so their entries are dropped at the end as
        // well.
        if (boxes_.size() >= static_cast<size_t>(kRayMaxBoxes))
            return false;
        std::shared_ptr<Chunk> chunk = world.getChunk(pos);
        if (!chunk || static_cast<uint8_t>(chunk->state()) <= static_cast<uint8_t>(Chunk::State::Generating))
            return true;
        std::shared_lock lock(chunk->mutex());
        Entry& e = entries_[pos];
        const uint64_t revision = chunk->geometryRevision();
        // The revision alone is not enough, since a column loaded again is a new object that may
        // carry the same number. The weak pointer detects that without keeping the old chunk
        // alive, and in a new entry it is null, which forces the first build. Revision and cells
        // are read under one lock, so they belong together.
        if (e.chunk.lock() != chunk || e.revision != revision) {
            // Worst-case size, allocated on the first build and kept; the entry stores a copy of
            // just the boxes written.
            scratch_.resize(static_cast<size_t>(kRayMaxBoxes));
            const int n = collectChunkAabbs(*chunk, scratch_.data(), kRayMaxBoxes);
            e.boxes.assign(scratch_.begin(), scratch_.begin() + n);
            e.chunk = chunk;
            e.revision = revision;
            ++builds_;
            changed = true;
        }
        e.lastUsed = generation_;
        order.push_back(pos);
        // The last column may be cut short in the combined list, while its entry keeps all its
        // boxes for a later update with more room.
        const size_t room = static_cast<size_t>(kRayMaxBoxes) - boxes_.size();
        boxes_.insert(boxes_.end(), e.boxes.begin(), e.boxes.begin() + std::min(room, e.boxes.size()));
        return true;
    });
    // Catches columns that came, went or changed places without any being rebuilt, as when the
    // camera crosses into another column.
    if (order != order_)
        changed = true;
    order_ = std::move(order);
    // Entries not stamped in this update are out of range, unloaded or still generating; dropping
    // them keeps the cache no larger than the visited area.
    std::erase_if(entries_, [&](const auto& kv) { return kv.second.lastUsed != generation_; });
    return changed;
}

void HardwareRayShadows::keyLight(const glm::vec3& cameraPos, const glm::mat4& viewProj, const glm::vec3& sunDir,
                                  float shaftFactor, glm::vec2& sunScreen, float& shaftStrength)
{
    glm::vec3 k = glm::length(sunDir) > 0.0f ? glm::normalize(sunDir) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Below this height the light is taken from the opposite direction, so k points upward for the
    // moon.
    const bool moon = k.y < -0.02f;
    if (moon)
        k = -k;
    sunScreen = glm::vec2(0.5f);
    shaftStrength = 0.0f;
    if (!(shaftFactor > 0.0f))
        return;
    // A point 400 blocks along the light stands in for its direction. With w near zero or negative
    // it lies beside or behind the camera, and the defaults stay: screen centre, strength 0.
    const glm::vec4 clip = viewProj * glm::vec4(cameraPos + 400.0f * k, 1.0f);
    if (clip.w <= 0.001f)
        return;
    const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    // Maps -1..1 to 0..1 with y turned to run downward: (0.5, 0.5) becomes (0.75, 0.25).
    sunScreen = glm::vec2(0.5f + 0.5f * ndc.x, 0.5f - 0.5f * ndc.y);
    // Full strength up to 0.9 from the centre, none from 1.8; at 1.35, e is 0.5 and so is edge.
    // The light may therefore leave the screen without its shafts stopping at once.
    const float e = std::clamp((std::max(std::fabs(ndc.x), std::fabs(ndc.y)) - 0.9f) / 0.9f, 0.0f, 1.0f);
    const float edge = 1.0f - e * e * (3.0f - 2.0f * e);
    // A low light has stronger shafts: the factor is 1 up to k.y = 0.15 and falls to 0.55 at 0.75.
    const float elevation = 0.55f + 0.45f * (1.0f - smooth01((k.y - 0.15f) / 0.6f));
    const float s = edge * shaftFactor * elevation * (moon ? 0.18f : 1.0f);
    // Fades the shafts near the horizon, from nothing at k.y = -0.05 to full at 0.08.
    shaftStrength = s * smooth01((k.y + 0.05f) / 0.13f);
}

void HardwareRayShadows::apply(rhi::Device& device, const World& world, const glm::vec3& cameraPos,
                               const glm::mat4& viewProj, const glm::vec3& sunDir, const glm::vec3& sunColor,
                               float dayLight, const glm::vec3& zenith, const glm::vec3& horizon,
                               rhi::RenderTargetHandle target, float range, float shadowStrength,
                               float reflectionStrength, float shaftFactor, float aspect)
{
    if (!device.supportsRayTracing() || target.id == 0)
        return;
    // Reaches 32 blocks past the render distance, within limits: 128 gives 160, 32 gives 96 and
    // 600 gives 512. The same range gathers the boxes and bounds the rays.
    const float rayRange = std::clamp(range + 32.0f, 96.0f, 512.0f);
    const bool changed = cache.update(world, cameraPos, rayRange);
    const std::vector<RayAabb>& boxes = cache.boxes();
    if (boxes.empty())
        return; // a scene uploaded earlier stays on the device
    // The cast relies on the layout asserts at the top. The rebuild comes before the draw, so the
    // rays meet this frame's boxes.
    if (changed)
        device.rebuildRayScene(reinterpret_cast<const rhi::Device::RayAabb*>(boxes.data()),
                               static_cast<uint32_t>(boxes.size()));

    rhi::Device::RayShadowParams p;
    p.target = target;
    p.depthTexture = device.renderTargetDepth(target);
    p.invViewProj = glm::inverse(viewProj);
    p.cameraPos = cameraPos;
    // Stays the sun's own direction at night too; the turn to the moon is made inside keyLight,
    // for the shafts.
    p.sunDir = glm::length(sunDir) > 0.0f ? glm::normalize(sunDir) : glm::vec3(0.0f, 1.0f, 0.0f);
    p.zenith = zenith;
    p.horizon = horizon;
    p.sunColor = sunColor;
    p.dayLight = std::clamp(dayLight, 0.0f, 1.0f);
    p.rayRange = rayRange;
    p.reflectionStrength = std::clamp(reflectionStrength, 0.0f, 1.0f);
    p.shadowStrength = std::clamp(shadowStrength, 0.0f, 1.0f);
    keyLight(cameraPos, viewProj, sunDir, shaftFactor, p.sunScreen, p.shaftStrength);
    p.aspect = std::max(aspect, 0.1f);
    device.drawRayShadows(p);
}

} // namespace tevak2
