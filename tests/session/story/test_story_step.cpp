#include "support/EntityTestWorld.h"
#include "support/WorldBundle.h"
#include "block/ItemIds.h"
#include "game/sidemodes/DodivuvStory.h"
#include "net/Client.h"
#include "session/Session.h"
#include "session/run/StoryWiring.h"
#include "entity/Entity.h"
#include "server/StoryWorld.h"
#include "session/story/StoryStep.h"
#include "ui/InventoryScreen.h"
#include "session/world/Streaming.h"
#include "world/World.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <gtest/gtest.h>

#include <memory>

using namespace tevak2;

namespace {

BossSighting boss(float health, EntityType type = EntityType::Zuvovoz)
{
    BossSighting b;
    b.type = type;
    b.health = health;
    b.maxHealth = 100.0f;
    b.height = 4.0f;
    return b;
}

// A fight whose intro has already been skipped.
StoryState fightUnderWay()
{
    StoryState st;
    const BossSighting b = boss(100.0f);
    arkFightStep(st, &b, false, 0.016, true);
    return st;
}

} // namespace

TEST(StoryStep, BossIsTheFirstZuvovozElseTheLastZorvek)
{
    std::vector<Entity> es(5);
    es[0].type = EntityType::Zorvek;
    es[1].type = EntityType::Cow;
    es[2].type = EntityType::Zorvek;
    es[3].type = EntityType::Zuvovoz;
    es[3].alive = false;
    es[4].type = EntityType::Zuvovoz;
    EXPECT_EQ(findArkBoss(es), 4);
    es[4].alive = false;
    EXPECT_EQ(findArkBoss(es), 2);
    es[0].alive = es[2].alive = false;
    EXPECT_EQ(findArkBoss(es), -1);
}

// A scene lasts while the player keeps still; a movement key or the stick
// pushed past 0.2 ends it. The mouse is no movement: the scene has its own camera.
TEST(StoryStep, ASceneEndsWhenThePlayerMoves)
{
    struct Case {
        const char* what;
        bool keys;
        glm::vec2 stick;
        bool cancelled;
    };
    const Case cases[] = {
        {"still", false, {0.0f, 0.0f}, false},
        {"a movement key", true, {0.0f, 0.0f}, true},
        {"the stick pushed", false, {0.0f, 0.5f}, true},
        {"the stick just past 0.2", false, {0.15f, 0.15f}, true},
        {"the stick just short of 0.2", false, {0.14f, 0.14f}, false},
        {"the stick resting", false, {0.1f, 0.1f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(storySceneCancelled(c.keys, c.stick), c.cancelled) << c.what;
}

TEST(StoryStep, PhasesAndTheirBanners)
{
    EXPECT_EQ(bossPhase(1.0f), 1);
    EXPECT_EQ(bossPhase(0.67f), 1);
    EXPECT_EQ(bossPhase(0.66f), 2);
    EXPECT_EQ(bossPhase(0.34f), 2);
    EXPECT_EQ(bossPhase(0.33f), 3);
    EXPECT_STREQ(phaseBanner(EntityType::Zuvovoz, 2), "ZUVOVOZ SHUFFLES THE DECK");
    EXPECT_STREQ(phaseBanner(EntityType::Zuvovoz, 3), "ZUVOVOZ PLAYS THE LAST HAND");
    EXPECT_STREQ(phaseBanner(EntityType::Zorvek, 2), "ZORVEK CALLS THE DEEP");
    EXPECT_STREQ(phaseBanner(EntityType::Zorvek, 3), "ZORVEK IS ENRAGED");
}

TEST(StoryStep, IntroStartsOnceAndAClickEndsIt)
{
    StoryState st;
    const BossSighting b = boss(100.0f);
    FightOutcome out = arkFightStep(st, &b, false, 1.0, false);
    EXPECT_TRUE(out.fightChanged);
    EXPECT_TRUE(out.introCamera);
    EXPECT_NEAR(st.introTimer, kBossIntroSeconds - 1.0, 1e-9);
    EXPECT_GE(st.shake, 1.0f);
    out = arkFightStep(st, &b, false, 0.1, true);
    EXPECT_FALSE(out.fightChanged);
    EXPECT_EQ(st.introTimer, 0.0);
    // The fight goes on: no second intro until the fight ends and starts again.
    out = arkFightStep(st, &b, false, 0.1, false);
    EXPECT_FALSE(out.introCamera);
    out = arkFightStep(st, nullptr, false, 0.1, false);
    EXPECT_TRUE(out.fightChanged);
    EXPECT_EQ(st.bossHealth, -1.0f);
    out = arkFightStep(st, &b, false, 0.1, false);
    EXPECT_TRUE(out.introCamera);
}

TEST(StoryStep, HealingLowersThePhaseSoTheBannerShowsAgain)
{
    StoryState st = fightUnderWay();
    BossSighting b = boss(40.0f);
    arkFightStep(st, &b, false, 0.016, false);
    EXPECT_EQ(st.lastPhase, 2);
    EXPECT_EQ(st.banner, "ZUVOVOZ SHUFFLES THE DECK");
    st.bannerTimer = 0.0;
    b.health = 70.0f;
    arkFightStep(st, &b, false, 0.016, false);
    EXPECT_EQ(st.lastPhase, 1);
    EXPECT_EQ(st.bannerTimer, 0.0);
    b.health = 60.0f;
    arkFightStep(st, &b, false, 0.016, false);
    EXPECT_EQ(st.lastPhase, 2);
    EXPECT_DOUBLE_EQ(st.bannerTimer, kBannerSeconds);
}

TEST(StoryStep, CaptureRunShowsNoIntroNorBanner)
{
    StoryState st;
    BossSighting b = boss(100.0f);
    FightOutcome out = arkFightStep(st, &b, true, 0.016, false);
    EXPECT_FALSE(out.introCamera);
    EXPECT_EQ(st.introTimer, 0.0);
    b.health = 10.0f;
    arkFightStep(st, &b, true, 0.016, false);
    EXPECT_EQ(st.bannerTimer, 0.0);
    EXPECT_EQ(st.shake, 0.0f);
    EXPECT_EQ(st.lastPhase, 3);
}

TEST(StoryStep, IntroCameraOrbitsOutAndUpCappedInHeight)
{
    glm::vec3 eye, target;
    introCamera({0.0f, 60.0f, 0.0f}, 4.0f, kBossIntroSeconds, eye, target);
    EXPECT_NEAR(glm::length(glm::vec2(eye.x, eye.z)), 10.0f, 1e-4f);
    EXPECT_NEAR(eye.y, 58.5f, 1e-4f);
    EXPECT_NEAR(target.y, 62.2f, 1e-4f);
    introCamera({0.0f, 60.0f, 0.0f}, 4.0f, 0.0, eye, target);
    EXPECT_NEAR(glm::length(glm::vec2(eye.x, eye.z)), 27.0f, 1e-4f);
    EXPECT_NEAR(eye.y, 64.5f, 1e-4f);
}

TEST(StoryStep, TimersFallToZeroAndDebugModeCycles)
{
    StoryState st;
    st.bannerTimer = 0.5;
    st.defeatTimer = 5.0;
    storyTimers(st, 1.0);
    EXPECT_EQ(st.bannerTimer, 0.0);
    EXPECT_DOUBLE_EQ(st.defeatTimer, 4.0);
    EXPECT_EQ(nextDebugMode(0), 1);
    EXPECT_EQ(nextDebugMode(1), 2);
    EXPECT_EQ(nextDebugMode(2), 0);
}

// The level's mark of the Ark's bus is its own bit of the level's flags; the
// bus waits 10.5 east and 3.5 south of the gate, one above the terrain.
TEST(StoryStep, ArkRewardBitAndBusSpot)
{
    EXPECT_FALSE(levelRewardBit(0));
    EXPECT_TRUE(levelRewardBit(kLevelArkBusPlaced));
    EXPECT_EQ(kLevelArkBusPlaced, 1u << 6);
    EXPECT_FALSE(levelRewardBit(static_cast<uint8_t>(~kLevelArkBusPlaced))) << "no other flag stands in for it";
    const glm::vec3 spot = arkBusSpot({-40, 70, 12}, 66);
    EXPECT_FLOAT_EQ(spot.x, -29.5f);
    EXPECT_FLOAT_EQ(spot.y, 67.0f);
    EXPECT_FLOAT_EQ(spot.z, 15.5f);
}

// A won fight's bus goes beside the gate once, by the level's mark alone: an
// achievement the player holds from elsewhere places no bus, and a level whose
// bus stands gets no second one when only the progression's mark was lost.
TEST(StoryStep, TheArkBusIsPlacedOnceByTheLevelsOwnMark)
{
    struct Case {
        const char* what;
        uint64_t achievements;
        uint8_t flags;
        bool busAwarded;
        bool placed, saved;
    };
    const uint64_t held = uint64_t{1} << kBusAchievement;
    const Case cases[] = {
        {"a fresh win", 0, 0, false, true, true},
        {"the achievement held from elsewhere", held, 0, false, true, true},
        {"the progression's mark kept alone", held, 0, true, true, true},
        {"the bus standing, the progression's mark lost", 0, kLevelArkBusPlaced, false, false, true},
        {"both marks", held, kLevelArkBusPlaced, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WorldBundle w(7, true);
        ArkProgression::State& p = w.level.progression;
        p.world = 99;
        p.deposited = 63;
        p.encounter = static_cast<uint8_t>(ArkProgression::Encounter::Complete);
        p.busAwarded = c.busAwarded;
        w.level.achievements = c.achievements;
        w.level.levelFlags = c.flags;
        int placed = 0, saved = 0;
        arkReward(
            w.refs, false,
            [&]() -> Dimension* {
                ++placed;
                return nullptr;
            },
            [&] { ++saved; });
        EXPECT_EQ(placed, c.placed ? 1 : 0);
        EXPECT_EQ(saved, c.saved ? 1 : 0);
        EXPECT_TRUE(p.busAwarded);
        EXPECT_TRUE(levelRewardBit(w.level.levelFlags));
    }
}

// The ruin queue drains from its end while chunks are ready: ruin blocks go,
// anything else (a chest, sand) stays but leaves the queue; the first cell whose
// chunk is not ready stops the pass, and streaming then loads around it.
TEST(StoryStep, RuinQueueDrainsUntilAChunkIsNotReady)
{
    testsupport::initBlockTables();
    World w;
    const glm::ivec3 far(100, 64, 0); // chunk 6: never ready here
    const glm::ivec3 planks(1, 64, 0), chest(2, 64, 0), sand(3, 64, 0), bricks(4, 64, 0);
    w.setBlock(planks.x, planks.y, planks.z, BlockId::Planks);
    w.setBlock(chest.x, chest.y, chest.z, BlockId::Chest);
    w.setBlock(sand.x, sand.y, sand.z, BlockId::Sand);
    w.setBlock(bricks.x, bricks.y, bricks.z, BlockId::StoneBricks);
    std::vector<glm::ivec3> queue{bricks, far, planks, chest, sand};
    std::vector<glm::ivec3> cleared;
    const auto ready = [](const glm::ivec3& c) { return (c.x >> 4) == 0; };
    const auto clear = [&](const glm::ivec3& c) {
        w.setBlock(c.x, c.y, c.z, BlockId::Air);
        cleared.push_back(c);
    };
    EXPECT_EQ(drainRuinQueue(queue, w, ready, clear), 1);
    EXPECT_EQ(cleared, std::vector<glm::ivec3>{planks});
    EXPECT_EQ(w.getBlock(chest.x, chest.y, chest.z), BlockId::Chest);
    EXPECT_EQ(w.getBlock(sand.x, sand.y, sand.z), BlockId::Sand);
    ASSERT_EQ(queue.size(), 2u) << "stopped at the cell whose chunk is not ready";
    EXPECT_EQ(queue.back(), far);
    EXPECT_EQ(w.getBlock(bricks.x, bricks.y, bricks.z), BlockId::StoneBricks);

    const std::optional<glm::vec3> centre = ruinLoadCentre(queue, false, DimId::Overworld);
    ASSERT_TRUE(centre.has_value());
    EXPECT_EQ(*centre, glm::vec3(100.5f, 64.5f, 0.5f));
    EXPECT_EQ(kRuinLoadRadius, 2);
    EXPECT_FALSE(ruinLoadCentre(queue, true, DimId::Overworld)) << "the host clears a client's ruins";
    EXPECT_FALSE(ruinLoadCentre(queue, false, DimId::Inferno)) << "ruins stand in the overworld only";
    EXPECT_FALSE(ruinLoadCentre({}, false, DimId::Overworld));
}

// The town's robbery and its return as the host's own game and a joined
// guest's game meet them by the courthouse: the host's player is emptied, put
// on the lantern road and given it all back; a guest's game leaves its bag and
// its place to its host, and hands out nothing of its copy's store.
TEST(StoryStep, TheTownRobsAndReturnsTheHostsPlayerAndLeavesAGuestToItsHost)
{
    struct Case {
        const char* who;
        bool guest;
        bool moved;
        int diamondsRobbed, emeraldsBack;
    };
    const Case cases[] = {{"host", false, true, 0, 0}, {"guest", true, false, 3, 0}};
    for (const Case& c : cases) {
        std::unique_ptr<Session> s = std::make_unique<Session>();
        if (c.guest)
            s->frame.client = std::make_unique<net::Client>();
        DodivuvState& story = s->world.level.dodivuv;
        story.enabled = true;
        story.stage = DodivuvStage::RefugeWork;
        story.revision = 1;
        ASSERT_TRUE(Dodivuv::robbed(story.stage));
        const glm::vec3 at = Dodivuv::beat(static_cast<int>(DodivuvStage::Hearing)).target;
        s->world.player.pos = at;
        s->world.inventory.addToStorage(items::Diamond, 3);
        // A guest's copy came with the host's store in it.
        if (c.guest)
            s->world.level.dodivuvEscrow.push_back(ItemStack(items::Emerald, 2));
        StoryRefs refs = storyRefs(*s);
        storyTownStep(refs);
        EXPECT_EQ(glm::distance(s->world.player.pos, at) > 8.0f, c.moved) << c.who;
        EXPECT_EQ(s->world.inventory.count(items::Diamond), c.diamondsRobbed) << c.who;
        story.recovered = true;
        story.revision = 2;
        storyTownStep(refs);
        EXPECT_EQ(s->world.inventory.count(items::Diamond), 3) << c.who;
        EXPECT_EQ(s->world.inventory.count(items::Emerald), c.emeraldsBack) << c.who;
    }
}

// The developer keys stand back while the inventory takes the keys (Tab held
// sends them to its search): F4 then types nothing and shows no chunk borders.
TEST(StoryStep, DeveloperKeysWaitWhileTheInventoryTakesTheKeys)
{
    constexpr int kF4 = 293;
    constexpr int kTab = 258;
    struct Case {
        const char* what;
        bool inventoryTyping;
        bool bordersShown;
    };
    const Case cases[] = {{"play takes F4", false, true}, {"the inventory's search takes F4", true, false}};
    for (const Case& c : cases) {
        std::unique_ptr<Session> s = std::make_unique<Session>();
        s->frame.gameState = GameState::Playing;
        s->input.keyNow[static_cast<size_t>(kF4)] = 1;
        if (c.inventoryTyping) {
            s->inventoryScreen = std::make_unique<InventoryScreen>(s->world.inventory, s->settings);
            s->inventoryScreen->open(false);
            s->input.keyNow[static_cast<size_t>(kTab)] = 1;
        }
        StoryRefs refs = storyRefs(*s);
        storyStep(refs);
        EXPECT_EQ(s->worldPassContext.chunkBorders, c.bordersShown) << c.what;
    }
}
