#include "server/GuestContainers.h"

#include "block/BlockRegistry.h"
#include "block/ItemIds.h"
#include "inventory/Inventory.h"
#include "net/Host.h"
#include "server/GuestChecks.h"
#include "server/HostRequests.h"
#include "world/World.h"
#include "world/machines/JadeMachines.h"
#include "world/machines/MachineSimulation.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tevak2 {

namespace {

// The net layer's reach for containers, measured from the feet to the block centre.
constexpr float kContainerReach = 8.0f;
// Points of the cell a look may end on: its centre, its face centres, near its corners.
constexpr float kFace = 0.499f;
constexpr float kCorner = 0.45f;
constexpr int kMostCellsOnALine = 64;
constexpr float kTrail = 0.6f;
// A state shown this long ago has reached the guest's game, whatever its path.
constexpr double kSeenAfter = 0.4;

bool blocksSight(const World& world, const glm::ivec3& c)
{
    const BlockDef& def = BlockRegistry::get(world.getBlock(c.x, c.y, c.z));
    return def.solid && def.shape == BlockShape::Cube;
}

// Walks the cells from a to b; true when it comes into the target before any
// full solid cell (the cell a starts in does not count: the eye stands there).
bool lineReaches(const World& world, const glm::vec3& a, const glm::vec3& b, const glm::ivec3& target)
{
    glm::ivec3 cell = cellOf(a);
    if (cell == target)
        return true;
    const glm::vec3 d = b - a;
    glm::ivec3 step(0);
    glm::vec3 tMax(std::numeric_limits<float>::infinity()), tDelta(std::numeric_limits<float>::infinity());
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f)
            continue;
        step[i] = d[i] > 0.0f ? 1 : -1;
        const float boundary = static_cast<float>(cell[i] + (step[i] > 0 ? 1 : 0));
        tMax[i] = (boundary - a[i]) / d[i];
        tDelta[i] = std::abs(1.0f / d[i]);
    }
    for (int n = 0; n < kMostCellsOnALine; ++n) {
        int axis = 0;
        if (tMax.y < tMax[axis])
            axis = 1;
        if (tMax.z < tMax[axis])
            axis = 2;
        if (tMax[axis] > 1.0f)
            return true;
        cell[axis] += step[axis];
        tMax[axis] += tDelta[axis];
        if (cell == target)
            return true;
        if (blocksSight(world, cell))
            return false;
    }
    return false;
}

bool chestKind(BlockId b)
{
    return b == BlockId::Chest || b == BlockId::ElementalChest || b == BlockId::ZodazedSchoolLocker;
}

// A machine keeps its progress and settings in its upper slots; those are no items.
bool itemSlot(BlockId block, size_t slot)
{
    return chestKind(block) || slot < static_cast<size_t>(JadeMachines::kProgressSlot);
}

// The newest state shown no earlier than `since` whose slot held the stack; a negative time for none.
double toldThere(const std::vector<ToldContainer>& told, size_t slot, const ItemStack& stack, double since)
{
    double newest = -1.0;
    for (const ToldContainer& t : told)
        if (t.at >= since && t.slots[slot] == stack)
            newest = std::max(newest, t.at);
    return newest;
}

ContainerRefusal judgeStack(const ItemStack& s, const ContainerSender& sender)
{
    if (s.empty())
        return ContainerRefusal::None;
    // No slot holds more than an inventory's storage holds of one item.
    if (s.id >= ItemRegistry::count() || s.count > Inventory::storageMaxStackFor(s.id))
        return ContainerRefusal::OverStack;
    if (!sender.creative && !(sender.couldHold && sender.couldHold(s.id)))
        return ContainerRefusal::NotHoldable;
    if (s.hasCagedAnimal() && (s.id != items::AnimalCage || !cagedRecordValid(s.caged)))
        return ContainerRefusal::BadCage;
    return ContainerRefusal::None;
}

// In reach of the feet, and in sight of the eye: the host's view of the guest
// trails it by its path, so the eye is looked for a step around where the host
// last saw it.
ContainerRefusal judgeNearAndSeen(const net::ContainerUpdate& u, const World& world, const ContainerSender& sender)
{
    if (!sender.present || !finiteVec(sender.pos))
        return ContainerRefusal::SenderAbsent;
    const glm::vec3 centre = glm::vec3(u.pos) + glm::vec3(0.5f);
    if (!(glm::distance(centre, sender.pos) <= kContainerReach))
        return ContainerRefusal::OutOfReach;
    const glm::vec3 eye = sender.pos + glm::vec3(0.0f, sender.eyeHeight, 0.0f);
    for (const glm::vec3& step : {glm::vec3(0.0f), glm::vec3(kTrail, 0.0f, 0.0f), glm::vec3(-kTrail, 0.0f, 0.0f),
                                  glm::vec3(0.0f, 0.0f, kTrail), glm::vec3(0.0f, 0.0f, -kTrail)})
        if (containerInSight(world, eye + step, u.pos))
            return ContainerRefusal::None;
    return ContainerRefusal::OutOfSight;
}

// A machine's progress slots change as it works and the guest's screen never
// writes them: the told state whose progress the guest's copy shows is the one
// its game was showing. Null when none is, or states with that progress
// differ in their items.
const ToldContainer* shownState(const std::vector<ToldContainer>& told, BlockId block, const ContainerSlots& sent)
{
    if (chestKind(block))
        return nullptr;
    // The slots the block's merge takes from a guest, found by a merge of marked slots.
    ContainerSlots kept{}, marked{};
    for (size_t i = 0; i < marked.size(); ++i)
        marked[i] = ItemStack(items::Stick, static_cast<int>(i) + 1);
    MachineSimulation::mergeClientSlots(block, kept, marked);
    const ToldContainer* found = nullptr;
    for (const ToldContainer& t : told) {
        bool same = true;
        for (size_t i = 0; i < sent.size() && same; ++i)
            same = kept[i] == marked[i] || t.slots[i] == sent[i];
        if (!same)
            continue;
        if (found != nullptr && found->slots != t.slots)
            return nullptr;
        if (found == nullptr || t.at > found->at)
            found = &t;
    }
    return found;
}

// What a change of the stack the guest's game showed leaves in the slot: a
// take or a put of one item comes off or onto what the slot holds now, so
// what the machine made or used (or another player moved) since stays as it
// went. Beyond is what the guest took that was no longer there. A change to
// another item, or onto a slot now holding another, is the slot as sent.
ItemStack leftAfterChange(const ItemStack& shown, const ItemStack& sent, const ItemStack& stored, int32_t& beyond)
{
    beyond = 0;
    const ItemStack& kind = shown.empty() ? sent : shown;
    const auto same = [&kind](const ItemStack& st) { return st.id == kind.id && st.caged == kind.caged; };
    if (kind.empty() || (!shown.empty() && !sent.empty() && !same(sent)))
        return sent;
    const int32_t change = (sent.empty() ? 0 : sent.count) - (shown.empty() ? 0 : shown.count);
    if (!stored.empty() && !same(stored)) {
        if (change > 0)
            return sent;
        beyond = -change; // none of it is there any more
        return stored;
    }
    const int32_t left = (stored.empty() ? 0 : stored.count) + change;
    if (left <= 0) {
        beyond = -left;
        return ItemStack{};
    }
    ItemStack out = kind;
    out.count = left;
    return out;
}

// The slot says what the guest last said of it, and the guest has been shown
// nothing else of it long enough ago to have seen it since: no change. (Shown
// otherwise a while back, the guest has put the slot back as it was.)
bool unchangedSinceLastWord(const GuestOpenContainer& mine, const std::vector<ToldContainer>& told, size_t slot,
                            const ItemStack& stack, double now)
{
    if (!(stack == mine.sent[slot]))
        return false;
    for (const ToldContainer& t : told)
        if (t.at > mine.sentAt && now - t.at >= kSeenAfter && !(t.slots[slot] == stack))
            return false;
    return true;
}

} // namespace

const char* containerRefusalText(ContainerRefusal r)
{
    switch (r) {
    case ContainerRefusal::None: return "taken";
    case ContainerRefusal::SenderAbsent: return "the host does not see the guest in that world";
    case ContainerRefusal::OutOfReach: return "the container is out of the guest's reach";
    case ContainerRefusal::OutOfSight: return "the guest cannot see the container";
    case ContainerRefusal::OverStack: return "a slot holds more than one stack of its item";
    case ContainerRefusal::NotHoldable: return "a slot holds an item a Survival player cannot hold";
    case ContainerRefusal::BeyondPack: return "it puts in more of an item than the guest's pack holds";
    case ContainerRefusal::BadCage: return "a slot holds a cage no animal could be in";
    case ContainerRefusal::NotOpened: return "the guest has not opened that container";
    case ContainerRefusal::DealershipUnlocked: return "the dealership's stock stays shut until the world is locked";
    case ContainerRefusal::CageNotHeld: return "a slot holds a caged animal the host never handed the guest";
    }
    return "refused";
}

bool containerInSight(const World& world, const glm::vec3& eye, const glm::ivec3& cell)
{
    if (!finiteVec(eye))
        return false;
    const glm::vec3 centre = glm::vec3(cell) + glm::vec3(0.5f);
    std::vector<glm::vec3> ends{centre};
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-kFace, kFace}) {
            glm::vec3 p = centre;
            p[axis] += side;
            ends.push_back(p);
        }
    for (const float x : {-kCorner, kCorner})
        for (const float y : {-kCorner, kCorner})
            for (const float z : {-kCorner, kCorner})
                ends.push_back(centre + glm::vec3(x, y, z));
    for (const glm::vec3& end : ends)
        if (lineReaches(world, eye, end, cell))
            return true;
    return false;
}

ContainerRefusal judgeContainerOpen(GuestContainers& open, const net::ContainerUpdate& u, const World& world,
                                    const ContainerSender& sender)
{
    if (const ContainerRefusal r = judgeNearAndSeen(u, world, sender); r != ContainerRefusal::None)
        return r;
    GuestOpenContainer opened;
    opened.dim = u.dim;
    opened.pos = u.pos;
    opened.sent = u.slots;
    opened.sentAt = sender.now;
    opened.seenAt.fill(-1.0e9);
    open[u.client] = opened;
    return ContainerRefusal::None;
}

void judgeContainerClose(GuestContainers& open, const net::ContainerUpdate& u)
{
    const auto it = open.find(u.client);
    if (it != open.end() && it->second.dim == u.dim && it->second.pos == u.pos)
        open.erase(it);
}

ContainerRefusal judgeContainerChange(GuestContainers& open, const net::ContainerUpdate& u, const World& world,
                                      BlockId block, const ContainerSlots& stored,
                                      const std::vector<ToldContainer>& told, const ContainerSender& sender,
                                      ContainerSlots& taken, std::map<ItemId, int32_t>* beyond)
{
    if (const ContainerRefusal r = judgeNearAndSeen(u, world, sender); r != ContainerRefusal::None)
        return r;
    // Its game asks again for the contents until the host answers, so an ask
    // lost on the way leaves no change unopened for long.
    const auto it = open.find(u.client);
    if (it == open.end() || it->second.dim != u.dim || it->second.pos != u.pos)
        return ContainerRefusal::NotOpened;
    GuestOpenContainer& mine = it->second;
    taken = stored;
    ContainerRefusal verdict = ContainerRefusal::None;
    // Known, what the guest's game was showing is what its change is made on:
    // an output taken at once is not an older empty slot told again, and a
    // machine's slot moves by what the guest took or put.
    const ToldContainer* base = shownState(told, block, u.slots);
    std::map<ItemId, int32_t> took;
    for (size_t i = 0; i < u.slots.size(); ++i) {
        const ItemStack& s = u.slots[i];
        // What the guest was shown comes back from its game: no change of its
        // own, and nothing shown before it can come back after it.
        const double shown = base != nullptr ? (base->slots[i] == s ? base->at : -1.0)
                                             : toldThere(told, i, s, mine.seenAt[i]);
        if (shown >= 0.0)
            mine.seenAt[i] = std::max(mine.seenAt[i], shown);
        if (shown >= 0.0 || (base == nullptr && unchangedSinceLastWord(mine, told, i, s, sender.now)))
            continue;
        ItemStack now = s;
        if (base != nullptr && itemSlot(block, i)) {
            int32_t over = 0;
            now = leftAfterChange(base->slots[i], s, stored[i], over);
            if (over > 0)
                took[base->slots[i].id] += over;
        }
        if (now == stored[i])
            continue;
        if (itemSlot(block, i))
            if (const ContainerRefusal r = judgeStack(s, sender); r != ContainerRefusal::None && verdict == ContainerRefusal::None)
                verdict = r;
        taken[i] = now;
    }
    mine.sent = u.slots;
    mine.sentAt = sender.now;
    if (verdict != ContainerRefusal::None) {
        taken = stored;
        return verdict;
    }
    if (beyond != nullptr)
        *beyond = std::move(took);
    // A slot the guest changed has left all it was shown before: an older
    // state of it coming back is a change again (a stick put in, then taken
    // out). That includes a state sent in this same pass, before the change
    // was judged: the guest saw it before it made the change.
    for (size_t i = 0; i < u.slots.size(); ++i)
        if (!(taken[i] == stored[i]))
            mine.seenAt[i] = std::nextafter(sender.now, std::numeric_limits<double>::infinity());
    return verdict;
}

bool containerItemSlot(BlockId block, size_t slot)
{
    return itemSlot(block, slot);
}

ContainerRefusal judgeContainerPuts(const ContainerSender& sender, BlockId block, const ContainerSlots& before,
                                    const ContainerSlots& after)
{
    if (sender.creative || !sender.packCount)
        return ContainerRefusal::None;
    std::map<ItemId, int64_t> put;
    for (size_t i = 0; i < after.size(); ++i) {
        if (!itemSlot(block, i))
            continue;
        if (!after[i].empty() && after[i].count > 0)
            put[after[i].id] += after[i].count;
        if (!before[i].empty() && before[i].count > 0)
            put[before[i].id] -= before[i].count;
    }
    for (const auto& [item, n] : put)
        if (n > 0 && n > static_cast<int64_t>(sender.packCount(item)))
            return ContainerRefusal::BeyondPack;
    if (sender.holdsCaged)
        if (const std::vector<CagedAnimalData> caged = cagedAnimalsPut(block, before, after);
            !caged.empty() && !sender.holdsCaged(caged))
            return ContainerRefusal::CageNotHeld;
    return ContainerRefusal::None;
}

std::vector<CagedAnimalData> cagedAnimalsPut(BlockId block, const ContainerSlots& before, const ContainerSlots& after)
{
    std::vector<CagedAnimalData> there;
    for (size_t i = 0; i < before.size(); ++i)
        if (itemSlot(block, i) && !before[i].empty() && before[i].id == items::AnimalCage && before[i].hasCagedAnimal())
            there.push_back(before[i].caged);
    std::vector<CagedAnimalData> put;
    for (size_t i = 0; i < after.size(); ++i) {
        if (!itemSlot(block, i) || after[i].empty() || after[i].id != items::AnimalCage || !after[i].hasCagedAnimal())
            continue;
        if (const auto it = std::find(there.begin(), there.end(), after[i].caged); it != there.end())
            there.erase(it);
        else
            put.push_back(after[i].caged);
    }
    return put;
}

} // namespace tevak2
