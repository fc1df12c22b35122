// The game's bodies of the player controller's hooks on a small session:
// eating and its one-time food bonus, the creative pick, melee hits, the Sol
// grab and throw, the ice cream machine, and the sounds the hooks play.

#include "support/AudioTestSupport.h"
#include "support/EntityTestWorld.h"

#include "audio/AudioManager.h"
#include "audio/SoundBank.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "block/SpawnEggs.h"
#include "entity/EntityManager.h"
#include "game/SolGrab.h"
#include "game/portalguns/JorvSample.h"
#include "inventory/Inventory.h"
#include "player/PlayerController.h"
#include "session/Session.h"
#include "session/play/PlayerHookBodies.h"
#include "session/play/PlayInput.h"
#include "session/play/ScreenInput.h"
#include "session/play/VillageServices.h"
#include "session/run/PlayWiring.h"
#include "ui/JorvTuningWheel.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// A Session with one small superflat dimension and the player set on it, built anew for each test
// or table row so that no chat line, sound or entity carries over. play is declared after s
// because its initializer takes s, and d points into s, so the fixture should be used in place and
// not copied.
struct HookGame {
    Session s;
    PlayRefs play = playRefs(s);
    Dimension* d = nullptr;

    HookGame()
    {
        // The block and item tables are filled before the dimension is made and the floor laid,
        // since both tables are global and later steps look blocks and items up in them.
        testsupport::initBlockTables();
        ItemRegistry::init();
        s.world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 3, "", false, GenMode::Superflat,
                                                      SuperflatConfig{});
        d = s.world.dimensions[0].get();
        testsupport::fillCells(d->world, {-8, 60, -8}, {8, 63, 8}, BlockId::Dirt);
        testsupport::markGenerated(d->world);
        s.world.player.pos = {0.5f, 64.0f, 0.5f};
        // With the player at z 0.5 this makes smaller z the ground in front, which is where add
        // puts entities by default.
        s.world.player.camera.yaw = -90.0f; // along -z
        s.world.player.camera.pitch = 0.0f;
        s.world.player.syncCamera();
    }
    // Spawns an entity, two blocks ahead of the player unless told otherwise, and returns its
    // index. A spawn is only pending until flushPending, so without the flush the size would not
    // count it yet. The index is that of the last element and holds as long as nothing is removed
    // from the list.
    int add(EntityType type, glm::vec3 at = {0.5f, 64.0f, -1.5f})
    {
        d->entities->spawn(type, at);
        d->entities->flushPending();
        return static_cast<int>(d->entities->entities().size()) - 1;
    }
    // Looks the entity up again on each call. Tests keep indices rather than references, because a
    // later add can grow the list and move its elements.
    Entity& at(int i) { return d->entities->mutableEntities()[static_cast<size_t>(i)]; }
    // Counts the chat lines equal to the whole text. A part of a line does not match, so tests can
    // tell a line shown once from one shown twice.
    int lines(const std::string& text) const
    {
        int n = 0;
        for (const std::string& l : s.chat.transcript())
            n += l == text ? 1 : 0;
        return n;
    }
    bool saw(const std::string& text) const { return lines(text) > 0; }
};

} // namespace

// Each hook sounds as a fresh mixer playing its sounds at their volumes: every
// sound has a recording of its own pitch, so another sound or another volume
// mixes to other samples.
TEST(PlayerHookBodies, EachHookPlaysItsSoundsAtTheirVolumes)
{
    audiotest::ScratchDir sounds;
    const SoundId recorded[] = {SoundId::TornadoGust, SoundId::Pickup, SoundId::GelBounce, SoundId::Eat, SoundId::Burp};
    // The tones step by 170 from 300: 300, 470, 640, 810 and 980. Each file takes its name from
    // SoundBank::name, so the mixers find the recordings by sound.
    for (size_t i = 0; i < std::size(recorded); ++i)
        audiotest::writeMono(sounds.file(std::string(SoundBank::name(recorded[i])) + ".wav"),
                             audiotest::tone(2048, 300.0f + 170.0f * static_cast<float>(i), 0.5f));
    struct Played {
        SoundId id;
        float volume;
    };
    // One case: act calls the hook on a fresh game, and heard lists what a bare mixer must play to
    // give the same samples.
    struct Row {
        const char* what;
        std::function<void(HookGame&)> act;
        std::vector<Played> heard;
    };
    // The three bounce rows fit a straight line that ends at 40: 0.45 at rest, 0.45 + 0.5 * 20 /
    // 40 = 0.7 at 20, and 0.95 at 60 because the speed counts as 40 at most.
    const Row rows[] = {
        {"the sword rush's gust", [](HookGame& g) { puffBody(g.play); }, {{SoundId::TornadoGust, 0.42f}}},
        {"the tier viewer opening",
         [](HookGame& g) {
             // The viewer goes in the offhand before the call, as the hook is expected to open on
             // the strength of that item.
             g.s.world.inventory.slot(Inventory::OFFHAND) = ItemStack(items::CraftingViewer, 1);
             EXPECT_TRUE(openTierViewerBody(g.play, BlockId::Stone));
         },
         {{SoundId::Pickup, 0.35f}}},
        {"a creative pick",
         [](HookGame& g) {
             // Outside Creative the pick does nothing, so without this line the row would have no
             // sound to compare.
             g.s.world.player.mode = GameMode::Creative;
             creativePickBody(g.play, g.add(EntityType::Cow));
         },
         {{SoundId::Pickup, 0.45f}}},
        {"a bounce at rest", [](HookGame& g) { impactBody(g.play, 0.0f); }, {{SoundId::GelBounce, 0.45f}}},
        {"a bounce at 20", [](HookGame& g) { impactBody(g.play, 20.0f); }, {{SoundId::GelBounce, 0.7f}}},
        {"a bounce past 40", [](HookGame& g) { impactBody(g.play, 60.0f); }, {{SoundId::GelBounce, 0.95f}}},
        {"eating bread", [](HookGame& g) { ateBody(g.play, items::Bread); },
         {{SoundId::Eat, 0.75f}, {SoundId::Burp, 0.35f}}},
    };
    // Mixes 4096 stereo frames, hence two samples for each frame in the buffer. Mixing moves the
    // playback on, so each mixer is mixed once, from its start.
    auto mixOf = [](AudioManager& audio) {
        std::vector<int16_t> out(2 * 4096);
        audio.mix(out.data(), 4096);
        return out;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        HookGame g;
        g.s.audio.initOffline(sounds.path.string(), false);
        r.act(g);
        // The reference mixer reads the same directory with the same settings as the game's. The
        // only difference left between them is which sounds were started and how loud.
        AudioManager want;
        want.initOffline(sounds.path.string(), false);
        for (const Played& p : r.heard)
            want.play(p.id, p.volume);
        const std::vector<int16_t> heard = mixOf(g.s.audio), expected = mixOf(want);
        // Two silent buffers would also be equal. This makes sure the expected mix has sound in
        // it, so that missing recordings can't let every row pass.
        ASSERT_GT(audiotest::peak(expected.data(), expected.size()), 0);
        EXPECT_EQ(heard, expected);
    }
}

TEST(PlayerHookBodies, AFoodBonusComesOnceAndOnlyForFoodItems)
{
    HookGame g;
    // Computed from the registry instead of written as a number, so a change to bread's food
    // points moves the expected chat line along with it.
    const int bonus = ItemRegistry::get(items::Bread).foodPoints * 3;
    ASSERT_GT(bonus, 0);
    const std::string line = "[HEALTH] New food bonus: +" + std::to_string(bonus) + " XP";
    // Level and xp are added up because gained xp may be turned into a level, which can leave the
    // xp value alone lower than before.
    const float xpBefore = g.s.world.player.healthStat.xp + static_cast<float>(g.s.world.player.healthStat.level);
    ateBody(g.play, items::Bread);
    ateBody(g.play, items::Bread);
    EXPECT_EQ(g.lines(line), 1) << "the bonus line shows the first time only";
    // An item's bit is its id minus 448, so id 448 is bit 0 and id 450 is bit 2. The set bit is
    // what keeps the second loaf from earning the bonus again.
    EXPECT_NE(g.s.world.level.eatenFoodsLo & (uint64_t{1} << (items::Bread - 448)), 0u);
    EXPECT_GT(g.s.world.player.healthStat.xp + static_cast<float>(g.s.world.player.healthStat.level), xpBefore);

    // A block item below 448 never gets a bonus, nor sets a bit.
    const uint64_t lo = g.s.world.level.eatenFoodsLo, hi = g.s.world.level.eatenFoodsHi;
    const size_t before = g.s.chat.transcript().size();
    ateBody(g.play, static_cast<uint16_t>(BlockId::Cobblestone));
    // Compares the transcript's size instead of looking for the bonus text, so a line with any
    // wording would fail.
    EXPECT_EQ(g.s.chat.transcript().size(), before);
    EXPECT_EQ(g.s.world.level.eatenFoodsLo, lo);
    EXPECT_EQ(g.s.world.level.eatenFoodsHi, hi);
}

TEST(PlayerHookBodies, PcpStacksToFiveAndItsTimerStopsAtFiveMinutes)
{
    struct Row {
        float time;
        uint8_t level;
        uint8_t levelAfter;
        float timeAfter;
    };
    // The first row is a fresh dose: with no time left the old level 3 is forgotten, and the stack
    // starts at 1 with 60 s. A dose on a running timer adds one level and 60 s: level 4 with 100 s
    // becomes 5 with 160 s, while level 5 with 280 s stays at 5 and 340 s is cut to 300 s.
    const Row rows[] = {{0.0f, 3, 1, 60.0f}, {100.0f, 4, 5, 160.0f}, {280.0f, 5, 5, 300.0f}};
    for (const Row& r : rows) {
        HookGame g;
        g.s.world.player.rageTime = r.time;
        g.s.world.player.rageLevel = r.level;
        // Set in every row, so that the fresh dose has a hold to clear and the later doses have
        // one to keep.
        g.s.world.player.rageHold = true;
        ateBody(g.play, items::PCP);
        EXPECT_EQ(g.s.world.player.rageLevel, r.levelAfter) << r.time;
        EXPECT_FLOAT_EQ(g.s.world.player.rageTime, r.timeAfter) << r.time;
        EXPECT_EQ(g.s.world.player.rageHold, r.time > 0.0f) << "a fresh dose lets go of the hold";
        EXPECT_TRUE(g.saw("[PCP] Stack " + std::to_string(r.levelAfter) +
                          "/5: speed, strength, damage taken, and duration increased."));
    }
}

TEST(PlayerHookBodies, CreativePickTakesTheEggOfACreatureOnly)
{
    HookGame g;
    const int cow = g.add(EntityType::Cow);
    const int drop = g.add(EntityType::DroppedItem, {2.5f, 64.0f, 0.5f});
    // The egg is expected in the selected slot, so the test selects an empty one and then watches
    // that same slot.
    g.s.world.inventory.selected = 3;

    creativePickBody(g.play, cow); // not in Creative
    EXPECT_TRUE(g.s.world.inventory.slot(3).empty());

    g.s.world.player.mode = GameMode::Creative;
    creativePickBody(g.play, drop);
    // Indices that name no entity, -1 for none and 99 past a list of two, must be turned away
    // before the list is read.
    creativePickBody(g.play, -1);
    creativePickBody(g.play, 99);
    EXPECT_TRUE(g.s.world.inventory.slot(3).empty());
    EXPECT_TRUE(g.s.chat.transcript().empty()) << "a non-creature prints nothing";

    creativePickBody(g.play, cow);
    const ItemId egg = spawnEggForEntity(EntityType::Cow);
    ASSERT_NE(egg, ITEM_NONE);
    // The selected slot was empty and no other slot held the egg, so it lands here.
    EXPECT_EQ(g.s.world.inventory.slot(3).id, egg);
    EXPECT_TRUE(g.saw(std::string("[CREATIVE] Picked ") + ItemRegistry::get(egg).name));

    // The egg already in the hotbar is selected instead, with a count of one.
    g.s.world.inventory.slot(3) = ItemStack();
    // Seven eggs in slot 4 while slot 3 is still selected. The pick must move the selection from 3
    // to 4 and cut the count from 7 to 1, leaving slot 3 empty instead of making a second stack.
    g.s.world.inventory.slot(4) = ItemStack(egg, 7);
    creativePickBody(g.play, cow);
    EXPECT_EQ(g.s.world.inventory.selected, 4);
    EXPECT_EQ(g.s.world.inventory.slot(4).count, 1);
    EXPECT_TRUE(g.s.world.inventory.slot(3).empty());
}

TEST(PlayerHookBodies, PickFollowsTheEntityReachAndAttackHurts)
{
    HookGame g;
    const int cow = g.add(EntityType::Cow);
    const glm::vec3 eye = g.s.world.player.eyePos();
    // Aims half a block above the cow's position, so that the ray meets its body and not the
    // ground at its feet.
    const glm::vec3 dir = glm::normalize(g.at(cow).pos + glm::vec3(0.0f, 0.5f, 0.0f) - eye);
    EXPECT_EQ(pickEntityBody(g.play, eye, dir, 4.5f), cow);
    // The distance passed in stays 4.5, so a miss now can only come from the player's reach
    // attribute.
    g.s.world.player.attributes.set(AttributeId::EntityReach, 0.0f);
    EXPECT_EQ(pickEntityBody(g.play, eye, dir, 4.5f), -1) << "no reach finds nothing";

    // Copied out before the blow, since at returns the live entity, whose health the attack
    // changes.
    const float health = g.at(cow).health;
    attackEntityBody(g.play, cow, 3.0f, glm::vec3(0.0f, 0.0f, -1.0f), false, false);
    EXPECT_LT(g.at(cow).health, health);
    attackEntityBody(g.play, 99, 3.0f, glm::vec3(0.0f), true, false); // no entity: only the burst
}

TEST(PlayerHookBodies, SolGrabHoldsCarriesAndThrows)
{
    HookGame g;
    const int cow = g.add(EntityType::Cow);
    const glm::vec3 chest = g.s.world.player.pos + glm::vec3(0.0f, 1.2f, 0.0f);
    const glm::vec3 ahead(0.0f, 0.0f, -1.0f);

    // The search starts at chest height, 1.2 above the player's position, and looks along the
    // given direction. It reports an entity index, or -1 when there is nothing to take.
    PlayerController::SolGrabTarget t = solGrabTargetBody(g.play, chest, ahead, 3.4f);
    ASSERT_EQ(t.entity, cow);
    EXPECT_EQ(t.holdSeconds, 0.0f) << "a cow is held without limit";
    EXPECT_FALSE(t.bird);
    EXPECT_EQ(solGrabTargetBody(g.play, chest, -ahead, 3.4f).entity, -1) << "nothing behind";

    // The grab takes an index but gives back the entity's netId, and carrying and releasing go by
    // that id. This way a hold does not depend on the entity's place in the list.
    const uint32_t id = solGrabBody(g.play, cow);
    ASSERT_EQ(id, g.at(cow).netId);
    EXPECT_TRUE(g.at(cow).heldByPlayer);
    EXPECT_EQ(solGrabTargetBody(g.play, chest, ahead, 3.4f).entity, -1) << "a held creature is not offered again";
    EXPECT_TRUE(solCarryBody(g.play, id, {3.0f, 66.0f, 3.0f}, 45.0f));
    EXPECT_EQ(g.at(cow).pos, glm::vec3(3.0f, 66.0f, 3.0f));

    // The speed here is about 16.2, the root of 2.5² + 16², which is enough to open the impact
    // window. The zero velocity used for the zombie below opens none.
    solReleaseBody(g.play, id, {0.0f, 2.5f, -16.0f}, true);
    EXPECT_FALSE(g.at(cow).heldByPlayer);
    EXPECT_GT(g.at(cow).thrownTime, 0.0f) << "a fast throw hurts on impact";
    EXPECT_FALSE(g.at(cow).angry) << "a thrown cow does not turn on its thrower";
    // The false result is how the carrier learns that the hold has ended.
    EXPECT_FALSE(solCarryBody(g.play, id, {0.0f, 66.0f, 0.0f}, 0.0f)) << "no longer held";

    // A zombie wrenches loose after 30 s; the chat says so when it does.
    const int zombie = g.add(EntityType::Zombie, {0.5f, 64.0f, -2.0f});
    // The cow was carried to z 3, behind the player, so the zombie is the only creature ahead and
    // the search can't pick the wrong one.
    t = solGrabTargetBody(g.play, chest, ahead, 3.4f);
    ASSERT_EQ(t.entity, zombie);
    EXPECT_EQ(t.holdSeconds, 30.0f);
    const uint32_t zid = solGrabBody(g.play, zombie);
    EXPECT_TRUE(g.saw("[SOL] Hoisted. It wrenches loose in 30s."));
    // No 30 s pass in this test: the release is called directly, as it is when the time runs out.
    // The false in the last place, against true for the throw above, goes with the chat line about
    // wrenching free.
    solReleaseBody(g.play, zid, glm::vec3(0.0f), false);
    EXPECT_TRUE(g.saw("[SOL] It wrenched free."));
    EXPECT_EQ(g.at(zombie).thrownTime, 0.0f) << "a slow release sets no impact window";
    EXPECT_TRUE(g.at(zombie).angry) << "a hostile creature turns on its thrower";
}

TEST(PlayerHookBodies, GrabRefusesWhatCannotBeHeld)
{
    // All the entities share one spot, which does not matter here because grabMob takes an index
    // and does no aiming.
    HookGame g;
    const int boss = g.add(EntityType::Tevak8dos);
    const int drop = g.add(EntityType::DroppedItem);
    const int ridden = g.add(EntityType::ToskoCube);
    // Rider and mount are tied from both ends, by the flag on the mount and the netId on the
    // rider, and each end alone must refuse the grab.
    g.at(ridden).ridden = true;
    const int rider = g.add(EntityType::Zombie);
    g.at(rider).vehicleNetId = g.at(ridden).netId;
    const int cube = g.add(EntityType::ChamberCube);
    const int sheep = g.add(EntityType::Sheep);
    g.at(sheep).leashed = true;
    EntityManager& em = *g.d->entities;
    EXPECT_FALSE(em.grabMob(boss));
    EXPECT_FALSE(em.grabMob(drop));
    EXPECT_FALSE(em.grabMob(ridden));
    EXPECT_FALSE(em.grabMob(rider));
    EXPECT_FALSE(em.grabMob(-1));
    EXPECT_TRUE(em.grabMob(cube)) << "a chamber cube is grabbed although it is no creature";
    EXPECT_FALSE(em.grabMob(cube)) << "already held";
    EXPECT_TRUE(em.grabMob(sheep));
    EXPECT_FALSE(g.at(sheep).leashed) << "grabbing drops the lead";
    // Neither an id of 0 nor the id of an entity that nobody holds counts as a release, so both
    // return false.
    EXPECT_FALSE(em.releaseMobByNetId(0, glm::vec3(1.0f)));
    EXPECT_FALSE(em.releaseMobByNetId(g.at(boss).netId, glm::vec3(1.0f))) << "not held";
}

TEST(PlayerHookBodies, TheIceCreamMachineNeedsSixteenWires)
{
    HookGame g;
    const glm::ivec3 cell(2, 64, 2);
    // The state is 3 and not 0, so that a repair that put the new block down with a default state
    // would show.
    g.d->world.setBlockWithState(cell.x, cell.y, cell.z, BlockId::BrokenIceCreamMachine, 3);
    const ItemId wire = static_cast<ItemId>(BlockId::ItemTransferWire);
    // One wire short of the 16 needed.
    g.s.world.inventory.slot(5) = ItemStack(wire, 15);
    // The result says that the hook took the click, not that the repair worked, so it is true for
    // a refusal as well.
    EXPECT_TRUE(useBlockBody(g.play, cell, BlockId::BrokenIceCreamMachine));
    EXPECT_TRUE(g.saw("[ICE CREAM MACHINE] BROKEN. Repair requires 16 Item Transferable Wires."));
    EXPECT_EQ(g.d->world.getBlock(cell.x, cell.y, cell.z), BlockId::BrokenIceCreamMachine);

    g.s.world.inventory.slot(5) = ItemStack(wire, 16);
    EXPECT_TRUE(useBlockBody(g.play, cell, BlockId::BrokenIceCreamMachine));
    EXPECT_EQ(g.d->world.getBlock(cell.x, cell.y, cell.z), BlockId::IceCreamMachine);
    EXPECT_EQ(g.d->world.getBlockState(cell.x, cell.y, cell.z), 3) << "the repair keeps the state";
    // Exactly 16 wires are spent, so the stack is gone and none are left over.
    EXPECT_EQ(g.s.world.inventory.count(wire), 0);

    EXPECT_TRUE(useBlockBody(g.play, cell, BlockId::IceCreamMachine));
    EXPECT_EQ(g.s.world.inventory.count(items::IceCream), 1);

    // A plain block outside any village is not the hook's.
    EXPECT_FALSE(useBlockBody(g.play, {0, 63, 0}, BlockId::Dirt));
}

TEST(PlayerHookBodies, VillageFeesAreFreeInCreative)
{
    HookGame g;
    g.s.world.inventory.slot(0) = ItemStack(items::Emerald, 2);
    // Three are asked of two. The fee is taken whole or not at all, so the two emeralds must still
    // be there afterwards.
    EXPECT_FALSE(payVillageFee(g.s.world, items::Emerald, 3));
    EXPECT_EQ(g.s.world.inventory.count(items::Emerald), 2) << "a refused fee takes nothing";
    EXPECT_TRUE(payVillageFee(g.s.world, items::Emerald, 2));
    EXPECT_EQ(g.s.world.inventory.count(items::Emerald), 0);
    g.s.world.player.mode = GameMode::Creative;
    // The emeralds were used up by the payment above, so this passes on the game mode alone.
    EXPECT_TRUE(payVillageFee(g.s.world, items::Emerald, 5));
}

// The tuning wheel's results as the game applies them: the sound of each, the
// chat lines, what becomes of the samples, and the wheel's entries rebuilt from
// them. A right click on a block that is only in the inventory has nothing to
// remove and so stays silent; a hold released over a sector tunes it and closes.
TEST(PlayerHookBodies, TheTuningWheelAppliesEachResultWithItsCue)
{
    audiotest::ScratchDir sounds;
    const SoundId recorded[] = {SoundId::Pickup, SoundId::PortalFizzle};
    for (size_t i = 0; i < std::size(recorded); ++i)
        audiotest::writeMono(sounds.file(std::string(SoundBank::name(recorded[i])) + ".wav"),
                             audiotest::tone(2048, 340.0f + 190.0f * static_cast<float>(i), 0.5f));
    const uint16_t stone = static_cast<uint16_t>(BlockId::Stone), dirt = static_cast<uint16_t>(BlockId::Dirt);
    // Builds a sample from the block and then overrides its origin and weight. The origin decides
    // whether clearing the sample removes it or only sets its weight to 0.
    auto sample = [](uint16_t block, uint8_t weight, bool fromInventory) {
        JorvSample s = sampleFromBlock(static_cast<BlockId>(block));
        s.fromInventory = fromInventory ? 1 : 0;
        s.weight = weight;
        return s;
    };
    struct Played {
        SoundId id;
        float volume;
    };
    struct Row {
        const char* what;
        std::vector<JorvSample> samples;
        bool stoneInHand; // a stack of stone on the hotbar
        int entry;        // the sector under the pointer; -2 the centre
        int button;       // 0 left click, 1 right click, -1 the key let go half a second after opening
        std::vector<Played> heard;
        std::string line; // empty: no chat line
        std::vector<std::pair<uint16_t, uint8_t>> after; // block and weight of each sample left
    };
    const std::string full = "[JORV PORTAL] Four samples at most. Take one out first (right-click it).";
    const std::string cleared = "[JORV PORTAL] Tuning cleared: the next pocket can be anything.";
    // Samples from the world stay in the list at weight 0, while those made from the inventory
    // leave it. A tuning click on a world sample steps its weight and wraps, so 3 goes to 0. With
    // four samples already tuned, a fifth block joins at weight 0 only and the chat gives the
    // limit.
    const Row rows[] = {
        {"a right click on an inventory block", {}, true, 0, 1, {}, "", {}},
        {"a right click on a world sample", {sample(dirt, 2, false)}, false, 0, 1, {{SoundId::Pickup, 0.3f}}, "",
         {{dirt, 0}}},
        {"a right click on a sample made from the inventory", {sample(dirt, 1, false), sample(stone, 1, true)}, false,
         1, 1, {{SoundId::Pickup, 0.3f}}, "", {{dirt, 1}}},
        {"a left click on an inventory block", {}, true, 0, 0, {{SoundId::Pickup, 0.45f}}, "", {{stone, 1}}},
        {"a left click past four tuned samples",
         {sample(dirt, 1, false), sample(dirt, 2, false), sample(dirt, 3, false), sample(dirt, 1, false)}, true, 4, 0,
         {}, full, {{dirt, 1}, {dirt, 2}, {dirt, 3}, {dirt, 1}, {stone, 0}}},
        {"a left click on the centre", {sample(dirt, 2, false), sample(stone, 1, true)}, false, -2, 0,
         {{SoundId::PortalFizzle, 0.4f}}, cleared, {{dirt, 0}}},
        {"a hold let go over a world sample", {sample(dirt, 3, false)}, false, 0, -1, {{SoundId::Pickup, 0.45f}}, "",
         {{dirt, 0}}},
    };
    auto mixOf = [](AudioManager& audio) {
        std::vector<int16_t> out(2 * 4096);
        audio.mix(out.data(), 4096);
        return out;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        HookGame g;
        g.s.audio.initOffline(sounds.path.string(), false);
        // Samples and inventory are set before the wheel opens, because open builds the entries
        // from both.
        g.s.world.level.jorvSamples = r.samples;
        if (r.stoneInHand)
            g.s.world.inventory.slot(0) = ItemStack(static_cast<ItemId>(BlockId::Stone), 5);
        JorvTuningWheel& wheel = g.s.play.screens.jorvWheel;
        wheel.open(g.s.world.level.jorvSamples, g.s.world.inventory, 10.0);
        const int n = static_cast<int>(wheel.entries().size());
        // Guards the division by n below and makes sure the sector exists. The centre, given as
        // -2, only needs one entry or more.
        ASSERT_GT(n, std::max(r.entry, 0));
        // The middle of the sector on the icon ring of a 1280 x 720 HUD (radii 72 and 216).
        glm::dvec2 at{640.0, 360.0};
        if (r.entry >= 0) {
            // Sectors run clockwise from the top, with y growing downward. For entry 1 of 2 the
            // angle is half a turn, so the pointer goes from (640, 360) to (640, 504). The centre
            // row skips this and stays in the middle.
            const double a = 6.283185307 * r.entry / n;
            at += glm::dvec2(std::sin(a), -std::cos(a)) * 144.0;
        }
        Input& in = g.s.input;
        in.scripted.windowSize = {1280, 720};
        in.scripted.cursor = at;
        // Starts out released, so that the check for a captured pointer at the end sees a real
        // change.
        in.scripted.captured = false;
        if (r.button >= 0)
            in.scripted.mouse[static_cast<size_t>(r.button)] = 1;
        // The wheel opened at 10.0 and its key is not down in any row. A click comes 0.05 s later,
        // while 0.5 s is long enough for the missing key to count as a hold let go.
        const double now = r.button >= 0 ? 10.05 : 10.5;
        // Called after the scripted window, pointer and buttons are set, so that this frame reads
        // them.
        in.beginFrame(now);
        g.s.world.now = now;
        ASSERT_TRUE(screensAfterInventory(g.play));

        AudioManager want;
        want.initOffline(sounds.path.string(), false);
        for (const Played& p : r.heard)
            want.play(p.id, p.volume);
        // Silence is a valid result here, as some rows expect no sound, so there is no check on
        // the peak.
        EXPECT_EQ(mixOf(g.s.audio), mixOf(want));
        EXPECT_EQ(g.lines(full), r.line == full ? 1 : 0);
        EXPECT_EQ(g.lines(cleared), r.line == cleared ? 1 : 0);
        const std::vector<JorvSample>& left = g.s.world.level.jorvSamples;
        std::vector<std::pair<uint16_t, uint8_t>> kept;
        for (const JorvSample& s : left)
            kept.emplace_back(s.block, s.weight);
        // Compares order as well as content, so a sample that moved within the list would fail.
        EXPECT_EQ(kept, r.after);
        // The entries follow the samples at once: one per sample, samples first.
        size_t sampleEntries = 0;
        for (const JorvTuningWheel::Entry& e : wheel.entries())
            sampleEntries += e.fromInventory ? 0 : 1;
        EXPECT_EQ(sampleEntries, left.size());
        // Described from the samples left after the action, since the line printed on closing
        // tells the new tuning and not the old one.
        const std::string tuned = "[JORV PORTAL] Tuned: " + describeJorvTuning(left);
        if (r.button >= 0) {
            EXPECT_TRUE(wheel.isOpen()) << "a click keeps the wheel open";
            EXPECT_EQ(g.lines(tuned), 0);
        } else {
            EXPECT_FALSE(wheel.isOpen());
            EXPECT_EQ(g.lines(tuned), 1);
            EXPECT_TRUE(in.scripted.captured) << "the pointer is taken back";
        }
    }
}
