// The gate and the forge as built at a site west and south of the origin, the
// sockets at both ends of their range, and the order a site search visits cells.
#include "game/progression/ArkProgression.h"

#include "block/BlockId.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <bit>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>
#include <iterator>

using namespace tevak2;

namespace {

const ArkProgression::Site kSite{true, {-37, 70, -1203}};

using ArkCells = std::map<std::tuple<int, int, int>, std::pair<int, int>>;

// The layout as it stands once applied, relative to the site.
ArkCells builtCells(const std::vector<ArkProgression::Placement>& list)
{
    ArkCells cells;
    for (const ArkProgression::Placement& p : list)
        cells[{p.pos.x - kSite.pos.x, p.pos.y - kSite.pos.y, p.pos.z - kSite.pos.z}] = {static_cast<int>(p.block),
                                                                                        p.state};
    return cells;
}

// One cell a line: every cell of the layout, or those where it differs from base.
std::string cellLines(const ArkCells& cells, const ArkCells* base = nullptr)
{
    std::ostringstream out;
    for (const auto& [pos, block] : cells) {
        if (base) {
            const auto it = base->find(pos);
            if (it != base->end() && it->second == block)
                continue;
        }
        out << std::get<0>(pos) << " " << std::get<1>(pos) << " " << std::get<2>(pos) << " = " << block.first << "/"
            << block.second << "\n";
    }
    if (base)
        for (const auto& [pos, block] : *base)
            if (!cells.count(pos))
                out << std::get<0>(pos) << " " << std::get<1>(pos) << " " << std::get<2>(pos) << " = gone\n";
    return out.str();
}

} // namespace

// The gate on a 13 by 11 floor with seven clear layers: the frame's pillars and lintel, the
// passage sealed between them until it opens, and six sockets on the pillars' front faces, each
// filled by its bit of the mask. Every mask changes only its sockets; opening (or a full mask)
// changes only the 30 passage cells.
TEST(ArkLayouts, GateForEachSocketMaskAndPassage)
{
    const auto block = [](const ArkCells& cells, int x, int y, int z) {
        const auto it = cells.find({x, y, z});
        return it == cells.end() ? -1 : it->second.first;
    };
    const ArkCells shut = builtCells(ArkProgression::gateway(kSite, 0, false));
    EXPECT_EQ(shut.size(), 13u * 11u * 8u);
    EXPECT_EQ(ArkProgression::gateway(kSite, 0, false).size(), 1243u);
    const int frame = int(BlockId::ArkFrame), seal = int(BlockId::ArkSeal), bricks = int(BlockId::StoneBricks);
    struct Probe {
        const char* what;
        glm::ivec3 at;
        int block;
    };
    const Probe probes[] = {
        {"anchor", {0, 0, 0}, frame},         {"floor", {1, 0, 0}, bricks},
        {"floor corner", {-6, 0, -5}, bricks}, {"far floor corner", {6, 0, 5}, bricks},
        {"clear air", {-6, 7, 5}, 0},          {"clear air over the front", {0, 3, 4}, 0},
        {"left pillar", {-4, 1, 0}, frame},    {"right pillar top back", {4, 6, -1}, frame},
        {"pillar behind a socket", {-4, 3, 0}, frame}, {"pillar face between sockets", {-4, 2, 1}, frame},
        {"lintel", {0, 7, 1}, frame},          {"lintel end", {-4, 7, -1}, frame},
        {"passage", {0, 3, 0}, seal},          {"passage corner", {2, 6, 0}, seal},
        {"beside the passage", {3, 3, 0}, 0},  {"beside the passage, left", {-3, 1, 0}, 0},
        {"in front of the passage", {0, 3, 1}, 0},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(block(shut, p.at.x, p.at.y, p.at.z), p.block) << p.what;
    for (const auto& [pos, b] : shut) {
        const auto [x, y, z] = pos;
        EXPECT_TRUE(x >= -6 && x <= 6 && y >= 0 && y <= 7 && z >= -5 && z <= 5) << x << " " << y << " " << z;
    }

    const glm::ivec3 sockets[6] = {{-4, 1, 1}, {-4, 3, 1}, {-4, 5, 1}, {4, 1, 1}, {4, 3, 1}, {4, 5, 1}};
    for (int mask : {0, 1, 21, 42, 63})
        for (bool open : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mask " << mask << (open ? " open" : " shut"));
            const ArkCells cells = builtCells(ArkProgression::gateway(kSite, static_cast<uint8_t>(mask), open));
            ASSERT_EQ(cells.size(), shut.size());
            const bool passage = open || mask == 63;
            size_t changed = 0;
            for (const auto& [pos, b] : cells)
                changed += shut.at(pos) != b;
            for (int n = 0; n < 6; ++n) {
                const bool filled = (mask >> n & 1) != 0;
                EXPECT_EQ(block(cells, sockets[n].x, sockets[n].y, sockets[n].z),
                          int(BlockId::ArkSocketOverworld) + n + (filled ? 6 : 0))
                    << "socket " << n;
            }
            for (int y = 1; y <= 6; ++y)
                for (int x = -2; x <= 2; ++x)
                    EXPECT_EQ(block(cells, x, y, 0), passage ? int(BlockId::ArkPassage) : seal) << x << " " << y;
            EXPECT_EQ(changed, size_t(std::popcount(unsigned(mask))) + (passage ? 30u : 0u));
        }
    EXPECT_TRUE(ArkProgression::gateway({false, kSite.pos}, 63, true).empty());
}

// Change detector: every cell of the gate.
TEST(ArkLayouts, GateForEachSocketMaskAndPassageRecord)
{
    const ArkCells shut = builtCells(ArkProgression::gateway(kSite, 0, false));
    std::ostringstream out;
    out << "mask 0 shut\n" << cellLines(shut);
    for (uint8_t mask : {uint8_t{0}, uint8_t{21}, uint8_t{42}, uint8_t{63}})
        for (bool open : {false, true})
            if (mask != 0 || open)
                out << "mask " << int{mask} << (open ? " open" : " shut") << ", where it differs\n"
                    << cellLines(builtCells(ArkProgression::gateway(kSite, mask, open)), &shut);
    EXPECT_TRUE(ArkProgression::gateway({false, kSite.pos}, 63, true).empty());
    testsupport::expectMatchesRecord("ark_gate_layouts", out.str());
}

// Change detector: every cell of the forge ruins.
TEST(ArkLayouts, ForgeRuinsRecord)
{
    EXPECT_TRUE(ArkProgression::forge({false, kSite.pos}).empty());
    testsupport::expectMatchesRecord("ark_forge_layout", cellLines(builtCells(ArkProgression::forge(kSite))));
}

TEST(ArkLayouts, SocketsAtTheEndsOfTheirRange)
{
    // Sockets 0-2 up the left pillar's front face, 3-5 up the right one; an index past either
    // end lands on the other end's column as the modulo of the index reads it.
    const std::pair<int, glm::ivec3> cases[] = {
        {-1, {-4, 5, 1}}, {0, {-4, 1, 1}}, {1, {-4, 3, 1}}, {2, {-4, 5, 1}},
        {3, {4, 1, 1}},   {4, {4, 3, 1}},  {5, {4, 5, 1}},  {6, {4, 1, 1}},
    };
    for (const auto& [n, offset] : cases) {
        SCOPED_TRACE(testing::Message() << "socket " << n);
        const glm::ivec3 p = ArkProgression::socketPosition(kSite, n);
        EXPECT_EQ(p - kSite.pos, offset);
        EXPECT_EQ(ArkProgression::socketPosition({false, kSite.pos}, n), p) << "validity is not read";
        if (n < 0 || n > 5)
            continue;
        EXPECT_EQ(ArkProgression::socketAt(kSite, p), n);
        EXPECT_EQ(ArkProgression::socketAt({false, kSite.pos}, p), -1);
        // One higher, one lower, and the pillar's middle and back are no socket.
        for (const glm::ivec3& d : {glm::ivec3(0, 1, 0), glm::ivec3(0, -1, 0), glm::ivec3(0, 0, -1),
                                    glm::ivec3(0, 0, -2), glm::ivec3(0, 0, 1)})
            EXPECT_EQ(ArkProgression::socketAt(kSite, p + d), -1) << d.x << " " << d.y << " " << d.z;
        for (const glm::ivec3& d : {glm::ivec3(1, 0, 0), glm::ivec3(-1, 0, 0)})
            EXPECT_NE(ArkProgression::socketAt(kSite, p + d), n);
    }
}

TEST(ArkLayouts, SiteSearchVisitsRingsInOrder)
{
    // Candidates in units of 32 blocks: the start, then each ring's north edge west to east, its
    // west and east sides alternating north to south, and its south edge west to east. Worked by
    // hand for rings 0 to 3 from (-100, 50); ring 4 is past the last ring and ends the search.
    const glm::ivec2 order[] = {
        {0, 0},
        {-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1},
        {-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {-2, -1}, {2, -1}, {-2, 0}, {2, 0}, {-2, 1}, {2, 1},
        {-2, 2}, {-1, 2}, {0, 2}, {1, 2}, {2, 2},
        {-3, -3}, {-2, -3}, {-1, -3}, {0, -3}, {1, -3}, {2, -3}, {3, -3}, {-3, -2}, {3, -2}, {-3, -1}, {3, -1},
        {-3, 0}, {3, 0}, {-3, 1}, {3, 1}, {-3, 2}, {3, 2}, {-3, 3}, {-2, 3}, {-1, 3}, {0, 3}, {1, 3}, {2, 3},
        {3, 3},
    };
    const glm::ivec2 start{-100, 50};
    std::vector<glm::ivec2> seen;
    ArkProgression::SiteSearch cursor;
    const auto visit = [&](glm::ivec2 cell, glm::ivec3&) {
        seen.push_back(cell);
        return false;
    };
    EXPECT_FALSE(ArkProgression::findSite(start, cursor, 3, 1000, visit).valid);
    ASSERT_EQ(seen.size(), std::size(order));
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], start + 32 * order[i]) << "candidate " << i;
    EXPECT_EQ(cursor.ring, 4);
    EXPECT_EQ(cursor.offset, 0);
}

TEST(ArkLayouts, SiteSearchStartsAtItsFirstRing)
{
    // Ring r's first cell is its north-west corner, r cells of 32 blocks out.
    const std::pair<int, glm::ivec2> cases[] = {{-1, {0, 0}}, {0, {0, 0}}, {1, {-32, -32}}, {2, {-64, -64}}};
    for (const auto& [firstRing, cell] : cases) {
        glm::ivec2 first{1 << 30};
        ArkProgression::findSite({0, 0}, firstRing, 3, [&](glm::ivec2 c, glm::ivec3&) {
            first = c;
            return true;
        });
        EXPECT_EQ(first, cell) << firstRing;
    }
}
