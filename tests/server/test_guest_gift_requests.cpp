// What a guest's use of a block, its journey's end, its cat and its paid car
// hand it or take from it, asked of a loopback host whose answer is the only
// way anything moves: a row a claim, its refusal's reason in the log, and the
// pack the host counts after it. What a row is granted is the guest's to use
// in the rows after it.

#include "support/GuestClaimsRig.h"

#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "entity/EntityManager.h"
#include "game/sidemodes/Cars.h"
#include "level/LevelData.h"
#include "net/Client.h"
#include "server/GuestGifts.h"
#include "server/HostState.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tevak2 {

namespace {

using Rig = testsupport::GuestClaimsRig;

// Asks a loopback host for gifts, a car and a cat on a guest's behalf and checks that the host's
// count of the guest's pack changes exactly as its answer says. The gift test walks a table of
// rows against one running session, so a grant in one row decides what the next may ask. A shared
// helper sends a gameplay request and returns what was logged meanwhile; two others compare the
// verdict and the pack. The car and cat tests first set up their own place in the world, then ask
// with too little in the pack and again with enough.
constexpr uint8_t kDropKind = 1;
constexpr uint8_t kCatKind = 5;
constexpr uint8_t kBlockGiftKind = 28;
constexpr uint8_t kShoreGiftKind = 29;

using Pack = std::map<ItemId, uint32_t>;

struct GiftRow {
    const char* what;
    // May be null, in which case the row starts from what the rows before it left behind.
    std::function<void(Rig&)> build; // the host's own doing before the ask
    uint8_t kind;
    uint8_t subject;     // the outcome of a block gift
    glm::ivec3 cell;     // the block it names
    const char* refusal; // null: the host answers yes
    // Items not listed here go unchecked, so an item that must be absent needs an entry of 0.
    Pack packAfter;      // what the pack holds of the items the rows move
};

// Sends the request and waits for its answer; the log of the wait.
std::string asked(Rig& r, uint8_t kind, uint8_t subject, const glm::vec3& pos, ItemId held = ITEM_NONE,
                  const ItemStack& stack = ItemStack())
{
    // An answer left from an earlier ask would end the wait below at once and be taken for this
    // one's.
    r.results.clear();
    r.guestState.held = held;
    // Gives the host time to hear of the newly held item before the request that depends on it.
    r.wait(0.3);
    // The capture starts after that wait and runs on for 0.3 s past the answer, so a refusal line
    // written late is still in the log. GoogleTest allows one stderr capture at a time, so it has
    // to be ended on every path; a request that could not be sent skips the wait for an answer but
    // still gets there.
    testing::internal::CaptureStderr();
    const bool sent = r.guest.requestGameplay(static_cast<net::GameplayActionKind>(kind), subject, 0, stack, pos,
                                              glm::vec3(0.0f, 1.0f, 0.0f), 0.0f);
    const bool heard = sent && r.frameUntil([&] { return !r.results.empty(); }, 200);
    r.wait(0.3);
    const std::string log = testing::internal::GetCapturedStderr();
    // An ASSERT cannot be used in a function that returns a value, so callers must check that
    // there is a result before reading the first one.
    EXPECT_TRUE(heard);
    return log;
}

// A negative n takes items out, as the gift test does with -1 before its last ask.
void give(Rig& r, ItemId item, int64_t n)
{
    r.host().movePack(r.guest.myId(), item, n);
}

// A null refusal demands success and a log without the word "refused". Otherwise the exact reason
// must follow it, as in "refused: no such block stands there", so a request turned down for the
// wrong reason fails too.
void expectVerdict(const std::string& log, const char* refusal, bool done)
{
    if (refusal == nullptr) {
        EXPECT_TRUE(done);
        EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    } else {
        EXPECT_FALSE(done);
        EXPECT_NE(log.find(std::string("refused: ") + refusal), std::string::npos) << log;
    }
}

void expectPack(Rig& r, const Pack& pack)
{
    for (const auto& [item, n] : pack)
        EXPECT_EQ(r.host().givenCount(r.guest.myId(), item), n) << "item " << item;
}

std::vector<GiftRow> giftRows(const glm::ivec3& pedestal, const glm::ivec3& farPedestal, const glm::ivec3& ball)
{
    using O = net::BlockGiftOutcome;
    // The outcome is asked for separately from the cell, which lets a row pair an outcome with the
    // wrong block, such as the weed with the pedestal.
    const auto device = static_cast<uint8_t>(O::CrucibleDevice), weed = static_cast<uint8_t>(O::YogaWeed);
    const glm::ivec3 floor(1, 69, 0);
    const Pack none{{items::PortalGun, 0}, {items::RetroWeed, 0}};
    const Pack device1{{items::PortalGun, 1}, {items::RetroWeed, 0}};
    // The stick is still counted as 1 after the weed is granted: it has to be in the pack but is
    // not used up.
    const Pack weeded{{items::PortalGun, 1}, {items::RetroWeed, 1}, {items::Kith09Stick, 1}};
    // Books a stay of the given length by noting the way in at now minus seconds and the way out
    // at now. The time is read when the row runs, not when the table is built, as the session
    // clock moves on between rows.
    const auto stay = [](double seconds) {
        return [seconds](Rig& r) {
            HostTravelState& t = r.w.hostState.travel;
            const auto over = static_cast<uint8_t>(DimId::Overworld), fractal = static_cast<uint8_t>(DimId::Fractal);
            noteFractalStay(t, r.guest.myId(), over, fractal, r.w.now - seconds);
            noteFractalStay(t, r.guest.myId(), fractal, over, r.w.now);
        };
    };
    const Pack noGift{{items::MagicMushroom, 0}, {items::StarfallPearl, 0}, {items::PCP, 0}};
    const Pack shore{{items::MagicMushroom, 2}, {items::StarfallPearl, 1}, {items::PCP, 1}};
    // The order matters. The device is refused three times before it is granted, so the pack stays
    // at 0 until then, and the repeat is refused because the grant before it is held. In the shore
    // rows 30 s is too short and 70 s is enough; the repeat fails because the gift has used up
    // that stay, with the pack unchanged at 2, 1 and 1.
    return {
        {"the device from the stone floor", nullptr, kBlockGiftKind, device, floor, "no such block stands there", none},
        {"the device from a pedestal 10 blocks off", nullptr, kBlockGiftKind, device, farPedestal,
         "the block is out of the guest's reach", none},
        {"an outcome no block has", nullptr, kBlockGiftKind, 9, pedestal, "no such outcome of a block", none},
        {"the device from the pedestal beside the guest", nullptr, kBlockGiftKind, device, pedestal, nullptr, device1},
        {"the device again", nullptr, kBlockGiftKind, device, pedestal, "the guest's pack holds a portal device already",
         device1},
        {"the yoga ball's weed from the pedestal", nullptr, kBlockGiftKind, weed, pedestal, "no such block stands there",
         device1},
        {"the yoga ball's weed without a stick in the pack", nullptr, kBlockGiftKind, weed, ball,
         "no Kith-09 stick in the guest's pack", {{items::RetroWeed, 0}, {items::Kith09Stick, 0}}},
        {"the yoga ball's weed with the stick", [](Rig& r) { give(r, items::Kith09Stick, 1); }, kBlockGiftKind, weed,
         ball, nullptr, weeded},
        {"the yoga ball's weed again, one held", nullptr, kBlockGiftKind, weed, ball,
         "the guest's pack holds retro weed already", weeded},
        {"the shore's gift with no stay in the Fractal", nullptr, kShoreGiftKind, 0, floor,
         "no journey through the Fractal ended for the guest", noGift},
        {"the shore's gift after 30 s in the Fractal", stay(30.0), kShoreGiftKind, 0, floor,
         "no journey through the Fractal ended for the guest", noGift},
        {"the shore's gift after a journey's 70 s", stay(70.0), kShoreGiftKind, 0, floor, nullptr, shore},
        {"the shore's gift again", nullptr, kShoreGiftKind, 0, floor,
         "no journey through the Fractal ended for the guest", shore},
    };
}

} // namespace

TEST(GuestGiftRequests, WhatABlockOrTheShoreHandsAGuestComesOnceFromTheHostIntoItsPack)
{
    Rig r(true);
    ASSERT_TRUE(r.join());
    // The far pedestal is the same kind of block 10 blocks further along z, so distance alone
    // tells its row from the granted one.
    const glm::ivec3 pedestal(2, 70, 0), farPedestal(2, 70, 10), ball(-2, 70, 0);
    r.world().setBlock(pedestal.x, pedestal.y, pedestal.z, BlockId::CruciblePedestal);
    r.world().setBlock(farPedestal.x, farPedestal.y, farPedestal.z, BlockId::CruciblePedestal);
    r.world().setBlock(ball.x, ball.y, ball.z, BlockId::YogaBall);
    for (const GiftRow& row : giftRows(pedestal, farPedestal, ball)) {
        SCOPED_TRACE(row.what);
        if (row.build)
            row.build(r);
        const size_t grantsBefore = r.guestGrants.size();
        // The request carries the middle of the cell, (2.5, 70.5, 0.5) for the near pedestal,
        // which keeps the position off the border between two blocks.
        const std::string log = asked(r, row.kind, row.subject, glm::vec3(row.cell) + glm::vec3(0.5f));
        ASSERT_FALSE(r.results.empty());
        expectVerdict(log, row.refusal, r.results.front().success != 0);
        if (row.refusal != nullptr) {
            EXPECT_EQ(r.guestGrants.size(), grantsBefore) << "a refusal hands nothing";
        }
        expectPack(r, row.packAfter);
        r.wait(1.1); // one refusal line a second
    }
    // What the host handed is the guest's to spend: the device's drop lands.
    asked(r, kDropKind, 0, glm::vec3(1.5f, 70.5f, 1.5f), items::PortalGun, ItemStack(items::PortalGun, 1));
    ASSERT_FALSE(r.results.empty());
    EXPECT_NE(r.results.front().success, 0) << "the device the host handed is in the pack";
    // A block of another world: in the Weed world no pedestal stands at the cell.
    r.w.dimensions[static_cast<size_t>(DimId::Weed)] = std::make_unique<Dimension>(
        DimId::Weed, r.w.seed, "", false, GenMode::Superflat, SuperflatConfig{});
    ASSERT_TRUE(r.host().transitionClient(r.guest.myId(), static_cast<uint8_t>(DimId::Weed), r.guestState.pos));
    r.guestState.dimension = static_cast<uint8_t>(DimId::Weed);
    // The move is over for the guest once its sync names the new world and is ready; asking
    // earlier could be judged against the old one, where the pedestal does stand.
    ASSERT_TRUE(r.frameUntil([&] { return r.guest.worldSyncDimension() == static_cast<uint8_t>(DimId::Weed) &&
                                          r.guest.worldSyncReady(); },
                             400));
    r.guest.takeWorldSyncBlob();
    r.wait(1.1);
    // With a device still counted, the refusal could be about the one already held and would say
    // nothing about the missing block.
    give(r, items::PortalGun, -1);
    const std::string log = asked(r, kBlockGiftKind, 0, glm::vec3(pedestal) + glm::vec3(0.5f));
    ASSERT_FALSE(r.results.empty());
    expectVerdict(log, "no such block stands there", r.results.front().success != 0);
    EXPECT_EQ(r.host().givenCount(r.guest.myId(), items::PortalGun), 0u);
}

namespace {

// The world's dealership stands with its cars around the site, which the
// superflat world has none of.
void dealershipAt(Rig& r, const glm::ivec3& site)
{
    // The site is recorded together with the generator and seed it belongs to, both read from the
    // running overworld. The generator is only pointed to, so that dimension must outlive its use
    // here.
    WorldStepState& st = r.w.worldState;
    st.dealershipGenerator = &r.overworld().generator();
    st.dealershipSeed = r.overworld().generator().seed();
    st.dealershipFound = true;
    st.dealershipSite = site;
}

} // namespace

TEST(GuestGiftRequests, APaidCarTakesItsPriceFromThePackAndIsRefusedWhenThePackCannotPay)
{
    Rig r(true);
    ASSERT_TRUE(r.join());
    const glm::ivec3 site(0, 69, 0);
    dealershipAt(r, site);
    const int slot = 1;
    // The offset is flat: its y is added to the site's z.
    const glm::vec2 offset = dealershipCarOffset(slot);
    const glm::vec3 spot(static_cast<float>(site.x) + offset.x, 70.0f, static_cast<float>(site.z) + offset.y);
    r.guestState.pos = spot + glm::vec3(1.0f, 0.0f, 0.0f);
    // The host must have heard that the guest stands a block from the car before the first ask.
    r.wait(0.5);
    // 63 PCP and 7 ephedrine: 4,088 of the 4,096 credits.
    give(r, items::PCP, 63);
    give(r, items::Ephedrine, 7);
    struct CarRow {
        const char* what;
        int64_t morePcp;
        bool taken;
        uint32_t pcpAfter, ephedrineAfter;
    };
    const CarRow rows[] = {
        {"the car paid from 4,088 credits", 0, false, 63, 7},
        {"the car paid from 4,152 credits", 1, true, 0, 7},
        {"the same car paid again", 64, false, 64, 7},
    };
    // The rows share one pack. By the credits given, a PCP counts 64 and an ephedrine 8: 63 and 7
    // make 4,032 + 56 = 4,088, which is 8 short. One more PCP makes 64 x 64 = 4,096, the exact
    // price, so the ephedrine stays at 7. The third row can pay again with 64 new PCP but is
    // refused and keeps them, as the car is gone.
    for (const CarRow& row : rows) {
        SCOPED_TRACE(row.what);
        give(r, items::PCP, row.morePcp);
        ASSERT_TRUE(r.guest.requestVehicle(static_cast<net::VehicleAction>(3), 0, spot, dealershipCarYaw(slot),
                                           static_cast<uint8_t>(slot | 0x80)));
        std::vector<net::VehicleResult> answers;
        ASSERT_TRUE(r.frameUntil(
            [&] {
                // Draining empties the guest's list, so the results are kept outside the
                // condition; it then stays true when it is tested again.
                for (const net::VehicleResult& v : r.guest.drainVehicleResults())
                    answers.push_back(v);
                return !answers.empty();
            },
            200));
        EXPECT_EQ(answers.front().success, row.taken);
        EXPECT_EQ(answers.front().slot & 0x80, 0x80) << "the answer names the paid ask it answers";
        // Checks the car's bit just for the row that takes it; a refused row passes here whatever
        // the bit, which the second row leaves set for the third.
        EXPECT_TRUE((r.w.level.dealershipCarsTaken & (1u << slot)) != 0 || !row.taken);
        EXPECT_FALSE(r.w.level.nightmareLocked) << "a paid car starts no heist";
        EXPECT_EQ(r.host().givenCount(r.guest.myId(), items::PCP), row.pcpAfter);
        EXPECT_EQ(r.host().givenCount(r.guest.myId(), items::Ephedrine), row.ephedrineAfter);
    }
}

TEST(GuestGiftRequests, AHologramCatTakesAYarnBlockFromThePack)
{
    Rig r(true);
    ASSERT_TRUE(r.join());
    const auto jade = static_cast<uint8_t>(DimId::Jade);
    // A reference to the world's slot, so the dimension stored through it is the one the host uses
    // and the one the cats are counted in.
    auto& slot = r.w.dimensions[static_cast<size_t>(DimId::Jade)];
    slot = std::make_unique<Dimension>(DimId::Jade, r.w.seed, "", false, GenMode::Superflat, SuperflatConfig{});
    const glm::ivec3 creator(1, 69, 1);
    slot->world.setBlock(creator.x, creator.y, creator.z, BlockId::JadeCityCatCreator);
    ASSERT_TRUE(r.host().transitionClient(r.guest.myId(), jade, r.guestState.pos));
    r.guestState.dimension = jade;
    ASSERT_TRUE(r.frameUntil([&] { return r.guest.worldSyncDimension() == jade && r.guest.worldSyncReady(); }, 400));
    r.guest.takeWorldSyncBlob();
    const ItemId yarn = itemOfBlock(BlockId::YarnBlock);
    // Counts pending entities too, since a cat just made may not have joined the main list yet.
    const auto cats = [&] {
        size_t n = 0;
        for (const std::vector<Entity>* list : {&slot->entities->entities(), &slot->entities->pending()})
            for (const Entity& e : *list)
                n += e.alive && e.type == EntityType::HologramCat ? 1 : 0;
        return n;
    };
    // Sends the same request both times, so the yarn given in between is what turns the refusal
    // into a cat. The position is the middle of the block's top face, (1.5, 70, 1.5).
    const auto ask = [&] {
        net::GameplayRequest q;
        q.kind = kCatKind;
        q.entityType = static_cast<uint8_t>(EntityType::HologramCat);
        q.entityNetId = 0x66F7FF00u;
        q.pos = glm::vec3(creator) + glm::vec3(0.5f, 1.0f, 0.5f);
        r.results.clear();
        r.wait(0.3);
        testing::internal::CaptureStderr();
        EXPECT_TRUE(r.guest.requestGameplay(q));
        EXPECT_TRUE(r.frameUntil([&] { return !r.results.empty(); }, 200));
        r.wait(0.3);
        return testing::internal::GetCapturedStderr();
    };
    std::string log = ask();
    ASSERT_FALSE(r.results.empty());
    expectVerdict(log, "no Yarn Block in the guest's pack", r.results.front().success != 0);
    EXPECT_EQ(cats(), 0u) << "no cat from nothing";
    give(r, yarn, 1);
    r.wait(1.1);
    log = ask();
    ASSERT_FALSE(r.results.empty());
    expectVerdict(log, nullptr, r.results.front().success != 0);
    EXPECT_EQ(r.results.front().consumeItem, yarn) << "the guest's bag gives up the yarn with the answer";
    EXPECT_EQ(r.results.front().consumeCount, 1);
    EXPECT_EQ(cats(), 1u);
    EXPECT_EQ(r.host().givenCount(r.guest.myId(), yarn), 0u) << "the pack gave its yarn";
}

} // namespace tevak2
