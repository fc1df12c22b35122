// Values of the tagged sections that a load checks: where leaving the Latte
// islands and the test chambers puts the player back survives only while its
// dimension exists and its point is real (so do the body's return points), a placement direction out of
// range is saved as one a load accepts, the shard gate's record comes back
// whole once the world has one, and the winter quest's record loads only whole
// and in range.

#include "support/TempDir.h"

#include "level/LevelData.h"
#include "level/LevelFile.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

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

// The file saveLevel would write, cut to its first `keep` body bytes and sealed again.
std::vector<uint8_t> sealedImage(const LevelData& d, size_t keep = SIZE_MAX)
{
    using namespace levelfile;
    ByteWriter w;
    w.u32(kCurrentMagic);
    writeBodyFirst(w, d);
    writeBodySecond(w, d);
    writeSections(w, d);
    w.data.resize(std::min(keep, w.data.size()));
    w.u32(kEndTag);
    w.u32(static_cast<uint32_t>(w.data.size() + 8));
    w.u32(crc32(w.data.data(), w.data.size()));
    return std::move(w.data);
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

// The body's places to go back to: the Inferno's way home, the Jorv pocket's
// and the last death's marker stay set only at a real point, as the sections' do.
TEST(LevelSectionValues, BodyReturnPointsStayValidOnlyAtRealPoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::array<double, 3> cases[] = {
        {12.5, 70.0, -3.5}, {1e9, 70.0, -1e9}, {nan, 70.0, 0.0}, {0.0, nan, 0.0},
        {0.0, 70.0, nan},   {inf, 70.0, 0.0},  {0.0, -inf, 0.0}, {0.0, 70.0, 2e9},
    };
    for (const auto& at : cases) {
        SCOPED_TRACE(testing::Message() << at[0] << "," << at[1] << "," << at[2]);
        const bool real = std::all_of(at.begin(), at.end(), [](double v) { return std::fabs(v) <= 1e9; });
        LevelData d;
        d.infernoReturnValid = true;
        d.jorvReturnValid = true;
        d.jorvReturnDim = 0;
        d.lastDeathValid = true;
        d.infernoReturnX = d.jorvReturnX = d.lastDeathX = at[0];
        d.infernoReturnY = d.jorvReturnY = d.lastDeathY = at[1];
        d.infernoReturnZ = d.jorvReturnZ = d.lastDeathZ = at[2];
        const LevelData back = savedAndLoaded(d);
        EXPECT_EQ(back.infernoReturnValid, real);
        EXPECT_EQ(back.jorvReturnValid, real);
        EXPECT_EQ(back.lastDeathValid, real);
        if (real) {
            EXPECT_EQ(back.infernoReturnX, at[0]);
            EXPECT_EQ(back.jorvReturnZ, at[2]);
            EXPECT_EQ(back.lastDeathY, at[1]);
        }
    }
}

// A stored value that is no number would stop the clock, the rain or a
// breath bar for good (and be saved again): it loads as the fresh world's.
TEST(LevelSectionValues, BodyValuesThatAreNoNumbersLoadAsAFreshWorlds)
{
    struct Field {
        const char* name;
        float LevelData::*member;
        float stored;
    };
    const Field fields[] = {
        {"time of day", &LevelData::timeOfDay, 0.65f},
        {"rain", &LevelData::rainLevel, 0.75f},
        {"saturation", &LevelData::saturation, 3.5f},
        {"air", &LevelData::air, 4.0f},
        {"play time", &LevelData::playTime, 1234.5f},
    };
    const LevelData fresh;
    for (const Field& f : fields) {
        for (const float v : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), f.stored}) {
            SCOPED_TRACE(testing::Message() << f.name << " " << v);
            LevelData d;
            d.*f.member = v;
            const LevelData back = savedAndLoaded(d);
            EXPECT_EQ(back.*f.member, std::isfinite(v) ? v : fresh.*f.member);
        }
    }
}

// A saved mob's home and manure clock: a lost pet is put at its home, so a
// home that is no point becomes where the mob stands; a spawner's mark stays.
TEST(LevelSectionValues, SavedMobHomesAndClocksAreNumbers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        glm::vec3 home;
        float radius, manure;
        glm::vec3 homeBack;
        float radiusBack, manureBack;
    };
    const glm::vec3 at{4.5f, 66.0f, -7.5f};
    const glm::vec3 home{10.5f, 64.0f, 2.5f};
    const Case cases[] = {
        {home, 12.0f, 90.0f, home, 12.0f, 90.0f},
        {home, -4096.0f, 0.0f, home, -4096.0f, 0.0f},
        {{nan, 64.0f, 2.5f}, 12.0f, 90.0f, at, 12.0f, 90.0f},
        {{10.5f, inf, 2.5f}, 12.0f, 90.0f, at, 12.0f, 90.0f},
        {{10.5f, 64.0f, -inf}, 12.0f, 90.0f, at, 12.0f, 90.0f},
        {home, nan, 90.0f, home, 0.0f, 90.0f},
        {home, inf, nan, home, 0.0f, 0.0f},
        {home, 12.0f, -inf, home, 12.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.home.x << "," << c.home.y << "," << c.home.z << " r " << c.radius
                                        << " manure " << c.manure);
        LevelData d;
        LevelData::SavedMob m;
        m.dim = 0;
        m.type = 1;
        m.x = at.x;
        m.y = at.y;
        m.z = at.z;
        m.homePos = c.home;
        m.homeRadius = c.radius;
        m.manureTimer = c.manure;
        d.mobs.push_back(m);
        const LevelData back = savedAndLoaded(d);
        ASSERT_EQ(back.mobs.size(), 1u);
        EXPECT_EQ(back.mobs[0].homePos, c.homeBack);
        EXPECT_EQ(back.mobs[0].homeRadius, c.radiusBack);
        EXPECT_EQ(back.mobs[0].manureTimer, c.manureBack);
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
    namespace Ark = ArkProgression;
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

TEST(LevelSectionValues, TheWinterQuestComesBackOnlyWholeAndInRange)
{
    constexpr int32_t far = 1000000000;
    struct Case {
        uint8_t stage;
        glm::ivec3 village;
        bool loads;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, true},
        {1, {0, 64, 0}, true},
        {5, {far, 11, -far}, true},
        {3, {-far, 255, far}, true},
        {6, {0, 64, 0}, false},
        {255, {0, 64, 0}, false},
        {2, {far + 1, 64, 0}, false},
        {2, {-far - 1, 64, 0}, false},
        {2, {0, 64, far + 1}, false},
        {2, {0, 64, -far - 1}, false},
        {2, {0, 10, 0}, false},
        {2, {0, 256, 0}, false},
    };
    const WinterQuest::State before{WinterQuest::Stage::GoingHome, {7, 70, 7}};
    // With the record last in the file, and with flowing cells after it.
    for (const bool flowing : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "stage " << int{c.stage} << " at " << c.village[0] << ","
                                            << c.village[1] << "," << c.village[2] << (flowing ? " then flow" : ""));
            LevelData d;
            d.winterQuest = {static_cast<WinterQuest::Stage>(c.stage), c.village};
            if (flowing)
                d.flowingCells.push_back({0, 0, {1, 64, 1}});
            const std::vector<uint8_t> image = sealedImage(d);
            LevelData back;
            back.winterQuest = before;
            std::string why;
            ASSERT_EQ(readLevelImage(image.data(), image.size(), back, why), c.loads) << why;
            EXPECT_EQ(back.winterQuest, c.loads ? d.winterQuest : before);
            if (c.loads) {
                EXPECT_EQ(back.flowingCells, d.flowingCells);
            }
        }
    }

    // Cut anywhere inside the record: one stage byte and twelve village bytes follow its tag.
    LevelData d;
    d.winterQuest = {WinterQuest::Stage::Rescue, {-40, 70, 900}};
    const std::vector<uint8_t> whole = sealedImage(d);
    ByteWriter t;
    t.u32(levelfile::tag("WTR1"));
    const auto found = std::search(whole.begin(), whole.end(), t.data.begin(), t.data.end());
    ASSERT_NE(found, whole.end());
    const size_t afterTag = static_cast<size_t>(found - whole.begin()) + 4;
    for (size_t kept = 0; kept <= 13; ++kept) {
        SCOPED_TRACE(testing::Message() << kept << " bytes of the record");
        const std::vector<uint8_t> image = sealedImage(d, afterTag + kept);
        LevelData back;
        std::string why;
        ASSERT_EQ(readLevelImage(image.data(), image.size(), back, why), kept == 13) << why;
        EXPECT_EQ(back.winterQuest, kept == 13 ? d.winterQuest : WinterQuest::State{});
    }
}

// A parcel can fly past the line where a saved one is believed (10,000,000 out);
// the world saved at that moment must still open, without that parcel.
TEST(LevelSectionValues, AirborneFluidIsSavedOnlyWhereALoadTakesItBack)
{
    struct Case {
        const char* what;
        glm::vec3 pos;
        bool kept;
    };
    const Case cases[] = {
        {"over the spawn", {0.5f, 90.0f, 0.5f}, true},
        {"just inside the far edge", {9999990.0f, 90.0f, -9999990.0f}, true},
        {"flown past the far edge east", {10000002.0f, 90.0f, 0.5f}, false},
        {"flown past the far edge north", {0.5f, 90.0f, -10000002.0f}, false},
    };
    LevelData d;
    for (const Case& c : cases) {
        LevelData::FlyingFluid f;
        f.parcel.pos = c.pos;
        f.parcel.vel = {20.0f, 0.0f, 0.0f};
        d.flyingFluids.push_back(f);
    }
    const LevelData back = savedAndLoaded(d);
    std::vector<glm::vec3> want, got;
    for (const Case& c : cases)
        if (c.kept)
            want.push_back(c.pos);
    for (const LevelData::FlyingFluid& f : back.flyingFluids)
        got.push_back(f.parcel.pos);
    EXPECT_EQ(got, want);
}
