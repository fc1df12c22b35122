// Scripted uses a guest asks of a real host on loopback, in the sewer: what
// each writes into the host's world (its own cell, the one above, nothing
// around), what a second guest hears of it and what the sender is told and given.

#include "block/BlockId.h"
#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "block/ItemRegistry.h"
#include "world/ContainerStore.h"
#include "dimension/Dimension.h"
#include "net/Client.h"
#include "net/Host.h"
#include "server/GuestEdits.h"
#include "server/WorldSession.h"
#include "support/RecordedText.h"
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
    std::vector<net::HostEdit> witnessed, toldSender;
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
        for (const net::HostEdit& e : witness.drainEdits())
            witnessed.push_back(e);
        for (const net::HostEdit& e : sender.drainEdits())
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

std::string editText(const net::HostEdit& e)
{
    return std::to_string(e.x) + " " + std::to_string(e.y) + " " + std::to_string(e.z) + " " +
           std::to_string(e.block) + ":" + std::to_string(e.state) + " dim " + std::to_string(e.dimension);
}

// The edits heard, sorted and without repeats, so that the order of the pages does not count.
std::string heard(const std::vector<net::HostEdit>& edits)
{
    std::vector<std::string> rows;
    for (const net::HostEdit& e : edits)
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

    const struct Use {
        const char* what;
        glm::ivec3 cell;
        BlockId block;
        uint8_t state;
        ItemId held;
        BlockId above; // what stands on the used block beforehand
    } uses[] = {
        {"planter under air", {1, 70, -2}, BlockId::FloatingSlurryPlanter, 0, items::SlurryBulb, BlockId::Air},
        {"planter under stone", {4, 70, 1}, BlockId::FloatingSlurryPlanter, 0, items::SlurryBulb, BlockId::Stone},
        {"shut valve", {7, 70, -2}, BlockId::PipeValve, 0, ITEM_NONE, BlockId::Air},
        {"fresh vent", {4, 70, -5}, BlockId::MethaneVent, 0, items::EmptyCanister, BlockId::Air},
        {"spent vent", {1, 70, -5}, BlockId::MethaneVent, 1, items::EmptyCanister, BlockId::Air},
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

    std::string text;
    for (const Use& u : uses) {
        text += std::string(u.what) + "\n";
        for (int dy = -1; dy <= 1; ++dy) {
            text += " y" + std::to_string(dy) + ":";
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    const glm::ivec3 c = u.cell + glm::ivec3(dx, dy, dz);
                    text += " " + std::to_string(static_cast<int>(r.world().getBlock(c.x, c.y, c.z))) + ":" +
                            std::to_string(r.world().getBlockState(c.x, c.y, c.z));
                }
            text += "\n";
        }
    }
    text += "witness heard\n" + heard(r.witnessed) + "sender was told\n" + heard(r.toldSender) + "sender was given\n";
    for (const net::LootGrant& g : r.given)
        text += "  " + std::to_string(g.item) + " x" + std::to_string(g.count) + "\n";
    testsupport::expectMatchesRecord("guest_sewer_scripted_writes", text);

    // The crop stands on the planter that took the bulb, the planter stays.
    EXPECT_EQ(r.world().getBlock(1, 71, -2), BlockId::MutantSlurryCrop);
    EXPECT_EQ(r.world().getBlock(1, 70, -2), BlockId::FloatingSlurryPlanter);
    EXPECT_EQ(r.world().getBlock(4, 71, 1), BlockId::Stone);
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
    r.frameUntil([] { return false; }, 10);

    std::string text;
    for (const float time : {0.9f, 0.5f, 0.1f}) {
        r.w.weather.timeOfDay = time;
        r.w.level.timeOfDay = time;
        r.sender.requestEdit(bed.x, bed.y, bed.z, static_cast<uint16_t>(BlockId::Bed), 0x80, ITEM_NONE, 0);
        r.frameUntil([&] { return r.sender.pendingEditCount() == 0; }, 200);
        r.frameUntil([] { return false; }, 10);
        text += "bed at " + std::to_string(time) + ": weather " + std::to_string(r.w.weather.timeOfDay) +
                " level " + std::to_string(r.w.level.timeOfDay) + "\n";
    }
    for (const auto& [cell, block] : {std::pair{machineCell, machine}, std::pair{dirtCell, BlockId::Dirt}}) {
        r.sender.requestEdit(cell.x, cell.y, cell.z, static_cast<uint16_t>(block), 0, itemOfBlock(block), 0);
        r.frameUntil([&] { return r.sender.pendingEditCount() == 0; }, 200);
        r.frameUntil([] { return false; }, 10);
        const ContainerStore::Slots* slots = r.w.dimensions[0]->containers.get(cell);
        text += "placed " + std::to_string(static_cast<int>(block) == static_cast<int>(machine) ? 1 : 0) + " " +
                std::to_string(r.world().getBlock(cell.x, cell.y, cell.z) == block) + " container " +
                std::to_string(slots != nullptr) + " type " +
                std::to_string(slots != nullptr ? static_cast<int>(JadeMachines::rememberedType(*slots)) : -1) +
                " is the block " +
                std::to_string(slots != nullptr && JadeMachines::rememberedType(*slots) == block) + "\n";
    }
    testsupport::expectMatchesRecord("guest_bed_and_machine", text);
}
