/*
 * Builds the box models of the four-legged farm animals and the chicken; a builder returns false
 * and adds nothing for a type it does not know. For a quadruped, a table row gives colours and
 * proportions, modelQuadruped lays down the basic boxes, and the legs are then reshaped by index
 * before ears, horns, patches, snout and tail are appended. Those indices count from the start of
 * the list, so the list must be empty on entry.
 */
#include "mobmodel/MobModelShapes.h"

namespace tevak2::mobshape {

namespace {

struct FarmAnimalRow {
    EntityType type;
    glm::vec3 body;
    glm::vec3 head; // (-1, ...) means the body colour
    int32_t pattern;
    float height;
    float legHeight;
    bool darkLegs;
    glm::vec3 dark;
    glm::vec3 innerEar;
};

// A negative x cannot be a colour channel, so it marks a head that takes the body colour. Only the
// sign of x is tested.
constexpr glm::vec3 kFarmSame{-1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kFarmBrown{0.19f, 0.12f, 0.085f};

const FarmAnimalRow kFarmAnimals[] = {
    {EntityType::Cow, {0.87f, 0.83f, 0.73f}, kFarmSame, 0, 0.63f, 0.4f, true, kFarmBrown, kFarmBrown},
    {EntityType::Pig, {0.91f, 0.53f, 0.58f}, kFarmSame, 0, 0.5f, 0.27f, false, kFarmBrown, {0.68f, 0.29f, 0.34f}},
    {EntityType::Sheep, {0.92f, 0.9f, 0.82f}, {0.32f, 0.26f, 0.21f}, 2, 0.63f, 0.4f, true, kFarmBrown, kFarmBrown},
    {EntityType::VoidCow, {0.18f, 0.12f, 0.28f}, kFarmSame, 0, 0.63f, 0.4f, true, {0.65f, 0.42f, 0.86f},
     {0.65f, 0.42f, 0.86f}},
};

} // namespace

bool farmAnimalModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    const FarmAnimalRow* row = nullptr;
    for (const FarmAnimalRow& r : kFarmAnimals)
        if (r.type == type)
            row = &r;
    if (row == nullptr)
        return false;
    const glm::vec3 C = row->body;
    const glm::vec3 head = row->head.x < 0.0f ? C : row->head;
    const float h = row->height;
    const float L = row->legHeight;
    const bool horned = type == EntityType::Cow || type == EntityType::VoidCow;
    modelQuadruped(parts, C, head, C * 0.91f, row->pattern, 0.78f, h, 1.05f, L);
    const glm::vec3 legColor = row->darkLegs ? row->dark : C;
    // Entries 2 to 5 are the legs from modelQuadruped. Colour and accent change together so that
    // neither keeps the old shade.
    for (size_t i = 2; i <= 5; ++i) {
        parts[i].size.x = parts[i].size.z = 0.18f;
        parts[i].color = parts[i].accent = legColor;
    }
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        // Head heights are leg length plus 0.7 of the body height plus an offset: a cow's ear sits
        // at 0.4 + 0.441 + 0.16 = 1.001, a pig's at 0.27 + 0.35 + 0.16 = 0.78.
        modelEar(parts, {0.32f * s, L + 0.7f * h + 0.16f, 0.66f}, {0.23f, 0.13f, 0.18f}, C, row->innerEar, 0.25f * s);
        if (horned) {
            addBox(parts, {0.22f * s, L + 0.7f * h + 0.34f, 0.59f}, {0.1f, 0.29f, 0.11f}, {0.8f, 0.75f, 0.59f}, 0);
            // These slabs span x 0.388 to 0.402, just past 0.39, which is half of the 0.78 given
            // to modelQuadruped.
            addBox(parts, {0.395f * s, L + 0.56f * h, -0.23f}, {0.014f, 0.34f, 0.37f}, row->dark, 0);
            addBox(parts, {0.395f * s, L + 0.42f * h, 0.25f}, {0.014f, 0.23f, 0.25f}, row->dark, 0);
        }
    }
    if (type == EntityType::Pig) {
        addBox(parts, {0.0f, L + 0.7f * h - 0.06f, 0.99f}, {0.37f, 0.22f, 0.18f}, {0.98f, 0.64f, 0.67f}, 0);
        // The snout's front face is at 0.99 + 0.09 = 1.08; nostrils centred at 1.088 reach 1.0955
        // and so show in front of it.
        addBox(parts, {-0.085f, L + 0.7f * h - 0.04f, 1.088f}, {0.05f, 0.075f, 0.015f}, {0.45f, 0.16f, 0.2f}, 0);
        addBox(parts, {0.085f, L + 0.7f * h - 0.04f, 1.088f}, {0.05f, 0.075f, 0.015f}, {0.45f, 0.16f, 0.2f}, 0);
        addBox(parts, {0.03f, L + 0.3f, -0.64f}, {0.12f, 0.15f, 0.14f}, C, 0).roll = 0.6f;
        return true;
    }
    const glm::vec3 nose = type == EntityType::Sheep ? row->dark : glm::vec3(0.72f, 0.44f, 0.42f);
    addBox(parts, {0.0f, L + 0.7f * h - 0.11f, 0.99f}, {0.41f, 0.21f, 0.16f}, nose, 0);
    addBox(parts, {0.0f, L + 0.28f, -0.67f}, {0.09f, 0.4f, 0.09f}, C, 0);
    return true;
}

bool chickenModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    if (type != EntityType::Chicken)
        return false;
    const glm::vec3 W{0.96f, 0.93f, 0.84f};
    const glm::vec3 Y{0.96f, 0.62f, 0.12f};
    const glm::vec3 red{0.77f, 0.09f, 0.075f};
    addBox(parts, {0.0f, 0.35f, -0.04f}, {0.38f, 0.35f, 0.48f}, W, 0);
    addBox(parts, {0.0f, 0.55f, 0.19f}, {0.27f, 0.3f, 0.28f}, W, 0).head = 1;
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        addBox(parts, {0.23f * s, 0.37f, -0.05f}, {0.1f, 0.22f, 0.36f}, W * 0.88f, side);
        modelFoot(parts, {0.1f * s, 0.1f, 0.04f}, {0.055f, 0.2f, 0.065f}, Y, side);
        Part& toes = addBox(parts, {0.1f * s, 0.028f, 0.11f}, {0.12f, 0.045f, 0.19f}, Y, side);
        // The pivot is the top of the leg, 0.1 + 0.2 / 2 = 0.2 high, so the toes swing from there
        // and not about their own low centre.
        toes.hasPivot = 1;
        toes.pivot = {0.1f * s, 0.2f, 0.04f};
    }
    addBox(parts, {0.0f, 0.57f, 0.385f}, {0.18f, 0.1f, 0.14f}, Y, 0);
    addBox(parts, {0.0f, 0.43f, 0.345f}, {0.08f, 0.13f, 0.07f}, red, 0);
    addBox(parts, {0.0f, 0.74f, 0.18f}, {0.06f, 0.1f, 0.24f}, red, 0);
    addBox(parts, {0.0f, 0.47f, -0.32f}, {0.23f, 0.29f, 0.12f}, W, 0).pitch = -0.45f;
    modelEyes(parts, {0.0f, 0.61f, 0.337f}, 0.076f, 0.061f, {0.045f, 0.034f, 0.03f}, false);
    return true;
}

} // namespace tevak2::mobshape
