// Whole games joined on loopback: the host's player tests in one chamber, a
// guest stands in another. The host runs both: the guest's chamber has its
// overseer, cubes and turrets in the host's world, once each, and the guest's
// game shows them as the host's mobs, making none of its own.

#include "support/JoinedPlayRig.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "world/crucible/CrucibleChambers.h"

#include <gtest/gtest.h>

#include <string>

using namespace tevak2;
using testsupport::JoinedPlayRig;

namespace {

int countIn(const std::vector<Entity>& list, EntityType type, int chamber)
{
    int n = 0;
    for (const Entity& e : list)
        n += e.alive && e.type == type && crucible::chamberAt(e.pos) == chamber ? 1 : 0;
    return n;
}

// Living ones of a kind in the chamber, in the game's own world of the wing.
int ownIn(Session& s, EntityType type, int chamber)
{
    const Dimension* d = s.world.dimensions[static_cast<size_t>(DimId::Crucible)].get();
    if (d == nullptr || !d->entities)
        return 0;
    return countIn(d->entities->entities(), type, chamber) + countIn(d->entities->pending(), type, chamber);
}

} // namespace

TEST(JoinedChamberProps, AGuestInAnotherChamberThanTheHostMeetsItsOwnOverseerCubesAndTurrets)
{
    int k = -1;
    for (int c = 2; c < 24 && k < 0; ++c)
        if (!crucible::chamber(c).droppers.empty() && !crucible::chamber(c).turrets.empty())
            k = c;
    ASSERT_GE(k, 0);
    const crucible::Chamber& mine = crucible::chamber(k);
    const crucible::Chamber& one = crucible::chamber(1);

    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& h = rig.host();
    Session& a = rig.actor();
    ASSERT_TRUE(rig.game(h).play->travelTo(DimId::Crucible, one.start, false, 0, true));
    const auto standsIn = [](Session& s, const glm::vec3& feet) {
        const Dimension* d = s.world.activeDim == DimId::Crucible ? currentDimension(s.world) : nullptr;
        const glm::ivec3 c(glm::floor(feet - glm::vec3(0.0f, 0.5f, 0.0f)));
        return d != nullptr && d->world.isSolid(c.x, c.y, c.z);
    };
    ASSERT_TRUE(rig.passesUntil([&] { return standsIn(h, one.start); }, 600)) << "the wing never loaded";
    JoinedPlayRig::standAt(h, one.start, one.start + glm::vec3(4.0f, 1.6f, 0.0f));
    ASSERT_TRUE(h.world.host->transitionClient(a.frame.client->myId(), static_cast<uint8_t>(DimId::Crucible),
                                               mine.start));
    ASSERT_TRUE(rig.passesUntil([&] { return standsIn(a, mine.start); }, 900)) << "the guest never arrived";

    const auto mirrored = [&](EntityType type) { return countIn(a.frame.client->entities, type, k); };
    const bool shown = rig.passesUntil(
        [&] {
            return mirrored(EntityType::Tevak8dos) == 1 && mirrored(EntityType::CrucibleCube) >= 1 &&
                   mirrored(EntityType::CrucibleTurret) >= 1;
        },
        600);
    rig.passes(120); // two more prop checks: nothing is made twice
    std::string seen = "overseers " + std::to_string(mirrored(EntityType::Tevak8dos)) + ", cubes " +
                       std::to_string(mirrored(EntityType::CrucibleCube)) + ", turrets " +
                       std::to_string(mirrored(EntityType::CrucibleTurret));
    EXPECT_TRUE(shown) << seen;
    EXPECT_EQ(ownIn(h, EntityType::Tevak8dos, k), 1);
    EXPECT_EQ(ownIn(h, EntityType::CrucibleCube, k), static_cast<int>(mine.droppers.size()));
    EXPECT_EQ(ownIn(h, EntityType::CrucibleTurret, k), static_cast<int>(mine.turrets.size()));
    EXPECT_EQ(ownIn(h, EntityType::Tevak8dos, 1), 1) << "the host's own chamber keeps its overseer";
    // The guest's game makes none of them itself.
    for (const EntityType t : {EntityType::Tevak8dos, EntityType::CrucibleCube, EntityType::CrucibleTurret})
        EXPECT_EQ(ownIn(a, t, k), 0) << static_cast<int>(t);
}
