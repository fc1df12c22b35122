#include "session/netplay/WorldSyncExchange.h"

#include "game/portalguns/JorvPocket.h"
#include "session/netplay/ClientStep.h"
#include "server/DimensionWiring.h"
#include "server/DimensionTable.h"
#include "server/WorldSession.h"
#include "session/netplay/NetplayRefs.h"
#include "session/state/FrameState.h"
#include "session/state/HostStepState.h"
#include "ui/InventoryScreen.h"
#include "player/PlayerController.h"
#include "dimension/Dimension.h"
#include "session/world/Streaming.h"
#include "net/Client.h"
#include "util/Log.h"
#include "world/ByteIO.h"
#include "world/ChunkManager.h"
#include "level/WorldSync.h"
#include "world/gen/JorvGenome.h"
#include "world/gen/JorvGenomeFile.h"

namespace tevak2 {

namespace {

// A position as the stores key it: 24 bits of x and z, 9 of y.
glm::ivec3 keyed(int32_t x, int32_t y, int32_t z)
{
    glm::ivec3 p;
    unpackBlockKey(packBlockKey(x, y, z), p.x, p.y, p.z);
    return p;
}

// The genome that came with the payload, when it decodes; kept by seed for
// the pockets this game makes later in the session.
std::shared_ptr<const JorvGenome> receivedGenome(NetplayRefs& s, const WorldSyncPayload& p)
{
    if (!p.hasMagic || !p.hasGenome)
        return nullptr;
    auto genome = std::make_shared<JorvGenome>();
    if (!deserializeJorvGenomeInputs(p.genome.data(), p.genome.size(), *genome))
        return nullptr;
    s.hostState.client.genomes[p.seed] = genome;
    return genome;
}

// The client's tables that name chunks or places of the pocket world being replaced.
void forgetPocketTables(NetplayRefs& s, const Dimension* old)
{
    s.hostState.client.book = ClientChunkBook{};
    s.hostState.client.mobPositions.clear();
    s.hostState.previews.installed.erase(old);
    s.hostState.previews.staged.clear();
    s.world.hostState.chunks.clear();
}

// The host's pocket is another: the client builds it anew at the host's seed
// and moves to the spawn that came with the transfer.
void rebuildPocket(NetplayRefs& s, uint32_t seed, const JorvGenome* genome)
{
    if (s.inventoryScreen && s.inventoryScreen->isOpen())
        s.inventoryScreen->close();
    Dimension* old = currentDimension(s.world);
    forgetPocketTables(s, old);
    s.world.level.jorvPocketSeed = seed;
    auto fresh = std::make_unique<Dimension>(DimId::JorvPocket, seed, jorvPocketDirectory(s.world.worldFolder, seed), false,
                                             GenMode::Overworld, SuperflatConfig{}, genome);
    Dimension* now = fresh.get();
    now->cm->clientWorld = true;
    // The new world takes the old one's place before the old one goes.
    if (s.world.dimensionRuns.pocket == old)
        s.world.dimensionRuns.pocket = nullptr;
    s.world.dimensions[static_cast<size_t>(DimId::JorvPocket)] = std::move(fresh);
    DimensionTable table = dimensionTable(s.world);
    if (table.wire)
        table.wire(DimId::JorvPocket);
    if (s.controller) {
        s.controller->world = &now->world;
        s.controller->fluid = now->fluid.get();
    }
    if (s.frame.client)
        s.world.player.pos = s.frame.client->worldSyncSpawn();
    s.world.player.vel = glm::vec3(0.0f);
    s.world.player.fallStartY = s.world.player.pos.y;
    if (s.controller)
        s.controller->fallStartsHere();
    s.world.player.syncCamera();
    logInfo("client: pocket world %08X from the host", seed);
}

// Seed and genome: a client in its pocket whose pocket differs from the host's rebuilds it.
void applyPocketIdentity(NetplayRefs& s, const WorldSyncPayload& p)
{
    const std::shared_ptr<const JorvGenome> genome = receivedGenome(s, p);
    if (!p.hasMagic || s.world.activeDim != DimId::JorvPocket)
        return;
    const Dimension* live = currentDimension(s.world);
    bool changed = live == nullptr || live->seed != p.seed;
    if (!changed && genome && live) {
        const auto ours = live->generator().jorvGenome();
        changed = !ours || serializeJorvGenomeInputs(*ours) != serializeJorvGenomeInputs(*genome);
    }
    if (changed)
        rebuildPocket(s, p.seed, genome.get());
}

} // namespace

const JorvGenome* syncedPocketGenome(const ClientStepState& client, uint32_t seed)
{
    const auto& genomes = client.genomes;
    const auto it = genomes.find(seed);
    return it == genomes.end() ? nullptr : it->second.get();
}

void applyWorldSyncBlob(NetplayRefs& s, const std::vector<uint8_t>& bytes)
{
    const WorldSyncPayload p = readWorldSync(bytes);
    applyPocketIdentity(s, p);
    Dimension* d = currentDimension(s.world);
    if (d == nullptr)
        return;
    for (const WorldSyncChunk& c : p.chunks)
        acceptReceivedChunk(*d, s.hostState.client.book, c.pos, c.record);
    for (const WorldSyncContainer& c : p.containers)
        d->containers.set(keyed(c.x, c.y, c.z), c.slots);
    for (const WorldSyncGrave& g : p.graves)
        d->graves.set(keyed(g.x, g.y, g.z), g.slots);
}

} // namespace tevak2
