// The host's answers to its guests' vehicles, shots and caged animals, held
// whole: after every vehicle action of one script, the answer and every field
// of the bus, each car, the dealership's taken slots and the heists it
// started; every kind of shot as the host makes it; a caged record's every
// field at both edges; what each scripted use does to the world, its mobs and
// the sewer campaign; every guest command line and blow as the host answers it,
// and the world's hooks of a guest's command context.

#include "block/BlockRegistry.h"
#include "block/CagedAnimalData.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "world/gen/WorldGen.h"
#include "entity/EntityManager.h"
#include "net/Host.h"
#include "server/HostRequests.h"
#include "server/WorldSession.h"
#include "game/explosives/TntSystem.h"
#include "game/sidemodes/Cars.h"
#include "level/LevelData.h"
#include "game/commands/Commands.h"
#include "game/storms/TornadoSystem.h"
#include "server/GuestCommands.h"
#include "server/GuestEdits.h"
#include "server/HostAnswers.h"
#include "server/GuestVehicles.h"
#include "support/RecordedText.h"
#include "world/Chunk.h"
#include "world/dynamics/Tornado.h"
#include "world/themed/ScatlingCampaign.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

// Feeds scripted guest requests to the host's answering functions and either checks the answers
// directly or writes them, with the state they leave, into text compared with a stored record. The
// vehicle script runs on one yard, so each step starts from what the one before it left, while
// each scripted use gets a fresh UseRig. AnsweringHost stands in for the host's side of commands
// and blows and logs the calls made of it, so an empty log means the request had no effect there.
// Floats go through yardNum at three decimals, which hides smaller differences from the records.
std::string yardNum(float v)
{
    char b[24];
    std::snprintf(b, sizeof b, "%.3f", static_cast<double>(v));
    return b;
}

// Prints the whole yard after each step, not just the vehicle addressed, so a side effect on
// another car or on the bus shows up. Taken slots appear as the raw number.
std::string yardText(const BusDriveState& b, const std::vector<Car>& cars, uint8_t taken, int heists)
{
    std::string s = "  bus " + std::string(b.active ? "active" : "absent") + " driver " + std::to_string(b.driver) +
                    " at " + yardNum(b.pos.x) + "," + yardNum(b.pos.y) + "," + yardNum(b.pos.z) + " yaw " +
                    yardNum(b.yaw) + " speed " + yardNum(b.speed) + " vy " + yardNum(b.vy) + " fuel " +
                    yardNum(b.fuel) + "\n";
    for (const Car& c : cars)
        s += "  car " + std::to_string(c.id) + " slot " + std::to_string(c.slot) + " model " +
             std::to_string(c.model) + " driver " + std::to_string(c.driver) + " at " + yardNum(c.pos.x) + "," +
             yardNum(c.pos.y) + "," + yardNum(c.pos.z) + " yaw " + yardNum(c.yaw) + " speed " + yardNum(c.speed) +
             " steer " + yardNum(c.steer) + " pitch " + yardNum(c.pitch) + " roll " + yardNum(c.roll) + " nitro " +
             yardNum(c.nitro) + " rpm " + yardNum(c.rpm) + (c.boosting ? " boosting" : "") +
             (c.settled ? " settled" : "") + "\n";
    s += "  taken " + std::to_string(taken) + " heists " + std::to_string(heists) + "\n";
    return s;
}

} // namespace

// The steps form one story. Client 5's bus at x 7 is the one later steps enter and leave, so
// inserting or moving a step changes the starting state of those after it, and with it their
// recorded lines.
TEST(GuestVehicleRecords, EveryActionOfAScriptWithTheWholeYardAfterIt)
{
    BusDriveState bus;
    std::vector<Car> cars;
    uint8_t taken = 0;
    int heists = 0;
    // The locals remain the test's own view of the yard: yardText reads them after every answer,
    // and the script changes the bus and the taken slots directly between calls.
    VehicleYard yard{bus, cars, taken, true, glm::ivec3(-40, 64, 30), {}, {}, {}};
    // Everything below y 64 is ground, and along x 9 there is one more solid layer at y 65. A bus
    // at 3,63,0 is therefore inside the ground, while one at 9,64,0 has a free cell with a block
    // right above it.
    yard.solidAt = [](const glm::ivec3& c) { return c.y < 64 || (c.x == 9 && c.y == 65); };
    // The height changes from column to column, so reading the wrong column gives a different
    // number: x -39, z 31 yields 60 + 1 + 1 = 62. The masks also work for negative coordinates.
    yard.terrainHeight = [](int x, int z) { return 60 + (x & 3) + (z & 1); };
    yard.startHeist = [&heists] { ++heists; };
    Car parked;
    // The car starts with motion, tilt, nitro and both flags set to something other than zero, so
    // whatever entering or leaving resets can be seen in the text. With starting values of zero a
    // reset would leave no trace.
    parked.id = 7;
    parked.pos = glm::vec3(10.0f, 64.0f, 0.0f);
    parked.speed = 3.0f;
    parked.steer = 12.0f;
    parked.pitch = 4.0f;
    parked.roll = -2.0f;
    parked.nitro = 20.0f;
    parked.rpm = 0.9f;
    parked.settled = true;
    parked.boosting = true;
    cars.push_back(parked);

    // A dealership spot's place for a sender standing on it, moved along x.
    auto atSlot = [&yard](int slot, float dx) {
        // The offset is measured from the yard's site, and the sender's y stays at 70, six above
        // the site. The record thereby also fixes how a difference in height is treated.
        const glm::vec2 o = dealershipCarOffset(slot);
        return glm::vec3(static_cast<float>(yard.site.x) + o.x + dx, 70.0f, static_cast<float>(yard.site.z) + o.y);
    };
    // Comparisons with NaN are false, so a range test written as "too far, refuse" would let it
    // through; the NaN steps pin down that case.
    const glm::vec3 nan(NAN, 64.0f, 0.0f);
    // In the steps below action 0 enters, 1 leaves, 2 places the bus and 3 takes a dealership car.
    // Vehicle 1 is the bus and other numbers are car ids. The slot field travels as the request's
    // arg, and sender and held describe the host's knowledge of the client.
    struct Step {
        const char* name;
        uint8_t client;
        uint8_t action;
        uint32_t vehicle;
        glm::vec3 pos;   // the action's place (placing the bus)
        float yaw;
        uint8_t slot;
        bool present;
        glm::vec3 sender;
        uint16_t held;
    };
    // The item a client must be shown holding in the placing steps; the vehicle number 1 in the
    // same rows is a separate literal.
    const uint16_t bus1 = items::DovUreziviBus;
    // Distances are tried on both sides of an edge: 7 and 7.01 for placing, 5 and 5.01 for the
    // bus, 4.5 and 4.51 for a car. With the bus at x 7, a sender at 10,90,4 is 3 and 4 away across
    // the ground, so 5 in the plane but 26 too high, which separates a flat measure from a full
    // one.
    std::vector<Step> steps = {
        {"enter a bus not placed", 5, 0, 1, {}, 0, 0, true, {0, 64, 0}, ITEM_NONE},
        {"place without the bus in hand", 5, 2, 1, {3, 64, 0}, 45, 0, true, {0, 64, 0}, ITEM_NONE},
        {"place in the ground", 5, 2, 1, {3, 63, 0}, 45, 0, true, {0, 64, 0}, bus1},
        {"place under a block", 5, 2, 1, {9, 64, 0}, 45, 0, true, {4, 64, 0}, bus1},
        {"place past 7", 5, 2, 1, {7.01f, 64, 0}, 45, 0, true, {0, 64, 0}, bus1},
        {"place at a NaN yaw", 5, 2, 1, {3, 64, 0}, NAN, 0, true, {0, 64, 0}, bus1},
        {"place at a NaN place", 5, 2, 1, {3, NAN, 0}, 45, 0, true, {0, 64, 0}, bus1},
        {"place by an absent sender", 5, 2, 1, {3, 64, 0}, 45, 0, false, {0, 64, 0}, bus1},
        {"place by a sender at NaN", 5, 2, 1, {3, 64, 0}, 45, 0, true, nan, bus1},
        {"place 7 away", 5, 2, 1, {7, 64, 0}, 45, 0, true, {0, 64, 0}, bus1},
        {"place a second", 6, 2, 1, {3, 64, 2}, 45, 0, true, {0, 64, 0}, bus1},
        {"another enters the driven bus", 6, 0, 1, {}, 0, 0, true, {7, 64, 0}, ITEM_NONE},
        {"another leaves it", 6, 1, 1, {}, 0, 0, true, {7, 64, 0}, ITEM_NONE},
        {"the driver enters again", 5, 0, 1, {}, 0, 0, true, {7, 64, 0}, ITEM_NONE},
        {"the driver leaves at speed", 5, 1, 1, {}, 0, 0, true, {40, 64, 0}, ITEM_NONE},
        {"the driver leaves again", 5, 1, 1, {}, 0, 0, true, {7, 64, 0}, ITEM_NONE},
        {"enter past 5", 6, 0, 1, {}, 0, 0, true, {7, 64, 5.01f}, ITEM_NONE},
        {"enter from 5 west", 6, 0, 1, {}, 0, 0, true, {2, 64, 0}, ITEM_NONE},
        {"leave the bus", 6, 1, 1, {}, 0, 0, true, {2, 64, 0}, ITEM_NONE},
        {"enter from 5 across and high", 6, 0, 1, {}, 0, 0, true, {10, 90, 4}, ITEM_NONE},
        {"enter car 0", 6, 0, 0, {}, 0, 0, true, {10, 64, 0}, ITEM_NONE},
        {"enter a car past 4.5", 6, 0, 7, {}, 0, 0, true, {14.51f, 64, 0}, ITEM_NONE},
        {"enter a car at 4.5", 6, 0, 7, {}, 0, 0, true, {10, 64, -4.5f}, ITEM_NONE},
        {"another enters that car", 5, 0, 7, {}, 0, 0, true, {10, 64, 0}, ITEM_NONE},
        {"another leaves that car", 5, 1, 7, {}, 0, 0, true, {10, 64, 0}, ITEM_NONE},
        {"the car's driver leaves", 6, 1, 7, {}, 0, 0, true, {10, 64, 0}, ITEM_NONE},
        {"enter a car that is not there", 6, 0, 8, {}, 0, 0, true, {10, 64, 0}, ITEM_NONE},
        {"leave a car that is not there", 6, 1, 8, {}, 0, 0, true, {10, 64, 0}, ITEM_NONE},
        {"an unknown action", 6, 4, 7, {}, 0, 0, true, {10, 64, 0}, ITEM_NONE},
    };
    // The low seven bits of arg name the slot and 0x80 marks it as paid, so slot 3 paid is 131.
    // Each slot is tried from just outside, then at the edge, then by a second client standing
    // right on the spot.
    for (int slot = 0; slot < 5; ++slot) {
        steps.push_back({"take past the spot", 6, 3, 0, {}, 0, static_cast<uint8_t>(slot | 0x80), true,
                         atSlot(slot, 4.51f), ITEM_NONE});
        // Even slots are taken paid and odd ones unpaid, so both forms are covered without
        // doubling the script.
        steps.push_back({slot % 2 == 0 ? "take paid at the spot's reach" : "take unpaid at the spot's reach", 6, 3, 0,
                         {}, 0, static_cast<uint8_t>(slot % 2 == 0 ? slot | 0x80 : slot), true, atSlot(slot, -4.5f),
                         ITEM_NONE});
        steps.push_back({"take it twice", 5, 3, 0, {}, 0, static_cast<uint8_t>(slot | 0x80), true, atSlot(slot, 0),
                         ITEM_NONE});
    }
    // Slot 5 is one past the last slot used in the loop, sent as 133.
    steps.push_back({"take slot 5", 6, 3, 0, {}, 0, 5 | 0x80, true, atSlot(0, 0), ITEM_NONE});
    // 0x7F sets all the slot bits and leaves the paid bit clear, the largest slot number that arg
    // can carry.
    steps.push_back({"take slot 127", 6, 3, 0, {}, 0, 0x7F, true, atSlot(0, 0), ITEM_NONE});

    std::string text;
    for (const Step& st : steps) {
        net::InVehicleAction a;
        a.clientId = st.client;
        // A value of its own, so the request number in each recorded answer shows where it came
        // from.
        a.seq = 31;
        a.action = st.action;
        a.vehicleId = st.vehicle;
        a.pos = st.pos;
        a.yaw = st.yaw;
        a.arg = st.slot;
        // The script has no driving in it, so motion is put on the bus by hand before every leave,
        // including leaves sent by someone who is not at the wheel. That way the record shows
        // which leaves stop it.
        if (st.action == 1 && st.vehicle == 1) {
            // A bus left in motion stops where it stands.
            bus.speed = 12.0f;
            bus.vy = -3.0f;
        }
        // The sender's presence, place and held item are handed in separately from the request.
        const net::VehicleResult r = answerVehicleAction(a, VehicleSender{st.present, st.sender, st.held}, yard);
        text += std::string(st.name) + " (client " + std::to_string(st.client) + "): " + (r.success ? "ok" : "refused") +
                " request " + std::to_string(r.seq) + " action " + std::to_string(r.action) + " vehicle " +
                std::to_string(r.vehicleId) + (r.arg ? " placed" : "") + "\n";
        text += yardText(bus, cars, taken, heists);
    }
    // Without the site found, no slot can be taken.
    yard.siteFound = false;
    // Frees the slots taken by the script, so a refusal of slot 0 cannot come from its being taken
    // already.
    taken = 0;
    net::InVehicleAction take;
    take.clientId = 6;
    take.action = 3;
    // Slot 0 with the paid bit.
    take.arg = 0x80;
    text += std::string("take with no site found: ") +
            (answerVehicleAction(take, VehicleSender{true, atSlot(0, 0), ITEM_NONE}, yard).success ? "ok" : "refused") +
            "\n";

    // The drivers that sent no control lose their seat; the host's own keeps it.
    bus.driver = 5;
    // Hands the seats out by position as 0, 5, 6 and around again, so drivers of both clients and
    // of the host are spread over however many cars the script left.
    for (size_t i = 0; i < cars.size(); ++i)
        cars[i].driver = static_cast<uint8_t>(i % 3 == 0 ? 0 : 4 + i % 3);
    net::InVehicleControl c;
    c.clientId = 6;
    // Client 6 alone has sent a control here, which leaves client 5, also the bus's driver,
    // silent.
    dropSilentDrivers(yard, {c});
    text += "after the controls of client 6 alone:\n" + yardText(bus, cars, taken, heists);
    c.clientId = 5;
    // Works on the yard as the first call left it, so this time client 6 is the silent one.
    dropSilentDrivers(yard, {c});
    text += "after the controls of client 5 alone:\n" + yardText(bus, cars, taken, heists);
    testsupport::expectMatchesRecord("guest_vehicle_actions", text);
}

// All shots go into one entity manager and stay there, so each line must pick out its own
// newcomers.
TEST(GuestShotRecords, EveryKindOfShotAsTheHostMakesIt)
{
    Dimension d(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    EntityManager& em = *d.entities;
    std::string text;
    const float inf = std::numeric_limits<float>::infinity();
    // The power is sent as the request's damage, and extra is reduced to a yes or no flag: the
    // rows with 1 and with 2 send the same thing.
    struct Shot {
        const char* name;
        uint8_t kind;
        glm::vec3 pos, vel;
        float power;
        uint8_t extra;
    };
    // The plain kinds stand at the edges of the named ones: 5 follows the last volley, 31 and 43
    // enclose the ultra range, and 64 follows 63. Kind 63 appears twice, and power alone tells the
    // freeze from the thaw. The last rows put a NaN or an infinity into one field at a time.
    std::vector<Shot> shots = {
        {"arrow", 0, {1, 66, 2}, {12, 1, -3}, 0.8f, 0},     {"arrow with backlash", 0, {1, 66, 2}, {12, 1, -3}, 1, 2},
        {"pebble", 1, {-4, 65, 0}, {0, 3, 9}, 0.5f, 0},     {"pebble with backlash", 1, {-4, 65, 0}, {0, 3, 9}, 1, 1},
        {"twilight shard", 2, {0, 70, 0}, {5, 0, 5}, 1, 1}, {"mint volley", 3, {2, 66, 2}, {0, 0, 1}, 1, 0},
        {"lunar volley", 4, {2, 66, 2}, {1, 0, 0}, 0.7f, 0}, {"kind 5", 5, {0, 66, 0}, {1, 0, 0}, 1, 0},
        {"kind 31", 31, {0, 66, 0}, {1, 0, 0}, 1, 0},       {"kind 43", 43, {0, 66, 0}, {1, 0, 0}, 1, 0},
        {"freeze", 63, {0, 66, 0}, {0, 0, 0}, 1, 0},        {"thaw", 63, {0, 66, 0}, {0, 0, 0}, 0.5f, 0},
        {"kind 64", 64, {0, 66, 0}, {1, 0, 0}, 1, 0},       {"arrow from NaN", 0, {NAN, 66, 0}, {1, 0, 0}, 1, 0},
        {"arrow at inf", 0, {0, 66, 0}, {0, -inf, 0}, 1, 0}, {"arrow of NaN power", 0, {0, 66, 0}, {1, 0, 0}, NAN, 0},
    };
    // Kinds 32 to 42, both included, with the same origin and velocity, so differences between
    // their lines come from the kind alone.
    for (uint8_t v = 32; v <= 42; ++v)
        shots.push_back({"ultra", v, {3, 67, -1}, {0, 4, 8}, 1, 0});
    for (const Shot& sh : shots) {
        net::InProjectile r;
        r.clientId = 4;
        r.kind = sh.kind;
        r.origin = sh.pos;
        r.velocity = sh.vel;
        r.damage = sh.power;
        r.flag = sh.extra != 0;
        // Marks where the newcomers start. A shot may make several entities or none, which is why
        // the text loops from here to the end of the list instead of reading the last one.
        const size_t before = em.entities().size();
        const bool made = fireGuestProjectile(em, r);
        // Moves waiting spawns into the list read below; without it a shot's entities would be
        // counted under a later one.
        em.flushPending();
        text += std::string(sh.name) + " " + std::to_string(sh.kind) + ": " + (made ? "made" : "refused");
        for (size_t i = before; i < em.entities().size(); ++i) {
            // Taken by index on each pass, and nothing is spawned while the reference is in use.
            const Entity& e = em.entities()[i];
            text += "\n  " + std::to_string(static_cast<int>(e.type)) + " variant " + std::to_string(e.variant) +
                    " owner " + std::to_string(e.ownerPlayer) + " at " + yardNum(e.pos.x) + "," + yardNum(e.pos.y) +
                    "," + yardNum(e.pos.z) + " vel " + yardNum(e.vel.x) + "," + yardNum(e.vel.y) + "," +
                    yardNum(e.vel.z) + " damage " + yardNum(e.projectileDamage) +
                    (e.backlashArmed ? " backlash" : "");
        }
        text += "\n";
    }
    testsupport::expectMatchesRecord("guest_shots", text);
}

// Each check copies one good record and spoils a single part of it, so a failure names the field
// at fault.
TEST(GuestAnimalRecords, ACagedRecordIsJudgedFieldByFieldAtBothEdges)
{
    CagedAnimalData good;
    good.type = static_cast<uint8_t>(EntityType::Cow);
    good.health = 5.0f;
    good.age = 10.0f;
    good.traits.meatYield = good.traits.moveSpeed = good.traits.bodySize = good.traits.agingSpeed =
        good.traits.ephedrineYield = good.traits.manureRate = 100;
    // The test stops here if the base record is refused, since otherwise every expected refusal
    // below would hold for the wrong reason.
    ASSERT_TRUE(cagedRecordValid(good));
    // Pointers to members let one loop treat all the listed traits alike; a trait added to the
    // record has to be added here as well to be covered.
    uint8_t AnimalTraits::*const traits[] = {&AnimalTraits::meatYield,  &AnimalTraits::moveSpeed,
                                             &AnimalTraits::bodySize,   &AnimalTraits::agingSpeed,
                                             &AnimalTraits::ephedrineYield, &AnimalTraits::manureRate};
    // Traits hold from 40 to 220 inclusive. The values just outside, 39 and 221, pin the edges,
    // and 0 and 255 are the ends of what the byte can store.
    for (size_t t = 0; t < std::size(traits); ++t)
        for (const auto& [v, valid] : {std::pair{39, false}, {40, true}, {220, true}, {221, false}, {0, false},
                                       {255, false}}) {
            CagedAnimalData a = good;
            a.traits.*traits[t] = static_cast<uint8_t>(v);
            EXPECT_EQ(cagedRecordValid(a), valid) << "trait " << t << " at " << v;
        }
    const float inf = std::numeric_limits<float>::infinity();
    // Health must be finite and above zero, and age must lie between the two limits, both
    // included. The step past the upper age is 64 because floats of that size are 32 apart: adding
    // 1 to 315576000 would round back to the limit and test nothing.
    const struct {
        const char* name;
        float health, age;
        bool valid;
    } bodies[] = {
        {"healthy", 5.0f, 10.0f, true},
        {"barely alive", 1e-6f, 10.0f, true},
        {"dead", 0.0f, 10.0f, false},
        {"below dead", -1.0f, 10.0f, false},
        {"NaN health", NAN, 10.0f, false},
        {"endless health", inf, 10.0f, false},
        {"youngest", 5.0f, -3600.0f, true},
        {"younger than the youngest", 5.0f, -3600.5f, false},
        {"oldest", 5.0f, 315576000.0f, true},
        {"older than the oldest", 5.0f, 315576064.0f, false},
        {"NaN age", 5.0f, NAN, false},
        {"endless age", 5.0f, -inf, false},
    };
    for (const auto& b : bodies) {
        CagedAnimalData a = good;
        a.health = b.health;
        a.age = b.age;
        EXPECT_EQ(cagedRecordValid(a), b.valid) << b.name;
    }
    // Only cageable kinds, and no kind past the table.
    std::string kinds;
    // The counter is an int because a byte would wrap from 255 to 0 and the loop would not end.
    // Going through every byte value also covers types past the end of the table.
    for (int type = 0; type < 256; ++type) {
        CagedAnimalData a = good;
        a.type = static_cast<uint8_t>(type);
        if (cagedRecordValid(a))
            kinds += std::to_string(type) + " ";
    }
    // The accepted kinds are kept as a list in the record, so making another kind cageable, or
    // dropping one, needs the record renewed.
    testsupport::expectMatchesRecord("guest_cageable_kinds", kinds + "\n");
}

namespace {

// One use of the block at (0, 64, 0) of a fresh dimension, as the host judges it.
struct UseRig {
    std::unique_ptr<Dimension> dim;
    LevelData level;
    ScriptedReach reach;
    net::ClientEdit edit;
    // From here to the block's centre at 0.5,64.5,0.5 is 1.5 down and 2 across, a squared distance
    // of 2.25 + 4 = 6.25.
    glm::vec3 eye{0.5f, 66.0f, 2.5f};
    bool eyeThere = true;
    // A squared distance, so 36 stands for six blocks. Cases that must fall short set 5, which is
    // below the rig's 6.25.
    float reach2 = 36.0f;
    float yaw = 33.0f;
    // Passed to the use as the world's seed; the dimension itself is built with a fixed 9, so
    // changing this does not change the dimension's own seed.
    uint32_t seed = 0;
    // useAftermath compares with this same 0.5, so both must change together.
    float time = 0.5f;
    GameMode mode = GameMode::Survival;

    // With placing set, the cell starts as air and the block becomes what the edit asks for;
    // without it, the block already stands there and the edit names it. The rig can be altered
    // freely between construction and run.
    UseRig(DimId where, BlockId block, uint8_t state, ItemId held, bool placing = false)
        : dim(std::make_unique<Dimension>(where, 9u, "", false, GenMode::Superflat, SuperflatConfig{}))
    {
        BlockRegistry::init();
        auto c = std::make_shared<Chunk>(ChunkPos{0, 0});
        c->setState(Chunk::State::Stitched);
        dim->world.insertChunk(c);
        dim->world.setBlockWithState(0, 64, 0, placing ? BlockId::Air : block, placing ? 0 : state);
        reach.level = &level;
        // The host's own player counts as being in the sewer world unless a case moves it.
        reach.localDim = DimId::Poop;
        edit.dimension = static_cast<uint8_t>(where);
        edit.x = 0, edit.y = 64, edit.z = 0;
        edit.block = static_cast<uint16_t>(block);
        // The low bits repeat the state the guest saw, and a flag is added on top: 0x40 in the
        // Poop dimension, 0x80 elsewhere. A valve in state 1 is sent as 0x41, which is also what
        // the "another state" case sends while the world holds state 0.
        edit.state = placing ? 0 : static_cast<uint8_t>(state | (where == DimId::Poop ? 0x40 : 0x80));
        edit.heldItem = held;
    }
    // Gathers the rig's fields at the moment of the call, so whatever a case's prep changed is
    // what gets judged.
    ScriptedOutcome run()
    {
        // An unknown eye is passed as a null pointer, while the distance below is still worked out
        // from the field. The use refers to the rig's eye, clock and reach by address, so the rig
        // must outlive the call.
        ScriptedEdit e{edit, *dim, mode, eyeThere ? &eye : nullptr};
        const glm::vec3 off = glm::vec3(0.5f, 64.5f, 0.5f) - eye;
        // The "at the reach" case computes its limit with the same squares, so the two are equal
        // to the last bit and the edge itself is tested.
        e.distance2 = glm::dot(off, off);
        e.reach2 = reach2;
        // Read back from the world, not taken from the constructor's arguments, so a cell that
        // prep filled with water is seen as water.
        e.current = dim->world.getBlock(0, 64, 0);
        e.currentState = dim->world.getBlockState(0, 64, 0);
        e.replicatedHeld = edit.heldItem;
        e.senderYaw = yaw;
        e.worldSeed = seed;
        e.timeOfDay = &time;
        // The feet are 1.62 below the eye, at y 64.38 by default.
        e.senderPos = eye - glm::vec3(0.0f, 1.62f, 0.0f);
        e.reach = &reach;
        return scriptedInteraction(e);
    }
};

// An unmatched use prints that alone, as the other fields carry no answer then. A matched one
// starts with "echo" or "-" and adds just the parts that were set.
std::string useOutcome(const ScriptedOutcome& o)
{
    if (!o.matched)
        return "not matched";
    std::string s = o.echo ? "echo" : "-";
    if (o.refund != ITEM_NONE)
        s += " refund " + std::to_string(o.refund);
    if (o.write)
        s += " write " + std::to_string(static_cast<int>(o.block)) + ":" + std::to_string(o.state);
    if (o.writeAbove)
        s += " above " + std::to_string(static_cast<int>(o.blockAbove));
    for (const auto& [item, count] : o.grants)
        s += " grant " + std::to_string(item) + "x" + std::to_string(count);
    if (o.toRunGroup)
        s += " run";
    return s;
}

// Prints only what departs from a plain rig, so a use without effect adds nothing to its line.
// Creatures put there by a case's prep are listed as well and must not be read as the work of the
// use.
std::string useAftermath(UseRig& r)
{
    std::string s;
    EntityManager& em = *r.dim->entities;
    std::vector<const Entity*> all;
    for (const Entity& m : em.entities())
        all.push_back(&m);
    // Spawns are not flushed here, so both the living and the waiting are collected.
    for (const Entity& m : em.pending())
        all.push_back(&m);
    for (const Entity* m : all) {
        s += "\n    mob " + std::to_string(static_cast<int>(m->type)) + " at " + yardNum(m->pos.x) + "," +
             yardNum(m->pos.y) + "," + yardNum(m->pos.z) + " yaw " + yardNum(m->yaw);
        // Most creatures would only repeat zeros here, so a home is written just when its radius
        // is set.
        if (m->homeRadius != 0.0f)
            s += " home " + yardNum(m->homePos.x) + "," + yardNum(m->homePos.y) + "," + yardNum(m->homePos.z) +
                 " r " + yardNum(m->homeRadius);
        if (m->angry)
            s += " angry for " + yardNum(m->alert) + " at " + yardNum(m->focusPos.x) + "," + yardNum(m->focusPos.y) +
                 "," + yardNum(m->focusPos.z);
    }
    const ScatlingCampaignState& c = r.level.scatlingCampaign;
    // Compared with an untouched campaign and not with the state before the use, so a case that
    // prepares the campaign can print this line even if the use changed nothing.
    if (!(c == ScatlingCampaignState{}))
        s += "\n    campaign reputation " + std::to_string(c.reputation) + " pumps " + std::to_string(c.pumpsRepaired) +
             " relics " + std::to_string(c.relicsRecovered) + " purifier " + std::to_string(c.purifierChoice);
    // An exact comparison is fine because an unchanged clock still holds the very literal it was
    // given. The bed cases that set their own hour print it whether or not they were slept
    // through.
    if (r.time != 0.5f)
        s += "\n    clock " + yardNum(r.time);
    // Looks for a container at the used block's own cell alone.
    if (const ContainerStore::Slots* slots = r.dim->containers.get({0, 64, 0})) {
        int filled = 0;
        for (const ItemStack& st : *slots)
            filled += st.empty() ? 0 : 1;
        s += "\n    container of " + std::to_string(filled) + " stacks";
    }
    // The charge system is tested for null before it is asked for its count.
    if (r.dim->tnt && r.dim->tnt->activeCount() != 0)
        s += "\n    lit charges " + std::to_string(r.dim->tnt->activeCount());
    return s;
}

// prep runs on the finished rig just before the use. placing comes last with a default, so
// ordinary rows can leave it out.
struct UseCase {
    const char* name;
    DimId dim;
    BlockId block;
    uint8_t state;
    ItemId held;
    std::function<void(UseRig&)> prep;
    bool placing = false;
};

} // namespace

// A change detector: the whole sweep of scripted uses as the code last answered it.
TEST(GuestUseEffectRecords, WhatEveryUseDoesToTheWorldItsMobsAndTheCampaign)
{
    ItemRegistry::init();
    auto none = [](UseRig&) {};
    auto spectator = [](UseRig& r) { r.mode = GameMode::Spectator; };
    auto creative = [](UseRig& r) { r.mode = GameMode::Creative; };
    auto clogBeaten = [](UseRig& r) { r.level.scatlingCampaign.greatClogDefeated = true; };
    // Returns a prep that sets the clock. The time is captured by value because the argument is
    // gone by the time the prep runs.
    auto at = [](float t) { return [t](UseRig& r) { r.time = t; }; };
    auto living = [](EntityType type, glm::vec3 pos) {
        // The creature is spawned before the use is judged, which is how a case shows that one is
        // already about.
        return [type, pos](UseRig& r) { r.dim->entities->spawn(type, pos); };
    };
    // The empty hand needs a name of its own, since none already is the prep that does nothing.
    const ItemId none0 = ITEM_NONE;
    // Rows come in groups that differ in one thing, such as the hour, the seed, the mode or the
    // held item, so a changed line points to the rule behind it. The bed hours stand in close
    // pairs, 0.22 with 0.23 and 0.71 with 0.72, to hold both ends of the span in place.
    const std::vector<UseCase> cases = {
        {"star altar", DimId::RevavAri, BlockId::SleepyStarAltar, 0, items::StarCrystal, none},
        {"star altar, a star about", DimId::RevavAri, BlockId::SleepyStarAltar, 0, items::StarCrystal,
         living(EntityType::SleepyStar, {30, 70, 30})},
        {"star altar, no crystal", DimId::RevavAri, BlockId::SleepyStarAltar, 0, items::Stick, none},
        {"cat creator", DimId::Jade, BlockId::JadeCityCatCreator, 0, none0, none},
        {"cat creator, a cat on it", DimId::Jade, BlockId::JadeCityCatCreator, 0, none0,
         living(EntityType::VESPIR, {0.5f, 65.5f, 0.5f})},
        {"cat creator, a cat beside it", DimId::Jade, BlockId::JadeCityCatCreator, 0, none0,
         living(EntityType::VESPIR, {1.51f, 64.5f, 0.5f})},
        {"dungworm egg", DimId::Poop, BlockId::DungwormEgg, 0, none0, none},
        {"valve shut", DimId::Poop, BlockId::PipeValve, 0, none0, none},
        {"valve open", DimId::Poop, BlockId::PipeValve, 1, none0, none},
        {"valve in state 6", DimId::Poop, BlockId::PipeValve, 6, none0, none},
        {"methane vent", DimId::Poop, BlockId::MethaneVent, 0, items::EmptyCanister, none},
        {"methane vent spent", DimId::Poop, BlockId::MethaneVent, 1, items::EmptyCanister, none},
        {"watery stool", DimId::Poop, BlockId::WateryStool, 0, items::ScatlingRaft, none},
        {"slurry crop fed", DimId::Poop, BlockId::MutantSlurryCrop, 0, items::SepticFertilizer, none},
        {"slurry crop fed at stage 1", DimId::Poop, BlockId::MutantSlurryCrop, 5, items::SepticFertilizer, none},
        {"slurry crop by hand", DimId::Poop, BlockId::MutantSlurryCrop, 0, none0, none},
        {"slurry crop with a stick", DimId::Poop, BlockId::MutantSlurryCrop, 2, items::Stick, none},
        {"slurry crop grown, seed 0", DimId::Poop, BlockId::MutantSlurryCrop, 2, none0, none},
        {"slurry crop grown, seed 1", DimId::Poop, BlockId::MutantSlurryCrop, 3, none0,
         [](UseRig& r) { r.seed = 1; }},
        {"slurry crop grown and fed, seed 5", DimId::Poop, BlockId::MutantSlurryCrop, 6, items::SepticFertilizer,
         [](UseRig& r) { r.seed = 5; }},
        {"slurry planter", DimId::Poop, BlockId::FloatingSlurryPlanter, 0, items::SlurryBulb, none},
        {"slurry planter under tall grass", DimId::Poop, BlockId::FloatingSlurryPlanter, 0, items::SlurryBulb,
         [](UseRig& r) { r.dim->world.setBlock(0, 65, 0, BlockId::TallGrass); }},
        {"slurry planter under stone", DimId::Poop, BlockId::FloatingSlurryPlanter, 0, items::SlurryBulb,
         [](UseRig& r) { r.dim->world.setBlock(0, 65, 0, BlockId::Stone); }},
        {"marble saturated", DimId::Jade, BlockId::LavenderMarble, 0, items::Saturator, none},
        {"log saturated", DimId::Jade, BlockId::SakuraWood, 0, items::Saturator, none},
        {"grass tilled", DimId::Jade, BlockId::SakuraGrass, 0, items::FlintTiller, none},
        {"grass tilled in another world", DimId::Overworld, BlockId::SakuraGrass, 0, items::FlintTiller, none},
        {"bed at 0.5", DimId::Overworld, BlockId::Bed, 0, none0, none},
        {"bed at 0.22", DimId::Overworld, BlockId::Bed, 0, none0, at(0.22f)},
        {"bed at 0.23", DimId::Overworld, BlockId::Bed, 0, none0, at(0.23f)},
        {"bed at 0.71", DimId::Overworld, BlockId::Bed, 0, none0, at(0.71f)},
        {"bed at 0.72", DimId::Overworld, BlockId::Bed, 0, none0, at(0.72f)},
        {"bed in the second world", DimId::Second, BlockId::Bed, 0, none0, at(0.9f)},
        {"bronze core", DimId::Latte, BlockId::BronzeDungeonCore, 0, none0, none},
        {"silver core", DimId::Latte, BlockId::SilverDungeonCore, 0, none0, none},
        {"gold core", DimId::Latte, BlockId::GoldDungeonCore, 0, none0, none},
        {"gold core woken", DimId::Latte, BlockId::GoldDungeonCore, 1, none0, none},
        {"gold core, its warden about", DimId::Latte, BlockId::GoldDungeonCore, 0, none0,
         living(EntityType::SolarWarden, {40, 80, 40})},
        {"treasure 0", DimId::Latte, BlockId::CirrusTreasureChest, 0, none0, none},
        {"treasure 1", DimId::Latte, BlockId::CirrusTreasureChest, 1, none0, none},
        {"treasure 3", DimId::Latte, BlockId::CirrusTreasureChest, 3, none0, none},
        {"treasure claimed", DimId::Latte, BlockId::CirrusTreasureChest, 4, none0, none},
        {"raid altar", DimId::Overworld, BlockId::HomeroomAltar, 0, items::HomeroomRaidActivator, none},
        {"raid altar, a raid on", DimId::Overworld, BlockId::HomeroomAltar, 0, items::HomeroomRaidActivator,
         living(EntityType::HomeroomRaider, {20, 65, 20})},
        {"battery placed in creative", DimId::Overworld, BlockId::CreativeBatteryBlock, 0, items::CreativeBattery,
         creative, true},
        {"battery placed in survival", DimId::Overworld, BlockId::CreativeBatteryBlock, 0, items::CreativeBattery,
         none, true},
        {"battery placed into water", DimId::Overworld, BlockId::CreativeBatteryBlock, 0, items::CreativeBattery,
         [](UseRig& r) {
             // Prep runs after the rig emptied the cell for placing, so this water is what the
             // battery meets. Creative mode is set here too, because a row has room for one prep.
             r.mode = GameMode::Creative;
             r.dim->world.setBlock(0, 64, 0, BlockId::Water);
         },
         true},
        {"battery on a wire in creative", DimId::Overworld, BlockId::Wire, 0, items::CreativeBattery, creative},
        {"battery on a wire in survival", DimId::Overworld, BlockId::Wire, 0, items::CreativeBattery, none},
        {"battery on an item wire", DimId::Latte, BlockId::ItemTransferWire, 0, items::CreativeBattery, creative},
        {"locked chest with a key, no run", DimId::Dungeon, BlockId::LockedElementalChest, 0, items::FireDungeonKey,
         none},
        {"locked chest with a stick", DimId::Dungeon, BlockId::LockedElementalChest, 0, items::Stick, none},
        {"gate with nothing to open", DimId::Jade, BlockId::DungeonGate, 0, none0, none},
        {"pipe terminal", DimId::Poop, BlockId::SewerPipeTerminal, 0, none0, none},
        {"purifier before the clog", DimId::Poop, BlockId::GrandPurifier, 0, items::ClogHeart, none},
        {"purifier", DimId::Poop, BlockId::GrandPurifier, 0, items::ClogHeart, clogBeaten},
        {"purifier decided", DimId::Poop, BlockId::GrandPurifier, 0, items::ClogHeart,
         [](UseRig& r) {
             // Both fields are set so that the earlier choice is what distinguishes this row from
             // the plain purifier one.
             r.level.scatlingCampaign.greatClogDefeated = true;
             r.level.scatlingCampaign.purifierChoice = 2;
         }},
        {"pump", DimId::Poop, BlockId::PumpStation, 0, none0, none},
        {"pump near the top", DimId::Poop, BlockId::PumpStation, 0, none0,
         [](UseRig& r) {
             // High starting figures bring any limit on further gain into the printed campaign
             // line, which a start from zero would not reach.
             r.level.scatlingCampaign.reputation = 995;
             r.level.scatlingCampaign.pumpsRepaired = 0xFFFF;
         }},
        {"pump repaired", DimId::Poop, BlockId::PumpStation, 1, none0, none},
        {"pump, the host away", DimId::Poop, BlockId::PumpStation, 0, none0,
         [](UseRig& r) { r.reach.localDim = DimId::Overworld; }},
        {"pump by a spectator", DimId::Poop, BlockId::PumpStation, 0, none0, spectator},
        {"pedestal", DimId::Poop, BlockId::PreFlushPedestal, 0, none0, none},
        {"pedestal by a spectator, relics full", DimId::Poop, BlockId::PreFlushPedestal, 0, none0,
         [](UseRig& r) {
             // Same idea with relics at 255, the largest value of a byte, and combined with a
             // spectator's mode.
             r.mode = GameMode::Spectator;
             r.level.scatlingCampaign.relicsRecovered = 255;
             r.level.scatlingCampaign.reputation = 990;
         }},
        {"pedestal, no level", DimId::Poop, BlockId::PreFlushPedestal, 0, none0,
         [](UseRig& r) { r.reach.level = nullptr; }},
        {"valve at the reach", DimId::Poop, BlockId::PipeValve, 0, none0,
         [](UseRig& r) { r.reach2 = glm::dot(glm::vec3(0.5f, 64.5f, 0.5f) - r.eye, glm::vec3(0.5f, 64.5f, 0.5f) - r.eye); }},
        {"valve past the reach", DimId::Poop, BlockId::PipeValve, 0, none0, [](UseRig& r) { r.reach2 = 5.0f; }},
        {"valve with no eye", DimId::Poop, BlockId::PipeValve, 0, none0, [](UseRig& r) { r.eyeThere = false; }},
        {"valve by a spectator", DimId::Poop, BlockId::PipeValve, 0, none0, spectator},
        {"valve without the sewer's flag", DimId::Poop, BlockId::PipeValve, 0, none0,
         [](UseRig& r) { r.edit.state = 0x80; }},
        {"valve of another state", DimId::Poop, BlockId::PipeValve, 0, none0,
         [](UseRig& r) { r.edit.state = 0x41; }},
        {"tnt lit", DimId::Overworld, BlockId::Tnt, 0, items::FlintAndSteel, none},
        {"tnt by hand", DimId::Overworld, BlockId::Tnt, 0, items::Stick, none},
        {"tnt by a spectator", DimId::Overworld, BlockId::Tnt, 0, items::FlintAndSteel, spectator},
        {"tnt past the reach", DimId::Overworld, BlockId::Tnt, 0, items::FlintAndSteel,
         [](UseRig& r) { r.reach2 = 5.0f; }},
        {"cow egg in air", DimId::Overworld, BlockId::Air, 0, items::CowSpawnEgg, none},
        {"cow egg by a spectator", DimId::Overworld, BlockId::Air, 0, items::CowSpawnEgg, spectator},
        {"cow egg with no eye", DimId::Overworld, BlockId::Air, 0, items::CowSpawnEgg,
         [](UseRig& r) { r.eyeThere = false; }},
        {"cow egg on stone", DimId::Overworld, BlockId::Stone, 0, items::CowSpawnEgg, none},
        {"cow egg in a run above its floor", DimId::Dungeon, BlockId::Air, 0, items::CowSpawnEgg, none},
        {"void cow egg in the overworld", DimId::Overworld, BlockId::Air, 0, items::VoidCowSpawnEgg, none},
        {"stone by hand", DimId::Overworld, BlockId::Stone, 0, items::Stick, none},
    };
    std::string text;
    for (const UseCase& c : cases) {
        // A new rig for each row keeps creatures, campaign progress and the clock from carrying
        // over.
        UseRig r(c.dim, c.block, c.state, c.held, c.placing);
        c.prep(r);
        const ScriptedOutcome o = r.run();
        text += std::string(c.name) + ": " + useOutcome(o) + useAftermath(r) + "\n";
    }
    testsupport::expectMatchesRecord("guest_use_effects", text);
}

namespace {

// A host side that writes down every call the answers make of it.
struct AnsweringHost {
    std::string log;
    bool pvp = true;
    HostSide side;

    // The hooks hold this object's address and the pvp switch is passed as a pointer to its
    // member, so the object must not be copied or moved once built. Tests may replace single hooks
    // afterwards, as the command test does with the dimension.
    explicit AnsweringHost(bool publicSession)
    {
        // Client 4 stands in world 2 and everyone else in world 0, which is what makes a line
        // "from another world" possible.
        side.clientDimension = [](uint8_t c) { return static_cast<uint8_t>(c == 4 ? 2 : 0); };
        // Client 9 has epoch 0, the others 7. A line from client 9 that also names epoch 0
        // matches, and the test still expects it to be ignored.
        side.clientWorldEpoch = [](uint8_t c) { return c == 9 ? 0u : 7u; };
        side.broadcast = [this](const std::string& line) { log += "  broadcast \"" + line + "\"\n"; };
        side.tell = [this](uint8_t c, const std::string& line) {
            log += "  tell " + std::to_string(c) + " \"" + line + "\"\n";
        };
        // Clients share a world when their numbers are both even or both odd: 2 reaches 4 and 0
        // but not 3.
        side.sameClientWorld = [](uint8_t a, uint8_t b) { return (a % 2) == (b % 2); };
        side.sendHurt = [this](uint8_t c, float d, const glm::vec3& from, uint8_t kind) {
            log += "  hurt " + std::to_string(c) + " by " + yardNum(d) + " from " + yardNum(from.x) + "," +
                   yardNum(from.y) + "," + yardNum(from.z) + " kind " + std::to_string(kind) + "\n";
        };
        // Client 8 has no place anywhere; the others stand in the world they name.
        side.senderState = [](uint8_t c, uint8_t, glm::vec3& pos, uint16_t& held) {
            if (c == 8)
                return false;
            // The x coordinate is the client's number, so a logged origin tells who struck.
            pos = glm::vec3(static_cast<float>(c), 64.0f, -1.0f);
            // Clients 5 and 6 hold special items and the rest a stick, so a blow's client number
            // also selects the weapon it is judged by.
            held = c == 5 ? 590 : c == 6 ? items::LunarTrinityGift : items::Stick;
            return true;
        };
        side.runCommand = [this](const net::InCommand& r) {
            log += "  run \"" + r.text + "\"\n";
            std::vector<std::string> out;
            // "/run N" answers N lines; any other line one.
            const size_t n = r.text.rfind("/run ", 0) == 0 ? static_cast<size_t>(std::stoi(r.text.substr(5))) : 1;
            for (size_t i = 0; i < n; ++i)
                out.push_back("line " + std::to_string(i));
            return out;
        };
        side.guestSafe = [](const std::string& verb) { return verb == "/say"; };
        // Reports every blow as landed, so the log shows what was passed on and not how a real mob
        // would take it.
        side.damageMob = [this](uint8_t dim, uint32_t id, float d, const glm::vec3& hit, bool crit, uint8_t c) {
            log += "  mob " + std::to_string(id) + " in " + std::to_string(dim) + " takes " + yardNum(d) + " at " +
                   yardNum(hit.x) + "," + yardNum(hit.y) + "," + yardNum(hit.z) + (crit ? " critical" : "") +
                   " from " + std::to_string(c) + "\n";
            return true;
        };
        side.removeProjectile = [this](uint8_t dim, uint32_t id) {
            log += "  shot " + std::to_string(id) + " removed in " + std::to_string(dim) + "\n";
        };
        side.hurtHostPlayer = [this](uint8_t dim, const glm::vec3& from, float d) {
            log += "  host player in " + std::to_string(dim) + " hurt by " + yardNum(d) + " from " +
                   yardNum(from.x) + "\n";
        };
        side.advanceStory = [this](uint8_t c, uint32_t revision, int32_t choice) {
            log += "  story of " + std::to_string(c) + " at " + std::to_string(revision) + " takes " +
                   std::to_string(choice) + "\n";
        };
        side.publicSession = publicSession;
        side.pvp = &pvp;
    }
};

} // namespace

namespace {

// What the host does with a line it runs for client c that answers n lines:
// the first 12 go to every player, then a count of the rest.
std::string ranFor(uint8_t c, const std::string& line, int n)
{
    const std::string tag = "[WORLD " + std::to_string(c) + "] ";
    std::string out = "  run \"" + line + "\"\n";
    for (int i = 0; i < std::min(n, 12); ++i)
        out += "  broadcast \"" + tag + "line " + std::to_string(i) + "\"\n";
    if (n > 12)
        out += "  broadcast \"" + tag + "... " + std::to_string(n - 12) + " more lines not shown.\"\n";
    return out;
}

// A public session's answer to a verb no guest may use, to its sender alone
// (issue 118 asked that refusals stay with their sender).
std::string refusedFor(uint8_t c, const std::string& verb)
{
    return "  tell " + std::to_string(c) + " \"[WORLD " + std::to_string(c) + "] Only the host can use " + verb +
           " on a public server.\"\n";
}

} // namespace

// A line is taken only in the world and epoch its sender stands in, never in
// the Jade world or a dungeon run; on a public session a verb no guest may use
// is refused; "/pvp" flips the switch, "/dodivuv" takes two numbers in the
// overworld, and every other line runs for the sender with its first 12 answers.
TEST(GuestAnswerRecords, EveryCommandLineAndBlowAsTheHostAnswersIt)
{
    ItemRegistry::init(); // the held items' own damage and kind
    // Each row gives the full log expected on a private and on a public session; an empty string
    // means nothing was run, told or broadcast. Client 8 is refused on the public one although it
    // has no place, so the verb is judged before the place. Refusals name the verb in lower case
    // even when it was typed as "/PvP".
    const struct {
        const char* name;
        uint8_t client, dim;
        uint32_t epoch;
        const char* line;
        std::string privately, publicly;
    } lines[] = {
        {"a plain line", 2, 0, 7, "/run 0", ranFor(2, "/run 0", 0), refusedFor(2, "/run")},
        {"two replies", 2, 0, 7, "/run 2", ranFor(2, "/run 2", 2), refusedFor(2, "/run")},
        {"twelve replies", 2, 0, 7, "/run 12", ranFor(2, "/run 12", 12), refusedFor(2, "/run")},
        {"thirteen replies", 2, 0, 7, "/run 13", ranFor(2, "/run 13", 13), refusedFor(2, "/run")},
        {"twenty replies", 2, 0, 7, "/run 20", ranFor(2, "/run 20", 20), refusedFor(2, "/run")},
        {"an older epoch", 2, 0, 6, "/run 1", "", ""},
        {"a client of no world", 9, 0, 0, "/run 1", "", ""},
        {"another world than its own", 4, 0, 7, "/run 1", "", ""},
        {"in its own second world", 4, 2, 7, "/run 1", ranFor(4, "/run 1", 1), refusedFor(4, "/run")},
        // Nothing can run for a sender the host has no place for.
        {"a sender with no place", 8, 0, 7, "/run 1", "", refusedFor(8, "/run")},
        {"pvp", 2, 0, 7, "/pvp", "  broadcast \"PvP disabled.\"\n", refusedFor(2, "/pvp")},
        {"pvp again, shouted", 2, 0, 7, "/PvP now", "  broadcast \"PvP enabled.\"\n", refusedFor(2, "/pvp")},
        {"a story choice", 2, 0, 7, "/dodivuv 3 -2", "  story of 2 at 3 takes -2\n", refusedFor(2, "/dodivuv")},
        {"a story choice, mixed case", 2, 0, 7, "/DoDivuv 4 1", "  story of 2 at 4 takes 1\n",
         refusedFor(2, "/dodivuv")},
        {"a story choice cut short", 2, 0, 7, "/dodivuv 3", "", refusedFor(2, "/dodivuv")},
        {"a story choice by one with no place", 8, 0, 7, "/dodivuv 3 1", "", refusedFor(8, "/dodivuv")},
    };
    for (const bool isPublic : {false, true}) {
        // One host serves all rows of a session, so the pvp switch carries over: the first "/pvp"
        // turns it off and the second, shouted one turns it on again.
        AnsweringHost h(isPublic);
        for (const auto& l : lines) {
            h.log.clear();
            handleGuestCommands({net::InCommand{l.client, l.dim, l.epoch, l.line}}, h.side);
            EXPECT_EQ(h.log, isPublic ? l.publicly : l.privately) << (isPublic ? "public, " : "private, ") << l.name;
        }
        // A guest-safe verb runs on either session.
        h.log.clear();
        handleGuestCommands({net::InCommand{2, 0, 7, "/say hi"}}, h.side);
        EXPECT_EQ(h.log, ranFor(2, "/say hi", 1)) << isPublic;
        // The line names the same world as the replaced hook and the right epoch, so the world's
        // own ban is what remains to stop it. On the public session even the refusal is expected
        // to stay away.
        for (const uint8_t d : {uint8_t{4}, uint8_t{10}}) {
            // The Jade and run worlds take no lines, even from a guest standing there.
            h.side.clientDimension = [d](uint8_t) { return d; };
            h.log.clear();
            handleGuestCommands({net::InCommand{2, d, 7, "/run 1"}}, h.side);
            EXPECT_EQ(h.log, "") << "a line in world " << int(d) << (isPublic ? ", public" : "");
        }
        // Everyone now stands in world 2 and the line says so, which leaves the rule about the
        // overworld as the reason for silence. The public session still answers, because it
        // refuses the verb first.
        h.side.clientDimension = [](uint8_t) { return static_cast<uint8_t>(2); };
        h.log.clear();
        handleGuestCommands({net::InCommand{2, 2, 7, "/dodivuv 3 1"}}, h.side);
        EXPECT_EQ(h.log, isPublic ? refusedFor(2, "/dodivuv") : "") << "a story choice outside the overworld";
    }

    // A new private host, since the ones above had their dimension hook replaced.
    AnsweringHost h(false);
    const float inf = std::numeric_limits<float>::infinity();
    // Kind 0 strikes a mob, 1 a player and 2 a shot, and target is read accordingly. Player 256 is
    // there because cut to one byte it would become 0, the host's player. The row for 255 uses
    // client 3 so that both numbers are odd and count as one world. The large damages probe the
    // limit for each held item.
    const struct {
        const char* name;
        uint8_t client, kind;
        uint32_t target;
        float damage;
        glm::vec3 hit;
        bool critical;
        bool pvp;
    } blows[] = {
        {"a mob", 2, 0, 77, 12.5f, {1, 65, 2}, true, true},
        {"a mob, hard", 2, 0, 77, 41.0f, {1, 65, 2}, false, true},
        {"a mob, hard with the tail", 5, 0, 77, 300.0f, {1, 65, 2}, false, true},
        {"a mob, within the tail's cap", 5, 0, 77, 249.0f, {1, 65, 2}, false, true},
        {"a mob, swept with the tail", 5, 0, 77, 20.0f, {1, 65, 2}, true, true},
        {"a mob, hard with the gift", 6, 0, 77, 260.0f, {1, 65, 2}, false, true},
        {"a mob, no damage", 2, 0, 77, 0.0f, {1, 65, 2}, false, true},
        {"a mob, less than none", 2, 0, 77, -3.0f, {1, 65, 2}, false, true},
        {"a mob, NaN damage", 2, 0, 77, NAN, {1, 65, 2}, false, true},
        {"a mob, endless damage", 2, 0, 77, inf, {1, 65, 2}, false, true},
        {"a mob, hit at NaN", 2, 0, 77, 5.0f, {1, NAN, 2}, false, true},
        {"a mob, by one with no place", 8, 0, 77, 5.0f, {1, 65, 2}, false, true},
        {"a player", 2, 1, 4, 7.0f, {}, false, true},
        {"a player, hard", 2, 1, 4, 90.0f, {}, false, true},
        {"the host's player", 2, 1, 0, 7.0f, {}, false, true},
        {"a player in another world", 2, 1, 3, 7.0f, {}, false, true},
        {"itself", 2, 1, 2, 7.0f, {}, false, true},
        {"player 255", 3, 1, 255, 7.0f, {}, false, true},
        {"player 256", 2, 1, 256, 7.0f, {}, false, true},
        {"a player, no damage", 2, 1, 4, 0.0f, {}, false, true},
        {"a player with pvp off", 2, 1, 4, 7.0f, {}, false, false},
        {"a shot", 2, 2, 501, 0.0f, {}, false, true},
        {"a shot by one with no place", 8, 2, 501, 0.0f, {}, false, true},
        {"kind 3", 2, 3, 77, 5.0f, {}, false, true},
    };
    for (const auto& b : blows) {
        // The host side points at this member, so assigning it switches pvp for the coming blow.
        h.pvp = b.pvp;
        // The log is not cleared between rows; a name with nothing beneath it records a blow that
        // had no effect.
        h.log += std::string(b.name) + ":\n";
        net::InAttack a;
        a.clientId = b.client;
        a.dimension = 0;
        a.kind = b.kind;
        a.target = b.target;
        a.damage = b.damage;
        // The blow's place travels in the request's knockback field.
        a.knockback = b.hit;
        a.flag = b.critical ? 1 : 0;
        handleAttacks({a}, h.side);
    }
    // Without a switch to read, both a blow against a player and the "/pvp" line have to cope with
    // the null pointer.
    h.side.pvp = nullptr;
    h.log += "a player with no pvp switch:\n";
    // The values are the client, world, kind, target and damage: client 2 strikes player 4 for 7.
    handleAttacks({net::InAttack{2, 0, 1, 4, 7.0f, {}, 0}}, h.side);
    h.log += "pvp with no switch:\n";
    handleGuestCommands({net::InCommand{2, 0, 7, "/pvp"}}, h.side);
    testsupport::expectMatchesRecord("guest_blows", h.log);
}

TEST(GuestCommandRecords, TheWorldsHooksOfAGuestsContextAndALineRunThroughThem)
{
    BlockRegistry::init();
    ItemRegistry::init();
    WorldSession w;
    w.seed = 321;
    // Set so that the context's locked difficulty can be seen to come from the level.
    w.level.nightmareLocked = true;
    w.dimensions[0] =
        std::make_unique<Dimension>(DimId::Overworld, w.seed, "", false, GenMode::Superflat, SuperflatConfig{});
    // This is the one dimension the session gets; the other worlds named below have none behind
    // them.
    Dimension& d = *w.dimensions[0];
    // Chunks -1 to 1 cover x and z from -16 to 31, so the block set at x -20 further down lands
    // outside them and the record shows what becomes of such a write.
    for (int cz = -1; cz <= 1; ++cz)
        for (int cx = -1; cx <= 1; ++cx) {
            auto c = std::make_shared<Chunk>(ChunkPos{cx, cz});
            c->setState(Chunk::State::Stitched);
            d.world.insertChunk(c);
        }
    std::string text;
    CommandCtx ctx;
    fillGuestWorldContext(w, ctx, GuestCommand{2, 0, {1.0f, 65.0f, 1.0f}});
    // Compares addresses, because a context with a copy of the weather would look the same but
    // lose every change made to it.
    text += std::string("weather is the world's: ") + (ctx.weather == &w.weather ? "yes" : "no") + ", seed " +
            std::to_string(ctx.seed) + ", difficulty " + (ctx.difficultyLocked ? "locked" : "open") +
            ", fill limit " + std::to_string(ctx.fillLimit) + "\n";
    for (const int dim : {-1, 0, 14, 15})
        text += "travel to " + std::to_string(dim) + " with no host: " +
                (ctx.travelToDimension(dim) ? "taken" : "refused") + "\n";
    // Nothing is read back from this; it holds that the hook can be called in a session without a
    // host.
    ctx.teleport(glm::vec3(5.0f, 70.0f, 5.0f));
    // The state is set to 2 so that reading it back shows it was stored along with the block.
    ctx.setBlock({3, 64, -3}, BlockId::Stone, 2);
    ctx.setBlock({-20, 64, 5}, BlockId::Planks, 0);
    text += "set: " + std::to_string(static_cast<int>(d.world.getBlock(3, 64, -3))) + ":" +
            std::to_string(d.world.getBlockState(3, 64, -3)) + " and " +
            std::to_string(static_cast<int>(d.world.getBlock(-20, 64, 5))) + "\n";
    for (const uint8_t kind : {0, 1, 5, 6, 255}) {
        // Rain and its timer are reset for each kind, so what is printed comes from this call. The
        // tornado is not reset, so after a refusal the phase, category and kind shown are those
        // left by an earlier start.
        w.weather.raining = false;
        w.weather.changeTimer = 500.0f;
        const bool started = ctx.startTornado(glm::vec3(10.0f, 64.0f, -6.0f), 3, kind);
        const TornadoState& t = d.tornado->state();
        text += "tornado of kind " + std::to_string(kind) + ": " + (started ? "started" : "refused") +
                ", raining " + (w.weather.raining ? "yes" : "no") + " for " + yardNum(w.weather.changeTimer) +
                ", phase " + std::to_string(static_cast<int>(t.phase)) + " category " + std::to_string(t.category) + " kind " +
                std::to_string(static_cast<int>(t.kind)) + "\n";
    }
    text += std::string("summon a cow: ") + (ctx.summon("cow", glm::vec3(1.5f, 65.0f, 1.5f)) ? "yes" : "no") +
            ", a nothing: " + (ctx.summon("nothing at all", glm::vec3(1.5f, 65.0f, 1.5f)) ? "yes" : "no") + "\n";
    // Summoned creatures may still be waiting, and the loop below reads the living list alone.
    d.entities->flushPending();
    for (const Entity& e : d.entities->entities())
        text += "  mob " + std::to_string(static_cast<int>(e.type)) + " at " + yardNum(e.pos.x) + "," +
                yardNum(e.pos.y) + "," + yardNum(e.pos.z) + "\n";

    // A guest in another world: no tornado there, and nothing set or summoned
    // in a pocket the host holds no record of.
    for (const uint8_t dim : {1, 13}) {
        CommandCtx other;
        fillGuestWorldContext(w, other, GuestCommand{2, dim, {}});
        w.weather.raining = false;
        // Taken before the hooks run, so the line gives how many the overworld gained from this
        // guest.
        const size_t mobs = d.entities->entities().size();
        text += "in world " + std::to_string(dim) + ": tornado " +
                (other.startTornado(glm::vec3(0.0f, 64.0f, 0.0f), 1, 0) ? "started" : "refused") + ", raining " +
                (w.weather.raining ? "yes" : "no");
        if (dim == 13) {
            // The same coordinates are then read from the overworld, to show whether a write for
            // the pocket ended up there instead.
            other.setBlock({4, 64, 4}, BlockId::Stone, 0);
            text += ", summon " + std::string(other.summon("cow", glm::vec3(0.0f, 65.0f, 0.0f)) ? "yes" : "no") +
                    ", set at 4,64,4 in the overworld " +
                    std::to_string(static_cast<int>(d.world.getBlock(4, 64, 4)));
        }
        text += ", overworld mobs " + std::to_string(d.entities->entities().size() - mobs) + " more\n";
    }

    // A whole line: the client's hook sees the guest, the fill its limit.
    const char* lines[] = {"/fill 0 66 0 1 66 1 stone", "/fill 0 0 0 31 31 32 stone", "/seed"};
    for (const char* line : lines) {
        // Empty again for each line, so the text would show a line for which the client's hook was
        // not called.
        std::string hooked;
        const std::vector<std::string> replies =
            runGuestCommand(w, net::InCommand{2, 0, 7, line}, [&hooked](CommandCtx&, const GuestCommand& g) {
                hooked = std::to_string(g.client) + " in " + std::to_string(g.dim);
            });
        text += std::string(line) + " (hook saw " + hooked + "):";
        for (const std::string& r : replies)
            text += " \"" + r + "\"";
        text += "\n";
    }
    // Counts a 4 by 4 square that reaches one cell beyond the filled 2 by 2 on each side: an exact
    // fill gives 4, and one that spills over its edge gives more.
    int filled = 0;
    for (int z = -1; z <= 2; ++z)
        for (int x = -1; x <= 2; ++x)
            filled += d.world.getBlock(x, 66, z) == BlockId::Stone ? 1 : 0;
    text += "stone at y 66: " + std::to_string(filled) + "\n";
    testsupport::expectMatchesRecord("guest_command_context", text);
}

} // namespace tevak2
