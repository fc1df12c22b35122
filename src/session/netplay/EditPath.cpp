#include "session/netplay/EditPath.h"

#include "session/Session.h"
#include "net/Host.h"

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

void bindEditPath(Session& s)
{
    Session* session = &s;
    WorldEdits& e = s.world.edits;
    e.currentDimension = [session] { return currentDimension(session->world); };
    e.currentDim = [session] { return static_cast<DimId>(session->world.activeDim); };
    // Read at each edit: hosting or joining starts after the hooks are bound.
    e.host = [session] { return session->world.host.get(); };
    e.client = [session] { return session->frame.client.get(); };
    e.player = &s.world.player;
    e.inventory = &s.world.inventory;
}

} // namespace tevak2
