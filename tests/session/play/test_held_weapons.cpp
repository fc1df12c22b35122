// A portal shot onto a creature rides on it through the pass that keeps the
// held weapons, alone and joined: alone on the dimension's own creatures, on a
// joined game on the host's creatures as mirrored here. The host takes a
// crossing through that portal only while it stands by its carrier.

#include "support/EntityTestWorld.h"

#include "block/ItemIds.h"
#include "collision/PortalOpening.h"
#include "entity/EntityManager.h"
#include "game/portalguns/PortalPlacement.h"
#include "net/Client.h"
#include "server/PortalPreviews.h"
#include "session/Session.h"
#include "session/play/HeldWeapons.h"
#include "session/run/PlayWiring.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>

using namespace tevak2;

namespace {

constexpr glm::vec3 kCarrierStart{0.5f, 64.0f, -3.5f};

struct CarrierGame {
    Session s;
    PlayRefs play = playRefs(s);
    Dimension* d = nullptr;

    explicit CarrierGame(bool joined)
    {
        testsupport::initBlockTables();
        s.world.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 3, "", false, GenMode::Superflat,
                                                            SuperflatConfig{});
        d = s.world.dimensions[0].get();
        testsupport::fillCells(d->world, {-16, 60, -16}, {16, 63, 16}, BlockId::Dirt);
        testsupport::markGenerated(d->world);
        if (joined)
            s.frame.client = std::make_unique<net::Client>();
        s.world.player.pos = {0.5f, 64.0f, 0.5f};
        s.world.inventory.slot(0) = ItemStack(items::PortalGun, 1);
    }
    // A tall creature where the game keeps it: the host's mirror on a joined game.
    Entity& carrier()
    {
        if (s.frame.client)
            return s.frame.client->entities.front();
        return d->entities->mutableEntities().front();
    }
    void spawnCarrier()
    {
        d->entities->spawn(EntityType::SkyMatron, kCarrierStart);
        d->entities->flushPending();
        if (s.frame.client) {
            // The joined game's own list holds nothing; the host's creature comes mirrored.
            s.frame.client->entities = {d->entities->entities().front()};
            d->entities->mutableEntities().clear();
        }
    }
    // The blue portal shot onto the carrier's face towards the player.
    PortalOpening& shoot()
    {
        const Entity& e = carrier();
        PortalOpening& o = s.world.portalGun.pairs[0].p[0];
        const glm::vec3 hit(e.pos.x, e.pos.y + 1.3f, e.pos.z + e.size.z * 0.5f);
        EXPECT_EQ(placePortalOnEntity(o, 0, e.netId, e.pos, e.size, hit, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f},
                                      {0.0f, 1.0f, 0.0f}),
                  PortalPlacement::Placed);
        return o;
    }
};

} // namespace

TEST(HeldWeaponsPass, APortalOnACreatureFollowsItAloneAndJoined)
{
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "joined" : "alone");
        CarrierGame g(joined);
        g.spawnCarrier();
        PortalOpening& o = g.shoot();
        const glm::vec3 offset = o.center - g.carrier().pos;
        for (int step = 1; step <= 12; ++step) {
            g.carrier().pos += glm::vec3(0.5f, 0.0f, 0.0f); // walks 6 blocks off
            heldWeaponsStep(g.play, false);
        }
        EXPECT_LT(glm::length(o.center - (g.carrier().pos + offset)), 1e-4f) << "the portal rides its carrier";
        EXPECT_EQ(o.cellLow, glm::ivec3(glm::floor(o.center)));
    }
}

TEST(HeldWeaponsPass, TheHostTakesACrossingThroughAPortalThatRodeItsCarrier)
{
    // The host's world: the carrier has walked 6 blocks since the shot; a second
    // creature carries the far end.
    CarrierGame host(false);
    const uint32_t walkerId = host.d->entities->spawn(EntityType::SkyMatron, kCarrierStart).netId;
    const uint32_t stillId = host.d->entities->spawn(EntityType::SkyMatron, {8.5f, 64.0f, 8.5f}).netId;
    host.d->entities->flushPending();

    // The guest mirrors both and shoots its pair onto them.
    CarrierGame guest(true);
    guest.s.frame.client->entities = host.d->entities->entities();
    const auto mirror = [&guest](uint32_t id) -> Entity& {
        for (Entity& e : guest.s.frame.client->entities)
            if (e.netId == id)
                return e;
        return guest.s.frame.client->entities.front();
    };
    PortalPair& pair = guest.s.world.portalGun.pairs[0];
    for (int side = 0; side < 2; ++side) {
        const Entity& e = mirror(side == 0 ? walkerId : stillId);
        const glm::vec3 hit(e.pos.x, e.pos.y + 1.3f, e.pos.z + e.size.z * 0.5f);
        ASSERT_EQ(placePortalOnEntity(pair.p[side], 0, e.netId, e.pos, e.size, hit, {0.0f, 0.0f, 1.0f},
                                      {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}),
                  PortalPlacement::Placed);
    }
    const PortalOpening leftBehind = pair.p[0];
    for (Entity* e : {host.d->entities->entityByNetId(walkerId), &mirror(walkerId)})
        e->pos.x += 6.0f;
    heldWeaponsStep(guest.play, false);

    CrossingCheck check;
    check.dimensionFor = [&host](const PortalOpening&) { return host.d; };
    const glm::vec3 arrival = pair.p[1].center + pair.p[1].normal * 1.0f - glm::vec3(0.0f, 1.0f, 0.0f);
    EXPECT_TRUE(remoteCrossingAllowed(check, pair.p[0], pair.p[1], arrival)) << "the guest's portal stands by its carrier";
    EXPECT_FALSE(remoteCrossingAllowed(check, leftBehind, pair.p[1], arrival)) << "one left 6 blocks behind is refused";
}
