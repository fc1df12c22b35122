// The box models of the later creature families: their part counts, the worked
// values of their tables and loops, and the structure the renderer relies on
// (roles, head groups, eye marks, swings).

#include "entity/MobData.h"
#include "mobmodel/MobModel.h"
#include "render/MobRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tevak2 {
namespace {

void famNear3(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The predicate is a plain function pointer, so the lambdas passed in must not capture anything;
// one with a capture does not convert and will not compile.
int famCount(const std::vector<Part>& parts, bool (*pred)(const Part&))
{
    int n = 0;
    for (const Part& p : parts)
        n += pred(p) ? 1 : 0;
    return n;
}

// The expected count refers to the cached list, so it includes any face parts appended after
// building.
struct FamCount {
    EntityType type;
    uint8_t variant;
    size_t parts;
};

TEST(MobModelLaterFamilies, PartCountsOfEveryModel)
{
    const FamCount kFamCounts[] = {
        {EntityType::VantoshObject, 0, 16}, {EntityType::VantoshObject, 1, 14}, {EntityType::VantoshObject, 2, 13},
        {EntityType::VantoshObject, 3, 14}, {EntityType::VantoshObject, 4, 13}, {EntityType::VantoshObject, 5, 13},
        {EntityType::Sipling, 0, 20},       {EntityType::Brewling, 0, 20},      {EntityType::Jorv, 0, 23},
        {EntityType::Dilby, 0, 16},         {EntityType::GurgleToilet, 0, 8},   {EntityType::GurgleHalvorn, 0, 9},
        {EntityType::BoilerBot, 0, 7},      {EntityType::ToskoCube, 0, 6},      {EntityType::Gubby, 0, 15},
        {EntityType::ArcticFox, 0, 15},     {EntityType::Walrus, 0, 12},        {EntityType::SleepyStar, 0, 15},
        {EntityType::MiniSleepyStar, 0, 15}, {EntityType::Kith55, 0, 27},       {EntityType::Boymoder, 0, 72},
        {EntityType::Winter, 0, 32},        {EntityType::FirehouseEmployee, 0, 18},
        {EntityType::HostileFirehouseEmployee, 0, 18}, {EntityType::Therian, 0, 20},
        {EntityType::Wolfinia, 0, 21},      {EntityType::Wolfinia, 255, 21},    {EntityType::Mint, 0, 22},
        {EntityType::Foxblade, 0, 23},      {EntityType::Rolo, 0, 17},          {EntityType::WeedGoblin, 0, 8},
        {EntityType::WeedCar, 0, 19},       {EntityType::Zorvek, 0, 62},        {EntityType::HomeroomRaider, 0, 1},
        {EntityType::Orange, 0, 15},        {EntityType::NullMite, 0, 22},      {EntityType::PearlWraith, 0, 8},
        {EntityType::GlassWatcher, 0, 15},  {EntityType::LapisLibrarian, 0, 15}, {EntityType::SecondSentinel, 0, 15},
        {EntityType::MayorGilt, 0, 150},    {EntityType::Ledger, 0, 22},        {EntityType::Brass, 0, 144},
        {EntityType::Wick, 0, 24},          {EntityType::Pip, 0, 131},          {EntityType::Thread, 0, 165},
        {EntityType::Scatling, 0, 10},      {EntityType::CornbackScatling, 0, 15}, {EntityType::DungBubble, 0, 13},
        {EntityType::SterlingScatlord, 0, 15}, {EntityType::CornGuard, 0, 22}, {EntityType::ScatlingTrader, 0, 17},
        {EntityType::Scavenger, 0, 17},     {EntityType::Dungworm, 0, 16},      {EntityType::SepticTank, 0, 9},
        {EntityType::ScatlingRaft, 0, 9},   {EntityType::StoolCrab, 0, 10},     {EntityType::MethaneFirefly, 0, 4},
        {EntityType::PipeEel, 0, 11},       {EntityType::Clogling, 0, 6},       {EntityType::DungwormQueen, 0, 25},
        {EntityType::GreatClog, 0, 16},
    };
    for (const FamCount& c : kFamCounts)
        EXPECT_EQ(partsFor(c.type, c.variant).size(), c.parts)
            << static_cast<int>(c.type) << " variant " << static_cast<int>(c.variant);
    // The builder's own lists, before the cache appends faces.
    EXPECT_EQ(buildPartsFor(EntityType::Sipling, 0).size(), 15u);
    EXPECT_EQ(buildPartsFor(EntityType::Walrus, 0).size(), 8u);
    // Six variants exist and the number wraps: 6 shares the list of 0, and 11 that of 5.
    EXPECT_EQ(&partsFor(EntityType::VantoshObject, 0), &partsFor(EntityType::VantoshObject, 6));
    EXPECT_EQ(&partsFor(EntityType::VantoshObject, 5), &partsFor(EntityType::VantoshObject, 11));
    // Ordinary Wolfinia variants share one list. The value 255 selects different colours, which is
    // why the table counts it separately.
    EXPECT_EQ(&partsFor(EntityType::Wolfinia, 7), &partsFor(EntityType::Wolfinia, 0));
}

// One expected box, found by its position in the cached list. Adding or reordering parts in a
// builder shifts these indices even when the shape stays the same.
struct FamBox {
    EntityType type;
    uint8_t variant;
    size_t index;
    glm::vec3 center;
    glm::vec3 size;
};

// Worked values: formulas, loops and patched rows, where a slip in the builder shows.
TEST(MobModelLaterFamilies, WorkedValuesOfFormulasAndLoops)
{
    // Several rows can be recomputed by hand. GreatClog 4 lies at 45 degrees on a circle of radius
    // 4.1, so x = z = 4.1 * 0.70711 = 2.8991. DungBubble 2 is at 60 degrees and radius 0.38,
    // giving x = 0.19 and z = 0.32909. The small Boymoder boxes lie on a grid with a step of
    // 0.028: from part 18 to 43 is ten steps in x and four in y. Each is 0.0294 wide, so
    // neighbours overlap a little.
    const FamBox kFamBoxes[] = {
        {EntityType::VantoshObject, 0, 11, {-0.1f, 1.252f, 0.21f}, {0.11f, 0.1265f, 0.0154f}},
        {EntityType::VantoshObject, 0, 15, {0.0f, 0.986f, 0.215f}, {0.16f, 0.0256f, 0.016f}},
        {EntityType::VantoshObject, 2, 8, {-0.1f, 1.0792f, 0.26f}, {0.11f, 0.1265f, 0.0154f}},
        {EntityType::VantoshObject, 2, 12, {0.0f, 0.9056f, 0.265f}, {0.16f, 0.0256f, 0.016f}},
        {EntityType::Brewling, 0, 12, {0.0f, 1.25f, 0.29f}, {0.18f, 0.18f, 0.18f}},
        {EntityType::MiniSleepyStar, 0, 0, {0.0f, 0.64f, 0.0f}, {1.2f, 1.2f, 1.12f}},
        {EntityType::MiniSleepyStar, 0, 14, {0.2f, 0.62f, 0.72f}, {0.248f, 0.248f, 0.248f}},
        {EntityType::Boymoder, 0, 18, {-0.165f, 1.12f, 0.185f}, {0.0294f, 0.0294f, 0.012f}},
        {EntityType::Boymoder, 0, 43, {0.115f, 1.008f, 0.185f}, {0.0294f, 0.0294f, 0.012f}},
        {EntityType::Boymoder, 0, 44, {0.031f, 1.12f, 0.185f}, {0.0294f, 0.0294f, 0.012f}},
        {EntityType::Boymoder, 0, 51, {0.059f, 0.952f, 0.185f}, {0.0294f, 0.0294f, 0.012f}},
        {EntityType::FirehouseEmployee, 0, 15, {0.0f, 2.02f, 0.0f}, {0.54f, 0.14f, 0.49f}},
        {EntityType::HostileFirehouseEmployee, 0, 17, {-0.15f, 1.41125f, 0.174f}, {0.1f, 0.13f, 0.025f}},
        {EntityType::Foxblade, 0, 16, {-0.21f, 2.036f, 0.0f}, {0.2f, 0.38f, 0.16f}},
        {EntityType::Foxblade, 0, 22, {0.44f, 0.8f, 0.18f}, {0.1f, 1.05f, 0.08f}},
        {EntityType::Therian, 0, 18, {0.2f, 1.59f, 0.0f}, {0.18f, 0.27f, 0.16f}},
        {EntityType::Rolo, 0, 1, {0.0f, 1.082f, 0.84f}, {0.574f, 0.462f, 0.4f}},
        {EntityType::WeedGoblin, 0, 5, {-0.143f, 0.4875f, 0.3315f}, {0.117f, 0.13455f, 0.01638f}},
        {EntityType::WeedCar, 0, 7, {0.0f, 1.53f, 1.25f}, {1.45f, 0.09f, 0.1f}},
        {EntityType::WeedCar, 0, 16, {-0.9f, 0.18f, 1.35f}, {0.46f, 0.46f, 0.46f}},
        {EntityType::Zorvek, 0, 23, {1.26815f, 9.91105f, -0.571449f}, {0.42f, 1.42211f, 0.42f}},
        {EntityType::Zorvek, 0, 41, {-3.78f, 2.3f, 1.35f}, {0.16f, 0.9f, 0.16f}},
        {EntityType::Zorvek, 0, 46, {3.78f, 2.3f, 1.35f}, {0.16f, 0.9f, 0.16f}},
        {EntityType::Zorvek, 0, 49, {0.0519072f, 0.56f, 1.99944f}, {0.4f, 2.4f, 0.4f}},
        {EntityType::PearlWraith, 0, 7, {0.0f, 0.696f, 0.74095f}, {0.3625f, 0.058f, 0.016f}},
        {EntityType::LapisLibrarian, 0, 1, {0.0f, 1.73f, 0.0f}, {0.5f, 0.5f, 0.5f}},
        {EntityType::MayorGilt, 0, 147, {0.0f, 0.87f, 0.535f}, {0.25f, 0.04f, 0.016f}},
        {EntityType::Ledger, 0, 8, {0.0f, 1.0f, 0.0f}, {0.91f, 1.32f, 0.55f}},
        {EntityType::Thread, 0, 164, {0.19f, 1.0f, 0.56f}, {0.29f, 0.025f, 0.025f}},
        {EntityType::Brass, 0, 121, {0.0f, 0.69f, 0.55f}, {0.2475f, 0.13f, 0.2475f}},
        {EntityType::CornbackScatling, 0, 0, {0.0f, 0.2596f, 0.0f}, {1.0856f, 0.4956f, 1.062f}},
        {EntityType::CornbackScatling, 0, 14, {0.32f, 0.89f, 0.2f}, {0.12f, 0.22f, 0.12f}},
        {EntityType::DungBubble, 0, 2, {0.1899992f, 0.48f, 0.3290901f}, {0.34f, 0.34f, 0.34f}},
        {EntityType::DungBubble, 0, 8, {-0.1564f, 0.55f, 0.4168f}, {0.0644f, 0.0736f, 0.0368f}},
        {EntityType::SterlingScatlord, 0, 14, {0.52f, 3.12f, 0.0f}, {0.24f, 0.62f, 0.24f}},
        {EntityType::CornGuard, 0, 10, {0.14f, 1.4f, 0.295f}, {0.1f, 0.1f, 0.06f}},
        {EntityType::Dungworm, 0, 0, {0.0f, 0.34f, -0.88f}, {0.88f, 0.58f, 0.46f}},
        {EntityType::Dungworm, 0, 13, {0.0f, 0.34f + 0.09f * std::sin(5.4f), 1.04f}, {0.7f, 0.11f, 0.48f}},
        {EntityType::SepticTank, 0, 3, {-8.0e-6f, 1.85f, 2.2f}, {0.72f, 2.6f, 0.72f}},
        {EntityType::PipeEel, 0, 7, {0.0f, 0.1695f, 1.0f}, {0.336f, 0.34f, 0.34f}},
        {EntityType::DungwormQueen, 0, 24, {1.0f, 2.12f, 2.55f}, {0.24f, 1.25f, 0.24f}},
        {EntityType::GreatClog, 0, 4, {2.8991f, 1.1f, 2.8991f}, {0.62f, 4.6f, 0.62f}},
        {EntityType::GreatClog, 0, 15, {1.45f, 5.35f, 3.7f}, {0.3f, 0.78f, 0.18f}},
    };
    for (const FamBox& b : kFamBoxes) {
        // The comparisons happen inside famNear3, where a failure would report only the helper's
        // own position. The trace adds type, variant and part index to the message.
        SCOPED_TRACE(testing::Message() << static_cast<int>(b.type) << "/" << static_cast<int>(b.variant) << " part "
                                        << b.index);
        const std::vector<Part>& parts = partsFor(b.type, b.variant);
        // Fatal, so that a list that has become shorter is reported instead of being read past its
        // end.
        ASSERT_LT(b.index, parts.size());
        famNear3(parts[b.index].center, b.center);
        famNear3(parts[b.index].size, b.size);
    }
    // The pipes are placed in steps of 1.5708 and not of an exact half pi. Two steps leave z = 2.2
    // * sin(3.1416), about -1.6e-5. The tolerance is narrow enough that an exact 0 would fail, so
    // replacing the constant by a more precise one shows up here.
    EXPECT_NEAR(partsFor(EntityType::SepticTank, 0)[4].center.z, -1.6e-5f, 4e-6f);
    // The expected centre height is 6.075 - 0.425 = 5.65.
    EXPECT_NEAR(partsFor(EntityType::SleepyStar, 0)[5].center.y + 0.425f, 6.075f, 1e-5f);
}

TEST(MobModelLaterFamilies, SharedTablesAndTheirVariations)
{
    const std::vector<Part>& toilet = partsFor(EntityType::GurgleToilet, 0);
    const std::vector<Part>& halvorn = partsFor(EntityType::GurgleHalvorn, 0);
    // Only these five parts are common to both models. The indices left out may differ, and part 8
    // exists in the second model alone, which has nine parts against eight.
    for (size_t i : {0u, 1u, 2u, 6u, 7u}) {
        famNear3(halvorn[i].center, toilet[i].center);
        famNear3(halvorn[i].color, toilet[i].color);
    }
    famNear3(halvorn[4].color, {0.84f, 0.66f, 0.52f});
    famNear3(halvorn[8].accent, {0.72f, 0.04f, 0.05f});

    const std::vector<Part>& star = partsFor(EntityType::SleepyStar, 0);
    const std::vector<Part>& mini = partsFor(EntityType::MiniSleepyStar, 0);
    for (size_t i = 0; i < star.size(); ++i) {
        // The small star is the large one at 0.4 of its size, with positions scaled about the
        // ground origin: a centre at height 1.6 comes down to 0.64. Colours are carried over
        // unchanged.
        famNear3(mini[i].center, star[i].center * 0.4f);
        famNear3(mini[i].color, star[i].color);
    }

    const std::vector<Part>& small = partsFor(EntityType::Scatling, 0);
    const std::vector<Part>& corn = partsFor(EntityType::CornbackScatling, 0);
    // The loop ends at the smaller model's ten parts; the other five of the corn variant are its
    // own additions. Its shared parts are 1.18 times as far from the origin, for example 0.22 *
    // 1.18 = 0.2596 for the body's height.
    for (size_t i = 0; i < small.size(); ++i) {
        famNear3(corn[i].center, small[i].center * 1.18f);
        famNear3(corn[i].accent, small[i].accent);
    }

    const std::vector<Part>& calm = partsFor(EntityType::FirehouseEmployee, 0);
    const std::vector<Part>& angry = partsFor(EntityType::HostileFirehouseEmployee, 0);
    famNear3(calm[6].color, {0.376464f, 0.302808f, 0.16368f});
    // Part 15 must take the colour of part 0 in the hostile model, so recolouring one without the
    // other fails.
    famNear3(angry[15].color, angry[0].color);
    // Taking away the height of part 15 on both sides compares only where part 16 sits relative to
    // it. The pair may be placed higher or lower in one model, as long as it moves together.
    famNear3(angry[16].center - glm::vec3(0.0f, angry[15].center.y, 0.0f),
             calm[16].center - glm::vec3(0.0f, calm[15].center.y, 0.0f));
    const std::vector<Part>& snow = partsFor(EntityType::Wolfinia, 255);
    const std::vector<Part>& wolf = partsFor(EntityType::Wolfinia, 0);
    famNear3(snow[0].color, {0.92f, 0.97f, 1.0f});
    famNear3(snow[15].color, {0.82f, 0.91f, 1.0f});
    famNear3(wolf[15].color, {0.12f, 0.13f, 0.18f});
    // The two variants differ in colour only; each box has to stay in the same place.
    for (size_t i = 0; i < wolf.size(); ++i)
        famNear3(snow[i].center, wolf[i].center);
    // Parts 16 and 18 are a mirrored pair, so the roll changes its sign from one to the other.
    EXPECT_FLOAT_EQ(partsFor(EntityType::Foxblade, 0)[16].roll, 0.15f);
    EXPECT_FLOAT_EQ(partsFor(EntityType::Foxblade, 0)[18].roll, -0.15f);
    famNear3(partsFor(EntityType::Mint, 0)[21].color, {0.36f, 0.684f, 0.828f});

    // The six town actors share their limbs; only the cups share their rings.
    const std::vector<Part>& mayor = partsFor(EntityType::MayorGilt, 0);
    const std::vector<Part>& pip = partsFor(EntityType::Pip, 0);
    // The first eight parts of all six actors have the same centres. Changing the limb layout for
    // one of them alone breaks this loop.
    for (EntityType t : {EntityType::Ledger, EntityType::Brass, EntityType::Wick, EntityType::Pip, EntityType::Thread})
        for (size_t i = 0; i < 8; ++i)
            famNear3(partsFor(t, 0)[i].center, mayor[i].center);
    // Parts 8 to 119 are compared by size only, 112 boxes in all. Their colours are free to
    // differ, as the check of part 8 shows.
    for (size_t i = 8; i < 120; ++i)
        famNear3(pip[i].size, mayor[i].size);
    famNear3(pip[8].color, {0.18f, 0.56f, 0.58f});
}

TEST(MobModelLaterFamilies, RolesHeadGroupsAndMarks)
{
    // None of the three lambdas captures anything, which famCount requires.
    auto hasRole = [](const Part& p) { return p.role != PartRole::None; };
    auto inHead = [](const Part& p) { return p.head != 0; };
    auto isEye = [](const Part& p) { return p.eye != 0; };
    for (EntityType t : {EntityType::Sipling, EntityType::GurgleToilet, EntityType::BoilerBot, EntityType::Zorvek,
                         EntityType::Orange, EntityType::CornGuard, EntityType::MayorGilt, EntityType::Kith55,
                         EntityType::GreatClog}) {
        // A model without any role must also be one on which the renderer shows no equipment. The
        // two answers are checked together so that they cannot drift apart.
        EXPECT_EQ(famCount(partsFor(t, 0), hasRole), 0) << static_cast<int>(t);
        EXPECT_FALSE(MobRenderer::showsEquipment(t)) << static_cast<int>(t);
    }
    for (EntityType t : {EntityType::Boymoder, EntityType::Winter, EntityType::ScatlingTrader})
        EXPECT_TRUE(MobRenderer::showsEquipment(t)) << static_cast<int>(t);
    // Heads that carry a role but do not turn.
    EXPECT_EQ(famCount(partsFor(EntityType::Boymoder, 0), inHead), 0);
    EXPECT_EQ(famCount(partsFor(EntityType::Winter, 0), inHead), 0);
    EXPECT_EQ(famCount(partsFor(EntityType::Walrus, 0), inHead), 0);
    // The renderer's own summary is read here and not the part list, so it must agree with models
    // that mark no eyes at all.
    EXPECT_EQ(MobRenderer::modelMetrics(EntityType::Zorvek).eyes, 0);
    EXPECT_EQ(MobRenderer::modelMetrics(EntityType::Orange).eyes, 0);
    EXPECT_EQ(MobRenderer::modelMetrics(EntityType::Kith55).eyes, 2);
    EXPECT_EQ(MobRenderer::modelMetrics(EntityType::VantoshObject).feet, 2);

    // The rolo's head group takes in the face, chest and ears but not the legs or the tail.
    const std::vector<Part>& rolo = partsFor(EntityType::Rolo, 0);
    // The group has a gap: part 1 and parts 6 to 15 turn with the head, while 0, 2 to 5 and 16
    // stay with the body. Inserting a part into the builder shifts both limits.
    for (size_t i = 0; i < rolo.size(); ++i)
        EXPECT_EQ(rolo[i].head != 0, i == 1 || (i >= 6 && i <= 15)) << i;
    // Hair cap, ears and back hair join the head; the tail and blade do not.
    const std::vector<Part>& fox = partsFor(EntityType::Foxblade, 0);
    for (size_t i = 15; i <= 20; ++i)
        EXPECT_EQ(fox[i].head, 1) << i;
    EXPECT_EQ(fox[21].head, 0);
    EXPECT_EQ(fox[22].head, 0);
    EXPECT_EQ(partsFor(EntityType::FirehouseEmployee, 0)[17].head, 0);

    const std::vector<Part>& tosko = partsFor(EntityType::ToskoCube, 0);
    EXPECT_EQ(tosko[0].textured, 1);
    // Three of the six boxes are marked as applying only without the texture, while part 0 carries
    // the texture itself.
    EXPECT_EQ(famCount(tosko, [](const Part& p) { return p.untexturedOnly != 0; }), 3);
    EXPECT_EQ(partsFor(EntityType::HomeroomRaider, 0)[0].textured, 1);

    const std::vector<Part>& boy = partsFor(EntityType::Boymoder, 0);
    // The two limbs hinge at the same height, mirrored at x = -0.11 and 0.11, with matching boxes
    // eight indices apart.
    famNear3(boy[2].pivot, {-0.11f, 0.68f, 0.0f});
    famNear3(boy[10].pivot, {0.11f, 0.68f, 0.0f});
    EXPECT_EQ(boy[4].swing, 0);
    EXPECT_FLOAT_EQ(boy[5].yaw, 0.585f);
    EXPECT_EQ(famCount(boy, isEye), 2);
    EXPECT_EQ(partsFor(EntityType::Winter, 0)[19].round, 1);

    const int crabSwings[6] = {1, -1, 1, -1, 1, -1};
    // Six neighbouring parts from index 2 alternate in sign, so each leg moves against the next
    // one in the list.
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(partsFor(EntityType::StoolCrab, 0)[2 + k].swing, crabSwings[k]) << k;
    const int zorvekLegSwings[2] = {-1, 1};
    // Each of the six legs is two boxes, at 47 + 2k and 48 + 2k, and the second swings against the
    // first. For k = 1 part 49 has 1 and part 50 has -1; for k = 2 the signs are those of k = 0
    // again.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(partsFor(EntityType::Zorvek, 0)[47 + 2 * k].swing, zorvekLegSwings[k % 2]) << k;
        EXPECT_EQ(partsFor(EntityType::Zorvek, 0)[48 + 2 * k].swing, -zorvekLegSwings[k % 2]) << k;
    }
}

} // namespace
} // namespace tevak2
