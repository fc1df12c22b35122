#include "world/Lighting.h"

#include "block/BlockRegistry.h"
#include "util/Log.h"
#include "world/Chunk.h"
#include "world/World.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

namespace tevak2 {

namespace {

// Read by block-edit callers on the main thread; an atomic all the same.
std::atomic<bool> g_incremental{true};

constexpr int kVol = ChunkSection::VOL;
constexpr int kChunkCells = kVol * Chunk::NUM_SECTIONS;
// Keeps the window arithmetic of arbitrary radii small and in range.
constexpr int kMaxRadius = 64;

// Neighbours are visited in kNeighbourFaces order; entry 3 is downward.
constexpr int kDown = 3;
static_assert(kNeighbourFaces[kDown] == FACE_NEG_Y);

// Chunk steps to the four sides: 0 west (-x), 1 east (+x), 2 north (-z), 3 south (+z).
constexpr int kSideStep[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
static_assert(std::size(kSideStep) == 4);
constexpr int kOppositeSide[] = {1, 0, 3, 2};
static_assert(std::size(kOppositeSide) == 4);

constexpr int cellIndex(int x, int y, int z) { return x + (z << 4) + (y << 8); }

bool isOpaque(BlockId id) { return BlockRegistry::get(id).opaque; }
uint8_t emissionOf(const BlockDef& def) { return std::min<uint8_t>(def.lightEmission, 15); }
uint8_t emissionOf(BlockId id) { return emissionOf(BlockRegistry::get(id)); }

template <bool Sky>
uint8_t readLight(const ChunkSection& s, int i)
{
    if constexpr (Sky)
        return s.skyLight ? s.skyLight[i] : s.skyFill;
    else
        return s.blockLight ? s.blockLight[i] : s.blkFill;
}

// Writing the fill of an array-less section changes nothing; any other level
// first materialises the array with the fill.
template <bool Sky>
void writeLight(ChunkSection& s, int i, uint8_t level)
{
    std::unique_ptr<uint8_t[]>& arr = Sky ? s.skyLight : s.blockLight;
    if (!arr) {
        const uint8_t fill = Sky ? s.skyFill : s.blkFill;
        if (level == fill)
            return;
        arr = std::make_unique_for_overwrite<uint8_t[]>(kVol);
        std::memset(arr.get(), fill, kVol);
    }
    arr[i] = level;
}

template <bool Sky>
bool hasArray(const ChunkSection& s)
{
    return Sky ? s.skyLight != nullptr : s.blockLight != nullptr;
}

// Whether light can cross from one section into the section beside it, judged
// from their storage alone.
template <bool Sky>
bool canCross(const ChunkSection& from, const ChunkSection& to)
{
    if (hasArray<Sky>(from))
        return true;
    const int f = Sky ? from.skyFill : from.blkFill;
    if (f < 2)
        return false;
    if (hasArray<Sky>(to))
        return true;
    const int t = Sky ? to.skyFill : to.blkFill;
    return t < f - 1;
}

struct ChunkScratch {
    uint8_t sky[kChunkCells];
    uint8_t blk[kChunkCells];
    uint8_t opaque[kChunkCells];
    uint8_t emit[kChunkCells];
    std::vector<uint16_t> q;  // FIFO of cell indices, scanned from the front
};

ChunkScratch& chunkScratch()
{
    thread_local std::unique_ptr<ChunkScratch> s;
    if (!s) {
        s = std::make_unique<ChunkScratch>();
        s->q.reserve(kChunkCells);
    }
    return *s;
}

struct SectionFlags {
    bool anyOpaque = false;
    bool anyEmit = false;
};

// Copies one section's opaque flags and emissions into its 4096-cell slab
// (a section is contiguous in the chunk's x + 16z + 256y order).
SectionFlags readSection(const ChunkSection& sec, uint8_t* opaque, uint8_t* emit)
{
    SectionFlags f;
    if (sec.palette.empty()) {
        std::memset(opaque, 0, kVol);
        std::memset(emit, 0, kVol);
        return f;
    }
    if (sec.idx) {
        uint8_t op[256] = {};
        uint8_t em[256] = {};
        const size_t n = std::min<size_t>(sec.palette.size(), 256);
        for (size_t p = 0; p < n; ++p) {
            const BlockDef& def = BlockRegistry::get(sec.palette[p]);
            op[p] = def.opaque ? 1 : 0;
            em[p] = emissionOf(def);
            f.anyOpaque |= op[p] != 0;
            f.anyEmit |= em[p] != 0;
        }
        // Through a small local copy of the indices: the index array and the
        // scratch slabs may sit a multiple of 4 KiB apart, and loads that
        // alias earlier stores that way stall.
        uint8_t ix[256];
        for (int base = 0; base < kVol; base += 256) {
            std::memcpy(ix, sec.idx.get() + base, sizeof ix);
            for (int i = 0; i < 256; ++i)
                opaque[base + i] = op[ix[i]];
            if (f.anyEmit) {
                for (int i = 0; i < 256; ++i)
                    emit[base + i] = em[ix[i]];
            }
        }
        if (!f.anyEmit)
            std::memset(emit, 0, kVol);
        return f;
    }
    if (sec.wide) {
        for (int i = 0; i < kVol; ++i) {
            const BlockDef& def = BlockRegistry::get(static_cast<BlockId>(sec.wide[i]));
            opaque[i] = def.opaque ? 1 : 0;
            emit[i] = emissionOf(def);
            f.anyOpaque |= opaque[i] != 0;
            f.anyEmit |= emit[i] != 0;
        }
        return f;
    }
    const BlockDef& def = BlockRegistry::get(sec.palette[0]);
    f.anyOpaque = def.opaque;
    f.anyEmit = emissionOf(def) != 0;
    std::memset(opaque, def.opaque ? 1 : 0, kVol);
    std::memset(emit, emissionOf(def), kVol);
    return f;
}

// Breadth-first fill inside one chunk from every queued cell.
template <bool Sky>
void fillChunk(uint8_t* light, const uint8_t* opaque, std::vector<uint16_t>& q)
{
    for (size_t h = 0; h < q.size(); ++h) {
        const int i = q[h];
        const int g = light[i];
        if (g < 2)
            continue;
        const uint8_t side = static_cast<uint8_t>(g - 1);
        const uint8_t down = Sky && g == 15 ? uint8_t{15} : side;
        const int x = i & 15;
        const int z = (i >> 4) & 15;
        const int y = i >> 8;
        auto visit = [&](int n, uint8_t cand) {
            if (!opaque[n] && light[n] < cand) {
                light[n] = cand;
                q.push_back(static_cast<uint16_t>(n));
            }
        };
        if (x < 15)
            visit(i + 1, side);
        if (x > 0)
            visit(i - 1, side);
        if (y < 255)
            visit(i + 256, side);
        if (y > 0)
            visit(i - 256, down);
        if (z < 15)
            visit(i + 16, side);
        if (z > 0)
            visit(i - 16, side);
    }
}

bool allEqual(const uint8_t* p, uint8_t v)
{
    uint8_t diff = 0;
    for (int i = 0; i < kVol; ++i)
        diff |= static_cast<uint8_t>(p[i] ^ v);
    return diff == 0;
}

template <bool Sky>
void storeSection(ChunkSection& s, const uint8_t* src)
{
    std::unique_ptr<uint8_t[]>& arr = Sky ? s.skyLight : s.blockLight;
    if (allEqual(src, src[0])) {
        arr.reset();
        (Sky ? s.skyFill : s.blkFill) = src[0];
        return;
    }
    if (!arr)
        arr = std::make_unique_for_overwrite<uint8_t[]>(kVol);
    std::memcpy(arr.get(), src, kVol);
}

// Sky 15 down every column to its first opaque cell. A seeded cell can raise
// only a dark, non-opaque cell beside it (the cell above it is seeded, the one
// below seeded or opaque), and raises it to exactly 14; those dark cells are set
// and queued directly, which is what the fill would do first.
void seedSky(ChunkScratch& s, const SectionFlags* flags)
{
    // Per column: 0xFF while still open from the top, and the y of the cell
    // that closed it.
    uint8_t open[256];
    uint8_t closedAt[256] = {};
    std::memset(open, 0xFF, sizeof open);
    bool allOpen = true;
    for (int y = 255; y >= 0; --y) {
        uint8_t* layer = s.sky + (y << 8);
        if (allOpen && !flags[y >> 4].anyOpaque) {
            std::memset(layer, 15, 256);
            continue;
        }
        // Branch-free byte lanes so that the compiler vectorises it.
        const uint8_t* op = s.opaque + (y << 8);
        const uint8_t here = static_cast<uint8_t>(y);
        uint8_t any = 0;
        uint8_t all = 0xFF;
        for (int c = 0; c < 256; ++c) {
            const uint8_t was = open[c];
            const uint8_t now = static_cast<uint8_t>(was & (op[c] - 1));
            closedAt[c] = was != now ? here : closedAt[c];
            open[c] = now;
            layer[c] = static_cast<uint8_t>(now & 15);
            any |= now;
            all &= now;
        }
        allOpen = all != 0;
        if (!any) {
            std::memset(s.sky, 0, static_cast<size_t>(y) << 8);
            break;
        }
    }
    uint16_t bottom[256];  // lowest seeded y of each column; 256 when none
    for (int c = 0; c < 256; ++c)
        bottom[c] = open[c] ? 0 : static_cast<uint16_t>(closedAt[c] + 1);

    for (int z = 0; z < 16; ++z) {
        for (int x = 0; x < 16; ++x) {
            const int c = x + (z << 4);
            const int b = bottom[c];
            int lo = b;
            if (x < 15)
                lo = std::min<int>(lo, bottom[c + 1]);
            if (x > 0)
                lo = std::min<int>(lo, bottom[c - 1]);
            if (z < 15)
                lo = std::min<int>(lo, bottom[c + 16]);
            if (z > 0)
                lo = std::min<int>(lo, bottom[c - 16]);
            for (int y = lo; y < b; ++y) {
                const int i = c + (y << 8);
                if (s.opaque[i])
                    continue;
                const bool litBeside = (x < 15 && y >= bottom[c + 1]) || (x > 0 && y >= bottom[c - 1]) ||
                                       (z < 15 && y >= bottom[c + 16]) || (z > 0 && y >= bottom[c - 16]);
                if (litBeside) {
                    s.sky[i] = 14;
                    s.q.push_back(static_cast<uint16_t>(i));
                }
            }
        }
    }
}

// A square of side x side chunks addressed by local cells x, z in 0 .. 16*side-1
// and y 0..255. Cells are packed x | z << Shift | y << 2*Shift.
struct Area {
    int side = 1;
    Chunk* const* chunks = nullptr;   // null where not loaded
    const uint8_t* writable = nullptr;
    uint8_t* changed = nullptr;
    bool trackBorder = false;         // chunk form: note writes in the outer columns
    bool borderTouched = false;

    int extent() const { return side << 4; }
    int chunkIndex(int x, int z) const { return (x >> 4) + (z >> 4) * side; }
    void noteWrite(int ci, int x, int z)
    {
        changed[ci] = 1;
        if (trackBorder && (x == 0 || x == 15 || z == 0 || z == 15))
            borderTouched = true;
    }
};

constexpr int kChunkShift = 4;      // one chunk: the packed cell is its cell index
constexpr int kNeighbourShift = 6;  // 3 x 3 chunks: x bits 0-5, z 6-11, y 12-19
constexpr int kRegionShift = 12;    // region windows up to 256 chunks wide

template <int Shift>
constexpr uint32_t pack(int x, int y, int z)
{
    return static_cast<uint32_t>(x) | static_cast<uint32_t>(z) << Shift | static_cast<uint32_t>(y) << (2 * Shift);
}

template <int Shift>
void unpack(uint32_t p, int& x, int& y, int& z)
{
    constexpr uint32_t mask = (1u << Shift) - 1;
    x = static_cast<int>(p & mask);
    z = static_cast<int>((p >> Shift) & mask);
    y = static_cast<int>(p >> (2 * Shift));
}

// Calls f(direction, chunk index, section, cell index, x, y, z) for one
// neighbour of (x, y, z) when it lies in the area and in a writable chunk.
template <int D, typename F>
inline void visitNeighbour(const Area& a, int x, int y, int z, F& f)
{
    constexpr int dx = kCellFaces[kNeighbourFaces[D]].step[0];
    constexpr int dy = kCellFaces[kNeighbourFaces[D]].step[1];
    constexpr int dz = kCellFaces[kNeighbourFaces[D]].step[2];
    const int nx = x + dx;
    const int ny = y + dy;
    const int nz = z + dz;
    if constexpr (dx < 0) {
        if (nx < 0)
            return;
    } else if constexpr (dx > 0) {
        if (nx >= a.extent())
            return;
    }
    if constexpr (dy < 0) {
        if (ny < 0)
            return;
    } else if constexpr (dy > 0) {
        if (ny > 255)
            return;
    }
    if constexpr (dz < 0) {
        if (nz < 0)
            return;
    } else if constexpr (dz > 0) {
        if (nz >= a.extent())
            return;
    }
    const int ci = a.chunkIndex(nx, nz);
    Chunk* nc = a.chunks[ci];
    if (!nc || !a.writable[ci])
        return;
    f(std::integral_constant<int, D>{}, ci, nc->section(ny >> 4), cellIndex(nx & 15, ny & 15, nz & 15), nx, ny, nz);
}

// The six neighbours in kNeighbourFaces order, unrolled so that each direction keeps its
// own bounds test and branch history.
template <typename F>
inline void forNeighbours(const Area& a, int x, int y, int z, F&& f)
{
    visitNeighbour<0>(a, x, y, z, f);
    visitNeighbour<1>(a, x, y, z, f);
    visitNeighbour<2>(a, x, y, z, f);
    visitNeighbour<3>(a, x, y, z, f);
    visitNeighbour<4>(a, x, y, z, f);
    visitNeighbour<5>(a, x, y, z, f);
}

// The spreading rule over an area, from every queued cell (FIFO, scanned from
// head while new cells are appended). Only writable chunks are entered.
template <bool Sky, int Shift>
void spread(Area& a, std::vector<uint32_t>& q, size_t head)
{
    for (size_t h = head; h < q.size(); ++h) {
        int x, y, z;
        unpack<Shift>(q[h], x, y, z);
        const Chunk* c = a.chunks[a.chunkIndex(x, z)];
        if (!c)
            continue;
        const int g = readLight<Sky>(c->section(y >> 4), cellIndex(x & 15, y & 15, z & 15));
        if (g < 2)
            continue;
        const uint8_t side = static_cast<uint8_t>(g - 1);
        const uint8_t down = Sky && g == 15 ? uint8_t{15} : side;
        forNeighbours(a, x, y, z, [&](auto dir, int ci, ChunkSection& s, int i, int nx, int ny, int nz) {
            const uint8_t cand = dir() == kDown ? down : side;
            // The light test first: it fails more often and needs no block decode.
            if (readLight<Sky>(s, i) >= cand || isOpaque(s.getIndex(i)))
                return;
            writeLight<Sky>(s, i, cand);
            a.noteWrite(ci, nx & 15, nz & 15);
            q.push_back(pack<Shift>(nx, ny, nz));
        });
    }
}

// Exclusive locks on the chunks an operation writes, released in taking order.
class LightWriteScope {
public:
    LightWriteScope() = default;
    LightWriteScope(const LightWriteScope&) = delete;
    LightWriteScope& operator=(const LightWriteScope&) = delete;
    ~LightWriteScope()
    {
        for (int i = 0; i < count_; ++i)
            inline_[i]->mutex().unlock();
        for (Chunk* c : more_)
            c->mutex().unlock();
    }

    void add(Chunk* chunk)
    {
        if (!chunk)
            return;
        chunk->mutex().lock();
        if (count_ < kInline)
            inline_[count_++] = chunk;
        else
            more_.push_back(chunk);
    }

private:
    static constexpr int kInline = 9;
    Chunk* inline_[kInline] = {};
    int count_ = 0;
    std::vector<Chunk*> more_;
};

struct RegionScratch {
    int r = 0;
    int side = 0;
    int centreIndex = 0;
    std::vector<std::shared_ptr<Chunk>> held;
    std::vector<Chunk*> chunks;
    std::vector<uint8_t> writable;
    std::vector<uint8_t> changed;
    std::vector<uint32_t> q;
};

RegionScratch& regionScratch()
{
    thread_local RegionScratch s;
    return s;
}

// Raises the cells of one section's side of chunk (cx, cz) (window chunk units)
// from the neighbouring chunk on side dir: a cell takes its neighbour's level
// minus one when it is writable, not opaque and darker. A side across which no
// light can rise is skipped whole; raised cells are queued.
template <bool Sky, int Shift>
void seedSide(Area& a, std::vector<uint32_t>& q, int cx, int cz, int dir, int sec)
{
    const int ncx = cx + kSideStep[dir][0];
    const int ncz = cz + kSideStep[dir][1];
    if (ncx < 0 || ncz < 0 || ncx >= a.side || ncz >= a.side)
        return;
    const int tci = cx + cz * a.side;
    Chunk* t = a.chunks[tci];
    const Chunk* n = a.chunks[ncx + ncz * a.side];
    if (!t || !n || !a.writable[tci])
        return;
    const ChunkSection& ns = n->section(sec);
    ChunkSection& ts = t->section(sec);
    if (!canCross<Sky>(ns, ts))
        return;
    // Cell j of the side, at local height ly: the target's and the source's
    // section indices.
    auto targetIndex = [dir](int ly, int j) {
        switch (dir) {
        case 0: return cellIndex(0, ly, j);
        case 1: return cellIndex(15, ly, j);
        case 2: return cellIndex(j, ly, 0);
        default: return cellIndex(j, ly, 15);
        }
    };
    auto sourceIndex = [dir](int ly, int j) {
        switch (dir) {
        case 0: return cellIndex(15, ly, j);
        case 1: return cellIndex(0, ly, j);
        case 2: return cellIndex(j, ly, 15);
        default: return cellIndex(j, ly, 0);
        }
    };
    for (int ly = 0; ly < 16; ++ly) {
        for (int j = 0; j < 16; ++j) {
            const int source = readLight<Sky>(ns, sourceIndex(ly, j));
            if (source < 2)
                continue;
            const int ti = targetIndex(ly, j);
            const uint8_t cand = static_cast<uint8_t>(source - 1);
            if (readLight<Sky>(ts, ti) >= cand || isOpaque(ts.getIndex(ti)))
                continue;
            writeLight<Sky>(ts, ti, cand);
            const int lx = ti & 15;
            const int lz = (ti >> 4) & 15;
            a.noteWrite(tci, lx, lz);
            q.push_back(pack<Shift>((cx << 4) + lx, (sec << 4) + ly, (cz << 4) + lz));
        }
    }
}

// Every inner chunk of a window of radius r, from its four sides, inward.
template <bool Sky, int Shift>
void seedAllInward(Area& a, std::vector<uint32_t>& q, int r)
{
    for (int cz = 1; cz <= 2 * r + 1; ++cz) {
        for (int cx = 1; cx <= 2 * r + 1; ++cx) {
            for (int sec = 0; sec < Chunk::NUM_SECTIONS; ++sec) {
                for (int dir = 0; dir < 4; ++dir)
                    seedSide<Sky, Shift>(a, q, cx, cz, dir, sec);
            }
        }
    }
}

// Across the four sides of the chunk at (c, c), into it and out of it; the
// outward direction reaches only writable chunks.
template <bool Sky, int Shift>
void seedAroundCentre(Area& a, std::vector<uint32_t>& q, int c)
{
    if (!a.chunks[c + c * a.side])
        return;
    for (int sec = 0; sec < Chunk::NUM_SECTIONS; ++sec) {
        for (int dir = 0; dir < 4; ++dir) {
            seedSide<Sky, Shift>(a, q, c, c, dir, sec);
            seedSide<Sky, Shift>(a, q, c + kSideStep[dir][0], c + kSideStep[dir][1], kOppositeSide[dir], sec);
        }
    }
}

template <bool Sky>
void regionPass(Area& a, std::vector<uint32_t>& q, int r, bool recomputeAll)
{
    q.clear();
    if (recomputeAll)
        seedAllInward<Sky, kRegionShift>(a, q, r);
    else
        seedAroundCentre<Sky, kRegionShift>(a, q, r + 1);
    spread<Sky, kRegionShift>(a, q, 0);
}

// Fetches the window of a region relight: (2r + 3)^2 chunks around the centre,
// held for the whole operation; the inner (2r + 1)^2 loaded ones are writable,
// the ring around them is read only.
void fetchWindow(World& world, RegionScratch& s, ChunkPos centre, int r)
{
    r = std::clamp(r, 0, kMaxRadius);
    s.r = r;
    s.side = 2 * r + 3;
    s.centreIndex = (r + 1) + (r + 1) * s.side;
    const size_t cells = static_cast<size_t>(s.side) * static_cast<size_t>(s.side);
    const int ox = centre.x - r - 1;
    const int oz = centre.z - r - 1;
    s.held.assign(cells, nullptr);
    s.chunks.assign(cells, nullptr);
    s.writable.assign(cells, 0);
    s.changed.assign(cells, 0);
    for (int dz = 0; dz < s.side; ++dz) {
        for (int dx = 0; dx < s.side; ++dx) {
            const int ci = dx + dz * s.side;
            s.held[ci] = world.getChunk({ox + dx, oz + dz});
            s.chunks[ci] = s.held[ci].get();
            const bool inner = dx >= 1 && dx <= 2 * r + 1 && dz >= 1 && dz <= 2 * r + 1;
            s.writable[ci] = inner && s.chunks[ci] ? 1 : 0;
        }
    }
}

// Window index order is ascending z, then x: the order of every chunk-lock holder.
void lockWindow(RegionScratch& s, LightWriteScope& scope)
{
    for (size_t ci = 0; ci < s.chunks.size(); ++ci) {
        if (s.writable[ci])
            scope.add(s.chunks[ci]);
    }
}

void releaseWindow(RegionScratch& s)
{
    std::fill(s.held.begin(), s.held.end(), nullptr);
    std::fill(s.chunks.begin(), s.chunks.end(), nullptr);
}

// Both channels of a chunk from its blocks alone; the state is the caller's.
void lightChunk(Chunk& chunk)
{
    ChunkScratch& s = chunkScratch();
    SectionFlags flags[Chunk::NUM_SECTIONS];
    for (int sec = 0; sec < Chunk::NUM_SECTIONS; ++sec)
        flags[sec] = readSection(chunk.section(sec), s.opaque + sec * kVol, s.emit + sec * kVol);

    s.q.clear();
    seedSky(s, flags);
    fillChunk<true>(s.sky, s.opaque, s.q);

    std::memset(s.blk, 0, sizeof s.blk);
    s.q.clear();
    for (int sec = 0; sec < Chunk::NUM_SECTIONS; ++sec) {
        if (!flags[sec].anyEmit)
            continue;
        // Emitters are sparse: skip eight dark cells at a time.
        for (int w = sec * kVol; w < (sec + 1) * kVol; w += 8) {
            uint64_t word;
            std::memcpy(&word, s.emit + w, sizeof word);
            if (word == 0)
                continue;
            for (int i = w; i < w + 8; ++i) {
                if (s.emit[i]) {
                    s.blk[i] = s.emit[i];
                    s.q.push_back(static_cast<uint16_t>(i));
                }
            }
        }
    }
    fillChunk<false>(s.blk, s.opaque, s.q);

    for (int sec = 0; sec < Chunk::NUM_SECTIONS; ++sec) {
        storeSection<true>(chunk.section(sec), s.sky + sec * kVol);
        storeSection<false>(chunk.section(sec), s.blk + sec * kVol);
    }
}

// A chunk of the world relit from its blocks becomes Stitched, except a
// placeholder that an edit made ahead of the generator: marked Stitched,
// streaming would take it for terrain and never generate it.
void relightChunk(Chunk& c)
{
    lightChunk(c);
    if (c.state() >= Chunk::State::Generated)
        c.setState(Chunk::State::Stitched);
}

// Recomputes all inner chunks, or the centre alone, or nothing; then carries
// light across the borders and marks what changed for remeshing. The caller
// holds the writable chunks' locks.
void relightWindow(RegionScratch& s, bool recomputeAll, bool recomputeCentre)
{
    const size_t cells = s.chunks.size();
    std::fill(s.changed.begin(), s.changed.end(), 0);
    if (recomputeAll) {
        for (size_t ci = 0; ci < cells; ++ci) {
            if (s.writable[ci])
                relightChunk(*s.chunks[ci]);
        }
    } else if (recomputeCentre && s.chunks[s.centreIndex]) {
        relightChunk(*s.chunks[s.centreIndex]);
    }

    Area a;
    a.side = s.side;
    a.chunks = s.chunks.data();
    a.writable = s.writable.data();
    a.changed = s.changed.data();
    regionPass<true>(a, s.q, s.r, recomputeAll);
    regionPass<false>(a, s.q, s.r, recomputeAll);

    for (size_t ci = 0; ci < cells; ++ci) {
        if (!s.chunks[ci])
            continue;
        const bool mark = s.changed[ci] || (recomputeAll && s.writable[ci]) ||
                          (!recomputeAll && recomputeCentre && static_cast<int>(ci) == s.centreIndex);
        if (mark)
            s.chunks[ci]->requestRemesh();
    }
}

void propagateRegion(World& world, ChunkPos centre, int r, bool recomputeAll, bool recomputeCentre)
{
    RegionScratch& s = regionScratch();
    fetchWindow(world, s, centre, r);
    {
        LightWriteScope scope;
        lockWindow(s, scope);
        relightWindow(s, recomputeAll, recomputeCentre);
    }
    releaseWindow(s);
}

// One channel of a section's outer columns: per layer the rows z 0 and z 15,
// then the columns x 0 and x 15 (corners twice); 1024 bytes.
uint8_t* gatherSide(const uint8_t* arr, uint8_t fill, uint8_t* out)
{
    if (!arr) {
        std::memset(out, fill, 1024);
        return out + 1024;
    }
    for (int ly = 0; ly < 16; ++ly) {
        const uint8_t* layer = arr + (ly << 8);
        std::memcpy(out, layer, 16);
        std::memcpy(out + 16, layer + 240, 16);
        for (int z = 0; z < 16; ++z) {
            out[32 + z] = layer[z << 4];
            out[48 + z] = layer[(z << 4) + 15];
        }
        out += 64;
    }
    return out;
}

// The centre's border light, both channels; only compared with itself, so the
// order is free.
void gatherBorder(const Chunk& c, uint8_t* out)
{
    for (int sec = 0; sec < Chunk::NUM_SECTIONS; ++sec) {
        const ChunkSection& s = c.section(sec);
        out = gatherSide(s.skyLight.get(), s.skyFill, out);
        out = gatherSide(s.blockLight.get(), s.blkFill, out);
    }
}

constexpr size_t kBorderBytes = 256 * 128;

std::vector<uint8_t>& oldBorderScratch()
{
    thread_local std::vector<uint8_t> v(kBorderBytes);
    return v;
}

std::vector<uint8_t>& newBorderScratch()
{
    thread_local std::vector<uint8_t> v(kBorderBytes);
    return v;
}

std::vector<uint32_t>& stitchScratch()
{
    thread_local std::vector<uint32_t> q = [] {
        std::vector<uint32_t> v;
        v.reserve(32768);
        return v;
    }();
    return q;
}

// All nine chunks are writable: light may spread anywhere in the 48 x 48 area.
template <bool Sky>
void stitchChannel(Area& a, std::vector<uint32_t>& q)
{
    q.clear();
    seedAroundCentre<Sky, kNeighbourShift>(a, q, 1);
    spread<Sky, kNeighbourShift>(a, q, 0);
}

// The 3 x 3 chunks around a position, held for one operation; every loaded
// one is writable.
struct Neighbourhood {
    std::shared_ptr<Chunk> held[9];
    Chunk* chunks[9] = {};
    uint8_t writable[9] = {};
    uint8_t changed[9] = {};

    // generatedOnly: a chunk that holds no generated blocks yet (a placeholder
    // that an edit made ahead of the generator) counts as not loaded; its
    // default light says nothing about the terrain that will replace it.
    Neighbourhood(World& world, ChunkPos pos, bool generatedOnly = false)
    {
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int ci = (dz + 1) * 3 + (dx + 1);
                held[ci] = world.getChunk({pos.x + dx, pos.z + dz});
                if (generatedOnly && held[ci] && held[ci]->state() < Chunk::State::Generated)
                    held[ci].reset();
                chunks[ci] = held[ci].get();
                writable[ci] = chunks[ci] ? 1 : 0;
            }
        }
    }

    bool centreLoaded() const { return chunks[4] != nullptr; }

    // Index order is ascending z, then x.
    void lock(LightWriteScope& scope)
    {
        for (Chunk* c : chunks)
            scope.add(c);
    }

    Area area()
    {
        Area a;
        a.side = 3;
        a.chunks = chunks;
        a.writable = writable;
        a.changed = changed;
        return a;
    }

    void markChanged()
    {
        for (int ci = 0; ci < 9; ++ci) {
            if (changed[ci])
                chunks[ci]->requestRemesh();
        }
    }
};

void stitchStreamedChunk(World& world, ChunkPos pos)
{
    Neighbourhood n(world, pos, true);
    if (!n.centreLoaded())
        return;
    LightWriteScope scope;
    n.lock(scope);
    Area a = n.area();
    std::vector<uint32_t>& q = stitchScratch();
    stitchChannel<true>(a, q);
    stitchChannel<false>(a, q);
    n.markChanged();
}

struct Removal {
    uint32_t cell;
    uint32_t level;
};

struct EditScratch {
    std::vector<Removal> rq;
    std::vector<uint32_t> aq;
    std::vector<uint32_t> reseed;
};

EditScratch& worldEditScratch()
{
    thread_local EditScratch s;
    return s;
}

EditScratch& chunkEditScratch()
{
    thread_local EditScratch s;
    return s;
}

// One channel of the repair around edited cell (ex, ey, ez): take out the light
// that depended on the old block, then spread again from what is left.
template <bool Sky, int Shift>
void relightPass(Area& a, EditScratch& s, int ex, int ey, int ez, const BlockDef& newDef)
{
    s.rq.clear();
    s.aq.clear();
    s.reseed.clear();

    const int eci = a.chunkIndex(ex, ez);
    ChunkSection& es = a.chunks[eci]->section(ey >> 4);
    const int ei = cellIndex(ex & 15, ey & 15, ez & 15);
    const uint8_t edited = readLight<Sky>(es, ei);
    if (edited != 0) {
        writeLight<Sky>(es, ei, 0);
        a.noteWrite(eci, ex & 15, ez & 15);
        s.rq.push_back({pack<Shift>(ex, ey, ez), edited});
    }

    for (size_t h = 0; h < s.rq.size(); ++h) {
        const Removal r = s.rq[h];
        int x, y, z;
        unpack<Shift>(r.cell, x, y, z);
        forNeighbours(a, x, y, z, [&](auto dir, int ci, ChunkSection& ns, int i, int nx, int ny, int nz) {
            const uint8_t f = readLight<Sky>(ns, i);
            if (f == 0)
                return;
            const bool remove = Sky && dir() == kDown && r.level == 15 ? f == 15 : f < r.level;
            const uint32_t cell = pack<Shift>(nx, ny, nz);
            if (!remove) {
                s.aq.push_back(cell);
                return;
            }
            writeLight<Sky>(ns, i, 0);
            a.noteWrite(ci, nx & 15, nz & 15);
            s.rq.push_back({cell, f});
            if (!Sky && emissionOf(ns.getIndex(i)) != 0)
                s.reseed.push_back(cell);
        });
    }

    auto raiseTo = [&](uint32_t cell, uint8_t level) {
        int x, y, z;
        unpack<Shift>(cell, x, y, z);
        const int ci = a.chunkIndex(x, z);
        ChunkSection& sec = a.chunks[ci]->section(y >> 4);
        const int i = cellIndex(x & 15, y & 15, z & 15);
        if (readLight<Sky>(sec, i) < level) {
            writeLight<Sky>(sec, i, level);
            a.noteWrite(ci, x & 15, z & 15);
        }
        s.aq.push_back(cell);
    };

    const uint32_t editedCell = pack<Shift>(ex, ey, ez);
    if constexpr (!Sky) {
        if (const uint8_t e = emissionOf(newDef))
            raiseTo(editedCell, e);
        for (uint32_t cell : s.reseed) {
            int x, y, z;
            unpack<Shift>(cell, x, y, z);
            const Chunk* c = a.chunks[a.chunkIndex(x, z)];
            raiseTo(cell, emissionOf(c->getBlock(x & 15, y, z & 15)));
        }
    }
    if (!newDef.opaque) {
        // The top cell takes sky from above the world, like the column walk of a
        // full computation; no neighbour inside the area can give it 15.
        if (Sky && ey == 255)
            raiseTo(editedCell, 15);
        forNeighbours(a, ex, ey, ez, [&](auto, int, ChunkSection& ns, int i, int nx, int ny, int nz) {
            if (readLight<Sky>(ns, i) != 0)
                s.aq.push_back(pack<Shift>(nx, ny, nz));
        });
    }
    spread<Sky, Shift>(a, s.aq, 0);
}

} // namespace

void Lighting::computeChunk(Chunk& chunk)
{
    lightChunk(chunk);
    chunk.setState(Chunk::State::Stitched);
}

void Lighting::computeRegion(World& world, ChunkPos centre, int radius)
{
    if (!world.getChunk(centre))
        return;
    if (radius != 1) {
        propagateRegion(world, centre, radius, true, false);
        return;
    }
    RegionScratch& s = regionScratch();
    fetchWindow(world, s, centre, 1);
    Chunk* c = s.chunks[s.centreIndex];
    if (c) {
        // Both passes run under one set of locks, so that no snapshot copies
        // the state between them.
        LightWriteScope scope;
        lockWindow(s, scope);
        std::vector<uint8_t>& oldBorder = oldBorderScratch();
        std::vector<uint8_t>& newBorder = newBorderScratch();
        gatherBorder(*c, oldBorder.data());
        relightWindow(s, false, true);
        c->requestRemesh();
        // A darker border means light the centre used to hand out may be stale.
        gatherBorder(*c, newBorder.data());
        bool dropped = false;
        for (size_t i = 0; i < kBorderBytes && !dropped; ++i)
            dropped = newBorder[i] < oldBorder[i];
        if (dropped)
            relightWindow(s, true, false);
    }
    releaseWindow(s);
}

void Lighting::stitchBorders(World& world, ChunkPos pos, int radius)
{
    if (radius == 1)
        stitchStreamedChunk(world, pos);
    else
        propagateRegion(world, pos, radius, false, false);
}

void Lighting::editLight(World& world, int x, int y, int z, BlockId oldId, BlockId newId)
{
    if (static_cast<unsigned>(y) > 255u)
        return;
    const BlockDef& oldDef = BlockRegistry::get(oldId);
    const BlockDef& newDef = BlockRegistry::get(newId);
    const bool opaqueChanged = oldDef.opaque != newDef.opaque;
    if (!opaqueChanged && emissionOf(oldDef) == emissionOf(newDef))
        return;

    Neighbourhood n(world, {x >> 4, z >> 4});
    if (!n.centreLoaded())
        return;
    LightWriteScope scope;
    n.lock(scope);
    Area a = n.area();
    EditScratch& s = worldEditScratch();
    const int lx = (x & 15) + 16;
    const int lz = (z & 15) + 16;
    if (opaqueChanged)
        relightPass<true, kNeighbourShift>(a, s, lx, y, lz, newDef);
    relightPass<false, kNeighbourShift>(a, s, lx, y, lz, newDef);
    n.markChanged();
}

bool Lighting::editLight(Chunk& chunk, int x, int y, int z, BlockId oldId, BlockId newId)
{
    if (static_cast<unsigned>(y) > 255u || static_cast<unsigned>(x) > 15u || static_cast<unsigned>(z) > 15u)
        return false;
    const BlockDef& oldDef = BlockRegistry::get(oldId);
    const BlockDef& newDef = BlockRegistry::get(newId);
    const bool opaqueChanged = oldDef.opaque != newDef.opaque;
    if (!opaqueChanged && emissionOf(oldDef) == emissionOf(newDef))
        return false;

    Chunk* chunks[1] = {&chunk};
    const uint8_t writable[1] = {1};
    uint8_t changed[1] = {};
    Area a;
    a.side = 1;
    a.chunks = chunks;
    a.writable = writable;
    a.changed = changed;
    a.trackBorder = true;
    EditScratch& s = chunkEditScratch();
    if (opaqueChanged)
        relightPass<true, kChunkShift>(a, s, x, y, z, newDef);
    relightPass<false, kChunkShift>(a, s, x, y, z, newDef);
    return x == 0 || x == 15 || z == 0 || z == 15 || a.borderTouched;
}

void Lighting::setIncremental(bool on)
{
    g_incremental.store(on, std::memory_order_relaxed);
}

bool Lighting::incrementalEnabled()
{
    return g_incremental.load(std::memory_order_relaxed);
}

void Lighting::applyEnvironment()
{
    if (std::getenv("TEVAK2_FULL_RELIGHT")) {
        setIncremental(false);
        logInfo("incremental lighting disabled (TEVAK2_FULL_RELIGHT)");
    }
}

} // namespace tevak2
