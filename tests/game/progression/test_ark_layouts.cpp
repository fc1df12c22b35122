// The gate and the forge as built at a site west and south of the origin, the
// sockets at both ends of their range, and the order a site search visits cells.
#include "game/progression/ArkProgression.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <tuple>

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

TEST(ArkLayouts, GateForEachSocketMaskAndPassage)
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

TEST(ArkLayouts, ForgeRuins)
{
    EXPECT_TRUE(ArkProgression::forge({false, kSite.pos}).empty());
    testsupport::expectMatchesRecord("ark_forge_layout", cellLines(builtCells(ArkProgression::forge(kSite))));
}

TEST(ArkLayouts, SocketsAtTheEndsOfTheirRange)
{
    std::ostringstream out;
    for (int n = -1; n <= 6; ++n) {
        const glm::ivec3 p = ArkProgression::socketPosition(kSite, n) - kSite.pos;
        out << "socket " << n << " at " << p.x << " " << p.y << " " << p.z << "\n";
    }
    for (int n = 0; n < 6; ++n) {
        const glm::ivec3 p = ArkProgression::socketPosition(kSite, n);
        EXPECT_EQ(ArkProgression::socketAt(kSite, p), n);
        EXPECT_EQ(ArkProgression::socketAt({false, kSite.pos}, p), -1);
        for (const glm::ivec3& d : {glm::ivec3(1, 0, 0), glm::ivec3(-1, 0, 0), glm::ivec3(0, 1, 0), glm::ivec3(0, 0, 1),
                                    glm::ivec3(0, 0, -1)}) {
            const int other = ArkProgression::socketAt(kSite, p + d);
            EXPECT_TRUE(other == -1 || other != n) << n;
        }
    }
    testsupport::expectMatchesRecord("ark_sockets", out.str());
}

TEST(ArkLayouts, SiteSearchVisitsRingsInOrder)
{
    std::ostringstream out;
    ArkProgression::SiteSearch cursor;
    const auto visit = [&](glm::ivec2 cell, glm::ivec3&) {
        out << cell.x << "," << cell.y << " ";
        return false;
    };
    EXPECT_FALSE(ArkProgression::findSite({-100, 50}, cursor, 3, 1000, visit).valid);
    out << "\nend ring " << cursor.ring << " offset " << cursor.offset << "\n";
    testsupport::expectMatchesRecord("ark_site_search", out.str());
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
