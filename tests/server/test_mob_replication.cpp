// The host's mob snapshot: the nearest mobs of each player in fair turns within
// the budgets, carried items first and storm debris last; props, primed
// explosives and the dead never sent; a received tornado put back in range.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/MobData.h"
#include "server/MobReplication.h"
#include "net/MobSelection.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Tornado.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace tevak2;
using net::MobState;

namespace {

// Follows mobs from the host's entities to a guest's mirror of them. Hand-made records go through
// net::selectReplicatedMobs to settle who is sent and in which order, with ids chosen so that the
// expected winners can be worked out. Real entities then pass through collectReplicatedMobs, or
// singly through mobStateOf and back through entityOfMobState, and are compared with what went in.
// Storm and disaster records need no world and are turned straight into local states.
MobState mob(uint32_t id, const glm::vec3& pos, bool debris = false, uint16_t held = 0xFFFF)
{
    MobState m;
    m.id = id;
    m.pos = pos;
    m.flags = debris ? 4 : 0;
    // The default 0xFFFF counts as carrying nothing. A mob with another value here, such as the 12
    // given to mob 77 below, is put in front as a carrier.
    m.displayId = held;
    return m;
}

} // namespace

// Mob i stands at x = 299 - i with the player at 0, so ids rise as mobs get nearer. The 96 nearest
// are ids 204 to 299, and copying the front of the input would give the farthest ones instead.
TEST(MobReplication, NearestMobsOfOnePlayer)
{
    std::vector<MobState> mobs;
    for (uint32_t i = 0; i < 300; ++i)
        mobs.push_back(mob(i, glm::vec3(static_cast<float>(299 - i), 64.0f, 0.0f)));
    const auto out = net::selectReplicatedMobs(mobs, {glm::vec3(0.0f, 64.0f, 0.0f)});
    ASSERT_EQ(out.size(), 96u);
    for (const MobState& m : out)
        EXPECT_GE(m.id, 204u) << "one of the 96 nearest";
    EXPECT_EQ(out.front().id, 299u) << "nearest first";
}

TEST(MobReplication, TwoPlayersShareTheBudgetInTurns)
{
    std::vector<MobState> mobs;
    for (uint32_t i = 0; i < 400; ++i) {
        const float side = i < 200 ? 0.0f : 200.0f;
        mobs.push_back(mob(i, glm::vec3(side + static_cast<float>(i % 200) * 0.1f, 64.0f, 0.0f)));
    }
    const auto out = net::selectReplicatedMobs(mobs, {glm::vec3(0.0f, 64.0f, 0.0f), glm::vec3(200.0f, 64.0f, 0.0f)});
    ASSERT_EQ(out.size(), 96u);
    int first = 0;
    for (const MobState& m : out) {
        first += m.id < 200 ? 1 : 0;
        EXPECT_LT(m.id % 200, 48u) << "each player's nearest";
    }
    EXPECT_EQ(first, 48);
}

// Sets class against distance. The debris lies exactly at the player, the ordinary mobs 0 to 9
// blocks away and the carrier thousands of blocks off, so sorting by distance alone would put the
// carrier last.
TEST(MobReplication, ClassesBudgetsAndOrder)
{
    std::vector<MobState> mobs;
    for (uint32_t i = 0; i < 150; ++i)
        mobs.push_back(mob(1000 + i, glm::vec3(0.0f), true));
    for (uint32_t i = 0; i < 10; ++i)
        mobs.push_back(mob(i, glm::vec3(static_cast<float>(i), 0.0f, 0.0f)));
    mobs.push_back(mob(77, glm::vec3(5000.0f), false, 12));
    const auto out = net::selectReplicatedMobs(mobs, {glm::vec3(0.0f)});
    // Debris has a budget of its own: 128 of the 150 pieces go through. The 10 mobs and the
    // carrier stay below the 96 for ordinary mobs, and debris does not take the places they leave
    // over.
    ASSERT_EQ(out.size(), 11u + 128u);
    EXPECT_EQ(out.front().id, 77u) << "a carried item comes first, however far";
    for (size_t i = 0; i < 11; ++i)
        EXPECT_FALSE(out[i].stormDebris());
    for (size_t i = 11; i < out.size(); ++i)
        EXPECT_TRUE(out[i].stormDebris()) << "debris after the mobs";

    std::vector<MobState> many;
    for (uint32_t i = 0; i < 200; ++i)
        many.push_back(mob(i, glm::vec3(0.0f), i % 2 == 0));
    many.push_back(mob(999, glm::vec3(0.0f)));
    // Without player positions there is nothing to measure from, so mobs are taken as they come
    // until their class's budget is full. Id 0 is debris and still comes out first, so debris is
    // not moved to the end here.
    const auto firstCome = net::selectReplicatedMobs(many);
    ASSERT_EQ(firstCome.size(), 196u) << "all 100 debris and the first 96 of 101 ordinary";
    EXPECT_EQ(firstCome.front().id, 0u);
    EXPECT_NE(firstCome.back().id, 999u) << "the last ordinary one is left out";
}

TEST(MobReplication, SnapshotLeavesOutPropsExplosivesAndTheDead)
{
    testsupport::initBlockTables();
    Dimension d(DimId::Overworld, 3, "", false, GenMode::Overworld, SuperflatConfig{});
    EntityManager& m = *d.entities;
    m.spawn(EntityType::Cow, glm::vec3(1.0f, 64.0f, 0.0f)).familyId = 42;
    m.spawn(static_cast<EntityType>(136), glm::vec3(2.0f, 64.0f, 0.0f));
    m.spawn(static_cast<EntityType>(156), glm::vec3(3.0f, 64.0f, 0.0f));
    // Marked dead by hand with no tick in between, so nothing has had a chance to remove it and
    // the snapshot itself must pass over it.
    m.spawn(EntityType::Pig, glm::vec3(4.0f, 64.0f, 0.0f)).alive = false;
    Entity& tame = m.spawn(EntityType::Pig, glm::vec3(5.0f, 64.0f, 0.0f));
    tame.tamed = true;
    tame.leashed = true;
    tame.stickyTosko = true;
    tame.stickyUp = glm::vec3(0.0f, 0.0f, -1.0f);
    tame.familyId = 0;
    // The dimension written into the records is this argument, not the id d was built with: d is
    // an Overworld, yet the records say 1, the number of Inferno.
    const auto out = collectReplicatedMobs(d, DimId::Inferno, {glm::vec3(0.0f, 64.0f, 0.0f)});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].groupId, 42u);
    EXPECT_EQ(out[0].dimension, 1);
    EXPECT_EQ(out[1].groupId, out[1].id) << "no family: its own id";
    EXPECT_EQ(out[1].companionFlags, 3);
    // The byte is compared whole: 8 for clinging plus face code 6 shifted up by four bits, 8 + 96
    // = 104. A stray debris bit, 4, would fail this too.
    EXPECT_EQ(out[1].flags, 8 | 6 << 4) << "attached, facing -z";
}

// A received record may hold numbers its enums do not have. Category is clamped, 9 coming down to
// 5, while an unknown phase, kind or stage is replaced by a fixed member. Rotation keeps its
// direction alone, -0.2 becoming a full -1.
TEST(MobReplication, ReceivedTornadoIsPutBackInRange)
{
    net::TornadoState t;
    t.phase = 200;
    t.category = 9;
    t.kind = 9;
    t.stage = 7;
    t.visualSeed = 0;
    t.rotation = -0.2f;
    t.radius = 12.0f;
    const TornadoState s = fromNetTornado(t);
    EXPECT_EQ(s.phase, TornadoPhase::Idle);
    EXPECT_EQ(s.category, 5);
    EXPECT_EQ(s.kind, TornadoKind::Cone);
    EXPECT_EQ(s.stage, TornadoStage::Developing);
    EXPECT_EQ(s.visualSeed, 1u);
    EXPECT_EQ(s.rotation, -1.0f);
    EXPECT_EQ(s.radius, 12.0f);
    t = net::TornadoState{};
    t.kind = 5;
    t.visualSeed = 1;
    EXPECT_EQ(fromNetTornado(t).kind, TornadoKind::Landspout);
    EXPECT_EQ(fromNetTornado(t).visualSeed, 1u);
}

TEST(MobReplication, HostDisasterRecordsBecomeLocalStates)
{
    net::CataclysmHurricaneState h;
    h.active = 1;
    h.center = {10, 70, -4};
    h.intensity = 3.0f;
    h.seed = 0;
    const HurricaneState hs = fromNetHurricane(h);
    EXPECT_TRUE(hs.active);
    EXPECT_EQ(hs.eye, glm::vec3(10, 70, -4));
    EXPECT_EQ(hs.intensity, 1.5f) << "held to the record's range";
    EXPECT_EQ(hs.seed, 1u);

    net::CataclysmEarthquakeState e;
    e.active = 1;
    e.ageSeconds = 4.0f;
    e.secondsRemaining = 6.0f;
    EXPECT_FLOAT_EQ(fromNetEarthquake(e).duration, 10.0f) << "the whole quake, from its age and what is left";

    // A record carrying a value that is not finite shows nothing.
    h.radius = std::nanf("");
    // This same record gave an active hurricane above, so the radius alone turns it off.
    EXPECT_FALSE(fromNetHurricane(h).active);
    net::CataclysmTsunamiState t;
    t.active = 1;
    t.front.x = INFINITY;
    EXPECT_FALSE(fromNetTsunami(t).active);
    e.magnitude = -INFINITY;
    EXPECT_FALSE(fromNetEarthquake(e).active);
}

// A mob's health crosses as its share of its most: a guest's card shows the
// share the host's player reads, a mob past its most or with no number reads whole.
TEST(MobReplication, HealthCrossesAsAShare)
{
    struct Case {
        EntityType type;
        float health;
        uint8_t sent;
        float seen;
    };
    const float cow = mobDef(EntityType::Cow).maxHealth;
    const float zombie = mobDef(EntityType::Zombie).maxHealth;
    // The share is scaled to 255 and rounded: 0.4 gives exactly 102, but 0.5 gives 127.5 and goes
    // out as 128, so that zombie comes back slightly over half. Zero stays zero and is not taken
    // for a missing number, while triple health and NaN both become 255.
    const Case cases[] = {
        {EntityType::Cow, cow, 255, cow},
        {EntityType::Cow, cow * 0.4f, 102, cow * 0.4f},
        {EntityType::Zombie, zombie * 0.5f, 128, zombie * 128.0f / 255.0f},
        {EntityType::Zombie, 0.0f, 0, 0.0f},
        {EntityType::Zombie, zombie * 3.0f, 255, zombie},
        {EntityType::Zombie, std::nanf(""), 255, zombie},
    };
    for (const Case& c : cases) {
        Entity e;
        e.type = c.type;
        e.health = c.health;
        const MobState m = mobStateOf(e, DimId::Overworld);
        EXPECT_EQ(m.health, c.sent) << static_cast<int>(c.type) << " at " << c.health;
        EXPECT_NEAR(entityOfMobState(m).health, c.seen, 0.01f) << static_cast<int>(c.type) << " at " << c.health;
    }
}

// A joined player sees the item a drop carries and the one a mob holds; an id
// the item table does not know arrives as nothing.
TEST(MobReplication, CarriedItemsCrossToTheClient)
{
    // Ids are looked up in this table on arrival, so it has to be filled before the first round
    // trip.
    ItemRegistry::init();
    struct Case {
        EntityType type;
        uint16_t itemId, displayMain, equipMain;
        uint16_t sent;
    };
    // Where displayMain and equipMain are both set, displayMain wins: the villager shows its
    // bread, not its sword. With ITEM_NONE there, as for the zombie, equipMain is sent instead.
    const Case cases[] = {
        {EntityType::DroppedItem, items::Stick, ITEM_NONE, ITEM_NONE, items::Stick},
        {EntityType::DroppedItem, itemOfBlock(BlockId::Stone), ITEM_NONE, ITEM_NONE, itemOfBlock(BlockId::Stone)},
        {EntityType::Zombie, ITEM_NONE, ITEM_NONE, items::IronSword, items::IronSword},
        {EntityType::Villager, ITEM_NONE, items::Bread, items::IronSword, items::Bread},
        {EntityType::Cow, ITEM_NONE, ITEM_NONE, ITEM_NONE, ITEM_NONE},
    };
    for (const Case& c : cases) {
        Entity e;
        e.type = c.type;
        e.itemId = c.itemId;
        e.displayMain = c.displayMain;
        e.equipMain = c.equipMain;
        const MobState m = mobStateOf(e, DimId::Overworld);
        EXPECT_EQ(m.displayId, c.sent) << static_cast<int>(c.type);
        const Entity seen = entityOfMobState(m);
        if (c.type == EntityType::DroppedItem) {
            EXPECT_EQ(seen.itemId, c.sent);
            EXPECT_EQ(seen.item.id, c.sent);
        } else {
            EXPECT_EQ(seen.displayMain, c.sent);
        }
    }
    MobState forged = mob(1, glm::vec3(0.0f), false, 0xFFF0);
    forged.type = static_cast<uint8_t>(EntityType::DroppedItem);
    EXPECT_EQ(entityOfMobState(forged).itemId, ITEM_NONE);
}

// Every mark the host's mob carries is on the guest's mirror of it, each alone
// and with the others set: what the guest's renderer draws it by.
TEST(MobReplication, EveryMarkOfAMobReachesTheGuestsMirror)
{
    struct Mark {
        const char* what;
        void (*set)(Entity&);
        bool (*seen)(const Entity&);
    };
    const Mark marks[] = {
        {"hurt", [](Entity& e) { e.hurtTime = 0.3f; }, [](const Entity& e) { return e.hurtTime > 0.0f; }},
        {"burning", [](Entity& e) { e.burnTime = 4.0f; }, [](const Entity& e) { return e.burnTime > 0.0f; }},
        {"storm debris", [](Entity& e) { e.debris = true; }, [](const Entity& e) { return e.debris; }},
        {"clinging to a -z face",
         [](Entity& e) {
             e.stickyTosko = true;
             e.stickyUp = glm::vec3(0.0f, 0.0f, -1.0f);
         },
         [](const Entity& e) { return e.stickyTosko && e.stickyUp == glm::vec3(0.0f, 0.0f, -1.0f); }},
        {"a grandparent", [](Entity& e) { e.grandparent = true; }, [](const Entity& e) { return e.grandparent; }},
        {"tamed", [](Entity& e) { e.tamed = true; }, [](const Entity& e) { return e.tamed; }},
        {"leashed", [](Entity& e) { e.leashed = true; }, [](const Entity& e) { return e.leashed; }},
        // The creature card reads it HOSTILE on every screen alike.
        {"angry", [](Entity& e) { e.angry = true; }, [](const Entity& e) { return e.angry; }},
        // A boss's shield names it on the guest's bar.
        {"shielded", [](Entity& e) { e.shielded = true; }, [](const Entity& e) { return e.shielded; }},
        // The guest's mirror has no effect list; the tint stands in for it.
        {"under speed", [](Entity& e) { addEffect(e.effects, EffectType::Speed, 30.0f, 0); },
         [](const Entity& e) {
             glm::vec3 speed;
             effectColor(EffectType::Speed, speed.r, speed.g, speed.b);
             return glm::length(e.averageEffectColor() - speed) < 1.0f / 255.0f;
         }},
    };
    // Gathers one more mark in each round of the loop, so the check of the full set has to come
    // after it.
    Entity all;
    all.type = EntityType::Cow;
    for (const Mark& m : marks) {
        Entity e;
        e.type = EntityType::Cow;
        m.set(e);
        m.set(all);
        const Entity seen = entityOfMobState(mobStateOf(e, DimId::Overworld));
        EXPECT_TRUE(m.seen(seen)) << m.what;
        for (const Mark& other : marks) {
            // Entries are told apart by address, which works because both loops take references;
            // with copies, a mark would not recognise itself.
            if (&other != &m) {
                EXPECT_FALSE(other.seen(seen)) << m.what << " alone shows " << other.what;
            }
        }
    }
    const Entity seen = entityOfMobState(mobStateOf(all, DimId::Overworld));
    for (const Mark& m : marks)
        EXPECT_TRUE(m.seen(seen)) << m.what << " among the others";
}
