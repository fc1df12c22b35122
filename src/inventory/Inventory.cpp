/*
 * Keeps a player's items in fixed hotbar, armour and offhand slots and in a storage list that
 * grows on demand. Adding tops up hotbar stacks first and sends the rest to storage, so a valid
 * item is not turned away for lack of room. Changes to storage contents or favourites end in
 * normalizeStorage, which merges, sorts and pads the list. It replaces the whole vector, so
 * references and pointers to storage slots are void afterwards. Writing through a slot reference
 * does not trigger it; the caller has to do that.
 */
#include "inventory/Inventory.h"

#include <algorithm>
#include <cstring>

namespace tevak2 {

namespace {

bool stackable(ItemId id) { return Inventory::maxStackFor(id) >= 2; }

// A stack storage may merge: a stackable item with no animal inside.
bool mergeable(const ItemStack& s) { return stackable(s.id) && !s.hasCagedAnimal(); }

} // namespace

Inventory::Inventory() : storage_(kStoragePage) {}

// Stands in for a slot that does not exist, so callers always get a valid reference. It is wiped
// on each call, so what was written to it is lost, and two bad indexes share the same object.
ItemStack& Inventory::spare() const
{
    spare_ = ItemStack();
    return spare_;
}

ItemStack& Inventory::slot(int index)
{
    if (index >= 0 && index < STORAGE_BASE)
        return hotbar_[static_cast<size_t>(index)];
    if (index >= STORAGE_BASE && index < ARMOR_BASE)
        return storageSlot(index - STORAGE_BASE);
    if (index >= ARMOR_BASE && index < OFFHAND)
        return armor_[static_cast<size_t>(index - ARMOR_BASE)];
    if (index == OFFHAND)
        return offhand_;
    return spare();
}

const ItemStack& Inventory::slot(int index) const
{
    if (index >= 0 && index < STORAGE_BASE)
        return hotbar_[static_cast<size_t>(index)];
    if (index >= STORAGE_BASE && index < ARMOR_BASE)
        return storageSlot(index - STORAGE_BASE);
    if (index >= ARMOR_BASE && index < OFFHAND)
        return armor_[static_cast<size_t>(index - ARMOR_BASE)];
    if (index == OFFHAND)
        return offhand_;
    return spare();
}

ItemStack& Inventory::storageSlot(int index)
{
    if (index < 0)
        return spare();
    // Asking for a slot past the end creates it, and the resize may move the vector and void
    // earlier references. The const overload returns the empty spare instead and leaves the list
    // as it is.
    ensureStorageSlots(index + 1);
    return storage_[static_cast<size_t>(index)];
}

const ItemStack& Inventory::storageSlot(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= storage_.size())
        return spare();
    return storage_[static_cast<size_t>(index)];
}

bool Inventory::offhandLocked() const
{
    // The selected index is clamped, so a value outside the hotbar reads its first or last slot
    // rather than memory beyond it.
    return hotbar_[static_cast<size_t>(std::clamp(selected, 0, kHotbarSize - 1))].id == items::CervicalDislocator;
}

const ItemStack& Inventory::usableOffhand() const
{
    static const ItemStack kEmpty;
    // While locked, the offhand only looks empty; its stack stays where it is.
    return offhandLocked() ? kEmpty : offhand_;
}

std::vector<ItemStack*> Inventory::hotbarPointers()
{
    std::vector<ItemStack*> out;
    out.reserve(hotbar_.size());
    for (ItemStack& s : hotbar_)
        out.push_back(&s);
    return out;
}

std::vector<ItemStack*> Inventory::storagePointers()
{
    // Normalised before the addresses are taken, so the pointers come in sorted order and hold
    // until storage is next resized or rebuilt.
    normalizeStorage();
    std::vector<ItemStack*> out;
    out.reserve(storage_.size());
    for (ItemStack& s : storage_)
        out.push_back(&s);
    return out;
}

// Covers hotbar and storage only, the same places remove draws from; worn armour and the offhand
// do not count.
int Inventory::count(ItemId id) const
{
    if (id == ITEM_NONE)
        return 0;
    int64_t total = 0;
    auto tally = [&](const ItemStack& s) {
        if (s.id == id && s.count > 0)
            total += s.count;
    };
    std::for_each(hotbar_.begin(), hotbar_.end(), tally);
    std::for_each(storage_.begin(), storage_.end(), tally);
    // Summed in 64 bits and capped, so huge totals cannot wrap to a negative count.
    return static_cast<int>(std::min<int64_t>(total, INT32_MAX));
}

int Inventory::maxStackFor(ItemId id) { return ItemRegistry::get(id).maxStack; }

int Inventory::storageMaxStackFor(ItemId id) { return maxStackFor(id) >= 2 ? kStorageLimit : 1; }

int Inventory::storageUsedSlots() const
{
    return static_cast<int>(std::count_if(storage_.begin(), storage_.end(), [](const ItemStack& s) { return !s.empty(); }));
}

// Rounds up: exactly one page of used slots gives 1, one slot more gives 2, and an empty storage
// still has 1.
int Inventory::storagePageCount() const { return std::max((storageUsedSlots() + kStoragePage - 1) / kStoragePage, 1); }

Inventory::FavoriteTier Inventory::favoriteTier(ItemId id) const
{
    const auto it = favorites_.find(id);
    return it == favorites_.end() ? FavoriteTier::None : it->second;
}

bool Inventory::isCompassItem(ItemId id)
{
    return id == items::Compass || id == items::FirehouseCompass || id == items::SecondCompass;
}

// Fills stacks that already exist and never starts one in an empty slot. With a limit of 64, a
// stack of 60 and 10 remaining, 4 go in and 6 are left for the caller to place.
void Inventory::topUpHotbar(ItemId id, int& remaining)
{
    const int m = maxStackFor(id);
    for (ItemStack& s : hotbar_) {
        if (remaining <= 0)
            return;
        if (s.id == id && s.count >= 1 && s.count < m) {
            const int take = std::min(m - s.count, remaining);
            s.count += take;
            remaining -= take;
        }
    }
}

// Returns how many were not placed: 0 for a real item, since storage takes the rest, or n
// unchanged for no item or a count below 1.
int Inventory::add(ItemId id, int n)
{
    if (id == ITEM_NONE || n < 1)
        return n;
    int remaining = n;
    topUpHotbar(id, remaining);
    if (remaining > 0)
        addToStorage(id, remaining);
    return 0;
}

int Inventory::addCollected(ItemId id, int n)
{
    if (id == ITEM_NONE || n < 1)
        return n;
    if (!collectToHotbar)
        return add(id, n);
    int remaining = n;
    topUpHotbar(id, remaining);
    const int m = maxStackFor(id);
    // Unlike add, picked-up items may also start new hotbar stacks, but only after the existing
    // ones are full.
    for (ItemStack& s : hotbar_) {
        if (remaining <= 0 || m < 1)
            break;
        if (s.empty()) {
            s = ItemStack(id, std::min(remaining, m));
            remaining -= s.count;
        }
    }
    if (remaining > 0)
        addToStorage(id, remaining);
    return 0;
}

int Inventory::addCollected(const ItemStack& stack)
{
    if (stack.empty())
        return stack.count;
    if (mergeable(stack))
        return addCollected(stack.id, stack.count);
    // Unstackable items and those with an animal go one to a slot, each as a copy of the whole
    // record, which the id and count path would drop.
    int remaining = stack.count;
    if (collectToHotbar) {
        for (ItemStack& s : hotbar_) {
            if (remaining <= 0)
                break;
            if (s.empty()) {
                s = stack;
                s.count = 1;
                --remaining;
            }
        }
    }
    if (remaining > 0) {
        ItemStack rest = stack;
        rest.count = remaining;
        addToStorage(rest);
    }
    return 0;
}

int Inventory::addToStorage(ItemId id, int n)
{
    if (id == ITEM_NONE || n < 1)
        return n;
    // Storage has its own limit, far above the hotbar's for stackable items: with 4096 a slot,
    // 5000 items entering an empty storage become 4096 and 904.
    const int cap = storageMaxStackFor(id);
    int remaining = n;
    for (ItemStack& s : storage_) {
        if (remaining <= 0)
            break;
        if (s.id == id && s.count >= 1 && s.count < cap) {
            const int take = std::min(cap - s.count, remaining);
            s.count += take;
            remaining -= take;
        }
    }
    while (remaining > 0) {
        const int take = std::min(cap, remaining);
        storage_.emplace_back(id, take);
        remaining -= take;
    }
    normalizeStorage();
    return 0;
}

int Inventory::addToStorage(const ItemStack& stack)
{
    if (stack.empty())
        return stack.count;
    if (mergeable(stack))
        return addToStorage(stack.id, stack.count);
    ItemStack one = stack;
    one.count = 1;
    storage_.insert(storage_.end(), static_cast<size_t>(stack.count), one);
    normalizeStorage();
    return 0;
}

// Drains the hotbar before storage and returns the number really taken, which is below n when
// there are too few.
int Inventory::remove(ItemId id, int n)
{
    if (id == ITEM_NONE || n < 1)
        return 0;
    int taken = 0;
    auto drain = [&](ItemStack& s) {
        if (taken >= n || s.id != id || s.count <= 0)
            return;
        const int take = std::min(s.count, n - taken);
        s.count -= take;
        taken += take;
        if (s.count <= 0)
            s = ItemStack();
    };
    std::for_each(hotbar_.begin(), hotbar_.end(), drain);
    std::for_each(storage_.begin(), storage_.end(), drain);
    normalizeStorage();
    return taken;
}

bool Inventory::removeOne(int index)
{
    // Checked here because slot would answer a bad index with the spare.
    if (index < 0 || index > OFFHAND)
        return false;
    ItemStack& s = slot(index);
    if (s.empty())
        return false;
    if (--s.count <= 0)
        s = ItemStack();
    // Last step on purpose: for a storage index it leaves s dangling.
    if (index >= STORAGE_BASE && index < ARMOR_BASE)
        normalizeStorage();
    return true;
}

bool Inventory::swapSelectedWithOffhand()
{
    ItemStack& held = hotbar_[static_cast<size_t>(std::clamp(selected, 0, kHotbarSize - 1))];
    // Must be read before the swap; false means both were empty and nothing changed.
    const bool any = !held.empty() || !offhand_.empty();
    std::swap(held, offhand_);
    return any;
}

void Inventory::clearAll()
{
    hotbar_.fill(ItemStack());
    for (ItemStack& s : storage_)
        s = ItemStack();
    armor_.fill(ItemStack());
    booty_ = ItemStack();
    compass_ = ItemStack();
    offhand_ = ItemStack();
    favorites_.clear();
    // With every stack and favourite gone, this shrinks storage back to one empty page.
    normalizeStorage();
}

// The flag belongs to the caller and is set even if no piece was missing, so pieces lost later are
// not handed out again.
void Inventory::grantTetrominoStarterSet(bool& granted)
{
    if (granted)
        return;
    for (int i = 0; i < 7; ++i) {
        const ItemId piece = static_cast<ItemId>(items::SoftbodyTetrominoFirst + i);
        if (count(piece) == 0)
            addToStorage(piece, 1);
    }
    granted = true;
}

uint8_t softbodyItemShape(ItemId id)
{
    const int shape = static_cast<int>(id) - items::SoftbodyTetrominoFirst + 1;
    return shape >= 1 && shape <= 7 ? static_cast<uint8_t>(shape) : 0;
}

// Inverse of softbodyItemShape for 1 to 7: shape 3 gives the first tetromino id plus 2, which maps
// back to 3. Other shapes fall back to the ball.
ItemId softbodyItemForShape(uint8_t shape)
{
    if (shape < 1 || shape > 7)
        return items::SoftbodyBall;
    return static_cast<ItemId>(items::SoftbodyTetrominoFirst + shape - 1);
}

// Higher favourite tiers come first, then names in byte order, then ids. The id decides between
// equal names, so two different items never compare as equal; a missing name counts as empty
// because strcmp must not get null.
bool Inventory::storageBefore(ItemId a, ItemId b) const
{
    const auto ta = static_cast<int>(favoriteTier(a));
    const auto tb = static_cast<int>(favoriteTier(b));
    if (ta != tb)
        return ta > tb;
    const char* na = ItemRegistry::get(a).name;
    const char* nb = ItemRegistry::get(b).name;
    const int c = std::strcmp(na ? na : "", nb ? nb : "");
    if (c != 0)
        return c < 0;
    return a < b;
}

void Inventory::normalizeStorage()
{
    struct Total {
        ItemId id;
        int64_t count;
    };
    std::vector<Total> totals;
    std::unordered_map<ItemId, size_t> totalOf;
    std::vector<ItemStack> kept;
    for (const ItemStack& s : storage_) {
        if (s.empty())
            continue;
        // These keep their own slot and record; merging would reduce them to an id and a count.
        if (!mergeable(s)) {
            kept.push_back(s);
            continue;
        }
        // The map holds each item's position in totals; for an item seen before, try_emplace
        // changes nothing and returns the old position.
        const auto [it, fresh] = totalOf.try_emplace(s.id, totals.size());
        if (fresh)
            totals.push_back({s.id, s.count});
        else
            totals[it->second].count += s.count;
    }
    std::sort(totals.begin(), totals.end(), [this](const Total& a, const Total& b) { return storageBefore(a.id, b.id); });

    std::vector<ItemStack> list;
    list.reserve(kept.size() + totals.size() + kStoragePage);
    for (const Total& t : totals) {
        int64_t left = t.count;
        // A total of 10000 becomes stacks of 4096, 4096 and 1808.
        while (left > 0) {
            const int take = static_cast<int>(std::min<int64_t>(left, kStorageLimit));
            list.emplace_back(t.id, take);
            left -= take;
        }
    }
    list.insert(list.end(), kept.begin(), kept.end());
    // Brings the kept stacks in among the merged ones. Stacks of one item compare equal, so a
    // stable sort is needed to hold full stacks before the remainder and kept ones in their former
    // order.
    std::stable_sort(list.begin(), list.end(),
                     [this](const ItemStack& a, const ItemStack& b) { return storageBefore(a.id, b.id); });
    // Empty slots only pad up to one page; a longer list ends at its last stack.
    if (list.size() < static_cast<size_t>(kStoragePage))
        list.resize(kStoragePage);
    storage_ = std::move(list);
}

void Inventory::ensureStorageSlots(int n)
{
    if (n > 0 && storage_.size() < static_cast<size_t>(n))
        storage_.resize(static_cast<size_t>(n));
}

void Inventory::loadStorage(const std::vector<ItemStack>& stacks)
{
    storage_ = stacks;
    if (storage_.size() < static_cast<size_t>(kStoragePage))
        storage_.resize(kStoragePage);
    normalizeStorage();
}

void Inventory::toggleFavorite(ItemId id)
{
    if (id == ITEM_NONE)
        return;
    if (favoriteTier(id) != FavoriteTier::None)
        favorites_.erase(id);
    else
        favorites_[id] = FavoriteTier::Gold;
    // The tier is part of the sort order, so storage is stale until it is rebuilt.
    normalizeStorage();
}

Inventory::FavoriteTier Inventory::cycleFavoriteTier(ItemId id, int dir)
{
    const FavoriteTier tier = favoriteTier(id);
    if (tier == FavoriteTier::None)
        return FavoriteTier::None;
    const int t = static_cast<int>(tier);
    // Steps round tiers 1 to 3 and never reaches None. Forward, 3 gives 3 % 3 + 1 = 1; backward, 1
    // gives 2 % 3 + 1 = 3. A dir of 0 counts as forward.
    const auto next = static_cast<FavoriteTier>(((dir < 0 ? t + 1 : t) % 3) + 1);
    favorites_[id] = next;
    normalizeStorage();
    return next;
}

void Inventory::loadFavorites(const std::vector<ItemId>& ids)
{
    favorites_.clear();
    for (ItemId id : ids) {
        if (id != ITEM_NONE)
            favorites_[id] = FavoriteTier::Gold;
    }
    normalizeStorage();
}

// Replaces all favourites; if an id is listed twice, its last tier other than None wins.
void Inventory::loadFavorites(const std::vector<std::pair<ItemId, FavoriteTier>>& tiers)
{
    favorites_.clear();
    for (const auto& [id, tier] : tiers) {
        if (id != ITEM_NONE && tier != FavoriteTier::None)
            favorites_[id] = tier;
    }
    normalizeStorage();
}

} // namespace tevak2
