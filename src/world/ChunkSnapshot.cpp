#include "world/ChunkSnapshot.h"

#include "world/machines/JadeMachines.h"
#include "world/machines/PowerGrid.h"
#include "world/World.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace tevak2 {

namespace {

constexpr uint32_t kAbsent = 0xFFFFFFFFu;

enum class CellForm : uint8_t { Empty, Uniform, Indexed, Wide };

// The compact copy of one section's needed cells; offsets point into Scratch.
struct SectionCopy {
    CellForm form = CellForm::Empty;
    uint32_t palette = 0;       // first entry in Scratch::palettes
    uint32_t paletteCount = 0;
    uint32_t cells = kAbsent;   // idx bytes (Indexed) or raw ids (Wide)
    uint32_t states = kAbsent;
    uint32_t sky = kAbsent;
    uint32_t blk = kAbsent;
    uint8_t skyFill = 15;
    uint8_t blkFill = 0;
};

// What one of the nine chunks contributes: local x0..x1 and z0..z1, all heights.
struct ChunkCopy {
    const Chunk* chunk = nullptr;
    int dx = 0;
    int dz = 0;
    int x0 = 0, x1 = 15;
    int z0 = 0, z1 = 15;
    SectionCopy sections[Chunk::NUM_SECTIONS];

    int width() const { return x1 - x0 + 1; }
    int depth() const { return z1 - z0 + 1; }
    uint32_t sectionCells() const { return static_cast<uint32_t>(16 * width() * depth()); }
};

// Buffers of the compact copies, kept per thread so that a mesh worker stops
// allocating after its first snapshot.
struct Scratch {
    std::vector<uint8_t> bytes;
    std::vector<uint16_t> wide;
    std::vector<BlockId> palettes;
};

thread_local Scratch t_scratch;

// The needed range of a neighbour: the row or column touching the centre.
void setRange(ChunkCopy& cc)
{
    cc.x0 = cc.dx < 0 ? 15 : 0;
    cc.x1 = cc.dx > 0 ? 0 : 15;
    cc.z0 = cc.dz < 0 ? 15 : 0;
    cc.z1 = cc.dz > 0 ? 0 : 15;
}

template <int W, typename T>
void gatherRuns(T* out, const T* src, const ChunkCopy& cc)
{
    for (int y = 0; y < 16; ++y) {
        for (int z = cc.z0; z <= cc.z1; ++z) {
            std::memcpy(out, src + ChunkSection::index(cc.x0, y, z), sizeof(T) * W);
            out += W;
        }
    }
}

// Copies the cells of one section that the snapshot needs, in copy order.
template <typename T>
void gather(T* out, const T* src, const ChunkCopy& cc)
{
    if (cc.width() == 1)
        gatherRuns<1>(out, src, cc);
    else if (cc.depth() == 16)
        std::memcpy(out, src, sizeof(T) * ChunkSection::VOL);
    else
        gatherRuns<16>(out, src, cc);
}

// Sizes the scratch buffers for every present chunk's copy. Under the locks.
void reserve(Scratch& s, const ChunkCopy* copies, int count)
{
    size_t bytes = 0, wide = 0, palettes = 0;
    for (int i = 0; i < count; ++i) {
        const ChunkCopy& cc = copies[i];
        if (!cc.chunk)
            continue;
        const size_t n = cc.sectionCells();
        for (int si = 0; si < Chunk::NUM_SECTIONS; ++si) {
            const ChunkSection& sec = cc.chunk->section(si);
            palettes += sec.palette.size();
            bytes += n * ((sec.idx ? 1 : 0) + (sec.states ? 1 : 0) + (sec.skyLight ? 1 : 0) + (sec.blockLight ? 1 : 0));
            if (sec.wide)
                wide += n;
        }
    }
    if (s.bytes.size() < bytes)
        s.bytes.resize(bytes);
    if (s.wide.size() < wide)
        s.wide.resize(wide);
    s.palettes.clear();
    s.palettes.reserve(palettes);
}

// Copies one chunk's needed cells in compact form. Under the locks.
void copyChunk(Scratch& s, ChunkCopy& cc, size_t& byteAt, size_t& wideAt)
{
    const uint32_t n = cc.sectionCells();
    auto copyBytes = [&](const std::unique_ptr<uint8_t[]>& src) -> uint32_t {
        if (!src)
            return kAbsent;
        const uint32_t at = static_cast<uint32_t>(byteAt);
        gather(s.bytes.data() + at, src.get(), cc);
        byteAt += n;
        return at;
    };
    for (int si = 0; si < Chunk::NUM_SECTIONS; ++si) {
        const ChunkSection& sec = cc.chunk->section(si);
        SectionCopy& out = cc.sections[si];
        out.palette = static_cast<uint32_t>(s.palettes.size());
        out.paletteCount = static_cast<uint32_t>(sec.palette.size());
        s.palettes.insert(s.palettes.end(), sec.palette.begin(), sec.palette.end());
        if (sec.palette.empty()) {
            out.form = CellForm::Empty;
        } else if (sec.idx) {
            out.form = CellForm::Indexed;
            out.cells = copyBytes(sec.idx);
        } else if (sec.wide) {
            out.form = CellForm::Wide;
            out.cells = static_cast<uint32_t>(wideAt);
            gather(s.wide.data() + wideAt, sec.wide.get(), cc);
            wideAt += n;
        } else {
            out.form = CellForm::Uniform;
        }
        out.states = copyBytes(sec.states);
        out.sky = copyBytes(sec.skyLight);
        out.blk = copyBytes(sec.blockLight);
        out.skyFill = sec.skyFill;
        out.blkFill = sec.blkFill;
    }
}

// Calls f(padded index, copy offset) for each run of W cells of one section
// of a copy; W is the copy's width in x (16 for the centre and the z-side
// neighbours, 1 for the others).
template <int W, typename F>
inline void forEachRun(const ChunkCopy& cc, int si, F&& f)
{
    const int d = cc.depth();
    const int px = cc.x0 + 16 * cc.dx;
    const int pz = cc.z0 + 16 * cc.dz;
    size_t c = 0;
    for (int ly = 0; ly < 16; ++ly) {
        int p = ChunkSnapshot::paddedIndex(px, si * 16 + ly, pz);
        for (int z = 0; z < d; ++z, p += ChunkSnapshot::kSide, c += W)
            f(p, c);
    }
}

template <int W>
void expandBytes(uint8_t* dst, const ChunkCopy& cc, int si, const uint8_t* bytes, uint32_t at, uint8_t fill)
{
    if (at == kAbsent) {
        forEachRun<W>(cc, si, [&](int p, size_t) { std::memset(dst + p, fill, W); });
    } else {
        const uint8_t* src = bytes + at;
        forEachRun<W>(cc, si, [&](int p, size_t c) { std::memcpy(dst + p, src + c, W); });
    }
}

// Writes one section of a chunk's copy into the padded grid, one array at a
// time so that the storage form is decided once per section.
template <int W>
void expandSection(ChunkSnapshot& snap, const ChunkCopy& cc, int si, const Scratch& s)
{
    const uint8_t* bytes = s.bytes.data();
    const SectionCopy& sc = cc.sections[si];
    BlockId* blocks = snap.blocks;
    switch (sc.form) {
    case CellForm::Empty:
        forEachRun<W>(cc, si, [&](int p, size_t) { std::fill_n(blocks + p, W, BlockId::Air); });
        break;
    case CellForm::Uniform: {
        const BlockId id = s.palettes[sc.palette];
        forEachRun<W>(cc, si, [&](int p, size_t) { std::fill_n(blocks + p, W, id); });
        break;
    }
    case CellForm::Indexed: {
        const BlockId* pal = s.palettes.data() + sc.palette;
        const uint8_t* ix = bytes + sc.cells;
        forEachRun<W>(cc, si, [&](int p, size_t c) {
            for (int i = 0; i < W; ++i)
                blocks[p + i] = pal[ix[c + i]];
        });
        break;
    }
    case CellForm::Wide: {
        const uint16_t* raw = s.wide.data() + sc.cells;
        forEachRun<W>(cc, si, [&](int p, size_t c) {
            for (int i = 0; i < W; ++i)
                blocks[p + i] = static_cast<BlockId>(raw[c + i]);
        });
        break;
    }
    }
    expandBytes<W>(snap.states, cc, si, bytes, sc.states, 0);
    expandBytes<W>(snap.skyLight, cc, si, bytes, sc.sky, sc.skyFill);
    expandBytes<W>(snap.blockLight, cc, si, bytes, sc.blk, sc.blkFill);
}

void fillLayer(ChunkSnapshot& snap, int y, uint8_t sky)
{
    const int p = ChunkSnapshot::paddedIndex(-1, y, -1);
    std::fill_n(&snap.blocks[p], ChunkSnapshot::kLayer, BlockId::Air);
    std::memset(&snap.states[p], 0, ChunkSnapshot::kLayer);
    std::memset(&snap.skyLight[p], sky, ChunkSnapshot::kLayer);
    std::memset(&snap.blockLight[p], 0, ChunkSnapshot::kLayer);
}

bool linksToWire(BlockId id) { return PowerGrid::isWire(id) || JadeMachines::acceptsItemTransferWire(id); }

void computeWireMasks(ChunkSnapshot& snap, const ChunkCopy& centre, const Scratch& s)
{
    static constexpr struct {
        int offset;
        uint8_t bit;
    } kLinks[6] = {
        {1, PowerGrid::WirePosX},
        {-1, PowerGrid::WireNegX},
        {ChunkSnapshot::kLayer, PowerGrid::WirePosY},
        {-ChunkSnapshot::kLayer, PowerGrid::WireNegY},
        {ChunkSnapshot::kSide, PowerGrid::WirePosZ},
        {-ChunkSnapshot::kSide, PowerGrid::WireNegZ},
    };
    for (int si = 0; si < Chunk::NUM_SECTIONS; ++si) {
        const SectionCopy& sc = centre.sections[si];
        const BlockId* pal = s.palettes.data() + sc.palette;
        // The palette lists every id of the section (and maybe stale ones).
        if (std::find(pal, pal + sc.paletteCount, BlockId::ItemTransferWire) == pal + sc.paletteCount)
            continue;
        for (int y = si * 16; y < si * 16 + 16; ++y) {
            for (int z = 0; z < 16; ++z) {
                for (int x = 0; x < 16; ++x) {
                    const int p = ChunkSnapshot::paddedIndex(x, y, z);
                    if (snap.blocks[p] != BlockId::ItemTransferWire)
                        continue;
                    uint8_t mask = 0;
                    for (const auto& link : kLinks) {
                        if (linksToWire(snap.blocks[p + link.offset]))
                            mask |= link.bit;
                    }
                    snap.wireMasks[p] = mask;
                }
            }
        }
    }
}

} // namespace

ChunkSnapshot::ChunkSnapshot() : ChunkSnapshot(Uninitialised{})
{
    std::fill_n(blocks, kCells, BlockId::Air);
    std::memset(states, 0, kCells);
    std::memset(wireMasks, 0, kCells);
    std::memset(skyLight, 15, kCells);
    std::memset(blockLight, 0, kCells);
}

ChunkSnapshot::ChunkSnapshot(Uninitialised)
    : storage_(std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(kCells) * (sizeof(BlockId) + 4)))
{
    uint8_t* at = storage_.get();
    blocks = reinterpret_cast<BlockId*>(at);
    at += sizeof(BlockId) * kCells;
    states = at;
    wireMasks = at + kCells;
    skyLight = at + 2 * kCells;
    blockLight = at + 3 * kCells;
}

std::shared_ptr<ChunkSnapshot> makeSnapshot(const World& world, ChunkPos pos)
{
    // Every cell is written below, so the arrays start unfilled.
    auto snap = std::shared_ptr<ChunkSnapshot>(new ChunkSnapshot(ChunkSnapshot::Uninitialised{}));
    snap->pos = pos;

    // Row by row, ascending z then x: the order every holder of several chunk locks uses.
    std::shared_ptr<Chunk> chunks[9];
    ChunkCopy copies[9];
    for (int dz = -1; dz <= 1; ++dz) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int i = (dz + 1) * 3 + (dx + 1);
            chunks[i] = world.getChunk({pos.x + dx, pos.z + dz});
            copies[i].chunk = chunks[i].get();
            copies[i].dx = dx;
            copies[i].dz = dz;
            setRange(copies[i]);
        }
    }
    ChunkCopy& centre = copies[4];

    Scratch& scratch = t_scratch;
    {
        // Destroyed in reverse index order: released in the reverse of taking.
        std::shared_lock<std::shared_mutex> locks[9];
        for (int i = 0; i < 9; ++i) {
            if (chunks[i])
                locks[i] = std::shared_lock<std::shared_mutex>(chunks[i]->mutex());
        }
        reserve(scratch, copies, 9);
        size_t byteAt = 0, wideAt = 0;
        for (ChunkCopy& cc : copies) {
            if (cc.chunk)
                copyChunk(scratch, cc, byteAt, wideAt);
        }
        if (centre.chunk)
            snap->chisels = centre.chunk->chisels();
    }

    fillLayer(*snap, -1, 0);
    fillLayer(*snap, 256, 15);
    // Section by section across the nine copies, so that the grid's layers
    // being written stay in cache. An absent chunk keeps the default copy:
    // empty sections, sky 15, block light 0.
    for (int si = 0; si < Chunk::NUM_SECTIONS; ++si) {
        for (const ChunkCopy& cc : copies) {
            if (cc.width() == 16)
                expandSection<16>(*snap, cc, si, scratch);
            else
                expandSection<1>(*snap, cc, si, scratch);
        }
    }
    std::memset(snap->wireMasks, 0, ChunkSnapshot::kCells);
    if (centre.chunk)
        computeWireMasks(*snap, centre, scratch);
    return snap;
}

} // namespace tevak2
