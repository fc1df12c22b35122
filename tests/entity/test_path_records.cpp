// Routes over one obstacle course for walkers of every profile, each way
// along both axes, held against their record: stairs up and down, drops of
// every depth, lava, water, fences, a door, a low hall and a narrow gap.

#include "support/EntityTestWorld.h"
#include "support/RecordedText.h"

#include "entity/Pathfinder.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tevak2 {
namespace {

using testsupport::fillCells;

void pathCourse(World& w)
{
    fillCells(w, {-24, 60, -24}, {24, 63, 24}, BlockId::Stone);
    // Stairs rising towards +x, a plateau, then drops of 1 to 5 towards +z.
    for (int k = 0; k < 4; ++k)
        fillCells(w, {4 + k, 64, -3}, {4 + k, 64 + k, 3}, BlockId::Stone);
    fillCells(w, {8, 64, -3}, {12, 67, 3}, BlockId::Stone);
    for (int d = 1; d <= 5; ++d)
        fillCells(w, {13, 64, -3 + d}, {13 + d, 68 - d, -3 + d}, BlockId::Stone);
    // Lava and water strips across -x, a fence line and a door in a wall on -z.
    fillCells(w, {-8, 63, -10}, {-7, 63, 10}, BlockId::Lava);
    fillCells(w, {-14, 63, -10}, {-12, 63, 10}, BlockId::Water);
    fillCells(w, {-20, 64, -12}, {-20, 64, 8}, BlockId::Fence);
    fillCells(w, {-6, 64, -12}, {6, 66, -12}, BlockId::Stone);
    w.setBlock(0, 64, -12, BlockId::Air);
    w.setBlock(0, 65, -12, BlockId::Air);
    fillCells(w, {3, 64, -12}, {3, 65, -12}, BlockId::ZodazedSchoolDoor);
    // A low hall and a one-wide gap on +z.
    fillCells(w, {-4, 66, 12}, {4, 66, 18}, BlockId::Stone);
    fillCells(w, {-6, 64, 20}, {6, 66, 20}, BlockId::Stone);
    fillCells(w, {0, 64, 20}, {0, 66, 20}, BlockId::Air);
    testsupport::markGenerated(w);
}

TEST(PathRecords, EveryProfileEveryWayOverTheCourse)
{
    testsupport::initBlockTables();
    World w;
    pathCourse(w);
    struct Profile {
        const char* name;
        Pathfinder::AgentProfile agent;
    };
    std::vector<Profile> profiles;
    profiles.push_back({"walker", {}});
    profiles.push_back({"wide", {1.4f, 1.0f, 1.4f, 3, true, false, false}});
    profiles.push_back({"tall", {0.6f, 2.9f, 0.6f, 3, true, false, false}});
    profiles.push_back({"nojump", {0.6f, 1.9f, 0.6f, 3, false, false, false}});
    profiles.push_back({"shortdrop", {0.6f, 1.9f, 0.6f, 1, true, false, false}});
    profiles.push_back({"nodrop", {0.6f, 1.9f, 0.6f, 0, true, false, false}});
    profiles.push_back({"fireproof", {0.6f, 1.9f, 0.6f, 3, true, true, false}});
    profiles.push_back({"dry", {0.6f, 1.9f, 0.6f, 3, true, false, true}});
    profiles.push_back({"long", {0.6f, 1.0f, 1.6f, 3, true, false, false}});
    struct Leg {
        glm::ivec3 from, to;
    };
    const Leg legs[] = {
        {{0, 64, 0}, {10, 68, 0}},   {{10, 68, 0}, {0, 64, 0}},   {{10, 68, 0}, {16, 64, 4}},
        {{16, 64, 4}, {10, 68, 0}},  {{-2, 64, 0}, {-10, 64, 0}}, {{-10, 64, 0}, {-2, 64, 0}},
        {{-5, 64, 0}, {-16, 64, 0}}, {{-16, 64, 0}, {-22, 64, 0}}, {{0, 64, -8}, {0, 64, -16}},
        {{3, 64, -16}, {3, 64, -8}}, {{0, 64, 10}, {0, 64, 22}},  {{0, 64, 22}, {0, 64, 10}},
        {{20, 64, 20}, {-20, 64, -20}}, {{0, 64, 0}, {0, 90, 0}},
    };
    std::ostringstream out;
    for (const Profile& p : profiles)
        for (const Leg& leg : legs)
            for (int budget : {60, 4000}) {
                Pathfinder::resetStats();
                const auto route = Pathfinder::findPath(w, leg.from, leg.to, p.agent, budget);
                out << p.name << " " << leg.from.x << "," << leg.from.y << "," << leg.from.z << " -> " << leg.to.x
                    << "," << leg.to.y << "," << leg.to.z << " budget " << budget << " expanded "
                    << Pathfinder::stats().expanded << " steps " << route.size() << ":";
                for (const glm::ivec3& c : route)
                    out << " " << c.x << "," << c.y << "," << c.z;
                out << "\n";
            }
    testsupport::expectMatchesRecord("path_course", out.str());
}

} // namespace
} // namespace tevak2
