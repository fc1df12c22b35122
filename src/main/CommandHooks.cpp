/*
 * Binds a command line to the running session: each hook is a closure that holds the session by
 * reference and reads the active dimension, player and client only when it is called. World
 * changes pass through the session's edit record, and moves of the player end either in a local
 * placement with chunk warm-up or in a dimension travel. On a joined game, block writes are
 * recorded without touching the local world and target commands go out as chat. The session must
 * outlive the context that receives the hooks.
 */
#include "main/CommandHooks.h"

#include "block/BlockRegistry.h"
#include "game/Commands.h"
#include "main/DimensionTravel.h"
#include "main/LandingWarmup.h"
#include "main/Startup.h"
#include "main/Streaming.h"
#include "main/WorldSteps.h"
#include "net/Session.h"
#include "player/Raycast.h"
#include "world/Dimension.h"
#include "world/Fluid.h"
#include "world/World.h"

#include <string>

namespace tevak2 {

namespace {

// The "within 64 blocks" texts of the probe spell this reach out, so they have to change with it.
constexpr float kProbeReach = 64.0f;

ChunkPos chunkOf(const glm::ivec3& c)
{
    // The shift rounds toward negative infinity, which division would not: x -1 gives chunk -1 and
    // x -17 gives chunk -2, while -1 / 16 would give 0.
    return {c.x >> 4, c.z >> 4};
}

std::string cellText(const glm::ivec3& c)
{
    return std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.z);
}

std::string blockText(const World& world, const glm::ivec3& c)
{
    const BlockId b = world.getBlock(c.x, c.y, c.z);
    return std::string(BlockRegistry::get(b).name) + " (" + std::to_string(static_cast<int>(b)) + ") state " +
           std::to_string(world.getBlockState(c.x, c.y, c.z));
}

// Puts the player at a position at rest, then streams and lights the world there.
void placePlayer(Session& s, const glm::vec3& pos)
{
    s.player.pos = pos;
    s.player.vel = glm::vec3(0.0f);
    // Without this, a teleport downward would keep the start height of the old place, and the drop
    // would look like a fall.
    s.player.fallStartY = pos.y;
    s.player.syncCamera();
    warmUpChunksAt(s, pos);
}

void openJournal(Session& s)
{
    if (!s.level.journalEnabled) {
        s.chat.addLine("Adventure Journal is disabled for this world");
        return;
    }
    // The journal screen opens here once the adventure progression lands.
}

void returnToSpawn(Session& s)
{
    // Jade has a recorded spawn of its own, so this branch comes before the shared return and
    // never leads to the Overworld.
    if (s.frame.activeDim == DimId::Jade) {
        if (!s.level.jadeSpawnValid) {
            s.chat.addLine("[JADE] No safe Jade spawn has been recorded yet.");
            return;
        }
        // The half block centres the player on the column: x 10 becomes 10.5. The height is used
        // unshifted.
        const glm::vec3 at(s.level.jadeSpawnX + 0.5f, static_cast<float>(s.level.jadeSpawnY), s.level.jadeSpawnZ + 0.5f);
        travelToDimension(s, DimId::Jade, at, false, 0, true);
        return;
    }
    if (s.frame.client) {
        // The shared return is asked of the host once the transport lands.
        s.chat.addLine("[MULTIPLAYER] Shared return-to-spawn requested.");
        return;
    }
    WorldRefs w = worldRefs(s, s.worldState);
    const glm::vec3 spawn = findSpawn(w);
    // In the Overworld the travel is skipped by short-circuit. Elsewhere a refused travel returns
    // here, so that Overworld coordinates are never applied inside another dimension.
    if (s.frame.activeDim != DimId::Overworld &&
        !travelToDimension(s, DimId::Overworld, spawn, false, 0, true))
        return;
    placePlayer(s, spawn);
}

// One block of a command: written where this game owns the world, recorded
// for saving and the other players in every case.
void setBlock(Session& s, const glm::ivec3& c, BlockId block, uint8_t state)
{
    Dimension* d = activeDimension(s);
    if (d == nullptr)
        return;
    if (!s.frame.client) {
        d->world.setBlockWithState(c.x, c.y, c.z, block, state);
        // A dimension may have no fluid simulation; where there is one, the changed cell has to
        // wake its surroundings.
        if (d->fluid)
            d->fluid->scheduleAround(c, s.frame.now);
        d->world.queueRelight(chunkOf(c));
    }
    s.edits.recordBlockEdit(d->id, c, block, state, 0);
}

} // namespace

// Callers detect a missing dimension by a negative result, so every real height here must stay at
// or above 0. Ids 0 to 14 are accepted; 15 yields -1, and the travel hook returns false before
// casting it to a DimId.
float dimensionArrivalY(int dim)
{
    if (dim < 0 || dim > 14)
        return -1.0f;
    if (dim == static_cast<int>(DimId::Inferno))
        return 72.0f;
    if (dim == static_cast<int>(DimId::Fractal))
        return 32.0f;
    return 86.0f;
}

std::vector<std::string> probeLines(const World& world, const glm::vec3& eye, const glm::vec3& front)
{
    const RaycastHit hit = raycast(world, eye, front, kProbeReach, true);
    if (!hit.hit)
        return {"probe: no target within 64 blocks"};
    // The neighbour on the struck side: a hit on the top of (4, 70, 4) gives (4, 71, 4), the same
    // cell as "above", while a hit on a side gives a different one.
    const glm::ivec3 face = hit.cell + hit.normal;
    const glm::ivec3 above = hit.cell + glm::ivec3(0, 1, 0);
    std::vector<std::string> out;
    out.push_back("probe: hit " + cellText(hit.cell) + " " + blockText(world, hit.cell));
    out.push_back("probe: face " + cellText(face) + " " + blockText(world, face));
    out.push_back("probe: above " + cellText(above) + " " + blockText(world, above));
    const ChunkPos cp = chunkOf(hit.cell);
    const bool loaded = world.getChunk(cp) != nullptr;
    // Light is read in the face cell but the chunk is that of the hit cell; at a border they
    // differ, as with a hit at x 15 and a face at x 16.
    out.push_back("probe: chunk " + std::to_string(cp.x) + " " + std::to_string(cp.z) + (loaded ? " loaded" : " not loaded") +
                  ", sky " + std::to_string(world.getSky(face.x, face.y, face.z)) + ", block light " +
                  std::to_string(world.getBlockLight(face.x, face.y, face.z)));
    return out;
}

void installCommandHooks(Session& s, CommandCtx& ctx, const std::string& line)
{
    ctx.openJournal = [&s] { openJournal(s); };
    ctx.teleport = [&s](const glm::vec3& pos) { placePlayer(s, pos); };
    if (s.frame.client) {
        // A joined game's world commands run on the host.
        ctx.targetCommand = [&s, line](const TargetCommandRequest&) {
            // The client is tested again because the hook runs later than its installation. The
            // typed line, captured by copy, is sent whole and the parsed request is ignored.
            const bool sent = s.frame.client && s.frame.client->sendChat(line);
            return TargetCommandResult{sent, sent ? "World command sent." : "Could not send world command."};
        };
    }
    ctx.returnToSpawn = [&s] { returnToSpawn(s); };
    ctx.travelToDimension = [&s](int dim) {
        const float y = dimensionArrivalY(dim);
        if (y < 0.0f)
            return false;
        // Only the height is chosen for the target; x and z carry over unscaled.
        const glm::vec3 at(s.player.pos.x, y, s.player.pos.z);
        return travelToDimension(s, static_cast<DimId>(dim), at, s.frame.client != nullptr, 0, true);
    };
    ctx.setBlock = [&s](const glm::ivec3& c, BlockId block, uint8_t state) { setBlock(s, c, block, state); };
    ctx.probe = [&s] {
        const Dimension* d = activeDimension(s);
        if (d == nullptr)
            return std::vector<std::string>{"probe: no target within 64 blocks"};
        return probeLines(d->world, s.player.camera.pos, s.player.camera.front());
    };
}

} // namespace tevak2
