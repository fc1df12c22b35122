#pragma once

// What the host step and the client step keep across frames for a session.

#include "main/ClientGlue.h"
#include "main/HostChunks.h"
#include "main/HostTravel.h"
#include "main/PortalPreviewStep.h"
#include "main/RemoteWorlds.h"

#include <cstdint>

namespace tevak2 {

// A joined game's tables across frames.
struct ClientStepState {
    ClientChunkBook book;
    uint32_t ridden = 0; // the mount's net id; 0 none
    double rideSeen = 0.0;
    bool pendingDismount = false;
};

struct HostStepState {
    HostTravelState travel;
    ChunkServeCache chunks; // emptied at the end of every host step
    ClientStepState client;
    PortalPreviewState previews;
    RemoteStandIns standIns; // one stand-in player per dimension stepped for guests
};

} // namespace tevak2
