/*
 * Checks that the state of a zodazed fall picks its direction, and that the direction picks the
 * tile. One table of six rows holds the expected name, vector and tiles, and the first two tests
 * index it by the state modulo six. The last test ties the mesher to the same tile function, so
 * what is drawn agrees with the flow.
 */
#include "block/BlockId.h"
#include "block/ZodazedFlow.h"
#include "world/ChunkMesher.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <string>

namespace tevak2 {
namespace {

// Direction index 0..5 with its name, vector and the tiles of both falls.
struct FlowRow {
    const char* name;
    glm::vec3 vector;
    uint16_t normalTile, compactTile;
};

// The position in the array is the direction index, so the rows can't be reordered.
const FlowRow kRows[6] = {
    {"Down", {0, -1, 0}, 946, 999},   {"Up", {0, 1, 0}, 971, 1005},    {"North", {0, 0, -1}, 1001, 1006},
    {"South", {0, 0, 1}, 1002, 1007}, {"West", {-1, 0, 0}, 1003, 1008}, {"East", {1, 0, 0}, 1004, 1009},
};

TEST(ZodazedFlow, EachDirectionHasItsNameVectorAndTiles)
{
    for (uint8_t d = 0; d < 6; ++d) {
        const FlowRow& r = kRows[d];
        // Wrapping the name in std::string compares the text rather than the addresses of two
        // strings.
        EXPECT_EQ(std::string(ZodazedFlow::directionName[d]), r.name) << "direction " << int(d);
        EXPECT_EQ(ZodazedFlow::direction(d), r.vector) << "direction " << int(d);
        EXPECT_EQ(ZodazedFlow::tile(BlockId::ZodazedFall, d), r.normalTile) << "direction " << int(d);
        EXPECT_EQ(ZodazedFlow::tile(BlockId::CompactZodazedFall, d), r.compactTile) << "direction " << int(d);
    }
}

TEST(ZodazedFlow, StatesAboveFiveWrapModuloSix)
{
    // The states wrap to 0, 1, 5, 2 and 3. State 128, for example, is 21 * 6 + 2, so it must
    // behave like North with the tiles 1001 and 1006.
    for (const int state : {6, 7, 11, 128, 255}) {
        const auto s = static_cast<uint8_t>(state);
        const FlowRow& r = kRows[state % 6];
        EXPECT_EQ(ZodazedFlow::direction(s), r.vector) << "state " << state;
        EXPECT_EQ(ZodazedFlow::tile(BlockId::ZodazedFall, s), r.normalTile) << "state " << state;
        EXPECT_EQ(ZodazedFlow::tile(BlockId::CompactZodazedFall, s), r.compactTile) << "state " << state;
    }
}

TEST(ZodazedFlow, TheMesherShowsTheSameTileOnEveryFace)
{
    for (const BlockId b : {BlockId::ZodazedFall, BlockId::CompactZodazedFall})
        for (int state = 0; state < 12; ++state)
            for (int face = 0; face < 6; ++face)
                EXPECT_EQ(tileForState(b, static_cast<uint8_t>(state), face),
                          ZodazedFlow::tile(b, static_cast<uint8_t>(state)))
                    << "block " << int(b) << " state " << state << " face " << face;
}

} // namespace
} // namespace tevak2
