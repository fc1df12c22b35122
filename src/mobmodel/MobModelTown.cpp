#include "mobmodel/MobModelShapes.h"

namespace tevak2::mobshape {

namespace {

constexpr glm::vec3 kTownInk{0.035f, 0.025f, 0.035f};
constexpr glm::vec3 kTownGold{0.94f, 0.65f, 0.15f};

// Thin legs on big shoes and thin arms in big gloves; each leg swings against the arm on its side.
void townLimbs(std::vector<Part>& parts)
{
    for (float s : {-1.0f, 1.0f}) {
        const int32_t legSwing = s < 0.0f ? -1 : 1;
        addJadeBox(parts, {0.25f * s, 0.2f, 0.0f}, {0.09f, 0.4f, 0.09f}, kTownInk, legSwing);
        addJadeBox(parts, {0.3f * s, 0.055f, 0.1f}, {0.3f, 0.11f, 0.34f}, kTownInk, 0);
        addJadeBox(parts, {0.65f * s, 1.05f, 0.0f}, {0.08f, 0.63f, 0.08f}, kTownInk, -legSwing);
        addJadeBox(parts, {0.65f * s, 0.77f, 0.035f}, {0.17f, 0.18f, 0.14f}, kTownInk, 0);
    }
}

void townCupBody(std::vector<Part>& parts, bool mayor)
{
    const glm::vec3 body = mayor ? glm::vec3(0.96f, 0.9f, 0.72f) : glm::vec3(0.18f, 0.56f, 0.58f);
    const glm::vec3 rim = mayor ? kTownGold : glm::vec3(0.126f, 0.392f, 0.406f);
    const glm::vec3 handle = mayor ? kTownGold : body;
    for (int i = 0; i < 6; ++i) {
        const float k = static_cast<float>(i);
        modelRing(parts, 0.52f + 0.15f * k, 0.34f + 0.032f * k, 0.18f, body);
    }
    modelRing(parts, 1.4f, 0.5f, 0.075f, rim);
    addJadeBox(parts, {0.0f, 1.31f, 0.0f}, {0.72f, 0.04f, 0.72f}, {0.18f, 0.09f, 0.04f}, 0);
    addJadeBox(parts, {0.76f, 1.0f, 0.0f}, {0.12f, 0.57f, 0.15f}, handle, 0);
    addJadeBox(parts, {0.61f, 0.72f, 0.0f}, {0.36f, 0.1f, 0.15f}, handle, 0);
    addJadeBox(parts, {0.61f, 1.28f, 0.0f}, {0.36f, 0.1f, 0.15f}, handle, 0);
    if (mayor) {
        modelRing(parts, 1.64f, 0.31f, 0.14f, kTownGold);
        for (float x : {-0.24f, 0.0f, 0.24f})
            addJadeBox(parts, {x, 1.83f, 0.0f}, {0.1f, 0.35f, 0.12f}, kTownGold, 0);
    } else {
        addJadeBox(parts, {0.29f, 1.2f, 0.48f}, {0.055f, 0.34f, 0.04f}, kTownGold, 0);
        addJadeBox(parts, {0.2f, 1.39f, 0.47f}, {0.16f, 0.1f, 0.08f}, {0.22f, 0.19f, 0.15f}, 0);
    }
}

void townBookBody(std::vector<Part>& parts)
{
    addJadeBox(parts, {0.0f, 1.0f, 0.0f}, {0.91f, 1.32f, 0.55f}, {0.12f, 0.24f, 0.15f}, 0);
    addJadeBox(parts, {0.47f, 1.0f, 0.0f}, {0.08f, 1.18f, 0.42f}, {0.83f, 0.79f, 0.61f}, 0);
    for (float x : {-0.39f, 0.39f})
        for (float y : {0.43f, 1.57f})
            addJadeBox(parts, {x, y, 0.3f}, {0.2f, 0.12f, 0.05f}, kTownGold, 0);
    addJadeBox(parts, {0.14f, 1.78f, 0.0f}, {0.5f, 0.28f, 0.035f}, {0.94f, 0.87f, 0.7f}, 0);
}

void townBellBody(std::vector<Part>& parts)
{
    for (int i = 0; i < 7; ++i) {
        const float k = static_cast<float>(i);
        modelRing(parts, 0.48f + 0.14f * k, 0.58f - 0.045f * k, 0.17f, kTownGold);
    }
    addJadeBox(parts, {0.0f, 1.74f, 0.0f}, {0.15f, 0.48f, 0.15f}, {0.3f, 0.13f, 0.06f}, 0);
    modelRing(parts, 0.69f, 0.55f, 0.13f, {0.65f, 0.13f, 0.11f});
}

void townLanternBody(std::vector<Part>& parts)
{
    const glm::vec3 frame{0.1f, 0.2f, 0.29f};
    const glm::vec3 handle{0.12f, 0.19f, 0.24f};
    addJadeBox(parts, {0.0f, 1.0f, 0.0f}, {0.73f, 1.05f, 0.65f}, {1.0f, 0.64f, 0.17f}, 0);
    for (float x : {-0.42f, 0.42f})
        for (float z : {-0.36f, 0.36f})
            addJadeBox(parts, {x, 1.0f, z}, {0.09f, 1.1f, 0.09f}, {0.12f, 0.23f, 0.32f}, 0);
    addJadeBox(parts, {0.0f, 0.45f, 0.0f}, {1.0f, 0.2f, 0.88f}, frame, 0);
    addJadeBox(parts, {0.0f, 1.59f, 0.0f}, {1.0f, 0.18f, 0.88f}, frame, 0);
    addJadeBox(parts, {-0.3f, 1.9f, 0.0f}, {0.08f, 0.5f, 0.1f}, handle, 0);
    addJadeBox(parts, {0.3f, 1.9f, 0.0f}, {0.08f, 0.5f, 0.1f}, handle, 0);
    addJadeBox(parts, {0.0f, 2.14f, 0.0f}, {0.65f, 0.08f, 0.1f}, handle, 0);
    addJadeBox(parts, {-0.23f, 0.48f, 0.46f}, {0.28f, 0.15f, 0.025f}, {0.7f, 0.51f, 0.31f}, 0);
}

void townSpoolBody(std::vector<Part>& parts)
{
    for (int i = 0; i < 9; ++i)
        modelRing(parts, 0.57f + 0.1f * static_cast<float>(i), 0.43f, 0.085f, {0.72f, 0.27f, 0.22f});
    addJadeBox(parts, {0.0f, 0.44f, 0.0f}, {1.1f, 0.18f, 0.95f}, {0.68f, 0.4f, 0.18f}, 0);
    addJadeBox(parts, {0.0f, 1.53f, 0.0f}, {1.1f, 0.18f, 0.95f}, {0.8f, 0.54f, 0.29f}, 0);
    addJadeBox(parts, {0.77f, 1.11f, 0.0f}, {0.42f, 0.12f, 0.1f}, kTownGold, 0);
    addJadeBox(parts, {0.91f, 1.11f, 0.0f}, {0.11f, 0.44f, 0.1f}, kTownGold, 0);
}

} // namespace

bool townActorModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    if (type < EntityType::MayorGilt || type > EntityType::Thread)
        return false;
    townLimbs(parts);
    float face = 0.53f;
    switch (type) {
    case EntityType::MayorGilt: townCupBody(parts, true); break;
    case EntityType::Pip: townCupBody(parts, false); break;
    case EntityType::Ledger:
        townBookBody(parts);
        face = 0.3f;
        break;
    case EntityType::Brass: townBellBody(parts); break;
    case EntityType::Wick:
        townLanternBody(parts);
        face = 0.36f;
        break;
    default: townSpoolBody(parts); break;
    }
    modelEyes(parts, {0.0f, 1.11f, face}, 0.19f, 0.13f, kTownInk, true);
    modelMouth(parts, {0.0f, 0.87f, face + 0.005f}, 0.25f, kTownInk);
    if (type == EntityType::MayorGilt || type == EntityType::Ledger || type == EntityType::Brass) {
        addJadeBox(parts, {-0.19f, 1.25f, face + 0.02f}, {0.24f, 0.035f, 0.03f}, kTownInk, 0);
        addJadeBox(parts, {0.19f, 1.25f, face + 0.02f}, {0.24f, 0.035f, 0.03f}, kTownInk, 0);
    } else if (type == EntityType::Thread) {
        for (float x : {-0.19f, 0.19f})
            for (float y : {1.22f, 1.0f})
                addJadeBox(parts, {x, y, face + 0.03f}, {0.29f, 0.025f, 0.025f}, kTownGold, 0);
    }
    return true;
}

} // namespace tevak2::mobshape
