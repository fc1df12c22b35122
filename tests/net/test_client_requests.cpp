// What the joining client puts on the wire for its requests, and the local
// rules that refuse a request before anything is sent.

#include "ScriptedHost.h"

#include "block/CagedAnimalData.h"
#include "block/ItemRegistry.h"
#include "collision/PortalOpening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tevak2::net {

namespace {

using testsupport::ClientOnLoopback;

float requestFloatAt(const std::vector<uint8_t>& p, size_t at)
{
    ByteReader r(p.data() + at, 4);
    return r.f32();
}

uint32_t requestU32At(const std::vector<uint8_t>& p, size_t at)
{
    ByteReader r(p.data() + at, 4);
    return r.u32();
}

PortalOpening requestOpening(int32_t dim, glm::vec3 center, uint32_t world = 0)
{
    PortalOpening o;
    o.open = 1;
    o.dim = dim;
    o.address = world;
    o.center = center;
    o.normal = {0.0f, 0.0f, 1.0f};
    o.right = {1.0f, 0.0f, 0.0f};
    o.up = glm::cross(o.normal, o.right);
    return o;
}

} // namespace

TEST(ClientRequests, InputCarriesAtMost48EditsAndClampedDriveInput)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    for (int i = 0; i < 60; ++i)
        s.client.requestEdit(i, 70, 0, 1, 0, 1, 0);
    s.client.driveVehicle = 9;
    s.client.driveAxes = {3.5f, -2.0f};
    s.client.driveButtons = 0xFF;
    const size_t before = s.host.heard.size();
    s.step(4);
    const std::vector<uint8_t>* input = s.host.last(packet::Input);
    ASSERT_NE(input, nullptr);
    ASSERT_GT(s.host.heard.size(), before);
    // 48 edits, the drive, then the offhand and boots the host judges flight
    // by and the head its creatures look at.
    ASSERT_EQ(input->size(), 1226u);
    ByteReader r(input->data() + 149, 2);
    EXPECT_EQ(r.u16(), 48);
    EXPECT_EQ(requestU32At(*input, 151), 1u); // the first pending edit's id
    EXPECT_EQ(requestU32At(*input, 1207), 9u);
    EXPECT_EQ(requestFloatAt(*input, 1211), 1.0f);
    EXPECT_EQ(requestFloatAt(*input, 1215), -1.0f);
    EXPECT_EQ((*input)[1219], 7);
    EXPECT_EQ(requestU32At(*input, 1220), 0xFFFFFFFFu) << "nothing in the offhand, no boots";
    EXPECT_EQ((*input)[1224] | ((*input)[1225] << 8), 0xFFFF) << "nothing on the head";
    // Consecutive inputs carry consecutive sequences.
    const uint32_t seq = requestU32At(*input, 7);
    s.step(3);
    EXPECT_EQ(requestU32At(*s.host.last(packet::Input), 7), seq + 1);
}

TEST(ClientRequests, AttacksAndShotsNeedAWelcomeAndAWorld)
{
    ClientOnLoopback s;
    s.client.sendAttack(0, 5, 2.0f, {1.0f, 5.0f, 2.0f}, true);
    s.client.sendProjectile(1, {0, 0, 0}, {1, 1, 1}, 0.5f);
    ASSERT_TRUE(s.join());
    EXPECT_EQ(s.host.count(packet::Attack), 0u);
    EXPECT_EQ(s.host.count(packet::Projectile), 0u);
    const uint32_t sent = s.client.packetsSent();
    s.client.sendAttack(0, 5, 2.0f, {1.0f, 5.0f, 2.0f}, true);
    s.client.sendProjectile(63, {0, 0, 0}, {0, 0, 0}, 1.0f);
    EXPECT_EQ(s.client.packetsSent(), sent);
    s.step(2);
    const std::vector<uint8_t>* attack = s.host.last(packet::Attack);
    ASSERT_NE(attack, nullptr);
    ASSERT_EQ(attack->size(), 25u);
    EXPECT_EQ(requestFloatAt(*attack, 16), 1.0f);
    EXPECT_EQ(requestFloatAt(*attack, 20), 2.0f);
    EXPECT_EQ(attack->back(), 1);
    ASSERT_NE(s.host.last(packet::Projectile), nullptr);
    EXPECT_EQ(s.host.last(packet::Projectile)->size(), 37u);
}

TEST(ClientRequests, LocalRulesRefuseBeforeSending)
{
    ClientOnLoopback s;
    EXPECT_FALSE(s.client.sendChat("hello"));
    EXPECT_FALSE(s.client.requestWorldTravel(1, false));
    ASSERT_TRUE(s.join());
    // Chat: blank text and a full queue are refused.
    EXPECT_FALSE(s.client.sendChat(" \t\n "));
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(s.client.sendChat("line " + std::to_string(i)));
    EXPECT_FALSE(s.client.sendChat("one too many"));
    EXPECT_EQ(s.client.pendingChatCount(), 16u);
    // Travel: Skyblock and unknown dimensions are refused, then one at a time.
    EXPECT_FALSE(s.client.requestWorldTravel(6, false));
    EXPECT_FALSE(s.client.requestWorldTravel(15, false));
    EXPECT_TRUE(s.client.requestWorldTravel(2, false));
    EXPECT_FALSE(s.client.requestWorldTravel(3, false));
    // Vehicles: a position above the world and a NaN heading are refused.
    EXPECT_FALSE(s.client.requestVehicle(VehicleAction::Enter, 1, {0.0f, 5000.0f, 0.0f}, 0.0f, 0));
    EXPECT_FALSE(
        s.client.requestVehicle(VehicleAction::Enter, 1, {0, 64, 0}, std::numeric_limits<float>::quiet_NaN(), 0));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(s.client.requestVehicle(VehicleAction::Enter, 1, {0, 64, 0}, 0.0f, 0));
    EXPECT_FALSE(s.client.requestVehicle(VehicleAction::Enter, 1, {0, 64, 0}, 0.0f, 0));
    // Gameplay: eight wait at most.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(s.client.requestGameplay(GameplayActionKind::DropItem, 0, 0, ItemStack(), {1, 64, 1},
                                             glm::vec3(1.0f), 0.0f))
            << i;
    EXPECT_FALSE(
        s.client.requestGameplay(GameplayActionKind::DropItem, 0, 0, ItemStack(), {1, 64, 1}, glm::vec3(1.0f), 0.0f));
    // Ark deposits and containers.
    EXPECT_FALSE(s.client.sendArkDeposit(1, 9, 6, false));
    EXPECT_FALSE(s.client.sendArkDeposit(1, 0, 2, false));
    std::array<ItemStack, 27> slots{};
    EXPECT_FALSE(s.client.updateContainer({0, -1, 0}, slots, true));
    EXPECT_FALSE(s.client.updateContainer({0, 256, 0}, slots, true));
    // Even a chest of caged animals stays within the safe payload.
    for (ItemStack& st : slots) {
        st = ItemStack(744, 1);
        st.caged.type = 3;
    }
    EXPECT_TRUE(s.client.updateContainer({0, 64, 0}, slots, true));
    const size_t cages = s.host.count(packet::CageRelease);
    s.client.requestCageRelease({0, 64, 0}, CagedAnimalData{});
    s.step(2);
    EXPECT_EQ(s.host.count(packet::CageRelease), cages);
    const std::vector<uint8_t>* travel = s.host.last(packet::Travel);
    ASSERT_NE(travel, nullptr);
    EXPECT_EQ(travel->size(), 14u);
    EXPECT_EQ((*travel)[13], 0); // a plain world travel
    EXPECT_EQ((*travel)[11], 2);
    // The chat queue's head goes out, cleaned.
    const std::vector<uint8_t>* chat = s.host.last(packet::ChatSend);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(std::string(chat->begin() + 8, chat->begin() + 14), "line 0");
}

TEST(ClientRequests, PreparedPortalTravelMovesTheClientAheadOfTheHost)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    const PortalOpening entry = requestOpening(0, {0.5f, 65.0f, 0.5f});
    const PortalOpening sameWorldExit = requestOpening(0, {10.5f, 65.0f, 0.5f});
    const PortalOpening farExit = requestOpening(1, {10.5f, 65.0f, 0.5f});
    // Arrival must lie within 4 blocks of the exit.
    EXPECT_FALSE(s.client.requestPortalTravel(entry, sameWorldExit, {15.0f, 65.0f, 0.5f}, true));
    EXPECT_TRUE(s.client.requestPortalTravel(entry, sameWorldExit, {14.5f, 65.0f, 0.5f}, true));
    EXPECT_EQ(s.client.worldEpoch(), s.host.epoch);
    // A pair into another world must be prepared first; without the host's
    // confirmation the travel is refused and nothing moves.
    EXPECT_FALSE(s.client.requestPortalTravel(entry, farExit, {10.5f, 65.0f, 1.5f}, true));
    EXPECT_EQ(s.client.sourceDimension(), 0);
    const uint32_t sent = s.client.packetsSent();
    s.client.preparePortal(entry, farExit);
    s.client.preparePortal(farExit, entry);
    s.client.preparePortal(entry, farExit);
    EXPECT_EQ(s.client.packetsSent(), sent + 1);
    s.step(2);
    const std::vector<uint8_t>* prep = s.host.last(packet::PortalPreparation);
    ASSERT_NE(prep, nullptr);
    EXPECT_EQ(prep->size(), 2u + 8 + 98 * 2);
    EXPECT_EQ(s.client.queuedPortalTravels(), 1u);
}

// A gameplay request carries a place, a size and a heading; any of them not a
// finite number is refused before it is queued.
TEST(ClientRequests, GameplayRequestsNeedFinitePlaceSizeAndHeading)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const glm::vec3 place(1.0f, 64.0f, 1.0f);
    const glm::vec3 size(1.0f);
    struct Case {
        const char* what;
        glm::vec3 position;
        glm::vec3 extent;
        float angle;
    };
    const Case refused[] = {
        {"a NaN place", {nan, 64.0f, 1.0f}, size, 0.0f},
        {"a NaN size", place, {1.0f, nan, 1.0f}, 0.0f},
        {"a NaN heading", place, size, nan},
        {"an infinite heading", place, size, inf},
        {"a NaN place and heading", {1.0f, nan, 1.0f}, size, nan},
    };
    for (const Case& c : refused)
        EXPECT_FALSE(
            s.client.requestGameplay(GameplayActionKind::DropItem, 0, 0, ItemStack(), c.position, c.extent, c.angle))
            << c.what;
    EXPECT_TRUE(s.client.requestGameplay(GameplayActionKind::DropItem, 0, 0, ItemStack(), place, size, -3.0f));
}

namespace {

enum class GuestState { WelcomedNoWorld, WorldButWelcomeLost, WelcomedWithWorld };

// A client in one of the states a guest passes through: welcomed before the
// host has placed it in a world, holding a world after the host fell silent
// (the welcome drops after 5 s), or both.
bool reachState(ClientOnLoopback& s, GuestState state)
{
    if (state == GuestState::WelcomedNoWorld) {
        s.host.sendStates = false;
        if (!s.host.start() || !s.client.connect("127.0.0.1", s.host.port(), "guest"))
            return false;
        return s.stepUntil([&s] { return s.client.connected(); }) && s.client.worldEpoch() == 0;
    }
    if (!s.join())
        return false;
    if (state == GuestState::WorldButWelcomeLost) {
        s.host.answerJoins = false;
        s.host.sendStates = false;
        for (int i = 0; i < 60; ++i) {
            s.now += 0.1;
            s.client.update(s.now, s.local);
        }
        return !s.client.connected() && s.client.worldEpoch() != 0;
    }
    return true;
}

} // namespace

// Every request a guest makes of the host about its world needs both the host's
// welcome and a world the host placed it in: with either missing nothing is
// sent or queued. (Chat needs the welcome alone.)
TEST(ClientRequests, NothingGoesOutWithoutBothAWelcomeAndAWorld)
{
    CagedAnimalData animal;
    animal.type = 3;
    const std::array<ItemStack, 27> slots{};
    struct Writer {
        const char* what;
        uint8_t type; // what goes on the wire at once; 0 for a queued request
        bool answers; // the call says whether it took the request
        bool (*call)(tevak2::net::Client&, const CagedAnimalData&, const std::array<ItemStack, 27>&);
    };
    const Writer writers[] = {
        {"attack", packet::Attack, false,
         [](Client& c, const CagedAnimalData&, const std::array<ItemStack, 27>&) {
             c.sendAttack(0, 5, 2.0f, {1, 0, 0}, false);
             return true;
         }},
        {"shot", packet::Projectile, false,
         [](Client& c, const CagedAnimalData&, const std::array<ItemStack, 27>&) {
             c.sendProjectile(0, {0, 65, 0}, {1, 0, 0}, 1.0f);
             return true;
         }},
        {"cage capture", packet::CageCapture, false,
         [](Client& c, const CagedAnimalData&, const std::array<ItemStack, 27>&) {
             c.requestCageCapture(5);
             return true;
         }},
        {"feed", packet::AnimalFeed, false,
         [](Client& c, const CagedAnimalData&, const std::array<ItemStack, 27>&) {
             c.requestAnimalFeed(5);
             return true;
         }},
        {"phone answer", packet::PhoneAnswer, false,
         [](Client& c, const CagedAnimalData&, const std::array<ItemStack, 27>&) {
             c.requestPhoneAnswer(5);
             return true;
         }},
        {"cage release", packet::CageRelease, false,
         [](Client& c, const CagedAnimalData& a, const std::array<ItemStack, 27>&) {
             c.requestCageRelease({0, 64, 0}, a);
             return true;
         }},
        {"gate deposit", packet::ArkDeposit, true,
         [](Client& c, const CagedAnimalData&, const std::array<ItemStack, 27>&) {
             return c.sendArkDeposit(1, 9, 2, false);
         }},
        {"container", packet::ContainerUpdate, true,
         [](Client& c, const CagedAnimalData&, const std::array<ItemStack, 27>& s) {
             return c.updateContainer({0, 64, 0}, s, true);
         }},
        {"vehicle", 0, true,
         [](Client& c, const CagedAnimalData&, const std::array<ItemStack, 27>&) {
             return c.requestVehicle(VehicleAction::Enter, 1, {0, 64, 0}, 0.0f, 0);
         }},
        {"gameplay", 0, true,
         [](Client& c, const CagedAnimalData&, const std::array<ItemStack, 27>&) {
             return c.requestGameplay(GameplayActionKind::DropItem, 0, 0, ItemStack(), {1, 64, 1}, glm::vec3(1.0f),
                                      0.0f);
         }},
        {"portal travel", 0, true,
         [](Client& c, const CagedAnimalData&, const std::array<ItemStack, 27>&) {
             return c.requestPortalTravel(requestOpening(0, {0.5f, 65.0f, 0.5f}), requestOpening(0, {10.5f, 65.0f, 0.5f}),
                                          {10.5f, 65.0f, 1.5f}, true);
         }},
        {"world travel", 0, true,
         [](Client& c, const CagedAnimalData&, const std::array<ItemStack, 27>&) {
             return c.requestWorldTravel(2, false);
         }},
    };
    const struct {
        const char* what;
        GuestState state;
        bool goesOut;
    } states[] = {
        {"welcomed, no world yet", GuestState::WelcomedNoWorld, false},
        {"a world, the welcome lost", GuestState::WorldButWelcomeLost, false},
        {"welcomed with a world", GuestState::WelcomedWithWorld, true},
    };
    for (const auto& st : states) {
        ClientOnLoopback s;
        ASSERT_TRUE(reachState(s, st.state)) << st.what;
        for (const Writer& w : writers) {
            const size_t before = w.type != 0 ? s.host.count(w.type) : 0;
            const bool accepted = w.call(s.client, animal, slots);
            for (int i = 0; i < 4; ++i) {
                std::this_thread::sleep_for(std::chrono::microseconds(300));
                s.host.pump(s.now);
            }
            if (w.type != 0) {
                EXPECT_EQ(s.host.count(w.type) > before, st.goesOut) << st.what << ": " << w.what;
            }
            if (w.answers) {
                EXPECT_EQ(accepted, st.goesOut) << st.what << ": " << w.what;
            }
        }
    }
}

// A portal travel needs two valid open openings and a free travel slot.
TEST(ClientRequests, PortalTravelNeedsTwoValidOpenOpeningsAndAFreeSlot)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    const PortalOpening entry = requestOpening(0, {0.5f, 65.0f, 0.5f});
    const PortalOpening exit = requestOpening(0, {10.5f, 65.0f, 0.5f});
    PortalOpening closedExit = exit;
    closedExit.open = 0;
    const glm::vec3 arrival(10.5f, 65.0f, 1.5f);
    const struct {
        const char* what;
        PortalOpening from, to;
    } refused[] = {
        {"an entry below the world", requestOpening(0, {0.5f, -5.0f, 0.5f}), exit},
        {"an exit into Skyblock", entry, requestOpening(6, {10.5f, 65.0f, 0.5f})},
        {"a closed exit", entry, closedExit},
    };
    for (const auto& c : refused)
        EXPECT_FALSE(s.client.requestPortalTravel(c.from, c.to, arrival, false)) << c.what;
    EXPECT_TRUE(s.client.requestPortalTravel(entry, exit, arrival, false));
    EXPECT_FALSE(s.client.requestPortalTravel(entry, exit, arrival, true)) << "while the first one waits in the slot";
}

// A container is sent from any row of the world, the top one included.
TEST(ClientRequests, ContainersOnEveryRowOfTheWorldAreSent)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    const std::array<ItemStack, 27> slots{};
    for (const int y : {0, 64, 255})
        EXPECT_TRUE(s.client.updateContainer({3, y, -2}, slots, true)) << "row " << y;
    for (const int y : {-1, 256})
        EXPECT_FALSE(s.client.updateContainer({3, y, -2}, slots, true)) << "row " << y;
}

} // namespace tevak2::net

namespace tevak2::net {

// One pass of the update loop sends the heads of its queues in a fixed order:
// chat, vehicle, gameplay, then the skin window, then the input.
TEST(ClientRequests, OnePassSendsTheQueueHeadsInTheirOrder)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    PlayerSkinData skin;
    skin.hash[0] = 9;
    s.client.setLocalSkin(skin);
    ASSERT_TRUE(s.client.sendChat("hello"));
    ASSERT_TRUE(s.client.requestVehicle(VehicleAction::Enter, 1, {0, 64, 0}, 0.0f, 0));
    ASSERT_TRUE(
        s.client.requestGameplay(GameplayActionKind::DropItem, 0, 0, ItemStack(), {1, 64, 1}, glm::vec3(1.0f), 0.0f));
    for (int i = 0; i < 10; ++i) { // what the joining frames sent is in
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        s.host.pump(s.now);
    }
    const size_t before = s.host.heard.size();
    s.now += 0.06; // the input tick is due as well
    s.client.update(s.now, s.local);
    for (int i = 0; i < 20; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        s.host.pump(s.now);
    }
    std::vector<int> order;
    for (size_t i = before; i < s.host.heard.size(); ++i) {
        const uint8_t type = s.host.heard[i][1];
        for (const uint8_t t : {packet::ChatSend, packet::VehicleRequest, packet::GameplayRequest, packet::SkinFrame,
                                packet::Input})
            if (type == t)
                order.push_back(type);
    }
    const std::vector<int> want = {packet::ChatSend,  packet::VehicleRequest, packet::GameplayRequest,
                                   packet::SkinFrame, packet::SkinFrame,      packet::Input};
    EXPECT_EQ(order, want);
}

} // namespace tevak2::net
