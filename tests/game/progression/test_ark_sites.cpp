/*
 * Checks the templates, gate geometry, ring search and compass text of ArkProgression against one
 * fixed valid site. The template tests play a placement list into a map and read single cells at
 * offsets from the site position, so only the block left at the end counts. The search tests pass
 * a callback that accepts or refuses candidates and count its calls; a cursor, where one is given,
 * carries the progress into the next call. Several functions also get a site with its valid flag
 * off and must then report nothing.
 */
#include "game/progression/ArkProgression.h"

#include "world/DimId.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace tevak2;

namespace {

using ArkSiteCells = std::map<std::tuple<int, int, int>, BlockId>;

// What remains of a template once applied in order.
ArkSiteCells applyArkTemplate(const std::vector<ArkProgression::Placement>& list)
{
    ArkSiteCells cells;
    for (const ArkProgression::Placement& p : list)
        cells[{p.pos.x, p.pos.y, p.pos.z}] = p.block;
    return cells;
}

BlockId arkCellAt(const ArkSiteCells& cells, const glm::ivec3& p)
{
    // A cell the template left alone reads as Air, just like one it cleared, so an Air expectation
    // does not tell the two apart.
    const auto it = cells.find({p.x, p.y, p.z});
    return it == cells.end() ? BlockId::Air : it->second;
}

const ArkProgression::Site kArkTestSite{true, {100, 70, -40}};

} // namespace

TEST(ArkSites, SocketsRoundTripAndMissOtherBlocks)
{
    for (int n = 0; n < 6; ++n) {
        const glm::ivec3 p = ArkProgression::socketPosition(kArkTestSite, n);
        EXPECT_EQ(ArkProgression::socketAt(kArkTestSite, p), n);
        EXPECT_EQ(ArkProgression::socketAt(kArkTestSite, p + glm::ivec3(0, 1, 0)), -1) << n;
        EXPECT_EQ(ArkProgression::socketAt(kArkTestSite, p + glm::ivec3(0, 0, -1)), -1) << n;
        EXPECT_EQ(ArkProgression::socketAt(kArkTestSite, p + glm::ivec3(0, 0, 1)), -1) << n;
        EXPECT_EQ(ArkProgression::socketAt({false, kArkTestSite.pos}, p), -1);
    }
    EXPECT_EQ(ArkProgression::socketPosition(kArkTestSite, 0), glm::ivec3(96, 71, -39));
    EXPECT_EQ(ArkProgression::socketPosition(kArkTestSite, 5), glm::ivec3(104, 75, -39));
}

TEST(ArkSites, GateTemplateShowsSocketsAndPassage)
{
    const auto closed = ArkProgression::gateway(kArkTestSite, 0, false);
    EXPECT_EQ(closed.size(), 1243u);
    const ArkSiteCells empty = applyArkTemplate(closed);
    const glm::ivec3 a = kArkTestSite.pos;
    EXPECT_EQ(arkCellAt(empty, ArkProgression::socketPosition(kArkTestSite, 0)), BlockId::ArkSocketOverworld);
    EXPECT_EQ(arkCellAt(empty, a + glm::ivec3(0, 1, 0)), BlockId::ArkSeal);
    EXPECT_EQ(arkCellAt(empty, a), BlockId::ArkFrame);
    EXPECT_EQ(arkCellAt(empty, a + glm::ivec3(3, 1, 0)), BlockId::Air);
    EXPECT_EQ(arkCellAt(empty, a + glm::ivec3(0, 7, 0)), BlockId::ArkFrame);

    const ArkSiteCells first = applyArkTemplate(ArkProgression::gateway(kArkTestSite, 1, false));
    EXPECT_EQ(arkCellAt(first, ArkProgression::socketPosition(kArkTestSite, 0)), BlockId::ArkSocketOverworldFilled);
    EXPECT_EQ(arkCellAt(first, ArkProgression::socketPosition(kArkTestSite, 5)), BlockId::ArkSocketWeed);

    // Either condition is enough to turn the seal into a passage: the open flag with no socket
    // filled, or mask 63, which is all six bits, with the flag off.
    for (const auto& [mask, open] : {std::pair<uint8_t, bool>{0, true}, std::pair<uint8_t, bool>{63, false}}) {
        const ArkSiteCells cells = applyArkTemplate(ArkProgression::gateway(kArkTestSite, mask, open));
        EXPECT_EQ(arkCellAt(cells, a + glm::ivec3(0, 1, 0)), BlockId::ArkPassage);
        // arrival() returns (100.5, 71, -35.5) for this site, a point inside this very cell at
        // (100, 71, -36), so it has to stay clear.
        EXPECT_EQ(arkCellAt(cells, a + glm::ivec3(0, 1, 4)), BlockId::Air);
    }
    EXPECT_TRUE(ArkProgression::gateway({false, a}, 63, true).empty());
    EXPECT_TRUE(ArkProgression::forge({false, a}).empty());
}

TEST(ArkSites, ForgeTemplateHoldsItsFittings)
{
    const auto list = ArkProgression::forge(kArkTestSite);
    EXPECT_EQ(list.size(), 1773u);
    const ArkSiteCells cells = applyArkTemplate(list);
    const glm::ivec3 a = kArkTestSite.pos;
    for (const BlockId b : {BlockId::BrokenInfernoForge, BlockId::CraftingTable, BlockId::Furnace, BlockId::Chest}) {
        int count = 0;
        // Counting over the final cells leaves out a fitting that a later placement overwrote; the
        // height check wants them one block above the site.
        for (const auto& [cell, block] : cells)
            if (block == b) {
                ++count;
                EXPECT_EQ(std::get<1>(cell), a.y + 1);
            }
        EXPECT_EQ(count, 1) << static_cast<int>(b);
    }
    EXPECT_EQ(arkCellAt(cells, a + glm::ivec3(0, 2, -6)), BlockId::ForgeInscription);
    EXPECT_EQ(arkCellAt(cells, a + glm::ivec3(0, 1, 6)), BlockId::Air) << "the front opening";
    EXPECT_EQ(arkCellAt(cells, a + glm::ivec3(-6, 9, -5)), BlockId::InfernoBrick) << "the chimney";
}

TEST(ArkSites, GateReachAndArenaBounds)
{
    const glm::vec3 feet(kArkTestSite.pos.x, kArkTestSite.pos.y + 1, kArkTestSite.pos.z);
    EXPECT_TRUE(ArkProgression::nearGate(kArkTestSite, feet, 0.0f));
    // The reach is measured from the point one block above the site and includes its edge: (3, 0,
    // 4) is exactly 5 away, while 4.1 gives about 5.08.
    EXPECT_TRUE(ArkProgression::nearGate(kArkTestSite, feet + glm::vec3(3, 0, 4), 5.0f));
    EXPECT_FALSE(ArkProgression::nearGate(kArkTestSite, feet + glm::vec3(3, 0, 4.1f), 5.0f));
    EXPECT_FALSE(ArkProgression::nearGate({false, kArkTestSite.pos}, feet, 10.0f));

    struct ArenaCase {
        glm::vec3 p;
        bool inside;
    };
    // The points bracket the limits: height 115 is inside and 115.1 is not, and (70, -30), about
    // 76 from the origin on the ground plane, is inside while 90 is out.
    const ArenaCase cases[] = {{{0, 65, 0}, true},  {{90, 65, 0}, false}, {{0, 20, 0}, false},
                               {{70, 40, -30}, true}, {{-70, 115, 30}, true}, {{0, 115.1f, 0}, false}};
    for (const ArenaCase& c : cases)
        EXPECT_EQ(ArkProgression::inArena(c.p), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
    EXPECT_EQ(ArkProgression::arrival(kArkTestSite), glm::vec3(100.5f, 71.0f, -35.5f));
}

TEST(ArkSites, RingSearchVisitsEachCellAndResumes)
{
    int calls = 0;
    const ArkProgression::Site found =
        ArkProgression::findSite({0, 0}, 1, 4, [&](glm::ivec2 c, glm::ivec3& out) {
            ++calls;
            if (c != glm::ivec2(64, -64))
                return false;
            out = {c.x, 70, c.y};
            return true;
        });
    ASSERT_TRUE(found.valid);
    EXPECT_EQ(found.pos, glm::ivec3(64, 70, -64));
    // (64, -64) is a corner of ring 2 at 32 blocks a step. The 8 cells of ring 1 are refused
    // first, so the hit needs at least a ninth call.
    EXPECT_GT(calls, 8);

    // Every ring's 8r cells, each once.
    std::map<std::pair<int, int>, int> seen;
    ArkProgression::findSite({0, 0}, 0, 3, [&](glm::ivec2 c, glm::ivec3&) {
        ++seen[{c.x / 32, c.y / 32}];
        return false;
    });
    // Rings 0 to 3, both included, make a 7 by 7 square: 1 + 8 + 16 + 24 = 49.
    EXPECT_EQ(seen.size(), 49u);
    for (const auto& [cell, n] : seen)
        EXPECT_EQ(n, 1) << cell.first << "," << cell.second;

    calls = 0;
    const auto reject = [&](glm::ivec2, glm::ivec3&) {
        ++calls;
        return false;
    };
    // Ring 5 has 40 cells, so offset 35 leaves five to try. The last ring ends the search before
    // the budget of 7 does, and the cursor moves on to the start of ring 6.
    ArkProgression::SiteSearch ring5{5, 35};
    EXPECT_FALSE(ArkProgression::findSite({0, 0}, ring5, 5, 7, reject).valid);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(ring5.ring, 6);
    EXPECT_EQ(ring5.offset, 0);

    calls = 0;
    // Here the budget ends the search: 16 of the ring's 800000 cells are tried, and the cursor
    // keeps offset 16 for the next call.
    ArkProgression::SiteSearch far{100000, 0};
    EXPECT_FALSE(ArkProgression::findSite({0, 0}, far, 100001, 16, reject).valid);
    EXPECT_EQ(calls, 16);
    EXPECT_EQ(far.ring, 100000);
    EXPECT_EQ(far.offset, 16);
    // The same cursor goes in again, so the first candidate is the one at offset 16. Once accepted
    // it is not stepped over, and a further call would offer it again.
    const ArkProgression::Site later = ArkProgression::findSite({0, 0}, far, 100001, 16, [](glm::ivec2 c, glm::ivec3& out) {
        out = {c.x, 5, c.y};
        return true;
    });
    EXPECT_TRUE(later.valid);
    EXPECT_EQ(far.offset, 16) << "the cursor stays on the accepted candidate";
}

TEST(ArkSites, CompassLineNamesDirectionAndDistance)
{
    using T = ArkProgression::Target;
    const int32_t over = static_cast<int32_t>(DimId::Overworld);
    const int32_t inferno = static_cast<int32_t>(DimId::Inferno);
    EXPECT_EQ(ArkProgression::compassLine(T::None, over, {0, 0, 0}, over, {0, 0, 0}), "");
    const std::string gate = ArkProgression::targetName(T::Gate);
    // Height plays no part: offsets of 2 and 2 give 2.83, rounded to 3, although the heights
    // differ by 26.
    EXPECT_EQ(ArkProgression::compassLine(T::Gate, over, {2, 64, 2}, over, {0, 90, 0}), gate + " / HERE / 3 m");
    EXPECT_EQ(ArkProgression::compassLine(T::Gate, over, {-30, 64, -40}, over, {0, 64, 0}), gate + " / NW / 50 m");
    EXPECT_EQ(ArkProgression::compassLine(T::Gate, over, {1, 64, 10}, over, {0, 64, 0}), gate + " / S / 10 m");
    const std::string forge = ArkProgression::compassLine(T::Forge, inferno, {0, 30, 0}, over, {0, 64, 0});
    EXPECT_NE(forge.find("INFERNO"), std::string::npos);
    // The first dimension and position belong to the target, the later pair to the viewer. When
    // the dimensions differ, the line names the target's and leaves out direction and distance.
    EXPECT_EQ(ArkProgression::compassLine(T::Gate, over, {0, 30, 0}, inferno, {0, 64, 0}), gate + " / OVERWORLD");
}
