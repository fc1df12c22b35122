// The surface buildings that do not follow the roadside-hall construction:
// the ice castle, the farmers market, the data center, the yacht, the truck
// stop and the car dealership. Every one faces -z and is never rotated.

#include "world/structures/BuildingKit.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"

#include "world/gen/WorldGen.h"

#include <cstdlib>

namespace tevak2 {

namespace {

using B = BlockId;

// Fills the column from its terrain height up to y0 - 1 when the terrain is lower.
void surfaceFoundation(const WorldGen& gen, const StampWriter& w, int x, int z, int y0, BlockId block)
{
    // Starts at the terrain height itself, so the top terrain block is replaced too: with terrain
    // at 60 and y0 at 64 it writes 60 to 63, and the caller lays its floor at 64. Where the
    // terrain is at y0 or higher the loop does not run, and clearing what sticks up is left to the
    // caller.
    for (int y = gen.terrainHeightAt(x, z); y < y0; ++y)
        w.put(x, y, z, block);
}

// Both ends are included, and nothing is written when toY is below fromY.
void surfaceAirColumn(const StampWriter& w, int x, int z, int fromY, int toY)
{
    for (int y = fromY; y <= toY; ++y)
        w.put(x, y, z, B::Air);
}

// Each letter is seven rows from top to bottom, five cells wide. Only '#' cells are drawn; the
// others leave the board behind them visible.
constexpr const char* letterB[7] = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
constexpr const char* letterY[7] = {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."};
constexpr const char* letterD[7] = {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."};

} // namespace

// Builds a 15 by 15 walled court with a tower on each corner. Later writes replace earlier ones,
// so the order is floor, walls, doorway, towers, clearing, then furnishings.
void Structures::emitIceCastle(const WorldGen& gen, int X, int Z, const StampWriter& w)
{
    const int y0 = gen.terrainHeightAt(X, Z);
    for (int dx = -7; dx <= 7; ++dx)
        for (int dz = -7; dz <= 7; ++dz) {
            surfaceFoundation(gen, w, X + dx, Z + dz, y0, B::Snow);
            w.put(X + dx, y0, Z + dz, B::Ice);
        }
    for (int dx = -7; dx <= 7; ++dx)
        for (int dz = -7; dz <= 7; ++dz) {
            if (std::abs(dx) != 7 && std::abs(dz) != 7)
                continue;
            // The stripes follow absolute height, not height above the floor. With y0 at 64 the
            // courses run snow, ice, snow, ice, snow from 65 to 69; with y0 at 65 they start with
            // ice.
            for (int y = y0 + 1; y <= y0 + 5; ++y)
                w.put(X + dx, y, Z + dz, (y & 1) != 0 ? B::Snow : B::Ice);
            w.put(X + dx, y0 + 6, Z + dz, B::Ice);
        }
    // The doorway, one wide and two high, is cut from the finished -z wall.
    w.put(X, y0 + 1, Z - 7, B::Air);
    w.put(X, y0 + 2, Z - 7, B::Air);
    for (int cx : {-7, 7})
        for (int cz : {-7, 7}) {
            // Each tower is a 3 by 3 shell centred on a wall corner, so it stands one block proud
            // of the walls, to offset 8. The hollow shaft is capped at y0 + 9.
            for (int ox = -1; ox <= 1; ++ox)
                for (int oz = -1; oz <= 1; ++oz) {
                    const BlockId shaft = ox == 0 && oz == 0 ? B::Air : B::Ice;
                    for (int y = y0 + 1; y <= y0 + 8; ++y)
                        w.put(X + cx + ox, y, Z + cz + oz, shaft);
                    w.put(X + cx + ox, y0 + 9, Z + cz + oz, B::Ice);
                }
            w.put(X + cx, y0 + 10, Z + cz, B::Snow);
        }
    // Must follow the towers: each of them puts ice at one inner corner of the court, such as
    // offset (6, 6), and this removes it up to y0 + 5.
    for (int dx = -6; dx <= 6; ++dx)
        for (int dz = -6; dz <= 6; ++dz)
            surfaceAirColumn(w, X + dx, Z + dz, y0 + 1, y0 + 5);
    // Placed after the clearing, which would otherwise erase the spawner and the ice on either
    // side of it.
    w.put(X - 2, y0 + 1, Z, B::Ice);
    w.put(X + 2, y0 + 1, Z, B::Ice);
    w.put(X, y0 + 1, Z, B::MobSpawner);
    w.put(X, y0 + 5, Z, B::Lumenite);
    w.put(X, y0 + 6, Z, B::BlockIron);
}

void Structures::emitFarmersMarket(const WorldGen& gen, int X, int Z, const StampWriter& w)
{
    const int y0 = gen.terrainHeightAt(X, Z);
    for (int dx = -6; dx <= 6; ++dx)
        for (int dz = -4; dz <= 4; ++dz) {
            const int x = X + dx;
            const int z = Z + dz;
            surfaceFoundation(gen, w, x, z, y0, B::Dirt);
            // The chequer uses world coordinates, so which of the two blocks lies under the anchor
            // depends on where the market stands.
            w.put(x, y0, z, ((x + z) & 1) == 0 ? B::Grass : B::Planks);
            surfaceAirColumn(w, x, z, y0 + 1, y0 + 5);
        }
    for (int dx = -6; dx <= 6; ++dx)
        for (int dz = -4; dz <= 4; ++dz) {
            // Four corner posts carry a hay canopy at y0 + 5; the canopy leaves out the four
            // corner cells, where the posts stop one block lower.
            const bool corner = std::abs(dx) == 6 && std::abs(dz) == 4;
            if (corner)
                for (int y = y0 + 1; y <= y0 + 4; ++y)
                    w.put(X + dx, y, Z + dz, B::WoodOak);
            else
                w.put(X + dx, y0 + 5, Z + dz, B::HayBale);
        }
    const int y = y0 + 1;
    // Ids 71 and 72 are the crop's growth stages 1 and 2 through the writer.
    w.put(X - 1, y, Z - 4, static_cast<BlockId>(71));
    w.put(X, y, Z - 4, static_cast<BlockId>(72));
    w.put(X + 1, y, Z - 4, B::SweetPotatoCrop0);
    for (int dx = -4; dx <= 4; dx += 2)
        w.put(X + dx, y, Z - 2, B::HayBale);
    w.put(X - 3, y, Z, B::CraftingTable);
    w.putChest(X + 3, y, Z);
    for (int dx : {-5, 0, 5}) {
        w.put(X + dx, y, Z + 2, B::Manure);
        w.put(X + dx, y, Z + 3, B::Manure);
    }
    // Hangs directly under the canopy, which is one block higher.
    w.put(X, y0 + 4, Z, B::TorchLit);
}

void Structures::emitDataCenter(const WorldGen& gen, int X, int Z, const StampWriter& w)
{
    const int y0 = gen.terrainHeightAt(X, Z);
    for (int dx = -8; dx <= 8; ++dx)
        for (int dz = -6; dz <= 6; ++dz) {
            const int x = X + dx;
            const int z = Z + dz;
            surfaceFoundation(gen, w, x, z, y0, B::Stone);
            w.put(x, y0, z, B::Cobblestone);
            // The outer ring of the 17 by 13 floor becomes wall; everything inside it is cleared
            // to five blocks high, up to the roof at y0 + 6.
            const bool ring = std::abs(dx) == 8 || std::abs(dz) == 6;
            if (!ring) {
                surfaceAirColumn(w, x, z, y0 + 1, y0 + 5);
                continue;
            }
            if (std::abs(dx) == 8 && std::abs(dz) == 6) {
                for (int y = y0 + 1; y <= y0 + 5; ++y)
                    w.put(x, y, z, B::SheetMetal);
                continue;
            }
            // Glass and plaster alternate along the wall by world parity, and both window courses
            // use the same choice, so the panes stand two high.
            const BlockId window = ((x + z) & 1) == 0 ? B::Glass : B::Plaster;
            w.put(x, y0 + 1, z, B::StoneBricks);
            w.put(x, y0 + 2, z, window);
            w.put(x, y0 + 3, z, window);
            w.put(x, y0 + 4, z, B::Plaster);
            w.put(x, y0 + 5, z, B::SheetMetal);
        }
    w.put(X, y0 + 1, Z - 6, B::Air);
    w.put(X, y0 + 2, Z - 6, B::Air);
    // The roof oversails the walls by one block on each side, and its outer edge gets a parapet
    // one block high.
    for (int dx = -9; dx <= 9; ++dx)
        for (int dz = -7; dz <= 7; ++dz) {
            w.put(X + dx, y0 + 6, Z + dz, B::Asphalt);
            if (std::abs(dx) == 9 || std::abs(dz) == 7)
                w.put(X + dx, y0 + 7, Z + dz, B::SheetMetal);
        }
    for (int dz = -1; dz <= 1; ++dz) {
        w.put(X - 4, y0 + 7, Z + dz, B::SheetMetal);
        w.put(X + 4, y0 + 7, Z + dz, B::SheetMetal);
    }
    // Three rows of six, at x offsets -5, -3, -1, 1, 3 and 5. Offset 0 stays free, which leaves a
    // clear aisle in line with the door.
    for (int dz : {-3, 0, 3})
        for (int dx = -5; dx <= 5; dx += 2)
            w.put(X + dx, y0 + 1, Z + dz, B::ServerBlock);
    w.putChest(X - 6, y0 + 1, Z + 4);
    w.put(X, y0 + 5, Z, B::TorchLit);
}

// Takes no terrain height: the hull is fixed at levels 63 and 64 wherever the anchor lies.
void Structures::emitPellvarYacht(int X, int Z, const StampWriter& w)
{
    for (int dx = -13; dx <= 13; ++dx)
        for (int dz = -4; dz <= 4; ++dz) {
            // Amidships, level 64 is an open deck with a rail along both sides.
            if (std::abs(dx) < 10) {
                w.put(X + dx, 63, Z + dz, B::Planks);
                w.put(X + dx, 64, Z + dz, std::abs(dz) == 4 ? B::WoodOak : B::Air);
            } else if (std::abs(dx) + std::abs(dz) < 17) {
                w.put(X + dx, 63, Z + dz, B::Planks);
                w.put(X + dx, 64, Z + dz, B::WoodOak);
            }
        }
    for (int dx = -5; dx <= 5; ++dx)
        for (int dz = -2; dz <= 2; ++dz) {
            w.put(X + dx, 65, Z + dz, B::Planks);
            if (std::abs(dx) == 5 || std::abs(dz) == 2)
                w.put(X + dx, 66, Z + dz, B::Glass);
        }
    // The mast rises through the middle of the cabin floor, replacing its centre plank at 65.
    for (int y = 65; y <= 73; ++y)
        w.put(X, y, Z, B::WoodOak);
    w.put(X, 74, Z, B::Lumenite);
    // A triangular sail on the +x side of the mast: five blocks wide at 68, narrowing by one per
    // level to a single block at 72.
    for (int row = 0; row < 5; ++row)
        for (int dx = 1; dx <= 5 - row; ++dx)
            w.put(X + dx, 68 + row, Z, B::Wool);
    w.put(X - 2, 66, Z - 3, B::YellowPlaster);
    w.put(X + 2, 66, Z - 3, B::BluePlaster);
}

void Structures::emitBordentownTruckStop(const WorldGen& gen, int X, int Z, const StampWriter& w)
{
    const int y0 = gen.terrainHeightAt(X, Z);
    for (int dx = -15; dx <= 15; ++dx)
        for (int dz = -10; dz <= 10; ++dz) {
            const int x = X + dx;
            const int z = Z + dz;
            // Only ground at or below the floor level is filled and planked. Higher ground is cut
            // down to y0 instead and shows its own block there.
            if (gen.terrainHeightAt(x, z) <= y0) {
                surfaceFoundation(gen, w, x, z, y0, B::Cobblestone);
                w.put(x, y0, z, B::Planks);
            }
            surfaceAirColumn(w, x, z, y0 + 1, y0 + 6);
        }
    for (int dx = -11; dx <= 2; ++dx)
        for (int dz = -7; dz <= 3; ++dz) {
            // Only the outline of the 14 by 11 hall is built; its inside was already cleared
            // above.
            if (dx != -11 && dx != 2 && dz != -7 && dz != 3)
                continue;
            // The door is two wide and two high; the course at y0 + 3 continues over it as a
            // lintel.
            const bool door = dz == -7 && (dx == -5 || dx == -4);
            const int x = X + dx;
            const int z = Z + dz;
            w.put(x, y0 + 1, z, door ? B::Air : B::StoneBricks);
            // Parity is taken from the offsets, so the pattern is the same at each anchor.
            const BlockId pane = ((dx + dz) & 1) != 0 ? B::Glass : B::Bricks;
            w.put(x, y0 + 2, z, door ? B::Air : pane);
            w.put(x, y0 + 3, z, pane);
            w.put(x, y0 + 4, z, B::RedPlaster);
        }
    // The roof bounds repeat those of the wall loop and must change with them.
    kitGableRoof(w, Footprint{X - 11, X + 2, Z - 7, Z + 3}, y0 + 5, B::Planks, B::Bricks);
    for (int dx : {-9, -6, -3, 0}) {
        w.put(X + dx, y0 + 1, Z - 3, B::Chair);
        w.put(X + dx, y0 + 1, Z + 1, B::CraftingTable);
    }
    w.put(X - 9, y0 + 1, Z + 2, B::Furnace);
    w.put(X - 1, y0 + 1, Z + 2, B::BrokenIceCreamMachine);
    for (int dx : {6, 12})
        for (int dz : {-6, 1})
            for (int y = y0 + 1; y <= y0 + 4; ++y)
                w.put(X + dx, y, Z + dz, B::Fence);
    // The forecourt canopy rests on the four posts above and extends one block past them on each
    // side.
    for (int dx = 5; dx <= 13; ++dx)
        for (int dz = -7; dz <= 2; ++dz)
            w.put(X + dx, y0 + 5, Z + dz, B::SheetMetal);
    for (int dx : {7, 11}) {
        w.put(X + dx, y0 + 1, Z - 3, B::RedPlaster);
        w.put(X + dx, y0 + 2, Z - 3, B::SheetMetal);
    }
    // The parked vehicle: metal for x offsets 5 to 9, wool for 10 to 12. The obsidian below goes
    // one row outside the body on either side, at z offsets 4 and 9.
    for (int dz = 5; dz <= 8; ++dz)
        for (int dx = 5; dx <= 12; ++dx)
            w.put(X + dx, y0 + 1, Z + dz, dx <= 9 ? B::SheetMetal : B::Wool);
    for (int dx : {6, 11})
        for (int dz : {4, 9})
            w.put(X + dx, y0 + 1, Z + dz, B::Obsidian);
    for (int y = y0 + 1; y <= y0 + 6; ++y)
        w.put(X - 14, y, Z - 9, B::SheetMetal);
    w.put(X - 14, y0 + 7, Z - 9, B::BordentownTruckStopSign);
    w.put(X - 14, y0 + 8, Z - 9, B::BordentownTruckStopSign);
}

void Structures::emitEVCODealership(const WorldGen& gen, int X, int Z, const StampWriter& w)
{
    const int y0 = gen.terrainHeightAt(X, Z);
    for (int dx = -11; dx <= 11; ++dx)
        for (int dz = -9; dz <= 8; ++dz) {
            const int x = X + dx;
            const int z = Z + dz;
            surfaceFoundation(gen, w, x, z, y0, B::WoodOak);
            w.put(x, y0, z, dz < 0 ? B::Planks : B::WoodBirch);
            // Cleared to y0 + 14 because the sign above the roof reaches that height.
            surfaceAirColumn(w, x, z, y0 + 1, y0 + 14);
        }
    for (int dx : {-7, -2, 3, 8})
        for (int dz = -8; dz <= -2; ++dz)
            w.put(X + dx, y0, Z + dz, B::WoodBirch);
    for (int dx : {-10, 10}) {
        w.put(X + dx, y0 + 1, Z - 7, B::WoodOak);
        w.put(X + dx, y0 + 2, Z - 7, B::TorchLit);
    }
    for (int dx = -10; dx <= 10; ++dx)
        for (int dz = 0; dz <= 8; ++dz) {
            const bool side = std::abs(dx) == 10;
            if (!side && dz != 0 && dz != 8)
                continue;
            w.put(X + dx, y0 + 1, Z + dz, B::WoodOak);
            w.put(X + dx, y0 + 6, Z + dz, B::WoodOak);
            // Posts stand at x offsets -10, -5, 0, 5 and 10, with glass between them. A negative
            // multiple of 5 also has remainder 0, so the front is symmetric.
            const BlockId mid = side || dx % 5 == 0 ? B::WoodOak : B::Glass;
            for (int y = y0 + 2; y <= y0 + 5; ++y)
                w.put(X + dx, y, Z + dz, mid);
        }
    // Cuts a doorway three wide and three high, taking the lower part of the middle post with it.
    for (int dx = -1; dx <= 1; ++dx)
        surfaceAirColumn(w, X + dx, Z, y0 + 1, y0 + 3);
    for (int dx = -10; dx <= 10; ++dx)
        for (int dz = 0; dz <= 8; ++dz)
            w.put(X + dx, y0 + 7, Z + dz, B::Planks);
    for (int dx = -2; dx <= 2; ++dx)
        for (int dz = 3; dz <= 7; ++dz) {
            w.put(X + dx, y0 + 1, Z + dz, dx == 0 && dz == 5 ? B::WoodOak : B::Planks);
            // Glass sides two high around a 5 by 5 plinth, closed by a glass lid at y0 + 4.
            if (std::abs(dx) == 2 || dz == 3 || dz == 7) {
                w.put(X + dx, y0 + 2, Z + dz, B::Glass);
                w.put(X + dx, y0 + 3, Z + dz, B::Glass);
            }
            w.put(X + dx, y0 + 4, Z + dz, B::Glass);
        }
    w.put(X, y0 + 6, Z + 4, B::Lumenite);
    w.putChest(X - 7, y0 + 1, Z + 2);
    w.put(X + 7, y0 + 1, Z + 6, B::CraftingTable);
    w.put(X + 8, y0 + 1, Z + 6, B::Furnace);
    for (int dx = -9; dx <= 9; ++dx)
        for (int y = y0 + 8; y <= y0 + 14; ++y)
            w.put(X + dx, y, Z, B::WoodSpruce);
    // The first column of a row goes to the highest x and later ones towards lower x, one block in
    // front of the board. Row 0 is drawn at y0 + 14, the board's top course.
    auto drawLetter = [&](int ax, const char* const (&rows)[7]) {
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (rows[r][c] == '#')
                    w.put(ax - c, y0 + 14 - r, Z - 1, B::WoodBirch);
    };
    // Five-wide letters starting at 8, 2 and -4 leave a one-block gap between neighbours and stay
    // inside the board's offsets of -9 to 9.
    drawLetter(X + 8, letterB);
    drawLetter(X + 2, letterY);
    drawLetter(X - 4, letterD);
}

} // namespace tevak2
