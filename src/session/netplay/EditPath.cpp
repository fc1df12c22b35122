/*
 * Binds a world's edit hooks to its dimension and network peers, and tells whether a placement
 * would overlap another player or a mirrored mob. The hooks keep pointers to the world and frame,
 * so both must outlive them. The block test turns a block into collision boxes and leaves the rest
 * to the box test, which tries players before creatures and stops at the first overlap.
 */
#include "session/netplay/EditPath.h"

#include "collision/Physics.h"
#include "entity/EntityKinds.h"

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
    // Holds the host found at this call, unlike the hooks below, so the recorder must not be used
    // once that host is gone.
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

bool blockInOthers(const net::Client& client, DimId dim, const glm::ivec3& cell, BlockId block, uint8_t state)
{
    AABB boxes[Physics::kMaxBlockBoxes];
    const int n = Physics::blockCollisionBoxes(block, state, cell, boxes);
    // A block without collision boxes gives an n of 0 and overlaps nobody.
    return n > 0 && boxesInOthers(client, dim, std::span<const AABB>(boxes, static_cast<size_t>(n)));
}

bool boxesInOthers(const net::Client& client, DimId dim, std::span<const AABB> boxes)
{
    // A hair smaller, as the host judges them: touching is not standing in.
    const auto inside = [&](AABB body) {
        // Each side moves in by 0.05: a player 0.6 wide and 1.8 tall is tested as 0.5 by 1.7.
        body.min += glm::vec3(0.05f);
        body.max -= glm::vec3(0.05f);
        for (const AABB& box : boxes)
            if (box.intersects(body))
                return true;
        return false;
    };
    for (const net::PlayerState& p : client.players())
        if (p.id != client.myId() && p.dimension == static_cast<uint8_t>(dim) &&
            inside(AABB::fromFeet(p.pos, glm::vec3(0.6f, 1.8f, 0.6f))))
            return true;
    for (const Entity& e : client.entities)
        if (e.alive && isMobType(e.type) && inside(AABB::fromFeet(e.pos, e.size)))
            return true;
    return false;
}

} // namespace tevak2
