#pragma once

// What the world step reads of the client's frame, handed in each pass; a
// dedicated host fills it with its own values.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace tevak2 {

struct PortalPair;

struct WorldStepFacts {
    bool joined = false;        // a client of a host: the host runs the world
    bool playing = true;        // the active dimension steps only in play (a host's also paused or dead)
    bool stalled = false;       // a client waiting for its chunks: a small streaming radius
    int32_t renderDistance = 8; // the streaming radii and the flora sweep's reach are capped by it
    int32_t frameCounter = 0;   // the anchored dimensions' turns; the fluid captures run on frame time
    const std::array<PortalPair, 9>* portalPairs = nullptr; // the portal gun's pairs; entities pass through them
    // The story camera's target while a story scene plays in the overworld: the
    // overworld streams around it as around the player.
    std::optional<glm::vec3> storyCentre;
};

} // namespace tevak2
