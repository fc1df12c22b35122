/*
 * Builds the six object characters of VantoshObject: a table of boxes gives the object itself, and
 * shared thin limbs, eyes and a mouth are added around it. The variant, taken modulo 6, picks both
 * the table and the frame that tells where arms and face belong, so the switch and
 * kObjectShowFrames have to keep the same order.
 */
#include "mobmodel/MobModelRows.h"
#include "mobmodel/MobModelShapes.h"

namespace tevak2::mobshape {

namespace {

// Arm height, object height and face plane of each object.
struct ObjectShowFrame {
    // Also the base line from which the heights of the eyes and mouth are measured.
    float armY;
    float height;
    // Lies about 0.01 in front of the object's main surface: the eraser is 0.46 deep, so its front
    // is at 0.23 and its face plane at 0.24.
    float face;
};

constexpr ObjectShowFrame kObjectShowFrames[6] = {
    {1.1f, 0.95f, 0.19f}, {1.05f, 1.0f, 0.32f}, {0.98f, 0.62f, 0.24f},
    {1.05f, 1.0f, 0.25f}, {1.05f, 1.0f, 0.11f}, {1.05f, 1.0f, 0.09f},
};

const ModelRow kObjectShowMarker[] = {
    {{0.0f, 1.05f, 0.0f}, {0.36f, 0.95f, 0.36f}, {0.98f, 0.78f, 0.18f}},
    {{0.0f, 1.58f, 0.0f}, {0.37f, 0.1f, 0.37f}, {0.7f, 0.72f, 0.76f}},
    {{0.0f, 1.72f, 0.0f}, {0.36f, 0.18f, 0.36f}, {0.96f, 0.58f, 0.66f}},
    {{0.0f, 0.5f, 0.0f}, {0.26f, 0.16f, 0.26f}, {0.9f, 0.76f, 0.56f}},
    {{0.0f, 0.4f, 0.0f}, {0.09f, 0.08f, 0.09f}, {0.18f, 0.18f, 0.2f}},
};
const ModelRow kObjectShowCup[] = {
    {{0.0f, 1.0f, 0.0f}, {0.62f, 0.95f, 0.62f}, {0.97f, 0.97f, 0.95f}},
    {{0.0f, 1.12f, 0.0f}, {0.64f, 0.18f, 0.64f}, {0.86f, 0.22f, 0.24f}},
    {{0.0f, 1.5f, 0.0f}, {0.66f, 0.06f, 0.66f}, {0.9f, 0.9f, 0.88f}},
};
// The blue sleeve is 0.02 larger in width and height, so it wraps the rear half of the pink block.
const ModelRow kObjectShowEraser[] = {
    {{0.0f, 0.95f, 0.0f}, {0.82f, 0.62f, 0.46f}, {0.95f, 0.58f, 0.64f}},
    {{0.0f, 0.95f, -0.12f}, {0.84f, 0.64f, 0.24f}, {0.4f, 0.56f, 0.92f}},
};
const ModelRow kObjectShowPen[] = {
    {{0.0f, 1.0f, 0.0f}, {0.48f, 0.95f, 0.48f}, {0.1f, 0.1f, 0.12f}},
    {{0.0f, 1.3f, 0.0f}, {0.49f, 0.36f, 0.49f}, {0.86f, 0.56f, 0.2f}},
    {{0.0f, 1.54f, 0.0f}, {0.18f, 0.1f, 0.18f}, {0.8f, 0.8f, 0.82f}},
};
// The pages are shifted by 0.04 and reach x = 0.38, past the cover's edge at 0.37, so they show on
// that side only.
const ModelRow kObjectShowBook[] = {
    {{0.0f, 1.02f, 0.0f}, {0.74f, 0.92f, 0.2f}, {0.8f, 0.16f, 0.2f}},
    {{0.04f, 1.02f, 0.0f}, {0.68f, 0.86f, 0.16f}, {0.98f, 0.96f, 0.88f}},
};
const ModelRow kObjectShowCoin[] = {
    {{0.0f, 1.02f, 0.0f}, {0.82f, 0.82f, 0.14f}, {0.96f, 0.78f, 0.2f}},
    {{0.0f, 1.02f, 0.075f}, {0.62f, 0.62f, 0.02f}, {0.86f, 0.66f, 0.12f}},
};

constexpr glm::vec3 kObjectShowLimb{0.03f, 0.03f, 0.04f};

} // namespace

// Appends to parts for VantoshObject and returns false without changes for other types.
bool objectShowModel(std::vector<Part>& parts, EntityType type, uint8_t variant)
{
    if (type != EntityType::VantoshObject)
        return false;
    // The modulo accepts any variant, for example 7 becomes the cup at 1. The default label is
    // therefore reached only by 5.
    switch (variant % 6) {
    case 0: appendRows(parts, kObjectShowMarker); break;
    case 1: appendRows(parts, kObjectShowCup); break;
    case 2: appendRows(parts, kObjectShowEraser); break;
    case 3: appendRows(parts, kObjectShowPen); break;
    case 4: appendRows(parts, kObjectShowBook); break;
    default: appendRows(parts, kObjectShowCoin); break;
    }
    const ObjectShowFrame& fr = kObjectShowFrames[variant % 6];
    // Each arm swings against the leg on its own side.
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        const int32_t legSwing = side == 0 ? -1 : 1;
        addBox(parts, {0.13f * s, 0.25f, 0.0f}, {0.06f, 0.5f, 0.06f}, kObjectShowLimb, legSwing);
        modelFoot(parts, {0.15f * s, 0.04f, 0.06f}, {0.16f, 0.08f, 0.22f}, kObjectShowLimb, legSwing);
        addBox(parts, {0.42f * s, fr.armY, 0.0f}, {0.05f, 0.55f, 0.05f}, kObjectShowLimb, -legSwing).roll =
            0.5f * s;
    }
    // Offsets scale with the object's height so that the face fits low objects too. The eraser
    // gets eyes at 0.98 + 0.16 * 0.62 = 1.079 and its mouth at about 0.906.
    modelEyes(parts, {0.0f, fr.armY + 0.16f * fr.height, fr.face + 0.02f}, 0.1f, 0.11f, {0.045f, 0.035f, 0.04f},
              true);
    modelMouth(parts, {0.0f, fr.armY - 0.12f * fr.height, fr.face + 0.025f}, 0.16f, {0.16f, 0.07f, 0.07f});
    return true;
}

} // namespace tevak2::mobshape
