/*
 * Bundles session members with the travel, story and world calls that netplay makes. Most hooks
 * hold just the session pointer and build the other room's references on each call; the portal
 * preview hook builds its travel references once, here, and reuses them. The session must
 * therefore outlive the result.
 */
#include "session/run/NetplayWiring.h"

#include "session/Session.h"
#include "session/run/StoryWiring.h"
#include "session/run/TravelWiring.h"
#include "session/run/WorldWiring.h"
#include "session/story/SixfoldGate.h"
#include "session/travel/JorvCrossing.h"
#include "session/travel/PortalPreviewStep.h"
#include "session/travel/TravelScreen.h"
#include "session/world/DimensionReactions.h"

namespace tevak2 {

NetplayRefs netplayRefs(Session& s)
{
    Session* session = &s;
    // The values are matched by position, so their order has to follow what NetplayRefs expects;
    // the hooks come last.
    return NetplayRefs{
        s.world,
        s.frame,
        s.hostState,
        s.play,
        s.vehicleSeat,
        s.remotePlayers,
        s.settings,
        s.skin,
        s.skins,
        s.controller,
        s.inventoryScreen,
        s.input,
        s.chat,
        s.audio,
        s.particles,
        s.window,
        s.identity,
        [session](DimId target, const glm::vec3& pos, bool followHost, int32_t cause, bool silent) {
            // A named local, since the travel call is given an lvalue; it lasts for this one call.
            TravelRefs travel = travelRefs(*session);
            return travelToDimension(travel, target, pos, followHost, cause, silent);
        },
        [session](const glm::vec3& arrival, uint32_t pocketAddress) {
            TravelRefs travel = travelRefs(*session);
            openJorvHomePortal(travel, arrival, pocketAddress);
        },
        // Every frame's: it keeps the references it calls with.
        [travel = travelRefs(s)]() mutable { stepPortalPreviews(travel); },
        [session](DimId id) { return sessionHookGame(*session, id); },
        [session](bool forceUnlock) { StoryRefs story = storyRefs(*session); return gateEncounterStart(story, forceUnlock); },
    };
}

} // namespace tevak2
