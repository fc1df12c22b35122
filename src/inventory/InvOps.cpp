/*
 * Moves items between stacks by working out how much fits, adding that to the receiver and taking
 * the same number off the giver through spend. An empty receiver becomes a copy of the giver, so
 * the copy has to come before spend, which may wipe the giver. Dumping into a container runs
 * moveInto for each storage stack it may take, while looting hands the stacks to the inventory's
 * own add methods. Those can rebuild the storage vector, so pointers into it must not be kept
 * across them.
 */
#include "inventory/InvOps.h"

#include "inventory/Inventory.h"

#include <algorithm>

namespace tevak2 {

namespace InvOps {

namespace {

// A copy of the source's whole record with another count.
ItemStack withCount(const ItemStack& source, int count)
{
    ItemStack s = source;
    s.count = count;
    return s;
}

// A stack that runs out is reset whole, so no id or other record stays behind in an empty slot.
void spend(ItemStack& s, int n)
{
    s.count -= n;
    if (s.count <= 0)
        s = ItemStack();
}

} // namespace

int maxStackOf(ItemId id) { return id == ITEM_NONE ? Inventory::kStorageLimit : ItemRegistry::get(id).maxStack; }

void placeAll(ItemStack& slot, ItemStack& held)
{
    if (held.empty())
        return;
    const int limit = maxStackOf(held.id);
    if (slot.empty()) {
        const int moved = std::min(held.count, limit);
        if (moved <= 0)
            return;
        slot = withCount(held, moved);
        spend(held, moved);
    } else if (slot.id != held.id) {
        std::swap(slot, held);
    } else {
        // Storage stacks may exceed the item's limit, which makes the room negative; the outer max
        // turns that into no move. With limit 64, slot 60 and held 10, 4 move and 6 stay held.
        const int moved = std::max(std::min(limit - slot.count, held.count), 0);
        slot.count += moved;
        if (moved > 0)
            spend(held, moved);
    }
}

void placeOne(ItemStack& slot, ItemStack& held)
{
    if (held.empty())
        return;
    if (slot.empty()) {
        slot = withCount(held, 1);
    } else if (slot.id != held.id || slot.count >= maxStackOf(held.id)) {
        return;
    } else {
        ++slot.count;
    }
    spend(held, 1);
}

void grabHalf(ItemStack& slot, ItemStack& held)
{
    if (slot.empty())
        return;
    // The odd item goes to the hand: 5 splits into 3 held and 2 left, and a single item is taken
    // whole.
    const int half = slot.count / 2 + slot.count % 2;
    // Overwrites whatever was held, so callers must come with an empty hand.
    held = withCount(slot, half);
    spend(slot, half);
}

void distribute(ItemStack& held, const std::vector<ItemStack*>& slots, bool even)
{
    if (held.empty() || slots.empty())
        return;
    const int limit = maxStackOf(held.id);
    std::vector<ItemStack*> eligible;
    for (ItemStack* s : slots) {
        if (s && (s->empty() || (s->id == held.id && s->count < limit)))
            eligible.push_back(s);
    }
    if (eligible.empty())
        return;
    // The share is fixed before anything moves, and what does not divide stays held: 10 over 3
    // slots gives 3 each and leaves 1. With 2 held over 5 slots the share rises from 0 to 1, and
    // the first two slots get one each.
    const int share = even ? std::max(1, held.count / static_cast<int>(eligible.size())) : 1;
    for (ItemStack* s : eligible) {
        if (held.empty())
            break;
        const int room = s->empty() ? limit : limit - s->count;
        const int amount = std::min({held.count, share, room});
        if (amount <= 0)
            continue;
        if (s->empty())
            *s = withCount(held, amount);
        else
            s->count += amount;
        spend(held, amount);
    }
}

void collect(ItemStack& held, const std::vector<ItemStack*>& slots)
{
    if (held.empty() || slots.empty())
        return;
    const int limit = maxStackOf(held.id);
    if (held.count >= limit)
        return;
    auto pass = [&](bool partialOnly) {
        for (ItemStack* s : slots) {
            if (held.count >= limit)
                return;
            if (!s || s == &held || s->empty() || s->id != held.id)
                continue;
            if (partialOnly && s->count >= limit)
                continue;
            const int take = std::min(limit - held.count, s->count);
            held.count += take;
            spend(*s, take);
        }
    };
    // Small stacks are used up first. With limit 64, 10 held and slots of 64 and 20, the first
    // pass takes the 20 and the second takes 34 of the 64, leaving 30.
    pass(true);
    pass(false);
}

void moveInto(ItemStack& source, const std::vector<ItemStack*>& targets)
{
    if (source.empty() || targets.empty())
        return;
    // Read before any move, because spend clears the id once the source runs out.
    const int limit = ItemRegistry::get(source.id).maxStack;
    for (ItemStack* t : targets) {
        if (source.empty())
            return;
        if (t && t != &source && !t->empty() && t->id == source.id && t->count < limit) {
            const int take = std::min(limit - t->count, source.count);
            t->count += take;
            spend(source, take);
        }
    }
    for (ItemStack* t : targets) {
        if (source.empty() || limit < 1)
            return;
        if (t && t != &source && t->empty()) {
            const int take = std::min(source.count, limit);
            *t = withCount(source, take);
            spend(source, take);
        }
    }
}

} // namespace InvOps

namespace ContainerOps {

int lootAll(Inventory& inventory, ItemStack* container, int n)
{
    if (n < 1 || !container)
        return 0;
    int moved = 0;
    for (int i = 0; i < n; ++i) {
        ItemStack& s = container[i];
        if (s.empty())
            continue;
        // Adding by id and count would lose the animal, so such a stack is passed whole. Either
        // call may rebuild the inventory's storage, so container must not point into it.
        const int left = s.hasCagedAnimal() ? inventory.addToStorage(s) : inventory.add(s.id, s.count);
        moved += s.count - left;
        if (left > 0)
            s.count = left;
        else
            s = ItemStack();
    }
    return moved;
}

int dumpAll(Inventory& inventory, ItemStack* container, int n)
{
    if (n < 1 || !container)
        return 0;
    std::vector<ItemStack*> targets;
    targets.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        targets.push_back(&container[i]);
    int moved = 0;
    for (ItemStack* s : inventory.storagePointers()) {
        if (s->empty() || inventory.favoriteTier(s->id) != Inventory::FavoriteTier::None)
            continue;
        const int before = s->count;
        InvOps::moveInto(*s, targets);
        moved += before - (s->empty() ? 0 : s->count);
    }
    // Only after the loop: this replaces the storage vector and would leave the remaining pointers
    // dangling.
    inventory.normalizeStorage();
    return moved;
}

} // namespace ContainerOps

} // namespace tevak2
