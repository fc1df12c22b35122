// Scripted uses a guest asks of a real host on loopback, in the sewer: what
// each writes into the host's world (its own cell, the one above, nothing
// around), what a second guest hears of it and what the sender is told and given.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/EntityType.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "world/ContainerStore.h"
#include "dimension/Dimension.h"
#include "entity/EntityManager.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/GuestEdits.h"
#include "server/WorldSession.h"
#include "world/machines/JadeMachines.h"
#include "world/gen/WorldGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace tevak2;

namespace {

constexpr uint8_t kSewer = static_cast<uint8_t>(DimId::Poop);
constexpr uint8_t kSewerUse = 0x40;

struct SewerHostRig {
    uint8_t here;
    WorldSession w;
    net::Client sender, witness;
    net::PlayerState hostState, senderState, witnessState;
    std::vector<net::EditRecord> witnessed, toldSender;
    std::vector<net::LootGrant> given;
    double now = 1.0;

    explicit SewerHostRig(DimId where = DimId::Poop) : here(static_cast<uint8_t>(where))
    {
        BlockRegistry::init();
        ItemRegistry::init();
        w.dimensions[here] = std::make_unique<Dimension>(where, 5, "", false, GenMode::Superflat, SuperflatConfig{});
        w.activeDim = where;
        w.host = std::make_unique<net::Host>();
        hostState.pos = senderState.pos = witnessState.pos = {4.0f, 70.0f, -2.0f};
        hostState.dimension = here;
    }
    World& world() { return w.dimensions[here]->world; }
    void frame()
    {
        now += 0.02;
        w.now = now;
        w.host->update(now, hostState);
        handleClientEdits(w);
        sender.update(now, senderState);
        witness.update(now, witnessState);
        for (const net::EditRecord& e : witness.drainEdits())
            witnessed.push_back(e);
        for (const net::EditRecord& e : sender.drainEdits())
            toldSender.push_back(e);
        for (const net::LootGrant& g : sender.drainLoot())
            given.push_back(g);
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
        const uint16_t port = w.host->transport().localPort();
        return sender.connect("127.0.0.1", port, "sender") && witness.connect("127.0.0.1", port, "witness") &&
               frameUntil([this] { return sender.worldEpoch() != 0 && witness.worldEpoch() != 0; }, 400);
    }
};

std::string editText(const net::EditRecord& e)
{
    return std::to_string(e.x) + " " + std::to_string(e.y) + " " + std::to_string(e.z) + " " +
           std::to_string(e.block) + ":" + std::to_string(e.state) + " dim " + std::to_string(e.dimension);
}

// The edits heard, sorted and without repeats, so that the order of the pages does not count.
std::string heard(const std::vector<net::EditRecord>& edits)
{
    std::vector<std::string> rows;
    for (const net::EditRecord& e : edits)
        rows.push_back(editText(e));
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::string s;
    for (const std::string& r : rows)
        s += "  " + r + "\n";
    return s;
}

} // namespace

TEST(GuestScriptedWrites, EachSewerUseWritesItsOwnCellOrTheOneAboveAndNothingAround)
{
    SewerHostRig r;
    ASSERT_TRUE(r.w.host->startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(r.join());
    ASSERT_EQ(r.sender.sourceDimension(), kSewer);
    // What the uses spend is in the sender's pack: a refused one gives back only that.
    r.w.host->noteItemGiven(r.sender.myId(), items::SlurryBulb, 2);
    r.w.host->noteItemGiven(r.sender.myId(), items::EmptyCanister, 2);

    // What each use leaves in its own cell and the one above, and what the
    // sender gets back: a crop on the planter only under a replaceable block
    // (else the bulb back), the valve's bit flipped, a canister filled only
    // from a fresh vent (else the empty one back).
    const struct Use {
        const char* what;
        glm::ivec3 cell;
        BlockId block;
        uint8_t state;
        ItemId held;
        BlockId above; // what stands on the used block beforehand
        uint8_t stateAfter;
        BlockId aboveAfter;
        ItemId given;
    } uses[] = {
        {"planter under air", {1, 70, -2}, BlockId::FloatingSlurryPlanter, 0, items::SlurryBulb, BlockId::Air, 0,
         BlockId::MutantSlurryCrop, ITEM_NONE},
        {"planter under stone", {4, 70, 1}, BlockId::FloatingSlurryPlanter, 0, items::SlurryBulb, BlockId::Stone, 0,
         BlockId::Stone, items::SlurryBulb},
        {"shut valve", {7, 70, -2}, BlockId::PipeValve, 0, ITEM_NONE, BlockId::Air, 1, BlockId::Air, ITEM_NONE},
        {"fresh vent", {4, 70, -5}, BlockId::MethaneVent, 0, items::EmptyCanister, BlockId::Air, 1, BlockId::Air,
         items::MethaneCanister},
        {"spent vent", {1, 70, -5}, BlockId::MethaneVent, 1, items::EmptyCanister, BlockId::Air, 1, BlockId::Air,
         items::EmptyCanister},
    };
    // Every cell around a use is marked, so a write beside or below shows.
    for (const Use& u : uses) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx)
                    r.world().setBlock(u.cell.x + dx, u.cell.y + dy, u.cell.z + dz,
                                       dy < 0 ? BlockId::Cobblestone : BlockId::Air);
        r.world().setBlockWithState(u.cell.x, u.cell.y, u.cell.z, u.block, u.state);
        r.world().setBlock(u.cell.x, u.cell.y + 1, u.cell.z, u.above);
    }
    r.frameUntil([] { return false; }, 20);
    r.witnessed.clear();
    r.toldSender.clear();

    for (const Use& u : uses)
        r.sender.requestEdit(u.cell.x, u.cell.y, u.cell.z, static_cast<uint16_t>(u.block),
                             static_cast<uint8_t>(u.state | kSewerUse), u.held, 0);
    ASSERT_TRUE(r.frameUntil([&] { return r.sender.pendingEditCount() == 0; }, 300));
    r.frameUntil([] { return false; }, 40);

    std::vector<std::string> witnessWant, senderWant;
    std::vector<ItemId> givenWant;
    for (const Use& u : uses) {
        SCOPED_TRACE(u.what);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    const glm::ivec3 c = u.cell + glm::ivec3(dx, dy, dz);
                    const bool own = dx == 0 && dz == 0 && dy == 0, above = dx == 0 && dz == 0 && dy == 1;
                    const BlockId want = own ? u.block : above ? u.aboveAfter : dy < 0 ? BlockId::Cobblestone : BlockId::Air;
                    EXPECT_EQ(r.world().getBlock(c.x, c.y, c.z), want) << dx << "," << dy << "," << dz;
                    EXPECT_EQ(r.world().getBlockState(c.x, c.y, c.z), own ? u.stateAfter : 0) << dx << "," << dy << "," << dz;
                }
        // A write is heard by every player of the dimension; its sender is also
        // told the cell it asked for, changed or not.
        auto edit = [](glm::ivec3 at, BlockId b, uint8_t state) {
            net::EditRecord e;
            e.x = at.x;
            e.y = at.y;
            e.z = at.z;
            e.block = static_cast<uint16_t>(b);
            e.state = state;
            e.dimension = kSewer;
            return e;
        };
        const net::EditRecord own = edit(u.cell, u.block, u.stateAfter);
        senderWant.push_back(editText(own));
        if (u.stateAfter != u.state)
            witnessWant.push_back(editText(own));
        if (u.aboveAfter != u.above) {
            const net::EditRecord up = edit(u.cell + glm::ivec3(0, 1, 0), u.aboveAfter, 0);
            witnessWant.push_back(editText(up));
            senderWant.push_back(editText(up));
        }
        if (u.given != ITEM_NONE)
            givenWant.push_back(u.given);
    }
    auto rows = [](std::vector<std::string> v) {
        std::sort(v.begin(), v.end());
        std::string s;
        for (const std::string& r : v)
            s += "  " + r + "\n";
        return s;
    };
    EXPECT_EQ(heard(r.witnessed), rows(witnessWant));
    EXPECT_EQ(heard(r.toldSender), rows(senderWant));
    std::vector<ItemId> given;
    for (const net::LootGrant& g : r.given) {
        EXPECT_EQ(g.count, 1) << g.item;
        given.push_back(static_cast<ItemId>(g.item));
    }
    std::sort(given.begin(), given.end());
    std::sort(givenWant.begin(), givenWant.end());
    EXPECT_EQ(given, givenWant);
    // What the carried-out uses spent left the pack; what a refused one handed back never did.
    const uint8_t me = r.sender.myId();
    EXPECT_EQ(r.w.host->givenCount(me, items::SlurryBulb), 1u);
    EXPECT_EQ(r.w.host->givenCount(me, items::EmptyCanister), 1u);
    EXPECT_EQ(r.w.host->givenCount(me, items::MethaneCanister), 1u);
}

// In the overworld: a bed used at night brings the host's morning once, a bed by
// day leaves the clock; a machine a guest places keeps its type in its
// container, any other block gets none.
TEST(GuestScriptedWrites, ABedSkipsOnlyTheNightAndAPlacedMachineKeepsItsType)
{
    SewerHostRig r(DimId::Overworld);
    ASSERT_TRUE(r.w.host->startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(r.join());
    BlockId machine = BlockId::Air;
    for (int b = 1; b < kBlockCount && machine == BlockId::Air; ++b)
        if (JadeMachines::isMachine(static_cast<BlockId>(b)))
            machine = static_cast<BlockId>(b);
    ASSERT_NE(machine, BlockId::Air);
    const glm::ivec3 bed(2, 70, -3), machineCell(6, 70, -2), dirtCell(5, 70, 0);
    r.world().setBlock(bed.x, bed.y, bed.z, BlockId::Bed);
    // A placed block stands on something its placer could aim at.
    for (const glm::ivec3& c : {machineCell, dirtCell})
        r.world().setBlock(c.x, c.y - 1, c.z, BlockId::Stone);
    r.frameUntil([] { return false; }, 10);

    // Night runs from 0.72 of the day over midnight to 0.23; a skipped night ends at 0.25.
    const struct {
        float time, after;
    } beds[] = {{0.9f, 0.25f}, {0.5f, 0.5f}, {0.1f, 0.25f}, {0.3f, 0.3f}, {0.7f, 0.7f}, {0.72f, 0.25f}, {0.23f, 0.23f}};
    for (const auto& b : beds) {
        SCOPED_TRACE("bed at " + std::to_string(b.time));
        r.w.weather.timeOfDay = b.time;
        r.w.level.timeOfDay = b.time;
        r.sender.requestEdit(bed.x, bed.y, bed.z, static_cast<uint16_t>(BlockId::Bed), 0x80, ITEM_NONE, 0);
        r.frameUntil([&] { return r.sender.pendingEditCount() == 0; }, 200);
        r.frameUntil([] { return false; }, 10);
        EXPECT_FLOAT_EQ(r.w.weather.timeOfDay, b.after);
        EXPECT_FLOAT_EQ(r.w.level.timeOfDay, b.after);
    }
    for (const auto& [cell, block] : {std::pair{machineCell, machine}, std::pair{dirtCell, BlockId::Dirt}}) {
        const bool isMachine = block == machine;
        SCOPED_TRACE(isMachine ? "a machine placed" : "dirt placed");
        r.w.host->noteItemGiven(r.sender.myId(), itemOfBlock(block), 1);
        r.sender.requestEdit(cell.x, cell.y, cell.z, static_cast<uint16_t>(block), 0, itemOfBlock(block), 0);
        r.frameUntil([&] { return r.sender.pendingEditCount() == 0; }, 200);
        r.frameUntil([] { return false; }, 10);
        EXPECT_EQ(r.world().getBlock(cell.x, cell.y, cell.z), block);
        const ContainerStore::Slots* slots = r.w.dimensions[0]->containers.get(cell);
        ASSERT_EQ(slots != nullptr, isMachine);
        if (slots != nullptr) {
            EXPECT_EQ(JadeMachines::rememberedType(*slots), block);
        }
    }
}

// A vent fills only a canister the sender's pack holds: a claimed one fills
// nothing and the vent stays fresh; the pack's own is spent for the full one.
TEST(GuestScriptedWrites, AUseSpendsOnlyWhatTheSendersPackHolds)
{
    SewerHostRig r;
    ASSERT_TRUE(r.w.host->startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(r.join());
    const glm::ivec3 vent(4, 70, -5);
    r.world().setBlockWithState(vent.x, vent.y, vent.z, BlockId::MethaneVent, 0);
    const uint8_t me = r.sender.myId();
    const auto use = [&] {
        r.given.clear();
        r.sender.requestEdit(vent.x, vent.y, vent.z, static_cast<uint16_t>(BlockId::MethaneVent), kSewerUse,
                             items::EmptyCanister, 0);
        EXPECT_TRUE(r.frameUntil([&] { return r.sender.pendingEditCount() == 0; }, 300));
        r.frameUntil([] { return false; }, 40);
    };
    const auto filled = [&] {
        return std::count_if(r.given.begin(), r.given.end(),
                             [](const net::LootGrant& g) { return g.item == items::MethaneCanister; });
    };
    use();
    EXPECT_EQ(filled(), 0) << "a canister the pack never held fills nothing";
    EXPECT_EQ(r.world().getBlockState(vent.x, vent.y, vent.z), 0);
    EXPECT_EQ(r.w.host->givenCount(me, items::MethaneCanister), 0u);
    r.w.host->noteItemGiven(me, items::EmptyCanister, 1);
    use();
    EXPECT_EQ(filled(), 1);
    EXPECT_EQ(r.world().getBlockState(vent.x, vent.y, vent.z), 1);
    EXPECT_EQ(r.w.host->givenCount(me, items::EmptyCanister), 0u) << "the pack's canister was spent";
    EXPECT_EQ(r.w.host->givenCount(me, items::MethaneCanister), 1u);
}

// A spawn egg hatches only out of the pack (no Survival player holds one the
// host did not hand), and the one it hatched from leaves it.
TEST(GuestScriptedWrites, ASpawnEggHatchesOnlyFromThePackAndLeavesIt)
{
    SewerHostRig r(DimId::Overworld);
    ASSERT_TRUE(r.w.host->startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(r.join());
    // The egg is used on the air over the floor, where its mob stands.
    for (int x = 3; x <= 5; ++x) {
        r.world().setBlock(x, 69, -4, BlockId::Stone);
        r.world().setBlock(x, 70, -4, BlockId::Air);
    }
    const uint8_t me = r.sender.myId();
    r.w.host->noteItemGiven(me, items::PigSpawnEgg, 1);
    const auto pigs = [&] {
        size_t n = 0;
        for (const std::vector<Entity>* list : {&r.w.dimensions[0]->entities->entities(),
                                                &r.w.dimensions[0]->entities->pending()})
            for (const Entity& e : *list)
                n += e.alive && e.type == EntityType::Pig ? 1 : 0;
        return n;
    };
    const struct {
        glm::ivec3 above;
        size_t pigs;
    } uses[] = {{{3, 70, -4}, 1}, {{5, 70, -4}, 1}};
    for (const auto& [above, want] : uses) {
        r.sender.requestEdit(above.x, above.y, above.z, static_cast<uint16_t>(BlockId::Air), 0x80, items::PigSpawnEgg,
                             0);
        ASSERT_TRUE(r.frameUntil([&] { return r.sender.pendingEditCount() == 0; }, 300));
        r.frameUntil([] { return false; }, 40);
        EXPECT_EQ(pigs(), want) << "the second egg is none the pack holds";
        EXPECT_EQ(r.w.host->givenCount(me, items::PigSpawnEgg), 0u);
    }
}

// A guest's use swings a school door, both halves, and turns a current to its
// next facing, as a player's alone does; the other players hear the cells.
TEST(GuestScriptedWrites, ASchoolDoorSwingsBothHalvesAndACurrentTurnsToItsNextFacing)
{
    SewerHostRig r(DimId::Overworld);
    ASSERT_TRUE(r.w.host->startDirect("127.0.0.1", 0, 5));
    ASSERT_TRUE(r.join());
    const glm::ivec3 door(2, 70, -4), fall(6, 70, -3), compact(6, 70, -1);
    r.world().setBlockWithState(door.x, door.y, door.z, BlockId::ZodazedSchoolDoor, 1);
    r.world().setBlockWithState(door.x, door.y + 1, door.z, BlockId::ZodazedSchoolDoor, 9);
    r.world().setBlockWithState(fall.x, fall.y, fall.z, BlockId::ZodazedFall, 5);
    r.world().setBlockWithState(compact.x, compact.y, compact.z, BlockId::CompactZodazedFall, 2);
    r.frameUntil([] { return false; }, 10);
    const struct Use {
        const char* what;
        glm::ivec3 used;
        BlockId block;
        std::vector<std::pair<glm::ivec3, uint8_t>> after; // the cells and their states
    } uses[] = {
        {"the door's upper half opens it", door + glm::ivec3(0, 1, 0), BlockId::ZodazedSchoolDoor,
         {{door, 5}, {door + glm::ivec3(0, 1, 0), 13}}},
        {"the door's lower half shuts it", door, BlockId::ZodazedSchoolDoor, {{door, 1}, {door + glm::ivec3(0, 1, 0), 9}}},
        {"a fall's last facing turns to its first", fall, BlockId::ZodazedFall, {{fall, 0}}},
        {"a compact fall turns on", compact, BlockId::CompactZodazedFall, {{compact, 3}}},
    };
    for (const Use& u : uses) {
        SCOPED_TRACE(u.what);
        r.witnessed.clear();
        const uint8_t state = r.world().getBlockState(u.used.x, u.used.y, u.used.z);
        r.sender.requestEdit(u.used.x, u.used.y, u.used.z, static_cast<uint16_t>(u.block),
                             static_cast<uint8_t>(state | 0x80), ITEM_NONE, 0);
        const auto heardAll = [&] {
            return std::all_of(u.after.begin(), u.after.end(), [&](const auto& cell) {
                return std::any_of(r.witnessed.begin(), r.witnessed.end(), [&](const net::EditRecord& e) {
                    return glm::ivec3(e.x, e.y, e.z) == cell.first && e.state == cell.second;
                });
            });
        };
        EXPECT_TRUE(r.frameUntil(heardAll, 200));
        for (const auto& [cell, want] : u.after) {
            EXPECT_EQ(r.world().getBlock(cell.x, cell.y, cell.z), u.block);
            EXPECT_EQ(r.world().getBlockState(cell.x, cell.y, cell.z), want);
        }
    }
}
