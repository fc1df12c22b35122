// The Scatling world's corn palace: a walled court with corner towers, a
// serpentine maze, two spawners, a light and one chest, turned by quarter turns.

#include "world/structures/LandmarkRules.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include "world/gen/WorldGen.h"

#include <cstdlib>

namespace tevak2 {

namespace {

// Builds each palace whole for every chunk it may touch, so neighbouring chunks agree because they
// derive the same placement. stampCornPalaces turns the chunk's bounds into a range of cells, gets
// centre, height and turn from cornPalaceInfo, and drops palaces that miss the chunk.
// emitCornPalace then works in unturned local coordinates, which CornPalaceFrame rotates on each
// write. Its steps rely on later blocks replacing earlier ones, so their order matters.
int palaceFloorDiv(int v, int cell) { return v >= 0 ? v / cell : -((-v + cell - 1) / cell); }

// The land search may end up to 128 blocks from its start, 72..311 into the
// cell, and the walls reach 19 further: a palace covers -75..458 of its cell.
constexpr int kPalaceLowReach = 128 - 72 + 19;
constexpr int kPalaceHighReach = 72 + 239 + 128 + 19;

// Holds the writer by reference, so a frame must not outlive it. Local a and b are measured from
// the centre; heights are absolute and unaffected by the turn.
struct CornPalaceFrame {
    const StampWriter& w;
    int X, P, Z, turn;
    void put(int a, int y, int b, BlockId id) const
    {
        const glm::ivec2 o = Structures::rotateOffset({a, b}, turn);
        w.put(X + o.x, y, Z + o.y, id);
    }
};

void emitCornPalace(const CornPalaceFrame& f)
{
    const int P = f.P;
    // Lays the 35 by 35 floor, raises the border and fills the court with air. It has to run
    // first, as that air would otherwise erase the maze.
    for (int b = -17; b <= 17; ++b)
        for (int a = -17; a <= 17; ++a) {
            f.put(a, P, b, BlockId::CornBricks);
            const bool border = std::abs(a) == 17 || std::abs(b) == 17;
            for (int y = P + 1; y <= P + 9; ++y) {
                // Opening five wide and four high in the b = -17 wall.
                const bool gate = b == -17 && std::abs(a) <= 2 && y <= P + 4;
                f.put(a, y, b, border && !gate ? BlockId::CornBricks : BlockId::Air);
            }
        }
    for (const glm::ivec2& c : {glm::ivec2{-17, -17}, glm::ivec2{17, -17}, glm::ivec2{-17, 17}, glm::ivec2{17, 17}})
        for (int ob = -2; ob <= 2; ++ob)
            for (int oa = -2; oa <= 2; ++oa) {
                if (std::abs(oa) == 2 || std::abs(ob) == 2) {
                    for (int y = P + 1; y <= P + 13; ++y)
                        f.put(c.x + oa, y, c.y + ob, BlockId::CornBricks);
                } else {
                    f.put(c.x + oa, P + 13, c.y + ob, BlockId::CornBricks);
                }
            }
    // Seven walls at a = -12, -8 .. 12. Even ones have their gap at b 9..11, odd ones at -11..-9,
    // so successive gaps lie at opposite ends.
    for (int wall = 0; wall < 7; ++wall) {
        const int a = -12 + 4 * wall;
        const int gapLo = wall % 2 == 0 ? 9 : -11;
        for (int b = -13; b <= 13; ++b) {
            if (b >= gapLo && b <= gapLo + 2)
                continue;
            for (int y = P + 1; y <= P + 4; ++y)
                f.put(a, y, b, BlockId::CornBricks);
        }
    }
    // Cross walls at b = -7 and 7, clear of the gap rows 9..11 and -11..-9, so they do not block a
    // gap.
    for (int y = P + 1; y <= P + 3; ++y) {
        for (int a = -10; a <= 4; ++a)
            f.put(a, y, -7, BlockId::CornBricks);
        for (int a = -4; a <= 10; ++a)
            f.put(a, y, 7, BlockId::CornBricks);
    }
    // Columns a = -8, 8 and 0 belong to maze walls, so the spawners and the light replace bricks
    // and must be written after them.
    f.put(-8, P + 1, -2, BlockId::CornGuardSpawner);
    f.put(8, P + 1, 2, BlockId::CornGuardSpawner);
    f.put(0, P + 1, 0, BlockId::Lumenite);
    // The frame's put does not place chests through putChest, so the offset is turned by hand.
    const glm::ivec2 chest = Structures::rotateOffset({0, 14}, f.turn);
    f.w.putChest(f.X + chest.x, P + 1, f.Z + chest.y);
}

} // namespace

void Structures::stampCornPalaces(const WorldGen& gen, const StampWriter& w)
{
    if (gen.mode() != GenMode::Poop)
        return;
    // A palace reaches 458 blocks past its cell's origin and 75 before it. For a chunk at 0 the
    // origins that matter lie in -458..90; rounding down may add a cell too many, which the
    // overlap test below discards.
    const int lowZ = palaceFloorDiv(w.baseZ - kPalaceHighReach, kCornPalaceCell);
    const int highZ = palaceFloorDiv(w.baseZ + 15 + kPalaceLowReach, kCornPalaceCell);
    const int lowX = palaceFloorDiv(w.baseX - kPalaceHighReach, kCornPalaceCell);
    const int highX = palaceFloorDiv(w.baseX + 15 + kPalaceLowReach, kCornPalaceCell);
    for (int cz = lowZ; cz <= highZ; ++cz)
        for (int cx = lowX; cx <= highX; ++cx) {
            if (!cornPalaceCellEnabled(gen, cx, cz))
                continue;
            int x = 0;
            int z = 0;
            int y = 0;
            int turn = 0;
            if (!cornPalaceInfo(gen, cx, cz, x, z, y, turn))
                continue;
            // The palace reaches 19 blocks from its centre on either axis.
            if (x + 19 < w.baseX || x - 19 > w.baseX + 15 || z + 19 < w.baseZ || z - 19 > w.baseZ + 15)
                continue;
            emitCornPalace(CornPalaceFrame{w, x, y, z, turn});
        }
}

} // namespace tevak2
