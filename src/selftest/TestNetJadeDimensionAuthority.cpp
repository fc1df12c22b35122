#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"
#include "net/Client.h"
#include "net/Host.h"
#include "world/DimId.h"
#include "world/machines/PoweredMachines.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace tevak2 {
namespace {

constexpr uint32_t kJadeAuthorityMobId = 0x4A414445;
constexpr uint8_t kJadeAuthorityDim = static_cast<uint8_t>(DimId::Jade);

struct JadeExchange {
    uint8_t kind;
    uint8_t entityType;
    uint32_t target;
    ItemStack stack;
    glm::vec3 pos, vec;
    float yaw;
    uint16_t consumeItem;
    uint16_t consumeCount;
    uint32_t value;
};

} // namespace

// A client playing in Jade while the host stays in the overworld: it gets
// Jade's state, its pose reaches the host, its actions travel only as
// requests and come back as results, and containers stay in their dimension.
void testNetJadeDimensionAuthority()
{
    selftest::describe("net Jade authority: mobs, gameplay, poses + containers");
    net::Host host;
    if (!host.startDirect(selftest::kLoopbackAddress, 0, 1245791301u)) {
        selftest::skip(selftest::kSkipTestPort);
        return;
    }
    const glm::vec3 jadeSpawn(100.5f, 70.0f, 100.5f);
    net::PlayerState hostState, clientState;
    hostState.pos = {0.5f, 80.0f, 0.5f};
    clientState.pos = jadeSpawn;
    net::Client client;
    double t = 0.0;
    auto pump = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            t += 0.05;
            host.update(t, hostState);
            client.update(t, clientState);
            selftest::sleepOneMillisecond();
        }
    };
    CHECK(client.connect(selftest::kLoopbackAddress, host.transport().localPort(), "JadeClient"));
    for (int i = 0; i < 100 && !client.connected(); ++i)
        pump(1);
    CHECK(client.connected());
    const uint8_t myId = client.myId();

    net::CataclysmSnapshot overworld, jade;
    overworld.hostPosition = hostState.pos;
    jade.sourceDimension = kJadeAuthorityDim;
    jade.hostPosition = jadeSpawn;
    net::MobState jadeMob;
    jadeMob.id = kJadeAuthorityMobId;
    jadeMob.dimension = kJadeAuthorityDim;
    jadeMob.type = 74;
    jadeMob.pos = jadeSpawn + glm::vec3(3.0f, 0.0f, 0.0f);
    host.setDimensionSnapshot(0, net::TornadoState{}, overworld, {});
    host.setDimensionSnapshot(kJadeAuthorityDim, net::TornadoState{}, jade, {jadeMob});
    CHECK(host.transitionClient(myId, kJadeAuthorityDim, jadeSpawn));
    clientState.dimension = kJadeAuthorityDim;
    clientState.solAction = 3;
    clientState.solActionTime = 1.25f;
    clientState.solPoseA = 5.5f;
    clientState.solPoseB = 2.0f;
    clientState.solSpinDeg = 180.0f;
    pump(30);
    CHECK(host.clientDimension(myId) == kJadeAuthorityDim);
    CHECK(client.cataclysm().sourceDimension == 4);
    CHECK(client.mobs().size() == 1);
    if (!client.mobs().empty())
        CHECK(client.mobs()[0].id == kJadeAuthorityMobId && client.mobs()[0].dimension == 4);
    bool sawJadePose = false;
    for (const net::PlayerState& p : host.players())
        if (p.id == myId)
            sawJadePose = p.dimension == 4 && p.solAction == 3 && std::fabs(p.solActionTime - 1.25f) <= 0.001f &&
                          std::fabs(p.solSpinDeg - 180.0f) <= 0.001f;
    CHECK(sawJadePose);

    const uint16_t planks = 5;
    const JadeExchange exchanges[] = {
        {1, 0, 0, ItemStack(items::Rubber, 2), jadeSpawn + glm::vec3(0, 1, 0), {1, 2, 3}, 45.0f, 0xFFFF, 0, 0},
        {0, 0, 0, ItemStack(), jadeSpawn + glm::vec3(2, 1, 0), {0, 0, 0}, 90.0f, 0xFFFF, 0, kJadeAuthorityMobId},
        {16, 4, 1, ItemStack(planks, 1), {101.0f, 70.0f, 100.0f}, {4, 8, 12}, 0.0f, planks, 1, 0},
        {17, 2, 0, ItemStack(), jadeSpawn, {0, 0, 0}, 0.0f, 0xFFFF, 0, 3},
        {2, 0, kJadeAuthorityMobId, ItemStack(), jadeMob.pos, {0, 0, 0}, 0.0f, 0xFFFF, 0, kJadeAuthorityMobId},
    };
    for (const JadeExchange& x : exchanges) {
        net::GameplayRequest ask;
        ask.kind = x.kind;
        ask.entityType = x.entityType;
        ask.entityNetId = x.target;
        ask.stack.id = x.stack.id;
        ask.stack.count = x.stack.count;
        ask.pos = x.pos;
        ask.velocity = x.vec;
        ask.yaw = x.yaw;
        CHECK(client.requestGameplay(ask));
        pump(8);
        const std::vector<net::GameplayRequest> got = host.drainGameplayRequests();
        CHECK(got.size() == 1);
        if (!got.empty()) {
            const net::GameplayRequest& r = got[0];
            switch (x.kind) {
            case 1:
                CHECK(r.clientId == myId);
                CHECK(r.dimension == kJadeAuthorityDim);
                CHECK(r.stack.id == items::Rubber);
                break;
            case 0:
                CHECK(r.kind == 0);
                CHECK(r.dimension == kJadeAuthorityDim);
                break;
            case 16:
                CHECK(r.kind == 16);
                CHECK(r.entityType == 4 && r.entityNetId == 1);
                CHECK(r.velocity == glm::vec3(4.0f, 8.0f, 12.0f));
                CHECK(r.stack.id == planks);
                break;
            case 17: CHECK(r.kind == 17 && r.entityType == 2 && r.entityNetId == 0 && r.pos == jadeSpawn); break;
            default:
                CHECK(r.kind == 2);
                CHECK(r.dimension == kJadeAuthorityDim);
                CHECK(r.entityNetId == kJadeAuthorityMobId);
                break;
            }
            net::GameplayResult result;
            result.seq = r.seq;
            result.kind = r.kind;
            result.success = 1;
            result.consumeItem = x.consumeItem;
            result.consumeCount = x.consumeCount;
            result.entityNetId = x.value;
            host.sendGameplayResult(myId, result);
        }
        pump(4);
        const std::vector<net::GameplayResult> results = client.drainGameplayResults();
        if (x.kind == 16)
            CHECK(results.size() == 1 && results[0].kind == 16 && results[0].consumeItem == planks);
        else if (x.kind == 17)
            CHECK(results.size() == 1 && results[0].kind == 17 && results[0].entityNetId == 3);
        else
            CHECK(results.size() == 1);
    }

    const glm::ivec3 refineryPos(101, 70, 100);
    std::array<ItemStack, 27> submitted{};
    submitted[0] = ItemStack(748, 4);
    CHECK(client.updateContainer(refineryPos, submitted, false));
    pump(8);
    const std::vector<net::ContainerUpdate> updates = host.drainContainerUpdates();
    CHECK(updates.size() == 1);
    if (!updates.empty()) {
        const net::ContainerUpdate& u = updates[0];
        CHECK(u.client == myId);
        CHECK(u.dim == kJadeAuthorityDim);
        CHECK(u.pos == refineryPos);
        std::array<ItemStack, 27> worked = u.slots;
        worked[PoweredMachines::kProgressSlot] = ItemStack(1, 37);
        host.broadcastContainerState(u.dim, u.pos, worked, 1, 0);
    }
    pump(4);
    const std::vector<net::ContainerState> states = client.drainContainerStates();
    CHECK(states.size() == 1);
    if (!states.empty()) {
        CHECK(states[0].dimension == kJadeAuthorityDim);
        CHECK(states[0].pos == refineryPos);
        CHECK(states[0].slots[PoweredMachines::kProgressSlot].count == 37);
    }
    std::array<ItemStack, 27> overworldChest{};
    overworldChest[0] = ItemStack(items::Diamond, 64);
    host.broadcastContainerState(0, refineryPos, overworldChest, 1, 0);
    pump(4);
    CHECK(client.drainContainerStates().empty());
    CHECK(host.maxPacketSent() <= net::kMaxPacket);
    client.disconnect();
    host.stop();
}

} // namespace tevak2
