#pragma once

// What the host keeps across frames for its guests: their travels and return
// points, the chunks served this step, and the stand-in players of the worlds
// only guests stand in. Main thread only.

#include "net/Host.h"
#include "server/GuestRobbery.h"
#include "server/HostChunks.h"
#include "server/PortalPreviews.h"
#include "server/RemoteWorlds.h"
#include "world/dynamics/FloraSystem.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <string>

namespace tevak2 {

class Dimension;

// A guest's stored way back: the pocket's return point, and the same for
// the other trips kept per guest.
struct JorvReturn {
    uint8_t dim = 0;
    glm::vec3 pos{0.0f};
};

// The bed or lit campfire a guest set its spawn at, as the host saw it used.
struct GuestSpawnAnchor {
    uint8_t dim = 0;
    glm::ivec3 cell{0}; // a bed's foot, or the campfire
};

// What the host keeps of its guests' travels for the whole session.
struct HostTravelState {
    std::map<uint8_t, std::shared_ptr<Dimension>> pocketStash; // a pocket left while a new one is made
    std::map<uint8_t, JorvReturn> pocketReturns, zodazedReturns, fractalReturns, infernoReturns;
    std::map<uint8_t, JorvReturn> latteReturns; // where each came into the Latte islands from, raised over the gate
    std::map<uint8_t, JorvReturn> wingReturns;  // where each stepped into the test wing from
    std::map<uint8_t, GuestSpawnAnchor> spawnAnchors; // where each guest wakes after a death
    std::map<uint8_t, net::InWorldTravel> pending; // at most one waiting trip per guest
    std::map<uint8_t, double> fractalEnteredAt; // when the host carried each guest into the Fractal
    std::set<uint8_t> shoreGiftsOwed;          // a journey's stay ended, its gift not asked yet
    uint32_t pocketCounter = 0;
    bool firstInfernoPortalSet = false;
};

// The portal previews the host prepares for its guests.
struct HostPreviewState {
    std::vector<net::InPortalPrepare> pending;                               // asks not answered yet
    std::vector<net::InPortalPrepare> answered; // answered asks, one a guest, kept while still its latest
    std::map<uint8_t, std::pair<PortalOpening, PortalOpening>> previews; // each guest's latest
    std::map<uint32_t, std::shared_ptr<Dimension>> hostPockets;            // pockets made for previews
};

// The flora of a dimension only guests stand in: its own sweep and budget.
struct GuestFlora {
    FloraSystem flora;
    float editBudget = 8.0f;
};

struct HostState {
    HostTravelState travel;
    HostPreviewState previews;
    ChunkServeCache chunks; // emptied at the end of every host step
    RemoteStandIns standIns; // one stand-in player per dimension stepped for guests
    std::map<std::pair<int, uint32_t>, GuestFlora> guestFlora; // by dimension id and run or pocket group
    StoryWatch storyWatch;   // the story stage the last pass saw, for the town's robbery of guests
    std::string lastInvite;  // the invite text last announced
    bool relayWarned = false; // the relay's silence was said once
};

} // namespace tevak2
