// A joined guest's win at a mini-game of the world, as its own game pays it
// out: the school game or pong at a Weed altar, the World Cup at a Pipe
// Terminal. Its game asks the host and adds nothing of the prize itself nor
// moves the altar on; here the altar and the terminal stand in the overworld,
// where no challenge is played, so the host refuses each ask, its pack and
// world stay as they were, and the guest's game says so. A catch at the
// fishing game is asked of the host alike, and the host hands it; so is what
// a block hands (the Crucible device) and the shore's gift. The way back from
// the fractal journey is the host's trip too, and its farewell follows it.

#include "support/JoinedPlayRig.h"
#include "JoinedPlayRows.h"

#include "block/ItemIds.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "server/GuestGifts.h"
#include "server/GuestPrizes.h"
#include "game/progression/Achievements.h"
#include "game/progression/AdventureJournal.h"
#include "game/sidemodes/FractalJourney.h"
#include "server/StoryWorld.h"
#include "session/play/ScreenInput.h"
#include "session/run/ScreenWiring.h"
#include "session/screens/MenuScreens.h"
#include "ui/Menus.h"
#include "session/state/PlayState.h"
#include "session/run/PlayWiring.h"
#include "session/run/StoryWiring.h"
#include "session/story/StoryRefs.h"
#include "session/story/StoryStep.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace tevak2;
using testsupport::JoinedPlayRig;

// Named apart: the tests build in batches whose file-local names must not meet.
namespace joinedprizes {

uint8_t stateIn(Session& s, const glm::ivec3& c)
{
    const Dimension* d = currentDimension(s.world);
    return d != nullptr ? d->world.getBlockState(c.x, c.y, c.z) : 0xFF;
}

struct PrizeRow {
    const char* what;
    std::function<void(PlayRefs&, const glm::ivec3& altar)> win;
    std::vector<ItemId> prize;
    const char* refusedLine;
};

} // namespace joinedprizes

TEST(JoinedPrizes, AGuestsWinIsAskedOfTheHostAndItsGamePaysNothingTheHostRefuses)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    Session& h = rig.host();
    net::Host& host = *h.world.host;
    const uint8_t me = g.frame.client->myId();
    const glm::ivec3 feet(glm::floor(g.world.player.pos));
    const glm::ivec3 altar = feet + glm::ivec3(2, 0, 0), terminal = feet + glm::ivec3(0, 0, 2);
    currentDimension(h.world)->world.setBlockWithState(altar.x, altar.y, altar.z, BlockId::WeedFunAltar, 0);
    h.world.edits.recordBlockEdit(h.world.activeDim, altar, BlockId::WeedFunAltar, 0, 0);
    currentDimension(h.world)->world.setBlockWithState(terminal.x, terminal.y, terminal.z, BlockId::SewerPipeTerminal, 0);
    h.world.edits.recordBlockEdit(h.world.activeDim, terminal, BlockId::SewerPipeTerminal, 0, 0);
    h.world.level.scatlingCampaign.pumpsRepaired = 1; // the cup is next
    ASSERT_TRUE(rig.passesUntil([&] { return currentDimension(g.world)->world.getBlock(altar.x, altar.y, altar.z) ==
                                             BlockId::WeedFunAltar; },
                                240));
    const char* const altarRefused =
        "[WEED] The host kept the altar's prize: its challenge is over, or you stood too far from it.";
    const joinedprizes::PrizeRow rows[] = {
        {"the school game escaped", [](PlayRefs& p, const glm::ivec3& a) { payAltarWin(p, a, kSchoolChallenge); },
         {items::Tevak4Notebook, items::RetroWeed}, altarRefused},
        {"the pong point scored", [](PlayRefs& p, const glm::ivec3& a) { payAltarWin(p, a, kPongChallenge); },
         {items::ZuvovozShardWeed}, altarRefused},
        {"the World Cup won", [](PlayRefs& p, const glm::ivec3&) { payWorldCupWin(p); }, {items::ClogHeart},
         "[WORLD CUP] The host did not record the win: the cup is decided, or no Pipe Terminal stood by you."},
    };
    for (const joinedprizes::PrizeRow& row : rows) {
        SCOPED_TRACE(row.what);
        const size_t mark = g.chat.transcript().size();
        PlayRefs play = playRefs(g);
        row.win(play, altar);
        const auto heard = [&] {
            const std::vector<std::string> lines = JoinedPlayRig::linesSince(g, mark);
            return std::find(lines.begin(), lines.end(), row.refusedLine) != lines.end();
        };
        EXPECT_TRUE(rig.passesUntil(heard, 240)) << "the host's refusal is shown";
        for (ItemId item : row.prize) {
            EXPECT_EQ(g.world.inventory.count(item), 0) << "its game adds nothing the host did not grant";
            EXPECT_EQ(host.givenCount(me, item), 0u);
        }
        EXPECT_EQ(joinedprizes::stateIn(h, altar), 0) << "the host's altar still offers the school game";
        EXPECT_EQ(joinedprizes::stateIn(g, altar), 0) << "and the guest's copy shows it";
        EXPECT_FALSE(h.world.level.scatlingCampaign.greatClogDefeated);
        EXPECT_FALSE(g.world.level.scatlingCampaign.greatClogDefeated) << "the guest's copy is the host's";
    }
}

// A guest's catch at a pond of the host's world, played through its own
// game's passes: the cast, the bite and the strike are its own; the fish and
// the score come with the host's answer, into the pack the host counts, and
// its game shows the line of what the host handed.
TEST(JoinedPrizes, AGuestsCatchIsHandedByTheHostAndItsGameShowsIt)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    Session& h = rig.host();
    net::Host& host = *h.world.host;
    const uint8_t me = g.frame.client->myId();
    const glm::ivec3 feet(glm::floor(g.world.player.pos));
    for (int z = -2; z <= 2; ++z)
        for (int x = 3; x <= 9; ++x) {
            const glm::ivec3 c = feet + glm::ivec3(x, -1, z);
            currentDimension(h.world)->world.setBlock(c.x, c.y, c.z, BlockId::Water);
            h.world.edits.recordBlockEdit(h.world.activeDim, c, BlockId::Water, 0, 0);
        }
    const glm::ivec3 middle = feet + glm::ivec3(6, -1, 0);
    ASSERT_TRUE(rig.passesUntil([&] { return currentDimension(g.world)->world.getBlock(middle.x, middle.y, middle.z) ==
                                             BlockId::Water; },
                                240));
    JoinedPlayRig::hold(g, ItemStack(items::FishingRod, 1));
    rig.handOver(g, ItemStack(items::FishingRod, 1));
    JoinedPlayRig::standAt(g, g.world.player.pos, glm::vec3(middle) + glm::vec3(0.5f, 1.0f, 0.5f));
    rig.passes(10);
    const int32_t xp = g.world.player.xp;
    const size_t mark = g.chat.transcript().size();
    rig.holdButton(g, 1, true);
    rig.passes(12);
    rig.holdButton(g, 1, false);
    ASSERT_TRUE(rig.passesUntil([&] { return g.fishing.phase() == FishingGame::Phase::Waiting; }, 30))
        << "the line went into the pond";
    // The strike lands where the sweeping marker meets the zone.
    ASSERT_TRUE(rig.passesUntil(
        [&] {
            return g.fishing.phase() == FishingGame::Phase::Bite &&
                   std::abs(g.fishing.marker() - g.fishing.target()) < 0.4f * g.fishing.tolerance();
        },
        600));
    rig.click(g, 1);
    rig.pass();
    ASSERT_EQ(g.fishing.phase(), FishingGame::Phase::Resolved);
    EXPECT_EQ(g.world.inventory.count(items::RawFish), 0) << "its game adds no fish of its own";
    EXPECT_EQ(g.world.player.xp, xp) << "nor the score";
    int grade = 0;
    const auto shown = [&] {
        for (const std::string& line : JoinedPlayRig::linesSince(g, mark))
            for (int k = 1; k <= 3; ++k)
                if (line == catchLine(k, items::RawFish, k))
                    grade = k;
        return grade != 0;
    };
    ASSERT_TRUE(rig.passesUntil(shown, 240)) << "the host's answer is shown";
    ASSERT_TRUE(rig.passesUntil([&] { return g.world.inventory.count(items::RawFish) == grade; }, 120));
    EXPECT_EQ(host.givenCount(me, items::RawFish), static_cast<uint32_t>(grade)) << "the host handed them";
    EXPECT_EQ(g.world.player.xp, xp + grade * (grade + 1)) << "with the fishing score";
}

// A guest's claim of the Jade shard at the Jade notice is asked of the host:
// its game adds no shard of its own; the host's grant brings it into the pack,
// and the answer marks the claim in the guest's journal.
TEST(JoinedPrizes, AGuestsHiatusShardIsTheHostsGrant)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    net::Host& host = *rig.host().world.host;
    const uint8_t me = g.frame.client->myId();
    const size_t mark = g.chat.transcript().size();
    g.frame.jadeNotice = true;
    ScreenRefs refs = screenRefs(g);
    applyPauseAnswer(refs, {MenuAction::ClaimJadeShard, true});
    EXPECT_EQ(g.world.inventory.count(items::ZuvovozShardJade), 0) << "its game adds no shard of its own";
    const auto claimed = [&] {
        const std::vector<std::string> lines = JoinedPlayRig::linesSince(g, mark);
        return std::find(lines.begin(), lines.end(), kHiatusShardLine) != lines.end();
    };
    ASSERT_TRUE(rig.passesUntil(claimed, 240)) << "the host's answer is shown";
    ASSERT_TRUE(rig.passesUntil([&] { return g.world.inventory.count(items::ZuvovozShardJade) == 1; }, 120));
    EXPECT_EQ(host.givenCount(me, items::ZuvovozShardJade), 1u) << "the host handed it";
    EXPECT_NE(g.world.worldState.journal.signals & JournalHiatusShard, 0u) << "the claim is in the guest's journal";
}

namespace joinedprizes {

struct GiftRow {
    const char* what;
    // Lays the row out on the guest's copy alone and acts; the host's world
    // has no such block, or saw no journey, so it refuses.
    std::function<void(JoinedPlayRig&, Session&, const glm::ivec3& ahead)> act;
    std::vector<ItemId> kept; // what the guest's game must not add
    const char* refusedLine;
};

// The guest uses the block on its own copy ahead of it.
void useAhead(JoinedPlayRig& rig, Session& g, const glm::ivec3& cell, BlockId block)
{
    currentDimension(g.world)->world.setBlockWithState(cell.x, cell.y, cell.z, block, 0);
    JoinedPlayRig::standAt(g, g.world.player.pos, glm::vec3(cell) + glm::vec3(0.5f));
    rig.passesUntil([&] { return g.play.hit.hit && g.play.hit.cell == cell; }, 60);
    rig.passes(2);
    rig.click(g, 1);
}

} // namespace joinedprizes

TEST(JoinedPrizes, WhatABlockOrTheShoreHandsAGuestIsAskedOfTheHostAndItsGameAddsNothingItself)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    net::Host& host = *rig.host().world.host;
    const uint8_t me = g.frame.client->myId();
    const joinedprizes::GiftRow rows[] = {
        {"the Crucible pedestal used",
         [](JoinedPlayRig& r, Session& s, const glm::ivec3& at) {
             joinedprizes::useAhead(r, s, at, BlockId::CruciblePedestal);
         },
         {items::PortalGun}, kBlockGiftRefusedLine},
        {"the shore left after a journey",
         [](JoinedPlayRig&, Session& s, const glm::ivec3&) {
             s.world.story.aveldraGift = true;
             StoryRefs story = storyRefs(s);
             fractalJourneyStep(story); // the first pass back outside the Fractal
         },
         {items::MagicMushroom, items::StarfallPearl, items::PCP}, kShoreGiftRefusedLine},
    };
    for (const joinedprizes::GiftRow& row : rows) {
        SCOPED_TRACE(row.what);
        g.world.inventory.clearAll();
        const glm::ivec3 ahead = glm::ivec3(glm::floor(g.world.player.pos)) + glm::ivec3(0, 0, -2);
        const size_t mark = g.chat.transcript().size();
        row.act(rig, g, ahead);
        const auto heard = [&] {
            const std::vector<std::string> lines = JoinedPlayRig::linesSince(g, mark);
            return std::find(lines.begin(), lines.end(), row.refusedLine) != lines.end();
        };
        EXPECT_TRUE(rig.passesUntil(heard, 240)) << "the host's refusal is shown";
        rig.passes(10);
        for (ItemId item : row.kept) {
            EXPECT_EQ(g.world.inventory.count(item), 0) << "its game adds nothing the host did not grant";
            EXPECT_EQ(host.givenCount(me, item), 0u);
        }
        EXPECT_FALSE(g.world.story.aveldraGift) << "the gift was asked, not kept for later";
        currentDimension(g.world)->world.setBlockWithState(ahead.x, ahead.y, ahead.z, BlockId::Air, 0);
    }
}

// A guest's way back from the fractal journey is its host's trip: the shore's
// farewell is said once the host has landed it outside, never in the Fractal
// while the request is on its way.
TEST(JoinedPrizes, AGuestLeavingTheFractalJourneyHearsTheFarewellOnceItsHostHasLandedIt)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    StoryRefs story = storyRefs(g);
    ASSERT_TRUE(story.travelTo(DimId::Fractal, glm::vec3(0.5f, 32.0f, 0.5f), false, 0, true));
    ASSERT_TRUE(rig.passesUntil([&] { return g.world.activeDim == DimId::Fractal; }, 900)) << "the host lands it there";
    // The journey floats where it landed; the frame loop's story pass runs it.
    const glm::vec3 floating = g.world.player.pos;
    const auto journeyPass = [&] {
        if (g.world.activeDim == DimId::Fractal) {
            g.world.player.pos = floating;
            g.world.player.vel = glm::vec3(0.0f);
        }
        fractalJourneyStep(story);
    };
    g.journey = FractalJourney{};
    FractalJourney::Input hold;
    hold.leaveHeld = true;
    g.journey.update(12.0f, FractalJourney::Input{});
    g.journey.update(1.9f, hold); // a few passes short of leaving
    const size_t mark = g.chat.transcript().size();
    const auto farewell = [&] {
        const std::vector<std::string> lines = JoinedPlayRig::linesSince(g, mark);
        return std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
            return l.rfind("[aveldra] You may return whenever you need to.", 0) == 0;
        });
    };
    bool saidInside = false;
    rig.holdKey(g, 88, true);
    const bool said = rig.passesUntil(
        [&] {
            journeyPass();
            saidInside = saidInside || (farewell() && g.world.activeDim == DimId::Fractal);
            return farewell();
        },
        1200);
    rig.holdKey(g, 88, false);
    EXPECT_TRUE(said) << "the host lands it and the farewell follows";
    EXPECT_FALSE(saidInside) << "nothing is said before the host's answer";
    EXPECT_NE(g.world.activeDim, DimId::Fractal);
    EXPECT_TRUE(g.journey.over());
}

namespace tevak2 {

// The Ark's countdown ends for a guest: its game asks its host for the trip
// home, and the gate's last words and the bus achievement come once the host
// has landed it in the overworld, not while it still stands in the Ark.
TEST(JoinedPrizes, AGuestTheArkSendsHomeReadsItsLastWordsOnceItsHostHasLandedIt)
{
    JoinedPlayRig rig(5, GenMode::Superflat, glm::vec3(40.5f, 5.0f, 40.5f));
    ASSERT_TRUE(rig.join());
    Session& g = rig.actor();
    StoryRefs story = storyRefs(g);
    rig.host().world.level.progression.deposited = 63; // the Ark is open
    rig.host().world.travel.arkOfferingsReady = true;
    ASSERT_TRUE(joinedplay::everyoneTo(rig, DimId::NoahsArk, 8.5f, 8.5f));
    ASSERT_EQ(g.world.activeDim, DimId::NoahsArk);
    const size_t mark = g.chat.transcript().size();
    const auto words = [&] {
        const std::vector<std::string> lines = JoinedPlayRig::linesSince(g, mark);
        return std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l == "[ARK] Zuvovoz is defeated. The storm breaks. The gate brings you home." ||
                   l == "[ARK] Your DovUrezivi Bus waits beside the Sixfold Gate. The road is yours.";
        });
    };
    // The game's achievements are bound to one world at a time: the guest's here.
    const AchievementBinding bound(
        AchievementWorld{&g.world.level.achievements, &g.world.level.achievementsHigh, {}, {}, {}});
    const auto bus = [&] { return ((g.world.level.achievements >> kBusAchievement) & 1u) != 0; };
    ASSERT_FALSE(bus());
    arkHomecoming(g.world, [&story](DimId dim, const glm::vec3& pos) { return story.travelTo(dim, pos, false, 0, false); });
    bool saidInside = false;
    const bool home = rig.passesUntil(
        [&] {
            saidInside = saidInside || (g.world.activeDim == DimId::NoahsArk && (words() > 0 || bus()));
            return g.world.activeDim == DimId::Overworld && !g.world.travel.status.requested;
        },
        1200);
    EXPECT_TRUE(home) << "the host lands it home";
    EXPECT_FALSE(saidInside) << "nothing is said or earned before the host's answer";
    EXPECT_EQ(words(), 2) << "both lines, once";
    EXPECT_TRUE(bus());
}

} // namespace tevak2
