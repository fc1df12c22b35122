#pragma once

// What the host step and the client step keep across frames for a session.

#include "block/ItemRegistry.h"
#include "main/ClientGlue.h"
#include "main/HostChunks.h"
#include "main/HostTravel.h"
#include "main/MobReplication.h"
#include "main/PortalPreviewStep.h"
#include "main/RemoteWorlds.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tevak2 {

struct JorvGenome;

// A joined game's tables across frames.
struct ClientStepState {
    ClientChunkBook book;
    uint32_t ridden = 0; // the mount's net id; 0 none
    double rideSeen = 0.0;
    bool pendingDismount = false;
    ReleasedAnimal released; // the animal of the last cage release asked of the host
    uint32_t lastEpoch = 0;   // the host's last transition this game followed
    float stallProgress = 0.0f; // ninths of the chunks around the player that are ready
    std::vector<std::pair<uint32_t, glm::vec3>> mobPositions; // last frame's, by net id
    HostDisasters disasters; // the host's disasters of this player's dimension, read back in range
    // The open container screen's block, what was last sent of it and when.
    struct OpenContainer {
        bool open = false;
        glm::ivec3 pos{0};
        std::array<ItemStack, 27> sent{};
        bool anySent = false;
        bool received = false;
        double pushedAt = -1.0;
    } container;
    uint32_t pocketAddress = 0; // the pocket the host last moved this player into
    // Pocket genomes the host sent, by pocket seed, for the joined session.
    std::map<uint32_t, std::shared_ptr<const JorvGenome>> genomes;
};

struct HostStepState {
    HostTravelState travel;
    ChunkServeCache chunks; // emptied at the end of every host step
    ClientStepState client;
    PortalPreviewState previews;
    RemoteStandIns standIns; // one stand-in player per dimension stepped for guests
};

} // namespace tevak2
