#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockId.h"
#include "net/Client.h"
#include "net/GamePackets.h"
#include "net/Host.h"
#include "world/Chunk.h"
#include "world/ChunkRecord.h"

#include <cstdio>
#include <vector>

namespace tevak2 {
namespace {

// A checkerboard of two blocks at y 20-59 and a chest with state 3.
void fillAgreedChunk(Chunk& c)
{
    for (int y = 20; y <= 59; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                c.setBlock(x, y, z, (x + y + z) % 2 != 0 ? BlockId::Stone : BlockId::JadeCrystalBricks);
    c.setBlock(3, 42, 7, BlockId::Chest);
    c.setBlockState(3, 42, 7, 3);
    c.computeHeightmap();
    c.setState(Chunk::State::Generated);
}

} // namespace

// Two clients asking for one chunk must each get the host's one record, byte for byte.
void testNetTwoClientChunkAgreement()
{
    selftest::describe("net two-client authoritative chunk agreement");
    net::Host host;
    if (!host.startDirect(selftest::kLoopbackAddress, 0, 24680)) {
        selftest::skip(selftest::kSkipTestPort);
        return;
    }
    const uint16_t port = host.transport().localPort();
    net::Client a, b;
    CHECK(a.connect(selftest::kLoopbackAddress, port, "chunk-a"));
    CHECK(b.connect(selftest::kLoopbackAddress, port, "chunk-b"));
    double t = 0.0;
    selftest::LoopbackPump pump(t, host, {&a, &b});
    pump.clientStates = {selftest::fixturePlayerState({0.0f, 80.0f, 0.0f}),
                         selftest::fixturePlayerState({4.0f, 80.0f, 0.0f})};
    pump.frames(24);
    CHECK(a.connected());
    CHECK(b.connected());

    Chunk src({-11, 9});
    fillAgreedChunk(src);
    const std::vector<uint8_t> authoritative = RegionManager::serializeChunk(src);
    CHECK(authoritative.size() > net::kSafePayload);

    std::vector<net::ChunkBlob> gotA, gotB;
    for (int attempt = 0; attempt < 100 && (gotA.empty() || gotB.empty()); ++attempt) {
        if (gotA.empty())
            a.requestChunks({src.pos()});
        if (gotB.empty())
            b.requestChunks({src.pos()});
        pump.frames(2);
        for (const net::InChunkRequest& req : host.drainChunkRequests())
            if (req.cp == src.pos())
                host.sendChunk(req.clientId, req.cp, authoritative);
        pump.frames(2);
        for (net::ChunkBlob& c : a.drainChunks())
            gotA.push_back(std::move(c));
        for (net::ChunkBlob& c : b.drainChunks())
            gotB.push_back(std::move(c));
    }
    CHECK(!gotA.empty());
    CHECK(!gotB.empty());

    if (!gotA.empty() && !gotB.empty()) {
        CHECK(gotA[0].cp == src.pos());
        CHECK(gotB[0].cp == src.pos());
        CHECK(gotA[0].bytes == authoritative);
        CHECK(gotB[0].bytes == authoritative);
        CHECK(gotA[0].bytes == gotB[0].bytes);
        Chunk ca(src.pos()), cb(src.pos());
        RegionManager::deserializeChunk(ca, gotA[0].bytes);
        RegionManager::deserializeChunk(cb, gotB[0].bytes);
        CHECK(ca.getBlock(3, 42, 7) == BlockId::Chest);
        CHECK(cb.getBlockState(3, 42, 7) == 3);
    }
    CHECK(host.maxPacketSent() <= net::kMaxPacket);
    a.disconnect();
    b.disconnect();
    host.stop();
}

} // namespace tevak2
