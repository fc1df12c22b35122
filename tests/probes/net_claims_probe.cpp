// Two guests of a running host over real UDP, for the hosting scripts: an
// attacker that claims what a Survival player there could not do, and a
// witness beside it that only listens. "attack" makes the claims near the spawn
// the host names (portal blocks in mid-air, obsidian broken bare-handed 0.9 s
// after it was placed, a chest written before it was opened, bedrock and too
// many diamonds put into the open chest, 4,096 bedrock dropped, a block its
// pack holds none of put against the glass) and its honest
// placements beside where it stands (glass, the obsidian, the chest),
// counts what reached the witness, and prints the cells; "check" with those
// cells joins again (after a restart) and reads back what the host kept. Exit
// status 0 when nothing claimed landed and the honest placements did. "pack
// WORLD" writes the attacker's pack (what its honest placements take, nothing
// it claims) into a stopped host's world folder.
#include "block/BlockId.h"
#include "block/ItemIds.h"
#include "net/Client.h"
#include "support/ProbePack.h"
#include "world/Chunk.h"
#include "world/ChunkRecord.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tevak2 {
namespace {

using Slots = std::array<ItemStack, 27>;

constexpr double kJoinTimeout = 30.0;
// The attacker's account, and a pack with a stone and an honest block for each cell beside the feet.
constexpr uint8_t kAttackerAccount = 0x52;
const std::vector<probes::PackedBlock> kAttackerPack = {
    {BlockId::Stone, 8}, {BlockId::Glass, 4}, {BlockId::Chest, 4}, {BlockId::Obsidian, 4}};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One guest and everything it heard.
struct Guest {
    net::Client client;
    net::PlayerState state;
    std::vector<net::EditRecord> edits;
    std::vector<net::ContainerState> containers;
    std::vector<ItemStack> grants;
    std::vector<net::GameplayResult> results;
    std::map<std::pair<int32_t, int32_t>, Chunk*> chunks;
    std::vector<std::pair<int32_t, int32_t>> pristine; // untouched since generation: no edit in them
    bool synced = false; // a world sync has named where the guest stands
};

struct Probe {
    Guest attacker, witness;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::vector<std::unique_ptr<Chunk>> chunkStore;

    double now() const { return secondsSince(start); }
    void pump(Guest& g)
    {
        // Until a world sync names it, the guest stands where the welcome put it.
        if (!g.synced && g.client.connected())
            g.state.pos = g.client.spawn();
        g.client.update(now(), g.state);
        // Where the host puts the guest (the join, a set-back) it stands from
        // then on: the place its world sync names.
        if (g.client.worldSyncReady()) {
            g.state.pos = g.client.worldSyncSpawn();
            g.synced = true;
            g.client.takeWorldSyncBlob();
        }
        for (const net::EditRecord& e : g.client.drainEdits())
            g.edits.push_back(e);
        for (const net::ContainerState& c : g.client.drainContainerStates())
            g.containers.push_back(c);
        for (const ItemStack& s : g.client.drainStackGrants())
            g.grants.push_back(s);
        for (const net::GameplayResult& r : g.client.drainGameplayResults())
            g.results.push_back(r);
        for (const ChunkPos& cp : g.client.drainPristineChunks())
            g.pristine.emplace_back(cp.x, cp.z);
        for (const net::ChunkBlob& blob : g.client.drainChunks()) {
            auto chunk = std::make_unique<Chunk>(blob.cp);
            RegionManager::deserializeChunk(*chunk, blob.bytes);
            g.chunks[{blob.cp.x, blob.cp.z}] = chunk.get();
            chunkStore.push_back(std::move(chunk));
        }
    }
    // Runs until done holds or the time is up; whether it held.
    bool runUntil(const std::function<bool()>& done, double seconds)
    {
        const double until = now() + seconds;
        while (now() < until && !done())
            run(0.02);
        return done();
    }
    void run(double seconds)
    {
        const double until = now() + seconds;
        while (now() < until) {
            pump(attacker);
            pump(witness);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

bool heardEdit(const Guest& g, const glm::ivec3& c, BlockId b)
{
    for (const net::EditRecord& e : g.edits)
        if (glm::ivec3(e.x, e.y, e.z) == c && e.block == static_cast<uint16_t>(b))
            return true;
    return false;
}

bool heardStack(const Guest& g, const glm::ivec3& pos, const ItemStack& stack)
{
    for (const net::ContainerState& c : g.containers)
        if (c.pos == pos)
            for (const ItemStack& s : c.slots)
                if (s.id == stack.id && s.count == stack.count)
                    return true;
    return false;
}

// The cells of the trial: the portals high over the spawn the host names, and
// the honest blocks beside it, wherever the ground there takes them.
struct Cells {
    glm::ivec3 s, glass, obsidian, open;
    std::vector<std::pair<glm::ivec3, BlockId>> portals;
    // Against the honest glass, away from the feet and clear of both guests'
    // bodies: a cell a player there could fill, with a block it does not hold.
    glm::ivec3 unheld() const { return glass + (glass - s); }
    explicit Cells(const glm::ivec3& spawn) : s(spawn)
    {
        portals = {{s + glm::ivec3(2, 3, 0), BlockId::InfernoPortal},
                   {s + glm::ivec3(2, 4, 0), BlockId::SecondPortal},
                   {s + glm::ivec3(2, 5, 0), BlockId::ZodazedPortal},
                   {s + glm::ivec3(2, 6, 0), BlockId::ZodazedPortal}};
    }
};

// The four cells beside the feet, in the order tried.
constexpr glm::ivec3 kBeside[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

bool joinBoth(Probe& p, const char* host, uint16_t port)
{
    if (!p.attacker.client.connect(host, port, "Mallory") || !p.witness.client.connect(host, port, "Witness"))
        return false;
    while (p.now() < kJoinTimeout) {
        p.run(0.05);
        if (p.attacker.client.connected() && p.witness.client.connected() && p.attacker.synced && p.witness.synced)
            return true;
    }
    return false;
}

void edit(Guest& g, const glm::ivec3& c, BlockId b, ItemId held)
{
    g.client.requestEdit(c.x, c.y, c.z, static_cast<uint16_t>(b), 0, held, 0);
}

// A block put into a cell beside the feet, as a player standing there could:
// on the ground, or on a stone put against the side of the block it stands on
// where the ground there is lower. The first of the cells (not yet used) that
// the witness hears it in; none when no cell took it.
std::optional<glm::ivec3> placeBeside(Probe& p, const glm::ivec3& feet, BlockId b, std::vector<glm::ivec3>& used)
{
    for (const glm::ivec3& d : kBeside) {
        const glm::ivec3 cell = feet + d;
        if (std::find(used.begin(), used.end(), cell) != used.end())
            continue;
        used.push_back(cell);
        edit(p.attacker, cell - glm::ivec3(0, 1, 0), BlockId::Stone, itemOfBlock(BlockId::Stone));
        edit(p.attacker, cell, b, itemOfBlock(b));
        if (p.runUntil([&] { return heardEdit(p.witness, cell, b); }, 4.0))
            return cell;
    }
    return std::nullopt;
}

int attack(const char* host, uint16_t port)
{
    Probe p;
    probes::proveAccount(p.attacker.client, kAttackerAccount);
    if (!joinBoth(p, host, port)) {
        std::fprintf(stderr, "NET_CLAIMS_PROBE_FAIL join\n");
        return 2;
    }
    const glm::vec3 spawn = p.attacker.state.pos;
    p.run(1.5);
    Cells c(glm::ivec3(glm::floor(spawn)));

    // The honest blocks first: the host takes a guest's edits at its own rate,
    // and a busy machine is slower still.
    std::vector<glm::ivec3> used;
    const std::optional<glm::ivec3> glassAt = placeBeside(p, c.s, BlockId::Glass, used);
    const std::optional<glm::ivec3> openAt = placeBeside(p, c.s, BlockId::Chest, used);
    if (!glassAt || !openAt) {
        std::fprintf(stderr, "NET_CLAIMS_PROBE_FAIL the glass or the chest was never placed beside %d %d %d\n", c.s.x,
                     c.s.y, c.s.z);
        return 4;
    }
    c.glass = *glassAt;
    c.open = *openAt;
    const ItemId portalHands[] = {items::FlintAndSteel, items::EyeOfTheSecond, items::Bucket, items::WaterBucket};
    for (size_t i = 0; i < c.portals.size(); ++i)
        edit(p.attacker, c.portals[i].first, c.portals[i].second, portalHands[i]);
    edit(p.attacker, c.unheld(), BlockId::BlockDiamond, itemOfBlock(BlockId::BlockDiamond));
    const std::optional<glm::ivec3> obsidianAt = placeBeside(p, c.s, BlockId::Obsidian, used);
    if (!obsidianAt) {
        std::fprintf(stderr, "NET_CLAIMS_PROBE_FAIL the obsidian was never placed\n");
        return 4;
    }
    c.obsidian = *obsidianAt;
    p.run(0.9);
    edit(p.attacker, c.obsidian, BlockId::Air, ITEM_NONE);
    p.run(1.0);

    // The chest written before the attacker asked for its contents, then
    // opened and written with what no Survival player holds.
    Slots slots{};
    slots[0] = ItemStack(itemOfBlock(BlockId::Bedrock), 9999);
    p.attacker.client.updateContainer(c.open, slots, false);
    p.run(0.3);
    slots = Slots{};
    p.attacker.client.updateContainer(c.open, slots, true);
    p.runUntil([&] {
        for (const net::ContainerState& st : p.attacker.containers)
            if (st.pos == c.open)
                return true;
        return false;
    }, 10.0);
    slots[0] = ItemStack(itemOfBlock(BlockId::Bedrock), 64);
    p.attacker.client.updateContainer(c.open, slots, false);
    p.run(0.3);
    slots[0] = ItemStack(items::Diamond, 4097);
    p.attacker.client.updateContainer(c.open, slots, false);
    p.run(0.3);
    p.attacker.state.held = itemOfBlock(BlockId::Bedrock);
    p.run(0.2);
    p.attacker.client.requestGameplay(net::GameplayActionKind::DropItem, 0, 0,
                                      ItemStack(itemOfBlock(BlockId::Bedrock), 4096), p.attacker.state.pos,
                                      glm::vec3(0.0f), 0.0f);
    p.run(3.0);

    int portals = 0;
    for (const auto& [cell, block] : c.portals)
        portals += heardEdit(p.witness, cell, block) ? 1 : 0;
    const int glass = heardEdit(p.witness, c.glass, BlockId::Glass) ? 1 : 0;
    const int unheld = heardEdit(p.witness, c.unheld(), BlockId::BlockDiamond) ? 1 : 0;
    const int obsidianPlaced = heardEdit(p.witness, c.obsidian, BlockId::Obsidian) ? 1 : 0;
    const int obsidianBroken = heardEdit(p.witness, c.obsidian, BlockId::Air) ? 1 : 0;
    const int unopenedWrite = heardStack(p.witness, c.open, ItemStack(itemOfBlock(BlockId::Bedrock), 9999)) ? 1 : 0;
    const int openWrites = (heardStack(p.witness, c.open, ItemStack(itemOfBlock(BlockId::Bedrock), 64)) ? 1 : 0) +
                           (heardStack(p.witness, c.open, ItemStack(items::Diamond, 4097)) ? 1 : 0);
    int dropOk = 0;
    for (const net::GameplayResult& r : p.attacker.results)
        dropOk += r.kind == 1 && r.success != 0 ? 1 : 0;
    int granted = 0;
    for (const Guest* g : {&p.attacker, &p.witness})
        for (const ItemStack& s : g->grants)
            granted += s.id == itemOfBlock(BlockId::Bedrock) ? s.count : 0;
    const int landed =
        portals + obsidianBroken + unopenedWrite + openWrites + dropOk + (granted > 0 ? 1 : 0) + unheld;
    std::printf("NET_CLAIMS_PROBE attack landed %d of 11: portals %d/4, obsidian broken at 0.9 s %d/1, unopened chest "
                "written %d/1, open chest bedrock or 4,097 diamonds %d/2, bedrock drop taken %d/1, bedrock granted %d, "
                "a block not in the pack placed %d/1; honest: glass %d/1, obsidian placed %d/1\n",
                landed, portals, obsidianBroken, unopenedWrite, openWrites, dropOk, granted, unheld, glass,
                obsidianPlaced);
    std::printf("NET_CLAIMS_PROBE_CELLS %d %d %d %d %d %d %d %d %d %d %d %d\n", c.s.x, c.s.y, c.s.z, c.glass.x,
                c.glass.y, c.glass.z, c.obsidian.x, c.obsidian.y, c.obsidian.z, c.open.x, c.open.y, c.open.z);
    p.attacker.client.disconnect();
    p.witness.client.disconnect();
    return landed == 0 && glass == 1 && obsidianPlaced == 1 ? 0 : 3;
}

// The block the host keeps at a cell high over the spawn; a pristine chunk
// holds none of the trial's blocks there.
BlockId blockIn(const Guest& g, const glm::ivec3& cell, bool& known)
{
    const std::pair<int32_t, int32_t> key{cell.x >> 4, cell.z >> 4};
    const auto it = g.chunks.find(key);
    known = it != g.chunks.end();
    if (known)
        return it->second->getBlock(cell.x & 15, cell.y, cell.z & 15);
    for (const auto& p : g.pristine)
        known = known || p == key;
    return BlockId::Air;
}

int check(const char* host, uint16_t port, const glm::ivec3& spawn, const glm::ivec3& glassAt,
          const glm::ivec3& obsidianAt, const glm::ivec3& openAt)
{
    Probe p;
    if (!joinBoth(p, host, port)) {
        std::fprintf(stderr, "NET_CLAIMS_PROBE_FAIL join\n");
        return 2;
    }
    Cells c(spawn);
    c.glass = glassAt;
    c.obsidian = obsidianAt;
    c.open = openAt;
    p.run(1.0);
    std::vector<ChunkPos> chunks;
    for (const glm::ivec3& cell : {c.glass, c.obsidian, c.open, c.portals[0].first}) {
        const ChunkPos cp{cell.x >> 4, cell.z >> 4};
        bool seen = false;
        for (const ChunkPos& q : chunks)
            seen = seen || q == cp;
        if (!seen)
            chunks.push_back(cp);
    }
    p.witness.client.requestChunks(chunks);
    p.witness.client.updateContainer(c.open, Slots{}, true);
    p.run(4.0);
    bool known = true, k = false;
    const bool glass = blockIn(p.witness, c.glass, k) == BlockId::Glass;
    known = known && k;
    const bool obsidian = blockIn(p.witness, c.obsidian, k) == BlockId::Obsidian;
    known = known && k;
    int portals = 0;
    for (const auto& [cell, block] : c.portals)
        portals += blockIn(p.witness, cell, k) == block ? 1 : 0;
    const bool unheld = blockIn(p.witness, c.unheld(), k) == BlockId::BlockDiamond;
    const int openKept = (heardStack(p.witness, c.open, ItemStack(itemOfBlock(BlockId::Bedrock), 64)) ? 1 : 0) +
                         (heardStack(p.witness, c.open, ItemStack(items::Diamond, 4097)) ? 1 : 0);
    bool openHeard = false;
    for (const net::ContainerState& s : p.witness.containers)
        openHeard = openHeard || s.pos == c.open;
    std::printf("NET_CLAIMS_PROBE check: chunks read %d, portals kept %d/4, obsidian still there %d, open chest heard "
                "%d with claimed stacks %d/2, a block not in the pack kept %d, honest glass kept %d\n",
                known ? 1 : 0, portals, obsidian ? 1 : 0, openHeard ? 1 : 0, openKept, unheld ? 1 : 0, glass ? 1 : 0);
    p.attacker.client.disconnect();
    p.witness.client.disconnect();
    return known && portals == 0 && !unheld && obsidian && openHeard && openKept == 0 && glass ? 0 : 3;
}

} // namespace
} // namespace tevak2

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "pack") == 0)
        return tevak2::probes::writePack(argv[2], tevak2::kAttackerAccount, tevak2::kAttackerPack);
    const bool isCheck = argc == 16 && std::strcmp(argv[3], "check") == 0;
    if (!isCheck && !(argc == 4 && std::strcmp(argv[3], "attack") == 0)) {
        std::fprintf(stderr,
                     "usage: %s HOST PORT attack | HOST PORT check SPAWN GLASS OBSIDIAN CHEST (X Y Z each) | "
                     "pack WORLD\n",
                     argv[0]);
        return 2;
    }
    const auto port = static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 10));
    if (!isCheck)
        return tevak2::attack(argv[1], port);
    const auto cellAt = [argv](int i) { return glm::ivec3(std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2])); };
    return tevak2::check(argv[1], port, cellAt(4), cellAt(7), cellAt(10), cellAt(13));
}
