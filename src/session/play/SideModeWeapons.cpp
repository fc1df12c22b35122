/*
 * Turns one shot of either hand weapon into hits, marks, block edits and camera feedback for the
 * local player. Both steps read the eye and the view first and kick the camera last, so a shot
 * follows the view as it was before its own kick. Hits are found with rays that end at the nearest
 * block and go out through the controller's attack hook as indices into the target list. Without a
 * client connection the dislocator instead hands its blast to the dimension's entity manager. Both
 * weapons share the play state's weapon seed, which the kick steps.
 */
#include "session/play/SideModeWeapons.h"

#include "world/SoundId.h"
#include "block/BlockRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "game/progression/Achievements.h"
#include "entity/Dislocator.h"
#include "game/sidemodes/Shotgun.h"
#include "net/Client.h"
#include "player/PlayerController.h"
#include "player/Raycast.h"
#include "session/play/PlayRefs.h"
#include "audio/AudioManager.h"
#include "game/sidemodes/BulletHoles.h"
#include "render/ParticleSystem.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"
#include "session/state/PlayState.h"
#include "server/DimensionTable.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace tevak2 {

namespace {

constexpr int kLockAndLoad = 56;

// A guest aims at the entities the host replicates; otherwise at the dimension's own.
const std::vector<Entity>* sideModeTargets(PlayRefs& s, Dimension& d)
{
    if (s.frame.client)
        return &s.frame.client->entities;
    return d.entities ? &d.entities->entities() : nullptr;
}

// The entity is an index into the list the ray was cast against, so that list must not change
// between the ray and this call. Without a controller or its hook the hit is dropped.
void sideModeHit(PlayRefs& s, int32_t entity, float damage, const glm::vec3& knockback)
{
    if (s.controller && s.controller->attackEntity)
        s.controller->attackEntity(entity, damage, knockback, false, false);
}

// The frame seed's step, which also picks the random yaw of the kick.
void sideModeKick(PlayRefs& s, float yawRange, float pitchUp)
{
    uint32_t& seed = s.play.weaponSeed;
    seed = seed * 1664525u + 1013904223u;
    // The remainder, 0 to 199, maps to -1.00 up to 0.99 of yawRange: 150 gives 0.5, which at a
    // range of 0.9 turns the view by 0.45.
    const float yaw = (static_cast<float>(seed % 200u) / 100.0f - 1.0f) * yawRange;
    s.world.player.camera.addLook(yaw, pitchUp);
    s.world.player.syncCamera();
}

// The view's shake amount, raised to at least the gun's.
void sideModeShake(PlayRefs& s, float amount)
{
    float& shake = s.passCamera.shakeAmount;
    shake = std::max(shake, amount);
}

// The bonus is added before the multiplier: damage 8, bonus 2 and multiplier 1.5 give 15. Negative
// damage counts as 0.
float sideModeAttackScale(const Player& p, float damage)
{
    return (std::max(damage, 0.0f) + p.foxfireDamageBonus()) * p.attackMultiplier();
}

void drillBlock(PlayRefs& s, Dimension& d, const glm::vec3& eye, const glm::vec3& aim)
{
    const RaycastHit h = raycast(d.world, eye, aim, kShotgunRange, false);
    if (!h.hit)
        return;
    const BlockId b = d.world.getBlock(h.cell.x, h.cell.y, h.cell.z);
    if (b == BlockId::Air || BlockRegistry::get(b).hardness < 0.0f)
        return;
    const DimId dim = s.world.activeDim;
    // A joined game only records the edit here and leaves its own copy of the world alone;
    // otherwise the cell is changed, relit and remeshed at once.
    if (s.world.edits.joined()) {
        s.world.edits.recordBlockEdit(dim, h.cell, BlockId::Air, 0, 0);
    } else {
        // Read before setBlock replaces the cell, because the break hook below still needs the old
        // state.
        const uint8_t state = d.world.getBlockState(h.cell.x, h.cell.y, h.cell.z);
        d.world.setBlock(h.cell.x, h.cell.y, h.cell.z, BlockId::Air);
        s.world.edits.queueRelightAt(h.cell);
        // The shift rounds down, so x = -1 lands in chunk -1; a division by 16 would give 0.
        s.world.edits.remeshChunk(ChunkPos{h.cell.x >> 4, h.cell.z >> 4});
        if (s.controller && s.controller->onBlockBroken)
            s.controller->onBlockBroken(h.cell, b, state);
        s.world.edits.recordBlockEdit(dim, h.cell, BlockId::Air, 0, 0);
    }
    s.particles.spawnBurst(h.point, glm::vec3(1.0f, 0.55f, 0.12f), 22, 5.0f);
}

} // namespace

void shotgunShotStep(PlayRefs& s)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    Player& p = s.world.player;
    const glm::vec3 eye = p.eyePos();
    const glm::vec3 aim = p.camera.front();
    std::vector<glm::vec3>& pellets = s.play.weaponDirs;
    bool drill = false;
    if (!shotgunFire(s.world.worldState.shotgun, aim, s.play.weaponSeed, pellets, &drill))
        return;
    unlockAchievement(kLockAndLoad);
    s.audio.play(SoundId::ShotgunBlast, 1.0f);
    sideModeShake(s, 0.55f);
    s.particles.spawnBurst(eye + aim, glm::vec3(1.0f, 0.86f, 0.45f), 12, 5.0f);
    // The drill goes first, so in a world of one's own the pellets' rays already pass through the
    // cell it emptied.
    if (drill)
        drillBlock(s, *d, eye, aim);
    const std::vector<Entity>* targets = sideModeTargets(s, *d);
    for (const glm::vec3& dir : pellets) {
        const RaycastHit block = raycast(d->world, eye, dir, kShotgunRange, false);
        // The ray for entities ends at the block, so a creature behind a wall is not hit.
        const float limit = block.hit ? std::min(block.distance, kShotgunRange) : kShotgunRange;
        const int32_t hit = targets ? raycastEntities(*targets, eye, dir, limit) : -1;
        if (hit >= 0) {
            const Entity& e = (*targets)[static_cast<size_t>(hit)];
            const float damage = shotgunPelletDamage(glm::length(e.pos - eye));
            sideModeHit(s, hit, sideModeAttackScale(p, damage), dir * 0.55f);
        } else if (block.hit) {
            const glm::vec3 n(block.normal);
            // The seed's low two bits pick one of four sizes, from 0.085 to 0.135.
            const float size = 0.085f + static_cast<float>(s.play.weaponSeed & 3u) * 0.05f / 3.0f;
            s.bulletHoles.add(block.point, n, size);
            s.particles.spawnBurst(block.point + n * 0.08f, glm::vec3(0.62f, 0.58f, 0.54f), 2, 2.2f);
        }
    }
    sideModeKick(s, 0.9f, shotgunCameraKickDeg(s.world.worldState.shotgun));
}

void dislocationStep(PlayRefs& s)
{
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    Player& p = s.world.player;
    const DislocatorState& gun = s.play.dislocator;
    const glm::vec3 eye = p.eyePos();
    const glm::vec3 aim = p.camera.front();
    const glm::vec3 side = glm::cross(aim, glm::vec3(0.0f, 1.0f, 0.0f));
    // Looking straight up or down makes the cross product zero, and normalizing that would give
    // NaN; the x axis stands in.
    const glm::vec3 first = glm::length(side) < 1e-4f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::normalize(side);
    const glm::vec3 muzzle = eye + 0.9f * aim + 0.2f * (1.0f - gun.ads) * first - glm::vec3(0.0f, 0.12f, 0.0f);
    s.audio.play(SoundId::ShotgunBlast, 1.0f);
    sideModeShake(s, 0.45f);
    s.particles.spawnBurst(muzzle, glm::vec3(0.62f, 0.02f, 0.04f), 18, 4.5f);
    if (s.frame.client) {
        // A copy, so the fan cannot change weaponSeed before the kick steps it.
        uint32_t seed = s.play.weaponSeed;
        std::vector<glm::vec3>& globs = s.play.weaponDirs;
        dislocatorFan(gun, aim, seed, globs);
        const std::vector<Entity>& targets = s.frame.client->entities;
        for (const glm::vec3& dir : globs) {
            const RaycastHit block = raycast(d->world, eye, dir, kDislocatorRange, false);
            const float limit = block.hit ? std::min(block.distance, kDislocatorRange) : kDislocatorRange;
            const int32_t hit = raycastEntities(targets, eye, dir, limit);
            if (hit < 0)
                continue;
            const float dist = glm::length(targets[static_cast<size_t>(hit)].pos - eye);
            sideModeHit(s, hit, sideModeAttackScale(p, dislocatorGlobDamage(dist)), dir * 0.4f);
        }
    } else if (d->entities) {
        const float scale = (1.0f + p.foxfireDamageBonus()) * p.attackMultiplier();
        d->entities->fireDislocator(muzzle, aim, 0, 0, scale, dislocatorSpreadRadians(gun), s.play.weaponSeed);
    }
    sideModeKick(s, 0.7f, dislocatorCameraKickDeg(gun));
}

} // namespace tevak2
