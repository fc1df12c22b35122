// Whom the story town robs, as the host decides it from where it holds each
// guest and the stage its story passes into.

#include "support/GuestClaimsRig.h"
#include "support/ProbePack.h"

#include "block/ItemIds.h"
#include "entity/Entity.h"
#include "game/sidemodes/DodivuvStory.h"
#include "net/Account.h"
#include "net/PlayerState.h"
#include "server/GuestRobbery.h"
#include "server/HostWorld.h"
#include "server/ReturningGuests.h"
#include "world/DimId.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

using namespace tevak2;

namespace {

constexpr glm::vec3 kStand{14.0f, 83.0f, -5.0f};

// Fields not set here keep their defaults; the id, the dimension and the position are what the
// cases vary.
net::PlayerState guestAt(uint8_t id, glm::vec3 pos, DimId dim = DimId::Overworld)
{
    net::PlayerState p;
    p.id = id;
    p.dimension = static_cast<uint8_t>(dim);
    p.pos = pos;
    return p;
}

// The revision is left at its default, so a test that depends on it sets it afterwards.
DodivuvState storyAt(DodivuvStage stage, bool recovered = false)
{
    DodivuvState s;
    s.enabled = true;
    s.stage = stage;
    s.recovered = recovered;
    return s;
}

} // namespace

TEST(GuestRobbery, TheTownRobsOnlyGuestsAtTheStandWhenTheStageTurnsToARobbedOne)
{
    // When lookedBefore is false the from stage is not used: the watch then meets the to stage on
    // its very first look.
    struct Case {
        const char* what;
        bool lookedBefore;
        DodivuvStage from, to;
        bool recovered;
        net::PlayerState guest;
        bool robbed;
    };
    // The rows at 23.5 and 25 blocks close in on the reach from both sides. The row with a NaN
    // coordinate has to come out as not robbed, though a NaN compares false with every distance.
    const Case cases[] = {
        {"at the stand as the hearing ends", true, DodivuvStage::Hearing, DodivuvStage::OutsideGate, false,
         guestAt(3, kStand), true},
        {"within reach of the stand", true, DodivuvStage::Hearing, DodivuvStage::OutsideGate, false,
         guestAt(3, kStand + glm::vec3(0.0f, 0.0f, 23.5f)), true},
        {"25 blocks east of the stand", true, DodivuvStage::Hearing, DodivuvStage::OutsideGate, false,
         guestAt(3, kStand + glm::vec3(25.0f, 0.0f, 0.0f)), false},
        {"at the stand's place in another world", true, DodivuvStage::Hearing, DodivuvStage::OutsideGate, false,
         guestAt(3, kStand, DimId::Inferno), false},
        {"joined after the robbery, the story moving on", true, DodivuvStage::OutsideGate, DodivuvStage::RefugeWork,
         false, guestAt(3, kStand), false},
        {"the host's first look finds the stage robbed", false, DodivuvStage::Welcome, DodivuvStage::OutsideGate, false,
         guestAt(3, kStand), false},
        {"a stage that robs nobody", true, DodivuvStage::BackRoom, DodivuvStage::Hearing, false, guestAt(3, kStand),
         false},
        {"recovered already", true, DodivuvStage::Hearing, DodivuvStage::OutsideGate, true, guestAt(3, kStand), false},
        {"a position that is no number", true, DodivuvStage::Hearing, DodivuvStage::OutsideGate, false,
         guestAt(3, glm::vec3(std::numeric_limits<float>::quiet_NaN(), 83.0f, -5.0f)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The watch carries the last stage seen from one call to the next, so each row needs a
        // fresh one; a shared one would make the previous row's stage count as the one before.
        StoryWatch watch;
        // The first look robs nobody even with a guest at the stand, because there is no earlier
        // stage to turn from. It only gives the watch something to compare the next stage with.
        if (c.lookedBefore) {
            EXPECT_TRUE(guestsRobbedNow(watch, storyAt(c.from), {c.guest}).empty());
        }
        const std::vector<uint8_t> robbed = guestsRobbedNow(watch, storyAt(c.to, c.recovered), {c.guest});
        EXPECT_EQ(robbed, c.robbed ? std::vector<uint8_t>{c.guest.id} : std::vector<uint8_t>{});
        // The robbery is the turn of the stage: the next pass at it robs nobody.
        EXPECT_TRUE(guestsRobbedNow(watch, storyAt(c.to, c.recovered), {c.guest}).empty());
    }
}

TEST(GuestRobbery, TheRobberyTakesEveryGuestInReachAndNoOtherAtOnce)
{
    StoryWatch watch;
    // Guest 5 is about 14.1 blocks from the stand (10 west and 10 south) and so in reach. Guest 2
    // is already at the place of exile, and guest 6 has the stand's coordinates but in another
    // dimension.
    const std::vector<net::PlayerState> guests = {guestAt(1, kStand), guestAt(2, Dodivuv::exile),
                                                  guestAt(5, kStand + glm::vec3(-10.0f, 0.0f, 10.0f)),
                                                  guestAt(6, kStand, DimId::Zodazed)};
    EXPECT_TRUE(guestsRobbedNow(watch, storyAt(DodivuvStage::Hearing), guests).empty());
    // One call returns everyone robbed at that turn. The comparison also fixes their order, which
    // is that of the guest list.
    EXPECT_EQ(guestsRobbedNow(watch, storyAt(DodivuvStage::OutsideGate), guests), (std::vector<uint8_t>{1, 5}));
}

// A host without a window, its whole pass run: the guest it holds at the stand
// is placed on the lamp road as the hearing ends, told to put its bag into
// keeping, and its count and caged animal go aside with it; the story's
// recovery tells it to take them back and counts them again.
TEST(GuestRobbery, TheDedicatedHostsPassRobsTheGuestAtTheStandAndGivesItBackOnRecovery)
{
    testsupport::GuestClaimsRig r;
    ASSERT_TRUE(r.join());
    net::Host& h = r.host();
    const uint8_t guest = r.guest.myId();
    // This is a reference into the session's own level data, so each change made to it below is
    // what the host's next pass reads.
    DodivuvState& story = r.w.level.dodivuv;
    story = storyAt(DodivuvStage::Hearing);
    story.revision = 7;
    CagedAnimalData cow;
    cow.type = static_cast<uint8_t>(EntityType::Cow);
    cow.familyId = 41;
    // The capture gives the host two things to account for, the cow itself and one cage item, and
    // both are checked again after the recovery.
    h.sendCageCapture(guest, true, cow);
    h.sendAdminAction(guest, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give), items::Diamond, 4, 0});
    // The host moves the guest first and the guest's own state follows, so that its next reports
    // agree with where the host holds it.
    ASSERT_TRUE(h.transitionClient(guest, static_cast<uint8_t>(DimId::Overworld), kStand));
    r.guestState.pos = kStand;
    r.wait(0.5);
    // The diamonds and the cow must be on the host's books before the robbery; otherwise the zero
    // counts after it would prove nothing.
    ASSERT_EQ(h.givenCount(guest, items::Diamond), 4u);
    ASSERT_TRUE(h.holdsCagedAnimals(guest, {cow}));
    // This counts over all the admin actions the guest has received so far. The list is not
    // emptied between checks, so a count of 1 after a further wait means the order was not
    // repeated.
    const auto told = [&r](net::AdminActionKind kind) {
        return std::count_if(r.guestAdmin.begin(), r.guestAdmin.end(),
                             [kind](const net::AdminAction& a) { return a.kind == static_cast<uint8_t>(kind); });
    };
    // A guest missing from the host's list yields a point absurdly far off, so the distance checks
    // fail for it.
    const auto heldAt = [&h, guest] {
        for (const net::PlayerState& p : h.clientStates())
            if (p.id == guest)
                return p.pos;
        return glm::vec3(1e9f);
    };

    // Only the story is advanced here. No robbery is called for, and the host's own pass has to
    // notice the turn of the stage.
    ASSERT_TRUE(Dodivuv::advance(story, story.revision, 0, kStand));
    ASSERT_TRUE(r.frameUntil([&] { return told(net::AdminActionKind::StoryConfiscate) > 0; }, 200));
    EXPECT_LT(glm::distance(heldAt(), Dodivuv::exile), 0.01f) << "the host placed it on the lamp road";
    r.guestState.pos = Dodivuv::exile; // its game follows the placement
    // Another second of passes runs at the robbed stage, which would show a second robbery or the
    // guest being moved again.
    r.wait(1.0);
    EXPECT_LT(glm::distance(heldAt(), Dodivuv::exile), 0.01f) << "and takes it standing there";
    EXPECT_EQ(told(net::AdminActionKind::StoryConfiscate), 1) << "robbed once";
    EXPECT_EQ(h.givenCount(guest, items::Diamond), 0u);
    EXPECT_EQ(h.givenCount(guest, items::AnimalCage), 0u);
    EXPECT_FALSE(h.holdsCagedAnimals(guest, {cow})) << "the cow went into keeping with its cage";
    EXPECT_TRUE(h.keepsStoryBag(guest));
    EXPECT_EQ(told(net::AdminActionKind::StoryRestore), 0);

    // The recovery is written straight into the story, and the revision is raised by hand along
    // with it.
    story.recovered = true;
    ++story.revision;
    ASSERT_TRUE(r.frameUntil([&] { return told(net::AdminActionKind::StoryRestore) > 0; }, 200));
    r.wait(1.0);
    EXPECT_EQ(told(net::AdminActionKind::StoryRestore), 1) << "given back once";
    EXPECT_EQ(h.givenCount(guest, items::Diamond), 4u);
    EXPECT_EQ(h.givenCount(guest, items::AnimalCage), 1u);
    EXPECT_TRUE(h.holdsCagedAnimals(guest, {cow}));
    // The copy differs from the cow in a single trait while type and family stay equal, so a host
    // comparing only those two would wrongly accept it.
    CagedAnimalData bred = cow;
    bred.traits.meatYield = 220; // the cow as a tampered game tells it
    EXPECT_FALSE(h.holdsCagedAnimals(guest, {bred})) << "the cage holds the cow it held, not any the guest names";
    EXPECT_FALSE(h.keepsStoryBag(guest));
}

// A robbed guest that goes before the return keeps its bag: the host's record
// of it, the one a rejoin is counted from, holds the whole pack, and so does
// the record the host notes while it is still robbed.
TEST(GuestRobbery, ARobbedGuestThatGoesBeforeTheReturnIsRecordedWithItsWholePack)
{
    enum class Way { Leaves, Kicked, FallsSilent };
    struct Case {
        const char* what;
        Way way;
    };
    const Case cases[] = {{"it leaves", Way::Leaves}, {"the host sends it away", Way::Kicked},
                          {"it falls silent", Way::FallsSilent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::GuestClaimsRig r;
        // The host is configured and the guest's account proved before the join. The record
        // checked below is filed by account, so a guest without one could not be found in it.
        configureHost(r.w, r.w.host.get(), HostProfile{"host", "", "", 0}, net::PlayerSkinData{});
        probes::proveAccount(r.guest, 7);
        ASSERT_TRUE(r.join());
        net::Host& h = r.host();
        const uint8_t guest = r.guest.myId();
        const std::optional<net::Key32> account = h.guestAccount(guest);
        ASSERT_TRUE(account.has_value());
        h.sendAdminAction(guest,
                          net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give), items::Diamond, 4, 0});
        r.wait(0.5);
        ASSERT_EQ(h.givenCount(guest, items::Diamond), 4u);
        // The order to confiscate is sent directly, without the story. The host's books change
        // within the call: the bag is in keeping and the count is 0 before another frame runs.
        h.sendAdminAction(guest, net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::StoryConfiscate), 0, 0, 0});
        ASSERT_TRUE(h.keepsStoryBag(guest));
        ASSERT_EQ(h.givenCount(guest, items::Diamond), 0u);
        r.wait(6.0); // past the host's interval for noting those it holds
        // The record is looked up afresh on each call, as it can be replaced between checks. A
        // missing account and a missing item both read as 0.
        const auto held = [&r, &account] {
            const auto it = r.w.hostPlayers.guests.byAccount.find(*account);
            if (it == r.w.hostPlayers.guests.byAccount.end())
                return uint32_t{0};
            const auto count = it->second.held.find(items::Diamond);
            return count != it->second.held.end() ? count->second : uint32_t{0};
        };
        // The live count is 0 at this moment, so a 4 in the record can only come from counting the
        // bag in keeping as well.
        EXPECT_EQ(held(), 4u) << "noted while robbed";

        // The silent way does nothing here; its guest is dropped in the loop that follows.
        if (c.way == Way::Leaves) {
            r.guest.disconnect();
        } else if (c.way == Way::Kicked) {
            ASSERT_TRUE(h.kick(guest, false));
        }
        // The host's passes go on while the guest says nothing.
        for (int i = 0; i < 400 && c.way == Way::FallsSilent && h.clientCount() == 2; ++i) {
            r.now += 0.05;
            r.w.now = r.now;
            stepHost(r.w, dedicatedHostFacts(r.w));
            r.witness.update(r.now, r.witnessState);
        }
        // Whichever way the guest went, the witness alone must be left before the record is read
        // and the guest comes back.
        ASSERT_TRUE(r.frameUntil([&h] { return h.clientCount() == 1; }, 100));
        EXPECT_EQ(held(), 4u) << "noted as it went";

        r.wait(0.5);
        ASSERT_TRUE(r.guest.connect("127.0.0.1", h.transport().localPort(), "mallory"));
        // Waiting for two clients as well as an epoch makes sure that the host, too, counts the
        // guest as present.
        ASSERT_TRUE(r.frameUntil([&] { return r.guest.worldEpoch() != 0 && h.clientCount() == 2; }, 600));
        // The id is read again from the client, since the host may give a different one on
        // rejoining. The diamonds are back in the live count and no bag is kept, so the robbery
        // does not outlast the visit.
        EXPECT_EQ(h.givenCount(r.guest.myId(), items::Diamond), 4u) << "counted again as it comes back";
        EXPECT_FALSE(h.keepsStoryBag(r.guest.myId()));
    }
}
