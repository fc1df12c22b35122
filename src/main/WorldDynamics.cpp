/*
 * Advances the active dimension's moving things once per frame while the game is being played.
 * Entities step first, then pass through portals, then the weed car may be launched; a client
 * skips these three and updates only its particles. Entities and particles share the clock's
 * sub-steps, while the car's timer runs once per frame on the whole step length.
 */
#include "main/WorldDynamics.h"

#include "entity/EntityManager.h"
#include "main/EntityPortals.h"
#include "main/Startup.h"
#include "main/Streaming.h"
#include "world/Dimension.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tevak2 {

namespace {

constexpr float kStillLimit = 15.0f;
constexpr double kCarGap = 8.0;

bool targetable(const Player& p)
{
    return p.mode != GameMode::Creative && p.mode != GameMode::Spectator && p.health > 0.0f;
}

// Every sub-step of the frame: the entity store of the active dimension.
void stepEntities(Session& s, Dimension& d, int32_t subSteps, float subDt)
{
    if (!d.entities)
        return;
    // Remote players join as anchors once the host lands.
    static const std::vector<EntityManager::ActivityAnchor> kNoAnchors;
    // RevavAri counts as raining in any weather.
    const bool raining = s.weather.rainIntensity > 0.4f || d.id == DimId::RevavAri;
    for (int32_t i = 0; i < subSteps; ++i)
        d.entities->update(s.player, s.inventory, subDt, s.frame.now, s.weather.isNight(), targetable(s.player),
                           raining, kNoAnchors, s.weather.timeOfDay);
}

void weedCar(Session& s, Dimension& d)
{
    const Player& p = s.player;
    const bool allowed = d.id == DimId::Weed && gmSurvivalRules(p.mode) && p.difficulty != Difficulty::Peaceful;
    // The timer is stepped before the entity store is checked, so it keeps tracking the player
    // even without a store.
    if (!s.play.weedCar.step(p.pos, s.frame.stepLength, s.frame.now, allowed) || !d.entities)
        return;
    glm::vec3 start, vel;
    weedCarStart(p.pos, p.camera.right(), start, vel);
    Entity& car = d.entities->spawn(EntityType::WeedCar, start);
    car.vel = vel;
    car.alert = 20.0f;
    s.chat.addLine("[WEED] A car tears across the grass. Move.");
}

} // namespace

// Returns true on the step that should launch a car. The first call only stores the position, and
// a disallowed step clears the timer but still tracks the player, so returning does not compare
// against an old place.
bool WeedCarClock::step(const glm::vec3& pos, float dt, double now, bool allowed)
{
    const bool first = !hasLast;
    const float moved = glm::length(glm::vec2(pos.x - lastPos.x, pos.z - lastPos.z));
    lastPos = pos;
    hasLast = true;
    if (!allowed || first) {
        still = 0.0f;
        return false;
    }
    // Only horizontal movement counts, so jumping on the spot does not reset the timer; one step
    // of 0.08 blocks or more does.
    still = moved < 0.08f ? still + dt : 0.0f;
    if (still < kStillLimit || now - lastCar <= kCarGap)
        return false;
    lastCar = now;
    still = 0.0f;
    return true;
}

void weedCarStart(const glm::vec3& player, const glm::vec3& cameraRight, glm::vec3& start, glm::vec3& velocity)
{
    glm::vec3 dir(cameraRight.x, 0.0f, cameraRight.z);
    const float len = glm::length(dir);
    // A direction with almost no horizontal part cannot be normalised, so the x axis stands in.
    dir = len > 1e-4f ? dir / len : glm::vec3(1.0f, 0.0f, 0.0f);
    start = player - dir * 18.0f;
    const glm::vec3 goal = player + dir * 24.0f;
    // With dir (1, 0, 0) the car starts 18 blocks to the player's -x side and moves at +16,
    // reaching the player's position after 18 / 16 = 1.125 seconds if nothing alters its course.
    velocity = glm::normalize(goal - start) * 16.0f;
}

void activeDimensionDynamics(Session& s)
{
    if (s.frame.gameState != GameState::Playing)
        return;
    Dimension* d = activeDimension(s);
    if (d == nullptr)
        return;
    const WorldClock::Step& step = s.frame.clockStep;
    // With no sub-steps due, one step of the frame's own length runs instead.
    const int32_t n = std::max(step.subSteps, 1);
    const float subDt = step.subSteps > 0 ? step.subStepLength : s.frame.stepLength;
    // Fire, asteroids, the sewer, tornadoes, cataclysms and TNT join as their systems land.
    if (!s.frame.client) {
        stepEntities(s, *d, n, subDt);
        moveEntitiesThroughPortals(s);
        weedCar(s, *d);
    }
    for (int32_t i = 0; i < n; ++i)
        s.particles.update(d->world, subDt);
}

} // namespace tevak2
