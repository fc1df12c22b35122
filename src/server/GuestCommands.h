#pragma once

// A guest's command line run on the host: the guest stands in as a temporary
// player at its replicated place and acts only in its own world. The world's
// half of the context needs the world record alone; the client adds what only
// it has through a hook. Main thread only.

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tevak2 {

namespace net {
struct InCommand;
}

struct CommandCtx;
struct WorldSession;

struct GuestCommand {
    uint8_t client = 0;
    uint8_t dim = 0;
    glm::vec3 origin{0.0f}; // the guest's replicated feet
};

// The world's hooks and values of a guest's context: the weather, the seed, the
// difficulty lock, the fill limit, teleport, dimension travel, block setting,
// tornadoes and summons in the guest's own world. No clock, rules, level
// record, achievements or journal: those stay the host's.
void fillGuestWorldContext(WorldSession& w, CommandCtx& ctx, const GuestCommand& guest);

// The client's part of a guest's context (its settings, its target commands);
// empty on a dedicated host.
using GuestContextHook = std::function<void(CommandCtx&, const GuestCommand&)>;

// A teleport of a guest the host makes (a command of its own or of the
// guest's): set down where the host's own player would be, on the nearest
// place to stand by the target. False when the host has no such guest.
bool teleportGuest(WorldSession& w, uint8_t client, uint8_t dim, const glm::vec3& pos);

// Runs a guest's line in the world's context plus the hook's part; the reply lines.
std::vector<std::string> runGuestCommand(WorldSession& w, const net::InCommand& r, const GuestContextHook& client);

} // namespace tevak2
