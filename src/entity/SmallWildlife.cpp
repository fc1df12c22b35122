// Small creatures: birds that keep a few blocks above ground and take off
// near a player, drifting fireflies and moths, the hopping Tumble Bean and
// the Coffin Rabbit, calm until struck. focusPos holds the roaming heading.

#include "entity/EntityManager.h"

#include "entity/BirdSpecies.h"
#include "entity/ManagerMath.h"
#include "entity/MobData.h"
#include "entity/MobFamily.h"
#include "entity/Player.h"
#include "util/Numeric.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

using detail::floorInt;
using detail::horizontalLength;
using detail::yawOf;
using K = EntityType;

// A bird is of a species of its spot's climate.
void birdSetup(Entity& e, EntityManager& mobs)
{
    // The species depends on e.pos, so the bird must be placed before this runs. Without a world
    // generator the climate counts as temperate.
    const WorldGen* gen = mobs.worldGen();
    const Climate climate =
        gen != nullptr ? gen->climateAt(floorInt(e.pos.x), floorInt(e.pos.z)).climate : Climate::Temperate;
    e.variant = birdSpeciesForClimate(climate, mobs.rng());
}

namespace {

// Turns the creature to its wished movement, and keeps the old yaw when there is almost no
// horizontal part to take an angle from.
void faceWildlifeWish(Entity& e)
{
    if (glm::length(e.wishDir) > 0.1f && horizontalLength(e.wishDir) > 0.01f)
        e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
}

void faceWildlifeFlat(Entity& e, const glm::vec3& flatDir)
{
    if (horizontalLength(flatDir) > 0.01f)
        e.yaw = yawOf(flatDir.x, flatDir.z);
}

// Sets the wish, facing and hops for one step. idleTimer counts down to the next choice of
// heading, and focusPos keeps that heading between choices; it is a direction here, not a place.
void stepSmallWildlife(EntityManager& mobs, Entity& e, const Player& player, const EntityManager::BrainFrame& f,
                       float dt, bool playerTargetable)
{
    const float speed = mobDef(e.type).moveSpeed;
    switch (e.type) {
    case K::Bird: {
        glm::vec3 d;
        if (f.flatDist >= 4.5f || !playerTargetable) {
            e.idleTimer -= dt;
            // An empty focusPos forces a choice at once, so a new bird does not wait for its
            // timer.
            if (e.idleTimer > 0.0f && glm::length(e.focusPos) >= 0.01f) {
                d = e.focusPos;
            } else {
                e.idleTimer = 1.2f + 2.8f * mobs.uniform();
                const float a = tevak2::kTwoPi * mobs.uniform();
                // Gives a rise from about -0.38 to 0.52, so roaming leans slightly upwards.
                const float rise = (mobs.uniform() - 0.42f) * 0.9f;
                d = glm::vec3(std::cos(a), rise, std::sin(a));
                e.focusPos = d;
            }
        } else {
            // Flies away from the player and steeply up. focusPos is left alone, so after the
            // escape the bird takes up its old heading for up to 0.8 before choosing again.
            d = glm::normalize(glm::vec3(0.001f - f.toPlayer.x, 1.8f, -f.toPlayer.z));
            e.idleTimer = 0.8f;
        }
        const int bx = floorInt(e.pos.x);
        const int bz = floorInt(e.pos.z);
        int c = floorInt(e.pos.y);
        // Walks down at most ten cells to the lowest open cell above solid ground. At y 70.5 over
        // a solid cell 67 it stops at c = 68, so h is 2.5 and the bird must climb. With no ground
        // found in ten cells h exceeds 7 and it sinks.
        for (int steps = 0; steps < 10 && c >= 3 && !mobs.world().isSolid(bx, c - 1, bz); ++steps)
            --c;
        const float h = e.pos.y - static_cast<float>(c);
        if (h < 2.6f)
            d.y = std::max(d.y, 0.65f);
        if (h > 7.0f)
            d.y = std::min(d.y, -0.45f);
        // Comes last so that a solid block overhead wins over the climb asked for near the ground.
        if (mobs.world().isSolid(bx, floorInt(e.pos.y) + 1, bz))
            d.y = -0.8f;
        if (glm::length(d) < 0.01f)
            d = glm::vec3(1.0f, 0.0f, 0.0f);
        // Normalized after the height corrections, so a steep climb or dive takes from the
        // horizontal speed instead of adding to the total.
        e.wishDir = glm::normalize(d) * speed;
        e.yaw = yawOf(e.wishDir.x, e.wishDir.z);
        return;
    }
    case K::MethaneFirefly:
    case K::EmberMoth:
        e.idleTimer -= dt;
        if (e.idleTimer <= 0.0f) {
            e.idleTimer = 0.8f + 1.8f * mobs.uniform();
            const float a = tevak2::kTwoPi * mobs.uniform();
            const float rise = (mobs.uniform() - 0.42f) * 0.65f;
            e.focusPos = glm::vec3(std::cos(a), rise, std::sin(a));
        }
        e.wishDir = e.focusPos * speed;
        // The push is added to the drift, not put in its place, so the creature veers off. The
        // small offset avoids normalizing a zero vector when both stand on the same point.
        if (f.flatDist < 4.0f && playerTargetable)
            e.wishDir += 2.0f * glm::normalize(e.pos - player.pos + glm::vec3(0.001f, 0.0f, 0.001f));
        return;
    case K::TumbleBean:
        e.idleTimer -= dt;
        if (e.idleTimer <= 0.0f) {
            e.idleTimer = 1.5f + 2.0f * mobs.uniform();
            const float a = tevak2::kTwoPi * mobs.uniform();
            e.focusPos = glm::vec3(std::cos(a), 0.0f, std::sin(a));
            if (e.onGround)
                e.vel.y = 7.5f;
        }
        // Flees at full speed while alerted within 12 blocks; otherwise it roams at 0.6 of its
        // speed.
        if (playerTargetable && e.alert > 0.0f && f.flatDist < 12.0f)
            e.wishDir = mobs.smartGroundWish(e, -f.flatDir, speed);
        else
            e.wishDir = mobs.smartGroundWish(e, e.focusPos, 0.6f * speed);
        faceWildlifeWish(e);
        return;
    case K::CoffinRabbit:
        // Each step with hurtTime left sets the timer back to 20, so the chase is counted from the
        // end of the last hurt.
        if (e.hurtTime > 0.0f && playerTargetable) {
            e.angry = true;
            e.panicTime = 20.0f;
        }
        if (e.angry) {
            e.panicTime -= dt;
            if (e.panicTime > 0.0f && playerTargetable) {
                e.idleTimer -= dt;
                faceWildlifeFlat(e, f.flatDir);
                // In the chase idleTimer paces the hops instead of the choice of heading.
                if (e.onGround && e.idleTimer <= 0.0f) {
                    e.idleTimer = 0.55f;
                    e.vel.y = 6.8f;
                }
                e.wishDir = mobs.smartGroundWish(e, f.flatDir, 1.25f * speed);
                mobs.strike(e, player, 1.5f);
                return;
            }
            // Reached when the chase time is over or the player can no longer be targeted; the
            // calm behaviour below then starts in the same step.
            e.angry = false;
        }
        e.idleTimer -= dt;
        // Freezes and watches a player within 7 blocks. The timer has gone on counting, so a long
        // wait ends in a fresh heading as soon as the player leaves.
        if (f.flatDist < 7.0f && playerTargetable) {
            e.wishDir = glm::vec3(0.0f);
            faceWildlifeFlat(e, f.flatDir);
            return;
        }
        if (e.idleTimer <= 0.0f) {
            e.idleTimer = 1.4f + 2.2f * mobs.uniform();
            const float a = tevak2::kTwoPi * mobs.uniform();
            e.focusPos = glm::vec3(std::cos(a), 0.0f, std::sin(a));
            if (e.onGround)
                e.vel.y = 6.2f;
        }
        e.wishDir = mobs.smartGroundWish(e, e.focusPos, speed * (f.night ? 0.7f : 0.45f));
        faceWildlifeWish(e);
        return;
    default: return;
    }
}

} // namespace

void smallWildlifeBrain(Entity& e, const MobBrainCall& c)
{
    stepSmallWildlife(c.mobs, e, c.player, c.frame, c.dt, c.playerTargetable);
}

} // namespace tevak2
