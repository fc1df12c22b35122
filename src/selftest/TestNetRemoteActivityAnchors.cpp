// How a hosting game's world treats the remote players' positions: mobs chase,
// stay, spawn and leave items for them, and chunks stream and mesh only where
// an anchor asks; then one bus step over a flat probe.

#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/EntityKinds.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/sidemodes/BusDrive.h"
#include "inventory/Inventory.h"
#include "net/ClientSnapshotTestAccess.h"
#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"
#include "world/Chunk.h"
#include "world/ChunkManager.h"
#include "world/DimId.h"
#include "world/World.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <cstdio>
#include <memory>

namespace tevak2 {

namespace {

using AnchorList = std::vector<EntityManager::ActivityAnchor>;

void anchorFloor(World& w, int y, int x0, int x1, int z0, int z1)
{
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
            w.setBlock(x, y, z, BlockId::Stone);
}

void anchorStitchAll(World& w)
{
    for (const ChunkPos& pos : w.loadedKeys())
        if (const std::shared_ptr<Chunk> c = w.getChunk(pos))
            c->setState(Chunk::State::Stitched);
}

EntityManager::ActivityAnchor remoteAnchor(uint32_t id, const glm::vec3& pos, GameMode mode)
{
    EntityManager::ActivityAnchor a;
    a.pos = pos;
    a.playerId = id;
    a.gameMode = static_cast<uint32_t>(mode);
    return a;
}

void placeHost(Player& p, const glm::vec3& feet)
{
    p.pos = feet;
    p.syncCamera();
}

void anchorChase()
{
    World w;
    anchorFloor(w, 63, -8, 40, -8, 8);
    Player p;
    placeHost(p, {-6.0f, 64.0f, 0.0f});
    Inventory inv;
    EntityManager em(w, 7u, DimId::Overworld);
    int hostHits = 0;
    uint8_t victim = 0;
    em.onPlayerHurt = [&hostHits](float, const glm::vec3&) { ++hostHits; };
    em.onRemotePlayerHit = [&victim](uint8_t id, float, const glm::vec3&, uint8_t) { victim = id; };
    const uint32_t zombieId = em.spawn(EntityType::Zombie, {3.5f, 64.0f, 0.0f}).netId;
    AnchorList anchors{remoteAnchor(7, {8.5f, 64.0f, 0.0f}, GameMode::Survival)};
    const auto zombie = [&]() { return em.entityByNetId(zombieId); };
    em.update(p, inv, 0.05f, 1.0, true, false, false, anchors, 0.3f);
    CHECK(zombie() != nullptr && zombie()->wishDir.x > 0.0f);
    if (Entity* z = zombie()) {
        z->pos = {7.8f, 64.0f, 0.0f};
        z->attackCooldown = 0.0f;
    }
    em.update(p, inv, 0.05f, 1.05, true, false, false, anchors, 0.3f);
    CHECK(victim == 7 && hostHits == 0);
    victim = 0;
    anchors[0].gameMode = static_cast<uint32_t>(GameMode::Creative);
    if (Entity* z = zombie())
        z->attackCooldown = 0.0f;
    em.update(p, inv, 0.05f, 1.1, true, false, false, anchors, 0.3f);
    CHECK(victim == 0 && hostHits == 0);
}

void anchorKeepOrRemove()
{
    World w;
    Player p;
    placeHost(p, {0.5f, 80.0f, 0.5f});
    Inventory inv;
    EntityManager em(w, 8u, DimId::Overworld);
    const uint32_t kept = em.spawn(EntityType::Cow, {240.5f, 80.0f, 0.5f}).netId;
    const uint32_t abandoned = em.spawn(EntityType::Cow, {480.5f, 80.0f, 0.5f}).netId;
    const AnchorList anchors{remoteAnchor(1, {240.5f, 80.0f, 0.5f}, GameMode::Survival)};
    em.update(p, inv, 0.0f, 1.0, false, true, false, anchors, 0.3f);
    CHECK(em.indexOfNetId(kept) >= 0);
    CHECK(em.indexOfNetId(abandoned) < 0);
}

void anchorScaling()
{
    using EM = EntityManager;
    CHECK(EM::spawnAttemptInterval(false, 1) == 2.0);
    CHECK(EM::spawnAttemptInterval(false, 2) == 1.0);
    CHECK(EM::spawnAttemptInterval(false, 4) == 0.5);
    CHECK(EM::spawnAttemptInterval(false, 32) == EM::spawnAttemptInterval(false, EM::kAnchorScaleCap));
    CHECK(EM::spawnAttemptInterval(true, 1) > 0.0);
    CHECK(EM::spawnAttemptInterval(false, 0) == 2.0);
    CHECK(EM::mobBudget(false, 1) == 48);
    CHECK(EM::mobBudget(false, 2) > EM::mobBudget(false, 1));
    CHECK(EM::mobBudget(false, 4) > EM::mobBudget(false, 2));
    CHECK(EM::mobBudget(false, 64) == EM::mobBudget(false, 4));
    CHECK(EM::mobBudget(false, 4) < 48 * 4);
    CHECK(EM::mobBudget(true, 1) == 96);
}

void anchorSpawning()
{
    World w;
    anchorFloor(w, 64, -70, 330, -70, 70);
    anchorStitchAll(w);
    Player p;
    placeHost(p, {0.5f, 65.0f, 0.5f});
    Inventory inv;
    EntityManager em(w, 9u, DimId::Overworld);
    const AnchorList anchors{remoteAnchor(1, {260.5f, 65.0f, 0.5f}, GameMode::Survival)};
    for (int k = 0; k < 3000; ++k)
        em.update(p, inv, 0.05f, 1.0 + 0.05 * k, true, true, false, anchors, 0.3f);
    int nearHost = 0, nearRemote = 0;
    for (const Entity& e : em.entities()) {
        if (!isMobType(e.type))
            continue;
        nearHost += glm::length(glm::vec2(e.pos.x - 0.5f, e.pos.z - 0.5f)) < 90.0f ? 1 : 0;
        nearRemote += glm::length(glm::vec2(e.pos.x - 260.5f, e.pos.z - 0.5f)) < 90.0f ? 1 : 0;
    }
    CHECK(nearHost > 0);
    CHECK(nearRemote > 0);
}

void anchorRemotePickup()
{
    World w;
    anchorFloor(w, 63, -2, 24, -2, 24);
    anchorStitchAll(w);
    Player p;
    placeHost(p, {40.5f, 64.0f, 40.5f});
    Inventory inv;
    EntityManager em(w, 10u, DimId::Overworld);
    em.spawnDrop({4.5f, 64.0f, 4.5f}, items::IronIngot, 7);
    em.update(p, inv, 0.05f, 1.0, false, true, false, {remoteAnchor(3, {20.5f, 64.0f, 20.5f}, GameMode::Survival)},
              0.3f);
    CHECK(em.drainRemotePickups().empty());
    const AnchorList near{remoteAnchor(3, {4.5f, 64.0f, 4.5f}, GameMode::Survival)};
    for (int l = 0; l < 40; ++l)
        em.update(p, inv, 0.05f, 2.0 + 0.05 * l, false, true, false, near, 0.3f);
    const std::vector<EntityManager::RemotePickup> collected = em.drainRemotePickups();
    CHECK(collected.size() == 1);
    if (!collected.empty()) {
        CHECK(collected[0].player == 3);
        CHECK(collected[0].stack.id == items::IronIngot);
        CHECK(collected[0].stack.count == 7);
    }
    int dropsLeft = 0;
    for (const Entity& e : em.entities())
        dropsLeft += e.type == EntityType::DroppedItem ? 1 : 0;
    CHECK(dropsLeft == 0);
    CHECK(em.drainRemotePickups().empty());
    CHECK(inv.slot(0).id == ITEM_NONE || inv.slot(0).count == 0);
}

void anchorStreaming()
{
    World w;
    const glm::vec3 host(0.5f, 80.0f, 0.5f), remote(240.5f, 80.0f, 0.5f);
    const ChunkPos hostChunk{0, 0}, remoteChunk{15, 0};
    {
        ChunkManager cm(w, 659918u, static_cast<GenMode>(0), 1, SuperflatConfig{});
        for (int i = 0; i < 2000 && !(w.getChunk(hostChunk) && w.getChunk(remoteChunk)); ++i) {
            cm.update({host, remote}, 0, 32, false);
            selftest::sleepOneMillisecond();
        }
        CHECK(w.getChunk(hostChunk) != nullptr);
        CHECK(w.getChunk(remoteChunk) != nullptr);
        if (!w.getChunk(hostChunk) || !w.getChunk(remoteChunk)) {
            std::printf("  host anchor diagnostic: %s\n", cm.meshDiag(hostChunk, host, 0).c_str());
            std::printf("  remote anchor diagnostic: %s\n", cm.meshDiag(remoteChunk, remote, 0).c_str());
        }
        cm.update(std::vector<glm::vec3>{host}, 0, 32, false);
        CHECK(w.getChunk(hostChunk) != nullptr);
        CHECK(w.getChunk(remoteChunk) == nullptr);
        cm.suspend();
        CHECK(w.loadedCount() == 0);
        for (int i = 0; i < 100 && cm.busy(); ++i) {
            cm.suspend();
            selftest::sleepOneMillisecond();
        }
        cm.suspend();
        CHECK(w.loadedCount() == 0);
        ChunkManager::StreamAnchor a;
        a.position = host;
        a.radius = 0;
        a.wantMeshes = false;
        for (int i = 0; i < 2000 && !w.getChunk(hostChunk); ++i) {
            cm.updateAnchors({a}, 32);
            selftest::sleepOneMillisecond();
        }
        CHECK(w.getChunk(hostChunk) != nullptr);
    }
}

void anchorMeshing()
{
    World authority;
    for (int z = -3; z <= 3; ++z)
        for (int x : {-3, -2, -1, 0, 1, 2, 3, 29, 30, 31, 32, 33, 34, 35}) {
            auto c = std::make_shared<Chunk>(ChunkPos{x, z});
            c->setBlock(1, 63, 1, BlockId::Stone);
            c->setState(Chunk::State::Stitched);
            authority.insertChunk(c);
        }
    int meshes = 0;
    bool remoteMesh = false;
    {
        ChunkManager cm(authority, 123u, static_cast<GenMode>(11), 1, SuperflatConfig{});
        ChunkManager::StreamAnchor near, far;
        near.position = {0.5f, 64.0f, 0.5f};
        near.radius = 2;
        near.wantMeshes = true;
        far.position = {512.5f, 64.0f, 0.5f};
        far.radius = 1;
        far.wantMeshes = false;
        for (int pass = 0; pass < 1000; ++pass) {
            cm.updateAnchors({near, far}, 32);
            for (const MeshResult& r : cm.drainMeshResults(64)) {
                ++meshes;
                remoteMesh = remoteMesh || r.pos.x > 10;
            }
            if (pass >= 9 && !cm.busy())
                break;
            selftest::sleepOneMillisecond();
        }
    }
    CHECK(meshes == 25 && !remoteMesh);
    CHECK(authority.getChunk(ChunkPos{32, 0}) != nullptr);
    CHECK(authority.loadedCount() <= 98);
}

void anchorBusStep()
{
    BusDriveState bus;
    bus.pos = {0.5f, 1.0f, 0.5f};
    bus.fuel = 100.0f;
    BusDriveInput in;
    in.throttle = 1.0f;
    BusWorldProbe probe;
    probe.groundHeight = [](float, float, int) { return 1.0f; };
    probe.solidAt = [](int, int, int) { return false; };
    for (int i = 0; i < 60; ++i)
        stepBus(bus, in, probe, 0.05f);
    CHECK(bus.pos.x > 5.0f);
    CHECK(bus.speed > 0.0f);
}

} // namespace

void testNetRemoteActivityAnchors()
{
    selftest::describe("net remote entity + chunk activity anchors");
    BlockRegistry::init();
    ItemRegistry::init();
    net::ClientSnapshotTestAccess::fragmentedMovement();
    anchorChase();
    anchorKeepOrRemove();
    anchorScaling();
    anchorSpawning();
    anchorRemotePickup();
    anchorStreaming();
    anchorMeshing();
    anchorBusStep();
}

} // namespace tevak2
