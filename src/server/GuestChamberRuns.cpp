/*
 * Steps the Crucible chambers that hold guests, one frame per call. The host's client states are
 * grouped by chamber, runs whose chamber has emptied are dropped, and each occupied chamber then
 * goes through props, buttons and devices with a temporary Player built from its first guest. Each
 * chamber's ActiveWorldState lasts from call to call, while the layout, level, inventory and
 * events in GuestChamberRuns are shared by all of them.
 */
#include "server/GuestChamberRuns.h"

#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "net/Host.h"
#include "server/ChamberDevices.h"
#include "server/ChamberRun.h"
#include "server/WorldSession.h"

#include <vector>

namespace tevak2 {

namespace {


// The body a chamber's devices see: the first guest standing in it.
Player standInFor(const net::PlayerState& g)
{
    Player p;
    p.pos = g.pos;
    p.vel = g.vel;
    p.onGround = g.onGround();
    p.mode = static_cast<GameMode>(g.gameMode);
    p.health = g.health;
    p.maxHealth = g.maxHealth;
    p.size = guestBody(g).size;
    return p;
}

} // namespace

GuestBody guestBody(const net::PlayerState& g)
{
    GuestBody b;
    b.feet = g.pos;
    b.id = g.id;
    const auto mode = static_cast<GameMode>(g.gameMode);
    // A raw mode byte of 4 or more counts as living too. Zero health rules out every mode, and so
    // does a NaN, which fails the comparison.
    b.living = g.health > 0.0f && (mode == GameMode::Survival || mode == GameMode::Adventure || g.gameMode >= 4);
    // One extent at zero or below rejects the whole shape, and the size keeps GuestBody's default.
    if (g.bodyShape.x > 0.0f && g.bodyShape.y > 0.0f && g.bodyShape.z > 0.0f)
        b.size = g.bodySize();
    return b;
}

void runGuestChambers(WorldSession& w, Dimension& wing, GuestChamberRuns& runs, int hostChamber, double now, float dt)
{
    if (!w.host || wing.id != DimId::Crucible || !wing.entities)
        return;
    net::Host& h = *w.host;
    // By chamber, its guests; the first one's body runs it.
    std::map<int, std::vector<net::PlayerState>> occupied;
    for (const net::PlayerState& g : h.clientStates()) {
        if (g.dimension != static_cast<uint8_t>(DimId::Crucible))
            continue;
        const int c = runs.layout.chamberAt(g.pos);
        if (c >= 0 && c != hostChamber)
            occupied[c].push_back(g);
    }
    // A chamber no guest stands in any more starts over at the next visit.
    for (auto it = runs.chambers.begin(); it != runs.chambers.end();)
        it = occupied.count(it->first) != 0 ? std::next(it) : runs.chambers.erase(it);
    // Tested only after the erase above, so the run of the last guest to leave is gone before this
    // return.
    if (occupied.empty())
        return;

    DimensionTable table = dimensionTable(w);
    table.activeDim = DimId::Crucible;
    EntityManager& m = *wing.entities;
    // The hook belongs to the wing's entity manager and is replaced for each chamber below, so the
    // earlier one is kept and put back after the loop.
    const auto savedHurt = m.onPlayerHurt;
    for (const auto& [c, here] : occupied) {
        const net::PlayerState& guest = here.front();
        // An existing run is kept as it stands; fresh is true only on the frame that creates it.
        auto [entry, fresh] = runs.chambers.try_emplace(c);
        ActiveWorldState& state = entry->second;
        Player body = standInFor(guest);
        if (fresh) {
            state.run.chamber = c;
            state.run.lastPlayerPos = body.pos;
        }
        ActiveWorldRefs r(table, body, runs.inventory, runs.level, runs.events, state);
        r.layout = runs.layout;
        // Starts at 1 because the front guest is already the body. With three guests, the second
        // spectating, only the third is added.
        for (size_t i = 1; i < here.size(); ++i)
            if (here[i].gameMode != static_cast<uint8_t>(GameMode::Spectator))
                r.guestBodies.push_back(guestBody(here[i]));
        r.recordEdit = [&w](DimId dim, const glm::ivec3& cell, BlockId block, uint8_t st) {
            w.edits.recordBlockEdit(dim, cell, block, st, 0);
        };
        // A turret's hit lands on the guest it aims at, never on the host's player.
        const uint8_t id = guest.id;
        // The id is copied, so a hit during this chamber's steps goes to its own first guest.
        m.onPlayerHurt = [&h, id](float damage, const glm::vec3& from) {
            h.sendHurt(id, damage, from, kChamberTurretShot);
        };
        r.hurtGuest = [&h](uint8_t other, float damage, const glm::vec3& from) {
            h.sendHurt(other, damage, from, kChamberTurretShot);
        };
        chamberPropsFrame(r, c, now, dt);
        chamberButtons(r, c);
        chamberDevices(r, c, now, dt);
        // Written after the three steps, which therefore still find the previous frame's place in
        // it.
        state.run.lastPlayerPos = body.pos;
    }
    m.onPlayerHurt = savedHurt;
    // Events of all the chambers are dropped together; kept, they would pile up from frame to
    // frame.
    runs.events.pending.clear();
}

} // namespace tevak2
