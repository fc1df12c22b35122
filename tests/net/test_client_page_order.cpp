// How the joining client takes paged host messages: an edit page only in
// rising sequence, held until the pages before it are in; mob, player and
// roster pages at the edges of their counts, each page taken once.

#include "ScriptedHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tevak2::net {

namespace {

using testsupport::ClientOnLoopback;
using testsupport::ScriptedHost;

// Feeds a joined client hand-built pages and checks which ones it takes, and when and in what
// order their contents appear. Edits apply strictly by sequence, so a page that runs ahead is held
// until the gap before it closes. Mobs show as soon as their page arrives, while rosters and
// players stay hidden until their whole set is in. The builders write counts and indexes
// unchecked, so a case can state a wrong one. The tests raise the tick between sets, so that an
// old tick is met only where it is the thing tested.
struct PageEdit {
    uint32_t sequence;
    int32_t y = 60;
    uint16_t block = 2;
};

// afterId is the edit the page follows on from; the client holds the page until it has reached
// that one. Epoch and dimension are the host's own, so a page is refused for its edits and not for
// its world.
std::vector<uint8_t> editPage(const ScriptedHost& h, uint32_t tick, uint32_t afterId,
                              const std::vector<PageEdit>& edits)
{
    ByteWriter w = ScriptedHost::packet(packet::Snapshot);
    w.u32(tick);
    w.u32(h.epoch);
    w.u8(h.dimension);
    w.u32(0);
    w.u32(0);
    w.u32(afterId);
    w.u16(static_cast<uint16_t>(edits.size()));
    for (const PageEdit& e : edits) {
        w.u32(e.sequence);
        w.i32(5);
        w.i32(e.y);
        w.i32(-7);
        w.u16(e.block);
        w.u8(1);
    }
    writeTornado(w, TornadoState{});
    return w.data;
}

std::vector<uint32_t> sequences(const std::vector<EditRecord>& edits)
{
    std::vector<uint32_t> out;
    for (const EditRecord& e : edits)
        out.push_back(e.id);
    return out;
}

std::vector<uint8_t> mobPage(const ScriptedHost& h, uint32_t tick, uint16_t index, uint16_t count, uint32_t firstId,
                             uint16_t mobs)
{
    ByteWriter w = ScriptedHost::packet(packet::MobFragment);
    w.u32(tick);
    w.u32(h.epoch);
    w.u8(h.dimension);
    w.u16(index);
    w.u16(count);
    w.u16(mobs);
    for (uint16_t i = 0; i < mobs; ++i) {
        MobState m;
        m.id = firstId + i;
        m.pos = {static_cast<float>(i), 64.0f, 0.0f};
        writeMobState(w, m);
    }
    return w.data;
}

bool holdsMob(const Client& c, uint32_t id)
{
    const std::vector<MobState>& mobs = c.mobs();
    return std::any_of(mobs.begin(), mobs.end(), [id](const MobState& m) { return m.id == id; });
}

// Entry i is called name + i, such as "r301-0", so a roster read back shows which page it came
// from.
std::vector<uint8_t> rosterPage(uint32_t tick, uint16_t index, uint16_t count, uint16_t entries,
                                const std::string& name)
{
    ByteWriter w = ScriptedHost::packet(packet::RosterPage);
    w.u32(tick);
    w.u16(index);
    w.u16(count);
    w.u8(1);
    w.u8(0);
    w.u16(entries);
    for (uint16_t i = 0; i < entries; ++i) {
        w.u8(static_cast<uint8_t>(i));
        w.str(name + std::to_string(i));
        w.str("");
        w.str("");
    }
    return w.data;
}

std::vector<uint8_t> playerPage(uint32_t tick, uint16_t index, uint16_t count, uint8_t id)
{
    ByteWriter w = ScriptedHost::packet(packet::PlayerPage);
    w.u32(tick);
    w.u16(index);
    w.u16(count);
    w.u16(1);
    PlayerState p;
    p.id = id;
    writePlayerState(w, p);
    return w.data;
}

} // namespace

TEST(ClientPageOrder, AnEditPageIsTakenOnlyInRisingSequence)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    s.client.drainEdits();
    const struct {
        const char* name;
        std::vector<PageEdit> edits; // sequences after the client's last edit
        bool taken;
    } cases[] = {
        {"two rising, at the column's and the block table's ends", {{1, 0, 0}, {2, 255, 447}}, true},
        {"a repeated sequence", {{1}, {1}}, false},
        {"falling sequences", {{2}, {1}}, false},
        {"a sequence no newer than the page's start", {{0}}, false},
        {"below the column", {{1, -1, 2}}, false},
        {"above the column", {{1, 256, 2}}, false},
        {"a block past the table", {{1, 60, 448}}, false},
        {"one edit", {{1, 64, 9}}, true},
    };
    uint32_t tick = 100;
    for (const auto& c : cases) {
        // A case's sequences are offsets from here: with a last edit of 10, {2} then {1} goes out
        // as 12 then 11. A refused page leaves this value alone, so the next case starts from the
        // same point.
        const uint32_t last = s.client.lastEditId();
        std::vector<PageEdit> page = c.edits;
        for (PageEdit& e : page)
            e.sequence += last;
        // The page follows on from last, which the client already has, so it is not held back
        // waiting and a missing edit means a refusal.
        s.deliver({editPage(s.host, ++tick, last, page)});
        const std::vector<EditRecord> got = s.client.drainEdits();
        if (!c.taken) {
            // Nothing may come through, not even a good edit ahead of the bad one: in {1}, {1} the
            // first is valid by itself.
            EXPECT_TRUE(got.empty()) << c.name;
            EXPECT_EQ(s.client.lastEditId(), last) << c.name;
            continue;
        }
        ASSERT_EQ(got.size(), page.size()) << c.name;
        for (size_t i = 0; i < page.size(); ++i) {
            EXPECT_EQ(got[i].id, page[i].sequence) << c.name;
            EXPECT_EQ(got[i].y, page[i].y) << c.name;
            EXPECT_EQ(got[i].block, page[i].block) << c.name;
            EXPECT_EQ(got[i].x, 5) << c.name;
            EXPECT_EQ(got[i].z, -7) << c.name;
            EXPECT_EQ(got[i].state, 1) << c.name;
        }
        EXPECT_EQ(s.client.lastEditId(), page.back().sequence) << c.name;
    }

    // A page that runs ahead waits for the one before it; a page seen again adds nothing.
    const uint32_t base = s.client.lastEditId();
    // This page follows base + 2, which the client lacks, so it waits. When base + 1 and base + 2
    // arrive, all four come out in one drain, in order.
    s.deliver({editPage(s.host, ++tick, base + 2, {{base + 3}, {base + 4}})});
    EXPECT_TRUE(s.client.drainEdits().empty());
    s.deliver({editPage(s.host, ++tick, base, {{base + 1}, {base + 2}})});
    EXPECT_EQ(sequences(s.client.drainEdits()), (std::vector<uint32_t>{base + 1, base + 2, base + 3, base + 4}));
    s.deliver({editPage(s.host, ++tick, base, {{base + 1}, {base + 2}})});
    EXPECT_TRUE(s.client.drainEdits().empty());
    EXPECT_EQ(s.client.lastEditId(), base + 4);
}

TEST(ClientPageOrder, MobPagesAtTheEdgesOfTheirCounts)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    const struct {
        const char* name;
        uint16_t index, count, mobs;
        bool taken;
    } cases[] = {
        {"one page of one", 0, 1, 1, true},     {"a set of no pages", 0, 0, 1, false},
        {"the last of 32 pages", 31, 32, 1, true}, {"a set of 33 pages", 0, 33, 1, false},
        {"an index past the set", 2, 2, 1, false}, {"22 mobs", 0, 1, 22, true},
        {"23 mobs", 0, 1, 23, false},
    };
    uint32_t tick = 200, id = 1000;
    for (const auto& c : cases) {
        // A hundred apart, more than a page here holds, so a mob that is found can only be from
        // this case.
        id += 100;
        s.deliver({mobPage(s.host, ++tick, c.index, c.count, id, c.mobs)});
        EXPECT_EQ(holdsMob(s.client, id), c.taken) << c.name;
        // With 22 mobs from id 1600 the last is 1621; finding it shows that the page was read to
        // its end. For a refused page neither end may be there.
        EXPECT_EQ(holdsMob(s.client, id + c.mobs - 1), c.taken) << c.name;
    }
    // A whole set replaces what was held; an older set is refused.
    s.deliver({mobPage(s.host, ++tick, 1, 2, 50, 1)});
    EXPECT_TRUE(holdsMob(s.client, 50));
    s.deliver({mobPage(s.host, tick, 1, 2, 60, 1)}); // the same page again
    EXPECT_FALSE(holdsMob(s.client, 60));
    // Arriving last, page 0 still goes first in the list: order follows the page index, not
    // arrival. The size of 2 also shows that the earlier sets are gone.
    s.deliver({mobPage(s.host, tick, 0, 2, 40, 1)});
    ASSERT_EQ(s.client.mobs().size(), 2u);
    EXPECT_EQ(s.client.mobs()[0].id, 40u);
    EXPECT_EQ(s.client.mobs()[1].id, 50u);
    s.deliver({mobPage(s.host, tick - 1, 0, 1, 70, 1)});
    EXPECT_FALSE(holdsMob(s.client, 70));
}

TEST(ClientPageOrder, RosterAndPlayerPagesPublishOnceEveryPageIsIn)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    const struct {
        const char* name;
        uint16_t index, count, entries;
        bool taken;
    } rosters[] = {
        {"12 entries", 0, 1, 12, true},      {"13 entries", 0, 1, 13, false},
        {"a set of no pages", 0, 0, 1, false}, {"a set of 33 pages", 0, 33, 1, false},
        {"an index past the set", 1, 1, 1, false},
    };
    uint32_t tick = 300;
    for (const auto& c : rosters) {
        const size_t before = s.client.roster().size();
        // tick + 1 is the tick this page is about to get, so the name is new for each case and
        // cannot match an older roster.
        const std::string name = std::string("r") + std::to_string(tick + 1) + "-";
        s.deliver({rosterPage(++tick, c.index, c.count, c.entries, name)});
        const bool fresh = !s.client.roster().empty() && s.client.roster()[0].name == name + "0";
        EXPECT_EQ(fresh, c.taken) << c.name;
        if (c.taken) {
            EXPECT_EQ(s.client.roster().size(), c.entries) << c.name;
        } else {
            EXPECT_EQ(s.client.roster().size(), before) << c.name;
        }
    }
    // Two roster pages in either order, a page past the set and the second of a
    // repeated index ignored.
    s.deliver({rosterPage(++tick, 2, 2, 1, "x")});
    s.deliver({rosterPage(tick, 1, 2, 1, "b")});
    s.deliver({rosterPage(tick, 1, 2, 1, "c")});
    // The roster still held is the 12-entry one from the first case, so index 0 is valid.
    EXPECT_NE(s.client.roster()[0].name, "b0");
    s.deliver({rosterPage(tick, 0, 2, 1, "a")});
    ASSERT_EQ(s.client.roster().size(), 2u);
    // Here arrival order decides: page 1 came first, so b0 stands before a0, unlike the mobs.
    EXPECT_EQ(s.client.roster()[0].name, "b0");
    EXPECT_EQ(s.client.roster()[1].name, "a0");

    // Player pages: a set of 32 needs all 32; an index past 31 counts for nothing.
    tick = 400;
    s.deliver({playerPage(++tick, 0, 1, 20)});
    ASSERT_EQ(s.client.players().size(), 1u);
    EXPECT_EQ(s.client.players()[0].id, 20);
    // If this page counted, it and the 31 that follow would make 32 and publish the set too early.
    s.deliver({playerPage(++tick, 32, 32, 99)});
    for (uint16_t i = 0; i < 31; ++i)
        s.host.send(playerPage(tick, i, 32, static_cast<uint8_t>(30 + i)));
    // The 31 pages were sent without a step between them, so these steps have to carry them all
    // across before the check.
    s.step(6);
    EXPECT_EQ(s.client.players()[0].id, 20);
    // The one missing page completes the set, and ids 30 to 61 replace player 20 in one go.
    s.deliver({playerPage(tick, 31, 32, 61)});
    ASSERT_EQ(s.client.players().size(), 32u);
    EXPECT_EQ(s.client.players()[0].id, 30);
    EXPECT_EQ(s.client.players()[31].id, 61);
    s.deliver({playerPage(tick - 1, 0, 1, 21)});
    EXPECT_EQ(s.client.players().size(), 32u);
}

} // namespace tevak2::net
