/*
 * Keeps the list of timed effects on an entity and turns it into colours. addEffect holds one
 * entry per type as long as lists are built through it, and averageEffectColor mixes the table
 * colours of the running effects, or unpacks effectTint when the list is empty.
 */
#include "entity/Entity.h"

#include "entity/EntityKinds.h"

namespace tevak2 {

namespace {

// Indexed by the numeric value of EffectType, so rows must stay in the enum's order. effectColor
// returns white for a value past the end.
constexpr glm::vec3 kEffectColors[kEffectTypeCount] = {
    {0.45f, 0.85f, 0.2f},  // cancer
    {0.55f, 0.3f, 0.65f},  // poison
    {0.95f, 0.4f, 0.55f},  // regeneration
    {0.45f, 0.7f, 0.95f},  // speed
    {0.9f, 0.45f, 0.25f},  // strength
    {0.65f, 0.65f, 0.7f},  // resistance
    {0.48f, 0.88f, 1.0f},  // levitation
    {0.96f, 0.72f, 0.18f}, // nutrition
    {0.78f, 0.12f, 0.82f}, // maze poison
    {0.05f, 0.34f, 0.74f}, // water curse
    {1.0f, 0.86f, 0.1f},   // thunder curse
    {0.22f, 0.82f, 0.28f}, // leaf curse
    {0.55f, 0.24f, 0.84f}, // moon curse
    {1.0f, 0.64f, 0.08f},  // sun curse
    {0.96f, 0.98f, 1.0f},  // shiny curse
    {0.19f, 0.06f, 0.29f}, // dusk curse
    {1.0f, 0.88f, 0.66f},  // dawn curse
    {0.42f, 0.8f, 1.0f},   // ice curse
    {1.0f, 0.12f, 0.06f},  // fire curse
    {0.28f, 0.82f, 1.0f},  // foxfire
    {0.62f, 0.02f, 0.06f}, // rabbit curse
};

} // namespace

void addEffect(std::vector<ActiveEffect>& effects, EffectType type, float seconds, int32_t amplifier)
{
    for (ActiveEffect& e : effects) {
        if (e.type != type)
            continue;
        // Time and strength are raised separately: 10 seconds at amplifier 0 meeting 4 seconds at
        // amplifier 2 becomes 10 seconds at 2.
        e.timeLeft = std::max(e.timeLeft, seconds);
        e.amplifier = std::max(e.amplifier, amplifier);
        return;
    }
    effects.push_back({type, seconds, amplifier, 0.0f});
}

void effectColor(EffectType type, float& r, float& g, float& b)
{
    const auto i = static_cast<size_t>(type);
    const glm::vec3 c = i < std::size(kEffectColors) ? kEffectColors[i] : glm::vec3(1.0f);
    r = c.r;
    g = c.g;
    b = c.b;
}

glm::vec3 Entity::averageEffectColor() const
{
    if (effects.empty()) {
        // The low byte says whether there is a tint, and the upper three hold red, green and blue:
        // 0xFF000001 is pure red.
        if ((effectTint & 0xFF) == 0)
            return glm::vec3(0.0f);
        return glm::vec3(static_cast<float>(effectTint >> 24), static_cast<float>((effectTint >> 16) & 0xFF),
                         static_cast<float>((effectTint >> 8) & 0xFF)) /
               255.0f;
    }
    glm::vec3 sum(0.0f);
    int counted = 0;
    for (const ActiveEffect& e : effects) {
        if (e.timeLeft <= 0.0f)
            continue;
        glm::vec3 c;
        effectColor(e.type, c.r, c.g, c.b);
        sum += c;
        ++counted;
    }
    // If all listed effects have run out the result is black; effectTint is not consulted.
    return counted > 0 ? sum / static_cast<float>(counted) : glm::vec3(0.0f);
}

bool hasMobFamily(EntityType type)
{
    const EntityType t = canonicalEntityType(type);
    return hasAnimalGenetics(t) || t == EntityType::Villager || t == EntityType::Buffalo;
}

} // namespace tevak2
