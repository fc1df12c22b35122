// The overworld's surface buildings: the dispatcher that re-derives a site's
// anchor from its cell, and the roadside halls (the three restaurant chains,
// the coffee shop and the steel mill), which share one construction.

#include "world/structures/BuildingKit.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/SurfaceSites.h"

#include "world/gen/WorldGen.h"

#include <cstdlib>

namespace tevak2 {

namespace {

using B = BlockId;
using SK = SurfaceStructureKind;

// Which wall cells become glass on a window level. The two sum patterns are checkerboards over
// world x + z.
enum class HallWindows : uint8_t { FrontAndSides, OddSum, EvenSum };

// One furnishing as an offset from the hall's centre column. The offsets in the tables stay inside
// the walls, so |dx| < a and |dz| < b of the matching plan.
struct HallFurniture {
    int dx;
    int dz;
    BlockId block; // Chest goes through putChest
};

// Everything that differs between halls sharing buildHall. a and b are half extents, so the
// footprint is 2a + 1 by 2b + 1 blocks: a = 4 and b = 3 make 9 by 7. The front is the -Z side.
// Levels are offsets above the floor at y0, and a field for a level beyond topLevel is never read.
struct HallPlan {
    int a;
    int b;
    BlockId floor;
    BlockId corner;
    BlockId firstLevel;
    BlockId secondLevel; // used only where y0 + 2 is not a window level
    bool secondIsWindow;
    BlockId wall;
    HallWindows windows;
    BlockId band;
    int topLevel;       // offset of the top wall level
    BlockId fifthLevel; // the steel mill's y0 + 5
    int doorHalf;       // door cells dx = -doorHalf..doorHalf
    int awningHalf;     // -1: no awning
    // One above topLevel in each plan, so the roof starts directly on the walls; change the two
    // together.
    int roofBase;
    BlockId ceiling;
    BlockId gable;
};

constexpr HallPlan kBunPalaceHall{4, 3, B::Stone, B::WoodOak, B::StoneBricks, B::Air, true, B::Bricks,
                                  HallWindows::FrontAndSides, B::BluePlaster, 4, B::Air, 0, 1, 5, B::Planks,
                                  B::Bricks};
constexpr HallPlan kFryDepotHall{4, 3, B::Planks, B::RedPlaster, B::Bricks, B::Air, true, B::Plaster,
                                 HallWindows::FrontAndSides, B::RedPlaster, 4, B::Air, 0, 1, 5, B::Planks,
                                 B::Plaster};
constexpr HallPlan kMapleMugHall{5, 4, B::Planks, B::WoodSpruce, B::StoneBricks, B::Air, true, B::Bricks,
                                 HallWindows::OddSum, B::RedPlaster, 4, B::Air, 1, 2, 5, B::Planks, B::Bricks};
constexpr HallPlan kBiscuitBarnHall{5, 4, B::Stone, B::WoodBirch, B::StoneBricks, B::Air, true, B::Planks,
                                    HallWindows::EvenSum, B::YellowPlaster, 4, B::Air, 0, 1, 5, B::Planks,
                                    B::Planks};
constexpr HallPlan kSteelMillHall{6, 5, B::Stone, B::StoneBricks, B::Cobblestone, B::Bricks, false, B::Bricks,
                                  HallWindows::EvenSum, B::Bricks, 5, B::SheetMetal, 0, -1, 6, B::InfernoBrick,
                                  B::Bricks};

constexpr HallFurniture kBunPalaceFurniture[] = {
    {-2, -1, B::Planks},       {2, -1, B::Planks},        {-2, 0, B::Chair},   {2, 0, B::Chair},
    {-2, 2, B::CraftingTable}, {-1, 2, B::CraftingTable}, {0, 2, B::Furnace},  {1, 2, B::CraftingTable},
    {2, 2, B::CraftingTable},  {3, 2, B::Chest},
};
constexpr HallFurniture kFryDepotFurniture[] = {
    {-2, -1, B::Planks},       {2, -1, B::Planks},        {-2, 0, B::Chair},
    {2, 0, B::Chair},          {-3, 2, B::Chest},         {-2, 2, B::CraftingTable},
    {-1, 2, B::CraftingTable}, {0, 2, B::Furnace},        {1, 2, B::BrokenIceCreamMachine},
    {2, 2, B::CraftingTable},
};
constexpr HallFurniture kMapleMugFurniture[] = {
    {0, -1, B::Planks},        {-2, -1, B::Chair},        {2, -1, B::Chair},         {-4, 2, B::Furnace},
    {-3, 2, B::CraftingTable}, {-2, 2, B::CraftingTable}, {-1, 2, B::CraftingTable}, {0, 2, B::CraftingTable},
    {1, 2, B::CraftingTable},  {2, 2, B::CraftingTable},  {3, 2, B::CraftingTable},  {4, 2, B::Chest},
};
constexpr HallFurniture kBiscuitBarnFurniture[] = {
    {-3, -1, B::Chair},        {3, -1, B::Chair},         {-3, 2, B::CraftingTable}, {-2, 2, B::CraftingTable},
    {-1, 2, B::CraftingTable}, {0, 2, B::Furnace},        {1, 2, B::CraftingTable},  {2, 2, B::CraftingTable},
    {3, 2, B::CraftingTable},  {4, 2, B::Chest},
};
constexpr HallFurniture kSteelMillFurniture[] = {
    {-4, -2, B::CraftingTable}, {-2, -2, B::BrokenInfernoForge}, {4, -2, B::Chest}, {-4, 3, B::Furnace},
    {-2, 3, B::Furnace},        {0, 3, B::Furnace},              {2, 3, B::Furnace}, {4, 3, B::Furnace},
};

// Must follow buildHall, whose interior pass writes Air into these same cells. The array length is
// deduced, so a table can grow without a separate count.
template <size_t N>
void placeFurniture(const StampWriter& w, int X, int y, int Z, const HallFurniture (&items)[N])
{
    for (const HallFurniture& f : items) {
        if (f.block == B::Chest)
            w.putChest(X + f.dx, y, Z + f.dz);
        else
            w.put(X + f.dx, y, Z + f.dz, f.block);
    }
}

// Decides glass or wall for a ring cell on a window level. Corners never get here because
// hallWallBlock returns first.
bool hallWindowAt(const HallPlan& s, int X, int Z, int dx, int dz)
{
    switch (s.windows) {
    case HallWindows::FrontAndSides:
        if (dz == -s.b)
            return dx != 0;
        // Side walls get glass at odd dz. The & 1 test also holds for negative offsets, where % 2
        // would give -1. The back wall falls through to solid.
        if (std::abs(dx) == s.a)
            return (dz & 1) != 0;
        return false;
    // World coordinates make the pattern depend on the anchor's parity: with X = 10 and Z = 7, the
    // cell dx = -5, dz = 0 sums to 12 and stays wall, while dz = 1 sums to 13 and becomes glass.
    case HallWindows::OddSum: return (((X + dx) + (Z + dz)) & 1) != 0;
    case HallWindows::EvenSum: return (((X + dx) + (Z + dz)) & 1) == 0;
    }
    return false;
}

// Picks the block for one ring cell, corners first so that the corner posts run unbroken through
// each level. Levels 1, 4 and 5 have fixed materials; only 2 and 3 reach the window logic.
BlockId hallWallBlock(const HallPlan& s, int X, int Z, int dx, int dz, int level)
{
    if (std::abs(dx) == s.a && std::abs(dz) == s.b)
        return s.corner;
    const bool windowLevel = level == 3 || (level == 2 && s.secondIsWindow);
    switch (level) {
    case 1: return s.firstLevel;
    case 4: return s.band;
    case 5: return s.fifthLevel;
    default: break;
    }
    // Only level 2 of a plan with secondIsWindow false gets here, such as the steel mill's brick
    // course; level 3 is a window level in every plan.
    if (!windowLevel)
        return s.secondLevel;
    return hallWindowAt(s, X, Z, dx, dz) ? B::Glass : s.wall;
}

// Builds the shell shared by the five halls: floor, walls with a cleared interior, door, ceiling
// torch, awning and roof. The callers add furniture and signs afterwards, and take y0 from the
// same height query at the same column so that their parts line up with this floor.
void buildHall(const WorldGen& gen, const StampWriter& w, int X, int Z, const HallPlan& s)
{
    const int y0 = gen.terrainHeightAt(X, Z);
    const Footprint f{X - s.a, X + s.a, Z - s.b, Z + s.b};
    kitFloor(gen, w, f, y0, s.floor, B::Cobblestone);
    for (int dx = -s.a; dx <= s.a; ++dx)
        for (int dz = -s.b; dz <= s.b; ++dz) {
            const bool ring = std::abs(dx) == s.a || std::abs(dz) == s.b;
            for (int level = 1; level <= s.topLevel; ++level) {
                BlockId b = ring ? hallWallBlock(s, X, Z, dx, dz, level) : B::Air;
                // The door overrides whatever the wall rule chose, on the front side at levels 1
                // and 2 only. doorHalf 1 opens three cells, 0 opens one.
                if (ring && dz == -s.b && std::abs(dx) <= s.doorHalf && level <= 2)
                    b = B::Air;
                w.put(X + dx, y0 + level, Z + dz, b);
            }
        }
    w.put(X, y0 + 4, Z, B::TorchLit);
    // The awning hangs one block in front of the wall. With awningHalf -1 the loop would run from
    // 1 to -1, so nothing is written.
    for (int dx = -s.awningHalf; dx <= s.awningHalf; ++dx)
        w.put(X + dx, y0 + 3, Z - s.b - 1, B::RoofTilesSlab);
    kitGableRoof(w, f, y0 + s.roofBase, s.ceiling, s.gable);
}

void emitBunPalace(const WorldGen& gen, const StampWriter& w, int X, int Z)
{
    buildHall(gen, w, X, Z, kBunPalaceHall);
    const int y0 = gen.terrainHeightAt(X, Z);
    placeFurniture(w, X, y0 + 1, Z, kBunPalaceFurniture);
    // The hall's front wall is at Z - 3, so the sign stands one block before it. Its post at X - 6
    // leaves the panel's inner edge, X - 5, just clear of the side wall at X - 4.
    const int sz = Z - 4;
    for (int y = y0 + 1; y <= y0 + 4; ++y)
        w.put(X - 6, y, sz, B::SheetMetal);
    w.put(X - 6, y0 + 5, sz, B::BluePlaster);
    w.put(X - 7, y0 + 6, sz, B::RedPlaster);
    w.put(X - 6, y0 + 6, sz, B::YellowPlaster);
    w.put(X - 5, y0 + 6, sz, B::RedPlaster);
    w.put(X - 6, y0 + 7, sz, B::BluePlaster);
}

void emitFryDepot(const WorldGen& gen, const StampWriter& w, int X, int Z)
{
    buildHall(gen, w, X, Z, kFryDepotHall);
    const int y0 = gen.terrainHeightAt(X, Z);
    placeFurniture(w, X, y0 + 1, Z, kFryDepotFurniture);
    // The same plane as the front edge of the awning, Z - 4, but on the +X side: the panel covers
    // X + 5..X + 7, while the wall ends at X + 4.
    const int sz = Z - 4;
    for (int y = y0 + 1; y <= y0 + 5; ++y)
        w.put(X + 6, y, sz, B::SheetMetal);
    w.put(X + 5, y0 + 6, sz, B::YellowPlaster);
    w.put(X + 6, y0 + 6, sz, B::RedPlaster);
    w.put(X + 7, y0 + 6, sz, B::YellowPlaster);
    for (int dx = 5; dx <= 7; ++dx)
        w.put(X + dx, y0 + 7, sz, B::YellowPlaster);
    w.put(X + 5, y0 + 8, sz, B::YellowPlaster);
    w.put(X + 7, y0 + 8, sz, B::YellowPlaster);
    w.put(X + 6, y0 + 9, sz, B::TorchLit);
}

void emitMapleMug(const WorldGen& gen, const StampWriter& w, int X, int Z)
{
    buildHall(gen, w, X, Z, kMapleMugHall);
    const int y0 = gen.terrainHeightAt(X, Z);
    placeFurniture(w, X, y0 + 1, Z, kMapleMugFurniture);
    // Here b is 4, so Z - 4 is the line of the front wall itself. The panel spans X + 5..X + 9 and
    // its first column is above the hall's corner, whose wall stops at y0 + 4; the panel starts at
    // y0 + 8.
    const int sz = Z - 4;
    for (int y = y0 + 1; y <= y0 + 7; ++y)
        w.put(X + 7, y, sz, B::SheetMetal);
    for (int dx = 5; dx <= 9; ++dx)
        w.put(X + dx, y0 + 8, sz, B::RedPlaster);
    w.put(X + 5, y0 + 9, sz, B::Plaster);
    w.put(X + 6, y0 + 9, sz, B::Plaster);
    w.put(X + 7, y0 + 9, sz, B::RedPlaster);
    w.put(X + 8, y0 + 9, sz, B::Plaster);
    w.put(X + 9, y0 + 9, sz, B::Plaster);
}

void emitBiscuitBarn(const WorldGen& gen, const StampWriter& w, int X, int Z)
{
    buildHall(gen, w, X, Z, kBiscuitBarnHall);
    const int y0 = gen.terrainHeightAt(X, Z);
    placeFurniture(w, X, y0 + 1, Z, kBiscuitBarnFurniture);
    // One block farther out than the other signs, because this hall's front wall is already at Z -
    // 4.
    const int sz = Z - 5;
    for (int y = y0 + 1; y <= y0 + 6; ++y)
        w.put(X - 7, y, sz, B::SheetMetal);
    w.put(X - 8, y0 + 7, sz, B::YellowPlaster);
    w.put(X - 7, y0 + 7, sz, B::RedPlaster);
    w.put(X - 6, y0 + 7, sz, B::YellowPlaster);
    w.put(X - 7, y0 + 8, sz, B::YellowPlaster);
    w.put(X - 7, y0 + 9, sz, B::TorchLit);
}

void emitSteelMill(const WorldGen& gen, const StampWriter& w, int X, int Z)
{
    buildHall(gen, w, X, Z, kSteelMillHall);
    const int y0 = gen.terrainHeightAt(X, Z);
    placeFurniture(w, X, y0 + 1, Z, kSteelMillFurniture);
    // The chimney stands inside the corner next to the walls at X + 6 and Z + 5 and rises through
    // the roof that starts at y0 + 6. It has to come after buildHall, which fills the same column
    // with Air and roof blocks.
    for (int y = y0 + 1; y <= y0 + 11; ++y)
        w.put(X + 5, y, Z + 4, B::Bricks);
    w.put(X + 5, y0 + 12, Z + 4, B::SheetMetal);
    w.put(X + 5, y0 + 13, Z + 4, B::Bricks);
    w.put(X + 5, y0 + 14, Z + 4, B::CursedMemeBlock);
}

} // namespace

// Writes the building of one site. Kinds outside 1..11 and cells that yield no candidate write
// nothing.
void Structures::emitSurfaceSite(const WorldGen& gen, const SurfaceStructureSite& site, const StampWriter& w)
{
    const auto k = static_cast<uint8_t>(site.kind);
    if (k < 1 || k > 11)
        return;
    int X = 0;
    int Z = 0;
    // The anchor comes from the cell, not from a position carried in the site, so it follows the
    // same rule as the placement query.
    if (!surfaceCandidateOfCell(gen, site.kind, site.cell.x, site.cell.y, X, Z))
        return;
    switch (site.kind) {
    case SK::BunPalace: emitBunPalace(gen, w, X, Z); return;
    case SK::FryDepot: emitFryDepot(gen, w, X, Z); return;
    case SK::MapleMug: emitMapleMug(gen, w, X, Z); return;
    case SK::BiscuitBarn: emitBiscuitBarn(gen, w, X, Z); return;
    case SK::SteelMill: emitSteelMill(gen, w, X, Z); return;
    case SK::IceCastle: emitIceCastle(gen, X, Z, w); return;
    case SK::FarmersMarket: emitFarmersMarket(gen, X, Z, w); return;
    case SK::DataCenter: emitDataCenter(gen, X, Z, w); return;
    case SK::PellvarYacht: emitPellvarYacht(X, Z, w); return;
    case SK::BordentownTruckStop: emitBordentownTruckStop(gen, X, Z, w); return;
    case SK::EVCODealership: emitEVCODealership(gen, X, Z, w); return;
    case SK::Village: return;
    }
}

} // namespace tevak2
