// Companions crossing between dimensions, and how weather takes hold of bodies.

#include "support/EntityTestWorld.h"

#include "entity/EntityManager.h"
#include "world/dynamics/Cataclysm.h"
#include "dimension/Dimension.h"
#include "world/dynamics/Tornado.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace tevak2 {
namespace {

using K = EntityType;
using testsupport::fillCells;

// Both worlds get the same stone slab, one block thick at y 64 and reaching from -64 to 64 on x
// and z, so a body placed at y 65 stands on it.
class TravelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::initBlockTables();
        for (World* w : {&from, &to}) {
            fillCells(*w, {-64, 64, -64}, {64, 64, 64}, BlockId::Stone);
            testsupport::markGenerated(*w);
        }
    }

    World from;
    World to;
};

TEST_F(TravelTest, CompanionsFollowTheirPlayer)
{
    EntityManager a(from, 1, DimId::Overworld);
    EntityManager b(to, 2, DimId::Second);
    const glm::vec3 origin(0.5f, 65.0f, 0.5f);
    const glm::vec3 arrival(10.5f, 65.0f, 10.5f);

    struct Case {
        const char* what;
        K kind;
        glm::vec3 at;
        bool tamed, leashed, ridden;
        uint8_t owner;
        bool moves;
    };
    // The origin is at x 0.5, so the two cubes stand 30 and 49 blocks away and the range for tamed
    // companions has to end between them. The transfers below name no player and take the bodies
    // of owner 0, hence the cow of player 2 stays behind although it is leashed and near.
    const Case cases[] = {
        {"tamed cube nearby", K::ToskoCube, {30.5f, 65.0f, 0.5f}, true, false, false, 0, true},
        {"tamed cube 49 away", K::ToskoCube, {49.5f, 65.0f, 0.5f}, true, false, false, 0, false},
        {"leashed cow", K::Cow, {3.5f, 65.0f, 0.5f}, false, true, false, 0, true},
        {"another player's cow", K::Cow, {5.5f, 65.0f, 0.5f}, false, true, false, 2, false},
        {"a mount", K::Donkey, {1.5f, 65.0f, 3.5f}, true, false, true, 0, true},
        {"a stray pig", K::Pig, {2.5f, 65.0f, 2.5f}, false, false, false, 0, false},
    };
    for (const Case& c : cases) {
        Entity& e = a.spawn(c.kind, c.at);
        e.tamed = c.tamed;
        e.leashed = c.leashed;
        e.ridden = c.ridden;
        e.ownerPlayer = c.owner;
    }
    EXPECT_TRUE(a.transferCompanionsTo(a, origin, arrival).empty()) << "not to itself";

    const auto moved = a.transferCompanionsTo(b, origin, arrival);
    size_t expected = 0;
    // The bodies were spawned in table order, and those that leave stay in the old list as dead
    // records, so index i still belongs to cases[i] after the transfer.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(a.entities()[i].alive, !cases[i].moves);
        expected += cases[i].moves ? 1 : 0;
    }
    ASSERT_EQ(moved.size(), expected);
    ASSERT_EQ(b.count(), expected);
    for (size_t i = 0; i < moved.size(); ++i) {
        const Entity& e = b.entities()[i];
        // Each pair holds the old id first and the new one second, in the order in which the
        // bodies joined the target list.
        EXPECT_EQ(e.netId, moved[i].second);
        EXPECT_NE(a.indexOfNetId(moved[i].first), -2);
        EXPECT_LE(std::fabs(e.pos.x - arrival.x), 5.0f);
        EXPECT_FLOAT_EQ(e.pos.y, 65.0f) << "standing on the ground";
        EXPECT_EQ(e.homePos, arrival);
        EXPECT_EQ(e.vel, glm::vec3(0.0f));
    }
    // The donkey is row 4 in the old list but the third to cross, hence index 2 in the new one.
    // The old record must drop the flag, or two records would claim the same rider.
    EXPECT_FALSE(a.entities()[4].ridden);
    EXPECT_TRUE(b.entities()[2].ridden) << "the local player's mount stays ridden";
    // No two companions share a spot.
    for (size_t i = 0; i < b.count(); ++i) {
        for (size_t j = i + 1; j < b.count(); ++j)
            EXPECT_GT(glm::length(b.entities()[i].pos - b.entities()[j].pos), 0.3f);
    }
}

TEST_F(TravelTest, RemoteMountsArriveUnriddenAndBlockedCompanionsStay)
{
    EntityManager a(from, 1, DimId::Overworld);
    EntityManager b(to, 2, DimId::Second);
    Entity& mount = a.spawn(K::Donkey, {0.5f, 65.0f, 0.5f});
    mount.ownerPlayer = 3;
    mount.ridden = true;
    const uint32_t rideId = mount.netId;
    // This transfer is made for player 3 and names the donkey by its id. Unlike the local player's
    // mount, it must arrive with ridden cleared.
    const auto moved = a.transferCompanionsTo(b, {0.5f, 65.0f, 0.5f}, {0.5f, 65.0f, 0.5f}, 3, rideId);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_FALSE(b.entities()[0].ridden);

    // The arrival lies in rock: nowhere to stand, so the cow stays home.
    EntityManager c(from, 1, DimId::Overworld);
    Entity& cow = c.spawn(K::Cow, {0.5f, 65.0f, 0.5f});
    cow.leashed = true;
    World solid;
    // Rock fills y 1 to 80 around the arrival at y 70, so the nearest open air above it is 11
    // blocks up.
    fillCells(solid, {-8, 1, -8}, {8, 80, 8}, BlockId::Stone);
    testsupport::markGenerated(solid);
    EntityManager d(solid, 3, DimId::Second);
    EXPECT_TRUE(c.transferCompanionsTo(d, {0.5f, 65.0f, 0.5f}, {0.5f, 70.0f, 0.5f}).empty());
    // A refused companion keeps its old record as it was. Had it been marked dead or unleashed
    // first, the cow would be lost to both worlds.
    EXPECT_TRUE(c.entities()[0].alive);
    EXPECT_TRUE(c.entities()[0].leashed);
}

TEST_F(TravelTest, WindTakesLightOpenBodiesMore)
{
    EntityManager m(from, 1, DimId::Overworld);
    // makeMob returns a loose record that does not join the manager, which is why entities()[0]
    // further down is the spawned cow and not one of these.
    Entity flyer = m.makeMob(K::Cow, {0.5f, 65.0f, 0.5f});
    flyer.size = glm::vec3(1.0f);
    EXPECT_NEAR(tornadoMassResponse(flyer), 0.82f, 1e-5f);
    Entity boss = m.makeMob(K::Zorvek, {0.5f, 65.0f, 0.5f});
    EXPECT_FLOAT_EQ(tornadoMassResponse(boss), 0.38f);
    Entity drop = m.makeMob(K::DroppedItem, {0.5f, 65.0f, 0.5f});
    EXPECT_FLOAT_EQ(tornadoMassResponse(drop), 1.85f);
    Entity tiny = m.makeMob(K::Cow, {0.5f, 65.0f, 0.5f});
    tiny.size = glm::vec3(0.01f);
    EXPECT_LE(tornadoMassResponse(tiny), 1.55f);

    EXPECT_FLOAT_EQ(tornadoExposure(from, flyer), 1.0f) << "open sky";
    Entity far = m.makeMob(K::Cow, {5000.5f, 65.0f, 0.5f});
    EXPECT_FLOAT_EQ(tornadoExposure(from, far), 0.0f) << "unloaded";

    // With no field anywhere yet, neither force moves anything, pending bodies included.
    Entity& e = m.spawn(K::Cow, {0.5f, 65.0f, 0.5f});
    e.vel = glm::vec3(1.0f, 0.0f, 0.0f);
    TornadoState t;
    t.phase = TornadoPhase::Active;
    m.applyTornadoWind(t, 0.05f);
    m.applyCataclysmForce(CataclysmForce{CataclysmKind::Tsunami}, 0.5f);
    EXPECT_EQ(m.entities()[0].vel, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(m.entities()[0].stunTime, 0.0f);
}

// The wind lifts a body off its feet by how deep in the field it stands (the
// sample's strength above 0.04), however strong the push at the fringe.
TEST_F(TravelTest, FootingGivesWayByTheSamplesStrengthNotTheWindsSize)
{
    EntityManager m(from, 1, DimId::Overworld);
    TornadoState t;
    t.phase = TornadoPhase::Active;
    t.category = 3;
    t.intensity = 1.0f;
    t.radius = 12.0f;
    t.height = 80.0f;
    t.pos = glm::vec3(0.5f, 65.0f, 0.5f);
    // A point on the fringe (pushed up, yet shallow) and one deep enough, found along +x.
    std::optional<glm::vec3> fringe, deep;
    for (float x = 1.0f; x < 60.0f && (!fringe || !deep); x += 0.125f) {
        const Entity probe = m.makeMob(K::Cow, {0.5f + x, 65.0f, 0.5f});
        const glm::vec3 centre = probe.pos + glm::vec3(0.0f, probe.size.y * 0.5f, 0.0f);
        const TornadoWindSample w = sampleTornadoWind(t, centre, tornadoExposure(from, probe));
        // Both points must have an upward push, so that upward wind alone cannot explain why one
        // cow lifts and the other does not.
        if (!w.affected || !(w.acceleration.y > 0.0f))
            continue;
        // Strength is at most 0.04 here while the push exceeds 0.04. A rule that compared the push
        // with the limit would lift this cow too, and the last loop would notice.
        if (!fringe && w.strength <= 0.04f && glm::length(w.acceleration) > 0.04f)
            fringe = probe.pos;
        if (!deep && w.strength > 0.04f)
            deep = probe.pos;
    }
    ASSERT_TRUE(fringe.has_value()) << "no fringe point pushed up harder than 0.04 with a shallow strength";
    ASSERT_TRUE(deep.has_value());
    Entity& shallow = m.spawn(K::Cow, *fringe);
    shallow.onGround = true;
    Entity& inside = m.spawn(K::Cow, *deep);
    inside.onGround = true;
    m.applyTornadoWind(t, 0.02f);
    ASSERT_EQ(m.pending().size() + m.entities().size(), 2u);
    std::vector<const Entity*> all;
    for (const Entity& e : m.entities())
        all.push_back(&e);
    for (const Entity& e : m.pending())
        all.push_back(&e);
    for (const Entity* e : all) {
        // List order is not relied on: a body is the fringe one when its x is nearer to the fringe
        // point than to the deep one.
        const bool wasFringe = std::abs(e->pos.x - fringe->x) < std::abs(e->pos.x - deep->x);
        EXPECT_EQ(e->onGround, wasFringe) << (wasFringe ? "the fringe keeps its footing" : "deep in the field it lifts");
        EXPECT_GT(e->stunTime, 0.0f) << "both felt the wind";
    }
}

} // namespace
} // namespace tevak2
