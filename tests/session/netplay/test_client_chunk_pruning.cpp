// What the client forgets of chunks it has walked away from: a chunk the host
// called pristine keeps that mark while it is near or still loaded, and edits
// held for a chunk go only when it is far and not pristine.

#include "session/netplay/ClientChunks.h"
#include "session/state/HostStepState.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tevak2;

TEST(ClientChunkPruning, FarChunksAreForgottenUnlessStillLoadedOrPristine)
{
    // Render distance 4: chunks within 13 of the player's chunk (0, 0) are near.
    const ChunkPos nearby{1, 1}, atTheEdge{13, -13}, far{14, 0}, farLoaded{-14, 3}, farther{0, -20};
    const auto onlyFarLoaded = [&](ChunkPos c) { return c == farLoaded; };
    struct Case {
        const char* what;
        std::function<bool(ChunkPos)> loaded;
        ChunkPos chunk;
        bool keptPristine;
    };
    const Case cases[] = {
        {"near", onlyFarLoaded, nearby, true},
        {"at the edge of near", onlyFarLoaded, atTheEdge, true},
        {"far", onlyFarLoaded, far, false},
        {"far but still loaded", onlyFarLoaded, farLoaded, true},
        {"farther", onlyFarLoaded, farther, false},
        {"far, nothing told of what is loaded", {}, far, false},
        {"near, nothing told of what is loaded", {}, nearby, true},
    };
    const glm::vec3 player(8.0f, 70.0f, 8.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientChunkBook book;
        book.pristineChunks.insert(c.chunk);
        // Edits held for this chunk and for a far one the host never called pristine.
        book.pendingChunkEdits[c.chunk][5] = PendingChunkEdit{glm::ivec3(c.chunk.x * 16, 64, c.chunk.z * 16),
                                                              BlockId::Stone, 0};
        book.pendingChunkEdits[{30, 30}][6] = PendingChunkEdit{glm::ivec3(480, 64, 480), BlockId::Stone, 0};
        book.pendingChunkEdits[{2, 0}][7] = PendingChunkEdit{glm::ivec3(32, 64, 0), BlockId::Stone, 0};
        book.chunkRequestTimes[{2, 0}] = 0.5;
        book.chunkRequestTimes[{30, 30}] = 0.5;
        requestMissingChunks(book, 1.0, {player}, 4, 12, c.loaded);
        EXPECT_EQ(book.pristineChunks.count(c.chunk), c.keptPristine ? 1u : 0u);
        EXPECT_EQ(book.pendingChunkEdits.count(c.chunk), c.keptPristine ? 1u : 0u)
            << "held edits of a pristine chunk stay with it";
        EXPECT_EQ(book.pendingChunkEdits.count({2, 0}), 1u) << "a near chunk's held edits";
        EXPECT_EQ(book.pendingChunkEdits.count({30, 30}), 0u) << "a far chunk's held edits";
        EXPECT_EQ(book.chunkRequestTimes.count({30, 30}), 0u);
        EXPECT_EQ(book.chunkRequestTimes.count({2, 0}), 1u);
    }
}
