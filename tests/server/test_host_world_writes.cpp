// The host's own block write at every seam of the chunk grid: a fluid level
// change stays on the fluid path only inside a loaded chunk, a solid write
// queues its own chunk's light, and nothing happens for the block already there.
// A guest's story choice line at both edges of each number's range. And every
// trip between every pair of worlds (and one past the table), plain and as an
// exit, refused or sent where it goes, and where each one arrives with and
// without the guest's stored returns. And the planted rows of the scripted
// uses (saplings and fire) asked by every game mode.

#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "server/GuestTravel.h"
#include "server/HostAnswers.h"
#include "server/HostWorld.h"
#include "block/ItemIds.h"
#include "support/GuestEditRig.h"
#include "support/RecordedText.h"
#include "world/Chunk.h"
#include "world/Lighting.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

using namespace tevak2;

// Chunks 1,0 and -1,-1 are loaded, stone floored at y 64 and lit; the others
// are not. A write between air, water and lava in a loaded chunk goes through
// the fluid path and queues no relight; any other write queues its chunk. The
// light under the cell (sky/block), once the queue is drained, shows which chunk
// was relit: a new chunk's open air under the sky is 15 (and 3 from the lava 12
// steps away), air under a new stone beside open sky 14, a floor cell 0.
TEST(HostWorldWrites, EachWriteAtTheChunkSeamsTakesItsOwnChunksPath)
{
    BlockRegistry::init();
    const bool incremental = Lighting::incrementalEnabled();
    Lighting::setIncremental(false);
    struct Case {
        const char* what;
        glm::ivec3 cell;
        BlockId block;
        uint8_t state;
        size_t relights;
        int skyUnder;
        int blockLightUnder;
    };
    const Case cases[] = {
        {"water at the low seam of chunk 1", {16, 65, 5}, BlockId::Water, 0, 0, 0, 0},
        {"water inside chunk 1", {20, 65, 8}, BlockId::Water, 3, 0, 0, 0},
        {"lava at the high seam of chunk 1", {31, 65, 15}, BlockId::Lava, 0, 0, 0, 0},
        {"water into chunk 2, not loaded", {32, 65, 5}, BlockId::Water, 0, 1, 15, 3},
        {"water into chunk 0, not loaded", {15, 65, 5}, BlockId::Water, 0, 1, 15, 0},
        {"water into chunk -1", {-1, 65, -1}, BlockId::Water, 0, 0, 0, 0},
        {"water at the far corner of chunk -1", {-16, 65, -16}, BlockId::Water, 0, 0, 0, 0},
        {"water past chunk -1", {-17, 65, -1}, BlockId::Water, 0, 1, 15, 0},
        {"stone over the water inside chunk 1", {20, 65, 8}, BlockId::Stone, 0, 1, 0, 0},
        {"stone at the high seam of chunk 1", {31, 66, 0}, BlockId::Stone, 0, 1, 14, 0},
        {"stone at the low seam of chunk 1", {16, 66, 12}, BlockId::Stone, 0, 1, 14, 0},
        {"stone into chunk -1", {-8, 66, -8}, BlockId::Stone, 2, 1, 14, 0},
        {"the same stone again", {-8, 66, -8}, BlockId::Stone, 2, 0, 14, 0},
        {"the same stone, another state", {-8, 66, -8}, BlockId::Stone, 3, 1, 14, 0},
    };
    Dimension dim(DimId::Overworld, 7, "", false, GenMode::Superflat, SuperflatConfig{});
    for (const ChunkPos cp : {ChunkPos{1, 0}, ChunkPos{-1, -1}}) {
        auto chunk = std::make_shared<Chunk>(cp);
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                chunk->setBlock(x, 64, z, BlockId::Stone);
        Lighting::computeChunk(*chunk);
        chunk->setState(Chunk::State::Stitched);
        dim.world.insertChunk(chunk);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = dim.world.pendingRelights();
        writeEdit(dim, c.cell.x, c.cell.y, c.cell.z, c.block, c.state, 1.0);
        EXPECT_EQ(dim.world.getBlock(c.cell.x, c.cell.y, c.cell.z), c.block);
        EXPECT_EQ(dim.world.getBlockState(c.cell.x, c.cell.y, c.cell.z), c.state);
        EXPECT_EQ(dim.world.pendingRelights() - before, c.relights);
        // Each relight is taken before the next write, so each write's own queue shows.
        while (dim.world.pendingRelights() > 0 && dim.world.processRelights(4) > 0) {
        }
        EXPECT_EQ(dim.world.getSky(c.cell.x, c.cell.y - 1, c.cell.z), c.skyUnder);
        EXPECT_EQ(dim.world.getBlockLight(c.cell.x, c.cell.y - 1, c.cell.z), c.blockLightUnder);
    }
    Lighting::setIncremental(incremental);
}

TEST(HostWorldWrites, AStoryChoiceIsReadAtBothEdgesOfEachRange)
{
    struct Row {
        const char* line;
        bool ok;
        uint32_t revision;
        int32_t choice;
    } rows[] = {
        {"/dodivuv 0 0", true, 0, 0},
        {"/dodivuv 4294967295 2147483647", true, 4294967295u, 2147483647},
        {"/dodivuv 7 -2147483648", true, 7, -2147483647 - 1},
        {"/dodivuv 7 2147483648", false, 0, 0},
        {"/dodivuv 7 -2147483649", false, 0, 0},
        {"/dodivuv 4294967296 0", false, 0, 0},
        {"/dodivuv -1 0", false, 0, 0},
        {"/dodivuv 3 1 extra words", true, 3, 1},
    };
    for (const Row& r : rows) {
        uint32_t revision = 11;
        int32_t choice = 12;
        EXPECT_EQ(parseStoryChoice(r.line, revision, choice), r.ok) << r.line;
        EXPECT_EQ(revision, r.ok ? r.revision : 11u) << r.line;
        EXPECT_EQ(choice, r.ok ? r.choice : 12) << r.line;
    }
}

TEST(HostWorldWrites, EveryTripBetweenEveryPairOfWorldsIsRefusedOrSentAsRecorded)
{
    const HostTravelState none;
    std::string text;
    for (int cause = 0; cause <= 1; ++cause)
        for (int ark = 0; ark <= 1; ++ark)
            for (int from = 0; from <= kDimCount; ++from) {
                text += "cause " + std::to_string(cause) + " ark " + std::to_string(ark) + " from " +
                        std::to_string(from) + ":";
                for (int to = 0; to <= kDimCount; ++to) {
                    net::InWorldTravel r;
                    r.fromDimension = static_cast<uint8_t>(from);
                    r.target = static_cast<uint8_t>(to);
                    r.spawn = cause != 0;
                    text += travelRefused(r, ark != 0, false) ? " -" : " " + std::to_string(travelTarget(r, none, false));
                }
                text += "\n";
            }
    net::InWorldTravel far;
    far.position.x = std::numeric_limits<float>::infinity();
    net::InWorldTravel crowded;
    crowded.footing.resize(256);
    net::InWorldTravel full;
    full.footing.resize(255);
    text += "unplaceable origin " + std::to_string(travelRefused(far, true, false)) + ", 256 footing cells " +
            std::to_string(travelRefused(crowded, true, false)) + ", 255 footing cells " +
            std::to_string(travelRefused(full, true, false)) + "\n";
    testsupport::expectMatchesRecord("host_trip_grid", text);
}

TEST(HostWorldWrites, EveryTripArrivesWhereRecordedWithAndWithoutItsReturns)
{
    HostTravelState kept;
    const uint8_t pocket = static_cast<uint8_t>(DimId::JorvPocket);
    kept.zodazedReturns[3] = {2, {11.0f, 70.0f, -3.0f}};
    kept.fractalReturns[3] = {1, {-40.0f, 90.0f, 8.0f}};
    kept.pocketReturns[3] = {5, {7.5f, 66.0f, 7.5f}};
    kept.zodazedReturns[4] = {1, {1.0f, 1.0f, 1.0f}}; // another guest's
    const auto height = [](int x, int z) { return 60 + (x & 7) + (z & 3); };
    auto at = [](const std::optional<glm::vec3>& a) {
        if (!a)
            return std::string("none");
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.3f,%.3f,%.3f", a->x, a->y, a->z);
        return std::string(buf);
    };
    std::string text;
    const HostTravelState bare;
    const HostTravelState* states[] = {&bare, &kept};
    for (const HostTravelState* t : states) {
        const HostTravelState& state = *t;
        for (int cause = 0; cause <= 1; ++cause)
            for (int from = 0; from < kDimCount; ++from) {
                text += std::string(t == &kept ? "kept" : "bare") + " cause " + std::to_string(cause) + " from " +
                        std::to_string(from) + ":";
                for (int to = 0; to < kDimCount; ++to) {
                    net::InWorldTravel r;
                    r.clientId = 3;
                    r.fromDimension = static_cast<uint8_t>(from);
                    r.target = static_cast<uint8_t>(to);
                    r.spawn = cause != 0;
                    r.position = {-16.5f, 70.0f, 24.25f};
                    if (travelRefused(r, true, false))
                        continue;
                    const uint8_t target = travelTarget(r, state, false);
                    text += " " + std::to_string(to) + ">" + std::to_string(target) + "@" +
                            at(travelArrival(r, target, state, height));
                }
                text += "\n";
            }
    }
    net::InWorldTravel given;
    given.pocketFlag = 1;
    given.arrival = {3.0f, 4.0f, 5.0f};
    text += "a given arrival " + at(travelArrival(given, pocket, kept, height));
    given.arrival.y = std::numeric_limits<float>::quiet_NaN();
    text += ", not a number " + at(travelArrival(given, pocket, kept, height));
    net::InWorldTravel fromJade;
    fromJade.fromDimension = static_cast<uint8_t>(DimId::Jade);
    fromJade.spawn = true;
    text += ", no height " + at(travelArrival(fromJade, fromJade.fromDimension, kept, nullptr)) + "\n";
    testsupport::expectMatchesRecord("host_trip_arrivals", text);
}

// Saplings take the scripted rows' common checks (every mode but Spectator; the
// seeds back when refused); fire is lit only by the modes that may build: 0, 1
// and 5 to 9.
TEST(HostWorldWrites, SaplingsArePlantedInEveryModeButSpectatorAndFireOnlyByTheModesThatMayBuild)
{
    const GameMode modes[] = {GameMode::Survival, GameMode::Creative,    GameMode::Adventure, GameMode::Spectator,
                              GameMode::Scare,    GameMode::DaloQuorrin, GameMode::Sol,       GameMode::SolQuorrin,
                              GameMode::Ultra,    GameMode::Terra};
    // Per mode 0 to 9: W the block is written, E echoed, R echoed with the held
    // seeds given back, - no scripted row takes it.
    const struct {
        const char* what;
        BlockId block;
        ItemId held;
        DimId dim;
        BlockId below;
        const char* outcomes;
    } uses[] = {
        {"berry sapling", BlockId::BerrySapling, items::BerrySeeds, DimId::Jade, BlockId::TilledSakuraGrass,
         "WWWRWWWWWW"},
        {"goldwood sapling", BlockId::GoldwoodSapling, items::GoldenAppleSeeds, DimId::Jade,
         BlockId::TilledSakuraGrass, "WWWRWWWWWW"},
        // The wrong seeds are not the row's item: nothing to give back.
        {"goldwood sapling, berry seeds", BlockId::GoldwoodSapling, items::BerrySeeds, DimId::Jade,
         BlockId::TilledSakuraGrass, "EEEEEEEEEE"},
        {"goldwood sapling on untilled grass", BlockId::GoldwoodSapling, items::GoldenAppleSeeds, DimId::Jade,
         BlockId::SakuraGrass, "RRRRRRRRRR"},
        {"berry sapling in the overworld", BlockId::BerrySapling, items::BerrySeeds, DimId::Overworld,
         BlockId::TilledSakuraGrass, "----------"},
        {"fire", BlockId::Fire, items::FlintAndSteel, DimId::Overworld, BlockId::Stone, "WWEEEWWWWW"},
    };
    for (const auto& u : uses) {
        for (size_t i = 0; i < std::size(modes); ++i) {
            GuestUse use(u.dim, BlockId::Air, 0, u.held);
            use.dim->world.setBlock(0, 63, 0, u.below);
            use.edit.block = static_cast<uint16_t>(u.block);
            use.edit.state = 0;
            const ScriptedOutcome o = use.run(modes[i]);
            const char want = u.outcomes[i];
            SCOPED_TRACE(std::string(u.what) + ", mode " + std::to_string(i));
            EXPECT_EQ(o.matched, want != '-');
            EXPECT_EQ(o.write, want == 'W');
            if (want == 'E' || want == 'R') {
                EXPECT_TRUE(o.echo);
            }
            if (want == 'W') {
                EXPECT_EQ(o.block, u.block);
            }
            EXPECT_EQ(o.refund, want == 'R' ? u.held : ITEM_NONE);
        }
    }
}
