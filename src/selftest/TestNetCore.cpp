/*
 * Sends a little of nearly everything between a host and a guest over loopback and checks what
 * comes out at the far end. Helpers build states with known values; the test sets or sends them,
 * pumps frames, drains the receiving side and compares, and it answers the host's queues itself in
 * place of the game. Later parts lean on earlier ones: the guest's dimension, the clock t and the
 * snapshots held by the host carry over, and leftovers in a queue would spoil a later size check.
 * Mob selection and snapshot validity are also tried directly, without the network.
 */
#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/ItemIds.h"
#include "entity/Player.h"
#include "game/progression/ArkProgression.h"
#include "game/sidemodes/DodivuvStory.h"
#include "net/CataclysmSnapshot.h"
#include "net/Client.h"
#include "net/GamePackets.h"
#include "net/Host.h"
#include "net/MobSelection.h"
#include "net/Socket.h"
#include "net/WireCodecs.h"
#include "player/SolMoveset.h"
#include "world/DimId.h"
#include "world/gen/WorldGen.h"

#include <glm/geometric.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace tevak2 {
namespace {

// The number this test gives its drop request; the request drained from the host must show the
// same one.
constexpr uint8_t kCoreDropItemKind = 1;
constexpr uint8_t kCoreAdminGiveKind = static_cast<uint8_t>(net::AdminActionKind::Give);
constexpr uint8_t kCoreOverworld = static_cast<uint8_t>(DimId::Overworld);
constexpr uint8_t kCoreRevavAri = static_cast<uint8_t>(DimId::RevavAri);
// Serves both as the host's position and as the spawn the guest is expected to be given.
const glm::vec3 kCoreJoinSpawn(17.5f, 73.0f, -9.5f);
// Reported by the guest just after the return trip, although the host has placed it at
// kCoreReturnPos.
const glm::vec3 kCoreClientPos(5.0f, 80.0f, 5.0f);
// More than 400 blocks from the join spawn in both x and z, so a mix-up of the two cannot pass the
// tolerance.
const glm::vec3 kCoreReturnPos(450.5f, 76.0f, 406.5f);

// Measures the distance between the points and not each axis, so errors on several axes add up. A
// NaN makes the result false.
bool coreNear(const glm::vec3& a, const glm::vec3& b, float tol = 0.001f)
{
    return glm::length(a - b) <= tol;
}

bool coreNear(float a, float b, float tol = 0.001f)
{
    return std::fabs(a - b) <= tol;
}

// Level, mode, action, portal and body shape differ from those in coreClientState, so a guest
// shown its own state in place of the host's would fail. Flags 7 sets the three low bits, which
// are read back as onGround, burning and halfScale.
net::PlayerState coreHostState()
{
    net::PlayerState s;
    s.pos = kCoreJoinSpawn;
    s.flags = 7;
    s.held = items::JorvsPortalGun;
    s.gameMode = static_cast<uint8_t>(GameMode::Ultra);
    s.level = 42;
    s.solAction = static_cast<uint8_t>(SolAction::Punch2);
    s.solActionTime = 0.17f;
    s.solPoseA = 6.0f;
    s.solPoseB = 1.25f;
    s.solSpinDeg = 45.0f;
    s.jorvPortal.state = 2;
    s.jorvPortal.position = {18.0f, 74.0f, -12.0f};
    s.jorvPortal.open = 1.0f;
    s.bodyShape = {0.75f, 2.5f, 0.75f};
    return s;
}

// Claims a mode other than the session's, to show that the host keeps its own record. Mob 77 is in
// no snapshot when this state is checked: the test looks at whether the riding fields travel, not
// at whether the ride is possible.
net::PlayerState coreClientState(const glm::vec3& pos)
{
    net::PlayerState s;
    s.pos = pos;
    s.speed = 3.0f;
    s.flags = 7;
    s.held = items::JorvsPortalGun;
    s.gameMode = static_cast<uint8_t>(GameMode::SolQuorrin);
    s.level = 17;
    s.solAction = static_cast<uint8_t>(SolAction::LongJump);
    s.solActionTime = 0.31f;
    s.solPoseA = 12.0f;
    s.solPoseB = 2.5f;
    s.solSpinDeg = 180.0f;
    s.ridingMob = 77;
    s.rideMove = {2.0f, -1.0f};
    s.rideJump = 1;
    s.jorvPortal.state = 6;
    s.jorvPortal.position = {5.0f, 81.0f, 1.0f};
    s.jorvPortal.open = 0.8f;
    s.bodyShape = {0.5f, 3.0f, 0.5f};
    return s;
}

// Leaves the other fields at their defaults, for steps where position and flags are enough.
net::PlayerState coreStandingState(const glm::vec3& pos, uint8_t flags)
{
    net::PlayerState s;
    s.pos = pos;
    s.flags = flags;
    return s;
}

DodivuvState coreStory(bool enabled, DodivuvStage stage, uint8_t ruins, bool recovered, uint32_t revision)
{
    DodivuvState s;
    s.enabled = enabled;
    s.stage = stage;
    s.ruins = ruins;
    s.recovered = recovered;
    s.revision = revision;
    return s;
}

// Phase and stage are fixed at 2 and 1. sizes packs radius, target radius and height, in that
// order.
net::TornadoState coreTornado(uint8_t category, uint8_t kind, uint32_t seed, float rotation, glm::vec3 pos,
                              glm::vec3 vel, glm::vec3 sizes, float intensity, float remaining, float age)
{
    net::TornadoState t;
    t.phase = 2;
    t.category = category;
    t.kind = kind;
    t.stage = 1;
    t.visualSeed = seed;
    t.rotation = rotation;
    t.pos = pos;
    t.velocity = vel;
    t.radius = sizes.x;
    t.targetRadius = sizes.y;
    t.height = sizes.z;
    t.intensity = intensity;
    t.secondsRemaining = remaining;
    t.ageSeconds = age;
    return t;
}

// Has to pass the validity check, as it is both sent whole and used as the base of the broken
// copies. The four tornadoes have kinds 0 to 3 and their own seeds, and each stands 21 blocks in x
// and 13 in z from the one before, so a changed order shows.
net::CataclysmSnapshot coreCatastrophe()
{
    net::CataclysmSnapshot c;
    c.sourceDimension = kCoreRevavAri;
    c.hostPosition = {123.25f, 74.5f, -98.75f};
    c.valid = true;
    c.tornadoCount = 4;
    c.tornadoes[0] = coreTornado(4, 0, 0xC4700001u, 1.0f, {32, 64, -48}, {4, 0, -2}, {54, 58, 122}, 0.82f, 48, 12);
    c.tornadoes[1] = coreTornado(5, 1, 0xC4700002u, -1.0f, {53, 64, -35}, {5, 0, -1}, {60, 64, 129}, 0.86f, 45, 14);
    c.tornadoes[2] = coreTornado(4, 2, 0xC4700003u, 1.0f, {74, 64, -22}, {6, 0, 0}, {66, 70, 136}, 0.90f, 42, 16);
    c.tornadoes[3] = coreTornado(5, 3, 0xC4700004u, -1.0f, {95, 64, -9}, {7, 0, 1}, {72, 76, 143}, 0.94f, 39, 18);
    c.hurricane = {1, {82.0f, 65.0f, -14.0f}, 360.0f, 0.97f, -1.0f, 31.5f, 0x48555252u};
    c.tsunami = {1, {-180.0f, 64.0f, 12.0f}, {1.0f, 0.0f, 0.0f}, {-42.0f, 64.0f, 12.0f}, 0.91f, 7.25f, 10.75f,
                 0x57415645u};
    c.earthquake = {1, {4.0f, 64.0f, 7.0f}, 8.8f, 0.88f, 3.5f, 10.5f, 0x5155414Bu};
    return c;
}

// kind ends up in displayId and next in aux8. aux32 is the same for each mob, so it tells none of
// them apart.
net::MobState coreMob(uint32_t id, uint8_t type, uint8_t flags, glm::vec3 pos, uint16_t kind, uint8_t next)
{
    net::MobState m;
    m.id = id;
    m.type = type;
    m.flags = flags;
    m.pos = pos;
    m.pose = {0.6f, 1.2f, 0.6f};
    m.displayId = kind;
    m.aux8 = next;
    m.aux32 = 0x66F7FFFFu;
    return m;
}

// Matches the position alone; block, state and dimension are not compared.
bool coreHasClientEdit(const std::vector<net::ClientEdit>& edits, int x, int y, int z)
{
    for (const net::ClientEdit& e : edits)
        if (e.x == x && e.y == y && e.z == z)
            return true;
    return false;
}

bool coreHasHostEdit(const std::vector<net::EditRecord>& edits, int x, int y, int z)
{
    for (const net::EditRecord& e : edits)
        if (e.x == x && e.y == y && e.z == z)
            return true;
    return false;
}

// Empties the receipts in the host's copy; the caller's campaign is const here and keeps its own
// list.
void publishCoreArk(net::Host& host, const ArkProgression::State& campaign)
{
    host.arkState = campaign;
    host.arkState.receipts.clear();
}

} // namespace

// One host and one client over loopback, through nearly every channel of the
// session: join, gate deposits, story town, travel, edits, player states and
// the roster; then requests, containers and storms; then the return from
// another dimension, edits in flight across it and mob replication.
void testNet()
{
    selftest::describe("net (loopback host/client)");

    // A string that is not an address must be refused at start. This host is not used again.
    net::Host refused;
    CHECK(!refused.startDirect("not-an-ip", 25676, 1));
    CHECK(!net::preferredLocalIPv4().empty());

    net::Host host;
    if (!host.startDirect(selftest::kLoopbackAddress, 0, 4242)) {
        selftest::skip(selftest::kSkipTestPort);
        return;
    }
    const uint16_t port = host.transport().localPort();
    // Set before the guest connects, so that the join already finds the profile and session
    // values.
    host.setLocalProfile("hosty", "she/her", "monarchist");
    host.setSessionInfo({static_cast<uint8_t>(Biome::Plains), static_cast<uint8_t>(GameMode::Ultra)});
    host.markRosterDirty();

    net::Client client;
    client.setProfile("they/them", std::string(64, 'x'));
    CHECK(client.connect(selftest::kLoopbackAddress, port, "tester"));

    double t = 0.0;
    // Pumped frames move t, and some steps further on move it by hand, so both work on one clock.
    selftest::LoopbackPump pump(t, host, {&client});
    pump.sleep = selftest::LoopbackPump::Sleep::WhileFirstClientJoining;
    pump.hostState = coreHostState();
    // The guest stands where the host put it: a state anywhere else would be a
    // move the host refuses, with what came with it.
    pump.clientStates = {coreClientState(kCoreJoinSpawn)};
    pump.frames(30);
    CHECK(client.connected());
    CHECK(client.seed() == 4242);
    CHECK(client.spawn() == kCoreJoinSpawn);
    CHECK(host.clientCount() == 1);
    const uint8_t me = client.myId();

    // The gate campaign: a deposit round trip, then a query that changes nothing.
    ArkProgression::State campaign;
    campaign.world = 0x12345678u;
    publishCoreArk(host, campaign);
    pump.frames(20);
    CHECK(client.arkState().world == campaign.world);

    // The deposit names the world, which is why the guest had to see the campaign first.
    CHECK(client.sendArkDeposit(campaign.world, 999, 0, false));
    pump.frames(12);
    std::vector<net::ArkDepositRequest> deposits = host.drainArkDeposits();
    CHECK(!deposits.empty());
    if (!deposits.empty()) {
        CHECK(deposits[0].transaction == 999);
        CHECK(deposits[0].socket == 0);
        CHECK(deposits[0].clientId == me);
    }
    // The host has just passed the deposit on. The test judges it against campaign, which the call
    // changes, then sends the verdict and publishes the changed state. Publishing before judging
    // would show the guest the old one.
    const ArkProgression::Deposit verdict = ArkProgression::deposit(campaign, 999, 0, true, false);
    host.sendArkReceipt(me, {campaign.world, 999, 0, static_cast<uint8_t>(verdict)});
    publishCoreArk(host, campaign);
    pump.frames(12);
    const std::vector<net::ArkDepositReceipt> receipts = client.drainArkReceipts();
    CHECK(!receipts.empty());
    if (!receipts.empty())
        CHECK(receipts.back().result == static_cast<uint8_t>(ArkProgression::Deposit::Accepted));
    CHECK(client.arkState().deposited == 1);

    // The same transaction number again, now with the query flag. No deposit call follows it, so
    // the republished campaign still has deposited at 1.
    CHECK(client.sendArkDeposit(campaign.world, 999, 0, true));
    pump.frames(12);
    deposits = host.drainArkDeposits();
    CHECK(!deposits.empty());
    if (!deposits.empty())
        CHECK(deposits.back().query);
    publishCoreArk(host, campaign);
    pump.frames(12);
    CHECK(client.arkState().deposited == 1);

    // The story town: a lower revision never replaces a higher one.
    host.setReplicatedStory(DodivuvState{});
    pump.frames(20);
    // Having a state and the story being enabled are separate matters: the disabled default
    // arrives and still shows nothing.
    CHECK(client.hasDodivuvState());
    CHECK(!client.dodivuvState().enabled);
    CHECK(!Dodivuv::visible(client.dodivuvState(), Dodivuv::spawn));
    CHECK(!Dodivuv::shouldStartScene(client.dodivuvState(), Dodivuv::spawn, UINT32_MAX));

    // Revision 12 goes first; 11 must then be ignored and 13 accepted, so the order of these three
    // sends matters.
    host.setReplicatedStory(coreStory(true, DodivuvStage::BurnReed, 2, true, 12));
    pump.frames(20);
    CHECK(client.hasDodivuvState());
    CHECK(client.dodivuvState().stage == DodivuvStage::BurnReed);
    CHECK(client.dodivuvState().revision == 12);
    CHECK(client.dodivuvState().ruins == 2);
    CHECK(client.dodivuvState().recovered);

    host.setReplicatedStory(coreStory(true, static_cast<DodivuvStage>(0), 2, true, 11));
    pump.frames(20);
    CHECK(client.dodivuvState().revision == 12);

    host.setReplicatedStory(coreStory(true, DodivuvStage::CrownEnding, 14, true, 13));
    pump.frames(20);
    CHECK(client.dodivuvState().stage == DodivuvStage::CrownEnding);
    CHECK(client.dodivuvState().ruins == 14);

    // The request is queued and left unanswered, so the guest stays in the overworld until
    // transitionClient moves it further down.
    CHECK(client.requestWorldTravel(static_cast<uint8_t>(DimId::Inferno), false));
    pump.frames(8);
    const std::vector<net::InWorldTravel> travel = host.drainWorldTravelRequests();
    CHECK(travel.size() == 1);
    if (travel.size() == 1) {
        CHECK(travel[0].clientId == me);
        CHECK(travel[0].target == static_cast<uint8_t>(DimId::Inferno));
        CHECK(!travel[0].spawn);
    }

    // This overload names no dimension; later calls pass one in front of the coordinates.
    host.recordEdit(10, 64, 12, 7, 2);
    pump.frames(20);
    bool hostEditSeen = false;
    for (const net::EditRecord& e : client.drainEdits())
        hostEditSeen = hostEditSeen || (e.x == 10 && e.y == 64 && e.z == 12 && e.block == 7 && e.state == 2);
    CHECK(hostEditSeen);

    // The call has no mode argument. The edit must reach the host with Ultra, the session's mode,
    // although the guest's own state claims SolQuorrin.
    client.requestEdit(3, 65, 4, 9, 1, items::IronPickaxe, 0);
    pump.frames(20);
    bool clientEditSeen = false;
    for (const net::ClientEdit& e : host.drainClientEdits())
        clientEditSeen = clientEditSeen || (e.x == 3 && e.y == 65 && e.z == 4 && e.block == 9 && e.state == 1 &&
                                            e.heldItem == items::IronPickaxe &&
                                            e.gameMode == static_cast<uint8_t>(GameMode::Ultra) && e.clientId != 0);
    CHECK(clientEditSeen);

    // Player states both ways, carried field by field.
    const std::vector<net::PlayerState> guests = host.clientStates();
    CHECK(!guests.empty());
    if (!guests.empty()) {
        const net::PlayerState& g = guests[0];
        CHECK(g.onGround() && g.burning() && g.halfScale());
        CHECK(g.bodyShape == glm::vec3(0.5f, 3.0f, 0.5f));
        // The expected size is the shape times 0.6, 1.8 and 0.6: 0.5 * 0.6 = 0.3 and 3 * 1.8 =
        // 5.4. The half-scale flag is set as well and does not halve it again.
        CHECK(coreNear(g.bodySize(), glm::vec3(0.3f, 5.4f, 0.3f), 1e-5f));
        // The guest claims SolQuorrin; the host's record is the mode it joined in.
        CHECK(g.gameMode == static_cast<uint8_t>(GameMode::Ultra));
        CHECK(g.level == 17);
        CHECK(g.solAction == static_cast<uint8_t>(SolAction::LongJump));
        CHECK(coreNear(g.solActionTime, 0.31f));
        CHECK(g.ridingMob == 77);
        CHECK(g.rideMove == glm::vec2(2.0f, -1.0f));
        CHECK(g.rideJump);
        CHECK(g.held == items::JorvsPortalGun);
        CHECK(g.jorvPortal.state == 6);
        CHECK(g.jorvPortal.position == glm::vec3(5.0f, 81.0f, 1.0f));
    }

    const std::vector<net::PlayerState>& seen = client.players();
    CHECK(!seen.empty());
    if (!seen.empty()) {
        const net::PlayerState& h = seen[0];
        CHECK(h.onGround() && h.burning() && h.halfScale());
        CHECK(h.bodyShape == glm::vec3(0.75f, 2.5f, 0.75f));
        CHECK(h.gameMode == static_cast<uint8_t>(GameMode::Ultra));
        CHECK(h.level == 42);
        CHECK(h.held == items::JorvsPortalGun);
        CHECK(h.jorvPortal.state == 2);
        CHECK(h.jorvPortal.position == glm::vec3(18.0f, 74.0f, -12.0f));
        CHECK(h.solAction == static_cast<uint8_t>(SolAction::Punch2));
        CHECK(coreNear(h.solSpinDeg, 45.0f));
    }
    CHECK(client.sessionInfo().spawnBiome == static_cast<uint8_t>(Biome::Plains));
    CHECK(client.sessionInfo().defaultGameMode == static_cast<uint8_t>(GameMode::Ultra));

    // The roster: the guest's politics arrive cut to their limit.
    const std::vector<net::PlayerProfile> hostRoster = host.profiles();
    // Two entries are expected: the host, with id 0, and the guest.
    CHECK(hostRoster.size() == 2);
    if (!hostRoster.empty()) {
        CHECK(hostRoster[0].id == 0);
        CHECK(hostRoster[0].name == "hosty");
        CHECK(hostRoster[0].pronouns == "she/her");
        CHECK(hostRoster[0].politics == "monarchist");
    }
    // Needed because a roster without the guest would run through the loop with no failed check.
    bool clientSeen = false;
    for (const net::PlayerProfile& p : hostRoster) {
        if (p.id == 0)
            continue;
        clientSeen = true;
        CHECK(p.name == "tester");
        CHECK(p.pronouns == "they/them");
        CHECK(p.politics == std::string(net::kMaxPoliticsLen, 'x'));
    }
    CHECK(clientSeen);
    bool hostSeen = false;
    bool selfSeen = false;
    for (const net::PlayerProfile& p : client.roster()) {
        if (p.id == 0)
            hostSeen = hostSeen || (p.name == "hosty" && p.pronouns == "she/her" && p.politics == "monarchist");
        else
            selfSeen = selfSeen || (p.name == "tester" && p.pronouns == "they/them");
    }
    CHECK(hostSeen);
    CHECK(selfSeen);

    // Requests and their results.
    host.sendAdminAction(me, net::AdminAction{0, kCoreAdminGiveKind, items::Diamond, 4, 0});
    pump.frames(4);
    std::vector<net::AdminAction> admin = client.drainAdminActions();
    // The host also told the guest the mode it gave, against its claim.
    std::erase_if(admin, [](const net::AdminAction& a) { return a.kind == 0; });
    CHECK(admin.size() == 1);
    if (admin.size() == 1) {
        CHECK(admin[0].kind == kCoreAdminGiveKind);
        CHECK(admin[0].value == items::Diamond);
        CHECK(admin[0].aux == 4);
    }

    net::GameplayRequest drop;
    drop.kind = kCoreDropItemKind;
    drop.stack.id = items::Diamond;
    drop.stack.count = 3;
    drop.pos = kCoreJoinSpawn + glm::vec3(0.0f, 1.0f, 0.0f);
    drop.velocity = {1.0f, 2.0f, 3.0f};
    drop.yaw = 90.0f;
    CHECK(client.requestGameplay(drop));
    pump.frames(8);
    const std::vector<net::GameplayRequest> asked = host.drainGameplayRequests();
    CHECK(asked.size() == 1);
    if (asked.size() == 1) {
        CHECK(asked[0].clientId == me);
        CHECK(asked[0].kind == kCoreDropItemKind);
        CHECK(asked[0].stack.id == items::Diamond);
        CHECK(asked[0].stack.count == 3);
    }
    // seq is taken from the received request, not from the local drop, whose seq this test did not
    // set. The rest reports success and names 3 Diamonds for the guest to give up.
    if (!asked.empty())
        host.sendGameplayResult(me, {asked[0].seq, asked[0].kind, 1, items::Diamond, 3, 0, {}});
    pump.frames(8);
    const std::vector<net::GameplayResult> results = client.drainGameplayResults();
    CHECK(results.size() == 1);
    if (results.size() == 1) {
        CHECK(results[0].success);
        CHECK(results[0].consumeItem == items::Diamond);
        CHECK(results[0].consumeCount == 3);
    }

    // Containers: a write, a read-only ask answered with the real contents, a batch.
    const glm::ivec3 chestPos(6, 80, 5);
    std::array<ItemStack, 27> chest{};
    // A caged animal in slot 0 makes the checks reach data nested inside a stack, not just an item
    // id and a count.
    chest[0] = ItemStack(items::AnimalCage, 1);
    chest[0].caged.type = 0;
    chest[0].caged.familyId = 0x12345678u;
    const std::array<ItemStack, 27> emptySlots{};
    CHECK(client.updateContainer(chestPos, chest, false));
    pump.frames(8);
    std::vector<net::ContainerUpdate> updates = host.drainContainerUpdates();
    CHECK(updates.size() == 1);
    if (updates.size() == 1) {
        CHECK(updates[0].slots[0].hasCagedAnimal());
        CHECK(updates[0].slots[0].caged.familyId == 0x12345678u);
        // Sends back the slots that arrived and not the local chest, so the family id makes a full
        // round trip.
        host.broadcastContainerState(updates[0].dim, updates[0].pos, updates[0].slots, 3, 0);
    }
    pump.frames(8);
    std::vector<net::ContainerState> states = client.drainContainerStates();
    CHECK(!states.empty());
    if (!states.empty())
        CHECK(states.back().slots[0].caged.familyId == 0x12345678u);

    // The empty slots of a read-only ask are not contents to store. The test answers with the real
    // chest, so the guest must end up with the family id and not with the empty array it sent.
    CHECK(client.updateContainer(chestPos, emptySlots, true));
    pump.frames(8);
    updates = host.drainContainerUpdates();
    CHECK(updates.size() == 1);
    if (updates.size() == 1)
        CHECK(updates[0].readOnly);
    host.broadcastContainerState(kCoreOverworld, chestPos, chest, 3, 0);
    pump.frames(8);
    states = client.drainContainerStates();
    CHECK(!states.empty());
    if (!states.empty())
        CHECK(states.back().slots[0].caged.familyId == 0x12345678u);

    const uint32_t packetsBefore = host.containerPacketCount();
    // Seven positions, x 20 to 26, are broadcast before a single pump. The packet counter may rise
    // by one, and the guest must have a full packet's worth of states, so they have to be bundled;
    // a packet for each would raise it by seven.
    for (int i = 0; i < 7; ++i) {
        std::array<ItemStack, 27> batch{};
        batch[0] = ItemStack(items::IronIngot, i + 1);
        host.broadcastContainerState(kCoreOverworld, {20 + i, 80, 5}, batch, 1, 0);
    }
    pump.frames(2);
    CHECK(client.drainContainerStates().size() == net::kMaxContainerStatesPerPacket);
    CHECK(host.containerPacketCount() == packetsBefore + 1);
    CHECK(host.maxPacketSent() <= net::kMaxPacket);

    host.sendStackGrant(me, chest[0]);
    pump.frames(8);
    const std::vector<ItemStack> grants = client.drainStackGrants();
    CHECK(grants.size() == 1);
    if (grants.size() == 1)
        CHECK(grants[0].caged.familyId == 0x12345678u);

    // Storms: the host's tornado, then snapshots checked, kept per dimension and
    // handed over with the client.
    const net::TornadoState tornado = coreTornado(5, 3, 0x51A7D00Du, -1.0f, {24, 65, -12}, {7, 0, 2}, {58, 73, 129},
                                                  0.85f, 61, 24.5f);
    host.setTornadoState(tornado);
    pump.frames(8);
    const net::TornadoState got = client.tornado();
    // Whole numbers, the seed and the rotation are compared exactly; the other fields may be off
    // by up to 0.001.
    CHECK(got.phase == 2);
    CHECK(got.category == 5);
    CHECK(got.kind == 3);
    CHECK(got.stage == 1);
    CHECK(got.visualSeed == tornado.visualSeed);
    CHECK(got.rotation == -1.0f);
    CHECK(coreNear(got.pos, tornado.pos));
    CHECK(coreNear(got.velocity, tornado.velocity));
    CHECK(coreNear(got.radius, tornado.radius));
    CHECK(coreNear(got.targetRadius, tornado.targetRadius));
    CHECK(coreNear(got.height, tornado.height));
    CHECK(coreNear(got.secondsRemaining, tornado.secondsRemaining));
    CHECK(coreNear(got.ageSeconds, tornado.ageSeconds));
    CHECK(coreNear(got.intensity, 0.85f));

    const net::CataclysmSnapshot catastrophe = coreCatastrophe();
    CHECK(net::cataclysmSnapshotValid(catastrophe));
    // Six copies of a valid snapshot, each with one field spoiled, so that a refusal can be put
    // down to that field. The NaN entries matter because a comparison with NaN is false, so a
    // check written as "too large or too small" would let them through.
    std::vector<net::CataclysmSnapshot> broken(6, catastrophe);
    broken[0].tornadoCount = 5;
    broken[1].tornadoes[2].kind = 6;
    broken[2].hurricane.radius = 1000000.0f;
    broken[3].tsunami.direction = glm::vec3(0.0f);
    broken[4].earthquake.magnitude = std::numeric_limits<float>::quiet_NaN();
    broken[5].hostPosition.x = std::numeric_limits<float>::quiet_NaN();
    // Built from defaults, so the height of 4097 is what must get it refused. The cleared snapshot
    // further down is built alike with y 69.25 and gets through.
    net::CataclysmSnapshot tooHigh;
    tooHigh.sourceDimension = kCoreRevavAri;
    tooHigh.hostPosition = {0.0f, 4097.0f, 0.0f};
    broken.push_back(tooHigh);
    // Announces one tornado but leaves its slot at the defaults: the count and the contents have
    // to agree.
    net::CataclysmSnapshot countWithoutStorm;
    countWithoutStorm.sourceDimension = kCoreRevavAri;
    countWithoutStorm.hostPosition = {0.0f, 80.0f, 0.0f};
    countWithoutStorm.tornadoCount = 1;
    broken.push_back(countWithoutStorm);
    for (size_t i = 0; i < broken.size(); ++i) {
        const bool refused = !net::cataclysmSnapshotValid(broken[i]);
        // Counts from one, so 7 and 8 are the two snapshots appended after the six copies.
        if (!refused)
            std::printf("  snapshot %zu of the broken list was accepted\n", i + 1);
        CHECK(refused);
    }

    // The guest is still in the overworld, so this snapshot must not show there: the guest keeps
    // the overworld as its source and has nothing fresh for the other dimension.
    host.setDimensionSnapshot(kCoreRevavAri, net::TornadoState{}, catastrophe, {});
    pump.frames(8);
    CHECK(!client.cataclysmFresh(t, kCoreRevavAri));
    CHECK(client.cataclysm().sourceDimension == kCoreOverworld);

    // The snapshot is not set again, so what the guest has after the move is the one the host kept
    // from before.
    CHECK(host.transitionClient(me, kCoreRevavAri, catastrophe.hostPosition));
    pump.frames(20);
    CHECK(client.cataclysmFresh(t));
    CHECK(client.cataclysmFresh(t, kCoreRevavAri));
    CHECK(!client.cataclysmFresh(t, kCoreOverworld));
    const net::CataclysmSnapshot& arrived = client.cataclysm();
    CHECK(arrived.valid);
    CHECK(coreNear(arrived.hostPosition, catastrophe.hostPosition));
    CHECK(arrived.tornadoCount == 4);
    for (int i = 0; i < 4; ++i) {
        CHECK(arrived.tornadoes[i].visualSeed == catastrophe.tornadoes[i].visualSeed);
        CHECK(arrived.tornadoes[i].category == catastrophe.tornadoes[i].category);
        CHECK(coreNear(arrived.tornadoes[i].pos, catastrophe.tornadoes[i].pos));
    }
    CHECK(arrived.hurricane.active);
    CHECK(coreNear(arrived.hurricane.radius, 360.0f));
    CHECK(arrived.tsunami.active);
    CHECK(coreNear(arrived.tsunami.front, catastrophe.tsunami.front));
    CHECK(arrived.earthquake.active);
    CHECK(coreNear(arrived.earthquake.magnitude, 8.8f));
    // Asks about a later time in place of waiting. The newest snapshot reached the guest at t or
    // before, so by then it is past the limit.
    CHECK(!client.cataclysmFresh(t + net::kCataclysmSnapshotStaleSeconds + 0.001));

    // Carries no storms, yet its dimension and host position must still come through, and the
    // storms received before must stop counting as valid.
    net::CataclysmSnapshot cleared;
    cleared.sourceDimension = kCoreRevavAri;
    cleared.hostPosition = {-12.5f, 69.25f, 33.75f};
    host.setDimensionSnapshot(kCoreRevavAri, net::TornadoState{}, cleared, {});
    pump.frames(20);
    CHECK(!client.cataclysm().valid);
    CHECK(!client.cataclysmFresh(t));
    CHECK(client.cataclysm().sourceDimension == kCoreRevavAri);
    CHECK(coreNear(client.cataclysm().hostPosition, cleared.hostPosition));

    // Back to the overworld with edits in flight on both sides.
    host.recordEdit(kCoreOverworld, 90, 71, 90, 7, 0);
    client.requestEdit(91, 72, 91, 8, 0, items::IronPickaxe, 0);
    // A snapshot without storms for the overworld, used again for the mob herd at the end.
    net::CataclysmSnapshot envelope;
    envelope.sourceDimension = kCoreOverworld;
    envelope.hostPosition = kCoreReturnPos;
    host.setDimensionSnapshot(kCoreOverworld, net::TornadoState{}, envelope, {});
    CHECK(host.transitionClient(me, kCoreOverworld, kCoreReturnPos));
    const net::PlayerState hostOnly = coreStandingState(kCoreJoinSpawn, 3);
    // Thirty frames of the host alone, 1.5 s, in which the guest neither reads the move nor
    // answers it. The pump would update both, so t is stepped by hand.
    for (int i = 0; i < 30; ++i) {
        t += 0.05;
        host.update(t, hostOnly);
    }
    // One report from a place the host did not choose. The next host pass must keep the position
    // it assigned and not take this one.
    client.update(t, coreStandingState(kCoreClientPos, 3));
    t += 0.05;
    host.update(t, hostOnly);
    CHECK(!host.players().empty());
    if (!host.players().empty())
        CHECK(coreNear(host.players()[0].pos, kCoreReturnPos));

    pump.clientStates = {coreClientState(kCoreReturnPos)};
    pump.frames(20);
    CHECK(client.hostDimensionFresh(t));
    CHECK(client.cataclysm().sourceDimension == kCoreOverworld);
    CHECK(coreNear(client.cataclysm().hostPosition, kCoreReturnPos));
    // The overworld edit was recorded while the guest was elsewhere, so it is not expected as a
    // separate edit after the return.
    CHECK(!coreHasHostEdit(client.drainEdits(), 90, 71, 90));
    // The guest's edit still reaches the host, for the world it was made in.
    bool madeThere = false, madeHere = false;
    for (const net::ClientEdit& e : host.drainClientEdits())
        if (e.x == 91 && e.y == 72 && e.z == 91) {
            madeThere = madeThere || e.dimension == kCoreRevavAri;
            // Both flags are needed: the edit must arrive under its old dimension and must not
            // also arrive under another.
            madeHere = madeHere || e.dimension != kCoreRevavAri;
        }
    CHECK(madeThere);
    CHECK(!madeHere);

    // Clearing the guest's snapshot state must not hold back an edit made afterwards.
    client.clearWorldSnapshotState();
    client.requestEdit(92, 73, 92, 9, 0, items::IronPickaxe, 0);
    std::vector<net::ClientEdit> fresh;
    // A drain yields what has arrived so far, so the edits are gathered over 40 frames. The 2 ms
    // sleep gives the sockets real time to deliver.
    for (int i = 0; i < 40; ++i) {
        pump.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (const net::ClientEdit& e : host.drainClientEdits())
            fresh.push_back(e);
    }
    CHECK(coreHasClientEdit(fresh, 92, 73, 92));

    // Mob budgets, fairness between two far-apart players, and replication.
    std::vector<net::MobState> budget;
    // 96 ordinary mobs and 128 pieces of debris make 224, and 224 must be kept, so each kind has a
    // budget of its own and debris cannot push ordinary mobs out.
    for (uint32_t id = 1; id <= 96; ++id)
        budget.push_back(coreMob(id, 0, 0, {0, 0, 0}, 0xFFFF, 0));
    // Type 33 with flag 4 counts as storm debris. The same type without the flag, as mob 9999
    // below, has to share the ordinary budget.
    for (uint32_t id = 1000; id <= 1127; ++id)
        budget.push_back(coreMob(id, 33, 4, {0, 0, 0}, 5, 0));
    const std::vector<net::MobState> kept = net::selectReplicatedMobs(budget);
    int keptOrdinary = 0;
    int keptDebris = 0;
    for (const net::MobState& m : kept)
        (m.stormDebris() ? keptDebris : keptOrdinary) += 1;
    CHECK(keptOrdinary == net::kMaxReplicatedMobs);
    CHECK(keptDebris == net::kMaxReplicatedStormDebris);
    CHECK(kept.size() == 224);

    std::vector<net::MobState> row;
    // Each mob stands at x = id - 1, from 0 to 199, and 201 candidates compete for 96 places.
    // Taking the 96 nearest to the first player alone would stop at x 95 and leave nothing near
    // the second player at 199.
    for (uint32_t id = 1; id <= 200; ++id)
        row.push_back(coreMob(id, 0, 0, {static_cast<float>(id - 1), 70, 0}, 0xFFFF, 0));
    row.push_back(coreMob(9999, 33, 0, {199, 70, 0}, items::Diamond, 0));
    const std::vector<net::MobState> fair = net::selectReplicatedMobs(row, {{0, 70, 0}, {199, 70, 0}});
    CHECK(fair.size() == static_cast<size_t>(net::kMaxReplicatedMobs));
    bool extraKept = false;
    bool nearFar = false;
    bool nearOrigin = false;
    for (const net::MobState& m : fair) {
        extraKept = extraKept || m.id == 9999;
        nearFar = nearFar || m.pos.x > 190.0f;
        nearOrigin = nearOrigin || m.pos.x < 10.0f;
    }
    CHECK(extraKept);
    CHECK(nearFar);
    CHECK(nearOrigin);

    std::vector<net::MobState> herd;
    for (uint32_t id = 0; id <= 63; ++id) {
        if (id == 7) {
            // Flags 0x86 is 0x80 + 4 + 2: the checks below read 0x80 as grandparent and 2 as
            // burning, and 4 marks storm debris. One mob thus shows whether the bits survive
            // together.
            net::MobState special = coreMob(7, 33, 0x86, {7, 70, 0}, 5, 3);
            special.ownerPlayer = 7;
            special.companionFlags = 3;
            herd.push_back(special);
        } else {
            herd.push_back(coreMob(id, 0, 0, {static_cast<float>(id), 70, 0}, 255, 0));
        }
    }
    // 64 mobs are below the budget of 96, so the whole herd must arrive.
    host.setDimensionSnapshot(kCoreOverworld, net::TornadoState{}, envelope, herd);
    for (int i = 0; i < 6; ++i) {
        t += 0.05;
        host.update(t, coreStandingState({1.0f, 80.0f, 1.0f}, 1));
        client.update(t, coreStandingState(kCoreClientPos, 1));
    }
    const std::vector<net::MobState>& mobs = client.mobs();
    CHECK(mobs.size() == 64);
    // These start false, so a list without mob 7 fails the four checks below.
    bool gotBurningMob = false;
    bool gotStormDebris = false;
    bool gotOwner = false;
    bool gotGrandparent = false;
    for (const net::MobState& m : mobs) {
        if (m.id != 7)
            continue;
        gotBurningMob = (m.flags & 2) != 0;
        gotStormDebris = m.type == 33 && m.stormDebris() && m.displayId == 5 && m.aux8 == 3;
        gotOwner = m.ownerPlayer == 7 && m.companionFlags == 3;
        gotGrandparent = (m.flags & 0x80) != 0;
    }
    CHECK(gotBurningMob);
    CHECK(gotStormDebris);
    CHECK(gotOwner);
    CHECK(gotGrandparent);
    CHECK(host.maxPacketSent() <= net::kMaxPacket);

    client.disconnect();
    host.stop();
}

} // namespace tevak2
