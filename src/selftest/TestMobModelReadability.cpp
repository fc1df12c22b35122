/*
 * Asks MobRenderer for the measured shape of many entity types and checks the counts of eyes, feet
 * and parts, with no world or entity built. The numeric loops lean on the integer order of
 * EntityType.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "render/MobRenderer.h"

namespace tevak2 {

void testMobModelReadability()
{
    selftest::describe("mob silhouettes and facial landmarks");
    using MM = MobRenderer;
    CHECK(!MM::showsEquipment(EntityType::Blastling));
    CHECK(MM::modelMetrics(EntityType::Blastling).feet == 4);
    CHECK(MM::modelMetrics(EntityType::Chicken).feet == 2);
    for (EntityType t : {EntityType::Cow, EntityType::Pig, EntityType::Sheep, EntityType::Chicken, EntityType::Zombie,
                         EntityType::Skeleton, EntityType::Blastling, EntityType::Secondman, EntityType::Jorv,
                         EntityType::Dilby, EntityType::Slime}) {
        const MM::ModelMetrics face = MM::modelMetrics(t);
        CHECK(face.eyes >= 2);
    }
    // Walks the enum by value, both ends included, so it covers whatever is declared from Kith39
    // to Kith73.
    for (int t = static_cast<int>(EntityType::Kith39); t <= static_cast<int>(EntityType::Kith73); ++t) {
        const MM::ModelMetrics jade = MM::modelMetrics(static_cast<EntityType>(t));
        CHECK(jade.eyes >= 2);
        CHECK(jade.parts <= 64);
    }
    CHECK(MM::modelMetrics(EntityType::Kith48).feet == 2);
    CHECK(MM::modelMetrics(EntityType::Kith73).feet == 2);
    CHECK(MM::modelMetrics(EntityType::Kith62).feet == 0);
    CHECK(MM::modelMetrics(EntityType::Kith64).feet == 0);
    // Two calls with one type have to agree exactly, so the metrics may not depend on earlier
    // calls. The range is values 0 to 156.
    for (int t = 0; t < 157; ++t) {
        const MM::ModelMetrics once = MM::modelMetrics(static_cast<EntityType>(t));
        const MM::ModelMetrics twice = MM::modelMetrics(static_cast<EntityType>(t));
        CHECK(once.finite);
        CHECK(once.parts == twice.parts && once.extent == twice.extent);
    }
}

} // namespace tevak2
