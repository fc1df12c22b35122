/*
 * Chooses the single line a dead player reads. The kind of the last hurt answers first through a
 * fixed table; when that gives null, the state of the body and the creatures nearby are tested in
 * turn and the first match wins. Nothing is stored or changed, so the player and the entity list
 * passed in must still be as they were at the death.
 */
#include "server/DeathCause.h"

#include "block/EntityKindName.h"
#include "entity/ActiveEffect.h"
#include "entity/Entity.h"
#include "entity/EntityKinds.h"
#include "entity/Player.h"

#include <algorithm>
#include <string_view>

namespace tevak2 {

namespace {

constexpr float kStrikeReach = 3.0f;

bool afflicted(const Player& p)
{
    for (const ActiveEffect& e : p.effects) {
        switch (e.type) {
        case EffectType::Cancer:
        case EffectType::Poison:
        case EffectType::MazePoison:
        case EffectType::DungeonShiny:
        case EffectType::DungeonThunder:
        case EffectType::DungeonLeaf: return true;
        default: break;
        }
    }
    return false;
}

// Turns a kind's name into a sentence: "ice_wolf" gives "You were killed by an ice wolf."
std::string killedBy(EntityType kind)
{
    std::string name = entityKindName(kind);
    // Without this an empty name would read "killed by a ."
    if (name.empty())
        return "[DEATH] You were struck down.";
    std::replace(name.begin(), name.end(), '_', ' ');
    const bool vowel = std::string_view("aeiou").find(name[0]) != std::string_view::npos;
    return std::string("[DEATH] You were killed by ") + (vowel ? "an " : "a ") + name + ".";
}

// The line of a hurt that names itself; null leaves it to the body and the mobs.
const char* harmLine(HarmKind harm)
{
    // Other, and a value with no case here, reach the null below.
    switch (harm) {
    case HarmKind::Fall: return "[DEATH] The fall killed you.";
    case HarmKind::Drowning: return "[DEATH] You drowned.";
    case HarmKind::Burning: return "[DEATH] You burned to death.";
    case HarmKind::Fire: return "[DEATH] You burned in a fire.";
    case HarmKind::Lava: return "[DEATH] You burned in lava.";
    case HarmKind::Starfall: return "[DEATH] A starfall pulse struck you down.";
    case HarmKind::Command: return "[DEATH] You died.";
    case HarmKind::Starving: return "[DEATH] You starved.";
    case HarmKind::Other: break;
    }
    return nullptr;
}

} // namespace

EntityType strikerAt(const std::vector<Entity>& list, const glm::vec3& source)
{
    const Entity* best = nullptr;
    // Starting at the limit, 9.0, lets one comparison test both reach and nearness. An entity
    // exactly 3.0 away counts, and of two equally near the later in the list wins.
    float bestD2 = kStrikeReach * kStrikeReach;
    for (const Entity& e : list) {
        // A non-mob stays in only if it carries a shooter's id, which marks it as a shot.
        if (!e.alive || e.tamed || !(isMobType(e.type) || e.shooterNetId != 0))
            continue;
        const glm::vec3 d = e.pos - source;
        const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
        if (d2 <= bestD2) {
            best = &e;
            bestD2 = d2;
        }
    }
    if (best == nullptr)
        return EntityType::COUNT;
    if (isMobType(best->type))
        return best->type;
    // The nearest was a shot, so name its shooter. No distance is tested here: an archer 20 away
    // is still found, while one that is dead or no mob gives COUNT.
    for (const Entity& e : list)
        if (e.alive && e.netId == best->shooterNetId && isMobType(e.type))
            return e.type;
    return EntityType::COUNT;
}

std::string deathCauseLine(const Player& p, const std::vector<Entity>& nearby)
{
    if (const char* line = harmLine(p.lastHarm))
        return line;
    if (p.air <= 0.0f)
        return "[DEATH] You drowned.";
    if (p.burnTime > 0.0f)
        return "[DEATH] You burned to death.";
    // A blow lands on the body: measure from its middle.
    const EntityType striker = strikerAt(nearby, p.pos + glm::vec3(0.0f, 0.9f, 0.0f));
    if (striker != EntityType::COUNT)
        return killedBy(striker);
    // Tested after the mobs, so a starving player with a mob 2.0 away is put down to the mob.
    if (p.hunger <= 0.0f)
        return "[DEATH] You starved.";
    if (afflicted(p))
        return "[DEATH] An affliction wore you down.";
    return "[DEATH] You died.";
}

} // namespace tevak2
