// Residents' identities and routines, and the village plan.

#include "entity/VillageStructures.h"
#include "entity/VillagerLife.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <set>
#include <string>

namespace tevak2 {
namespace {

namespace VL = VillagerLife;
namespace VS = VillageStructures;

TEST(VillagerLife, IdentitiesGiveStableProfiles)
{
    // Identity 0 has to share its name with this fixed identity, so a zero id also has a settled
    // profile.
    EXPECT_EQ(VL::profile(0).name, VL::profile(0x56494C4C).name);
    const VillagerProfile a = VL::profile(0x12345678);
    const VillagerProfile b = VL::profile(0x12345679);
    // Neighbouring identities may share a name or a profession, but not both.
    EXPECT_TRUE(a.name != b.name || a.profession != b.profession);
    EXPECT_EQ(VL::profile(77).name, VL::profile(77).name);
    EXPECT_NE(a.name.find(' '), std::string::npos);

    // A round trip through all six professions: the identity made for a profession must give that
    // profession back.
    for (int p = 0; p < 6; ++p) {
        const auto prof = static_cast<VillagerProfession>(p);
        EXPECT_EQ(VL::profile(VL::identityWithProfession(prof)).profession, prof) << p;
    }
    // This start is 16 below the 32-bit wrap and must come back unchanged, so an identity that
    // already suits is kept.
    EXPECT_EQ(VL::identityWithProfession(VillagerProfession::Miner, 0xFFFFFFF0u), 0xFFFFFFF0u);
    // The value 9 lies past the six professions, so this holds the fallback name for a value out
    // of range.
    EXPECT_STREQ(VL::professionName(static_cast<VillagerProfession>(9)), "HEALER");
    EXPECT_STREQ(VL::personalityName(static_cast<VillagerPersonality>(9)), "CHAOTIC");
}

TEST(VillagerLife, RoutineFollowsTheFractionOfTheDay)
{
    struct Case {
        float t;
        VillagerRoutine r;
    };
    // 1.25 must act as 0.25, so whole days drop out. Sleep spans midnight, covering both 0.90 and
    // 0.10, so -0.1 is Sleep whether it wraps to 0.9 or is held at 0. NAN compares false with
    // everything and must still end in Sleep.
    const Case cases[] = {{0.10f, VillagerRoutine::Sleep},  {0.25f, VillagerRoutine::Breakfast},
                          {0.45f, VillagerRoutine::Work},   {0.72f, VillagerRoutine::Social},
                          {0.80f, VillagerRoutine::Home},   {0.90f, VillagerRoutine::Sleep},
                          {1.25f, VillagerRoutine::Breakfast}, {-0.1f, VillagerRoutine::Sleep},
                          {NAN, VillagerRoutine::Sleep}};
    for (const Case& c : cases)
        EXPECT_EQ(VL::routineAt(c.t), c.r) << c.t;
}

TEST(VillagerLife, WorkPredicatesAndNames)
{
    // The second argument decides for the sweet potato, which is ripe at 2 but not at 1, while
    // corn is ripe even at 0.
    EXPECT_FALSE(VL::cropMature(BlockId::SweetPotatoCrop0, 1));
    EXPECT_TRUE(VL::cropMature(BlockId::SweetPotatoCrop0, 2));
    EXPECT_TRUE(VL::cropMature(BlockId::Corn, 0));
    EXPECT_EQ(VL::harvestItem(BlockId::MutantSlurryCrop), 0xFFFF);
    EXPECT_TRUE(VL::plantSoil(BlockId::Manure));
    EXPECT_TRUE(VL::quarryBlock(BlockId::JorvOre));
    EXPECT_FALSE(VL::quarryBlock(BlockId::Chest));
    // The lit and unlit campfires are separate blocks, and the lit one alone counts as a place to
    // work.
    EXPECT_TRUE(VL::workstation(BlockId::CampfireLit));
    EXPECT_FALSE(VL::workstation(BlockId::Campfire));

    EXPECT_EQ(VL::clampReputation(-500), -100);
    // Pins the edge of the band: -20 still belongs to DISTRUSTED, and one point more is NEUTRAL.
    EXPECT_STREQ(VL::reputationName(-20), "DISTRUSTED");
    EXPECT_STREQ(VL::reputationName(-19), "NEUTRAL");
    EXPECT_STREQ(VL::reputationName(60), "BELOVED");
    EXPECT_STREQ(VL::reputationName(-60), "HUNTED");
    EXPECT_STREQ(VL::prosperityName(149), "HUMBLE");
    EXPECT_STREQ(VL::prosperityName(750), "THRIVING");
}

TEST(VillageStructures, CatalogFootprintsAreDistinctAndFindable)
{
    const auto rows = VS::catalog();
    ASSERT_EQ(rows.size(), 36u);
    std::set<std::string> names;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A row's index must equal its enum value, so a new building has to take the same place in
        // both lists.
        EXPECT_EQ(static_cast<size_t>(rows[i].building), i);
        EXPECT_TRUE(names.insert(rows[i].name).second) << rows[i].name;
        // Looking up a building's own centre must return that building and not a neighbour that
        // covers the spot.
        const auto found = VS::atOffset(rows[i].offset);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->building, rows[i].building);
        for (size_t j = i + 1; j < rows.size(); ++j) {
            // Half sizes 3 and 2 need centres more than 5 apart on at least one axis. At exactly
            // 5, footprints reaching that many cells each way would share a row. Starting j at i +
            // 1 checks each pair once.
            const int reach = rows[i].halfSize + rows[j].halfSize;
            EXPECT_TRUE(std::abs(rows[i].offset.x - rows[j].offset.x) > reach ||
                        std::abs(rows[i].offset.y - rows[j].offset.y) > reach);
        }
    }
    EXPECT_EQ(VS::atOffset({-38, -24})->building, VillageBuilding::TownHall);
    // Two cells from the spot that finds the hall there is no building, and the answer is null, so
    // callers must check before using it.
    EXPECT_EQ(VS::atOffset({-36, -24}), nullptr);
    // A value past the 36 rows gives a stand-by row instead of reading beyond the table.
    EXPECT_STREQ(VS::get(static_cast<VillageBuilding>(200)).name, "Artisan Cottage");
}

TEST(VillageStructures, ProsperityOpensBuildingsInSteps)
{
    // Each 50 points of progress brings the next stage here, up to 3 at 150. Naming std::pair in
    // the first element lets the bare braces after it take the same type.
    for (const auto& [progress, stage] : {std::pair{0, 0}, {50, 1}, {100, 2}, {150, 3}})
        EXPECT_EQ(VS::constructionStage(VillageBuilding::InnTavern, progress), stage) << progress;
    EXPECT_EQ(VS::constructionStage(static_cast<VillageBuilding>(200), 0), 3);
    EXPECT_EQ(VS::constructionStage(VillageBuilding::TownHall, 0), 3);
    // The answer lies strictly above the prosperity given, so 150 leads to 400. At 1000 there is
    // no higher step and it stays at 1000.
    for (const auto& [p, next] : {std::pair{0, 150}, {150, 400}, {400, 750}, {750, 1000}, {1000, 1000}})
        EXPECT_EQ(VS::nextUnlockProsperity(p), next) << p;
    // By 750 no project is left, even though the next step is still reported as 1000, so the
    // optional must be tested before use.
    EXPECT_FALSE(VS::nextProject(750).has_value());
    EXPECT_EQ(VS::nextProject(0)->building, VillageBuilding::InnTavern);
    EXPECT_FALSE(VS::unlocked(VillageBuilding::Sewers, 399));
    EXPECT_TRUE(VS::unlocked(VillageBuilding::Sewers, 400));
}

TEST(VillageStructures, ResidentsGoNearTheirBuildingOfTheHour)
{
    const uint32_t farmer = VL::identityWithProfession(VillagerProfession::Farmer);
    // The plan's offset has two axes, and its y is the world's z. The limit is just over the
    // square root of 8, which allows two blocks off on both axes at once.
    const auto near = [](const glm::vec3& spot, VillageBuilding b) {
        const glm::ivec2 c = VS::get(b).offset;
        return glm::length(glm::vec2(spot.x - c.x, spot.z - c.y)) <= 2.83f;
    };
    // The three times are the routine's Work, Breakfast and Sleep: farmstead, kitchen, then home.
    // The home is found from the identity, not the profession.
    EXPECT_TRUE(near(VS::destinationOffset(VillagerProfession::Farmer, farmer, 0.45f), VillageBuilding::Farmstead));
    EXPECT_TRUE(
        near(VS::destinationOffset(VillagerProfession::Farmer, farmer, 0.25f), VillageBuilding::CommunityKitchen));
    EXPECT_TRUE(near(VS::destinationOffset(VillagerProfession::Farmer, farmer, 0.9f), VS::residence(farmer)));
    // Asking twice must give the same spot exactly, so the scatter around a building cannot come
    // from a running random sequence.
    EXPECT_EQ(VS::destinationOffset(VillagerProfession::Guard, 5, 0.5f),
              VS::destinationOffset(VillagerProfession::Guard, 5, 0.5f));
    EXPECT_EQ(VS::destinationOffset(VillagerProfession::Guard, 5, 0.5f).y, 0.0f);
}

} // namespace
} // namespace tevak2
