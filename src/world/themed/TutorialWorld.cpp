/*
 * Builds the fixed tutorial map, a walled course and a castle district, into chunks as they are
 * generated. stamp runs the same builders for each chunk in range, and they all work in world
 * coordinates through Writer, which keeps just the part inside that chunk. A structure spanning
 * several chunks therefore comes out whole, whatever order the chunks arrive in. Within a chunk
 * the order of calls matters, because later writes replace earlier ones: ground is flattened
 * first, then walls are raised, then openings are cut and filled.
 */
#include "world/themed/TutorialWorld.h"

#include "block/BlockId.h"
#include "world/Chunk.h"

#include <algorithm>
#include <cstdlib>

namespace tevak2 {

namespace {

using B = BlockId;

// Writes in world coordinates, clipped to the chunk being generated.
struct Writer {
    Chunk& chunk;
    int baseX;
    int baseZ;

    // Unlike box, this does not clip y, so the caller has to keep it within the chunk's height.
    void put(int x, int y, int z, BlockId b) const
    {
        const int lx = x - baseX;
        const int lz = z - baseZ;
        if (lx < 0 || lx > 15 || lz < 0 || lz > 15)
            return;
        chunk.setBlock(lx, y, lz, b);
    }
    // Every cell of the box between the two corners, in either order.
    void box(int x0, int y0, int z0, int x1, int y1, int z1, BlockId b) const
    {
        // The corners are sorted and clipped before the loops. With baseX 16, a box from x 10 to
        // 20 shrinks to 16 to 20, local 0 to 4; a box wholly outside gets a lower bound above its
        // upper one and writes nothing.
        const int ax = std::max(std::min(x0, x1), baseX), bx = std::min(std::max(x0, x1), baseX + 15);
        const int az = std::max(std::min(z0, z1), baseZ), bz = std::min(std::max(z0, z1), baseZ + 15);
        const int ay = std::max(std::min(y0, y1), 0), by = std::min(std::max(y0, y1), 255);
        for (int x = ax; x <= bx; ++x)
            for (int z = az; z <= bz; ++z)
                for (int y = ay; y <= by; ++y)
                    chunk.setBlock(x - baseX, y, z - baseZ, b);
    }
    // The border of a rectangle from y0 to y1.
    void ring(int x0, int z0, int x1, int z1, int y0, int y1, BlockId b) const
    {
        box(x0, y0, z0, x1, y1, z0, b);
        box(x0, y0, z1, x1, y1, z1, b);
        box(x0, y0, z0, x0, y1, z1, b);
        box(x1, y0, z0, x1, y1, z1, b);
    }
    // A floor over the rectangle at y0 and walls on its border from y0 + 1 to y1.
    void shell(int x0, int y0, int z0, int x1, int y1, int z1, BlockId wall, BlockId floor) const
    {
        box(x0, y0, z0, x1, y0, z1, floor);
        // box sorts its corners, so with y1 equal to y0 the call would not be empty but would draw
        // walls at y0 and y0 + 1, over the floor's edge.
        if (y1 >= y0 + 1)
            ring(x0, z0, x1, z1, y0 + 1, y1, wall);
    }
};

// Makes y 64 the ground surface and wipes everything above it up to 255, so it has to run before
// anything is built in the rectangle.
void flatten(const Writer& w, int x0, int z0, int x1, int z1, BlockId top)
{
    w.box(x0, 61, z0, x1, 62, z1, B::Stone);
    w.box(x0, 63, z0, x1, 63, z1, B::Dirt);
    w.box(x0, 64, z0, x1, 64, z1, top);
    w.box(x0, 65, z0, x1, 255, z1, B::Air);
}

// The halves round down, so the sides come out odd: 15 by 13 is exact, but a width of 10 would
// give 11. The doorway is in the low z wall, and the roof overhangs by one block.
void hut(const Writer& w, int x, int z, int width, int depth)
{
    const int hw = width / 2;
    const int hd = depth / 2;
    w.shell(x - hw, 64, z - hd, x + hw, 68, z + hd, B::Planks, B::Cobblestone);
    w.box(x - 1, 65, z - hd, x + 1, 67, z - hd, B::Air);
    w.box(x - hw - 1, 69, z - hd - 1, x + hw + 1, 69, z + hd + 1, B::WoodOak);
    w.put(x - hw, 66, z, B::Glass);
    w.put(x + hw, 66, z, B::Glass);
    w.put(x, 68, z + hd, B::TorchLit);
}

// The inside is left as it was. With h 9 the walls run from y 65 to 73 with stone bands at 68 and
// 72, the wider platform is at 74 and the battlements at 75.
void tower(const Writer& w, int x, int z, int r, int h)
{
    w.box(x - r, 64, z - r, x + r, 64, z + r, B::Cobblestone);
    for (int y = 65; y <= 64 + h; ++y)
        w.ring(x - r, z - r, x + r, z + r, y, y, y % 4 == 0 ? B::Stone : B::Cobblestone);
    const int p = r + 1;
    w.box(x - p, 65 + h, z - p, x + p, 65 + h, z + p, B::Cobblestone);
    // put does not check y, so battlements above the height limit are dropped here.
    if (66 + h > 255)
        return;
    // Every second border cell, counted from the corners.
    for (int i = -p; i <= p; i += 2) {
        w.put(x + i, 66 + h, z - p, B::Cobblestone);
        w.put(x + i, 66 + h, z + p, B::Cobblestone);
        w.put(x - p, 66 + h, z + i, B::Cobblestone);
        w.put(x + p, 66 + h, z + i, B::Cobblestone);
    }
}

void boundaryWall(const Writer& w)
{
    // The dirt top varies between y 71 and 73. Callers pass absolute values because a negative c
    // would give a negative remainder: 4 % 3 tops out at 72, while -4 % 3 would give 70.
    auto column = [&](int x, int z, int c) {
        w.box(x, 65, z, x, 67, z, B::Stone);
        w.box(x, 68, z, x, 71 + c % 3, z, B::Dirt);
    };
    for (int x = -44; x <= 44; ++x) {
        column(x, -42, std::abs(x));
        // Leaves a 7-block opening where the gate stands.
        if (std::abs(x) > 3)
            column(x, 38, std::abs(x));
    }
    for (int z = -42; z <= 38; ++z) {
        column(-44, z, std::abs(z));
        column(44, z, std::abs(z));
    }
}

void startingShelter(const Writer& w)
{
    w.box(-7, 64, -34, 7, 64, -24, B::Planks);
    w.ring(-7, -34, 7, -24, 65, 68, B::Planks);
    w.box(-2, 65, -34, 2, 68, -34, B::Air);
    w.box(7, 65, -29, 7, 68, -27, B::Air);
    w.box(-7, 69, -34, 0, 69, -24, B::WoodOak);
    w.put(0, 65, -27, B::Chest);
    w.put(-4, 66, -33, B::Glass);
}

void oakTree(const Writer& w, int x, int z)
{
    w.box(x, 65, z, x, 69, z, B::WoodOak);
    for (int dx = -2; dx <= 2; ++dx)
        for (int dz = -2; dz <= 2; ++dz)
            if (std::abs(dx) != 2 || std::abs(dz) != 2)
                w.put(x + dx, 70, z + dz, B::LeavesOak);
}

// Has to follow the hut centred on x 25. It overwrites that hut's east wall at x 32, so the tunnel
// opens straight from the room. The ores go in last, as carving the tunnel would remove them.
void mine(const Writer& w)
{
    w.box(30, 65, -9, 39, 71, 3, B::Stone);
    w.box(30, 65, -6, 38, 68, 0, B::Air);
    w.put(36, 66, -5, B::CoalOre);
    w.put(37, 66, -5, B::IronOre);
    w.put(38, 65, -4, B::IronOre);
    for (int z : {-9, -5, -1, 3})
        w.put(30, 67, z, B::TorchLit);
}

void courseFarm(const Writer& w)
{
    w.box(-38, 64, -1, -31, 64, 18, B::Dirt);
    w.box(-36, 65, 1, -33, 65, 16, B::SweetPotatoCrop2);
    w.box(-32, 65, 1, -32, 65, 16, B::Water);
    w.ring(-40, -3, -29, 20, 65, 65, B::Fence);
    w.put(-34, 66, -2, B::HayBale);
}

void gate(const Writer& w)
{
    w.box(-3, 65, 34, -3, 69, 37, B::Cobblestone);
    w.box(3, 65, 34, 3, 69, 37, B::Cobblestone);
    w.box(-2, 69, 34, 2, 69, 37, B::Cobblestone);
    // The wool cells come from the class, so code that walks the same cells stays in step with
    // what is built here.
    TutorialWorld::forEachGateCell([&](const glm::ivec3& c) { w.put(c.x, c.y, c.z, B::Wool); });
    w.box(-3, 70, 34, 3, 70, 37, B::BlockOfGold);
}

void tutorialCourse(const Writer& w)
{
    flatten(w, -44, -42, 44, 38, B::Grass);
    boundaryWall(w);
    startingShelter(w);
    for (const auto& [x, z] : {std::pair{-20, -17}, std::pair{20, -17}, std::pair{-12, -15}, std::pair{12, -15}})
        oakTree(w, x, z);
    w.box(-2, 64, -23, 2, 64, 31, B::Gravel);
    hut(w, -25, -4, 15, 13);
    w.put(-25, 65, -4, B::CraftingTable);
    w.put(-20, 65, -4, B::Chest);
    hut(w, 25, -4, 15, 13);
    w.put(21, 65, -4, B::Furnace);
    w.put(27, 65, -4, B::Chest);
    mine(w);
    courseFarm(w);
    // Bed of the water gap. The plank stubs above leave z 15 to 17 open at y 66, the cells
    // isBridgeBuildCell accepts, so these boxes and that test have to change together.
    w.box(-10, 63, 12, 10, 64, 20, B::Stone);
    w.box(-2, 66, 12, 2, 66, 14, B::Planks);
    w.box(-2, 66, 18, 2, 66, 20, B::Planks);
    w.put(0, 65, 10, B::Chest);
    tower(w, -8, 35, 4, 9);
    tower(w, 8, 35, 4, 9);
    gate(w);
}

// Rows run from top to bottom and a 1 becomes a gold block. Columns are spaced two blocks apart:
// row 1, column 3 lands at x -2, y 76.
const char* const kCampusSign[7] = {
    "011101110", "010101010", "010101110", "010101000", "010101000", "011101110", "000000000",
};

void starAltarPlaza(const Writer& w)
{
    w.box(-8, 64, 50, 8, 64, 62, B::StoneBricks);
    w.box(-4, 64, 52, 4, 64, 60, B::BlockOfLapisLazuli);
    // Has to stay at the position finaleLessonAltarPosition returns.
    w.put(0, 65, 56, B::SleepyStarAltar);
    w.put(-6, 65, 53, B::BlockDiamond);
    w.put(-7, 65, 57, B::BlockDiamond);
    w.put(0, 65, 50, B::StarGrass);
    w.put(6, 65, 53, B::JadeCrystal);
    w.put(7, 65, 57, B::BlockOfGold);
    w.put(3, 65, 62, B::BlockOfCinnabar);
    w.put(-3, 65, 62, B::BlockOfLapisLazuli);
}

void districtApproach(const Writer& w)
{
    w.box(-2, 64, 39, 2, 64, 68, B::Cobblestone);
    starAltarPlaza(w);
    w.box(-40, 64, 68, 40, 64, 76, B::Water);
    w.box(-3, 65, 67, 3, 65, 74, B::Cobblestone);
    w.box(-14, 65, 43, -14, 65, 55, B::Cobblestone);
    w.box(14, 65, 43, 14, 65, 55, B::Cobblestone);
    w.box(-14, 76, 43, 14, 78, 43, B::Cobblestone);
    for (int r = 0; r < 7; ++r)
        for (int k = 0; k < 9; ++k)
            if (kCampusSign[r][k] == '1')
                w.put(-8 + 2 * k, 77 - r, 42, B::BlockOfGold);
}

void castleWalls(const Writer& w)
{
    w.box(-35, 64, 77, 35, 64, 137, B::Cobblestone);
    // Raises the courtyard to y 65, one above the ground outside, so objects in the castle stand
    // at y 66.
    w.box(-31, 65, 81, 31, 65, 133, B::Grass);
    w.box(-35, 65, 77, -4, 72, 77, B::Cobblestone);
    w.box(4, 65, 77, 35, 72, 77, B::Cobblestone);
    w.box(-35, 65, 137, 35, 72, 137, B::Cobblestone);
    w.box(-35, 65, 77, -35, 72, 137, B::Cobblestone);
    w.box(35, 65, 77, 35, 72, 137, B::Cobblestone);
    for (int x = -35; x <= 35; x += 3) {
        w.put(x, 73, 77, B::Cobblestone);
        w.put(x, 73, 137, B::Cobblestone);
    }
    for (int z = 77; z <= 137; z += 3) {
        w.put(-35, 73, z, B::Cobblestone);
        w.put(35, 73, z, B::Cobblestone);
    }
    tower(w, -35, 77, 6, 14);
    tower(w, 35, 77, 6, 14);
    tower(w, -35, 137, 6, 14);
    tower(w, 35, 137, 6, 14);
    // Cuts the passage after the walls are up; the gold lintel then refills part of its top layer.
    w.box(-3, 65, 75, 3, 70, 80, B::Air);
    w.box(-2, 70, 77, 2, 70, 80, B::BlockOfGold);
    w.box(-2, 65, 82, 2, 65, 132, B::Cobblestone);
    w.box(-30, 65, 104, 30, 65, 108, B::Cobblestone);
    w.put(0, 66, 106, B::Lumenite);
}

// Runs after castleWalls, since the hall floors at y 65 replace the courtyard grass and the ends
// of the cross path.
void castleHalls(const Writer& w)
{
    w.shell(-31, 65, 91, -11, 71, 119, B::Planks, B::Planks);
    w.box(-20, 66, 91, -18, 68, 91, B::Air);
    for (int z = 95; z <= 115; z += 4) {
        w.box(-30, 66, z, -30, 69, z, B::Bookshelf);
        w.box(-12, 66, z, -12, 69, z, B::Bookshelf);
    }
    w.put(-21, 66, 105, B::Chest);
    w.box(-25, 66, 110, -17, 66, 114, B::BlockOfLapisLazuli);

    w.shell(11, 65, 91, 31, 71, 119, B::Stone, B::Cobblestone);
    w.box(18, 66, 91, 21, 68, 91, B::Air);
    for (int z = 96; z <= 112; z += 4) {
        w.put(13, 66, z, B::Furnace);
        w.put(29, 66, z, B::BlockOfCinnabar);
    }
    w.box(18, 66, 108, 23, 66, 114, B::Lava);
    w.box(17, 65, 107, 24, 65, 115, B::Stone);
    w.put(26, 66, 105, B::Chest);

    w.shell(-14, 65, 122, 14, 73, 135, B::Stone, B::Planks);
    w.box(-2, 66, 122, 2, 69, 122, B::Air);
    w.box(-8, 66, 133, 8, 69, 133, B::Bookshelf);
    w.box(-2, 66, 134, 2, 70, 134, B::Obsidian);
    // Replaces the middle of the obsidian slab, which leaves a frame one block thick.
    w.box(-1, 67, 134, 1, 69, 134, B::InfernoPortal);
    w.put(0, 66, 129, B::Chest);
}

void districtVillage(const Writer& w)
{
    hut(w, -75, 88, 11, 9);
    hut(w, -58, 93, 9, 9);
    hut(w, -75, 102, 11, 9);
    hut(w, -58, 107, 9, 9);
    hut(w, -75, 116, 11, 9);
    hut(w, -58, 121, 9, 9);
    // The road fits between the two hut rows, whose overhanging roofs end at x -69 and -63.
    w.box(-68, 64, 84, -64, 64, 128, B::Gravel);
    w.box(-85, 64, 118, -73, 64, 126, B::Dirt);
    w.box(-83, 65, 120, -75, 65, 124, B::SweetPotatoCrop2);
}

void easternLookout(const Writer& w)
{
    w.box(63, 64, 94, 77, 64, 108, B::Cobblestone);
    w.ring(66, 97, 74, 105, 65, 65, B::Wool);
    // Six bands of three blocks fill y 66 to 83, right up to the glass deck at 84.
    for (int band = 0; band < 6; ++band) {
        const int y0 = 66 + 3 * band;
        w.ring(66, 97, 74, 105, y0, y0 + 2, band % 2 == 0 ? B::Stone : B::Wool);
    }
    w.box(65, 84, 96, 75, 84, 106, B::Glass);
    w.box(68, 85, 99, 72, 87, 103, B::Lumenite);
    w.put(70, 66, 101, B::Chest);
}

// A stone box under the castle floor with walls one block thick, flooded from y 58 to 62 above a
// layer of air. It has to come after flatten, which would overwrite its top three layers at y 61
// to 63.
void hiddenCellar(const Writer& w)
{
    w.box(27, 56, 118, 34, 63, 126, B::Stone);
    w.box(28, 57, 119, 33, 57, 125, B::Air);
    w.box(28, 58, 119, 33, 62, 125, B::Water);
    w.put(31, 58, 123, B::Chest);
    w.put(31, 59, 122, B::Lumenite);
}

void castleDistrict(const Writer& w)
{
    flatten(w, -90, 39, 90, 145, B::Grass);
    districtApproach(w);
    castleWalls(w);
    castleHalls(w);
    districtVillage(w);
    easternLookout(w);
    hiddenCellar(w);
}

} // namespace

bool TutorialWorld::isSeed(uint32_t seed)
{
    return seed == kSeed || seed == kLegacySeed;
}

// Accepts 15 cells, 5 across by 3 along, one layer high.
bool TutorialWorld::isBridgeBuildCell(const glm::ivec3& c)
{
    return c.y == 66 && c.z >= 15 && c.z <= 17 && c.x >= -2 && c.x <= 2;
}

bool TutorialWorld::inCampus(int x, int z)
{
    return x >= -96 && x <= 96 && z >= -48 && z <= 150;
}

void TutorialWorld::stamp(const WorldGen&, Chunk& chunk)
{
    const ChunkPos pos = chunk.pos();
    // Keeps chunk columns -6 to 6 and rows -3 to 9: row -3 ends at z -33 and passes, row -4 ends
    // at -49 and is skipped. Anything built beyond these limits would be cut off at a chunk
    // border.
    if (pos.x > 6 || pos.x < -6 || 16 * pos.z + 15 < -33 || 16 * pos.z > 149)
        return;
    const Writer w{chunk, 16 * pos.x, 16 * pos.z};
    tutorialCourse(w);
    castleDistrict(w);
    // Fills the layer between the stone bed and the planks. tutorialCourse clears y 65 when it
    // flattens, so water placed before it would be lost.
    w.box(-10, 65, 12, 10, 65, 20, B::Water);
}

} // namespace tevak2
