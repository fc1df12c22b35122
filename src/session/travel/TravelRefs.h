#pragma once

// The records the client's travel works on, with the session's names: the
// world and the frame, the play state's crossing records, the host step's
// chunk book and previews, and what the travel screen is drawn with; and what
// travel asks of the other rooms. Main thread only.

#include "world/ChunkPos.h"
#include "world/DimId.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tevak2 {

namespace net {
struct PlayerState;
} // namespace net
namespace rhi {
class Device;
} // namespace rhi

class Chat;
class ChunkArena;
class Dimension;
class HudRenderer;
class PlayerController;
class Window;
struct DimHookGame;
struct FrameState;
struct GuestRequestReach;
struct HostStepState;
struct JorvGenome;
struct PlayState;
struct WorldSession;

struct TravelRefs {
    WorldSession& world;
    FrameState& frame;
    PlayState& play;
    HostStepState& hostState;
    std::unique_ptr<PlayerController>& controller;
    Chat& chat;
    std::optional<Window>& window;
    std::unique_ptr<rhi::Device>& device;
    std::unique_ptr<ChunkArena>& arena;
    HudRenderer& hud;

    // What travel asks of the other rooms.
    // Installs the client's travel hooks in the world record; once there, it
    // only follows a new controller.
    std::function<void()> installTravelHooks;
    // The landing warm-up around a place of the current dimension.
    std::function<bool(const glm::vec3& pos)> warmUpAt;
    // The world spawn in the overworld, looked for over the world's files.
    std::function<glm::vec3()> newWorldSpawn;
    // The local player's state as the network sends it.
    std::function<net::PlayerState()> localPlayerState;
    // The client's hook targets for a dimension of that id.
    std::function<DimHookGame(DimId id)> hookGame;
    // What a host may reach for its guests' requests.
    std::function<GuestRequestReach()> guestReach;
    // A joined game's genome of a pocket its host sent; null when none came.
    std::function<const JorvGenome*(uint32_t address)> pocketGenome;
    // Places a chunk a host sent into a dimension.
    std::function<bool(Dimension& d, ChunkPos pos, const std::vector<uint8_t>& bytes)> installReceivedChunk;
};

} // namespace tevak2
