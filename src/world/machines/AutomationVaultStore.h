#pragma once

// The automation vaults of one dimension, by hub position: an unbounded item
// store that the hub's network fills and draws from, the production orders and
// names of the machines the hub claims, and the page of the vault the hub's
// first 20 slots show. Main thread only.

#include "block/ItemRegistry.h"
#include "world/GraveStore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

namespace tevak2 {

class AutomationVaultStore {
public:
    struct Entry {
        uint16_t item = 0xFFFF;
        int64_t count = 0;
    };
    struct MachineControl {
        glm::ivec3 machine{0};
        std::string name; // at most 30 bytes
        int32_t recipe = 0;
        int32_t amount = 1;
        int32_t completed = 0;
        bool configured = false;
        bool active = false;
        bool repeating = false;
    };
    static constexpr size_t kMaxNameBytes = 30;
    static constexpr int kPageSlots = 20;

    static uint64_t key(const glm::ivec3& hub) { return positionKey(hub); }
    static glm::ivec3 unkey(uint64_t k) { return positionFromKey(k); }

    int64_t count(const glm::ivec3& hub, uint16_t item) const;
    int64_t add(const glm::ivec3& hub, uint16_t item, int64_t amount);
    int64_t remove(const glm::ivec3& hub, uint16_t item, int64_t amount);
    // Items with a positive count, ascending item id.
    std::vector<Entry> entries(const glm::ivec3& hub) const;
    const MachineControl* control(const glm::ivec3& hub, const glm::ivec3& machine) const;
    // The control of the machine in the vault of the smallest key that holds one.
    const MachineControl* controlForMachine(const glm::ivec3& machine, glm::ivec3* hub = nullptr) const;
    void setOrder(const glm::ivec3& hub, const glm::ivec3& machine, int recipe, int amount, bool repeating);
    void cancelOrder(const glm::ivec3& hub, const glm::ivec3& machine);
    void renameMachine(const glm::ivec3& hub, const glm::ivec3& machine, const std::string& name);
    void recordProduced(const glm::ivec3& machine);
    // Sorted by machine position (y, x, z).
    std::vector<MachineControl> controls(const glm::ivec3& hub) const;
    void setControls(const glm::ivec3& hub, std::vector<MachineControl> controls);
    // Applies the player's edits of the hub's slots 0..19 since the last sync to
    // the vault, then shows the requested page there.
    void syncVisiblePage(const glm::ivec3& hub, std::array<ItemStack, 27>& slots, int page, int& outPage,
                         int& outPageCount);
    // Takes the hub's page slots as the page last shown, so a page saved with
    // the hub's container is not counted into the vault a second time.
    void adoptShownPage(const glm::ivec3& hub, const std::array<ItemStack, 27>& slots);
    size_t erase(const glm::ivec3& hub) { return vaults_.erase(key(hub)); }
    void clear() { vaults_.clear(); }

    void forEach(const std::function<void(const glm::ivec3& hub, const std::vector<Entry>& entries)>& fn) const;
    // Every hub that has machine orders, with them.
    void forEachControls(
        const std::function<void(const glm::ivec3& hub, const std::vector<MachineControl>& controls)>& fn) const;
    // A fresh vault with these items: no controls, no shown page.
    void setEntries(const glm::ivec3& hub, std::vector<Entry> entries);

private:
    struct Vault {
        std::unordered_map<uint16_t, int64_t> items;
        std::unordered_map<uint64_t, MachineControl> controls;
        std::array<ItemStack, kPageSlots> shown{};
        bool shownValid = false;
    };
    // Erases the machine's control from every vault but the hub's; a copy of the first erased.
    bool takeFromOtherVaults(uint64_t hubKey, uint64_t machineKey, MachineControl* first);

    std::unordered_map<uint64_t, Vault> vaults_;
};

} // namespace tevak2
