/*
 * Runs one tick of the machines whose slots are in the container store, and settles what happens
 * to those slots when a player edits them or breaks the block. tick copies the machines' slots,
 * lets each machine work, then the automation hubs, then the power grid, and finally compares the
 * store with the copies to list the changed positions. Drained oil, pollution and cleaning are
 * handed back in its result. The other methods decide by block type which slots a client may write
 * and which stacks drop.
 */
#include "world/machines/MachineSimulation.h"

#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/CombustionChamber.h"
#include "world/machines/Furnace.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MetalFoundry.h"
#include "world/machines/PowerGrid.h"
#include "world/machines/PoweredMachines.h"

#include <algorithm>
#include <initializer_list>
#include <tuple>

namespace tevak2 {

namespace {

void keepDroppedStacks(const ContainerStore::Slots& slots, std::initializer_list<int> which, std::vector<ItemStack>& out)
{
    for (int i : which)
        if (!slots[static_cast<size_t>(i)].empty())
            out.push_back(slots[static_cast<size_t>(i)]);
}

// Slots left out of the list keep the store's own value, so a client's older view of them is not
// written back.
void copyClientSlots(ContainerStore::Slots& to, const ContainerStore::Slots& from, std::initializer_list<int> which)
{
    for (int i : which)
        to[static_cast<size_t>(i)] = from[static_cast<size_t>(i)];
}

// Decides which containers tick works on and compares. A block missing here is skipped by both
// passes unless its slots remember a machine type.
bool inMachineTickSet(BlockId b)
{
    switch (b) {
    case BlockId::Furnace:
    case BlockId::MetalFoundry:
    case BlockId::MarbleFurnace:
    case BlockId::Distiller:
    case BlockId::CombustionChamber:
    case BlockId::OilDerrick:
    case BlockId::Refinery:
    case BlockId::ElectricSmelter:
        return true;
    default:
        return JadeMachines::isMachine(b);
    }
}

// All 27 stacks equal, every per-stack field included.
bool sameSlots(const ContainerStore::Slots& a, const ContainerStore::Slots& b) { return a == b; }

// A machine's slots as they were before any machine worked in this tick.
struct MachineSnapshot {
    glm::ivec3 pos;
    ContainerStore::Slots slots;
};

// Ticks one machine and notes in r what reaches beyond its own slots. The types with a tick
// function of their own return from the switch; whatever is left goes to JadeMachines::tickOne.
void workMachine(World& world, ContainerStore& containers, AutomationVaultStore* vaults, const glm::ivec3& pos,
             BlockId type, ContainerStore::Slots& slots, MachineSimulation::TickResult& r)
{
    switch (type) {
    case BlockId::Furnace:
    case BlockId::MarbleFurnace:
    case BlockId::Distiller:
        Furnace::tick(type, slots);
        return;
    case BlockId::MetalFoundry:
        MetalFoundry::tick(slots);
        return;
    case BlockId::CombustionChamber:
        CombustionChamber::tick(slots);
        return;
    case BlockId::OilDerrick:
        if (const PoweredMachines::ProcessResult p = PoweredMachines::tickDerrick(slots, world, pos); p.drained)
            r.drainedOil.push_back({p.drainedCell, BlockId::Air});
        return;
    case BlockId::Refinery:
        if (PoweredMachines::tickRefinery(slots).produced)
            r.refinedRubber = true;
        return;
    case BlockId::ElectricSmelter:
        PoweredMachines::tickSmelter(slots);
        return;
    default:
        break;
    }
    const JadeMachines::TickOutcome o = JadeMachines::tickOne(world, containers, pos, type, slots, vaults);
    // The shift rounds down, so x = -1 falls in chunk -1, where a division by 16 would give 0.
    const ChunkPos chunk{pos.x >> 4, pos.z >> 4};
    if ((type == BlockId::RubberExtractor || type == BlockId::RubberRefiner) && o.produced)
        r.refinedRubber = true;
    // One entry per machine, so a chunk with three polluting machines is listed three times.
    if (o.pollutes)
        r.pollutingChunks.push_back(chunk);
    // A carbon cell is listed on each tick, whatever tickOne reported.
    if (type == BlockId::CarbonCell)
        r.cleaningChunks.push_back(chunk);
}

} // namespace

// The block decides if it is a ticked machine; otherwise the type noted in the slots is used. Air
// as the answer makes both passes of tick skip the container.
BlockId MachineSimulation::machineTypeAt(const World& world, const glm::ivec3& pos,
                                         const std::array<ItemStack, 27>& slots)
{
    const BlockId here = world.getBlock(pos.x, pos.y, pos.z);
    return inMachineTickSet(here) ? here : JadeMachines::rememberedType(slots);
}

MachineSimulation::TickResult MachineSimulation::tick(World& world, ContainerStore& containers,
                                                      AutomationVaultStore* vaults)
{
    TickResult r;
    // Scratch kept between ticks: a fresh buffer of every machine's slots each
    // tick costs more in page faults than the copies themselves.
    thread_local std::vector<MachineSnapshot> snapshots;
    // Positions and types are settled before any work starts, so a container created during this
    // tick first works in the next one.
    thread_local std::vector<std::pair<glm::ivec3, BlockId>> machines;
    std::vector<glm::ivec3> hubs;
    snapshots.clear();
    machines.clear();
    World::ReadScope reads(world);
    containers.forEach([&](const glm::ivec3& pos, const ContainerStore::Slots& slots) {
        const BlockId type = machineTypeAt(world, pos, slots);
        if (type == BlockId::Air)
            return;
        // The copy has to be taken before the first machine works, because one machine can change
        // the slots of another.
        snapshots.push_back({pos, slots});
        machines.emplace_back(pos, type);
        if (type == BlockId::MachineManagementHub)
            hubs.push_back(pos);
    });
    // Containers may be created while machines work (a member's slots, a fed
    // consumer), so the work pass walks the positions taken above.
    for (const auto& [pos, type] : machines)
        workMachine(world, containers, vaults, pos, type, containers.at(pos), r);
    // Hubs run their network after all machines have worked, so it sees this tick's products.
    // Without a vault store this step is left out.
    if (vaults != nullptr)
        for (const glm::ivec3& hub : hubs)
            JadeMachines::tickAutomationNetwork(world, containers, *vaults, hub, containers.at(hub));
    // Power moves last, so what it delivers is first there for the work pass of the next tick.
    r.transferredElen = PowerGrid::tick(world, containers) > 0;

    size_t next = 0;
    containers.forEach([&](const glm::ivec3& pos, const ContainerStore::Slots& slots) {
        if (machineTypeAt(world, pos, slots) == BlockId::Air)
            return;
        // Snapshots keep store order, so the match is usually the next one.
        const MachineSnapshot* snap = nullptr;
        // Only a direct match moves next on. A container created during the tick has no snapshot,
        // so the search fails and next stays where it was, ready for the container that follows.
        if (next < snapshots.size() && snapshots[next].pos == pos)
            snap = &snapshots[next++];
        else
            for (const MachineSnapshot& s : snapshots)
                if (s.pos == pos) {
                    snap = &s;
                    break;
                }
        // A container without a snapshot is new to this tick and is reported as changed too.
        if (snap == nullptr || !sameSlots(snap->slots, slots))
            r.changedContainers.push_back(pos);
    });
    // Sorted by height, then x, then z, so the list does not depend on the order in which the
    // store is walked.
    std::sort(r.changedContainers.begin(), r.changedContainers.end(), [](const glm::ivec3& a, const glm::ivec3& b) {
        return std::tie(a.y, a.x, a.z) < std::tie(b.y, b.x, b.z);
    });
    return r;
}

// Wider than the tick set, since campfires, wires and power consumers have slots as well.
// takeBrokenContents looks for slots only at blocks accepted here, so a new kind of container has
// to be added or its contents stay in the store when it is broken.
bool MachineSimulation::holdsContainer(BlockId block)
{
    switch (block) {
    case BlockId::Furnace:
    case BlockId::Chest:
    case BlockId::Campfire:
    case BlockId::CampfireLit:
    case BlockId::PowerPlant:
    case BlockId::MetalFoundry:
    case BlockId::CreativeBatteryBlock:
    case BlockId::MarbleFurnace:
    case BlockId::Distiller:
    case BlockId::CombustionChamber:
    case BlockId::ElementalChest:
    case BlockId::ZodazedSchoolLocker:
        return true;
    default:
        return JadeMachines::isMachine(block) || PowerGrid::isConsumer(block) || PowerGrid::isWire(block);
    }
}

// A block outside this set has its client edits refused by mergeClientSlots.
bool MachineSimulation::isSharedContainerBlock(BlockId block)
{
    // The ticked machines, and the stores and the power plant that share their slots too.
    switch (block) {
    case BlockId::Chest:
    case BlockId::PowerPlant:
    case BlockId::ElementalChest:
    case BlockId::ZodazedSchoolLocker:
        return true;
    default:
        return inMachineTickSet(block);
    }
}

// Writes the slots a player may edit into the store's copy and tells whether anything changed.
// Storage blocks are taken over whole, machines only slot by slot.
bool MachineSimulation::mergeClientSlots(BlockId block, std::array<ItemStack, 27>& authoritative,
                                         const std::array<ItemStack, 27>& submitted)
{
    if (!isSharedContainerBlock(block))
        return false;
    const ContainerStore::Slots before = authoritative;
    switch (block) {
    case BlockId::Chest:
    case BlockId::ElementalChest:
    case BlockId::ZodazedSchoolLocker:
        authoritative = submitted;
        break;
    case BlockId::MetalFoundry:
        copyClientSlots(authoritative, submitted, {0, 1, 2, 3});
        break;
    case BlockId::CombustionChamber:
        copyClientSlots(authoritative, submitted, {1});
        break;
    case BlockId::OilDerrick:
        copyClientSlots(authoritative, submitted, {2});
        break;
    case BlockId::Refinery:
    case BlockId::ElectricSmelter:
        copyClientSlots(authoritative, submitted, {0, 2});
        break;
    case BlockId::Furnace:
    case BlockId::MarbleFurnace:
    case BlockId::Distiller:
    case BlockId::PowerPlant:
        copyClientSlots(authoritative, submitted, {0, 1, 2});
        break;
    case BlockId::MachineManagementHub: {
        for (int i = 0; i < 20; ++i)
            authoritative[static_cast<size_t>(i)] = submitted[static_cast<size_t>(i)];
        copyClientSlots(authoritative, submitted, {21, 25, 26});
        ItemStack& arm = authoritative[JadeMachines::kOutputLimitSlot];
        if (arm.id == ITEM_NONE)
            arm.id = 1;
        // Of the limit slot's count only bit 0x8000 comes from the client; the other bits stay as
        // stored. Stored 0x0005 with 0x8123 submitted gives 0x8005.
        arm.count = (arm.count & ~0x8000) | (submitted[JadeMachines::kOutputLimitSlot].count & 0x8000);
        break;
    }
    default: {
        // The machine type sets how many slots are copied, so the slots outside its inputs and
        // products stay as stored. A battery adds its mode and its output limit.
        for (int i = 0; i < JadeMachines::inputSlots(block); ++i)
            authoritative[static_cast<size_t>(i)] = submitted[static_cast<size_t>(i)];
        for (int i = 0; i < JadeMachines::outputSlots(block); ++i)
            authoritative[static_cast<size_t>(JadeMachines::kOutputFirst + i)] =
                submitted[static_cast<size_t>(JadeMachines::kOutputFirst + i)];
        if (JadeMachines::isBattery(block))
            copyClientSlots(authoritative, submitted, {JadeMachines::kBatteryModeSlot, JadeMachines::kOutputLimitSlot});
        break;
    }
    }
    return !sameSlots(authoritative, before);
}

// Copies stacks out without clearing them and answers only for the blocks named here.
// takeBrokenContents handles the other machines and removes the container.
std::vector<ItemStack> MachineSimulation::breakDrops(BlockId block, const std::array<ItemStack, 27>& slots)
{
    std::vector<ItemStack> drops;
    switch (block) {
    case BlockId::Furnace:
    case BlockId::PowerPlant:
    case BlockId::MarbleFurnace:
    case BlockId::Distiller:
        keepDroppedStacks(slots, {0, 1, 2}, drops);
        break;
    case BlockId::MetalFoundry:
        keepDroppedStacks(slots, {0, 1, 2, 3}, drops);
        break;
    case BlockId::Chest:
    case BlockId::ElementalChest:
    case BlockId::ZodazedSchoolLocker:
        for (const ItemStack& s : slots)
            if (!s.empty())
                drops.push_back(s);
        break;
    default:
        break;
    }
    return drops;
}

// Turns a broken block's slots into drops. Except for wires, the container is erased as well, so a
// second call for the same place has nothing left to hand out. A block without slots, or with none
// stored, gives an empty list.
std::vector<ItemStack> MachineSimulation::takeBrokenContents(BlockId block, const glm::ivec3& pos,
                                                             ContainerStore& containers, AutomationVaultStore* vaults)
{
    std::vector<ItemStack> drops;
    ContainerStore::Slots* found = holdsContainer(block) ? containers.get(pos) : nullptr;
    if (found == nullptr)
        return drops;
    ContainerStore::Slots& slots = *found;
    if (PowerGrid::isWire(block)) {
        if (PowerGrid::isCreativeBattery(slots))
            containers.erase(pos);
        return drops;
    }
    switch (block) {
    case BlockId::Furnace:
    case BlockId::Chest:
    case BlockId::PowerPlant:
    case BlockId::MetalFoundry:
    case BlockId::MarbleFurnace:
    case BlockId::Distiller:
    case BlockId::ElementalChest:
    case BlockId::ZodazedSchoolLocker:
        drops = breakDrops(block, slots);
        break;
    case BlockId::Campfire:
    case BlockId::CampfireLit:
        for (int i = 1; i <= 4; ++i)
            if (!slots[static_cast<size_t>(i)].empty()) {
                // Each of the four places drops a single item, whatever count its slot shows.
                ItemStack one = slots[static_cast<size_t>(i)];
                one.count = 1;
                drops.push_back(one);
            }
        break;
    case BlockId::MachineManagementHub:
        if (vaults != nullptr) {
            int page = 0;
            int pages = 1;
            // The visible page is synced before the entries are read, because the drops come from
            // the vault's entries and not from the slots. The values left in page and pages are
            // not needed here.
            vaults->syncVisiblePage(pos, slots, std::max(0, slots[JadeMachines::kAuxSlot].count), page, pages);
            // Split into stacks of at most 65,535: an entry of 150,000 drops as 65,535, 65,535 and
            // 18,930.
            for (const AutomationVaultStore::Entry& e : vaults->entries(pos))
                for (int64_t left = e.count; left > 0; left -= 65535)
                    drops.emplace_back(e.item, static_cast<int32_t>(std::min<int64_t>(left, 65535)));
            vaults->erase(pos);
        }
        break;
    case BlockId::CombustionChamber:
        keepDroppedStacks(slots, {1}, drops);
        break;
    case BlockId::OilDerrick:
    case BlockId::Refinery:
    case BlockId::ElectricSmelter:
        keepDroppedStacks(slots, {0, 1, 2}, drops);
        break;
    default:
        if (JadeMachines::isMachine(block)) {
            // Only the input and output slots are given back; slots that carry machine state, such
            // as slot 21, go with the container.
            for (int i = 0; i < JadeMachines::inputSlots(block); ++i)
                keepDroppedStacks(slots, {i}, drops);
            for (int i = 0; i < JadeMachines::outputSlots(block); ++i)
                keepDroppedStacks(slots, {JadeMachines::kOutputFirst + i}, drops);
        }
        break;
    }
    // Has to come after the drops are gathered, because slots refers into the store while drops
    // holds copies.
    containers.erase(pos);
    return drops;
}

} // namespace tevak2
