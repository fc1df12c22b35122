/*
 * Builds the box models of three entity types. bossFamilyModel picks the type and appends to the
 * caller's list, mostly from fixed tables whose rows give centre, size, colour, swing, accent and
 * pattern. Zorvek also gets parts computed in loops, where angles and heights follow a formula,
 * added between its tables. Parts that should move together share a swing sign, and opposite signs
 * make them move against each other.
 */
#include "mobmodel/MobModelRows.h"
#include "mobmodel/MobModelShapes.h"

#include <cmath>

namespace tevak2::mobshape {

namespace {

constexpr glm::vec3 kZNight{0.03f, 0.04f, 0.08f};
constexpr glm::vec3 kZSlate{0.07f, 0.09f, 0.16f};
constexpr glm::vec3 kZSteel{0.22f, 0.3f, 0.48f};
constexpr glm::vec3 kZCyan{0.3f, 0.95f, 1.0f};
constexpr glm::vec3 kZEmber{1.0f, 0.42f, 0.1f};
constexpr glm::vec3 kZPale{0.62f, 0.64f, 0.6f};
constexpr glm::vec3 kZDusk{0.12f, 0.15f, 0.26f};

// Body, rocks, shoulders, chest seams and head; the face carries no eye marks, so the head stays still.
const ModelRow kZorvekTorso[] = {
    {{0.0f, 1.6f, 0.0f}, {6.2f, 3.4f, 5.8f}, kZNight, 0, kZSlate, 0}, // 0
    {{0.0f, 3.4f, 0.0f}, {5.4f, 3.2f, 5.0f}, kZSlate, 0, kZSteel, 0}, // 1
    {{0.0f, 5.2f, 0.0f}, {4.4f, 2.6f, 4.0f}, kZDusk, 0, kZSteel, 0}, // 2
    {{0.0f, 6.5f, 0.0f}, {5.2f, 1.2f, 4.4f}, kZNight, 0, kZSlate, 0}, // 3
    {{-3.0f, 0.9f, -1.2f}, {1.1f, 1.8f, 1.1f}, kZNight, 0, kZSlate, 0}, // 4
    {{3.1f, 1.3f, 0.8f}, {1.0f, 2.4f, 1.0f}, kZNight, 0, kZSlate, 0}, // 5
    {{-2.2f, 0.7f, 2.3f}, {0.9f, 1.4f, 0.9f}, kZSlate, 0, kZSteel, 0}, // 6
    {{1.8f, 0.6f, -2.6f}, {1.0f, 1.2f, 1.0f}, kZSlate, 0, kZSteel, 0}, // 7
    {{-2.5f, 7.4f, 0.0f}, {0.7f, 1.6f, 0.7f}, kZSlate, 0, kZSteel, 0}, // 8
    {{2.5f, 7.4f, 0.0f}, {0.7f, 1.6f, 0.7f}, kZSlate, 0, kZSteel, 0}, // 9
    {{-2.5f, 8.3f, 0.0f}, {0.35f, 0.7f, 0.35f}, kZEmber, 0, kSame, 7}, // 10
    {{2.5f, 8.3f, 0.0f}, {0.35f, 0.7f, 0.35f}, kZEmber, 0, kSame, 7}, // 11
    {{0.0f, 4.6f, 2.05f}, {0.55f, 2.6f, 0.35f}, kZCyan, 0, kSame, 7}, // 12
    {{0.0f, 3.4f, 2.15f}, {1.1f, 0.5f, 0.3f}, kZCyan, 0, kSame, 7}, // 13
    {{0.0f, 5.9f, 2.0f}, {0.9f, 0.4f, 0.3f}, kZCyan, 0, kSame, 7}, // 14
    {{0.0f, 8.0f, -0.2f}, {2.6f, 2.3f, 2.4f}, kZNight, 0, kSame, 0}, // 15
    {{0.0f, 7.9f, 0.75f}, {1.7f, 1.6f, 0.9f}, kZPale, 0, kZSlate, 0}, // 16
    {{-0.52f, 8.15f, 1.24f}, {0.62f, 0.34f, 0.1f}, kZEmber, 0, kSame, 7}, // 17
    {{0.52f, 8.15f, 1.24f}, {0.62f, 0.34f, 0.1f}, kZEmber, 0, kSame, 7}, // 18
    {{-0.45f, 8.32f, 1.28f}, {0.3f, 0.16f, 0.1f}, kZCyan, 0, kSame, 6}, // 19
    {{0.45f, 8.32f, 1.28f}, {0.3f, 0.16f, 0.1f}, kZCyan, 0, kSame, 6}, // 20
    {{0.0f, 7.45f, 1.22f}, {0.3f, 0.6f, 0.1f}, kZNight, 0, kSame, 0}, // 21
    {{0.0f, 7.3f, 1.26f}, {0.16f, 0.25f, 0.08f}, kZEmber, 0, kSame, 7}, // 22
};

// Each forearm piece repeats the swing of the arm on its side, so the two stay together while left
// and right swing in opposition.
const ModelRow kZorvekArms[] = {
    {{-3.4f, 5.2f, 0.6f}, {0.9f, 3.4f, 1.0f}, kZDusk, 1, kZSteel},
    {{3.4f, 5.2f, 0.6f}, {0.9f, 3.4f, 1.0f}, kZDusk, -1, kZSteel},
    {{-3.5f, 3.2f, 1.1f}, {0.7f, 1.2f, 0.7f}, kZPale, 1, kZSlate},
    {{3.5f, 3.2f, 1.1f}, {0.7f, 1.2f, 0.7f}, kZPale, -1, kZSlate},
};

// The side cubes keep clear of the torso: their inner faces lie at x = 2.75, while the shoulder
// slab ends at 2.6. Unequal heights of 6.8 and 6.4 break the symmetry.
const ModelRow kZorvekOrbs[] = {
    {{-3.0f, 6.8f, 1.6f}, glm::vec3(0.5f), kZCyan, 0, kSame, 7},
    {{3.0f, 6.4f, 1.6f}, glm::vec3(0.5f), kZCyan, 0, kSame, 7},
    {{0.0f, 9.9f, -1.4f}, glm::vec3(0.45f), kZEmber, 0, kSame, 7},
};

// The returned reference points into the vector, so it must not be kept across the next append,
// which may move the storage.
Part& zorvekBox(std::vector<Part>& parts, glm::vec3 c, glm::vec3 s, glm::vec3 color, int32_t swing,
                glm::vec3 accent, int32_t pattern)
{
    Part& p = addBox(parts, c, s, color, swing);
    p.accent = accent;
    p.pattern = pattern;
    return p;
}

void zorvekModel(std::vector<Part>& parts)
{
    appendRows(parts, kZorvekTorso);
    for (int k = 0; k < 7; ++k) {
        // Seven spikes fan out from 0.35 to about 2.82 radians, which spreads them from x = 1.27
        // to -1.28 and bows the middle one furthest back, to z = -0.9. The sine of the doubled
        // angle makes the fan lopsided: about 1.6 high at k = 1 but 0.6 at k = 5.
        const float a = 0.35f + 0.41213334f * static_cast<float>(k);
        const float h = 1.1f + 0.5f * std::sin(2.0f * a);
        const float x = 1.35f * std::cos(a);
        const float z = -0.4f - 0.5f * std::sin(a);
        // Centring at half the height keeps every spike's base at 9.2. The tip below starts where
        // the spike ends: a height of 1.6 spans 9.2 to 10.8 and its tip 10.8 to 11.3.
        zorvekBox(parts, {x, 9.2f + 0.5f * h, z}, {0.42f, h, 0.42f}, kZSlate, 0, kZSteel, 0);
        zorvekBox(parts, {x, 9.2f + h + 0.25f, z}, {0.26f, 0.5f, 0.26f}, {0.88f, 0.72f, 0.24f}, 0, kZEmber, 7);
    }
    appendRows(parts, kZorvekArms);
    // The same claw offset on both hands, not mirrored.
    for (float d : {-0.28f, 0.0f, 0.28f}) {
        // The claws take the swing of the hand they belong to. Their tops at 2.75 reach 0.15 into
        // the hand, whose underside is at 2.6, so no gap shows.
        addBox(parts, {-3.5f + d, 2.3f, 1.35f}, {0.16f, 0.9f, 0.16f}, kZPale, 1);
        addBox(parts, {3.5f + d, 2.3f, 1.35f}, {0.16f, 0.9f, 0.16f}, kZPale, -1);
    }
    for (int k = 0; k < 6; ++k) {
        // Steps of 60 degrees place six limbs evenly by angle around an ellipse of 2.2 by 2.0.
        const float a = 0.5f + 1.0472f * static_cast<float>(k);
        const float x = 2.2f * std::cos(a);
        const float z = 2.0f * std::sin(a);
        // A fixed variation in place of random numbers, so the model is the same on each build: k
        // = 0 to 5 gives lengths 1.6, 2.4, 3.2, 1.6, 2.4, 3.2.
        const float length = 1.6f + 0.8f * static_cast<float>((37 * k % 256) % 3);
        const int32_t swing = k % 2 == 1 ? 1 : -1;
        // The upper piece grows mostly upwards: length 1.6 spans -0.56 to 1.04 and 3.2 spans -0.72
        // to 2.48. The lower piece, from -1.1 to -0.3, therefore overlaps it at each length. It
        // swings the other way, and neighbouring limbs alternate too.
        zorvekBox(parts, {x, 0.4f * length - 0.4f, z}, {0.4f, length, 0.4f}, kZNight, swing, kZSlate, 0);
        zorvekBox(parts, {x, -0.7f, z}, {0.26f, 0.8f, 0.26f}, kZSlate, -swing, kZSteel, 0);
    }
    appendRows(parts, kZorvekOrbs);
}

// Its eyes are plain boxes without eye marks.
const ModelRow kOrangeRows[] = {
    {{0.0f, 0.5f, 0.0f}, {0.78f, 0.72f, 0.78f}, {0.98f, 0.55f, 0.06f}, 0, {0.9512f, 0.523f, 0.0546f}, 5, 0}, // 0
    {{0.0f, 0.55f, 0.0f}, {0.62f, 0.8f, 0.62f}, {0.98f, 0.55f, 0.06f}, 0, {0.9512f, 0.523f, 0.0546f}, 5, 0}, // 1
    {{0.0f, 0.98f, 0.0f}, {0.12f, 0.14f, 0.12f}, {0.2f, 0.62f, 0.16f}, 0, kSame, 0, 0}, // 2
    {{0.16f, 1.02f, 0.0f}, {0.26f, 0.06f, 0.16f}, {0.2f, 0.62f, 0.16f}, 0, kSame, 0, 0}, // 3
    {{-0.17f, 0.6f, 0.34f}, {0.16f, 0.16f, 0.06f}, {0.08f, 0.06f, 0.05f}, 0, kSame, 0, 0}, // 4
    {{0.17f, 0.6f, 0.34f}, {0.16f, 0.16f, 0.06f}, {0.08f, 0.06f, 0.05f}, 0, kSame, 0, 0}, // 5
    {{-0.17f, 0.72f, 0.34f}, {0.2f, 0.05f, 0.06f}, {0.82f, 0.4f, 0.03f}, 0, kSame, 0, 0}, // 6
    {{0.17f, 0.72f, 0.34f}, {0.2f, 0.05f, 0.06f}, {0.82f, 0.4f, 0.03f}, 0, kSame, 0, 0}, // 7
    {{-0.34f, 0.36f, 0.22f}, {0.12f, 0.3f, 0.12f}, {0.82f, 0.4f, 0.03f}, 0, kSame, 0, 0}, // 8
    {{0.34f, 0.36f, 0.22f}, {0.12f, 0.3f, 0.12f}, {0.82f, 0.4f, 0.03f}, 0, kSame, 0, 0}, // 9
    {{0.0f, 0.3f, 0.42f}, {0.44f, 0.16f, 0.14f}, {0.1f, 0.1f, 0.12f}, 0, kSame, 6, 0}, // 10
    {{-0.1f, 0.32f, 0.5f}, {0.06f, 0.06f, 0.04f}, {0.2f, 0.7f, 1.0f}, 0, kSame, 0, 0}, // 11
    {{0.1f, 0.32f, 0.5f}, {0.06f, 0.06f, 0.04f}, {1.0f, 0.3f, 0.3f}, 0, kSame, 0, 0}, // 12
    {{-0.16f, 0.06f, 0.0f}, {0.14f, 0.16f, 0.14f}, {0.82f, 0.4f, 0.03f}, 1, kSame, 0, 0}, // 13
    {{0.16f, 0.06f, 0.0f}, {0.14f, 0.16f, 0.14f}, {0.82f, 0.4f, 0.03f}, -1, kSame, 0, 0}, // 14
};

// With a height of 2.85 centred at 1.42, the board's lower edge lies at about y = 0, on the
// ground.
const ModelRow kHomeroomRaiderBoard = {
    {0.0f, 1.42f, 0.0f}, {1.35f, 2.85f, 0.34f}, {0.95f, 0.32f, 0.62f}, 0, {0.8114f, 0.2768f, 0.5372f}, 6};

} // namespace

// The variant is ignored, so these types look the same in each one. False means the type is not
// handled here and parts is left as it was.
bool bossFamilyModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    switch (type) {
    case EntityType::Zorvek:
        zorvekModel(parts);
        return true;
    case EntityType::Orange:
        appendRows(parts, kOrangeRows);
        return true;
    case EntityType::HomeroomRaider:
        appendRows(parts, {&kHomeroomRaiderBoard, 1});
        // The single row just appended is the last part, so back() is the board. The texture is
        // set here because the row does not carry it.
        parts.back().textured = 1;
        parts.back().texture = 0;
        return true;
    default:
        return false;
    }
}

} // namespace tevak2::mobshape
