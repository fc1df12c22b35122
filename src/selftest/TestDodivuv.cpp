/*
 * Checks the Dodivuv story and what surrounds it: the routes to its endings, the items taken from
 * the player and given back, the terrain, the zones that trigger scenes, and the models of its
 * folk. The story lives in a small DodivuvState value that the Dodivuv functions read and advance,
 * with a revision number that rejects outdated steps. Several sections send that state through a
 * level file to show that it survives saving. The registries are initialised first, since items
 * and block solidity are looked up throughout.
 */
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Entity.h"
#include "game/sidemodes/DodivuvStory.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "render/MobRenderer.h"
#include "world/Chunk.h"
#include "world/gen/Dodivuv.h"
#include "world/gen/WorldGen.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Places a state directly at any stage without playing up to it, so it can hold combinations that
// a real run would not reach.
DodivuvState dodivuvFixtureState(uint8_t stage, uint8_t ruins, bool recovered, uint32_t revision, bool enabled = true)
{
    DodivuvState s;
    s.enabled = enabled;
    s.stage = static_cast<DodivuvStage>(stage);
    s.ruins = ruins;
    s.recovered = recovered;
    s.revision = revision;
    return s;
}

void dodivuvRoutes()
{
    // One playthrough: the choice to make, then the final stage, the ruins value and the number of
    // actors it must end with.
    struct RouteRow {
        int route;
        uint8_t stage;
        uint8_t ruins;
        size_t actors;
    };
    const RouteRow rows[] = {{1, 9, 0, 6}, {2, 13, 1, 3}, {3, 18, 14, 3}, {4, 31, 6, 6}};
    for (const RouteRow& row : rows) {
        DodivuvState s = dodivuvFixtureState(0, 0, false, 0);
        // The cap ends a story that runs in circles; the check for an ending after the loop then
        // fails.
        for (int pass = 0; pass < 40 && !Dodivuv::ending(s.stage); ++pass) {
            const DodivuvBeat& b = Dodivuv::beat(s.stage);
            CHECK(b.lines.size() >= 3);
            for (const DodivuvLine& l : b.lines)
                CHECK(l.speaker < 6 && std::strlen(l.text) > 8);
            const uint32_t rev = s.revision;
            // Right revision but 20 blocks off, then right place but wrong revision. Neither call
            // may change the state, because the real step below still uses rev.
            CHECK(!Dodivuv::advance(s, rev, 0, b.target + glm::vec3(20.0f, 0.0f, 0.0f)));
            CHECK(!Dodivuv::advance(s, rev + 1, 0, b.target));
            int choice = 0;
            // Routes 3 and 4 both answer 3 here and part at LastChance, where route 4 answers 2
            // and the others 1.
            if (s.stage == DodivuvStage::ChooseRoute)
                choice = std::min(row.route, 3);
            else if (s.stage == DodivuvStage::LastChance)
                choice = row.route == 4 ? 2 : 1;
            CHECK(Dodivuv::advance(s, rev, choice, b.target));
            CHECK(s.revision == rev + 1);
            // Repeating the same call must fail, as rev is now one behind. A message delivered
            // twice thus moves the story one step.
            CHECK(!Dodivuv::advance(s, rev, choice, b.target));
        }
        CHECK(Dodivuv::ending(s.stage));
        CHECK(s.recovered);
        CHECK(static_cast<int>(s.stage) == row.stage);
        CHECK(s.ruins == row.ruins);
        // An ending accepts no further step, even with the right place and revision.
        CHECK(!Dodivuv::advance(s, s.revision, 0, Dodivuv::beat(s.stage).target));
        CHECK(Dodivuv::actors(s, 1.0).size() == row.actors);
    }
}

// Puts something in every kind of place: hotbar slots, offhand, armor and storage. The caged
// animal carries data beyond id and count, which must survive the trip through the save.
void dodivuvFillInventory(Inventory& inv)
{
    inv.clearAll();
    inv.slot(0) = ItemStack(items::DiamondPickaxe, 1);
    ItemStack cage(items::AnimalCage, 1);
    cage.caged.type = 0;
    cage.caged.health = 7.0f;
    cage.caged.familyId = 42;
    inv.slot(1) = cage;
    inv.offhand() = ItemStack(items::JorvsPortalGun, 1);
    inv.armor(0) = ItemStack(items::IronHelmet, 1);
    // A count this large in one storage slot shows whether saving or restoring cuts stacks down.
    inv.slot(Inventory::STORAGE_BASE) = ItemStack(itemOfBlock(BlockId::Stone), 25000);
}

void dodivuvEscrowAndSave(Inventory& inv, std::vector<ItemStack>& escrow)
{
    dodivuvFillInventory(inv);
    Dodivuv::confiscate(inv, escrow);
    CHECK(inv.count(items::DiamondPickaxe) == 0);
    CHECK(inv.offhand().empty());
    CHECK(inv.armor(0).empty());
    CHECK(inv.storageUsedSlots() == 0);
    CHECK(escrow.size() >= 4);
    const size_t taken = escrow.size();
    // A second call finds nothing left and must not add to or clear what is already held.
    Dodivuv::confiscate(inv, escrow);
    CHECK(escrow.size() == taken);

    const ScratchFolder folder("tevak2-dodivuv");
    const std::string path = folder.path + "/level.dat";
    LevelData saved;
    saved.dodivuv = dodivuvFixtureState(4, 0, false, 4);
    saved.dodivuvEscrow = escrow;
    saved.dodivuvConfiscated = true;
    saved.dodivuvAppliedRuins = 2;
    CHECK(saveLevel(path, saved));
    LevelData loaded;
    CHECK(loadLevel(path, loaded));
    CHECK(loaded.dodivuv.stage == DodivuvStage::ChooseRoute);
    CHECK(loaded.dodivuv.revision == 4);
    CHECK(loaded.dodivuvConfiscated);
    CHECK(loaded.dodivuvAppliedRuins == 2);
    CHECK(loaded.dodivuvEscrow.size() == escrow.size());
    // Bounded by both sizes, so a list that came back too short fails the size check without
    // reading past its end.
    for (size_t i = 0; i < escrow.size() && i < loaded.dodivuvEscrow.size(); ++i) {
        CHECK(loaded.dodivuvEscrow[i].id == escrow[i].id);
        CHECK(loaded.dodivuvEscrow[i].count == escrow[i].count);
        CHECK(loaded.dodivuvEscrow[i].caged.familyId == escrow[i].caged.familyId);
    }
    // Counts an item wherever restore may have put it. The offhand and the four armor slots are
    // added by hand, so the test does not fix the place an item returns to.
    const auto held = [&inv](ItemId id) {
        int n = inv.count(id);
        if (inv.offhand().id == id)
            n += inv.offhand().count;
        for (int a = 0; a < 4; ++a)
            if (inv.armor(a).id == id)
                n += inv.armor(a).count;
        return n;
    };
    // Restores from the loaded list and not from the one in memory, so the items have really been
    // through the file. The list must be empty afterwards.
    Dodivuv::restore(inv, loaded.dodivuvEscrow);
    CHECK(loaded.dodivuvEscrow.empty());
    CHECK(held(items::DiamondPickaxe) == 1);
    CHECK(held(items::JorvsPortalGun) == 1);
    CHECK(held(itemOfBlock(BlockId::Stone)) == 25000);
    // With the list empty, another call must not hand out the items twice.
    Dodivuv::restore(inv, loaded.dodivuvEscrow);
    CHECK(held(items::JorvsPortalGun) == 1);
}

void dodivuvOpeningTerrain()
{
    // The area is fixed: whatever the seed, the same places have the same biome and height.
    for (uint32_t seed : {1u, 1337u, 4242u, 99999u}) {
        WorldGen gen(seed, GenMode::Overworld, SuperflatConfig{});
        CHECK(gen.biomeAt(0, 0) == Biome::Dodivuv);
        CHECK(gen.biomeAt(136, 0) == Biome::AshfallMoor);
        CHECK(gen.terrainHeightAt(0, 34) == 82);
        CHECK(gen.terrainHeightAt(136, 0) == 82);
        // Chunk z 2 starts at block 32, so local z 2 is world z 34, the spot whose height was
        // checked above. Bricks at 82 and two free cells let a player stand there.
        Chunk chunk(ChunkPos{0, 2});
        gen.generateChunk(chunk);
        CHECK(chunk.getBlock(0, 82, 2) == BlockId::StoneBricks);
        CHECK(chunk.getBlock(0, 83, 2) == BlockId::Air);
        CHECK(chunk.getBlock(0, 84, 2) == BlockId::Air);
    }
    CHECK(WorldGen(1, GenMode::Jade, SuperflatConfig{}).biomeAt(0, 0) != Biome::Dodivuv);
    CHECK(WorldGen(1, GenMode::Inferno, SuperflatConfig{}).biomeAt(0, 0) != Biome::AshfallMoor);
    CHECK(WorldGen(1, GenMode::Second, SuperflatConfig{}).biomeAt(0, 0) != Biome::Dodivuv);
}

// Proves that a player can walk to every objective. It stamps the area, notes the floor height of
// each cell where one can stand, spreads out from (0, 34) step by step, and then looks up the 32
// targets in the result.
void dodivuvReachability()
{
    // The grid covers x from -72 to 292 and z from -80 to 80.
    constexpr int kGridW = 365, kGridH = 161;
    std::vector<int32_t> floor(kGridW * kGridH, -1);
    // Shifts world coordinates to start at zero: (0, 34) becomes 114 * 365 + 72 = 41682. There is
    // no range check, so core() has to stay within the grid.
    const auto cellOf = [](int x, int z) { return (z + 80) * kGridW + (x + 72); };
    for (int cx = -5; cx <= 18; ++cx)
        for (int cz = -5; cz <= 5; ++cz) {
            Chunk chunk(ChunkPos{cx, cz});
            Dodivuv::stamp(chunk);
            const auto solidAt = [&chunk](int lx, int y, int lz) {
                return y >= 0 && y <= 255 && BlockRegistry::get(chunk.getBlock(lx, y, lz)).solid;
            };
            for (int lz = 0; lz < 16; ++lz)
                for (int lx = 0; lx < 16; ++lx) {
                    const int x = cx * 16 + lx, z = cz * 16 + lz;
                    if (!Dodivuv::core(x, z))
                        continue;
                    // The strip at x 180 to 213 crosses low ground, so it is walked at a fixed 82
                    // instead of the surface height.
                    const int y = (std::abs(z) < 4 && x >= 180 && x <= 213) ? 82 : Dodivuv::surfaceY(x, z);
                    const bool water = y + 1 >= 0 && y + 1 <= 255 && chunk.getBlock(lx, y + 1, lz) == BlockId::Water;
                    // Needs a solid floor, two free cells above it and no water at foot level.
                    // Cells that fail keep -1.
                    if (solidAt(lx, y, lz) && !solidAt(lx, y + 1, lz) && !solidAt(lx, y + 2, lz) && !water)
                        floor[static_cast<size_t>(cellOf(x, z))] = y;
                }
        }
    std::vector<uint8_t> reached(floor.size(), 0);
    std::vector<int> queue;
    const int start = cellOf(0, 34);
    reached[static_cast<size_t>(start)] = 1;
    queue.push_back(start);
    // The queue is read by index and never shortened, so at the end its size is the number of
    // cells reached.
    for (size_t head = 0; head < queue.size(); ++head) {
        const int c = queue[head];
        const int x = c % kGridW, z = c / kGridW;
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& st : steps) {
            const int nx = x + st[0], nz = z + st[1];
            if (nx < 0 || nx >= kGridW || nz < 0 || nz >= kGridH)
                continue;
            const int n = nz * kGridW + nx;
            const size_t ni = static_cast<size_t>(n);
            // A step may go up or down one block: 82 to 83 is allowed, 82 to 84 is not.
            if (reached[ni] || floor[ni] == -1 || std::abs(floor[ni] - floor[static_cast<size_t>(c)]) > 1)
                continue;
            reached[ni] = 1;
            queue.push_back(n);
        }
    }
    for (int k = 0; k < 32; ++k) {
        const glm::vec3 t = Dodivuv::beat(k).target;
        const size_t c = static_cast<size_t>(cellOf(static_cast<int>(t.x), static_cast<int>(t.z)));
        // The printed floor helps to tell the causes apart: -1 means nobody can stand there, a
        // height means the way to it is cut.
        if (!reached[c])
            std::printf("[dodivuv] unreachable objective %d at %.0f,%.0f floor=%d\n", k, t.x, t.z, floor[c]);
        CHECK(reached[c]);
        // Target y is where the feet are, one above the floor block.
        CHECK(floor[c] == static_cast<int>(t.y) - 1);
    }
    CHECK(queue.size() > 15000);
    CHECK(Dodivuv::surfaceY(196, 20) < Dodivuv::groundY - 3);
    CHECK(Dodivuv::surfaceY(100, -64) > Dodivuv::groundY + 8);
    CHECK(!Dodivuv::robbed(22));
    CHECK(!Dodivuv::robbed(21));
    CHECK(Dodivuv::robbed(23));
}

void dodivuvZones()
{
    DodivuvState arrival = dodivuvFixtureState(4, 0, false, 12);
    // At this stage the scene belongs to the target of beat 4, so the spawn point does not start
    // it. Revision 12 starts it when 11 is passed, but not when 12 is.
    CHECK(!Dodivuv::shouldStartScene(arrival, Dodivuv::spawn, 11));
    CHECK(Dodivuv::shouldStartScene(arrival, Dodivuv::beat(4).target, 11));
    CHECK(!Dodivuv::shouldStartScene(arrival, Dodivuv::beat(4).target, 12));
    arrival.stage = DodivuvStage::Welcome;
    CHECK(Dodivuv::shouldStartScene(arrival, Dodivuv::spawn, 11));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One point past each of the four sides, one too high and one too low. Comparisons with NaN
    // are false, so the last one catches a range test that only looks for values outside.
    const glm::vec3 outside[] = {{-97, 83, 0}, {317, 83, 0}, {0, 83, 105}, {0, 83, -105},
                                 {0, 132, 0},  {0, 34, 0},   {nan, 83, 0}};
    for (const glm::vec3& p : outside) {
        CHECK(!Dodivuv::visible(arrival, p));
        CHECK(!Dodivuv::shouldStartScene(arrival, p, 11));
        CHECK(!Dodivuv::shouldConfiscate(arrival, p));
    }
    CHECK(Dodivuv::visible(arrival, Dodivuv::spawn));
    CHECK(Dodivuv::shouldStartScene(arrival, Dodivuv::spawn, 11));
    // The questions asked above must leave the state as it was.
    CHECK(arrival.revision == 12 && arrival.stage == DodivuvStage::Welcome);
    for (int k = 0; k < 32; ++k)
        CHECK(Dodivuv::visible(arrival, Dodivuv::beat(k).target));

    DodivuvState robbery = dodivuvFixtureState(3, 0, false, 8);
    // Confiscation depends on the place: it happens at the target of beat 22, not 25 blocks away
    // or at the exile point. Once the items are recovered it must not happen again.
    const glm::vec3 h = Dodivuv::beat(22).target;
    CHECK(Dodivuv::shouldConfiscate(robbery, h));
    CHECK(!Dodivuv::shouldConfiscate(robbery, h + glm::vec3(25.0f, 0.0f, 0.0f)));
    CHECK(!Dodivuv::shouldConfiscate(robbery, Dodivuv::exile));
    robbery.recovered = true;
    CHECK(!Dodivuv::shouldConfiscate(robbery, h));
}

void dodivuvPeacefulAndTurn()
{
    const ScratchFolder folder("tevak2-dodivuv");
    const std::string path = folder.path + "/level.dat";
    // A level saved with its default values must come back with the story switched off.
    LevelData peaceful;
    CHECK(saveLevel(path, peaceful));
    LevelData loaded;
    CHECK(loadLevel(path, loaded));
    CHECK(!loaded.dodivuv.enabled);
    WorldGen gen(1337, GenMode::Overworld, SuperflatConfig{});
    // Turning the terrain off must remove both story biomes from the whole area, not just from its
    // centre.
    gen.dodivuvTerrain.store(false);
    for (int x = -96; x <= 320; x += 16)
        for (int z = -96; z <= 96; z += 16) {
            const Biome b = gen.biomeAt(x, z);
            CHECK(b != Biome::Dodivuv && b != Biome::AshfallMoor);
        }
    Chunk plain(ChunkPos{0, 0});
    gen.generateChunk(plain);
    bool built = false;
    // Collects the result in one flag, so 8960 cells count as one check. Bricks or planks at these
    // heights would mean the village was built anyway.
    for (int y = 70; y <= 104; ++y)
        for (int lz = 0; lz < 16; ++lz)
            for (int lx = 0; lx < 16; ++lx) {
                const BlockId b = plain.getBlock(lx, y, lz);
                built = built || b == BlockId::StoneBricks || b == BlockId::Planks;
            }
    CHECK(!built);
    DodivuvState off = loaded.dodivuv;
    CHECK(!Dodivuv::visible(off, Dodivuv::spawn));
    CHECK(!Dodivuv::shouldStartScene(off, Dodivuv::spawn, UINT32_MAX));
    CHECK(!Dodivuv::advance(off, 0, 0, Dodivuv::beat(0).target));
    CHECK(Dodivuv::actors(off, 1.0).empty());

    LevelData turn;
    // Saves in the middle of a decision. After loading, choice 3 is refused and must leave
    // revision 29 valid, so that choice 2 can still lead to Rescue with the ruins unchanged.
    turn.dodivuv = dodivuvFixtureState(28, 6, true, 29);
    CHECK(saveLevel(path, turn));
    LevelData back;
    CHECK(loadLevel(path, back));
    const glm::vec3 at = Dodivuv::beat(28).target;
    CHECK(!Dodivuv::advance(back.dodivuv, 29, 3, at));
    CHECK(Dodivuv::advance(back.dodivuv, 29, 2, at));
    CHECK(back.dodivuv.stage == DodivuvStage::Rescue);
    CHECK(back.dodivuv.ruins == 6);
}

void dodivuvRuinsAndFolk()
{
    for (int e = 0; e < 4; ++e) {
        const std::vector<glm::ivec3> cells = Dodivuv::ruinCells(e);
        CHECK(cells.size() > 100);
        bool above = true;
        // Ruin cells start at groundY + 2 at the lowest, which leaves the ground and the cell on
        // top of it alone.
        for (const glm::ivec3& c : cells)
            above = above && c.y > Dodivuv::groundY + 1;
        CHECK(above);
    }
    // The six types must have a model with finite measurements, more than 20 parts and at least
    // two eyes.
    for (int t = 136; t <= 141; ++t) {
        const EntityType type = static_cast<EntityType>(t);
        CHECK(MobRenderer::hasProceduralModel(type));
        const MobRenderer::ModelMetrics m = MobRenderer::modelMetrics(type);
        CHECK(m.finite);
        CHECK(m.parts > 20);
        CHECK(m.eyes >= 2);
    }
}

} // namespace

void testDodivuv()
{
    selftest::describe("Dodivuv story routes, confiscation, saves and opening terrain");
    BlockRegistry::init();
    ItemRegistry::init();
    dodivuvRoutes();
    // The inventory starts empty and is filled inside the check; the escrow list collects what is
    // taken.
    Inventory inv;
    std::vector<ItemStack> escrow;
    dodivuvEscrowAndSave(inv, escrow);
    dodivuvOpeningTerrain();
    dodivuvReachability();
    dodivuvZones();
    dodivuvPeacefulAndTurn();
    dodivuvRuinsAndFolk();
}

} // namespace tevak2
