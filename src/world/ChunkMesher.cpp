/*
 * Turns a padded snapshot of one chunk column into packed vertices, triangle indices and
 * per-section visibility masks. Cells are first classified into flags and bit rows, which the
 * liquid, greedy cube and shaped block passes then read. Indices of solid cube faces must form one
 * unbroken range, so cutout faces wait in a side list and are appended after it; the opaque
 * triangles are then sorted into runs by part, section and facing. Working arrays belong to the
 * thread and keep old contents between calls, so every pass rewrites what it will read.
 */
#include "world/ChunkMesher.h"

#include "block/BlockRegistry.h"
#include "block/Tile.h"
#include "block/ZodazedFlow.h"
#include "world/ChunkMesherPasses.h"
#include "world/ChunkSnapshot.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace tevak2 {

namespace mesher {

namespace {

// Clamps first and then rounds to the nearest step by adding a half, which works because the
// ranges used here start at zero. A coordinate of 1.5 at scale 32 becomes 48.
uint32_t quantise(float value, float lo, float hi, float scale)
{
    // NaN falls to the low end.
    if (!(value > lo))
        value = lo;
    if (value > hi)
        value = hi;
    return static_cast<uint32_t>(value * scale + 0.5f);
}

} // namespace

// Each field is clamped to a range that fits its bits, so no value can spill into its neighbour: x
// and z reach 512 in ten bits, y reaches 8192 in fourteen. The tile needs eleven bits and is
// split: tile 1500 stores 476 in the low ten bits and its remaining 1024 as bit 63.
uint64_t packVertex(float x, float y, float z, float u, float v, float tile, float shade, float sky, float block,
                    uint8_t faceAxis, bool explicitUv)
{
    const uint64_t qx = quantise(x, 0.0f, 16.0f, 32.0f);
    const uint64_t qz = quantise(z, 0.0f, 16.0f, 32.0f);
    const uint64_t qy = quantise(y, 0.0f, 256.0f, 32.0f);
    const uint64_t qt = quantise(tile, 0.0f, 2047.0f, 1.0f);
    const uint64_t qs = quantise(shade, 0.0f, 1.0f, 63.0f);
    const uint64_t qsky = quantise(sky, 0.0f, 1.0f, 15.0f);
    const uint64_t qblk = quantise(block, 0.0f, 1.0f, 15.0f);
    uint64_t w = qx | (qz << 10) | (qy << 20) | ((qt & 0x3FF) << 34) | (qs << 44) | (qsky << 50) | (qblk << 54);
    // The axis is stored only without explicit UVs. With them bits 58 and 59 stay clear and
    // faceAxis is ignored, which leaves bit 58 free for the liquid surface mark.
    if (!explicitUv)
        w |= static_cast<uint64_t>(faceAxis & 3) << 58;
    else
        w |= ChunkVertex::kExplicitBit;
    // Only one bit is kept per texture coordinate, so anything from 0.5 up counts as 1.
    if (u >= 0.5f)
        w |= 1ull << 61;
    if (v >= 0.5f)
        w |= 1ull << 62;
    w |= ((qt >> 10) & 1) << 63;
    return w;
}

// Call this right after pushing the four vertices of a quad into the same bucket, since it indexes
// the last four. With eight vertices stored it appends 4, 5, 6, 4, 6, 7.
void pushQuadIndices(MeshData& md, bool translucent)
{
    std::vector<uint32_t>& idx = translucent ? md.transparentIdx : md.opaqueIdx;
    const uint32_t n = static_cast<uint32_t>(translucent ? md.transparent.size() : md.opaque.size());
    const uint32_t q[6] = {n - 4, n - 3, n - 2, n - 4, n - 2, n - 1};
    idx.insert(idx.end(), q, q + 6);
}

namespace {

// A corner's coordinate on one axis (0 x, 1 y, 2 z) in the packed 1/32-block steps.
int64_t packedStep(const ChunkVertex& v, int axis)
{
    const float at = axis == 0 ? v.x() : axis == 1 ? v.y() : v.z();
    // Packed positions are whole multiples of 1/32, which a float holds exactly at this size, so
    // the cast recovers the step without a rounding error.
    return static_cast<int64_t>(at * 32.0f);
}

// Face group of one triangle from its packed corners: counter-clockwise is the front.
int faceGroupOf(const ChunkVertex& a, const ChunkVertex& b, const ChunkVertex& c)
{
    // Looks for an axis on which all three corners share a coordinate; a slanted triangle has none
    // and ends up in the "any" group.
    for (int axis = 0; axis < 3; ++axis) {
        const int64_t pa = packedStep(a, axis);
        if (pa != packedStep(b, axis) || pa != packedStep(c, axis))
            continue;
        const int u = (axis + 1) % 3;
        const int w = (axis + 2) % 3;
        // This is the component of the edge cross product along the flat axis, and its sign gives
        // the facing. For a flat triangle in y with one edge 32 steps along z and the next 32
        // along x, n is 1024, so the group is 1 * 2 + 1 = 3, the upward one.
        const int64_t n = (packedStep(b, u) - packedStep(a, u)) * (packedStep(c, w) - packedStep(a, w)) -
                          (packedStep(b, w) - packedStep(a, w)) * (packedStep(c, u) - packedStep(a, u));
        // Corners in one line enclose no area and so have no facing.
        if (n == 0)
            return kFaceGroupAny;
        return axis * 2 + (n > 0 ? 1 : 0);
    }
    return kFaceGroupAny;
}

} // namespace

// A counting sort in two passes: the first finds the run of each triangle, counts it and widens
// that run's box, the second copies the triangles to their places. Vertices do not move; only the
// indices are reordered. The solid range is given as index positions, not triangle numbers, and
// must be measured before the call because sorting changes the order.
void orderOpaqueRuns(MeshData& md, uint32_t solidBegin, uint32_t solidEnd)
{
    const std::vector<ChunkVertex>& verts = md.opaque;
    std::vector<uint32_t>& idx = md.opaqueIdx;
    const size_t tris = idx.size() / 3;
    // The two work lists keep their capacity from one call to the next on the same thread.
    thread_local std::vector<uint16_t> keys;
    thread_local std::vector<uint32_t> sorted;
    keys.resize(tris);
    MeshRunTable counts{};
    // Resets every box to its empty state, lo above hi, so a run without triangles stays
    // recognisable and the min and max below start correctly.
    md.opaqueRunBoxes = {};
    for (size_t t = 0; t < tris; ++t) {
        const ChunkVertex& a = verts[idx[t * 3]];
        const ChunkVertex& b = verts[idx[t * 3 + 1]];
        const ChunkVertex& c = verts[idx[t * 3 + 2]];
        const int ya = static_cast<int>(packedStep(a, 1));
        const int yb = static_cast<int>(packedStep(b, 1));
        const int yc = static_cast<int>(packedStep(c, 1));
        // y is in 1/32 blocks: a section is 512 of them.
        const int section = std::min((ya + yb + yc) / (3 * 512), kMeshSections - 1);
        const uint32_t first = static_cast<uint32_t>(t * 3);
        // Emission order decides the part: whatever was appended before or after the greedy solid
        // faces is part 1.
        const int part = first >= solidBegin && first < solidEnd ? 0 : 1;
        const int key = meshRunIndex(part, section, faceGroupOf(a, b, c));
        MeshBox& runBox = md.opaqueRunBoxes[static_cast<size_t>(key)];
        for (const ChunkVertex* v : {&a, &b, &c}) {
            for (size_t axis = 0; axis < 3; ++axis) {
                const auto at = static_cast<int16_t>(packedStep(*v, static_cast<int>(axis)));
                runBox.lo[axis] = std::min(runBox.lo[axis], at);
                runBox.hi[axis] = std::max(runBox.hi[axis], at);
            }
        }
        keys[t] = static_cast<uint16_t>(key);
        ++counts[static_cast<size_t>(key)];
    }
    // Running totals turn the counts into start positions. The loop goes one step beyond the last
    // run so that the final entry holds the end, and the length of run k is always entry k + 1
    // minus entry k.
    uint32_t at = 0;
    for (int k = 0; k <= kMeshGroupRuns; ++k) {
        md.opaqueRuns[static_cast<size_t>(k)] = at;
        if (k < kMeshGroupRuns)
            at += counts[static_cast<size_t>(k)] * 3;
    }
    sorted.resize(tris * 3);
    // A copy serves as the write cursors, because opaqueRuns itself must keep the starts.
    MeshRunTable next = md.opaqueRuns;
    for (size_t t = 0; t < tris; ++t) {
        uint32_t& to = next[keys[t]];
        // Triangles are taken in their old order, so that order survives within each run.
        std::copy_n(idx.begin() + static_cast<std::ptrdiff_t>(t * 3), 3, sorted.begin() + to);
        to += 3;
    }
    std::copy(sorted.begin(), sorted.end(), idx.begin());
    idx.resize(tris * 3);
    // Part 1 begins where part 0 ends, so its start is also the number of solid indices.
    md.opaqueSolidIndices = md.opaqueRuns[static_cast<size_t>(meshRunIndex(1, 0, 0))];
}

// This list sets the liquid flag, while the liquid field of the block definition keeps a cube out
// of the greedy pass. A liquid cube that has the field but is not listed here gets neither flag.
bool isMeshedLiquid(BlockId id)
{
    return id == BlockId::Water || id == BlockId::Lava || id == BlockId::Sludge || id == BlockId::SulfuricWater ||
           id == BlockId::WateryStool;
}

} // namespace mesher

using namespace mesher;

void pushVert(MeshData& md, bool translucent, float x, float y, float z, float u, float v, float tile, float shade,
              float sky, float block, uint8_t faceAxis, bool explicitUv)
{
    const ChunkVertex cv{packVertex(x, y, z, u, v, tile, shade, sky, block, faceAxis, explicitUv)};
    (translucent ? md.transparent : md.opaque).push_back(cv);
}

namespace {

// Machines that show a top, a front and sides by id: top, front, side.
struct MachineTiles {
    BlockId id;
    Tile top;
    Tile front;
    Tile side;
};

// Searched from the top by tileForState; a block found here does not use the tiles of its block
// definition.
constexpr MachineTiles kMachineTiles[] = {
    {BlockId::Furnace, Tile::FurnaceTop, Tile::FurnaceFront, Tile::FurnaceSide},
    {BlockId::MetalFoundry, Tile::MetalFoundryTop, Tile::MetalFoundryFront, Tile::MetalFoundrySide},
    {BlockId::MarbleFurnace, Tile::MarbleFurnaceTop, Tile::MarbleFurnaceFront, Tile::MarbleFurnaceSide},
    {BlockId::Distiller, Tile::DistillerTop, Tile::DistillerFront, Tile::DistillerSide},
    {BlockId::CombustionChamber, Tile::CombustionChamberTop, Tile::CombustionChamberFront, Tile::CombustionChamberSide},
    {BlockId::OilDerrick, Tile::OilDerrickTop, Tile::OilDerrickFront, Tile::OilDerrickSide},
    {BlockId::Refinery, Tile::RefineryTop, Tile::RefineryFront, Tile::RefinerySide},
    {BlockId::ElectricSmelter, Tile::ElectricSmelterTop, Tile::ElectricSmelterFront, Tile::ElectricSmelterSide},
};
static_assert(std::size(kMachineTiles) == 8);

// The face an oriented block's front looks at, by state & 3.
constexpr int kFrontFace[] = {FACE_NEG_Z, FACE_POS_X, FACE_POS_Z, FACE_NEG_X};
static_assert(std::size(kFrontFace) == 4);

// Crop pictures: stage 0 and the two after it.
uint16_t cropTile(Tile stage0, uint8_t state)
{
    // Needs the three stage tiles to have consecutive indices. States above 2 keep the last
    // picture, so state 7 shows the same tile as state 2.
    return static_cast<uint16_t>(tileIndex(stage0) + std::min<int>(state, 2));
}

} // namespace

// Picks the tile in order of precedence: blocks with rules of their own, then the machine table,
// then the block definition. A face number outside 0..5 is treated as face 0.
uint16_t tileForState(BlockId id, uint8_t state, int face)
{
    const int f = face >= 0 && face < 6 ? face : 0;
    // Only the low two bits give the facing, so higher state bits can carry other data without
    // upsetting the table lookup.
    const int front = kFrontFace[state & 3];
    const bool topOrBottom = f == FACE_NEG_Y || f == FACE_POS_Y;
    switch (id) {
    case BlockId::Chest:
        return tileIndex(topOrBottom ? Tile::ChestEnd : (f == front ? Tile::ChestSouth : Tile::ChestWest));
    case BlockId::SweetPotatoCrop0:
        return cropTile(Tile::SweetPotatoCrop, state);
    case BlockId::GarlicCrop:
        return cropTile(Tile::GarlicCrop, state);
    case BlockId::MutantSlurryCrop:
        return cropTile(Tile::MutantSlurryCrop, state);
    case BlockId::ZodazedFall:
    case BlockId::CompactZodazedFall:
        return ZodazedFlow::tile(id, state);
    case BlockId::ZodazedSchoolSign:
        // Bit 0x10 wins over 0x08. State 0x0B has only the latter and shows room tile 3; with
        // neither bit set the block falls through to its ordinary tiles.
        if (state & 0x10)
            return tileIndex(Tile::ZodazedSchoolClock);
        if (state & 0x08)
            return static_cast<uint16_t>(tileIndex(Tile::ZodazedSchoolRoom0) + (state & 7));
        break;
    default:
        break;
    }
    for (const MachineTiles& m : kMachineTiles) {
        if (m.id == id)
            return tileIndex(topOrBottom ? m.top : (f == front ? m.front : m.side));
    }
    const BlockDef& def = BlockRegistry::get(id);
    // The definition holds the front picture in its -z slot and the side picture in its +z slot.
    // In state 1 the front looks to +x, so that face takes the -z tile and the other three sides
    // take the +z one.
    if (def.oriented)
        return topOrBottom ? def.tiles[f] : (f == front ? def.tiles[FACE_NEG_Z] : def.tiles[FACE_POS_Z]);
    return def.tiles[f];
}

namespace {

// One face position of a greedy slice; merged only with byte-equal neighbours.
// Mask cell kinds: an opaque cube, a translucent one, a cutout one (alpha-tested).
constexpr uint8_t kMaskOpaque = 0;
constexpr uint8_t kMaskTranslucent = 1;
constexpr uint8_t kMaskCutout = 2;

// The members fill 16 bytes with no padding, which is what makes a byte comparison valid; a new
// member must keep it that way. The four-entry arrays follow the corner order of kCornerSign.
struct MaskCell {
    uint8_t present = 0;
    uint8_t kind = kMaskOpaque;
    uint16_t tile = 0;
    // From 0, darkest, to 3, unoccluded; used as an index into kAoCurve.
    uint8_t ao[4] = {3, 3, 3, 3};
    uint8_t sky[4] = {15, 15, 15, 15};
    uint8_t block[4] = {0, 0, 0, 0};
};
static_assert(sizeof(MaskCell) == 16, "mask cells are compared as 16 bytes");

bool sameCell(const MaskCell& a, const MaskCell& b)
{
    return std::memcmp(&a, &b, sizeof(MaskCell)) == 0;
}

// Extent of the column by axis: x, y, z.
constexpr int kDims[] = {16, 256, 16};
static_assert(std::size(kDims) == 3);
constexpr float kAoCurve[] = {0.45f, 0.62f, 0.8f, 1.0f};
static_assert(std::size(kAoCurve) == 4);
// Steps along u and v towards corners A, B, C and D. emitGreedyQuad lists its corner positions in
// the same order, so index k means the same corner in both places.
constexpr int kCornerSign[][2] = {{-1, -1}, {+1, -1}, {+1, +1}, {-1, +1}};
static_assert(std::size(kCornerSign) == 4);

// Truncating quotient sum / count of the smooth-light average (count 1..4, sum 0..60).
struct DivideTable {
    // Row 0 exists only so that the count can be used directly as an index. Four levels of 15 give
    // the largest sum, 60; a sum of 40 over three cells reads 13.
    uint8_t q[5][61] = {};
    constexpr DivideTable()
    {
        for (int c = 1; c <= 4; ++c)
            for (int s = 0; s <= 60; ++s)
                q[c][s] = static_cast<uint8_t>(s / c);
    }
    constexpr const uint8_t* operator[](int c) const { return q[c]; }
};
constexpr DivideTable kDivide;

// Working storage of one mesh worker (about 200 KB), kept between calls so
// that meshing allocates only the output lists once the thread is warm.
struct Scratch {
    uint8_t flags[ChunkSnapshot::kCells] = {};
    // Sized for the largest slice, an x or z face of 16 columns by 256 rows.
    MaskCell mask[16 * 256];
    uint8_t layerFlags[256] = {};
    // A full layer has 256 opaque cells, one more than a byte can count.
    uint16_t layerOpaque[256] = {};
    // Rows of the padded grid as bits (bit x + 1 for cell x), by padded y and z.
    uint32_t greedyRows[ChunkSnapshot::kHeight][ChunkSnapshot::kSide] = {};
    uint32_t opaqueRows[ChunkSnapshot::kHeight][ChunkSnapshot::kSide] = {};
    // Cubes of the column whose face of the current direction is not behind an
    // opaque cell: bit x, by y and z.
    uint16_t faceBits[256][16] = {};
    // The same bits turned for the x faces: bit z, by x and y.
    uint16_t faceBitsX[16][256] = {};
    // Cutout cube faces, appended to the opaque indices after the solid ones.
    std::vector<uint32_t> cutoutIdx;
};

Scratch& threadScratch()
{
    // Held through a pointer, so the large block is on the heap and is allocated when a thread
    // first asks for it. All calls on that thread get the same object.
    thread_local std::unique_ptr<Scratch> scratch = std::make_unique<Scratch>();
    return *scratch;
}

// Cell flags of every block id.
void buildIdFlags(uint8_t* byId)
{
    for (int i = 0; i < kBlockCount; ++i) {
        const BlockDef& d = BlockRegistry::get(fromIndex(static_cast<uint16_t>(i)));
        uint8_t f = 0;
        if (d.opaque)
            f |= kCellOpaque;
        // Liquid cubes are left out here, so the greedy pass never draws them.
        if (d.shape == BlockShape::Cube && !d.liquid)
            f |= kCellGreedy;
        if (d.shape == BlockShape::Cube && d.solid)
            f |= kCellSolidCube;
        // A range test on the enum, so it depends on the order in which the shapes are declared; a
        // shape added outside the range is not flagged.
        if (d.shape >= BlockShape::Cross && d.shape <= BlockShape::Chiseled)
            f |= kCellShaped;
        if (isMeshedLiquid(d.id))
            f |= kCellLiquid;
        byId[i] = f;
    }
}

uint8_t cellFlag(const uint8_t* byId, BlockId id)
{
    const uint16_t i = toIndex(id);
    // An id beyond the table takes the flags of entry 0 instead of reading past the array.
    return i < kBlockCount ? byId[i] : byId[0];
}

// Cell flags of every padded cell of the snapshot, their greedy and opaque
// row bits, and the per-layer summaries of the column's own cells.
void buildCellFlags(const ChunkSnapshot& snap, Scratch& scratch)
{
    uint8_t byId[kBlockCount];
    buildIdFlags(byId);
    uint8_t* flags = scratch.flags;
    bool airLayer[ChunkSnapshot::kHeight];
    int i = 0;
    for (int py = 0; py < ChunkSnapshot::kHeight; ++py) {
        // Open sky is most of a column: an all-air layer needs no lookups.
        const BlockId* layer = snap.blocks + py * ChunkSnapshot::kLayer;
        // Covers the border cells too, so a layer with a block only in its border still takes the
        // full path.
        airLayer[py] = std::all_of(layer, layer + ChunkSnapshot::kLayer, [](BlockId b) { return b == BlockId::Air; });
        if (airLayer[py]) {
            std::memset(flags + i, byId[0], ChunkSnapshot::kLayer);
            // The rows must be cleared explicitly, since they still hold the bits of the column
            // meshed before on this thread.
            std::memset(scratch.greedyRows[py], 0, sizeof scratch.greedyRows[py]);
            std::memset(scratch.opaqueRows[py], 0, sizeof scratch.opaqueRows[py]);
            i += ChunkSnapshot::kLayer;
            continue;
        }
        for (int pz = 0; pz < ChunkSnapshot::kSide; ++pz) {
            uint32_t greedy = 0;
            uint32_t opaque = 0;
            for (int px = 0; px < ChunkSnapshot::kSide; ++px, ++i) {
                const uint8_t f = cellFlag(byId, snap.blocks[i]);
                flags[i] = f;
                greedy |= static_cast<uint32_t>((f & kCellGreedy) != 0) << px;
                // The opaque flag is shifted as it is, which relies on it being bit 0; the greedy
                // flag above is reduced to 0 or 1 first.
                opaque |= static_cast<uint32_t>(f & kCellOpaque) << px;
            }
            scratch.greedyRows[py][pz] = greedy;
            scratch.opaqueRows[py][pz] = opaque;
        }
    }
    // The summaries leave out the border. Layer y of the column is padded layer y + 1, hence the
    // offset in the lookups.
    for (int y = 0; y < 256; ++y) {
        uint8_t any = 0;
        uint16_t opaque = 0;
        if (airLayer[y + 1]) {
            scratch.layerFlags[y] = byId[0];
            scratch.layerOpaque[y] = 0;
            continue;
        }
        for (int z = 0; z < 16; ++z) {
            const uint8_t* row = flags + ChunkSnapshot::paddedIndex(0, y, z);
            for (int x = 0; x < 16; ++x)
                any |= row[x];
            // The mask keeps bits 1 to 16, the column's own cells, and drops the border cell at
            // either end.
            opaque = static_cast<uint16_t>(opaque + std::popcount(scratch.opaqueRows[y + 1][z + 1] & 0x1FFFEu));
        }
        scratch.layerFlags[y] = any;
        scratch.layerOpaque[y] = opaque;
    }
}

// Bits of faceBits for face f: the cube's own bit cleared when its front cell is opaque.
void buildFaceBits(const Scratch& scratch, int face, uint16_t (&out)[256][16])
{
    for (int y = 0; y < 256; ++y) {
        // The output array is reused for each face, so layers without cubes are zeroed and not
        // just skipped.
        if (!(scratch.layerFlags[y] & kCellGreedy)) {
            std::memset(out[y], 0, sizeof out[y]);
            continue;
        }
        const int py = y + 1;
        for (int z = 0; z < 16; ++z) {
            const int pz = z + 1;
            uint32_t front = 0;
            // Each case moves the opaque bits so that the cell in front of a cube lands on the
            // cube's own bit. For +x with opaque cubes at x 3 and 4, bits 4 and 5 shift down to 3
            // and 4, which hides the cube at 3 and keeps the one at 4.
            switch (face) {
            case 0: front = scratch.opaqueRows[py][pz] << 1; break;
            case 1: front = scratch.opaqueRows[py][pz] >> 1; break;
            case 2: front = scratch.opaqueRows[py - 1][pz]; break;
            case 3: front = scratch.opaqueRows[py + 1][pz]; break;
            case 4: front = scratch.opaqueRows[py][pz - 1]; break;
            default: front = scratch.opaqueRows[py][pz + 1]; break;
            }
            // Shifting down by one drops the border, so bit x now stands for cell x; the cast cuts
            // off the border at the far end.
            out[y][z] = static_cast<uint16_t>(((scratch.greedyRows[py][pz] & ~front) >> 1) & 0xFFFFu);
        }
    }
}

// Emits one merged rectangle of equal mask cells as a quad of its own four corners.
void emitGreedyQuad(MeshData& md, Scratch& scratch, int face, const MaskCell& c, int s, int u, int v, int w, int h)
{
    const CellFace& fd = kCellFaces[face];
    const int a = fd.axis;
    const bool mirror = face == FACE_POS_X || face == FACE_NEG_Z;
    // Counter-clockwise from outside: -x, -y and +z push A B C D, the others A D C B.
    const bool abcd = fd.sign == (a == 2 ? 1 : -1);
    static constexpr int kAbcd[] = {0, 1, 2, 3};
    static_assert(std::size(kAbcd) == 4);
    static constexpr int kAdcb[] = {0, 3, 2, 1};
    static_assert(std::size(kAdcb) == 4);
    const int* order = abcd ? kAbcd : kAdcb;
    const bool translucent = c.kind == kMaskTranslucent;
    const float tile = static_cast<float>(c.tile);
    // A cube in slice s has its negative face at s and its positive one at s + 1.
    const float plane = static_cast<float>(s + (fd.sign > 0 ? 1 : 0));
    const float cu[4] = {static_cast<float>(u), static_cast<float>(u + w), static_cast<float>(u + w),
                         static_cast<float>(u)};
    const float cv[4] = {static_cast<float>(v), static_cast<float>(v), static_cast<float>(v + h),
                         static_cast<float>(v + h)};
    for (int i = 0; i < 4; ++i) {
        const int k = order[i];
        float p[3];
        p[a] = plane;
        p[fd.uAxis] = cu[k];
        p[fd.vAxis] = cv[k];
        // These quads are not in explicit UV mode, so u is the same at all four corners and
        // carries the mirror flag instead of a position. v is 1 on the edge with the lower v
        // coordinate.
        pushVert(md, translucent, p[0], p[1], p[2], mirror ? 1.0f : 0.0f, k < 2 ? 1.0f : 0.0f, tile,
                 kFaceShade[face] * kAoCurve[c.ao[k]], c.sky[k] / 15.0f, c.block[k] / 15.0f, static_cast<uint8_t>(a),
                 false);
    }
    // Cutout vertices share the opaque vertex list, but their indices are kept apart until the
    // solid range is complete.
    std::vector<uint32_t>& idx =
        translucent ? md.transparentIdx : c.kind == kMaskCutout ? scratch.cutoutIdx : md.opaqueIdx;
    const uint32_t n = static_cast<uint32_t>(translucent ? md.transparent.size() : md.opaque.size());
    // Split along the diagonal whose ends are lighter, so AO interpolates without a crease.
    if (c.ao[0] + c.ao[2] > c.ao[1] + c.ao[3]) {
        const uint32_t q[6] = {n - 3, n - 2, n - 1, n - 3, n - 1, n - 4};
        idx.insert(idx.end(), q, q + 6);
    } else {
        const uint32_t q[6] = {n - 4, n - 3, n - 2, n - 4, n - 2, n - 1};
        idx.insert(idx.end(), q, q + 6);
    }
}

// Handles the six directions one after another. For each slice it fills a mask with the visible
// faces and marks them in rowBits, then covers the marked cells with rectangles of equal cells.
// Mask rows run along v and bits along u, which is x or z and so fits in 16 bits.
void meshGreedyCubes(const MeshInput& in, MeshData& md, Scratch& scratch)
{
    MaskCell* mask = scratch.mask;
    uint16_t (&faceBits)[256][16] = scratch.faceBits;
    uint16_t (&faceBitsX)[16][256] = scratch.faceBitsX;
    // Present cells of the slice's mask, one bit per column u, by row v.
    uint16_t rowBits[256];
    const ChunkSnapshot& snap = in.snap;
    const uint8_t* flags = in.flags;
    // Padded index of the column's cell (0, 0, 0); adding strides to it reaches any other cell.
    const int base = ChunkSnapshot::paddedIndex(0, 0, 0);

    // Only layers yLo..yHi hold cubes; the sky above them and any empty
    // layers below are never walked.
    int yLo = 256;
    int yHi = -1;
    for (int y = 0; y < 256; ++y) {
        if (in.layerFlags[y] & kCellGreedy) {
            yLo = std::min(yLo, y);
            yHi = y;
        }
    }
    if (yHi < 0)
        return;
    for (int face = 0; face < kFaceCount; ++face) {
        const CellFace& fd = kCellFaces[face];
        const int a = fd.axis;
        const int depth = kDims[a];
        const int W = kDims[fd.uAxis];
        const int H = kDims[fd.vAxis];
        const int sa = kStride[a];
        const int su = kStride[fd.uAxis];
        const int sv = kStride[fd.vAxis];
        // Index step from a cube to the cell its face looks at. The border around the column
        // provides that cell for cubes on the edge as well.
        const int frontStep = fd.sign * sa;
        // Slices along y and rows along y (x and z faces) stay within the cube layers.
        const int sBegin = a == 1 ? yLo : 0;
        const int sEnd = a == 1 ? yHi + 1 : depth;
        const int vBegin = a == 1 ? 0 : yLo;
        const int vEnd = a == 1 ? H : yHi + 1;
        buildFaceBits(scratch, face, faceBits);
        if (a == 0) {
            // x faces run rows of z: transpose to bits over z by x and y.
            std::memset(faceBitsX, 0, sizeof faceBitsX);
            for (int y = yLo; y <= yHi; ++y) {
                for (int z = 0; z < 16; ++z) {
                    // Clearing the lowest set bit on each round visits only the cubes that are
                    // there, not all 16 positions.
                    for (uint32_t bits = faceBits[y][z]; bits != 0; bits &= bits - 1)
                        faceBitsX[std::countr_zero(bits)][y] |= static_cast<uint16_t>(1u << z);
                }
            }
        }

        // Fills mask cell (u, v) from the cube at padded index idx; false when
        // the same non-opaque block in front hides the face.
        auto fillCell = [&](int idx, int u, int v) {
            const int front = idx + frontStep;
            const BlockId id = snap.blocks[idx];
            const BlockDef& def = BlockRegistry::get(id);
            if (def.layer != RenderLayer::Opaque && snap.blocks[front] == id)
                return false;
            MaskCell& c = mask[v * W + u];
            c.present = 1;
            c.kind = def.layer == RenderLayer::Transparent ? kMaskTranslucent
                            : def.layer == RenderLayer::Cutout    ? kMaskCutout
                                                                  : kMaskOpaque;
            c.tile = tileForState(id, snap.states[idx], face);
            // Each corner samples the front cell, the two cells beside it towards that corner and
            // the diagonal one, all in the layer in front of the face.
            for (int k = 0; k < 4; ++k) {
                const int s1 = front + kCornerSign[k][0] * su;
                const int s2 = front + kCornerSign[k][1] * sv;
                const int cr = s1 + kCornerSign[k][1] * sv;
                const int o1 = flags[s1] & kCellOpaque;
                const int o2 = flags[s2] & kCellOpaque;
                const int oc = flags[cr] & kCellOpaque;
                // Two opaque sides give 0 whatever the diagonal holds. One opaque side with an
                // opaque diagonal gives 3 - 2 = 1.
                c.ao[k] = static_cast<uint8_t>(o1 && o2 ? 0 : 3 - (o1 + o2 + oc));
                // The front cell is never opaque here, so count >= 1. Levels are
                // masked to 0..15 so a damaged byte cannot leave kDivide.
                int count = 1;
                int sky = snap.skyLight[front] & 15;
                int blk = snap.blockLight[front] & 15;
                if (!o1) {
                    ++count;
                    sky += snap.skyLight[s1] & 15;
                    blk += snap.blockLight[s1] & 15;
                }
                if (!o2) {
                    ++count;
                    sky += snap.skyLight[s2] & 15;
                    blk += snap.blockLight[s2] & 15;
                }
                if (!oc) {
                    ++count;
                    sky += snap.skyLight[cr] & 15;
                    blk += snap.blockLight[cr] & 15;
                }
                // Opaque cells are left out of both the sum and the count, so they do not darken
                // the average. Sky levels 15, 12 and 10 with one opaque side give 37 / 3, stored
                // as 12.
                c.sky[k] = kDivide[count][sky];
                c.block[k] = kDivide[count][blk];
            }
            return true;
        };

        for (int s = sBegin; s < sEnd; ++s) {
            if (a == 1 && !(in.layerFlags[s] & kCellGreedy))
                continue;
            uint32_t any = 0;
            for (int v = vBegin; v < vEnd; ++v) {
                // y faces: rows z of layer s; z faces: rows y of z = s; x faces: rows y of x = s.
                uint32_t bits = a == 1 ? faceBits[s][v] : (a == 2 ? faceBits[v][s] : faceBitsX[s][v]);
                // Collects the faces that fillCell accepted; a refused one leaves its mask cell
                // unwritten.
                uint32_t kept = 0;
                for (; bits != 0; bits &= bits - 1) {
                    const int u = std::countr_zero(bits);
                    if (fillCell(base + s * sa + v * sv + u * su, u, v))
                        kept |= 1u << u;
                }
                // The mask is not cleared between slices, so these bits alone tell which of its
                // cells belong to the current one.
                rowBits[v] = static_cast<uint16_t>(kept);
                any |= kept;
            }
            if (any == 0)
                continue;

            for (int v = vBegin; v < vEnd; ++v) {
                // Takes the lowest face left in the row, widens it along u as far as cells match,
                // then adds rows while the whole width matches. Two equal rows of three cells
                // become one 3 by 2 quad.
                while (rowBits[v] != 0) {
                    const int u = std::countr_zero(static_cast<uint32_t>(rowBits[v]));
                    const MaskCell& c = mask[v * W + u];
                    int w = 1;
                    while (u + w < W && ((rowBits[v] >> (u + w)) & 1) && sameCell(mask[v * W + u + w], c))
                        ++w;
                    // The columns covered by the rectangle: u 2 and w 3 give binary 11100.
                    const uint32_t run = ((1u << w) - 1) << u;
                    int h = 1;
                    for (; v + h < vEnd; ++h) {
                        // Rows along y stop at a section boundary, so that a face lies in one section.
                        if ((a != 1 && (v + h) % 16 == 0) || (rowBits[v + h] & run) != run)
                            break;
                        bool rowMatches = true;
                        for (int k = 0; k < w && rowMatches; ++k)
                            rowMatches = sameCell(mask[(v + h) * W + u + k], c);
                        if (!rowMatches)
                            break;
                    }
                    emitGreedyQuad(md, scratch, face, c, s, u, v, w, h);
                    // Removing the covered cells from every row keeps a face from being drawn
                    // twice, and lets the loop over this row end.
                    for (int hh = 0; hh < h; ++hh)
                        rowBits[v + hh] = static_cast<uint16_t>(rowBits[v + hh] & ~run);
                }
            }
        }
    }
}

void bucketExtents(const std::vector<ChunkVertex>& verts, int32_t& minY, int32_t& maxY)
{
    // With no vertices the range is the full height, the same as the defaults in MeshData.
    if (verts.empty()) {
        minY = 0;
        maxY = 256;
        return;
    }
    float lo = 1e9f;
    float hi = -1e9f;
    for (const ChunkVertex& v : verts) {
        const float y = v.y();
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    // Rounds outwards so the range encloses all vertices: heights from 3.5 to 4.25 give 3 and 5.
    minY = static_cast<int32_t>(std::floor(lo));
    maxY = static_cast<int32_t>(std::ceil(hi));
}

} // namespace

// The flags must be built before any pass runs, and sorting must wait until all opaque indices are
// in. The passes run liquids first, then cubes, then shaped blocks.
MeshData ChunkMesher::mesh(const ChunkSnapshot& snap)
{
    MeshData md;
    Scratch& scratch = threadScratch();
    buildCellFlags(snap, scratch);
    const MeshInput in{snap, scratch.flags, scratch.layerFlags, scratch.layerOpaque, scratch.opaqueRows};

    emitLiquid(in, md);
    // Still holds the cutout faces of the last column meshed on this thread.
    scratch.cutoutIdx.clear();
    // The two marks enclose exactly what the cube pass adds to the opaque indices. The cutout
    // faces are appended after the second mark, so they count as part 1.
    const uint32_t solidBegin = static_cast<uint32_t>(md.opaqueIdx.size());
    meshGreedyCubes(in, md, scratch);
    const uint32_t solidEnd = static_cast<uint32_t>(md.opaqueIdx.size());
    md.opaqueIdx.insert(md.opaqueIdx.end(), scratch.cutoutIdx.begin(), scratch.cutoutIdx.end());
    meshShapedBlocks(in, md);
    orderOpaqueRuns(md, solidBegin, solidEnd);

    bucketExtents(md.opaque, md.opaqueMinY, md.opaqueMaxY);
    bucketExtents(md.transparent, md.transparentMinY, md.transparentMaxY);
    for (int s = 0; s < 16; ++s)
        md.sectionVis[s] = sectionVisFromRows(in.opaqueRows, in.layerOpaque, s);
    return md;
}

MeshData ChunkMesher::mesh(const World& world, ChunkPos pos)
{
    std::shared_ptr<ChunkSnapshot> snap = makeSnapshot(world, pos);
    // Without a snapshot the result is an empty mesh with default bounds and no visibility bits.
    return snap ? mesh(*snap) : MeshData{};
}

// Rebuilds only the opaque rows and counts of the 16 layers asked for, which costs far less than a
// full mesh. It writes to the thread's shared working storage; mesh() fills those rows afresh at
// its start, so nothing carries over.
uint16_t ChunkMesher::sectionVisBits(const ChunkSnapshot& snap, int section)
{
    // A section outside the column reports no connections.
    if (section < 0 || section > 15)
        return 0;
    // Only the section's own cells are read.
    uint8_t byId[kBlockCount];
    buildIdFlags(byId);
    Scratch& scratch = threadScratch();
    for (int y = section * 16; y < section * 16 + 16; ++y) {
        uint16_t opaque = 0;
        for (int z = 0; z < 16; ++z) {
            const BlockId* row = snap.blocks + ChunkSnapshot::paddedIndex(0, y, z);
            uint32_t bits = 0;
            for (int x = 0; x < 16; ++x)
                bits |= static_cast<uint32_t>(cellFlag(byId, row[x]) & kCellOpaque) << (x + 1);
            scratch.opaqueRows[y + 1][z + 1] = bits;
            // No mask is needed as in buildCellFlags, because only the column's own 16 cells were
            // put into bits.
            opaque = static_cast<uint16_t>(opaque + std::popcount(bits));
        }
        scratch.layerOpaque[y] = opaque;
    }
    return sectionVisFromRows(scratch.opaqueRows, scratch.layerOpaque, section);
}

} // namespace tevak2
