// The box models: the cache and its folding, the head group, the shared body
// plans and the first model families, checked against their worked values.

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/MobData.h"
#include "mobmodel/MobModel.h"
#include "mobmodel/MobModelShapes.h"
#include "render/MobRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace tevak2 {
namespace {

using MM = MobRenderer;

// Compares one component at a time, so a failure shows which axis is off. The default tolerance
// leaves room for float rounding; colours and sizes go through it as well as positions.
void expectNear3(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The EXPECT_EQ lines on partsFor compare addresses, not contents: two keys that fold together
// must return the very same stored vector, and a repeated lookup must not build a second one.
// Equal copies would fail here.
TEST(MobModelCache, FoldsTypesAndVariantsAndKeepsReferences)
{
    EXPECT_EQ(&partsFor(EntityType::LegacyOhioMob, 0), &partsFor(EntityType::ToskoCube, 0));
    EXPECT_EQ(&partsFor(EntityType::Cow, 0), &partsFor(EntityType::Cow, 200));
    EXPECT_EQ(&partsFor(EntityType::Cow, 3), &partsFor(EntityType::Cow, 3));
    // A kind without a box model answers with an empty vector rather than an error, so callers can
    // loop over the result without asking first.
    for (EntityType t : {EntityType::Arrow, EntityType::DroppedItem, EntityType::RetroPhone, EntityType::Zuvovoz,
                         EntityType::SoftbodyBall, EntityType::PrimedTnt})
        EXPECT_TRUE(partsFor(t, 0).empty()) << static_cast<int>(t);
    // The slime is empty in buildPartsFor yet has five parts in partsFor below, so its boxes do
    // not come from the per-kind builder. A number with no kind behind it, such as 200, also
    // builds nothing.
    EXPECT_TRUE(buildPartsFor(EntityType::Slime, 0).empty());
    EXPECT_TRUE(buildPartsFor(static_cast<EntityType>(200), 0).empty());
    const std::vector<Part>& slime = partsFor(EntityType::Slime, 0);
    ASSERT_EQ(slime.size(), 5u);
    // The slime has no head group: no box is flagged as head, and the head pivot keeps its zero
    // value.
    for (const Part& p : slime) {
        EXPECT_EQ(p.head, 0);
        expectNear3(p.headPivot, glm::vec3(0.0f));
    }
}

// A kind wears the model its mob row names: today each kind its own, the
// retired 25 the ToskoCube's, and the values at and above COUNT none.
TEST(MobModelCache, KindsWearTheModelTheirRowNames)
{
    for (int i = 0; i < static_cast<int>(EntityType::COUNT); ++i) {
        const EntityType t = static_cast<EntityType>(i);
        EXPECT_EQ(mobDef(t).model, canonicalEntityType(t)) << i;
    }
    EXPECT_NE(&partsFor(EntityType::Sheep, 0), &partsFor(EntityType::Feep, 0));
    constexpr int kCount = static_cast<int>(EntityType::COUNT);
    for (const int n : {kCount, kCount + 1, 200, 255}) {
        const EntityType t = static_cast<EntityType>(n);
        EXPECT_EQ(mobDef(t).model, EntityType::COUNT) << n;
        EXPECT_TRUE(partsFor(t, 0).empty()) << n;
    }
}

TEST(MobModelCache, PartRotationOrder)
{
    Part p;
    // Compared exactly, without a tolerance: a part with zero angles must give the identity matrix
    // itself.
    EXPECT_EQ(partRotation(p), glm::mat4(1.0f));
    // A quarter turn on one axis at a time fixes the sign of each angle: roll takes +x to +y,
    // pitch takes +y to +z, and yaw takes +z to +x.
    p.roll = 1.5707964f;
    expectNear3(glm::vec3(partRotation(p) * glm::vec4(1, 0, 0, 0)), {0, 1, 0});
    p = Part{};
    p.pitch = 1.5707964f;
    expectNear3(glm::vec3(partRotation(p) * glm::vec4(0, 1, 0, 0)), {0, 0, 1});
    p = Part{};
    p.yaw = 1.5707964f;
    expectNear3(glm::vec3(partRotation(p) * glm::vec4(0, 0, 1, 0)), {1, 0, 0});
    p = Part{};
    // Turns about different axes do not commute, so two angles at once are needed to show the
    // order. glm::rotate multiplies on the right, which makes the expected matrix pitch times yaw:
    // a vector is turned by the yaw first and by the pitch after it.
    p.pitch = 0.5f;
    p.yaw = 0.3f;
    const glm::mat4 expected = glm::rotate(glm::rotate(glm::mat4(1.0f), 0.5f, {1, 0, 0}), 0.3f, {0, 1, 0});
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(partRotation(p)[c][r], expected[c][r], 1e-6f);
}

TEST(MobModelShapes, FaceBuildersAppendTheirBoxes)
{
    std::vector<Part> parts;
    // Two boxes per side, the side at -x first: indices 0 and 2 are the larger boxes and carry the
    // eye flag, 1 and 3 are smaller boxes set 0.01 further forward without it. A count of eye
    // flags therefore gives two for one face, not four.
    mobshape::modelEyes(parts, {0, 1, 0.5f}, 0.2f, 0.1f, {0.1f, 0.1f, 0.1f}, true);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_FLOAT_EQ(parts[0].center.x, -0.2f);
    EXPECT_FLOAT_EQ(parts[2].center.x, 0.2f);
    expectNear3(parts[0].size, {0.1f, 0.115f, 0.014f});
    EXPECT_NEAR(parts[1].center.z, 0.51f, 1e-6f);
    expectNear3(parts[1].size, {0.05f, 0.078f, 0.012f});
    EXPECT_TRUE(parts[0].eye && parts[2].eye && !parts[1].eye && !parts[3].eye);
    for (const Part& p : parts)
        EXPECT_EQ(p.detail, 1);
    parts.clear();
    mobshape::modelMouth(parts, {}, 0.2f, {});
    expectNear3(parts[0].size, {0.2f, 0.032f, 0.016f});
    parts.clear();
    // An ear is a plain box followed by a detail box. Neither the eye flag of the first nor the
    // foot flag of the second may be set, since other checks count parts by those flags.
    mobshape::modelEar(parts, {}, {0.2f, 0.2f, 0.2f}, {}, {}, 0.0f);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_TRUE(!parts[0].detail && parts[1].detail && !parts[0].eye && !parts[1].foot);
    parts.clear();
    // With the last flag set the box is laid down: height and depth trade places, 0.88 by 0.42
    // becoming 0.42 by 0.88, and the centre drops from y 0.78 to 0.3 while moving back to z
    // -0.432.
    mobshape::modelPropBox(parts, {0, 0.78f, 0}, {0.5f, 0.88f, 0.42f}, {}, false, false, true);
    expectNear3(parts[0].center, {0, 0.3f, -0.432f});
    expectNear3(parts[0].size, {0.5f, 0.42f, 0.88f});
}

TEST(MobModelShapes, BodyPlansFollowThePatternRule)
{
    std::vector<Part> q;
    // Pattern 4 is not passed on to the body, which comes out with pattern 0 and the third colour
    // unchanged as its accent.
    mobshape::modelQuadruped(q, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 4, 1.0f, 0.5f, 1.0f, 0.4f);
    ASSERT_EQ(q.size(), 12u);
    EXPECT_EQ(q[0].pattern, 0);
    expectNear3(q[0].accent, {0, 0, 1});
    EXPECT_FLOAT_EQ(q[6].size.x, 0.12f);
    q.clear();
    // For pattern 6 the accent is a mix, 0.82 of the first colour plus 0.18 of the third: red and
    // blue give {0.82, 0, 0.18}. Box 6 narrows from 0.12 to 0.09 here, less than the halved size
    // argument would give by plain scaling.
    mobshape::modelQuadruped(q, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 6, 0.5f, 0.5f, 1.0f, 0.4f);
    expectNear3(q[0].accent, {0.82f, 0, 0.18f});
    EXPECT_FLOAT_EQ(q[6].size.x, 0.09f);
    std::vector<Part> b;
    mobshape::modelBiped(b, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, 5, 1.9f);
    ASSERT_EQ(b.size(), 15u);
    int arms = 0, legs = 0, feet = 0, eyes = 0;
    // The flags and comparisons add up as 0 or 1, so limbs are counted wherever they stand in the
    // list. Pattern 5 must leave no trace on any part.
    for (const Part& p : b) {
        EXPECT_EQ(p.pattern, 0);
        arms += p.role == PartRole::Arm;
        legs += p.role == PartRole::Leg;
        feet += p.foot;
        eyes += p.eye;
    }
    EXPECT_EQ(arms, 2);
    EXPECT_EQ(legs, 2);
    EXPECT_EQ(feet, 2);
    EXPECT_EQ(eyes, 2);
    std::vector<Part> c;
    mobshape::modelCubeCreature(c, {1, 1, 1}, {0, 0, 0}, 0, 1.0f);
    // Centre minus half the height is the underside, so a cube creature of scale 1.0 floats 0.1
    // above the ground.
    EXPECT_FLOAT_EQ(c[0].center.y - c[0].size.y / 2, 0.1f);
    EXPECT_NEAR(glm::length(glm::vec2(c[2].center.x, c[2].center.z)), 0.3f, 1e-5f);
}

// One row of the table below: a kind and the number of boxes its finished model has at variant 0.
struct ModelCount {
    EntityType type;
    size_t parts;
};

TEST(MobModelFamilies, PartCounts)
{
    // TallAlien, Secondman, Zombie and IceZombie have 15 boxes, the same number modelBiped appends
    // on its own above. A change to a shared body plan can move several rows at once.
    const ModelCount kCounts[] = {
        {EntityType::Cow, 24},       {EntityType::VoidCow, 24},  {EntityType::Pig, 20},      {EntityType::Sheep, 18},
        {EntityType::Chicken, 14},   {EntityType::Villager, 16}, {EntityType::Kith09, 19},   {EntityType::TallAlien, 15},
        {EntityType::Secondman, 15}, {EntityType::Fenwick, 17},  {EntityType::Tevak, 16},    {EntityType::VESPIR, 21},
        {EntityType::Zombie, 15},    {EntityType::IceZombie, 15}, {EntityType::Skeleton, 25}, {EntityType::Blastling, 12},
        {EntityType::Spider, 22},    {EntityType::Wailer, 8},    {EntityType::Emberkin, 16}, {EntityType::Kith42, 24},
    };
    for (const ModelCount& c : kCounts)
        EXPECT_EQ(partsFor(c.type, 0).size(), c.parts) << static_cast<int>(c.type);
}

TEST(MobModelFamilies, FarmAnimalsWorkedValues)
{
    const std::vector<Part>& cow = partsFor(EntityType::Cow, 0);
    expectNear3(cow[0].center, {0, 0.715f, 0});
    expectNear3(cow[1].size, {0.546f, 0.441f, 0.4f});
    expectNear3(cow[10].color, {0.7221f, 0.6889f, 0.6059f});
    // Boxes 2 to 5 are the legs. The outer two of the list swing against the inner two, so
    // reordering the legs changes the gait even when every box stays in place.
    const int swings[4] = {1, -1, -1, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cow[2 + i].swing, swings[i]);
        EXPECT_FLOAT_EQ(cow[2 + i].size.x, 0.18f);
        expectNear3(cow[2 + i].color, {0.19f, 0.12f, 0.085f});
    }
    // The body is outside the head group and keeps a zero head pivot; the head box carries the
    // point it turns about.
    expectNear3(cow[0].headPivot, {0, 0, 0});
    expectNear3(cow[1].headPivot, {0, 0.7749f, 0.525f});
    int head = 0;
    // The total is 14 of the cow's 24 boxes. The four for the eyes and the four for the ears
    // follow from modelEyes adding four boxes and modelEar two per ear.
    for (const Part& p : cow)
        head += p.head;
    EXPECT_EQ(head, 1 + 4 + 1 + 1 + 4 + 2 + 1); // head, eyes, muzzle, mouth, ears, horns, nose
    expectNear3(partsFor(EntityType::Pig, 0)[1].headPivot, {0, 0.5675f, 0.525f});
    const std::vector<Part>& sheep = partsFor(EntityType::Sheep, 0);
    EXPECT_EQ(sheep[0].pattern, 2);
    expectNear3(sheep[1].color, {0.32f, 0.26f, 0.21f});
    const std::vector<Part>& chicken = partsFor(EntityType::Chicken, 0);
    expectNear3(chicken[1].headPivot, {0, 0.505f, 0.05f});
    EXPECT_EQ(chicken[2].head, 1); // the wings touch the head
    expectNear3(chicken[4].pivot, {-0.1f, 0.2f, 0.04f});
}

TEST(MobModelFamilies, HumanoidAndMonsterChanges)
{
    const std::vector<Part>& sm = partsFor(EntityType::Secondman, 0);
    EXPECT_FLOAT_EQ(sm[4].center.y + sm[4].size.y / 2, 2.24f);
    EXPECT_FLOAT_EQ(sm[6].size.x, 0.15f);
    EXPECT_FLOAT_EQ(sm[6].center.y, 0.06f);
    EXPECT_NEAR(sm[7].center.y, 0.94f, 1e-5f);
    const std::vector<Part>& alien = partsFor(EntityType::TallAlien, 0);
    expectNear3(alien[11].color, {0.045f, 0.035f, 0.04f});
    expectNear3(alien[10].size, {0.17f, 0.19f, 0.04f});
    // The same 0.82 to 0.18 mix as the quadruped's pattern 6 gives; the red channel works out as
    // 0.7544 + 0.1764 = 0.9308.
    expectNear3(partsFor(EntityType::Kith09, 0)[0].accent, glm::vec3(0.92f, 0.5f, 0.16f) * 0.82f +
                                                             glm::vec3(0.98f, 0.86f, 0.52f) * 0.18f);
    const std::vector<Part>& skel = partsFor(EntityType::Skeleton, 0);
    expectNear3(skel[10].color, {0.055f, 0.045f, 0.035f});
    expectNear3(skel[11].color, {0.045f, 0.035f, 0.04f});
    EXPECT_EQ(skel[0].role, PartRole::Body);
    for (const Part& p : partsFor(EntityType::Blastling, 0))
        EXPECT_EQ(p.head, 0);
    const std::vector<Part>& ember = partsFor(EntityType::Emberkin, 0);
    expectNear3(ember[4].center, {0.37f, 0.42f, 0});
    // This box stands 0.48 from the vertical axis at an angle of 0.65 radians, at about x 0.382
    // and z 0.290.
    expectNear3(ember[8].center, {0.48f * std::cos(0.65f), 0.78f, 0.48f * std::sin(0.65f)});
}

TEST(MobModelFamilies, JadeFrameScalesToTheHitBox)
{
    const glm::vec3 size = mobDef(EntityType::Kith39).size;
    const std::vector<Part> m = jadeModel(EntityType::Kith39);
    // Jade boxes are laid out in a frame 0.64 wide, 1 high and 0.72 deep, then stretched to the
    // hit box. A z of -0.09 is -0.125 of the depth. The expected value reads the size from the mob
    // row, so it follows a resized hit box.
    expectNear3(m[0].center, glm::vec3(0, 0.42f, -0.09f) * glm::vec3(size.x / 0.64f, size.y, size.z / 0.72f));
    EXPECT_FLOAT_EQ(m[12].roll, 0.2f);
    // Covers the jade kinds by number; 55 is left out, as it is in the table of jade part counts.
    for (int t = 39; t <= 73; ++t) {
        if (t == 55)
            continue;
        const std::vector<Part> j = jadeModel(static_cast<EntityType>(t));
        // Only the number of boxes is compared: buildPartsFor must neither add to nor drop from
        // what jadeModel returns.
        EXPECT_EQ(buildPartsFor(static_cast<EntityType>(t), 0).size(), j.size());
        int eyes = 0;
        for (const Part& p : j)
            eyes += p.eye;
        EXPECT_EQ(eyes, 2) << t;
        EXPECT_LE(j.size(), 24u);
    }
    const std::vector<Part> k42 = jadeModel(EntityType::Kith42);
    // Dividing by this scale brings a finished centre back into the layout frame, where the worked
    // value is written.
    const glm::vec3 k = glm::vec3(mobDef(EntityType::Kith42).size) / glm::vec3(0.64f, 1.0f, 0.72f);
    expectNear3(k42[17].center / k, {0.25f, 0.51f, 0.17f});
    EXPECT_NEAR(k42[18].roll, -0.8976f, 1e-4f);
}

TEST(MobModelQueries, MetricsAndEquipment)
{
    EXPECT_FALSE(MM::showsEquipment(EntityType::Blastling));
    EXPECT_FALSE(MM::showsEquipment(EntityType::Cow));
    EXPECT_TRUE(MM::showsEquipment(EntityType::Zombie));
    EXPECT_TRUE(MM::showsEquipment(EntityType::Villager));
    EXPECT_EQ(MM::modelMetrics(EntityType::Blastling).feet, 4);
    EXPECT_EQ(MM::modelMetrics(EntityType::Chicken).feet, 2);
    EXPECT_EQ(MM::modelMetrics(EntityType::Slime).headParts, 0);
    // True although buildPartsFor gives nothing for the slime, so an empty builder result alone
    // does not mean a kind has no model.
    EXPECT_TRUE(MM::hasProceduralModel(EntityType::Slime));
    EXPECT_FALSE(MM::hasProceduralModel(EntityType::Arrow));
    for (int t = 0; t < 157; ++t) {
        const MM::ModelMetrics a = MM::modelMetrics(static_cast<EntityType>(t));
        const MM::ModelMetrics b = MM::modelMetrics(static_cast<EntityType>(t));
        EXPECT_TRUE(a.finite) << t;
        EXPECT_EQ(a.extent, b.extent);
        EXPECT_LE(a.parts, 165); // the town's thread spool is the largest model
        // Objects, bosses and beasts may carry plain eye boxes; a model whose head turns
        // has marked eyes. The test-chamber props are not mobs, and the deal dough, the
        // snap vine and the solar warden have no eye-flagged parts by design.
        const bool eyeless = t == 117 || t == 118 || t == 124;
        if (a.headParts > 0 && isMobType(static_cast<EntityType>(t)) && !eyeless) {
            EXPECT_GE(a.eyes, 2) << t;
        }
    }
}

TEST(MobModelQueries, ArmorTintByMaterial)
{
    // Both registries are filled before the loop, which takes its bound and its icons from
    // ItemRegistry.
    BlockRegistry::init();
    ItemRegistry::init();
    int helmetIcons = 0;
    for (int id = 0; id < ItemRegistry::count(); ++id) {
        const uint16_t icon = ItemRegistry::get(static_cast<uint16_t>(id)).icon;
        if (icon < 117 || icon > 132)
            continue;
        ++helmetIcons;
        const glm::vec3 tints[4] = {{0.46f, 0.30f, 0.17f}, {0.74f, 0.76f, 0.80f}, {0.42f, 0.86f, 0.84f},
                                    {0.92f, 0.78f, 0.24f}};
        // The tints repeat every four icons: 117 gives 116 % 4 = 0 and the first tint, 120 the
        // fourth, and 121 the first again. The lookup takes the item id, not the icon.
        EXPECT_EQ(MM::armorTint(static_cast<uint16_t>(id)), tints[(icon - 1) % 4]);
    }
    // Without this the test would pass even if no item had an icon in the range and the loop
    // checked nothing.
    EXPECT_GT(helmetIcons, 0);
    EXPECT_EQ(MM::armorTint(448), glm::vec3(0.74f, 0.76f, 0.80f));
}

// The jade builder's box counts per type: a lost or doubled limb shows here.
TEST(MobModelFamilies, JadeCreaturePartCounts)
{
    const std::pair<int, size_t> counts[] = {
        {39, 19}, {40, 19}, {41, 23}, {42, 24}, {43, 20}, {44, 22}, {45, 20}, {46, 19}, {47, 23},
        {48, 20}, {49, 20}, {50, 20}, {51, 19}, {52, 21}, {53, 21}, {54, 17}, {56, 17}, {57, 16},
        {58, 23}, {59, 22}, {60, 17}, {61, 14}, {62, 11}, {63, 20}, {64, 12}, {65, 18}, {66, 17},
        {67, 20}, {68, 18}, {69, 23}, {70, 19}, {71, 17}, {72, 9},  {73, 15}};
    // Counted through partsFor, so a box gained or lost between the jade builder and the cache
    // shows as well.
    for (const auto& [type, n] : counts)
        EXPECT_EQ(partsFor(static_cast<EntityType>(type), 0).size(), n) << type;
}

// The banded slab on its own: three stripes, two black rims, one highlight. The
// bookcase boss repaints its rims afterwards; the builder itself stays plain.
TEST(MobModelShapes, BandedSlabRimsAreBlack)
{
    std::vector<Part> slab;
    mobshape::modelBandedSlab(slab, 1.0f, 0.3f, 2.4f);
    ASSERT_EQ(slab.size(), 6u);
    for (int i : {3, 4}) {
        EXPECT_EQ(slab[i].color, glm::vec3(0.0f)) << i;
        EXPECT_EQ(slab[i].accent, glm::vec3(0.0f)) << i;
        // The rims are 0.06 wider than the 2.4 slab, 0.03 over each end.
        EXPECT_FLOAT_EQ(slab[i].size.x, 2.46f) << i;
    }
    // The rims lie evenly about the centre height 1.0, at half the 0.3 thickness plus 0.025: 1.175
    // above and 0.825 below.
    EXPECT_FLOAT_EQ(slab[3].center.y, 1.175f);
    EXPECT_FLOAT_EQ(slab[4].center.y, 0.825f);
    EXPECT_EQ(slab[0].color, glm::vec3(0.48f, 0.74f, 0.97f));
    EXPECT_EQ(slab[5].detail, 1);
}

} // namespace
} // namespace tevak2
