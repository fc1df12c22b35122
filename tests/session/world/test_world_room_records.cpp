// The world room's and travel's per-frame passes written out whole: the portal
// hum tables, scans and a walk past many gateways with the gun in hand; chunk
// coverage, rain splashes and the client's chunk book; burn sparks, ambience,
// foam and engine upkeep; staged previews; the music choices; portal crossings
// and respawns.

#include "support/AudioTestSupport.h"
#include "support/RecordedText.h"

#include "audio/AudioManager.h"
#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "render/ChunkArena.h"
#include "entity/Player.h"
#include "net/InterpBuffer.h"
#include "net/SessionRecords.h"
#include "render/ParticleSystem.h"
#include "audio/MusicPlayer.h"
#include "server/Args.h"
#include "game/sidemodes/FractalJourney.h"
#include "session/Session.h"
#include "session/world/Music.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "world/gen/Dodivuv.h"
#include "session/run/WorldWiring.h"
#include "net/Client.h"
#include "session/run/TravelWiring.h"
#include "session/travel/PortalCrossing.h"
#include "session/travel/Respawn.h"
#include "ui/Chat.h"
#include "session/travel/PortalPreviewStep.h"
#include "session/travel/TravelRefs.h"
#include "session/world/BurnSparks.h"
#include "session/world/WorldDynamics.h"
#include "world/dynamics/Fluid.h"
#include "world/dynamics/Tornado.h"
#include "session/world/DimensionRenders.h"
#include "session/world/Streaming.h"
#include "session/world/PortalSoundscape.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/gen/GenMode.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Formats one piece of a record. All six values travel as doubles, whatever they were at the call,
// so a format here may use only floating conversions such as %.0f; %d or %s would read the wrong
// kind of argument. Values past the last conversion are ignored by snprintf, and text beyond 255
// characters is cut. A line that needs more than six values joins two calls.
std::string roomFmt(const char* f, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0, double g = 0)
{
    char buf[256];
    std::snprintf(buf, sizeof buf, f, a, b, c, d, e, g);
    return buf;
}

// The sources are listed in the order the scanner holds them, unsorted, so a record pins that
// order along with positions and loudness. Reordering the clusters would change the text even if
// the same hums came out.
std::string roomSourcesText(const std::vector<PortalHumSource>& sources)
{
    std::string out;
    for (const PortalHumSource& s : sources)
        out += roomFmt("  hum %.0f at %.3f %.3f %.3f loud %.4f\n", static_cast<int>(s.hum), s.pos.x, s.pos.y, s.pos.z,
                   s.loudness);
    return out;
}

// The first loop lists just the blocks that hum, so a block gaining or losing its hum adds or
// removes a row. The lookups take a cast integer, which lets the second loop ask about values
// outside the enum.
TEST(PortalHumRecords, EveryTableRowAndTheGuardsPastIt)
{
    BlockRegistry::init();
    std::string text;
    for (int b = 0; b < kBlockCount; ++b) {
        const PortalHum hum = portalHumOfBlock(static_cast<BlockId>(b));
        if (hum != PortalHum::COUNT)
            text += roomFmt("block %.0f hums %.0f\n", b, static_cast<int>(hum));
    }
    // Runs to COUNT + 1 inclusive: after the real hums come COUNT itself and one value past it, so
    // the three lookups must answer for an index that has no table row.
    for (int i = 0; i <= static_cast<int>(PortalHum::COUNT) + 1; ++i) {
        const auto hum = static_cast<PortalHum>(i);
        text += roomFmt("hum %.0f sound %.0f gain %.3f radius %.3f\n", i, static_cast<int>(portalHumSound(hum)),
                    portalHumGain(hum), portalHumRadius(hum));
    }
    testsupport::expectMatchesRecord("portal_hum_rows", text);
}

// Makes a square of chunks, both bounds included, and marks them Stitched without generating any
// terrain. With -4 and 4 that is 9 by 9 chunks, blocks -64 to 79 on each axis, so the blocks a
// test finds there are the ones it placed itself.
World& roomReadyWorld(World& w, int lo, int hi)
{
    for (int cz = lo; cz <= hi; ++cz)
        for (int cx = lo; cx <= hi; ++cx)
            w.getOrCreateChunk(ChunkPos{cx, cz})->setState(Chunk::State::Stitched);
    return w;
}

TEST(PortalHumRecords, AScanOverEveryGatewayKindAndBothHeightBounds)
{
    BlockRegistry::init();
    const BlockId kinds[] = {BlockId::SecondPortal, BlockId::InfernoPortal, BlockId::JadeDimensionalGate,
                             BlockId::DungeonGate, BlockId::CirrusPortal, BlockId::ZodazedPortal};
    std::string text;
    // Listener heights: mid-air, near the floor (reach clipped at 0) and high (reach clipped at the top);
    // then mid-air off the origin's chunk on both axes.
    struct Listener {
        int y;
        float x, z;
    };
    for (const Listener at : {Listener{100, 0.5f, 0.5f}, Listener{20, 0.5f, 0.5f}, Listener{230, 0.5f, 0.5f},
                              Listener{100, 40.5f, -37.5f}}) {
        const int listenerY = at.y;
        World w;
        roomReadyWorld(w, -4, 4);
        // A chunk still generating is passed over; one just generated is swept.
        w.getOrCreateChunk(ChunkPos{1, 1})->setState(Chunk::State::Generating);
        w.getOrCreateChunk(ChunkPos{-1, 1})->setState(Chunk::State::Generated);
        // The swept heights as the test expects them. At listener height 100 they are 60 to 140;
        // at 20 the floor cuts them to 0 to 60; at 230 the listener counts as 215 above, giving
        // 190 to 255.
        const int yLo = std::max(listenerY - 40, 0);
        const int yHi = std::min(listenerY, 215) + 40;
        int k = 0;
        for (const BlockId kind : kinds) {
            // Each kind in its own column of chunks, a cell at and one past each height bound.
            const int x = -30 + 14 * k;
            const int z = -20 + 7 * k;
            // Two of the four heights are cells the scan should take and two lie one past the
            // bounds. For the listener at 20 the lower outsider is -1, and for the one at 230 the
            // upper is 256; the range check below drops both because the world has no such cell.
            for (int y : {yLo - 1, yLo, yHi, yHi + 1})
                if (y >= 0 && y < 256)
                    w.setBlock(x, y, z, kind);
            ++k;
        }
        // Pairs at the merge distance and one past it, on each axis and both sides.
        w.setBlock(2, listenerY, 2, BlockId::InfernoPortal);
        // The distances are 2 between these Inferno cells, 3 between the Cirrus cells, and 2 then
        // 3 along z for the three Zodazed cells, so the last group has a neighbour at the merge
        // distance and another one past it.
        w.setBlock(4, listenerY, 2, BlockId::InfernoPortal);
        w.setBlock(-2, listenerY, 9, BlockId::CirrusPortal);
        w.setBlock(-5, listenerY, 9, BlockId::CirrusPortal);
        w.setBlock(7, listenerY, -9, BlockId::ZodazedPortal);
        w.setBlock(7, listenerY, -11, BlockId::ZodazedPortal);
        w.setBlock(7, listenerY, -14, BlockId::ZodazedPortal);
        // In the skipped chunk, in the generated one, in the last column and outside the 5 x 5 columns.
        w.setBlock(20, listenerY, 20, BlockId::SecondPortal);
        w.setBlock(-12, listenerY, 20, BlockId::SecondPortal);
        // For a listener in chunk 0 the columns run from -2 to 2: x 44 is in chunk 2 and counts as
        // the last column, 48 is in chunk 3, and both -41 and z -40 fall in chunk -3. The fourth
        // listener stands in chunk (2, -3), so its columns are 0 to 4 by -5 to -1. The cell at z
        // -40 is then inside, and row -5 was never made.
        w.setBlock(44, listenerY, 0, BlockId::SecondPortal);
        w.setBlock(48, listenerY, 0, BlockId::SecondPortal);
        w.setBlock(-41, listenerY, 0, BlockId::SecondPortal);
        w.setBlock(0, listenerY, -40, BlockId::SecondPortal);

        BlockPortalScanner scanner;
        const glm::vec3 listener{at.x, static_cast<float>(listenerY) + 0.25f, at.z};
        // Seven columns a frame: the pass over 25 ends on the fourth call.
        for (int frame = 0; frame < 5; ++frame) {
            // Four calls cover 28 columns, three more than one pass needs. The fifth call shows
            // whether the published sources stand while the next pass is under way, which is why
            // the count is noted on every frame and the list just once at the end.
            scanner.step(w, listener, 7);
            text += roomFmt("listener %.1f %.0f %.1f frame %.0f sources %.0f\n", at.x, listenerY, at.z, frame,
                        static_cast<double>(scanner.sources().size()));
        }
        text += roomSourcesText(scanner.sources());
    }
    testsupport::expectMatchesRecord("portal_hum_scan", text);
}

// Cells are fed in by hand, without a world. Each of the six directions is tried so that a
// cluster's bounds have to grow towards the negative side as well as the positive one.
TEST(PortalHumRecords, ClustersGrowAndMergeOnEverySide)
{
    std::string text;
    const glm::ivec3 steps[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::ivec3& s : steps)
        for (int gap : {2, 3}) {
            BlockPortalScanner scanner;
            // Two cells twice the gap apart, then one between: they join only when the gap is two.
            scanner.addCell(PortalHum::Jade, {0, 64, 0});
            // With a gap of 2 the Jade cells sit at 0, 4 and then 2 along the step; with 3 they
            // sit at 0, 6 and 3. The middle cell must come last: added second, it would merely
            // extend the first cluster, and the joining of two clusters that already exist would
            // go untested.
            scanner.addCell(PortalHum::Jade, glm::ivec3(0, 64, 0) + s * (2 * gap));
            scanner.addCell(PortalHum::Jade, glm::ivec3(0, 64, 0) + s * gap);
            // This cell touches the first Jade cell but carries another hum, so it shows whether
            // clusters are kept apart by kind as well as by distance.
            scanner.addCell(PortalHum::Crucible, glm::ivec3(0, 64, 0) + s);
            for (int i = 0; i < 12; ++i)
                scanner.addCell(PortalHum::Jorv, {40 + (i % 3), 70, 40 + i / 3});
            // No step() runs here to finish a pass, so the clusters have to be published by hand
            // before sources() is read.
            scanner.publish();
            text += roomFmt("step %.0f %.0f %.0f gap %.0f\n", s.x, s.y, s.z, gap);
            text += roomSourcesText(scanner.sources());
        }
    testsupport::expectMatchesRecord("portal_hum_clusters", text);
}

// Mixes 512 stereo frames, with left samples at even indices and right ones at odd, and sums the
// absolute values of each side. A hum that moves across the listener therefore shows as a shift
// between the two sums. Each call asks the mixer for the next stretch of sound, so it belongs
// exactly once in a frame.
int64_t roomMixSum(AudioManager& audio, int64_t& left, int64_t& right)
{
    std::vector<int16_t> buf(2 * 512);
    audio.mix(buf.data(), 512);
    left = right = 0;
    int64_t check = 0;
    for (size_t i = 0; i < buf.size(); ++i) {
        (i % 2 == 0 ? left : right) += std::abs(buf[i]);
        check = check * 31 + buf[i];
    }
    return check;
}

TEST(PortalHumRecords, AWalkPastManyGatewaysWithTheGunInHand)
{
    // The scratch folder is declared before the audio manager so that it is destroyed after it,
    // and shutdown() at the end of the test runs while the folder is still there. Music volume is
    // zero so that music adds nothing to the sums.
    audiotest::ScratchDir sounds;
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(sounds.path.string(), true);
    audio->setMusicVolume(0.0f);
    PortalSoundscape scape;

    // A row of gateways along +x, some bunched beyond the candidate cap, some out of reach.
    std::vector<PortalHumSource> sources;
    // The row reaches from x 0 to 58.5 in steps of 1.5, cycling through the first eight hums.
    // Heights of 64 to 66, z of 0 or 3 and loudness of 0.5 to 0.95 keep neighbours from being
    // equal candidates.
    for (int i = 0; i < 40; ++i) {
        const auto hum = static_cast<PortalHum>(i % 8);
        sources.push_back({hum, {static_cast<float>(i) * 1.5f, 64.0f + static_cast<float>(i % 3), (i % 2) * 3.0f},
                           0.5f + 0.05f * static_cast<float>(i % 10)});
    }
    sources.push_back({PortalHum::Jade, {0.0f, 64.0f, 19.9f}, 1.0f});
    sources.push_back({PortalHum::Jade, {0.0f, 64.0f, -20.0f}, 1.0f});

    const HeldGun guns[] = {HeldGun::None, HeldGun::Crucible, HeldGun::Jorv, HeldGun::RevavAri, HeldGun::None};
    // The eye moves by a fixed amount per frame whatever the step is, so the zero and near-zero
    // steps pair a real change of distance with almost no time. That is the hard case for the
    // doppler and pitch values recorded below.
    const float dts[] = {1.0f / 60.0f, 0.0f, 0.5f, 1e-4f, 1.0f / 30.0f};
    std::string text;
    glm::vec3 eye{-10.0f, 64.0f, 1.0f};
    for (int frame = 0; frame < 60; ++frame) {
        PortalSoundscape::Frame f;
        f.dt = dts[frame % 5];
        // Walk on, then run back faster than the slots can follow.
        eye.x += frame < 40 ? 1.2f : -4.0f;
        f.eye = eye;
        // Each entry is held for twelve frames. The list starts and ends with None, so the gun's
        // gain is recorded both coming in and dying away.
        f.held = guns[(frame / 12) % 5];
        f.speed = static_cast<float>(frame % 7);
        f.onGround = frame % 3 != 0;
        f.sources = sources;
        if (frame % 9 == 4)
            scape.onStep(*audio, f.held, frame % 2 == 0);
        if (frame == 20)
            scape.kick();
        // The frame's data is built afresh on each turn, so the sources are missing for frame 50
        // alone and return on 51. Slots in use have to cope with losing everything for a single
        // frame.
        if (frame == 50)
            f.sources.clear();
        // The order matters: the listener is placed first, then the hums are updated for the same
        // eye, and the mix comes last so that its samples belong to this frame rather than the one
        // before.
        audio->setListener(eye, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
        scape.update(*audio, f);
        int64_t l = 0, r = 0;
        const int64_t check = roomMixSum(*audio, l, r);
        // The check value is reduced before printing because a double holds whole numbers exactly
        // only up to 2^53, and the formatter takes nothing but doubles.
        text += roomFmt("frame %.0f gun %.5f mix %.0f %.0f %.0f\n", frame, scape.gunGain(), static_cast<double>(l),
                    static_cast<double>(r), static_cast<double>(check % 1000003));
        for (const PortalSoundscape::Slot& s : scape.slots())
            if (s.used)
                text += roomFmt("  %.0f at %.2f %.2f %.2f loud %.2f", static_cast<int>(s.hum), s.pos.x, s.pos.y, s.pos.z,
                            s.loudness) +
                        roomFmt(" last %.3f doppler %.4f pitch %.5f\n", s.lastDistance, s.doppler, s.pitch);
    }
    audio->shutdown();
    testsupport::expectMatchesRecord("portal_hum_walk", text);
}

TEST(StreamingRecords, ChunkCoverageOverEveryStateAndRadius)
{
    BlockRegistry::init();
    auto d = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    const ChunkPos centre{3, -2};
    std::string text;
    // Builds one line per radius from the dimension as it stands at the call. The same lambda
    // therefore serves before chunks are loaded, after they are loaded, and once render records
    // exist.
    const auto counts = [&](int radius) {
        const ChunkCoverage c = chunkCoverage(*d, centre, radius);
        return roomFmt("r %.0f lit %.0f holes %.0f ungenerated %.0f total %.0f\n", radius, c.lit, c.holes,
                       c.ungenerated, c.total);
    };
    // Nothing loaded, and then every state in a ring around the centre.
    text += counts(0) + counts(1);
    const Chunk::State states[] = {Chunk::State::Empty, Chunk::State::Generating, Chunk::State::Generated,
                                   static_cast<Chunk::State>(3), Chunk::State::Stitched};
    int k = 0;
    for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx, ++k) {
            // Leaves out k 5, 11, 17 and 23, a diagonal of four. The counter advances in the loop
            // header, so a skipped chunk does not shift the rest: k % 5 equals dx + 2, which gives
            // each column of the square a single state, from Empty at dx -2 to Stitched at dx 2.
            if (k % 6 == 5)
                continue; // left missing
            auto chunk = std::make_shared<Chunk>(ChunkPos{centre.x + dx, centre.z + dz});
            chunk->setState(states[k % 5]);
            d->world.insertChunk(chunk);
        }
    text += "no render records\n";
    // The loaded square reaches two chunks from the centre, so radius 3 adds an outer band in
    // which nothing is loaded.
    for (int r = 0; r <= 3; ++r)
        text += counts(r);
    // Indexing the map is enough to create a default record. The even squares number 13 of 25, and
    // the four missing chunks all sit on odd ones, so every record belongs to a loaded chunk. In
    // the Stitched column, three of the five chunks get one.
    ChunkRenderMap& renders = ensureChunkRenders(*d);
    for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx)
            if ((dx + dz) % 2 == 0)
                renders[ChunkPos{centre.x + dx, centre.z + dz}];
    text += "every other chunk meshed\n";
    for (int r = 0; r <= 3; ++r)
        text += counts(r);
    testsupport::expectMatchesRecord("streaming_chunk_coverage", text);
}

TEST(BurnSparkRecords, EveryBurnerOfTheFrameWhereItIsDrawn)
{
    Dimension dim(DimId::Overworld, 1, "", false, GenMode::Superflat, SuperflatConfig{});
    std::string text;
    for (const float burn : {0.0f, 0.5f}) {
        Player local;
        local.pos = {1.0f, 70.0f, 2.0f};
        local.burnTime = burn;
        std::vector<net::RemotePlayer> roster(6);
        // Flags run through 0 to 3, every combination of the low two bits. Players 2 and 6 both
        // carry flags 1 and differ in dimension, so comparing them shows that a body in another
        // world is left out.
        for (size_t i = 0; i < roster.size(); ++i) {
            roster[i].id = static_cast<uint32_t>(i + 1);
            roster[i].flags = static_cast<uint8_t>(i % 4);
            roster[i].dim = static_cast<uint8_t>(i == 5 ? 1 : 0);
            roster[i].pos = {10.0f * static_cast<float>(i), 64.0f, 0.0f};
        }
        net::InterpBuffer interp(0.1);
        // Player 3 gets the same position at both times, so sampling between them gives (-5, 60,
        // 1) whatever delay the buffer applies. The roster puts that player at (20, 64, 0), which
        // makes it plain which of the two sources a spark was drawn from.
        interp.push(3, {-5.0f, 60.0f, 1.0f}, 0.0f, 1.0);
        interp.push(3, {-5.0f, 60.0f, 1.0f}, 0.0f, 2.0);
        for (const bool withInterp : {false, true}) {
            ParticleSystem particles;
            burnSparksPass(particles, local, dim, {&roster, withInterp ? &interp : nullptr, 2.0, 0});
            text += roomFmt("burn %.1f interp %.0f particles %.0f\n", burn, withInterp ? 1 : 0,
                            static_cast<double>(particles.particles.size()));
            // x and z are rounded to whole blocks, which is enough to tell the bodies apart: the
            // roster stands ten blocks apart along x, and the local player differs from its first
            // entry in height and z.
            for (const ParticleSystem::P& p : particles.particles)
                text += roomFmt("  colour %.2f %.2f %.2f near %.0f %.2f %.0f\n", p.color.r, p.color.g, p.color.b,
                                std::round(p.pos.x), p.pos.y, std::round(p.pos.z));
        }
        // With neither a roster nor a buffer the pass must do without both pointers, leaving the
        // local player as the one possible burner.
        ParticleSystem none;
        burnSparksPass(none, local, dim, {nullptr, nullptr, 2.0, 0});
        text += roomFmt("no roster particles %.0f\n", static_cast<double>(none.particles.size()));
    }
    testsupport::expectMatchesRecord("burn_spark_bodies", text);
}

// Every particle the frame's ambience leaves, summed: its count, where the
// particles are and what colour they carry.
std::string roomParticles(const ParticleSystem& particles)
{
    // Sums keep a frame to one line. Two particles moving equally in opposite directions cancel
    // out, so this is a fingerprint of the frame and not a full list. An empty system gives zeros
    // throughout.
    glm::vec3 at(0.0f), colour(0.0f);
    for (const ParticleSystem::P& p : particles.particles) {
        at += p.pos;
        colour += p.color;
    }
    return roomFmt("particles %.0f at %.2f %.2f %.2f", static_cast<double>(particles.particles.size()), at.x, at.y,
                   at.z) +
           roomFmt(" colour %.2f %.2f %.2f\n", colour.r, colour.g, colour.b);
}

TEST(WorldDynamicsRecords, OpeningShimmersFunnelsAndTheEngineFrameByFrame)
{
    BlockRegistry::init();
    auto s = std::make_unique<Session>();
    s->world.stepLength = 0.05f;
    ClientWorldRefs r = clientWorldRefs(*s);
    auto d = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    auto chunk = std::make_shared<Chunk>(ChunkPos{0, 0});
    chunk->setState(Chunk::State::Stitched);
    d->world.insertChunk(chunk);
    // The inserted chunk was never generated, so this single water block at height 5 is what the
    // funnel finds at the middle of its path.
    d->world.setBlock(8, 5, 8, BlockId::Water);
    s->world.player.pos = {0.0f, 64.0f, 0.0f};
    const auto opening = [](bool open, int32_t dim, uint32_t address, glm::vec3 centre, glm::vec3 normal) {
        PortalOpening o;
        o.open = open ? 1 : 0;
        o.dim = dim;
        o.address = address;
        o.center = centre;
        o.normal = normal;
        return o;
    };
    const int32_t here = static_cast<int32_t>(DimId::Overworld);
    auto& pairs = s->world.portalGun.pairs;
    // Both sides in reach; one at the edge of reach and one past it; closed, elsewhere and another instance.
    pairs[0].p[0] = opening(true, here, 0, {10.0f, 64.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    pairs[0].p[1] = opening(true, here, 0, {0.0f, 64.0f, 47.9f}, {0.0f, 0.0f, -1.0f});
    pairs[1].p[0] = opening(true, here, 0, {0.0f, 64.0f, -48.5f}, {0.0f, 0.0f, 1.0f});
    pairs[1].p[1] = opening(true, here + 1, 0, {0.0f, 66.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    pairs[2].p[0] = opening(false, here, 0, {2.0f, 64.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    pairs[2].p[1] = opening(true, here, 7, {3.0f, 64.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    // Only the second side of this pair is set up, so an opening is tried without a partner beside
    // it. It is about 21 blocks from the player, well within reach.
    pairs[3].p[1] = opening(true, here, 0, {-20.0f, 70.0f, 5.0f}, {0.0f, -1.0f, 0.0f});

    std::string text;
    for (int frame = 0; frame < 12; ++frame) {
        s->frame.frameCounter = frame;
        // Sub-steps and the tornado's phase both follow frame % 3, so each phase is always seen
        // with the same number of sub-steps: phase value 0 comes with none at all, and value 2
        // with two.
        s->world.clockStep.subSteps = frame % 3;
        s->world.clockStep.subStepLength = 0.02f;
        TornadoState t;
        t.phase = static_cast<TornadoPhase>(frame % 3);
        t.category = static_cast<uint8_t>(frame % 5);
        // For six frames the funnel's foot is inside the water block at height 5; from frame 6 on
        // it stands at 6, in the empty cell above. The record thus holds both a foot over water
        // and one that is not.
        t.pos = glm::vec3(8.5f, frame < 6 ? 5.0f : 6.0f, 8.5f);
        t.intensity = 1.0f;
        t.radius = t.targetRadius = 3.0f;
        t.height = 20.0f;
        s->play.inputShake = 0.1f * static_cast<float>(frame);
        beforeActiveDimension(r);
        afterActiveDimension(r, *d, {t});
        // The particles are not cleared between frames, so the count and sums carry over whatever
        // earlier frames left behind.
        text += roomFmt("frame %.0f shake %.2f input %.2f ", frame, s->play.cameraShake, s->play.inputShake) +
                roomParticles(s->particles);
    }
    // The engine stops only when neither a car nor the bus is driven.
    for (int k = 0; k < 8; ++k) {
        s->play.enginePlaying = (k & 1) != 0;
        s->vehicleSeat.drivenCar = (k & 2) != 0 ? 0 : -1;
        s->world.bus.driving = (k & 4) != 0;
        afterActiveDimension(r, *d, {});
        text += roomFmt("engine %.0f car %.0f bus %.0f -> %.0f\n", k & 1, (k & 2) != 0 ? 0 : -1, (k & 4) != 0 ? 1 : 0,
                        s->play.enginePlaying ? 1 : 0);
    }
    testsupport::expectMatchesRecord("world_dynamics_frames", text);
}

TEST(StreamingRecords, RainSplashesOnTheFirstSolidBlockBelow)
{
    BlockRegistry::init();
    auto s = std::make_unique<Session>();
    ClientWorldRefs r = clientWorldRefs(*s);
    auto d = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    roomReadyWorld(d->world, -2, 2);
    // A floor at 60, a roof over one quarter at the top of the search and one just above it, and a
    // hole in the floor over a pit floored at the bottom of the search and one just below it.
    for (int z = -16; z < 32; ++z)
        for (int x = -16; x < 32; ++x) {
            // The pit is seven blocks square, from 14 to 20. Its three columns below x 17 are
            // floored at 54 and the other four at 53. With the player at 65.2, the search runs
            // from 73 down to 54, so the roof at 74 and the pit floor at 53 are each one block
            // outside it.
            const bool hole = x >= 14 && x < 21 && z >= 14 && z < 21;
            if (!hole)
                d->world.setBlock(x, 60, z, BlockId::Stone);
            else
                d->world.setBlock(x, x < 17 ? 54 : 53, z, BlockId::Stone);
            if (x < 8 && z < 8)
                d->world.setBlock(x, x < 0 ? 73 : 74, z, BlockId::Stone);
        }
    s->world.player.pos = {8.5f, 65.2f, 8.5f};
    const StreamView view = streamView(r);
    std::string text;
    for (const float rain : {0.0f, 0.05f, 0.17f, 0.5f, 1.0f}) {
        s->particles.particles.clear();
        // The random state is put back for each intensity, so every run starts from the same draws
        // and the difference between rows comes from the rain alone, not from how many numbers the
        // previous run used.
        s->frame.splashRandom = 0x2545F491u;
        s->world.weather.rainIntensity = rain;
        for (int frame = 0; frame < 20; ++frame)
            view.weatherMoved(*d);
        int below = 0, floor = 0, roof = 0, pit = 0;
        for (const ParticleSystem::P& p : s->particles.particles) {
            // Undoes the height at which a splash is drawn to recover its block: a particle at
            // 61.1 counts for the floor at 60, and one at 55.1 for the pit at 54. A count in
            // "below" would mean that the search went past its lowest block.
            const float y = std::round(p.pos.y - 1.1f);
            below += y < 54.0f ? 1 : 0;
            floor += y == 60.0f ? 1 : 0;
            roof += y > 60.0f ? 1 : 0;
            pit += y == 54.0f ? 1 : 0;
        }
        text += roomFmt("rain %.2f particles %.0f floor %.0f roof %.0f below %.0f pit %.0f ", rain,
                        static_cast<double>(s->particles.particles.size()), floor, roof, below, pit) +
                roomParticles(s->particles);
    }
    testsupport::expectMatchesRecord("streaming_rain_splashes", text);
}

TEST(StreamingRecords, UnloadedChunksAreAskedForAgainAndTheStoryCameraLeadsOnlyInItsWorld)
{
    ClientChunkBook book;
    for (int x = 0; x < 4; ++x) {
        book.receivedChunks.insert(ChunkPos{x, 0});
        book.pristineChunks.insert(ChunkPos{x, 1});
        book.revalidateChunks.insert(ChunkPos{x, 0});
        book.chunkRequestTimes[ChunkPos{x, 0}] = x;
        book.chunkRequestTimes[ChunkPos{x, 1}] = x;
    }
    // The list names two received chunks, (0, 0) and (3, 0), one pristine chunk, (1, 1), and (9,
    // 9), which the book never held and which must pass without effect.
    forgetUnloadedChunks(book, {ChunkPos{0, 0}, ChunkPos{1, 1}, ChunkPos{3, 0}, ChunkPos{9, 9}});
    std::string text;
    // Serves both the sets of positions and the map of request times, whose elements keep the
    // position in first. The entries are sorted so that the text does not depend on the order in
    // which a container happens to be walked.
    const auto listed = [](const auto& set) {
        std::vector<std::pair<int, int>> v;
        for (const auto& e : set) {
            if constexpr (requires { e.first; })
                v.emplace_back(e.first.x, e.first.z);
            else
                v.emplace_back(e.x, e.z);
        }
        std::sort(v.begin(), v.end());
        std::string out;
        for (const auto& [x, z] : v)
            out += roomFmt(" %.0f,%.0f", x, z);
        return out + "\n";
    };
    text += "received" + listed(book.receivedChunks) + "pristine" + listed(book.pristineChunks) + "revalidate" +
            listed(book.revalidateChunks) + "requested" + listed(book.chunkRequestTimes);
    DodivuvState dodivuv;
    for (const DimId dim : {DimId::Overworld, DimId::Fractal})
        for (const bool running : {false, true}) {
            StoryScene scene;
            scene.running = running;
            const std::optional<glm::vec3> c = storySceneCentre(scene, dodivuv, dim);
            // Only whether a centre exists is recorded, not where it is, so a change to the
            // scene's path leaves this text alone.
            text += roomFmt("dim %.0f running %.0f -> %.0f\n", static_cast<int>(dim), running ? 1 : 0,
                            c.has_value() ? 1 : 0);
        }
    testsupport::expectMatchesRecord("streaming_book_and_story", text);
}

TEST(PortalPreviewRecords, StagedChunksTwoAFrameIntoTheDimensionTheyBelongTo)
{
    auto here = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    auto there = std::make_unique<Dimension>(DimId::Fractal, 6, "", false, GenMode::Superflat, SuperflatConfig{});
    PortalPreviewState st;
    // Openings name their world by dim: 0 here, 8 there, anything else a world that is gone.
    for (int i = 0; i < 9; ++i) {
        // Stages 0, 3 and 6 belong here, 1, 4 and 7 there, and 2, 5 and 8 to no world. The byte
        // count is i + 1, so an install can be traced to its stage by size as well as position.
        PortalChunkStage c;
        c.opening.dim = i % 3 == 0 ? 0 : i % 3 == 1 ? 8 : 3;
        c.pos = ChunkPos{i, -i};
        c.bytes.assign(static_cast<size_t>(i + 1), static_cast<uint8_t>(i));
        st.staged.push_back(c);
    }
    const auto dimensionOf = [&](const PortalOpening& o) -> Dimension* {
        return o.dim == 0 ? here.get() : o.dim == 8 ? there.get() : nullptr;
    };
    // The current world already holds chunks of even x.
    const auto held = [](ChunkPos p) { return p.x % 2 == 0; };
    std::string text;
    // Nine stages at two a frame take at most five calls, so the sixth is sure to meet an empty
    // queue.
    for (int frame = 0; frame < 6; ++frame) {
        std::string installs;
        installStagedPreviewChunks(st, dimensionOf, here.get(), held,
                                   [&](Dimension& d, ChunkPos p, const std::vector<uint8_t>& bytes) {
                                       installs += roomFmt(" %.0f,%.0f (%.0f bytes)", p.x, p.z,
                                                           static_cast<double>(bytes.size()));
                                       installs += &d == here.get() ? " here" : " there";
                                   });
        // The count is checked before indexing, because indexing would add an empty entry for the
        // dimension and so change the map that the next frame works on.
        size_t hereCount = st.installed.count(here.get()) ? st.installed[here.get()].size() : 0;
        size_t thereCount = st.installed.count(there.get()) ? st.installed[there.get()].size() : 0;
        text += roomFmt("frame %.0f staged %.0f installed here %.0f there %.0f:", frame,
                        static_cast<double>(st.staged.size()), static_cast<double>(hereCount),
                        static_cast<double>(thereCount)) +
                installs + "\n";
    }
    // Without a way to find worlds nothing is installed and the queue still drains.
    PortalPreviewState lost;
    lost.staged.resize(3);
    // Both callbacks are empty, so neither may be called: the stages have to leave the queue
    // before a world is looked up or a chunk installed.
    installStagedPreviewChunks(lost, {}, here.get(), held, {});
    text += roomFmt("no finder: staged %.0f installed %.0f\n", static_cast<double>(lost.staged.size()),
                    static_cast<double>(lost.installed.size()));
    testsupport::expectMatchesRecord("portal_preview_installs", text);
}

TEST(MusicRecords, TheLibraryTakesTheSharedTracksAndNoOther)
{
    audiotest::ScratchDir dir;
    namespace fs = std::filesystem;
    // Each shared track exists as a one-byte file, so the library is being tested on names and
    // folders and not on whether a song can be decoded. Parent folders are made first because a
    // track's name may contain one.
    for (int i = 0; i < rovedurar::kTrackCount; ++i) {
        const fs::path file = dir.path / rovedurar::tracks[i].file;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }
    std::string text;
    // Paths are written relative to the scratch folder, whose own place can differ from run to
    // run. Their order is the library's own and is part of the record.
    for (const std::string& f : musicLibraryFiles(dir.path.string()))
        text += fs::relative(f, dir.path).string() + "\n";
    testsupport::expectMatchesRecord("music_library_shared_tracks", text);
}

TEST(MusicRecords, EveryMenuShellsMusicAndWhatItLeavesPlaying)
{
    audiotest::ScratchDir sounds;
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(sounds.path.string(), true);
    audio->setMusicVolume(0.0f);
    std::string text;
    for (const bool capture : {false, true})
        for (const bool silentOnly : {false, true})
            for (const bool before : {false, true})
                for (int shell : {0, 1, 2, 3, 9, 10, 11}) {
                    Args args;
                    args.screenshot = capture ? sounds.file("shot.png") : "";
                    bool playing = before;
                    MenuMusic menu{args, *audio, audio->music(), playing, sounds.file("missing-herocard.mp3"),
                                   sounds.file("missing-whitespace.mp3")};
                    // Music is stopped and the engine started before each of the 56 combinations,
                    // so a row shows what this one call did and inherits nothing from the row
                    // before.
                    audio->music().stop();
                    audio->setEngine(true, 1.0f, 1.0f);
                    setMenuMusic(menu, shell, silentOnly);
                    text += roomFmt("capture %.0f only-when-silent %.0f playing %.0f shell %.0f -> playing %.0f", capture,
                                    silentOnly, before, shell, playing ? 1 : 0) +
                            roomFmt(" engine %.0f music %.0f\n", audio->engineSounding() ? 1 : 0,
                                    audio->music().playing() ? 1 : 0);
                }
    audio->shutdown();
    testsupport::expectMatchesRecord("music_menu_shells", text);
}

TEST(MusicRecords, EveryChoiceOfTheWorldsMusic)
{
    audiotest::ScratchDir sounds;
    auto audio = std::make_unique<AudioManager>();
    audio->initOffline(sounds.path.string(), true);
    audio->setMusicVolume(0.0f);
    Args args;
    FractalJourney journey;
    std::string text;
    for (int theme = -1; theme <= 6; ++theme)
        for (const bool fight : {false, true})
            for (const bool speedrun : {false, true}) {
                // Only themes 0 and 1 are tried with a fight or a speedrun; the other six get the
                // plain case alone. That makes 2 x 4 + 6 = 14 rows.
                if (theme != 0 && (fight || speedrun) && theme != 1)
                    continue;
                int fractalTrack = 1;
                // 77 is merely a marker: any other number in the record shows that the choice
                // wrote the biome.
                uint8_t lastBiome = 77;
                MusicChoice choice{args, *audio, audio->music(), journey, fractalTrack, lastBiome};
                MusicPlace place{DimId::Overworld};
                place.theme = theme;
                place.speedrun = speedrun;
                audio->music().stop();
                chooseMusic(choice, place, fight, true);
                text += roomFmt("theme %.0f fight %.0f speedrun %.0f -> music %.0f track %.0f biome %.0f", theme,
                                fight, speedrun, audio->music().playing() ? 1 : 0, fractalTrack, lastBiome) +
                        " cue '" + std::filesystem::path(audio->music().cueFile()).filename().string() + "'\n";
            }
    // The journey's songs: the first once, then nothing new until the track differs.
    for (const int before : {-1, 0, 1}) {
        int fractalTrack = before;
        uint8_t lastBiome = 77;
        MusicChoice choice{args, *audio, audio->music(), journey, fractalTrack, lastBiome};
        MusicPlace place{DimId::Fractal};
        chooseMusic(choice, place, true, false);
        text += roomFmt("journey from %.0f -> track %.0f biome %.0f\n", before, fractalTrack, lastBiome);
    }
    audio->shutdown();
    testsupport::expectMatchesRecord("music_world_choices", text);
}

TEST(WorldDynamicsRecords, FoamOverStrongDrainsInReachAndAGurgleNowAndThen)
{
    BlockRegistry::init();
    auto s = std::make_unique<Session>();
    s->world.stepLength = 0.05f;
    ClientWorldRefs r = clientWorldRefs(*s);
    auto d = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    ASSERT_TRUE(d->fluid);
    s->world.player.pos = {0.0f, 64.0f, 0.0f};
    const auto drain = [](glm::vec3 at, float rate) {
        FluidDrain f;
        f.pos = at;
        f.surfaceY = at.y + 1.0f;
        f.flow = rate;
        return f;
    };
    // Strong and in reach; at the strength and at the reach; just weaker; just farther.
    d->fluid->addDrain(drain({10.0f, 64.0f, 0.0f}, 30.0f));
    d->fluid->addDrain(drain({0.0f, 64.0f, -20.0f}, 24.0f));
    d->fluid->addDrain(drain({90.0f, 64.0f, 0.0f}, 40.0f));
    d->fluid->addDrain(drain({-10.0f, 64.0f, 0.0f}, 23.9f));
    d->fluid->addDrain(drain({0.0f, 64.0f, 90.5f}, 40.0f));
    std::string text;
    for (int frame = 0; frame < 10; ++frame) {
        // Time moves half a second per frame, from 0 to 4.5, far more than the step length, so the
        // wait between gurgles can run out within ten frames. Particles are cleared each time, so
        // unlike the funnel's record every line counts its own frame only.
        s->world.now = 0.5 * frame;
        s->particles.particles.clear();
        afterActiveDimension(r, *d, {});
        // Anything earlier than -1 is printed as -1, which keeps the starting value, meaning no
        // gurgle yet, out of the record.
        text += roomFmt("now %.1f last gurgle %.1f ", s->world.now, s->play.lastFoamSound < -1.0 ? -1.0 : s->play.lastFoamSound) +
                roomParticles(s->particles);
    }
    testsupport::expectMatchesRecord("world_dynamics_foam", text);
}

TEST(TravelRecords, APortalCrossingMadeAloneOrAskedOfTheHost)
{
    BlockRegistry::init();
    struct Case {
        const char* what;
        bool joined;
        int exit;
        std::vector<int> crossings; // exit openings passed; the move's openings are given when not empty
    };
    // An opening's number is twice its pair plus its side, so 17 is the second side of pair 8, the
    // last there is, and 18 would need a pair 9. The case with exit -1 still lists a crossing,
    // which shows that the exit decides and not the list.
    const Case cases[] = {
        {"no crossing", false, -1, {}},
        {"alone, exit 0", false, 0, {}},
        {"alone, exit 3", false, 3, {0, 3}},
        {"joined, no crossing", true, -1, {0}},
        {"joined, nothing passed", true, 1, {}},
        {"joined, an exit below the openings", true, 1, {-1}},
        {"joined, an exit past the openings", true, 1, {18}},
        {"joined, the last opening", true, 1, {17}},
    };
    std::string text;
    for (const Case& c : cases) {
        auto s = std::make_unique<Session>();
        s->world.dimensions[0] =
            std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        if (c.joined)
            s->frame.client = std::make_unique<net::Client>();
        s->world.player.pos = glm::vec3(4.5f, 70.0f, -3.5f);
        // The last position of -1 and the epoch of 99 are markers. The player stands elsewhere, so
        // the record shows in which cases the crossing moves the first or resets the second.
        s->world.activeWorld.run.lastPlayerPos = glm::vec3(-1.0f);
        s->hostState.client.lastEpoch = 99;
        Physics::PortalMotion& m = s->play.motion;
        m.exit = c.exit;
        m.openings = c.crossings.empty() ? nullptr : s->world.portalGun.pairs.data();
        for (int e : c.crossings)
            m.crossings.push_back({e, glm::vec3(static_cast<float>(e))});
        TravelRefs t = travelRefs(*s);
        applyPortalCrossing(t);
        const glm::vec3 last = s->world.activeWorld.run.lastPlayerPos;
        // m refers to the session's own motion, the one applyPortalCrossing works on, so the exit
        // and the crossings printed here are what it left and not what the case put in.
        text += std::string(c.what) +
                roomFmt(": exit %.0f crossings %.0f epoch %.0f last %.1f %.1f %.1f\n", m.exit,
                        static_cast<double>(m.crossings.size()), s->hostState.client.lastEpoch, last.x, last.y, last.z);
    }
    testsupport::expectMatchesRecord("travel_portal_crossings", text);
}

TEST(TravelRecords, ARespawnAskedOfTheHostOrMadeHereInEveryKindOfWorld)
{
    BlockRegistry::init();
    std::string text;
    for (const bool joined : {false, true})
        for (const DimId dim : {DimId::Overworld, DimId::Dungeon, DimId::Crucible, DimId::Inferno})
            for (const bool jadeBound : {false, true}) {
                auto s = std::make_unique<Session>();
                // Only the Overworld is built, while the active dimension also names three others.
                // In those cases the respawn has to work with an empty slot for the world the
                // player died in.
                s->world.dimensions[0] =
                    std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
                s->world.activeDim = dim;
                s->world.level.jadeBound = jadeBound;
                if (joined)
                    s->frame.client = std::make_unique<net::Client>();
                s->world.player.pos = glm::vec3(40.0f, 90.0f, 40.0f);
                s->world.player.health = 0.0f;
                TravelRefs t = travelRefs(*s);
                int warmUps = 0;
                // Replaced after travelRefs() has filled in the refs, since building them later
                // would discard these. The warm-up always answers false and counts its calls, so
                // the record shows how often it was asked and what respawnPlayer returns when it
                // never gets a yes.
                t.warmUpAt = [&warmUps](const glm::vec3&) {
                    ++warmUps;
                    return false;
                };
                // A fixed point far from the place of death at (40, 90, 40), so the position in
                // the record tells whether the player was sent here, left in place or put
                // somewhere else.
                t.newWorldSpawn = [] { return glm::vec3(3.5f, 70.0f, -2.5f); };
                const bool ready = respawnPlayer(t);
                text += roomFmt("joined %.0f dim %.0f jade %.0f -> ready %.0f warm-ups %.0f", joined, static_cast<int>(dim),
                                jadeBound, ready ? 1 : 0, warmUps) +
                        roomFmt(" alive %.0f chat lines %.0f at %.1f %.1f %.1f\n", s->world.player.health > 0.0f ? 1 : 0,
                                static_cast<double>(s->chat.lines.size()), s->world.player.pos.x,
                                s->world.player.pos.y, s->world.player.pos.z);
            }
    testsupport::expectMatchesRecord("travel_respawns", text);
}

} // namespace
} // namespace tevak2
