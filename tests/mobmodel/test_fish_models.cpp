// The eighteen fish species: part counts per species and the worked values of the
// boxes the builder derives (colours from the species record, ring placement).

#include "entity/FishSpecies.h"
#include "mobmodel/MobModel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

void expectFishVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(FishModels, PartCountsPerSpecies)
{
    // Built lists; species 0 gains its two eyes in the cache.
    constexpr size_t kCounts[kFishSpeciesCount] = {2, 12, 15, 7, 18, 12, 7, 9, 10, 6, 11, 10, 9, 14, 12, 10, 13, 14};
    for (int s = 0; s < kFishSpeciesCount; ++s)
        EXPECT_EQ(buildPartsFor(EntityType::Fish, static_cast<uint8_t>(s)).size(), kCounts[s]) << s;
    // Two built boxes plus the two appended eyes give four, so this reads the cached list while
    // the loop above reads the builder's own.
    EXPECT_EQ(partsFor(EntityType::Fish, 0).size(), 4u);
    // Comparing addresses shows that both calls hand out one stored list. A species past the end
    // falls back to 0 and does not wrap, since 25 modulo 18 would be 7.
    EXPECT_EQ(&partsFor(EntityType::Fish, 25), &partsFor(EntityType::Fish, 0));
    // Species 7 has the same nine boxes before and after the cache, so no eyes are appended to it.
    EXPECT_EQ(partsFor(EntityType::Fish, 7).size(), 9u);
    for (int s = 0; s < kFishSpeciesCount; ++s)
        for (const Part& p : partsFor(EntityType::Fish, static_cast<uint8_t>(s)))
            EXPECT_EQ(p.head, 0) << "fish have no head group, species " << s;
}

TEST(FishModels, WorkedValues)
{
    const std::vector<Part>& plain = buildPartsFor(EntityType::Fish, 0);
    expectFishVec(plain[0].color, fishSpecies(0).bodyColor);
    expectFishVec(plain[1].accent, fishSpecies(0).accentColor);
    EXPECT_EQ(plain[0].pattern, 3);
    EXPECT_EQ(plain[1].swing, 1);

    const std::vector<Part>& puffer = buildPartsFor(EntityType::Fish, 4);
    EXPECT_FLOAT_EQ(puffer[2].roll, 0.0f);
    expectFishVec(puffer[2].center, {0.21f, 0.22f, -0.05f});
    EXPECT_NEAR(puffer[7].roll, 3.14f, 1e-5f);
    // Half a ring further than part 2, at radius 0.21 around height 0.22. The angle is 3.14 and
    // not pi, so y is 0.22 + 0.21 * sin(3.14) = 0.22033, and the looser tolerance covers the
    // rounded value written here.
    expectFishVec(puffer[7].center, {-0.21f, 0.2203f, 0.05f}, 2e-4f);
    EXPECT_EQ(puffer[7].detail, 1);

    const std::vector<Part>& sock = buildPartsFor(EntityType::Fish, 8);
    expectFishVec(sock[2].color, {0.817f, 0.19f, 0.228f});
    const std::vector<Part>& legs = buildPartsFor(EntityType::Fish, 10);
    EXPECT_EQ(legs[2].hasPivot, 1);
    expectFishVec(legs[2].pivot, {-0.06f, 0.22f, 0.0f});
    EXPECT_EQ(legs[3].foot, 1);
    // Parts 3 and 5 carry opposite signs, so the two legs swing against each other.
    EXPECT_EQ(legs[3].swing, -1);
    EXPECT_EQ(legs[5].swing, 1);
    const std::vector<Part>& turtle = buildPartsFor(EntityType::Fish, 17);
    expectFishVec(turtle[1].color, {0.7f, 0.525f, 0.3f});
    EXPECT_EQ(turtle[8].swing, -1);
    // Own eye boxes instead of the face builder.
    for (const auto& [species, index] : {std::pair{5, 9}, {6, 2}, {11, 2}, {15, 8}})
        EXPECT_EQ(buildPartsFor(EntityType::Fish, static_cast<uint8_t>(species))[index].eye, 1) << species;
}

} // namespace
} // namespace tevak2
