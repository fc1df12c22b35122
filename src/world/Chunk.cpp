/*
 * Stores a 16 x 16 x 256 column of blocks in sixteen sections, along with its carvings, edit marks
 * and remesh flags. A section's blocks take one of four forms: empty palette, one uniform entry,
 * byte indices into the palette, or raw 16-bit ids. Single writes pass from chunk to section and
 * can push it into a larger form, while bulk loads and compaction choose the form afresh. No
 * method here takes the chunk's lock, so that falls to the caller. Cells noted in a placeholder
 * are marked in a bitmap and later replayed onto the real land.
 */
#include "world/Chunk.h"

#include "world/Chisel.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tevak2 {

namespace {

// One-byte indices address at most this many palette entries.
constexpr size_t kMaxIndexed = 256;
// Ids below this are found through a direct table while a palette is built.
constexpr int kDirectIds = 1024;

template <typename T>
std::unique_ptr<T[]> copyCells(const std::unique_ptr<T[]>& src)
{
    if (!src)
        return nullptr;
    auto dst = std::make_unique_for_overwrite<T[]>(ChunkSection::VOL);
    std::memcpy(dst.get(), src.get(), sizeof(T) * ChunkSection::VOL);
    return dst;
}

std::unique_ptr<uint8_t[]> filledBytes(uint8_t value)
{
    auto a = std::make_unique_for_overwrite<uint8_t[]>(ChunkSection::VOL);
    std::memset(a.get(), value, ChunkSection::VOL);
    return a;
}

int findInPalette(const std::vector<BlockId>& palette, BlockId id)
{
    for (size_t i = 0; i < palette.size(); ++i) {
        if (palette[i] == id)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

ChunkSection::ChunkSection(const ChunkSection& other)
    : palette(other.palette),
      idx(copyCells(other.idx)),
      wide(copyCells(other.wide)),
      states(copyCells(other.states)),
      skyLight(copyCells(other.skyLight)),
      blockLight(copyCells(other.blockLight)),
      skyFill(other.skyFill),
      blkFill(other.blkFill),
      nonAir(other.nonAir)
{
}

// Builds the whole copy first and then moves it in, so an allocation that throws leaves this
// section as it was.
ChunkSection& ChunkSection::operator=(const ChunkSection& other)
{
    if (this != &other) {
        ChunkSection copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Writes one block and keeps the storage form, nonAir and the cell's state in step. The state
// drops to 0 even when the same id is written again, so a caller that wants a state must set it
// after the block.
void ChunkSection::set(int x, int y, int z, BlockId id)
{
    const int i = index(x, y, z);
    BlockId old;
    if (idx) {
        old = palette[idx[i]];
        if (id != old) {
            int p = findInPalette(palette, id);
            if (p < 0) {
                if (palette.size() >= kMaxIndexed) {
                    // The byte index is full: drop stale entries, or widen when
                    // more than 256 ids are really live, then write again.
                    compact();
                    // idx is tested again because compact may have left the section uniform. With
                    // 256 entries of which 200 are live, the repeated set appends entry 200; with
                    // all 256 live, widen runs and the repeat takes the raw-id branch. Either way
                    // the recursion ends after one level.
                    if (idx && palette.size() >= kMaxIndexed)
                        widen();
                    set(x, y, z, id);
                    // The inner call has already adjusted nonAir and the state; going on would
                    // count the cell twice.
                    return;
                }
                palette.push_back(id);
                p = static_cast<int>(palette.size()) - 1;
            }
            idx[i] = static_cast<uint8_t>(p);
        }
    } else if (wide) {
        old = static_cast<BlockId>(wide[i]);
        if (id != old) {
            if (findInPalette(palette, id) < 0)
                palette.push_back(id);
            wide[i] = static_cast<uint16_t>(id);
        }
    } else {
        if (palette.empty()) {
            old = BlockId::Air;
            // The index array starts zeroed, so air must hold entry 0 before the first solid block
            // is given entry 1.
            if (id != BlockId::Air)
                palette.push_back(BlockId::Air);
        } else {
            palette.erase(palette.begin() + 1, palette.end());
            old = palette[0];
        }
        if (id != old) {
            // Leaving the uniform form: every other cell keeps entry 0.
            int p = findInPalette(palette, id);
            if (p < 0) {
                palette.push_back(id);
                p = static_cast<int>(palette.size()) - 1;
            }
            idx = std::make_unique<uint8_t[]>(VOL);
            idx[i] = static_cast<uint8_t>(p);
        }
    }

    if (id != BlockId::Air && old == BlockId::Air)
        ++nonAir;
    else if (id == BlockId::Air && old != BlockId::Air)
        --nonAir;
    if (states)
        states[i] = 0;
    // A section left with air alone returns to the empty palette, the form that empty() reports
    // and the heightmap scan skips. States and light arrays stay.
    if (nonAir == 0) {
        palette.clear();
        idx.reset();
        wide.reset();
    }
}

void ChunkSection::widen()
{
    auto raw = std::make_unique_for_overwrite<uint16_t[]>(VOL);
    for (int i = 0; i < VOL; ++i)
        raw[i] = static_cast<uint16_t>(palette[idx[i]]);
    wide = std::move(raw);
    idx.reset();
}

void ChunkSection::setState(int x, int y, int z, uint8_t state)
{
    if (!states) {
        if (state == 0)
            return;
        states = std::make_unique<uint8_t[]>(VOL);
    }
    states[index(x, y, z)] = state;
}

// Replaces all blocks from VOL raw ids: zeros give an empty palette, one repeated id a single
// entry, up to 256 distinct ids byte indices, and more than that raw ids. States and light are
// left as they were.
void ChunkSection::setBlocksFromRaw(const uint16_t* raw)
{
    // Written so that the compiler vectorises it: most sections are uniform.
    int count = 0;
    unsigned differs = 0;
    const uint16_t first = raw[0];
    for (int i = 0; i < VOL; ++i) {
        count += raw[i] != 0;
        differs |= static_cast<unsigned>(raw[i] ^ first);
    }
    nonAir = count;
    idx.reset();
    wide.reset();
    if (count == 0) {
        palette.clear();
        return;
    }
    if (differs == 0) {
        palette.assign(1, static_cast<BlockId>(first));
        return;
    }

    // Palette in order of first appearance.
    uint16_t direct[kDirectIds];
    // 0xFFFF marks an id not seen yet. It cannot clash with a real index, since 4096 cells hold at
    // most 4096 distinct ids.
    std::fill(std::begin(direct), std::end(direct), uint16_t{0xFFFF});
    std::vector<BlockId> fresh;
    auto cells = std::make_unique_for_overwrite<uint8_t[]>(VOL);
    auto lookup = [&](uint16_t id) -> size_t {
        if (id < kDirectIds) {
            uint16_t p = direct[id];
            if (p == 0xFFFF) [[unlikely]] {
                p = static_cast<uint16_t>(fresh.size());
                direct[id] = p;
                fresh.push_back(static_cast<BlockId>(id));
            }
            return p;
        }
        int p = findInPalette(fresh, static_cast<BlockId>(id));
        if (p < 0) {
            p = static_cast<int>(fresh.size());
            fresh.push_back(static_cast<BlockId>(id));
        }
        return static_cast<size_t>(p);
    };
    uint8_t* out = cells.get();
    int i = 0;
    for (; i < VOL; ++i) {
        const uint16_t id = raw[i];
        // The common case in registers: a known id of the block table's range.
        const uint16_t known = id < kDirectIds ? direct[id] : uint16_t{0xFFFF};
        const size_t p = known != 0xFFFF ? known : lookup(id);
        // Index 256 does not fit a byte. With ids 0 to 299 in order, cells 0 to 255 are stored and
        // cell 256 breaks out with 257 entries in fresh, which rules out the byte form below. That
        // cell's id is already listed, so the later loop starts at the next one.
        if (p >= kMaxIndexed) [[unlikely]]
            break;
        out[i] = static_cast<uint8_t>(p);
    }
    if (fresh.size() <= kMaxIndexed) {
        idx = std::move(cells);
        palette = std::move(fresh);
        return;
    }

    // More than 256 ids: keep raw ids and list the distinct ones.
    for (++i; i < VOL; ++i)
        lookup(raw[i]);
    auto ids = std::make_unique_for_overwrite<uint16_t[]>(VOL);
    std::memcpy(ids.get(), raw, sizeof(uint16_t) * VOL);
    wide = std::move(ids);
    palette = std::move(fresh);
}

// Expands the cells to raw ids and runs them through setBlocksFromRaw, which recounts nonAir. This
// drops palette entries that no cell uses and can bring a wide section back to byte indices.
void ChunkSection::compact()
{
    if (palette.empty()) {
        idx.reset();
        wide.reset();
        nonAir = 0;
        return;
    }
    if (idx || wide) {
        uint16_t raw[VOL];
        if (idx) {
            for (int i = 0; i < VOL; ++i)
                raw[i] = static_cast<uint16_t>(palette[idx[i]]);
        } else {
            std::memcpy(raw, wide.get(), sizeof raw);
        }
        setBlocksFromRaw(raw);
        return;
    }
    palette.erase(palette.begin() + 1, palette.end());
    if (palette[0] == BlockId::Air) {
        palette.clear();
        nonAir = 0;
    } else {
        nonAir = VOL;
    }
}

void ChunkSection::setSky(int x, int y, int z, uint8_t level)
{
    if (!skyLight) {
        if (level == skyFill)
            return;
        skyLight = filledBytes(skyFill);
    }
    skyLight[index(x, y, z)] = level;
}

void ChunkSection::setBlockLight(int x, int y, int z, uint8_t level)
{
    if (!blockLight) {
        if (level == blkFill)
            return;
        blockLight = filledBytes(blkFill);
    }
    blockLight[index(x, y, z)] = level;
}

// The array has to go, because reads prefer it over the fill value.
void ChunkSection::fillSky(uint8_t level)
{
    skyLight.reset();
    skyFill = level;
}

void ChunkSection::fillBlockLight(uint8_t level)
{
    blockLight.reset();
    blkFill = level;
}

void ChunkSection::clear()
{
    palette.clear();
    palette.shrink_to_fit();
    idx.reset();
    wide.reset();
    states.reset();
    skyLight.reset();
    blockLight.reset();
    skyFill = 15;
    blkFill = 0;
    nonAir = 0;
}

Chunk::Chunk(ChunkPos pos) : pos_(pos) {}

Chunk::~Chunk() = default;

// Writing any id other than ChiseledBlock over a carved cell also moves its volume from chisels_
// to removedChisels_. Writing ChiseledBlock leaves the volume in place.
void Chunk::setBlock(int x, int y, int z, BlockId id)
{
    if (static_cast<unsigned>(y) > 255u)
        return;
    sections_[y >> 4].set(x, y & 15, z, id);
    bumpGeometryRevision();
    if (id == BlockId::ChiseledBlock || chisels_.empty())
        return;
    const uint16_t key = cellKey(x, y, z);
    auto it = chisels_.find(key);
    if (it == chisels_.end())
        return;
    // Kept for a refund when the cell is broken; the oldest goes first.
    if (removedChisels_.size() >= kMaxRemovedChisels)
        removedChisels_.erase(removedChisels_.begin());
    removedChisels_.emplace_back(key, std::move(it->second));
    chisels_.erase(it);
}

void Chunk::setBlockState(int x, int y, int z, uint8_t state)
{
    if (static_cast<unsigned>(y) > 255u)
        return;
    sections_[y >> 4].setState(x, y & 15, z, state);
}

void Chunk::compact()
{
    for (ChunkSection& s : sections_)
        s.compact();
}

// Stores for each column the height just above its highest non-air block, or 0 if there is none. A
// block in section 4 at local y 3 gives 4 * 16 + 3 + 1 = 68; a uniform solid section 4 gives 80
// without a cell scan. Block writes do not update the map, so it must be computed again after
// them.
void Chunk::computeHeightmap()
{
    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x) {
            uint16_t h = 0;
            for (int s = NUM_SECTIONS - 1; s >= 0 && h == 0; --s) {
                const ChunkSection& sec = sections_[s];
                if (sec.empty())
                    continue;
                if (!sec.idx && !sec.wide) {
                    if (sec.palette[0] != BlockId::Air)
                        h = static_cast<uint16_t>(s * 16 + 16);
                    continue;
                }
                for (int ly = 15; ly >= 0; --ly) {
                    if (sec.get(x, ly, z) != BlockId::Air) {
                        h = static_cast<uint16_t>(s * 16 + ly + 1);
                        break;
                    }
                }
            }
            heightmap_[(z << 4) + x] = h;
        }
    }
}

std::shared_ptr<const BitVolume> Chunk::chisel(int x, int y, int z) const
{
    if (static_cast<unsigned>(y) > 255u || chisels_.empty())
        return nullptr;
    auto it = chisels_.find(cellKey(x, y, z));
    return it == chisels_.end() ? nullptr : it->second;
}

void Chunk::putChisel(uint16_t key, std::shared_ptr<const BitVolume> volume)
{
    if (volume)
        chisels_[key] = std::move(volume);
    else
        chisels_.erase(key);
    bumpGeometryRevision();
}

// Searches from the newest end, so a cell carved and broken twice gives back its latest volume
// first. The entry leaves the list with the call.
std::shared_ptr<const BitVolume> Chunk::takeRemovedChisel(int x, int y, int z)
{
    if (static_cast<unsigned>(y) > 255u)
        return nullptr;
    const uint16_t key = cellKey(x, y, z);
    for (size_t i = removedChisels_.size(); i-- > 0;) {
        if (removedChisels_[i].first == key) {
            std::shared_ptr<const BitVolume> v = std::move(removedChisels_[i].second);
            removedChisels_.erase(removedChisels_.begin() + static_cast<std::ptrdiff_t>(i));
            return v;
        }
    }
    return nullptr;
}

void Chunk::clearChisels()
{
    chisels_.clear();
    removedChisels_.clear();
}

namespace {

constexpr size_t kAheadWords = (Chunk::NUM_SECTIONS * ChunkSection::VOL) / 64;

} // namespace

// Records where a write happened, not what was written: the replay reads the values from this
// chunk. Every noted cell gets a state bit, and a block write gets a block bit too. Cell x 5, y
// 16, z 4 has key 4165, which is word 65, bit 5.
void Chunk::noteWrittenAhead(int x, int y, int z, bool block)
{
    if (static_cast<unsigned>(y) > 255u)
        return;
    if (!writtenAhead_)
        writtenAhead_ = std::make_unique<uint64_t[]>(2 * kAheadWords);
    const uint16_t key = cellKey(x, y, z);
    const uint64_t bit = uint64_t{1} << (key & 63);
    writtenAhead_[kAheadWords + (key >> 6)] |= bit;
    if (block)
        writtenAhead_[key >> 6] |= bit;
}

void Chunk::layWrittenAheadOver(Chunk& ground) const
{
    if (!writtenAhead_)
        return;
    for (size_t w = 0; w < kAheadWords; ++w) {
        const uint64_t blocks = writtenAhead_[w];
        // Each pass handles the lowest set bit, and bits & (bits - 1) then clears it, so unmarked
        // cells cost no work.
        for (uint64_t bits = blocks | writtenAhead_[kAheadWords + w]; bits != 0; bits &= bits - 1) {
            const int b = std::countr_zero(bits);
            const auto key = static_cast<uint16_t>(w * 64 + static_cast<size_t>(b));
            const int x = key & 15;
            const int z = (key >> 4) & 15;
            const int y = key >> 8;
            if ((blocks >> b & 1) == 0) {
                ground.setBlockState(x, y, z, getBlockState(x, y, z));
                continue;
            }
            const BlockId id = getBlock(x, y, z);
            ground.setBlock(x, y, z, id);
            // setBlock zeroes the state and can retire a carving, so state and volume must follow
            // it.
            ground.setBlockState(x, y, z, getBlockState(x, y, z));
            if (id == BlockId::ChiseledBlock)
                ground.putChisel(key, chisel(x, y, z));
            if (id == BlockId::Water || id == BlockId::Lava)
                ground.addFluidSeed({pos_.x * 16 + x, y, pos_.z * 16 + z});
        }
    }
}

void Chunk::markEdited()
{
    setDirty(true);
    setAuthoritative(true);
    requestRemesh();
}

void Chunk::markFluidEdited()
{
    setDirty(true);
    setAuthoritative(true);
    requestFluidRemesh();
}

void Chunk::requestRemesh()
{
    setFluidMeshOnly(false);
    setMeshDirty(true);
}

// The fluid-only mark is set just when nothing is pending; otherwise it is left alone, so a
// waiting full remesh stays full.
void Chunk::requestFluidRemesh()
{
    if (!meshDirty())
        setFluidMeshOnly(true);
    setMeshDirty(true);
}

} // namespace tevak2
