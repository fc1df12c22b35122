// The box models of the later creature families, checked as a whole (every
// kind of the mob table has a sane model) and against their worked values.

#include "entity/MobData.h"
#include "mobmodel/MobModel.h"
#include "render/MobRenderer.h"
#include "world/machines/VoroRadeveve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tevak2 {
namespace {

// Kinds drawn by other means than a box model.
constexpr int kKindsWithoutBoxModel[] = {29, 30, 31, 32, 33, 34, 112, 115, 129, 156};

template <size_t N>
bool bestiaryListed(const int (&list)[N], int t)
{
    // The array is taken by reference so that its length N is deduced; a kind added to the list
    // needs no change here.
    return std::find(std::begin(list), std::end(list), t) != std::end(list);
}

// The variants that give a kind different models.
std::vector<uint8_t> bestiaryVariants(int t)
{
    // The labels are the numeric values of EntityType, so inserting a kind in the middle of the
    // enum shifts which kinds they select. Kinds without a case are examined with variant 0 only.
    // Several lists include values beyond the small ones, up to 255, so that the handling of large
    // variants is run as well.
    switch (t) {
    case 4: return {0, 5, 17};
    case 126:
    case 127:
    case 128: return {0, 3, 9};
    case 130: return {0, 1, 255};
    case 144: return {0, 3};
    case 147: return {0, 3, 4};
    case 148: return {0, 5};
    case 150:
    case 151: return {0, 1};
    case 152: return {0, 127, 128, 255};
    default: return {0};
    }
}

// The limits start inverted, low at 1e9 and high at -1e9, so the first box replaces both. An empty
// part list leaves them inverted with finite still true, which is why the caller rejects empty
// lists before asking for bounds.
struct BestiaryBounds {
    glm::vec3 lo{1e9f};
    glm::vec3 hi{-1e9f};
    bool finite = true;
};

BestiaryBounds bestiaryBounds(const std::vector<Part>& parts)
{
    BestiaryBounds b;
    for (const Part& p : parts) {
        // The flag only ever goes from true to false, so one bad component in one part marks the
        // whole model. It covers more than its name says: a zero or negative size clears it too,
        // because such a box has no volume.
        for (int a = 0; a < 3; ++a)
            b.finite = b.finite && std::isfinite(p.center[a]) && std::isfinite(p.size[a]) && p.size[a] > 0.0f &&
                       std::isfinite(p.headPivot[a]);
        // Boxes are measured unrotated, as centre plus and minus half the size. Roll, pitch and
        // yaw are ignored, so a tilted part may really reach a little further than the bounds say.
        // A box centred at y 0.5 with height 1 spans 0 to 1.
        b.lo = glm::min(b.lo, p.center - p.size / 2.0f);
        b.hi = glm::max(b.hi, p.center + p.size / 2.0f);
    }
    return b;
}

TEST(MobModelBestiary, EveryKindOfTheMobTableHasASaneModel)
{
    // The walk goes over the enum's numbers up to COUNT, so a newly added kind is examined without
    // touching this test. It must then either have a model or be entered in kKindsWithoutBoxModel.
    for (int t = 0; t < static_cast<int>(EntityType::COUNT); ++t) {
        const EntityType type = static_cast<EntityType>(t);
        if (bestiaryListed(kKindsWithoutBoxModel, t)) {
            // The exemption works in both directions: a listed kind that is later given boxes
            // fails here until it is taken off the list.
            EXPECT_TRUE(partsFor(type, 0).empty()) << t;
            continue;
        }
        for (uint8_t v : bestiaryVariants(t)) {
            const std::vector<Part>& parts = partsFor(type, v);
            // A fatal check, because bounds of an empty list would give an extent of about -2e9 on
            // each axis and only confusing messages after it. It ends the whole test, so kinds
            // after the failing one are not examined in that run.
            ASSERT_FALSE(parts.empty()) << "type " << t << " variant " << int(v);
            const BestiaryBounds b = bestiaryBounds(parts);
            EXPECT_TRUE(b.finite) << t;
            const glm::vec3 extent = b.hi - b.lo;
            // Even the thinnest axis of the whole model must exceed 0.05, which catches a model
            // collapsed into a plane; single parts may be thinner than that.
            EXPECT_GT(std::min({extent.x, extent.y, extent.z}), 0.05f) << t;
            // The bosses are the largest: the eleven-block zorvek on its rocks, and
            // the great clog whose legs sink 1.2 below its ground.
            EXPECT_LT(std::max({extent.x, extent.y, extent.z}), 13.0f) << t;
            EXPECT_GT(b.lo.y, -1.25f) << t << ": reaches deep below its ground";
            // The lowest point may rise to half the model's own height, which leaves room for
            // flying and hovering kinds. A model 2 tall may start at just under 1.01 above the
            // ground, while one 0.4 tall must start below 0.21.
            EXPECT_LT(b.lo.y, 0.5f * extent.y + 0.01f) << t << ": floats above its ground";
            // Standing over its origin: no model hangs off to one side.
            EXPECT_LT(std::fabs(b.lo.x + b.hi.x), 0.5f * extent.x + 0.05f) << t;
            // Low plus high is twice the centre, so this allows the middle to lie about half a
            // length off the origin, and the x check above it about a quarter. Along x, a box from
            // -0.5 to 1.5 has extent 2 and sum 1, just inside the limit of 1.05. Along z the limit
            // for the same extent would be 2.05, which admits long tails and snouts.
            EXPECT_LT(std::fabs(b.lo.z + b.hi.z), extent.z + 0.05f) << t;
        }
    }
}

// One expected row: the size of the cached list for that variant, and how many of its parts carry
// the eye mark, the foot mark and the Arm role. Parts without any mark count only towards the
// total.
struct BestiaryCount {
    EntityType type;
    uint8_t variant;
    size_t parts;
    int eyes;
    int feet;
    int arms;
};

TEST(MobModelBestiary, PartCountsEyesFeetAndArms)
{
    const BestiaryCount cases[] = {
        {EntityType::Rabbit, 0, 15, 2, 4, 0},        {EntityType::Buffalo, 0, 26, 2, 0, 0},
        {EntityType::Bird, 0, 11, 2, 0, 0},          {EntityType::Donkey, 0, 22, 2, 0, 0},
        {EntityType::Zint, 0, 26, 2, 2, 2},          {EntityType::ShrillOtter, 0, 14, 2, 4, 0},
        {EntityType::DealDough, 0, 8, 0, 0, 0},      {EntityType::SnapVine, 0, 10, 0, 0, 0},
        {EntityType::Skywhale, 0, 10, 2, 0, 0},      {EntityType::Gustcloud, 0, 11, 2, 0, 0},
        {EntityType::Runbird, 0, 11, 2, 0, 0},       {EntityType::SlabGolem, 0, 8, 2, 0, 0},
        {EntityType::SkyMatron, 0, 19, 2, 2, 2},     {EntityType::SolarWarden, 0, 15, 0, 0, 0},
        {EntityType::HologramCat, 7, 15, 2, 4, 0},   {EntityType::DungeonBrute, 0, 17, 2, 2, 2},
        {EntityType::DungeonCaster, 0, 16, 2, 2, 2}, {EntityType::DungeonSkitter, 1, 12, 2, 4, 0},
        {EntityType::Oriel, 9, 25, 2, 2, 2},         {EntityType::Numeral, 0, 28, 2, 2, 0},
        {EntityType::Feep, 0, 30, 2, 4, 0},          {EntityType::Fig, 0, 24, 2, 4, 0},
        {EntityType::Fow, 0, 28, 2, 4, 0},           {EntityType::Fowl, 0, 18, 2, 2, 0},
        {EntityType::TumbleBean, 0, 8, 2, 2, 0},     {EntityType::EmberMoth, 0, 7, 2, 0, 0},
        {EntityType::Vezava, 2, 19, 2, 2, 0},        {EntityType::CoffinRabbit, 0, 28, 2, 4, 0},
        {EntityType::Vantosh, 0, 62, 2, 2, 0},       {EntityType::VantoshFurry, 0, 21, 2, 2, 2},
        {EntityType::VantoshFurry, 3, 23, 2, 2, 2},  {EntityType::Tevak8dos, 0, 17, 2, 0, 0},
        {EntityType::CrucibleCube, 0, 14, 0, 0, 0},  {EntityType::CrucibleTurret, 0, 8, 1, 0, 0},
        {EntityType::CrucibleTurret, 1, 5, 1, 0, 0}, {EntityType::CruciblePlatform, 0, 3, 0, 0, 0},
        {EntityType::CruciblePlatform, 128, 2, 0, 0, 0},
        // The Jade round, upright and single designs.
        {EntityType::Kith48, 0, 20, 2, 2, 0},        {EntityType::Kith49, 0, 20, 2, 2, 0},
        {EntityType::Kith56, 0, 17, 2, 2, 0},        {EntityType::Kith57, 0, 16, 2, 2, 0},
        {EntityType::Kith66, 0, 17, 2, 2, 0},        {EntityType::Kith51, 0, 19, 2, 2, 0},
        {EntityType::Kith52, 0, 21, 2, 2, 0},        {EntityType::Kith53, 0, 21, 2, 2, 0},
        {EntityType::Kith54, 0, 17, 2, 2, 0},        {EntityType::Kith58, 0, 23, 2, 2, 0},
        {EntityType::Kith59, 0, 22, 2, 2, 0},        {EntityType::Kith60, 0, 17, 2, 2, 0},
        {EntityType::Kith61, 0, 14, 2, 2, 0},        {EntityType::Kith65, 0, 18, 2, 2, 0},
        {EntityType::Kith70, 0, 19, 2, 2, 0},        {EntityType::Kith71, 0, 17, 2, 2, 0},
        {EntityType::Kith62, 0, 11, 2, 0, 0},        {EntityType::Kith64, 0, 12, 2, 0, 0},
        {EntityType::Kith72, 0, 9, 2, 2, 0},         {EntityType::Kith73, 0, 15, 2, 2, 0},
    };
    for (const BestiaryCount& c : cases) {
        const std::vector<Part>& parts = partsFor(c.type, c.variant);
        const int t = static_cast<int>(c.type);
        EXPECT_EQ(parts.size(), c.parts) << t;
        int eyes = 0, feet = 0, arms = 0;
        for (const Part& p : parts) {
            // The marks are added up as numbers, so the totals hold only while a marked part
            // stores exactly 1.
            eyes += p.eye;
            feet += p.foot;
            arms += p.role == PartRole::Arm ? 1 : 0;
        }
        EXPECT_EQ(eyes, c.eyes) << t;
        EXPECT_EQ(feet, c.feet) << t;
        EXPECT_EQ(arms, c.arms) << t;
        // Ties the renderer to the models: equipment is shown exactly for the kinds in this table
        // that have arm parts. Giving a kind arms, or taking them away, therefore changes what the
        // renderer must answer as well.
        EXPECT_EQ(MobRenderer::showsEquipment(c.type), c.arms > 0) << t;
    }
}

void expectBestiaryBox(const Part& p, glm::vec3 center, glm::vec3 size, float tol = 1e-4f)
{
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(p.center[a], center[a], tol) << "centre axis " << a;
        EXPECT_NEAR(p.size[a], size[a], tol) << "size axis " << a;
    }
}

void expectBestiaryColor(const glm::vec3& c, glm::vec3 want)
{
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(c[a], want[a], 1e-4f) << "channel " << a;
}

TEST(MobModelBestiary, WildAnimalsLegOrderEyesAndHeads)
{
    const std::vector<Part>& buffalo = partsFor(EntityType::Buffalo, 0);
    // Each row is x, z and swing. Legs on one diagonal share a sign, (-0.68, -0.92) with (0.68,
    // 0.72), and the other diagonal has the opposite one, which gives a trotting gait.
    const float legs[4][3] = {{-0.68f, -0.92f, 1}, {-0.68f, 0.72f, -1}, {0.68f, -0.92f, -1}, {0.68f, 0.72f, 1}};
    for (int i = 0; i < 4; ++i) {
        // Legs and hooves alternate from index 16, so i = 2 reads leg 20 and hoof 21. The hoof has
        // to repeat its leg's swing, or the two would come apart in motion.
        const Part& leg = buffalo[16 + 2 * i];
        const Part& hoof = buffalo[17 + 2 * i];
        EXPECT_FLOAT_EQ(leg.center.x, legs[i][0]);
        EXPECT_FLOAT_EQ(leg.center.z, legs[i][1]);
        EXPECT_EQ(leg.swing, static_cast<int>(legs[i][2]));
        EXPECT_EQ(hoof.swing, leg.swing);
        EXPECT_NEAR(hoof.center.z, leg.center.z + 0.1f, 1e-5f);
    }
    EXPECT_TRUE(buffalo[6].eye && buffalo[7].eye);
    EXPECT_EQ(std::count_if(buffalo.begin(), buffalo.end(), [](const Part& p) { return p.head != 0; }), 0);
    // The builder leaves the bird's eyes unmarked; the marks at 7 and 8 exist only in the list
    // that partsFor returns. Code that needs eyes must therefore read the cached list.
    const std::vector<Part> rawBird = buildPartsFor(EntityType::Bird, 0);
    EXPECT_EQ(std::count_if(rawBird.begin(), rawBird.end(), [](const Part& p) { return p.eye != 0; }), 0);
    EXPECT_TRUE(partsFor(EntityType::Bird, 0)[7].eye && partsFor(EntityType::Bird, 0)[8].eye);
    const std::vector<Part>& donkey = partsFor(EntityType::Donkey, 0);
    EXPECT_TRUE(donkey[20].eye && donkey[21].eye);
    const std::vector<Part> rawDonkey = buildPartsFor(EntityType::Donkey, 0);
    // In the builder's list part 2 alone is marked as head. The cached list is then expected to
    // mark more than one, so the grouping happens between the two calls.
    for (size_t i = 0; i < rawDonkey.size(); ++i)
        EXPECT_EQ(rawDonkey[i].head, i == 2 ? 1 : 0) << i;
    EXPECT_GT(std::count_if(donkey.begin(), donkey.end(), [](const Part& p) { return p.head != 0; }), 1)
        << "the head group grows from the head";
    const std::vector<Part>& rabbit = partsFor(EntityType::Rabbit, 0);
    EXPECT_EQ(rabbit[0].pattern, 2);
    EXPECT_EQ(rabbit[14].pattern, 0);
    expectBestiaryColor(rabbit[14].accent, {1, 1, 1});
}

TEST(MobModelBestiary, GuestAndSkyCreatureWorkedValues)
{
    const std::vector<Part>& zint = partsFor(EntityType::Zint, 0);
    EXPECT_NEAR(zint[15].center.y, 2.036f, 1e-5f);
    EXPECT_NEAR(zint[24].center.y, 1.841f, 1e-5f);
    EXPECT_LT(zint[18].center.x, 0.0f);
    // The boxes are ordered side by side and not by type: 18 is the first box on the negative x
    // side and 19 the second of that same side. Grouping all frames before all lenses would break
    // these indices.
    EXPECT_NEAR(zint[19].center.z, 0.299f, 1e-6f) << "frame, lens, strand per side";
    const std::vector<Part>& otter = partsFor(EntityType::ShrillOtter, 0);
    for (size_t i = 0; i < otter.size(); ++i) {
        // Of the fourteen parts, 0 to 5 and the last two use texture 6. The six in between stay
        // untextured and must also keep texture number 0, so no stale number is left on them.
        const bool textured = i < 6 || i >= 12;
        EXPECT_EQ(otter[i].textured, textured ? 1 : 0) << i;
        EXPECT_EQ(otter[i].texture, textured ? 6 : 0) << i;
    }
    const std::vector<Part>& dough = partsFor(EntityType::DealDough, 0);
    // Centre minus half the height is the underside of the box. Both boxes reach below y = 0, to
    // different depths, so they are checked by their lower faces and not by their centres.
    EXPECT_NEAR(dough[6].center.y - dough[6].size.y / 2, -0.23f, 1e-5f);
    EXPECT_NEAR(dough[7].center.y - dough[7].size.y / 2, -0.27f, 1e-5f);
    EXPECT_EQ(dough[0].swing, -1);
    EXPECT_EQ(dough[1].swing, 1);
    const std::vector<Part>& vine = partsFor(EntityType::SnapVine, 0);
    // Part 3 is k = 2 of the eight boxes that start at index 1. At an eighth of a turn each that
    // is a quarter turn, so x = 0.38 * cos(90°) = 0 and z = 0.38.
    EXPECT_NEAR(vine[3].center.x, 0.0f, 1e-4f);
    EXPECT_NEAR(vine[3].center.z, 0.38f, 1e-5f);
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(vine[1 + k].swing, k % 2 == 0 ? -1 : 1);
    // The builder supplies only half of the ten parts. Index 5, checked next, is therefore the
    // first box that the cache appends.
    EXPECT_EQ(buildPartsFor(EntityType::Skywhale, 0).size(), 5u);
    EXPECT_NEAR(partsFor(EntityType::Skywhale, 0)[5].center.x, -1.17f, 1e-6f);
    EXPECT_NEAR(partsFor(EntityType::Gustcloud, 0)[10].center.y, -0.02f, 1e-5f);
    const std::vector<Part>& runbird = partsFor(EntityType::Runbird, 0);
    // Parts 2 and 3 form one leg and have to move as one; part 4 begins the leg on the other side.
    EXPECT_EQ(runbird[2].swing, runbird[3].swing);
    EXPECT_LT(runbird[2].center.x, 0.0f);
    EXPECT_GT(runbird[4].center.x, 0.0f);
    const std::vector<Part>& golem = partsFor(EntityType::SlabGolem, 0);
    // Here the swing follows the side and not the diagonal: both pillars at x = -1.45 have -1 and
    // both at 1.45 have 1. This differs from the buffalo's legs above.
    const float pillars[4][2] = {{-1.45f, -1.45f}, {1.45f, -1.45f}, {-1.45f, 1.45f}, {1.45f, 1.45f}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(golem[1 + k].center.x, pillars[k][0]);
        EXPECT_FLOAT_EQ(golem[1 + k].center.z, pillars[k][1]);
        EXPECT_EQ(golem[1 + k].swing, k % 2 == 0 ? -1 : 1);
    }
    const std::vector<Part>& warden = partsFor(EntityType::SolarWarden, 0);
    // Parts 1, 4 and 10 lie on an upright circle of radius 2 around height 1.7. Part 1 is at angle
    // 0, part 4 at the top with y = 1.7 + 2 = 3.7, and part 10 at the bottom with y = 1.7 - 2 =
    // -0.3. Three steps to the quarter turn make twelve boxes in the ring.
    expectBestiaryBox(warden[1], {2, 1.7f, 0}, {0.34f, 0.82f, 0.22f});
    EXPECT_NEAR(warden[4].center.y, 3.7f, 1e-5f);
    EXPECT_NEAR(warden[10].center.y, -0.3f, 1e-5f);
    EXPECT_NEAR(warden[10].center.x, 0.0f, 1e-4f);
}

TEST(MobModelBestiary, CompanionAndDungeonWorkedValues)
{
    for (uint8_t v : {0, 3}) {
        // The expected colours are computed from skyColor and not written out, so a change to that
        // palette does not disturb this test; only the shading factors are pinned.
        const glm::vec3 E = VoroRadeveve::skyColor(v);
        const std::vector<Part>& brute = partsFor(EntityType::DungeonBrute, v);
        expectBestiaryColor(brute[0].color, 0.55f * E);
        expectBestiaryColor(brute[2].color, 0.35f * E);
        expectBestiaryColor(brute[15].accent, E);
        EXPECT_EQ(brute[16].pattern, 7);
        EXPECT_NEAR(brute[1].center.y, 2.13f, 1e-5f);
        const std::vector<Part>& caster = partsFor(EntityType::DungeonCaster, v);
        // This accent is its base colour moved 18 percent towards white: a channel of 0.5 becomes
        // 0.41 + 0.18 = 0.59, and a channel of 1 stays 1.
        expectBestiaryColor(caster[0].accent, 0.82f * caster[0].color + glm::vec3(0.18f));
        expectBestiaryColor(caster[15].accent, 0.82f * E + glm::vec3(0.18f));
        expectBestiaryColor(partsFor(EntityType::DungeonSkitter, v)[0].color, 0.72f * E);
    }
    // Variants that differ by ten or twenty share one stored list here, 20 with 0 and 13 with 3.
    // The address comparison would fail if equal models were stored twice.
    EXPECT_EQ(&partsFor(EntityType::DungeonBrute, 20), &partsFor(EntityType::DungeonBrute, 0));
    EXPECT_EQ(&partsFor(EntityType::DungeonSkitter, 13), &partsFor(EntityType::DungeonSkitter, 3));
    const std::vector<Part>& oriel0 = partsFor(EntityType::Oriel, 0);
    const std::vector<Part>& oriel4 = partsFor(EntityType::Oriel, 4);
    // Variants 0 and 4 have the same body colour but are still separate lists: part 22 sits at
    // angle 0 in the first and at 1.24 radians in the second. The colour alone therefore cannot
    // serve to pick a list.
    expectBestiaryColor(oriel0[0].color, oriel4[0].color);
    expectBestiaryBox(oriel0[22], {0.62f, 2.34f, 0}, glm::vec3(0.16f));
    EXPECT_NEAR(std::atan2(oriel4[22].center.z, oriel4[22].center.x), 1.24f, 1e-4f);
    // The channels are 0.72 times (1, 0.72, 0.1), so green is 0.72 * 0.72 = 0.5184.
    expectBestiaryColor(partsFor(EntityType::Oriel, 3)[0].color, {0.72f, 0.5184f, 0.072f});
    const std::vector<Part>& four = partsFor(EntityType::Numeral, 0);
    // Parts 15 to 18 are drawn round, and the nine after them, up to the last of the 28, are plain
    // boxes.
    for (int i = 15; i <= 18; ++i)
        EXPECT_EQ(four[i].round, 1) << i;
    for (int i = 19; i < 28; ++i)
        EXPECT_EQ(four[i].round, 0) << i;
    expectBestiaryBox(four[23], {0, 1.42f, 0.275f}, {0.08f, 0.04f, 0.025f});
    EXPECT_NEAR(four[19].center.y, 1.5045f, 1e-5f);
    // The critters are scaled as a whole to their collision height.
    const float s = mobDef(EntityType::Feep).size.y / 1.23f;
    // Centre and size take the same factor, so proportions are kept. The boxes are laid out for a
    // height of 1.23: a collision height of 1.23 gives a factor of 1, and 0.615 would halve every
    // number. Reading the height from mobDef keeps the test valid when the table changes.
    expectBestiaryBox(partsFor(EntityType::Feep, 0)[0], glm::vec3(-0.32f, 0.66f, 0.2f) * s, glm::vec3(0.22f, 0.72f, 0.22f) * s);
    const float sFow = mobDef(EntityType::Fow).size.y / 1.34f;
    expectBestiaryBox(partsFor(EntityType::Fow, 0)[27], glm::vec3(0, 0.69f, -0.52f) * sFow,
             glm::vec3(0.11f, 0.12f, 0.28f) * sFow);
    // Colours are outside the scaling, so this is compared without the factor.
    expectBestiaryColor(partsFor(EntityType::Fow, 0)[16].color, {0.084f, 0.224f, 0.441f});
}

TEST(MobModelBestiary, SmallCharactersAndVantoshWorkedValues)
{
    const std::vector<Part>& wide = partsFor(EntityType::Vezava, 3);
    // A large variant ends on the list of variant 3. It is not reduced by a remainder of four,
    // because 200 modulo 4 is 0.
    EXPECT_EQ(&wide, &partsFor(EntityType::Vezava, 200));
    // The variant widens the body to 1.42, and the other numbers follow from it. The depth is 0.95
    // * 1.42 = 1.349, and the front part sits 0.01 beyond half of it, 0.6745 + 0.01 = 0.6845. The
    // side parts are at 0.52 * 1.42 = 0.7384 and the rear one at 0.58 * 1.42 = 0.8236.
    expectBestiaryBox(wide[0], {0, 0.52f, 0}, {1.42f, 1, 1.349f});
    EXPECT_NEAR(wide[1].center.z, 0.6845f, 1e-5f);
    EXPECT_NEAR(wide[7].center.x, -0.7384f, 1e-5f);
    EXPECT_NEAR(wide[13].center.x, 0.7384f, 1e-5f);
    EXPECT_NEAR(wide[17].center.z, -0.8236f, 1e-5f);
    // The same rule at width 1: half of 0.95 plus 0.01 gives 0.485.
    EXPECT_NEAR(partsFor(EntityType::Vezava, 0)[1].center.z, 0.485f, 1e-6f);
    const std::vector<Part>& moth = partsFor(EntityType::EmberMoth, 0);
    int swinging = 0;
    for (const Part& p : moth)
        if (p.swing != 0) {
            ++swinging;
            EXPECT_EQ(p.hasPivot, 1);
            // The sign of the swing also names the side, so the hinge is at x = 0.07 for 1 and at
            // -0.07 for -1. The count after the loop makes sure that the loop met such parts at
            // all.
            EXPECT_FLOAT_EQ(p.pivot.x, 0.07f * static_cast<float>(p.swing));
        }
    EXPECT_EQ(swinging, 2);
    const std::vector<Part>& coffin = partsFor(EntityType::CoffinRabbit, 0);
    for (const Part& p : coffin)
        if (p.foot != 0) {
            EXPECT_EQ(p.round, 1);
        }
    expectBestiaryBox(coffin.back(), {0, 0.7f, -0.2f}, {0.48f, 0.42f, 0.24f});
    // Parts 16 and 21 are mirror images across x: the tilt forwards is the same and the tilt
    // sideways changes its sign.
    EXPECT_FLOAT_EQ(coffin[16].pitch, coffin[21].pitch);
    EXPECT_FLOAT_EQ(coffin[16].roll, -coffin[21].roll);
    const std::vector<Part>& vantosh = partsFor(EntityType::Vantosh, 0);
    EXPECT_FLOAT_EQ(vantosh[4].roll, -0.62f);
    EXPECT_FLOAT_EQ(vantosh[12].roll, 0.62f);
    // From index 34 there are six groups of four boxes, spaced 0.36 apart from x = -0.9. Part 50 =
    // 34 + 4 * 4 opens the group i = 4, so its x is -0.9 + 1.44 = 0.54.
    expectBestiaryBox(vantosh[50], {-0.9f + 0.36f * 4, 1.3f, 0}, {0.3f, 0.48f, 0.72f});
    EXPECT_FLOAT_EQ(vantosh[51].center.y, 1.28f);
    // Only the group i = 3, at index 46, leans; the other five have to stand upright.
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(vantosh[34 + 4 * i].roll, i == 3 ? 0.32f : 0.0f);
    expectBestiaryColor(vantosh[35].color, {0.315f, 0.602f, 0.532f});
    expectBestiaryColor(vantosh[37].color, {0.637f, 0.429f, 0.52f});
    EXPECT_EQ(&partsFor(EntityType::VantoshFurry, 10), &partsFor(EntityType::VantoshFurry, 0));
    // The last box is reached with back() because the length depends on the variant: the count
    // table has 21 parts for variant 0 and 23 for variant 3.
    expectBestiaryColor(partsFor(EntityType::VantoshFurry, 0).back().color, {0.98f, 0.96f, 0.92f});
    EXPECT_FLOAT_EQ(partsFor(EntityType::VantoshFurry, 4).back().pitch, 0.0f);
    EXPECT_FLOAT_EQ(partsFor(EntityType::VantoshFurry, 1).back().pitch, 0.75f);
}

// The bookcase's three shelves: three stripes, a navy rim above and below,
// and a highlight, each band scaled by its height, band height and width.
TEST(MobModelBestiary, TheBookcaseShelvesAreStripedBandsWithNavyRims)
{
    const std::vector<Part>& vantosh = partsFor(EntityType::Vantosh, 0);
    // Fatal, since the shelves below are read by fixed index up to 33. It also signals that the
    // layout has moved before any single band is compared.
    ASSERT_EQ(vantosh.size(), 62u);
    // Each shelf takes six consecutive parts: three stripes, upper rim, lower rim, highlight. The
    // starts 16, 22 and 28 are therefore six apart, and the last shelf ends at 33, just before the
    // groups that start at 34.
    const struct {
        int first;
        float y, h, w;
    } shelves[] = {{16, 0.86f, 0.26f, 2.4f}, {22, 1.72f, 0.24f, 2.3f}, {28, 3.02f, 0.3f, 2.5f}};
    const glm::vec3 stripes[3] = {{0.48f, 0.74f, 0.97f}, {0.62f, 0.42f, 0.84f}, {0.96f, 0.56f, 0.86f}};
    const glm::vec3 rim{0.12f, 0.16f, 0.38f};
    for (const auto& shelf : shelves) {
        SCOPED_TRACE(shelf.first);
        for (int i = 0; i < 3; ++i) {
            const Part& p = vantosh[shelf.first + i];
            // The stripes are centred a third of the width apart but are 0.01 wider than that, so
            // neighbours overlap and leave no gap. For w = 2.4 the centres are -0.8, 0 and 0.8 and
            // each stripe is 0.81 wide.
            expectBestiaryBox(p, {static_cast<float>(i - 1) * shelf.w / 3.0f, shelf.y, 0},
                              {shelf.w / 3.0f + 0.01f, shelf.h, 0.95f});
            expectBestiaryColor(p.color, stripes[i]);
        }
        const Part& top = vantosh[shelf.first + 3];
        const Part& bottom = vantosh[shelf.first + 4];
        // The rim is 0.05 high and is set half of that beyond the band, so it touches the band's
        // edge exactly. For the first shelf the centre is 0.86 + 0.13 + 0.025 = 1.015 and the rim
        // spans 0.99 to 1.04. It is also 0.06 longer and 0.02 deeper than the band, so it stands
        // out on all sides.
        expectBestiaryBox(top, {0, shelf.y + shelf.h / 2 + 0.025f, 0}, {shelf.w + 0.06f, 0.05f, 0.97f});
        expectBestiaryBox(bottom, {0, shelf.y - shelf.h / 2 - 0.025f, 0}, {shelf.w + 0.06f, 0.05f, 0.97f});
        expectBestiaryColor(top.color, rim);
        expectBestiaryColor(bottom.color, rim);
        const Part& shine = vantosh[shelf.first + 5];
        // The band's front face is at 0.95 / 2 = 0.475 and the highlight spans z 0.47 to 0.49. It
        // is sunk in slightly and stands out by 0.015, so the two faces do not share a plane.
        expectBestiaryBox(shine, {-0.25f * shelf.w, shelf.y + 0.12f * shelf.h, 0.48f},
                          {0.35f * shelf.w, 0.22f * shelf.h, 0.02f});
        expectBestiaryColor(shine.color, {0.86f, 0.95f, 1});
        EXPECT_EQ(shine.detail, 1);
        EXPECT_EQ(top.detail, 0);
    }
}

TEST(MobModelBestiary, ChamberPropsByVariant)
{
    expectBestiaryColor(partsFor(EntityType::CrucibleCube, 2)[9].color, {0.42f, 0.68f, 0.92f});
    expectBestiaryColor(partsFor(EntityType::CrucibleCube, 3)[13].color, {0.98f, 0.42f, 0.7f});
    const std::vector<Part>& cube = partsFor(EntityType::CrucibleCube, 0);
    // The corner cubes sit 0.36 from the centre (0, 0.45, 0) on each axis: 0.45 + 0.36 = 0.81 for
    // the upper one and 0.45 - 0.36 = 0.09 for the lower one.
    expectBestiaryBox(cube[3], {-0.36f, 0.81f, -0.36f}, glm::vec3(0.2f));
    expectBestiaryBox(cube[6], {0.36f, 0.09f, 0.36f}, glm::vec3(0.2f));
    const std::vector<Part>& fallen = partsFor(EntityType::CrucibleTurret, 1);
    expectBestiaryBox(fallen[0], {0, 0.3f, -0.432f}, {0.5f, 0.42f, 0.88f});
    expectBestiaryBox(fallen[4], {0, 0.447f, -0.558f}, {0.08f, 0.03f, 0.08f});
    const std::vector<Part>& small = partsFor(EntityType::CruciblePlatform, 0);
    expectBestiaryBox(small[0], {0, 0.5f, 0}, {0.94f, 1, 0.94f});
    // The block's top is at 0.5 + 0.5 = 1, and the strip of height 0.01 centred at 1.005 rests on
    // it without sinking in.
    expectBestiaryBox(small[2], {0, 1.005f, 0}, {0.9f, 0.01f, 0.12f});
    const std::vector<Part>& big = partsFor(EntityType::CruciblePlatform, 255);
    expectBestiaryBox(big[0], {0, 2, 0}, {4, 4, 8});
    // The cap ends level with the block, 3.96 + 0.04 = 4, but is 0.02 wider and longer, so its
    // sides show outside the block's.
    expectBestiaryBox(big[1], {0, 3.96f, 0}, {4.02f, 0.08f, 8.02f});
    // The length grows by one for each 16 in the variant, on top of the 0.94 of variant 0: 16
    // gives 1.94 and 64 gives 0.94 + 4 = 4.94.
    EXPECT_NEAR(partsFor(EntityType::CruciblePlatform, 16)[0].size.z, 1.94f, 1e-5f);
    EXPECT_NEAR(partsFor(EntityType::CruciblePlatform, 64)[0].size.z, 4.94f, 1e-5f);
    // A grill field has its opacities as pattern numbers and posts at its ends.
    const std::vector<Part>& grill = partsFor(EntityType::CrucibleProp, 0);
    // Fatal, because the access at size() - 3 would wrap round to a huge index on a shorter list.
    ASSERT_GE(grill.size(), 5u);
    EXPECT_EQ(grill.front().pattern, 32);
    EXPECT_EQ(grill.back().pattern, 96);
    EXPECT_EQ(grill[grill.size() - 3].pattern, 70);
    for (const Part& p : grill)
        EXPECT_EQ(p.head, 0);
}

TEST(MobModelBestiary, JadeRoundUprightAndSingleDesigns)
{
    for (EntityType t : {EntityType::Kith48, EntityType::Kith57, EntityType::Kith51, EntityType::Kith70}) {
        // The builder's own list is used, so the foot order, the absent head marks and the absent
        // roles are properties of the tables themselves and not of later processing.
        const std::vector<Part> raw = buildPartsFor(t, 0);
        EXPECT_EQ(raw[2].foot, 1) << static_cast<int>(t);
        EXPECT_EQ(raw[2].swing, -1);
        EXPECT_LT(raw[2].center.x, 0.0f);
        for (const Part& p : raw) {
            EXPECT_EQ(p.head, 0);
            EXPECT_EQ(p.role, PartRole::None);
        }
    }
    // Round creatures have plain eyes, upright ones eyes with whites.
    EXPECT_EQ(partsFor(EntityType::Kith56, 0)[12].eye, 1);
    EXPECT_EQ(partsFor(EntityType::Kith56, 0)[13].eye, 1);
    EXPECT_EQ(partsFor(EntityType::Kith54, 0)[6].eye, 1);
    // Only the first box of the eye carries the mark. Marking its neighbour as well would count
    // one eye twice.
    EXPECT_EQ(partsFor(EntityType::Kith54, 0)[7].eye, 0);
    // This kind is scaled separately on each axis, from a layout of 0.64 by 1 by 0.72 to its
    // collision size. Dividing a centre by k64 brings it back to layout units, so the expected
    // numbers do not depend on the mob table.
    const glm::vec3 k64 = mobDef(EntityType::Kith64).size / glm::vec3(0.64f, 1.0f, 0.72f);
    const Part& flower = partsFor(EntityType::Kith64, 0)[4];
    EXPECT_NEAR(flower.center.x / k64.x, -0.22f, 1e-4f);
    EXPECT_NEAR(flower.center.y / k64.y, 0.901051f, 1e-4f);
    EXPECT_EQ(flower.round, 1);
    expectBestiaryColor(partsFor(EntityType::Kith73, 0)[13].color, {0.893f, 0.5358f, 0.6768f});
    // Compared exactly and not within a tolerance, so the yaw has to be stored as this very float,
    // mirrored on the other part.
    EXPECT_EQ(partsFor(EntityType::Kith66, 0)[15].yaw, -0.45f);
    EXPECT_EQ(partsFor(EntityType::Kith66, 0)[16].yaw, 0.45f);
}

} // namespace
} // namespace tevak2
