/*
 * Clears the client records that belong to one world and gathers the references the world steps
 * work on. worldRefs starts from worldOnlyRefs, adds the session's own records and hangs the reset
 * functions on the result as hooks. Nothing is reset while the references are built; a hook acts
 * on the session as it stands when it is called.
 */
#include "session/run/WorldViews.h"

#include "server/WorldSave.h"

#include "session/Session.h"
#include "session/state/HostStepState.h"
#include "session/state/InventoryHandOff.h"
#include "session/state/PlayState.h"
#include "session/world/ActiveWorld.h"
#include "session/world/DimensionReactions.h"
#include "session/travel/PortalCrossing.h"
#include "session/view/WorldPass.h"
#include "render/Culling.h"
#include "ui/Chat.h"

namespace tevak2 {

void forgetChunkViews(VisibilityGraph& visibility, WorldPassContext& pass, InventoryHandOff& handOff, PouchState& pouch)
{
    visibility = VisibilityGraph{};
    pass.siteCache = WorldPassContext::SiteCache{};
    pass.remoteWalkPhases.clear();
    pass.zuvovozWalkPhases.clear();
    handOff = InventoryHandOff{};
    pouch = PouchState{};
}

void resetCrossingRecord(PlayState& play)
{
    resetPortalMotion(play.motion);
    // Far enough in the past that a pause counted from it has long run out.
    play.lastPocketCrossing = -1e9;
}

void resetClientWorldTables(HostStepState& host, ActiveWorldState& active)
{
    host.client = ClientStepState{};
    host.previews = PortalPreviewState{};
    active = ActiveWorldState{};
}

void dropRequestedChunkTables(HostStepState& host)
{
    host.client.book.chunkRequestTimes.clear();
    host.previews.installed.clear();
    host.previews.staged.clear();
}

void resetTripState(Session& s)
{
    s.trip.reset();
    s.tripLook = TripVisuals{};
    s.chat.forgetHallucinations();
}

WorldRefs worldRefs(Session& s, WorldStepState& state)
{
    WorldRefs w = worldOnlyRefs(s.world, state);
    // The controller and the client are borrowed raw pointers. References taken before either is
    // replaced would dangle, so take them afresh instead of keeping them.
    w.controller = s.controller.get();
    w.trip = &s.trip;
    w.tripVisuals = &s.tripLook;
    w.journey = &s.journey;
    w.musicFiles = &s.musicFiles;
    w.bulletHoles = &s.bulletHoles;
    w.client = s.frame.client.get();
    // The hooks copy this pointer, so they outlive this call but must not run once the session is
    // gone.
    Session* session = &s;
    w.forgetViews = [session] {
        // Only the hook resets the track; a direct call of forgetChunkViews leaves the music
        // alone.
        session->frame.musicTheme.fractalTrack = -1;
        forgetChunkViews(session->visibility, session->worldPassContext, session->inventoryHandOff, session->pouch);
    };
    w.resetTripState = [session] { resetTripState(*session); };
    w.resetCrossing = [session] { resetCrossingRecord(session->play); };
    w.resetClientTables = [session] { resetClientWorldTables(session->hostState, session->world.activeWorld); };
    w.dropRequestedChunks = [session] { dropRequestedChunkTables(session->hostState); };
    // The steps' joined flag follows the session's client.
    state.joined = s.frame.client != nullptr;
    return w;
}

} // namespace tevak2
