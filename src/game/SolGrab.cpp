/*
 * Decides whether a mob can be grabbed and how long it stays held, without keeping state.
 * mobGrabReach and mobGrabAimCos give limits in the form grabTargetDistance takes, looser for
 * birds. solGrabLine reads its seconds from mobGrabHoldSeconds, so message and hold time agree.
 */
#include "game/SolGrab.h"

#include "entity/EntityKinds.h"
#include "block/EntityType.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace tevak2 {

namespace {

constexpr EntityType kBosses[] = {
    EntityType::SleepyStar, EntityType::Zorvek,    EntityType::HomeroomRaider, EntityType::SterlingScatlord,
    EntityType::DungwormQueen, EntityType::GreatClog, EntityType::Buffalo,     EntityType::Zuvovoz,
    EntityType::SlabGolem,  EntityType::SkyMatron, EntityType::SolarWarden,    EntityType::Vantosh,
};

bool isBird(EntityType type) { return type == EntityType::Chicken || type == EntityType::Bird; }

} // namespace

float mobGrabHoldSeconds(EntityType type)
{
    // Replaced first, so the tests below judge the legacy type as a ToskoCube.
    if (type == EntityType::LegacyOhioMob)
        type = EntityType::ToskoCube;
    // Bosses must come before the hostile test, which could give them 30 seconds.
    for (EntityType boss : kBosses)
        if (type == boss)
            return 5.0f;
    return isHostile(type) ? 30.0f : 0.0f;
}

float mobGrabReach(EntityType type, float reach) { return isBird(type) ? 1.6f * reach : reach; }

float mobGrabAimCos(EntityType type) { return isBird(type) ? 0.34f : 0.64f; }

std::string solGrabLine(EntityType type)
{
    if (isBird(type))
        return "[SOL] Got it by the wings. Hold JUMP to be carried up (5s), then glide.";
    const float hold = mobGrabHoldSeconds(type);
    if (hold > 0.0f)
        return "[SOL] Hoisted. It wrenches loose in " + std::to_string(static_cast<int>(hold)) + "s.";
    return "";
}

float grabTargetDistance(const glm::vec3& chest, const glm::vec3& dir, const glm::vec3& feet, const glm::vec3& size,
                         float reach, float aimCos)
{
    const glm::vec3 centre = feet + glm::vec3(0.0f, 0.5f * size.y, 0.0f);
    const glm::vec3 offset = centre - chest;
    const float d = glm::length(offset);
    if (d > reach)
        return -1.0f;
    const glm::vec2 h(offset.x, offset.z);
    const glm::vec2 a(dir.x, dir.z);
    const float hl = glm::length(h);
    const float al = glm::length(a);
    // Compares horizontal directions alone and is skipped when either is nearly vertical. A cosine
    // of 0.64 allows about 50 degrees, 0.34 about 70.
    if (hl >= 0.001f && al >= 0.001f && glm::dot(h, a) / (hl * al) < aimCos)
        return -1.0f;
    return d;
}

} // namespace tevak2
