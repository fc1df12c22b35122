/*
 * Checks elemental tools, item and recipe tables, and dungeon runs with their loot, layout, chests
 * and retirement. The block, item and recipe registries are filled first, because the checks read
 * them. The gear stage stands alone with its own World, while the two later stages share one
 * GearSuiteRuns and must run in their written order: the layout stage opens three runs and stores
 * copies of them, and the last stage records kills, unlocks chests in them and finally retires
 * them. If a run could not be opened, the layout stage returns early and the last stage reports
 * the empty copy as a failure.
 */
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "crafting/Crafting.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "player/Survival.h"
#include "ui/CatCreatorScreen.h"
#include "world/Chunk.h"
#include "world/GameRules.h"
#include "world/gen/WorldGen.h"
#include "world/machines/ElementalGear.h"
#include "world/machines/VoroRadeveve.h"
#include "world/structures/LootTable.h"
#include "world/World.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <memory>
#include <set>

namespace tevak2 {

namespace {

// Shared by every create call in the suite, so differing run ids and instance ids cannot come from
// differing seeds.
constexpr uint32_t kGearSuiteSeed = 0x12345678u;

// Relies on the heart ids forming one unbroken range from FireHeart to IceHeart. RainbowHeart gets
// its own comparison in the loot checks.
bool isElementalHeart(ItemId id) { return id >= items::FireHeart && id <= items::IceHeart; }

// Needs the registries but no dungeon run. Block use is judged by the changes and drops that
// planBlockUse returns, and the target cell is set again before each new case, so no case depends
// on what an earlier one left there.
void gearAndItemChecks()
{
    // With the second flag false, a gap of 0.05 since the last use is too short and 0.13 is
    // enough, so the repeat interval lies between them. With the first flag false, even a gap of
    // 110 gives no repeat.
    CHECK(ElementalGear::shouldRepeatUse(true, true, 10.0, -100.0));
    CHECK(!ElementalGear::shouldRepeatUse(true, false, 10.05, 10.0));
    CHECK(ElementalGear::shouldRepeatUse(true, false, 10.13, 10.0));
    CHECK(!ElementalGear::shouldRepeatUse(false, true, 10.0, -100.0));

    CHECK(ElementalGear::isElementalTool(items::FirePickaxe));
    CHECK(ElementalGear::isElementalTool(items::IceShovel));
    CHECK(!ElementalGear::isElementalTool(items::KineticPickaxe));
    // Rows hold the current size, the step direction and the expected size. Sizes move by two and
    // stop at the ends: 3 goes up to 5 and 9 down to 7, while 9 going up stays 9 and 1 going down
    // stays 1.
    const int steps[5][3] = {{1, 1, 3}, {3, 1, 5}, {9, 1, 9}, {9, -1, 7}, {1, -1, 1}};
    for (const auto& s : steps)
        CHECK(ElementalGear::stepAoeSize(s[0], s[1]) == s[2]);

    World w;
    const glm::ivec3 at(8, 64, 8);
    w.setBlock(at.x, at.y, at.z, BlockId::Cobblestone);
    const ElementalGear::Transform fire = ElementalGear::planBlockUse(w, at, items::FirePickaxe);
    CHECK(fire.handled && fire.changes.size() == 1 && fire.drops.empty());
    CHECK(!fire.changes.empty() && fire.changes[0].block == BlockId::Stone);
    // Cobblestone smelts to another block, so it was replaced in place with no drop. Iron ore
    // smelts to an item that cannot fill the cell, so the plan is air plus one dropped stack,
    // whose count must agree with the smelting table.
    w.setBlock(at.x, at.y, at.z, BlockId::IronOre);
    const ElementalGear::Transform iron = ElementalGear::planBlockUse(w, at, items::FirePickaxe);
    CHECK(iron.handled && iron.changes.size() == 1 && iron.drops.size() == 1);
    CHECK(!iron.changes.empty() && iron.changes[0].block == BlockId::Air);
    CHECK(!iron.drops.empty() && iron.drops[0].id == items::IronIngot &&
          iron.drops[0].count == Crafting::getSmeltResultCount(static_cast<ItemId>(BlockId::IronOre)));

    w.setBlock(at.x, at.y, at.z, BlockId::Stone);
    const ElementalGear::Transform reverse = ElementalGear::planBlockUse(w, at, items::IceShovel);
    CHECK(reverse.handled && reverse.changes.size() == 1);
    CHECK(!reverse.changes.empty() && reverse.changes[0].block == BlockId::Cobblestone);
    // A round trip through the smelting table: whichever input the reverse lookup picks, it must
    // smelt to stone again. The check leaves open which input that is.
    const ItemId stone = static_cast<ItemId>(BlockId::Stone);
    CHECK(Crafting::getSmeltResult(Crafting::getReverseSmeltInput(stone)) == stone);

    // Five by five water cells make 25, and this also overwrites the stone left at the centre. The
    // extra water above the corner (6, 64, 6) covers that one cell, so 24 changes are expected:
    // covered water stays liquid.
    for (int z = 6; z <= 10; ++z)
        for (int x = 6; x <= 10; ++x)
            w.setBlock(x, 64, z, BlockId::Water);
    w.setBlock(6, 65, 6, BlockId::Water);
    const ElementalGear::Transform freeze = ElementalGear::planBlockUse(w, at, items::IceShovel);
    CHECK(freeze.handled && freeze.changes.size() == 24);
    for (const ElementalGear::BlockChange& c : freeze.changes)
        CHECK(c.block == BlockId::Ice);

    // An elemental tool may break brick of another element in survival, here fire against ice,
    // while a kinetic pickaxe is refused.
    CHECK(PlayerController::canBreakInMode(GameMode::Survival, BlockId::IceElementalBrick, items::FirePickaxe,
                                           DimId::Dungeon));
    CHECK(!PlayerController::canBreakInMode(GameMode::Survival, BlockId::FireElementalBrick, items::KineticPickaxe,
                                            DimId::Dungeon));

    CHECK(ItemRegistry::get(items::DuskSword).attackDamage == 5.0f);
    CHECK(ItemRegistry::get(items::DuskSword).attackDamage < ItemRegistry::get(items::DawnSword).attackDamage);
    CHECK(ItemRegistry::get(items::DawnSword).attackSpeed >= 1000.0f);

    CHECK(BlockRegistry::get(BlockId::DenseRoseFlint).minTier == tier::Sakura);
    // The speed on plain stone is the yardstick. A pickaxe below the required tier still digs the
    // flint, at a quarter of that speed, and one that meets the tier gets its full toolSpeed.
    const float stoneFlintSpeed = PlayerController::miningSpeedFor(BlockId::Stone, items::StonePickaxe);
    CHECK(std::fabs(PlayerController::miningSpeedFor(BlockId::DenseRoseFlint, items::StonePickaxe) -
                    stoneFlintSpeed * 0.25f) < 0.001f);
    CHECK(std::fabs(PlayerController::miningSpeedFor(BlockId::DenseRoseFlint, items::SakuraPickaxe) -
                    ItemRegistry::get(items::SakuraPickaxe).toolSpeed) < 0.001f);

    // The timer starts at 27.9 so that a reset can be told from a pause: a timer that was merely
    // held would still read 27.9 after the tick, but Nutrition has to bring it to 0 and leave
    // hunger at 12.
    Player fed;
    fed.hunger = 12.0f;
    fed.hungerTimer = 27.9f;
    fed.addEffect(EffectType::Nutrition, 30.0f, 0);
    Survival::tick(fed, 2.0f);
    CHECK(fed.hunger == 12.0f);
    CHECK(fed.hungerTimer == 0.0f);

    // Raw ids, like the 843 to 850 range in the loop below, so a renumbering of the items has to
    // be carried over here by hand.
    const ItemId yarn = static_cast<ItemId>(243), teaser = 921, ribbon = 780, jadeIngot = 781;
    int marbleFurnaceRecipes = 0;
    bool teaserRecipe = false, wholesaleLavenderOrGoldwood = false;
    // Points into the recipe list, so that list must not be rebuilt before the ingredient count
    // further down. If several recipes gave a single spade, the last one would be kept.
    const Recipe* jadeSpadeRecipe = nullptr;
    for (const Recipe& r : Crafting::recipes()) {
        marbleFurnaceRecipes += r.out.id == static_cast<ItemId>(BlockId::MarbleFurnace) ? 1 : 0;
        if (r.out.id == teaser && r.in.size() == 3) {
            // Counting by id makes the order of the ingredients irrelevant. One recipe with
            // exactly three entries that add up to one yarn, two sticks and one ribbon is enough
            // to set the flag.
            int yarns = 0, sticks = 0, ribbons = 0;
            for (const Ingredient& i : r.in) {
                yarns += i.id == yarn ? i.count : 0;
                sticks += i.id == items::Stick ? i.count : 0;
                ribbons += i.id == ribbon ? i.count : 0;
            }
            teaserRecipe |= yarns == 1 && sticks == 2 && ribbons == 1;
        }
        // Recipes for these outputs must include a tool among their ingredients. A single recipe
        // without one sets the flag, and later recipes cannot clear it.
        if (r.out.id >= 843 && r.out.id <= 850) {
            bool tool = false;
            for (const Ingredient& i : r.in)
                tool |= ItemRegistry::get(i.id).tool != ToolType::None;
            wholesaleLavenderOrGoldwood |= !tool;
        }
        if (r.out.id == items::JadeSpade && r.out.count == 1)
            jadeSpadeRecipe = &r;
    }
    CHECK(marbleFurnaceRecipes == 2);
    CHECK(teaserRecipe);
    CHECK(!wholesaleLavenderOrGoldwood);

    const ItemDef& spade = ItemRegistry::get(items::JadeSpade);
    CHECK(spade.tool == ToolType::Shovel && spade.toolTier == tier::Sakura && spade.maxStack == 1);
    const ItemDef& battery = ItemRegistry::get(static_cast<ItemId>(BlockId::CreativeBatteryBlock));
    CHECK(!battery.isBlock);
    CHECK(battery.maxStack == 0);
    // The heart tools are single tools of the elemental tier.
    CHECK(ItemRegistry::get(items::FirePickaxe).toolTier == tier::Elemental);
    CHECK(ItemRegistry::get(items::IceShovel).maxStack == 1);
    int ingots = 0, sticks = 0;
    // Without a recipe both counts stay 0, and the check below reports the null pointer instead of
    // following it.
    if (jadeSpadeRecipe != nullptr)
        for (const Ingredient& i : jadeSpadeRecipe->in) {
            ingots += i.id == jadeIngot ? i.count : 0;
            sticks += i.id == items::Stick ? i.count : 0;
        }
    CHECK(jadeSpadeRecipe != nullptr && ingots == 3 && sticks == 1);
    uint32_t catColor = 0;
    // Letter case does not matter, and a full alpha byte is added at the low end: #12aBcF becomes
    // 0x12ABCFFF. Five digits are refused.
    CHECK(CatCreatorScreen::parseHexColor("#12aBcF", catColor) && catColor == 0x12ABCFFFu);
    CHECK(!CatCreatorScreen::parseHexColor("#12345", catColor));

    CHECK(!EntityManager::canStepJump(EntityType::DungeonSkitter));
    CHECK(mobDef(EntityType::DungeonSkitter).maxHealth == 1.0f);
}

// A run's chunk as its own generator makes it.
std::shared_ptr<Chunk> runChunk(Dimension& d, ChunkPos pos)
{
    // The chunk is not inserted into the dimension's world. Layout checks therefore read generated
    // blocks, even after blank chunks have been put into the fire world.
    auto c = std::make_shared<Chunk>(pos);
    d.generator().generateChunk(*c);
    return c;
}

// State carried from the layout stage to the last stage. Members are built in declaration order,
// and hub takes its path from scratch, so scratch has to stay first; it is also destroyed last,
// after the runs and dimensions that use its folder.
struct GearSuiteRuns {
    // This run's own folder: a fixed name in /tmp may be another run's or another user's.
    ScratchFolder scratch{"tevak2-selftest-dungeons"};
    Dimension hub{DimId::Dungeon, 0x5A17D00Du, scratch.path + "/hub", false, GenMode::Overworld, SuperflatConfig{}};
    VoroRadeveve dungeons;
    // Copies taken out of dungeons.runs(). Their counters stay as they were at copy time, so
    // current kills or spawnSequence must be read from runs() itself.
    VoroRadeveve::Run fireRun, iceRun, rainbowRun;
};

// An arrow shot with leaf backlash hands part of the damage it dealt back
// through the manager's unblockable-hit hook.
void arrowBacklashChecks()
{
    auto world = std::make_unique<World>();
    auto em = std::make_unique<EntityManager>(*world, 0x1EAFu, DimId::Overworld);
    auto player = std::make_unique<Player>();
    // Some 26 blocks from the cow, so the arrow starts well away from the player and can meet the
    // cow alone.
    player->pos = {20.0f, 64.0f, 20.0f};
    player->camera.pos = player->pos + glm::vec3(0.0f, 1.62f, 0.0f);
    auto inventory = std::make_unique<Inventory>();
    float returned = 0.0f;
    const Entity& cow = em->spawn(EntityType::Cow, {1.5f, 64.0f, 1.5f});
    // The id and health are copied now because update may rearrange or drop entities, after which
    // the reference from spawn cannot be relied on. The cow is found again by its id.
    const uint32_t cowId = cow.netId;
    const float before = cow.health;
    auto returnedTally = [&returned](float amount, const glm::vec3&) { returned += amount; };
    // Set before update, since the hit is resolved there and the hook has to be in place by then.
    em->onPlayerHitUnblockable = returnedTally;
    // Zero velocity and a start 0.6 above the cow's feet place the arrow inside its target, so one
    // short update is enough for the hit.
    em->spawnArrow({1.5f, 64.6f, 1.5f}, {0.0f, 0.0f, 0.0f}, 0, 0, 1.0f, true);
    static const std::vector<EntityManager::ActivityAnchor> kArrowSceneAnchors;
    em->update(*player, *inventory, 0.01f, 1.0, false, false, false, kArrowSceneAnchors, 0.3f);
    // A negative index means the cow is gone. It becomes a null pointer, so the check fails
    // without indexing the list.
    const int at = em->indexOfNetId(cowId);
    const Entity* projectileTargetAfter = at < 0 ? nullptr : &em->entities()[static_cast<size_t>(at)];
    CHECK(projectileTargetAfter != nullptr && projectileTargetAfter->health < before);
    // The tally adds up all calls of the hook, so a second payback for the same hit would show as
    // a larger sum.
    CHECK(std::fabs(returned - 1.0f) < 0.001f);
}

// Goes from static tables to live runs and then to generated chunks. It depends on runs() listing
// runs in creation order: fire at 0, ice at 1, rainbow at 2. Both early returns keep those indexes
// in range and leave the remaining copies empty for the next stage to notice.
void runAndLayoutChecks(GearSuiteRuns& s)
{
    // The row index is the element number, from 0 for fire to 9 for ice. The rainbow element, 10,
    // has no row and is left out of the loop.
    static constexpr float expectedElementColors[10][3] = {
        {1.0f, 0.12f, 0.06f}, {0.05f, 0.34f, 0.74f}, {1.0f, 0.86f, 0.1f},   {0.22f, 0.82f, 0.28f},
        {0.55f, 0.24f, 0.84f}, {1.0f, 0.64f, 0.08f}, {0.96f, 0.98f, 1.0f}, {0.19f, 0.06f, 0.29f},
        {1.0f, 0.88f, 0.66f}, {0.42f, 0.8f, 1.0f}};
    // The run constants the layout and the maintenance below stand on.
    CHECK(VoroRadeveve::kRainbowElement == 10);
    CHECK(VoroRadeveve::kFloorY == 60);
    CHECK(VoroRadeveve::kChestChunksPerMaintenance == 8);
    for (int e = 0; e < 10; ++e) {
        const float* want = expectedElementColors[e];
        CHECK(glm::distance(VoroRadeveve::skyColor(e), glm::vec3(want[0], want[1], want[2])) < 0.0001f);
    }

    uint64_t tableFingerprints[10] = {};
    for (int e = 0; e < 10; ++e) {
        int toolRolls = 0;
        bool sawMatchingBrick = false;
        // The same start value for all ten elements, so the prints differ only through the loot
        // mixed into them.
        uint64_t print = 0x14650FB0739D0383ull;
        // The loop counter is the loot seed. Between 160 and 240 signature items in 2000 rolls
        // means a rate of 8 to 12 percent, so a change to the table's weights can push the count
        // out of this band.
        for (uint32_t k = 0; k < 2000; ++k)
            for (const ItemStack& st : LootTable::rollDungeonElement(e, k)) {
                if (st.count <= 0 || st.id == ITEM_NONE)
                    continue;
                CHECK(!isElementalHeart(st.id));
                CHECK(st.id != items::RainbowHeart);
                toolRolls += st.id == VoroRadeveve::signatureLootForElement(e) ? 1 : 0;
                sawMatchingBrick |= st.id == static_cast<ItemId>(VoroRadeveve::brickForElement(e));
                // One roll is enough for the fingerprint. Multiplying after each stack makes the
                // order count as well as ids and amounts, so equal prints for two elements would
                // mean, almost surely, the same loot from the same seed.
                if (k == 77)
                    print = (print ^ (static_cast<uint64_t>(st.id) * 0x100000001B3ull + static_cast<uint64_t>(st.count))) *
                            0x100000001B3ull;
            }
        CHECK(toolRolls >= 160 && toolRolls <= 240);
        CHECK(sawMatchingBrick);
        tableFingerprints[e] = print;
    }
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
            CHECK(tableFingerprints[a] != tableFingerprints[b]);
    for (const ItemStack& st : LootTable::rollDungeonElement(10, 991))
        if (st.count > 0 && st.id != ITEM_NONE)
            CHECK(!isElementalHeart(st.id) && st.id != items::RainbowHeart);

    VoroRadeveve& d = s.dungeons;
    d.setFolder(s.scratch.path + "/runs");
    // The same position and stone are used twice: the second call must join the first run and
    // leave the count at 1. The ice call below changes both and opens a second run.
    const VoroRadeveve::CreateResult fireRunCreated = d.create(s.hub, {10, 70, 10}, items::FireGeode, kGearSuiteSeed);
    const VoroRadeveve::CreateResult fireRunJoined = d.create(s.hub, {10, 70, 10}, items::FireGeode, kGearSuiteSeed);
    CHECK(fireRunJoined.ok && fireRunJoined.joinedExisting);
    CHECK(fireRunJoined.instanceId == fireRunCreated.instanceId);
    CHECK(d.activeRuns() == 1);
    const VoroRadeveve::CreateResult iceRunCreated = d.create(s.hub, {-40, 75, 22}, items::IceGeode, kGearSuiteSeed);
    CHECK(fireRunCreated.ok && iceRunCreated.ok && fireRunCreated.runId != iceRunCreated.runId);
    CHECK(!fireRunCreated.instanceId.empty() && !iceRunCreated.instanceId.empty() &&
          fireRunCreated.instanceId != iceRunCreated.instanceId);
    CHECK(d.activeRuns() == 2);
    CHECK(VoroRadeveve::elenCostForStone(items::FireGeode) == 1000000);
    CHECK(VoroRadeveve::elenCostForStone(items::RainbowStone) == 10000000);
    // Guards the indexes 0 and 1 into runs() below.
    if (d.activeRuns() < 2)
        return;
    // Stones and keys run in element order, and each key opens its own element.
    CHECK(VoroRadeveve::elementForStone(items::IceGeode) == 9);
    CHECK(VoroRadeveve::elementForKey(items::DawnDungeonKey) == 8);
    CHECK(VoroRadeveve::validInstanceId(fireRunCreated.instanceId));
    CHECK(!VoroRadeveve::validInstanceId("../../../../Documents"));

    s.fireRun = d.runs()[0];
    s.iceRun = d.runs()[1];
    CHECK(s.fireRun.dimension && s.iceRun.dimension && s.fireRun.dimension != s.iceRun.dimension);
    // The two runs were opened from different places in the hub, yet gate and spawn agree, so
    // these positions belong to the run's own layout and not to the spot where it was opened.
    CHECK(s.fireRun.exitGate == s.iceRun.exitGate);
    CHECK(s.fireRun.spawn == s.iceRun.spawn);
    Dimension& fire = *s.fireRun.dimension;
    Dimension& ice = *s.iceRun.dimension;

    // Chunks 20 to 43 are 24 blank ones marked as generated, three times the limit of 8 per
    // maintenance pass, so the check on that limit has more than enough chunks to work with.
    for (int cx = 20; cx <= 43; ++cx) {
        auto c = std::make_shared<Chunk>(ChunkPos{cx, 20});
        c->setState(Chunk::State::Generated);
        fire.world.insertGeneratedChunk(c);
    }
    d.maintainPopulation(fire, {s.fireRun.spawn});
    CHECK(d.runs()[0].initializedChestChunks.size() <= static_cast<size_t>(VoroRadeveve::kChestChunksPerMaintenance));

    GameRules rules;
    rules.spawnMobs = false;
    fire.entities->mobSpawningRule = &rules.spawnMobs;
    // Pending entities are counted too, because a new mob can wait there before it joins the main
    // list.
    const size_t mobsBeforeRule = fire.entities->entities().size() + fire.entities->pending().size();
    const uint32_t sequenceBeforeRule = d.runs()[0].spawnSequence;
    // Ten passes with the rule off must change neither the mob count nor the sequence. The single
    // pass with the rule on then has to advance the sequence, which shows that the rule held
    // spawning back and not a lack of room.
    for (int i = 0; i < 10; ++i)
        d.maintainPopulation(fire, {s.fireRun.spawn});
    CHECK(fire.entities->entities().size() + fire.entities->pending().size() == mobsBeforeRule);
    CHECK(d.runs()[0].spawnSequence == sequenceBeforeRule);
    rules.spawnMobs = true;
    d.maintainPopulation(fire, {s.fireRun.spawn});
    CHECK(d.runs()[0].spawnSequence > sequenceBeforeRule);
    // The rule pointer refers to a local variable, while the fire dimension is used again in the
    // next stage. It has to be cleared before this function returns, or it would dangle.
    fire.entities->mobSpawningRule = nullptr;

    Entity effectProbe;
    addEffect(effectProbe.effects, EffectType::DungeonSun, 10.0f, 0);
    addEffect(effectProbe.effects, EffectType::DungeonWater, 10.0f, 0);
    bool sun = false;
    for (const ActiveEffect& e : effectProbe.effects)
        sun |= e.type == EffectType::DungeonSun && e.timeLeft > 0.0f;
    CHECK(sun);
    // Both effects must count equally. Sky colours 5 and 1 average to (0.525, 0.49, 0.41), for
    // example red as (1.0 + 0.05) / 2.
    CHECK(glm::distance(effectProbe.averageEffectColor(),
                        (VoroRadeveve::skyColor(5) + VoroRadeveve::skyColor(1)) * 0.5f) < 0.001f);

    arrowBacklashChecks();

    const std::shared_ptr<Chunk> fireCenter = runChunk(fire, {0, 0});
    const std::shared_ptr<Chunk> iceCenter = runChunk(ice, {0, 0});
    CHECK(fireCenter->getBlock(0, VoroRadeveve::kFloorY + 1, 0) == BlockId::DungeonGate);
    // Floor cells carry the element number plus one as block state: fire, 0, gives 1, ice, 9,
    // gives 10, and rainbow, 10, gives 11 further down.
    CHECK(fireCenter->getBlockState(0, VoroRadeveve::kFloorY, 7) == 1);
    CHECK(iceCenter->getBlockState(0, VoroRadeveve::kFloorY, 7) == 10);

    const Entity& iceEggMob = ice.entities->spawn(EntityType::DungeonCaster, s.iceRun.spawn);
    // A mob spawned directly keeps variant 0 even inside the ice run, whose element is 9, so spawn
    // does not take the variant from the dimension.
    CHECK(iceEggMob.variant == 0);

    const VoroRadeveve::CreateResult rainbowCreated =
        d.create(s.hub, {140, 75, -20}, items::RainbowStone, kGearSuiteSeed);
    CHECK(rainbowCreated.ok && rainbowCreated.element == VoroRadeveve::kRainbowElement);
    if (d.activeRuns() < 3)
        return;
    s.rainbowRun = d.runs()[2];
    const std::shared_ptr<Chunk> rainbowCenter = runChunk(*s.rainbowRun.dimension, {0, 0});
    // Collects the distinct elements of the bricks just above the floor. Blocks that are no
    // elemental brick give a negative number and are skipped, and one chunk must already mix at
    // least two elements.
    std::set<int> rainbowBricks;
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) {
            CHECK(rainbowCenter->getBlockState(x, VoroRadeveve::kFloorY, z) == 11);
            const int e = VoroRadeveve::elementForBrick(rainbowCenter->getBlock(x, VoroRadeveve::kFloorY + 1, z));
            if (e >= 0)
                rainbowBricks.insert(e);
        }
    CHECK(rainbowBricks.size() >= 2);

    const std::shared_ptr<Chunk> corridor = runChunk(fire, {3, 2});
    bool foundThreeWideCorridor = false;
    // Slides a three by three window over the layer above the floor. Starts end at 13 because 13 +
    // 2 = 15 is the last cell of the chunk.
    for (int z0 = 1; z0 <= 13 && !foundThreeWideCorridor; ++z0)
        for (int x0 = 1; x0 <= 13 && !foundThreeWideCorridor; ++x0) {
            bool air = true;
            for (int dz = 0; dz < 3; ++dz)
                for (int dx = 0; dx < 3; ++dx)
                    air &= corridor->getBlock(x0 + dx, VoroRadeveve::kFloorY + 1, z0 + dz) == BlockId::Air;
            foundThreeWideCorridor = air;
        }
    CHECK(foundThreeWideCorridor);

    // The cell is given by x and z alone, and its height is the dungeon floor, 60. A valid cell
    // needs DungeonFloor there and room at 61; the last case has the room but the wrong floor and
    // is refused.
    World spawnPolicy;
    spawnPolicy.setBlock(0, 60, 0, BlockId::DungeonFloor);
    CHECK(VoroRadeveve::validMobSpawnCell(spawnPolicy, 0, 0));
    spawnPolicy.setBlock(0, 61, 0, BlockId::FireElementalBrick);
    CHECK(!VoroRadeveve::validMobSpawnCell(spawnPolicy, 0, 0));
    spawnPolicy.setBlock(0, 61, 0, BlockId::Air);
    spawnPolicy.setBlock(0, 60, 0, BlockId::FireElementalBrick);
    CHECK(!VoroRadeveve::validMobSpawnCell(spawnPolicy, 0, 0));

    bool foundTenHighWall = false;
    for (int z = 0; z < 16 && !foundTenHighWall; ++z)
        for (int x = 0; x < 16 && !foundTenHighWall; ++x) {
            // Air at 71 together with brick from 61 to 70 makes the wall exactly ten high. Nine
            // would fail at 70 and eleven at 71.
            bool wall = fireCenter->getBlock(x, 71, z) == BlockId::Air;
            for (int y = 61; y <= 70; ++y)
                wall &= fireCenter->getBlock(x, y, z) == BlockId::FireElementalBrick;
            foundTenHighWall = wall;
        }
    CHECK(foundTenHighWall);

    // Plain division rounds toward zero and would put block -1 in chunk 0. This rounds down: -1
    // gives -((1 + 15) / 16) = -1, -16 also gives -1, and -17 gives -2.
    const auto floorDiv16 = [](int v) { return v >= 0 ? v / 16 : -((-v + 15) / 16); };
    const std::shared_ptr<Chunk> far =
        runChunk(fire, {floorDiv16(s.fireRun.exitGate.x + 5000), floorDiv16(s.fireRun.exitGate.z)});
    // Five thousand blocks from the gate the floor must still carry the fire state, and any
    // elemental brick found there must be fire. Distance does not change a run's element.
    bool wrongElement = false;
    for (int z = 0; z < 16; ++z)
        for (int x = 0; x < 16; ++x) {
            CHECK(far->getBlockState(x, VoroRadeveve::kFloorY, z) == 1);
            const int e = VoroRadeveve::elementForBrick(far->getBlock(x, VoroRadeveve::kFloorY + 1, z));
            wrongElement |= e >= 0 && e != 0;
        }
    CHECK(!wrongElement);
}

// The kill and chest checks come before the retirements, because they need the fire and rainbow
// runs to be active.
void killChestAndRetirementChecks(GearSuiteRuns& s)
{
    {
        World dropWorld;
        EntityManager drops(dropWorld, 0xD00D1234u, DimId::Overworld);
        Player player;
        player.mode = GameMode::Creative;
        Inventory inventory;
        // A heart dropped by chance gets 256 tries to appear. Flushing after each spawn moves the
        // new mob to the end of the list, which is why size - 1 addresses it, and 1000 damage far
        // exceeds its health of 1.
        for (int i = 0; i < 256; ++i) {
            drops.spawn(EntityType::DungeonSkitter, {0.5f, 64.0f, 0.5f});
            drops.flushPending();
            drops.damageEntity(static_cast<int>(drops.entities().size()) - 1, 1000.0f, glm::vec3(0.0f), false, -1);
        }
        drops.update(player, inventory, 0.01f, 0.01, false, false, false, {}, 0.3f);
        drops.flushPending();
        for (const Entity& e : drops.entities())
            if (e.alive && static_cast<int>(e.type) == 33)
                CHECK(!isElementalHeart(e.item.id));
    }

    VoroRadeveve& d = s.dungeons;
    if (!s.fireRun.dimension || !s.iceRun.dimension || !s.rainbowRun.dimension) {
        // Turns a missing run into a visible failure. Returning here also avoids following an
        // empty dimension pointer.
        CHECK(false);
        return;
    }
    Dimension& fire = *s.fireRun.dimension;
    // Folds fifty results into one check; a single refused kill would leave it false. The run's
    // tally and the one at player index 0 must both reach 50.
    bool counted = true;
    for (int i = 0; i < 50; ++i)
        counted &= d.recordKill(fire, s.fireRun.spawn, 0);
    CHECK(counted);
    CHECK(d.runs()[0].kills == 50);
    CHECK(d.playerKills()[0] == 50);

    ContainerStore::Slots testChest{};
    testChest[0] = ItemStack(items::FireHeart, 1);
    const glm::ivec3 locked = s.fireRun.exitGate + glm::ivec3(2, 0, 0);
    fire.world.setBlock(locked.x, locked.y, locked.z, BlockId::LockedElementalChest);
    fire.containers.set(locked, testChest);
    // The wrong key is tried first, so the success of the fire key also shows that a refused
    // attempt leaves the chest locked and usable.
    CHECK(!d.unlockChest(fire, locked, items::IceDungeonKey));
    CHECK(d.unlockChest(fire, locked, items::FireDungeonKey));
    CHECK(fire.world.getBlock(locked.x, locked.y, locked.z) == BlockId::ElementalChest);
    const ContainerStore::Slots* opened = fire.containers.get(locked);
    // A single fire heart adds 1 and any other non-empty stack adds 100, so a total of 1 means the
    // heart and nothing else. A heart with one stray stack would give 101.
    int heartStacks = 0;
    if (opened != nullptr)
        for (const ItemStack& st : *opened)
            heartStacks += st.empty() ? 0 : (st.id == items::FireHeart && st.count == 1 ? 1 : 100);
    CHECK(opened != nullptr && (*opened)[0].id == items::FireHeart);
    CHECK(heartStacks == 1);

    Dimension& rainbow = *s.rainbowRun.dimension;
    const glm::ivec3 rainbowLocked = s.rainbowRun.exitGate + glm::ivec3(2, 0, 0);
    rainbow.world.setBlock(rainbowLocked.x, rainbowLocked.y, rainbowLocked.z, BlockId::LockedElementalChest);
    rainbow.containers.set(rainbowLocked, testChest);
    // The rainbow chest is filled with the same fire heart, opens with the key of element 8 and
    // must then hold a rainbow heart in that slot, so unlocking here changes the contents as well
    // as the block.
    CHECK(d.unlockChest(rainbow, rainbowLocked, items::DawnDungeonKey));
    const ContainerStore::Slots* rainbowOpened = rainbow.containers.get(rainbowLocked);
    CHECK(rainbowOpened != nullptr && (*rainbowOpened)[0].id == items::RainbowHeart);

    const ItemId moonStone = VoroRadeveve::stoneForElement(4);
    // Position, stone and seed are the same for both solo runs. While a run is active such a call
    // would join it, as the fire run showed, but after retirement it must open a new run with new
    // ids.
    const VoroRadeveve::CreateResult soloA = d.create(s.hub, {90, 70, -90}, moonStone, kGearSuiteSeed);
    CHECK(soloA.ok && !soloA.joinedExisting);
    CHECK(soloA.dimension && d.retireIfUnoccupied(*soloA.dimension, soloA.runId, {}));
    const VoroRadeveve::CreateResult soloB = d.create(s.hub, {90, 70, -90}, moonStone, kGearSuiteSeed);
    CHECK(soloB.ok && !soloB.joinedExisting && soloB.runId != soloA.runId && soloB.instanceId != soloA.instanceId);
    CHECK(soloB.dimension && d.retireIfUnoccupied(*soloB.dimension, soloB.runId, {}));

    CHECK(d.retireIfUnoccupied(*s.iceRun.dimension, s.iceRun.id, {}));
    CHECK(d.retireIfUnoccupied(rainbow, s.rainbowRun.id, {}));
    CHECK(d.retireIfUnoccupied(fire, s.fireRun.id, {}));
    CHECK(d.activeRuns() == 0);

    World jade;
    const BlockId crystal = static_cast<BlockId>(ItemRegistry::byName("jade_crystal"));
    for (int z = 2; z <= 6; ++z)
        for (int x = 2; x <= 6; ++x)
            jade.setBlock(x, 64, z, crystal);
    // A stone pillar two blocks high stands on the middle of the crystal platform, so the spot
    // right above the requested cell is blocked. The result must lie within 1.5 blocks of the
    // centre sideways and in a cell that is not solid.
    jade.setBlock(4, 65, 4, BlockId::Stone);
    jade.setBlock(4, 66, 4, BlockId::Stone);
    const glm::vec3 safe = VoroRadeveve::safeReturnPosition(jade, {4, 64, 4});
    CHECK(std::hypot(safe.x - 4.5f, safe.z - 4.5f) <= 1.5f);
    CHECK(!jade.isSolid(static_cast<int>(std::floor(safe.x)), static_cast<int>(std::floor(safe.y)),
                        static_cast<int>(std::floor(safe.z))));
}

} // namespace

void testElementalGearAndDungeons()
{
    selftest::describe("elemental gear and isolated Jade dungeons");
    BlockRegistry::init();
    ItemRegistry::init();
    Crafting::init();
    gearAndItemChecks();
    GearSuiteRuns runs;
    runAndLayoutChecks(runs);
    killChestAndRetirementChecks(runs);
}

} // namespace tevak2
