/*
 * Tests the Zodazed dimension, from its mobs and items to its generated terrain. testZodazed fills
 * the registries, runs the workshop suite, then works through groups that hand state on: the
 * current check reuses the world left by the beam scene, and the prop check depends on the
 * inventory left by the starter set. Generation checks build chunks directly from a WorldGen,
 * without a World, and tally much of what they see in a ZodazedCensus. If the area near the origin
 * lacks falls or a sign, wider searches add to that census before the final checks.
 */
#include "block/BlockRegistry.h"
#include "block/CellFaces.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "block/Tile.h"
#include "collision/Physics.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "render/MobRenderer.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/ChunkSize.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace tevak2 {

namespace {

const glm::vec3 kZodazedBody(0.6f, 1.8f, 0.6f);

// The hurt callback holds a reference to the scene, so it must stay at one address while entities
// exists. entities is declared after world so that it is destroyed first, as the manager works on
// that world.
struct ZodazedBeamScene {
    World world;
    Player player;
    Inventory inventory;
    std::unique_ptr<EntityManager> entities;
    float damage = 0.0f;
};

// Advances by 0.05 s. t is the absolute time, so the caller has to move it on by the same amount.
void zodazedStepEntities(ZodazedBeamScene& s, double t)
{
    s.entities->update(s.player, s.inventory, 0.05f, t, false, true, false, {}, 0.3f);
}

void checkZodazedMobKinds()
{
    static constexpr EntityType kZodazedKinds[] = {EntityType::Numeral, EntityType::Feep, EntityType::Fig,
                                                   EntityType::Fow, EntityType::Fowl};
    for (const EntityType t : kZodazedKinds) {
        CHECK(isPassive(t) && !isHostile(t) && isMobType(t));
        // The lookup must work both ways: from entity to egg and back gives the same entity.
        CHECK(entityForSpawnEgg(spawnEggForEntity(t)) == t);
        CHECK(MobRenderer::modelMetrics(t).eyes >= 2);
        CHECK(MobRenderer::modelMetrics(t).finite);
    }
    CHECK(MobRenderer::modelMetrics(EntityType::Numeral).feet == 2);
    CHECK(MobRenderer::modelMetrics(EntityType::Feep).feet == 4);
    CHECK(MobRenderer::modelMetrics(EntityType::Fowl).feet == 2);
}

// Runs n updates at t0, t0 + 0.05, ...
void zodazedRunUpdates(ZodazedBeamScene& s, int n, double t0)
{
    for (int i = 0; i < n; ++i)
        zodazedStepEntities(s, t0 + 0.05 * i);
}

// Takes one Numeral through its attack on a single clock from 0.0 to 4.0 s, each stage starting
// from the state the last one left. As the checks read it, variant 0 is calm, 1 comes before the
// hit and 2 comes with it.
void checkNumeralBeam(ZodazedBeamScene& s)
{
    for (int x = -6; x <= 18; ++x)
        for (int z = -6; z <= 18; ++z)
            s.world.setBlock(x, 63, z, BlockId::ZodazedTurf);
    s.player.pos = glm::vec3(5.5f, 64.0f, 10.5f);
    s.entities = std::make_unique<EntityManager>(s.world, 0x2545F491u, DimId::Zodazed);
    s.entities->onPlayerHurt = [&s](float amount, const glm::vec3&) { s.damage += amount; };
    Entity& spawned = s.entities->spawn(EntityType::Numeral, glm::vec3(5.5f, 64.0f, 3.5f));
    // The idle timer is set far beyond the four seconds of the test, and the cooldown starts at
    // zero so that it cannot delay the first attack.
    spawned.idleTimer = 1000.0f;
    spawned.shootCd = 0.0f;
    const uint32_t fourId = spawned.netId;
    // The record moves when the list grows, so it is looked up at each use.
    auto four = [&s, fourId]() -> Entity& { return *s.entities->entityByNetId(fourId); };

    zodazedRunUpdates(s, 10, 0.0);
    CHECK(!four().angry && four().variant == 0 && s.damage == 0.0f);
    // Index 0 is the Numeral, the one entity spawned. Damage is what turns it angry: ten updates
    // with the player seven blocks away left it calm.
    s.entities->damageEntity(0, 1.0f, glm::vec3(0.0f), false, -1);
    CHECK(four().angry);
    zodazedStepEntities(s, 0.50);
    CHECK(four().variant == 1 && s.damage == 0.0f);
    // These updates run from 0.55 to 1.55 s, and the hit of 4 must land among them. The next
    // twenty, up to 2.55 s, must add nothing, as one beam hurts once and not on each update.
    zodazedRunUpdates(s, 21, 0.55);
    CHECK(s.damage == 4.0f && four().variant == 2);
    CHECK(glm::distance(numeralBeamEnd(four()), s.player.eyePos()) < 0.01f);
    zodazedRunUpdates(s, 20, 1.60);
    CHECK(s.damage == 4.0f);
    // Resets the attack and puts a wall at z 7, between the Numeral at z 3.5 and the player at z
    // 10.5. The clock then runs from 2.60 to 3.75 s, longer than the first attack was given, yet
    // the beam must neither fire nor hurt.
    four().shootCd = 0.0f;
    four().variant = 0;
    for (int x = 0; x <= 10; ++x)
        for (int y = 64; y <= 69; ++y)
            s.world.setBlock(x, y, 7, BlockId::ZodazedStone);
    zodazedRunUpdates(s, 24, 2.60);
    CHECK(s.damage == 4.0f && four().variant != 2);
    // With 0.01 s of alert left, one step of 0.05 s uses it up, and the Numeral has to calm down.
    four().alert = 0.01f;
    zodazedStepEntities(s, 4.00);
    CHECK(!four().angry && four().variant == 0);
}

// The fall at y 65 meets the upper part of a 1.8 tall body whose feet are at 64. State 1 pushes up
// at 8 and state 0 down at -8, while a body two columns away feels nothing.
void checkZodazedCurrent(World& world)
{
    world.setBlockWithState(1, 65, 1, BlockId::ZodazedFall, 1);
    CHECK(Physics::zodazedCurrent(world, glm::vec3(1.5f, 64.0f, 1.5f), kZodazedBody) == 8.0f);
    world.setBlockState(1, 65, 1, 0);
    CHECK(Physics::zodazedCurrent(world, glm::vec3(1.5f, 64.0f, 1.5f), kZodazedBody) == -8.0f);
    CHECK(Physics::zodazedCurrent(world, glm::vec3(3.5f, 64.0f, 1.5f), kZodazedBody) == 0.0f);
}

// granted is both input and output: the first call adds one of each piece and sets it, and the
// second, seeing it set, must not replace the piece that was removed. On return inv lacks the
// first piece and holds one of each other, which checkSoftbodyProps counts on.
void checkTetrominoStarterSet(Inventory& inv, bool& granted)
{
    inv.slot(0) = ItemStack(items::Diamond, 23);
    inv.grantTetrominoStarterSet(granted);
    CHECK(granted);
    CHECK(inv.slot(0).id == items::Diamond && inv.slot(0).count == 23);
    for (int i = 0; i < 7; ++i) {
        const auto piece = static_cast<ItemId>(items::SoftbodyTetrominoFirst + i);
        // Piece ids run on from SoftbodyTetrominoFirst in shape order while shapes count from 1,
        // so the first id plus 6 is shape 7.
        CHECK(inv.count(piece) == 1 && softbodyItemShape(piece) == i + 1);
        CHECK(ItemRegistry::get(piece).maxStack == 1);
    }
    inv.remove(items::SoftbodyTetrominoFirst, 1);
    inv.grantTetrominoStarterSet(granted);
    CHECK(inv.count(items::SoftbodyTetrominoFirst) == 0);

    auto saved = std::make_unique<LevelData>();
    saved->tetrominoStarterGranted = granted;
    saved->backpack = inv.storage();
    const ScratchFolder scratch("tevak2-tetromino");
    const std::string path = scratch.path + "/level.dat";
    CHECK(saveLevel(path, *saved));
    auto loaded = std::make_unique<LevelData>();
    CHECK(loadLevel(path, *loaded));
    CHECK(loaded->tetrominoStarterGranted);
    CHECK(loaded->backpack.size() == saved->backpack.size());
}

void checkSoftbodyProps(Inventory& inv)
{
    World world;
    Player player;
    EntityManager entities(world, 0x1B873593u, DimId::Zodazed);
    for (uint8_t s = 1; s <= 7; ++s) {
        Entity& prop = entities.spawn(EntityType::SoftbodyBall, glm::vec3(0.0f, 64.0f, 0.0f));
        prop.variant = s;
        const uint32_t id = prop.netId;
        CHECK(entities.interactEntity(entities.indexOfNetId(id), player, inv));
        // Taking a prop adds one item. Shape 1 was removed earlier and goes from 0 to 1, while
        // shapes 2 to 7 go from 1 to 2.
        CHECK(inv.count(softbodyItemForShape(s)) == (s == 1 ? 1 : 2));
    }
}

void checkZodazedBlockSet()
{
    const auto& glowcap = BlockRegistry::get(BlockId::ZodazedGlowcap);
    const auto& canopy = BlockRegistry::get(BlockId::ZodazedCanopy);
    CHECK(glowcap.lightEmission == 15);
    CHECK(canopy.lightEmission == 7);
    CHECK(glowcap.lightEmission > canopy.lightEmission);
    CHECK(!BlockRegistry::get(BlockId::ZodazedPortal).solid);
    CHECK(!BlockRegistry::get(BlockId::ZodazedFall).solid);
    CHECK(BlockRegistry::get(BlockId::ZodazedFall).lightEmission == 13);
    CHECK(BlockRegistry::get(BlockId::ZodazedTurf).solid);
    CHECK(BlockRegistry::get(BlockId::ZodazedBark).bestTool == ToolType::Axe);
    CHECK(BlockRegistry::get(BlockId::ZodazedStone).bestTool == ToolType::Pickaxe);
    CHECK(std::strcmp(BlockRegistry::get(BlockId::ZodazedSign).name, "zodazed_sign") == 0);
    CHECK(std::strcmp(BlockRegistry::get(BlockId::ZodazedSchoolFloor).name, "zodazed_school_floor") == 0);
    CHECK(BlockRegistry::get(BlockId::ZodazedSchoolCeiling).lightEmission == 9);
    CHECK(BlockRegistry::get(BlockId::ZodazedSchoolWall).tiles[FACE_POS_Y]
          == static_cast<uint16_t>(Tile::ZodazedSchoolWall));
    CHECK(BlockRegistry::get(BlockId::ZodazedTurf).tiles[FACE_POS_Y] == static_cast<uint16_t>(Tile::ZodazedTurfTop));
    CHECK(BlockRegistry::get(BlockId::ZodazedBark).tiles[FACE_POS_X] == static_cast<uint16_t>(Tile::ZodazedBarkSide));
}

void checkFourCanopy()
{
    struct CanopyCase {
        float along, across;
        int layer;
        bool inside;
    };
    // At layer 2 the shape reaches 4 along but neither -4 across nor the corner at 4, 4. At layer
    // 6 it has split: -3 and 0 are inside, and -1.5 falls in the gap between them. Layer -1 lies
    // outside.
    static constexpr CanopyCase kCanopyCases[] = {
        {0, 0, 2, true},   {4, 0, 2, true},  {0, -4, 2, false},    {4, 4, 2, false},
        {-3, 0, 6, true},  {0, 0, 6, true},  {-1.5f, 0, 6, false}, {-3, 0, -1, false},
    };
    for (const CanopyCase& c : kCanopyCases)
        CHECK(WorldGen::zodazedFourCanopyContains(c.along, c.across, c.layer, 4, 7) == c.inside);
}

std::unique_ptr<Chunk> zodazedChunk(const WorldGen& gen, int cx, int cz)
{
    auto c = std::make_unique<Chunk>(ChunkPos{cx, cz});
    gen.generateChunk(*c);
    return c;
}

// Block tallies, apart from tallestTrunk, which is a maximum. After a search the numbers show
// presence rather than totals, since a search may revisit chunks already counted and sets sign or
// highFall to 1.
struct ZodazedCensus {
    int turf = 0, bark = 0, canopy = 0, glow = 0, sign = 0, island = 0, fall = 0, highFall = 0;
    int upflow = 0, downflow = 0, exposedChannel = 0, tallestTrunk = 0;
};

void zodazedCountChunk(const Chunk& c, ZodazedCensus& n)
{
    for (int lz = 0; lz < 16; ++lz)
        for (int lx = 0; lx < 16; ++lx) {
            int run = 0;
            for (int y = 1; y < CHUNK_H; ++y) {
                const BlockId b = c.getBlock(lx, y, lz);
                n.turf += b == BlockId::ZodazedTurf;
                n.bark += b == BlockId::ZodazedBark;
                n.canopy += b == BlockId::ZodazedCanopy;
                n.glow += b == BlockId::ZodazedGlowcap;
                n.sign += b == BlockId::ZodazedSign;
                n.island += b != BlockId::Air && y >= 89;
                // run is the length of the current unbroken bark column: 5 bark, a gap and 3 more
                // leave tallestTrunk at 5.
                run = b == BlockId::ZodazedBark ? run + 1 : 0;
                n.tallestTrunk = std::max(n.tallestTrunk, run);
                if (b != BlockId::ZodazedFall)
                    continue;
                ++n.fall;
                n.highFall += y >= 151;
                if (c.getBlockState(lx, y, lz) & 1)
                    ++n.upflow;
                else
                    ++n.downflow;
                // Tests y 110 alone so that a column counts once, and asks for fall blocks at 80
                // and 140 as well.
                if (y == 110 && c.getBlock(lx, 140, lz) == BlockId::ZodazedFall
                    && c.getBlock(lx, 80, lz) == BlockId::ZodazedFall)
                    ++n.exposedChannel;
            }
        }
}

bool zodazedFallsFound(const ZodazedCensus& n)
{
    return n.highFall > 0 && n.upflow > 0 && n.downflow > 0 && n.exposedChannel > 0;
}

void zodazedSearchFalls(const WorldGen& gen, ZodazedCensus& n)
{
    // The test in both loop heads ends the search after the chunk that completes the set, since
    // generating all 41 by 41 chunks is the costly case.
    for (int cz = -20; cz <= 20 && !zodazedFallsFound(n); ++cz)
        for (int cx = -20; cx <= 20 && !zodazedFallsFound(n); ++cx) {
            const auto c = zodazedChunk(gen, cx, cz);
            for (int lz = 0; lz < 16; ++lz)
                for (int lx = 0; lx < 16; ++lx) {
                    if (c->getBlock(lx, 140, lz) != BlockId::ZodazedFall)
                        continue;
                    if (c->getBlockState(lx, 140, lz) & 1)
                        ++n.upflow;
                    else
                        ++n.downflow;
                    if (c->getBlock(lx, 110, lz) == BlockId::ZodazedFall && c->getBlock(lx, 80, lz) == BlockId::ZodazedFall)
                        ++n.exposedChannel;
                }
            // i packs a column: x is i & 15 and z is i >> 4, so 37 means x 5, z 2. The scan is
            // skipped once a high fall is known.
            for (int i = 0; i < 256 && n.highFall == 0; ++i)
                for (int y = 151; y < CHUNK_H && n.highFall == 0; ++y)
                    if (c->getBlock(i & 15, y, i >> 4) == BlockId::ZodazedFall)
                        n.highFall = 1;
        }
}

void zodazedSearchSign(const WorldGen& gen, ZodazedCensus& n)
{
    for (int cz = -10; cz <= 10 && n.sign == 0; ++cz)
        for (int cx = -10; cx <= 10 && n.sign == 0; ++cx) {
            const auto c = zodazedChunk(gen, cx, cz);
            for (int i = 0; i < 256 && n.sign == 0; ++i)
                for (int y = 45; y <= 89 && n.sign == 0; ++y)
                    if (c->getBlock(i & 15, y, i >> 4) == BlockId::ZodazedSign)
                        n.sign = 1;
        }
}

void checkZodazedGround(const WorldGen& gen)
{
    for (int i = 0; i < 64; ++i) {
        // The strides 37 and 53 are odd, so the 64 points pass through all 16 offsets within a
        // chunk on both axes. Flooring x / 16.0 handles negatives: x -900 lies in chunk -57 at
        // local 12.
        const int x = -900 + 37 * i, z = 400 - 53 * i;
        const int cx = static_cast<int>(std::floor(x / 16.0)), cz = static_cast<int>(std::floor(z / 16.0));
        const auto c = zodazedChunk(gen, cx, cz);
        bool ground = false;
        for (int y = 40; y <= 79 && !ground; ++y) {
            const BlockId b = c->getBlock(x - 16 * cx, y, z - 16 * cz);
            ground = b == BlockId::ZodazedTurf || b == BlockId::ZodazedSoil || b == BlockId::ZodazedSchoolFloor
                     || b == BlockId::Water;
        }
        CHECK(ground);
    }
}

// Gives each kind of furnishing its own bit, so OR-ing the results shows which of the eight kinds
// were seen; other blocks add 0. Blocks tested together count as one kind: iron or glass alone
// sets 0x02.
uint8_t zodazedClassroomBit(BlockId b)
{
    if (b == BlockId::ZodazedSchoolDesk)
        return 0x01;
    if (b == BlockId::BlockIron || b == BlockId::Glass)
        return 0x02;
    if (b == BlockId::Carpet || b == BlockId::Wool)
        return 0x04;
    if (b == BlockId::ServerBlock)
        return 0x08;
    if (b == BlockId::Bookshelf)
        return 0x10;
    if (b == BlockId::VibraphoneBlock)
        return 0x20;
    if (b == BlockId::Planks)
        return 0x40;
    return b == BlockId::YogaBall ? 0x80 : 0;
}

void checkZodazedCampus(const WorldGen& gen)
{
    int schoolChunks = 0;
    uint8_t classroomMask = 0;
    // Ends the search early at 64 school chunks with all eight bits set. Otherwise the whole
    // square is covered, and 8 chunks are enough to pass if the mask is full.
    auto done = [&] { return schoolChunks >= 64 && classroomMask == 0xFF; };
    for (int cz = -20; cz <= 20 && !done(); ++cz)
        for (int cx = -20; cx <= 20 && !done(); ++cx) {
            if (gen.biomeAt(16 * cx + 8, 16 * cz + 8) != Biome::EndlessSchool)
                continue;
            const auto c = zodazedChunk(gen, cx, cz);
            CHECK(c->getBlock(0, CHUNK_H - 1, 0) == BlockId::ZodazedStone);
            for (int i = 0; i < 256; ++i)
                classroomMask |= zodazedClassroomBit(c->getBlock(i & 15, 63, i >> 4));
            ++schoolChunks;
        }
    CHECK(schoolChunks >= 8);
    CHECK(classroomMask == 0xFF);
}

void checkZodazedGeneration()
{
    auto zodazed = std::make_unique<WorldGen>(1179604306u, GenMode::Zodazed, SuperflatConfig{});
    CHECK(zodazed->mode() == GenMode::Zodazed);
    CHECK(!zodazed->allowsNaturalDisasters());
    {
        const auto first = zodazedChunk(*zodazed, 5, -3);
        // A separate generator with the same seed must give the same blocks; block states are not
        // compared.
        auto twin = std::make_unique<WorldGen>(1179604306u, GenMode::Zodazed, SuperflatConfig{});
        const auto second = zodazedChunk(*twin, 5, -3);
        bool equal = true;
        for (int y = 0; y < CHUNK_H && equal; ++y)
            for (int i = 0; i < 256 && equal; ++i)
                equal = first->getBlock(i & 15, y, i >> 4) == second->getBlock(i & 15, y, i >> 4);
        CHECK(equal);
    }
    ZodazedCensus n;
    for (int cz = -4; cz <= 4; ++cz)
        for (int cx = -4; cx <= 4; ++cx) {
            const auto c = zodazedChunk(*zodazed, cx, cz);
            CHECK(c->getBlock(0, 0, 0) == BlockId::Bedrock);
            CHECK(c->getBlock(0, 160, 0) == BlockId::ZodazedStone);
            zodazedCountChunk(*c, n);
        }
    CHECK(n.turf > 2000);
    CHECK(n.bark > 400);
    CHECK(n.canopy > 200);
    CHECK(n.glow > 40);
    CHECK(n.island > 0);
    CHECK(n.fall > 0);
    const int tallestTrunk = n.tallestTrunk;
    // The 81 chunks around the origin may lack one of the four fall features, so the costlier
    // search runs just in that case.
    if (!zodazedFallsFound(n))
        zodazedSearchFalls(*zodazed, n);
    CHECK(n.highFall > 0);
    CHECK(n.upflow > 0 && n.downflow > 0);
    CHECK(n.exposedChannel > 0);
    if (n.sign == 0)
        zodazedSearchSign(*zodazed, n);
    CHECK(n.sign > 0);
    CHECK(tallestTrunk >= 16);
    checkZodazedGround(*zodazed);
    checkZodazedCampus(*zodazed);
}

} // namespace

void testZodazed()
{
    selftest::describe("THE ZODAZED: night forest generation and block set");
    CHECK(kBlockCount > 0);
    CHECK(CHUNK_H == 256);
    BlockRegistry::init();
    ItemRegistry::init();
    // The workshop suite does not fill the registries itself, so it has to come after the two
    // calls above.
    testZodazedWorkshop();
    checkZodazedMobKinds();
    {
        auto beam = std::make_unique<ZodazedBeamScene>();
        checkNumeralBeam(*beam);
        checkZodazedCurrent(beam->world);
    }
    {
        Inventory inv;
        bool granted = false;
        checkTetrominoStarterSet(inv, granted);
        checkSoftbodyProps(inv);
    }
    checkZodazedBlockSet();
    checkFourCanopy();
    checkZodazedGeneration();
}

} // namespace tevak2
