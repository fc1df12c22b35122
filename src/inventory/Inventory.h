#pragma once

// The item container of one player: nine hotbar stacks, an unbounded storage
// kept merged and sorted (shown in pages of 27), four armour stacks, a booty,
// a compass and an offhand stack, and a favourite tier per item. Giving items
// never fails: the add operations return the count they could not place,
// which is 0 for every valid request. Depends only on block/ and util/ so that
// the player, below the UI, can hold one. Main thread only.

#include "block/ItemRegistry.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tevak2 {

class Inventory {
public:
    static constexpr int kHotbarSize = 9;
    static constexpr int kStoragePage = 27;
    static constexpr int STORAGE_BASE = 9;
    static constexpr int ARMOR_BASE = 36;
    static constexpr int OFFHAND = 40;
    static constexpr int kSlotCount = 41;
    static constexpr int kStorageLimit = 4096;

    enum class FavoriteTier : uint8_t { None = 0, Gold = 1, Diamond = 2, Platinum = 3 };

    Inventory();

    // 0-8 hotbar, 9-35 the first storage page (grown on demand), 36-39
    // armour (36 the helmet), 40 offhand; any other index gives a cleared
    // scratch stack whose writes are lost.
    ItemStack& slot(int index);
    // As slot, but never grows storage.
    const ItemStack& slot(int index) const;
    ItemStack& storageSlot(int index);
    const ItemStack& storageSlot(int index) const;
    ItemStack& armor(int i) { return armor_[static_cast<size_t>(i & 3)]; }
    const ItemStack& armor(int i) const { return armor_[static_cast<size_t>(i & 3)]; }
    ItemStack& booty() { return booty_; }
    const ItemStack& booty() const { return booty_; }
    ItemStack& compass() { return compass_; }
    const ItemStack& compass() const { return compass_; }
    ItemStack& offhand() { return offhand_; }
    const ItemStack& offhand() const { return offhand_; }

    int selectedHotbar() const { return selected; }
    // The two-handed dislocator in the selected slot takes the offhand.
    bool offhandLocked() const;
    // The offhand, or an empty stack while it is locked.
    const ItemStack& usableOffhand() const;
    bool wearingBooty() const { return !booty_.empty(); }
    std::vector<ItemStack*> hotbarPointers();
    // Normalises first; the filler entries are included.
    std::vector<ItemStack*> storagePointers();
    const std::vector<ItemStack>& storage() const { return storage_; }

    // Over the hotbar and storage only.
    int count(ItemId id) const;
    static int maxStackFor(ItemId id);
    // 4096 for stackable items (registry limit 2 or more), else 1.
    static int storageMaxStackFor(ItemId id);
    int storageUsedSlots() const;
    int storagePageCount() const;
    FavoriteTier favoriteTier(ItemId id) const;
    static bool isCompassItem(ItemId id);

    // Tops up partial hotbar stacks, then storage.
    int add(ItemId id, int count);
    // The pick-up path: with collectToHotbar it also fills empty hotbar slots.
    int addCollected(ItemId id, int count);
    // A whole stack, keeping the record of animals and unstackable items.
    int addCollected(const ItemStack& stack);
    int addToStorage(ItemId id, int count);
    int addToStorage(const ItemStack& stack);
    // How many were taken: hotbar first, then storage.
    int remove(ItemId id, int count);
    bool removeOne(int slotIndex);
    bool swapSelectedWithOffhand();
    void clearAll();
    // Once per world: one of each tetromino piece not held yet, into storage.
    void grantTetrominoStarterSet(bool& granted);

    // Merges, sorts, compacts and pads storage to 27 entries.
    void normalizeStorage();
    void ensureStorageSlots(int n);
    void loadStorage(const std::vector<ItemStack>& stacks);
    void toggleFavorite(ItemId id);
    // The new tier; None, and nothing changed, for an item that is no favourite.
    FavoriteTier cycleFavoriteTier(ItemId id, int dir);
    void loadFavorites(const std::vector<ItemId>& ids);
    void loadFavorites(const std::vector<std::pair<ItemId, FavoriteTier>>& tiers);
    const std::unordered_map<ItemId, FavoriteTier>& favorites() const { return favorites_; }

    int32_t selected = 0; // 0..8, kept in range by the controls that write it
    bool collectToHotbar = true;

private:
    ItemStack& spare() const;
    void topUpHotbar(ItemId id, int& remaining);
    // Storage order on item ids: favourite tier (higher first), name, id.
    bool storageBefore(ItemId a, ItemId b) const;

    std::array<ItemStack, kHotbarSize> hotbar_{};
    std::vector<ItemStack> storage_;
    std::array<ItemStack, 4> armor_{};
    ItemStack booty_;
    ItemStack compass_;
    ItemStack offhand_;
    std::unordered_map<ItemId, FavoriteTier> favorites_;
    mutable ItemStack spare_;
};

// The shape (1-7) of a tetromino piece; 0 for any other item.
uint8_t softbodyItemShape(ItemId id);
// The piece of a shape 1-7; the plain soft-body ball for any other value.
ItemId softbodyItemForShape(uint8_t shape);

} // namespace tevak2
