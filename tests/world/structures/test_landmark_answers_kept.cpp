#include "block/BlockRegistry.h"
#include "world/gen/WorldGen.h"
#include "world/structures/LandmarkQueries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace tevak2;

namespace {

bool keptAnswerQuery(const WorldGen&, int x, int z, glm::ivec3& out)
{
    out = {x, 3, z};
    return true;
}

} // namespace

// Once the worker has run a query its answer is kept: the next ask is answered
// on the spot instead of queueing the column again, so a search waiting on the
// worker moves on. The bound only keeps a broken worker from hanging the run.
TEST(LandmarkQueries, AnAnswerTheWorkerFoundIsKept)
{
    BlockRegistry::init();
    const WorldGen gen(4711u);
    ASSERT_FALSE(LandmarkQueries::ask(gen, keptAnswerQuery, 12, -34).has_value());
    for (int i = 0; i < 5000 && !LandmarkQueries::idle(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(LandmarkQueries::idle());
    const std::optional<LandmarkQueries::Answer> a = LandmarkQueries::ask(gen, keptAnswerQuery, 12, -34);
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->found);
    EXPECT_EQ(a->at, glm::ivec3(12, 3, -34));
}
