/*
 * Drives one chunk's pollution through batches of twenty samples and reads back its points and
 * phase.
 */
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/machines/JadePollution.h"

namespace tevak2 {

void testJadePollution()
{
    selftest::describe("Jade sparse pollution ledger");
    JadePollution pollution;
    const ChunkPos factory{4, -3};
    const std::vector<ChunkPos> listA{factory, factory};
    const std::vector<ChunkPos> listB{factory};
    std::vector<JadePollution::Heartbeat> heartbeat;
    // The chunk is twice in listA and once in listB, which nets 7 points over the twenty calls;
    // listB alone then takes off 5, leaving 2.
    for (int i = 0; i < 20; ++i)
        heartbeat = pollution.sampleMachineTick(listA, listB);
    CHECK(pollution.points(factory) == 7);
    CHECK(heartbeat.size() == 1 && heartbeat[0].points == 7);
    CHECK(pollution.phase(factory) == 1);
    for (int i = 0; i < 20; ++i)
        pollution.sampleMachineTick({}, listB);
    CHECK(pollution.points(factory) == 2);
    pollution.setPoints(factory, 1001);
    CHECK(pollution.phase(factory) == 2);
    pollution.setPoints(factory, 2001);
    CHECK(pollution.phase(factory) == 3);
    pollution.setPoints(factory, 3000);
    // Starting from 3000, another batch of listA must not push the total higher.
    for (int i = 0; i < 20; ++i)
        pollution.sampleMachineTick(listA, {});
    CHECK(pollution.points(factory) == 3000);
    pollution.setPoints(factory, 0);
    CHECK(pollution.activeChunkCount() == 0);
}

} // namespace tevak2
