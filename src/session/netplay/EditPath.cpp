#include "session/netplay/EditPath.h"

#include "net/Client.h"
#include "net/Host.h"
#include "server/DimensionTable.h"
#include "server/WorldSession.h"
#include "session/state/FrameState.h"

namespace tevak2 {

HostEditRecorder hostEditRecorder(WorldSession& w)
{
    net::Host* host = w.host.get();
    if (host == nullptr)
        return {};
    return [host](DimId dim, const glm::ivec3& p, BlockId block, uint8_t state) {
        host->recordEdit(static_cast<uint8_t>(dim), p.x, p.y, p.z, static_cast<uint16_t>(block), state);
    };
}

void bindEditPath(WorldSession& world, FrameState& frame)
{
    WorldSession* w = &world;
    FrameState* f = &frame;
    WorldEdits& e = world.edits;
    e.currentDimension = [w] { return currentDimension(*w); };
    e.currentDim = [w] { return static_cast<DimId>(w->activeDim); };
    // Read at each edit: hosting or joining starts after the hooks are bound.
    e.host = [w] { return w->host.get(); };
    e.client = [f] { return f->client.get(); };
    e.player = &world.player;
    e.inventory = &world.inventory;
}

} // namespace tevak2
