#include "session/travel/PortalCrossing.h"

#include "world/SoundId.h"
#include "server/DimensionTable.h"
#include "session/travel/TravelScreen.h"
#include "session/Session.h"
#include "session/world/Streaming.h"
#include "net/Client.h"
#include "util/Log.h"
#include "dimension/Dimension.h"
#include "level/LevelData.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstdio>

namespace tevak2 {

namespace {

const glm::vec3 kBlue(0.30f, 0.68f, 1.0f);
const glm::vec3 kOrange(1.0f, 0.56f, 0.12f);

// The view along a direction; a zero direction leaves it.
void lookAlong(Camera& cam, const glm::vec3& dir)
{
    if (!(glm::length(dir) > 1e-6f))
        return;
    cam.lookAt(cam.pos + dir);
    cam.pitch = std::clamp(cam.pitch, -89.0f, 89.0f);
}

// The far opening lies in another dimension: travel there. False when the
// travel was refused and the crossing is cancelled. The travel takes the
// companions along (not on a joined game, whose host moves them).
bool crossIntoOtherDimension(Session& s, const Physics::PortalMotion& m)
{
    const bool client = s.frame.client != nullptr;
    const DimId target = static_cast<DimId>(m.destinationDimension);
    PocketUnpark unparked;
    if (target == DimId::JorvPocket) {
        const Dimension* active = currentDimension(s.world);
        const uint32_t activeKey = active != nullptr && active->id == DimId::JorvPocket ? active->seed : 0;
        unparked = unparkPocket(s.world.dimensions, s.world.dimensionRuns, s.world.level.jorvPocketSeed, activeKey,
                                static_cast<uint32_t>(m.destinationInstance));
    }
    if (!travelToDimension(s, target, m.destinationPosition, client, 0, true)) {
        // A refused trip leaves the pockets as they were.
        reparkPocket(s.world.dimensions, s.world.dimensionRuns, s.world.level.jorvPocketSeed, unparked);
        return false;
    }
    s.world.player.pos = m.destinationPosition;
    s.world.player.vel = m.destinationVelocity;
    s.world.player.syncCamera();
    lookAlong(s.world.player.camera, m.destinationLook);
    return true;
}

} // namespace

void resetPortalMotion(Physics::PortalMotion& m)
{
    m.openings = nullptr;
    m.body = nullptr;
    m.dimension = 0;
    m.look = glm::vec3(0.0f, 0.0f, -1.0f);
    m.exit = -1;
    m.rotation = glm::mat3(1.0f);
    m.instance = 0;
    m.destinationDimension = -1;
    m.destinationInstance = 0;
    m.destinationPosition = glm::vec3(0.0f);
    m.destinationVelocity = glm::vec3(0.0f);
    m.destinationLook = glm::vec3(0.0f, 0.0f, -1.0f);
    std::vector<Physics::PortalCrossing>().swap(m.crossings);
}

bool requestCrossings(net::Client& client, const Physics::PortalMotion& m)
{
    bool all = true;
    for (const Physics::PortalCrossing& c : m.crossings) {
        if (c.exit < 0 || c.exit >= 2 * Physics::PortalMotion::kPairs)
            return false;
        if (m.openings == nullptr)
            return false;
        const PortalOpening& from = m.openings[(c.exit ^ 1) / 2].p[(c.exit ^ 1) % 2];
        const PortalOpening& to = m.openings[c.exit / 2].p[c.exit % 2];
        all = client.requestPortalTravel(from, to, c.position, true) && all;
    }
    return all;
}

void applyPortalCrossing(Session& s)
{
    Physics::PortalMotion& m = s.play.motion;
    if (m.exit < 0)
        return;
    // A joined game asks the host for every opening it passed; one refusal
    // undoes the whole move's crossing.
    if (s.frame.client) {
        if (!requestCrossings(*s.frame.client, m)) {
            resetPortalMotion(m);
            return;
        }
        s.play.transitionEpoch = s.frame.client->transitionEpoch();
    }
    if (m.destinationDimension >= 0) {
        const Physics::PortalMotion copy = [&m] {
            Physics::PortalMotion c;
            c.exit = m.exit;
            c.destinationDimension = m.destinationDimension;
            c.destinationInstance = m.destinationInstance;
            c.destinationPosition = m.destinationPosition;
            c.destinationVelocity = m.destinationVelocity;
            c.destinationLook = m.destinationLook;
            return c;
        }();
        if (!crossIntoOtherDimension(s, copy)) {
            resetPortalMotion(m);
            return;
        }
        m.rotation = glm::mat3(1.0f);
    }
    Player& p = s.world.player;
    Camera& cam = p.camera;
    lookAlong(cam, m.rotation * cam.front());
    p.syncCamera();
    if (s.controller)
        s.controller->launchPortalMomentum(p.vel);
    // The grill sweep starts at the exit, not across the jump.
    s.activeWorld.run.lastPlayerPos = p.pos;
    if (s.world.args.profile) {
        std::fprintf(stderr,
                     "[info]  portal crossed: client=%d dim=%d exit=%d pos=(%.3f,%.3f,%.3f) "
                     "velocity=(%.3f,%.3f,%.3f) loading=%d\n",
                     s.frame.client ? 1 : 0, static_cast<int>(s.world.activeDim), m.exit, p.pos.x, p.pos.y, p.pos.z,
                     p.vel.x, p.vel.y, p.vel.z, s.frame.gameState == GameState::Loading ? 1 : 0);
    }
    s.audio.play(SoundId::PortalWhoosh, 0.6f);
    const glm::vec3 at = p.pos + glm::vec3(0.0f, p.size.y * 0.5f, 0.0f);
    s.particles.spawnBurst(at, (m.exit % 2 == 0) ? kBlue : kOrange, 10, 2.2f);
    m.exit = -1;
    m.rotation = glm::mat3(1.0f);
    m.crossings.clear();
}

} // namespace tevak2
