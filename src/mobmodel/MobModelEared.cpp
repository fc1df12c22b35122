/*
 * Builds two-legged characters by adding hair, ears, caps and tails to the shared biped. earedLook
 * picks three colours by kind, and earedCommonModel places the additions from the biped's own head
 * and body boxes, stopping early for kinds that lack the later ones. therianModel does the same
 * with fixed colours and height.
 */
#include "mobmodel/MobModelShapes.h"

#include "entity/MobData.h"

namespace tevak2::mobshape {

namespace {

constexpr glm::vec3 kEaredAccent{0.98f, 0.86f, 0.42f};
constexpr glm::vec3 kEaredSkin{0.86f, 0.68f, 0.54f};
constexpr glm::vec3 kEaredDarkHair{0.12f, 0.13f, 0.18f};

// The colours do more than their names say: body also gives, darkened, the biped's third colour
// and the tail, and skin also lines the ears and accents the tail.
struct EaredLook {
    glm::vec3 body;
    glm::vec3 skin;
    glm::vec3 hair;
};

EaredLook earedLook(EntityType type, uint8_t variant)
{
    switch (type) {
    case EntityType::FirehouseEmployee:
        return {{0.92f, 0.74f, 0.4f}, kEaredSkin, {0.92f, 0.74f, 0.4f}};
    case EntityType::HostileFirehouseEmployee:
        return {{0.72f, 0.1f, 0.06f}, kEaredSkin, {0.72f, 0.1f, 0.06f}};
    case EntityType::Wolfinia:
        // Works only while variant folding lets 255 through for this kind.
        if (variant == 255)
            return {{0.92f, 0.97f, 1.0f}, {1.0f, 1.0f, 1.0f}, {0.82f, 0.91f, 1.0f}};
        return {{0.62f, 0.12f, 0.1f}, kEaredSkin, kEaredDarkHair};
    case EntityType::Mint:
        return {{0.4f, 0.76f, 0.92f}, {0.76f, 0.94f, 1.0f}, {0.53f, 0.85f, 0.88f}};
    // Of the kinds sent here, Foxblade is the one that lands on this.
    default:
        return {{0.36f, 0.4f, 0.46f}, kEaredSkin, kEaredDarkHair};
    }
}

void earedCommonModel(std::vector<Part>& parts, EntityType type, uint8_t variant)
{
    const EaredLook look = earedLook(type, variant);
    modelBiped(parts, look.body, look.skin, look.body * 0.62f, kEaredAccent, 5, mobDef(type).size.y);
    // Parts 0 and 1 must be the biped's body and head, so the vector has to be empty on entry.
    // Reading their boxes keeps the additions in place when the mob's height changes.
    const float top = parts[1].center.y + parts[1].size.y / 2.0f;
    const float headY = parts[1].center.y;
    const float bodyY = parts[0].center.y;
    addBox(parts, {0.0f, top, 0.0f}, {0.54f, 0.14f, 0.49f}, look.hair, 0);
    // Their hair colour equals the body colour, so the box on the head reads as a cap, and a brim
    // and badge complete it.
    if (type == EntityType::FirehouseEmployee || type == EntityType::HostileFirehouseEmployee) {
        addBox(parts, {0.0f, top - 0.04f, 0.32f}, {0.55f, 0.065f, 0.27f}, look.body, 0);
        addBox(parts, {-0.15f, bodyY + 0.13f, 0.174f}, {0.1f, 0.13f, 0.025f}, kEaredAccent, 0);
        return;
    }
    // The ear's lower end is at top + 0.16 - 0.19, or 0.03 below the head's top, which leaves no
    // gap.
    modelEar(parts, {-0.21f, top + 0.16f, 0.0f}, {0.2f, 0.38f, 0.16f}, look.hair, look.skin, 0.15f);
    modelEar(parts, {0.21f, top + 0.16f, 0.0f}, {0.2f, 0.38f, 0.16f}, look.hair, look.skin, -0.15f);
    addBox(parts, {0.0f, headY, -0.23f}, {0.51f, 0.55f, 0.1f}, look.hair, 0);
    if (type == EntityType::Wolfinia)
        return;
    Part& tail = addBox(parts, {0.0f, 0.72f, -0.42f}, {0.14f, 0.14f, 0.7f}, look.body * 0.9f, 1);
    // Set before the blade is added, since that append may move the parts and leave this reference
    // dangling.
    tail.accent = look.skin;
    tail.pattern = 2;
    if (type == EntityType::Foxblade)
        addBox(parts, {0.44f, 0.8f, 0.18f}, {0.1f, 1.05f, 0.08f}, {0.82f, 0.86f, 0.92f}, 0).accent = {
            0.28f, 0.3f, 0.36f};
}

void therianModel(std::vector<Part>& parts)
{
    const glm::vec3 fur{0.62f, 0.34f, 0.18f};
    const glm::vec3 inner{0.92f, 0.76f, 0.54f};
    modelBiped(parts, fur, {0.86f, 0.68f, 0.52f}, {0.36f, 0.24f, 0.18f}, inner, 5, 1.25f);
    Part& tail = addBox(parts, {0.0f, 0.72f, -0.46f}, {0.18f, 0.18f, 0.72f}, {0.82f, 0.46f, 0.22f}, 1);
    tail.accent = {0.96f, 0.78f, 0.48f};
    tail.pattern = 2;
    // Taken from the head box, so the ears follow if the 1.25 height is changed; the tail's
    // position is fixed and would not.
    const float top = parts[1].center.y + parts[1].size.y / 2.0f;
    modelEar(parts, {-0.2f, top + 0.09f, 0.0f}, {0.18f, 0.27f, 0.16f}, fur, inner, 0.2f);
    modelEar(parts, {0.2f, top + 0.09f, 0.0f}, {0.18f, 0.27f, 0.16f}, fur, inner, -0.2f);
}

} // namespace

bool earedCharacterModel(std::vector<Part>& parts, EntityType type, uint8_t variant)
{
    switch (type) {
    case EntityType::FirehouseEmployee:
    case EntityType::HostileFirehouseEmployee:
    case EntityType::Wolfinia:
    case EntityType::Mint:
    case EntityType::Foxblade:
        earedCommonModel(parts, type, variant);
        return true;
    case EntityType::Therian:
        therianModel(parts);
        return true;
    default:
        return false;
    }
}

} // namespace tevak2::mobshape
