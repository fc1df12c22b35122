/*
 * Keeps the shape and materials of a chiselled block on a 16 x 16 x 16 grid, converts it to and
 * from run-length bytes, and works out which group of cells a hit points at. A volume holds one
 * palette index per cell, with 0 for empty. rebuild derives the counts, boxes and bounds from the
 * indexes, so it has to run after they change and before soleMaterial or materials is asked;
 * decode does this itself. The targets from carveTarget and placeTarget can be passed to groupBox
 * for their box in world space.
 */
#include "world/Chisel.h"
#include "world/dynamics/ChiselCarving.h"

#include <glm/common.hpp>

#include <algorithm>
#include <bitset>
#include <cmath>

namespace tevak2 {

namespace {

// The count a single material reaches when it fills the whole volume.
constexpr uint16_t kFullCount = static_cast<uint16_t>(BitVolume::kBits);
// The byte form stores the palette size in one byte.
constexpr size_t kMaxEncodedPalette = 255;
constexpr size_t kMaxRunLength = 65535;

void putU16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

uint16_t getU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Greedy merge: from each open cell a box grows along x, then z, then y, as long as the whole next
// row or layer is open. Materials are ignored, so touching ones share a box. A filled lower half
// gives one box from (0, 0, 0) to (1, 0.5, 1). bits must hold kBits entries.
void mergeBoxes(const std::vector<uint8_t>& bits, std::vector<AABB>& boxes)
{
    boxes.clear();
    std::bitset<BitVolume::kBits> covered;
    // Testing covered as well keeps the boxes from overlapping.
    auto open = [&](int x, int y, int z) {
        const int i = BitVolume::index(x, y, z);
        return bits[i] != 0 && !covered[i];
    };
    for (int y0 = 0; y0 < 16; ++y0) {
        for (int z0 = 0; z0 < 16; ++z0) {
            for (int x0 = 0; x0 < 16; ++x0) {
                if (!open(x0, y0, z0))
                    continue;
                int x1 = x0 + 1;
                while (x1 < 16 && open(x1, y0, z0))
                    ++x1;
                int z1 = z0 + 1;
                while (z1 < 16) {
                    bool rowOpen = true;
                    for (int x = x0; x < x1 && rowOpen; ++x)
                        rowOpen = open(x, y0, z1);
                    if (!rowOpen)
                        break;
                    ++z1;
                }
                int y1 = y0 + 1;
                while (y1 < 16) {
                    bool layerOpen = true;
                    for (int z = z0; z < z1 && layerOpen; ++z) {
                        for (int x = x0; x < x1 && layerOpen; ++x)
                            layerOpen = open(x, y1, z);
                    }
                    if (!layerOpen)
                        break;
                    ++y1;
                }
                for (int y = y0; y < y1; ++y) {
                    for (int z = z0; z < z1; ++z) {
                        for (int x = x0; x < x1; ++x)
                            covered[BitVolume::index(x, y, z)] = true;
                    }
                }
                boxes.push_back({{x0 / 16.0f, y0 / 16.0f, z0 / 16.0f}, {x1 / 16.0f, y1 / 16.0f, z1 / 16.0f}});
            }
        }
    }
}

} // namespace

void BitVolume::rebuild()
{
    if (palette.empty())
        palette.push_back(BlockId::Air);
    palette[0] = BlockId::Air;
    bits.resize(kBits, 0);

    // An index past the palette has no material: it reads as empty.
    const size_t oldSize = palette.size();
    std::vector<uint32_t> count(oldSize, 0);
    for (uint8_t& b : bits) {
        if (b >= oldSize)
            b = 0;
        ++count[b];
    }

    // Unused entries are dropped and the rest keep their order: with palette {Air, A, B} and no
    // cell using A, B moves from index 2 to 1. counts stays parallel to the new palette.
    std::vector<uint8_t> remap(oldSize, 0);
    std::vector<BlockId> fresh{BlockId::Air};
    counts.assign(1, static_cast<uint16_t>(count[0]));
    for (size_t i = 1; i < oldSize; ++i) {
        if (count[i] == 0)
            continue;
        remap[i] = static_cast<uint8_t>(fresh.size());
        fresh.push_back(palette[i]);
        counts.push_back(static_cast<uint16_t>(count[i]));
    }
    // Equal sizes mean that nothing was dropped and every index in use maps to itself.
    if (fresh.size() != oldSize) {
        for (uint8_t& b : bits)
            b = remap[b];
    }
    palette = std::move(fresh);

    mergeBoxes(bits, boxes);
    if (boxes.empty()) {
        bounds = AABB{};
        return;
    }
    bounds = boxes[0];
    for (const AABB& b : boxes) {
        bounds.min = glm::min(bounds.min, b.min);
        bounds.max = glm::max(bounds.max, b.max);
    }
}

BlockId BitVolume::soleMaterial() const
{
    // Air is the answer for no sole material: one empty cell is enough, as are counts that were
    // not built yet.
    if (counts.empty() || counts[0] != 0)
        return BlockId::Air;
    for (size_t i = 1; i < palette.size() && i < counts.size(); ++i) {
        if (counts[i] == kFullCount)
            return palette[i];
    }
    return BlockId::Air;
}

std::vector<BlockId> BitVolume::materials() const
{
    std::vector<BlockId> out;
    for (size_t i = 1; i < palette.size() && i < counts.size(); ++i) {
        if (counts[i] != 0)
            out.push_back(palette[i]);
    }
    return out;
}

namespace Chisel {

void encode(const BitVolume& volume, std::vector<uint8_t>& out)
{
    const size_t paletteSize = std::clamp<size_t>(volume.palette.size(), 1, kMaxEncodedPalette);
    // Any index the bytes cannot name is written so that the shape survives:
    // past the palette as empty, past the byte form's limit as its last material.
    auto encodedIndex = [&](int i) -> uint8_t {
        // With 256 palette entries paletteSize is 255, so index 255 is written as 254: the cell
        // stays solid but takes another material.
        const uint8_t b = i < static_cast<int>(volume.bits.size()) ? volume.bits[i] : 0;
        if (b >= volume.palette.size())
            return 0;
        if (b >= paletteSize)
            return static_cast<uint8_t>(paletteSize - 1);
        return b;
    };

    out.push_back(static_cast<uint8_t>(paletteSize));
    for (size_t i = 0; i < paletteSize; ++i)
        putU16(out, i < volume.palette.size() ? static_cast<uint16_t>(volume.palette[i]) : 0);

    // The number of runs is known only after they are written, so two bytes are held here and
    // filled in at the end. Their position is kept as an index because out may reallocate.
    const size_t runCountAt = out.size();
    putU16(out, 0);
    uint16_t runs = 0;
    int i = 0;
    while (i < BitVolume::kBits) {
        const uint8_t v = encodedIndex(i);
        size_t len = 1;
        while (i + static_cast<int>(len) < BitVolume::kBits && len < kMaxRunLength &&
               encodedIndex(i + static_cast<int>(len)) == v)
            ++len;
        putU16(out, static_cast<uint16_t>(len));
        out.push_back(v);
        ++runs;
        i += static_cast<int>(len);
    }
    out[runCountAt] = static_cast<uint8_t>(runs & 0xFF);
    out[runCountAt + 1] = static_cast<uint8_t>(runs >> 8);
}

bool decode(const uint8_t* data, size_t size, size_t& pos, BitVolume& out)
{
    if (!data || pos >= size)
        return false;
    const size_t paletteSize = data[pos];
    // One size byte, two bytes per palette entry and two for the run count: a palette of 2 needs
    // at least 7 bytes. pos < size was checked above, so the subtraction cannot wrap.
    if (paletteSize == 0 || size - pos < 2 * paletteSize + 3)
        return false;
    size_t at = pos + 1;
    std::vector<BlockId> palette(paletteSize);
    for (size_t i = 0; i < paletteSize; ++i, at += 2) {
        const uint16_t id = getU16(data + at);
        // An unknown id becomes stone, so the cell stays solid and the shape is kept.
        palette[i] = id < kBlockCount ? static_cast<BlockId>(id) : BlockId::Stone;
    }
    palette[0] = BlockId::Air;

    const size_t runCount = getU16(data + at);
    at += 2;
    if (runCount == 0 || size - at < 3 * runCount)
        return false;
    std::vector<uint8_t> bits(BitVolume::kBits, 0);
    size_t total = 0;
    for (size_t r = 0; r < runCount; ++r, at += 3) {
        const size_t len = getU16(data + at);
        const uint8_t index = data[at + 2];
        if (index >= paletteSize || total + len > static_cast<size_t>(BitVolume::kBits))
            return false;
        // Air under another index is still empty: counted with entry 0.
        const uint8_t cell = palette[index] == BlockId::Air ? 0 : index;
        std::fill_n(bits.begin() + static_cast<std::ptrdiff_t>(total), len, cell);
        total += len;
    }
    // The runs must fill the volume exactly. Up to here out and pos are untouched, so a failed
    // decode leaves both as they were.
    if (total != static_cast<size_t>(BitVolume::kBits))
        return false;

    out.palette = std::move(palette);
    out.bits = std::move(bits);
    out.rebuild();
    pos = at;
    return true;
}

Target carveTarget(const glm::ivec3& cell, const glm::ivec3& normal, const glm::vec3& hitPoint, int size)
{
    Target t;
    t.cell = cell;
    t.size = std::clamp(size, 1, 16);
    // The hit lies on a face, so half a cell (1/32) is stepped back into the block. A hit at
    // height 1.0 on a top face gives 0.96875, which is row 15; size 4 rounds that down to group
    // 12.
    const glm::vec3 local = hitPoint - glm::vec3(normal) / 32.0f - glm::vec3(cell);
    for (int a = 0; a < 3; ++a) {
        int sub = 0;
        if (local[a] > 0.9999f)
            sub = 15;
        else if (local[a] > 0.0f)
            sub = std::clamp(static_cast<int>(std::floor(local[a] * 16.0f)), 0, 15);
        t.group[a] = sub / t.size * t.size;
    }
    return t;
}

// Beside the record reader, which the file fuzzers link without the carving.
glm::ivec3 groupAt(const glm::vec3& local, int size)
{
    const int s = std::clamp(size, 1, 16);
    glm::ivec3 g;
    for (int a = 0; a < 3; ++a) {
        // Clamped so that a local coordinate of 1.0 gives 15 and not 16.
        const int sub = std::clamp(static_cast<int>(std::floor(local[a] * 16.0f)), 0, 15);
        g[a] = sub / s * s;
    }
    return g;
}

Target placeTarget(const glm::ivec3&, const glm::ivec3& normal, const glm::vec3& hitPoint, int size)
{
    Target t;
    t.size = std::clamp(size, 1, 16);
    // Steps out of the face instead: height 1.0 on a top face gives 1.03125, row 0 of the cell
    // above, while a carved face at 0.5 gives row 8 of the same cell. The cell therefore comes
    // from the point, and floor keeps it right below zero.
    const glm::vec3 p = hitPoint + glm::vec3(normal) / 32.0f;
    const glm::vec3 base = glm::floor(p);
    t.cell = glm::ivec3(base);
    t.group = groupAt(p - base, t.size);
    return t;
}

AABB groupBox(const Target& target)
{
    const glm::vec3 cell(target.cell);
    AABB box;
    box.min = cell + glm::vec3(target.group) / 16.0f;
    // A size that does not divide 16 is cut at the cell's edge: size 5 at group 15 would reach
    // 20/16 and ends at 1, one cell wide.
    box.max = glm::min(box.min + glm::vec3(static_cast<float>(target.size) / 16.0f), cell + 1.0f);
    return box;
}

} // namespace Chisel

} // namespace tevak2
