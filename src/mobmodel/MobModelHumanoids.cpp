/*
 * Builds two-legged characters in two steps: a table row supplies colours, mode and height for
 * modelBiped, and a switch on the type then adds or alters boxes. A type without a row returns
 * false before anything is appended. Some changes address boxes by index and others by the eye,
 * foot and pivot flags. Both work on the whole list, so it must be empty on entry and modelBiped
 * must run first.
 */
#include "mobmodel/MobModelShapes.h"

namespace tevak2::mobshape {

namespace {

struct HumanoidPlan {
    EntityType type;
    glm::vec3 body, skin, legs, accent;
    int32_t mode;
    float height;
};

// A new row here also needs a case in the switch of humanoidCharacterModel; without one it would
// get the VESPIR additions.
const HumanoidPlan kHumanoidPlans[] = {
    {EntityType::Villager, {0.46f, 0.31f, 0.22f}, {0.8f, 0.63f, 0.49f}, {0.34f, 0.25f, 0.2f}, {0.3f, 0.2f, 0.15f}, 4,
     1.95f},
    {EntityType::Kith09, {0.92f, 0.5f, 0.16f}, {1.0f, 0.78f, 0.28f}, {0.24f, 0.18f, 0.2f}, {0.98f, 0.86f, 0.52f}, 5,
     1.35f},
    {EntityType::TallAlien, {0.36f, 0.76f, 0.48f}, {0.5f, 0.95f, 0.66f}, {0.24f, 0.58f, 0.38f},
     {0.08f, 0.18f, 0.12f}, 6, 3.2f},
    {EntityType::Secondman, {0.045f, 0.042f, 0.055f}, {0.035f, 0.03f, 0.05f}, {0.035f, 0.032f, 0.05f},
     {0.14f, 0.07f, 0.2f}, 0, 2.8f},
    {EntityType::Fenwick, {0.72f, 0.88f, 0.64f}, {0.96f, 0.82f, 0.7f}, {0.5f, 0.72f, 0.48f}, {0.9f, 0.95f, 0.72f}, 4,
     1.65f},
    {EntityType::Tevak, {0.08f, 0.08f, 0.1f}, {0.94f, 0.88f, 0.82f}, {0.1f, 0.1f, 0.12f}, {0.35f, 0.35f, 0.38f}, 4,
     1.7f},
    {EntityType::VESPIR, {0.045f, 0.045f, 0.055f}, {0.94f, 0.92f, 0.9f}, {0.025f, 0.025f, 0.035f},
     {0.72f, 0.08f, 0.1f}, 6, 1.82f},
};

// One appended box with its own accent, and optionally a pattern.
void accentBox(std::vector<Part>& parts, glm::vec3 c, glm::vec3 s, glm::vec3 color, glm::vec3 accent, int32_t swing,
               int32_t pattern = 0)
{
    Part& p = addBox(parts, c, s, color, swing);
    p.accent = accent;
    p.pattern = pattern;
}

void secondmanChanges(std::vector<Part>& parts)
{
    // Indices 0 and 2 to 5 are boxes modelBiped has already placed. The torso is narrowed, the
    // four limbs are thinned to 0.115, and entries 4 and 5 are also set to a length of 1.38 and
    // lowered by 0.2.
    parts[0].size = {0.36f, 0.98f, 0.24f};
    for (size_t i = 2; i <= 5; ++i)
        parts[i].size.x = parts[i].size.z = 0.115f;
    for (size_t i = 4; i <= 5; ++i) {
        parts[i].size.y = 1.38f;
        parts[i].center.y -= 0.2f;
    }
    for (Part& p : parts) {
        if (p.eye != 0) {
            p.color = p.accent = {0.79f, 0.28f, 0.96f};
            p.size.y = 0.065f;
        }
        // The foot test comes first so that a foot which also has a pivot is widened but not
        // lowered. Other pivoted boxes drop 0.4 while their pivot stays, so they hang lower from
        // the same joint; entry 4 or 5, if pivoted, drops 0.6 in all.
        if (p.foot != 0)
            p.size.x = 0.15f;
        else if (p.hasPivot != 0)
            p.center.y -= 0.4f;
    }
}

} // namespace

bool humanoidCharacterModel(std::vector<Part>& parts, EntityType type, uint8_t)
{
    const HumanoidPlan* plan = nullptr;
    for (const HumanoidPlan& p : kHumanoidPlans)
        if (p.type == type)
            plan = &p;
    if (plan == nullptr)
        return false;
    modelBiped(parts, plan->body, plan->skin, plan->legs, plan->accent, plan->mode, plan->height);
    switch (type) {
    case EntityType::Villager:
        // The nose repeats the plan's skin colour as a literal, so a new skin tone has to be set
        // in both places.
        accentBox(parts, {0.0f, 1.74f, 0.3f}, {0.14f, 0.24f, 0.18f}, {0.8f, 0.63f, 0.49f}, {0.55f, 0.4f, 0.3f}, 0);
        break;
    case EntityType::Kith09:
        accentBox(parts, {-0.2f, 1.18f, 0.2f}, {0.12f, 0.46f, 0.08f}, {0.92f, 0.5f, 0.16f}, {0.24f, 0.18f, 0.2f}, 0);
        accentBox(parts, {0.2f, 1.18f, 0.2f}, {0.12f, 0.46f, 0.08f}, {0.92f, 0.5f, 0.16f}, {0.24f, 0.18f, 0.2f}, 0);
        // The tail is two boxes with the same swing. This one spans z -0.81 to -0.11 and the next
        // -1.10 to -0.62, so they overlap by 0.19 and read as one.
        accentBox(parts, {0.0f, 0.72f, -0.46f}, {0.18f, 0.18f, 0.7f}, {0.98f, 0.86f, 0.52f}, {0.92f, 0.5f, 0.16f}, 1,
                  2);
        accentBox(parts, {0.0f, 0.78f, -0.86f}, {0.08f, 0.08f, 0.48f}, {0.3f, 0.18f, 0.1f}, {1.0f, 0.65f, 0.18f}, 1);
        break;
    case EntityType::TallAlien:
        parts[1].round = 1;
        parts[1].size = {0.65f, 0.61f, 0.5f};
        // Eyes are found by their flag, not by index, so this does not depend on where modelBiped
        // puts them in the list.
        for (Part& p : parts)
            if (p.eye != 0) {
                p.size = {0.17f, 0.19f, 0.04f};
                p.color = p.accent = {0.025f, 0.045f, 0.035f};
            }
        break;
    case EntityType::Secondman:
        secondmanChanges(parts);
        break;
    case EntityType::Fenwick:
        accentBox(parts, {0.0f, 1.72f, -0.02f}, {0.58f, 0.2f, 0.56f}, {0.78f, 0.92f, 0.63f}, {0.95f, 0.98f, 0.75f},
                  0);
        accentBox(parts, {0.2f, 1.84f, 0.02f}, {0.18f, 0.18f, 0.18f}, {0.96f, 0.83f, 0.35f}, {1.0f, 0.9f, 0.4f}, 0);
        break;
    case EntityType::Tevak:
        accentBox(parts, {0.0f, 1.78f, -0.02f}, {0.56f, 0.18f, 0.56f}, {0.1f, 0.1f, 0.12f}, {0.18f, 0.18f, 0.2f}, 0);
        break;
    // The lookup above has already turned away types without a plan, and the other planned types
    // have cases, so only VESPIR gets here.
    default: // VESPIR
        accentBox(parts, {-0.18f, 1.92f, 0.0f}, {0.18f, 0.34f, 0.16f}, {0.03f, 0.03f, 0.04f}, {0.9f, 0.9f, 0.9f}, 0);
        accentBox(parts, {0.18f, 1.92f, 0.0f}, {0.18f, 0.34f, 0.16f}, {0.03f, 0.03f, 0.04f}, {0.9f, 0.9f, 0.9f}, 0);
        addBox(parts, {-0.12f, 1.67f, 0.27f}, {0.08f, 0.1f, 0.04f}, {0.04f, 0.04f, 0.05f}, 0);
        addBox(parts, {0.12f, 1.67f, 0.27f}, {0.08f, 0.1f, 0.04f}, {0.04f, 0.04f, 0.05f}, 0);
        accentBox(parts, {0.0f, 1.22f, 0.18f}, {0.14f, 0.18f, 0.05f}, {0.78f, 0.05f, 0.08f}, {0.98f, 0.4f, 0.4f}, 0);
        accentBox(parts, {0.0f, 0.75f, -0.42f}, {0.13f, 0.13f, 0.82f}, {0.025f, 0.025f, 0.035f},
                  {0.72f, 0.08f, 0.1f}, 1, 2);
        break;
    }
    return true;
}

} // namespace tevak2::mobshape
