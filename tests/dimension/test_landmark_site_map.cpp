#include "dimension/Dimension.h"
#include "dimension/ProgressionLandmarks.h"
#include "world/ContainerStore.h"
#include "world/gen/WorldGen.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace tevak2;

namespace {

// One character per column tried on its own: '.' refused, else the gate's
// ground height modulo 36 as a letter or digit, so a changed verdict or height
// shows in the row of its column.
std::string siteMapRows(Dimension& dim, bool inferno, int x0, int z0, int step, int count)
{
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::ostringstream out;
    for (int j = 0; j < count; ++j) {
        const int z = z0 + j * step;
        out << "z " << z << ": ";
        for (int i = 0; i < count; ++i) {
            const ArkProgression::Site s = ProgressionLandmarks::locate(dim, {x0 + i * step, z}, inferno, 0, 0);
            out << (s.valid ? kDigits[((s.pos.y % 36) + 36) % 36] : '.');
        }
        out << "\n";
    }
    return out.str();
}

} // namespace

// Where the gate may stand, column by column on both sides of the origin, and
// the sites the ring search settles on from there.
// A change detector: the whole output as it was recorded, right or wrong.
TEST(BuiltLayoutSites, GateSitesKeepTheirMapRecord)
{
    Dimension over(DimId::Overworld, 4242u, "", false, GenMode::Overworld, SuperflatConfig{});
    std::ostringstream out;
    out << siteMapRows(over, false, -620, -540, 40, 24);
    for (const glm::ivec2 start : {glm::ivec2{0, 0}, glm::ivec2{-700, -900}, glm::ivec2{333, -47}}) {
        const ArkProgression::Site s = ProgressionLandmarks::locate(over, start, false, 0, 12);
        out << "search from " << start.x << " " << start.y << ": " << s.valid << " " << s.pos.x << " " << s.pos.y
            << " " << s.pos.z << "\n";
    }
    Dimension inferno(DimId::Inferno, 4242u, "", false, GenMode::Overworld, SuperflatConfig{});
    out << "inferno\n" << siteMapRows(inferno, true, -300, -260, 40, 12);
    for (const glm::ivec2 start : {glm::ivec2{0, 0}, glm::ivec2{-500, -300}}) {
        const ArkProgression::Site s = ProgressionLandmarks::locate(inferno, start, true, 0, 20);
        out << "inferno search from " << start.x << " " << start.y << ": " << s.valid << " " << s.pos.x << " "
            << s.pos.y << " " << s.pos.z << "\n";
    }
    for (const glm::ivec2 column : {glm::ivec2{0, 0}, glm::ivec2{-2000, 1500}, glm::ivec2{191, -193}}) {
        glm::ivec3 raid{0};
        const bool found = ProgressionLandmarks::nearestRaid(over.generator(), column, raid);
        out << "raid from " << column.x << " " << column.y << ": " << found << " " << raid.x << " " << raid.y << " "
            << raid.z << "\n";
    }
    testsupport::expectMatchesRecord("landmark_gate_sites", out.str());
}

// The gate on a flat world stands on its top layer (the last one with a
// count), only when that block is solid and no liquid and the ground is 2 to
// 220 high; the Ark's return gate moves on through its twelve candidates, in
// order, as each is touched, and there is none once all are.
TEST(BuiltLayoutSites, FlatWorldsAndArkCandidatesKeepTheirAnswers)
{
    struct Flat {
        const char* name;
        std::vector<SuperflatLayer> layers;
        bool valid;
        int y;
    };
    const Flat flats[] = {
        {"grass", {{BlockId::Bedrock, 1}, {BlockId::Stone, 3}, {BlockId::Grass, 1}}, true, 4},
        {"water", {{BlockId::Bedrock, 1}, {BlockId::Stone, 3}, {BlockId::Water, 1}}, false, 0},
        {"lava", {{BlockId::Bedrock, 1}, {BlockId::Lava, 2}}, false, 0},
        {"sand", {{BlockId::Bedrock, 1}, {BlockId::Sand, 2}}, true, 2},
        {"glass", {{BlockId::Bedrock, 1}, {BlockId::Glass, 60}}, true, 60},
        {"torch", {{BlockId::Bedrock, 1}, {BlockId::Stone, 3}, {BlockId::Torch, 1}}, false, 0},
        {"empty top layer", {{BlockId::Bedrock, 1}, {BlockId::Stone, 3}, {BlockId::Water, 0}}, true, 3},
        {"ground 1 high", {{BlockId::Bedrock, 1}, {BlockId::Stone, 1}}, false, 0},
        {"ground 2 high", {{BlockId::Bedrock, 1}, {BlockId::Stone, 2}}, true, 2},
        {"ground 220 high", {{BlockId::Bedrock, 1}, {BlockId::Stone, 220}}, true, 220},
        {"ground 221 high", {{BlockId::Bedrock, 1}, {BlockId::Stone, 221}}, false, 0},
        {"tall", {{BlockId::Bedrock, 1}, {BlockId::Stone, 230}}, false, 0},
        {"none", {}, false, 0},
    };
    for (const Flat& f : flats) {
        SuperflatConfig c;
        c.layers = f.layers;
        Dimension flat(DimId::Overworld, 3u, "", false, GenMode::Superflat, c);
        for (const glm::ivec2 column : {glm::ivec2{5, 5}, glm::ivec2{-37, -90}}) {
            SCOPED_TRACE(std::string(f.name) + " at " + std::to_string(column.x) + "," + std::to_string(column.y));
            const ArkProgression::Site s = ProgressionLandmarks::locate(flat, column, false, 0, 0);
            EXPECT_EQ(s.valid, f.valid);
            if (f.valid) {
                EXPECT_EQ(s.pos, glm::ivec3(column.x, f.y, column.y));
            }
        }
    }
    Dimension ark(DimId::NoahsArk, 7u, "", false, GenMode::NoahsArk, SuperflatConfig{});
    int met = 0;
    for (const int x : {-20, 18, -40, 0})
        for (const int z : {0, -7, 7}) {
            SCOPED_TRACE("ark candidate " + std::to_string(met));
            const ArkProgression::Site s = ProgressionLandmarks::locateArkReturn(ark);
            ASSERT_TRUE(s.valid);
            EXPECT_EQ(s.pos, glm::ivec3(x, 64, z));
            ark.containers.at(s.pos + glm::ivec3(0, 1, 0));
            ++met;
        }
    EXPECT_FALSE(ProgressionLandmarks::locateArkReturn(ark).valid) << "every candidate is touched";
}

// A change detector: the Inferno's cave sites as they were recorded, right or wrong.
TEST(BuiltLayoutSites, InfernoCaveSitesRecord)
{
    Dimension inferno(DimId::Inferno, 4242u, "", false, GenMode::Overworld, SuperflatConfig{});
    testsupport::expectMatchesRecord("landmark_flat_cave_ark", "caves\n" + siteMapRows(inferno, true, -276, -20, 4, 11));
}

