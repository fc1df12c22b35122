/*
 * Plays a guest fetching one chunk from a host over loopback. The chunk is serialized once up
 * front, the guest keeps asking until a blob arrives, and the host answers from that fixed blob
 * and then records an edit to the same chunk. The guest therefore gets old bytes plus a list of
 * newer edits, and replaying those on the decoded chunk must give the edited contents. Flags after
 * a reload and the choice between two copies of a chunk are checked without the network.
 */
#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockId.h"
#include "net/Client.h"
#include "net/GamePackets.h"
#include "net/Host.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/ChunkRecord.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace tevak2 {
namespace {

// The chunk the host serves: a four-block pattern at y 32-47 and one crop cell with state 2.
void fillServedChunk(Chunk& c)
{
    // The coordinate sum picks the block, so neighbours along an axis differ: cell (1, 33, 1) sums
    // to 35, and 35 % 4 = 3 gives Glass.
    static const BlockId kServedPattern[4] = {BlockId::Stone, BlockId::Dirt, BlockId::IronOre, BlockId::Glass};
    for (int y = 32; y <= 47; ++y)
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x)
                c.setBlock(x, y, z, kServedPattern[(x + y + z) % 4]);
    // Overwrites the Glass that 5 + 40 + 6 = 51 put here, so the cell cannot be mistaken for the
    // pattern.
    c.setBlock(5, 40, 6, BlockId::SweetPotatoCrop0);
    c.setBlockState(5, 40, 6, 2);
    c.computeHeightmap();
    c.setState(Chunk::State::Generated);
}

} // namespace

void testNetChunkServing()
{
    selftest::describe("net on-demand chunk serving");
    net::Host host;
    if (!host.startDirect(selftest::kLoopbackAddress, 0, 13579)) {
        selftest::skip(selftest::kSkipTestPort);
        return;
    }
    const uint16_t port = host.transport().localPort();
    net::Client client;
    CHECK(client.connect(selftest::kLoopbackAddress, port, "chunker"));
    double t = 0.0;
    selftest::LoopbackPump pump(t, host, {&client});
    pump.waitFor([&client] { return client.connected(); }, 80, true);
    CHECK(client.connected());

    Chunk src({7, -3});
    fillServedChunk(src);
    CHECK(!src.hasAuthoritativeData());
    src.setAuthoritative(true);
    src.setDirty(false);
    CHECK(src.hasAuthoritativeData());
    CHECK(!src.dirty());

    const std::vector<uint8_t> blob = RegionManager::serializeChunk(src);

    Chunk restored(src.pos());
    RegionManager::deserializeChunk(restored, blob);
    CHECK(!restored.dirty() && restored.hasAuthoritativeData());

    // A chunk downloaded from the host outranks one generated here later.
    World publication;
    auto downloaded = std::make_shared<Chunk>(src.pos());
    RegionManager::deserializeChunk(*downloaded, blob);
    downloaded->setState(Chunk::State::Stitched);
    publication.insertChunk(downloaded);
    auto generated = std::make_shared<Chunk>(src.pos());
    generated->setState(Chunk::State::Generated);
    publication.insertGeneratedChunk(generated);
    // Compares pointers, so another chunk with equal contents would not pass.
    CHECK(publication.getChunk(src.pos()) == downloaded);

    // Makes sure the transfer below cannot fit in one safe payload.
    CHECK(blob.size() > net::kSafePayload);

    bool requested = false;
    bool lateEditRecorded = false;
    std::vector<net::ChunkBlob> chunks;
    for (int attempt = 0; attempt < 60 && chunks.empty(); ++attempt) {
        client.requestChunks({src.pos()});
        pump.frames(2);
        for (const net::InChunkRequest& req : host.drainChunkRequests()) {
            requested = requested || req.cp == src.pos();
            host.sendChunk(req.clientId, req.cp, blob);
            if (!lateEditRecorded) {
                // Chunk (7, -3) starts at x 112 and z -48, so this is local cell (5, 40, 6), the
                // crop. It is recorded after the blob was serialized, hence absent from its bytes,
                // and the flag keeps repeated requests from recording it twice.
                host.recordEdit(0, 117, 40, -42, static_cast<uint16_t>(BlockId::Water), 7);
                lateEditRecorded = true;
            }
        }
        pump.frames(2);
        for (net::ChunkBlob& c : client.drainChunks())
            chunks.push_back(std::move(c));
    }
    CHECK(requested);
    CHECK(!chunks.empty());
    CHECK(host.maxPacketSent() <= net::kMaxPacket);

    if (!chunks.empty()) {
        const net::ChunkBlob& got = chunks[0];
        CHECK(got.cp == src.pos());
        Chunk dst(got.cp);
        RegionManager::deserializeChunk(dst, got.bytes);
        CHECK(dst.getBlock(1, 33, 1) == src.getBlock(1, 33, 1));
        CHECK(dst.getBlock(5, 40, 6) == BlockId::SweetPotatoCrop0);
        CHECK(dst.getBlockState(5, 40, 6) == 2);
        CHECK(!got.newerEdits.empty());
        for (const net::EditRecord& e : got.newerEdits) {
            CHECK(e.id > got.baseEditId);
            // In C++ the remainder takes the sign of the dividend: -42 % 16 is -10, adding 16
            // gives 6. The second % is for values that were not negative, such as 5 + 16, which it
            // brings back to 5.
            const int lx = ((e.x % 16) + 16) % 16;
            const int lz = ((e.z % 16) + 16) % 16;
            dst.setBlock(lx, e.y, lz, static_cast<BlockId>(e.block));
            if (e.y >= 0 && e.y <= 255)
                dst.setBlockState(lx, e.y, lz, e.state);
        }
        CHECK(dst.getBlock(5, 40, 6) == BlockId::Water && dst.getBlockState(5, 40, 6) == 7);
    }
    client.disconnect();
    host.stop();
}

} // namespace tevak2
