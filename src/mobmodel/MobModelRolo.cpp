/*
 * Chooses a box model by entity type and appends its boxes to the caller's part list. One creature
 * is a stock quadruped plus a table of extra rows, one is a stock cube creature alone, and the car
 * is built here from tables and loops. A type outside these three returns false with the list
 * untouched.
 */
#include "mobmodel/MobModelRows.h"
#include "mobmodel/MobModelShapes.h"

namespace tevak2::mobshape {

namespace {

// Appended unchanged after the quadruped, so altering its arguments does not move these boxes. The
// value after the colour is the swing, followed by accent, pattern and flags.
const ModelRow kRoloExtras[] = {
    {{0.0f, 0.72f, 0.7f}, {0.48f, 0.42f, 0.42f}, {0.48f, 0.3f, 0.13f}, 0, {0.86f, 0.65f, 0.4f}, 0, 0}, // 12
    {{0.0f, 0.61f, 1.0f}, {0.32f, 0.22f, 0.38f}, {0.3f, 0.18f, 0.09f}, 0, {0.12f, 0.08f, 0.04f}, 0, 0}, // 13
    {{-0.25f, 1.02f, 0.62f}, {0.18f, 0.42f, 0.12f}, {0.3f, 0.17f, 0.08f}, -1, {0.62f, 0.4f, 0.22f}, 2, 0}, // 14
    {{0.25f, 1.02f, 0.62f}, {0.18f, 0.42f, 0.12f}, {0.3f, 0.17f, 0.08f}, 1, {0.62f, 0.4f, 0.22f}, 2, 0}, // 15
    {{0.0f, 0.63f, -0.86f}, {0.18f, 0.18f, 0.78f}, {0.34f, 0.2f, 0.09f}, 1, {0.62f, 0.42f, 0.21f}, 2, 0}, // 16
};

const ModelRow kWeedCarBody[] = {
    {{0.0f, 0.56f, 0.0f}, {2.55f, 0.72f, 4.05f}, {0.96f, 0.82f, 0.92f}, 0, {0.8376f, 0.7048f, 0.8048f}, 6, 0}, // 0
    {{0.0f, 1.07f, -0.35f}, {1.55f, 0.58f, 1.65f}, {0.98f, 0.58f, 0.84f}, 0, {0.8846f, 0.5116f, 0.7644f}, 6, 0}, // 1
};

// Trailing numbers are positions in the finished list: two body rows and six stripes come first,
// so this table starts at 8.
const ModelRow kWeedCarFittings[] = {
    {{-1.24f, 0.82f, -0.6f}, {0.12f, 0.22f, 2.4f}, {0.96f, 0.92f, 0.84f}, 0, kSame, 0, 0}, // 8
    {{1.24f, 0.82f, -0.6f}, {0.12f, 0.22f, 2.4f}, {0.96f, 0.92f, 0.84f}, 0, kSame, 0, 0}, // 9
    {{-0.55f, 1.55f, -0.38f}, {0.22f, 0.48f, 0.12f}, {0.96f, 0.8f, 0.9f}, 0, {0.25f, 0.12f, 0.2f}, 0, 0}, // 10
    {{0.55f, 1.55f, -0.38f}, {0.22f, 0.48f, 0.12f}, {0.96f, 0.8f, 0.9f}, 0, {0.25f, 0.12f, 0.2f}, 0, 0}, // 11
    {{0.0f, 0.68f, -2.28f}, {0.32f, 0.32f, 0.7f}, {0.96f, 0.92f, 0.84f}, 1, {0.98f, 0.56f, 0.84f}, 0, 0}, // 12
    {{-0.88f, 0.72f, 0.75f}, {0.24f, 0.24f, 0.05f}, {0.42f, 0.82f, 1.0f}, 0, kSame, 6, 0}, // 13
    {{0.88f, 0.72f, 0.75f}, {0.24f, 0.24f, 0.05f}, {1.0f, 0.78f, 0.22f}, 0, kSame, 6, 0}, // 14
};

constexpr glm::vec3 kWeedCarStripes[6] = {{0.92f, 0.06f, 0.12f}, {1.0f, 0.48f, 0.05f}, {1.0f, 0.92f, 0.12f},
                                          {0.18f, 0.78f, 0.22f}, {0.16f, 0.38f, 0.95f}, {0.55f, 0.2f, 0.9f}};

void weedCarModel(std::vector<Part>& parts)
{
    appendRows(parts, kWeedCarBody);
    // The loop count must match the stripe colour array, which i indexes. Centres climb from y
    // 0.98 to 0.98 + 0.11 * 5 = 1.53.
    for (int i = 0; i < 6; ++i)
        modelPatternBox(parts, {0.0f, 0.98f + 0.11f * static_cast<float>(i), 1.25f}, {1.45f, 0.09f, 0.1f},
                        kWeedCarStripes[i], 6);
    appendRows(parts, kWeedCarFittings);
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.35f, 1.35f}) {
            // Finish with this reference before adding another box, because growth of a vector
            // invalidates references to its elements.
            Part& wheel = addBox(parts, {x, 0.18f, z}, glm::vec3(0.46f), {0.035f, 0.035f, 0.04f}, 1);
            wheel.accent = {0.1547f, 0.1547f, 0.1624f};
            wheel.pattern = 6;
        }
}

} // namespace

bool roloFamilyModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    switch (type) {
    case EntityType::Rolo:
        modelQuadruped(parts, {0.38f, 0.25f, 0.12f}, {0.54f, 0.35f, 0.16f}, {0.9f, 0.72f, 0.48f}, 4, 0.82f, 0.66f,
                       1.28f, 0.62f);
        appendRows(parts, kRoloExtras);
        return true;
    case EntityType::WeedGoblin:
        modelCubeCreature(parts, {0.22f, 0.72f, 0.28f}, {0.86f, 0.22f, 0.76f}, 7, 0.65f);
        return true;
    case EntityType::WeedCar:
        weedCarModel(parts);
        return true;
    default:
        return false;
    }
}

} // namespace tevak2::mobshape
