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
    // Both sides of each phase edge; a chunk with no entry is in phase 1.
    struct Edge {
        int points, phase;
    };
    const Edge edges[] = {{0, 1}, {1, 1}, {1000, 1}, {1001, 2}, {2000, 2}, {2001, 3}, {3000, 3}};
    for (const Edge& e : edges) {
        pollution.setPoints(factory, e.points);
        CHECK(pollution.phase(factory) == e.phase && pollution.points(factory) == e.points);
    }
    CHECK(pollution.phase({99, 99}) == 1);
    pollution.setPoints(factory, 3000);
    for (int i = 0; i < 20; ++i)
        pollution.sampleMachineTick(listA, {});
    CHECK(pollution.points(factory) == 3000);
    pollution.setPoints(factory, 0);
    CHECK(pollution.activeChunkCount() == 0);
}

} // namespace tevak2
