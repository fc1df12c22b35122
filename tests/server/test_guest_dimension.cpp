#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "server/HostReplication.h"
#include "server/HostWorld.h"
#include "server/WorldSession.h"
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

// The host's list of guests, each by id, world and x along a line at y 64.
struct GuestAt {
    uint8_t id;
    DimId in;
    float x;
};
std::vector<net::PlayerState> guestsAt(const std::vector<GuestAt>& guests)
{
    std::vector<net::PlayerState> states;
    for (const GuestAt& g : guests) {
        net::PlayerState p;
        p.id = g.id;
        p.dimension = static_cast<uint8_t>(g.in);
        p.pos = glm::vec3(g.x, 64.0f, 0.0f);
        states.push_back(p);
    }
    return states;
}

// The mobs of a shared run are chosen around everyone in it: the host's player
// when it stands there, then each guest of that run standing in it, in the
// host's list order; a guest of another run or still outside adds nothing.
TEST(GuestDimension, ARunsSnapshotsAreChosenAroundEveryoneInTheRun)
{
    const auto at = [](float x) { return glm::vec3(x, 64.0f, 0.0f); };
    // The host's list: guests 2 and 1 of run 7, guest 3 of run 8, guest 4 of run 9 not yet in it.
    const std::vector<net::PlayerState> states =
        guestsAt({{2, DimId::Dungeon, 20}, {1, DimId::Dungeon, 10}, {3, DimId::Dungeon, 30}, {4, DimId::Jade, 40}});
    struct Case {
        const char* what;
        DimId hostIn;
        uint32_t hostRun;
        uint32_t run;
        std::vector<float> focus;
        bool dedicated = false;
    };
    const Case cases[] = {
        {"two guests of run 7, the host elsewhere", DimId::Overworld, 0, 7, {20, 10}},
        {"the host's player in run 7 comes first", DimId::Dungeon, 7, 7, {0, 20, 10}},
        {"the host in another run", DimId::Dungeon, 8, 7, {20, 10}},
        {"run 8 has its one guest", DimId::Dungeon, 7, 8, {30}},
        {"a guest of the run still outside it adds nothing", DimId::Overworld, 0, 9, {}},
        {"a dedicated host's idle player is nobody", DimId::Dungeon, 7, 7, {20, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldSession w;
        w.activeDim = c.hostIn;
        w.args.dedicated = c.dedicated;
        w.dimensionRuns.dungeonGroup = c.hostRun;
        w.player.pos = at(0);
        w.hostPlayers.dungeonGroupOfPlayer = {{1, 7}, {2, 7}, {3, 8}, {4, 9}};
        std::vector<glm::vec3> want;
        for (const float x : c.focus)
            want.push_back(at(x));
        EXPECT_EQ(dungeonRunFocus(w, c.run, states), want);
    }
}

// Guests who came through one opening share its pocket: its mobs are chosen
// around each of them and a ride of any of them counts, while a guest of
// another pocket, or one whose state still names another world, adds nothing.
TEST(GuestDimension, APocketsSnapshotsAreChosenAroundEveryoneInThePocket)
{
    BlockRegistry::init();
    const auto at = [](float x) { return glm::vec3(x, 64.0f, 0.0f); };
    const auto a = std::make_shared<Dimension>(DimId::JorvPocket, 11, "", false, GenMode::Superflat, SuperflatConfig{});
    const auto b = std::make_shared<Dimension>(DimId::JorvPocket, 12, "", false, GenMode::Superflat, SuperflatConfig{});
    // The host's list: guests 2 and 1 in pocket a, guest 3 in pocket b, guest 4 of a still in the overworld.
    const std::vector<net::PlayerState> states = guestsAt(
        {{2, DimId::JorvPocket, 20}, {1, DimId::JorvPocket, 10}, {3, DimId::JorvPocket, 30}, {4, DimId::Overworld, 40}});
    WorldSession w;
    w.activeDim = DimId::Overworld;
    w.player.pos = at(0);
    w.hostPlayers.pockets = {{1, a}, {2, a}, {3, b}, {4, a}};
    EXPECT_EQ(pocketFocus(w, *a, states), (std::vector<glm::vec3>{at(20), at(10)}));
    EXPECT_EQ(pocketFocus(w, *b, states), (std::vector<glm::vec3>{at(30)}));
    EXPECT_TRUE(inPocket(w.hostPlayers, 2, *a)) << "guest 2's ride counts in guest 1's pocket";
    EXPECT_FALSE(inPocket(w.hostPlayers, 3, *a)) << "guest 3 rides in another pocket";
    EXPECT_FALSE(inPocket(w.hostPlayers, 5, *a)) << "a guest in no pocket";
}

// A shared world's mobs are chosen around the host's player when it stands
// there (a dedicated host has none) and then every guest there, in list order.
TEST(GuestDimension, AWorldsSnapshotsAreChosenAroundThePlayersInIt)
{
    const auto at = [](float x) { return glm::vec3(x, 64.0f, 0.0f); };
    const std::vector<net::PlayerState> states =
        guestsAt({{2, DimId::Overworld, 20}, {1, DimId::Jade, 10}, {3, DimId::Overworld, 30}});
    struct Case {
        const char* what;
        DimId world;
        bool dedicated;
        std::vector<float> focus;
    };
    const Case cases[] = {
        {"the host's player first, then the guests there", DimId::Overworld, false, {0, 20, 30}},
        {"a dedicated host's idle player is nobody", DimId::Overworld, true, {20, 30}},
        {"a world the host is not in", DimId::Jade, false, {10}},
        {"nobody there", DimId::Inferno, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WorldSession w;
        w.activeDim = DimId::Overworld;
        w.args.dedicated = c.dedicated;
        w.player.pos = at(0);
        std::vector<glm::vec3> want;
        for (const float x : c.focus)
            want.push_back(at(x));
        EXPECT_EQ(dimensionFocus(w, c.world, states), want);
    }
}

} // namespace
} // namespace tevak2
