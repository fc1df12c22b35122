/*
 * Builds the geometry of blocks that are not plain cubes. meshShapedBlocks scans the flagged cells
 * of a chunk snapshot, emitShaped works out a cell's light and picks an emitter by block shape,
 * and the emitters break the model into boxes or flat planes. Boxes end in emitCuboidFace and
 * planes in emitDoubleQuad, which push four vertices and then the indices of that quad, an order
 * that has to stay paired. The input is read but not changed; the only shared output is the
 * MeshData that grows with each quad.
 */
#include "block/BlockRegistry.h"
#include "block/SlabFill.h"
#include "block/Tile.h"
#include "world/Chisel.h"
#include "world/ChunkMesherPasses.h"
#include "world/machines/PowerGrid.h"

#include <algorithm>
#include <iterator>

namespace tevak2 {
namespace mesher {

namespace {

// Low corner, then high corner, in block units from the cell's own corner. Values may pass 1: the
// fence post reaches 1.24.
struct Box {
    float x0, y0, z0, x1, y1, z1;
};

// Both values are light levels of 0 to 15 divided by 15, so they run from 0 to 1.
struct Light {
    float sky;
    float block;
};

// Leaves 0.708 along x and z, so the diagonal plane is 0.708 * 1.414, about 1 block wide. That
// matches its height of 1 and keeps a square tile undistorted.
constexpr float kCrossInset = 0.146f;

// Tiles for model parts that do not use the block's own first tile.
constexpr uint16_t kWireSocketTile = tileIndex(Tile::WireSocket);
constexpr uint16_t kIronBlockTile = tileIndex(Tile::BlockOfIron);
constexpr uint16_t kCampfireBaseTile = tileIndex(Tile::CampfireTop);
constexpr uint16_t kCampfireFlameTile = tileIndex(Tile::LitCampfireTop);
constexpr uint16_t kButtonBaseTile = tileIndex(Tile::CrucibleMetal);
constexpr uint16_t kButtonCapTile = tileIndex(Tile::CrucibleButtonTop);
constexpr uint16_t kCoffinTile = tileIndex(Tile::Coffin);
constexpr uint16_t kDoorLowerTile = tileIndex(Tile::ZodazedSchoolDoor);
constexpr uint16_t kDoorUpperTile = tileIndex(Tile::ZodazedSchoolDoorUpper);

// Top first, then the four legs (iron).
constexpr Box kSchoolDeskParts[] = {
    {0.0625f, 0.75f, 0.0625f, 0.9375f, 0.875f, 0.9375f},
    {0.125f, 0.0f, 0.125f, 0.25f, 0.75f, 0.25f},
    {0.75f, 0.0f, 0.125f, 0.875f, 0.75f, 0.25f},
    {0.125f, 0.0f, 0.75f, 0.25f, 0.75f, 0.875f},
    {0.75f, 0.0f, 0.75f, 0.875f, 0.75f, 0.875f},
};
static_assert(std::size(kSchoolDeskParts) == 5);

// Legs, back posts, seat, back rails.
constexpr Box kChairParts[] = {
    {0.125f, 0.0f, 0.125f, 0.25f, 0.4375f, 0.25f},
    {0.75f, 0.0f, 0.125f, 0.875f, 0.4375f, 0.25f},
    {0.125f, 0.0f, 0.75f, 0.25f, 1.0f, 0.875f},
    {0.75f, 0.0f, 0.75f, 0.875f, 1.0f, 0.875f},
    {0.125f, 0.4375f, 0.125f, 0.875f, 0.5625f, 0.875f},
    {0.25f, 0.71875f, 0.78125f, 0.75f, 0.8125f, 0.84375f},
    {0.25f, 0.90625f, 0.78125f, 0.75f, 1.0f, 0.84375f},
};
static_assert(std::size(kChairParts) == 7);

// School door panel by quarter turn.
constexpr Box kDoorPanels[] = {
    {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.125f},
    {0.875f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.875f, 1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.0f, 0.125f, 1.0f, 1.0f},
};
// The door index is masked with 3, so exactly four entries keep every state in range; the wall
// panels rely on the same rule.
static_assert(std::size(kDoorPanels) == 4);

// School board and sign panel by wall.
constexpr Box kWallPanels[] = {
    {0.0f, 0.15f, 0.875f, 1.0f, 0.85f, 1.0f},
    {0.0f, 0.15f, 0.0f, 0.125f, 0.85f, 1.0f},
    {0.0f, 0.15f, 0.0f, 1.0f, 0.85f, 0.125f},
    {0.875f, 0.15f, 0.0f, 1.0f, 0.85f, 1.0f},
};
static_assert(std::size(kWallPanels) == 4);

// Gel coat by state & 7; anything else lies on the floor.
constexpr Box kGelCoats[] = {
    {0.0f, 0.0f, 0.0f, 1.0f, 0.0625f, 1.0f},
    {0.0f, 0.9375f, 0.0f, 1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.0f, 0.0625f, 1.0f, 1.0f},
    {0.9375f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0625f},
    {0.0f, 0.0f, 0.9375f, 1.0f, 1.0f, 1.0f},
    {0.0f, 0.0f, 0.0f, 1.0f, 0.0625f, 1.0f},
    {0.0f, 0.0f, 0.0f, 1.0f, 0.0625f, 1.0f},
};
// Eight entries cover all results of state & 7, so no state byte can index past the end.
static_assert(std::size(kGelCoats) == 8);

// Pushes one side of a box, placed by its cell. With positionUv set, u is one constant for the
// whole face and v only tells the first two corners from the last two, and pushVert gets a false
// last argument; without it, kU and kV stretch the full tile over the face, whatever its size.
void emitCuboidFace(MeshData& md, int x, int y, int z, int face, float tile, Light light, const Box& b,
                    bool positionUv)
{
    const CellFace& cf = kCellFaces[face];
    const float lo[3] = {b.x0, b.y0, b.z0};
    const float hi[3] = {b.x1, b.y1, b.z1};
    float c[4][3];
    for (int k = 0; k < 4; ++k) {
        // Each corner holds a 0 or 1 per axis that selects the low or high bound, so one face
        // table serves boxes of any size.
        for (int a = 0; a < 3; ++a)
            c[k][a] = cf.corners[k][a] ? hi[a] : lo[a];
    }
    static constexpr float kU[] = {0.0f, 1.0f, 1.0f, 0.0f};
    static_assert(std::size(kU) == 4);
    static constexpr float kV[] = {1.0f, 1.0f, 0.0f, 0.0f};
    static_assert(std::size(kV) == 4);
    const bool forward = cf.axis == 1;
    const float mirror = (face == FACE_POS_X || face == FACE_NEG_Z) ? 1.0f : 0.0f;
    for (int i = 0; i < 4; ++i) {
        // The push order sets the winding. Faces on the y axis go 0, 1, 2, 3 and the others 3, 2,
        // 1, 0; u and v follow corner k rather than step i, so reversing the order does not mirror
        // the tile.
        const int k = forward ? i : 3 - i;
        const float u = positionUv ? mirror : kU[k];
        const float v = positionUv ? (k < 2 ? 1.0f : 0.0f) : kV[k];
        pushVert(md, false, x + c[k][0], y + c[k][1], z + c[k][2], u, v, tile, kFaceShade[face], light.sky,
                 light.block, static_cast<uint8_t>(cf.axis), !positionUv);
    }
    pushQuadIndices(md, false);
}

// Emits all six faces without testing neighbours, so a side flush against another block or part is
// still drawn.
void emitCuboid(MeshData& md, int x, int y, int z, uint16_t tile, Light light, const Box& b, bool positionUv)
{
    for (int f = 0; f < kFaceCount; ++f)
        emitCuboidFace(md, x, y, z, f, static_cast<float>(tile), light, b, positionUv);
}

// One plane, front then back, so both sides survive back-face culling.
void emitDoubleQuad(MeshData& md, const float (&p)[4][3], float tile, Light light)
{
    // The corners must come as two along the bottom edge, then two back along the top, since v is
    // 1 for the first pair and 0 for the second.
    static constexpr float kU[] = {0.0f, 1.0f, 1.0f, 0.0f};
    static_assert(std::size(kU) == 4);
    static constexpr float kV[] = {1.0f, 1.0f, 0.0f, 0.0f};
    static_assert(std::size(kV) == 4);
    for (int k = 0; k < 4; ++k)
        pushVert(md, false, p[k][0], p[k][1], p[k][2], kU[k], kV[k], tile, 1.0f, light.sky, light.block, 0, true);
    pushQuadIndices(md, false);
    // The same corners in reverse order flip the winding, while each keeps its own u and v. One
    // call therefore adds eight vertices.
    for (int k = 3; k >= 0; --k)
        pushVert(md, false, p[k][0], p[k][1], p[k][2], kU[k], kV[k], tile, 1.0f, light.sky, light.block, 0, true);
    pushQuadIndices(md, false);
}

// Two upright planes cross on the cell's diagonals. The offsets jx and jz move both together, so
// the model shifts without changing shape.
void emitCross(MeshData& md, int x, int y, int z, uint16_t tile, Light light, float jx, float jz)
{
    const float a = kCrossInset;
    const float b = 1.0f - kCrossInset;
    const float ox = static_cast<float>(x) + jx;
    const float oy = static_cast<float>(y);
    const float oz = static_cast<float>(z) + jz;
    const float plane1[4][3] = {
        {ox + a, oy, oz + a}, {ox + b, oy, oz + b}, {ox + b, oy + 1, oz + b}, {ox + a, oy + 1, oz + a}};
    const float plane2[4][3] = {
        {ox + a, oy, oz + b}, {ox + b, oy, oz + a}, {ox + b, oy + 1, oz + a}, {ox + a, oy + 1, oz + b}};
    emitDoubleQuad(md, plane1, static_cast<float>(tile), light);
    emitDoubleQuad(md, plane2, static_cast<float>(tile), light);
}

// A level plane at the given height above the cell floor, drawn from above and below. The inset
// trims all four edges: 0.14 leaves a square 0.72 wide.
void emitGroundQuad(MeshData& md, int x, int y, int z, uint16_t tile, Light light, float inset, float height)
{
    const float a = inset;
    const float b = 1.0f - inset;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y) + height;
    const float fz = static_cast<float>(z);
    const float p[4][3] = {{fx + a, fy, fz + a}, {fx + b, fy, fz + a}, {fx + b, fy, fz + b}, {fx + a, fy, fz + b}};
    emitDoubleQuad(md, p, static_cast<float>(tile), light);
}

// The range test depends on the order of the block ids: an id placed between ShortGrass and
// RedMushroom starts to jitter as well.
bool plantJitters(BlockId id)
{
    const uint16_t i = toIndex(id);
    return id == BlockId::Flower || id == BlockId::TallGrass ||
           (i >= toIndex(BlockId::ShortGrass) && i <= toIndex(BlockId::RedMushroom));
}

// Depends only on the world cell, so a plant never moves when its chunk is remeshed.
void plantJitter(ChunkPos cp, int x, int y, int z, float& jx, float& jz)
{
    // Unsigned, so far chunks wrap instead of overflowing.
    const uint32_t wx = static_cast<uint32_t>(cp.x) * 16u + static_cast<uint32_t>(x);
    const uint32_t wz = static_cast<uint32_t>(cp.z) * 16u + static_cast<uint32_t>(z);
    uint32_t h = (wx * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^ (wz * 83492791u);
    // Shifts and a multiply spread the high bits downwards, because the offsets below are cut from
    // the low 16 bits.
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    // A byte of 0 gives -0.125 and 255 gives +0.125. Added to the cross inset of 0.146, the
    // plane's ends stay between 0.021 and 0.979, so a shifted plant does not leave its cell.
    jx = (static_cast<float>(h & 255) / 255.0f - 0.5f) * 0.25f;
    jz = (static_cast<float>((h >> 8) & 255) / 255.0f - 0.5f) * 0.25f;
}

// A box spanning lo..hi along one axis and the given range on the other two.
Box axisBox(int axis, float lo, float hi, float otherLo, float otherHi)
{
    // All axes start with the other range, then the pointers overwrite the chosen one. Axis 0 with
    // 0.5, 1, 0.4, 0.6 gives x 0.5 to 1 and y and z 0.4 to 0.6.
    Box b{otherLo, otherLo, otherLo, otherHi, otherHi, otherHi};
    float* mins[3] = {&b.x0, &b.y0, &b.z0};
    float* maxs[3] = {&b.x1, &b.y1, &b.z1};
    *mins[axis] = lo;
    *maxs[axis] = hi;
    return b;
}

// Draws a centre cube, then an arm and an end socket towards each connected neighbour. Two wires
// join whatever their kinds, because the isWire test comes before the split between item and plain
// wire.
void emitWire(const MeshInput& in, MeshData& md, int x, int y, int z, BlockId id, uint16_t tile, Light light)
{
    emitCuboid(md, x, y, z, kWireSocketTile, light, {0.35f, 0.35f, 0.35f, 0.65f, 0.65f, 0.65f}, true);
    const bool itemWire = id == BlockId::ItemTransferWire;
    const uint8_t aux = in.snap.wireMask(x, y, z);
    // Side bit d of the wire mask is neighbour d.
    for (int d = 0; d < kFaceCount; ++d) {
        const CellFace& side = kCellFaces[kNeighbourFaces[d]];
        const BlockId n = in.snap.block(x + side.step[0], y + side.step[1], z + side.step[2]);
        // An item wire follows its own connection bits; a plain wire also
        // attaches to every block that stores elen.
        const bool connected =
            PowerGrid::isWire(n) || (itemWire ? (aux & (1u << d)) != 0 : PowerGrid::storesElen(n));
        if (!connected)
            continue;
        const int axis = side.axis;
        const bool positive = side.sign > 0;
        // The arm starts at 0.5, inside the centre cube, so no gap shows at the joint.
        emitCuboid(md, x, y, z, tile, light,
                   axisBox(axis, positive ? 0.5f : 0.0f, positive ? 1.0f : 0.5f, 0.4f, 0.6f), true);
        // The socket covers the last eighth of the arm and is slightly thicker, 0.25 against 0.2,
        // so their sides do not share a plane and flicker.
        emitCuboid(md, x, y, z, kWireSocketTile, light,
                   axisBox(axis, positive ? 0.875f : 0.0f, positive ? 1.0f : 0.125f, 0.375f, 0.625f), true);
    }
}

// Draws a post and, towards each joined side, two rails reaching from the centre to the cell edge.
// The post stands 0.24 above its cell.
void emitFence(const MeshInput& in, MeshData& md, int x, int y, int z, uint16_t tile, Light light)
{
    emitCuboid(md, x, y, z, tile, light, {0.36f, 0.0f, 0.36f, 0.64f, 1.24f, 0.64f}, false);
    static constexpr int kSides[][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    static_assert(std::size(kSides) == 4);
    static constexpr float kRails[][2] = {{0.38f, 0.55f}, {0.76f, 0.93f}};
    static_assert(std::size(kRails) == 2);
    for (const auto& s : kSides) {
        // At the chunk edge x or z becomes -1 or 16, which the padded index covers with the
        // snapshot's border cells.
        const int idx = ChunkSnapshot::paddedIndex(x + s[0], y, z + s[1]);
        const bool joins = in.snap.blocks[idx] == BlockId::Fence || (in.flags[idx] & kCellSolidCube);
        if (!joins)
            continue;
        // One of the two steps is always zero, so the sum is the sign of the direction. For {1, 0}
        // the rail runs along x from 0.5 to 1.
        const bool positive = s[0] + s[1] > 0;
        const float lo = positive ? 0.5f : 0.0f;
        const float hi = positive ? 1.0f : 0.5f;
        for (const auto& r : kRails) {
            const Box b = s[0] != 0 ? Box{lo, r[0], 0.43f, hi, r[1], 0.57f} : Box{0.43f, r[0], lo, 0.57f, r[1], hi};
            emitCuboid(md, x, y, z, tile, light, b, false);
        }
    }
}

// Bits 0-1 hold the facing, bit 2 upside down, bits 3-5 the variant. Variants 1 and 2 are outer
// corners, a slab plus one quarter; 3 and 4 are inner corners, a slab, a half and a quarter; the
// rest are straight. State 12 is facing 0, upside down, variant 1: the slab fills the upper half
// and the quarter hangs below it at low x and high z.
void emitStairs(MeshData& md, int x, int y, int z, uint8_t state, uint16_t tile, Light light)
{
    const int facing = state & 3;
    const bool upsideDown = (state & 4) != 0;
    const int variant = (state >> 3) & 7;
    // The step fills whichever half of the height the full slab leaves free.
    const float y0 = upsideDown ? 0.0f : 0.5f;
    const float y1 = upsideDown ? 0.5f : 1.0f;
    emitCuboid(md, x, y, z, tile, light,
               upsideDown ? Box{0.0f, 0.5f, 0.0f, 1.0f, 1.0f, 1.0f} : Box{0.0f, 0.0f, 0.0f, 1.0f, 0.5f, 1.0f}, true);
    auto quarter = [&](bool highX, bool highZ) {
        const float xa = highX ? 0.5f : 0.0f;
        const float za = highZ ? 0.5f : 0.0f;
        emitCuboid(md, x, y, z, tile, light, {xa, y0, za, xa + 0.5f, y1, za + 0.5f}, true);
    };
    const bool zFacing = facing == 0 || facing == 2;
    if (variant == 1 || variant == 2) {
        if (zFacing)
            quarter(variant == 2, facing == 0);
        else
            quarter(facing == 3, variant == 1);
        return;
    }
    // The raised half by facing. The heights are zero here and must be set on the copy before it
    // is emitted.
    static constexpr Box kHalves[] = {
        {0.0f, 0.0f, 0.5f, 1.0f, 0.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 1.0f},
        {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f},
        {0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f},
    };
    static_assert(std::size(kHalves) == 4);
    Box half = kHalves[facing];
    half.y0 = y0;
    half.y1 = y1;
    emitCuboid(md, x, y, z, tile, light, half, true);
    if (variant == 3 || variant == 4) {
        if (zFacing)
            quarter(variant == 4, facing == 2);
        else
            quarter(facing == 1, variant == 3);
    }
}

// Draws blocks whose boxes are fixed per block id, with the state choosing a tile or placement.
// The default branch is the campfire model, so a new Furniture block without its own case would
// look like a campfire.
void emitFurniture(MeshData& md, int x, int y, int z, BlockId id, uint8_t state, uint16_t tile, Light light)
{
    switch (id) {
    case BlockId::ZodazedSchoolDesk:
        emitCuboid(md, x, y, z, tile, light, kSchoolDeskParts[0], true);
        for (int i = 1; i < 5; ++i)
            emitCuboid(md, x, y, z, kIronBlockTile, light, kSchoolDeskParts[i], true);
        return;
    case BlockId::ZodazedSchoolDoor: {
        // An open door (bit 2) turns a quarter.
        const int k = ((state & 3) + ((state >> 2) & 1)) & 3;
        // Bit 3 marks the upper half. State 15 has facing 3 and is open, so the turn wraps to
        // panel 0 and the upper tile is used.
        emitCuboid(md, x, y, z, (state & 8) ? kDoorUpperTile : kDoorLowerTile, light, kDoorPanels[k], true);
        return;
    }
    case BlockId::ZodazedSchoolBoard:
    case BlockId::ZodazedSchoolSign:
        emitCuboid(md, x, y, z, tileForState(id, state, 0), light, kWallPanels[(state >> 5) & 3], true);
        return;
    case BlockId::Chair:
        for (const Box& b : kChairParts)
            emitCuboid(md, x, y, z, tile, light, b, true);
        return;
    case BlockId::GelPropulsion:
    case BlockId::GelRepulsion:
    case BlockId::ConversionGel:
    case BlockId::AdhesionGel:
    case BlockId::LubricantGel:
        emitCuboid(md, x, y, z, tile, light, kGelCoats[state & 7], true);
        return;
    case BlockId::CrucibleButton:
        emitCuboid(md, x, y, z, kButtonBaseTile, light, {0.0625f, 0.0f, 0.0625f, 0.9375f, 0.0625f, 0.9375f}, true);
        emitCuboid(md, x, y, z, kButtonCapTile, light, {0.1875f, 0.0625f, 0.1875f, 0.8125f, 0.25f, 0.8125f}, true);
        return;
    case BlockId::Coffin:
        // Bit 0 lays the coffin along x, otherwise along z. The lid is inset by 0.04 on each side.
        if (state & 1) {
            emitCuboid(md, x, y, z, kCoffinTile, light, {0.0f, 0.0f, 0.18f, 1.0f, 0.55f, 0.82f}, true);
            emitCuboid(md, x, y, z, kCoffinTile, light, {0.04f, 0.55f, 0.22f, 0.96f, 0.59f, 0.78f}, true);
        } else {
            emitCuboid(md, x, y, z, kCoffinTile, light, {0.18f, 0.0f, 0.0f, 0.82f, 0.55f, 1.0f}, true);
            emitCuboid(md, x, y, z, kCoffinTile, light, {0.22f, 0.55f, 0.04f, 0.78f, 0.59f, 0.96f}, true);
        }
        return;
    default:
        emitCuboid(md, x, y, z, kCampfireBaseTile, light, {0.0625f, 0.0f, 0.0625f, 0.9375f, 0.125f, 0.9375f}, true);
        emitCuboid(md, x, y, z, tile, light, {0.125f, 0.125f, 0.25f, 0.875f, 0.25f, 0.375f}, true);
        emitCuboid(md, x, y, z, tile, light, {0.125f, 0.125f, 0.625f, 0.875f, 0.25f, 0.75f}, true);
        // The flame takes full block light, so it looks bright even in a dark cell.
        if (id == BlockId::CampfireLit)
            emitCross(md, x, y, z, kCampfireFlameTile, {light.sky, 1.0f}, 0.0f, 0.0f);
        return;
    }
}

// Meshes a carved block of 16x16x16 small cells. For each face direction and slice it records the
// exposed materials in a mask, then merges equal neighbours into rectangles. A cell with no stored
// volume draws nothing.
void emitChiseled(const MeshInput& in, MeshData& md, int x, int y, int z)
{
    const ChunkSnapshot& snap = in.snap;
    const auto it = snap.chisels.find(Chunk::cellKey(x, y, z));
    if (it == snap.chisels.end() || !it->second)
        return;
    const BitVolume& vol = *it->second;
    // Volumes come from save files: a short bit array or an index past the
    // palette reads as empty.
    if (vol.bits.size() < static_cast<size_t>(BitVolume::kBits))
        return;
    const size_t paletteSize = vol.palette.size();
    // Entry 0 means empty, so palette slot 0 is not drawn.
    auto entry = [&](int sx, int sy, int sz) -> uint8_t {
        const uint8_t m = vol.bits[BitVolume::index(sx, sy, sz)];
        return m < paletteSize ? m : 0;
    };

    const Light inner{snap.getSky(x, y, z) / 15.0f, snap.getBlockLight(x, y, z) / 15.0f};
    uint8_t mask[16][16];
    for (int f = 0; f < kFaceCount; ++f) {
        const CellFace& face = kCellFaces[f];
        const int a = face.axis;
        // The carving's own slice order, cyclic from the face axis.
        const int ua = (a + 1) % 3;
        const int va = (a + 2) % 3;
        const int dir = face.sign;
        const int boundary = dir > 0 ? 15 : 0;
        const int nx = x + face.step[0];
        const int ny = y + face.step[1];
        const int nz = z + face.step[2];
        const int nIdx = ChunkSnapshot::paddedIndex(nx, ny, nz);
        const BlockDef& nDef = BlockRegistry::get(snap.blocks[nIdx]);
        // An opaque full cube next door covers the outermost slice, which is then skipped; the
        // slices further in are still meshed.
        const bool hidden = nDef.shape == BlockShape::Cube && nDef.opaque;
        // Outermost faces look into the neighbour cell and take its sky light, with the brighter
        // block light of the two cells. Faces deeper in use the cell's own light.
        const Light outer{snap.getSky(nx, ny, nz) / 15.0f,
                          std::max(snap.getBlockLight(nx, ny, nz), snap.getBlockLight(x, y, z)) / 15.0f};

        for (int l = 0; l < 16; ++l) {
            if (l == boundary && hidden)
                continue;
            for (int v = 0; v < 16; ++v) {
                for (int u = 0; u < 16; ++u) {
                    int s[3];
                    s[a] = l;
                    s[ua] = u;
                    s[va] = v;
                    uint8_t m = entry(s[0], s[1], s[2]);
                    // The outermost slice has no next slice, and stepping on would leave the 0 to
                    // 15 range. Elsewhere a filled cell in front hides the face, even if its
                    // material differs.
                    if (m != 0 && l != boundary) {
                        s[a] += dir;
                        if (entry(s[0], s[1], s[2]) != 0)
                            m = 0;
                    }
                    mask[v][u] = m;
                }
            }
            const Light light = l == boundary ? outer : inner;
            for (int vs = 0; vs < 16; ++vs) {
                for (int us = 0; us < 16; ++us) {
                    const uint8_t m = mask[vs][us];
                    if (m == 0)
                        continue;
                    // Grows the rectangle along u first, then adds rows while the full width still
                    // matches. An untouched side of one material becomes one quad instead of 256.
                    int w = 1;
                    while (us + w < 16 && mask[vs][us + w] == m)
                        ++w;
                    int h = 1;
                    for (; vs + h < 16; ++h) {
                        bool rowMatches = true;
                        for (int k = 0; k < w; ++k) {
                            if (mask[vs + h][us + k] != m) {
                                rowMatches = false;
                                break;
                            }
                        }
                        if (!rowMatches)
                            break;
                    }
                    // Clearing the merged cells keeps later steps of this scan from emitting them
                    // again.
                    for (int hh = 0; hh < h; ++hh) {
                        for (int ww = 0; ww < w; ++ww)
                            mask[vs + hh][us + ww] = 0;
                    }
                    float lo[3];
                    float hi[3];
                    // The slice's full thickness is given, but the face uses just one bound: for l
                    // = 15 on a positive face that is 1.0.
                    lo[a] = l / 16.0f;
                    hi[a] = (l + 1) / 16.0f;
                    lo[ua] = us / 16.0f;
                    hi[ua] = (us + w) / 16.0f;
                    lo[va] = vs / 16.0f;
                    hi[va] = (vs + h) / 16.0f;
                    const float tile = static_cast<float>(tileForState(vol.palette[m], 0, f));
                    emitCuboidFace(md, x, y, z, f, tile, light, {lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]}, true);
                    // Skips the cells just merged; the loop's own increment adds the last step.
                    us += w - 1;
                }
            }
        }
    }
}

// Reads the cell's block, state and light once and passes them to the emitter for its shape. A
// shape without a case adds nothing to the mesh.
void emitShaped(const MeshInput& in, MeshData& md, int x, int y, int z)
{
    const ChunkSnapshot& snap = in.snap;
    const BlockId id = snap.block(x, y, z);
    const uint8_t state = snap.state(x, y, z);
    const BlockDef& def = BlockRegistry::get(id);
    const uint16_t tile = def.tiles[0];
    // The cell's own sky light too: a block set on top of a plant holds none, and
    // the plant, lit from its sides, would turn black under it.
    const Light light{std::max(snap.getSky(x, y, z), snap.getSky(x, y + 1, z)) / 15.0f,
                      std::max(snap.getBlockLight(x, y, z), snap.getBlockLight(x, y + 1, z)) / 15.0f};

    switch (def.shape) {
    case BlockShape::Cross: {
        float jx = 0.0f;
        float jz = 0.0f;
        if (plantJitters(id))
            plantJitter(snap.pos, x, y, z, jx, jz);
        emitCross(md, x, y, z, tileForState(id, state, 0), light, jx, jz);
        return;
    }
    case BlockShape::Torch:
        if (id == BlockId::Torch || id == BlockId::TorchLit) {
            emitCuboid(md, x, y, z, tile, light, {0.4375f, 0.0f, 0.4375f, 0.5625f, 0.625f, 0.5625f}, true);
            // The crossed planes add the full torch tile around the thin stick.
            emitCross(md, x, y, z, tile, light, 0.0f, 0.0f);
        } else {
            emitCuboid(md, x, y, z, tile, light, {0.4f, 0.0f, 0.4f, 0.6f, 0.6f, 0.6f}, false);
        }
        return;
    case BlockShape::GroundQuad:
        if (id == BlockId::Wire || id == BlockId::ItemTransferWire)
            emitWire(in, md, x, y, z, id, tile, light);
        else if (id == BlockId::Carpet)
            emitGroundQuad(md, x, y, z, tile, light, 0.0f, 0.035f);
        else if (id == BlockId::LilyPad)
            emitGroundQuad(md, x, y, z, tile, light, 0.05f, 0.062f);
        else
            emitGroundQuad(md, x, y, z, tile, light, 0.14f, 0.035f);
        return;
    case BlockShape::Fence:
        emitFence(in, md, x, y, z, tile, light);
        return;
    case BlockShape::Slab: {
        const SlabFill fill = slabFill(id, state);
        // An upper slab spans 0.5 to 1 and a lower one 0 to 0.5; any other fill keeps both outer
        // bounds and becomes a full block.
        const float y0 = fill == SlabFill::Upper ? 0.5f : 0.0f;
        const float y1 = fill == SlabFill::Lower ? 0.5f : 1.0f;
        emitCuboid(md, x, y, z, tile, light, {0.0f, y0, 0.0f, 1.0f, y1, 1.0f}, true);
        return;
    }
    case BlockShape::Stairs:
        emitStairs(md, x, y, z, state, tile, light);
        return;
    case BlockShape::Furniture:
        emitFurniture(md, x, y, z, id, state, tile, light);
        return;
    case BlockShape::Chiseled:
        emitChiseled(in, md, x, y, z);
        return;
    default:
        return;
    }
}

} // namespace


// Needs the cell and layer flags filled in beforehand: a shaped cell whose layer lacks the flag
// would be skipped. The layer test saves looking at 256 cells in layers without shaped blocks.
void meshShapedBlocks(const MeshInput& in, MeshData& md)
{
    for (int y = 0; y < 256; ++y) {
        if (!(in.layerFlags[y] & kCellShaped))
            continue;
        for (int z = 0; z < 16; ++z) {
            // Cells along x are adjacent in the padded array, so one index per row is enough.
            const int row = ChunkSnapshot::paddedIndex(0, y, z);
            for (int x = 0; x < 16; ++x) {
                if (in.flags[row + x] & kCellShaped)
                    emitShaped(in, md, x, y, z);
            }
        }
    }
}

} // namespace mesher
} // namespace tevak2
