/*
 * Runs the Scatling content through one seeded Poop-mode generator, then through small hand-built
 * worlds and plain state objects. The registries and recipes are set up first, since the later
 * checks look items and blocks up. Biomes, sea content, structures, campaign, football match and
 * the ticking system follow in turn. The settlement position found by the structure checks is
 * handed on to the system tick, which puts the player there for the raid check.
 */
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "dimension/ScatlingSystem.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "ui/WorldCupMatch.h"
#include "inventory/Inventory.h"
#include "render/MobRenderer.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/DimId.h"
#include "world/GameRules.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LootTable.h"
#include "world/structures/ScatlingLandmarks.h"
#include "world/structures/Structures.h"
#include "world/themed/ScatlingCampaign.h"
#include "world/themed/ScatlingContent.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>

namespace tevak2 {

namespace {

constexpr uint32_t kScatlingSuiteSeed = 0x5CA771E5u;

// A case-sensitive substring test, so the objective, hint and title checks pin key words and leave
// the rest of the wording free. The text must not be null.
bool scatlingHas(const char* text, const char* part)
{
    return std::string(text).find(part) != std::string::npos;
}

// One match is enough: a list of two items passes when either was rolled. An empty list gives
// false. The seed is fixed by the caller, so a failure can be repeated.
bool scatlingLootHolds(LootKind kind, uint32_t seed, std::initializer_list<ItemId> wanted)
{
    for (const ItemStack& s : LootTable::roll(kind, seed))
        for (ItemId w : wanted)
            if (s.id == w)
                return true;
    return false;
}

void scatlingBiomesAndCampus(const WorldGen& gen)
{
    int counts[5] = {};
    const Biome kinds[5] = {Biome::PoopSea, Biome::SewageDelta, Biome::MethaneMarsh, Biome::CornReef, Biome::Homeroom};
    // Samples 129 by 129 points, 32 blocks apart. The biomes need only turn up once each in that
    // square, so a change that makes one much rarer can fail here without removing it.
    for (int z = -2048; z <= 2048; z += 32)
        for (int x = -2048; x <= 2048; x += 32) {
            const Biome b = gen.biomeAt(x, z);
            // The comparison adds 0 or 1, and a biome outside the five adds nothing.
            for (int k = 0; k < 5; ++k)
                counts[k] += b == kinds[k];
        }
    CHECK(counts[0] > 0 && counts[1] > 0 && counts[2] > 0 && counts[3] > 0 && counts[4] > 0);
    CHECK(WorldGen::biomeStats(Biome::SewageDelta).aquatic);
    CHECK(WorldGen::biomeStats(Biome::MethaneMarsh).aquatic);
    CHECK(WorldGen::biomeStats(Biome::CornReef).aquatic);
    CHECK(!WorldGen::biomeStats(Biome::Homeroom).aquatic);
    CHECK(!EntityManager::canExistInDimension(EntityType::HomeroomRaider, DimId::Poop));
    CHECK(EntityManager::canExistInDimension(EntityType::HomeroomRaider, DimId::Overworld));

    bool found = false;
    int hx = 0, hz = 0;
    // Both loop conditions test the flag, so the scan stops at the first hit in z, then x order.
    // Steps of 16 from -4096 keep hx and hz on chunk corners.
    for (int z = -4096; z <= 4096 && !found; z += 16)
        for (int x = -4096; x <= 4096 && !found; x += 16)
            if (gen.biomeAt(x, z) == Biome::Homeroom) {
                found = true;
                hx = x;
                hz = z;
            }
    CHECK(found);
    if (found) {
        // The shift rounds down for negative positions too: -16 gives chunk -1 and -4096 gives
        // chunk -256.
        Chunk chunk(ChunkPos{hx >> 4, hz >> 4});
        gen.generateChunk(chunk);
        // Counts over ten layers, 2560 cells in all. More than 32 paving blocks are required, so a
        // stray block or two cannot pass for a campus.
        int paving = 0, fixtures = 0;
        for (int y = 60; y <= 69; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    const BlockId b = chunk.getBlock(x, y, z);
                    paving += b == BlockId::Asphalt || b == BlockId::StoneBricks;
                    fixtures += b == BlockId::Bookshelf || b == BlockId::BlockIron || b == BlockId::HomeroomAltar
                             || b == BlockId::Carpet;
                }
        CHECK(paving > 32);
        CHECK(fixtures > 0);
    }

    // A 9 by 9 asphalt pad with the player on top, giving raiders paved ground to appear on. The
    // manager is set to the Poop dimension, which must refuse them all the same.
    World campus;
    for (int z = -4; z <= 4; ++z)
        for (int x = -4; x <= 4; ++x)
            campus.setBlock(x, 64, z, BlockId::Asphalt);
    Player player;
    player.pos = glm::vec3(0.5f, 65.0f, 0.5f);
    player.camera.pos = glm::vec3(0.5f, 66.62f, 0.5f);
    Inventory inventory;
    EntityManager campusMobs(campus, 0xC10909u, DimId::Poop);
    // spawn hands back an entity even when it refuses, so the refusal is read from its alive flag.
    // The update afterwards covers the other route, raiders added by the manager itself.
    CHECK(!campusMobs.spawn(EntityType::HomeroomRaider, glm::vec3(2.5f, 65.0f, 0.5f)).alive);
    campusMobs.update(player, inventory, 0.05f, 0.1, true, true, false, {}, 0.3f);
    int raiders = 0;
    for (const Entity& e : campusMobs.entities())
        raiders += e.alive && e.type == EntityType::HomeroomRaider;
    CHECK(raiders == 0);
}

void scatlingSeaContent()
{
    CHECK(ScatlingContent::tideOffset(30.0) == 1);
    CHECK(ScatlingContent::tideOffset(90.0) == -1);
    // Same cell and same time must give the same current; a random draw inside the call would
    // break this.
    const glm::vec2 a = ScatlingContent::currentAt(4, 20, -9, 33.0), b = ScatlingContent::currentAt(4, 20, -9, 33.0);
    CHECK(a.x == b.x && a.y == b.y);
    CHECK(ItemRegistry::get(items::StoolEel).id == items::StoolEel);
    // Armor falls as valves open, from 3 with none open to 0 with three open. Only the two ends
    // are checked.
    CHECK(ScatlingContent::septicArmorForOpenValves(0) == 3);
    CHECK(ScatlingContent::septicArmorForOpenValves(3) == 0);
    CHECK(ItemRegistry::get(items::CornCarp).id == items::CornCarp);
    CHECK(ItemRegistry::get(items::DungMinnow).id == items::DungMinnow);
    // Slots 0 to 2 stand for the three named catches, and slot 3 takes whatever else comes up. All
    // four must be hit in 5000 draws in which only the last argument changes, so the named catches
    // may not crowd out the rest of the table.
    bool catches[4] = {};
    for (uint32_t n = 0; n < 5000; ++n) {
        const uint16_t item = ScatlingContent::fishingReward(7, 12, -30, n);
        catches[item == items::StoolEel ? 0 : item == items::CornCarp ? 1 : item == items::DungMinnow ? 2 : 3] = true;
    }
    CHECK(catches[0] && catches[1] && catches[2] && catches[3]);
    CHECK(Crafting::getBurnTime(items::MethaneCanister) == 2400);
    CHECK(ItemRegistry::get(items::WaterproofBoots).armorSlot == 4);
    CHECK(ItemRegistry::get(items::ScatlingRaft).maxStack == 1);
    for (EntityType t : {EntityType::Dungworm, EntityType::SepticTank, EntityType::ScatlingTrader,
                         EntityType::ScatlingRaft, EntityType::StoolCrab, EntityType::MethaneFirefly, EntityType::PipeEel,
                         EntityType::Clogling, EntityType::Scavenger, EntityType::DungwormQueen, EntityType::GreatClog})
        CHECK(MobRenderer::hasProceduralModel(t));
    CHECK(static_cast<int>(EntityType::SepticTank) < 157);
    CHECK(isHostile(EntityType::SepticTank));
}

// Whether generating the chunk that holds the position puts the block anywhere above layer 0.
bool generatedHas(const WorldGen& gen, const glm::ivec3& pos, BlockId id)
{
    Chunk chunk(ChunkPos{pos.x >> 4, pos.z >> 4});
    gen.generateChunk(chunk);
    for (int y = 1; y <= 255; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                if (chunk.getBlock(x, y, z) == id)
                    return true;
    return false;
}

// Fills settlement for the caller, which needs it after this returns; the other positions stay
// local. The searches start from the origin and must succeed before the chunk checks, because
// those generate whichever chunk holds the returned position.
void scatlingStructures(const WorldGen& gen, glm::ivec3& settlement)
{
    glm::ivec3 vault{0}, pump{0}, compactor{0}, burrow{0}, stadium{0}, purifier{0};
    CHECK(Structures::nearestScatlingSettlement(gen, 0, 0, settlement));
    CHECK(Structures::nearestSepticVault(gen, 0, 0, vault));
    CHECK(Structures::nearestPumpStation(gen, 0, 0, pump));
    CHECK(Structures::nearestGarbageCompactor(gen, 0, 0, compactor));
    CHECK(Structures::nearestDungwormBurrow(gen, 0, 0, burrow));
    CHECK(Structures::worldCupStadiumLocation(gen, stadium));
    CHECK(Structures::grandPurifierLocation(gen, purifier));
    // The two sites may share one coordinate but not both, so neither is placed on top of the
    // other.
    CHECK(stadium.x != purifier.x || stadium.z != purifier.z);

    CHECK(generatedHas(gen, pump, BlockId::PumpStation));
    CHECK(generatedHas(gen, compactor, BlockId::Conveyor));
    CHECK(generatedHas(gen, burrow, BlockId::BurrowWall));
    CHECK(generatedHas(gen, stadium, BlockId::ClogTissue));
    CHECK(generatedHas(gen, stadium, BlockId::Wool));
    CHECK(generatedHas(gen, purifier, BlockId::GrandPurifier));

    glm::ivec3 again{0};
    // Repeats the settlement search and looks only at the chunk holding the returned position,
    // from y 62 to 69. Furniture or a vent in a neighbouring chunk does not count, so moving the
    // anchor away from the furnished part fails this.
    if (Structures::nearestScatlingSettlement(gen, 0, 0, again)) {
        Chunk chunk(ChunkPos{again.x >> 4, again.z >> 4});
        gen.generateChunk(chunk);
        bool furnished = false;
        for (int y = 62; y <= 69 && !furnished; ++y)
            for (int z = 0; z < 16; ++z)
                for (int x = 0; x < 16; ++x) {
                    const BlockId b = chunk.getBlock(x, y, z);
                    furnished |= b == BlockId::CornFurniture || b == BlockId::MethaneVent;
                }
        CHECK(furnished);
    }

    // The loot kinds are given as raw numbers here, so inserting a value earlier in the enum would
    // silently point these rolls at other tables.
    CHECK(scatlingLootHolds(static_cast<LootKind>(18), 123, {items::EmptyCanister, items::MethaneCanister})
          && scatlingLootHolds(static_cast<LootKind>(21), 123, {items::SepticResin}));
    CHECK(scatlingLootHolds(static_cast<LootKind>(22), 321, {items::PumpGear, items::DredgedScrap})
          && scatlingLootHolds(static_cast<LootKind>(23), 654, {items::DredgedScrap})
          && scatlingLootHolds(static_cast<LootKind>(24), 987, {items::SepticFertilizer, items::SlurryBulb}));
}

void scatlingCampaignStages()
{
    ScatlingCampaignState campaign{};
    Inventory jobs;
    // Six corn meet the first job of a blank campaign. Completing it must pay 2 scrip and 8
    // reputation and count one job.
    jobs.add(itemOfBlock(BlockId::Corn), 6);
    CHECK(ScatlingCampaign::jobReady(jobs, campaign));
    CHECK(ScatlingCampaign::completeJob(jobs, false, campaign));
    CHECK(campaign.jobsCompleted == 1 && campaign.reputation == 8 && jobs.count(items::ScatlingScrip) == 2);
    CHECK(static_cast<int>(PurifierChoice::Restore) == 1);
    // Starts again from a blank state so that the job's reputation and count cannot influence the
    // stage checks.
    campaign = ScatlingCampaignState{};
    CHECK(ScatlingCampaign::stage(campaign) == 0);
    CHECK(scatlingHas(ScatlingCampaign::objective(campaign), "Pump Station"));
    CHECK(scatlingHas(ScatlingCampaign::objective(campaign), "Pipe Terminal"));
    CHECK(scatlingHas(ScatlingCampaign::hint(campaign), "dock"));
    CHECK(scatlingHas(ScatlingCampaign::stageTitle(campaign), "STEP 1 OF 3"));
    // The stage is worked out from the state's fields, so the test advances it by setting them:
    // one repaired pump gives 1, the defeated clog gives 2 and a purifier choice gives 3. The
    // purifier becomes ready only at the second of these steps.
    campaign.pumpsRepaired = 1;
    CHECK(ScatlingCampaign::stage(campaign) == 1 && !ScatlingCampaign::purifierReady(campaign));
    CHECK(scatlingHas(ScatlingCampaign::objective(campaign), "Pipe Terminal"));
    CHECK(scatlingHas(ScatlingCampaign::stageTitle(campaign), "WORLD CUP"));
    campaign.greatClogDefeated = true;
    CHECK(ScatlingCampaign::stage(campaign) == 2 && ScatlingCampaign::purifierReady(campaign));
    CHECK(scatlingHas(ScatlingCampaign::objective(campaign), "World Cup Trophy"));
    campaign.purifierChoice = static_cast<uint8_t>(PurifierChoice::Restore);
    CHECK(ScatlingCampaign::stage(campaign) == 3);
    CHECK(scatlingHas(ScatlingCampaign::hint(campaign), "Bucket"));
    // Goes back to undecided to take the baseline current, which Restore must then lower.
    campaign.purifierChoice = static_cast<uint8_t>(PurifierChoice::Undecided);
    const float normal = ScatlingCampaign::currentScale(campaign);
    campaign.purifierChoice = static_cast<uint8_t>(PurifierChoice::Restore);
    CHECK(ScatlingCampaign::currentScale(campaign) < normal && ScatlingCampaign::hostileScale(campaign) < 1.0f);
    // This choice is neither undecided nor Restore, which is 1. It must push both scales above 1,
    // where Restore keeps the hostile scale below 1.
    campaign.purifierChoice = 2;
    CHECK(ScatlingCampaign::currentScale(campaign) > 1.0f && ScatlingCampaign::hostileScale(campaign) > 1.0f);
    CHECK(ScatlingCampaign::dredgeReward(4, 8, -2, 17, campaign) == ScatlingCampaign::dredgeReward(4, 8, -2, 17, campaign));
    // The registry names differ from the identifiers: ClogHeart is the trophy that the stage 2
    // objective asks for, and ClogTissue is the turf looked for in the stadium chunk.
    CHECK(std::string(ItemRegistry::get(items::ClogHeart).name) == "world_cup_trophy");
    CHECK(std::string(BlockRegistry::get(BlockId::ClogTissue).name) == "world_cup_turf");
}

void scatlingWorldCup()
{
    WorldCupMatch cup;
    cup.start();
    CHECK(cup.open() && cup.playerScore() == 0 && cup.turtleScore() == 0);
    CHECK(std::fabs(cup.timeRemaining() - WorldCupMatch::kRegulationSeconds) < 0.001f);
    // The pitch spans 0 to 1, so a ball scores just past either end: side 1 beyond x 1, side -1
    // below x 0. The height must also lie in the goal mouth, which is why y 0.1 gives 0 at the
    // same x.
    CHECK(WorldCupMatch::goalSide({1.01f, 0.5f}) == 1 && WorldCupMatch::goalSide({-0.01f, 0.5f}) == -1);
    CHECK(WorldCupMatch::goalSide({1.01f, 0.1f}) == 0);
    CHECK(WorldCupMatch::resultAtWhistle(2, 1) == WorldCupResult::PlayerWin);
    CHECK(WorldCupMatch::resultAtWhistle(1, 2) == WorldCupResult::TurtleWin);
    // A draw at the whistle yields None, so a level score names no winner.
    CHECK(WorldCupMatch::resultAtWhistle(1, 1) == WorldCupResult::None);
    CHECK(std::string(WorldCupMatch::turtleName(0)) == "QUINTARO" &&
          std::string(WorldCupMatch::turtleName(3)) == "TORQUESANO");
    CHECK(WorldCupCornerRule::inCorner({0.03f, 0.04f}));
    CHECK(WorldCupCornerRule::inCorner({0.96f, 0.94f}));
    CHECK(!WorldCupCornerRule::inCorner({0.08f, 0.50f}));

    WorldCupCornerRule cornerRule;
    // 29 steps of 0.1 hold the ball for 2.9 seconds without a call; the thirtieth reaches 3
    // seconds and returns the holding team.
    for (int i = 0; i < 29; ++i)
        CHECK(cornerRule.update(0.1f, {0.03f, 0.04f}, 1) == 0);
    CHECK(cornerRule.update(0.1f, {0.03f, 0.04f}, 1) == 1);
    cornerRule.reset();
    for (int i = 0; i < 20; ++i)
        CHECK(cornerRule.update(0.1f, {0.03f, 0.04f}, -1) == 0);
    // Leaving the corner after 2 seconds must clear the held time at once, not merely pause it.
    CHECK(cornerRule.update(0.1f, {0.50f, 0.50f}, -1) == 0 && cornerRule.heldSeconds() == 0.0f);
    for (int i = 0; i < 20; ++i)
        CHECK(cornerRule.update(0.1f, {0.03f, 0.04f}, -1) == 0);
    // The ball stays in the corner but the other team takes it: no call is made, and control
    // passes to team 1.
    CHECK(cornerRule.update(0.1f, {0.03f, 0.04f}, 1) == 0 && cornerRule.controllingTeam() == 1);

    for (int k = 0; k < 480 && cup.open(); ++k) {
        // These are bit masks, not remainders. k & 120 is zero only for the first 8 steps of each
        // 128, and k & 60 only for the first 4 of each 64, so the input is mostly right and down
        // the y axis, with short breaks.
        const glm::vec2 move{(k & 120) != 0 ? 1.0f : 0.0f, (k & 60) != 0 ? 0.35f : -0.35f};
        cup.update(0.008333334f, move, k % 45 == 0, false);
    }
    // Up to 480 steps, about 4 seconds, of steady pushing must leave each position inside the
    // pitch margins.
    for (const glm::vec2& p : cup.positions)
        CHECK(p.x >= 0.035f && p.x <= 0.965f && p.y >= 0.055f && p.y <= 0.945f);
}

void scatlingSystemTick(const WorldGen& gen, const glm::ivec3& settlement)
{
    World w;
    // The world holds just this one chunk, so the loaded count taken below would reveal a tick
    // that loads neighbours.
    auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            chunk->setBlock(x, WorldGen::kSeaLevel, z, BlockId::WateryStool);
    chunk->setBlock(4, 63, 4, BlockId::MethaneVent);
    chunk->setBlockState(4, 63, 4, 1);
    w.insertChunk(chunk);
    EntityManager em(w, 9u, DimId::Poop);
    em.setWorldGen(&gen);
    Player p;
    p.pos = glm::vec3(2.5f, 62.0f, 2.5f);
    p.camera.pos = glm::vec3(2.5f, 63.62f, 2.5f);
    Inventory inv;
    ScatlingSystem sys(w, em, gen, 1u);
    int replicated = 0;
    // The hook counts the edits it is told about. The total must equal the tick's return value, so
    // an edit that bypasses the hook or is reported twice shows up.
    sys.editHook = [&replicated](const glm::ivec3&, BlockId, uint8_t) { ++replicated; };

    const size_t loaded = w.loadedCount();
    const int edits = sys.tick(30.0, 0.1f, p, inv);
    CHECK(edits <= ScatlingSystem::kFrameEditBudget && replicated == edits);
    CHECK(w.loadedCount() == loaded);
    bool marked = false;
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x)
            marked |= (w.getBlockState(x, 63, z) & 0x80u) != 0;
    CHECK(marked);
    sys.tick(0.0, 0.1f, p, inv);
    CHECK(w.getBlockState(4, WorldGen::kSeaLevel + 1, 4) == 0);
    // The geyser goes directly below the player, who stands at y 62. Velocity is cleared first so
    // that the upward speed comes from this tick alone.
    w.setBlock(2, 61, 2, BlockId::ManureGeyser);
    p.vel = glm::vec3(0.0f);
    sys.tick(1.0, 0.1f, p, inv);
    CHECK(p.vel.y >= 53.0f);

    GameRules rules;
    rules.spawnMobs = false;
    // The manager is given the address of the flag, not its value, so switching the rule further
    // down takes effect without assigning it again.
    em.mobSpawningRule = &rules.spawnMobs;
    p.pos = glm::vec3(settlement);
    p.syncCamera();
    // Emptying the list makes beforeRaid zero, so mobs left by earlier ticks cannot blur the
    // count.
    em.mutableEntities().clear();
    const size_t beforeRaid = em.entities().size();
    sys.tick(2400.0, 0.1f, p, inv);
    CHECK(em.entities().size() == beforeRaid);
    rules.spawnMobs = true;
    // With the rule on and the clock 240 further along, exactly four mobs must arrive. The earlier
    // tick with the rule off must have added none.
    sys.tick(2640.0, 0.1f, p, inv);
    CHECK(em.entities().size() == beforeRaid + 4);
}

} // namespace

void testScatlingExpansion()
{
    std::printf("[selftest] Scatling ecology expansion\n");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    WorldGen gen(kScatlingSuiteSeed, GenMode::Poop, SuperflatConfig{});
    scatlingBiomesAndCampus(gen);
    scatlingSeaContent();
    glm::ivec3 settlement{0};
    scatlingStructures(gen, settlement);
    scatlingCampaignStages();
    scatlingWorldCup();
    scatlingSystemTick(gen, settlement);
}

} // namespace tevak2
