// The game's side of the Sol grab: which creature the hands close on, holding
// and throwing it through the entity manager, and the block ripped out of the
// world and thrown. A joined game picks among the host's creatures it is shown
// and asks the host to grab, lift and throw; the host holds what it carries.

#include "session/play/PlayerHookBodies.h"

#include "audio/AudioManager.h"
#include "audio/SoundBank.h"
#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/ThrowDamage.h"
#include "game/SolGrab.h"
#include "net/Client.h"
#include "net/SessionRecords.h"
#include "session/state/HostStepState.h"
#include "render/ParticleSystem.h"
#include "session/play/PlayRefs.h"
#include "server/WorldSession.h"
#include "session/world/Streaming.h"
#include "ui/Chat.h"

#include <glm/geometric.hpp>

#include <string>

namespace tevak2 {

namespace {

// Dead, ridden and already held creatures are out. The two chamber types are accepted by name
// ahead of the mob test, and one mob type is excluded by name.
bool solGrabCandidate(const Entity& e)
{
    if (!e.alive || e.ridden || e.heldByPlayer)
        return false;
    if (e.type == EntityType::ChamberCube || e.type == EntityType::ChamberTurret)
        return true;
    return isMobType(e.type) && e.type != EntityType::Tevak8dos;
}

bool solBird(EntityType t) { return t == EntityType::Chicken || t == EntityType::Bird; }

// Null when there is no current dimension or it has no entity manager; the callers check for that
// before using it.
EntityManager* solGrabEntities(PlayRefs& s)
{
    Dimension* d = currentDimension(s.world);
    return d && d->entities ? d->entities.get() : nullptr;
}

// The creatures the hands may close on: the host's, as a joined game is shown them.
const std::vector<Entity>* solGrabList(PlayRefs& s)
{
    if (s.frame.client)
        return &s.frame.client->entities;
    EntityManager* em = solGrabEntities(s);
    return em != nullptr ? &em->entities() : nullptr;
}

// Net id 0 means no creature and finds nothing. The pointer leads into the shown list, so use it
// at once and don't keep it across a change of that list.
const Entity* shownEntity(PlayRefs& s, uint32_t netId)
{
    const std::vector<Entity>* list = solGrabList(s);
    if (list == nullptr || netId == 0)
        return nullptr;
    for (const Entity& e : *list)
        if (e.alive && e.netId == netId)
            return &e;
    return nullptr;
}

// Call it only while s.frame.client is set, as it is not checked here. Net id 0 with type 0 is how
// the block functions below mark a block instead of a creature, and stack.count carries the thrown
// flag as 1 or 0. The result tells whether the request went out, not whether the host agreed.
bool askSolCarry(PlayRefs& s, net::GameplayActionKind kind, uint32_t netId, uint8_t type, const glm::vec3& pos,
                 const glm::vec3& velocity, bool thrown)
{
    net::GameplayRequest r;
    r.kind = static_cast<uint8_t>(kind);
    r.dimension = static_cast<uint8_t>(s.world.activeDim);
    r.entityType = type;
    r.entityNetId = netId;
    r.stack.count = thrown ? 1 : 0;
    r.pos = pos;
    r.velocity = velocity;
    return s.frame.client->requestGameplay(r);
}

void grabLines(PlayRefs& s, const Entity& e)
{
    s.audio.play3D(SoundId::Pickup, e.pos, 0.8f);
    if (const std::string line = solGrabLine(e.type); !line.empty())
        s.chat.addLine(line);
}

// Covers both ends of a carry: a throw gets the punch sound and a burst, anything else is told as
// the creature breaking free.
void releaseLines(PlayRefs& s, const glm::vec3& at, bool thrown)
{
    if (thrown) {
        s.audio.play3D(SoundId::SolPunch, at, 0.6f);
        s.particles.spawnBurst(at, glm::vec3(0.95f, 0.9f, 0.7f), 8, 1.2f);
    } else {
        s.audio.play3D(SoundId::MobHurt, at, 0.7f);
        s.chat.addLine("[SOL] It wrenched free.");
    }
}

// The cases are the material's numeric values, so renumbering SfxMaterial would shift the colours
// without an error. Values not listed give grey.
glm::vec3 smashColour(SfxMaterial m)
{
    switch (static_cast<int>(m)) {
    case 1: return {0.4f, 0.62f, 0.3f};
    case 2: return {0.45f, 0.33f, 0.22f};
    case 3: return {0.5f, 0.5f, 0.52f};
    case 4: return {0.55f, 0.42f, 0.25f};
    case 5: return {0.82f, 0.76f, 0.58f};
    case 6: return {0.45f, 0.42f, 0.4f};
    case 11: return {0.92f, 0.95f, 0.98f};
    case 12: return {0.25f, 0.45f, 0.2f};
    default: return {0.5f, 0.5f, 0.5f};
    }
}

} // namespace

// Picks the nearest candidate in reach. The result's entity is an index into solGrabList's list,
// and solGrabBody reads the same list, so it has to be used before the list changes.
PlayerController::SolGrabTarget solGrabTargetBody(PlayRefs& s, const glm::vec3& origin, const glm::vec3& dir,
                                                  float reach)
{
    PlayerController::SolGrabTarget best;
    const std::vector<Entity>* list = solGrabList(s);
    if (list == nullptr)
        return best;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < list->size(); ++i) {
        const Entity& e = (*list)[i];
        if (!solGrabCandidate(e))
            continue;
        const float d = grabTargetDistance(origin, dir, e.pos, e.size, mobGrabReach(e.type, reach),
                                           mobGrabAimCos(e.type));
        // A negative distance means no match. Distances of 3.0, -1.0, 2.0 and 2.0 choose the third
        // creature: the second is skipped and the fourth loses the tie to the earlier one. The
        // entity test keeps the starting 0.0 from ruling out the first match.
        if (d < 0.0f || (best.entity >= 0 && d >= bestDistance))
            continue;
        best.entity = static_cast<int32_t>(i);
        best.holdSeconds = mobGrabHoldSeconds(e.type);
        best.bird = solBird(e.type);
        bestDistance = d;
    }
    return best;
}

// Returns the net id to carry, or 0 when nothing was taken. From here on the creature is known by
// that id, since its index can change while it is held.
uint32_t solGrabBody(PlayRefs& s, int32_t entity)
{
    if (s.frame.client) {
        const std::vector<Entity>& shown = s.frame.client->entities;
        if (entity < 0 || static_cast<size_t>(entity) >= shown.size())
            return 0;
        // Taken by value, so its id can still be returned whatever the request does to the list.
        const Entity e = shown[static_cast<size_t>(entity)];
        // The hands close at once; the host's yes brings the lines, its refusal ends the carry.
        if (!askSolCarry(s, net::GameplayActionKind::SolGrab, e.netId, static_cast<uint8_t>(e.type), e.pos,
                         glm::vec3(0.0f), false))
            return 0;
        return e.netId;
    }
    EntityManager* em = solGrabEntities(s);
    if (em == nullptr || !em->grabMob(entity))
        return 0;
    const Entity& e = em->entities()[static_cast<size_t>(entity)];
    grabLines(s, e);
    return e.netId;
}

// False means the carry cannot go on. A guest only checks that the creature is still shown; the
// hands and the yaw matter only to the entity manager's path.
bool solCarryBody(PlayRefs& s, uint32_t netId, const glm::vec3& hands, float facingYaw)
{
    if (s.frame.client)
        return shownEntity(s, netId) != nullptr; // the host holds it at this player's hands
    EntityManager* em = solGrabEntities(s);
    return em != nullptr && em->carryMobByNetId(netId, hands, facingYaw);
}

void solReleaseBody(PlayRefs& s, uint32_t netId, const glm::vec3& vel, bool thrown)
{
    if (s.frame.client) {
        const Entity* e = shownEntity(s, netId);
        // A creature that is no longer shown still gets its release sent, placed at the player.
        const glm::vec3 at = e != nullptr ? e->pos : s.world.player.pos;
        if (askSolCarry(s, net::GameplayActionKind::SolThrow, netId, 0, at, vel, thrown))
            releaseLines(s, at, thrown);
        return;
    }
    EntityManager* em = solGrabEntities(s);
    if (em == nullptr)
        return;
    const int i = em->indexOfNetId(netId);
    // The position is copied before the release, so the sound and burst don't depend on the index
    // staying valid afterwards. A refused release stays silent.
    const glm::vec3 at = i >= 0 ? em->entities()[static_cast<size_t>(i)].pos : s.world.player.pos;
    if (!em->releaseMobByNetId(netId, vel))
        return;
    releaseLines(s, at, thrown);
}

// Burst, sound and relight happen at once on both sides. Only the owner of the world records the
// edit; a guest sends a request and keeps the cell, block and state in solLift, which is what
// putting the block back needs.
void blockSmashedBody(PlayRefs& s, const glm::ivec3& cell, BlockId block, uint8_t state)
{
    const SfxMaterial m = BlockRegistry::get(block).sfxMaterial;
    const glm::vec3 centre = glm::vec3(cell) + glm::vec3(0.5f);
    s.particles.spawnBurst(centre, smashColour(m), 10, 3.0f);
    s.audio.play3D(SoundBank::breakFor(m), centre, 0.55f);
    s.world.edits.queueRelightAt(cell);
    if (!s.frame.client) {
        s.world.edits.recordBlockEdit(s.world.activeDim, cell, BlockId::Air, 0, 0);
        return;
    }
    // The host lifts it out of its world for this player, or refuses and it goes back.
    ClientStepState::SolLift& lift = s.hostState.client.solLift;
    // The lift is noted only if the request went out; otherwise there is no answer to wait for.
    if (askSolCarry(s, net::GameplayActionKind::SolGrab, 0, 0, centre, glm::vec3(0.0f), false))
        lift = {true, cell, block, state};
}

// A guest's request carries no block type, only the start, the velocity and the thrown flag.
// Without an entity manager the function ends before the sound and the chat line.
void blockThrownBody(PlayRefs& s, const glm::vec3& from, const glm::vec3& vel, BlockId block)
{
    if (s.frame.client) {
        askSolCarry(s, net::GameplayActionKind::SolThrow, 0, 0, from, vel, true); // the host throws it from its hands
    } else {
        EntityManager* em = solGrabEntities(s);
        if (em == nullptr)
            return;
        em->spawnThrownBlock(from, vel, block, 0);
    }
    const float speed = glm::length(vel);
    if (speed > 1.0f)
        s.audio.play3D(SoundBank::breakFor(BlockRegistry::get(block).sfxMaterial), from, 0.5f);
    // Exactly 40 prints nothing. The numbers are cut, not rounded: a speed of 52.7 reads 52.
    if (speed > 40.0f)
        s.chat.addLine("[SOL] " + std::to_string(static_cast<int>(speed)) + " B/S throw: " +
                       std::to_string(static_cast<int>(thrownBlockDamage(block, speed))) + " on impact.");
}

} // namespace tevak2
