/*
 * Checks world generation and loot by building chunks from fixed seeds and looking for the blocks,
 * chests and sites that the structure queries promise. The helpers at the top generate chunks,
 * visit the 3 x 3 neighbourhood of a location and scan cells, while the check functions ask
 * Structures for a location and compare it with the blocks there. Loot is tested apart from the
 * terrain, by rolling a chest kind with a fixed seed. The first suite runs these functions in
 * turn, with one result handed from the site check to the truck stop check. The second suite
 * covers villages, dungeons and fast food using stamped chunks alone.
 */
#include "selftest/LootKindCheck.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "world/Chunk.h"
#include "world/ContainerStore.h"
#include "world/GraveStore.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootTable.h"
#include "world/structures/Structures.h"
#include "world/structures/SurfaceSites.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

namespace tevak2 {

namespace {

// Several checks below hold for these particular seeds, such as exact loot counts or a site being
// found near the origin. Changing a seed can break them without any fault in the generator.
constexpr uint32_t kStructSuiteSeed = 98765u;
constexpr uint32_t kStructRollSeed = 4242u;

// Adds up the item over all slots, so stacks of 2 and 3 give 5. An item that is absent gives 0.
int structTotal(const LootTable::Chest& roll, ItemId id)
{
    int n = 0;
    for (const ItemStack& s : roll)
        if (!s.empty() && s.id == id)
            n += s.count;
    return n;
}

// The generator already places structures, so stampAgain runs the stamp a second time over
// finished ones. Checks that pass true therefore also demand that the result survives a repeat.
std::unique_ptr<Chunk> structGenerated(const WorldGen& gen, int cx, int cz, bool stampAgain)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    if (stampAgain)
        Structures::stamp(gen, *c);
    return c;
}

// Visits the 3 x 3 chunks around a column (z outer) until fn answers true.
template <class Fn>
void structAroundChunks(const WorldGen& gen, const glm::ivec3& at, bool stampAgain, Fn&& fn)
{
    // Shifting by 4 rounds down for negative positions too: x = -3 lies in chunk -1, not 0. The
    // neighbours matter because a structure may cross chunk borders.
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            // The chunk lives only for one call of fn, so fn must not keep a reference to it. Each
            // visit generates a whole chunk, which makes stopping early worthwhile.
            auto c = structGenerated(gen, (at.x >> 4) + dx, (at.z >> 4) + dz, stampAgain);
            if (fn(*c))
                return;
        }
}

// Scans every cell of heights lo..hi; fn answers true to stop.
template <class Fn>
bool structScan(const Chunk& c, int lo, int hi, Fn&& fn)
{
    // The range is clamped to 0..255, so callers may pass bounds beyond the world height. The
    // lowest layer comes first, and an empty range visits nothing.
    for (int y = std::max(lo, 0); y <= std::min(hi, 255); ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                if (fn(c.getBlock(x, y, z), x, y, z))
                    return true;
    // False only says that fn never asked to stop. Callers that collect flags and scan everything
    // ignore it.
    return false;
}

using StructSiteKey = std::tuple<int, int, int>;

// Identifies a site by kind and cell and gives it an order for sorting. Centre and radius are not
// part of the key, so comparing keys does not compare those.
StructSiteKey siteKey(const SurfaceStructureSite& s)
{
    return {static_cast<int>(s.kind), s.cell.x, s.cell.y};
}

// The log check counts only the kinds listed here, so a new wood must be added to be covered.
bool isLogBlock(BlockId b)
{
    return b == BlockId::WoodOak || b == BlockId::WoodBirch || b == BlockId::WoodSpruce || b == BlockId::JungleWood ||
           b == BlockId::PalmWood || b == BlockId::RubberWood;
}

// Carries the first truck stop found by the spacing check over to the contents check. The seed is
// kept because the site may come from any of three worlds, and the y of the centre holds the world
// z.
struct TruckStopMemory {
    bool found = false;
    uint32_t seed = 0;
    glm::ivec2 center{0};
};

void structGenerationIsDeterministic(const WorldGen& gen)
{
    // Both chunks come from the same generator, so state left behind by the first run would show
    // as a difference in the second. Only block ids are compared, not block states.
    auto a = structGenerated(gen, 1, 2, false);
    auto b = structGenerated(gen, 1, 2, false);
    bool identical = true;
    for (int y = 0; y < 256 && identical; ++y)
        for (int z = 0; z < 16 && identical; ++z)
            for (int x = 0; x < 16 && identical; ++x)
                identical = a->getBlock(x, y, z) == b->getBlock(x, y, z);
    CHECK(identical);
}

// Tests two rules for each of three seeds: a small window must return the same sites as a large
// one cut down to it, and no two sites may overlap. It also records the first truck stop it meets.
void structSiteSpacing(TruckStopMemory& truck)
{
    for (uint32_t seed : {1337u, 98765u, 20260709u}) {
        WorldGen spaced(seed);
        const std::vector<SurfaceStructureSite> sites = Structures::surfaceSitesNear(spaced, -768, 768, -768, 768);
        std::vector<SurfaceStructureSite> cachedSorted = Structures::surfaceSitesNear(spaced, -32, 32, -32, 32);
        std::vector<SurfaceStructureSite> expected;
        for (const SurfaceStructureSite& site : sites) {
            // A site belongs to the small window when its square, widened by 2, touches it. With
            // radius 10 the reach is 12, so a centre at x = -44 still counts and one at -45 does
            // not.
            const int r = site.radius + 2;
            if (site.center.x + r >= -32 && site.center.x - r <= 32 && site.center.y + r >= -32 &&
                site.center.y - r <= 32)
                expected.push_back(site);
            // Only the first truck stop over all seeds is kept, and the biome is checked for that
            // one alone.
            if (site.kind == SurfaceStructureKind::BordentownTruckStop && !truck.found) {
                CHECK(spaced.biomeAt(site.center.x, site.center.y) == Biome::Beach);
                truck = {true, seed, site.center};
            }
        }
        // The two queries need not return their sites in the same order, so both lists are sorted
        // by key before being compared.
        auto byKey = [](const SurfaceStructureSite& l, const SurfaceStructureSite& r) {
            return siteKey(l) < siteKey(r);
        };
        std::sort(expected.begin(), expected.end(), byKey);
        std::sort(cachedSorted.begin(), cachedSorted.end(), byKey);
        CHECK(expected.size() == cachedSorted.size());
        // The shorter length bounds the loop, so a size mismatch reported above cannot lead to
        // reading past the end.
        for (size_t i = 0; i < std::min(expected.size(), cachedSorted.size()); ++i)
            CHECK(siteKey(expected[i]) == siteKey(cachedSorted[i]));
        for (size_t i = 0; i < sites.size(); ++i)
            for (size_t j = i + 1; j < sites.size(); ++j) {
                // Being apart on one axis is enough. Radii 10 and 6 reach 12 and 8, so the centres
                // must differ by more than 20 in x or in z.
                const int ar = sites[i].radius + 2;
                const int br = sites[j].radius + 2;
                CHECK(std::abs(sites[i].center.x - sites[j].center.x) > ar + br ||
                      std::abs(sites[i].center.y - sites[j].center.y) > ar + br);
            }
    }
}

void structTruckStopContents(const TruckStopMemory& truck)
{
    const bool foundTruckStop = truck.found;
    CHECK(foundTruckStop);
    // Without a recorded site the seed and centre are only the zero defaults, and looking there
    // would prove nothing.
    if (!foundTruckStop)
        return;
    WorldGen truckGen(truck.seed);
    bool sawSign = false;
    bool sawBrokenMachine = false;
    structAroundChunks(truckGen, {truck.center.x, 0, truck.center.y}, false, [&](const Chunk& c) {
        structScan(c, 1, 255, [&](BlockId b, int, int, int) {
            sawSign = sawSign || b == BlockId::BordentownTruckStopSign;
            sawBrokenMachine = sawBrokenMachine || b == BlockId::BrokenIceCreamMachine;
            // The scan goes on after a hit because both blocks are needed and may lie in different
            // chunks.
            return false;
        });
        return false;
    });
    CHECK(sawSign);
    CHECK(sawBrokenMachine);
}

// Counts the logs in a chunk and checks for each that no liquid lies directly beneath it. The
// count lets the caller tell a real pass from a chunk without trees.
int structCountLogs(const Chunk& c)
{
    int woodBlocks = 0;
    // Starts at height 1 because the cell below each log is read.
    structScan(c, 1, 255, [&](BlockId b, int x, int y, int z) {
        if (!isLogBlock(b))
            return false;
        ++woodBlocks;
        const BlockId below = c.getBlock(x, y - 1, z);
        CHECK(below != BlockId::Water && below != BlockId::SulfuricWater && below != BlockId::Sludge);
        return false;
    });
    return woodBlocks;
}

void structLogsNeverOnWater(const WorldGen& gen)
{
    int woodBlocks = 0;
    for (glm::ivec2 p : {glm::ivec2{-5, -3}, glm::ivec2{-2, 4}, glm::ivec2{3, -1}, glm::ivec2{6, 5}})
        woodBlocks += structCountLogs(*structGenerated(gen, p.x, p.y, false));
    // Runs only when the four sample chunks held no log at all. It stops at the first chunk that
    // has one, so the water check cannot pass merely for lack of trees.
    for (int cz = -20; cz <= 20 && woodBlocks == 0; ++cz)
        for (int cx = -20; cx <= 20 && woodBlocks == 0; ++cx) {
            // The biome is read at the middle column of the chunk, 8 blocks in from its corner,
            // and chunks of other biomes are skipped without generating them.
            const Biome b = gen.biomeAt(cx * 16 + 8, cz * 16 + 8);
            if (b != Biome::Plains && b != Biome::Forest && b != Biome::Snowy && b != Biome::Jungle &&
                b != Biome::TevakCreek)
                continue;
            woodBlocks = structCountLogs(*structGenerated(gen, cx, cz, false));
        }
    CHECK(woodBlocks > 0);
}

void structDungeonChests(const WorldGen& gen)
{
    glm::ivec3 sample{0};
    int dungeonChests = 0;
    // Each step covers 28 columns with no gap, so x and z run from -84 to 111. Only the loot query
    // is asked, and no chunk is generated.
    for (int bx = -3; bx <= 3 && dungeonChests == 0; ++bx)
        for (int bz = -3; bz <= 3 && dungeonChests == 0; ++bz)
            for (int x = 28 * bx; x <= 28 * bx + 27 && dungeonChests == 0; ++x)
                for (int z = 28 * bz; z <= 28 * bz + 27; ++z)
                    for (int y = 6; y <= 59; ++y)
                        if (Structures::lootKindAt(gen, {x, y, z}) == LootKind::DungeonChest) {
                            sample = {x, y, z};
                            ++dungeonChests;
                            // Leaves the height loop only. The z loop runs on to its end, so a
                            // later hit at the same x replaces the sample and raises the count
                            // above 1.
                            break;
                        }
    CHECK(dungeonChests > 0);
    if (dungeonChests > 0) {
        CHECK(Structures::lootKindAt(gen, sample) == LootKind::DungeonChest);
        // The kind depends on height as well: 40 blocks above the chest, the same column must hold
        // no loot.
        CHECK(Structures::lootKindAt(gen, sample + glm::ivec3(0, 40, 0)) == LootKind::None);
    }
}

// The same kind and seed must give the same item and count in every slot.
void structRollsAreDeterministic()
{
    const LootTable::Chest first = LootTable::roll(LootKind::DungeonChest, kStructRollSeed);
    const LootTable::Chest second = LootTable::roll(LootKind::DungeonChest, kStructRollSeed);
    bool same = true;
    int filled = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        same = same && first[i].id == second[i].id && first[i].count == second[i].count;
        filled += first[i].empty() ? 0 : 1;
    }
    CHECK(same);
    // Two empty rolls would also be equal, so at least one slot has to be filled.
    CHECK(filled > 0);
    int noneFilled = 0;
    for (const ItemStack& s : LootTable::roll(LootKind::None, kStructRollSeed))
        noneFilled += s.empty() ? 0 : 1;
    CHECK(noneFilled == 0);
}

void structFirehouseLoot()
{
    const LootTable::Chest fire = LootTable::roll(LootKind::FirehouseChest, kStructRollSeed);
    const int brisketCount = structTotal(fire, items::SmokedBrisket);
    // Counts filled slots that hold neither brisket nor ChickenStar. The star may appear beside
    // the brisket without failing the check.
    int fireOther = 0;
    for (const ItemStack& s : fire)
        fireOther += !s.empty() && s.id != items::SmokedBrisket && s.id != items::ChickenStar ? 1 : 0;
    CHECK(brisketCount>=2 && brisketCount<=4);
    CHECK(fireOther==0);
}

void structRevavAriFirehouse()
{
    WorldGen bobStructures(1337u, GenMode::RevavAri);
    glm::ivec3 fireLoc{0};
    CHECK(Structures::nearestFirehouse(bobStructures,0,0,fireLoc));
    // Ends here when there is no firehouse, since the offsets below would then start from the zero
    // location.
    if (!Structures::nearestFirehouse(bobStructures, 0, 0, fireLoc))
        return;
    // The chest stands at a fixed offset from the reported location, so moving it in the structure
    // means changing this offset too.
    const glm::ivec3 fireChest = fireLoc + glm::ivec3(5, 0, 2);
    CHECK(Structures::lootKindAt(bobStructures,fireChest)==LootKind::FirehouseChest);
    bool sign = false;
    bool chest = false;
    structAroundChunks(bobStructures, fireLoc, false, [&](const Chunk& c) {
        // Only the twelve layers from the reported floor upwards are scanned, which leaves out a
        // Chest block lying below the building.
        structScan(c, fireLoc.y, fireLoc.y + 11, [&](BlockId b, int, int, int) {
            sign = sign || b == BlockId::FirehouseSign;
            chest = chest || b == BlockId::Chest;
            return false;
        });
        return false;
    });
    CHECK(sign);
    CHECK(chest);
}

void structRestaurantAndMillLoot()
{
    const int bkCount = structTotal(LootTable::roll(LootKind::BunPalaceChest, kStructRollSeed), items::BunPalace);
    CHECK(bkCount > 0);
    const int mcCount = structTotal(LootTable::roll(LootKind::FryDepotChest, kStructRollSeed), items::FryDepot);
    CHECK(mcCount > 0);
    const int timStackCount =
        structTotal(LootTable::roll(LootKind::MapleMugChest, kStructRollSeed), items::ThanksgivingStack);
    CHECK(timStackCount > 0);
    bool villageActivatorPossible = false;
    // The activator need not be in a given roll, so up to 79 seeds are tried, from 991 to 78289,
    // until one chest contains it.
    for (uint32_t k = 1; k <= 79 && !villageActivatorPossible; ++k)
        for (const ItemStack& s : LootTable::roll(LootKind::VillageChest, 991u * k))
            villageActivatorPossible = villageActivatorPossible || s.id == items::HomeroomRaidActivator;
    CHECK(villageActivatorPossible);
    const LootTable::Chest rmill = LootTable::roll(LootKind::SteelMillChest, kStructRollSeed);
    const int steelCount = structTotal(rmill, items::SteelIngot);
    // Coal and iron are added together, so either one satisfies the check. The finished steel must
    // be absent from the same chest.
    const int steelInputs = structTotal(rmill, items::Coal) + structTotal(rmill, items::IronIngot);
    CHECK(steelCount == 0);
    CHECK(steelInputs > 0);
    CHECK([&] { int n = 0; for (auto& s : rmill) if (s.id == (ItemId)items::FireAnt) n += s.count; return n >= 1; }());
    // The amounts are summed over all slots, so four bricks may be spread over several stacks.
    CHECK([&] { int n = 0; for (auto& s : rmill) if (s.id == itemOfBlock(BlockId::InfernoBrick)) n += s.count; return n >= 4; }());
}

void structFastFood(const WorldGen& gen)
{
    glm::ivec3 bkLoc{0};
    glm::ivec3 mcLoc{0};
    glm::ivec3 timLoc{0};
    CHECK(Structures::nearestBunPalace(gen, 0, 0, bkLoc));
    CHECK(Structures::nearestFryDepot(gen, 0, 0, mcLoc));
    bool mcBrokenMachine = false;
    structAroundChunks(gen, mcLoc, false, [&](const Chunk& c) {
        // Plain assignment is enough here: the visit ends with the first chunk that has the
        // machine, so no later chunk can set the flag back to false.
        mcBrokenMachine = structScan(c, 1, 255, [](BlockId b, int, int, int) {
            return b == BlockId::BrokenIceCreamMachine;
        });
        return mcBrokenMachine;
    });
    CHECK(mcBrokenMachine);
    CHECK(ItemRegistry::get(items::IceCream).foodPoints == 5);
    CHECK(Structures::nearestMapleMug(gen, 0, 0, timLoc));
    CHECK(Structures::lootKindAt(gen, {timLoc.x + 4, timLoc.y, timLoc.z + 2}) == LootKind::MapleMugChest);
}

// Strongholds must be missing in the default mode and present in GenMode::Poop. The layout is then
// read cell by cell at fixed offsets from the reported location, so a change to the plan has to be
// repeated here.
void structStrongholds(const WorldGen& gen)
{
    WorldGen scatGen(1337u, GenMode::Poop);
    auto strongBlockAt = [&](const glm::ivec3& p) {
        if (p.y < 0 || p.y > 255)
            return BlockId::Air;
        // Each question generates the whole chunk anew, which is slow but independent of earlier
        // questions. The mask suits negative positions: x = -3 lies in chunk -1 at column 13, and
        // -16 + 13 = -3.
        Chunk c(ChunkPos{p.x >> 4, p.z >> 4});
        scatGen.generateChunk(c);
        return c.getBlock(p.x & 15, p.y, p.z & 15);
    };
    glm::ivec3 strongLoc{0};
    glm::ivec3 strongNeg{0};
    CHECK(!Structures::nearestStronghold(gen, 0, 0, strongLoc));
    CHECK(Structures::nearestStronghold(scatGen, 0, 0, strongLoc));
    // Searching from far negative coordinates must also succeed. The location itself is not
    // examined.
    CHECK(Structures::nearestStronghold(scatGen, -4096, -4096, strongNeg));
    CHECK(Structures::lootKindAt(scatGen, {strongLoc.x - 12, strongLoc.y, strongLoc.z}) == LootKind::StrongholdChest);
    const LootTable::Chest strong = LootTable::roll(LootKind::StrongholdChest, kStructRollSeed);
    const int strongEyes = structTotal(strong, items::EyeOfTheSecond);
    const int strongPearls = structTotal(strong, items::SecondPearl);
    CHECK(strongEyes > 0);
    CHECK(strongPearls > 0);
    int strongFrames = 0;
    int strongCenterAir = 0;
    for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx) {
            const BlockId b = strongBlockAt({strongLoc.x + dx, strongLoc.y, strongLoc.z + dz});
            // The ring is the edge of a 5 x 5 square without its corners: two sides of 3 along x
            // and two along z make 12 frames. The inner 3 x 3 gives the 9 air cells.
            const bool ring = (std::abs(dx) == 2 && std::abs(dz) <= 1) || (std::abs(dz) == 2 && std::abs(dx) <= 1);
            if (ring && b == BlockId::SecondPortalFrame)
                ++strongFrames;
            if (std::abs(dx) <= 1 && std::abs(dz) <= 1 && b == BlockId::Air)
                ++strongCenterAir;
        }
    CHECK(strongFrames == 12);
    CHECK(strongCenterAir == 9);
    // The same offset was asked for its loot kind above, so the chest block and the loot rule must
    // agree on the position.
    CHECK(strongBlockAt({strongLoc.x - 12, strongLoc.y, strongLoc.z}) == BlockId::Chest);
    CHECK(strongBlockAt({strongLoc.x, strongLoc.y + 5, strongLoc.z}) == BlockId::Lumenite);
    CHECK(strongBlockAt({strongLoc.x - 48, strongLoc.y, strongLoc.z + 2}) == BlockId::Bookshelf);
    CHECK(strongBlockAt({strongLoc.x - 102,strongLoc.y, strongLoc.z}) == BlockId::Water);
    CHECK(strongBlockAt({strongLoc.x - 26, strongLoc.y, strongLoc.z + 44}) == BlockId::BlockDiamond);
}

void structSteelMill(const WorldGen& gen)
{
    // The search for a mill starts from a patch known to have the right biome, and the first
    // suitable patch centre within 30 cells is taken.
    int millSearchX = 0;
    int millSearchZ = 0;
    bool foundRudovovForMill = false;
    for (int cx = -30; cx <= 30 && !foundRudovovForMill; ++cx)
        for (int cz = -30; cz <= 30 && !foundRudovovForMill; ++cz) {
            int px = 0;
            int pz = 0;
            // The patch centre alone is not enough, because the biome at that point may still be a
            // different one.
            if (gen.rudovovPatchCenter(cx, cz, px, pz) && gen.biomeAt(px, pz) == Biome::RudovovTrashHeap) {
                millSearchX = px;
                millSearchZ = pz;
                foundRudovovForMill = true;
            }
        }
    CHECK(foundRudovovForMill);
    glm::ivec3 millLoc{0};
    CHECK(Structures::nearestSteelMill(gen, millSearchX, millSearchZ, millLoc));
    CHECK(gen.biomeAt(millLoc.x, millLoc.z) == Biome::RudovovTrashHeap);
    bool sawMillChest = false;
    // The chest is looked for in a box of 17 x 6 x 17 around the mill, so it may move inside that
    // box without a change here.
    for (int y = millLoc.y; y <= millLoc.y + 5 && !sawMillChest; ++y)
        for (int x = millLoc.x - 8; x <= millLoc.x + 8 && !sawMillChest; ++x)
            for (int z = millLoc.z - 8; z <= millLoc.z + 8 && !sawMillChest; ++z)
                sawMillChest = Structures::lootKindAt(gen, {x, y, z}) == LootKind::SteelMillChest;
    CHECK(sawMillChest);
    bool sawBrokenForge = false;
    // With the second stamp the broken forge must still be there, and the visit ends at the first
    // one found.
    structAroundChunks(gen, millLoc, true, [&](const Chunk& c) {
        sawBrokenForge = structScan(c, 0, 255, [](BlockId b, int, int, int) { return b == BlockId::BrokenInfernoForge; });
        return sawBrokenForge;
    });
    CHECK(sawBrokenForge);
    CHECK(BlockRegistry::get(BlockId::BrokenInfernoForge).bestTool == ToolType::Pickaxe);
    CHECK(BlockRegistry::get(BlockId::BrokenInfernoForge).minTier <= tier::Wood);
}

void structIceCastle(const WorldGen& gen)
{
    glm::ivec3 iceLoc{0};
    CHECK(Structures::nearestIceCastle(gen, 0, 0, iceLoc));
    if (!Structures::nearestIceCastle(gen, 0, 0, iceLoc))
        return;
    // One chunk is enough because both cells checked lie in the very column of the reported
    // location.
    const auto generated = structGenerated(gen, iceLoc.x >> 4, iceLoc.z >> 4, false);
    const Chunk& iceChunk = *generated;
    // The mask gives the column inside the chunk for negative positions too, so -1 becomes 15.
    auto localX = [](int v) { return v & 15; };
    auto localZ = [](int v) { return v & 15; };
    CHECK(iceChunk.getBlock(localX(iceLoc.x), iceLoc.y + 4, localZ(iceLoc.z)) == BlockId::Lumenite);
    CHECK(iceChunk.getBlock(localX(iceLoc.x), iceLoc.y + 5, localZ(iceLoc.z)) == BlockId::BlockIron);
}

void structFarmersMarket(const WorldGen& gen)
{
    glm::ivec3 farmLoc{0};
    CHECK(Structures::nearestFarmersMarket(gen, 0, 0, farmLoc));
    CHECK(Structures::lootKindAt(gen, {farmLoc.x + 3, farmLoc.y, farmLoc.z}) == LootKind::FarmersMarketChest);
    const int seedCount =
        structTotal(LootTable::roll(LootKind::FarmersMarketChest, kStructRollSeed), items::SweetPotatoSeeds);
    CHECK(seedCount > 0);
    bool sawHay = false;
    bool sawManure = false;
    bool sawMatureCrop = false;
    structAroundChunks(gen, farmLoc, false, [&](const Chunk& c) {
        // The flags live outside the scan and add up over the chunks. The search stops as soon as
        // all three are set, even when they come from different chunks.
        return structScan(c, 0, 255, [&](BlockId b, int x, int y, int z) {
            sawHay = sawHay || b == BlockId::HayBale;
            sawManure = sawManure || b == BlockId::Manure;
            // Growth is kept in the block state, not in the block id: the crop counts as mature at
            // state 2.
            sawMatureCrop = sawMatureCrop || (b == BlockId::SweetPotatoCrop0 && c.getBlockState(x, y, z) == 2);
            return sawHay && sawManure && sawMatureCrop;
        });
    });
    CHECK(sawHay);
    CHECK(sawManure);
    CHECK(sawMatureCrop);
}

void structBiscuitBarn(const WorldGen& gen)
{
    glm::ivec3 hardLoc{0};
    CHECK(Structures::nearestBiscuitBarn(gen, 0, 0, hardLoc));
    // The loot position is relative to the reported location, 4 along x and 2 along z on the same
    // level.
    CHECK(Structures::lootKindAt(gen, {hardLoc.x + 4, hardLoc.y, hardLoc.z + 2}) == LootKind::BiscuitBarnChest);
    const int starCount = structTotal(LootTable::roll(LootKind::BiscuitBarnChest, kStructRollSeed), items::ChickenStar);
    CHECK(starCount > 0);
}

void structDataCenter(const WorldGen& gen)
{
    glm::ivec3 dataLoc{0};
    CHECK(Structures::nearestDataCenter(gen, 0, 0, dataLoc));
    CHECK(Structures::lootKindAt(gen, {dataLoc.x - 6, dataLoc.y, dataLoc.z + 4}) == LootKind::DataCenterChest);
    const LootTable::Chest data = LootTable::roll(LootKind::DataCenterChest, kStructRollSeed);
    int dataFilled = 0;
    // Counts slots rather than items and leaves out ChickenStar. Together with the Clampy total,
    // this means exactly one other filled slot, holding a single Clampy.
    for (const ItemStack& s : data)
        dataFilled += !s.empty() && s.id != items::ChickenStar ? 1 : 0;
    const int clampyCount = structTotal(data, items::Clampy);
    CHECK(dataFilled == 1);
    CHECK(clampyCount == 1);
    bool sawServer = false;
    bool sawDataForge = false;
    structAroundChunks(gen, dataLoc, true, [&](const Chunk& c) {
        structScan(c, 0, 255, [&](BlockId b, int, int, int) {
            sawServer = sawServer || b == BlockId::ServerBlock;
            sawDataForge = sawDataForge || b == BlockId::InfernoForge;
            // The forge must be absent from all nine chunks, so the scan may not stop early once a
            // server is seen.
            return false;
        });
        return false;
    });
    CHECK(sawServer);
    CHECK(!sawDataForge);
}

// Three patterns, 5 columns by 7 rows with the top row first, where # marks a cell that must be
// birch wood on the front.
constexpr const char* evcoB[7] = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
constexpr const char* evcoY[7] = {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."};
constexpr const char* evcoD[7] = {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."};

void structDealership(const WorldGen& gen)
{
    glm::ivec3 dealershipLoc{0};
    glm::ivec3 legacyBusLoc{0};
    CHECK(Structures::nearestEVCODealership(gen, 0, 0, dealershipLoc));
    CHECK(Structures::nearestBusStation(gen, 0, 0, legacyBusLoc));
    // Both queries must lead to the same building, so callers of either one get the same location.
    CHECK(dealershipLoc == legacyBusLoc);
    CHECK(Structures::lootKindAt(gen, {dealershipLoc.x - 7, dealershipLoc.y, dealershipLoc.z + 2}) == LootKind::BusStationChest);
    const LootTable::Chest bus = LootTable::roll(LootKind::BusStationChest, kStructRollSeed);
    const int dealershipMats = structTotal(bus, 63) + structTotal(bus, 64) + structTotal(bus, items::SteelIngot);
    CHECK(dealershipMats > 0);
    // The 17 columns are three letters of 5 with a gap of 1 between them: 5 + 1 + 5 + 1 + 5. Cells
    // never visited stay false and so count as empty.
    bool dealershipLogo[7][17] = {};
    bool sawDealershipGlass = false;
    bool sawDealershipSign = false;
    bool sawDealershipIron = false;
    bool sawDealershipPlanks = false;
    bool sawDealershipOak = false;
    bool sawDealershipAsphalt = false;
    const int lo = dealershipLoc.y;
    // Capping the base at 242 keeps the top layer within 255: a base of 70 gives 83, and 250 gives
    // 255.
    const int hi = std::min(dealershipLoc.y, 242) + 13;
    structAroundChunks(gen, dealershipLoc, true, [&](const Chunk& c) {
        // The scan reports positions inside the chunk, so the chunk corner is added back below to
        // get world coordinates.
        const int bx = c.pos().x * 16;
        const int bz = c.pos().z * 16;
        structScan(c, lo, hi, [&](BlockId b, int x, int y, int z) {
            sawDealershipGlass = sawDealershipGlass || b == BlockId::Glass;
            // The flags do not all follow their names: the sign flag records spruce wood, the iron
            // flag birch wood, and the asphalt flag also covers iron and steel blocks.
            sawDealershipSign = sawDealershipSign || b == BlockId::WoodSpruce;
            sawDealershipIron = sawDealershipIron || b == BlockId::WoodBirch;
            sawDealershipPlanks = sawDealershipPlanks || b == BlockId::Planks;
            sawDealershipOak = sawDealershipOak || b == BlockId::WoodOak;
            sawDealershipAsphalt = sawDealershipAsphalt || b == BlockId::Asphalt || b == BlockId::BlockIron ||
                                   b == BlockId::BlockOfSteel;
            // Row 0 is the layer 13 above the base. Columns run against x: dealershipLoc.x + 8 is
            // column 0 and dealershipLoc.x - 8 is column 16.
            const int row = dealershipLoc.y + 13 - y;
            const int col = dealershipLoc.x + 8 - (bx + x);
            // Only the plane one block before the location in z carries the letters. The bounds
            // are tested before the write because the scan covers far more than the 7 x 17 field.
            if (bz + z == dealershipLoc.z - 1 && row >= 0 && row < 7 && col >= 0 && col < 17)
                dealershipLogo[row][col] = b == BlockId::WoodBirch;
            return false;
        });
        return false;
    });
    CHECK(sawDealershipGlass);
    CHECK(sawDealershipSign);
    CHECK(sawDealershipIron);
    CHECK(sawDealershipPlanks);
    CHECK(sawDealershipOak);
    CHECK(!sawDealershipAsphalt);
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 17; ++col) {
            // Columns 5 and 11 are the gaps and stay false, so stray birch between the letters
            // fails too. Column 8 reads column 2 of the middle pattern.
            bool expected = false;
            if (col < 5)
                expected = evcoB[row][col] == '#';
            else if (col >= 6 && col < 11)
                expected = evcoY[row][col - 6] == '#';
            else if (col >= 12)
                expected = evcoD[row][col - 12] == '#';
            CHECK(dealershipLogo[row][col] == expected);
        }
}

// Looks for wool and for gold or diamond ore around the yacht after a second stamp. Either ore is
// enough, and the search ends once both flags are set.
void structYacht(const WorldGen& gen)
{
    glm::ivec3 yachtLoc{0};
    CHECK(Structures::nearestPellvarYacht(gen, 0, 0, yachtLoc));
    bool sawYachtSail = false;
    bool sawYachtGem = false;
    for (int dz = -1; dz <= 1 && !(sawYachtSail && sawYachtGem); ++dz)
        for (int dx = -1; dx <= 1 && !(sawYachtSail && sawYachtGem); ++dx) {
            auto c = structGenerated(gen, (yachtLoc.x >> 4) + dx, (yachtLoc.z >> 4) + dz, true);
            structScan(*c, 0, 255, [&](BlockId b, int, int, int) {
                sawYachtSail = sawYachtSail || b == BlockId::Wool;
                sawYachtGem = sawYachtGem || b == BlockId::GoldOre || b == BlockId::DiamondOre;
                return sawYachtSail && sawYachtGem;
            });
        }
    CHECK(sawYachtSail);
    CHECK(sawYachtGem);
}

void structContainerAndGraveStores()
{
    ContainerStore cs;
    GraveStore gs;
    CHECK(!cs.exists({5, 70, -9}));
    // Asking for a container creates it, which is why exists is tested before this first access.
    cs.at({5, 70, -9})[0] = ItemStack(items::Diamond, 3);
    CHECK(cs.exists({5, 70, -9}));
    CHECK(cs.at({5, 70, -9})[0].id == (ItemId)items::Diamond);
    // Even this mere look at a slot creates a second container, hence the size of 2 below.
    CHECK(cs.at({-100, 12, 250})[2].empty());
    CHECK(cs.size() == 2);
    gs.set({-2, 65, 9}, {ItemStack(items::CookedGubbyMeat, 2), ItemStack(items::Diamond, 1)});
    CHECK(gs.exists({-2, 65, 9}));
    // The result is tested before it is followed, because a grave may be missing.
    CHECK(gs.get({-2, 65, 9}) && gs.get({-2, 65, 9})->size() == 2);
    gs.erase({-2, 65, 9});
    CHECK(!gs.exists({-2, 65, 9}));
}

} // namespace

// Both registries are set up before the loot and item checks use them. The spacing check must run
// before the truck stop check, which reads the record it fills, while most of the others share the
// one generator.
void testStructures()
{
    std::puts("[selftest] structures + loot");
    BlockRegistry::init();
    ItemRegistry::init();
    WorldGen gen(kStructSuiteSeed);
    TruckStopMemory truck;
    structGenerationIsDeterministic(gen);
    structSiteSpacing(truck);
    structTruckStopContents(truck);
    structLogsNeverOnWater(gen);
    structDungeonChests(gen);
    structRollsAreDeterministic();
    structFirehouseLoot();
    structRevavAriFirehouse();
    structRestaurantAndMillLoot();
    structFastFood(gen);
    structStrongholds(gen);
    structSteelMill(gen);
    structIceCastle(gen);
    structFarmersMarket(gen);
    structBiscuitBarn(gen);
    structDataCenter(gen);
    structDealership(gen);
    structYacht(gen);
    structContainerAndGraveStores();
}

void testGoalTerrainStructures()
{
    std::puts("[selftest] villages + dungeons + fast food");
    WorldGen gen(kStructSuiteSeed);
    // An arbitrary value that the two failed searches must leave untouched. A query that wrote to
    // its output before failing would be noticed.
    glm::ivec3 village(17, 70, -29);
    CHECK(!Structures::nearestVillage(gen, 0, 0, village));
    CHECK(!Structures::villageNear(gen, 0, 0, 4096, village));
    CHECK(village == glm::ivec3(17, 70, -29));
    for (const SurfaceStructureSite& site : Structures::surfaceSitesNear(gen, -768, 768, -768, 768))
        CHECK(site.kind != SurfaceStructureKind::Village);
    // Stamps structures into a new chunk without generating terrain. What it finds therefore comes
    // from the structure pass alone, unlike the stronghold lookup above, which generates the full
    // chunk.
    auto blockAt = [&](const glm::ivec3& p) {
        if (p.y < 0 || p.y > 255)
            return BlockId::Air;
        Chunk c(ChunkPos{p.x >> 4, p.z >> 4});
        Structures::stamp(gen, c);
        return c.getBlock(p.x & 15, p.y, p.z & 15);
    };
    glm::ivec3 dungeon{0};
    CHECK(Structures::nearestDungeon(gen, 0, 0, dungeon));
    // The reported location of a dungeon is the cell of its spawner, and the chest is found
    // relative to it.
    CHECK(blockAt(dungeon) == BlockId::MobSpawner);
    CHECK(Structures::lootKindAt(gen, {dungeon.x - 3, dungeon.y, dungeon.z - 2}) == LootKind::DungeonChest);
    // Pairs a search function with the offsets of furnace and chest from the location it reports,
    // so one loop serves all three restaurants.
    struct FastFoodRow {
        bool (*query)(const WorldGen&, int, int, glm::ivec3&);
        glm::ivec3 furnace;
        glm::ivec3 chest;
    };
    // The offsets differ by building: the second has its chest on the negative x side, and the
    // third has its furnace at x - 4 instead of in the middle.
    const FastFoodRow rows[] = {
        {Structures::nearestBunPalace, {0, 0, 2}, {3, 0, 2}},
        {Structures::nearestFryDepot, {0, 0, 2}, {-3, 0, 2}},
        {Structures::nearestMapleMug, {-4, 0, 2}, {4, 0, 2}},
    };
    for (const FastFoodRow& row : rows) {
        glm::ivec3 at{0};
        CHECK(row.query(gen, 0, 0, at));
        CHECK(blockAt(at + row.furnace) == BlockId::Furnace);
        CHECK(blockAt(at + row.chest) == BlockId::Chest);
    }
}

} // namespace tevak2
