// The story town's robbery of joined guests and the return of what it took:
// the host decides whom it robs by where it holds each guest, places the
// robbed on the lamp road and puts its count of their bags aside; each guest's
// game keeps its own bag in its level's keeping and takes it back when told.

#include "support/JoinedPlayRig.h"

#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "entity/Player.h"
#include "game/sidemodes/DodivuvStory.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "session/netplay/ClientStep.h"
#include "session/run/StoryWiring.h"
#include "session/story/StoryStep.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tevak2;
using testsupport::JoinedPlayRig;

namespace {

// Tests the robbery at two levels. First applyStoryAction is called directly on a bare player, bag
// and level, with the story in sight and out of it. Then a host and two guests play it through:
// the host's story is moved on from Hearing, and the bags, positions, chat lines and the host's
// own counts are compared for the guest at the stand and the one away. In that half the guests'
// town step has to be run after each rig pass, and the return comes only once the story is marked
// recovered.
constexpr const char* kRobbedLine = "[DODIVUV] Everything you carried was confiscated. Follow the lamps to Wick.";
constexpr const char* kReturnedLine = "[DODIVUV] Your confiscated possessions have been returned.";

// The places that hold the item and the count in a Give stay zero: the kind alone tells
// applyStoryAction what to do.
net::AdminAction storyAction(net::AdminActionKind kind)
{
    return net::AdminAction{0, static_cast<uint8_t>(kind), 0, 0, 0};
}

// Matches whole lines only; the wanted text inside a longer line does not count.
bool saidLine(const std::vector<std::string>& lines, const char* line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Height is left out, so a player above or below the point still counts as there: 3 apart in x and
// 4 in z gives 5 at any y.
float flatDistance(glm::vec3 a, glm::vec3 b)
{
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

} // namespace

// Each case starts from a new player, bag and level. The actions run in a fixed order, since each
// checks what the one before it left: confiscate, restore, restore again, then an unrelated kind.
TEST(JoinedStory, TheHostsRobberyEmptiesTheGuestsBagIntoKeepingAndTheReturnBringsItBack)
{
    ItemRegistry::init();
    struct Case {
        const char* what;
        bool visible;
        const char* returnedLine;
    };
    // Sight changes only what the return says. The robbery gives its line in both cases, and out
    // of sight the items still come back, with an empty line.
    const Case cases[] = {{"the story in sight", true, kReturnedLine}, {"the story out of sight", false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player p;
        // Starts in motion so that the check for a zero velocity after the robbery can fail.
        p.vel = glm::vec3(3.0f, -2.0f, 1.0f);
        Inventory inv;
        LevelData level;
        // One item goes in each kind of place (slot, offhand, armor, storage), so a place the
        // robbery passes over shows up in the counts.
        inv.slot(0) = ItemStack(items::DiamondPickaxe, 1);
        inv.offhand() = ItemStack(items::Shield, 1);
        inv.armor(0) = ItemStack(items::IronHelmet, 1);
        inv.addToStorage(items::Emerald, 40);
        EXPECT_EQ(applyStoryAction(p, inv, level, c.visible, storyAction(net::AdminActionKind::StoryConfiscate)),
                  kRobbedLine);
        EXPECT_TRUE(level.dodivuvConfiscated);
        EXPECT_EQ(p.vel, glm::vec3(0.0f));
        for (const ItemId item : {items::DiamondPickaxe, items::Shield, items::IronHelmet, items::Emerald})
            EXPECT_EQ(inv.count(item), 0) << item;
        EXPECT_TRUE(inv.offhand().empty() && inv.armor(0).empty());
        // One entry for each stack, not for each item: pickaxe, shield, helmet and the 40 emeralds
        // together make 4.
        EXPECT_EQ(level.dodivuvEscrow.size(), 4u);

        EXPECT_EQ(applyStoryAction(p, inv, level, c.visible, storyAction(net::AdminActionKind::StoryRestore)),
                  c.returnedLine);
        EXPECT_TRUE(level.dodivuvEscrow.empty());
        // Only the totals are checked, not that an item returns to the place it was taken from.
        EXPECT_EQ(inv.count(items::DiamondPickaxe), 1);
        EXPECT_EQ(inv.count(items::Shield), 1);
        EXPECT_EQ(inv.count(items::IronHelmet), 1);
        EXPECT_EQ(inv.count(items::Emerald), 40);
        // A second return finds the keeping empty: nothing more, no line.
        EXPECT_EQ(applyStoryAction(p, inv, level, c.visible, storyAction(net::AdminActionKind::StoryRestore)), "");
        EXPECT_EQ(inv.count(items::Emerald), 40);
        // Any other kind is not the story's.
        EXPECT_EQ(applyStoryAction(p, inv, level, c.visible, storyAction(net::AdminActionKind::Clear)), "");
        EXPECT_EQ(inv.count(items::Emerald), 40);
    }
}

TEST(JoinedStory, TheTownRobsTheGuestAtTheStandAndNotTheOneAwayAndGivesItBack)
{
    JoinedPlayRig rig;
    ASSERT_TRUE(rig.join());
    Session& h = rig.host();
    net::Host& host = *h.world.host;
    Session& robbed = rig.actor();
    Session& away = rig.witness();
    const glm::vec3 stand = Dodivuv::beat(static_cast<int>(DodivuvStage::Hearing)).target;
    // Different items tell the two bags apart. The second guest is 30 blocks along x from the
    // stand, which must be too far to be robbed.
    const struct {
        Session& s;
        glm::vec3 at;
        ItemId item;
    } guests[] = {{robbed, stand, items::Diamond}, {away, stand + glm::vec3(30.0f, 0.0f, 0.0f), items::Emerald}};
    DodivuvState& story = h.world.level.dodivuv;
    story = DodivuvState{};
    story.enabled = true;
    story.stage = DodivuvStage::Hearing;
    story.revision = 40;
    for (const auto& g : guests) {
        ASSERT_TRUE(rig.grantMode(g.s, GameMode::Creative));
        g.s.world.player.flying = true;
        // The gift goes through the host so that its own count of each bag holds it too; the
        // givenCount checks below rest on that.
        host.sendAdminAction(g.s.frame.client->myId(),
                             net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give), g.item, 5, 0});
        rig.walkTo(g.s, g.at, g.at + glm::vec3(0.0f, 1.6f, -4.0f));
    }
    // Each guest's game runs its story step after the rig's passes, as its frame loop does.
    const auto storyPass = [&] {
        rig.pass();
        for (const auto& g : guests) {
            StoryRefs refs = storyRefs(g.s);
            storyTownStep(refs);
        }
    };
    // The rig's own passesUntil would not run the guests' town step. The condition is tested
    // before each pass and once after the last, so one met already costs no pass and one met by
    // the final pass still counts.
    const auto storyPassesUntil = [&](const std::function<bool()>& done, int most) {
        for (int i = 0; i < most; ++i) {
            if (done())
                return true;
            storyPass();
        }
        return done();
    };
    // Reads the host's record, not the guest's own position. A guest missing from that record gets
    // a point so far off that the distance checks fail.
    const auto heldAt = [&host](Session& s) {
        for (const net::PlayerState& p : host.clientStates())
            if (p.id == s.frame.client->myId())
                return p.pos;
        return glm::vec3(1e9f);
    };
    // The story may not move until the host's positions have settled, or a guest still on its way
    // would be judged at the wrong place.
    ASSERT_TRUE(rig.passesUntil(
        [&] {
            return robbed.world.inventory.count(items::Diamond) == 5 && away.world.inventory.count(items::Emerald) == 5 &&
                   glm::distance(heldAt(robbed), stand) < 1.0f && glm::distance(heldAt(away), guests[1].at) < 1.0f;
        },
        240))
        << "both guests hold the host's gift where the host holds them";
    // Marked before the story moves; the robbery's and the return's lines are both looked for from
    // here.
    const size_t robbedMark = robbed.chat.transcript().size(), awayMark = away.chat.transcript().size();

    // Moves the host's story directly, with no guest pressing a key.
    ASSERT_TRUE(Dodivuv::advance(story, story.revision, 0, stand));
    ASSERT_EQ(story.stage, DodivuvStage::OutsideGate);
    EXPECT_TRUE(storyPassesUntil(
        [&] {
            return robbed.world.inventory.count(items::Diamond) == 0 &&
                   flatDistance(robbed.world.player.pos, Dodivuv::exile) < 1.0f;
        },
        300))
        << "the guest at the stand is robbed and placed on the lamp road";
    // Further passes give a late set-back or a change to the other guest's bag time to show.
    for (int i = 0; i < 60; ++i)
        storyPass();
    const uint8_t robbedId = robbed.frame.client->myId(), awayId = away.frame.client->myId();
    EXPECT_LT(flatDistance(heldAt(robbed), Dodivuv::exile), 1.0f) << "the host took the placement, no set-back";
    EXPECT_LT(flatDistance(robbed.world.player.pos, Dodivuv::exile), 1.0f);
    EXPECT_TRUE(saidLine(JoinedPlayRig::linesSince(robbed, robbedMark), kRobbedLine));
    EXPECT_EQ(robbed.world.level.dodivuvEscrow.size(), 1u);
    EXPECT_EQ(host.givenCount(robbedId, items::Diamond), 0u) << "the host's count went into keeping too";
    EXPECT_TRUE(host.keepsStoryBag(robbedId));
    EXPECT_EQ(away.world.inventory.count(items::Emerald), 5) << "the guest away from the stand keeps its bag";
    EXPECT_EQ(host.givenCount(awayId, items::Emerald), 5u);
    EXPECT_FALSE(host.keepsStoryBag(awayId));
    EXPECT_LT(glm::distance(away.world.player.pos, guests[1].at), 1.0f) << "and its place";
    EXPECT_FALSE(saidLine(JoinedPlayRig::linesSince(away, awayMark), kRobbedLine));

    // The story walks on from the gate to where the stolen goods come back.
    for (int i = 0; i < 8 && !story.recovered; ++i) {
        const int choice = story.stage == DodivuvStage::ChooseRoute ? 1 : 0;
        // The stage's own target is passed as the position, so these advances do not depend on
        // where the guests are. The loop makes at most 8 of them.
        ASSERT_TRUE(Dodivuv::advance(story, story.revision, choice, Dodivuv::beat(story.stage).target));
        storyPass();
        storyPass();
    }
    ASSERT_TRUE(story.recovered);
    EXPECT_TRUE(storyPassesUntil([&] { return robbed.world.inventory.count(items::Diamond) == 5; }, 300))
        << "the return hands the robbed guest its bag";
    // Waits past the return so that a second one would show: the bag must still hold 5 diamonds,
    // not 10.
    for (int i = 0; i < 30; ++i)
        storyPass();
    EXPECT_TRUE(saidLine(JoinedPlayRig::linesSince(robbed, robbedMark), kReturnedLine));
    EXPECT_TRUE(robbed.world.level.dodivuvEscrow.empty());
    EXPECT_EQ(host.givenCount(robbedId, items::Diamond), 5u) << "and the host counts it again";
    EXPECT_FALSE(host.keepsStoryBag(robbedId));
    EXPECT_EQ(robbed.world.inventory.count(items::Diamond), 5) << "given back once";
    EXPECT_EQ(away.world.inventory.count(items::Emerald), 5);
    EXPECT_FALSE(saidLine(JoinedPlayRig::linesSince(away, awayMark), kReturnedLine));
}
