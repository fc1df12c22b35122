/*
 * Builds a handful of critters mostly from constant tables of boxes. critterModel picks the kind
 * and copies its rows into the part list with appendRows. Two kinds start from the shared
 * quadruped and add rows for what sets them apart, while the others are described by their table
 * alone. Steps that touch finished parts, such as texturing or shrinking, come after the rows are
 * in.
 */
#include "mobmodel/MobModelRows.h"
#include "mobmodel/MobModelShapes.h"

namespace tevak2::mobshape {

namespace {

// The face boxes show only while the cube's image is missing: the image has the face.
const ModelRow kToskoRows[] = {
    {{0.0f, 0.55f, 0.0f}, {1.1f, 1.1f, 1.1f}, {0.95f, 0.83f, 0.7f}, 0, {0.9338f, 0.7814f, 0.6568f}, 6, 0}, // 0
    {{-0.23f, 0.72f, 0.56f}, {0.16f, 0.2f, 0.05f}, {0.1f, 0.09f, 0.1f}, 0, kSame, 0, kRowUntexturedOnly}, // 1
    {{0.23f, 0.72f, 0.56f}, {0.16f, 0.2f, 0.05f}, {0.1f, 0.09f, 0.1f}, 0, kSame, 0, kRowUntexturedOnly}, // 2
    {{0.0f, 0.4f, 0.56f}, {0.56f, 0.12f, 0.05f}, {0.22f, 0.08f, 0.09f}, 0, {0.1f, 0.09f, 0.1f}, 0, kRowUntexturedOnly}, // 3
    {{-0.3f, 0.08f, 0.16f}, {0.22f, 0.16f, 0.24f}, {0.779f, 0.6806f, 0.574f}, 1, {0.65678f, 0.574292f, 0.48868f}, 6, 0}, // 4
    {{0.3f, 0.08f, 0.16f}, {0.22f, 0.16f, 0.24f}, {0.779f, 0.6806f, 0.574f}, -1, {0.65678f, 0.574292f, 0.48868f}, 6, 0}, // 5
};

// These rows follow the parts of modelQuadruped, which is why their numbers go on from 12. The two
// upright boxes reach y 1.27, and the small cube behind is the tail.
const ModelRow kGubbyExtras[] = {
    {{-0.14f, 0.98f, 0.32f}, {0.12f, 0.58f, 0.12f}, {0.98f, 0.97f, 0.94f}, 0, {0.95f, 0.7f, 0.78f}, 0, 0}, // 12
    {{0.14f, 0.98f, 0.32f}, {0.12f, 0.58f, 0.12f}, {0.98f, 0.97f, 0.94f}, 0, {0.95f, 0.7f, 0.78f}, 0, 0}, // 13
    {{0.0f, 0.42f, -0.38f}, {0.18f, 0.18f, 0.18f}, {1.0f, 1.0f, 0.98f}, 0, {0.95f, 0.7f, 0.78f}, 2, 0}, // 14
};

// Numbered from 12 for the same reason as above. The ears end lower, at y 0.86, and the tail runs
// from z -0.33 back to -0.91; its swing value of 1 sets it moving, where the rows of kGubbyExtras
// have 0.
const ModelRow kArcticFoxExtras[] = {
    {{-0.18f, 0.72f, 0.36f}, {0.14f, 0.28f, 0.1f}, {0.92f, 0.92f, 0.88f}, 0, {0.82f, 0.38f, 0.18f}, 0, 0}, // 12
    {{0.18f, 0.72f, 0.36f}, {0.14f, 0.28f, 0.1f}, {0.92f, 0.92f, 0.88f}, 0, {0.82f, 0.38f, 0.18f}, 0, 0}, // 13
    {{0.0f, 0.4f, -0.62f}, {0.24f, 0.24f, 0.58f}, {0.95f, 0.95f, 0.9f}, 1, {0.82f, 0.38f, 0.18f}, 2, 0}, // 14
};

// A complete model, so its rows start at 0. Several colours are the body colour of row 0
// multiplied out: the head by 1.08, the flippers and tail by 0.8, the nose by 0.55, as in 0.62 *
// 0.8 = 0.496. Recolouring the body means recomputing those rows. The side flippers have opposite
// swing signs and so move against each other.
const ModelRow kWalrusRows[] = {
    {{0.0f, 0.42f, -0.08f}, {1.0f, 0.7f, 1.35f}, {0.62f, 0.55f, 0.48f}, 0, {0.82f, 0.78f, 0.68f}, 2, 0}, // 0
    {{0.0f, 0.62f, 0.66f}, {0.72f, 0.58f, 0.52f}, {0.6696f, 0.594f, 0.5184f}, 0, {0.82f, 0.78f, 0.68f}, 2, 0}, // 1
    {{-0.18f, 0.58f, 0.96f}, {0.1f, 0.34f, 0.08f}, {0.94f, 0.9f, 0.78f}, 0, kSame, 0, 0}, // 2
    {{0.18f, 0.58f, 0.96f}, {0.1f, 0.34f, 0.08f}, {0.94f, 0.9f, 0.78f}, 0, kSame, 0, 0}, // 3
    {{-0.54f, 0.18f, 0.18f}, {0.4f, 0.12f, 0.54f}, {0.496f, 0.44f, 0.384f}, 1, {0.82f, 0.78f, 0.68f}, 0, 0}, // 4
    {{0.54f, 0.18f, 0.18f}, {0.4f, 0.12f, 0.54f}, {0.496f, 0.44f, 0.384f}, -1, {0.82f, 0.78f, 0.68f}, 0, 0}, // 5
    {{0.0f, 0.2f, -0.86f}, {0.62f, 0.14f, 0.38f}, {0.496f, 0.44f, 0.384f}, 0, kSame, 0, 0}, // 6
    {{0.0f, 0.66f, 0.955f}, {0.25f, 0.13f, 0.08f}, {0.341f, 0.3025f, 0.264f}, 0, kSame, 0, 0}, // 7
};

// The five star points lie on a circle of radius 1.35 about (0, 4.3), 72 degrees apart.
const ModelRow kSleepyStarRows[] = {
    {{0.0f, 1.6f, 0.0f}, {3.0f, 3.0f, 2.8f}, {0.52f, 0.74f, 0.16f}, 0, {0.18f, 0.3f, 0.05f}, 0, 0}, // 0
    {{0.0f, 1.7f, 0.0f}, {2.4f, 3.3f, 2.2f}, {0.52f, 0.74f, 0.16f}, 0, {0.18f, 0.3f, 0.05f}, 0, 0}, // 1
    {{0.0f, 2.2f, 0.0f}, {3.3f, 2.1f, 2.4f}, {0.52f, 0.74f, 0.16f}, 0, {0.18f, 0.3f, 0.05f}, 0, 0}, // 2
    {{0.0f, 1.5f, 1.36f}, {1.6f, 1.6f, 0.1f}, {0.7f, 0.9f, 0.24f}, 0, {0.18f, 0.3f, 0.05f}, 0, 0}, // 3
    {{0.0f, 4.3f, 0.5f}, {1.7f, 1.7f, 0.55f}, {0.7f, 0.9f, 0.24f}, 0, {0.18f, 0.3f, 0.05f}, 0, 0}, // 4
    {{-0.000005f, 5.65f, 0.52f}, {0.85f, 0.85f, 0.5f}, {0.7f, 0.9f, 0.24f}, 0, {0.18f, 0.3f, 0.05f}, 0, 0}, // 5
    {{-1.283929f, 4.717165f, 0.52f}, {0.85f, 0.85f, 0.5f}, {0.7f, 0.9f, 0.24f}, 0, {0.18f, 0.3f, 0.05f}, 0, 0}, // 6
    {{-0.7935f, 3.20782f, 0.52f}, {0.85f, 0.85f, 0.5f}, {0.7f, 0.9f, 0.24f}, 0, {0.18f, 0.3f, 0.05f}, 0, 0}, // 7
    {{0.7935234f, 3.207837f, 0.52f}, {0.85f, 0.85f, 0.5f}, {0.7f, 0.9f, 0.24f}, 0, {0.18f, 0.3f, 0.05f}, 0, 0}, // 8
    {{1.28392f, 4.717193f, 0.52f}, {0.85f, 0.85f, 0.5f}, {0.7f, 0.9f, 0.24f}, 0, {0.18f, 0.3f, 0.05f}, 0, 0}, // 9
    {{-0.38f, 4.44f, 0.78f}, {0.34f, 0.12f, 0.06f}, {0.16f, 0.05f, 0.05f}, 0, kSame, 0, 0}, // 10
    {{0.38f, 4.44f, 0.78f}, {0.34f, 0.12f, 0.06f}, {0.16f, 0.05f, 0.05f}, 0, kSame, 0, 0}, // 11
    {{0.0f, 3.94f, 0.78f}, {0.42f, 0.09f, 0.06f}, {0.16f, 0.05f, 0.05f}, 0, kSame, 0, 0}, // 12
    {{0.45f, 2.4f, 1.7f}, {0.08f, 1.5f, 0.08f}, {0.52f, 0.74f, 0.16f}, 0, {0.18f, 0.3f, 0.05f}, 0, 0}, // 13
    {{0.5f, 1.55f, 1.8f}, {0.62f, 0.62f, 0.62f}, {0.7f, 0.9f, 0.24f}, 0, {0.18f, 0.3f, 0.05f}, 0, 0}, // 14
};

} // namespace

// Expects parts to be empty on entry, as buildPartsFor provides, because the cube is addressed by
// index. The variant is ignored, so a kind has one look here. An unlisted kind returns false with
// nothing appended.
bool critterModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    switch (type) {
    case EntityType::ToskoCube:
        appendRows(parts, kToskoRows);
        // Index 0 is the large cube, the first row of the table. Putting another row before it
        // would give the image to the wrong box.
        parts[0].textured = 1;
        parts[0].texture = 0;
        return true;
    case EntityType::Gubby:
        // The quadruped goes first so that the extra rows land behind its parts, in line with
        // their numbering.
        modelQuadruped(parts, {0.96f, 0.95f, 0.92f}, {1.0f, 0.98f, 0.94f}, {0.95f, 0.7f, 0.78f}, 2, 0.55f, 0.45f,
                       0.65f, 0.28f);
        appendRows(parts, kGubbyExtras);
        return true;
    case EntityType::ArcticFox:
        // Same base as the kind above; apart from the colours, only the last three measurements
        // differ.
        modelQuadruped(parts, {0.86f, 0.88f, 0.84f}, {0.95f, 0.95f, 0.9f}, {0.82f, 0.38f, 0.18f}, 2, 0.55f, 0.42f,
                       0.78f, 0.32f);
        appendRows(parts, kArcticFoxExtras);
        return true;
    case EntityType::Walrus:
        appendRows(parts, kWalrusRows);
        return true;
    case EntityType::SleepyStar:
        appendRows(parts, kSleepyStarRows);
        return true;
    case EntityType::MiniSleepyStar:
        appendRows(parts, kSleepyStarRows);
        // Reuses the full-size rows, so an edit to that table changes both stars. It has to follow
        // appendRows, as there is nothing to shrink before. The topmost point, at 5.65 + 0.425 =
        // 6.075, comes down to 2.43.
        scaleParts(parts, 0, 0.4f);
        return true;
    default:
        return false;
    }
}

} // namespace tevak2::mobshape
