/*
 * Builds a snapshot of the elen machinery around a point and answers smaller questions about
 * bores, oil bodies, tech items and node colours. A scan collects sources and machines from the
 * container store, follows the cables that touch them, then turns cables, sources and machines
 * into nodes, in that order. The cable walks share one visited set, so a cable cell belongs to one
 * run at most. A machine's state is worked out from its slots and from whether a run joins it to a
 * source, without ticking anything.
 */
#include "world/machines/TechScan.h"

#include "block/FaceSteps.h"
#include "block/ItemRegistry.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/MachineRecipeBook.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/PoweredMachines.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <unordered_set>

namespace tevak2 {

namespace {

// Reach is measured per axis, so the scanned space is a cube of 97 cells a side around the centre,
// not a sphere.
constexpr int kScanReach = 48;
constexpr int kScanWalkLimit = 1024;
constexpr size_t kScanNodeLimit = 1024;

// Orders by height, then x, then z, which makes the result independent of the order in which the
// store hands out its containers.
bool scanLess(const glm::ivec3& a, const glm::ivec3& b) { return std::tie(a.y, a.x, a.z) < std::tie(b.y, b.x, b.z); }

bool withinReach(const glm::ivec3& p, const glm::ivec3& c)
{
    return std::abs(p.x - c.x) <= kScanReach && std::abs(p.y - c.y) <= kScanReach && std::abs(p.z - c.z) <= kScanReach;
}

// One connected set of cables with the machines and sources that touch it. The lists may hold
// cells outside the scan's reach, since the walk does not test distance.
struct WireRun {
    std::vector<glm::ivec3> cells;
    std::vector<glm::ivec3> consumers;
    std::vector<glm::ivec3> sources;
};

// The slots pointer is borrowed from the container store, so it must not outlive the scan or a
// change to the store.
struct ScannedMachine {
    glm::ivec3 pos;
    const ContainerStore::Slots* slots;
};

// A machine touching two cables of the same run is met twice, and this keeps it listed once.
void addScanOnce(std::vector<glm::ivec3>& list, const glm::ivec3& p)
{
    if (std::find(list.begin(), list.end(), p) == list.end())
        list.push_back(p);
}

// Depth-first walk over joined cables. The run comes back empty if the start is no cable or an
// earlier walk already took it, which lets scan try every neighbour of every machine without
// making duplicate runs.
WireRun walkRun(const World& world, const glm::ivec3& start, std::unordered_set<uint64_t>& visited)
{
    WireRun run;
    if (!PowerGrid::isWire(world.getBlock(start.x, start.y, start.z)) || !visited.insert(positionKey(start)).second)
        return run;
    std::vector<glm::ivec3> stack{start};
    run.cells.push_back(start);
    int expanded = 0;
    // The limit counts expanded cells, not found ones, so run.cells can grow past 1,024 before the
    // walk stops.
    while (!stack.empty() && expanded < kScanWalkLimit) {
        const glm::ivec3 cell = stack.back();
        stack.pop_back();
        ++expanded;
        for (const glm::ivec3& d : kNeighbourSteps) {
            const glm::ivec3 n = cell + d;
            const BlockId b = world.getBlock(n.x, n.y, n.z);
            if (PowerGrid::isWire(b)) {
                if (visited.insert(positionKey(n)).second) {
                    stack.push_back(n);
                    run.cells.push_back(n);
                }
            } else if (PowerGrid::isConsumer(b)) {
                // Machines and sources are noted but not put on the stack, so a run does not
                // continue through them to cables on their far side.
                addScanOnce(run.consumers, n);
            } else if (PowerGrid::isSource(b)) {
                addScanOnce(run.sources, n);
            }
        }
    }
    return run;
}

// The first failing condition wins: cable, then work, then output room, then elen. A wired
// refinery with oil, a full output and no elen is therefore Blocked, not Starved.
TechScan::MachineState scannedMachineState(const World& world, const glm::ivec3& pos, BlockId block,
                                    const ContainerStore::Slots& slots, bool wired)
{
    using MS = TechScan::MachineState;
    if (!wired)
        return MS::Unwired;
    ItemId product = ITEM_NONE;
    int count = 0;
    const ItemStack& in = slots[0];
    // The derrick takes its work from the world, so its input slot is not looked at.
    if (block == BlockId::OilDerrick) {
        if (PoweredMachines::findReservoir(world, pos)) {
            product = itemOfBlock(BlockId::OilBlock);
            count = 1;
        }
    } else if (in.empty()) {
        return MS::Idle;
    } else if (block == BlockId::Refinery) {
        product = PoweredMachines::refineryResult(in.id);
        count = PoweredMachines::refineryResultCount(in.id);
    } else {
        product = MachineRecipeBook::smelt(in.id);
        count = MachineRecipeBook::smeltCount(in.id);
    }
    if (product == ITEM_NONE || count < 1)
        return MS::Idle;
    const ItemStack& out = slots[2];
    // The whole batch must fit: with a stack limit of 64, 63 + 1 still passes and 64 + 1 is
    // Blocked.
    if (!out.empty() && (out.id != product || out.count + count > ItemRegistry::get(product).maxStack))
        return MS::Blocked;
    // These costs equal the per-tick constants in PoweredMachines and must change with them, or
    // Starved and Running would no longer match what the ticks do.
    const int perTick = block == BlockId::OilDerrick ? 8 : block == BlockId::Refinery ? 6 : 4;
    return PowerGrid::elen(slots) < perTick ? MS::Starved : MS::Running;
}

} // namespace

TechScan::ScanResult TechScan::scan(const World& world, const ContainerStore& containers, const glm::ivec3& centre,
                                    const glm::ivec3& focus)
{
    ScanResult result;
    std::vector<ScannedMachine> sources;
    std::vector<ScannedMachine> machines;
    containers.forEach([&](const glm::ivec3& pos, const ContainerStore::Slots& slots) {
        if (!withinReach(pos, centre))
            return;
        // The block in the world decides the role. Containers that are neither source nor
        // consumer, such as plain storage, are dropped.
        const BlockId b = world.getBlock(pos.x, pos.y, pos.z);
        if (PowerGrid::isSource(b))
            sources.push_back({pos, &slots});
        else if (PowerGrid::isConsumer(b))
            machines.push_back({pos, &slots});
    });
    const auto byPos = [](const ScannedMachine& a, const ScannedMachine& b) { return scanLess(a.pos, b.pos); };
    // Sorting comes before the walks because it fixes the order of the runs, and so which nodes
    // are kept when the limit is reached.
    std::sort(sources.begin(), sources.end(), byPos);
    std::sort(machines.begin(), machines.end(), byPos);

    std::unordered_set<uint64_t> visited;
    std::vector<WireRun> runs;
    const auto walkFrom = [&](const glm::ivec3& start) {
        WireRun run = walkRun(world, start, visited);
        if (!run.cells.empty())
            runs.push_back(std::move(run));
    };
    for (const ScannedMachine& s : sources)
        for (const glm::ivec3& d : kNeighbourSteps)
            walkFrom(s.pos + d);
    for (const ScannedMachine& m : machines)
        for (const glm::ivec3& d : kNeighbourSteps)
            walkFrom(m.pos + d);
    // Walking from the focus also finds a cable run that touches no scanned machine or source.
    // INT32_MIN in x means there is no focus.
    if (focus.x != INT32_MIN)
        walkFrom(focus);

    const auto push = [&result](const Node& n) {
        if (result.nodes.size() < kScanNodeLimit)
            result.nodes.push_back(n);
        return result.nodes.size() <= kScanNodeLimit;
    };
    for (const WireRun& run : runs) {
        bool live = false;
        // A run is live if one of its sources within reach stores elen. A source beyond reach is
        // not in the sorted list, so it cannot make the run live, but it still keeps the run from
        // counting as dead wire.
        for (const glm::ivec3& src : run.sources)
            for (const ScannedMachine& s : sources)
                if (s.pos == src && PowerGrid::elen(*s.slots) > 0)
                    live = true;
        for (const glm::ivec3& cell : run.cells) {
            if (!withinReach(cell, centre) || result.nodes.size() >= kScanNodeLimit)
                continue;
            push({cell, static_cast<uint8_t>(NodeKind::Cable), 0, live, 0, 0, 1});
            if (run.sources.empty())
                ++result.deadWire;
        }
    }
    for (const ScannedMachine& s : sources) {
        if (result.nodes.size() >= kScanNodeLimit)
            break;
        const int32_t elen = PowerGrid::elen(*s.slots);
        const int32_t burn = (*s.slots)[23].count;
        // The total is raised to at least 1, so progress divided by total never divides by zero.
        push({s.pos, static_cast<uint8_t>(NodeKind::Generator), 0, elen > 0 || burn > 0, elen, std::max(burn, 0),
              std::max((*s.slots)[24].count, 1)});
        ++result.sources;
    }
    for (const ScannedMachine& m : machines) {
        if (result.nodes.size() >= kScanNodeLimit)
            break;
        // Being wired takes a run that touches both this machine and some source, whether or not
        // that source has elen. An empty source thus leads to Starved rather than Unwired once the
        // machine's own elen runs out.
        bool wired = false;
        for (const WireRun& run : runs)
            if (!run.sources.empty() && std::find(run.consumers.begin(), run.consumers.end(), m.pos) != run.consumers.end())
                wired = true;
        const BlockId b = world.getBlock(m.pos.x, m.pos.y, m.pos.z);
        const MachineState st = scannedMachineState(world, m.pos, b, *m.slots, wired);
        // Cycle lengths repeat the tick constants of PoweredMachines, so that progress out of
        // total shows the true share done.
        const int32_t cycle = b == BlockId::OilDerrick ? 60 : b == BlockId::Refinery ? 80 : 100;
        push({m.pos, static_cast<uint8_t>(NodeKind::Machine), static_cast<uint8_t>(st), st == MachineState::Running,
              PowerGrid::elen(*m.slots), std::max((*m.slots)[5].count, 0), cycle});
        ++result.machines;
        result.running += st == MachineState::Running ? 1 : 0;
        result.starved += st == MachineState::Starved ? 1 : 0;
        result.unwired += st == MachineState::Unwired ? 1 : 0;
    }
    // Cables are skipped, so focusing on a cable leaves the index at -1 even though its run was
    // walked.
    for (size_t i = 0; i < result.nodes.size(); ++i)
        if (result.nodes[i].pos == focus && result.nodes[i].kind != static_cast<uint8_t>(NodeKind::Cable)) {
            result.focus = static_cast<int>(i);
            break;
        }
    return result;
}

bool TechScan::isTechBlock(BlockId block)
{
    return PowerGrid::storesElen(block) || PowerGrid::isWire(block) || block == BlockId::OilBlock;
}

// Unlike findReservoir, this goes on past the first oil to the full depth. With a derrick at y 70
// and oil at 50, 49 and 45, bore holds 69 to 51, oil holds the three cells, and 48 to 46 are in
// neither list.
TechScan::BoreResult TechScan::bore(const World& world, const glm::ivec3& pos)
{
    BoreResult r;
    const int lowest = std::max(1, pos.y - PoweredMachines::kDerrickMaxDepth);
    for (int y = pos.y - 1; y >= lowest; --y) {
        const glm::ivec3 cell(pos.x, y, pos.z);
        if (world.getBlock(cell.x, cell.y, cell.z) == BlockId::OilBlock) {
            r.oil.push_back(cell);
            r.hit = true;
        } else if (!r.hit) {
            r.bore.push_back(cell);
        }
    }
    return r;
}

std::vector<glm::ivec3> TechScan::reservoirBlob(const World& world, const glm::ivec3& start, int limit)
{
    std::vector<glm::ivec3> out;
    if (limit <= 0 || world.getBlock(start.x, start.y, start.z) != BlockId::OilBlock)
        return out;
    std::unordered_set<uint64_t> seen{positionKey(start)};
    std::vector<glm::ivec3> stack{start};
    out.push_back(start);
    // The limit counts found cells, the start included, so a limit of 1 returns just the start. It
    // is tested again inside the neighbour loop, because one expansion can add several cells.
    while (!stack.empty() && static_cast<int>(out.size()) < limit) {
        const glm::ivec3 cell = stack.back();
        stack.pop_back();
        for (const glm::ivec3& d : kNeighbourSteps) {
            const glm::ivec3 n = cell + d;
            if (world.getBlock(n.x, n.y, n.z) != BlockId::OilBlock || !seen.insert(positionKey(n)).second)
                continue;
            out.push_back(n);
            stack.push_back(n);
            if (static_cast<int>(out.size()) >= limit)
                break;
        }
    }
    return out;
}

bool TechScan::isTechItem(int item)
{
    if (item < 0 || item >= ItemRegistry::count() || ItemRegistry::get(static_cast<ItemId>(item)).maxStack == 0)
        return false;
    // Ids below kBlockCount are block ids, so the block rule answers for them.
    if (item < kBlockCount)
        return isTechBlock(static_cast<BlockId>(item));
    return item == 580 || item == items::Rubber || item == items::ElectricIngot ||
           (item >= items::RoseFlint && item <= items::KineticIngot) ||
           (item >= items::RainbowStone && item <= items::CreativeBattery);
}

glm::vec4 TechScan::nodeColor(const Node& node)
{
    switch (static_cast<NodeKind>(node.kind)) {
    case NodeKind::Cable:
        return node.live ? glm::vec4(0.08f, 1.0f, 0.88f, 0.95f) : glm::vec4(0.9f, 0.26f, 0.24f, 0.8f);
    case NodeKind::Generator:
        return node.live ? glm::vec4(1.0f, 0.66f, 0.16f, 0.95f) : glm::vec4(0.72f, 0.42f, 0.2f, 0.8f);
    case NodeKind::Bore:
        return {0.72f, 0.3f, 1.0f, 0.95f};
    case NodeKind::Reservoir:
        return {0.5f, 0.44f, 0.58f, 0.35f};
    default:
        break;
    }
    // Reached by machine nodes, whose colour depends on state alone and not on the live flag.
    switch (static_cast<MachineState>(node.state)) {
    case MachineState::Unwired:
        return {1.0f, 0.24f, 0.22f, 0.95f};
    case MachineState::Starved:
        return {1.0f, 0.42f, 0.1f, 0.95f};
    case MachineState::Blocked:
        return {1.0f, 0.86f, 0.2f, 0.95f};
    case MachineState::Idle:
        return {0.62f, 0.7f, 0.8f, 0.85f};
    case MachineState::Running:
        return {0.28f, 1.0f, 0.42f, 0.95f};
    default:
        return {1.0f, 1.0f, 1.0f, 0.9f};
    }
}

} // namespace tevak2
