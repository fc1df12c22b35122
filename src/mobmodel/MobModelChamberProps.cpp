// The test-chamber props: the test cube, the sentry turret, the moving platform
// and the field of a scrubbing grill.

#include "mobmodel/MobModelShapes.h"

#include "world/crucible/CrucibleChambers.h"

namespace tevak2::mobshape {

namespace {

// Bit 0 of the variant changes only the colour of the round marks. The core spans y 0.02 to 0.88,
// and the corner blocks reach 0.03 past its faces.
void testCubeModel(std::vector<Part>& parts, uint8_t v)
{
    const glm::vec3 M = (v & 1) != 0 ? glm::vec3(0.98f, 0.42f, 0.7f) : glm::vec3(0.42f, 0.68f, 0.92f);
    addBox(parts, {0, 0.45f, 0}, glm::vec3(0.86f), {0.56f, 0.58f, 0.62f}, 0);
    for (int a = -1; a <= 1; a += 2)
        for (int b = 0; b < 2; ++b)
            for (float z : {-0.36f, 0.36f})
                addBox(parts, {0.36f * static_cast<float>(a), 0.09f + 0.72f * static_cast<float>(b), z},
                         glm::vec3(0.2f), {0.8f, 0.82f, 0.86f}, 0);
    // Five faces carry a mark, the underside none. Each is 0.02 thick and centred 0.005 outside
    // the core's face, so 0.015 of it shows.
    const glm::vec3 marks[5][2] = {{{0, 0.45f, 0.435f}, {0.3f, 0.3f, 0.02f}},
                                   {{0, 0.45f, -0.435f}, {0.3f, 0.3f, 0.02f}},
                                   {{0.435f, 0.45f, 0}, {0.02f, 0.3f, 0.3f}},
                                   {{-0.435f, 0.45f, 0}, {0.02f, 0.3f, 0.3f}},
                                   {{0, 0.885f, 0}, {0.3f, 0.02f, 0.3f}}};
    for (const auto& m : marks) {
        Part& p = addBox(parts, m[0], m[1], M, 0);
        p.detail = 1;
        p.round = 1;
    }
}

// Bit 0 means fallen: the flag goes to each body box, and the legs are left out.
void turretModel(std::vector<Part>& parts, uint8_t v)
{
    const bool fallen = (v & 1) != 0;
    const glm::vec3 shell{0.93f, 0.94f, 0.95f};
    const glm::vec3 dark{0.12f, 0.13f, 0.15f};
    modelPropBox(parts, {0, 0.78f, 0}, {0.5f, 0.88f, 0.42f}, shell, true, false, fallen);
    modelPropBox(parts, {-0.3f, 0.8f, 0}, {0.1f, 0.56f, 0.32f}, shell, true, false, fallen);
    modelPropBox(parts, {0.3f, 0.8f, 0}, {0.1f, 0.56f, 0.32f}, shell, true, false, fallen);
    modelPropBox(parts, {0, 0.84f, 0.22f}, {0.2f, 0.42f, 0.04f}, dark, false, false, fallen);
    modelPropBox(parts, {0, 0.92f, 0.245f}, {0.08f, 0.08f, 0.03f}, {1, 0.12f, 0.08f}, true, true, fallen);
    if (fallen)
        return;
    const glm::vec3 leg{0.05f, 0.4f, 0.05f};
    addBox(parts, {0.2f, 0.18f, 0}, leg, dark, 0).roll = -0.35f;
    // The three legs stand about 120 degrees apart on a circle of radius 0.2. The first needs roll
    // alone for its 0.35 radian tilt; the other two split the same tilt into pitch and roll, as
    // cos 0.3039 * cos 0.1737 is about cos 0.35. Changing the tilt means reworking both pairs.
    Part& b = addBox(parts, {-0.0992378f, 0.18f, 0.173643f}, leg, dark, 0);
    b.pitch = 0.303875f;
    b.roll = 0.173666f;
    Part& c = addBox(parts, {-0.0997904f, 0.18f, -0.173326f}, leg, dark, 0);
    c.pitch = -0.30332f;
    c.roll = 0.174633f;
}

// The variant is a packed size: bits 0-1 width, bits 2-3 height, bits 4-6 depth, each stored less
// one, and bit 7 picks the look. 0x36 gives width 3, height 2, depth 4. Since the whole byte
// counts, folding it would change the platform's size.
void platformModel(std::vector<Part>& parts, uint8_t v)
{
    const float W = static_cast<float>((v & 3) + 1);
    const float H = static_cast<float>(((v >> 2) & 3) + 1);
    const float Dp = static_cast<float>(((v >> 4) & 7) + 1);
    if ((v & 0x80) == 0) {
        addBox(parts, {0, 0.5f * H, 0}, {W - 0.06f, H, Dp - 0.06f}, {0.62f, 0.64f, 0.67f}, 0);
        // The dark band is 0.06 wider and deeper than the body, so it stands out 0.03 on each
        // side.
        addBox(parts, {0, 0.5f * H, 0}, {W, 0.7f * H, Dp}, {0.2f, 0.21f, 0.24f}, 0).detail = 1;
        addBox(parts, {0, H + 0.005f, 0}, {0.9f * W, 0.01f, 0.12f}, {0.95f, 0.78f, 0.2f}, 0).detail = 1;
    } else {
        addBox(parts, {0, 0.5f * H, 0}, {W, H, Dp}, {0.72f, 0.86f, 0.93f}, 0);
        addBox(parts, {0, H - 0.04f, 0}, {W + 0.02f, 0.08f, Dp + 0.02f}, {0.3f, 0.32f, 0.35f}, 0).detail = 1;
    }
}

void grillFieldModel(std::vector<Part>& parts, uint8_t v)
{
    // The variant is the grill's index here. Through partsFor the region is read only when that
    // index is first built; later calls get the cached boxes.
    const crucible::Region& g = crucible::grillByIndex(v);
    // Both corners belong to the region, hence the + 1: from 4 to 6 is 3 blocks.
    const float X = static_cast<float>(g.hi.x - g.lo.x + 1);
    const float Y = static_cast<float>(g.hi.y - g.lo.y + 1);
    const float Z = static_cast<float>(g.hi.z - g.lo.z + 1);
    const bool alongZ = Z >= X;
    const float L = alongZ ? Z : X;
    const glm::vec3 light{0.7f, 0.92f, 1};
    modelPatternBox(parts, {0, Y / 2, 0}, alongZ ? glm::vec3(0.06f * X, Y, Z) : glm::vec3(X, Y, 0.06f * Z),
                    {0.38f, 0.78f, 1}, 32);
    // Bars stand every half block between the ends: a length of 3 puts them at -1, -0.5, 0, 0.5
    // and 1, leaving both ends to the posts.
    for (float t = 0.5f - L / 2; t < L / 2; t += 0.5f)
        modelPatternBox(parts, alongZ ? glm::vec3(0, Y / 2, t) : glm::vec3(t, Y / 2, 0),
                        alongZ ? glm::vec3(0.07f, Y, 0.03f) : glm::vec3(0.03f, Y, 0.07f), light, 45);
    const glm::vec3 rail = alongZ ? glm::vec3(0.08f, 0.06f, Z) : glm::vec3(X, 0.06f, 0.08f);
    modelPatternBox(parts, {0, 0.04f, 0}, rail, light, 70);
    modelPatternBox(parts, {0, Y - 0.04f, 0}, rail, light, 70);
    const glm::vec3 post = alongZ ? glm::vec3(0.34f, Y, 0.16f) : glm::vec3(0.16f, Y, 0.34f);
    // Half a post's 0.16 width inward, so its outer face ends flush with the field: for length 3,
    // 1.42 + 0.08 = 1.5.
    const float end = (alongZ ? Z : X) / 2 - 0.08f;
    for (float s : {-1.0f, 1.0f})
        modelPatternBox(parts, alongZ ? glm::vec3(0, Y / 2, s * end) : glm::vec3(s * end, Y / 2, 0), post,
                        {0.24f, 0.26f, 0.3f}, 96);
}

} // namespace

// Returning false leaves parts untouched, which lets buildPartsFor go on to its next builder.
bool chamberPropModel(std::vector<Part>& parts, EntityType type, uint8_t variant)
{
    switch (type) {
    case EntityType::CrucibleCube: testCubeModel(parts, variant); return true;
    case EntityType::CrucibleTurret: turretModel(parts, variant); return true;
    case EntityType::CruciblePlatform: platformModel(parts, variant); return true;
    case EntityType::CrucibleProp: grillFieldModel(parts, variant); return true;
    default: return false;
    }
}

} // namespace tevak2::mobshape
