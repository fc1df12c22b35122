/*
 * Builds the models of the classic monsters by appending parts to the caller's list.
 * classicMonsterModel selects on the type and either calls a shared shape helper or one of the
 * local builders, some of which then adjust parts by index. That indexing starts at 0, so parts
 * has to be empty on entry. A type that is not handled returns false with the list unchanged.
 */
#include "mobmodel/MobModelShapes.h"

#include <cmath>

namespace tevak2::mobshape {

namespace {

// Takes the ordinary biped and thins it into bones, then adds ribs, pelvis and teeth. The edits
// rely on the order in which modelBiped lays its parts.
void skeletonModel(std::vector<Part>& parts)
{
    modelBiped(parts, {0.83f, 0.8f, 0.69f}, {0.94f, 0.91f, 0.81f}, {0.84f, 0.82f, 0.72f}, {0.4f, 0.37f, 0.3f}, 0,
               1.9f);
    parts[0].size = {0.12f, 0.66f, 0.13f};
    // Only x and z shrink, so these four parts keep their length.
    for (size_t i = 2; i <= 5; ++i)
        parts[i].size.x = parts[i].size.z = 0.105f;
    for (float y : {0.96f, 1.1f, 1.24f, 1.38f})
        addBox(parts, {0.0f, y, 0.015f}, {0.5f, 0.065f, 0.23f}, {0.87f, 0.84f, 0.73f}, 0);
    addBox(parts, {0.0f, 0.86f, 0.0f}, {0.42f, 0.12f, 0.25f}, {0.86f, 0.83f, 0.73f}, 0);
    // Finds the eyes by their flag, not by index, and sets both colours so that no trace of the
    // old accent remains.
    for (Part& p : parts)
        if (p.eye != 0)
            p.color = p.accent = {0.055f, 0.045f, 0.035f};
    modelMouth(parts, {0.0f, 1.65f, 0.267f}, 0.34f, {0.11f, 0.085f, 0.06f});
    // The teeth reach z = 0.2875 and so stand in front of the mouth, which is placed at 0.267.
    for (float x : {-0.12f, -0.04f, 0.04f, 0.12f})
        addBox(parts, {x, 1.65f, 0.28f}, {0.035f, 0.09f, 0.015f}, {0.9f, 0.87f, 0.78f}, 0);
}

void blastlingModel(std::vector<Part>& parts)
{
    const glm::vec3 green{0.31f, 0.62f, 0.23f};
    // The green scaled by 0.946, for example 0.62 * 0.946 = 0.58652. The foot colour below is the
    // same green times 0.78, so a new green means recomputing both.
    const glm::vec3 accent{0.29326f, 0.58652f, 0.21758f};
    const glm::vec3 face{0.035f, 0.095f, 0.025f};
    // The reference is finished with before the next addBox, since a growing vector may move its
    // elements.
    Part& body = addBox(parts, {0.0f, 0.9f, 0.0f}, {0.43f, 0.82f, 0.34f}, green, 0);
    body.accent = accent;
    body.pattern = 5;
    Part& head = addBox(parts, {0.0f, 1.46f, 0.015f}, {0.62f, 0.57f, 0.56f}, green, 0);
    head.accent = accent;
    head.pattern = 5;
    const glm::vec3 foot{0.2418f, 0.4836f, 0.1794f};
    // Feet on the same diagonal share a swing sign.
    modelFoot(parts, {-0.21f, 0.25f, -0.22f}, {0.25f, 0.5f, 0.3f}, foot, 1);
    modelFoot(parts, {-0.21f, 0.25f, 0.22f}, {0.25f, 0.5f, 0.3f}, foot, -1);
    modelFoot(parts, {0.21f, 0.25f, -0.22f}, {0.25f, 0.5f, 0.3f}, foot, -1);
    modelFoot(parts, {0.21f, 0.25f, 0.22f}, {0.25f, 0.5f, 0.3f}, foot, 1);
    modelEyes(parts, {0.0f, 1.54f, 0.305f}, 0.15f, 0.14f, face, false);
    // Four overlapping pieces form one mouth: an upright bar, a wide bar across it and two corners
    // that hang 0.06 below the wide one.
    addBox(parts, {0.0f, 1.37f, 0.305f}, {0.105f, 0.19f, 0.022f}, face, 0);
    addBox(parts, {0.0f, 1.29f, 0.305f}, {0.3f, 0.11f, 0.022f}, face, 0);
    addBox(parts, {-0.1f, 1.23f, 0.305f}, {0.09f, 0.11f, 0.022f}, face, 0);
    addBox(parts, {0.1f, 1.23f, 0.305f}, {0.09f, 0.11f, 0.022f}, face, 0);
}

void emberkinModel(std::vector<Part>& parts)
{
    const glm::vec3 flame{1.0f, 0.68f, 0.1f};
    addBox(parts, {0.0f, 1.05f, 0.0f}, {0.5f, 0.48f, 0.5f}, flame, 0);
    modelEyes(parts, {0.0f, 1.12f, 0.258f}, 0.13f, 0.1f, {0.18f, 0.06f, 0.015f}, false);
    modelMouth(parts, {0.0f, 0.98f, 0.258f}, 0.19f, {0.16f, 0.07f, 0.07f});
    // Three rings of four rods at heights 0.42, 0.78 and 1.14, with the middle ring wider. Each
    // ring is turned 0.65 further than the one below, so rods do not line up vertically. The first
    // rod of the middle ring lands at about x = 0.382, z = 0.290.
    for (int r = 0; r < 3; ++r) {
        const float y = 0.42f + 0.36f * static_cast<float>(r);
        const float R = r == 1 ? 0.48f : 0.37f;
        const float phase = 0.65f * static_cast<float>(r);
        for (int k = 0; k < 4; ++k) {
            const float a = static_cast<float>(k) * 1.5707964f + phase;
            Part& rod = addBox(parts, {R * std::cos(a), y, R * std::sin(a)}, {0.13f, 0.42f, 0.13f}, flame, 0);
            rod.accent = {0.67f, 0.21f, 0.025f};
            rod.pattern = 7;
        }
    }
}

} // namespace

// Returns true when a model was appended. The variant is ignored.
bool classicMonsterModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    switch (type) {
    case EntityType::Zombie:
        modelBiped(parts, {0.18f, 0.47f, 0.43f}, {0.36f, 0.55f, 0.3f}, {0.25f, 0.25f, 0.43f}, {0.12f, 0.22f, 0.14f},
                   0, 1.9f);
        // Recolours two of the biped's parts, accent included, so they differ from the colours
        // passed in above.
        parts[4].color = parts[4].accent = parts[5].color = parts[5].accent = {0.31f, 0.49f, 0.26f};
        return true;
    case EntityType::IceZombie:
        modelBiped(parts, {0.42f, 0.72f, 0.84f}, {0.66f, 0.92f, 1.0f}, {0.36f, 0.52f, 0.78f}, {0.82f, 0.96f, 1.0f},
                   6, 1.95f);
        return true;
    case EntityType::Skeleton:
        skeletonModel(parts);
        return true;
    case EntityType::Blastling:
        blastlingModel(parts);
        return true;
    case EntityType::Spider:
        modelSpider(parts, {0.16f, 0.12f, 0.12f}, {0.2f, 0.05f, 0.05f});
        return true;
    case EntityType::Wailer:
        modelCubeCreature(parts, {0.93f, 0.93f, 0.93f}, {0.62f, 0.62f, 0.68f}, 4, 2.0f);
        return true;
    case EntityType::Emberkin:
        emberkinModel(parts);
        return true;
    default:
        return false;
    }
}

} // namespace tevak2::mobshape
