/*
 * Runs a guest's command line on the host against a temporary Player and an empty inventory.
 * runGuestCommand copies the sender's replicated place into that player, fillGuestWorldContext
 * binds the world's hooks to the sender's client and dimension, and the optional client hook adds
 * its part before Commands::run. The block, teleport, tornado and summon hooks look the dimension
 * up when they are called, not when they are bound.
 */
#include "server/GuestCommands.h"

#include "dimension/Dimension.h"
#include "dimension/PortalArrival.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "game/storms/TornadoSystem.h"
#include "inventory/Inventory.h"
#include "net/Host.h"
#include "server/GameplayRequests.h"
#include "server/GuestChecks.h"
#include "server/WorldSession.h"
#include "world/World.h"
#include "world/dynamics/Fluid.h"
#include "world/dynamics/Tornado.h"

#include <cmath>

namespace tevak2 {

namespace {

// The storm a tornado brings: rain at once, and the weather turns again in 30 s.
void armStorm(Weather& weather)
{
    weather.raining = true;
    weather.changeTimer = 30.0f;
}

// A guest's block: written into the guest's own world and sent to the players
// there (a pocket's edits to that pocket's players only).
void guestSetBlock(WorldSession& w, const GuestCommand& g, const glm::ivec3& c, BlockId block, uint8_t state)
{
    Dimension* d = requestDimension(w, g.client, g.dim);
    if (d == nullptr)
        return;
    d->world.setBlockWithState(c.x, c.y, c.z, block, state);
    if (d->fluid)
        d->fluid->scheduleAround(c, w.now);
    // The shift rounds down for negative cells as well: x = -1 falls in chunk -1, where dividing
    // by 16 would give 0.
    d->world.queueRelight(ChunkPos{c.x >> 4, c.z >> 4});
    net::Host* h = w.host.get();
    if (h == nullptr)
        return;
    const auto id = static_cast<uint16_t>(block);
    if (g.dim == static_cast<uint8_t>(DimId::JorvPocket))
        h->recordEditForDungeonGroup(d->seed, c.x, c.y, c.z, id, state, g.dim);
    else
        h->recordEdit(g.dim, c.x, c.y, c.z, id, state);
}

} // namespace

void fillGuestWorldContext(WorldSession& w, CommandCtx& ctx, const GuestCommand& g)
{
    ctx.weather = &w.weather;
    ctx.seed = w.seed;
    ctx.difficultyLocked = w.level.nightmareLocked;
    ctx.fillLimit = 32768;
    // The hooks copy g but hold w by reference, so the context may outlive the GuestCommand but
    // not the session.
    ctx.teleport = [&w, g](const glm::vec3& pos) { teleportGuest(w, g.client, g.dim, pos); };
    ctx.travelAsksHost = true; // carried out, or refused, with the host's other trips
    ctx.travelToDimension = [&w, g](int dim) {
        // Checked while still an int: narrowed first, 256 would turn into dimension 0.
        if (dim < 0 || dim > 14 || !w.host)
            return false;
        return w.host->requestClientWorldTravel(g.client, static_cast<uint8_t>(dim), false);
    };
    ctx.setBlock = [&w, g](const glm::ivec3& c, BlockId block, uint8_t state) { guestSetBlock(w, g, c, block, state); };
    ctx.startTornado = [&w, g](const glm::vec3& at, uint8_t category, uint8_t kind) {
        if (g.dim != static_cast<uint8_t>(DimId::Overworld))
            return false;
        Dimension* d = requestDimension(w, g.client, g.dim);
        if (d == nullptr || !d->tornado)
            return false;
        // Reached only once the tornado system is known to exist, so a refused start leaves the
        // weather as it was.
        armStorm(w.weather);
        // Kinds 0 to 5 pass as given; 6 and above all become 255.
        d->tornado->forceStart(at, category, 12.0f, static_cast<TornadoKind>(kind > 5 ? 255 : kind));
        return true;
    };
    ctx.summon = [&w, g](const std::string& name, const glm::vec3& at) {
        Dimension* d = requestDimension(w, g.client, g.dim);
        return d != nullptr && d->entities && Commands::summonByName(*d->entities, static_cast<DimId>(g.dim), name, at);
    };
}

bool teleportGuest(WorldSession& w, uint8_t client, uint8_t dim, const glm::vec3& pos)
{
    if (!w.host)
        return false;
    const Dimension* d = requestDimension(w, client, dim);
    // With no dimension found there is no ground to search, and the target is passed on unchanged.
    return w.host->transitionClient(client, dim, d != nullptr ? safeLandingNear(d->world, pos) : pos);
}

std::vector<std::string> runGuestCommand(WorldSession& w, const net::InCommand& r, const GuestContextHook& client)
{
    CommandCtx ctx;
    Player guest; // default values but the sender's place; its difficulty stays the default
    if (w.host)
        for (const net::PlayerState& p : w.host->clientStates()) {
            // Both must match: a guest seen in another dimension than the one its request names
            // keeps the default place.
            if (p.id != r.clientId || p.dimension != r.dimension)
                continue;
            if (finiteVec(p.pos))
                guest.pos = p.pos;
            if (std::isfinite(p.yaw))
                guest.camera.yaw = p.yaw;
            guest.mode = gameModeFrom(p.gameMode, guest.mode);
            break;
        }
    // Comes after the loop so the camera is synced to the copied place and yaw, not to the
    // defaults.
    guest.syncCamera();
    Inventory empty;
    // The context points at locals, so what a command changes on this player or inventory ends
    // with the call; only the reply lines are returned.
    ctx.player = &guest;
    ctx.inventory = &empty;
    const GuestCommand g{r.clientId, r.dimension, guest.pos};
    fillGuestWorldContext(w, ctx, g);
    // Runs after the world's part and may therefore replace what that set. The test is needed
    // because calling an empty std::function throws.
    if (client)
        client(ctx, g);
    Commands::run(r.text, ctx);
    return ctx.out;
}

} // namespace tevak2
