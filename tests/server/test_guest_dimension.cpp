#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "server/HostReplication.h"
#include "server/HostWorld.h"
#include "world/gen/WorldGen.h"
#include "world/machines/VoroRadeveve.h"

#include <gtest/gtest.h>

namespace tevak2 {
namespace {

// A guest's request for a run or pocket id never lands in a shared world made for
// that id: without a run or pocket of its own it acts nowhere.
TEST(GuestDimension, RunAndPocketIdsNeverFallBackToASharedWorld)
{
    BlockRegistry::init();
    Dimension shared(DimId::Overworld, 3, "", false, GenMode::Superflat, SuperflatConfig{});
    const HostPlayers players;
    const VoroRadeveve runs;
    const auto any = [&](DimId) { return &shared; };
    struct Case {
        DimId id;
        bool sharedWorld;
    };
    const Case cases[] = {
        {DimId::Overworld, true},
        {DimId::Dungeon, false},
        {DimId::JorvPocket, false},
    };
    for (const Case& c : cases) {
        Dimension* d = guestDimension(players, runs, 1, static_cast<uint8_t>(c.id), any);
        EXPECT_EQ(d == &shared, c.sharedWorld) << static_cast<int>(c.id);
        EXPECT_TRUE(c.sharedWorld || d == nullptr) << static_cast<int>(c.id);
    }
    EXPECT_EQ(guestDimension(players, runs, 1, kDimCount, any), nullptr);
}

} // namespace
} // namespace tevak2
