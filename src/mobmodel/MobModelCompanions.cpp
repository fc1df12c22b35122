// The hologram cat, the elemental dungeon trio, oriel, the numeral and the
// Zodazed critters.

#include "mobmodel/MobModelShapes.h"

#include "entity/MobData.h"
#include "world/machines/VoroRadeveve.h"

#include <cmath>

namespace tevak2::mobshape {

namespace {

constexpr glm::vec3 kCompanionWhite{1, 1, 1};

// Adds a box with its pattern and accent set. The returned reference holds only until the next box
// is appended, as the vector may then move its parts.
Part& companionBox(std::vector<Part>& parts, glm::vec3 c, glm::vec3 s, glm::vec3 col, int32_t swing,
                   int32_t pattern, glm::vec3 accent)
{
    Part& p = addBox(parts, c, s, col, swing);
    p.pattern = pattern;
    p.accent = accent;
    return p;
}

void hologramCatModel(std::vector<Part>& parts)
{
    modelQuadruped(parts, {0.25f, 0.9f, 1}, {0.45f, 0.95f, 1}, {0.95f, 1, 1}, 5, 0.62f, 0.36f, 0.72f, 0.34f);
    // The accents here and on the tail are the box colour mixed with 18% white, worked out by
    // hand: 0.82 * 0.35 + 0.18 = 0.467. A new colour needs a new accent.
    for (float x : {-0.17f, 0.17f})
        companionBox(parts, {x, 0.86f, 0.24f}, {0.17f, 0.28f, 0.12f}, {0.35f, 0.95f, 1}, 0, 5,
                     {0.467f, 0.959f, 1});
    companionBox(parts, {0, 0.55f, -0.62f}, {0.12f, 0.12f, 0.74f}, {0.25f, 0.9f, 1}, 1, 5, {0.385f, 0.918f, 1});
}

// The element reaches the model only through its sky colour E, which is darkened or lightened for
// the different boxes. Any type other than the skitter and the brute is built as the caster.
void dungeonModel(std::vector<Part>& parts, EntityType type, uint8_t element)
{
    const glm::vec3 E = VoroRadeveve::skyColor(element);
    if (type == EntityType::DungeonSkitter) {
        modelQuadruped(parts, 0.72f * E, E, kCompanionWhite, 7, 0.34f, 0.2f, 0.38f, 0.12f);
        return;
    }
    const bool brute = type == EntityType::DungeonBrute;
    modelBiped(parts, 0.55f * E, E, 0.35f * E, kCompanionWhite, brute ? 7 : 5, brute ? 2.35f : 1.72f);
    if (brute) {
        for (float x : {-0.46f, 0.46f})
            companionBox(parts, {x, 1.45f, 0}, {0.28f, 0.72f, 0.38f}, 0.35f * E, 0, 7, E);
    } else {
        // A flat plate behind the back, its accent 82% E and 18% white: a channel of 0.5 becomes
        // 0.59.
        companionBox(parts, {0, 1.12f, -0.28f}, {0.72f, 0.08f, 0.72f}, E, 0, 5, 0.82f * E + glm::vec3(0.18f));
    }
}

// The variant picks three neighbouring colours from a ring of four and also turns the gems.
// Variant 3 takes entries 3, 0 and 1.
void orielModel(std::vector<Part>& parts, uint8_t v)
{
    const glm::vec3 palette[4] = {{0.96f, 0.18f, 0.72f}, {0.18f, 0.94f, 0.72f}, {0.62f, 0.28f, 1}, {1, 0.72f, 0.1f}};
    const glm::vec3 A = palette[v % 4];
    const glm::vec3 B = palette[(v + 1) % 4];
    const glm::vec3 C = palette[(v + 2) % 4];
    modelBiped(parts, 0.72f * A, {0.92f, 0.7f, 0.58f}, {0.12f, 0.16f, 0.24f}, A, 7, 1.82f);
    companionBox(parts, {-0.18f, 1.92f, -0.04f}, {0.72f, 0.3f, 0.64f}, A, 0, 7, kCompanionWhite);
    companionBox(parts, {0.24f, 2.08f, -0.02f}, {0.38f, 0.38f, 0.42f}, B, 0, 7, A);
    for (float x : {-0.14f, 0.14f})
        companionBox(parts, {x, 1.72f, 0.28f}, {0.18f, 0.1f, 0.05f}, {0.04f, 0.04f, 0.06f}, 0, 7, A);
    companionBox(parts, {0, 1.38f, 0.18f}, {0.48f, 0.08f, 0.06f}, C, 0, 7, A);
    companionBox(parts, {-0.18f, 0.08f, 0}, {0.28f, 0.16f, 0.42f}, A, 1, 7, kCompanionWhite);
    companionBox(parts, {0.18f, 0.08f, 0}, {0.28f, 0.16f, 0.42f}, A, -1, 7, kCompanionWhite);
    const glm::vec3 gems[3] = {A, B, C};
    for (int j = 0; j < 3; ++j) {
        // 2.0944 radians is a third of a turn, so the gems are evenly spaced. The 0.31 * v start
        // angle sets apart variants with equal colours: 0 and 4 share a palette, but their gems
        // differ by 1.24 radians. Folding the variant to four values would lose that.
        const float a = 0.31f * static_cast<float>(v) + 2.0944f * static_cast<float>(j);
        companionBox(parts, {0.62f * std::cos(a), 2.34f, 0.62f * std::sin(a)}, glm::vec3(0.16f), gems[j], 0, 7, A);
    }
}

void numeralModel(std::vector<Part>& parts)
{
    const glm::vec3 blue{0.13f, 0.46f, 0.84f};
    const glm::vec3 limb{0.25f, 0.59f, 0.94f};
    const glm::vec3 ink{0.012f, 0.025f, 0.065f};
    // The next three boxes, a tall upright, a crossbar and a block at the upper left, form a 4
    // when seen from the front.
    addBox(parts, {0.22f, 1.48f, 0}, {0.43f, 1.82f, 0.52f}, blue, 0);
    addBox(parts, {-0.12f, 1.64f, 0}, {1.2f, 0.62f, 0.52f}, blue, 0);
    addBox(parts, {-0.51f, 2, 0}, {0.4f, 0.91f, 0.52f}, blue, 0);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        addBox(parts, {0.25f * s, 0.35f, 0}, {0.12f, 0.58f, 0.13f}, limb, side);
        modelFoot(parts, {0.29f * s, 0.09f, 0.1f}, {0.37f, 0.18f, 0.36f}, limb, side);
        // Relies on modelFoot having appended the foot as its last part.
        parts.back().round = 1;
        // Arm parts take the opposite swing sign to the leg on their side, so the two move against
        // each other.
        addBox(parts, {0.76f * s, 1.11f, 0}, {0.13f, 0.77f, 0.14f}, limb, -side).roll = 0.4f * s;
        addBox(parts, {0.9f * s, 0.81f, 0}, {0.25f, 0.2f, 0.19f}, limb, -side).round = 1;
        addBox(parts, {0.97f * s, 0.87f, 0.015f}, {0.2f, 0.065f, 0.08f}, limb, -side);
        addBox(parts, {0.26f * s, 1.88f, 0.271f}, {0.37f, 0.41f, 0.075f}, ink, 0).round = 1;
    }
    modelEyes(parts, {0, 1.88f, 0.315f}, 0.26f, 0.29f, ink, true);
    // Must run after modelEyes and before the mouth: the mouth boxes are marked as detail too and
    // would otherwise be rounded as well. It walks the whole vector, so parts has to hold nothing
    // but this model.
    for (Part& p : parts)
        if (p.eye != 0 || p.detail != 0)
            p.round = 1;
    for (int i = 0; i < 9; ++i) {
        // Nine overlapping boxes follow a parabola: x runs from -0.26 to 0.26, and y rises from
        // 1.42 in the middle to 1.5045 at the ends, giving a smile.
        const float x = -0.26f + 0.065f * static_cast<float>(i);
        addBox(parts, {x, 1.42f + 1.25f * x * x, 0.275f}, {0.08f, 0.04f, 0.025f}, ink, 0).detail = 1;
    }
}

// Builds a shared frame, head and eyes at one fixed size, adds the features of the id, then scales
// the result to the mob's height. Ids other than 132 to 134 take the last colour and the default
// features.
void zodazedCritterModel(std::vector<Part>& parts, EntityType type)
{
    const int t = static_cast<int>(type);
    const glm::vec3 K = t == 132 ? glm::vec3(0.56f, 0.82f, 0.98f)
                        : t == 133 ? glm::vec3(0.39f, 0.52f, 0.88f)
                        : t == 134 ? glm::vec3(0.12f, 0.32f, 0.63f)
                                   : glm::vec3(0.22f, 0.75f, 0.94f);
    const glm::vec3 L{0.65f, 0.92f, 1};
    const glm::vec3 D{0.025f, 0.07f, 0.18f};
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        addBox(parts, {0.32f * s, 0.66f, 0.2f}, {0.22f, 0.72f, 0.22f}, K, 0);
        addBox(parts, {0.32f * s, 0.66f, 0}, {0.22f, 0.2f, 0.85f}, K, 0);
        addBox(parts, {0.32f * s, 0.85f, -0.31f}, {0.22f, 0.4f, 0.22f}, K, 0);
        // Front and hind feet on one side have opposite signs, so diagonal pairs swing together.
        // Id 135 has front feet only.
        modelFoot(parts, {0.27f * s, 0.18f, 0.25f}, {0.13f, 0.36f, 0.16f}, D, -side);
        if (t != 135)
            modelFoot(parts, {0.27f * s, 0.18f, -0.3f}, {0.13f, 0.36f, 0.16f}, D, side);
    }
    addBox(parts, {0, 0.66f, 0}, {0.52f, 0.19f, 0.72f}, K, 0);
    // The head mark is the seed for growHeadGroup, which later pulls in the touching snout, ears
    // and horns, so they need no mark here.
    addBox(parts, {0, 0.95f, 0.38f}, {0.48f, 0.38f, 0.37f}, K, 0).head = 1;
    modelEyes(parts, {0, 1.01f, 0.575f}, 0.13f, 0.1f, D, true);
    auto snout = [&](glm::vec3 color) {
        addBox(parts, {0, 0.88f, 0.64f}, {0.34f, 0.2f, 0.2f}, color, 0);
        for (float x : {-0.08f, 0.08f})
            addBox(parts, {x, 0.88f, 0.747f}, {0.045f, 0.05f, 0.014f}, D, 0);
    };
    switch (t) {
    case 132:
        modelMouth(parts, {0, 0.88f, 0.575f}, 0.15f, D);
        for (int side = -1; side <= 1; side += 2) {
            const float s = static_cast<float>(side);
            modelEar(parts, {0.29f * s, 1.09f, 0.37f}, {0.19f, 0.12f, 0.11f}, K, L, 0.35f * s);
            for (float z : {-0.26f, -0.09f, 0.08f, 0.25f})
                addBox(parts, {0.36f * s, 0.72f, z}, {0.24f, 0.23f, 0.22f}, L, 0).round = 1;
        }
        break;
    case 133:
        snout(L);
        for (int side = -1; side <= 1; side += 2) {
            const float s = static_cast<float>(side);
            modelEar(parts, {0.29f * s, 1.09f, 0.37f}, {0.19f, 0.24f, 0.11f}, K, L, 0.35f * s);
        }
        break;
    case 134:
        snout(0.7f * K);
        for (int side = -1; side <= 1; side += 2) {
            const float s = static_cast<float>(side);
            modelEar(parts, {0.29f * s, 1.09f, 0.37f}, {0.19f, 0.12f, 0.11f}, K, L, 0.35f * s);
            addBox(parts, {0.18f * s, 1.22f, 0.31f}, {0.075f, 0.23f, 0.08f}, L, 0);
            addBox(parts, {0.437f * s, 0.68f, 0.08f}, {0.014f, 0.16f, 0.19f}, L, 0);
        }
        break;
    default:
        addBox(parts, {0, 0.93f, 0.65f}, {0.16f, 0.13f, 0.25f}, {0.82f, 0.94f, 1}, 0);
        for (int side = -1; side <= 1; side += 2)
            addBox(parts, {0.44f * static_cast<float>(side), 0.66f, 0}, {0.12f, 0.25f, 0.48f}, L, side).roll =
                0.35f * static_cast<float>(side);
        break;
    }
    addBox(parts, {0, 0.69f, -0.52f}, {0.11f, 0.12f, 0.28f}, K, 1);
    // The divisor is about the height as modelled: the horns of 134 end at 1.22 + 0.115 = 1.335. A
    // size.y of 0.67 for that id gives a scale of 0.5.
    const float s = mobDef(type).size.y / (t == 134 ? 1.34f : 1.23f);
    // Has to stay last, since a box added afterwards would keep its unscaled place and size. The
    // head pivot is worked out later from the scaled boxes, so it fits without a step here.
    for (Part& p : parts) {
        p.center *= s;
        p.size *= s;
    }
}

} // namespace

// Only the dungeon trio and oriel read the variant; the other kinds look the same whatever it is.
bool companionModel(std::vector<Part>& parts, EntityType type, uint8_t variant)
{
    switch (type) {
    case EntityType::HologramCat: hologramCatModel(parts); return true;
    case EntityType::DungeonBrute:
    case EntityType::DungeonCaster:
    case EntityType::DungeonSkitter: dungeonModel(parts, type, variant); return true;
    case EntityType::Oriel: orielModel(parts, variant); return true;
    case EntityType::Numeral: numeralModel(parts); return true;
    case EntityType::Feep:
    case EntityType::Fig:
    case EntityType::Fow:
    case EntityType::Fowl: zodazedCritterModel(parts, type); return true;
    default: return false;
    }
}

} // namespace tevak2::mobshape
