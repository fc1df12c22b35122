/*
 * Builds a family of small creatures by appending boxes to the caller's list, choosing the recipe
 * by entity type. Three types share one path: a look supplies scale and two colours, stacked tiers
 * and a face are built from it, and two of them then gain extra boxes. The others use a ring of
 * lumps, a purely table-driven figure, or a stock biped with added rows. Boxes are appended in a
 * fixed order that the numbers beside the table rows follow. Unhandled types return false and add
 * nothing.
 */
#include "mobmodel/MobModelRows.h"
#include "mobmodel/MobModelShapes.h"

#include <cmath>

namespace tevak2::mobshape {

namespace {

// The first argument dominates, so swapping the arguments gives a different colour. For the red of
// kScatDark and kScatLight, dark first gives 0.38 * 0.82 + 0.56 * 0.18 = 0.4124, while light first
// gives 0.5276.
glm::vec3 scatMix(glm::vec3 a, glm::vec3 b)
{
    return a * 0.82f + b * 0.18f;
}

struct ScatlingLook {
    float scale;
    glm::vec3 dark;
    glm::vec3 light;
};

constexpr glm::vec3 kScatDark{0.38f, 0.27f, 0.12f};
constexpr glm::vec3 kScatLight{0.56f, 0.43f, 0.21f};

// The default case serves the plain Scatling, at scale 1. Changing it also affects any type later
// routed here without a case of its own.
ScatlingLook scatlingLook(EntityType type)
{
    switch (type) {
    case EntityType::CornbackScatling: return {1.18f, kScatDark, kScatLight};
    case EntityType::DungBubble: return {0.92f, kScatDark, kScatLight};
    case EntityType::SterlingScatlord: return {2.45f, {0.3f, 0.2f, 0.08f}, {0.48f, 0.36f, 0.16f}};
    default: return {1.0f, kScatDark, kScatLight};
    }
}

Part& scatBox(std::vector<Part>& parts, glm::vec3 c, glm::vec3 s, glm::vec3 color, int32_t swing, glm::vec3 accent,
              int32_t pattern)
{
    Part& p = addBox(parts, c, s, color, swing);
    p.accent = accent;
    p.pattern = pattern;
    return p;
}

// Four boxes narrow as they rise, alternating dark and light, with each accent leaning towards the
// other colour. Positions and sizes all carry the scale, so the proportions hold: the top centre
// is at 1.02 for scale 1 and about 2.5 for scale 2.45.
void scatlingTiers(std::vector<Part>& parts, const ScatlingLook& k)
{
    const float s = k.scale;
    const glm::vec3 dl = scatMix(k.dark, k.light);
    const glm::vec3 ld = scatMix(k.light, k.dark);
    scatBox(parts, {0.0f, 0.22f * s, 0.0f}, {0.92f * s, 0.42f * s, 0.9f * s}, k.dark, 0, dl, 5);
    scatBox(parts, {0.1f * s, 0.52f * s, 0.0f}, {0.72f * s, 0.38f * s, 0.7f * s}, k.light, 0, ld, 5);
    scatBox(parts, {-0.06f * s, 0.8f * s, 0.04f * s}, {0.48f * s, 0.34f * s, 0.46f * s}, k.dark, 0, dl, 5);
    scatBox(parts, {0.05f * s, 1.02f * s, 0.04f * s}, glm::vec3(0.22f * s), k.light, 0, ld, 5);
}

// Plain eye boxes without eye marks, then the two side flaps beating in opposite phase.
void scatlingFace(std::vector<Part>& parts, const ScatlingLook& k, float eyeY, float eyeZ)
{
    // eyeY and eyeZ are used as given, while the other offsets are multiplied by s here. A caller
    // that wants the eyes to follow the scale must multiply both beforehand.
    const float s = k.scale;
    const glm::vec3 ld = scatMix(k.light, k.dark);
    for (float x : {-0.17f, 0.17f}) {
        addBox(parts, {x * s, eyeY, eyeZ}, {0.18f * s, 0.18f * s, 0.07f * s}, {0.96f, 0.92f, 0.72f}, 0);
        // The small dark box sits 0.04 * s further along z than the pale one, so it shows in front
        // instead of being buried inside it.
        addBox(parts, {x * s, eyeY, eyeZ + 0.04f * s}, {0.07f * s, 0.08f * s, 0.04f * s}, {0.04f, 0.025f, 0.015f},
                 0);
    }
    scatBox(parts, {-0.52f * s, 0.38f * s, 0.0f}, {0.34f * s, 0.1f * s, 0.44f * s}, k.light, 1, ld, 5);
    scatBox(parts, {0.52f * s, 0.38f * s, 0.0f}, {0.34f * s, 0.1f * s, 0.44f * s}, k.light, -1, ld, 5);
}

void dungBubbleModel(std::vector<Part>& parts, const ScatlingLook& k)
{
    // The core and the ring use fixed sizes; from the look they take just the colours, and its
    // scale acts through the face.
    scatBox(parts, {0.0f, 0.42f, 0.0f}, glm::vec3(0.78f), k.light, 0, scatMix(k.light, k.dark), 5);
    for (int i = 0; i < 6; ++i) {
        // 1.0472 is about a sixth of a turn in radians, so six boxes close the ring. For i = 1 the
        // centre is near x 0.19, y 0.48, z 0.33. Heights alternate around the whole ring because
        // the count is even.
        const float a = 1.0472f * static_cast<float>(i);
        scatBox(parts, {0.38f * std::cos(a), i % 2 == 0 ? 0.38f : 0.48f, 0.38f * std::sin(a)}, glm::vec3(0.34f),
                k.dark, 0, scatMix(k.dark, k.light), 5);
    }
    scatlingFace(parts, k, 0.55f, 0.38f);
}

// These rows are in final units, placed to sit on a stack already enlarged by 2.45, whose top
// centre is at about 2.5. A new scale for that type means moving this table too. The last three
// rows stop after the pattern, leaving flags, roll and role at their defaults.
const ModelRow kScatlordCrown[] = {
    {{0.0f, 2.55f, 0.0f}, {2.15f, 0.34f, 2.05f}, {0.52f, 0.34f, 0.16f}, 0, {0.4768f, 0.3076f, 0.142f}, 5, 0}, // 10
    {{0.0f, 2.82f, 0.0f}, {1.65f, 0.24f, 1.55f}, {0.68f, 0.48f, 0.24f}, 0, {0.6152f, 0.4296f, 0.2112f}, 5, 0}, // 11
    {{-0.52f, 3.12f, 0.0f}, {0.24f, 0.62f, 0.24f}, {0.96f, 0.76f, 0.14f}, 0, {0.58f, 0.34f, 0.04f}, 7},
    {{0.0f, 3.12f, 0.0f}, {0.24f, 0.62f, 0.24f}, {0.96f, 0.76f, 0.14f}, 0, {0.58f, 0.34f, 0.04f}, 7},
    {{0.52f, 3.12f, 0.0f}, {0.24f, 0.62f, 0.24f}, {0.96f, 0.76f, 0.14f}, 0, {0.58f, 0.34f, 0.04f}, 7},
};

// Accents here are written out, not computed. Row 0 equals scatMix of its own colour with the leaf
// green 0.2, 0.42, 0.1: red is 0.34 * 0.82 + 0.2 * 0.18 = 0.3148. Recolouring a row leaves its
// accent behind unless it is worked out again.
const ModelRow kCornGuardChest[] = {
    {{0.0f, 1.16f, 0.0f}, {0.66f, 0.8f, 0.38f}, {0.34f, 0.58f, 0.16f}, 0, {0.3148f, 0.5512f, 0.1492f}, 5, 0}, // 0
    {{0.0f, 1.22f, 0.22f}, {0.48f, 0.58f, 0.1f}, {0.96f, 0.72f, 0.08f}, 0, {1.0f, 0.88f, 0.24f}, 7, 0}, // 1
};

// Legs swing opposite to each other, and each arm opposite to the leg on its side. The last two
// rows share swing 1 with the arm at x 0.42, so what it holds moves in the same phase.
const ModelRow kCornGuardRest[] = {
    {{0.0f, 1.78f, 0.02f}, {0.58f, 0.48f, 0.52f}, {0.96f, 0.72f, 0.08f}, 0, {0.9672f, 0.7488f, 0.1088f}, 5, 0}, // 11
    {{0.0f, 1.82f, 0.29f}, {0.46f, 0.12f, 0.05f}, {0.1f, 0.08f, 0.04f}, 0, kSame, 0, 0}, // 12
    {{0.0f, 2.12f, -0.02f}, {0.18f, 0.38f, 0.18f}, {0.2f, 0.42f, 0.1f}, 0, {0.34f, 0.58f, 0.16f}, 2, 0}, // 13
    {{-0.18f, 2.2f, -0.02f}, {0.12f, 0.28f, 0.12f}, {0.2f, 0.42f, 0.1f}, 0, {0.34f, 0.58f, 0.16f}, 2, 0}, // 14
    {{0.18f, 2.2f, -0.02f}, {0.12f, 0.28f, 0.12f}, {0.2f, 0.42f, 0.1f}, 0, {0.34f, 0.58f, 0.16f}, 2, 0}, // 15
    {{-0.2f, 0.45f, 0.0f}, {0.24f, 0.9f, 0.26f}, {0.2f, 0.42f, 0.1f}, 1, {0.2252f, 0.4488f, 0.1108f}, 5, 0}, // 16
    {{0.2f, 0.45f, 0.0f}, {0.24f, 0.9f, 0.26f}, {0.2f, 0.42f, 0.1f}, -1, {0.2252f, 0.4488f, 0.1108f}, 5, 0}, // 17
    {{-0.42f, 1.18f, 0.0f}, {0.18f, 0.78f, 0.18f}, {0.34f, 0.58f, 0.16f}, -1, {0.3148f, 0.5512f, 0.1492f}, 5, 0}, // 18
    {{0.42f, 1.18f, 0.0f}, {0.18f, 0.78f, 0.18f}, {0.34f, 0.58f, 0.16f}, 1, {0.3148f, 0.5512f, 0.1492f}, 5, 0}, // 19
    {{0.57f, 0.84f, 0.12f}, {0.18f, 1.28f, 0.18f}, {0.62f, 0.34f, 0.1f}, 1, {0.6884f, 0.4372f, 0.1252f}, 6, 0}, // 20
    {{0.57f, 0.22f, 0.12f}, {0.38f, 0.3f, 0.38f}, {0.62f, 0.34f, 0.1f}, 1, {0.6884f, 0.4372f, 0.1252f}, 6, 0}, // 21
};

const ModelRow kScatlingTraderExtras[] = {
    {{0.0f, 1.25f, 0.22f}, {0.58f, 0.72f, 0.12f}, {0.72f, 0.22f, 0.18f}, 0, {0.7632f, 0.3136f, 0.18f}, 6, 0}, // 15
    {{0.46f, 0.86f, -0.12f}, {0.48f, 0.76f, 0.52f}, {0.44f, 0.28f, 0.12f}, 0, {0.5048f, 0.3412f, 0.138f}, 5, 0}, // 16
};

const ModelRow kScavengerExtras[] = {
    {{0.0f, 0.75f, -0.28f}, {0.56f, 0.66f, 0.34f}, {0.3f, 0.34f, 0.3f}, 0, {0.3756f, 0.34f, 0.2676f}, 6, 0}, // 15
    {{0.42f, 0.44f, 0.08f}, {0.18f, 0.72f, 0.18f}, {0.52f, 0.56f, 0.52f}, 1, {0.5812f, 0.5708f, 0.4624f}, 6, 0}, // 16
};

void cornGuardModel(std::vector<Part>& parts)
{
    // The order matches the table numbers: chest 0 and 1, nine kernels 2 to 10, the rest from 11.
    // The kernels lie at z 0.295, ahead of the plate centred at 0.22, and swap its colour and
    // accent.
    appendRows(parts, kCornGuardChest);
    for (float y : {1.04f, 1.22f, 1.4f})
        for (float x : {-0.14f, 0.0f, 0.14f})
            scatBox(parts, {x, y, 0.295f}, {0.1f, 0.1f, 0.06f}, {1.0f, 0.88f, 0.24f}, 0, {0.96f, 0.72f, 0.08f}, 7);
    appendRows(parts, kCornGuardRest);
}

} // namespace

bool scatlingModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    switch (type) {
    case EntityType::Scatling:
    case EntityType::CornbackScatling:
    case EntityType::SterlingScatlord: {
        const ScatlingLook k = scatlingLook(type);
        scatlingTiers(parts, k);
        // Scaled here because scatlingFace takes the eye position as final.
        scatlingFace(parts, k, 0.72f * k.scale, 0.39f * k.scale);
        if (type == EntityType::CornbackScatling)
            for (int i = 0; i < 5; ++i) {
                // Five spikes run diagonally across the back, from x -0.32, z -0.12 to x 0.32, z
                // 0.2. They are in fixed units and do not follow the look's scale.
                const float f = static_cast<float>(i);
                scatBox(parts, {-0.32f + 0.16f * f, 0.89f, -0.12f + 0.08f * f}, {0.12f, 0.22f, 0.12f},
                        {0.96f, 0.76f, 0.12f}, 0, {0.8844f, 0.6844f, 0.1056f}, 6);
            }
        if (type == EntityType::SterlingScatlord)
            appendRows(parts, kScatlordCrown);
        return true;
    }
    case EntityType::DungBubble:
        dungBubbleModel(parts, scatlingLook(type));
        return true;
    case EntityType::CornGuard:
        cornGuardModel(parts);
        return true;
    case EntityType::ScatlingTrader:
        modelBiped(parts, {0.46f, 0.32f, 0.13f}, {0.36f, 0.58f, 0.24f}, {0.25f, 0.18f, 0.08f}, {0.96f, 0.74f, 0.18f},
                   5, 1.72f);
        appendRows(parts, kScatlingTraderExtras);
        return true;
    case EntityType::Scavenger:
        modelBiped(parts, {0.26f, 0.42f, 0.24f}, {0.54f, 0.38f, 0.18f}, {0.22f, 0.18f, 0.1f}, {0.84f, 0.62f, 0.22f},
                   5, 1.1f);
        appendRows(parts, kScavengerExtras);
        return true;
    default:
        return false;
    }
}

} // namespace tevak2::mobshape
