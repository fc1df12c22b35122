/*
 * Moves elen each tick from charged or creative sources to the consumers their wires reach. The
 * tick gathers sources from the container store, takes each one's consumer list from a per-world
 * cache or a fresh wire walk, and fills the emptiest consumers first within the source's rate.
 * Amounts live in two container slots and pass through elen and setElen, which split and join them
 * in base 30,000. The cache is shared by the whole process and is valid for one mesh epoch of its
 * world, so forgetWorld has to drop a world's entry before its address can be reused.
 */
#include "world/machines/PowerGrid.h"

#include "block/FaceSteps.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MachineSlots.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace tevak2 {

namespace {

constexpr int32_t kElenPerSlot = 30000;
constexpr int kGridWireLimit = 1024;

// A total order by y, then x, then z, so that results do not depend on the iteration order of the
// container store or on the path of the wire walk.
bool gridPositionLess(const glm::ivec3& a, const glm::ivec3& b) { return std::tie(a.y, a.x, a.z) < std::tie(b.y, b.x, b.z); }

// Consumer lists by the position key of their source, valid for one revision. An empty list is
// cached too, so a source without consumers is not walked again every tick.
struct GridTopology {
    int64_t revision = -1;
    std::unordered_map<uint64_t, std::vector<glm::ivec3>> consumers;
};

// Process-wide, keyed by the world's address; main thread only.
using TopologyCache = std::unordered_map<const World*, GridTopology>;

TopologyCache& gridTopologies()
{
    static TopologyCache cache;
    return cache;
}

// The mode decides a battery's side: in output mode it feeds the grid and tick refuses to charge
// it, otherwise it can only receive.
bool batteryOutputs(BlockId type, const ContainerStore::Slots& slots)
{
    return JadeMachines::isBattery(type) && JadeMachines::batteryMode(slots.data()) == JadeMachines::BatteryMode::Output;
}

// The block at the cell when it has the role asked for, else the container's remembered type.
BlockId sourceTypeAt(const World& world, const glm::ivec3& pos, const ContainerStore::Slots& slots)
{
    const BlockId here = world.getBlock(pos.x, pos.y, pos.z);
    if (here == BlockId::CombustionChamber || JadeMachines::isGenerator(here) || JadeMachines::isBattery(here) ||
        here == BlockId::CreativeBatteryBlock || PowerGrid::isWire(here))
        return here;
    return JadeMachines::rememberedType(slots);
}

// Falls back to the remembered type when the block at the cell is not itself a consumer, as
// sourceTypeAt does for sources.
BlockId consumerTypeAt(const World& world, const glm::ivec3& pos, const ContainerStore::Slots& slots)
{
    const BlockId here = world.getBlock(pos.x, pos.y, pos.z);
    return PowerGrid::isConsumer(here) ? here : JadeMachines::rememberedType(slots);
}

// The most a source may give in one tick. Whatever is neither chamber nor generator is read as a
// battery, which holds because creative sources never get here.
int64_t sourceRate(BlockId type, const ContainerStore::Slots& slots)
{
    if (type == BlockId::CombustionChamber)
        return 15;
    if (JadeMachines::isGenerator(type))
        return JadeMachines::generatorRate(type);
    return JadeMachines::batteryOutputLimit(slots.data());
}

int64_t consumerCapacity(BlockId type)
{
    return JadeMachines::storesElen(type) ? JadeMachines::elenCapacity(type) : PowerGrid::kMachineElenCap;
}

} // namespace

bool PowerGrid::isWire(BlockId id) { return id == BlockId::Wire || id == BlockId::ItemTransferWire; }

// Judges by the block alone, so a wire carrying a creative battery answers false; isCreativeSource
// needs the slots to see that one.
bool PowerGrid::isSource(BlockId id)
{
    return id == BlockId::CreativeBatteryBlock || id == BlockId::CombustionChamber || JadeMachines::isGenerator(id) ||
           JadeMachines::isBattery(id);
}

bool PowerGrid::isConsumer(BlockId id)
{
    if (id == BlockId::OilDerrick || id == BlockId::Refinery || id == BlockId::ElectricSmelter)
        return true;
    // Generators hold elen but are left out, so the grid never charges them.
    return JadeMachines::storesElen(id) && !JadeMachines::isGenerator(id);
}

bool PowerGrid::storesElen(BlockId id)
{
    return id == BlockId::CreativeBatteryBlock || id == BlockId::CombustionChamber || id == BlockId::OilDerrick ||
           id == BlockId::Refinery || id == BlockId::ElectricSmelter || JadeMachines::storesElen(id);
}

bool PowerGrid::isCreativeBattery(const std::array<ItemStack, 27>& slots)
{
    return slots[kCreativeSlot].id == items::CreativeBattery && slots[kCreativeSlot].count > 0;
}

bool PowerGrid::isCreativeSource(BlockId block, const std::array<ItemStack, 27>& slots)
{
    if (block == BlockId::CreativeBatteryBlock)
        return true;
    return isWire(block) && isCreativeBattery(slots);
}

void PowerGrid::attachCreativeBattery(std::array<ItemStack, 27>& slots)
{
    // Replaces whatever the slot held.
    slots[kCreativeSlot] = ItemStack(items::CreativeBattery, 1);
}

uint8_t PowerGrid::connectionMask(const World& world, const glm::ivec3& cell)
{
    const bool itemWire = world.getBlock(cell.x, cell.y, cell.z) == BlockId::ItemTransferWire;
    uint8_t mask = 0;
    for (int i = 0; i < 6; ++i) {
        const glm::ivec3 n = cell + kNeighbourSteps[i];
        const BlockId b = world.getBlock(n.x, n.y, n.z);
        // Both wire kinds join each other, but beside other blocks an item transfer wire asks
        // whether the neighbour accepts it, while a plain wire asks whether it stores elen. Bit i
        // follows the order of kNeighbourSteps, which must match the Wire constants of the header.
        const bool joins = isWire(b) || (itemWire ? JadeMachines::acceptsItemTransferWire(world, n) : storesElen(b));
        if (joins)
            mask |= static_cast<uint8_t>(1u << i);
    }
    return mask;
}

void PowerGrid::refreshConnections(World& world, const glm::ivec3& cell)
{
    const auto refresh = [&world](const glm::ivec3& c) {
        if (isWire(world.getBlock(c.x, c.y, c.z)))
            world.setBlockState(c.x, c.y, c.z, connectionMask(world, c));
    };
    refresh(cell);
    // A change at the cell also alters the masks of the wires around it, so up to seven cells are
    // rewritten.
    for (const glm::ivec3& d : kNeighbourSteps)
        refresh(cell + d);
}

std::vector<glm::ivec3> PowerGrid::reachableConsumers(const World& world, const glm::ivec3& start)
{
    std::unordered_set<uint64_t> visited;
    std::vector<glm::ivec3> stack;
    std::vector<glm::ivec3> found;
    // The start may be a wire holding a creative battery or a machine beside wires. A machine is
    // not walked itself; only the wires touching it seed the search.
    if (isWire(world.getBlock(start.x, start.y, start.z))) {
        visited.insert(positionKey(start));
        stack.push_back(start);
    }
    for (const glm::ivec3& d : kNeighbourSteps) {
        const glm::ivec3 n = start + d;
        if (isWire(world.getBlock(n.x, n.y, n.z)) && visited.insert(positionKey(n)).second)
            stack.push_back(n);
    }
    int expanded = 0;
    // The limit counts wires expanded, not consumers found. In a network of more than 1,024 wires
    // the rest are never looked at, so consumers touching only those get nothing from this source.
    while (!stack.empty() && expanded < kGridWireLimit) {
        const glm::ivec3 cell = stack.back();
        stack.pop_back();
        ++expanded;
        for (const glm::ivec3& d : kNeighbourSteps) {
            const glm::ivec3 n = cell + d;
            const BlockId b = world.getBlock(n.x, n.y, n.z);
            if (isWire(b)) {
                if (visited.insert(positionKey(n)).second)
                    stack.push_back(n);
                continue;
            }
            glm::ivec3 target = n;
            BlockId tb = b;
            // A part of a multiblock stands for its controller. Marking the controller's position
            // as visited lists the machine once, however many of its parts touch wires.
            if (!isConsumer(b) && JadeMachines::multiblockControllerAt(world, n, target))
                tb = world.getBlock(target.x, target.y, target.z);
            if (isConsumer(tb) && visited.insert(positionKey(target)).second)
                found.push_back(target);
        }
    }
    std::sort(found.begin(), found.end(), gridPositionLess);
    return found;
}

int64_t PowerGrid::tick(const World& world, ContainerStore& containers)
{
    struct GridSource {
        glm::ivec3 pos;
        BlockId type;
        bool creative;
    };
    std::vector<GridSource> sources;
    // Sources are collected before any elen moves, because the at() calls below can add containers
    // to the store being walked here.
    containers.forEach([&](const glm::ivec3& pos, const ContainerStore::Slots& slots) {
        const BlockId type = sourceTypeAt(world, pos, slots);
        if (isCreativeSource(type, slots)) {
            sources.push_back({pos, type, true});
            return;
        }
        const bool feeds = type == BlockId::CombustionChamber || JadeMachines::isGenerator(type) ||
                           batteryOutputs(type, slots);
        // Empty sources are dropped early, sparing them the wire walk and the sorting.
        if (feeds && elen(slots) > 0)
            sources.push_back({pos, type, false});
    });
    if (sources.empty())
        return 0;
    std::sort(sources.begin(), sources.end(),
              [](const GridSource& a, const GridSource& b) { return gridPositionLess(a.pos, b.pos); });

    GridTopology& topology = gridTopologies()[&world];
    const auto revision = static_cast<int64_t>(world.meshEpoch());
    // A new epoch discards the lists of every source in this world, since any of them may have
    // crossed the changed cells.
    if (topology.revision != revision) {
        topology.revision = revision;
        topology.consumers.clear();
    }

    int64_t moved = 0;
    for (const GridSource& src : sources) {
        const uint64_t key = positionKey(src.pos);
        auto cached = topology.consumers.find(key);
        if (cached == topology.consumers.end())
            cached = topology.consumers.emplace(key, reachableConsumers(world, src.pos)).first;
        if (cached->second.empty())
            continue;
        std::vector<std::pair<glm::ivec3, int32_t>> order;
        order.reserve(cached->second.size());
        for (const glm::ivec3& c : cached->second)
            order.emplace_back(c, elen(containers.at(c)));
        // Emptiest first, with ties left in position order by the stable sort: stores of 500, 20
        // and 20 are served as the two 20s, then the 500. The levels are read anew for each
        // source, so later sources see what earlier ones delivered.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

        // A container made by at() above never moves another's slots: the map
        // keeps its nodes, so this reference stays valid.
        ContainerStore::Slots& from = containers.at(src.pos);
        // The budget is fixed once per source. A combustion chamber holding 40 gets min(40, 15) =
        // 15; with two derricks at 19,990 and 19,995 of 20,000, the first takes 10 and the second
        // the remaining 5.
        int64_t budget = src.creative ? kCreativeRate : std::min<int64_t>(elen(from), sourceRate(src.type, from));
        for (const auto& [consumer, ignored] : order) {
            if (budget <= 0)
                break;
            const int64_t available = src.creative ? kCreativeRate : elen(from);
            if (available <= 0)
                break;
            ContainerStore::Slots& to = containers.at(consumer);
            const BlockId type = consumerTypeAt(world, consumer, to);
            // Batteries in output mode are skipped, which keeps them from charging each other and
            // a source battery from feeding itself if its own wires lead back to it.
            if (batteryOutputs(type, to))
                continue;
            const int64_t capacity = consumerCapacity(type);
            const int64_t have = elen(to);
            // A consumer already above its capacity makes this negative and is passed over, not
            // cut down.
            const int64_t give = std::min({available, budget, capacity - have});
            if (give <= 0)
                continue;
            const int64_t now = std::min(capacity, have + give);
            setElen(to, now);
            const int64_t delta = now - have;
            if (delta <= 0)
                continue;
            // Only the amount that really arrived is taken, and a creative source is never
            // drained.
            if (!src.creative)
                setElen(from, std::max<int64_t>(0, elen(from) - delta));
            moved += delta;
            budget -= delta;
        }
    }
    return moved;
}

// Without this, a later world at the same address and epoch would be served the old world's
// consumers.
void PowerGrid::forgetWorld(const World& world) { gridTopologies().erase(&world); }

int32_t PowerGrid::elen(const std::array<ItemStack, 27>& slots)
{
    // Clamping each slot keeps damaged counts harmless to the sum: the largest result is 29,999 +
    // 29,999 x 30,000 = 899,999,999, which is kMaxElen and fits 32 bits.
    const int32_t low = std::clamp(slots[kElenLowSlot].count, 0, kElenPerSlot - 1);
    const int32_t high = std::clamp(slots[kElenHighSlot].count, 0, kElenPerSlot - 1);
    return low + high * kElenPerSlot;
}

void PowerGrid::setElen(std::array<ItemStack, 27>& slots, int64_t amount)
{
    const auto stored = static_cast<int32_t>(std::clamp<int64_t>(amount, 0, kMaxElen));
    // For example, 45,000 is stored as 15,000 in the low slot and 1 in the high one.
    MachineSlots::setState(slots[kElenLowSlot], stored % kElenPerSlot);
    MachineSlots::setState(slots[kElenHighSlot], stored / kElenPerSlot);
}

int32_t PowerGrid::addElen(std::array<ItemStack, 27>& slots, int64_t delta, int64_t cap)
{
    MachineSlots::markState(slots[kElenLowSlot]);
    MachineSlots::markState(slots[kElenHighSlot]);
    const int64_t limit = std::clamp<int64_t>(cap, 0, kMaxElen);
    // The cut to the cap is not part of the returned change: 25,000 stored with a cap of 20,000
    // and a delta of -1,000 ends at 19,000 and returns -1,000.
    const int64_t current = std::min<int64_t>(elen(slots), limit);
    const int64_t next = std::clamp<int64_t>(current + delta, 0, limit);
    setElen(slots, next);
    return static_cast<int32_t>(next - current);
}

} // namespace tevak2
