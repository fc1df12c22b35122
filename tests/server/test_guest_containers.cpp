// A guest's containers and vehicles over a real loopback session: which blocks
// the host shares, what it keeps of what the guest sent, the loot a natural
// store rolls when a guest opens it first, what every player of the world
// hears, the host's car and bus as a guest drives them, and the crossings a
// joined guest asks of its host.

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "game/sidemodes/BusDrive.h"
#include "game/sidemodes/Cars.h"
#include "collision/PortalMotion.h"
#include "collision/PortalOpening.h"
#include "net/Client.h"
#include "net/Host.h"
#include "net/ScriptedHost.h"
#include "server/HostVehicles.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MachineSimulation.h"
#include "session/travel/PortalCrossing.h"
#include "server/WorldSession.h"
#include "support/RecordedText.h"
#include "support/TempHome.h"
#include "world/Chunk.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tevak2 {
namespace {

using GuestSlots = std::array<ItemStack, 27>;

struct ContainerSession {
    testsupport::TempHome home{"guest_containers"};
    WorldSession w;
    net::Client client;
    net::PlayerState hostState, guestState;
    std::vector<net::ContainerState> heard;
    double now = 1.0;

    ContainerSession()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        w.seed = 4242;
        w.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, w.seed, "", false, GenMode::Superflat,
                                                      SuperflatConfig{});
        w.host = std::make_unique<net::Host>();
        hostState.pos = guestState.pos = {4.5f, 65.5f, -2.5f};
    }
    void frame()
    {
        now += 0.02;
        w.host->update(now, hostState);
        handleContainerUpdates(w);
        handleVehicleActions(w);
        client.update(now, guestState);
        for (net::ContainerState& c : client.drainContainerStates())
            heard.push_back(c);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    bool frameUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
};

std::string guestSlotsText(const GuestSlots& s)
{
    std::string t;
    for (size_t i = 0; i < s.size(); ++i)
        if (!s[i].empty())
            t += " " + std::to_string(i) + "=" + std::to_string(s[i].id) + "x" + std::to_string(s[i].count);
    return t.empty() ? " empty" : t;
}

GuestSlots guestSomeSlots(int seed)
{
    GuestSlots s{};
    s[0] = ItemStack(items::Coal, seed);
    s[2] = ItemStack(items::Stick, 3);
    s[3] = ItemStack(static_cast<ItemId>(BlockId::Planks), 9);
    s[5] = ItemStack(items::Coal, 1);
    s[26] = ItemStack(items::Stick, 60);
    return s;
}

} // namespace

TEST(GuestContainers, EachSharedBlockKeepsAndSendsWhatItShould)
{
    ContainerSession s;
    ASSERT_TRUE(s.w.host->startDirect("127.0.0.1", 0, 3));
    ASSERT_TRUE(s.client.connect("127.0.0.1", s.w.host->transport().localPort(), "guest"));
    ASSERT_TRUE(s.frameUntil([&] { return s.client.connected() && s.client.worldEpoch() != 0; }, 1500));
    // The host judges reach from where it last heard the guest stand.
    ASSERT_TRUE(s.frameUntil(
        [&] {
            for (const net::PlayerState& p : s.w.host->clientStates())
                if (p.pos == s.guestState.pos)
                    return true;
            return false;
        },
        500));
    // Its pack holds all it puts in.
    for (const ItemId item : {items::Coal, items::Stick, static_cast<ItemId>(BlockId::Planks)})
        s.w.host->noteItemGiven(s.client.myId(), item, 4096);
    Dimension& d = *s.w.dimensions[0];
    // Each case is followed by a chest whose coal counts the cases, so a case
    // that sends nothing is read once the marker behind it has arrived.
    const glm::ivec3 marker{5, 64, -3};
    d.world.setBlock(marker.x, marker.y, marker.z, BlockId::Chest);
    // What the host keeps and sends back: nothing, the guest's slots, what the
    // chest held before, only the slots a foundry lets a guest handle, or the
    // loot a school's own locker rolls; no container at all for a block that is
    // none or out of reach.
    enum class Kept { None, Empty, Sent, Earlier, FoundrySlots, Loot };
    const struct {
        const char* name;
        BlockId block;
        uint8_t state;
        glm::ivec3 pos;
        GuestSlots slots;
        bool readOnly;
        bool heard;
        Kept kept;
    } cases[] = {
        {"a chest opened first", BlockId::Chest, 0, {2, 65, -4}, GuestSlots{}, true, true, Kept::Empty},
        {"the chest written", BlockId::Chest, 0, {2, 65, -4}, guestSomeSlots(4), false, true, Kept::Sent},
        // Answered all the same: the guest's game holds its moves until the host has judged them.
        {"the chest written the same again", BlockId::Chest, 0, {2, 65, -4}, guestSomeSlots(4), false, true, Kept::Sent},
        // A refresh carries other slots, which the host must not take.
        {"the chest opened again", BlockId::Chest, 0, {2, 65, -4}, guestSomeSlots(6), true, true, Kept::Earlier},
        {"a locker opened first", BlockId::ZodazedSchoolLocker, 0, {6, 65, -4}, GuestSlots{}, true, true, Kept::Empty},
        {"a school's own locker opened first", BlockId::ZodazedSchoolLocker, 0x80, {6, 66, -4}, GuestSlots{}, true, true, Kept::Loot},
        {"a placed locker opened first", BlockId::ZodazedSchoolLocker, 0x40 | 0x80, {6, 67, -4}, GuestSlots{}, true, true, Kept::Empty},
        {"an elemental chest written", BlockId::ElementalChest, 0, {3, 65, -1}, guestSomeSlots(2), false, true, Kept::Sent},
        {"a foundry written", BlockId::MetalFoundry, 0, {3, 65, 0}, guestSomeSlots(7), false, true, Kept::FoundrySlots},
        {"stone", BlockId::Stone, 0, {3, 66, 0}, guestSomeSlots(7), false, false, Kept::None},
        {"a hub opened", BlockId::MachineManagementHub, 0, {5, 65, 1}, GuestSlots{}, true, true, Kept::Empty},
        {"the hub written", BlockId::MachineManagementHub, 0, {5, 65, 1}, guestSomeSlots(5), false, true, Kept::Sent},
        // Reach is 8 from the guest's feet at (4.5, 65.5, -2.5) to the block's centre.
        {"a chest at the reach east", BlockId::Chest, 0, {12, 65, -3}, guestSomeSlots(8), false, true, Kept::Sent},
        {"a chest at the reach west", BlockId::Chest, 0, {-4, 65, -3}, guestSomeSlots(9), false, true, Kept::Sent},
        {"a chest past the reach", BlockId::Chest, 0, {13, 65, -3}, guestSomeSlots(10), false, false, Kept::None},
        {"a chest at the reach south", BlockId::Chest, 0, {4, 65, -11}, guestSomeSlots(11), false, true, Kept::Sent},
        {"a chest past the reach north", BlockId::Chest, 0, {4, 65, 6}, guestSomeSlots(12), false, false, Kept::None},
    };
    int count = 0;
    for (const auto& c : cases) {
        d.world.setBlockWithState(c.pos.x, c.pos.y, c.pos.z, c.block, c.state);
        // A guest's game writes only a container it opened first, as the host
        // takes it; the host's answer to the opening is heard before the write.
        s.heard.clear();
        if (!c.readOnly && MachineSimulation::isSharedContainerBlock(c.block) &&
            glm::distance(glm::vec3(c.pos) + glm::vec3(0.5f), s.guestState.pos) <= 8.0f) {
            ASSERT_TRUE(s.client.updateContainer(c.pos, GuestSlots{}, true)) << c.name;
            ASSERT_TRUE(s.frameUntil(
                [&] { return std::any_of(s.heard.begin(), s.heard.end(), [&](const net::ContainerState& h) { return h.pos == c.pos; }); },
                1500))
                << c.name;
        }
        s.heard.clear();
        ASSERT_TRUE(s.client.updateContainer(c.pos, c.slots, c.readOnly)) << c.name;
        s.frame();
        GuestSlots mark{};
        mark[0] = ItemStack(items::Coal, ++count);
        ASSERT_TRUE(s.client.updateContainer(marker, GuestSlots{}, true));
        ASSERT_TRUE(s.client.updateContainer(marker, mark, false));
        auto marked = [&] {
            for (const net::ContainerState& h : s.heard)
                if (h.pos == marker && h.slots[0].count == count)
                    return true;
            return false;
        };
        ASSERT_TRUE(s.frameUntil(marked, 1500)) << c.name;
        SCOPED_TRACE(c.name);
        std::vector<net::ContainerState> got;
        for (const net::ContainerState& h : s.heard)
            if (h.pos != marker)
                got.push_back(h);
        const ContainerStore::Slots* kept = d.containers.get(c.pos);
        if (c.kept == Kept::None) {
            EXPECT_EQ(kept, nullptr);
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_NE(kept, nullptr);
        GuestSlots want{};
        if (c.kept == Kept::Sent)
            want = c.slots;
        if (c.kept == Kept::Earlier)
            want = guestSomeSlots(4);
        if (c.kept == Kept::FoundrySlots) {
            // A foundry takes its input, fuel and output from a guest; the rest is its own.
            want[0] = c.slots[0];
            want[2] = c.slots[2];
            want[3] = c.slots[3];
        }
        if (c.kept == Kept::Loot) {
            EXPECT_NE(guestSlotsText(*kept), " empty") << "the locker's loot was never rolled";
            want = *kept;
        }
        // A machine's container knows its machine from the first opening on.
        JadeMachines::rememberType(want, c.block);
        EXPECT_EQ(guestSlotsText(*kept), guestSlotsText(want));
        ASSERT_EQ(got.size(), c.heard ? 1u : 0u);
        if (c.heard) {
            EXPECT_EQ(got[0].dimension, 0);
            EXPECT_EQ(guestSlotsText(got[0].slots), guestSlotsText(want));
        }
    }
}

namespace {

std::string driveNum(float v)
{
    char b[24];
    std::snprintf(b, sizeof b, "%.3f", static_cast<double>(v));
    return b;
}

std::string carRow(const Car& c)
{
    return "car " + std::to_string(c.id) + " driver " + std::to_string(c.driver) + " at " + driveNum(c.pos.x) + "," +
           driveNum(c.pos.y) + "," + driveNum(c.pos.z) + " yaw " + driveNum(c.yaw) + " speed " + driveNum(c.speed) +
           " steer " + driveNum(c.steer) + " rpm " + driveNum(c.rpm) + " nitro " + driveNum(c.nitro) +
           (c.boosting ? " boosting" : "");
}

std::string busRow(const BusDriveState& b)
{
    return "bus driver " + std::to_string(b.driver) + " at " + driveNum(b.pos.x) + "," + driveNum(b.pos.y) + "," +
           driveNum(b.pos.z) + " yaw " + driveNum(b.yaw) + " speed " + driveNum(b.speed) + " vy " + driveNum(b.vy) +
           " fuel " + driveNum(b.fuel) + (b.flying ? " flying" : "") + (b.boosting ? " boosting" : "");
}

} // namespace

// A change detector: the host's car and bus as a guest drives them, kept as they were.
TEST(GuestContainers, AGuestDrivesTheHostsCarAndBusOverStepsRecord)
{
    ContainerSession s;
    s.w.stepLength = 0.05f;
    Dimension& d = *s.w.dimensions[0];
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 3; ++cx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            c->setState(Chunk::State::Stitched);
            d.world.insertChunk(c);
        }
    // A floor at 63 and along +x a step up, a drop of 5 and a drop of 9.
    for (int z = -16; z < 16; ++z)
        for (int x = -16; x < 64; ++x) {
            const int top = x >= 40 ? 50 : x >= 28 ? 59 : x >= 18 ? 64 : 63;
            for (int y = 45; y <= top; ++y)
                d.world.setBlock(x, y, z, BlockId::Stone);
        }
    Car car;
    car.id = 7;
    car.pos = glm::vec3(6.0f, 64.0f, -2.5f);
    s.w.cars.push_back(car);
    s.w.bus.active = true;
    s.w.bus.pos = glm::vec3(2.0f, 64.0f, -2.5f);
    s.w.bus.fuel = 50.0f;
    ASSERT_TRUE(s.w.host->startDirect("127.0.0.1", 0, 3));
    ASSERT_TRUE(s.client.connect("127.0.0.1", s.w.host->transport().localPort(), "guest"));
    ASSERT_TRUE(s.frameUntil([&] { return s.client.connected() && s.client.worldEpoch() != 0; }, 1500));
    ASSERT_TRUE(s.frameUntil(
        [&] {
            for (const net::PlayerState& p : s.w.host->clientStates())
                if (p.pos == s.guestState.pos)
                    return true;
            return false;
        },
        500));
    std::vector<net::VehicleResult> results;
    auto ask = [&](uint8_t action, uint32_t vehicle) {
        results.clear();
        EXPECT_TRUE(s.client.requestVehicle(static_cast<net::VehicleAction>(action), vehicle, glm::vec3(0.0f), 0.0f));
        s.frameUntil(
            [&] {
                for (const net::VehicleResult& r : s.client.drainVehicleResults())
                    results.push_back(r);
                return !results.empty();
            },
            1500);
        return !results.empty() && results.back().success;
    };
    // The host steps what the guest drives only once it holds the guest's
    // latest control, a fixed number of steps, so the record does not follow
    // the link's timing.
    std::string text;
    auto drive = [&](const char* name, uint32_t vehicle, float steer, int8_t throttle, uint8_t flags, int steps) {
        s.client.setVehicleInput(vehicle, steer, throttle, flags);
        const bool heard = s.frameUntil(
            [&] {
                for (const net::InVehicleControl& c : s.w.host->vehicleControls())
                    if (c.vehicleId == vehicle && c.throttle == static_cast<float>(throttle) && c.buttons == flags &&
                        (std::fabs(c.steer - steer) < 1e-3f || std::fabs(c.steer - std::clamp(steer, -1.0f, 1.0f)) < 1e-3f))
                        return true;
                return false;
            },
            1500);
        text += std::string(name) + (heard ? "" : " (control never heard)") + ":\n";
        for (int i = 1; i <= steps; ++i) {
            stepGuestVehicles(s.w);
            if (i % 5 == 0 || i == steps)
                text += "  " + std::to_string(i) + " " + (vehicle == 1 ? busRow(s.w.bus) : carRow(s.w.cars[0])) + "\n";
        }
    };
    text += std::string("enter the car: ") + (ask(0, 7) ? "ok" : "refused") + "\n";
    drive("full ahead", 7, 0.0f, 1, 0, 80);
    drive("ahead, steering right past the stop", 7, 3.0f, 1, 0, 10);
    drive("ahead on nitro", 7, -0.5f, 1, 2, 10);
    drive("braking", 7, 0.0f, -1, 0, 10);
    drive("the handbrake", 7, 0.0f, 0, 1, 10);
    drive("another vehicle's control", 9, 0.0f, 1, 0, 5);
    text += std::string("leave the car: ") + (ask(1, 7) ? "ok" : "refused") + "\n";
    drive("full ahead out of the car", 7, 0.0f, 1, 0, 5);
    text += std::string("enter the bus: ") + (ask(0, 1) ? "ok" : "refused") + "\n";
    drive("the bus ahead", 1, 0.0f, 1, 0, 30);
    drive("the bus boosting and lifting", 1, 0.2f, 1, 2 | 4, 20);
    drive("the bus braking", 1, 0.0f, 0, 1, 20);
    drive("the bus in reverse", 1, -4.0f, -1, 0, 10);
    testsupport::expectMatchesRecord("guest_vehicle_drives", text);
}

// A joined guest's crossings are asked of the host only while every exit is
// one of the openings: a list with an exit outside them asks for none.
TEST(GuestContainers, ACrossingListWithAnExitOutsideTheOpeningsAsksForNone)
{
    const struct {
        const char* name;
        std::vector<int> exits;
        bool asked;
    } cases[] = {
        {"a crossing within the world", {1}, true},
        {"an exit below the openings first", {-1, 1}, false},
        {"an exit past the openings first", {18, 1}, false},
    };
    for (const auto& c : cases) {
        testsupport::TempHome home{"guest_crossings"};
        testsupport::ClientOnLoopback r;
        ASSERT_TRUE(r.join()) << c.name;
        std::array<PortalPair, Physics::PortalMotion::kPairs> pairs{};
        for (PortalOpening* o : {&pairs[0].p[0], &pairs[0].p[1]}) {
            o->open = 1;
            o->dim = 0;
            o->normal = {0.0f, 0.0f, 1.0f};
            o->right = {1.0f, 0.0f, 0.0f};
            o->up = glm::cross(o->normal, o->right);
            o->openT = 1.0f;
        }
        pairs[0].p[0].center = {0.5f, 65.0f, 0.5f};
        pairs[0].p[1].center = {10.5f, 65.0f, 0.5f};
        Physics::PortalMotion m;
        m.openings = pairs.data();
        for (int e : c.exits)
            m.crossings.push_back({e, glm::vec3(10.5f, 65.0f, 1.5f)});
        EXPECT_EQ(requestCrossings(r.client, m), c.asked) << c.name;
        EXPECT_EQ(r.client.queuedPortalTravels(), c.asked ? 1u : 0u) << c.name;
        r.step(3);
        EXPECT_EQ(r.host.last(net::packet::Travel) != nullptr, c.asked) << c.name;
    }
}

} // namespace tevak2
