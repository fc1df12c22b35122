// Values of the tagged sections that a load checks: where leaving the Latte
// islands and the test chambers puts the player back survives only while its
// dimension exists and its point is real, a placement direction out of
// range is saved as one a load accepts, and the shard gate's record comes
// back whole once the world has one.

#include "support/TempDir.h"

#include "level/LevelData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tevak2;

namespace {

LevelData savedAndLoaded(const LevelData& d)
{
    const auto dir = testsupport::freshTempDir("tevak2-return-points");
    const std::string path = (dir / "level.dat").string();
    LevelData back;
    EXPECT_TRUE(saveLevel(path, d));
    EXPECT_TRUE(loadLevel(path, back));
    std::filesystem::remove_all(dir);
    return back;
}

} // namespace

TEST(LevelSectionValues, OnlyExistingDimensionsAndRealPointsStayValid)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int dim;
        glm::vec3 at;
        bool latteValid, crucibleValid;
    };
    const Case cases[] = {
        {0, {10.5f, 70.0f, -3.5f}, true, true},
        {13, {10.5f, 70.0f, -3.5f}, true, true},
        {14, {10.5f, 70.0f, -3.5f}, true, false},
        {15, {10.5f, 70.0f, -3.5f}, false, false},
        {3, {nan, 70.0f, 0.0f}, false, false},
        {3, {0.0f, nan, 0.0f}, false, false},
        {3, {0.0f, 70.0f, nan}, false, false},
        {3, {0.0f, 70.0f, 1e9f}, true, true},
        {3, {0.0f, 70.0f, 2e9f}, true, false},
        {3, {-2e9f, 70.0f, 0.0f}, true, false},
    };
    for (const Case& c : cases) {
        LevelData d;
        d.latteReturnValid = true;
        d.latteReturnDim = static_cast<uint8_t>(c.dim);
        d.latteReturnPoint = c.at;
        d.crucibleReturnValid = true;
        d.crucibleReturnDim = static_cast<uint8_t>(c.dim);
        d.crucibleReturnPoint = c.at;
        const LevelData back = savedAndLoaded(d);
        EXPECT_EQ(back.latteReturnValid, c.latteValid) << "dim " << c.dim << " z " << c.at.z;
        EXPECT_EQ(back.crucibleReturnValid, c.crucibleValid) << "dim " << c.dim << " z " << c.at.z;
        EXPECT_EQ(back.latteReturnDim, c.dim);
        EXPECT_EQ(back.crucibleReturnDim, c.dim);
        if (c.latteValid) {
            EXPECT_EQ(back.latteReturnPoint, c.at);
        }
    }
}

TEST(LevelSectionValues, PlacementDirectionsAreSavedAsOneOfTheSixFaces)
{
    for (int dir : {0, 5, 6, 7, 11, 255}) {
        LevelData d;
        d.zodazedPlacementDirection = static_cast<uint8_t>(dir);
        d.compactPlacementDirection = static_cast<uint8_t>(dir);
        const LevelData back = savedAndLoaded(d);
        EXPECT_EQ(back.zodazedPlacementDirection, dir % 6) << dir;
        EXPECT_EQ(back.compactPlacementDirection, dir % 6) << dir;
    }
}

TEST(LevelSectionValues, TheGateRecordAndItsGuidanceComeBackWhole)
{
    using Ark = ArkProgression;
    LevelData d;
    d.progression.world = 0x1234'5678'9abc'def0ull;
    d.progression.revision = 41;
    d.progression.gateway = {true, {-300, 64, 1200}};
    d.progression.forge = {true, {17, 40, -9}};
    d.progression.deposited = 63;
    d.progression.localPaid = 0x25;
    d.progression.encounter = static_cast<uint8_t>(Ark::Encounter::Complete);
    d.progression.busAwarded = true;
    d.progression.gatewayBuilt = true;
    d.progression.receipts = {{7, 0, Ark::Deposit::Accepted}, {~0ull, 5, Ark::Deposit::Rejected}};
    d.guidance.target = Ark::Target::Return;
    d.guidance.route = 1;
    d.guidance.discovered = 0x1e;
    d.guidance.raid = {true, {5, 70, 5}};
    const LevelData back = savedAndLoaded(d);
    EXPECT_EQ(back.progression, d.progression);
    EXPECT_EQ(back.guidance, d.guidance);

    // A world without a gate record keeps no guidance either.
    d.progression.world = 0;
    const LevelData none = savedAndLoaded(d);
    EXPECT_EQ(none.progression, Ark::State{});
    EXPECT_EQ(none.guidance, Ark::Guidance{});
}
