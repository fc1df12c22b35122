// The Sol grab's rules for every kind of creature, and the Ultra parry's deflection asked about
// every place in a short list of shots, including one past its end.

#include "game/SolGrab.h"
#include "game/UltraParry.h"

#include "block/EntityKindName.h"
#include "block/EntityType.h"
#include "entity/Entity.h"

#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tevak2 {
namespace {

// Checks the grab and parry rules as plain functions, with no world or controller. The per-kind
// rules are printed as a table and compared with a recorded text, so a changed rule shows as a
// changed row. The distance and deflection rules run through case tables, where -1 means the
// target is refused and false means no shot was turned. Deflection changes the listed shots in
// place, so the final speed check depends on the calls made before it.
TEST(GrabTables, EveryKindHasItsRecordedHoldReachAndAim)
{
    std::string text;
    char buf[160];
    // COUNT itself is included, to record what the rules answer for a value that is no kind; the
    // name lookup is skipped for it.
    for (int t = 0; t <= static_cast<int>(EntityType::COUNT); ++t) {
        const auto type = static_cast<EntityType>(t);
        std::snprintf(buf, sizeof buf, "%3d %-24s hold %.1f reach %.2f aim %.2f\n", t,
                      t < static_cast<int>(EntityType::COUNT) ? entityKindName(type).c_str() : "(none)",
                      static_cast<double>(mobGrabHoldSeconds(type)), static_cast<double>(mobGrabReach(type, 3.4f)),
                      static_cast<double>(mobGrabAimCos(type)));
        text += buf;
    }
    testsupport::expectMatchesRecord("sol_grab_kinds", text);
}

TEST(GrabTables, TheAimConeAndReachHoldAtTheirEdgesOnEverySide)
{
    const glm::vec3 chest(0.0f, 65.0f, 0.0f);
    const glm::vec3 size(0.6f, 1.0f, 0.6f); // centre half a block above the feet
    struct Case {
        const char* what;
        glm::vec3 dir;
        glm::vec3 centre;
        float aimCos;
        float want; // -1: refused
    };
    // The cone compares level directions only: for the centre (2, 65, 2.6) the cosine is 2 / 3.28
    // = 0.61, under 0.64, so it is refused although 3.28 is within the 3.4 reach. When the look or
    // the offset has no level part there is no angle to test, and reach alone decides.
    const Case cases[] = {
        {"ahead +x", {1, 0, 0}, {3, 65, 0}, 0.64f, 3.0f},
        {"ahead -x", {-1, 0, 0}, {-3, 65, 0}, 0.64f, 3.0f},
        {"ahead +z", {0, 0, 1}, {0, 65, 3}, 0.64f, 3.0f},
        {"ahead -z", {0, 0, -1}, {0, 65, -3}, 0.64f, 3.0f},
        {"behind", {1, 0, 0}, {-3, 65, 0}, 0.64f, -1.0f},
        {"at the reach", {1, 0, 0}, {3.4f, 65, 0}, 0.64f, 3.4f},
        {"past the reach", {1, 0, 0}, {3.45f, 65, 0}, 0.64f, -1.0f},
        {"above, no sideways offset", {1, 0, 0}, {0, 68, 0}, 0.64f, 3.0f},
        {"looking straight up", {0, 1, 0}, {-2, 65, 0}, 0.64f, 2.0f},
        {"inside the cone, left", {1, 0, 0}, {2, 65, 1.4f}, 0.64f, 2.441f},
        {"inside the cone, right", {1, 0, 0}, {2, 65, -1.4f}, 0.64f, 2.441f},
        {"outside the cone", {1, 0, 0}, {2, 65, 2.6f}, 0.64f, -1.0f},
        {"outside for all but a bird", {1, 0, 0}, {1.4f, 65, 2.0f}, 0.34f, 2.441f},
        {"past a bird's cone", {1, 0, 0}, {1.0f, 65, 2.8f}, 0.34f, -1.0f},
        {"behind by the least offset that aims", {-1, 0, 0}, {0.001f, 65, 0}, 0.64f, -1.0f},
        {"the least level part of a look that aims", {-0.001f, 1, 0}, {2, 65, 0}, 0.64f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec3 feet = c.centre - glm::vec3(0.0f, 0.5f, 0.0f);
        EXPECT_NEAR(grabTargetDistance(chest, c.dir, feet, size, 3.4f, c.aimCos), c.want, 1e-3f);
    }
}

Entity liveShot(float x)
{
    Entity e;
    e.type = EntityType::Arrow;
    e.alive = true;
    e.pos = {x, 65.6f, 0.0f};
    e.vel = {-30.0f, 0.0f, 0.0f};
    e.ownerPlayer = 2;
    return e;
}

TEST(ParryTables, DeflectAnswersForEachPlaceInTheListAndNoneBeyond)
{
    // The list's storage goes on past its end with a live shot left behind, so a reach one past
    // the last place would find something to turn.
    std::vector<Entity> shots;
    // Room for eight keeps the four pushes in one block of storage, so the popped shot's place at
    // index 3 stays inside it.
    shots.reserve(8);
    for (int i = 0; i < 4; ++i)
        shots.push_back(liveShot(2.0f + static_cast<float>(i)));
    shots.pop_back();
    struct Case {
        int32_t index;
        bool turned;
    };
    const Case cases[] = {{-2, false}, {-1, false}, {0, true}, {1, true}, {2, true}, {3, false}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(deflectProjectile(shots, c.index, {1.0f, 0.0f, 0.0f}), c.turned);
    }
    EXPECT_EQ(shots.size(), 3u);
    // Each shot was turned once: 30 * 1.75 = 52.5, now along +x.
    for (const Entity& e : shots)
        EXPECT_NEAR(e.vel.x, 52.5f, 1e-3f);
}

} // namespace
} // namespace tevak2
