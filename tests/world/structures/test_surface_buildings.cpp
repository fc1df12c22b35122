/*
 * Stamps one building at a time into empty chunks and compares single blocks, sign rows and block
 * counts with what it should hold. The fixture's site() asks a nearest-building query for an
 * anchor and then finds the matching accepted record; SurfaceBuildingArea takes that record, runs
 * the emitter for the chunks around the anchor and answers reads in world coordinates. Anchors sit
 * one block above the floor, so tests either add to a.y or count from y0 = a.y - 1. Altered
 * records and other worlds are tried too, where nothing may be written or found.
 */
#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootKind.h"
#include "world/structures/StampWriter.h"
#include "world/structures/StructureFamilies.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

using namespace tevak2;

namespace {

using SK = SurfaceStructureKind;

// Empty chunks around an anchor, each stamped with one site only, so every
// cell read back is the building's own.
class SurfaceBuildingArea {
public:
    // Stamps all chunks touched by the square of the given reach up front. The default of 24
    // covers the chest scan's 12 blocks on each side; a wider search needs a larger reach.
    SurfaceBuildingArea(const WorldGen& gen, const SurfaceStructureSite& site, glm::ivec2 anchor, int reach = 24)
    {
        for (int cz = (anchor.y - reach) >> 4; cz <= (anchor.y + reach) >> 4; ++cz)
            for (int cx = (anchor.x - reach) >> 4; cx <= (anchor.x + reach) >> 4; ++cx) {
                auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
                Structures::emitSurfaceSite(gen, site, StampWriter{*c, cx * 16, cz * 16});
                chunks_[{cx, cz}] = std::move(c);
            }
    }

    // Shift and mask split a world coordinate into chunk and local cell, also below zero: x = -1
    // goes to chunk -1, local 15. Positions outside the chunks or the height range read as Air, so
    // expecting Air proves something only inside the stamped square.
    BlockId at(int x, int y, int z) const
    {
        auto it = chunks_.find({x >> 4, z >> 4});
        return it == chunks_.end() || y < 0 || y > 255 ? BlockId::Air : it->second->getBlock(x & 15, y, z & 15);
    }
    // Unlike at(), this throws std::out_of_range for a column outside the stamped chunks and
    // doesn't check y, so callers must stay within the area.
    uint8_t stateAt(int x, int y, int z) const { return chunks_.at({x >> 4, z >> 4})->getBlockState(x & 15, y, z & 15); }

    int written() const
    {
        int n = 0;
        for (const auto& [pos, c] : chunks_)
            for (int y = 0; y < 256; ++y)
                for (int z = 0; z < 16; ++z)
                    for (int x = 0; x < 16; ++x)
                        n += c->getBlock(x, y, z) != BlockId::Air ? 1 : 0;
        return n;
    }

private:
    std::map<std::pair<int, int>, std::unique_ptr<Chunk>> chunks_;
};

struct SurfaceBuildingFixture : ::testing::Test {
    // Runs once before the suite's first test, while gen below is built anew for each test from
    // the same seed.
    static void SetUpTestSuite() { BlockRegistry::init(); }
    WorldGen gen{98765u};

    // The accepted site of a kind nearest the origin, with its anchor and floor.
    SurfaceStructureSite site(SK kind, glm::ivec3& anchor)
    {
        using Query = bool (*)(const WorldGen&, int, int, glm::ivec3&);
        // Built on the first call and shared afterwards. at() throws for a kind without an entry,
        // so a new kind needs its query here before a test can ask for it.
        static const std::map<SK, Query> queries = {
            {SK::BunPalace, Structures::nearestBunPalace},      {SK::FryDepot, Structures::nearestFryDepot},
            {SK::MapleMug, Structures::nearestMapleMug},        {SK::FarmersMarket, Structures::nearestFarmersMarket},
            {SK::BiscuitBarn, Structures::nearestBiscuitBarn},  {SK::DataCenter, Structures::nearestDataCenter},
            {SK::IceCastle, Structures::nearestIceCastle},      {SK::PellvarYacht, Structures::nearestPellvarYacht},
            {SK::SteelMill, Structures::nearestSteelMill},      {SK::EVCODealership, Structures::nearestEVCODealership},
            {SK::BordentownTruckStop, Structures::nearestBordentownTruckStop},
        };
        // EXPECT and not ASSERT, because googletest's fatal macros return without a value and
        // can't be used in a function that returns one. A failed query is recorded and the search
        // goes on.
        EXPECT_TRUE(queries.at(kind)(gen, 0, 0, anchor)) << static_cast<int>(kind);
        // The list may hold other sites, so a record counts only when its kind matches and its
        // centre is the anchor's column.
        for (const SurfaceStructureSite& s :
             Structures::surfaceSitesNear(gen, anchor.x - 8, anchor.x + 8, anchor.z - 8, anchor.z + 8))
            if (s.kind == kind && s.center == glm::ivec2{anchor.x, anchor.z})
                return s;
        ADD_FAILURE() << "no accepted site at the answer of kind " << static_cast<int>(kind);
        return {};
    }
};

} // namespace

// Every chest a building writes is the one the loot lookup names, and the
// building is the same whichever chunk writes which part of it.
TEST_F(SurfaceBuildingFixture, ChestsStandWhereTheLootLookupFindsThem)
{
    struct Row {
        SK kind;
        glm::ivec3 chest;
        LootKind loot;
    };
    const Row rows[] = {
        {SK::BunPalace, {3, 0, 2}, LootKind::BunPalaceChest},
        {SK::FryDepot, {-3, 0, 2}, LootKind::FryDepotChest},
        {SK::MapleMug, {4, 0, 2}, LootKind::MapleMugChest},
        {SK::FarmersMarket, {3, 0, 0}, LootKind::FarmersMarketChest},
        {SK::BiscuitBarn, {4, 0, 2}, LootKind::BiscuitBarnChest},
        {SK::DataCenter, {-6, 0, 4}, LootKind::DataCenterChest},
        {SK::SteelMill, {4, 0, -2}, LootKind::SteelMillChest},
        {SK::EVCODealership, {-7, 0, 2}, LootKind::BusStationChest},
    };
    for (const Row& row : rows) {
        glm::ivec3 a{0};
        const SurfaceStructureSite s = site(row.kind, a);
        const SurfaceBuildingArea area(gen, s, {a.x, a.z});
        const glm::ivec3 c = a + row.chest;
        EXPECT_EQ(area.at(c.x, c.y, c.z), BlockId::Chest) << static_cast<int>(row.kind);
        EXPECT_EQ(static_cast<LootKind>(Structures::lootKindAt(gen, c)), row.loot) << static_cast<int>(row.kind);
        // The lookup check alone would pass with a second chest in the building, so the whole box
        // is counted: 12 blocks to each side, from 2 below the anchor to 16 above.
        int chests = 0;
        for (int y = a.y - 2; y <= a.y + 16; ++y)
            for (int z = a.z - 12; z <= a.z + 12; ++z)
                for (int x = a.x - 12; x <= a.x + 12; ++x)
                    chests += area.at(x, y, z) == BlockId::Chest ? 1 : 0;
        EXPECT_EQ(chests, 1) << static_cast<int>(row.kind);
    }
}

TEST_F(SurfaceBuildingFixture, BurgerRestaurantRoofAwningSignAndDoor)
{
    glm::ivec3 a{0};
    const SurfaceStructureSite areaSite = site(SK::BunPalace, a);
    const SurfaceBuildingArea area(gen, areaSite, {a.x, a.z});
    const int y0 = a.y - 1;
    for (int dx = -5; dx <= 5; ++dx)
        EXPECT_EQ(area.at(a.x + dx, y0 + 9, a.z), BlockId::RoofTilesSlab) << dx;
    for (int dx = -1; dx <= 1; ++dx)
        EXPECT_EQ(area.at(a.x + dx, y0 + 3, a.z - 4), BlockId::RoofTilesSlab) << dx;
    EXPECT_EQ(area.at(a.x - 6, y0 + 7, a.z - 4), BlockId::BluePlaster);
    EXPECT_EQ(area.at(a.x - 6, y0 + 8, a.z - 4), BlockId::Air);
    // A two-high door, closed above by the wall block; glass beside it.
    EXPECT_EQ(area.at(a.x, y0 + 1, a.z - 3), BlockId::Air);
    EXPECT_EQ(area.at(a.x, y0 + 2, a.z - 3), BlockId::Air);
    EXPECT_EQ(area.at(a.x, y0 + 3, a.z - 3), BlockId::Bricks);
    EXPECT_EQ(area.at(a.x + 1, y0 + 2, a.z - 3), BlockId::Glass);
    EXPECT_EQ(area.at(a.x - 4, y0 + 2, a.z - 3), BlockId::WoodOak);
    EXPECT_EQ(area.at(a.x, y0 + 4, a.z), BlockId::TorchLit);
    EXPECT_EQ(area.at(a.x, y0 + 2, a.z + 3), BlockId::Bricks); // no windows at the back
    EXPECT_EQ(area.at(a.x - 4, y0 + 2, a.z + 1), BlockId::Glass); // side rows: odd dz
    EXPECT_EQ(area.at(a.x - 4, y0 + 2, a.z + 2), BlockId::Bricks);
}

TEST_F(SurfaceBuildingFixture, LandmarkBuildingsKeepTheirSignatureBlocks)
{
    glm::ivec3 a{0};
    {
        const SurfaceStructureSite millSite = site(SK::SteelMill, a);
        const SurfaceBuildingArea mill(gen, millSite, {a.x, a.z});
        EXPECT_EQ(mill.at(a.x + 5, a.y + 13, a.z + 4), BlockId::CursedMemeBlock); // 14 above the floor
        EXPECT_EQ(mill.at(a.x - 2, a.y, a.z - 2), BlockId::BrokenInfernoForge);
    }
    {
        const SurfaceStructureSite iceSite = site(SK::IceCastle, a);
        const SurfaceBuildingArea ice(gen, iceSite, {a.x, a.z});
        EXPECT_EQ(ice.at(a.x, a.y, a.z), BlockId::MobSpawner);
        EXPECT_EQ(ice.at(a.x, a.y + 4, a.z), BlockId::Lumenite);
        EXPECT_EQ(ice.at(a.x, a.y + 5, a.z), BlockId::BlockIron);
        EXPECT_EQ(ice.at(a.x, a.y + 3, a.z), BlockId::Air); // no roof: the light hangs free
        EXPECT_EQ(ice.at(a.x + 7, a.y + 9, a.z + 7), BlockId::Snow);
        EXPECT_EQ(ice.at(a.x + 7, a.y + 4, a.z + 7), BlockId::Air); // the tower's shaft
    }
    {
        const SurfaceStructureSite marketSite = site(SK::FarmersMarket, a);
        const SurfaceBuildingArea market(gen, marketSite, {a.x, a.z});
        // All three plants share one block id and differ only in the block state, so the id check
        // can't tell them apart.
        const int stages[3] = {1, 2, 0};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(market.at(a.x - 1 + i, a.y, a.z - 4), BlockId::SweetPotatoCrop0);
            EXPECT_EQ(market.stateAt(a.x - 1 + i, a.y, a.z - 4), stages[i]);
        }
    }
    {
        const SurfaceStructureSite dataSite = site(SK::DataCenter, a);
        const SurfaceBuildingArea data(gen, dataSite, {a.x, a.z});
        int racks = 0;
        for (int z = a.z - 6; z <= a.z + 6; ++z)
            for (int x = a.x - 8; x <= a.x + 8; ++x)
                racks += data.at(x, a.y, z) == BlockId::ServerBlock ? 1 : 0;
        EXPECT_EQ(racks, 18);
        EXPECT_EQ(data.at(a.x, a.y + 5, a.z - 7), BlockId::Asphalt);
    }
    {
        const SurfaceStructureSite yachtSite = site(SK::PellvarYacht, a);
        const SurfaceBuildingArea yacht(gen, yachtSite, {a.x, a.z});
        // The checks below use fixed heights, such as 63 for the hull, which hold only while the
        // anchor is at 64.
        EXPECT_EQ(a.y, 64);
        EXPECT_EQ(yacht.at(a.x, 63, a.z), BlockId::Planks);
        EXPECT_EQ(yacht.at(a.x, 74, a.z), BlockId::Lumenite);
        EXPECT_EQ(yacht.at(a.x, 62, a.z), BlockId::Air); // nothing under the hull
        EXPECT_EQ(yacht.at(a.x + 13, 63, a.z + 4), BlockId::Air); // the bow narrows
        EXPECT_EQ(yacht.at(a.x + 5, 68, a.z), BlockId::Wool);
        EXPECT_EQ(yacht.at(a.x + 5, 69, a.z), BlockId::Air);
    }
}

// Read from +x toward -x the sign spells its three letters.
TEST_F(SurfaceBuildingFixture, DealershipSignRowsAndShowroomEntrance)
{
    glm::ivec3 a{0};
    const SurfaceStructureSite areaSite = site(SK::EVCODealership, a);
    const SurfaceBuildingArea area(gen, areaSite, {a.x, a.z});
    const int y0 = a.y - 1;
    // Runs 17 cells from dx 8 down to -8, so character i stands for dx = 8 - i. At y0 + 14 the
    // middle letter's strokes are at i = 6 and 10, dx 2 and -2; at y0 + 11 they have met at i = 8,
    // dx 0. Any block other than birch reads as a dot, not just air.
    auto row = [&](int y) {
        std::string s;
        for (int dx = 8; dx >= -8; --dx)
            s += area.at(a.x + dx, y, a.z - 1) == BlockId::WoodBirch ? '#' : '.';
        return s;
    };
    EXPECT_EQ(row(y0 + 14), "####..#...#.####.");
    EXPECT_EQ(row(y0 + 11), "####....#...#...#");
    EXPECT_EQ(row(y0 + 8), "####....#...####.");
    for (int y = y0 + 1; y <= y0 + 3; ++y)
        EXPECT_EQ(area.at(a.x, y, a.z), BlockId::Air) << y;
    EXPECT_EQ(area.at(a.x, y0 + 4, a.z), BlockId::WoodOak);
    EXPECT_EQ(area.at(a.x + 1, y0 + 4, a.z), BlockId::Glass);
    EXPECT_EQ(area.at(a.x, y0 + 1, a.z + 5), BlockId::WoodOak); // the display case's plinth
}

TEST_F(SurfaceBuildingFixture, RecordsWithoutAValidSiteWriteNothing)
{
    glm::ivec3 a{0};
    SurfaceStructureSite s = site(SK::BunPalace, a);
    // Only the kind changes, while cell and centre stay those of a real site, so an empty area
    // shows that the emitter rejects the kind itself.
    for (uint8_t kind : {uint8_t{0}, uint8_t{12}, uint8_t{200}}) {
        SurfaceStructureSite bad = s;
        bad.kind = static_cast<SK>(kind);
        EXPECT_EQ(SurfaceBuildingArea(gen, bad, {a.x, a.z}).written(), 0) << int(kind);
    }
    // A neighbouring cell that fails the kind's own rule.
    for (int dx = 1; dx < 40; ++dx) {
        int x = 0;
        int z = 0;
        SurfaceStructureSite other = s;
        other.cell.x += dx;
        // Skips neighbours where the kind's rule does place a candidate and stops after the first
        // one where it doesn't. If all 39 cells had a candidate, nothing would be checked here.
        if (Structures::surfaceCandidateOfCell(gen, SK::BunPalace, other.cell.x, other.cell.y, x, z))
            continue;
        // Cells are 96 blocks wide, so cell 3 has its middle at 3 * 96 + 48 = 336. A reach of 56
        // covers 280 to 392, which takes in the whole cell from 288 to 383.
        EXPECT_EQ(SurfaceBuildingArea(gen, other, {other.cell.x * 96 + 48, other.cell.y * 96 + 48}, 56).written(), 0);
        break;
    }
    // The cell was accepted for BunPalace, and that mustn't count for a record that claims to be a
    // dealership.
    SurfaceStructureSite dealer = s;
    dealer.kind = SK::EVCODealership;
    EXPECT_EQ(SurfaceBuildingArea(gen, dealer, {a.x, a.z}).written(), 0);
}

TEST_F(SurfaceBuildingFixture, QueriesAnswerOnlyTheOverworldAndNeverBeyondTheirReach)
{
    // Non-zero start values let the check after the loop show that a failed query leaves its
    // output untouched.
    glm::ivec3 out{1, 2, 3};
    for (GenMode mode : {GenMode::Inferno, GenMode::Jade, GenMode::Poop}) {
        WorldGen other(98765u, mode);
        EXPECT_FALSE(Structures::nearestBunPalace(other, 0, 0, out));
        EXPECT_FALSE(Structures::nearestSteelMill(other, 0, 0, out));
        EXPECT_FALSE(Structures::nearestPellvarYacht(other, 0, 0, out));
    }
    EXPECT_EQ(out, glm::ivec3(1, 2, 3));
    glm::ivec3 a{0};
    site(SK::BunPalace, a);
    // From far away the same restaurant is out of reach; from next to it, it is the answer.
    glm::ivec3 near{0};
    ASSERT_TRUE(Structures::nearestBunPalace(gen, a.x + 3, a.z - 2, near));
    EXPECT_EQ(near, a);
    glm::ivec3 far{0};
    // The restaurant at a is 1600 blocks away, past the limit of 1536, so only another one can
    // answer, and it must lie within the limit. No answer is accepted too. Comparing squares, up
    // to 1536 * 1536 = 2359296, avoids a square root.
    if (Structures::nearestBunPalace(gen, a.x + 1600, a.z, far)) {
        const int64_t dx = far.x - (a.x + 1600);
        const int64_t dz = far.z - a.z;
        EXPECT_LE(dx * dx + dz * dz, int64_t{1536} * 1536);
    }
}
