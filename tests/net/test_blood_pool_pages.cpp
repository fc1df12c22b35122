// The host's pools of blood reach a joined client page by page: a whole set
// replaces the last one, a set with a page missing or an older one changes
// nothing, and a page the client cannot trust is dropped.

#include "ScriptedHost.h"

#include "net/WireCodecs.h"
#include "world/ByteIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace tevak2::net {

namespace {

using testsupport::ClientOnLoopback;
using testsupport::ScriptedHost;

// Every field varies with the index, so a lost, doubled or misplaced pool shows in a comparison.
// Index 2 gives the place (-97, 64.04, -2), size 0.138 and age 0.9.
std::vector<BloodPoolState> poolsOfSize(size_t n)
{
    std::vector<BloodPoolState> pools;
    for (size_t i = 0; i < n; ++i) {
        const float f = static_cast<float>(i);
        pools.push_back({{f * 1.5f - 100.0f, 64.02f + f * 0.01f, -f}, 0.12f + f * 0.009f, f * 0.45f});
    }
    return pools;
}

// An empty result can mean nothing new or a new set with no pools; only fresh tells the two apart.
std::vector<BloodPoolState> taken(Client& c, bool& fresh)
{
    std::vector<BloodPoolState> out;
    fresh = c.takeBloodPools(out);
    return out;
}

TEST(BloodPoolPages, AWholeSetReplacesTheLastAndAPartOneWaits)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    bool fresh = false;
    taken(s.client, fresh); // what the join left
    // Three pages for 160 pools hold only while a page takes 54 to 79 of them: at 53, three pages
    // would carry just 159.
    const std::vector<BloodPoolState> full = poolsOfSize(160);
    const std::vector<std::vector<uint8_t>> pages = bloodPoolPages(50, s.host.epoch, s.host.dimension, full);
    ASSERT_EQ(pages.size(), 3u);
    for (const std::vector<uint8_t>& p : pages)
        EXPECT_LE(p.size(), kSafePayload);
    // The last page goes first, so the client has to order pools by page index and not by arrival.
    s.deliver({pages[2], pages[0]});
    taken(s.client, fresh);
    EXPECT_FALSE(fresh) << "a page is missing";
    s.deliver({pages[1]});
    EXPECT_EQ(taken(s.client, fresh), full);
    EXPECT_TRUE(fresh);
    taken(s.client, fresh);
    EXPECT_FALSE(fresh) << "a set is taken once";

    // This set is whole in one page, so only its tick, 49 after 50, can be the reason to refuse
    // it.
    s.deliver(bloodPoolPages(49, s.host.epoch, s.host.dimension, poolsOfSize(3)));
    taken(s.client, fresh);
    EXPECT_FALSE(fresh) << "an older set came late";
    // A set begun and overtaken by a newer one is given up.
    const std::vector<std::vector<uint8_t>> begun = bloodPoolPages(51, s.host.epoch, s.host.dimension, full);
    s.deliver({begun[0], begun[1]});
    // No pools still make one page, which is how the client learns that the old ones are gone.
    const std::vector<std::vector<uint8_t>> dried = bloodPoolPages(52, s.host.epoch, s.host.dimension, {});
    ASSERT_EQ(dried.size(), 1u);
    s.deliver(dried);
    EXPECT_TRUE(taken(s.client, fresh).empty());
    EXPECT_TRUE(fresh) << "the host's pools have all dried up";
    // This page would complete set 51 if the client still held its first two pages, but 52 has
    // already been taken.
    s.deliver({begun[2]});
    taken(s.client, fresh);
    EXPECT_FALSE(fresh);
}

TEST(BloodPoolPages, ASetTakesAsFewPagesAsItsPoolsNeed)
{
    // The page count rounds up, except that zero pools still take one page.
    const size_t cases[][2] = {{0, 1}, {1, 1}, {kBloodPoolsPerPage, 1}, {kBloodPoolsPerPage + 1, 2}, {160, 3}};
    for (const auto& [pools, pages] : cases)
        EXPECT_EQ(bloodPoolPages(1, 1, 0, poolsOfSize(pools)).size(), pages) << pools << " pools";
}

TEST(BloodPoolPages, APageTheClientCannotTrustChangesNothing)
{
    ClientOnLoopback s;
    ASSERT_TRUE(s.join());
    bool fresh = false;
    taken(s.client, fresh);
    const ScriptedHost& h = s.host;
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // The announced count is separate from the pools written, so a page can lie about its length.
    // The two trailing arguments are offsets from the host's own epoch and dimension; zero means
    // the current world.
    auto page = [&h](uint32_t tick, uint8_t index, uint8_t pages, uint8_t announced,
                     const std::vector<BloodPoolState>& pools, uint32_t epochAhead = 0, uint8_t dimAhead = 0) {
        ByteWriter w = ScriptedHost::packet(packet::BloodPools);
        w.u32(tick);
        w.u32(h.epoch + epochAhead);
        w.u8(static_cast<uint8_t>(h.dimension + dimAhead));
        w.u8(index);
        w.u8(pages);
        w.u8(announced);
        for (const BloodPoolState& p : pools)
            writeBloodPool(w, p);
        return w.data;
    };
    const std::vector<BloodPoolState> one = poolsOfSize(1);
    // With no pools the page ends at its count byte, so dropping one byte cuts the head itself.
    std::vector<uint8_t> shortHead = page(71, 0, 1, 0, {});
    shortHead.pop_back();
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    // Ticks rise from 60 to 71, so no page can be refused merely for being old. The page of 60
    // pools tests the limit only while kBloodPoolsPerPage is below 60.
    const Case cases[] = {
        {"of another world", page(60, 0, 1, 1, one, 1)},
        {"of another dimension", page(61, 0, 1, 1, one, 0, 1)},
        {"pools announced past the end", page(62, 0, 1, 2, one)},
        {"bytes past its count", page(63, 0, 1, 0, one)},
        {"a page past the pages", page(64, 1, 1, 1, one)},
        {"no pages", page(65, 0, 0, 1, one)},
        {"more pages than a set has", page(66, 0, 5, 1, one)},
        {"more pools than a page holds", page(67, 0, 1, 60, poolsOfSize(60))},
        {"NaN place", page(68, 0, 1, 1, {{{nan, 64.0f, 0.0f}, 0.5f, 1.0f}})},
        {"NaN size", page(69, 0, 1, 1, {{{0.0f, 64.0f, 0.0f}, nan, 1.0f}})},
        {"NaN age", page(70, 0, 1, 1, {{{0.0f, 64.0f, 0.0f}, 0.5f, nan}})},
        {"short head", shortHead},
    };
    for (const Case& c : cases) {
        s.deliver({c.bytes}, 2);
        taken(s.client, fresh);
        EXPECT_FALSE(fresh) << c.name;
    }
    // Shows that the link still delivers and that no refused page blocks a later tick; without it,
    // the loop above would also pass if nothing reached the client.
    s.deliver({page(72, 0, 1, 1, one)});
    EXPECT_EQ(taken(s.client, fresh), one) << "a sound page after them still holds";
}

} // namespace

} // namespace tevak2::net
