// The host's answers to its guests' vehicles, shots and caged animals, held
// whole: after every vehicle action of one script, the answer and every field
// of the bus, each car, the dealership's taken slots and the heists it
// started; every kind of shot as the host makes it; a caged record's every
// field at both edges.

#include "block/CagedAnimalData.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "dimension/Dimension.h"
#include "world/gen/WorldGen.h"
#include "entity/EntityManager.h"
#include "net/Host.h"
#include "server/HostRequests.h"
#include "game/sidemodes/Cars.h"
#include "server/GuestVehicles.h"
#include "support/RecordedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

std::string yardNum(float v)
{
    char b[24];
    std::snprintf(b, sizeof b, "%.3f", static_cast<double>(v));
    return b;
}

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

TEST(GuestVehicleRecords, EveryActionOfAScriptWithTheWholeYardAfterIt)
{
    BusDriveState bus;
    std::vector<Car> cars;
    uint8_t taken = 0;
    int heists = 0;
    VehicleYard yard{bus, cars, taken, true, glm::ivec3(-40, 64, 30), {}, {}, {}};
    yard.solidAt = [](const glm::ivec3& c) { return c.y < 64 || (c.x == 9 && c.y == 65); };
    yard.terrainHeight = [](int x, int z) { return 60 + (x & 3) + (z & 1); };
    yard.startHeist = [&heists] { ++heists; };
    Car parked;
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
        const glm::vec2 o = dealershipCarOffset(slot);
        return glm::vec3(static_cast<float>(yard.site.x) + o.x + dx, 70.0f, static_cast<float>(yard.site.z) + o.y);
    };
    const glm::vec3 nan(NAN, 64.0f, 0.0f);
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
    const uint16_t bus1 = items::DovUreziviBus;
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
    for (int slot = 0; slot < 5; ++slot) {
        steps.push_back({"take past the spot", 6, 3, 0, {}, 0, static_cast<uint8_t>(slot | 0x80), true,
                         atSlot(slot, 4.51f), ITEM_NONE});
        steps.push_back({slot % 2 == 0 ? "take paid at the spot's reach" : "take unpaid at the spot's reach", 6, 3, 0,
                         {}, 0, static_cast<uint8_t>(slot % 2 == 0 ? slot | 0x80 : slot), true, atSlot(slot, -4.5f),
                         ITEM_NONE});
        steps.push_back({"take it twice", 5, 3, 0, {}, 0, static_cast<uint8_t>(slot | 0x80), true, atSlot(slot, 0),
                         ITEM_NONE});
    }
    steps.push_back({"take slot 5", 6, 3, 0, {}, 0, 5 | 0x80, true, atSlot(0, 0), ITEM_NONE});
    steps.push_back({"take slot 127", 6, 3, 0, {}, 0, 0x7F, true, atSlot(0, 0), ITEM_NONE});

    std::string text;
    for (const Step& st : steps) {
        net::InVehicleAction a;
        a.client = st.client;
        a.requestId = 31;
        a.action = st.action;
        a.vehicle = st.vehicle;
        a.pos = st.pos;
        a.yaw = st.yaw;
        a.slot = st.slot;
        if (st.action == 1 && st.vehicle == 1) {
            // A bus left in motion stops where it stands.
            bus.speed = 12.0f;
            bus.vy = -3.0f;
        }
        const net::VehicleResult r = answerVehicleAction(a, VehicleSender{st.present, st.sender, st.held}, yard);
        text += std::string(st.name) + " (client " + std::to_string(st.client) + "): " + (r.ok ? "ok" : "refused") +
                " request " + std::to_string(r.requestId) + " action " + std::to_string(r.action) + " vehicle " +
                std::to_string(r.vehicle) + (r.placed ? " placed" : "") + "\n";
        text += yardText(bus, cars, taken, heists);
    }
    // Without the site found, no slot can be taken.
    yard.siteFound = false;
    taken = 0;
    net::InVehicleAction take;
    take.client = 6;
    take.action = 3;
    take.slot = 0x80;
    text += std::string("take with no site found: ") +
            (answerVehicleAction(take, VehicleSender{true, atSlot(0, 0), ITEM_NONE}, yard).ok ? "ok" : "refused") +
            "\n";

    // The drivers that sent no control lose their seat; the host's own keeps it.
    bus.driver = 5;
    for (size_t i = 0; i < cars.size(); ++i)
        cars[i].driver = static_cast<uint8_t>(i % 3 == 0 ? 0 : 4 + i % 3);
    net::InVehicleControl c;
    c.client = 6;
    dropSilentDrivers(yard, {c});
    text += "after the controls of client 6 alone:\n" + yardText(bus, cars, taken, heists);
    c.client = 5;
    dropSilentDrivers(yard, {c});
    text += "after the controls of client 5 alone:\n" + yardText(bus, cars, taken, heists);
    testsupport::expectMatchesRecord("guest_vehicle_actions", text);
}

TEST(GuestShotRecords, EveryKindOfShotAsTheHostMakesIt)
{
    Dimension d(DimId::Overworld, 5, "", false, GenMode::Superflat, SuperflatConfig{});
    EntityManager& em = *d.entities;
    std::string text;
    const float inf = std::numeric_limits<float>::infinity();
    struct Shot {
        const char* name;
        uint8_t kind;
        glm::vec3 pos, vel;
        float power;
        uint8_t extra;
    };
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
    for (uint8_t v = 32; v <= 42; ++v)
        shots.push_back({"ultra", v, {3, 67, -1}, {0, 4, 8}, 1, 0});
    for (const Shot& sh : shots) {
        net::InProjectile r;
        r.client = 4;
        r.kind = sh.kind;
        r.pos = sh.pos;
        r.vel = sh.vel;
        r.power = sh.power;
        r.extra = sh.extra;
        const size_t before = em.entities().size();
        const bool made = fireGuestProjectile(em, r);
        em.flushPending();
        text += std::string(sh.name) + " " + std::to_string(sh.kind) + ": " + (made ? "made" : "refused");
        for (size_t i = before; i < em.entities().size(); ++i) {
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

TEST(GuestAnimalRecords, ACagedRecordIsJudgedFieldByFieldAtBothEdges)
{
    CagedAnimalData good;
    good.type = static_cast<uint8_t>(EntityType::Cow);
    good.health = 5.0f;
    good.age = 10.0f;
    good.traits.meatYield = good.traits.moveSpeed = good.traits.bodySize = good.traits.agingSpeed =
        good.traits.ephedrineYield = good.traits.manureRate = 100;
    ASSERT_TRUE(cagedRecordValid(good));
    uint8_t AnimalTraits::*const traits[] = {&AnimalTraits::meatYield,  &AnimalTraits::moveSpeed,
                                             &AnimalTraits::bodySize,   &AnimalTraits::agingSpeed,
                                             &AnimalTraits::ephedrineYield, &AnimalTraits::manureRate};
    for (size_t t = 0; t < std::size(traits); ++t)
        for (const auto& [v, valid] : {std::pair{39, false}, {40, true}, {220, true}, {221, false}, {0, false},
                                       {255, false}}) {
            CagedAnimalData a = good;
            a.traits.*traits[t] = static_cast<uint8_t>(v);
            EXPECT_EQ(cagedRecordValid(a), valid) << "trait " << t << " at " << v;
        }
    const float inf = std::numeric_limits<float>::infinity();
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
    for (int type = 0; type < 256; ++type) {
        CagedAnimalData a = good;
        a.type = static_cast<uint8_t>(type);
        if (cagedRecordValid(a))
            kinds += std::to_string(type) + " ";
    }
    testsupport::expectMatchesRecord("guest_cageable_kinds", kinds + "\n");
}

} // namespace tevak2
