#include "block/BlockRegistry.h"
#include "world/Chunk.h"
#include "world/gen/RiverGraph.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LandmarkRules.h"
#include "world/structures/ScatlingLandmarks.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// What the stamping leaves in a window of bare chunks: how many cells it set,
// their bounding box and a digest of every cell with its block and state.
struct StampedCells {
    int cells = 0;
    glm::ivec3 lo{INT_MAX};
    glm::ivec3 hi{INT_MIN};
    uint64_t digest = 0xCBF29CE484222325ull;
    std::vector<glm::ivec3> chests;

    void add(int x, int y, int z, uint32_t block, uint32_t state)
    {
        ++cells;
        lo = glm::min(lo, glm::ivec3(x, y, z));
        hi = glm::max(hi, glm::ivec3(x, y, z));
        for (const uint32_t v : {static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(z),
                                 block, state}) {
            digest ^= v;
            digest *= 0x100000001B3ull;
        }
    }
};

// The cells stamped into the chunks within `radius` chunks of the column. The
// chunks start full of sponge, a block no structure uses, so the air a
// building carves out shows as well as the blocks it lays.
StampedCells stampedAround(const WorldGen& gen, int x, int z, int radius)
{
    StampedCells f;
    for (int cz = (z >> 4) - radius; cz <= (z >> 4) + radius; ++cz)
        for (int cx = (x >> 4) - radius; cx <= (x >> 4) + radius; ++cx) {
            Chunk chunk({cx, cz});
            for (int y = 1; y < 256; ++y)
                for (int lz = 0; lz < 16; ++lz)
                    for (int lx = 0; lx < 16; ++lx)
                        chunk.setBlock(lx, y, lz, BlockId::Sponge);
            Structures::stamp(gen, chunk);
            for (int y = 1; y < 256; ++y)
                for (int lz = 0; lz < 16; ++lz)
                    for (int lx = 0; lx < 16; ++lx) {
                        const BlockId b = chunk.getBlock(lx, y, lz);
                        const uint8_t s = chunk.getBlockState(lx, y, lz);
                        if (b != BlockId::Sponge || s != 0)
                            f.add(cx * 16 + lx, y, cz * 16 + lz, static_cast<uint32_t>(b), s);
                        if (b == BlockId::Chest)
                            f.chests.push_back({cx * 16 + lx, y, cz * 16 + lz});
                    }
        }
    return f;
}

std::string layoutRow(const std::string& label, const glm::ivec3& at, const StampedCells& f)
{
    char text[256];
    std::snprintf(text, sizeof text, "%s at %d %d %d: %d cells, box %d %d %d .. %d %d %d, digest %016llx",
                  label.c_str(), at.x, at.y, at.z, f.cells, f.lo.x, f.lo.y, f.lo.z, f.hi.x, f.hi.y, f.hi.z,
                  static_cast<unsigned long long>(f.digest));
    return text;
}

// The loot kind each stamped chest answers, and the cell above it (no chest).
std::string chestRow(const WorldGen& gen, const StampedCells& f)
{
    std::ostringstream out;
    out << "  chests:";
    for (const glm::ivec3& c : f.chests)
        out << " " << c.x << "," << c.y << "," << c.z << "=" << int(Structures::lootKindAt(gen, c)) << "/"
            << int(Structures::lootKindAt(gen, c + glm::ivec3(0, 1, 0)));
    return out.str();
}

using NearestQuery = bool (*)(const WorldGen&, int, int, glm::ivec3&);

struct StampedLandmark {
    const char* name;
    GenMode mode;
    NearestQuery nearest;
    int radius; // chunks round the anchor that hold the whole building
};

const StampedLandmark kLandmarks[] = {
    {"dungeon", GenMode::Overworld, Structures::nearestDungeon, 1},
    {"sunken village", GenMode::Overworld, Structures::nearestBoymoderVillage, 3},
    {"bun palace", GenMode::Overworld, Structures::nearestBunPalace, 3},
    {"fry depot", GenMode::Overworld, Structures::nearestFryDepot, 3},
    {"maple mug", GenMode::Overworld, Structures::nearestMapleMug, 3},
    {"farmers market", GenMode::Overworld, Structures::nearestFarmersMarket, 3},
    {"truck stop", GenMode::Overworld, Structures::nearestBordentownTruckStop, 3},
    {"ice castle", GenMode::Overworld, Structures::nearestIceCastle, 4},
    {"data center", GenMode::Overworld, Structures::nearestDataCenter, 3},
    {"yacht", GenMode::Overworld, Structures::nearestPellvarYacht, 3},
    {"biscuit barn", GenMode::Overworld, Structures::nearestBiscuitBarn, 3},
    {"steel mill", GenMode::Overworld, Structures::nearestSteelMill, 3},
    {"dealership", GenMode::Overworld, Structures::nearestEVCODealership, 4},
    {"weed dungeon", GenMode::Weed, Structures::nearestDungeon, 1},
    {"jade castle", GenMode::Inferno, Structures::nearestJadeCastle, 4},
    {"zodazed fortress", GenMode::Inferno, Structures::nearestZodazedFortress, 4},
    {"jade city", GenMode::Jade, Structures::nearestJadeCity, 4},
    {"jade firehouse", GenMode::Jade, Structures::nearestFirehouse, 1},
    {"revav firehouse", GenMode::RevavAri, Structures::nearestFirehouse, 1},
    {"corn palace", GenMode::Poop, Structures::nearestCornPalace, 4},
    {"stronghold", GenMode::Poop, Structures::nearestStronghold, 6},
    {"scatling settlement", GenMode::Poop, Structures::nearestScatlingSettlement, 5},
    {"septic vault", GenMode::Poop, Structures::nearestSepticVault, 3},
    {"pump station", GenMode::Poop, Structures::nearestPumpStation, 3},
    {"garbage compactor", GenMode::Poop, Structures::nearestGarbageCompactor, 3},
    {"dungworm burrow", GenMode::Poop, Structures::nearestDungwormBurrow, 3},
};

} // namespace

// Every landmark family, found from a column on each side of the origin and
// stamped into bare chunks: any moved block, changed block or lost building
// shows as the row of its landmark.
TEST(BuiltLayoutRecords, EveryLandmarkStampsItsKeptLayout)
{
    BlockRegistry::init();
    const glm::ivec2 starts[] = {{0, 0}, {-1500, -1100}};
    std::ostringstream out;
    for (const StampedLandmark& l : kLandmarks) {
        const WorldGen gen(1337u, l.mode);
        for (const glm::ivec2 s : starts) {
            glm::ivec3 at{0};
            if (!l.nearest(gen, s.x, s.y, at)) {
                out << l.name << " from " << s.x << " " << s.y << ": none\n";
                continue;
            }
            const StampedCells f = stampedAround(gen, at.x, at.z, l.radius);
            out << layoutRow(l.name, at, f) << "\n" << chestRow(gen, f) << "\n";
        }
    }
    testsupport::expectMatchesRecord("built_landmarks", out.str());
}

// The single buildings of a world and the small ruins scattered on a fine grid,
// each in a fixed window: the Weed stadium, the Poop world's stadium,
// purifier and clog, the dock and the towers, ruins and pipes round the
// origin, the first river bridges and the Revav Ari huts.
TEST(BuiltLayoutRecords, SingleSitesAndScatteredRuinsStampTheirKeptLayout)
{
    BlockRegistry::init();
    std::ostringstream out;
    auto window = [&](const char* name, const WorldGen& gen, const glm::ivec3& at, int radius) {
        const StampedCells f = stampedAround(gen, at.x, at.z, radius);
        out << layoutRow(name, at, f) << "\n" << chestRow(gen, f) << "\n";
    };
    const WorldGen weed(1337u, GenMode::Weed);
    glm::ivec3 at{0};
    ASSERT_TRUE(Structures::bisonStadiumLocation(weed, at));
    window("bison stadium", weed, at, 4);

    const WorldGen poop(1337u, GenMode::Poop);
    ASSERT_TRUE(Structures::worldCupStadiumLocation(poop, at));
    window("world cup stadium", poop, at, 4);
    ASSERT_TRUE(Structures::grandPurifierLocation(poop, at));
    window("grand purifier", poop, at, 3);
    ASSERT_TRUE(Structures::greatClogLocation(poop, at));
    window("great clog", poop, at, 3);
    window("poop origin", poop, {0, 0, 0}, 8);
    window("poop far side", poop, {-1900, 0, -1500}, 6);

    const WorldGen overworld(1337u, GenMode::Overworld);
    for (const glm::ivec2 s : {glm::ivec2{0, 0}, glm::ivec2{-3000, -2500}}) {
        RiverCrossing crossing;
        ASSERT_TRUE(Structures::nearestRiverBridge(overworld, s.x, s.y, crossing));
        window("river bridge", overworld,
               {static_cast<int>(crossing.x), crossing.waterY, static_cast<int>(crossing.z)}, 8);
    }

    // Huts stand in one 768-block cell in six, and only on Revav Ari ground.
    const WorldGen revav(1337u, GenMode::RevavAri);
    int huts = 0;
    for (int cz = -3; cz <= 2 && huts < 3; ++cz)
        for (int cx = -3; cx <= 2 && huts < 3; ++cx) {
            const uint32_t f = Structures::cellHash(revav.seed(), cx, cz, 0x21C4A055u);
            if (f % 6u != 0u)
                continue;
            const glm::ivec3 hut{cx * 768 + 48 + static_cast<int>(f % 672u), 0,
                                 cz * 768 + 48 + static_cast<int>((f >> 10) % 672u)};
            window("revav hut cell", revav, hut, 1);
            ++huts;
        }
    EXPECT_GT(huts, 0);
    testsupport::expectMatchesRecord("built_single_sites", out.str());
}
