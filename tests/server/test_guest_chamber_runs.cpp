// The test chambers a guest stands in are run by the host as its own player's
// are: with the host's player elsewhere, a guest alone in a chamber meets its
// overseer, cubes and turrets, made in the host's world and shown in the
// guest's mirror; two guests in two chambers each meet their own; a guest on a
// button opens its door, in the host's world and by the edits the guest gets.
// Real guests on loopback; the wing's blocks are the wing's own.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/GuestChamberRuns.h"
#include "server/HostReplication.h"
#include "server/RemoteWorlds.h"
#include "server/WorldSession.h"
#include "world/Chunk.h"
#include "world/World.h"
#include "world/crucible/CrucibleChambers.h"
#include "world/crucible/CrucibleTurretAim.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

using namespace tevak2;

namespace guestchamberruns {

// The first chamber from `from` on that has cube droppers and turrets.
int chamberWithProps(int from)
{
    // A start past the last of the 24 chambers skips the loop and gives -1, so a caller may pass
    // the previous result plus one to look for a second, different chamber.
    for (int k = from; k < 24; ++k)
        if (!crucible::chamber(k).droppers.empty() && !crucible::chamber(k).turrets.empty())
            return k;
    return -1;
}

// A chamber whose door one floor button holds open, with the button's index.
bool heldDoorChamber(int& chamberOut, int& buttonOut, int& doorOut)
{
    for (int k = 0; k < 24; ++k) {
        const crucible::Chamber& c = crucible::chamber(k);
        // The mask must equal one button's bit, not merely contain it. For button 2 that is 4; a
        // door with mask 5 also needs button 0 and is passed over, since one guest could not work
        // it alone. Outputs are written only on a match.
        for (size_t d = 0; d < c.doors.size() && d < 8; ++d)
            for (size_t b = 0; b < c.buttons.size() && b < 8; ++b)
                if (c.doors[d].buttons == (1u << b) && c.doors[d].mode != crucible::DoorMode::Latched &&
                    c.buttons[b].kind != crucible::ButtonKind::Socket) {
                    chamberOut = k;
                    buttonOut = static_cast<int>(b);
                    doorOut = static_cast<int>(d);
                    return true;
                }
    }
    return false;
}

// A chamber whose door one floor switch latches open.
bool latchedDoorChamber(int& chamberOut, int& buttonOut, int& doorOut)
{
    // The same search as heldDoorChamber with the mode test turned round: here the door must be
    // Latched, so that it can stay open after the guest steps off.
    for (int k = 0; k < 24; ++k) {
        const crucible::Chamber& c = crucible::chamber(k);
        for (size_t d = 0; d < c.doors.size() && d < 8; ++d)
            for (size_t b = 0; b < c.buttons.size() && b < 8; ++b)
                if (c.doors[d].buttons == (1u << b) && c.doors[d].mode == crucible::DoorMode::Latched &&
                    c.buttons[b].kind != crucible::ButtonKind::Socket) {
                    chamberOut = k;
                    buttonOut = static_cast<int>(b);
                    doorOut = static_cast<int>(d);
                    return true;
                }
    }
    return false;
}

// A host and its guests in one process, joined over loopback, with the wing as a world where only
// guests stand. The constructor can give up early and leave ready false, so a test asserts ready
// before it uses the rig. Only steps() runs the wing's simulation; frame() moves network traffic
// alone, so guests can be placed without any chamber advancing.
struct WingRig {
    WorldSession w;
    std::vector<std::unique_ptr<net::Client>> guests;
    std::vector<net::PlayerState> guestStates;
    net::PlayerState hostState;
    // Points into w.dimensions, which owns the wing.
    Dimension* wing = nullptr;
    // Kept for the rig's whole life and handed to each simulation step, so what one step leaves in
    // it is there for the next.
    RemoteStandIns standIns;
    // The network clock, apart from w.now, which steps() advances.
    double now = 1.0;
    bool ready = false;

    // One guest per spot, each in the wing; the host's player in the overworld.
    explicit WingRig(const std::vector<glm::vec3>& spots)
    {
        BlockRegistry::init();
        ItemRegistry::init();
        auto& slot = w.dimensions[static_cast<size_t>(DimId::Crucible)];
        slot = std::make_unique<Dimension>(DimId::Crucible, 0x51u, "", false, GenMode::Crucible, SuperflatConfig{});
        wing = slot.get();
        // The blocks go in before the host starts, so no guest arrives in an empty wing.
        for (const glm::vec3& at : spots)
            layChambersAround(at);
        w.activeDim = DimId::Overworld;
        w.host = std::make_unique<net::Host>();
        // Block edits made through the session find the host by this callback. It captures this,
        // so the rig has to stay where it was built.
        w.edits.host = [this] { return w.host.get(); };
        // Port 0 lets the system pick a free port; the guests read the real one back from the
        // transport.
        EXPECT_TRUE(w.host->startDirect("127.0.0.1", 0, 5));
        for (size_t i = 0; i < spots.size(); ++i) {
            guests.push_back(std::make_unique<net::Client>());
            guestStates.emplace_back();
            EXPECT_TRUE(guests[i]->connect("127.0.0.1", w.host->transport().localPort(), "guest" + std::to_string(i)));
        }
        // A guest's epoch stays 0 until it has been given a world, and the moves below need guests
        // that have joined.
        if (!frameUntil([&] {
                for (const auto& g : guests)
                    if (g->worldEpoch() == 0)
                        return false;
                return true;
            }))
            return;
        for (size_t i = 0; i < spots.size(); ++i) {
            EXPECT_TRUE(w.host->transitionClient(guests[i]->myId(), static_cast<uint8_t>(DimId::Crucible), spots[i]));
            // The guest's own state has to name the new place too, since the next frame sends it
            // to the host as the guest's claim.
            guestStates[i].dimension = static_cast<uint8_t>(DimId::Crucible);
            guestStates[i].pos = spots[i];
        }
        ready = frameUntil([&] {
            size_t there = 0;
            for (const net::PlayerState& p : w.host->clientStates())
                there += p.dimension == static_cast<uint8_t>(DimId::Crucible) ? 1u : 0u;
            return there == spots.size();
        });
    }
    ~WingRig()
    {
        for (auto& g : guests)
            g->disconnect();
        w.host->stop();
    }
    // The host puts guest i there and sees it there.
    bool place(size_t i, const glm::vec3& at)
    {
        // Both sides are changed, then frames run until the host's record is within 0.01 of the
        // target. No simulation step happens meanwhile.
        if (!w.host->transitionClient(guests[i]->myId(), static_cast<uint8_t>(DimId::Crucible), at))
            return false;
        guestStates[i].pos = at;
        return frameUntil([&] {
            for (const net::PlayerState& p : w.host->clientStates())
                if (p.id == guests[i]->myId())
                    return glm::distance(p.pos, at) < 0.01f;
            return false;
        });
    }
    // True only if the whole box, both corners included, is block b. A half-open door is therefore
    // neither Air nor CrucibleDoor.
    bool doorIs(const crucible::Door& d, BlockId b) const
    {
        for (int y = d.lo.y; y <= d.hi.y; ++y)
            for (int z = d.lo.z; z <= d.hi.z; ++z)
                for (int x = d.lo.x; x <= d.hi.x; ++x)
                    if (wing->world.getBlock(x, y, z) != b)
                        return false;
        return true;
    }
    // The wing's own blocks in the chunks of the spot's chamber.
    void layChambersAround(const glm::vec3& at)
    {
        const crucible::Chamber& c = crucible::chamber(crucible::chamberAt(at));
        // One block of margin on each side brings in a neighbouring chunk when the chamber touches
        // its border: with lo.x 16, 15 >> 4 is 0, so chunk 0 is laid as well as chunk 1. Two spots
        // in one chamber merely lay the same chunks again.
        for (int cz = (c.lo.z - 1) >> 4; cz <= (c.hi.z + 1) >> 4; ++cz)
            for (int cx = (c.lo.x - 1) >> 4; cx <= (c.hi.x + 1) >> 4; ++cx) {
                const std::shared_ptr<Chunk> chunk = wing->world.getOrCreateChunk({cx, cz});
                crucible::generate(*chunk);
                chunk->setState(Chunk::State::Stitched);
            }
    }
    bool frameUntil(const std::function<bool()>& done)
    {
        // The condition is tested before each frame and once after the last, so one met by frame
        // 400 still counts. The limit is 400 × 0.02 = 8 s on the network clock.
        for (int i = 0; i < 400 && !done(); ++i)
            frame();
        return done();
    }
    void frame()
    {
        now += 0.02;
        w.host->update(now, hostState);
        for (size_t i = 0; i < guests.size(); ++i)
            guests[i]->update(now, guestStates[i]);
        // A short real pause, as the loopback traffic needs real time to arrive while the rig's
        // clock is made up.
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    // Seconds of the host's steps of the worlds only guests stand in, with its
    // snapshots going out.
    void steps(double seconds)
    {
        // 3.0 s gives 60 steps of 0.05. Each step simulates, then publishes, then runs one frame,
        // so a snapshot holds the state just simulated. The network clock gains only 0.02 a step,
        // 1.2 s over those 60.
        for (int i = 0; i < static_cast<int>(seconds / 0.05); ++i) {
            w.now += 0.05;
            simulateRemoteDimensions(w, standIns, 0.05f);
            publishSnapshots(w, *w.host);
            frame();
        }
    }
    int living(EntityType type, int chamber) const
    {
        int n = 0;
        // Entities just spawned sit in the pending list until a flush, so both lists are counted;
        // otherwise a cube made in the last step would be missed.
        for (const auto* list : {&wing->entities->entities(), &wing->entities->pending()})
            for (const Entity& e : *list)
                n += e.alive && e.type == type && crucible::chamberAt(e.pos) == chamber ? 1 : 0;
        return n;
    }
    int mirrored(size_t guest, EntityType type, int chamber) const
    {
        int n = 0;
        for (const net::MobState& m : guests[guest]->mobs())
            n += m.type == static_cast<uint8_t>(type) && crucible::chamberAt(m.pos) == chamber ? 1 : 0;
        return n;
    }
};

glm::vec3 startOf(int chamber)
{
    return crucible::chamber(chamber).start;
}

} // namespace guestchamberruns

TEST(GuestChamberRuns, AGuestAloneInAChamberMeetsItsOverseerCubesAndTurrets)
{
    using namespace guestchamberruns;
    const int a = chamberWithProps(0);
    ASSERT_GE(a, 0);
    // Searching from a + 1 makes the second chamber differ from the first, which the two-guest
    // case depends on.
    const int b = chamberWithProps(a + 1);
    ASSERT_GE(b, 0);
    struct Case {
        const char* what;
        std::vector<int> chambers; // one guest in each
    };
    const Case cases[] = {
        {"one guest, the host's player in the overworld", {a}},
        {"two guests in two chambers", {a, b}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<glm::vec3> spots;
        for (const int k : c.chambers)
            spots.push_back(startOf(k));
        WingRig rig(spots);
        ASSERT_TRUE(rig.ready);
        // 60 steps leave time for repeated checks of the chamber, so a second overseer or an extra
        // cube would show up in the exact counts below.
        rig.steps(3.0);
        for (size_t i = 0; i < c.chambers.size(); ++i) {
            const int k = c.chambers[i];
            const crucible::Chamber& ch = crucible::chamber(k);
            SCOPED_TRACE(k);
            // One of each, never a second on the next check.
            EXPECT_EQ(rig.living(EntityType::Tevak8dos, k), 1);
            EXPECT_EQ(rig.living(EntityType::CrucibleCube, k), static_cast<int>(ch.droppers.size()));
            EXPECT_EQ(rig.living(EntityType::CrucibleTurret, k), static_cast<int>(ch.turrets.size()));
            EXPECT_EQ(rig.mirrored(i, EntityType::Tevak8dos, k), 1) << "the guest's game shows the host's overseer";
            // The host's counts are exact, while for cubes and turrets the mirror need only show
            // one.
            EXPECT_GE(rig.mirrored(i, EntityType::CrucibleCube, k), 1);
            EXPECT_GE(rig.mirrored(i, EntityType::CrucibleTurret, k), 1);
        }
    }
}

TEST(GuestChamberRuns, AGuestOnAButtonOpensItsDoorInTheHostsWorldAndItsOwn)
{
    using namespace guestchamberruns;
    int k = -1, button = -1, door = -1;
    ASSERT_TRUE(heldDoorChamber(k, button, door));
    const crucible::Chamber& ch = crucible::chamber(k);
    const crucible::Door& d = ch.doors[static_cast<size_t>(door)];
    const glm::ivec3 cell = ch.buttons[static_cast<size_t>(button)].pos;
    // The middle of the button's cell, feet at its bottom: cell (4, 64, -3) gives (4.5, 64, -2.5).
    const glm::vec3 onButton(cell.x + 0.5f, static_cast<float>(cell.y), cell.z + 0.5f);
    WingRig rig({onButton});
    ASSERT_TRUE(rig.ready);
    // The door must start shut, or finding it open later would prove nothing. Joining ran frames
    // but no simulation, so the button has not acted yet.
    ASSERT_EQ(rig.wing->world.getBlock(d.lo.x, d.lo.y, d.lo.z), BlockId::CrucibleDoor);
    rig.steps(0.5);
    for (int y = d.lo.y; y <= d.hi.y; ++y)
        for (int z = d.lo.z; z <= d.hi.z; ++z)
            for (int x = d.lo.x; x <= d.hi.x; ++x)
                ASSERT_EQ(rig.wing->world.getBlock(x, y, z), BlockId::Air) << x << "," << y << "," << z;
    // The host's edits of the doorway reach the guest.
    bool heard = false;
    // Draining empties the guest's queue, so a match is remembered in heard. Nothing drains edits
    // during steps(), so those that arrived then are still waiting here. One corner of the doorway
    // stands for the rest.
    for (int i = 0; i < 200 && !heard; ++i) {
        rig.frame();
        for (const net::EditRecord& e : rig.guests[0]->drainEdits())
            heard = heard || (e.x == d.lo.x && e.y == d.lo.y && e.z == d.lo.z && e.block == 0 &&
                              e.dimension == static_cast<uint8_t>(DimId::Crucible));
    }
    EXPECT_TRUE(heard);
}

namespace guestchamberruns {

bool airAt(const glm::vec3& p)
{
    // Asks the wing's generator and not a world, so a spot can be chosen before any rig exists.
    // Rounding goes down: -0.5 belongs to cell -1, where a plain cast would give 0. The state is
    // required by the call and ignored.
    uint8_t state = 0;
    return crucible::blockAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)),
                             static_cast<int>(std::floor(p.z)), state) == BlockId::Air;
}

// A spot a few blocks in front of a turret of some chamber, with nothing
// between its eye and a body standing there.
bool inFrontOfATurret(glm::vec3& spot)
{
    for (int k = 0; k < 24; ++k)
        for (const crucible::Turret& t : crucible::chamber(k).turrets) {
            const glm::vec3 facing = facingDir(t.yaw);
            // Tries 3, 4, 5, 6 and 7 blocks out and takes the first that fits.
            for (float d = 3.0f; d <= 7.0f; d += 1.0f) {
                const glm::vec3 at = t.pos + facing * d;
                const glm::vec3 eye = t.pos + glm::vec3(0.0f, 0.92f, 0.0f);
                const glm::vec3 aim = at + glm::vec3(0.0f, 1.35f, 0.0f);
                // The spot must lie in the turret's own chamber and have a block half a block
                // below the feet, so that the guest has a floor.
                bool clear = crucible::chamberAt(at) == k && !airAt(at - glm::vec3(0.0f, 0.5f, 0.0f));
                // Samples the line from eye to body at every twentieth of its length, leaving out
                // both ends so that the cells right at the turret and the body do not count as
                // cover.
                for (float f = 0.1f; f < 0.95f && clear; f += 0.05f)
                    clear = airAt(eye + (aim - eye) * f);
                if (clear) {
                    spot = at;
                    return true;
                }
            }
        }
    return false;
}

} // namespace guestchamberruns

TEST(GuestChamberRuns, ATurretShootsTheGuestItSeesAndNeverTheHostsPlayer)
{
    using namespace guestchamberruns;
    glm::vec3 spot(0.0f);
    ASSERT_TRUE(inFrontOfATurret(spot));
    WingRig rig({spot});
    ASSERT_TRUE(rig.ready);
    int hostHurts = 0;
    // Stands in for the host's player in the wing: a shot credited to that player would raise the
    // count.
    rig.wing->entities->onPlayerHurt = [&hostHurts](float, const glm::vec3&) { ++hostHurts; };
    float taken = 0.0f;
    // At most 8 × 0.5 = 4 s, ending at the first damage, so a turret that needs time to notice the
    // guest still passes.
    for (int i = 0; i < 8 && taken <= 0.0f; ++i) {
        rig.steps(0.5);
        for (const net::HurtEvent& e : rig.guests[0]->drainHurts())
            taken += e.damage;
    }
    EXPECT_GT(taken, 0.0f) << "the guest in the turret's sight is shot";
    EXPECT_EQ(hostHurts, 0);
    // A count of zero would also result if stepping had dropped the hook, so its presence is
    // checked too.
    ASSERT_TRUE(static_cast<bool>(rig.wing->entities->onPlayerHurt)) << "the host's own hook is kept";
}

TEST(GuestChamberRuns, AChamberKeepsItsRunWhileAGuestStaysAndStartsOverOnceAllLeft)
{
    using namespace guestchamberruns;
    int k = -1, button = -1, door = -1;
    ASSERT_TRUE(latchedDoorChamber(k, button, door));
    const crucible::Chamber& ch = crucible::chamber(k);
    const crucible::Door& d = ch.doors[static_cast<size_t>(door)];
    const glm::ivec3 cell = ch.buttons[static_cast<size_t>(button)].pos;
    const glm::vec3 onButton(cell.x + 0.5f, static_cast<float>(cell.y), cell.z + 0.5f);
    // Any chamber but k will do: 1 when k is 0, otherwise 0.
    const int away = k == 0 ? 1 : 0;
    // Two guests in the chamber: the second, not the one whose body runs it, steps on the switch.
    WingRig rig({ch.start, onButton});
    ASSERT_TRUE(rig.ready);
    rig.steps(0.5);
    EXPECT_TRUE(rig.doorIs(d, BlockId::Air)) << "any guest of the chamber presses its switch";
    // The second guest leaves the switch but not the chamber. A door that is merely held would
    // shut in the following 20 steps; a latched one must not.
    ASSERT_TRUE(rig.place(1, ch.start));
    rig.steps(1.0);
    EXPECT_TRUE(rig.doorIs(d, BlockId::Air)) << "latched while the guests stay";
    // Both go to another chamber and come back: the chamber starts over.
    ASSERT_TRUE(rig.place(0, startOf(away)));
    // Both moves come before the next step, as place() simulates nothing. The host then steps the
    // wing with chamber k empty, which is what ends its run.
    ASSERT_TRUE(rig.place(1, startOf(away)));
    rig.steps(0.5);
    // Only the first guest returns, to the start and not to the switch, so nobody presses the
    // switch again before the door is checked.
    ASSERT_TRUE(rig.place(0, ch.start));
    rig.steps(0.5);
    EXPECT_TRUE(rig.doorIs(d, BlockId::CrucibleDoor)) << "a new visit finds the door shut";
}
