/*
 * Gives malformed, oversized, forged or contradictory input to chunk loading, commands, entities,
 * level files, movement rules and the relay, and checks what comes out. The earlier functions work
 * in memory or in a scratch folder. The two relay functions open real loopback sockets and step
 * the relay and its peers by hand with their own clock, so long timeouts pass quickly. Real
 * delivery still takes time, which is why their loops also sleep and poll. HardeningDatagram
 * builds raw messages for them, including ones with missing fields or a damaged signature.
 */
#include "selftest/LoopbackSession.h"
#include "selftest/ScratchFolder.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "entity/EntityManager.h"
#include "entity/Player.h"
#include "game/commands/Commands.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "net/Account.h"
#include "net/Crypto.h"
#include "net/DatagramTransport.h"
#include "net/Host.h"
#include "net/RelayProtocol.h"
#include "net/RelayServer.h"
#include "net/SessionCode.h"
#include "net/Socket.h"
#include "util/Paths.h"
#include "world/ByteIO.h"
#include "world/Chunk.h"
#include "world/ChunkSize.h"
#include "world/World.h"
#include "world/dynamics/Weather.h"
#include "world/machines/JadeMachines.h"
#include "world/ChunkRecord.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace tevak2 {

namespace {

namespace hardeningFs = std::filesystem;

void hardeningStoredIds()
{
    Chunk stored(ChunkPos{0, 0});
    // Two ids that must come back as Air from the round trip below, next to a Stone that must come
    // back unchanged.
    stored.setBlock(1, 10, 1, static_cast<BlockId>(60000));
    stored.setBlock(2, 10, 2, static_cast<BlockId>(448));
    stored.setBlock(3, 10, 3, BlockId::Stone);
    Chunk loaded(ChunkPos{0, 0});
    RegionManager::deserializeChunk(loaded, RegionManager::serializeChunk(stored));
    CHECK(loaded.getBlock(1, 10, 1) == BlockId::Air);
    CHECK(loaded.getBlock(2, 10, 2) == BlockId::Air);
    CHECK(loaded.getBlock(3, 10, 3) == BlockId::Stone);

    World world;
    // This chunk enters the world directly, without the round trip, so the loader has not replaced
    // its id 60000. The machine lookup has to cope with the raw id and answer false.
    auto unknown = std::make_shared<Chunk>(ChunkPos{0, 0});
    unknown->setBlock(4, 10, 4, static_cast<BlockId>(60000));
    unknown->computeHeightmap();
    world.insertChunk(unknown);
    glm::ivec3 controller{0};
    CHECK(!JadeMachines::multiblockControllerAt(world, {4, 10, 4}, controller));
}

void hardeningStringsPastTheirEnd()
{
    // A string is a 16-bit length, low byte first, followed by its bytes: 3, 0 announces three.
    // This one ends exactly where the buffer ends, so afterwards not even one more byte may be
    // available.
    const std::vector<uint8_t> justAbc = {3, 0, 'a', 'b', 'c'};
    ByteReader abc(justAbc);
    CHECK(abc.str() == "abc");
    CHECK(!abc.ok(1));
    // Here a byte follows the string. Reading 9 next shows that the reader moved past the two
    // length bytes and the two letters, and no farther.
    const std::vector<uint8_t> hiThenNine = {2, 0, 'h', 'i', 9};
    ByteReader hi(hiThenNine);
    CHECK(hi.str() == "hi");
    CHECK(hi.u8() == 9);
}

void hardeningFillAndGuestLines()
{
    Player player;
    Inventory inventory;
    Weather weather;
    CommandCtx ctx;
    ctx.player = &player;
    ctx.inventory = &inventory;
    ctx.weather = &weather;
    uint64_t cells = 0;
    // Stands in for the world: it counts the cells a command would set and checks that each lies
    // within the chunk height. It counts by reference, so the resets in the loop below take
    // effect.
    ctx.setBlock = [&cells](const glm::ivec3& cell, BlockId, uint8_t) {
        ++cells;
        CHECK(cell.y >= 0 && cell.y < CHUNK_H);
    };
    struct FillLine {
        const char* line;
        uint64_t limit;
        uint64_t cells;
    };
    // A refused line must set nothing at all, not a clipped part. The second line covers only 2 *
    // 306 * 2 = 1224 cells, far below the limit, yet its heights leave the world. 64 * 64 * 64 =
    // 262144 just fits its limit and 32 * 32 * 32 = 32768 just fits the smaller one, while 40 * 21
    // * 40 = 33600 exceeds it. The first line spans about 9.2e17 cells, too many for 32-bit
    // arithmetic.
    const FillLine lines[] = {
        {"/fill -30000000 0 -30000000 30000000 255 30000000 stone", 262144, 0},
        {"/fill 0 -5 0 1 300 1 stone", 262144, 0},
        {"/fill 1e30 0 0 1 1 1 stone", 262144, 0},
        {"/fill 0 0 0 63 63 63 stone", 262144, 262144},
        {"/fill 0 20 0 39 40 39 stone", 32768, 0},
        {"/fill 0 20 0 31 51 31 stone", 32768, 32768},
    };
    for (const FillLine& row : lines) {
        // The count is cleared only when the limit changes, so it adds up over rows that share a
        // limit. That works because the refused rows stand before the filling row of their group;
        // a new row must keep that order.
        if (row.limit != ctx.fillLimit) {
            cells = 0;
            ctx.fillLimit = row.limit;
        }
        Commands::run(row.line, ctx);
        if (cells != row.cells)
            std::printf("  /fill line \"%s\" set %llu cells\n", row.line, static_cast<unsigned long long>(cells));
        CHECK(cells == row.cells);
    }

    // The decision is made from the command text alone, without a context or a player.
    CHECK(Commands::guestSafe("/help") && Commands::guestSafe("/seed") && Commands::guestSafe("/dodivuv"));
    for (const char* verb : {"/fill", "/kill", "/clear", "/gamemode", "/give", "/summon", "/tornado", "/tp", "/time",
                             "/weather", "/gamerule", "/pvp", "/difficulty", "/dimension", "/effect"})
        CHECK(!Commands::guestSafe(verb));
}

void hardeningSpawnsDuringUpdate()
{
    World world;
    Player player;
    player.pos = {0.5f, 80.0f, 0.5f};
    Inventory inventory;
    EntityManager entities(world, 1, DimId::Overworld);
    entities.spawn(EntityType::Cow, {0.5f, 80.0f, 0.5f});
    // The fireball is at rest close above the cow's position, so the single update below is enough
    // to set it off; the check on fired confirms that the callback ran. The reference is not used
    // after flushPending.
    Entity& fireball = entities.spawn(EntityType::Fireball, {0.5f, 80.6f, 0.5f});
    fireball.vel = glm::vec3(0.0f);
    fireball.shooterNetId = 0;
    entities.flushPending();

    int fired = 0;
    bool moved = false;
    // Address and length of the entity list before the update. The callback spawns entities while
    // the update is running, and if they went straight into this list it could reallocate, leaving
    // the update with references to freed memory. So neither value may change while the callback
    // runs.
    const Entity* storage = entities.entities().data();
    const size_t length = entities.entities().size();
    entities.onIgniteTnt = [&](const glm::ivec3& cell) {
        ++fired;
        for (int i = 0; i < 8; ++i)
            entities.spawnPrimedTnt({cell.x + 0.5f, cell.y + 30.0f, cell.z + 0.5f}, BlockId::Tnt, 4.0f);
        if (!moved && (entities.entities().data() != storage || entities.entities().size() != length))
            moved = true;
        return false;
    };
    entities.update(player, inventory, 0.05f, 1.0, false, true, false, {}, 0.3f);

    CHECK(fired > 0);
    CHECK(!moved);
    // The spawns must be delayed but not lost. After the update the list holds eight primed
    // entities for each call, so three calls would give 24. Every entity also needs an id of its
    // own, and none may be zero.
    int primed = 0;
    std::set<uint32_t> ids;
    bool zeroId = false;
    for (const Entity& e : entities.entities()) {
        if (e.alive && e.type == EntityType::PrimedTnt)
            ++primed;
        ids.insert(e.netId);
        zeroId = zeroId || e.netId == 0;
    }
    CHECK(primed == fired * 8);
    CHECK(ids.size() == entities.entities().size() && !zeroId);
}

void hardeningAtomicWriteThroughLink()
{
    ScratchFolder scratch("tevak2_selftest_linked_tmp");
    if (!scratch.ok())
        return;
    const hardeningFs::path dir = scratch.path;
    {
        // The inner scope closes the stream, so "keep" is in the file before the link is made and
        // the write begins.
        std::ofstream victim(dir / "victim.txt", std::ios::binary);
        victim << "keep";
    }
    std::error_code ec;
    // The temporary name already exists as a link to another file. A writer that opened this name
    // and followed the link would put its 4096 bytes into victim.txt.
    hardeningFs::create_symlink(dir / "victim.txt", dir / "level.dat.tmp", ec);
    // Some systems do not let an ordinary user create symbolic links; the rest of the test has no
    // meaning without one.
    if (ec)
        return;
    CHECK(atomicFileWrite((dir / "level.dat").string(), std::vector<uint8_t>(4096, 0x41)));
    std::string kept;
    {
        std::ifstream victim(dir / "victim.txt");
        victim >> kept;
    }
    CHECK(kept == "keep");
    CHECK(hardeningFs::file_size(dir / "level.dat", ec) == 4096);
    // symlink_status looks at the name itself, while file_size above follows links, so only this
    // check tells whether level.dat has become a link.
    CHECK(!hardeningFs::is_symlink(hardeningFs::symlink_status(dir / "level.dat", ec)));
}

void hardeningLevelCounts()
{
    ScratchFolder scratch("tevak2_selftest_level_counts");
    const std::string path = (hardeningFs::path(scratch.path) / "level.dat").string();
    LevelData d;
    // A name far longer than the 96 characters that loading may return. Saving and loading must
    // both still succeed.
    d.worldName.assign(60000, 'W');
    LevelData::Grave grave;
    grave.dim = 0;
    grave.x = 1;
    grave.y = 2;
    grave.z = 3;
    d.graves.push_back(grave);
    LevelData back;
    CHECK(saveLevel(path, d));
    CHECK(loadLevel(path, back));
    CHECK(back.worldName.size() <= 96);
    // The capacity is checked, not the size: a loader that set aside room for a large count would
    // show it here even if it had read few slots.
    CHECK(back.graves.size() == 1 && back.graves[0].slots.capacity() < 1024);
}

void hardeningTimeAndFolderNames()
{
    Player player;
    Inventory inventory;
    Weather weather;
    // A known value to start from. Common number parsers accept both "nan" and "inf", so the
    // command has to reject them itself and leave exactly this time in place.
    weather.timeOfDay = 0.25f;
    CommandCtx ctx;
    ctx.player = &player;
    ctx.inventory = &inventory;
    ctx.weather = &weather;
    for (const char* line : {"/time set nan", "/time set inf"}) {
        Commands::run(line, ctx);
        CHECK(std::isfinite(weather.time()) && weather.time() == 0.25f);
    }

    struct FolderName {
        std::string input;
        std::string expected;
    };
    // The expected names follow from turning slashes, backslashes and colons into underscores and
    // dropping leading dots. "../../x" becomes ".._.._x" and then "_.._x"; ".." has nothing left
    // and falls back to "world". An ordinary name with a space stays as it is.
    const FolderName names[] = {
        {"../../x", "_.._x"},
        {"..", "world"},
        {"a/b\\c:d", "a_b_c_d"},
        {"My World", "My World"},
    };
    for (const FolderName& row : names)
        CHECK(paths::safeWorldFolderName(row.input) == row.expected);
    CHECK(paths::safeWorldFolderName(std::string(500, 'n')).size() == 64);
}

void hardeningLevelSanity()
{
    ScratchFolder scratch("tevak2_selftest_level_sane");
    const hardeningFs::path dir = scratch.path;
    const std::string path = (dir / "level.dat").string();
    LevelData d;
    // Two unusable coordinates next to a good one. The whole position is replaced by 0, 80, 0, so
    // the valid z of 3.0 is given up as well and the player does not land at a mixture of old and
    // new values.
    d.px = std::numeric_limits<double>::quiet_NaN();
    d.py = 5e18;
    d.pz = 3.0;
    d.health = std::numeric_limits<float>::infinity();
    d.attackStat.level = std::numeric_limits<int32_t>::min();
    LevelData back;
    CHECK(saveLevel(path, d));
    CHECK(loadLevel(path, back));
    CHECK(back.px == 0.0 && back.py == 80.0 && back.pz == 0.0);
    CHECK(std::isfinite(back.health));
    CHECK(back.attackStat.level == 0);
    std::error_code ec;
    // A directory with the name of the level file: the path exists but cannot be read as a file,
    // and loading must report failure.
    hardeningFs::create_directories(dir / "notafile" / "level.dat", ec);
    CHECK(!loadLevel((dir / "notafile" / "level.dat").string(), back));
}


void hardeningMoveAndInstallIds()
{
    // A guest last taken at x = 0 at time 0 (or placed or set back there at 0,
    // or refused there at 0.9 s).
    struct Stated {
        bool placed, setBack, refusedLate;
        double now, x;
        net::MoveRefusal expected;
    };
    // Neighbouring rows enclose a limit. After 0.1 s an ordinary guest may be 15.9 blocks away but
    // not 16.1; a placed one may be 19.9 away but not 20.1, and after 9 s 59.9 but not 60.1. A
    // set-back keeps the limit near 12 even after 9 s. Shortly after a refusal, 12.9 blocks still
    // pass and 50 do not.
    for (const Stated& row : {Stated{false, false, false, 0.1, 15.9, net::MoveRefusal::None},
                              Stated{false, false, false, 0.1, 16.1, net::MoveRefusal::TooFast},
                              Stated{false, false, false, 5.0, 70.1, net::MoveRefusal::TooFast},
                              Stated{false, false, true, 0.95, 50.0, net::MoveRefusal::TooFast},
                              Stated{false, false, true, 0.95, 12.9, net::MoveRefusal::None},
                              Stated{true, false, false, 0.1, 19.9, net::MoveRefusal::None},
                              Stated{true, false, false, 0.1, 20.1, net::MoveRefusal::FarFromPlacement},
                              Stated{true, false, false, 9.0, 59.9, net::MoveRefusal::None},
                              Stated{true, false, false, 9.0, 60.1, net::MoveRefusal::FarFromPlacement},
                              Stated{true, true, false, 9.0, 11.9, net::MoveRefusal::None},
                              Stated{true, true, false, 9.0, 12.1, net::MoveRefusal::FarFromPlacement}}) {
        net::MoveRecord r;
        const glm::vec3 origin(0.0f, 64.0f, 0.0f);
        net::placeMove(r, origin, row.setBack, 0.0);
        // Accepting a move at the origin ends the placement. Such rows are then judged by speed
        // and fail as TooFast, while rows still in placement are judged by their distance from it
        // and fail as FarFromPlacement.
        if (!row.placed) {
            net::acceptMove(r, origin, origin, net::MoveWorldCheck{}, 0.0);
            if (row.refusedLate)
                net::refuseMove(r, origin, 0.9);
        }
        CHECK(net::judgeMoveSpeed(r, origin, origin + glm::vec3(row.x, 0.0f, 0.0f), row.now) == row.expected);
    }

    // Nothing to stand on: a launch's path and air jumps' climb cap the rise,
    // and a set-back gives no footing back.
    net::MoveWorldCheck air;
    air.supported = false;
    air.launchRise = 60.0f;
    air.launchSeconds = 2.0;
    air.climbRate = 9.0f;
    net::MoveRecord up;
    const glm::vec3 ground(0.0f, 64.0f, 0.0f);
    net::placeMove(up, ground, false, 0.0);
    const glm::vec3 high = ground + glm::vec3(0.0f, 50.0f, 0.0f);
    CHECK(net::judgeMoveRise(up, ground, high, air, 1.5) == net::MoveRefusal::None);
    // Judging comes first and accepting after it, because the accepted move becomes part of the
    // record on which the next judgement rests.
    net::acceptMove(up, ground, high, air, 1.5);
    CHECK(net::judgeMoveRise(up, high, high, air, 20.0) == net::MoveRefusal::None);
    net::acceptMove(up, high, high, air, 20.0);
    // Eight more blocks are claimed 0.1 s after this set-back. The launch's two seconds were over
    // long before, and a climb of 9.0 per second accounts for only 0.9 blocks in that time, so the
    // rise must be refused.
    net::placeMove(up, high, true, 20.0);
    CHECK(net::judgeMoveRise(up, high, high + glm::vec3(0.0f, 8.0f, 0.0f), air, 20.1) ==
          net::MoveRefusal::RisingUnsupported);
    // After a teleport, a guest stating where it stood before is refused.
    net::MoveRecord moved;
    net::acceptMove(moved, ground, ground, net::MoveWorldCheck{}, 0.0);
    const glm::vec3 sent = ground + glm::vec3(15.0f, 0.0f, 0.0f);
    // The last argument gives the place the guest stood before. That place is only 15 blocks from
    // the new one, and the table above lets a placed guest be 19.9 away, so distance alone would
    // not refuse it; the remembered place does.
    net::placeMove(moved, sent, false, 1.0, &ground);
    CHECK(net::judgeMoveSpeed(moved, sent, ground, 1.6) == net::MoveRefusal::StalePlace);
    CHECK(net::judgeMoveSpeed(moved, sent, sent + glm::vec3(0.3f, 0.0f, 0.0f), 1.6) == net::MoveRefusal::None);

    net::Key32 hostA{};
    net::Key32 hostB{};
    for (size_t i = 0; i < hostA.size(); ++i) {
        // Fills the two keys with different bytes, 1 upward and 0xF0 downward, so the ids below
        // differ by host key alone.
        hostA[i] = static_cast<uint8_t>(i + 1);
        hostB[i] = static_cast<uint8_t>(0xF0 - i);
    }
    const std::string idA = net::hostScopedInstallId("install-123", hostA);
    // The id must be repeatable for one install and one host, and must change when either of the
    // two changes.
    CHECK(idA.size() == 32 && idA == net::hostScopedInstallId("install-123", hostA));
    CHECK(idA != net::hostScopedInstallId("install-123", hostB));
    CHECK(idA != net::hostScopedInstallId("install-124", hostA));
}

// Relay datagrams are little-endian after their marker and code.
struct HardeningDatagram {
    std::vector<uint8_t> bytes;
    explicit HardeningDatagram(uint8_t code) : bytes{net::kRelayMarker, code} {}
    HardeningDatagram& u8(uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    // The low byte goes first, so 0x0102 is written as 02 01. u32 builds on this and writes its
    // low half first.
    HardeningDatagram& u16(uint16_t v) { return u8(static_cast<uint8_t>(v)).u8(static_cast<uint8_t>(v >> 8)); }
    HardeningDatagram& u32(uint32_t v) { return u16(static_cast<uint16_t>(v)).u16(static_cast<uint16_t>(v >> 16)); }
    HardeningDatagram& versions() { return u16(net::kProtocolVersion).u32(net::kBuildVersion); }
    // The length is written in 16 bits ahead of the bytes, so a text must be shorter than 65536
    // bytes.
    HardeningDatagram& text(const std::string& s)
    {
        u16(static_cast<uint16_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    template <size_t N> HardeningDatagram& raw(const std::array<uint8_t, N>& b)
    {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
};

// The order of the calls is the layout of the message. The keys come last, so a caller can append
// a signature after them, as claim does in hardeningDirectoryAndClaims.
HardeningDatagram hardeningRegistration(const std::string& name, bool listed, const net::Key32& sessionKey,
                                        const net::Key32& accountKey)
{
    HardeningDatagram d(static_cast<uint8_t>(net::RelayMsg::Register));
    d.versions().text(name).u8(listed ? 1 : 0).u8(0).u8(0).u8(8).raw(sessionKey).raw(accountKey);
    return d;
}

bool hardeningSend(net::UdpSocket& socket, const net::Address& to, const std::vector<uint8_t>& bytes)
{
    return socket.send(to, bytes.data(), bytes.size());
}

bool hardeningPayloadIs(const uint8_t* got, int64_t n, const char* text, size_t length)
{
    // The length is compared first. A shorter datagram would otherwise be compared with bytes that
    // an earlier one left in the buffer.
    return n == static_cast<int64_t>(length) && std::memcmp(got, text, length) == 0;
}

void hardeningSealedRelaySession()
{
    net::RelayConfig cfg;
    cfg.bindHost = selftest::kLoopbackAddress;
    // Port 0 lets the system choose a free port; localPort tells below which one it was.
    cfg.port = 0;
    cfg.sessionTimeout = 120.0;
    cfg.listingLimit = 5;
    // With this set, a first registration must not open a session. The bare socket below never
    // answers the challenge it gets, so the session count has to stay at zero.
    cfg.requireCookie = true;
    cfg.peerTimeout = 120.0;
    net::RelayServer relay;
    if (!relay.start(cfg)) {
        selftest::skip("could not bind relay test port");
        return;
    }
    const uint16_t relayPort = relay.localPort();
    const net::Address relayAddress = net::Address::resolve(selftest::kLoopbackAddress, relayPort);
    uint8_t buffer[2048];
    net::Address from;

    {
        net::UdpSocket bare;
        CHECK(bare.open(0, ""));
        net::Key32 sessionKey{};
        net::Key32 accountKey{};
        sessionKey.fill(0x5A);
        accountKey.fill(0xA5);
        hardeningSend(bare, relayAddress, hardeningRegistration("flood", true, sessionKey, accountKey).bytes);
        double bareClock = 0.0;
        bool challenged = false;
        // Delivery takes real time even on loopback, so this polls up to 100 times and stops as
        // soon as the challenge is seen.
        for (int i = 0; i < 100 && !challenged; ++i) {
            bareClock += 0.02;
            relay.update(bareClock);
            selftest::sleepOneMillisecond();
            for (int n; (n = bare.recv(buffer, 256, from)) > 0;)
                challenged = challenged || (n == 18 && buffer[1] == 28);
        }
        CHECK(challenged);
        CHECK(relay.sessionCount() == 0);
    }

    net::RelaySessionOptions options;
    options.name = "Guarded";
    options.maxPlayers = 8;
    net::DatagramTransport host;
    net::DatagramTransport victim;
    net::DatagramTransport intruder;
    if (host.openRelayHost(selftest::kLoopbackAddress, relayPort, options)) {
        double t = 1.0;
        for (int i = 0; i < 200 && !host.relayReady(); ++i) {
            t += 0.02;
            relay.update(t);
            host.update(t);
            victim.update(t);
            selftest::sleepOneMillisecond();
        }
        CHECK(host.relayReady());
        CHECK(relay.sessionCount() == 1);

        const net::ParsedInvite invite{selftest::kLoopbackAddress, relayPort, host.sessionCode(), false, {}};
        CHECK(victim.openRelayClient(invite, "", "victim", "install-victim"));
        CHECK(intruder.openRelayClient(invite, "", "intruder", "install-intruder"));
        // Does not advance the clock: callers raise t first, by whatever step they need. Leaving
        // the intruder out makes it fall silent while the others carry on.
        auto round = [&](bool withIntruder) {
            relay.update(t);
            host.update(t);
            victim.update(t);
            if (withIntruder)
                intruder.update(t);
            selftest::sleepOneMillisecond();
        };
        for (int i = 0; i < 300 && !(victim.relayReady() && intruder.relayReady()); ++i) {
            t += 0.02;
            round(true);
        }
        CHECK(victim.relayReady() && intruder.relayReady());
        const uint32_t victimPeer = victim.localPeerId();
        const uint32_t intruderPeer = intruder.localPeerId();
        CHECK(host.hasPeer(victimPeer));
        CHECK(host.hasPeer(intruderPeer));

        // A datagram sealed with the intruder's key, far ahead in its counter,
        // sent to the victim from a socket that is not the relay.
        static const char forgedText[] = "forged";
        static const char realText[] = "from the host";
        const std::vector<uint8_t> forged =
            intruder.testForgedBroadcast(reinterpret_cast<const uint8_t*>(forgedText), sizeof forgedText);
        net::UdpSocket side;
        CHECK(side.open(0, ""));
        const net::Address victimAddress = net::Address::resolve(selftest::kLoopbackAddress, victim.localPort());
        // Five copies make it unlikely that a lost datagram is the reason for seeing nothing.
        for (int i = 0; i < 5; ++i)
            hardeningSend(side, victimAddress, forged);
        net::Route route;
        bool sawForged = false;
        // All twenty rounds run without an early end, because the check is that something does not
        // arrive. The loop for the real text can stop at the first sight of it.
        for (int i = 0; i < 20; ++i) {
            t += 0.02;
            round(true);
            for (int64_t n; (n = victim.recv(buffer, sizeof buffer, route)) > 0;)
                sawForged = sawForged || hardeningPayloadIs(buffer, n, forgedText, sizeof forgedText);
        }
        CHECK(!sawForged);

        // A real broadcast must still get through after the forged ones. Had the victim taken over
        // their high counter, it would now discard the host's lower ones as old.
        CHECK(host.broadcast(reinterpret_cast<const uint8_t*>(realText), sizeof realText));
        bool sawReal = false;
        for (int i = 0; i < 100 && !sawReal; ++i) {
            t += 0.02;
            round(true);
            for (int64_t n; (n = victim.recv(buffer, sizeof buffer, route)) > 0;)
                sawReal = sawReal || hardeningPayloadIs(buffer, n, realText, sizeof realText);
        }
        CHECK(sawReal);

        static const char pingText[] = "ping";
        // Eighty rounds of 0.5 s make 40 s on the test clock, less than the two 120 s timeouts set
        // above. The victim keeps sending and the intruder is not updated, so the host must keep
        // the first and drop the second.
        for (int i = 0; i < 80; ++i) {
            victim.send(net::Route::peer(victimPeer), reinterpret_cast<const uint8_t*>(pingText), sizeof pingText);
            t += 0.5;
            round(false);
            // Only empties the host's queue, so the pings do not pile up; their content does not
            // matter.
            while (host.recv(buffer, sizeof buffer, route) > 0) {
            }
        }
        CHECK(host.hasPeer(victimPeer));
        CHECK(!host.hasPeer(intruderPeer));

        net::UdpSocket lister;
        CHECK(lister.open(0, ""));
        HardeningDatagram listing(static_cast<uint8_t>(net::RelayMsg::ListPublic));
        listing.versions();
        int ends = 0;
        // The twelve requests fall within 12 * 10 * 0.001 = 0.12 s of the relay's clock. Each
        // answered one ends with an EndOfList, so counting those counts the answers, and
        // listingLimit allows five.
        for (int request = 0; request < 12; ++request) {
            hardeningSend(lister, relayAddress, listing.bytes);
            for (int i = 0; i < 10; ++i) {
                t += 0.001;
                relay.update(t);
                selftest::sleepOneMillisecond();
                for (int n; (n = lister.recv(buffer, sizeof buffer, from)) > 0;)
                    ends += n > 1 && buffer[1] == static_cast<uint8_t>(net::RelayMsg::EndOfList);
            }
        }
        CHECK(ends >= 1 && ends <= 5);
    }
    victim.close();
    intruder.close();
    host.close();
    relay.stop();
}

void hardeningDirectoryAndClaims()
{
    net::RelayConfig cfg;
    cfg.bindHost = selftest::kLoopbackAddress;
    cfg.port = 0;
    // The raw sockets below register once and send nothing to keep their sessions. The rounds up
    // to the last session count take only a few seconds of this clock, so those sessions are still
    // there to be counted.
    cfg.sessionTimeout = 30.0;
    net::RelayServer relay;
    if (!relay.start(cfg)) {
        selftest::skip("could not bind relay test port");
        return;
    }
    const uint16_t relayPort = relay.localPort();
    const net::Address relayAddress = net::Address::resolve(selftest::kLoopbackAddress, relayPort);
    net::RelaySessionOptions options;
    options.name = "Unlisted";
    options.maxPlayers = 32;
    net::Host host;
    if (!host.startRelay(selftest::kLoopbackAddress, relayPort, 7, options)) {
        relay.stop();
        return;
    }
    const net::PlayerState hostState = selftest::fixturePlayerState({0.0f, 80.0f, 0.0f});
    double t = 0.0;
    // Unlike the helper in hardeningSealedRelaySession, this one advances the clock itself, by
    // 0.02 s a call.
    auto round = [&](bool hostFirst) {
        t += 0.02;
        if (hostFirst) {
            host.update(t, hostState);
            relay.update(t);
        } else {
            relay.update(t);
            host.update(t, hostState);
        }
        selftest::sleepOneMillisecond();
    };
    for (int i = 0; i < 200 && relay.sessionCount() == 0; ++i)
        round(true);
    CHECK(relay.sessionCount() == 1);

    net::UdpSocket stranger;
    CHECK(stranger.open(0, ""));
    int entries = 0;
    int ends = 0;
    uint8_t buffer[2048];
    net::Address from;
    // Clears both counters, sends one datagram and then runs all 40 rounds, so surplus replies are
    // counted too and the counters describe the latest datagram only.
    auto exchange = [&](const std::vector<uint8_t>& datagram) {
        entries = 0;
        ends = 0;
        hardeningSend(stranger, relayAddress, datagram);
        for (int i = 0; i < 40; ++i) {
            round(false);
            for (int n; (n = stranger.recv(buffer, sizeof buffer, from)) > 0;) {
                // The message code is the second byte, so a shorter datagram has none to read.
                if (n <= 1)
                    continue;
                entries += buffer[1] == static_cast<uint8_t>(net::RelayMsg::Listing);
                ends += buffer[1] == static_cast<uint8_t>(net::RelayMsg::EndOfList);
            }
        }
    };
    auto friendsQuery = [](const net::Key32& key) {
        HardeningDatagram d(0x14);
        d.versions().u8(1).raw(key);
        return d.bytes;
    };
    exchange(friendsQuery(net::Key32{}));
    CHECK(entries == 0 && ends == 1);
    // This request ends after its code, without the versions, and must get no reply at all. The
    // query before it finds no entry either, but still gets its EndOfList.
    exchange(HardeningDatagram(static_cast<uint8_t>(net::RelayMsg::ListPublic)).bytes);
    CHECK(entries == 0 && ends == 0);

    account::Identity account;
    account.seed.fill(0x3C);
    // Must run before publicKey is read, as it derives the key from the seed. The fixed seed keeps
    // the test repeatable.
    account.derive();
    const net::Key32 accountKey = account.publicKey;
    net::Key32 sessionKey{};
    for (size_t i = 0; i < sessionKey.size(); ++i)
        sessionKey[i] = static_cast<uint8_t>(0x80 + i);
    // The signature covers the session key, so it is valid for that session only. Changing one bit
    // of the key, as in otherSession, must already make it fail.
    const std::array<uint8_t, 64> good = account.sign(net::presenceMessage(sessionKey));
    net::Key32 otherSession = sessionKey;
    otherSession[0] ^= 1;
    std::array<uint8_t, 64> forgedSignature = good;
    forgedSignature[5] ^= 0x40;
    CHECK(net::presenceSignatureValid(accountKey, sessionKey, good));
    CHECK(!net::presenceSignatureValid(accountKey, otherSession, good));

    auto claim = [&](const std::array<uint8_t, 64>& signature) {
        HardeningDatagram d = hardeningRegistration("claims an account", false, sessionKey, accountKey);
        d.raw(signature);
        return d.bytes;
    };
    net::UdpSocket impostor;
    CHECK(impostor.open(0, ""));
    // A damaged signature costs the claim, not the session. The relay then has two sessions, the
    // host's and this one, but a query for the account finds nothing.
    hardeningSend(impostor, relayAddress, claim(forgedSignature));
    exchange(friendsQuery(accountKey));
    CHECK(relay.sessionCount() == 2);
    CHECK(entries == 0);

    net::UdpSocket owner;
    CHECK(owner.open(0, ""));
    // Uses the same session key as the impostor but comes from another socket, and it counts as a
    // third session. The account query now finds exactly one entry, so the impostor's session
    // stays hidden.
    hardeningSend(owner, relayAddress, claim(good));
    exchange(friendsQuery(accountKey));
    CHECK(relay.sessionCount() == 3);
    CHECK(entries == 1);

    HardeningDatagram lookUp(static_cast<uint8_t>(net::RelayMsg::Resolve));
    // The text stands before the versions here, while a registration puts the versions first.
    lookUp.text("ZZZZ-ZZZZ-ZZ").versions();
    hardeningSend(stranger, relayAddress, lookUp.bytes);
    for (int i = 0; i < 100 && relay.rateEntryCount() == 0; ++i)
        round(false);
    CHECK(relay.rateEntryCount() == 1);
    // A hundred seconds in one-second updates, with no further request, must be enough for the
    // relay to forget the sender's rate entry. Otherwise the table would grow with each new
    // address.
    for (int i = 0; i < 100; ++i) {
        t += 1.0;
        relay.update(t);
    }
    CHECK(relay.rateEntryCount() == 0);
    host.stop();
    relay.stop();
}

} // namespace

// Hostile input to one subsystem after another: each is refused, clamped or
// survived without damage.
void testUntrustedInputHardening()
{
    selftest::describe("untrusted input hardening");
    BlockRegistry::init();
    ItemRegistry::init();
    hardeningStoredIds();
    hardeningStringsPastTheirEnd();
    hardeningFillAndGuestLines();
    hardeningSpawnsDuringUpdate();
    hardeningAtomicWriteThroughLink();
    hardeningLevelCounts();
    hardeningTimeAndFolderNames();
    hardeningLevelSanity();
    hardeningMoveAndInstallIds();
    hardeningSealedRelaySession();
    hardeningDirectoryAndClaims();
}

} // namespace tevak2
