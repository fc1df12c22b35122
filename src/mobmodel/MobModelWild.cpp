// The wild animals, the guest characters and the sky creatures.

#include "mobmodel/MobModelShapes.h"

#include <cmath>

namespace tevak2::mobshape {

namespace {

// One box with a pattern and an accent of its own.
Part& wildBox(std::vector<Part>& parts, glm::vec3 c, glm::vec3 s, glm::vec3 col, int32_t swing, int32_t pattern,
              glm::vec3 accent)
{
    Part& p = addBox(parts, c, s, col, swing);
    p.pattern = pattern;
    p.accent = accent;
    return p;
}

Part& wildBox(std::vector<Part>& parts, glm::vec3 c, glm::vec3 s, glm::vec3 col, int32_t swing, int32_t pattern)
{
    return wildBox(parts, c, s, col, swing, pattern, col);
}

int32_t wildAlternate(int i)
{
    return i % 2 == 0 ? -1 : 1;
}

void rabbitModel(std::vector<Part>& parts)
{
    modelQuadruped(parts, {0.62f, 0.48f, 0.34f}, {0.76f, 0.62f, 0.46f}, {0.98f, 0.86f, 0.78f}, 2, 0.52f, 0.42f, 0.68f,
                   0.34f);
    for (float x : {-0.14f, 0.14f})
        wildBox(parts, {x, 0.72f, 0.24f}, {0.12f, 0.46f, 0.12f}, {0.72f, 0.55f, 0.42f}, 0, 2, {0.98f, 0.72f, 0.72f});
    wildBox(parts, {0, 0.35f, -0.48f}, glm::vec3(0.24f), {0.96f, 0.92f, 0.86f}, 0, 0, {1, 1, 1});
}

// Four legs, each followed by its hoof; diagonal legs swing together.
void hoofedLegs(std::vector<Part>& parts, float x, float legY, glm::vec3 legSize, float zFront, float zBack,
                float hoofY, glm::vec3 hoofSize, float hoofDz, glm::vec3 legColor, glm::vec3 legAccent,
                glm::vec3 hoofColor)
{
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sz = -1; sz <= 1; sz += 2) {
            const float z = sz > 0 ? zFront : zBack;
            const float fx = static_cast<float>(sx) * x;
            wildBox(parts, {fx, legY, z}, legSize, legColor, sx * sz, 5, legAccent);
            addBox(parts, {fx, hoofY, z + hoofDz}, hoofSize, hoofColor, sx * sz);
        }
}

void buffaloModel(std::vector<Part>& parts)
{
    const glm::vec3 hide{0.25f, 0.12f, 0.055f};
    const glm::vec3 mane{0.16f, 0.075f, 0.035f};
    const glm::vec3 maneAccent{0.1447f, 0.0696f, 0.0332f};
    const glm::vec3 muzzle{0.075f, 0.045f, 0.025f};
    const glm::vec3 hoof{0.055f, 0.045f, 0.04f};
    wildBox(parts, {0, 1.28f, -0.18f}, {2.15f, 1.42f, 2.75f}, hide, 0, 5, {0.2185f, 0.1065f, 0.0496f});
    wildBox(parts, {0, 1.72f, 0.55f}, {2.28f, 1.54f, 1.46f}, mane, 0, 5, {0.1762f, 0.0831f, 0.0386f});
    wildBox(parts, {0, 2.34f, 0.28f}, {1.92f, 0.72f, 1.46f}, mane, 0, 5, maneAccent);
    wildBox(parts, {0, 1.67f, 1.54f}, {1.6f, 1.1f, 1.35f}, hide, 0, 5, {0.2338f, 0.1119f, 0.0514f});
    wildBox(parts, {0, 1.38f, 2.22f}, {1.36f, 0.62f, 0.62f}, muzzle, 0, 0, hide);
    addBox(parts, {0, 1.35f, 2.55f}, {0.72f, 0.18f, 0.08f}, hoof, 0);
    for (float x : {-0.36f, 0.36f})
        wildBox(parts, {x, 1.83f, 2.22f}, {0.16f, 0.14f, 0.08f}, {1, 0.055f, 0.025f}, 0, 7);
    wildBox(parts, {-0.62f, 2.12f, 1.63f}, {0.3f, 0.38f, 0.2f}, mane, -1, 5, maneAccent);
    wildBox(parts, {0.62f, 2.12f, 1.63f}, {0.3f, 0.38f, 0.2f}, mane, 1, 5, maneAccent);
    const glm::vec3 horn{0.82f, 0.74f, 0.56f};
    for (int sx = -1; sx <= 1; sx += 2) {
        const float s = static_cast<float>(sx);
        wildBox(parts, {0.88f * s, 2.15f, 1.52f}, {0.62f, 0.22f, 0.25f}, horn, 0, 0, muzzle);
        wildBox(parts, {1.22f * s, 2.12f, 1.72f}, {0.42f, 0.18f, 0.48f}, horn * 0.94f, 0, 0, muzzle);
        wildBox(parts, {1.34f * s, 2.08f, 2.08f}, {0.18f, 0.16f, 0.44f}, horn * 0.86f, 0, 0, muzzle);
    }
    hoofedLegs(parts, 0.68f, 0.58f, {0.48f, 1.16f, 0.52f}, 0.72f, -0.92f, 0.1f, {0.54f, 0.24f, 0.7f}, 0.1f, mane,
               maneAccent, hoof);
    wildBox(parts, {0, 1.22f, -1.76f}, {0.24f, 0.24f, 1.1f}, mane, 1, 5, maneAccent);
    wildBox(parts, {0, 1.1f, -2.28f}, glm::vec3(0.48f), muzzle, 1, 5, {0.0903f, 0.0504f, 0.0268f});
}

void birdModel(std::vector<Part>& parts)
{
    const glm::vec3 body{0.58f, 0.54f, 0.42f};
    const glm::vec3 wing{0.3f, 0.36f, 0.46f};
    const glm::vec3 beak{0.92f, 0.64f, 0.12f};
    wildBox(parts, {0, 0.28f, 0}, {0.46f, 0.42f, 0.72f}, body, 0, 2);
    wildBox(parts, {0, 0.49f, 0.31f}, {0.38f, 0.36f, 0.4f}, body, 0, 2);
    wildBox(parts, {-0.48f, 0.32f, -0.02f}, {0.82f, 0.1f, 0.5f}, wing, -1, 5);
    wildBox(parts, {0.48f, 0.32f, -0.02f}, {0.82f, 0.1f, 0.5f}, wing, 1, 5);
    wildBox(parts, {-0.13f, 0.28f, -0.53f}, {0.2f, 0.08f, 0.48f}, wing, -1, 5);
    wildBox(parts, {0.13f, 0.28f, -0.53f}, {0.2f, 0.08f, 0.48f}, wing, 1, 5);
    wildBox(parts, {0, 0.48f, 0.59f}, {0.16f, 0.12f, 0.26f}, beak, 0, 7);
    for (float x : {-0.1f, 0.1f})
        addBox(parts, {x, 0.56f, 0.5f}, {0.055f, 0.055f, 0.035f}, glm::vec3(0.02f), 0);
    for (float x : {-0.1f, 0.1f})
        wildBox(parts, {x, 0.055f, 0.1f}, {0.05f, 0.18f, 0.05f}, beak, 0, 7);
}

void donkeyModel(std::vector<Part>& parts)
{
    const glm::vec3 coat{0.43f, 0.39f, 0.36f};
    const glm::vec3 coatAccent{0.4732f, 0.4296f, 0.3942f};
    const glm::vec3 neckAccent{0.3715f, 0.3351f, 0.3087f};
    const glm::vec3 pale{0.67f, 0.61f, 0.55f};
    const glm::vec3 dark{0.105f, 0.085f, 0.075f};
    const glm::vec3 cloth{0.18f, 0.62f, 0.46f};
    wildBox(parts, {0, 0.98f, -0.12f}, {1.04f, 0.82f, 1.52f}, coat, 0, 5, coatAccent);
    wildBox(parts, {0, 1.26f, 0.54f}, {0.66f, 0.92f, 0.66f}, coat, 0, 5, neckAccent);
    wildBox(parts, {0, 1.63f, 0.9f}, {0.72f, 0.62f, 0.72f}, coat, 0, 5, coatAccent).head = 1;
    wildBox(parts, {0, 1.47f, 1.34f}, {0.58f, 0.42f, 0.7f}, pale, 0, 0, coat);
    wildBox(parts, {0, 1.43f, 1.7f}, {0.4f, 0.28f, 0.32f}, dark, 0, 0, pale);
    wildBox(parts, {-0.21f, 2.09f, 0.9f}, {0.18f, 0.88f, 0.18f}, coat, -1, 5, {0.5218f, 0.4062f, 0.4176f});
    wildBox(parts, {0.21f, 2.09f, 0.9f}, {0.18f, 0.88f, 0.18f}, coat, 1, 5, {0.5218f, 0.4062f, 0.4176f});
    wildBox(parts, {0, 1.68f, 0.42f}, {0.18f, 0.72f, 0.22f}, dark, 0, 6);
    wildBox(parts, {0, 1.25f, -0.08f}, {1.08f, 0.12f, 0.94f}, cloth, 0, 7);
    wildBox(parts, {0, 1.32f, -0.12f}, {0.58f, 0.16f, 0.82f}, {0.94f, 0.48f, 0.68f}, 0, 7, cloth);
    hoofedLegs(parts, 0.34f, 0.46f, {0.24f, 0.92f, 0.25f}, 0.43f, -0.58f, 0.08f, {0.28f, 0.2f, 0.38f}, 0.04f, coat,
               neckAccent, dark);
    wildBox(parts, {0, 0.98f, -1.02f}, {0.13f, 0.13f, 0.82f}, coat, 1, 5, neckAccent);
    wildBox(parts, {0, 0.68f, -1.42f}, {0.3f, 0.38f, 0.32f}, dark, 1, 5, {0.1635f, 0.1399f, 0.1263f});
    for (float x : {-0.17f, 0.17f})
        addBox(parts, {x, 1.72f, 1.22f}, {0.07f, 0.08f, 0.045f}, {0.025f, 0.022f, 0.02f}, 0);
}

void zintModel(std::vector<Part>& parts)
{
    const glm::vec3 shirt{0.15f, 0.29f, 0.49f};
    const glm::vec3 gold{0.96f, 0.72f, 0.16f};
    const glm::vec3 brown{0.24f, 0.13f, 0.08f};
    modelBiped(parts, shirt, {0.78f, 0.57f, 0.41f}, shirt * 0.75f, gold, 0, 1.92f);
    const float headY = parts[1].center.y;
    const float headH = parts[1].size.y;
    const float bodyY = parts[0].center.y;
    const float bodyH = parts[0].size.y;
    addBox(parts, {0, headY + 0.5f * headH, 0}, {0.53f, 0.16f, 0.49f}, brown, 0);
    addBox(parts, {0, headY - 0.16f, 0.235f}, {0.44f, 0.16f, 0.065f}, brown, 0);
    addBox(parts, {0, bodyY, 0.171f}, {0.25f, 0.85f * bodyH, 0.025f}, {0.96f, 0.95f, 0.91f}, 0);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        addBox(parts, {0.12f * s, headY + 0.055f, 0.27f}, {0.23f, 0.13f, 0.045f}, gold, 0);
        addBox(parts, {0.12f * s, headY + 0.055f, 0.299f}, {0.17f, 0.075f, 0.022f}, {0.065f, 0.055f, 0.04f}, 0);
        addBox(parts, {0.075f * s, bodyY + 0.14f, 0.195f}, {0.035f, 0.22f, 0.025f}, gold, 0);
    }
    addBox(parts, {0, headY + 0.055f, 0.274f}, {0.09f, 0.035f, 0.04f}, gold, 0);
    addBox(parts, {0, bodyY + 0.015f, 0.21f}, {0.15f, 0.09f, 0.045f}, gold, 0);
}

void shrillOtterModel(std::vector<Part>& parts)
{
    modelTexturedQuadruped(parts, {0.4f, 0.72f, 0.86f}, {0.75f, 0.91f, 0.96f}, {0.93f, 0.24f, 0.74f});
    for (int side = -1; side <= 1; side += 2) {
        Part& w = wildBox(parts, {0.62f * static_cast<float>(side), 0.72f, 0.18f}, {0.42f, 0.68f, 0.1f},
                          {0.48f, 0.88f, 1}, -side, 7, {1, 0.2f, 0.7f});
        w.textured = 1;
        w.texture = 6;
    }
}

void dealDoughModel(std::vector<Part>& parts)
{
    for (int i = 0; i < 3; ++i) {
        Part& layer = wildBox(parts, {0, 0.22f + 0.23f * static_cast<float>(i), 0}, {1.08f, 0.25f, 1.08f},
                              {0.92f, 0.62f, 0.2f}, i == 0 ? -1 : 1, 6, {0.9344f, 0.6596f, 0.2324f});
        layer.textured = 1;
        layer.texture = 7;
    }
    for (int j = 0; j < 4; ++j)
        wildBox(parts, {j % 2 == 0 ? -0.12f : 0.12f, 0.16f - 0.1f * static_cast<float>(j), 0},
                {0.08f, 0.18f, 0.08f}, {0.92f, 0.1f, 0.18f}, wildAlternate(j), 7, {1, 0.42f, 0.18f});
    wildBox(parts, {0, -0.22f, 0}, {0.78f, 0.1f, 0.32f}, {0.18f, 0.2f, 0.24f}, 0, 6, {0.306f, 0.1928f, 0.2328f});
}

void snapVineModel(std::vector<Part>& parts)
{
    const glm::vec3 petal{0.78f, 0.34f, 0.92f};
    const glm::vec3 heart{1, 0.86f, 0.28f};
    wildBox(parts, {0, 0.55f, 0}, {0.3f, 1.1f, 0.3f}, {0.22f, 0.62f, 0.38f}, 0, 5, {0.3208f, 0.5696f, 0.4772f});
    for (int k = 0; k < 8; ++k) {
        const float a = 0.7854f * static_cast<float>(k);
        wildBox(parts, {0.38f * std::cos(a), 1.12f, 0.38f * std::sin(a)}, {0.38f, 0.14f, 0.38f}, petal,
                wildAlternate(k), 7, heart);
    }
    wildBox(parts, {0, 1.12f, 0}, glm::vec3(0.38f), heart, 0, 7, petal);
}

void skywhaleModel(std::vector<Part>& parts)
{
    const glm::vec3 fin{0.36f, 0.65f, 0.91f};
    const glm::vec3 finAccent{0.4536f, 0.7058f, 0.9262f};
    wildBox(parts, {0, 1.1f, 0}, {4.6f, 2, 6.5f}, {0.54f, 0.82f, 0.96f}, 0, 5, {0.6012f, 0.8452f, 0.9672f});
    wildBox(parts, {0, 0.58f, 0.35f}, {3.4f, 0.75f, 5.8f}, {0.88f, 0.96f, 1}, 0, 2, {0.54f, 0.82f, 0.96f});
    wildBox(parts, {-2.7f, 1.05f, 0.1f}, {2, 0.18f, 2.6f}, fin, -1, 5, finAccent);
    wildBox(parts, {2.7f, 1.05f, 0.1f}, {2, 0.18f, 2.6f}, fin, 1, 5, finAccent);
    wildBox(parts, {0, 1.05f, -4}, {3, 0.22f, 2}, fin, 1, 5, finAccent);
}

void gustcloudModel(std::vector<Part>& parts)
{
    modelCubeCreature(parts, {0.82f, 0.93f, 1}, {0.28f, 0.72f, 1}, 6, 1.08f);
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        wildBox(parts, {0, 0.54f - 0.28f * f, 0.62f + 0.12f * f}, {0.76f, 0.12f, 0.18f}, {0.22f, 0.62f, 0.96f},
                wildAlternate(i), 7, {0.92f, 0.98f, 1});
    }
}

void runbirdModel(std::vector<Part>& parts)
{
    const glm::vec3 body{0.24f, 0.76f, 0.68f};
    const glm::vec3 bodyAccent{0.3192f, 0.6844f, 0.716f};
    const glm::vec3 orange{1, 0.72f, 0.18f};
    wildBox(parts, {0, 1.02f, 0}, {0.78f, 0.92f, 1.08f}, body, 0, 5, bodyAccent);
    wildBox(parts, {0, 1.62f, 0.34f}, {0.52f, 0.55f, 0.58f}, body, 0, 5, bodyAccent);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        wildBox(parts, {0.52f * s, 1.08f, 0}, {0.42f, 0.16f, 1}, {0.68f, 0.34f, 0.88f}, side, 7, body);
        wildBox(parts, {0.2f * s, 0.42f, 0}, {0.14f, 0.86f, 0.14f}, orange, side, 0, body);
    }
    wildBox(parts, {0, 1.58f, 0.73f}, {0.22f, 0.16f, 0.34f}, orange, 0, 7);
}

void slabGolemModel(std::vector<Part>& parts)
{
    const glm::vec3 stone{0.56f, 0.52f, 0.48f};
    const glm::vec3 glow{0.96f, 0.66f, 0.2f};
    wildBox(parts, {0, 1.15f, 0}, {3.2f, 2.3f, 3.2f}, stone, 0, 6, {0.632f, 0.5452f, 0.4296f});
    for (int k = 0; k < 4; ++k)
        wildBox(parts, {k % 2 == 1 ? 1.45f : -1.45f, 1.3f, k >= 2 ? 1.45f : -1.45f}, {0.35f, 1.8f, 0.35f}, glow,
                wildAlternate(k), 7, stone);
    wildBox(parts, {0, 1.3f, 1.64f}, {1.45f, 0.28f, 0.12f}, glow, 0, 7);
}

void skyMatronModel(std::vector<Part>& parts)
{
    modelBiped(parts, {0.72f, 0.74f, 0.82f}, {0.9f, 0.7f, 0.54f}, {0.42f, 0.46f, 0.6f}, {0.9f, 0.94f, 1}, 6, 2.6f);
    for (int side = -1; side <= 1; side += 2)
        wildBox(parts, {0.72f * static_cast<float>(side), 1.55f, -0.2f}, {0.65f, 1.45f, 0.14f}, {0.86f, 0.92f, 1},
                side, 7, {0.48f, 0.58f, 0.82f});
    wildBox(parts, {0, 2.72f, 0}, {1, 0.18f, 0.38f}, {0.96f, 0.84f, 0.3f}, 0, 7, {1, 0.96f, 0.72f});
    wildBox(parts, {0.55f, 1.15f, 0.28f}, {0.12f, 2.1f, 0.12f}, {0.94f, 0.96f, 1}, 1, 6, {0.9436f, 0.9384f, 0.874f});
}

void solarWardenModel(std::vector<Part>& parts)
{
    const glm::vec3 ray{1, 0.9f, 0.32f};
    const glm::vec3 ember{0.54f, 0.12f, 0.08f};
    wildBox(parts, {0, 1.7f, 0}, glm::vec3(2.7f), {1, 0.56f, 0.1f}, 0, 7, ray);
    for (int k = 0; k < 12; ++k) {
        const float a = 0.5236f * static_cast<float>(k);
        wildBox(parts, {2 * std::cos(a), 1.7f + 2 * std::sin(a), 0}, {0.34f, 0.82f, 0.22f}, ray, wildAlternate(k), 7,
                ember);
    }
    for (float x : {-0.52f, 0.52f})
        addBox(parts, {x, 1.98f, 1.37f}, {0.24f, 0.24f, 0.1f}, ember, 0);
}

} // namespace

bool wildAndSkyModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    switch (type) {
    case EntityType::Rabbit: rabbitModel(parts); return true;
    case EntityType::Buffalo: buffaloModel(parts); return true;
    case EntityType::Bird: birdModel(parts); return true;
    case EntityType::Donkey: donkeyModel(parts); return true;
    case EntityType::Zint: zintModel(parts); return true;
    case EntityType::Zuvovoz: return true; // drawn as the alternate player character
    case EntityType::ShrillOtter: shrillOtterModel(parts); return true;
    case EntityType::DealDough: dealDoughModel(parts); return true;
    case EntityType::SnapVine: snapVineModel(parts); return true;
    case EntityType::Skywhale: skywhaleModel(parts); return true;
    case EntityType::Gustcloud: gustcloudModel(parts); return true;
    case EntityType::Runbird: runbirdModel(parts); return true;
    case EntityType::SlabGolem: slabGolemModel(parts); return true;
    case EntityType::SkyMatron: skyMatronModel(parts); return true;
    case EntityType::SolarWarden: solarWardenModel(parts); return true;
    default: return false;
    }
}

} // namespace tevak2::mobshape
