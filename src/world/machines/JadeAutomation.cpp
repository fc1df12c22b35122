// The machine management hub's network: item transfer wires from the hub to
// its members, the once-a-second collection and feeding through the vault,
// the commands the hub screen queues in the hub's slots, and the order and
// name mirrors written into the members' slots for clients.

#include "world/machines/JadeMachines.h"

#include "block/FaceSteps.h"
#include "util/PeerText.h"
#include "world/ContainerStore.h"
#include "world/World.h"
#include "world/machines/AutomationVaultStore.h"
#include "world/machines/MachineRecipeBook.h"
#include "world/machines/MachineSlots.h"
#include "world/machines/MetalFoundry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace tevak2 {

namespace {

// Carrier types for names and mirrors lie outside 1 to 3, the range applyHubCommand accepts, so
// neither can be taken for a command.
constexpr uint8_t kNameCarrier = 253;
constexpr uint8_t kOrderMirror = 254;
constexpr size_t kCommandSlot = 25;
constexpr size_t kNameSlot = 26;
// Counts wire cells expanded in one scan, not members found.
constexpr int kHubWireLimit = 8192;
// A flag in the count of the hub's kOutputLimitSlot. The same slot receives the page count at the
// end of a cycle, so the flag has to be read before that.
constexpr int32_t kArmBit = 0x8000;

// Compares height first, then x, then z: (5, 1, 0) comes before (0, 2, 0). Distinct positions
// never compare as equal, so the sorted member list has one possible order.
bool hubPositionLess(const glm::ivec3& a, const glm::ivec3& b) { return std::tie(a.y, a.x, a.z) < std::tie(b.y, b.x, b.z); }

ItemStack carrierStack()
{
    ItemStack s(items::AnimalCage, 1);
    s.caged = CagedAnimalData{};
    return s;
}

bool isCarrier(const ItemStack& s, uint8_t type) { return s.id == items::AnimalCage && s.caged.type == type; }

// The 31 payload bytes of a carrier in stored order: b1..b5, W1..W5, t1..t6.
std::array<uint8_t, 31> carrierBytes(const CagedAnimalData& c)
{
    // 5 single bytes, 5 fields of 4 bytes and 6 traits make 31. The fields are copied as raw
    // bytes, floats included, because a name is spread over them and a numeric conversion would
    // change its letters.
    std::array<uint8_t, 31> b{};
    b[0] = c.flags;
    b[1] = c.variant;
    b[2] = c.familyGeneration;
    b[3] = c.traitOriginDimension;
    b[4] = c.traitOriginBiome;
    std::memcpy(&b[5], &c.health, 4);
    std::memcpy(&b[9], &c.age, 4);
    std::memcpy(&b[13], &c.familyId, 4);
    std::memcpy(&b[17], &c.parentFamilyA, 4);
    std::memcpy(&b[21], &c.parentFamilyB, 4);
    const uint8_t traits[6] = {c.traits.meatYield, c.traits.moveSpeed, c.traits.bodySize,
                               c.traits.agingSpeed, c.traits.ephedrineYield, c.traits.manureRate};
    std::memcpy(&b[25], traits, 6);
    return b;
}

void setCarrierBytes(CagedAnimalData& c, const std::array<uint8_t, 31>& b)
{
    // Exact inverse of carrierBytes. The offsets and the trait order have to change in both
    // functions together, or names come back scrambled.
    c.flags = b[0];
    c.variant = b[1];
    c.familyGeneration = b[2];
    c.traitOriginDimension = b[3];
    c.traitOriginBiome = b[4];
    std::memcpy(&c.health, &b[5], 4);
    std::memcpy(&c.age, &b[9], 4);
    std::memcpy(&c.familyId, &b[13], 4);
    std::memcpy(&c.parentFamilyA, &b[17], 4);
    std::memcpy(&c.parentFamilyB, &b[21], 4);
    c.traits = {b[25], b[26], b[27], b[28], b[29], b[30]};
}

void writeNamePayload(CagedAnimalData& c, const std::string& name)
{
    c.type = kNameCarrier;
    // The zero fill ends a short name and wipes what the payload held before. The copy relies on
    // kMaxNameBytes being no more than the 31 bytes of the array; longer names are cut there.
    std::array<uint8_t, 31> b{};
    std::memcpy(b.data(), name.data(), std::min<size_t>(name.size(), AutomationVaultStore::kMaxNameBytes));
    setCarrierBytes(c, b);
}

ItemStack nameCarrier(const std::string& name)
{
    ItemStack s = carrierStack();
    writeNamePayload(s.caged, name);
    return s;
}

// A processor shows its hub name through a carrier in its slot 23.
void writeNameMirror(JadeMachines::Slots& slots, const std::string& name)
{
    slots[JadeMachines::kBatteryModeSlot] = nameCarrier(name);
}

// A carrier's bytes come from a guest's rename or a host's mirror: cleaned
// like any text from another computer before a screen or the vault sees them.
std::string readNamePayload(const CagedAnimalData& c)
{
    // Reads up to the first zero byte or the end of the array, so a name that fills all 31 bytes
    // needs no terminator.
    const std::array<uint8_t, 31> b = carrierBytes(c);
    size_t n = 0;
    while (n < b.size() && b[n] != 0)
        ++n;
    return cleanPeerText(std::string_view(reinterpret_cast<const char*>(b.data()), n), n);
}

ItemStack orderMirror(const JadeMachines::MachineOrder& o)
{
    ItemStack s = carrierStack();
    s.caged.type = kOrderMirror;
    // Bit 0 is active, bit 1 repeating, bit 2 configured: a configured, active order that does not
    // repeat gives 5. machineManagementOverview reads the first two bits back and must agree with
    // this layout.
    s.caged.flags = static_cast<uint8_t>((o.active ? 1 : 0) | (o.repeating ? 2 : 0) | (o.configured ? 4 : 0));
    // The recipe has to fit one byte, so a negative index becomes 0 and one above 254 becomes 254.
    // The amount and the completed count travel in the two family fields.
    s.caged.variant = static_cast<uint8_t>(std::clamp(o.recipe, 0, 254));
    s.caged.familyId = static_cast<uint32_t>(std::clamp(o.amount, 1, 1000000));
    s.caged.parentFamilyA = static_cast<uint32_t>(std::max(o.completed, 0));
    return s;
}

BlockId automationTypeAt(const World& world, const glm::ivec3& pos, const JadeMachines::Slots& slots)
{
    // The block in the world wins. When the cell reads as something that is no machine, Air for
    // example, the type remembered in the slots is used instead, so a member can still be served
    // while its block does not read as one.
    const BlockId here = world.getBlock(pos.x, pos.y, pos.z);
    switch (here) {
    case BlockId::CombustionChamber:
    case BlockId::OilDerrick:
    case BlockId::Refinery:
    case BlockId::ElectricSmelter:
        return here;
    default:
        return JadeMachines::isMachine(here) ? here : JadeMachines::rememberedType(slots);
    }
}

bool acceptedMember(BlockId b)
{
    // The four named blocks are accepted without asking isMachine. The hub itself is refused, so
    // wires that lead to another hub, or back to this one, do not make it a member.
    switch (b) {
    case BlockId::CombustionChamber:
    case BlockId::OilDerrick:
    case BlockId::Refinery:
    case BlockId::ElectricSmelter:
        return true;
    default:
        return JadeMachines::isMachine(b) && b != BlockId::MachineManagementHub;
    }
}

struct HubTopology {
    // Starts at -1 so that the first lookup differs from any epoch of zero or more and triggers a
    // scan.
    int64_t revision = -1;
    std::vector<glm::ivec3> members;
};

// Process-wide, keyed by the world's address; main thread only.
using CachedTopology = std::unordered_map<const World*, std::unordered_map<uint64_t, HubTopology>>;

CachedTopology& hubTopologies()
{
    static CachedTopology cache;
    return cache;
}

// Returns the hub's members, walking the wires again only when the world's mesh epoch has changed
// since the last scan. The result is a copy, so a caller can loop over it while the cache changes.
std::vector<glm::ivec3> cachedMembers(const World& world, const glm::ivec3& hub)
{
    HubTopology& t = hubTopologies()[&world][positionKey(hub)];
    const auto revision = static_cast<int64_t>(world.meshEpoch());
    if (t.revision != revision) {
        std::vector<glm::ivec3> fresh = JadeMachines::scanAutomationNetwork(world, hub);
        const bool unreadable = world.getBlock(hub.x, hub.y, hub.z) != BlockId::MachineManagementHub;
        // An empty scan is not believed when the hub's own cell does not read as a hub: the
        // earlier members are kept. With the hub readable, an empty result does replace them. The
        // revision is stored either way, so the next attempt waits for another epoch change.
        if (!(fresh.empty() && unreadable && !t.members.empty()))
            t.members = std::move(fresh);
        t.revision = revision;
    }
    return t.members;
}

// Which vault items a member takes, and its first and last input slot.
bool memberTakes(BlockId member, ItemId item, int& first, int& last)
{
    // Slot 0 alone is the default range. The cases below may widen it before they test the item,
    // so first and last mean something to the caller only when the result is true.
    first = 0;
    last = 0;
    const auto any = [item](std::initializer_list<ItemId> list) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    const ItemId oil = itemOfBlock(BlockId::OilBlock);
    const ItemId wire = itemOfBlock(BlockId::ItemTransferWire);
    // A range test over ids: it holds only while the geode ores keep consecutive ids from fire to
    // ice. The geode, heart and sakura pickaxe tests below depend on id order in the same way.
    const bool stoneOre = item >= itemOfBlock(BlockId::FireGeodeOre) && item <= itemOfBlock(BlockId::IceGeodeOre);
    switch (member) {
    case BlockId::CombustionChamber:
        // This chamber takes its fuel in slot 1, so both ends of the range move there.
        first = last = 1;
        return MachineRecipeBook::burn(item) > 0;
    case BlockId::Refinery:
        return item == oil;
    case BlockId::ElectricSmelter:
        return MachineRecipeBook::smelt(item) != ITEM_NONE;
    case BlockId::SaturationChamber:
        last = 1;
        return any({oil, itemOfBlock(BlockId::LavenderMarble), itemOfBlock(BlockId::SakuraWood), items::Berry});
    case BlockId::RubberExtractor:
        return item == itemOfBlock(BlockId::RubberWood);
    case BlockId::RubberRefiner:
        last = 1;
        return item == items::Rubber;
    case BlockId::SiliconFrameConstructor:
        last = 1;
        return any({items::SiliconChunk, items::MachineFrame});
    case BlockId::OilCombustionChamber:
    case BlockId::AdvancedOilCombustionChamber:
        return item == oil;
    case BlockId::TreeGrowthTerrarium:
        return any({items::BerrySeeds, items::GoldenAppleSeeds});
    case BlockId::CrystalGrowthChamber:
        return item == itemOfBlock(BlockId::JadeCrystal);
    case BlockId::SiliconUpgrader:
        last = 1;
        return item == itemOfBlock(BlockId::SiliconCrystal) ||
               (item >= items::SakuraPickaxe && item <= items::SakuraPickaxe + 15);
    case BlockId::ElectricFurnace:
        last = 1;
        return MachineRecipeBook::smelt(item) != ITEM_NONE;
    case BlockId::ChipManufacturer:
        return item == items::SiliconChunk;
    case BlockId::WireFactory:
        return item == items::ElectricIngot;
    case BlockId::GadgetFactoryFront:
        last = 2;
        return stoneOre || any({itemOfBlock(BlockId::Glass), items::ElectricIngot, items::SiliconChip,
                                items::MultiblockMachineFrame, items::KineticIngot});
    case BlockId::HairballDuplicator:
        last = 1;
        return any({itemOfBlock(BlockId::YarnBlock), items::StaticHairball});
    case BlockId::OreMiningDrill:
        return ItemRegistry::get(item).tool == ToolType::Pickaxe;
    case BlockId::SuperfuelMixer:
        last = 1;
        return any({oil, items::KineticIngot});
    case BlockId::SuperfuelCombustionChamber:
        return item == items::Superfuel;
    case BlockId::DungeonGate:
        return item == items::RainbowStone || (item >= items::FireGeode && item <= items::IceGeode);
    case BlockId::HeartAssemblerController:
        last = 1;
        return any({wire, items::KineticMachineFrame});
    case BlockId::FrameAssemblerController:
        return item == items::KineticMachineFrame;
    case BlockId::ElectricAlloyerController: {
        last = 1;
        if (any({items::ElectricIngot, items::KineticIngot}))
            return true;
        // Both ingredients of every foundry recipe are accepted, in either of the two slots; which
        // pair belongs together is not checked here.
        for (const MetalFoundry::Recipe& r : MetalFoundry::recipes())
            if (item == r.first || item == r.second)
                return true;
        return false;
    }
    case BlockId::HeatsyncFactoryController:
        last = 1;
        return any({itemOfBlock(BlockId::BlockPotential), wire});
    case BlockId::JadeGateConstructorController:
        // Slots 0 to 9 match the ten inputs in this machine's table row. Hearts go to the first
        // slot that is empty or has room for the same heart.
        last = 9;
        return item >= items::FireHeart && item <= items::IceHeart;
    case BlockId::ElementalProcessingUnitBlock:
        return stoneOre;
    default:
        return false;
    }
}

// Moves a member's products into the vault; true when a stack moved.
bool collectProducts(AutomationVaultStore& vaults, const glm::ivec3& hub, BlockId type, JadeMachines::Slots& slots)
{
    std::vector<size_t> from;
    switch (type) {
    case BlockId::OilDerrick:
    case BlockId::Refinery:
    case BlockId::ElectricSmelter:
        from = {2};
        break;
    case BlockId::TreeGrowthTerrarium:
        from = {12, 13, 14, 15};
        break;
    default:
        // These types have no product slot to empty, so they must leave before the default, which
        // would treat slot 12 as one.
        if (JadeMachines::isBattery(type) || JadeMachines::isGenerator(type) || type == BlockId::CarbonCell ||
            type == BlockId::JadeCityCatCreator || type == BlockId::DungeonGate)
            return false;
        from = {12};
        break;
    }
    bool moved = false;
    for (size_t i : from) {
        ItemStack& s = slots[i];
        if (s.count <= 0 || s.id == ITEM_NONE)
            continue;
        // A vault near its limit takes only part; that part leaves the slot,
        // so nothing is counted twice.
        const int64_t added = vaults.add(hub, s.id, s.count);
        // If the vault accepts 40 of a stack of 64, 24 stay in the slot for a later cycle. When it
        // accepts none, the slot is left as it is and nothing counts as moved.
        if (added == s.count) {
            s = ItemStack{};
            moved = true;
        } else if (added > 0) {
            s.count -= static_cast<int32_t>(added);
            moved = true;
        }
    }
    return moved;
}

// Offers the vault's items to a member's input slots; true when any moved.
bool feedMember(AutomationVaultStore& vaults, const glm::ivec3& hub, BlockId type, JadeMachines::Slots& slots,
                const JadeMachines::MachineOrder& order)
{
    const std::vector<JadeMachines::MachineRecipeSummary>& catalog = JadeMachines::recipeCatalog(type);
    const JadeMachines::MachineRecipeSummary* row = nullptr;
    // A recipe index outside the catalog leaves row null. A configured order without a row is fed
    // nothing, rather than whatever the machine would accept.
    if (order.configured && order.recipe >= 0 && order.recipe < static_cast<int>(catalog.size()))
        row = &catalog[static_cast<size_t>(order.recipe)];
    bool moved = false;
    for (const AutomationVaultStore::Entry& e : vaults.entries(hub)) {
        // Without a configured order the machine is offered every vault item that memberTakes
        // allows. With one, the order must be active and the item must be an input of its recipe.
        if (order.configured) {
            if (!order.active || row == nullptr || row->inputs.empty())
                continue;
            const bool wanted = std::any_of(row->inputs.begin(), row->inputs.end(),
                                            [&](const auto& in) { return in.first == e.item; });
            if (!wanted)
                continue;
        }
        int first = 0;
        int last = 0;
        if (!memberTakes(type, e.item, first, last))
            continue;
        const int32_t maxStack = ItemRegistry::get(e.item).maxStack;
        for (int i = first; i <= last; ++i) {
            ItemStack& s = slots[static_cast<size_t>(i)];
            const bool empty = s.count <= 0 || s.id == ITEM_NONE;
            // A slot holding another item is passed over, and so is a full one below. The first
            // slot that is left gets the item, even if a later slot already holds a part stack of
            // it.
            if (!empty && s.id != e.item)
                continue;
            const int32_t room = empty ? maxStack : maxStack - s.count;
            if (room <= 0)
                continue;
            // The slot grows by what the vault really gave up, not by what was asked for, so items
            // are neither made nor lost. With 40 of 64 in the slot and 100 in the vault, 24 move.
            const int64_t taken = vaults.remove(hub, e.item, std::min<int64_t>(e.count, room));
            if (taken > 0) {
                if (empty)
                    s = ItemStack(e.item, static_cast<int32_t>(taken));
                else
                    s.count += static_cast<int32_t>(taken);
                moved = true;
            }
            // One slot per item and cycle: a second slot that could take the same item waits for a
            // later cycle, once the first is full.
            break;
        }
    }
    return moved;
}

JadeMachines::MachineOrder orderOf(const AutomationVaultStore::MachineControl* c)
{
    JadeMachines::MachineOrder o;
    // A machine the vault has no record of gets a default order.
    if (c == nullptr)
        return o;
    o.configured = c->configured;
    o.active = c->active;
    o.repeating = c->repeating;
    o.recipe = c->recipe;
    o.amount = c->amount;
    o.completed = c->completed;
    return o;
}

// Applies a command waiting in the hub's slot 25; true when one was applied.
bool applyHubCommand(const World& world, ContainerStore& containers, AutomationVaultStore& vaults,
                     const glm::ivec3& hub, JadeMachines::Slots& hubSlots)
{
    // Copies, because both slots are emptied before the command is carried out.
    const ItemStack command = hubSlots[kCommandSlot];
    const ItemStack name = hubSlots[kNameSlot];
    if (!(command.id == items::AnimalCage && command.caged.type >= 1 && command.caged.type <= 3))
        return false;
    // Cleared before the target is checked, so a command for a machine that is no member is
    // dropped instead of being tried again on every tick.
    hubSlots[kCommandSlot] = ItemStack{};
    hubSlots[kNameSlot] = ItemStack{};
    // Coordinates travel as unsigned bit patterns and are cast back here: -5 is stored as
    // 4294967291 and becomes -5 again.
    const glm::ivec3 target(static_cast<int32_t>(command.caged.familyId),
                            static_cast<int32_t>(command.caged.parentFamilyA),
                            static_cast<int32_t>(command.caged.parentFamilyB));
    // Scans afresh instead of using cachedMembers, so the target is checked against the wires as
    // they are now. This runs only when a command is waiting.
    const std::vector<glm::ivec3> members = JadeMachines::scanAutomationNetwork(world, hub);
    if (std::find(members.begin(), members.end(), target) == members.end())
        return false;
    JadeMachines::Slots& slots = containers.at(target);
    const BlockId m = automationTypeAt(world, target, slots);
    const auto type = static_cast<JadeMachines::HubCommandType>(command.caged.type);
    if (type == JadeMachines::HubCommandType::Rename) {
        // A rename without a name carrier in slot 26 changes no name, yet still counts as applied
        // because the slots were cleared.
        if (isCarrier(name, kNameCarrier)) {
            const std::string text = readNamePayload(name.caged);
            vaults.renameMachine(hub, target, text);
            if (JadeMachines::isProcessor(m))
                writeNameMirror(slots, text);
        }
        return true;
    }
    if (type == JadeMachines::HubCommandType::CancelOrder) {
        vaults.cancelOrder(hub, target);
        // Progress goes back to zero with the order, so the machine does not carry a half-done
        // craft over.
        MachineSlots::setState(slots[JadeMachines::kProgressSlot], 0);
    } else {
        const float w1 = command.caged.health;
        // The amount arrives as a float. Infinity and NaN become 1, and the clamp comes before the
        // rounding so that the result fits an int. Whole numbers up to 1,000,000 are exact in a
        // float.
        const int amount = std::isfinite(w1) ? static_cast<int>(std::lround(std::clamp(w1, 1.0f, 1000000.0f))) : 1;
        vaults.setOrder(hub, target, command.caged.variant, amount, (command.caged.flags & 1) != 0);
    }
    // The order is read back from the vault, so the mirror shows what was stored. Writing it here
    // spares clients the wait for the next collection cycle.
    if (JadeMachines::isProcessor(m))
        slots[JadeMachines::kOutputLimitSlot] = orderMirror(JadeMachines::machineOrder(vaults, hub, target));
    return true;
}

} // namespace

// Has to be called before a World's memory is released for reuse: the cache is keyed by address,
// and a new world at the same address would otherwise find the old one's members.
void JadeMachines::forgetWorld(const World& world) { hubTopologies().erase(&world); }

void JadeMachines::queueHubCommand(ItemStack* stacks, HubCommandType type, int32_t x, int32_t y, int32_t z, int recipe,
                                   int amount, bool repeat, const std::string& name)
{
    // Writes slots 25 and 26, so stacks must point to at least 27 entries. There is room for one
    // command: queueing another before the hub's next tick replaces the first.
    ItemStack c = carrierStack();
    c.caged.type = static_cast<uint8_t>(type);
    c.caged.flags = repeat ? 1 : 0;
    // Must mirror what applyHubCommand reads: flag bit 0 for repeat, variant for the recipe,
    // health for the amount and the three family fields for x, y and z.
    c.caged.variant = static_cast<uint8_t>(std::clamp(recipe, 0, 254));
    c.caged.familyGeneration = 0;
    c.caged.traitOriginDimension = 0xFF;
    c.caged.traitOriginBiome = 0xFF;
    c.caged.health = static_cast<float>(std::clamp(amount, 1, 1000000));
    c.caged.age = 0.0f;
    c.caged.familyId = static_cast<uint32_t>(x);
    c.caged.parentFamilyA = static_cast<uint32_t>(y);
    c.caged.parentFamilyB = static_cast<uint32_t>(z);
    stacks[kCommandSlot] = c;
    if (type == HubCommandType::Rename)
        stacks[kNameSlot] = nameCarrier(name);
}

JadeMachines::MachineOrder JadeMachines::machineOrder(const AutomationVaultStore& vaults, const glm::ivec3& hub,
                                                      const glm::ivec3& machine)
{
    return orderOf(vaults.control(hub, machine));
}

std::vector<glm::ivec3> JadeMachines::scanAutomationNetwork(const World& world, const glm::ivec3& hub)
{
    // Holds wires and members alike, keyed by position, so loops in the wiring end and a machine
    // touched by several wires is listed once.
    std::unordered_set<uint64_t> visited;
    std::vector<glm::ivec3> stack;
    std::vector<glm::ivec3> members;
    // The walk starts only from wires that touch the hub. A machine placed against the hub with no
    // wire between them is not found.
    for (const glm::ivec3& d : kNeighbourSteps) {
        const glm::ivec3 n = hub + d;
        if (world.getBlock(n.x, n.y, n.z) == BlockId::ItemTransferWire && visited.insert(positionKey(n)).second)
            stack.push_back(n);
    }
    int taken = 0;
    // Takes wires from the end of the list, so it follows one branch before the next. Past the
    // limit the remaining wires are not expanded, and machines reachable only through them are
    // left out.
    while (!stack.empty() && taken < kHubWireLimit) {
        const glm::ivec3 cell = stack.back();
        stack.pop_back();
        ++taken;
        for (const glm::ivec3& d : kNeighbourSteps) {
            const glm::ivec3 n = cell + d;
            const BlockId b = world.getBlock(n.x, n.y, n.z);
            if (b == BlockId::ItemTransferWire) {
                if (visited.insert(positionKey(n)).second)
                    stack.push_back(n);
                continue;
            }
            glm::ivec3 target = n;
            BlockId tb = b;
            // A wire may touch any part of a multiblock. The part is traded for its controller
            // before the visited test, so several touched parts still give one member at the
            // controller's position.
            if (!acceptedMember(b) && multiblockControllerAt(world, n, target))
                tb = world.getBlock(target.x, target.y, target.z);
            if (acceptedMember(tb) && visited.insert(positionKey(target)).second)
                members.push_back(target);
        }
    }
    // Sorting makes the order independent of the path taken. tickAutomationNetwork serves members
    // in this order, so when the vault runs short the lower machines are fed first.
    std::sort(members.begin(), members.end(), hubPositionLess);
    return members;
}

bool JadeMachines::tickAutomationNetwork(const World& world, ContainerStore& containers, AutomationVaultStore& vaults,
                                         const glm::ivec3& hub, Slots& hubSlots)
{
    // Commands are applied on every call, ahead of the cycle counter, so they do not wait for the
    // collection.
    bool changed = applyHubCommand(world, containers, vaults, hub, hubSlots);
    rememberType(hubSlots, BlockId::MachineManagementHub);
    ItemStack& cycle = hubSlots[kProgressSlot];
    const int32_t before = MachineSlots::stateCount(cycle);
    cycle.count = before + 1;
    // Counts 0 to 18 return early and 19 goes on, which makes one full cycle in 20 calls.
    if (before < 19)
        return changed;
    cycle.count = 0;

    const bool arm = (hubSlots[kOutputLimitSlot].count & kArmBit) != 0;
    int page = 0;
    int pages = 1;
    // The page asked for is read from the hub's kAuxSlot, with a negative number taken as 0. This
    // call has to come before the members change the vault; the one after the loop brings the
    // visible page in line with what they left.
    vaults.syncVisiblePage(hub, hubSlots, std::max(0, hubSlots[kAuxSlot].count), page, pages);
    const std::vector<glm::ivec3> members = cachedMembers(world, hub);
    for (const glm::ivec3& pos : members) {
        Slots& slots = containers.at(pos);
        const BlockId type = automationTypeAt(world, pos, slots);
        // Covers a cell that is neither a machine now nor remembered as one.
        if (type == BlockId::Air || type == BlockId::MachineManagementHub)
            continue;
        if (arm && isProcessor(type))
            MachineSlots::setState(slots[kBatteryModeSlot], 1);
        // Collecting before feeding lets a product serve this member and those after it in the
        // same cycle. The |= matters: a short-circuiting || would skip the call once changed is
        // true.
        changed |= collectProducts(vaults, hub, type, slots);
        const MachineOrder order = machineOrder(vaults, hub, pos);
        if (isProcessor(type)) {
            // Only a configured order is mirrored; otherwise the slot keeps what it holds.
            if (order.configured)
                slots[kOutputLimitSlot] = orderMirror(order);
            if (const AutomationVaultStore::MachineControl* c = vaults.control(hub, pos); c && !c->name.empty())
                writeNameMirror(slots, c->name);
        }
        changed |= feedMember(vaults, hub, type, slots, order);
    }
    int unused = 0;
    vaults.syncVisiblePage(hub, hubSlots, page, page, unused);
    MachineSlots::setState(hubSlots[kAuxSlot], page);
    MachineSlots::setState(hubSlots[kBatteryModeSlot], static_cast<int32_t>(members.size()));
    MachineSlots::setState(hubSlots[kOutputLimitSlot], pages);
    return changed;
}

std::string JadeMachines::machineName(const AutomationVaultStore& vaults, const glm::ivec3& hub,
                                      const glm::ivec3& machine, BlockId type)
{
    const AutomationVaultStore::MachineControl* c = vaults.control(hub, machine);
    // An empty stored name counts as no name, so the machine falls back to its type's title.
    return c != nullptr && !c->name.empty() ? c->name : title(type);
}

std::vector<JadeMachines::MachineOverview> JadeMachines::machineManagementOverview(const World& world,
                                                                                   const ContainerStore& containers,
                                                                                   const AutomationVaultStore& vaults,
                                                                                   const glm::ivec3& hub)
{
    std::vector<MachineOverview> rows;
    // Works from const data and a fresh scan, leaving the member cache alone, so it can run for a
    // screen without touching the tick's state.
    for (const glm::ivec3& pos : scanAutomationNetwork(world, hub)) {
        const BlockId b = world.getBlock(pos.x, pos.y, pos.z);
        if (b == BlockId::Air || b == BlockId::MachineManagementHub)
            continue;
        MachineOverview row;
        row.position = pos;
        row.block = b;
        row.recipes = recipeCatalog(b);
        row.name = title(b);
        // Without a slot array for the machine, the row keeps its title and the default order
        // values.
        if (const Slots* slots = containers.get(pos)) {
            MachineOrder o;
            const AutomationVaultStore::MachineControl* c = vaults.control(hub, pos);
            // The vault's own record comes first. The mirror in the machine's slots is the
            // fallback where the vault holds no configured order, as on a client.
            if (c != nullptr && c->configured) {
                o = orderOf(c);
            } else if (const ItemStack& m = (*slots)[kOutputLimitSlot]; isCarrier(m, kOrderMirror)) {
                o.active = (m.caged.flags & 1) != 0;
                o.repeating = (m.caged.flags & 2) != 0;
                o.recipe = m.caged.variant;
                // The host's mirror holds amounts of 1 to 1,000,000 and no negative count.
                o.amount = static_cast<int32_t>(std::clamp<uint32_t>(m.caged.familyId, 1, 1000000));
                o.completed = static_cast<int32_t>(std::min<uint32_t>(m.caged.parentFamilyA, INT32_MAX));
            }
            row.name = machineName(vaults, hub, pos, b);
            // The mirrored name is used only when the vault gave nothing better than the title,
            // and only if it is not empty once cleaned.
            if (const ItemStack& n = (*slots)[kBatteryModeSlot]; row.name == title(b) && isCarrier(n, kNameCarrier))
                if (std::string mirrored = readNamePayload(n.caged); !mirrored.empty())
                    row.name = std::move(mirrored);
            row.busy = o.active;
            row.repeating = o.repeating;
            row.currentRecipe = o.recipe;
            // -1 stands for a repeating order, which has no end. Otherwise an order of 10 with 4
            // completed shows 6, and a count beyond the amount shows 0.
            row.craftsLeft = o.repeating ? -1 : std::max(0, o.amount - o.completed);
            row.progress = (*slots)[kProgressSlot].count;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace tevak2
