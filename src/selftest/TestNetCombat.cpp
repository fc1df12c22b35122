/*
 * Runs one host and one guest through a chain of exchanges in a single session. A local lambda
 * republishes one mob and steps both ends, and the test steers it by changing the captured locals
 * for the mob and for the guest's held item and mode. A typical exchange sets those, pumps until
 * the host knows them, sends a request, pumps again and drains the host's queue; the test then
 * plays the game and sends the answer. Several checks expect exactly one entry, so each exchange
 * has to drain what it caused.
 */
#include "selftest/LoopbackSession.h"
#include "selftest/SelfTest.h"
#include "selftest/Suites.h"

#include "block/CagedAnimalData.h"
#include "block/ItemIds.h"
#include "net/Client.h"
#include "net/GamePackets.h"
#include "net/Host.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace tevak2 {
namespace {

// The single mob published in the snapshots; the feed round with id 5678 names a mob that is in
// none of them.
constexpr uint32_t kCombatSuiteMob = 1234;

// The tolerance is absolute, which suits the small values used here. A NaN on either side compares
// false and so fails the check.
bool combatNear(float a, float b)
{
    return std::fabs(a - b) <= 0.001f;
}

} // namespace

// A guest's blows, shots, cage, feed and phone requests reach the host's
// queues, and the host's hurt, loot and answers reach the guest.
void testNetCombat()
{
    selftest::describe("net combat (intents/hurt/loot)");
    net::Host host;
    if (!host.startDirect(selftest::kLoopbackAddress, 0, 99)) {
        selftest::skip(selftest::kSkipTestPort);
        return;
    }
    const uint16_t port = host.transport().localPort();
    net::Client client;
    glm::vec3 mobPos(3.0f, 80.0f, 2.0f);
    uint8_t mobType = 16, mobVariant = 0, gameMode = 0;
    uint16_t held = 0xFFFF;
    double now = 0.0;
    // Captures by reference, so a later change to mobPos, held or gameMode takes effect from the
    // next frame. The snapshot is set before host.update so that the same pass works with the
    // current mob. The clock moves 0.05 s a frame while the thread sleeps about a millisecond.
    auto pump = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            now += 0.05;
            net::MobState mob;
            mob.id = kCombatSuiteMob;
            mob.type = mobType;
            mob.pos = mobPos;
            mob.aux8 = mobVariant;
            host.setDimensionSnapshot(0, net::TornadoState{}, net::CataclysmSnapshot{}, {mob});
            host.update(now, selftest::fixturePlayerState({0.0f, 80.0f, 0.0f}));
            net::PlayerState mine = selftest::fixturePlayerState({2.0f, 80.0f, 2.0f});
            mine.held = held;
            mine.gameMode = gameMode;
            client.update(now, mine);
            selftest::sleepOneMillisecond();
        }
    };
    CHECK(client.connect(selftest::kLoopbackAddress, port, "fighter"));
    pump(20);
    CHECK(client.connected());
    const uint8_t myId = client.myId();

    // Drains the queue even when nothing matches, so a blow can be looked for once. anyDamage
    // skips the damage comparison.
    auto attackSeen = [&](uint8_t kind, float damage, bool anyDamage) {
        bool got = false;
        for (const net::Host::InAttack& a : host.drainAttacks())
            got = got || (a.kind == kind && a.target == kCombatSuiteMob && (anyDamage || combatNear(a.damage, damage)));
        return got;
    };
    // Two arguments double as wildcards: a negative damage accepts whatever the host recorded, and
    // a NaN velZ accepts whatever z velocity comes. NaN has to be tested with isnan, as combatNear
    // would reject it.
    auto shotSeen = [&](uint8_t kind, float damage, float velZ) {
        bool got = false;
        for (const net::Host::InProjectile& p : host.drainProjectiles())
            got = got || (p.kind == kind && p.clientId == myId && (damage < 0.0f || combatNear(p.damage, damage)) &&
                          (std::isnan(velZ) || combatNear(p.velocity.z, velZ)));
        return got;
    };

    // Drained by hand below because attackSeen checks neither the flag nor the sender.
    client.sendAttack(0, kCombatSuiteMob, 12.5f, {1.0f, 0.0f, 0.0f}, true);
    pump(4);
    bool gotA = false;
    for (const net::Host::InAttack& a : host.drainAttacks())
        gotA = gotA || (a.kind == 0 && a.target == kCombatSuiteMob && combatNear(a.damage, 12.5f) && a.flag != 0 &&
                        a.clientId == myId);
    CHECK(gotA);

    // The host judges a guest's weapon, cage and food by what it handed the guest.
    host.sendStackGrant(myId, ItemStack(524, 1));
    // Set and pumped before the shot, so that the grant and the held item are both under way
    // before the host has to judge it.
    held = 524;
    pump(2);
    client.sendProjectile(1, {2.0f, 81.4f, 2.5f}, {0.0f, 0.0f, 5.0f}, 1.0f, false); // half a block ahead of the eye
    pump(4);
    const bool gotP = shotSeen(1, -1.0f, 5.0f);
    CHECK(gotP);

    held = 0xFFFF;
    gameMode = 8;
    host.sendAdminAction(myId, net::AdminAction{0, 0, 8, 0, 0}); // Ultra is the host's to give
    // Sixty blocks from the guest at x 2, against one block for the first blow. The pump lets the
    // new position, mode and held value travel before the ray is sent.
    mobPos = {62.0f, 80.0f, 2.0f};
    pump(3);
    client.sendAttack(0, kCombatSuiteMob, 18.0f, {1.0f, 0.0f, 0.0f}, false);
    pump(3);
    const bool gotUltraRay = attackSeen(0, 18.0f, false);
    CHECK(gotUltraRay);

    client.sendProjectile(39, {2.0f, 81.6f, 2.0f}, {30.0f, 0.0f, 0.0f}, 18.0f, false);
    pump(3);
    // The rocket flies along x, so its z velocity is left unchecked.
    const bool gotUltraRocket = shotSeen(39, 18.0f, std::nanf(""));
    CHECK(gotUltraRocket);

    // Back to about six blocks from the guest, with a new type and variant under the same id.
    mobPos = {8.0f, 81.0f, 2.0f};
    mobType = 30;
    mobVariant = 32;
    pump(2);
    client.sendAttack(2, kCombatSuiteMob, 0.0f, {1.0f, 0.0f, 0.0f}, false);
    pump(3);
    const bool gotCoinConsume = attackSeen(2, 0.0f, true);
    CHECK(gotCoinConsume);

    host.sendHurt(myId, 6.0f, {9.0f, 80.0f, 9.0f}, 255);
    host.sendLoot(myId, 42, 3, 7);
    pump(4);
    bool gotH = false, gotL = false;
    for (const net::HurtEvent& h : client.drainHurts())
        gotH = gotH || combatNear(h.damage, 6.0f);
    for (const net::LootGrant& l : client.drainLoot())
        gotL = gotL || (l.item == 42 && l.count == 3 && l.xp == 7);
    CHECK(gotH);
    CHECK(gotL);

    // The three family ids differ, so a swap between them would show, and age is negative so that
    // a lost sign would show too.
    CagedAnimalData cage;
    cage.type = 0;
    cage.flags = 3;
    cage.variant = 2;
    cage.familyGeneration = 4;
    cage.traitOriginDimension = 0x04;
    cage.traitOriginBiome = 0x20;
    cage.health = 8.5f;
    cage.age = -42.0f;
    cage.familyId = 101;
    cage.parentFamilyA = 87;
    cage.parentFamilyB = 92;
    cage.traits = {151, 166, 143, 177, 188, 199};

    host.sendStackGrant(myId, ItemStack(743, 1));
    held = 743;
    pump(3);
    client.requestCageCapture(kCombatSuiteMob);
    pump(3);
    const std::vector<net::Host::InCageCapture> captureRequests = host.drainCageCaptures();
    CHECK(captureRequests.size() == 1);
    if (!captureRequests.empty()) {
        CHECK(captureRequests[0].clientId == myId);
        CHECK(captureRequests[0].mobNetId == kCombatSuiteMob);
        // The host has just queued the request; whether it succeeds, and with which animal, is
        // decided here by the test.
        host.sendCageCapture(myId, true, cage);
    }
    pump(3);
    const std::vector<net::CageCaptureGrant> captureGrants = client.drainCageCaptures();
    CHECK(captureGrants.size() == 1);
    if (!captureGrants.empty()) {
        CHECK(captureGrants[0].success);
        CHECK(captureGrants[0].animal.familyId == cage.familyId);
        CHECK(captureGrants[0].animal.traits == cage.traits);
        CHECK(combatNear(captureGrants[0].animal.age, cage.age));
    }

    host.sendStackGrant(myId, ItemStack(744, 1));
    held = 744;
    pump(3);
    // The guest sends its own copy of the animal, so the host must report the same family and
    // traits, at a spot 1.5 blocks along x from the guest.
    client.requestCageRelease({3.5f, 80.0f, 2.5f}, cage);
    pump(3);
    const std::vector<net::Host::InCageRelease> releaseRequests = host.drainCageReleases();
    CHECK(releaseRequests.size() == 1);
    if (!releaseRequests.empty()) {
        const net::Host::InCageRelease& r = releaseRequests[0];
        CHECK(r.clientId == myId);
        CHECK(r.animal.familyId == cage.familyId && r.animal.traits == cage.traits);
        CHECK(combatNear(r.pos.x, 3.5f) && combatNear(r.pos.y, 80.0f) && combatNear(r.pos.z, 2.5f));
        host.sendCageReleaseResult(myId, true);
    }
    pump(3);
    const std::vector<bool> releaseResults = client.drainCageReleases();
    CHECK(releaseResults.size() == 1);
    if (!releaseResults.empty())
        CHECK(releaseResults[0]);

    // Round one feeds the published mob, round two an id in no snapshot. The host queues both, and
    // the outcome, 1 or 5, is simply what the test sends back, so the loop proves delivery and not
    // judgement.
    const struct {
        uint16_t item;
        uint32_t mob;
        uint8_t outcome;
    } feeds[] = {{items::AnimalFeed, kCombatSuiteMob, 1}, {items::Berry, 5678, 5}};
    for (const auto& f : feeds) {
        host.sendStackGrant(myId, ItemStack(f.item, 1));
        held = f.item;
        pump(3);
        // The call names the mob alone, so the item checked below has to come from what the guest
        // was granted and holds.
        client.requestAnimalFeed(f.mob);
        pump(3);
        const std::vector<net::Host::InAnimalFeed> feedRequests = host.drainAnimalFeeds();
        CHECK(feedRequests.size() == 1);
        if (!feedRequests.empty()) {
            CHECK(feedRequests[0].clientId == myId && feedRequests[0].mobNetId == f.mob);
            CHECK(feedRequests[0].item == f.item);
            host.sendAnimalFeedResult(myId, f.outcome);
        }
        pump(3);
        const std::vector<uint8_t> feedResults = client.drainAnimalFeedResults();
        CHECK(feedResults.size() == 1);
        if (!feedResults.empty())
            CHECK(feedResults[0] == f.outcome);
    }

    client.requestPhoneAnswer(4321);
    pump(3);
    const std::vector<net::Host::InPhoneAnswer> phoneRequests = host.drainPhoneAnswers();
    CHECK(phoneRequests.size() == 1);
    if (!phoneRequests.empty())
        CHECK(phoneRequests[0].clientId == myId && phoneRequests[0].phoneNetId == 4321);
    // Covers the whole session, so a packet over the limit in one of the exchanges above shows
    // here.
    CHECK(host.maxPacketSent() <= net::kMaxPacket);
    client.disconnect();
    host.stop();
}

} // namespace tevak2
