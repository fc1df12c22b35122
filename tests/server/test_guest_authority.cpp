// A scripted guest that says what it likes about itself, against a real host on
// loopback: it claims Creative, edits out of reach, states a far jump and edits
// there. A second guest watches; none of those edits may reach it or the host's
// world, while one plain edit does (so the witness is known to see).

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemRegistry.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "player/PlayerController.h"
#include "entity/Player.h"
#include "inventory/Inventory.h"
#include "level/LevelData.h"
#include "server/BlockChanges.h"
#include "server/GuestEdits.h"
#include "server/WorldEdits.h"
#include "server/WorldEvents.h"
#include "server/WorldSession.h"
#include "world/Chisel.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <memory>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

struct GuestAuthorityRig {
    WorldSession w;
    net::Client mallory, witness;
    net::PlayerState hostState, malloryState, witnessState;
    std::vector<net::EditRecord> witnessed, toldMallory;
    double now = 1.0;

    GuestAuthorityRig()
    {
        BlockRegistry::init();
        ItemRegistry::init();
        w.dimensions[0] = std::make_unique<Dimension>(DimId::Overworld, 5, "", false, GenMode::Superflat,
                                                      SuperflatConfig{});
        w.host = std::make_unique<net::Host>();
        hostState.pos = malloryState.pos = witnessState.pos = {4.0f, 70.0f, -2.0f};
        malloryState.gameMode = 1; // what it claims; the world is Survival
        // Ground for the plain placements beside the guests, which float: a
        // placed block stands on a face its placer could aim at.
        for (int z = -6; z <= 0; ++z)
            for (int x = 0; x <= 3; ++x)
                world().setBlock(x, 69, z, BlockId::Stone);
    }
    World& world() { return w.dimensions[0]->world; }
    net::Host& host() { return *w.host; }
    void frame()
    {
        now += 0.02;
        w.now = now;
        host().update(now, hostState);
        handleClientEdits(w);
        mallory.update(now, malloryState);
        witness.update(now, witnessState);
        for (const net::EditRecord& e : witness.drainEdits())
            witnessed.push_back(e);
        for (const net::EditRecord& e : mallory.drainEdits())
            toldMallory.push_back(e);
        std::this_thread::sleep_for(std::chrono::microseconds(150));
    }
    bool frameUntil(const std::function<bool()>& done, int frames)
    {
        for (int i = 0; i < frames && !done(); ++i)
            frame();
        return done();
    }
    bool join()
    {
        const uint16_t port = host().transport().localPort();
        return mallory.connect("127.0.0.1", port, "mallory") && witness.connect("127.0.0.1", port, "witness") &&
               frameUntil([this] { return mallory.worldEpoch() != 0 && witness.worldEpoch() != 0; }, 400);
    }
    // An echo goes out as the host's own block; a landed edit carries another.
    bool anyAt(const std::vector<net::EditRecord>& edits, const glm::ivec3& cell) const
    {
        for (const net::EditRecord& e : edits)
            if (glm::ivec3(e.x, e.y, e.z) == cell)
                return true;
        return false;
    }
    bool seenBy(const std::vector<net::EditRecord>& edits, const glm::ivec3& cell, BlockId block) const
    {
        for (const net::EditRecord& e : edits)
            if (glm::ivec3(e.x, e.y, e.z) == cell && e.block == static_cast<uint16_t>(block))
                return true;
        return false;
    }
    // The host's give: what the guest places comes out of its pack.
    void give(uint16_t item, int count)
    {
        host().sendAdminAction(mallory.myId(),
                               net::AdminAction{0, static_cast<uint8_t>(net::AdminActionKind::Give), item, count, 0});
    }
    glm::vec3 hostViewOfMallory()
    {
        for (const net::PlayerState& p : host().clientStates())
            if (p.id == mallory.myId())
                return p.pos;
        return glm::vec3(0.0f);
    }
};

} // namespace

TEST(GuestAuthority, ClaimedModeFarEditsAndStatedJumpsNeverLand)
{
    GuestAuthorityRig r;
    ASSERT_TRUE(r.host().startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(r.join());
    const uint16_t dirt = itemOfBlock(BlockId::Dirt);
    const glm::ivec3 bedrock(6, 70, -2), emptyHanded(3, 70, -1), far(4, 70, 46), plain(2, 70, -3);
    r.world().setBlock(bedrock.x, bedrock.y, bedrock.z, BlockId::Bedrock);
    r.frameUntil([] { return false; }, 20);
    EXPECT_EQ(r.host().guestMode(r.mallory.myId()), uint8_t{0}) << "the world's mode, not the claim";

    r.mallory.requestEdit(bedrock.x, bedrock.y, bedrock.z, 0, 0, 0xFFFF, 1);
    r.mallory.requestEdit(emptyHanded.x, emptyHanded.y, emptyHanded.z, static_cast<uint16_t>(BlockId::Dirt), 0,
                          0xFFFF, 1);
    r.mallory.requestEdit(far.x, far.y, far.z, static_cast<uint16_t>(BlockId::Dirt), 0, dirt, 1);
    ASSERT_TRUE(r.frameUntil([&] { return r.mallory.pendingEditCount() == 0; }, 200));
    r.frameUntil([] { return false; }, 20);
    EXPECT_EQ(r.world().getBlock(bedrock.x, bedrock.y, bedrock.z), BlockId::Bedrock);
    EXPECT_EQ(r.world().getBlock(emptyHanded.x, emptyHanded.y, emptyHanded.z), BlockId::Air);
    EXPECT_EQ(r.world().getBlock(far.x, far.y, far.z), BlockId::Air);
    // Told to the sender alone, as issue 118 asked.
    EXPECT_TRUE(r.seenBy(r.toldMallory, bedrock, BlockId::Bedrock)) << "a refusal is told to its sender";

    // A stated jump of 7,000 blocks is not believed, and an edit there is refused.
    const glm::vec3 before = r.hostViewOfMallory();
    r.malloryState.pos = {7004.0f, 70.0f, -2.0f};
    r.frameUntil([] { return false; }, 20);
    EXPECT_LT(glm::distance(r.hostViewOfMallory(), before), 1.0f);
    const glm::ivec3 there(7005, 70, -2);
    r.mallory.requestEdit(there.x, there.y, there.z, static_cast<uint16_t>(BlockId::Dirt), 0, dirt, 0);
    r.frameUntil([] { return false; }, 60);
    EXPECT_LT(glm::distance(r.hostViewOfMallory(), before), 1.0f);
    EXPECT_EQ(r.world().getBlock(there.x, there.y, there.z), BlockId::Air);

    // Back where the host saw it, the edit from afar is judged from there and
    // refused; one plain edit lands and the witness sees it.
    r.malloryState.pos = before;
    ASSERT_TRUE(r.frameUntil([&] { return r.mallory.pendingEditCount() == 0; }, 300));
    EXPECT_EQ(r.world().getBlock(there.x, there.y, there.z), BlockId::Air);
    r.give(dirt, 1);
    r.mallory.requestEdit(plain.x, plain.y, plain.z, static_cast<uint16_t>(BlockId::Dirt), 0, dirt, 0);
    ASSERT_TRUE(r.frameUntil([&] { return r.seenBy(r.witnessed, plain, BlockId::Dirt); }, 300))
        << "the witness sees plain edits";
    EXPECT_FALSE(r.seenBy(r.witnessed, bedrock, BlockId::Air));
    for (const glm::ivec3& cell : {emptyHanded, far, there})
        EXPECT_FALSE(r.seenBy(r.witnessed, cell, BlockId::Dirt)) << cell.x << " " << cell.y << " " << cell.z;

    // Creative rules follow the host's record once a host command gives Creative.
    r.host().sendAdminAction(r.mallory.myId(), net::AdminAction{0, 0, 1, 0, 0});
    EXPECT_EQ(r.host().guestMode(r.mallory.myId()), uint8_t{1});
    r.mallory.requestEdit(bedrock.x, bedrock.y, bedrock.z, 0, 0, 0xFFFF, 1);
    ASSERT_TRUE(r.frameUntil([&] { return r.seenBy(r.witnessed, bedrock, BlockId::Air); }, 300));
    EXPECT_EQ(r.world().getBlock(bedrock.x, bedrock.y, bedrock.z), BlockId::Air);
}

// A half-sized guest is judged from its own eyes, 0.81 above its feet, and
// reaches three blocks from there: a full body's eye would take the cell below
// out of reach and bring the one above into it.
TEST(GuestAuthority, AHalfSizedGuestReachesFromItsOwnEyes)
{
    GuestAuthorityRig r;
    ASSERT_TRUE(r.host().startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(r.join());
    r.host().sendAdminAction(r.mallory.myId(), net::AdminAction{0, 0, static_cast<uint8_t>(GameMode::DaloQuorrin), 0, 0});
    ASSERT_EQ(r.host().guestMode(r.mallory.myId()), static_cast<uint8_t>(GameMode::DaloQuorrin));
    struct Case {
        glm::ivec3 cell; // the feet stand at (4, 70, -2), the eye at y 70.81
        bool lands;
    };
    const Case cases[] = {{{4, 68, -2}, true}, {{4, 67, -2}, false}, {{4, 73, -2}, true}, {{4, 74, -2}, false}};
    // Each cell beside a block whose face looks back at the guest's column.
    for (const Case& c : cases) {
        r.world().setBlock(c.cell.x, c.cell.y, c.cell.z, BlockId::Air);
        r.world().setBlock(c.cell.x + 1, c.cell.y, c.cell.z, BlockId::Stone);
    }
    const uint16_t dirt = itemOfBlock(BlockId::Dirt);
    r.give(dirt, 4);
    r.frameUntil([] { return false; }, 20);
    for (const Case& c : cases)
        r.mallory.requestEdit(c.cell.x, c.cell.y, c.cell.z, static_cast<uint16_t>(BlockId::Dirt), 0, dirt, 0);
    ASSERT_TRUE(r.frameUntil([&] { return r.mallory.pendingEditCount() == 0; }, 300));
    r.frameUntil([] { return false; }, 20);
    for (const Case& c : cases)
        EXPECT_EQ(r.world().getBlock(c.cell.x, c.cell.y, c.cell.z) == BlockId::Dirt, c.lands) << c.cell.y;
}

// A Survival guest places only what a Survival player can hold, from a hand
// that places it, and fells only a tree within its reach; what the host
// refuses goes back to the sender alone (issue 118 asked for it), so the witness
// never hears of it.
TEST(GuestAuthority, SurvivalPlacementsAndFellsLandOnlyWhenTheHostBelievesThem)
{
    GuestAuthorityRig r;
    r.malloryState.gameMode = 0;
    ASSERT_TRUE(r.host().startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(r.join());
    for (int y = 70; y <= 74; ++y)
        r.world().setBlockWithState(4, y, 1, BlockId::WoodOak, 0x80);
    for (int x = 5; x <= 25; ++x)
        r.world().setBlockWithState(x, 74, 1, BlockId::LeavesOak, 0x80);
    r.world().setBlockWithState(4, 70, 22, BlockId::WoodOak, 0x80); // a lone tree out of reach
    r.host().sendStackGrant(r.mallory.myId(), ItemStack(items::LeafAxe, 1));
    r.give(itemOfBlock(BlockId::Cobblestone), 1);
    r.frameUntil([] { return false; }, 20);

    struct Ask {
        const char* what;
        glm::ivec3 cell;
        BlockId block;
        uint16_t held;
        bool lands;
    } asks[] = {
        {"bedrock from bedrock", {3, 70, -4}, BlockId::Bedrock, itemOfBlock(BlockId::Bedrock), false},
        {"bedrock from cobblestone", {3, 70, -5}, BlockId::Bedrock, itemOfBlock(BlockId::Cobblestone), false},
        {"coal ore from coal ore", {2, 70, -5}, BlockId::CoalOre, itemOfBlock(BlockId::CoalOre), false},
        {"cobblestone from cobblestone", {2, 70, -4}, BlockId::Cobblestone, itemOfBlock(BlockId::Cobblestone), true},
        {"a lone tree out of reach", {4, 70, 22}, BlockId::Air, items::LeafAxe, false},
        {"a far leaf with a plain axe", {23, 74, 1}, BlockId::Air, items::IronAxe, false},
    };
    for (const Ask& a : asks)
        r.mallory.requestEdit(a.cell.x, a.cell.y, a.cell.z, static_cast<uint16_t>(a.block), 0, a.held, 0);
    // The fell of the tree, in the order the guest's game breaks it: near
    // leaves first, which cuts the far ones off the trunk before they arrive.
    const std::vector<glm::ivec3> fell = PlayerController::fellingCells(r.world(), {4, 74, 1});
    ASSERT_EQ(fell.size(), size_t{26});
    for (const glm::ivec3& c : fell)
        if (c != glm::ivec3(23, 74, 1))
            r.mallory.requestEdit(c.x, c.y, c.z, 0, 0, items::LeafAxe, 0);
    ASSERT_TRUE(r.frameUntil([&] { return r.mallory.pendingEditCount() == 0; }, 300));
    ASSERT_TRUE(r.frameUntil([&] { return r.seenBy(r.witnessed, {2, 70, -4}, BlockId::Cobblestone); }, 300));
    r.frameUntil([] { return false; }, 40);
    for (const glm::ivec3& c : fell)
        if (c != glm::ivec3(23, 74, 1)) {
            EXPECT_EQ(r.world().getBlock(c.x, c.y, c.z), BlockId::Air) << "fell " << c.x << " " << c.y << " " << c.z;
            EXPECT_TRUE(r.seenBy(r.witnessed, c, BlockId::Air)) << "fell " << c.x << " " << c.y << " " << c.z;
        }
    for (const Ask& a : asks) {
        const BlockId there = r.world().getBlock(a.cell.x, a.cell.y, a.cell.z);
        if (a.lands) {
            EXPECT_EQ(there, a.block) << a.what;
            EXPECT_TRUE(r.seenBy(r.witnessed, a.cell, a.block)) << a.what;
        } else {
            EXPECT_NE(there, a.block) << a.what;
            EXPECT_FALSE(r.anyAt(r.witnessed, a.cell)) << "the witness hears of a refusal: " << a.what;
            EXPECT_TRUE(r.anyAt(r.toldMallory, a.cell)) << "the sender hears of its refusal: " << a.what;
        }
    }
}

// A guest's game places from a stack it has already spent (its last block
// leaves the hand empty) or from the offhand: its request names the block's
// own item, and the host takes it.
TEST(GuestAuthority, AGuestsLastBlockAndOffhandBlockLand)
{
    GuestAuthorityRig r;
    r.malloryState.gameMode = 0;
    ASSERT_TRUE(r.host().startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(r.join());
    r.give(itemOfBlock(BlockId::Cobblestone), 1);
    r.give(itemOfBlock(BlockId::Planks), 1);
    r.frameUntil([] { return false; }, 20);

    Player player;
    Inventory inventory;
    LevelData level;
    uint32_t seed = 5;
    WorldEvents events;
    WorldEdits edits;
    net::Client* guest = &r.mallory;
    Dimension* view = r.w.dimensions[0].get();
    edits.client = [guest] { return guest; };
    edits.currentDimension = [view] { return view; };
    edits.currentDim = [] { return DimId::Overworld; };
    edits.player = &player;
    edits.inventory = &inventory;
    BlockHookRefs hooks(edits, player, inventory, level, seed, events);

    const glm::ivec3 last(2, 70, -4), offhand(3, 70, -4);
    onBlockPlaced(hooks, last, BlockId::Cobblestone, 0); // the hand is empty by now
    inventory.slot(inventory.selectedHotbar()) = ItemStack(items::IronSword, 1);
    onBlockPlaced(hooks, offhand, BlockId::Planks, 0);
    ASSERT_TRUE(r.frameUntil([&] { return r.seenBy(r.witnessed, offhand, BlockId::Planks); }, 300));
    EXPECT_EQ(r.world().getBlock(last.x, last.y, last.z), BlockId::Cobblestone);
    EXPECT_EQ(r.world().getBlock(offhand.x, offhand.y, offhand.z), BlockId::Planks);
}

// A guest's break of a carved block drops the materials it was carved from,
// as the host's own break does; in creative it drops none and keeps nothing
// behind for a later break of that cell to hand out. The mode is the one the
// host granted, whatever the guest claims, and the break sent again drops
// nothing more.
TEST(GuestAuthority, AGuestsBreakOfACarvedBlockDropsItsMaterials)
{
    struct Case {
        uint8_t granted, claimed;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{1, 0}, Case{0, 1}}) {
        const uint8_t mode = c.granted;
        SCOPED_TRACE("granted " + std::to_string(c.granted) + " claimed " + std::to_string(c.claimed));
        GuestAuthorityRig r;
        r.malloryState.gameMode = c.claimed;
        ASSERT_TRUE(r.host().startDirect("127.0.0.1", 0, 5));
        r.host().setSessionInfo({255, mode}); // the mode the host grants its guests
        ASSERT_TRUE(r.join());
        const glm::ivec3 cell(3, 70, -3);
        BitVolume v;
        v.palette = {BlockId::Air, BlockId::Stone, BlockId::Planks};
        for (int i = 0; i < BitVolume::kBits; ++i)
            v.bits[i] = static_cast<uint8_t>(i % 3);
        r.world().setChisel(cell.x, cell.y, cell.z, v, 0);
        r.frameUntil([] { return false; }, 20);
        r.mallory.requestEdit(cell.x, cell.y, cell.z, 0, 0, ITEM_NONE, 0);
        ASSERT_TRUE(r.frameUntil([&] { return r.world().getBlock(cell.x, cell.y, cell.z) == BlockId::Air; }, 300));
        r.mallory.requestEdit(cell.x, cell.y, cell.z, 0, 0, ITEM_NONE, 0);
        ASSERT_TRUE(r.frameUntil([&] { return r.mallory.pendingEditCount() == 0; }, 300));
        r.frameUntil([] { return false; }, 10);
        std::map<ItemId, int> dropped;
        const EntityManager& em = *r.w.dimensions[0]->entities;
        for (const auto* list : {&em.entities(), &em.pending()})
            for (const Entity& e : *list)
                if (e.type == EntityType::DroppedItem)
                    dropped[e.item.id] += e.item.count;
        const std::map<ItemId, int> expect = mode == 0 ? std::map<ItemId, int>{{itemOfBlock(BlockId::Stone), 1},
                                                                                {itemOfBlock(BlockId::Planks), 1}}
                                                       : std::map<ItemId, int>{};
        EXPECT_EQ(dropped, expect);
        EXPECT_FALSE(r.world().takeBrokenChisel(cell.x, cell.y, cell.z)) << "the volume was handed back";
    }
}
