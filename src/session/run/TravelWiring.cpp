/*
 * Joins travel to the session in both directions. travelRefs gives the travel steps the session's
 * members and callbacks into netplay, chunks and the spawn search, while installTravelHooks leaves
 * callbacks in the world record for code that has the world at hand. The two lean on each other:
 * the record carries a callback that installs the hooks, and the screen hook builds a fresh record
 * whenever it draws.
 */
#include "session/run/TravelWiring.h"

#include "server/DimensionReactions.h"
#include "server/WorldFiles.h"
#include "session/Session.h"
#include "session/netplay/ClientChunks.h"
#include "session/netplay/ClientStep.h"
#include "session/netplay/GuestDimensions.h"
#include "session/netplay/LocalPlayerState.h"
#include "session/netplay/WorldSyncExchange.h"
#include "session/run/NetplayWiring.h"
#include "session/run/WorldViews.h"
#include "session/run/WorldWiring.h"
#include "session/travel/TravelScreen.h"
#include "session/world/Music.h"

namespace tevak2 {

// The entries are given by position, without names, so their order has to follow the members of
// TravelRefs; a member added in the middle there needs its entry at the same place here.
TravelRefs travelRefs(Session& s)
{
    Session* session = &s;
    return TravelRefs{
        s.world,
        s.frame,
        s.play,
        s.hostState,
        s.controller,
        s.chat,
        s.window,
        s.device,
        s.arena,
        s.hud,
        [session] { installTravelHooks(*session); },
        [session](const glm::vec3& pos) { return warmUpChunksAt(*session, pos); },
        [session] {
            // The world state is looked up when the spawn is searched for, so the search works on
            // the state of that moment.
            WorldRefs w = worldRefs(*session, session->world.worldState);
            return findSpawnPosition(w);
        },
        [session] { NetplayRefs netplay = netplayRefs(*session); return buildLocalPlayerState(netplay); },
        [session](DimId id) { return sessionHookGame(*session, id); },
        [session] { NetplayRefs netplay = netplayRefs(*session); return guestRequestReach(netplay); },
        [session](uint32_t address) { return syncedPocketGenome(session->hostState.client, address); },
        [](Dimension& d, ChunkPos pos, const std::vector<uint8_t>& bytes) { return installReceivedChunk(d, pos, bytes); },
    };
}

// A set requestTravel marks the hooks as installed. The controller is stored before that test so
// that a later call still replaces it, and the other hooks are left alone.
void installTravelHooks(Session& s)
{
    TravelHooks& h = s.world.travelHooks;
    h.controller = s.controller.get();
    // The hooks reach the session through its address, which never changes.
    if (h.requestTravel)
        return;
    Session* session = &s;
    h.requestTravel = [session](DimId d) {
        // Without a client this gives false and nothing is sent.
        return session->frame.client && session->frame.client->requestWorldTravel(static_cast<uint8_t>(d), false);
    };
    h.resetClientChunks = [session](bool silent) {
        // The switch is made: the current dimension is the destination.
        const auto& installed = session->hostState.previews.installed;
        // Chunks held ready for the destination are handed to the reset on a silent trip alone; a
        // trip that is not silent, or a destination with no entry, passes null.
        const auto held = installed.find(currentDimension(session->world));
        resetClientChunkBook(session->hostState.client.book,
                             silent && held != installed.end() ? &held->second : nullptr);
        if (session->frame.client)
            session->frame.client->clearWorldSnapshotState();
    };
    h.drawScreen = [session](float progress, const char* status) {
        TravelRefs t = travelRefs(*session);
        return drawTravelScreen(t, progress, status);
    };
    h.warmUp = [session](const glm::vec3& pos) { return warmUpChunksAt(*session, pos); };
    // The journey is overwritten in place, so references to the session's journey stay valid.
    h.freshJourney = [session] { session->journey = FractalJourney{}; };
    h.endMushroomTrip = [session] { resetTripState(*session); };
    h.music = [session] {
        MusicThemeState& m = session->frame.musicTheme;
        MusicChoice choice{session->world.args, session->audio, session->music, session->journey, m.fractalTrack,
                           m.lastBiome};
        // The place is read at the call, so it is where the player is by then. A speedrun start of
        // 0 or more counts as a run under way, a negative one as none.
        MusicPlace place{session->world.activeDim, currentDimension(session->world), session->world.player.pos,
                         session->frame.speedrunStart >= 0.0, 0};
        chooseMusic(choice, place, false, false);
    };
}

} // namespace tevak2
